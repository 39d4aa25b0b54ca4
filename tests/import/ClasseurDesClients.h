#pragma once
// The two-row client list the workbook tests integrate, written as a CSV
// text into `dossier` and converted by the office suite into a real
// workbook of that format ("xlsx", "xls:MS Excel 97"). Its path, or an empty
// text when the suite wrote nothing.

#include "FichiersSuite.h"

#include <QDir>
#include <QFile>

inline QString ClasseurDesClients(const QString& dossier, const QString& format) {
  QDir().mkpath(dossier);
  const QString csv = dossier + QStringLiteral("/clients.csv");
  QFile f(csv);
  if (!f.open(QIODevice::WriteOnly)) return QString();
  f.write("Raison sociale;Nom;Pr\xc3\xa9nom;Email;Ville\n"
          "L'Atelier \xc2\xab Dupr\xc3\xa9 \xc2\xbb;Dupr\xc3\xa9;Zo\xc3\xa9;zoe@atelier-dupre.fr;Lyon\n"
          "Boulangerie du March\xc3\xa9;Le Goff;Anne;anne@boulangerie.fr;Rennes\n");
  f.close();
  return ConvertirParLaSuite(csv, format, dossier, format.section(u':', 0, 0), {QStringLiteral("--infilter=CSV:59,34,76,1")});
}
