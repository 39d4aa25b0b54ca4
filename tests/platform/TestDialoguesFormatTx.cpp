// The formatting dialogs on a real document: what each writes when it is
// accepted, read back from the document's RTF, and the document untouched
// while the dialog is only opened and closed. Also the layer's page break
// and its header and footer set.

#include "commun/EnvironnementTest.h"
#include "platform/traitementtexte/DialoguesFormatTx.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextList>
#include <QTextTable>
#include <functional>

namespace {

// Gives each test a two-paragraph document attached to an editor, with "Lettre " selected (7
// characters from 0), so that a dialog has a run to work on. The editor is declared after the
// document and so is destroyed before it.
class DialoguesFormatTx : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    editeur.Attacher(&tx);
    tx.SetText(QStringLiteral("Lettre d'accueil\nÀ l'équipe « été »"));
    tx.SetSelStart(0);
    tx.SetSelLength(7);
  }
  // A failed save comes back as an empty array, on which the contains checks below fail.
  QByteArray Rtf() const { return tx.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray()); }
  DocumentTx tx;
  EditeurTx editeur;
};

// One dialog to try: ouvrir builds it and sets its controls but applies nothing, so that the loop
// can check the cancel first.
struct CasDialogue {
  const char* titre;
  std::function<std::unique_ptr<DialogueFormatTx>(DocumentTx&)> ouvrir;
  const char* rtfAttendu;  // a piece of the RTF once applied
};

TEST_F(DialoguesFormatTx, ChaqueDialogueNEcritQueSurAcceptation) {
  const CasDialogue cas[] = {
      {"Caractères",
       [](DocumentTx& d) {
         // RTF counts sizes in half points, so 17 points read back as \fs34.
         auto dlg = std::make_unique<DialogueCaracteresTx>(d);
         dlg->Gras()->setChecked(true);
         dlg->Taille()->setValue(17);
         return dlg;
       },
       "\\fs34\\b Lettre "},
      {"Paragraphes",
       [](DocumentTx& d) {
         auto dlg = std::make_unique<DialogueParagrapheTx>(d);
         dlg->Alignement()->setCurrentIndex(1);
         dlg->Retrait(0)->setValue(10);
         return dlg;
       },
       "\\qc"},
      {"Tabulations",
       [](DocumentTx& d) {
         auto dlg = std::make_unique<DialogueTabulationsTx>(d);
         dlg->Nouvelle()->setValue(25);
         dlg->Ajouter();
         return dlg;
       },
       "\\tx"},
      {"Symbole",
       [](DocumentTx& d) {
         auto dlg = std::make_unique<DialogueSymboleTx>(d);
         dlg->Grille()->setCurrentCell(0, 0);
         return dlg;
       },
       "\\'ab"},
  };
  for (const CasDialogue& c : cas) {
    SCOPED_TRACE(c.titre);
    // The case before has applied its dialog, so text and selection are put back before the RTF is
    // taken for comparison.
    SetUp();
    const QByteArray avant = Rtf();
    auto dialogue = c.ouvrir(tx);
    // The controls are already changed here, so this also catches a control that writes to the
    // document as soon as it moves. The object outlives the reject with its values, and the same
    // one is applied next.
    dialogue->reject();
    EXPECT_EQ(Rtf(), avant) << "a cancel writes nothing";
    dialogue->Appliquer();
    EXPECT_TRUE(Rtf().contains(c.rtfAttendu)) << Rtf().toStdString();
  }
}

TEST_F(DialoguesFormatTx, PucesPuisAucune) {
  DialogueListeTx puces(tx);
  puces.Style()->setCurrentIndex(1);
  puces.Appliquer();
  ASSERT_NE(tx.Curseur().currentList(), nullptr);
  EXPECT_EQ(tx.Curseur().currentList()->format().style(), QTextListFormat::ListDisc);
  // Built only after the first dialog has applied, since it reads the caret's list when it opens.
  DialogueListeTx aucune(tx);
  EXPECT_EQ(aucune.Style()->currentIndex(), 1) << "opens on the list's style";
  aucune.Style()->setCurrentIndex(0);
  aucune.Appliquer();
  EXPECT_EQ(tx.Curseur().currentList(), nullptr);
  EXPECT_EQ(tx.Text(), QStringLiteral("Lettre d'accueil\nÀ l'équipe « été »"));
}

TEST_F(DialoguesFormatTx, TableauInsereEtProprietes) {
  tx.SetSelStart(-1);
  DialogueInsertionTableauTx insertion(tx);
  insertion.Lignes()->setValue(2);
  insertion.Colonnes()->setValue(4);
  insertion.Appliquer();
  // The insertion leaves the caret in the new table, which is how its id is found here.
  QTextTable* table = tx.TableParId(tx.TableAtInputPos());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows() * table->columns(), 8);
  // 16 characters, a line break and 18 more make the 35 that stand before the table.
  EXPECT_EQ(tx.Text().left(35), QStringLiteral("Lettre d'accueil\nÀ l'équipe « été »"));
  DialogueProprietesTableauTx proprietes(tx);
  proprietes.Bordure()->setValue(1);
  proprietes.Appliquer();
  EXPECT_EQ(table->format().border(), 1);
  // Inside a table no other table goes in.
  EXPECT_FALSE(tx.TableInsert(2, 2));
  EXPECT_EQ(tx.NombreTables(), 1);
}

TEST_F(DialoguesFormatTx, SautDePageEtRelecture) {
  tx.SetSelStart(3);
  tx.SetSelLength(3);
  // Character 12, the form feed, replaces "tre" and becomes a paragraph boundary with a page break
  // before the second paragraph. Text() shows it as a plain line break, so the 12 characters
  // compared are "Let", the break and " d'accue".
  tx.SetSelText(QString(QChar(12)));
  EXPECT_EQ(tx.Text().left(12), QStringLiteral("Let\n d'accue"));
  const QByteArray rtf = Rtf();
  EXPECT_TRUE(rtf.contains("\\page"));
  DocumentTx relu;
  ASSERT_TRUE(relu.LoadFromMemory(rtf, Tx::FormatRtf, false));
  EXPECT_EQ(relu.Document()->findBlockByNumber(1).blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
  editeur.undo();
  EXPECT_EQ(tx.Text(), QStringLiteral("Lettre d'accueil\nÀ l'équipe « été »")) << "one step undoes it";
}

TEST_F(DialoguesFormatTx, EntetesEtPiedsEnSomme) {
  EXPECT_EQ(tx.HeaderFooter(), 0);
  tx.SetHeaderFooter(Tx::Entete | Tx::PiedPremiere);
  EXPECT_EQ(tx.HeaderFooter(), Tx::Entete | Tx::PiedPremiere);
  ASSERT_TRUE(tx.HeaderFooterActivate(Tx::Entete));
  // The value is the whole set wanted, not an addition: the header, left out of it, is removed.
  tx.SetHeaderFooter(Tx::PiedPremiere);
  EXPECT_EQ(tx.PartieActive(), Tx::PartiePrincipale) << "the removed part was active";
  EXPECT_EQ(tx.HeaderFooter(), Tx::PiedPremiere);
}

}  // namespace
