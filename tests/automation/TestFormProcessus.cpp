// The process editor's window offscreen, driven as a user does: mouse press
// and release on its arrows, lists and buttons, typing in its boxes.

#include "EnvironnementTest.h"
#include "automation/FormProcessus.h"
#include "automation/NomsAutomation.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fills in rules through the editor's own widgets, then checks the messages given and the text
// stored in the Processus table. SetUp opens the editor on a new base; Choisir picks from an open
// list and Taper types into a box. The order of gestures counts: an arrow has to open its list
// before Choisir, and the task rows are filled in sequence from the first. A stored rule is eleven
// tasks, each ended by "|", with four fields parted by ";": days, task number and two parameters.
QString U(const char* texte) { return QString::fromUtf8(texte); }

class FormProcessusTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    reponses = RepondeurScripte::Installer();
    // The windows have to be registered before one is asked for by name.
    EnregistrerFenetresAutomation();
    editeur = qobject_cast<FormProcessus*>(Fenetres::AuPremierPlan(NomsAutomation::FormProcessus::Nom));
    ASSERT_NE(editeur, nullptr);
  }
  void TearDown() override {
    Fenetres::DechargerTout();
    EnvironnementTest::TearDown();
  }
  // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
  // list itself. rang counts from 0. When the list is hidden, the ASSERT ends only this helper and
  // the test goes on.
  static void Choisir(QListWidget* liste, int rang) {
    ASSERT_TRUE(liste->isVisible());
    const QRect place = liste->visualItemRect(liste->item(rang));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, place.center());
  }
  static void Taper(QLineEdit* boite, const QString& texte) {
    boite->setFocus();
    boite->clear();
    // Key by key, accents and guillemets included.
    for (const QChar c : texte) {
      // Key code 0 with the character as the event's text: QLineEdit inserts that text, so « or é
      // needs no matching key. sendEvent is synchronous, so the box is up to date when Taper
      // returns.
      QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QKeyEvent relache(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(boite, &appui);
      QApplication::sendEvent(boite, &relache);
    }
  }

  // Borrowed from Fenetres, and not to be used once the window is unloaded, whether by the
  // teardown or by the editor closing.
  FormProcessus* editeur = nullptr;
};

TEST_F(FormProcessusTest, UneRegleSaisieALaSourisEstEnregistreeEtListee) {
  EXPECT_EQ(editeur->windowTitle(), U("Définition des processus automatiques d'enchaînement de tâches"));
  // Rows stand 240 twips apart from 3495 on, so row 4 is at 3495 + 960 = 4455 twips before the
  // conversion to pixels.
  EXPECT_EQ(editeur->JPlus(4)->geometry().top(), Twips::VersPixels(3495 + 240 * 4));
  QTest::mouseClick(editeur->Image1(), Qt::LeftButton);
  Choisir(editeur->ListeDeclencheurs(), 0);
  EXPECT_FALSE(editeur->ListeDeclencheurs()->isVisible());
  EXPECT_EQ(editeur->Description()->text(), U("Réception d'un E-mail dont le sujet contient ..."));
  Taper(editeur->Description(), U("Relance d'l'offre « été »"));
  Taper(editeur->ParamDeclencheur(), QStringLiteral("devis"));
  // Row 1's arrow before row 0 has its days.
  QTest::mouseClick(editeur->Image2(1), Qt::LeftButton);
  EXPECT_EQ(reponses->Textes().last(), U("Vous devez saisir les tâches subordonnées de manière consécutive"));
  // Zero counts as a day count filled in, so the arrow now opens the task list.
  Taper(editeur->JPlus(0), QStringLiteral("0"));
  QTest::mouseClick(editeur->Image2(0), Qt::LeftButton);
  Choisir(editeur->ListeTaches(), 3);
  EXPECT_EQ(editeur->TacheSub(0)->text(), U("Création d'une tâche de rappel"));
  Taper(editeur->ParamTacheSub(0), U("Rappeler « vite »"));
  QTest::mouseClick(editeur->Valider(), Qt::LeftButton);
  ASSERT_EQ(editeur->ListeProcessus()->count(), 1);
  // Each apostrophe typed has become a space: d'l'offre is listed as d l offre, while guillemets
  // and accents are kept.
  EXPECT_EQ(editeur->ListeProcessus()->item(0)->text(), U("Relance d l offre « été »"));
  // Row 0 has 0 days, task 3, its text and an empty second parameter; the ten unused rows are
  // written too, with task -1.
  EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT Subordonne FROM Processus")).valeur.toString(),
            U("0;3;Rappeler « vite »;|") + QStringLiteral(";-1;;|").repeated(10));

  // New, then the stored rule shown again from the list.
  QTest::mouseClick(editeur->Nouveau(), Qt::LeftButton);
  EXPECT_TRUE(editeur->Description()->text().isEmpty());
  EXPECT_FALSE(editeur->Suppr(0)->isVisible());
  editeur->ListeProcessus()->setCurrentRow(0);
  QTest::mouseClick(editeur->ListeProcessus()->viewport(), Qt::LeftButton, {},
                    editeur->ListeProcessus()->visualItemRect(editeur->ListeProcessus()->item(0)).center());
  EXPECT_EQ(editeur->ParamDeclencheur()->text(), QStringLiteral("devis"));
  // Row 0 holds a task and shows its Suppr, row 1 holds none and hides it. isVisibleTo asks about
  // the widget within the editor, whether or not the editor itself is on screen.
  EXPECT_TRUE(editeur->Suppr(0)->isVisibleTo(editeur));
  EXPECT_FALSE(editeur->Suppr(1)->isVisibleTo(editeur));
}

TEST_F(FormProcessusTest, LesMessagesDeLEnregistrementEtLaSuppression) {
  QTest::mouseClick(editeur->Valider(), Qt::LeftButton);
  EXPECT_EQ(reponses->Textes().last(), U("Vous devez définir un déclencheur"));
  // Num "-1": asks, deletes nothing, closes.
  reponses->Prevoir(Reponse::Ok);
  QTest::mouseClick(editeur->Supprimer(), Qt::LeftButton);
  EXPECT_EQ(reponses->Textes().last(), U("Confirmez-vous la suppression de ce processus ?"));
  EXPECT_FALSE(Fenetres::EstChargee(NomsAutomation::FormProcessus::Nom));
}

// ";" and "|" separate the stored rule's fields and tasks: typed into a
// task's parameters they are refused with a French message, the box that
// holds them gets the focus, and nothing is stored until they are gone.
TEST_F(FormProcessusTest, LesSeparateursTapesDansUneTacheSontRefuses) {
  QTest::mouseClick(editeur->Image1(), Qt::LeftButton);
  Choisir(editeur->ListeDeclencheurs(), 0);
  Taper(editeur->Description(), U("Bienvenue"));
  Taper(editeur->JPlus(0), QStringLiteral("0"));
  QTest::mouseClick(editeur->Image2(0), Qt::LeftButton);
  Choisir(editeur->ListeTaches(), 3);
  Taper(editeur->JPlus(1), QStringLiteral("2"));
  QTest::mouseClick(editeur->Image2(1), Qt::LeftButton);
  Choisir(editeur->ListeTaches(), 2);
  Taper(editeur->ParamTacheSub(1), QStringLiteral("mdupont"));
  const struct {
    const char* nom;
    int ligne;
    bool second;
    const char* texte;
  } cas[] = {
      {"point-virgule", 0, false, "Appeler ; pour bienvenue"},
      {"barre", 0, false, "Appeler | rappeler"},
      {"second paramètre", 1, true, "note;suite"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Both boxes go back to accepted text first; a separator left by the previous case would be
    // refused in its place and hide what this case tests.
    Taper(editeur->ParamTacheSub(0), U("Appeler pour bienvenue"));
    Taper(editeur->ParamT2(1), QString());
    QLineEdit* boite = c.second ? editeur->ParamT2(c.ligne) : editeur->ParamTacheSub(c.ligne);
    Taper(boite, U(c.texte));
    const qsizetype avant = reponses->Textes().size();
    QTest::mouseClick(editeur->Valider(), Qt::LeftButton);
    ASSERT_EQ(reponses->Textes().size(), avant + 1);
    // Rows count from 0 in the code and from 1 in the message: the third case, row 1, has to name
    // "ligne 2".
    EXPECT_EQ(reponses->Textes().last(), U("Les caractères « ; » et « | » ne peuvent pas être employés dans les tâches (ligne %1) : "
                                           "remplacez-les, par exemple par « , » ou « / ».")
                                             .arg(c.ligne + 1));
    EXPECT_EQ(editeur->focusWidget(), boite);
    EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT count(*) FROM Processus")).valeur.toInt(), 0);
  }
  // With the separators gone the same editor saves the rule: two rows filled and nine empty ones,
  // eleven in all.
  Taper(editeur->ParamTacheSub(0), U("Appeler, pour bienvenue"));
  Taper(editeur->ParamT2(1), QString());
  QTest::mouseClick(editeur->Valider(), Qt::LeftButton);
  EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT Subordonne FROM Processus")).valeur.toString(),
            U("0;3;Appeler, pour bienvenue;|2;2;mdupont;|") + QStringLiteral(";-1;;|").repeated(9));
}

// What the user reads shows whole: every trigger and task label in its list
// and in its box (before the box's arrow), a day count, a reminder text.
TEST_F(FormProcessusTest, LesLibellesSeLisentEnEntier) {
  editeur->show();
  QTest::mouseClick(editeur->Image1(), Qt::LeftButton);
  QListWidget* declencheurs = editeur->ListeDeclencheurs();
  ASSERT_TRUE(declencheurs->isVisible());
  for (int i = 0; i < declencheurs->count(); ++i)
    EXPECT_LE(declencheurs->fontMetrics().horizontalAdvance(declencheurs->item(i)->text()),
              declencheurs->viewport()->width() - 4)
        << qPrintable(declencheurs->item(i)->text());
  const auto place = [](QLineEdit* boite) {
    // The room for text: the box less its frame, padding and margins.
    return boite->contentsRect().width() - boite->textMargins().left() - boite->textMargins().right() - 4;
  };
  // Measured again with the box's own font and room, since a label that fits the list may still be
  // cut in the box.
  for (int i = 0; i < declencheurs->count(); ++i) {
    const QString texte = declencheurs->item(i)->text();
    EXPECT_LE(editeur->Declencheur()->fontMetrics().horizontalAdvance(texte), place(editeur->Declencheur())) << qPrintable(texte);
  }
  Choisir(declencheurs, 0);
  Taper(editeur->JPlus(0), QStringLiteral("0"));
  QTest::mouseClick(editeur->Image2(0), Qt::LeftButton);
  QListWidget* taches = editeur->ListeTaches();
  ASSERT_TRUE(taches->isVisible());
  for (int i = 0; i < taches->count(); ++i) {
    const QString texte = taches->item(i)->text();
    EXPECT_LE(taches->fontMetrics().horizontalAdvance(texte), taches->viewport()->width() - 4) << qPrintable(texte);
    // The box of row 0 stands for its column: the labels are not measured in the other rows.
    EXPECT_LE(editeur->TacheSub(0)->fontMetrics().horizontalAdvance(texte), place(editeur->TacheSub(0))) << qPrintable(texte);
  }
  // Three typed columns, each measured once, in a different row, against a sample text.
  const struct {
    QLineEdit* boite;
    const char* texte;
  } cas[] = {{editeur->JPlus(3), "365"}, {editeur->ParamTacheSub(2), "Appeler pour bienvenue"}, {editeur->ParamT2(5), "Rappeler Zoé"}};
  for (const auto& c : cas)
    EXPECT_LE(c.boite->fontMetrics().horizontalAdvance(U(c.texte)), place(c.boite)) << c.texte;
}

}  // namespace
