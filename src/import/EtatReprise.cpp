#include "import/EtatReprise.h"

#include "core/TraitementChaines.h"

#include <QHash>

namespace Reprise {

QString CleUnique(const QString& cle) {
  static const QHash<QString, QString> kAutres{
      {QStringLiteral("RAISON SOCIALE"), QStringLiteral("RAISONSOCIALE")},
      {QStringLiteral("NOM CONTACT"), QStringLiteral("NOMCONTACT")},
      {QStringLiteral("CONTACTPRINCIPAL"), QStringLiteral("NOMCONTACT")},
      {QStringLiteral("CONTACT PRINCIPAL"), QStringLiteral("NOMCONTACT")},
      {QStringLiteral("CODEPOSTAL"), QStringLiteral("CP")},
      {QStringLiteral("CODE POSTAL"), QStringLiteral("CP")},
      {QStringLiteral("EMAILCONTACT"), QStringLiteral("EMAIL CONTACT")},
      {QStringLiteral("MAISON MERE"), QStringLiteral("MAISONMERE")},
      {QStringLiteral("DATE CREATION"), QStringLiteral("DATECREATION")},
      {QStringLiteral("DATE CLIENT"), QStringLiteral("DATECLIENT")},
      {QStringLiteral("LIGNEDIRECTE"), QStringLiteral("LIGNE DIRECTE")},
  };
  const QString capitales = cle.toUpper();
  return kAutres.value(capitales, capitales);
}

int IndexChamp(const QString& cle) {
  static const QHash<QString, int> kIndex = [] {
    QHash<QString, int> index;
    for (size_t i = 0; i < kChamps.size(); ++i) index.insert(QLatin1String(kChamps[i]), static_cast<int>(i));
    return index;
  }();
  return kIndex.value(CleUnique(cle), -1);
}

int EtatReprise::DerniereColonne() const {
  bool ok = false;
  const double valeur = TraitementChaines::ValeurEnTete(NbCols);
  ok = !NbCols.trimmed().isEmpty();
  if (!ok || valeur < 0) return -1;
  return static_cast<int>(std::min(valeur, 1.0e6));
}

}  // namespace Reprise
