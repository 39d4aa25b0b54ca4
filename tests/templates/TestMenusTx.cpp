// The word-processor menus and tool bar of both screens (the template
// editor and the document screen) on real documents: each command compared
// by the document's RTF before and after, the menu states at opening, the
// tool bar's design states, and the two screens kept apart.

#include "EnvironnementTest.h"
#include "Frappe.h"
#include "FauxHoteEditeurHtml.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "platform/Twips.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "templates/CadreTraitementTexte.h"
#include "templates/CibleFusionTx.h"
#include "templates/FormGenerDoc.h"
#include "templates/FormNewModeles.h"
#include "templates/ImpressionTx.h"
#include "templates/MenusTx.h"
#include "templates/NomsModeles.h"
#include "templates/frmPrintPreview.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include "core/DeclenchementProcessus.h"
#include "core/ContexteEcrans.h"
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <QTextTable>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Printer dialog that behaves as if the user cancelled: ShowPrinter returns false, so the print
// goes no further. It counts how often it was shown and keeps the last page proposed, which lets a
// test check the request without a printer.
class DialogueAnnule : public DialogueImprimante {
 public:
  bool ShowPrinter() override {
    ++montre;
    // ToPage is copied at the moment of showing, so a page range set later than this call would
    // not be seen by the test.
    vu = ToPage;
    return false;
  }
  QPrinter& Imprimante() override { return m_imprimante; }
  int montre = 0;
  int vu = 0;

 private:
  QPrinter m_imprimante;
};

// Prints into a PDF file, or is cancelled.
class DialoguePdf : public DialogueImprimante {
 public:
  explicit DialoguePdf(const QString& pdf) {
    m_imprimante.setOutputFormat(QPrinter::PdfFormat);
    m_imprimante.setOutputFileName(pdf);
  }
  bool ShowPrinter() override { return !annuler; }
  QPrinter& Imprimante() override { return m_imprimante; }
  bool annuler = false;

 private:
  QPrinter m_imprimante;
};

// Test parameter: names the screen on which a run of the fixture's tests acts.
enum class Ecran { EditeurModeles, Document };

// Builds both screens for every test and lets the parameter decide which one the accessors reach.
// A test body is therefore written once against Menus(), Cadre(), Tx() and Texte(), while the
// second screen stays alive beside it and can be checked for unwanted changes.
class MenusTxTest : public EnvironnementTest, public ::testing::WithParamInterface<Ecran> {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    // The preview window is created through this registered factory; BoutonsApercuEtImpression
    // later finds the instance under the same name.
    Fenetres::Enregistrer(NomsModeles::frmPrintPreview::Nom, [] { return new frmPrintPreview; });
    editeur = std::make_unique<FormNewModeles>(std::make_unique<FauxHoteEditeurHtml>());
    editeur->show();
    editeur->findChild<QAbstractButton*>(QStringLiteral("TypesDeModeles_1"))->click();
    generation = std::make_unique<FormGenerDoc>(std::make_unique<FauxHoteEditeurHtml>());
    // Inside the offscreen screen, so that a menu is never pushed back in.
    generation->setGeometry(0, 0, 780, 560);
    generation->show();
    // Lets the pending show and layout events run, since several tests read widget positions and
    // sizes.
    QApplication::processEvents();
  }
  void TearDown() override {
    // The preview goes first because it can still point to the document of one of the screens
    // destroyed just below.
    Fenetres::Decharger(NomsModeles::frmPrintPreview::Nom);
    editeur.reset();
    generation.reset();
    Fenetres::Reinitialiser();
    EnvironnementTest::TearDown();
  }

  bool SurEditeur() const { return GetParam() == Ecran::EditeurModeles; }
  // The cast gives both branches of the conditional a common type; the two form classes could not
  // be mixed in it otherwise.
  QWidget& Fenetre() { return SurEditeur() ? static_cast<QWidget&>(*editeur) : *generation; }
  MenusTx& Menus() { return SurEditeur() ? editeur->Menus() : generation->Menus(); }
  CadreTraitementTexte& Cadre() { return SurEditeur() ? editeur->TraitementTexte() : generation->TraitementTexte(); }
  // Same choice as Cadre() with the branches swapped, so it gives the screen that the test is not
  // driving.
  CadreTraitementTexte& AutreCadre() { return SurEditeur() ? generation->TraitementTexte() : editeur->TraitementTexte(); }
  DocumentTx& Tx() { return Cadre().Document(); }
  EditeurTx& Texte() { return Cadre().MyTX(); }
  // Runs a menu command by its entry name, as a click on it would. The assertion for an unknown
  // name leaves this helper alone: the failure is recorded, but the calling test goes on.
  void Choisir(const char* entree) {
    QAction* action = Menus().Entree(QString::fromLatin1(entree));
    ASSERT_NE(action, nullptr) << entree;
    action->trigger();
  }
  static QByteArray Rtf(const DocumentTx& document) {
    // A save that gives nothing is replaced by a fixed word, so callers can compare byte arrays
    // without handling an empty optional.
    return document.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray("illisible"));
  }
  // A 3 × 3 table after a line of text, the caret in cell (ligne, colonne).
  QTextTable* Tableau(int ligne = 0, int colonne = 0) {
    Tx().SetText(QStringLiteral("Tarifs d'été"));
    // Position -1 puts the caret at the end of the text, so the table is inserted after the line
    // and not before it.
    Tx().SetSelStart(-1);
    EXPECT_TRUE(Tx().TableInsert(3, 3));
    // Relies on the insertion leaving the caret inside the new table; the identifier found there
    // gives access to the Qt table.
    QTextTable* table = Tx().TableParId(Tx().TableAtInputPos());
    // Every cell receives its own row and column digits, counted from 0: cell (1, 2) holds "12". A
    // test can then recognise a cell by its text after rows have moved.
    for (int l = 0; l < 3; ++l)
      for (int c = 0; c < 3; ++c) table->cellAt(l, c).firstCursorPosition().insertText(QStringLiteral("%1%2").arg(l).arg(c));
    // Placed last, because filling the cells is done with other cursors and the table commands act
    // on the cell that holds the caret.
    Tx().DefinirCurseur(table->cellAt(ligne, colonne).firstCursorPosition());
    return table;
  }
  // Counts real cells and not grid positions. For a position covered by a merged cell, cellAt
  // returns that merged cell, whose row and column are those of its top left corner, so it is
  // counted once. A 3 × 3 table with its first row merged gives 1 + 6 = 7.
  static int Cellules(const QTextTable* table) {
    int nombre = 0;
    for (int l = 0; l < table->rows(); ++l)
      for (int c = 0; c < table->columns(); ++c)
        if (table->cellAt(l, c).row() == l && table->cellAt(l, c).column() == c) ++nombre;
    return nombre;
  }

  std::unique_ptr<FormNewModeles> editeur;
  std::unique_ptr<FormGenerDoc> generation;
};

TEST_P(MenusTxTest, EnteteSurUnDocumentSansEntete) {
  Tx().SetText(QStringLiteral("Corps de la lettre"));
  const QByteArray avant = Rtf(Tx());
  Choisir("mSHeaders");
  // One command creates the header and the footer together, although the caret goes to the header
  // alone.
  EXPECT_EQ(Tx().HeaderFooter(), Tx::Entete | Tx::PiedDePage);
  EXPECT_EQ(Tx().HeaderFooterStyle(), 1);
  EXPECT_EQ(Tx().PartieActive(), Tx::Entete);
  EXPECT_EQ(Texte().document(), Tx().Document(Tx::Entete)) << "the caret is in the header";
  EXPECT_NE(Rtf(Tx()), avant);
}

TEST_P(MenusTxTest, EnteteDePremierePage) {
  // With a first-page header already present, the command must go to that part rather than to the
  // ordinary header, and leave the set of parts as it is.
  Tx().SetHeaderFooter(Tx::EntetePremiere | Tx::Entete | Tx::PiedDePage);
  Choisir("mSHeaders");
  EXPECT_EQ(Tx().PartieActive(), Tx::EntetePremiere);
  EXPECT_EQ(Tx().HeaderFooter(), Tx::EntetePremiere | Tx::Entete | Tx::PiedDePage) << "no part added";
}

// After "Entêtes et Pieds de page" the header, the text and the footer are
// each reached by a click on them and by the menu; the part being edited is
// named above it.
TEST_P(MenusTxTest, EnteteCorpsEtPiedSeRejoignentParUnClic) {
  Tx().SetText(QStringLiteral("Corps de la lettre d'été"));
  QLabel* legende = Texte().LegendePartieActive();
  // The caption may not exist yet or may exist hidden; both are accepted, which is why the pointer
  // is fetched again after the command.
  EXPECT_TRUE(legende == nullptr || !legende->isVisible()) << "no header mode before the command";
  EXPECT_EQ(Texte().Zone(Tx::Entete), nullptr);

  Choisir("mSHeaders");
  QApplication::processEvents();
  legende = Texte().LegendePartieActive();
  ASSERT_NE(legende, nullptr);
  EXPECT_TRUE(legende->isVisible());
  EXPECT_EQ(legende->text(), QStringLiteral("En-tête"));
  Taper(&Texte(), QStringLiteral("Société « Hélène »"));
  EXPECT_EQ(Tx().Document(Tx::Entete)->toPlainText(), QStringLiteral("Société « Hélène »"));

  // A click in the text leaves the header.
  ZonePartieTx* corps = Texte().Zone(Tx::PartiePrincipale);
  ASSERT_NE(corps, nullptr);
  EXPECT_TRUE(corps->isVisible());
  EXPECT_GT(corps->geometry().top(), Texte().viewport()->geometry().top()) << "the text is under the header";
  // The click lands near the lower right corner of the body zone; where exactly it puts the caret
  // does not matter, since Ctrl+End follows before anything is typed.
  QTest::mouseClick(corps, Qt::LeftButton, {}, QPoint(corps->width() - 10, corps->height() - 4));
  QApplication::processEvents();
  EXPECT_EQ(Tx().PartieActive(), Tx::PartiePrincipale);
  // Changing part swaps the document shown by the one editor widget, so its document() must now be
  // the body and no longer the header.
  EXPECT_EQ(Texte().document(), Tx().Document());
  EXPECT_EQ(legende->text(), QStringLiteral("Corps du texte"));
  QTest::keyClick(&Texte(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&Texte(), QStringLiteral(" Fin."));
  EXPECT_EQ(Tx().Document()->toPlainText(), QStringLiteral("Corps de la lettre d'été Fin."));

  // The footer below the text, the header above it.
  ZonePartieTx* pied = Texte().Zone(Tx::PiedDePage);
  ZonePartieTx* entete = Texte().Zone(Tx::Entete);
  ASSERT_NE(pied, nullptr);
  ASSERT_NE(entete, nullptr);
  // The editor's viewport holds the part being edited, and the other parts are zones around it:
  // the header must end where the viewport begins, and the footer begin where it ends.
  EXPECT_LE(entete->geometry().bottom(), Texte().viewport()->geometry().top());
  EXPECT_GE(pied->geometry().top(), Texte().viewport()->geometry().bottom());
  QTest::mouseClick(pied, Qt::LeftButton, {}, QPoint(20, pied->height() / 2));
  QApplication::processEvents();
  EXPECT_EQ(Tx().PartieActive(), Tx::PiedDePage);
  EXPECT_EQ(legende->text(), QStringLiteral("Pied de page"));
  QTest::keyClicks(&Texte(), QStringLiteral("Page 1"));
  EXPECT_EQ(Tx().Document(Tx::PiedDePage)->toPlainText(), QStringLiteral("Page 1"));

  // The menu reaches the text and the footer too.
  Choisir("mSCorps");
  EXPECT_EQ(Tx().PartieActive(), Tx::PartiePrincipale);
  Choisir("mSPieds");
  EXPECT_EQ(Tx().PartieActive(), Tx::PiedDePage);
  ASSERT_NE(Texte().Zone(Tx::Entete), nullptr);
  // The zone is fetched again and not reused from above, because the active part has changed
  // several times since the earlier pointer was taken.
  entete = Texte().Zone(Tx::Entete);
  QTest::mouseClick(entete, Qt::LeftButton, {}, QPoint(20, entete->height() / 2));
  QApplication::processEvents();
  EXPECT_EQ(Tx().PartieActive(), Tx::Entete);
  // Nothing typed went elsewhere.
  EXPECT_EQ(Tx().Document(Tx::Entete)->toPlainText(), QStringLiteral("Société « Hélène »"));
  EXPECT_EQ(Tx().Document()->toPlainText(), QStringLiteral("Corps de la lettre d'été Fin."));
}

TEST_P(MenusTxTest, SautDePageRemplaceLaSelectionEtDefile) {
  QStringList lignes;
  for (int k = 0; k < 200; ++k) lignes << QStringLiteral("Ligne n°%1 de l'été").arg(k);
  // The break falls in the middle of a page, with text enough under it for
  // the view to scroll.
  lignes[100] = QStringLiteral("avant abc après");
  Tx().SetText(lignes.join(QLatin1Char('\n')));
  // The page count is taken before the command, so the test depends on the difference and not on
  // how many lines fit on a page.
  const int pages = TxMod::CurrentPages(Tx());
  const int debut = Tx().Find(QStringLiteral("abc"));
  Tx().SetSelStart(debut);
  Tx().SetSelLength(3);
  // Starts from the top of the document, so that the non-zero scroll position checked at the end
  // can be credited to the command.
  Texte().SetScrollPosY(0);
  Choisir("mInsBreak");
  EXPECT_EQ(Tx().Text().indexOf(QStringLiteral("abc")), -1);
  // The break takes the place of the selected "abc" and reads as a line break in the plain text,
  // with the spaces on both sides kept.
  EXPECT_TRUE(Tx().Text().contains(QStringLiteral("avant \n après")));
  EXPECT_EQ(TxMod::CurrentPages(Tx()), pages + 1);
  EXPECT_TRUE(Rtf(Tx()).contains("\\page"));
  // The new page's first line stands 1 cm below the top margin of the view.
  const int haut = Texte().GetLineRect(Texte().LigneCourante()).top();
  // 567 twips make 1 cm, at 1440 twips to the inch. The margin and this distance are added before
  // the conversion, and one pixel is allowed for rounding.
  EXPECT_NEAR(haut, Twips::VersPixels(Tx().PageMarginT + 567), 1);
  EXPECT_GT(Texte().ScrollPosY(), 0);
}

TEST_P(MenusTxTest, SelectionnerToutRendLePointeur) {
  Tx().SetText(QStringLiteral("Première ligne\nSeconde l'autre"));
  // Gives the pointer a known value before the command, which must hand it back; both the property
  // and the cursor really shown on the viewport are checked.
  Texte().SetMousePointer(1);
  Choisir("mSelectAll");
  EXPECT_EQ(Texte().MousePointer(), 1);
  EXPECT_EQ(Texte().viewport()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(Tx().SelStart(), 0);
  // The paragraph break counts as one character in the selection length as in the text, so 14 + 1
  // + 15 gives 30 for both.
  EXPECT_EQ(Tx().SelLength(), Tx().Text().size());
}

TEST_P(MenusTxTest, ZoomSansCoche) {
  Tx().SetText(QStringLiteral("Zoom sur l'été"));
  const QByteArray avant = Rtf(Tx());
  const int hauteur = Texte().cursorRect().height();
  Choisir("mZ300");
  EXPECT_EQ(Texte().ZoomFactor(), 300);
  // The tolerance of half a line absorbs font rounding: a caret 20 pixels high must become 60,
  // give or take 10.
  EXPECT_NEAR(Texte().cursorRect().height(), 3 * hauteur, hauteur / 2) << "the text shows three times larger";
  EXPECT_EQ(Rtf(Tx()), avant) << "the document keeps its sizes";
  Choisir("mZ100");
  EXPECT_EQ(Texte().ZoomFactor(), 100);
  // Back at 100 the height must match exactly, which shows that zooming leaves no rounding error
  // behind.
  EXPECT_EQ(Texte().cursorRect().height(), hauteur);
  EXPECT_EQ(Rtf(Tx()), avant);
  for (const char* z : {"mZ25", "mZ50", "mZ75", "mZ100", "mZ150", "mZ200", "mZ300"})
    EXPECT_FALSE(Menus().Entree(QString::fromLatin1(z))->isChecked()) << z;
}

TEST_P(MenusTxTest, AfficherLignesDeuxFois) {
  // The tick is brought up to date by this call, so it is made before the tick is compared with
  // the control. The starting state is read and not assumed, as the test only needs it to flip
  // twice.
  Menus().EtatMenuTableau();
  QAction* grille = Menus().Entree(QStringLiteral("mShowGrid"));
  const bool avant = Texte().TableGridLines();
  ASSERT_EQ(grille->isChecked(), avant);
  Choisir("mShowGrid");
  EXPECT_EQ(Texte().TableGridLines(), !avant);
  Menus().EtatMenuTableau();
  EXPECT_EQ(grille->isChecked(), !avant) << "the tick shows the control's state";
  Choisir("mShowGrid");
  EXPECT_EQ(Texte().TableGridLines(), avant);
  EXPECT_EQ(grille->isChecked(), avant);
}

// One table command: the entry, the caret's cell counted from 0, then what is expected afterwards.
// Rows, columns and cells describe the table that was created first; the last number is how many
// tables the document holds.
struct CasTableau {
  const char* entree;
  int ligne, colonne;  // the caret's cell
  int lignes, colonnes, cellules, tables;
};

TEST_P(MenusTxTest, OperationsSurUnTableau3x3) {
  // In the split cases the original table keeps the upper part. With the caret in row 1, splitting
  // above leaves it 1 row and 3 cells, and splitting under leaves it 2 rows and 6 cells.
  const CasTableau cas[] = {
      {"mInsColLeft", 1, 1, 3, 4, 12, 1},  {"mInsColRight", 1, 2, 3, 4, 12, 1}, {"mInsRowAbove", 0, 0, 4, 3, 12, 1},
      {"mInsRowUnder", 2, 0, 4, 3, 12, 1}, {"mDelCol", 1, 1, 3, 2, 6, 1},       {"mDelRows", 1, 1, 2, 3, 6, 1},
      {"mDelTab", 1, 1, 0, 0, 0, 0},       {"mSplitTabAbove", 1, 0, 1, 3, 3, 2}, {"mSplitTabIUnder", 1, 0, 2, 3, 6, 2},
  };
  for (const CasTableau& c : cas) {
    SCOPED_TRACE(c.entree);
    // Setting the text again discards the table of the preceding case, so every case starts from
    // one fresh 3 × 3 table.
    QTextTable* table = Tableau(c.ligne, c.colonne);
    Choisir(c.entree);
    EXPECT_EQ(Tx().NombreTables(), c.tables);
    // Once the table has been deleted its pointer must not be used, so this case checks the
    // remaining text and moves on before the row and column checks.
    if (c.tables == 0) {
      EXPECT_EQ(Tx().Text(), QStringLiteral("Tarifs d'été\n"));
      continue;
    }
    EXPECT_EQ(table->rows(), c.lignes);
    EXPECT_EQ(table->columns(), c.colonnes);
    EXPECT_EQ(Cellules(table), c.cellules);
  }
  // Split above row 2: the lower table starts with that row.
  Tableau(1, 0);
  Choisir("mSplitTabAbove");
  // After the split the caret is in the lower table, which is how that table is reached.
  QTextTable* bas = Tx().TableParId(Tx().TableAtInputPos());
  ASSERT_NE(bas, nullptr);
  EXPECT_EQ(bas->rows(), 2);
  QTextCursor premiere = bas->cellAt(0, 0).firstCursorPosition();
  premiere.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  // "10" is the text given to row 1, column 0 by Tableau(), now found in the first cell of the
  // lower table.
  EXPECT_EQ(premiere.selectedText(), QStringLiteral("10"));
}

TEST_P(MenusTxTest, FusionnerPuisDiviser) {
  QTextTable* table = Tableau();
  // Here rows are counted from 1 and column 0 stands for the whole row, unlike the Qt cell
  // coordinates used elsewhere in this test.
  ASSERT_TRUE(Tx().TableCellSelect(Tx().TableAtInputPos(), 1, 0)) << "the first row";
  Menus().EtatMenuTableau();
  EXPECT_TRUE(Menus().Entree(QStringLiteral("mMergeCell"))->isEnabled());
  Choisir("mMergeCell");
  EXPECT_EQ(Cellules(table), 7);
  EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 3);
  // Removes the selection and puts the caret in the merged cell, the state in which the split
  // command is expected to be available.
  Tx().DefinirCurseur(table->cellAt(0, 0).firstCursorPosition());
  Menus().EtatMenuTableau();
  EXPECT_TRUE(Menus().Entree(QStringLiteral("mSplitCell"))->isEnabled());
  Choisir("mSplitCell");
  EXPECT_EQ(Cellules(table), 9);
}

TEST_P(MenusTxTest, SelectionDansLeTableau) {
  QTextTable* table = Tableau(1, 2);
  Choisir("mSelCell");
  EXPECT_EQ(Tx().SelText(), QStringLiteral("12"));
  Choisir("mSelRow");
  int ligne, lignes, colonne, colonnes;
  // Qt fills these in the order first row, number of rows, first column, number of columns. The
  // expected {1, 1, 0, 3} is therefore row 1 alone over all three columns.
  Tx().Curseur().selectedTableCells(&ligne, &lignes, &colonne, &colonnes);
  EXPECT_EQ(std::vector<int>({ligne, lignes, colonne, colonnes}), std::vector<int>({1, 1, 0, 3}));
  Choisir("mSelTable");
  Tx().Curseur().selectedTableCells(&ligne, &lignes, &colonne, &colonnes);
  // Without a cell selection Qt sets all four values to -1, whose product is 1, so 9 can't be
  // reached by accident.
  EXPECT_EQ(lignes * colonnes, 9);
  EXPECT_EQ(Tx().Curseur().currentTable(), table);
}

TEST_P(MenusTxTest, EtatsDuMenuTableau) {
  Tx().SetText(QStringLiteral("Hors de tout tableau"));
  Menus().EtatMenuTableau();
  for (const char* nom : {"mSelectT", "mSelTable", "mSelRow", "mSelCell", "mDelT", "mTabProp"})
    EXPECT_FALSE(Menus().Entree(QString::fromLatin1(nom))->isEnabled()) << nom;
  // These entries stay available outside a table; mCellCol is among them although choosing it
  // changes nothing, as EntreesSansAction checks.
  for (const char* nom : {"mInsertTab", "mCellCol", "mInsTab"})
    EXPECT_TRUE(Menus().Entree(QString::fromLatin1(nom))->isEnabled()) << nom;
  Tableau(1, 1);
  Menus().EtatMenuTableau();
  for (const char* nom : {"mSelectT", "mSelCell", "mDelT", "mDelTab", "mDelCol", "mDelRows", "mTabProp", "mSpliT",
                          "mInsColLeft", "mInsRowAbove"})
    EXPECT_TRUE(Menus().Entree(QString::fromLatin1(nom))->isEnabled()) << nom;
  EXPECT_FALSE(Menus().Entree(QStringLiteral("mInsTab"))->isEnabled()) << "no table inside a table";
  EXPECT_FALSE(Menus().Entree(QStringLiteral("mMergeCell"))->isEnabled());
}

TEST_P(MenusTxTest, EntreesSansAction) {
  Tx().SetText(QStringLiteral("Lettre d'accueil « bienvenue »"));
  Tx().SetSelStart(3);
  const QByteArray avant = Rtf(Tx());
  for (const char* nom : {"mQuit", "mStyles", "mMEFImage", "mCellCol", "mAddHLink"}) {
    Choisir(nom);
    EXPECT_EQ(Rtf(Tx()), avant) << nom;
  }
  EXPECT_FALSE(Menus().Entree(QStringLiteral("mStyles"))->isEnabled());
  // mCellCol is tried again with the caret in a table, since a document without one would give a
  // table command nothing to change.
  Tableau(0, 0);
  const QByteArray tableau = Rtf(Tx());
  Choisir("mCellCol");
  EXPECT_EQ(Rtf(Tx()), tableau);
}

TEST_P(MenusTxTest, EditionSuitLePressePapiers) {
  // The clipboard is shared by the whole application, so the test sets its content itself rather
  // than inherit what an earlier test left.
  QApplication::clipboard()->setText(QStringLiteral("collé"));
  Tx().SetText(QStringLiteral("abc"));
  Tx().SetSelStart(1);
  Menus().EtatMenuEdition();
  EXPECT_FALSE(Menus().Entree(QStringLiteral("mCut"))->isEnabled());
  EXPECT_FALSE(Menus().Entree(QStringLiteral("mCopy"))->isEnabled());
  EXPECT_TRUE(Menus().Entree(QStringLiteral("mPaste"))->isEnabled());
  // With a caret and no selection, the menu still offers deletion while the tool bar's Delete
  // button, checked just below, is disabled. The two follow different rules.
  EXPECT_TRUE(Menus().Entree(QStringLiteral("mDel"))->isEnabled());
  Cadre().ActualiserBarreTx();
  for (const char* cle : {"Cut", "Copy", "Delete"}) EXPECT_FALSE(Cadre().Bouton(QString::fromLatin1(cle))->isEnabled()) << cle;
  EXPECT_TRUE(Cadre().Bouton(QStringLiteral("Paste"))->isEnabled());
  Choisir("mPaste");
  EXPECT_EQ(Tx().Text(), QStringLiteral("acollébc"));
  QApplication::clipboard()->clear();
  Menus().EtatMenuEdition();
  EXPECT_FALSE(Menus().Entree(QStringLiteral("mPaste"))->isEnabled());
}

TEST_P(MenusTxTest, LaFrappeNeLitPasLePressePapiers) {
  Texte().setFocus();
  // The counter is static and shared by all editors, so the test compares it with its value before
  // typing and not with zero.
  const int lectures = EditeurTx::LecturesPressePapiers();
  QTest::keyClicks(&Texte(), QStringLiteral("Bonjour a l'equipe"));
  EXPECT_EQ(EditeurTx::LecturesPressePapiers(), lectures);
  EXPECT_TRUE(Cadre().Bouton(QStringLiteral("Undo"))->isEnabled()) << "refreshed on PosChange";
}

TEST_P(MenusTxTest, ShowMenuSousLeBouton) {
  Fenetre().activateWindow();
  // The menu name is case-sensitive: the lower-case form opens nothing, and the capitalised one
  // opens mTable.
  Menus().ShowMenu(QStringLiteral("tableau"));
  EXPECT_EQ(Menus().MenuOuvert(), nullptr);
  Menus().ShowMenu(QStringLiteral("Tableau"));
  QMenu* ouvert = Menus().MenuOuvert();
  ASSERT_NE(ouvert, nullptr);
  EXPECT_EQ(ouvert->objectName(), QStringLiteral("mTable"));
  QToolBar* barre = Cadre().TBMenuTx();
  // Index 5 is the sixth button, Tableau, in the order checked by LegendesDesMenus. The menu must
  // open with its top left corner at that button's bottom left corner, in screen coordinates.
  const QWidget* sixieme = barre->widgetForAction(barre->actions().at(5));
  EXPECT_EQ(ouvert->pos(), sixieme->mapToGlobal(QPoint(0, sixieme->height())));
  ouvert->hide();
}

TEST_P(MenusTxTest, LesDeuxEcransRestentSepares) {
  Tx().SetText(QStringLiteral("Document de cet écran"));
  AutreCadre().Document().SetText(QStringLiteral("Document de l'autre écran"));
  // Taken after the other screen has its own text and before any command here, so that any leak
  // between the two shows as a difference.
  const QByteArray autre = Rtf(AutreCadre().Document());
  for (const char* nom : {"mSelectAll", "mDel", "mSHeaders", "mInsBreak"}) Choisir(nom);
  Tableau(1, 1);
  Choisir("mDelRows");
  EXPECT_EQ(Rtf(AutreCadre().Document()), autre);
  EXPECT_EQ(AutreCadre().Document().HeaderFooter(), 0);
}

TEST_P(MenusTxTest, BoutonsApercuEtImpression) {
  Tx().SetText(QStringLiteral("Aperçu de l'été"));
  Cadre().Bouton(QStringLiteral("PrintPreview"))->trigger();
  auto* apercu = qobject_cast<frmPrintPreview*>(Fenetres::Instance(NomsModeles::frmPrintPreview::Nom));
  ASSERT_NE(apercu, nullptr);
  // Addresses are compared: the preview must show the screen's own document and not a copy of it.
  EXPECT_EQ(apercu->DocumentMontre(), &Tx());
  EXPECT_EQ(apercu->Titre(), QString()) << "the button passes no title";
  auto dialogue = std::make_unique<DialogueAnnule>();
  // Ownership of the dialog passes to the screen just below; this plain pointer keeps the counters
  // readable while the screen holds it.
  DialogueAnnule* vu = dialogue.get();
  if (SurEditeur()) editeur->DefinirDialogueImprimante(std::move(dialogue));
  else generation->DefinirDialogueImprimante(std::move(dialogue));
  Cadre().Bouton(QStringLiteral("Print"))->trigger();
  EXPECT_EQ(vu->montre, 1);
  EXPECT_EQ(vu->vu, TxMod::CurrentPages(Tx()));
}

// A letter printed from the template editor for the company on display
// raises the processes of that template's printing; a print cancelled in
// the printer dialog raises none, nor does a print of the document screen.
TEST_P(MenusTxTest, LImpressionDuModeleDeclencheSesProcessus) {
  struct Appel {
    int declencheur;
    ContexteDeclenchement contexte;
  };
  QList<Appel> appels;
  // The callback writes to a local list captured by reference, so it has to be removed before the
  // test returns.
  DefinirMoteurProcessus([&appels](int declencheur, const QString&, const ContexteDeclenchement& contexte) {
    appels.append({declencheur, contexte});
  });
  Contexte::Societe().DefinirCharge(true);
  Contexte::Societe().Definir(QStringLiteral("Num"), QStringLiteral("42"));
  Contexte::Societe().Definir(QStringLiteral("NumContact"), QStringLiteral("7"));
  // The name is typed in the template editor for both parameters. When the document screen prints,
  // an open template with a name must still raise nothing.
  editeur->findChild<QLineEdit*>(QString::fromLatin1(NomsModeles::FormNewModeles::Modele))->setText(QStringLiteral("Relance été"));
  const int imprimee = SurEditeur() ? 1 : 0;
  Tx().SetText(QStringLiteral("Madame, Monsieur,"));
  const struct {
    const char* nom;
    bool annuler;
    int appels;
  } cas[] = {{"annulée", true, 0}, {"imprimée", false, imprimee}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Emptied for each case, so the size checked below counts the calls of one print alone.
    appels.clear();
    auto dialogue = std::make_unique<DialoguePdf>(Racine() + QStringLiteral("/lettre.pdf"));
    dialogue->annuler = c.annuler;
    if (SurEditeur()) editeur->DefinirDialogueImprimante(std::move(dialogue));
    else generation->DefinirDialogueImprimante(std::move(dialogue));
    Cadre().Bouton(QStringLiteral("Print"))->trigger();
    ASSERT_EQ(appels.size(), c.appels);
    if (c.appels == 0) continue;
    EXPECT_EQ(appels.at(0).declencheur, int(Declencheur::ImpressionDocument));
    // The company's fields are stored as text and arrive as integers in the context, "42" becoming
    // 42; the parameter carries the template's name as typed.
    EXPECT_EQ(appels.at(0).contexte.numSoc, 42);
    EXPECT_EQ(appels.at(0).contexte.numContact, 7);
    EXPECT_EQ(appels.at(0).contexte.parametre, QStringLiteral("Relance été"));
  }
  DefinirMoteurProcessus(nullptr);
  // The company context is global, so it is put back to not loaded for the tests that follow.
  Contexte::Societe().DefinirCharge(false);
}

TEST_P(MenusTxTest, MarqueursDeMiseEnForme) {
  Choisir("mMarks");
  // On the template editor the entry is a toggle, tested by choosing it twice: the value and the
  // tick must change together and come back. On the document screen the same entry leaves the
  // value alone.
  if (SurEditeur()) {
    EXPECT_EQ(Texte().PermanentControlChars(), 1023);
    EXPECT_TRUE(Menus().Entree(QStringLiteral("mMarks"))->isChecked());
    Choisir("mMarks");
    EXPECT_EQ(Texte().PermanentControlChars(), 16);
    EXPECT_FALSE(Menus().Entree(QStringLiteral("mMarks"))->isChecked());
  } else {
    EXPECT_EQ(Texte().PermanentControlChars(), 16) << "no action on the document screen";
  }
}

TEST_P(MenusTxTest, LegendesDesMenus) {
  // The captions differ by screen: those of the document screen carry an "&" marking the keyboard
  // mnemonic, those of the template editor have none.
  EXPECT_EQ(Menus().Menu(QStringLiteral("edition"))->title(),
            SurEditeur() ? QStringLiteral("Edition") : QStringLiteral("&Edition"));
  EXPECT_EQ(Menus().Entree(QStringLiteral("mSelectAll"))->text(),
            SurEditeur() ? QStringLiteral("Sélectionner tout") : QStringLiteral("&Sélectionner tout"));
  // The "&" signs are stripped, so one expected list serves both screens and checks the order of
  // the six menus as well.
  QStringList titres;
  for (const char* nom : {"fichier", "edition", "mView", "mInsert", "mMEF", "mTable"})
    titres << Menus().Menu(QString::fromLatin1(nom))->title().remove(QLatin1Char('&'));
  EXPECT_EQ(titres.join(QLatin1Char(',')), QStringLiteral("Fichier,Edition,Affichage,Insertion,Mise en forme,Tableau"));
  EXPECT_EQ(Menus().Entree(QStringLiteral("mReplace"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
}

// Runs every test of the fixture once per screen. The function supplies a readable suffix for the
// test name, which GoogleTest restricts to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ecrans, MenusTxTest, ::testing::Values(Ecran::EditeurModeles, Ecran::Document),
                         [](const ::testing::TestParamInfo<Ecran>& info) {
                           return info.param == Ecran::EditeurModeles ? "EditeurModeles" : "Document";
                         });

// The tool bar as designed, before its first refresh.
TEST(BarreTx, EtatsAvantLaPremiereActualisation) {
  // The frame is built alone, without a screen around it and without being shown, so the states
  // read here come from its construction.
  CadreTraitementTexte cadre;
  for (const char* cle : {"Cut", "Copy", "Paste", "Delete", "Undo", "Redo"})
    EXPECT_FALSE(cadre.Bouton(QString::fromLatin1(cle))->isEnabled()) << cle;
  for (const char* cle : {"Print", "PrintPreview", "Find", "MarginsPaper", "HeaderFooter", "Columns", "PageBorders"}) {
    EXPECT_TRUE(cadre.Bouton(QString::fromLatin1(cle))->isEnabled()) << cle;
    EXPECT_TRUE(cadre.Bouton(QString::fromLatin1(cle))->isVisible() || !cadre.isVisible()) << cle;
  }
  const QList<QAction*> actions = cadre.TbTX()->actions();
  ASSERT_EQ(actions.size(), 20);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(actions[k]->isVisible()) << k;
  int visibles = 0;
  // A visible action adds 1. With 20 actions and the first four hidden, a total of 16 proves that
  // no other action is hidden.
  for (QAction* a : actions) visibles += a->isVisible();
  EXPECT_EQ(visibles, 16);
  // The first refresh updates the buttons' states, and must not bring back one that the design
  // hides.
  cadre.ActualiserBarreTx();
  EXPECT_FALSE(cadre.Bouton(QStringLiteral("New"))->isVisible()) << "never shown";
}

}  // namespace
