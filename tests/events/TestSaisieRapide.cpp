// The quick entry of the follow-up pane: its live reading, its focus border
// and its validation into an event, on offscreen widgets and a real journal.

#include "JournalTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"
#include "events/PanneauSuivi.h"

#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Tests of the quick entry on a panel built anew for each test, with marc as the current user. The
// panel asks for its company through functions, and the first one reads `num` at each call, so a
// test changes the company shown by assigning that field.
class SaisieRapideTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    panneau = std::make_unique<PanneauSuivi>(SocieteSuivie{[this] { return num; }, [] { return QStringLiteral("L'Atelier"); },
                                                           [] { return QString(); }, [] { return false; }, [](bool) {}});
    panneau->resize(700, 600);
    panneau->show();
  }
  void TearDown() override {
    // The panel is destroyed before the base class ends its own work, in the reverse order of
    // SetUp, so that no widget outlives the journal it works on.
    panneau.reset();
    JournalTest::TearDown();
  }
  // The red part is enough to tell the shades apart, as the reading is drawn in greys from 0,
  // black, to 255, white.
  int Gris() const { return panneau->InfoEvt()->palette().color(QPalette::WindowText).red(); }
  int Lignes() { return base->Valeur(QStringLiteral("SELECT count(*) FROM Evenements")).valeur.toInt(); }

  std::unique_ptr<PanneauSuivi> panneau;
  // An empty text stands for no company shown.
  QString num = QStringLiteral("7");
};

TEST_F(SaisieRapideTest, Apercu) {
  struct Cas {
    const char* texte;
    const char* legende;
    int gris;
  };
  // The shade follows how far the text is understood: "rd" gives 221 and no legend, "rdv" 204, a
  // fuller text 0. A day without an hour takes the time of the clock, so "demain" gives 18/12/2026
  // 10:07. Without a date the reading says "Tâche à faire". A name after @ replaces the current
  // user and is put in small letters.
  const Cas cas[] = {
      {"rd", "", 221},
      {"rdv", "17/12/2026 10:07 Rendez-vous / Entretien [marc]", 204},
      {"demain 14h rdv client", "18/12/2026 14:00 Rendez-vous / Entretien [marc]", 0},
      {"@julie rappeler", "Tâche à faire :  Contact téléphonique [julie]", 0},
      {"@JULIE rappeler demain", "18/12/2026 10:07 Contact téléphonique [julie]", 0},
      {"Envoyer le devis", "Tâche à faire :  Bon de commande / Devis [marc]", 0},
      {"", "", 255},
  };
  // The cases share one panel and run in order, so the empty text at the end also checks that the
  // previous legend is cleared.
  for (const Cas& c : cas) {
    panneau->TexteSaisi()->setText(QString::fromUtf8(c.texte));
    EXPECT_EQ(panneau->InfoEvt()->text(), QString::fromUtf8(c.legende)) << c.texte;
    EXPECT_EQ(Gris(), c.gris) << c.texte;
  }
}

TEST_F(SaisieRapideTest, BordureSelonLeFocus) {
  panneau->activateWindow();
  panneau->TexteSaisi()->setFocus();
  // Focus changes arrive as events; without this call the border could still be the former one.
  QApplication::processEvents();
  EXPECT_TRUE(panneau->ShapeS()->styleSheet().contains(QStringLiteral("2px solid rgb(68, 102, 153)")));
  // A hidden widget cannot take the focus, so the search box has to be shown first.
  panneau->RechercheS()->show();
  panneau->RechercheS()->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(panneau->ShapeS()->styleSheet().contains(QStringLiteral("1px solid rgb(192, 192, 192)")));
}

TEST_F(SaisieRapideTest, ValidationEtMessages) {
  // Empty text with a company shown.
  panneau->ValiderSaisie_Click();
  // No company shown, the database without companies, then holding one.
  num.clear();
  // The refusal on an empty base clears the box, which is why the text is typed again for the next
  // attempt.
  panneau->TexteSaisi()->setText(QStringLiteral("rappeler demain"));
  panneau->ValiderSaisie_Click();
  EXPECT_TRUE(panneau->TexteSaisi()->text().isEmpty());
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (7, 'L''Atelier')")));
  panneau->TexteSaisi()->setText(QStringLiteral("rappeler demain"));
  panneau->ValiderSaisie_Click();
  // Three attempts give three different messages, in the order of the checks: no text, no company
  // in the base, none selected.
  EXPECT_EQ(reponses->Textes(), (QStringList{QStringLiteral("Veuillez saisir un texte"), QStringLiteral("Votre base est actuellement vide"),
                                             QStringLiteral("Veuillez sélectionner un contact")}));
  EXPECT_EQ(Lignes(), 0);

  // Enter validates the text for the company shown and empties box and reading.
  num = QStringLiteral("7");
  panneau->TexteSaisi()->setText(QStringLiteral("rappeler l'hôtel demain 9h"));
  EXPECT_FALSE(panneau->InfoEvt()->text().isEmpty());
  // The key goes straight to the box, so the test does not depend on which widget has the focus.
  QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(panneau->TexteSaisi(), &entree);
  EXPECT_TRUE(panneau->TexteSaisi()->text().isEmpty());
  EXPECT_TRUE(panneau->InfoEvt()->text().isEmpty());
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT NumSoc || ' ' || DateEvenement FROM Evenements")).valeur.toString(),
            QStringLiteral("7 2026-12-18 09:00:00"));
  // Still the three messages from before: a successful entry shows none.
  EXPECT_EQ(reponses->Textes().size(), 3);
}

// A base that refuses the write (opened read-only because another process
// holds it): the typed text stays in the box and the user reads why; once
// the base takes writes again, the same Enter saves it.
TEST_F(SaisieRapideTest, UneBaseQuiRefuseGardeLeTexteEtLeDit) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (7, 'L''Atelier')")));
  // SQLite then refuses writes on this connection but still reads, so the company inserted above
  // is found and the failure comes at the saving of the event. The insertion has to come first for
  // the same reason.
  ASSERT_TRUE(base->Executer(QStringLiteral("PRAGMA query_only = 1")));
  const QString texte = QStringLiteral("rappeler l'hôtel demain 9h");
  panneau->TexteSaisi()->setText(texte);
  QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(panneau->TexteSaisi(), &entree);
  EXPECT_EQ(panneau->TexteSaisi()->text(), texte);
  ASSERT_EQ(reponses->Textes().size(), 1);
  EXPECT_EQ(reponses->Textes().first(),
            QStringLiteral("L'évènement n'a pas été enregistré. La base de données n'est accessible qu'en lecture : "
                           "rien n'a été enregistré."));
  EXPECT_EQ(Lignes(), 0);

  ASSERT_TRUE(base->Executer(QStringLiteral("PRAGMA query_only = 0")));
  // The text was not typed again: what the refusal left in the box is what gets saved.
  QApplication::sendEvent(panneau->TexteSaisi(), &entree);
  EXPECT_TRUE(panneau->TexteSaisi()->text().isEmpty());
  EXPECT_EQ(Lignes(), 1);
  // The count stays at one, so the second attempt added no message.
  EXPECT_EQ(reponses->Textes().size(), 1);
}

}  // namespace
