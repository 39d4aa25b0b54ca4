#pragma once
// What the mail channel asks of Outlook: open the application with the
// accounts of its session, then send or show one mail item. No Outlook runs
// on this platform: the default back-end answers every call with the error
// of an application that cannot be created, so the channel fails as it does
// where Outlook is missing. Another back-end may be installed.

#include <QString>
#include <QStringList>
#include <memory>

namespace Courrier {

struct ErreurAutomation {
  int numero = 0;
  QString description;
  explicit operator bool() const { return numero != 0; }
};

struct ElementOutlook {
  QString sujet;
  int formatCorps = 1;  // 1 plain text, 2 HTML
  QString corps;        // plain body (format 1)
  QString corpsHtml;    // HTML body (format 2)
  int compte = 0;       // position of the sending account from 1; 0 the default account
  QString a, cc, cci;
  int importance = 1;  // 1 normal, 2 high
  bool accuseLecture = false;
  bool accuseRemise = false;
  QStringList piecesJointes;
};

class PasserelleOutlook {
 public:
  virtual ~PasserelleOutlook() = default;
  // Creates the application object; fills the display names of the
  // session's accounts, in order.
  virtual ErreurAutomation Ouvrir(QStringList& comptes) = 0;
  virtual ErreurAutomation AjouterPieceJointe(ElementOutlook& element, const QString& chemin) = 0;
  // Sends the item (envoyer) or shows it in Outlook's window.
  virtual ErreurAutomation Remettre(const ElementOutlook& element, bool envoyer) = 0;
};

PasserelleOutlook& PasserelleOutlookCourante();
// nullptr puts the default back-end back.
void DefinirPasserelleOutlook(std::shared_ptr<PasserelleOutlook> passerelle);

}  // namespace Courrier
