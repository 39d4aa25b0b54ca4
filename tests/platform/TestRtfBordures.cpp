// Borders and shading of cells and paragraphs: read as Word writes them,
// written back the same, and kept through the office suite.

#include "commun/EnvironnementTest.h"
#include "platform/traitementtexte/ConvertisseurBureautique.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/RtfTx.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextTable>

namespace {

const QByteArray kRtf =
    "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green255\\blue0;\\red0\\green0\\blue0;}\n"
    "\\trowd\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clbrdrl\\brdrdb\\brdrw15\\brdrcf2\\clbrdrb\\brdrdot\\brdrw15"
    "\\clbrdrr\\brdrnone\\clcbpat3\\cellx2000\\clshdng2500\\clcfpat4\\cellx4000\n"
    "\\pard\\intbl A\\cell B\\cell\\row\n"
    "\\pard\\box\\brdrs\\brdrw20\\brdrcf2\\cbpat3 Encadr\\'e9\\par\n"
    "\\pard\\brdrb\\brdrdash\\brdrw10 Soulign\\'e9\\par\n"
    "\\pard fin\\par}";

QTextTable* PremiereTable(const DocumentTx& d) {
  return qobject_cast<QTextTable*>(d.Document()->rootFrame()->childFrames().value(0));
}

QTextBlock Bloc(const DocumentTx& d, const QString& texte) {
  for (QTextBlock b = d.Document()->begin(); b.isValid(); b = b.next())
    if (b.text() == texte) return b;
  return {};
}

QString BordureParagraphe(const QTextBlock& bloc, int cote) {
  return bloc.blockFormat().stringProperty(RtfTx::ProprieteBordureParagraphe + cote);
}

// What kRtf describes, on a document read from it (directly or after a
// write).
void VerifierBordures(const DocumentTx& d) {
  QTextTable* table = PremiereTable(d);
  ASSERT_NE(table, nullptr);
  const QTextTableCellFormat a = table->cellAt(0, 0).format().toTableCellFormat();
  EXPECT_DOUBLE_EQ(a.topBorder(), 2.0);
  EXPECT_EQ(a.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
  EXPECT_EQ(a.topBorderBrush().color(), QColor(255, 0, 0));
  EXPECT_DOUBLE_EQ(a.leftBorder(), 1.0);
  EXPECT_EQ(a.leftBorderStyle(), QTextFrameFormat::BorderStyle_Double);
  EXPECT_EQ(a.leftBorderBrush().color(), QColor(0, 0, 255));
  EXPECT_EQ(a.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Dotted);
  EXPECT_EQ(a.bottomBorderBrush().color(), QColor(0, 0, 0));
  EXPECT_DOUBLE_EQ(a.rightBorder(), 0.0);
  EXPECT_EQ(a.background().color(), QColor(255, 255, 0));
  // 25 % of black over white.
  EXPECT_EQ(table->cellAt(0, 1).format().background().color(), QColor(191, 191, 191));
  EXPECT_FALSE(table->cellAt(0, 1).format().hasProperty(QTextFormat::TableCellTopBorder));

  const QTextBlock encadre = Bloc(d, QStringLiteral("Encadré"));
  ASSERT_TRUE(encadre.isValid());
  EXPECT_EQ(encadre.blockFormat().background().color(), QColor(255, 255, 0));
  for (int cote = 0; cote < 4; ++cote) EXPECT_EQ(BordureParagraphe(encadre, cote), QStringLiteral("1 20 #0000ff")) << cote;
  const QTextBlock souligne = Bloc(d, QStringLiteral("Souligné"));
  EXPECT_EQ(BordureParagraphe(souligne, 2), QStringLiteral("4 10 #000000"));
  EXPECT_TRUE(BordureParagraphe(souligne, 0).isEmpty());
  EXPECT_FALSE(souligne.blockFormat().hasProperty(QTextFormat::BackgroundBrush));
  EXPECT_FALSE(Bloc(d, QStringLiteral("fin")).blockFormat().hasProperty(RtfTx::ProprieteBordureParagraphe + 2));
}

class RtfBordures : public EnvironnementTest {};

TEST_F(RtfBordures, LuesEcritesEtRelues) {
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(kRtf, Tx::FormatRtf, false));
  ASSERT_NO_FATAL_FAILURE(VerifierBordures(d));
  const QByteArray ecrit = *d.SaveToMemoryBuffer(Tx::FormatRtf);
  EXPECT_TRUE(ecrit.contains("\\clbrdrt\\brdrs\\brdrw30\\brdrcf")) << ecrit.toStdString();
  DocumentTx relu;
  ASSERT_TRUE(relu.LoadFromMemory(ecrit, Tx::FormatRtf, false));
  ASSERT_NO_FATAL_FAILURE(VerifierBordures(relu));
  EXPECT_EQ(ecrit.toStdString(), relu.SaveToMemoryBuffer(Tx::FormatRtf)->toStdString());
}

// Our RTF, made an ODT and back to RTF by the suite.
TEST_F(RtfBordures, GardeesParLaSuiteBureautique) {
  ASSERT_FALSE(ConvertisseurBureautique::Programme().isEmpty()) << "LibreOffice (soffice) est requis";
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(kRtf, Tx::FormatRtf, false));
  QTemporaryDir dossier;
  const QString source = dossier.filePath(QStringLiteral("bordures.rtf"));
  ASSERT_NE(d.Save(source, Tx::FormatRtf), 0);
  const auto odt = ConvertisseurBureautique::Convertir(source, QStringLiteral("odt"), dossier.filePath("odt"));
  ASSERT_TRUE(odt.reussi) << odt.erreur.toStdString();
  const auto rtf = ConvertisseurBureautique::Convertir(odt.fichier, QStringLiteral("rtf"), dossier.filePath("rtf"));
  ASSERT_TRUE(rtf.reussi) << rtf.erreur.toStdString();
  DocumentTx relu;
  ASSERT_TRUE(relu.Load(rtf.fichier, Tx::FormatRtf)) << relu.DerniereErreur().toStdString();

  QTextTable* table = PremiereTable(relu);
  ASSERT_NE(table, nullptr);
  const QTextTableCellFormat a = table->cellAt(0, 0).format().toTableCellFormat();
  EXPECT_EQ(a.background().color(), QColor(255, 255, 0));
  EXPECT_EQ(a.topBorderBrush().color(), QColor(255, 0, 0));
  EXPECT_NEAR(a.topBorder(), 2.0, 0.5);
  EXPECT_EQ(a.leftBorderBrush().color(), QColor(0, 0, 255));
  EXPECT_EQ(table->cellAt(0, 1).format().background().color(), QColor(191, 191, 191));
  const QTextBlock encadre = Bloc(relu, QStringLiteral("Encadré"));
  ASSERT_TRUE(encadre.isValid());
  EXPECT_EQ(encadre.blockFormat().background().color(), QColor(255, 255, 0));
  EXPECT_TRUE(BordureParagraphe(encadre, 0).endsWith(QStringLiteral("#0000ff"))) << BordureParagraphe(encadre, 0).toStdString();
  EXPECT_TRUE(BordureParagraphe(Bloc(relu, QStringLiteral("Souligné")), 2).startsWith(QStringLiteral("4 ")));
}

}  // namespace
