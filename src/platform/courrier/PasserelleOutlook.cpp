/*
 * Holds the process's one Outlook back-end behind an accessor and a setter, the default one
 * failing each request with the same error.
 */
#include "platform/courrier/PasserelleOutlook.h"

namespace Courrier {

namespace {

class SansOutlook : public PasserelleOutlook {
 public:
  ErreurAutomation Ouvrir(QStringList&) override { return Absent(); }
  ErreurAutomation AjouterPieceJointe(ElementOutlook&, const QString&) override { return Absent(); }
  ErreurAutomation Remettre(const ElementOutlook&, bool) override { return Absent(); }

 private:
  static ErreurAutomation Absent() {
    return {429, QStringLiteral("Outlook n'est pas disponible sur ce poste")};
  }
};

std::shared_ptr<PasserelleOutlook>& Courante() {
  static std::shared_ptr<PasserelleOutlook> passerelle;
  return passerelle;
}

}  // namespace

PasserelleOutlook& PasserelleOutlookCourante() {
  // Built on the first request, or on the next one after a null was installed; an installed
  // back-end is returned as it is.
  if (!Courante()) Courante() = std::make_shared<SansOutlook>();
  return *Courante();
}

void DefinirPasserelleOutlook(std::shared_ptr<PasserelleOutlook> passerelle) { Courante() = std::move(passerelle); }

}  // namespace Courrier
