// The capture browser on a page, with the card's company and contact and a
// few links, for a person to look at:
// outil_vitrine_capture <folder> <page address> [<secondes>].

#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "import/FormNewWeb.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

// Creates an empty database in the given folder, stores four links, fills the shared company card
// in memory and opens the capture window on its own, without the main window. The web engine is
// prepared before the QApplication exists, and the settings, links and card are in place before
// FormNewWeb is constructed. Without a third argument the run lasts until the window is closed.
int main(int argc, char** argv) {
  PreparerMoteurWeb();
  QApplication application(argc, argv);
  if (argc < 3) return 2;
  const QString dossier = QString::fromLocal8Bit(argv[1]);
  // Set before the base and the screen are created, so that code reading TEMP from then on works
  // in the showcase's folder.
  qputenv("TEMP", QFile::encodeName(dossier));
  Principale::Chemin = dossier;
  Principale::CheminInitial = dossier;
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  if (!Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat"))) return 1;
  const auto base = OuvrirBase();
  if (!base) return 1;
  // The marks between # signs are stored as they stand; the card filled below holds values for
  // them, such as 69002 for CP and Lyon for Ville.
  const QStringList liens[] = {
      {QStringLiteral("Plan de l'adresse"), QStringLiteral("https://plan.exemple/?q=#rue#+#cp#+#ville#")},
      {QStringLiteral("Annuaire « entreprises »"), QStringLiteral("https://annuaire.exemple/?s=#raisonsociale#")},
      {QStringLiteral("Site de la société"), QStringLiteral("http://#siteweb#")},
      {QStringLiteral("Recherche du dirigeant"), QStringLiteral("https://annuaire.exemple/?n=#nom#+#prenom#")},
  };
  for (const QStringList& lien : liens)
    if (!base->Executer(QStringLiteral("INSERT INTO Liens (TitreLien, Lien) VALUES (?, ?)"), {lien.at(0), lien.at(1)}))
      return 1;
  SocieteAffichee& fiche = Contexte::Societe();
  // Marks the card as loaded although no company was read from the base: its values exist in
  // memory only.
  fiche.DefinirCharge(true);
  fiche.Definir(QStringLiteral("RaisonSociale"), QStringLiteral("L'Atelier « Dupré & Fils »"));
  fiche.Definir(QStringLiteral("NomContact"), QStringLiteral("Zoé D'Arcy"));
  fiche.Definir(QStringLiteral("Adresse1"), QStringLiteral("12 rue de l'Église"));
  fiche.Definir(QStringLiteral("CP"), QStringLiteral("69002"));
  fiche.Definir(QStringLiteral("Ville"), QStringLiteral("Lyon"));
  fiche.Definir(QStringLiteral("SiteWeb"), QStringLiteral("www.atelier-dupre.fr"));
  Principale::Public.DefinirTexte(QStringLiteral("PageAccueilWeb"), QString::fromLocal8Bit(argv[2]));

  FormNewWeb ecran;
  ecran.resize(1150, 780);
  ecran.move(20, 20);
  ecran.show();
  if (argc > 3) QTimer::singleShot(QString::fromLocal8Bit(argv[3]).toInt() * 1000, &application, &QApplication::quit);
  return application.exec();
}
