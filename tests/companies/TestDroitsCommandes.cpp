// Every command that a right guards, run by a user who lacks that right
// only: refused with its message where it runs (whatever menu reached it),
// and nothing written. The same command with the right goes on to its own
// question, so the refusal is the right's.

#include "CommandesTest.h"
#include "companies/FormContact.h"
#include "companies/MenusCarte.h"
#include "core/Chemins.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The refusals, as the user reads them.
const QString kRefus = QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action");
// Exports have their own wording: the two ExportDonnees cases of the table expect this text, the
// other cases kRefus.
const QString kRefusExportation = QStringLiteral("Vous n'avez pas les habilitations pour exporter ce contenu");

// Fourteen granted flags but the one refused.
QString DroitsSans(Droit droit) {
  // One flag per right, placed at the right's enum value and closed by a semicolon. Refusing the
  // right of value 2 gives "1;1;0;1;" and so on, with ones up to the end.
  QString droits;
  for (int i = 0; i < NombreDroits; ++i) droits += (i == static_cast<int>(droit) ? u'0' : u'1') + QStringLiteral(";");
  return droits;
}

// Adds to the shared fixture what is needed to start a command as the menus do: the entries of the
// list menu and of the category menu, found by object name, and a factory for the contact form.
class DroitsCommandesTest : public CommandesTest {
 protected:
  void SetUp() override {
    CommandesTest::SetUp();
    // The contact case opens this form and then looks it up under the same name, so the factory
    // has to be known before the test body runs.
    Fenetres::Enregistrer(QStringLiteral("FormContact"), [] { return new FormContact; });
  }
  QAction* EntreeListe(const char* nom) const { return ecran->findChild<QAction*>(QLatin1String(nom)); }
  QAction* EntreeCategorie(const char* nom) const {
    return MenusCarte::MenuCategorie(*ecran)->findChild<QAction*>(QLatin1String(nom));
  }
  // The files the commands may write in the database and temporary folders.
  static QStringList Fichiers(const QString& dossier) {
    // Sorted by name, so that two listings of the same files compare equal. Only names are
    // compared, not contents.
    return QDir(dossier).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  }
};

TEST_F(DroitsCommandesTest, UneCommandeSansSonDroitEstRefuseeLaOuElleSExecuteEtNEcritRien) {
  const qint64 acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Societe(QStringLiteral("BETA"), QStringLiteral("Client"));
  const qint64 evenement = Evenement(acme, QStringLiteral("Rendez-vous pris avec M. Lefèvre"));
  Construire();
  Montrer(acme);
  // The category entries of the table need a category to work on, so the node CLIENT is selected
  // once for all the cases.
  ecran->DefinirNodeSel(QStringLiteral("CLIENT"));

  struct Cas {
    Droit droit;
    const char* commande;
    // Held as a function and not run while the table is built: the right is taken away later, in
    // the loop, just before the call.
    std::function<void()> lancer;
    QString refus;
  };
  const Cas cas[] = {
      {Droit::CreationContacts, "enregistrement de la carte", [&] { ecran->Valider_Click(); }, kRefus},
      {Droit::CreationContacts, "nouvelle société", [&] { ecran->NouveauProspect_Click(); }, kRefus},
      {Droit::CreationContacts, "enregistrement d'un contact",
       [&] {
         FormContact::Ouvrir(QString::number(acme), QString());
         QWidget* fiche = Fenetres::Instance(QStringLiteral("FormContact"));
         // Leaves this lambda only, not the test; the loop then goes on to its own checks.
         ASSERT_TRUE(fiche);
         auto* nom = fiche->findChild<QLineEdit*>(QStringLiteral("Nom"));
         // A name is filled in so that an empty field cannot be what stops the save.
         nom->setText(QStringLiteral("Durand"));
         QTest::mouseClick(fiche->findChild<QPushButton*>(QStringLiteral("Valider")), Qt::LeftButton);
         // Unloads the form, which the refused save may have left open, before the next case runs.
         Fenetres::Decharger(QStringLiteral("FormContact"));
       },
       kRefus},
      {Droit::SuppressionContacts, "suppression de sociétés", [&] { EntreeListe("MenuSupprimer")->trigger(); },
       kRefus},
      {Droit::SuppressionContacts, "suppression d'une catégorie", [&] { EntreeCategorie("MenuSupprimerCat")->trigger(); },
       kRefus},
      {Droit::CreationEvenements, "évènement marqué réalisé",
       [&] { MarquerRealise(int(evenement), int(acme), QString(), QString()); }, kRefus},
      {Droit::SuppressionEvenements, "suppression d'un évènement",
       [&] { SupprimerEvenement(int(evenement), int(acme), QString(), QString()); }, kRefus},
      {Droit::ImpressionListe, "impression d'une catégorie", [&] { EntreeCategorie("MenuImprimerCat")->trigger(); },
       kRefus},
      {Droit::ImpressionListe, "impression de toutes les catégories",
       [&] { EntreeCategorie("MenuImprimerToutesCat")->trigger(); }, kRefus},
      {Droit::ExportDonnees, "export d'une catégorie", [&] { EntreeCategorie("MenuExporterCat")->trigger(); },
       kRefusExportation},
      {Droit::ExportDonnees, "export en cartes de visite", [&] { EntreeCategorie("MenuExporterVCard")->trigger(); },
       kRefusExportation},
  };
  const QString temporaire = Chemins::DossierTemporairePrive();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    Principale::Droits = DroitsSans(c.droit);
    // A new responder for each case, so that the texts compared below are those of this command
    // alone.
    reponses = RepondeurScripte::Installer();
    // Were the command to go on, it would be granted every question.
    for (int i = 0; i < 4; ++i) reponses->Prevoir(Reponse::Ok);
    const QStringList avant = Instantane();
    const QStringList fichiersAvant = Fichiers(temporaire) + Fichiers(Principale::Chemin + QStringLiteral("/PJ"));
    c.lancer();
    // Exactly one text is allowed. A command that showed its refusal and still went on to its
    // question would give two.
    EXPECT_EQ(reponses->Textes(), QStringList{c.refus});
    EXPECT_EQ(Instantane(), avant);
    // Looks for files left by a refused print, export or deletion, which the snapshot of the
    // database would not show.
    EXPECT_EQ(Fichiers(temporaire) + Fichiers(Principale::Chemin + QStringLiteral("/PJ")), fichiersAvant);
  }
  // With every right, the deletions reach their own question.
  Principale::Droits = DroitsSans(Droit::VisibiliteService).replace(u'0', u'1');
  reponses = RepondeurScripte::Installer();
  // Cancelled on purpose: ACME and its event must still be there for the second deletion, which
  // needs both.
  reponses->Prevoir(Reponse::Annuler);
  EntreeListe("MenuSupprimer")->trigger();
  reponses->Prevoir(Reponse::Annuler);
  SupprimerEvenement(int(evenement), int(acme), QString(), QString());
  EXPECT_EQ(reponses->Textes(), (QStringList{QStringLiteral("Confirmez-vous la suppression de ACME ?"),
                                             QStringLiteral("Confirmez-vous la suppression de cet évènement ?")}));
}

}  // namespace
