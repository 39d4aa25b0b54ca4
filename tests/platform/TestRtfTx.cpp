/*
 * Checks the RTF reader and writer through DocumentTx, on hand-written RTF, on documents built in
 * memory and on files made by the office suite. The usual path is to fill a document, save it to
 * bytes, load those into a fresh DocumentTx, then compare texts, structures and a second save.
 * Damaged, truncated and malformed input is there to show that reading returns, often with nothing
 * required of the result. The tests that go through the suite fail, and are not skipped, when it
 * is not installed.
 */
#include "FixtureTx.h"
#include "commun/EnvironnementTest.h"
#include "platform/traitementtexte/ConvertisseurBureautique.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/RtfTx.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <random>

namespace {

// Inside this unnamed namespace RtfTx means this fixture and hides the name that RtfTx.h provides.
class RtfTx : public EnvironnementTest {};

QByteArray Ecrire(const DocumentTx& d) { return *d.SaveToMemoryBuffer(Tx::FormatRtf); }

TEST_F(RtfTx, EcrireLireEcrireEstIdentiqueEtGardeLaStructure) {
  DocumentTx original;
  FixtureTx::Remplir(original);
  const QByteArray premier = Ecrire(original);

  DocumentTx relu;
  ASSERT_TRUE(relu.LoadFromMemory(premier, Tx::FormatRtf, false)) << relu.DerniereErreur().toStdString();
  const QByteArray second = Ecrire(relu);
  EXPECT_EQ(premier.toStdString(), second.toStdString());
  // The byte comparison alone would miss content lost by the first save, because both outputs
  // would lack it; this one starts from the original.
  EXPECT_EQ(FixtureTx::Structure(original).toStdString(), FixtureTx::Structure(relu).toStdString());

  // And what was read is what the fixture holds, part by part.
  EXPECT_EQ(relu.Parties(), (std::vector<int>{Tx::PartiePrincipale, Tx::Entete, Tx::PiedPremiere}));
  EXPECT_TRUE(relu.Text().contains(QStringLiteral("Lettre à l'attention de [nom] — « été » souligné")));
  // Text() and Champs() answer for the active part, so the footer has to be activated before it is
  // read.
  relu.HeaderFooterActivate(Tx::PiedPremiere);
  EXPECT_EQ(relu.Text(), QStringLiteral("Pied de première page [nom]"));
  ASSERT_EQ(relu.Champs().size(), 1u);
  EXPECT_EQ(relu.Champs().front().nom, QStringLiteral("nom"));
}

TEST_F(RtfTx, LesChampsDeFusionStandardsDeviennentDesChamps) {
  // Three forms of field: an instruction in its own group with a switch and a formatted result, a
  // quoted name containing a space with an empty result, and PAGE, which is not a merge field. In
  // RTF the doubled backslash before * is one literal backslash.
  const QByteArray rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Cher {\\field{\\*\\fldinst {MERGEFIELD prenom \\\\* MERGEFORMAT}}"
      "{\\fldrslt {\\b [prenom]}}} et {\\field{\\*\\fldinst MERGEFIELD \"ville natale\"}{\\fldrslt }}"
      " {\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}\\par}";
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(rtf, Tx::FormatRtf, false));
  // With an empty result the field shows its name in brackets, while PAGE leaves its stored
  // result, 3, as ordinary text.
  EXPECT_EQ(d.Text(), QStringLiteral("Cher [prenom] et [ville natale] 3"));
  ASSERT_EQ(d.Champs().size(), 2u);
  EXPECT_EQ(d.Champs()[0].nom, QStringLiteral("prenom"));
  EXPECT_EQ(d.Champs()[1].nom, QStringLiteral("ville natale"));
  // FieldText() reads the current field, so one must be chosen by its id first.
  d.SetFieldCurrent(d.Champs()[0].id);
  EXPECT_EQ(d.FieldText(), QStringLiteral("[prenom]"));
}

TEST_F(RtfTx, CaracteresEchappesEtUnicode) {
  const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1 caf\\'e9 \\'80 \\u8364? \\u-3913? \\{x\\} \\\\ a\\tab b\\~c}";
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(rtf, Tx::FormatRtf, false));
  EXPECT_EQ(d.Text(), QStringLiteral("café € € ") + QChar(0xF0B7) + QStringLiteral(" {x} \\ a\tb") + QChar(0xA0) + QStringLiteral("c"));
  // Written back, a character outside the code page travels as \u.
  const QByteArray ecrit = *d.SaveToMemoryBuffer(Tx::FormatRtf);
  EXPECT_TRUE(ecrit.contains("caf\\'e9")) << ecrit.toStdString();
  // The number goes out signed again, with its one-character substitute.
  EXPECT_TRUE(ecrit.contains("\\u-3913?"));
}

TEST_F(RtfTx, CeQuiNEstPasDuRtfEstRefuseEtLeDocumentGarde) {
  DocumentTx d;
  // Gives the document something to lose: a refused load must leave this text in place.
  d.SetText(QStringLiteral("garde"));
  EXPECT_FALSE(d.LoadFromMemory("pas du rtf", Tx::FormatRtf, false));
  EXPECT_FALSE(d.DerniereErreur().isEmpty());
  EXPECT_EQ(d.Text(), QStringLiteral("garde"));
}

TEST_F(RtfTx, UnRtfTronqueSeLitSansPlanter) {
  DocumentTx original;
  FixtureTx::Remplir(original);
  const QByteArray complet = Ecrire(original);
  // Cuts within the opening words, at a third, at half, and just before the end. The qsizetype(8)
  // gives the list a single element type, without which the loop would not compile.
  for (const qsizetype longueur : {qsizetype(8), complet.size() / 3, complet.size() / 2, complet.size() - 3}) {
    DocumentTx d;
    // The result is ignored on purpose, since a cut file may be refused or partly read; the test
    // only needs the call to return.
    d.LoadFromMemory(complet.left(longueur), Tx::FormatRtf, false);
  }
}

TEST_F(RtfTx, DesGroupesTropImbriquesSontIgnores) {
  // A reader that recursed without limit would exhaust the stack on 100000 open groups. The limit
  // must also keep count of the closing braces, or the text after them would be lost.
  const QByteArray rtf = "{\\rtf1 avant " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + " apr\\'e8s}";
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(rtf, Tx::FormatRtf, false));
  // The two spaces are those on either side of the dropped groups; the x inside them is gone.
  EXPECT_EQ(d.Text(), QStringLiteral("avant  après"));
}

TEST_F(RtfTx, TableMalFormeeSansPlanter) {
  // Boundaries run backwards and below zero (500, 100, -30), the first row has four contents for
  // three defined cells, and the second continues a vertical merge in a single cell 10 twips wide.
  const QByteArray rtf =
      "{\\rtf1\\trowd\\clvmgf\\clmgf\\cellx500\\clmrg\\cellx100\\clmrg\\cellx-30"
      "\\intbl a\\cell b\\cell c\\cell d\\cell\\row\\trowd\\clvmrg\\cellx10\\intbl e\\cell\\row\\pard fin\\par}";
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(rtf, Tx::FormatRtf, false));
  EXPECT_TRUE(d.Text().contains(QStringLiteral("fin")));
  // "fin" has no e, so this letter has to come from the second row.
  EXPECT_TRUE(d.Text().contains(QStringLiteral("e")));
}

// Cells stand where their boundaries say: a row of fewer, wider cells
// spans the columns its cells cover; edges a few twips apart are one edge.
TEST_F(RtfTx, LesCellulesSePlacentSurLaGrilleDeLeursBornes) {
  // The first row sets edges at 1000, 2000 and 3000. D ends at 2000 and so covers two columns, and
  // G runs from 1000 to 3000 and does too. In the last row 1006, 1994 and 3008 fall on the same
  // three edges, where exact matching would add columns.
  const QByteArray rtf =
      "{\\rtf1\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl A\\cell B\\cell C\\cell\\row"
      "\\trowd\\cellx2000\\cellx3000\\pard\\intbl D\\cell E\\cell\\row"
      "\\trowd\\cellx1000\\cellx3000\\pard\\intbl F\\cell G\\cell\\row"
      "\\trowd\\cellx1006\\cellx1994\\cellx3008\\pard\\intbl H\\cell I\\cell J\\cell\\row\\pard fin\\par}";
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(rtf, Tx::FormatRtf, false));
  auto* table = qobject_cast<QTextTable*>(d.Document()->rootFrame()->childFrames().value(0));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rows(), 4);
  ASSERT_EQ(table->columns(), 3);
  struct Cas {
    int ligne, colonne;
    const char* texte;
    int largeur;
  };
  for (const Cas& c : {Cas{0, 0, "A", 1}, Cas{0, 2, "C", 1}, Cas{1, 0, "D", 2}, Cas{1, 2, "E", 1}, Cas{2, 0, "F", 1},
                       Cas{2, 1, "G", 2}, Cas{3, 0, "H", 1}, Cas{3, 1, "I", 1}, Cas{3, 2, "J", 1}}) {
    // cellAt() also answers for positions inside a merged cell. The check on column() below makes
    // sure that the cell really begins here.
    const QTextTableCell cellule = table->cellAt(c.ligne, c.colonne);
    QTextCursor curseur = cellule.firstCursorPosition();
    curseur.setPosition(cellule.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    EXPECT_EQ(curseur.selectedText(), QString::fromLatin1(c.texte)) << c.ligne << "," << c.colonne;
    EXPECT_EQ(cellule.column(), c.colonne) << c.texte;
    EXPECT_EQ(cellule.columnSpan(), c.largeur) << c.texte;
  }
  const auto largeurs = table->format().columnWidthConstraints();
  ASSERT_EQ(largeurs.size(), 3);
  // The middle column is 2000 - 1000 = 1000 twips, at 15 twips to the pixel. The exact value shows
  // that the nearly equal edges of the last row did not shift the grid.
  EXPECT_DOUBLE_EQ(largeurs[1].rawValue(), 1000 / 15.0);
}

// Word writes a nested table's rows after its cells and a plain-text copy
// of it for older readers (\nonesttables), which is not read.
TEST_F(RtfTx, UnTableauImbriqueALaFaconDeWord) {
  // \itap2 puts x and y one level down, and the row that holds them is defined only afterwards, in
  // \nesttableprops. The reader therefore has to keep the cells until \nestrow, then go back to
  // the outer cell at \itap1.
  const QByteArray rtf =
      "{\\rtf1\\trowd\\cellx2000\\cellx5000\\pard\\intbl A\\cell"
      "\\pard\\intbl\\itap2 x\\nestcell y\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2500\\nestrow}"
      "{\\nonesttables x\\tab y\\par}\\pard\\intbl\\itap1 \\cell\\row\\pard apr\\'e8s\\par}";
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(rtf, Tx::FormatRtf, false));
  auto* externe = qobject_cast<QTextTable*>(d.Document()->rootFrame()->childFrames().value(0));
  ASSERT_NE(externe, nullptr);
  EXPECT_EQ(externe->rows(), 1);
  EXPECT_EQ(externe->columns(), 2);
  // A single child frame: the table was built once.
  EXPECT_EQ(externe->childFrames().size(), 1);
  QTextTable* interne = nullptr;
  const QTextTableCell seconde = externe->cellAt(0, 1);
  for (auto it = seconde.begin(); !it.atEnd(); ++it)
    if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) interne = table;
  ASSERT_NE(interne, nullptr) << "the table is in the second cell";
  EXPECT_EQ(interne->rows(), 1);
  EXPECT_EQ(interne->columns(), 2);
  EXPECT_EQ(interne->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("y"));
  // The second column goes from 1000 to 2500 twips, so 1500 / 15 = 100 px.
  EXPECT_DOUBLE_EQ(interne->format().columnWidthConstraints().value(1).rawValue(), 1500 / 15.0);
  EXPECT_FALSE(d.Text().contains(QStringLiteral("x\ty")));
  EXPECT_TRUE(d.Text().endsWith(QStringLiteral("après")));
}

// A letter whose 2x3 table holds, in one cell, a table of its own (itself
// holding one when profondeur is 3), every cell of it filled but one.
struct TableTenue {
  const char* nom;
  int lignes, colonnes;
  int ligneHote, colonneHote;  // the cell of the letter's table that holds it
  bool texteAvant;             // a paragraph before it in that cell
  // Levels counted from the letter's own table, which is 1: a value of 2 gives one held table, 3
  // gives another inside it.
  int profondeur;
};

// The tables held in cells, however deep.
std::vector<QTextTable*> TablesTenues(QTextFrame* cadre) {
  std::vector<QTextTable*> tenues;
  for (QTextFrame* enfant : cadre->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(enfant);
    // A table counts as held when its parent frame is itself a table. One at the top level is not
    // added but is still searched, and an outer held table comes before those inside it.
    if (table && qobject_cast<QTextTable*>(cadre)) tenues.push_back(table);
    for (QTextTable* dedans : TablesTenues(enfant)) tenues.push_back(dedans);
  }
  return tenues;
}

// The fixed width of n columns of table from premiere, in pixels.
double Largeur(QTextTable* table, int premiere, int n) {
  // Uses EXPECT because a fatal ASSERT is only allowed in a function returning void. An index past
  // the end gives a default length, which is not fixed, so a missing column fails the type check
  // instead of passing as zero.
  const auto largeurs = table->format().columnWidthConstraints();
  double total = 0;
  for (int k = premiere; k < premiere + n; ++k) {
    EXPECT_EQ(largeurs.value(k).type(), QTextLength::FixedLength);
    total += largeurs.value(k).rawValue();
  }
  return total;
}

void LettreAvecTableTenue(DocumentTx& document, const TableTenue& cas) {
  document.SetText(QStringLiteral("Madame, Monsieur,\nvoici le devis « Étude » de l'été.\n"));
  document.SetSelStart(-1);
  ASSERT_TRUE(document.TableInsert(2, 3));
  // Relies on the cursor being inside the table just inserted; the assertion below stops the test
  // if it is not.
  QTextTable* lettre = document.Curseur().currentTable();
  ASSERT_NE(lettre, nullptr);
  const QStringList entetes = {QStringLiteral("Désignation"), QStringLiteral("Qté"), QStringLiteral("Prix € HT")};
  for (int c = 0; c < 3; ++c) lettre->cellAt(0, c).firstCursorPosition().insertText(entetes[c]);
  QTextCursor hote = lettre->cellAt(cas.ligneHote, cas.colonneHote).firstCursorPosition();
  // Each turn inserts one table at hote, then moves hote into it. With profondeur 3, turn 2 fills
  // the chosen cell of the letter and turn 3 works in the first cell of the table made by turn 2.
  for (int niveau = 2; niveau <= cas.profondeur; ++niveau) {
    if (cas.texteAvant) {
      hote.insertText(QStringLiteral("Options d'été :"));
      hote.insertBlock();
    }
    // The default format sets no column widths, so the ones found after a reload were worked out
    // from the cell around the table.
    QTextTable* tenue = hote.insertTable(cas.lignes, cas.colonnes, QTextTableFormat());
    // The first cell is left empty, unless it is the table's only one: it tests an empty cell and
    // is the place where the next level goes.
    for (int l = 0; l < cas.lignes; ++l)
      for (int c = 0; c < cas.colonnes; ++c)
        if (l + c > 0 || cas.lignes * cas.colonnes == 1)
          tenue->cellAt(l, c).firstCursorPosition().insertText(QStringLiteral("« %1.%2 » d'%3").arg(l).arg(c).arg(niveau));
    hote = tenue->cellAt(0, 0).firstCursorPosition();
  }
}

// Saved and read back, a table held in a cell keeps its rows, its columns
// and its cells' texts, whatever its shape: no column comes from the
// boundaries that each of its rows gives after its cells.
TEST_F(RtfTx, UneTableTenueDansUneCelluleGardeSaFormeALaRelecture) {
  // The shapes vary what could confuse a reader: text or nothing before the held table, more or
  // fewer rows and columns than the letter's, a host in the first or last column, and a second
  // level.
  const TableTenue cas[] = {
      {"2x2 après du texte", 2, 2, 1, 0, true, 2},
      {"3x2 seule dans sa cellule", 3, 2, 1, 0, false, 2},
      {"2x3 dans la dernière colonne", 2, 3, 0, 2, true, 2},
      {"4x1", 4, 1, 1, 1, true, 2},
      {"1x3, une ligne", 1, 3, 1, 2, false, 2},
      {"2x2 tenant une 2x2", 2, 2, 1, 0, true, 3},
  };
  for (const TableTenue& c : cas) {
    // Names the case in the failure messages, including those raised inside the helpers.
    SCOPED_TRACE(c.nom);
    DocumentTx original;
    ASSERT_NO_FATAL_FAILURE(LettreAvecTableTenue(original, c));
    const QString forme = FixtureTx::Formes(original);
    // Makes sure that the starting document really holds a nested table; two equally flat forms
    // would compare equal and prove nothing. The four leading spaces are the indentation of a held
    // table.
    ASSERT_TRUE(forme.contains(QStringLiteral("    table %1x%2").arg(c.lignes).arg(c.colonnes))) << forme.toStdString();

    const QByteArray premier = Ecrire(original);
    DocumentTx relu;
    ASSERT_TRUE(relu.LoadFromMemory(premier, Tx::FormatRtf, false));
    EXPECT_EQ(FixtureTx::Formes(relu).toStdString(), forme.toStdString()) << premier.toStdString();
    // Its columns, of no set width, share the width of the cell it is in,
    // not the page's.
    for (QTextTable* tenue : TablesTenues(relu.Document()->rootFrame())) {
      auto* hote = qobject_cast<QTextTable*>(tenue->parentFrame());
      ASSERT_NE(hote, nullptr);
      // This cellAt() takes a document position and finds the host cell that contains the held
      // table.
      const QTextTableCell cellule = hote->cellAt(tenue->firstPosition());
      // Widths are saved in whole twips for each column, so the sums may differ slightly from the
      // cell's width.
      EXPECT_NEAR(Largeur(tenue, 0, tenue->columns()), Largeur(hote, cellule.column(), cellule.columnSpan()), 1.0);
    }

    // A second save and reload, as a template is edited again.
    const QByteArray second = Ecrire(relu);
    EXPECT_EQ(second.toStdString(), premier.toStdString());
    DocumentTx encore;
    ASSERT_TRUE(encore.LoadFromMemory(second, Tx::FormatRtf, false));
    EXPECT_EQ(FixtureTx::Formes(encore).toStdString(), forme.toStdString());
  }
}

// Imported files are outside input: damaged RTF reads without a crash.
TEST_F(RtfTx, UnRtfAbimeSeLitSansPlanter) {
  DocumentTx original;
  FixtureTx::Remplir(original);
  const QByteArray complet = Ecrire(original);
  // A fixed seed repeats the same damage at each run, so a failure can be replayed.
  std::mt19937 hasard(2024);
  // Mostly characters that mean something in RTF, so that the damage hits groups, control words
  // and numbers and not just the text.
  const char remplacants[] = "{}\\ \n0123456789abcdefxyz-'*;";
  for (int essai = 0; essai < 300; ++essai) {
    QByteArray abime = complet;
    // Between 1 and 40 replacements: attempt 0 makes one, attempt 39 makes forty, and attempt 40
    // starts again at one.
    for (int k = 0; k < 1 + essai % 40; ++k) {
      const auto position = std::uniform_int_distribution<qsizetype>(0, abime.size() - 1)(hasard);
      // The - 1 leaves out the terminating null of the character list.
      abime[position] = remplacants[hasard() % (sizeof(remplacants) - 1)];
    }
    DocumentTx d;
    d.LoadFromMemory(abime, Tx::FormatRtf, false);
    // Whatever the damaged input left in the document must also be writable.
    d.SaveToMemoryBuffer(Tx::FormatRtf);
  }
}

TEST_F(RtfTx, ImagesMetafichierRemplaceesParUnCadre) {
  // The hexadecimal data is not a usable metafile, and the picture must still keep its place as
  // one U+FFFC between the two words.
  const QByteArray rtf = "{\\rtf1 avant {\\pict\\wmetafile8\\picw100\\pich50\\picwgoal1500\\pichgoal750 0102030405}apr\\'e8s}";
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(rtf, Tx::FormatRtf, false));
  EXPECT_EQ(d.Text(), QStringLiteral("avant ") + QChar(0xFFFC) + QStringLiteral("après"));
}

TEST_F(RtfTx, InsertionALaSelection) {
  DocumentTx source;
  source.SetText(QStringLiteral("milieu"));
  DocumentTx d;
  d.SetText(QStringLiteral("début fin"));
  // Offset 6 is just after the space in "début fin".
  d.SetSelStart(6);
  // The last argument inserts at the selection; with false, as elsewhere, the loaded content
  // replaces the document.
  ASSERT_TRUE(d.LoadFromMemory(Ecrire(source), Tx::FormatRtf, true));
  // No paragraph break comes with the insertion: the end of the source's paragraph must not split
  // the line.
  EXPECT_EQ(d.Text(), QStringLiteral("début milieufin"));
}

// The office suite's own RTF, made from our fixtures, reads with its text.
TEST_F(RtfTx, LeRtfDeLaSuiteBureautiqueSeLit) {
  ASSERT_FALSE(ConvertisseurBureautique::Programme().isEmpty()) << "LibreOffice (soffice) est requis";
  QTemporaryDir dossier;
  DocumentTx original;
  FixtureTx::Remplir(original);
  const QString source = dossier.filePath(QStringLiteral("fixture.odt.rtf"));
  ASSERT_NE(original.Save(source, Tx::FormatRtf), 0);
  // Through ODT so that the RTF comes from the suite's own writer.
  const auto odt = ConvertisseurBureautique::Convertir(source, QStringLiteral("odt"), dossier.filePath("odt"));
  ASSERT_TRUE(odt.reussi) << odt.erreur.toStdString();
  const auto rtf = ConvertisseurBureautique::Convertir(odt.fichier, QStringLiteral("rtf"), dossier.filePath("rtf"));
  ASSERT_TRUE(rtf.reussi) << rtf.erreur.toStdString();

  DocumentTx relu;
  ASSERT_TRUE(relu.Load(rtf.fichier, Tx::FormatRtf)) << relu.DerniereErreur().toStdString();
  const QString texte = relu.Text();
  // Samples from the several parts of the fixture: accents, quotes, RTF's own special characters,
  // list items, table cells and the second page.
  for (const char* attendu : {"Lettre à l'attention de", "« été »", "souligné", "rouge sur jaune {accolades} \\ barre",
                              "premier point", "second point", "L1C1 é", "L3C3 é", "Après le tableau",
                              "Page deux, chère Mme O'Brien"})
    EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
  EXPECT_EQ(texte.count(QChar(0xFFFC)), 1) << "l'image";
  // The bullets travel through the suite's list table.
  const QTextBlock point = relu.Document()->findBlock(relu.Find(QStringLiteral("premier point")));
  ASSERT_TRUE(point.textList());
  EXPECT_EQ(point.textList()->format().style(), QTextListFormat::ListDisc);
  // Compares pointers: two lists of one item each would look alike but be different objects.
  EXPECT_EQ(point.textList(), point.next().textList()) << "one list of two items";
  EXPECT_FALSE(point.next().next().textList());
  // The header may come back from the suite as the general one or as that of the first page;
  // either is accepted.
  EXPECT_TRUE(relu.Document(Tx::Entete) || relu.Document(Tx::EntetePremiere));
  // Page sizes are in twips, 1440 to the inch: 11906 is the 210 mm width of A4. The tolerance of
  // 20 twips is one point.
  EXPECT_NEAR(relu.PageWidth, 11906, 20);
  EXPECT_NEAR(relu.PageMarginL, 850.5, 20);
}

// DOC and DOCX written through the suite from our RTF read back with
// their text.
TEST_F(RtfTx, DocEtDocxAllerRetour) {
  ASSERT_FALSE(ConvertisseurBureautique::Programme().isEmpty()) << "LibreOffice (soffice) est requis";
  QTemporaryDir dossier;
  DocumentTx original;
  FixtureTx::Remplir(original);
  for (const auto& [nom, format] : {std::pair{"lettre.doc", int(Tx::FormatDoc)}, std::pair{"lettre.docx", int(Tx::FormatDocx)}}) {
    const QString fichier = dossier.filePath(QString::fromLatin1(nom));
    // The same original is saved twice, so the first save must leave its content intact for the
    // second.
    ASSERT_NE(original.Save(fichier, format), 0) << original.DerniereErreur().toStdString();
    // A new document for each format, so the text found below can only come from the file.
    DocumentTx relu;
    ASSERT_TRUE(relu.Load(fichier, format)) << relu.DerniereErreur().toStdString();
    EXPECT_TRUE(relu.Text().contains(QStringLiteral("Page deux, chère Mme O'Brien"))) << nom;
    EXPECT_TRUE(relu.Text().contains(QStringLiteral("L2C2 é"))) << nom;
  }
}

TEST_F(RtfTx, ConversionDUnFichierAbsentOuIllisible) {
  QTemporaryDir dossier;
  // A missing source must be reported as a failed result with a message, without an exception or a
  // crash.
  const auto absent = ConvertisseurBureautique::Convertir(dossier.filePath("absent.doc"), QStringLiteral("rtf"), dossier.path());
  EXPECT_FALSE(absent.reussi);
  EXPECT_TRUE(absent.erreur.contains(QStringLiteral("introuvable")));
  const QString illisible = dossier.filePath(QStringLiteral("faux.docx"));
  QFile f(illisible);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("ceci n'est pas un document");
  // Closing writes the buffered bytes to disk before another reader opens the file.
  f.close();
  DocumentTx d;
  d.SetText(QStringLiteral("gardé"));
  // The suite may turn any bytes into some text; what matters is that a
  // failure is a failure and that a success really loaded something.
  if (!d.Load(illisible, Tx::FormatDocx)) {
    // A failed load owes two things: an error message, and the previous text left as it was.
    EXPECT_FALSE(d.DerniereErreur().isEmpty());
    EXPECT_EQ(d.Text(), QStringLiteral("gardé"));
  }
}

}  // namespace
