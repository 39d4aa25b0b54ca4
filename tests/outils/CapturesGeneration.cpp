// Shows the document generation screen on a word-processor letter merged for
// a company with a messy name, among templates with messy names, for a
// person to look at under a display:
// outil_captures_generation <seconds> [formulaire].

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "ChampsEcritsTx.h"
#include "templates/FenetresModeles.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "templates/ModelesManager.h"
#include "templates/NomsModeles.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Writes the letter into a document without a window and returns it as RTF text. If the document
// gives no buffer, the result is an empty string.
QString Lettre() {
  DocumentTx tx;
  EcrireAvecChamps(tx, QStringLiteral("[raisonsociale]\n[adresse1]\n[cp] [ville]\n\nObjet : l'offre « été »\n\n"
                                      "Madame, Monsieur [nom],\n\nSuite à notre entretien, voici notre proposition.\n\n"
                                      "Bien cordialement,\n"));
  return QString::fromUtf8(tx.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray()));
}

}  // namespace

int main(int argc, char** argv) {
  // Qt reads this attribute when the application object is built, so it has to be set before the
  // QApplication below; Qt WebEngine relies on the shared contexts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  PreparerMoteurWeb();
  QApplication application(argc, argv);
  QTemporaryDir dossier;
  Principale::Chemin = dossier.path();
  Schema::CreerBaseVide(dossier.path() + QStringLiteral("/Brennix.dat"));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  auto base = OuvrirBase();
  // The town is NULL and the first name empty, so the letter's "[cp] [ville]" line is merged with
  // a postcode alone. A base that did not open or a refused insert ends the run with code 1.
  if (!base ||
      !base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville) VALUES "
                                     "(12, 'L''Atelier de Zoé & Fils <SARL>', '3 rue de l''Église', '75004', NULL)")) ||
      !base->Executer(QStringLiteral("INSERT INTO Contacts (Num, NumSoc, Nom, Prenom) VALUES (7, 12, 'D''Hérouville', '')")))
    return 1;
  // Kept in a variable because the same text names the saved template and finds it in the list
  // later; the search wants an exact match.
  const QString lettre = QStringLiteral("Lettre d'accueil « été »");
  bool ecrit = SaveModele(lettre, 4, QString(), Lettre());
  // The call stands before "&& ecrit" so that this template is saved even after an earlier
  // failure, while that failure is still remembered.
  ecrit = SaveModele(QStringLiteral("Questionnaire \"satisfaction\""), 2, QString(),
                     QStringLiteral("<h2>Questionnaire pour #raisonsociale#</h2><p>Votre avis : <input name=avis></p>")) && ecrit;
  ecrit = SaveModele(QStringLiteral("Note d'information"), 1, QString(), QStringLiteral("<p>Bonjour</p>")) && ecrit;
  ecrit = SaveModele(QStringLiteral("Relance (e-mail)"), 0, QString(), QStringLiteral("<p>x</p>")) && ecrit;
  if (!ecrit) return 1;
  EnregistrerFenetresModeles();
  QWidget* ecran = Fenetres::AuPremierPlan(NomsModeles::FormGenerDoc::Nom);
  // 12 and 7 are the Num values of the company and contact inserted above. They are set before the
  // event loop starts, hence before the timed click.
  ecran->setProperty(NomsModeles::FormGenerDoc::NumSoc, 12);
  ecran->setProperty(NomsModeles::FormGenerDoc::NumContact, 7);
  ecran->setProperty(NomsModeles::FormGenerDoc::NomContact, QStringLiteral("D'Hérouville"));
  // The presence of a second argument decides, whatever its text.
  const bool formulaire = argc > 2;
  QTimer::singleShot(500, [ecran, lettre, formulaire] {
    auto* liste = ecran->findChild<QListWidget*>(QStringLiteral("ListeModelesGen"));
    const auto trouves = liste->findItems(formulaire ? QStringLiteral("Questionnaire \"satisfaction\"") : lettre, Qt::MatchExactly);
    // With no template of that name nothing is clicked, and the window stays as it opened until
    // the quit timer.
    if (trouves.isEmpty()) return;
    liste->setCurrentItem(trouves.first());
    // setCurrentItem() selects the row without emitting itemClicked, so the click is signalled by
    // hand.
    Q_EMIT liste->itemClicked(trouves.first());
  });
  // The click comes at 500 ms, so a duration of 0 closes the screen before it; without an argument
  // it stays 8 seconds.
  QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() * 1000 : 8000, &application, &QApplication::quit);
  return application.exec();
}
