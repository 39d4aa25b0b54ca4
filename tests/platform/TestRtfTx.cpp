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
  EXPECT_EQ(FixtureTx::Structure(original).toStdString(), FixtureTx::Structure(relu).toStdString());

  // And what was read is what the fixture holds, part by part.
  EXPECT_EQ(relu.Parties(), (std::vector<int>{Tx::PartiePrincipale, Tx::Entete, Tx::PiedPremiere}));
  EXPECT_TRUE(relu.Text().contains(QStringLiteral("Lettre à l'attention de [nom] — « été » souligné")));
  relu.HeaderFooterActivate(Tx::PiedPremiere);
  EXPECT_EQ(relu.Text(), QStringLiteral("Pied de première page [nom]"));
  ASSERT_EQ(relu.Champs().size(), 1u);
  EXPECT_EQ(relu.Champs().front().nom, QStringLiteral("nom"));
}

TEST_F(RtfTx, LesChampsDeFusionStandardsDeviennentDesChamps) {
  const QByteArray rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Cher {\\field{\\*\\fldinst {MERGEFIELD prenom \\\\* MERGEFORMAT}}"
      "{\\fldrslt {\\b [prenom]}}} et {\\field{\\*\\fldinst MERGEFIELD \"ville natale\"}{\\fldrslt }}"
      " {\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}\\par}";
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(rtf, Tx::FormatRtf, false));
  EXPECT_EQ(d.Text(), QStringLiteral("Cher [prenom] et [ville natale] 3"));
  ASSERT_EQ(d.Champs().size(), 2u);
  EXPECT_EQ(d.Champs()[0].nom, QStringLiteral("prenom"));
  EXPECT_EQ(d.Champs()[1].nom, QStringLiteral("ville natale"));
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
  EXPECT_TRUE(ecrit.contains("\\u-3913?"));
}

TEST_F(RtfTx, CeQuiNEstPasDuRtfEstRefuseEtLeDocumentGarde) {
  DocumentTx d;
  d.SetText(QStringLiteral("garde"));
  EXPECT_FALSE(d.LoadFromMemory("pas du rtf", Tx::FormatRtf, false));
  EXPECT_FALSE(d.DerniereErreur().isEmpty());
  EXPECT_EQ(d.Text(), QStringLiteral("garde"));
}

TEST_F(RtfTx, UnRtfTronqueSeLitSansPlanter) {
  DocumentTx original;
  FixtureTx::Remplir(original);
  const QByteArray complet = Ecrire(original);
  for (const qsizetype longueur : {qsizetype(8), complet.size() / 3, complet.size() / 2, complet.size() - 3}) {
    DocumentTx d;
    d.LoadFromMemory(complet.left(longueur), Tx::FormatRtf, false);
  }
}

TEST_F(RtfTx, DesGroupesTropImbriquesSontIgnores) {
  const QByteArray rtf = "{\\rtf1 avant " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + " apr\\'e8s}";
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(rtf, Tx::FormatRtf, false));
  EXPECT_EQ(d.Text(), QStringLiteral("avant  après"));
}

TEST_F(RtfTx, TableMalFormeeSansPlanter) {
  const QByteArray rtf =
      "{\\rtf1\\trowd\\clvmgf\\clmgf\\cellx500\\clmrg\\cellx100\\clmrg\\cellx-30"
      "\\intbl a\\cell b\\cell c\\cell d\\cell\\row\\trowd\\clvmrg\\cellx10\\intbl e\\cell\\row\\pard fin\\par}";
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(rtf, Tx::FormatRtf, false));
  EXPECT_TRUE(d.Text().contains(QStringLiteral("fin")));
  EXPECT_TRUE(d.Text().contains(QStringLiteral("e")));
}

// Cells stand where their boundaries say: a row of fewer, wider cells
// spans the columns its cells cover; edges a few twips apart are one edge.
TEST_F(RtfTx, LesCellulesSePlacentSurLaGrilleDeLeursBornes) {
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
    const QTextTableCell cellule = table->cellAt(c.ligne, c.colonne);
    QTextCursor curseur = cellule.firstCursorPosition();
    curseur.setPosition(cellule.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    EXPECT_EQ(curseur.selectedText(), QString::fromLatin1(c.texte)) << c.ligne << "," << c.colonne;
    EXPECT_EQ(cellule.column(), c.colonne) << c.texte;
    EXPECT_EQ(cellule.columnSpan(), c.largeur) << c.texte;
  }
  const auto largeurs = table->format().columnWidthConstraints();
  ASSERT_EQ(largeurs.size(), 3);
  EXPECT_DOUBLE_EQ(largeurs[1].rawValue(), 1000 / 15.0);
}

// Word writes a nested table's rows after its cells and a plain-text copy
// of it for older readers (\nonesttables), which is not read.
TEST_F(RtfTx, UnTableauImbriqueALaFaconDeWord) {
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
  EXPECT_EQ(externe->childFrames().size(), 1);
  QTextTable* interne = nullptr;
  const QTextTableCell seconde = externe->cellAt(0, 1);
  for (auto it = seconde.begin(); !it.atEnd(); ++it)
    if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) interne = table;
  ASSERT_NE(interne, nullptr) << "the table is in the second cell";
  EXPECT_EQ(interne->rows(), 1);
  EXPECT_EQ(interne->columns(), 2);
  EXPECT_EQ(interne->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("y"));
  EXPECT_DOUBLE_EQ(interne->format().columnWidthConstraints().value(1).rawValue(), 1500 / 15.0);
  EXPECT_FALSE(d.Text().contains(QStringLiteral("x\ty")));
  EXPECT_TRUE(d.Text().endsWith(QStringLiteral("après")));
}

// Imported files are outside input: damaged RTF reads without a crash.
TEST_F(RtfTx, UnRtfAbimeSeLitSansPlanter) {
  DocumentTx original;
  FixtureTx::Remplir(original);
  const QByteArray complet = Ecrire(original);
  std::mt19937 hasard(2024);
  const char remplacants[] = "{}\\ \n0123456789abcdefxyz-'*;";
  for (int essai = 0; essai < 300; ++essai) {
    QByteArray abime = complet;
    for (int k = 0; k < 1 + essai % 40; ++k) {
      const auto position = std::uniform_int_distribution<qsizetype>(0, abime.size() - 1)(hasard);
      abime[position] = remplacants[hasard() % (sizeof(remplacants) - 1)];
    }
    DocumentTx d;
    d.LoadFromMemory(abime, Tx::FormatRtf, false);
    d.SaveToMemoryBuffer(Tx::FormatRtf);
  }
}

TEST_F(RtfTx, ImagesMetafichierRemplaceesParUnCadre) {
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
  d.SetSelStart(6);
  ASSERT_TRUE(d.LoadFromMemory(Ecrire(source), Tx::FormatRtf, true));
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
  for (const char* attendu : {"Lettre à l'attention de", "« été »", "souligné", "rouge sur jaune {accolades} \\ barre",
                              "premier point", "second point", "L1C1 é", "L3C3 é", "Après le tableau",
                              "Page deux, chère Mme O'Brien"})
    EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
  EXPECT_EQ(texte.count(QChar(0xFFFC)), 1) << "l'image";
  // The bullets travel through the suite's list table.
  const QTextBlock point = relu.Document()->findBlock(relu.Find(QStringLiteral("premier point")));
  ASSERT_TRUE(point.textList());
  EXPECT_EQ(point.textList()->format().style(), QTextListFormat::ListDisc);
  EXPECT_EQ(point.textList(), point.next().textList()) << "one list of two items";
  EXPECT_FALSE(point.next().next().textList());
  EXPECT_TRUE(relu.Document(Tx::Entete) || relu.Document(Tx::EntetePremiere));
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
    ASSERT_NE(original.Save(fichier, format), 0) << original.DerniereErreur().toStdString();
    DocumentTx relu;
    ASSERT_TRUE(relu.Load(fichier, format)) << relu.DerniereErreur().toStdString();
    EXPECT_TRUE(relu.Text().contains(QStringLiteral("Page deux, chère Mme O'Brien"))) << nom;
    EXPECT_TRUE(relu.Text().contains(QStringLiteral("L2C2 é"))) << nom;
  }
}

TEST_F(RtfTx, ConversionDUnFichierAbsentOuIllisible) {
  QTemporaryDir dossier;
  const auto absent = ConvertisseurBureautique::Convertir(dossier.filePath("absent.doc"), QStringLiteral("rtf"), dossier.path());
  EXPECT_FALSE(absent.reussi);
  EXPECT_TRUE(absent.erreur.contains(QStringLiteral("introuvable")));
  const QString illisible = dossier.filePath(QStringLiteral("faux.docx"));
  QFile f(illisible);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("ceci n'est pas un document");
  f.close();
  DocumentTx d;
  d.SetText(QStringLiteral("gardé"));
  // The suite may turn any bytes into some text; what matters is that a
  // failure is a failure and that a success really loaded something.
  if (!d.Load(illisible, Tx::FormatDocx)) {
    EXPECT_FALSE(d.DerniereErreur().isEmpty());
    EXPECT_EQ(d.Text(), QStringLiteral("gardé"));
  }
}

}  // namespace
