// Shows the print preview on a three-page letter merged for a company with a
// messy name, with a printer of a messy name, for a person to look at under
// a display: outil_captures_apercu <seconds> [paysage].

#include "ChampsEcritsTx.h"
#include "FauxImprimantes.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/FenetresModeles.h"
#include "templates/FormGenerDoc.h"
#include "templates/ModelesManager.h"
#include "templates/NomsModeles.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Builds the letter as RTF, with the names in brackets handed to EcrireAvecChamps. The 150
// numbered lines make it run over several pages. If the document cannot be saved to memory, the
// result is an empty text.
QString Lettre() {
  QString texte = QStringLiteral("[raisonsociale]\n[adresse1]\n[cp] [ville]\n\nObjet : l'offre « été »\n\nMadame, Monsieur,\n\n");
  for (int i = 1; i <= 150; ++i) texte += QStringLiteral("Point %1 de notre proposition pour [raisonsociale].\n").arg(i);
  texte += QStringLiteral("\nBien cordialement,\n");
  DocumentTx tx;
  EcrireAvecChamps(tx, texte);
  return QString::fromUtf8(tx.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray()));
}

}  // namespace

int main(int argc, char** argv) {
  // Qt wants this attribute set before the application exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  PreparerMoteurWeb();
  QApplication application(argc, argv);
  QTemporaryDir dossier;
  Principale::Chemin = dossier.path();
  Schema::CreerBaseVide(dossier.path() + QStringLiteral("/Brennix.dat"));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  auto base = OuvrirBase();
  // The row tests the merge: an apostrophe, an ampersand, angle brackets, and a NULL town for the
  // line "[cp] [ville]".
  if (!base ||
      !base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville) VALUES "
                                     "(12, 'L''Atelier de Zoé & Fils <SARL>', '3 rue de l''Église', '75004', NULL)")))
    return 1;
  // Used both to save the model and to find it in the list, where the match is exact.
  const QString lettre = QStringLiteral("Relance « été » d'Hérouville");
  if (!SaveModele(lettre, 4, QString(), Lettre())) return 1;
  // Installed before the windows open, so they find this printer and not those of the machine.
  auto imprimantes = std::make_shared<FauxImprimantes>();
  imprimantes->defaut.nom = QStringLiteral("Laser de l'accueil – 2ᵉ étage");
  Imprimantes::DefinirFournisseur(imprimantes);
  EnregistrerFenetresModeles();
  auto* ecran = static_cast<FormGenerDoc*>(Fenetres::AuPremierPlan(NomsModeles::FormGenerDoc::Nom));
  // The number of the company inserted above.
  ecran->setProperty(NomsModeles::FormGenerDoc::NumSoc, 12);
  // Runs once the event loop has started. setCurrentItem does not emit itemClicked, so the signal
  // is emitted by hand.
  QTimer::singleShot(500, [ecran, lettre] {
    auto* liste = ecran->findChild<QListWidget*>(QStringLiteral("ListeModelesGen"));
    const auto trouves = liste->findItems(lettre, Qt::MatchExactly);
    if (trouves.isEmpty()) return;
    liste->setCurrentItem(trouves.first());
    Q_EMIT liste->itemClicked(trouves.first());
  });
  // The presence of a second argument is enough; its text is not read.
  const bool paysage = argc > 2;
  // Comes a second after the choice of the model, so that the letter is there to preview. The page
  // is turned before the preview opens.
  QTimer::singleShot(1500, ecran, [ecran, paysage] {
    if (paysage) std::swap(ecran->Document().PageWidth, ecran->Document().PageHeight);
    ecran->AfficherApercu();
  });
  // Counted from the same start as the other timers: "20" quits after 20 seconds, but "1" quits
  // before the preview opens at 1.5 seconds. Without an argument it is 8 seconds, and a text that
  // is not a number gives 0.
  QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() * 1000 : 8000, &application, &QApplication::quit);
  return application.exec();
}
