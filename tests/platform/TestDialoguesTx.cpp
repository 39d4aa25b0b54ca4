/*
 * Drives the search dialog and the page set-up dialog through their controls, without showing
 * them, and reads the outcome from the document. The search works through the editor, whose
 * selection is the document's, so SelStart tells where a match was found. The page set-up works on
 * the document directly and writes when Appliquer is called.
 */
#include "commun/EnvironnementTest.h"
#include "platform/traitementtexte/DialoguesTx.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

class DialoguesTx : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    editeur.Attacher(&tx);
  }
  DocumentTx tx;
  EditeurTx editeur;
};

// The three words start at 0, 5 and 10. A search goes on from the current match, so the fourth
// call wraps to 0, and with case respected the next match from there is the one at 5.
TEST_F(DialoguesTx, RechercherSuivantRepartDuDebut) {
  tx.SetText(QStringLiteral("Été, été, ÉTÉ"));
  DialogueRechercheTx dialogue(editeur);
  dialogue.Cherche()->setText(QStringLiteral("été"));
  EXPECT_TRUE(dialogue.Suivant());
  EXPECT_EQ(tx.SelStart(), 0);
  EXPECT_TRUE(dialogue.Suivant());
  EXPECT_EQ(tx.SelStart(), 5);
  EXPECT_TRUE(dialogue.Suivant());
  EXPECT_EQ(tx.SelStart(), 10);
  EXPECT_TRUE(dialogue.Suivant());
  EXPECT_EQ(tx.SelStart(), 0) << "from the start again";
  dialogue.Casse()->setChecked(true);
  EXPECT_TRUE(dialogue.Suivant());
  EXPECT_EQ(tx.SelStart(), 5);
  dialogue.Cherche()->setText(QStringLiteral("hiver"));
  EXPECT_FALSE(dialogue.Suivant());
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Le texte « hiver » est introuvable.")});
}

// The field lands between the two spaces, giving "nom : [nom] et nom": three matches by text, of
// which the one inside the field is neither replaced nor counted.
TEST_F(DialoguesTx, ToutRemplacerEpargneLesChamps) {
  tx.SetText(QStringLiteral("nom :  et nom"));
  tx.SetSelStart(6);
  tx.FieldInsert(QStringLiteral("[nom]"));
  tx.SetFieldData(QStringLiteral("nom"));
  DialogueRechercheTx dialogue(editeur);
  dialogue.Cherche()->setText(QStringLiteral("nom"));
  dialogue.Remplace()->setText(QStringLiteral("prénom"));
  EXPECT_EQ(dialogue.ToutRemplacer(), 2);
  EXPECT_EQ(tx.Text(), QStringLiteral("prénom : [nom] et prénom"));
  ASSERT_EQ(tx.Champs().size(), 1u);
}

TEST_F(DialoguesTx, MiseEnPageEnMillimetres) {
  tx.HeaderFooter(Tx::Entete, true);
  DialogueMiseEnPageTx dialogue(tx, 1);
  EXPECT_EQ(dialogue.Onglets()->currentIndex(), 1);
  EXPECT_DOUBLE_EQ(dialogue.Mesure(2)->value(), 15.0);
  EXPECT_TRUE(dialogue.Partie(0)->isChecked());
  EXPECT_FALSE(dialogue.Partie(1)->isChecked());
  dialogue.Mesure(2)->setValue(20);
  dialogue.Partie(0)->setChecked(false);
  dialogue.Partie(1)->setChecked(true);
  dialogue.Partie(2)->setChecked(true);
  dialogue.Appliquer();
  // A millimetre counts as 56.7 twips, so 20 mm give 1134 and the untouched 15 mm stay at 850.5.
  EXPECT_DOUBLE_EQ(tx.PageMarginL, 20 * 56.7);
  EXPECT_DOUBLE_EQ(tx.PageMarginR, 850.5) << "an untouched box keeps its twips";
  EXPECT_DOUBLE_EQ(tx.PageWidth, 11906);
  EXPECT_EQ(tx.Parties(), (std::vector<int>{Tx::PartiePrincipale, Tx::EntetePremiere, Tx::PiedDePage, Tx::PiedPremiere}));
}

}  // namespace
