#pragma once
// The gate at the end of a send. SMTP hands a message over only with the
// mark that ends its data and the server's answer to it; a connection that
// ends before the mark delivers nothing. A transfer given a gate sends the
// whole message, then waits there before the mark: the window's thread
// meanwhile finishes what must be done before the message may be delivered
// (the previous outcome noted in the file), then opens the gate, letting the
// message go or dropping it.

#include <condition_variable>
#include <mutex>
#include <optional>

namespace Courrier {

class PorteEnvoi {
 public:
  // The decision, taken once: true hands the message over, false ends the
  // transfer without its mark. A later call changes nothing.
  void Ouvrir(bool livrer);
  // On the transfer's thread, once the whole message is given: blocks until
  // the decision and returns it.
  bool Attendre();
  // Whether the transfer has come to the gate (waiting there or past it).
  bool Atteinte() const;

 private:
  mutable std::mutex m_verrou;
  std::condition_variable m_decidee;
  std::optional<bool> m_livrer;
  bool m_atteinte = false;
};

}  // namespace Courrier
