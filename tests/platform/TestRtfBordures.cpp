// Borders and shading of cells and paragraphs: read as Word writes them,
// written back the same, and kept through the office suite.

#include "commun/EnvironnementTest.h"
#include "platform/traitementtexte/ConvertisseurBureautique.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "platform/traitementtexte/RtfTx.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextTable>

namespace {

// Widths are in twips, 15 to a pixel at 96 dpi, so \brdrw30 is read as 2 px and \brdrw15 as 1 px.
// The colour table opens with an empty entry, the automatic colour, so index 1 is red, 2 blue, 3
// yellow and 4 black. \clshdng counts hundredths of a percent: 2500 is 25 %.
const QByteArray kRtf =
    "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green255\\blue0;\\red0\\green0\\blue0;}\n"
    "\\trowd\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clbrdrl\\brdrdb\\brdrw15\\brdrcf2\\clbrdrb\\brdrdot\\brdrw15"
    "\\clbrdrr\\brdrnone\\clcbpat3\\cellx2000\\clshdng2500\\clcfpat4\\cellx4000\n"
    "\\pard\\intbl A\\cell B\\cell\\row\n"
    "\\pard\\box\\brdrs\\brdrw20\\brdrcf2\\cbpat3 Encadr\\'e9\\par\n"
    "\\pard\\brdrb\\brdrdash\\brdrw10 Soulign\\'e9\\par\n"
    "\\pard fin\\par}";

// Null when the document has no frame or when its first one is not a table, since value(0) gives
// null on an empty list. Callers assert on it before use.
QTextTable* PremiereTable(const DocumentTx& d) {
  return qobject_cast<QTextTable*>(d.Document()->rootFrame()->childFrames().value(0));
}

// Matches the whole text of a block, cell paragraphs included, and returns the first one found.
QTextBlock Bloc(const DocumentTx& d, const QString& texte) {
  for (QTextBlock b = d.Document()->begin(); b.isValid(); b = b.next())
    if (b.text() == texte) return b;
  // An invalid block; its format has no properties, so a caller that expects an absence must know
  // that the text was found.
  return {};
}

// The four sides are stored under consecutive property numbers, cote being the offset; 2 is the
// bottom, where \brdrb ends up. The value reads "style width colour" with the width still in
// twips: \brdrs\brdrw20 in blue gives "1 20 #0000ff". An unset side gives an empty string.
QString BordureParagraphe(const QTextBlock& bloc, int cote) {
  return bloc.blockFormat().stringProperty(RtfTx::ProprieteBordureParagraphe + cote);
}

// What kRtf describes, on a document read from it (directly or after a
// write).
void VerifierBordures(const DocumentTx& d) {
  // A fatal assertion here leaves this helper but not the test that called it, hence the
  // ASSERT_NO_FATAL_FAILURE around the calls.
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
  // The bottom border names no colour in kRtf and is expected in black.
  EXPECT_EQ(a.bottomBorderBrush().color(), QColor(0, 0, 0));
  // \brdrnone must leave a width of zero on this side, while the three other sides of the same
  // cell keep theirs.
  EXPECT_DOUBLE_EQ(a.rightBorder(), 0.0);
  EXPECT_EQ(a.background().color(), QColor(255, 255, 0));
  // 25 % of black over white.
  EXPECT_EQ(table->cellAt(0, 1).format().background().color(), QColor(191, 191, 191));
  // The second cell states no border at all, so the property has to be absent and not merely zero.
  EXPECT_FALSE(table->cellAt(0, 1).format().hasProperty(QTextFormat::TableCellTopBorder));

  const QTextBlock encadre = Bloc(d, QStringLiteral("Encadré"));
  ASSERT_TRUE(encadre.isValid());
  EXPECT_EQ(encadre.blockFormat().background().color(), QColor(255, 255, 0));
  // \box stands for the four sides at once, so the one description that follows it must be found
  // on each of them.
  for (int cote = 0; cote < 4; ++cote) EXPECT_EQ(BordureParagraphe(encadre, cote), QStringLiteral("1 20 #0000ff")) << cote;
  const QTextBlock souligne = Bloc(d, QStringLiteral("Souligné"));
  // Only \brdrb is given: side 2 is set, with black for want of a colour, and side 0 stays empty.
  EXPECT_EQ(BordureParagraphe(souligne, 2), QStringLiteral("4 10 #000000"));
  EXPECT_TRUE(BordureParagraphe(souligne, 0).isEmpty());
  EXPECT_FALSE(souligne.blockFormat().hasProperty(QTextFormat::BackgroundBrush));
  // \pard resets the paragraph, so the dashed rule of the one before must not carry over.
  EXPECT_FALSE(Bloc(d, QStringLiteral("fin")).blockFormat().hasProperty(RtfTx::ProprieteBordureParagraphe + 2));
}

class RtfBordures : public EnvironnementTest {};

TEST_F(RtfBordures, LuesEcritesEtRelues) {
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(kRtf, Tx::FormatRtf, false));
  ASSERT_NO_FATAL_FAILURE(VerifierBordures(d));
  const QByteArray ecrit = *d.SaveToMemoryBuffer(Tx::FormatRtf);
  // The match stops before the colour's index, which leaves the writer free to number its colour
  // table otherwise than kRtf does.
  EXPECT_TRUE(ecrit.contains("\\clbrdrt\\brdrs\\brdrw30\\brdrcf")) << ecrit.toStdString();
  DocumentTx relu;
  ASSERT_TRUE(relu.LoadFromMemory(ecrit, Tx::FormatRtf, false));
  ASSERT_NO_FATAL_FAILURE(VerifierBordures(relu));
  // Writing what was just read must give the same bytes, or a document would drift a little at
  // each save.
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
  // The two conversions write to separate folders, so the RTF that comes back cannot be confused
  // with the source RTF.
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
  // The width has been through another program's model, so half a pixel of difference is accepted.
  EXPECT_NEAR(a.topBorder(), 2.0, 0.5);
  EXPECT_EQ(a.leftBorderBrush().color(), QColor(0, 0, 255));
  EXPECT_EQ(table->cellAt(0, 1).format().background().color(), QColor(191, 191, 191));
  const QTextBlock encadre = Bloc(relu, QStringLiteral("Encadré"));
  ASSERT_TRUE(encadre.isValid());
  EXPECT_EQ(encadre.blockFormat().background().color(), QColor(255, 255, 0));
  // Only the colour at the end of the value is required here; the style and width the suite gives
  // back are left free.
  EXPECT_TRUE(BordureParagraphe(encadre, 0).endsWith(QStringLiteral("#0000ff"))) << BordureParagraphe(encadre, 0).toStdString();
  // Here it is the style that counts: 4 is what \brdrdash gives, whatever the width has become.
  EXPECT_TRUE(BordureParagraphe(Bloc(relu, QStringLiteral("Souligné")), 2).startsWith(QStringLiteral("4 ")));
}

}  // namespace

namespace {

// A paragraph boxed in red (1.5 pt), one with a blue double rule under it,
// one with none.
const QByteArray kRtfEncadres =
    "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
    "\\pard\\box\\brdrs\\brdrw30\\brdrcf1 L'\\'e9t\\'e9 \\'ab encadr\\'e9 \\'bb\\par\n"
    "\\pard\\sb200\\brdrb\\brdrdb\\brdrw15\\brdrcf2 Soulign\\'e9 deux fois\\par\n"
    "\\pard\\sb200 Sans bordure\\par}";

// How many pixels of colour a row (or column) of the rectangle holds.
int CompterLigne(const QImage& image, int y, int x0, int x1, QRgb couleur) {
  // Both ends count and are clamped to the image, but y is not: the caller keeps it in range. The
  // comparison is exact, so a blended pixel at the edge of a line is not counted.
  int n = 0;
  for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x) n += image.pixel(x, y) == couleur;
  return n;
}
// The same count down a column, with the y range clamped and both ends included.
int CompterColonne(const QImage& image, int x, int y0, int y1, QRgb couleur) {
  int n = 0;
  for (int y = std::max(0, y0); y <= std::min(image.height() - 1, y1); ++y) n += image.pixel(x, y) == couleur;
  return n;
}
// The rows of the rectangle (widened by 6 px) where the colour runs over at
// least nine tenths of its width.
QList<int> LignesPleines(const QImage& image, const QRect& r, QRgb couleur) {
  // The rectangle must not be empty: its width would make the threshold 0 and the rows scanned
  // inside the image would all pass. For a width of 480 the threshold is 432 pixels.
  QList<int> lignes;
  for (int y = r.top() - 6; y <= r.bottom() + 6; ++y)
    if (y >= 0 && y < image.height() && CompterLigne(image, y, r.left(), r.right(), couleur) >= r.width() * 9 / 10) lignes << y;
  // Rows are added from top to bottom, so first() is the highest and last() the lowest.
  return lignes;
}

}  // namespace

// The editor draws what the paragraphs' borders say, as the letter prints.
TEST_F(RtfBordures, LEditeurDessineLesBorduresDesParagraphes) {
  // Declared before the editor, so it is destroyed after the editor attached to it.
  DocumentTx d;
  ASSERT_TRUE(d.LoadFromMemory(kRtfEncadres, Tx::FormatRtf, false));
  EditeurTx editeur;
  editeur.resize(500, 300);
  editeur.Attacher(&d);
  editeur.show();
  // Lets the pending show and layout events run before the viewport is captured.
  QCoreApplication::processEvents();
  // The block rectangles below are in document coordinates. They can be compared with the
  // viewport's pixels because the short text has not been scrolled.
  const QImage image = editeur.viewport()->grab().toImage();
  QAbstractTextDocumentLayout* disposition = editeur.document()->documentLayout();
  const auto rectangle = [&](const QString& texte) {
    for (QTextBlock b = editeur.document()->begin(); b.isValid(); b = b.next())
      if (b.text() == texte) return disposition->blockBoundingRect(b).toRect();
    return QRect();
  };
  const QRgb rouge = qRgb(255, 0, 0), bleu = qRgb(0, 0, 255);
  const QRect encadre = rectangle(QStringLiteral("L'été « encadré »"));
  const QRect souligne = rectangle(QStringLiteral("Souligné deux fois"));
  const QRect sans = rectangle(QStringLiteral("Sans bordure"));
  // A paragraph that was not found gives an empty rectangle, on which the counts below would mean
  // nothing.
  ASSERT_FALSE(encadre.isEmpty() || souligne.isEmpty() || sans.isEmpty());

  // The box: 2 px of red along its top and bottom, and down both sides.
  const QList<int> rouges = LignesPleines(image, encadre, rouge);
  ASSERT_FALSE(rouges.isEmpty()) << "no red border";
  EXPECT_LE(rouges.first(), encadre.top() + 1);
  EXPECT_GE(rouges.last(), encadre.bottom() - 1);
  // \brdrw30 is 2 px, once at the top and once at the bottom. An exact count also catches a line
  // drawn too thick.
  EXPECT_EQ(rouges.size(), 4) << "two rows at the top, two at the bottom";
  // True if at least one column between de and a is red over nine tenths of the box's height. The
  // ranges passed reach 6 px outside the box, as LignesPleines does for rows.
  const auto colonneRouge = [&](int de, int a) {
    for (int x = de; x <= a; ++x)
      if (CompterColonne(image, x, encadre.top(), encadre.bottom(), rouge) >= encadre.height() * 9 / 10) return true;
    return false;
  };
  EXPECT_TRUE(colonneRouge(encadre.left() - 6, encadre.left())) << "left side";
  EXPECT_TRUE(colonneRouge(encadre.right(), encadre.right() + 6)) << "right side";
  // Around the text, never over it.
  for (int y = encadre.top() + 1; y < encadre.bottom(); ++y)
    EXPECT_EQ(CompterLigne(image, y, encadre.left() + 1, encadre.right() - 1, rouge), 0) << y;

  // The double rule: two blue lines, at the paragraph's foot, none at its top.
  const QList<int> bleus = LignesPleines(image, souligne, bleu);
  ASSERT_EQ(bleus.size(), 2) << "a double rule of 1 px lines";
  // A difference of 1 would be two touching rows, that is one thick line. More than 1 leaves at
  // least one row between them that is not blue.
  EXPECT_GT(bleus.last() - bleus.first(), 1) << "the two lines are apart";
  EXPECT_GE(bleus.first(), souligne.center().y());
  // Looks at the first four rows of the left edge, where a rule drawn at the top would begin.
  EXPECT_EQ(CompterColonne(image, souligne.left(), souligne.top(), souligne.top() + 3, bleu), 0);

  // The plain paragraph has no border.
  for (const QRgb couleur : {rouge, bleu}) EXPECT_TRUE(LignesPleines(image, sans.adjusted(0, 4, 0, 0), couleur).isEmpty());
}
