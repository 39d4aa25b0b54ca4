// What the follow-up pane and the agenda panel ask of the company screen: the
// resting pictures of the card's button bar when the pointer moves over the
// follow-up tree, the summary marker after a search, the frame Image17.

#include "ListeTest.h"
#include "agenda/FormListeActions.h"
#include "agenda/NomsAgenda.h"
#include "companies/CarteSociete.h"
#include "companies/FormProspect.h"
#include "companies/NomsSocietes.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "events/PanneauSuivi.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Checks what the follow-up pane and the agenda leave on a real company screen: button states, the
// summary marker and one frame. Barre looks the buttons up by object name and Erreurs reads the
// error journal, so a test can check both the visible effect and that a given name was not logged.
// The first two tests act on the fixture's own ecran. The last one loads its screens through
// Fenetres and unloads them at the end.
class SurvolEtCadresTest : public ListeTest {
 protected:
  // A name that is not found leaves a null entry in the list, which the hover test checks before
  // it uses a button.
  QList<QAbstractButton*> Barre() const {
    QList<QAbstractButton*> boutons;
    for (const char* nom : {"ImageOrganigramme", "NouveauContact", "NouveauProspect", "Valider"})
      boutons << ecran->Carte()->findChild<QAbstractButton*>(QString::fromLatin1(nom));
    return boutons;
  }
  // A journal that cannot be opened reads as empty text, so it counts as no error logged.
  QString Erreurs() const {
    QFile journal(JournalErreurs());
    return journal.open(QIODevice::ReadOnly) ? QString::fromUtf8(journal.readAll()) : QString();
  }
};

TEST_F(SurvolEtCadresTest, UnSurvolDuSuiviRemetLesBoutonsDeLaCarteAuRepos) {
  Societe(QStringLiteral("L'Atelier « Réuni »"), QStringLiteral("Client"));
  ecran->resize(1400, 900);
  ecran->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ecran.get()));
  for (QAbstractButton* bouton : Barre()) {
    ASSERT_NE(bouton, nullptr);
    // As left by a pointer that went out over the tree.
    bouton->setAttribute(Qt::WA_UnderMouse, true);
    // Both states are forced on first; otherwise the checks after the hover would pass on buttons
    // that never changed.
    bouton->setDown(true);
  }
  QWidget* vue = ecran->Suivi()->ListeSuivi()->viewport();
  // A plain hover, no button held.
  QTest::mouseMove(vue, QPoint(10, 10));
  // The second point differs from the first, so the viewport gets a real movement.
  QTest::mouseMove(vue, QPoint(20, 14));
  for (QAbstractButton* bouton : Barre()) {
    EXPECT_FALSE(bouton->testAttribute(Qt::WA_UnderMouse)) << bouton->objectName().toStdString();
    EXPECT_FALSE(bouton->isDown()) << bouton->objectName().toStdString();
  }
  EXPECT_FALSE(Erreurs().contains(QStringLiteral("ReinitBoutons")));
}

TEST_F(SurvolEtCadresTest, LaRechercheDuSuiviRemetLeResumeAAfficher) {
  EXPECT_EQ(ecran->property(NomsSocietes::FormProspect::ResumeAffiche).toInt(), 99);
  // The value 2 differs from both the starting 99 and the -1 of a search, so either change would
  // show.
  ecran->DefinirResumeAffiche(2);
  QLineEdit* recherche = ecran->Suivi()->RechercheS();
  QTest::keyClicks(recherche, QStringLiteral("re"));
  EXPECT_EQ(ecran->ResumeAffiche(), 2) << "fewer than three letters search nothing";
  QTest::keyClicks(recherche, QStringLiteral("u"));
  EXPECT_EQ(ecran->ResumeAffiche(), -1);
}

TEST_F(SurvolEtCadresTest, LAgendaCacheLeCadreImage17) {
  EnregistrerFenetresSocietes();
  EnregistrerFenetresAgenda();
  auto* societes = qobject_cast<FormProspect*>(Fenetres::Charger(NomsSocietes::FormProspect::Nom));
  ASSERT_NE(societes, nullptr);
  societes->show();
  QFrame* cadre = societes->findChild<QFrame*>(QStringLiteral("Image17"));
  ASSERT_NE(cadre, nullptr);
  // isVisible needs the parent window shown as well, hence the show above; without this check the
  // later EXPECT_FALSE could pass on a frame that was never visible.
  EXPECT_TRUE(cadre->isVisible());
  // Loading the agenda screen is enough to hide the frame; the test never shows that screen.
  ASSERT_NE(Fenetres::Charger(NomsAgenda::FormListeActions::Nom), nullptr);
  EXPECT_FALSE(cadre->isVisible());
  EXPECT_FALSE(Erreurs().contains(QStringLiteral("Image17")));
  Fenetres::DechargerTout();
}

}  // namespace
