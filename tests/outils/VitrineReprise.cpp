// The import screen after the analysis of a messy file, for a person to
// look at: outil_vitrine_reprise <folder> [<secondes> [<file>]]. The window
// stays open until closed, or for <secondes> seconds; <file> (a CSV or a
// workbook) is analysed in place of the messy CSV written in <folder>.

#include "core/Ansi.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "import/FenetresImport.h"
#include "import/NomsImport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) return 2;
  const QString dossier = QString::fromLocal8Bit(argv[1]);
  qputenv("TEMP", QFile::encodeName(dossier));
  Principale::Chemin = dossier;
  Principale::CheminInitial = dossier;
  if (!Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat"))) return 1;

  const QString fichier = argc > 3 ? QString::fromLocal8Bit(argv[3]) : dossier + QStringLiteral("/Clients d'été « 2024 ».csv");
  QFile csv(dossier + QStringLiteral("/Clients d'été « 2024 ».csv"));
  if (!csv.open(QIODevice::WriteOnly)) return 1;
  csv.write(Ansi::Encoder(QStringLiteral(
      "Raison sociale;Adresse;Code postal;Ville;Téléphone;Tel;Civilité;Nom;Prénom;Email;Catégorie\r\n"
      "L'Atelier « Dupré & Fils »;12 rue de l'Église;69002;Lyon;04 72 10 20 31;04 72 10 20 32;M.;Dupré;Zoé;"
      "zoe@atelier-dupre.fr;CLIENTS\r\n"
      "Boulangerie du Marché;;35000;Rennes;;;Mme;;Anne;;\r\n"
      ";;;;;;;;;;\r\n"
      "Cabinet O'Neil;\"3 place d'Armes\r\nBât. B\";75010;Paris;01 45 00 12 34;;M.;O'Neil;Seán;s.oneil@cabinet.fr;"
      "PROSPECTS\r\n")));
  csv.close();

  EnregistrerFenetresImport();
  QWidget* ecran = Fenetres::AuPremierPlan(QLatin1String(NomsImport::FormRepriseCSV::Nom));
  if (!ecran) return 1;
  ecran->resize(1100, 760);
  ecran->move(40, 40);
  ecran->findChild<QLineEdit*>(QLatin1String(NomsImport::FormRepriseCSV::Fic))->setText(fichier);
  Fenetres::Appeler(QLatin1String(NomsImport::FormRepriseCSV::Nom), NomsImport::FormRepriseCSV::AnalyseFichierCSV);
  if (argc > 2) QTimer::singleShot(QString::fromLocal8Bit(argv[2]).toInt() * 1000, &application, &QApplication::quit);
  return application.exec();
}
