#pragma once
// The relay web site as Telvane reaches it: every call is asynchronous and
// ends once through its completion, within its own time budget. The
// program uses RelaisHttp; tests may give their own.

#include <QString>
#include <functional>

namespace remote {

enum class IssueRelais {
  Ok,
  DelaiDepasse,  // the page did not come within the budget
  Erreur,        // no answer, an HTTP error, or a page without the answer form
};

class RelaisWeb {
 public:
  virtual ~RelaisWeb() = default;
  // dnlservread.php for the session: the pending request's text, or the
  // relay's word. Failed reads give Erreur.
  virtual void LireRequete(const QString& id, const QString& heure,
                           std::function<void(IssueRelais, const QString&)> fini) = 0;
  // dnlserwrite.php: its form sent with the page in "Reponse". The
  // completion comes once the form is sent, without waiting for the relay's
  // reply to it.
  virtual void Repondre(const QString& id, const QString& page, std::function<void(IssueRelais)> fini) = 0;
  // dnlservdel.php after a "wakeup".
  virtual void AcquitterReveil(const QString& id, std::function<void(IssueRelais)> fini) = 0;
};

}  // namespace remote
