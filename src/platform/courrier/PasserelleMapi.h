#pragma once
// What the mail channel asks of the system's mail client: compose one
// message and hand it over. On this platform the desktop's mail composer is
// reached through xdg-email, which always shows the composer (sending
// without a dialog cannot be asked) and knows no read receipt.

#include <QString>
#include <QStringList>
#include <memory>

namespace Courrier {

struct MessageMapi {
  QStringList a, cc, cci;  // bare addresses
  QString sujet;
  QString texte;
  QStringList piecesJointes;
  bool accuseLecture = false;
};

// Numbered as the classic mail-client errors: 0 success.
struct ResultatMapi {
  int numero = 0;
  QString description;
};

constexpr int kMapiEchec = 32002;
constexpr int kMapiPieceIntrouvable = 32011;

class PasserelleMapi {
 public:
  virtual ~PasserelleMapi() = default;
  virtual ResultatMapi Envoyer(const MessageMapi& message, bool avecDialogue) = 0;
};

// The argument list of xdg-email for a message.
QStringList ArgumentsXdgEmail(const MessageMapi& message);

PasserelleMapi& PasserelleMapiCourante();
// nullptr puts the xdg-email back-end back.
void DefinirPasserelleMapi(std::shared_ptr<PasserelleMapi> passerelle);

}  // namespace Courrier
