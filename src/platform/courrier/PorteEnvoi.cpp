/*
 * Passes one yes-or-no decision between two threads through a mutex-guarded optional and a
 * condition variable.
 */
#include "platform/courrier/PorteEnvoi.h"

namespace Courrier {

void PorteEnvoi::Ouvrir(bool livrer) {
  {
    const std::lock_guard<std::mutex> garde(m_verrou);
    if (m_livrer) return;
    m_livrer = livrer;
  }
  m_decidee.notify_all();
}

bool PorteEnvoi::Attendre() {
  std::unique_lock<std::mutex> garde(m_verrou);
  m_atteinte = true;
  // The predicate returns at once when the decision came before the wait.
  m_decidee.wait(garde, [this] { return m_livrer.has_value(); });
  return *m_livrer;
}

bool PorteEnvoi::Atteinte() const {
  const std::lock_guard<std::mutex> garde(m_verrou);
  return m_atteinte;
}

}  // namespace Courrier
