#pragma once
// The two-row client list the workbook tests integrate, written as a CSV
// text into `dossier` and converted by the office suite into a real
// workbook of that format ("xlsx", "xls:MS Excel 97"). Its path, or an empty
// text when the suite wrote nothing.

#include "platform/traitementtexte/ConvertisseurBureautique.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

inline QString ClasseurDesClients(const QString& dossier, const QString& format) {
  QDir().mkpath(dossier);
  const QString csv = dossier + QStringLiteral("/clients.csv");
  QFile f(csv);
  if (!f.open(QIODevice::WriteOnly)) return QString();
  f.write("Raison sociale;Nom;Pr\xc3\xa9nom;Email;Ville\n"
          "L'Atelier \xc2\xab Dupr\xc3\xa9 \xc2\xbb;Dupr\xc3\xa9;Zo\xc3\xa9;zoe@atelier-dupre.fr;Lyon\n"
          "Boulangerie du March\xc3\xa9;Le Goff;Anne;anne@boulangerie.fr;Rennes\n");
  f.close();
  QProcess suite;
  QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
  environnement.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  suite.setProcessEnvironment(environnement);
  suite.start(ConvertisseurBureautique::Programme(),
              {QStringLiteral("--headless"), QStringLiteral("--norestore"),
               QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dossier + QStringLiteral("/profil")).toString(),
               QStringLiteral("--infilter=CSV:59,34,76,1"), QStringLiteral("--convert-to"), format,
               QStringLiteral("--outdir"), dossier, csv});
  suite.waitForFinished(120000);
  const QString classeur = dossier + QStringLiteral("/clients.") + format.section(u':', 0, 0);
  return QFile::exists(classeur) ? classeur : QString();
}
