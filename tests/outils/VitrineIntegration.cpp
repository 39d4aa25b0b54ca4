// The import screen during and after the integration of a file, for a
// person to look at: outil_vitrine_integration <folder> <secondes> [<records>].
// Without <records> a messy 10-line file is integrated a second after the
// analysis; with it, a file of that many records (to see the progress bar
// move). The window stays open for <secondes> seconds.

#include "core/Ansi.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "events/EcrivainJournal.h"
#include "import/FenetresImport.h"
#include "import/NomsImport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Builds an empty database and a CSV file in the given folder, then drives the real import screen
// by its control names: file, analysis, category and, from a timer, the integration button. The
// program's paths and the user name go into the shared settings first, because the database, the
// CSV file and the screens that follow depend on them. The timers fire only once the event loop
// runs, so the integration happens in front of the viewer. Exit code 2 means missing arguments and
// 1 a failed preparation.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 3) return 2;
  const QString dossier = QString::fromLocal8Bit(argv[1]);
  qputenv("TEMP", QFile::encodeName(dossier));
  Principale::Chemin = dossier;
  Principale::CheminInitial = dossier;
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("amélie"));
  if (!Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat"))) return 1;
  EnregistrerJournalEvenements();

  // A third argument that is not a number converts to 0 and so gives the messy file, as if it were
  // absent.
  const int enregistrements = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 0;
  const QString fichier = dossier + QStringLiteral("/Salon d'été « 2024 ».csv");
  QFile csv(fichier);
  if (!csv.open(QIODevice::WriteOnly)) return 1;
  QString texte = QStringLiteral("Raison sociale;Code postal;Ville;Nom;Prénom;Email;Commentaire\r\n");
  // The messy rows cover a postcode with a space, an entirely empty row, a contact without a
  // company, a quoted name holding the separator, a quoted comment with a line break and one
  // company given twice.
  if (enregistrements == 0) {
    texte += QStringLiteral(
        "L'Atelier « Dupré & Fils »;69002;Lyon;Dupré;Zoé;zoe@atelier-dupre.fr;vue au salon\r\n"
        "Boulangerie du Marché;35 000;Rennes;;Anne;;\r\n"
        ";;;;;;\r\n"
        "Cabinet O'Neil;75010;Paris;O'Neil;Seán;s.oneil@cabinet.fr;l'école de commerce\r\n"
        "Café de l'Été;13001;Marseille;;;contact@cafe-ete.fr;\r\n"
        ";;;Martin;Léa;lea.martin@gmail.com;particulière\r\n"
        "Société Générale d'Études Techniques et Économiques du Grand Sud-Ouest;31000;Toulouse;Peyré;Jérôme;;\r\n"
        "\"Durand;Fils\";44000;Nantes;Durand;Éloïse;e.durand@durand-fils.fr;\"rappeler\r\nen mars\"\r\n"
        "L'Atelier « Dupré & Fils »;69002;Lyon;Dupré;Zoé;zoe@atelier-dupre.fr;second passage\r\n"
        "Ébénisterie Noël;;;Noël;;;\r\n");
  } else {
    // One arg call replaces each %1 in the row, so record 12 gives "Société n°12", "Durand12" and
    // "societe12.fr", and no two rows share a company name.
    for (int i = 1; i <= enregistrements; ++i)
      texte += QStringLiteral("Société n°%1;75001;Paris;Durand%1;Zoé;z.durand@societe%1.fr;appel\r\n").arg(i);
  }
  csv.write(Ansi::Encoder(texte));
  // Closing flushes the rows to disk before the analysis below reads the file.
  csv.close();

  EnregistrerFenetresImport();
  QWidget* ecran = Fenetres::AuPremierPlan(QLatin1String(NomsImport::FormRepriseCSV::Nom));
  if (!ecran) return 1;
  ecran->resize(1100, 860);
  ecran->move(40, 20);
  ecran->findChild<QLineEdit*>(QLatin1String(NomsImport::FormRepriseCSV::Fic))->setText(fichier);
  Fenetres::Appeler(QLatin1String(NomsImport::FormRepriseCSV::Nom), NomsImport::FormRepriseCSV::AnalyseFichierCSV);
  ecran->findChild<QLineEdit*>(QLatin1String(NomsImport::FormRepriseCSV::Categorie))->setText(QStringLiteral("Salon d'été"));
  // The screen is the timer's context object: if it is destroyed within the second, the click is
  // dropped.
  QTimer::singleShot(1000, ecran, [ecran] { ecran->findChild<QPushButton*>(QStringLiteral("Intégrer"))->click(); });
  QTimer::singleShot(QString::fromLocal8Bit(argv[2]).toInt() * 1000, &application, &QApplication::quit);
  return application.exec();
}
