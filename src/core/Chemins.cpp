#include "core/Chemins.h"

#include "core/Principale.h"

namespace Chemins {

QString DossierEmails() { return Principale::Chemin + QStringLiteral("/PJ/Emails"); }

QString FichierEmail(qint64 num) {
  return DossierEmails() + QStringLiteral("/EMail") + QString::number(num) + QStringLiteral(".eml");
}

}  // namespace Chemins
