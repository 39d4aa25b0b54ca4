#include "core/Chemins.h"

#include "core/Principale.h"
#include "platform/Environnement.h"

namespace Chemins {

QString DossierEmails() { return Principale::Chemin + QStringLiteral("/PJ/Emails"); }

QString FichierEmail(qint64 num) {
  return DossierEmails() + QStringLiteral("/EMail") + QString::number(num) + QStringLiteral(".eml");
}

QString DossierSociete(qint64 num) { return Principale::Chemin + QStringLiteral("/PJ/S") + QString::number(num); }

QString DossierPiecesAEnvoyer() { return Environnement::Temp() + QStringLiteral("/PjToSend"); }
QString DossierPiecesMail() { return Environnement::Temp() + QStringLiteral("/PjMail"); }

}  // namespace Chemins
