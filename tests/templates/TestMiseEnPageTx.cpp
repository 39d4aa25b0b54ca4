// Pages and PDF output of word-processor documents, read back with the
// poppler tools.

#include "EnvironnementTest.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/MiseEnPageTx.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs a command-line tool to its end, for at most 30 seconds, and returns its standard output
// read as UTF-8. The checks are EXPECT and not ASSERT because an ASSERT can't be used in a
// function that returns a value. After a failure the caller therefore still goes on, with whatever
// text came out.
QString Outil(const QString& programme, const QStringList& arguments) {
  QProcess processus;
  processus.start(programme, arguments);
  EXPECT_TRUE(processus.waitForFinished(30000)) << programme.toStdString();
  EXPECT_EQ(processus.exitCode(), 0) << programme.toStdString() << processus.readAllStandardError().toStdString();
  return QString::fromUtf8(processus.readAllStandardOutput());
}

// Extracts the text of one page by giving the same number as first and last page. The final "-"
// sends the text to standard output, which is where Outil picks it up. Pages count from 1 here,
// while EnteteDeLaPage and PositionDebutPage count from 0.
QString TextePage(const QString& pdf, int page) {
  return Outil(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), pdf, QStringLiteral("-")});
}

// A document of n paragraphs "Ligne k de la lettre".
void Remplir(QTextDocument& document, int lignes) {
  QTextCursor curseur(&document);
  for (int k = 1; k <= lignes; ++k) {
    if (k > 1) curseur.insertBlock();
    curseur.insertText(QStringLiteral("Ligne %1 de la lettre, d'après l'été").arg(k));
  }
}

class MiseEnPageTest : public EnvironnementTest {
 protected:
  QString Pdf(const QString& nom) { return Dossier(QStringLiteral("pdf")) + u'/' + nom; }
};

// Prints 120 lines with a running header, a first-page header and a footer, then checks the sheet
// size, which header lands on which page, and that sampled lines come out once.
TEST_F(MiseEnPageTest, PageA4EtEntetesParPage) {
  QTextDocument corps, entete, premiere, pied;
  Remplir(corps, 120);
  entete.setPlainText(QStringLiteral("EN-TÊTE COURANT"));
  premiere.setPlainText(QStringLiteral("EN-TÊTE DE PREMIÈRE PAGE"));
  pied.setPlainText(QStringLiteral("Pied de page"));
  // The keys tell the parts apart: 1 is the running header, 2 replaces it on the first page and 4
  // is the footer, as the checks on both pages show. The layout is given the addresses of the part
  // documents, which are declared before it and so outlive it.
  const MiseEnPageTx pages(corps, {{1, &entete}, {2, &premiere}, {4, &pied}}, PageTx{});
  ASSERT_GE(pages.CurrentPages(), 2);
  // The space and the accent in the name also put the handling of the path to the test.
  const QString fichier = Pdf(QStringLiteral("lettre é.pdf"));
  ASSERT_TRUE(pages.EnregistrerPdf(fichier, QStringLiteral("Lettre")));

  const QString info = Outil(QStringLiteral("pdfinfo"), {fichier});
  const QRegularExpressionMatch taille =
      QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
  ASSERT_TRUE(taille.hasMatch()) << info.toStdString();
  // A4 is 210 x 297 mm, or about 595.28 x 841.89 points, hence the rounding before the comparison
  // with 595 and 842.
  EXPECT_EQ(qRound(taille.captured(1).toDouble()), 595);
  EXPECT_EQ(qRound(taille.captured(2).toDouble()), 842);
  EXPECT_TRUE(info.contains(QStringLiteral("Pages:           %1").arg(pages.CurrentPages()))) << info.toStdString();

  const QString page1 = TextePage(fichier, 1);
  const QString page2 = TextePage(fichier, 2);
  EXPECT_TRUE(page1.contains(QStringLiteral("EN-TÊTE DE PREMIÈRE PAGE")));
  EXPECT_FALSE(page1.contains(QStringLiteral("EN-TÊTE COURANT")));
  EXPECT_TRUE(page1.contains(QStringLiteral("Ligne 1 de la lettre, d'après l'été")));
  EXPECT_TRUE(page2.contains(QStringLiteral("EN-TÊTE COURANT")));
  EXPECT_FALSE(page2.contains(QStringLiteral("PREMIÈRE")));
  EXPECT_TRUE(page1.contains(QStringLiteral("Pied de page")));
  EXPECT_TRUE(page2.contains(QStringLiteral("Pied de page")));
  // Every line is printed once, none lost at a page end.
  QString tout;
  for (int page = 1; page <= pages.CurrentPages(); ++page) tout += TextePage(fichier, page);
  // Takes the first and last lines and some in between. The words after the number matter: "Ligne
  // 1" alone would also be found in "Ligne 12" and "Ligne 120".
  for (int k : {1, 37, 38, 60, 119, 120})
    EXPECT_EQ(tout.count(QStringLiteral("Ligne %1 de la lettre").arg(k)), 1) << k;
}

// A single paragraph of 2500 numbered words has no paragraph boundary to break at, so the page
// break must fall between two of its lines. The distinct words show up a line that is lost,
// repeated or out of order.
TEST_F(MiseEnPageTest, UnLongParagrapheNEstImprimeQuUneFois) {
  QStringList mots;
  for (int k = 1; k <= 2500; ++k) mots << QStringLiteral("m%1").arg(k);
  QTextDocument corps;
  corps.setPlainText(mots.join(u' '));
  const MiseEnPageTx pages(corps, {}, PageTx{});
  ASSERT_GE(pages.CurrentPages(), 2);
  const QString fichier = Pdf(QStringLiteral("paragraphe.pdf"));
  ASSERT_TRUE(pages.EnregistrerPdf(fichier));
  QStringList lus;
  // Splitting on white space drops the line ends and form feeds that pdftotext adds, so the result
  // doesn't depend on where the lines wrap.
  for (int page = 1; page <= pages.CurrentPages(); ++page)
    lus << TextePage(fichier, page).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  // Compared word by word, so a failure names the first word out of place.
  ASSERT_EQ(lus.size(), mots.size());
  for (qsizetype i = 0; i < mots.size(); ++i) ASSERT_EQ(lus.at(i), mots.at(i)) << i;
}

// A paragraph that does not fit at the foot of a page starts the next one;
// it was printed at the top of that page twice (bold on screen, its text
// doubled in the PDF). Sizes and spacings vary the room left at each foot.
TEST_F(MiseEnPageTest, ChaqueLigneDeTroisPagesEstImprimeeUneFois) {
  const struct {
    double points;
    double espaceApres;
    double espaceAvant;
    int interligne;  // per cent, 0: single
  } cas[] = {{10, 0, 0, 0}, {11, 0, 0, 0}, {12, 0, 0, 0}, {12, 3, 0, 0}, {13.5, 1.5, 0, 0}, {14, 0, 0, 0},
             {12, 0, 6, 0}, {11, 0, 0, 150}, {12, 6, 3, 115}};
  // Each set of sizes and spacings gets its own document, filled until it reaches a third page, so
  // two page ends are crossed. The trace names the set in any failure message.
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.points << " pt, " << c.espaceApres << " pt après");
    QTextDocument corps;
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPointSizeF(c.points);
    corps.setDefaultFont(police);
    QTextBlockFormat paragraphe;
    paragraphe.setBottomMargin(c.espaceApres);
    paragraphe.setTopMargin(c.espaceAvant);
    // Zero leaves the block's default line height. Other values are percentages, so 150 gives one
    // and a half lines.
    if (c.interligne) paragraphe.setLineHeight(c.interligne, QTextBlockFormat::ProportionalHeight);
    QTextCursor curseur(&corps);
    // The first block exists before any insertBlock call, so it needs the format set on it
    // directly; the later ones receive it as they are inserted.
    curseur.setBlockFormat(paragraphe);
    int lignes = 0;
    std::unique_ptr<MiseEnPageTx> pages;
    // Lines are added until the text takes three pages.
    do {
      for (int k = 0; k < 10; ++k) {
        if (lignes > 0) curseur.insertBlock(paragraphe);
        curseur.insertText(QStringLiteral("Ligne %1 de la lettre, d'après l'été").arg(++lignes));
      }
      // The layout is built again over the longer document after each ten lines, and the page
      // count tested below is that of the newest one. The line count therefore ends on a multiple
      // of ten.
      pages = std::make_unique<MiseEnPageTx>(corps, std::map<int, const QTextDocument*>{}, PageTx{});
    } while (pages->CurrentPages() < 3);
    const QString fichier = Pdf(QStringLiteral("trois pages.pdf"));
    ASSERT_TRUE(pages->EnregistrerPdf(fichier));
    // With -raw the text keeps the order in which it was drawn, so a line drawn twice appears
    // twice. pdftotext ends a page with a form feed, which has to split lines just as a newline
    // does.
    const QStringList lus = Outil(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), fichier, QStringLiteral("-")})
                                .split(QRegularExpression(QStringLiteral("[\\n\\f]")), Qt::SkipEmptyParts);
    QStringList attendues;
    for (int k = 1; k <= lignes; ++k) attendues << QStringLiteral("Ligne %1 de la lettre, d'après l'été").arg(k);
    QStringList trouvees;
    for (const QString& ligne : lus)
      if (!ligne.trimmed().isEmpty()) trouvees << ligne.trimmed();
    // A doubled line makes the sizes differ, and stopping here keeps the indexed comparison below
    // within both lists. The test counts on each paragraph being short enough to print on one
    // line.
    ASSERT_EQ(trouvees.size(), attendues.size());
    for (qsizetype i = 0; i < attendues.size(); ++i) ASSERT_EQ(trouvees.at(i), attendues.at(i)) << i;
  }
}

// Checks the way from a character position to its printed place. Situer gives page, line and
// column counted from 1, with the line counted from the top of its page.
TEST_F(MiseEnPageTest, OuEstImprimeeUnePosition) {
  QTextDocument corps;
  Remplir(corps, 150);
  QTextCursor fin(&corps);
  fin.movePosition(QTextCursor::End);
  QStringList mots;
  for (int k = 0; k < 60; ++k) mots << QStringLiteral("mot%1").arg(k);
  fin.insertBlock();
  fin.insertText(mots.join(u' '));  // a paragraph of several lines
  const MiseEnPageTx pages(corps, {}, PageTx{});
  ASSERT_GE(pages.CurrentPages(), 3);
  // The argument is a page index from 0, so 1 asks for the first position on the second page.
  const int page2 = pages.PositionDebutPage(1);
  const int page3 = pages.PositionDebutPage(2);
  const int ligne2 = corps.findBlock(page2).next().position();
  const QTextBlock long_ = corps.lastBlock();
  const struct {
    int position;
    int page, ligne, colonne;
  } cas[] = {
      {0, 1, 1, 1},
      {6, 1, 1, 7},
      {page2 - 1, 1, corps.findBlock(page2 - 1).blockNumber() + 1, corps.findBlock(page2 - 1).length()},
      {page2, 2, 1, 1},
      {ligne2 + 3, 2, 2, 4},
      {page3, 3, 1, 1},
  };
  for (const auto& c : cas) {
    const MiseEnPageTx::Emplacement e = pages.Situer(c.position);
    EXPECT_EQ(e.page, c.page) << c.position;
    if (c.ligne > 0) EXPECT_EQ(e.ligne, c.ligne) << c.position;
    EXPECT_EQ(e.colonne, c.colonne) << c.position;
  }
  // The end of the long paragraph is on a later line, at a column of that
  // line.
  const MiseEnPageTx::Emplacement debut = pages.Situer(long_.position());
  // Subtracting one leaves out the paragraph separator and gives the position right after the last
  // word.
  const MiseEnPageTx::Emplacement finParagraphe = pages.Situer(long_.position() + long_.length() - 1);
  // Line numbers start again on each page, so the two lines can be compared only when both ends
  // fall on the same page.
  if (finParagraphe.page == debut.page) EXPECT_GT(finParagraphe.ligne, debut.ligne);
  // The paragraph is 350 long with its separator: 290 letters and digits, 59 spaces and 1. A
  // column counted from the start of the paragraph would be 350, whereas one counted from the
  // start of the printed line must stay below 175.
  EXPECT_LT(finParagraphe.colonne, long_.length() / 2);
}

// Checks which part is chosen for the header and the footer of the first three pages. The answer
// is the key of the part in the map, or 0 for none. In the third row, page 2 takes 128 and 256
// while page 3 goes back to 1 and 4; in the fourth, parts 2 and 8 serve page 1 alone.
TEST_F(MiseEnPageTest, QuellePartieSurQuellePage) {
  QTextDocument corps, a, b, c, vide;
  Remplir(corps, 200);
  a.setPlainText(QStringLiteral("a"));
  b.setPlainText(QStringLiteral("b"));
  c.setPlainText(QStringLiteral("c"));
  const struct {
    std::map<int, const QTextDocument*> parties;
    int entetes[3];  // pages 1, 2, 3
    int pieds[3];
  } cas[] = {
      {{}, {0, 0, 0}, {0, 0, 0}},
      {{{1, &a}}, {1, 1, 1}, {0, 0, 0}},
      {{{1, &a}, {2, &b}, {128, &c}, {4, &a}, {256, &b}}, {2, 128, 1}, {4, 256, 4}},
      {{{2, &b}, {8, &c}}, {2, 0, 0}, {8, 0, 0}},
      {{{1, &vide}, {4, &a}}, {0, 0, 0}, {4, 4, 4}},  // an empty part is no part
  };
  for (const auto& cas1 : cas) {
    const MiseEnPageTx pages(corps, cas1.parties, PageTx{});
    ASSERT_GE(pages.CurrentPages(), 3);
    for (int page = 0; page < 3; ++page) {
      EXPECT_EQ(pages.EnteteDeLaPage(page), cas1.entetes[page]) << page;
      EXPECT_EQ(pages.PiedDeLaPage(page), cas1.pieds[page]) << page;
    }
  }
}

// Two short paragraphs would fit on one page, so the count of two can come only from the break
// policy set on the second block.
TEST_F(MiseEnPageTest, SautDePageForce) {
  QTextDocument corps;
  QTextCursor curseur(&corps);
  curseur.insertText(QStringLiteral("Première page"));
  QTextBlockFormat saut;
  saut.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  curseur.insertBlock(saut);
  curseur.insertText(QStringLiteral("Seconde page"));
  const MiseEnPageTx pages(corps, {}, PageTx{});
  EXPECT_EQ(pages.CurrentPages(), 2);
  const QString fichier = Pdf(QStringLiteral("saut.pdf"));
  ASSERT_TRUE(pages.EnregistrerPdf(fichier));
  EXPECT_TRUE(TextePage(fichier, 2).contains(QStringLiteral("Seconde page")));
  EXPECT_FALSE(TextePage(fichier, 1).contains(QStringLiteral("Seconde page")));
}

// An empty document still gives one page, and its PDF can be written.
TEST_F(MiseEnPageTest, DocumentVideUnePage) {
  QTextDocument corps;
  const MiseEnPageTx pages(corps, {}, PageTx{});
  EXPECT_EQ(pages.CurrentPages(), 1);
  const QString fichier = Pdf(QStringLiteral("vide.pdf"));
  ASSERT_TRUE(pages.EnregistrerPdf(fichier));
  EXPECT_TRUE(Outil(QStringLiteral("pdfinfo"), {fichier}).contains(QStringLiteral("Pages:           1")));
}

// Writing must report failure by returning false when the folder is missing, when the path is
// empty and when the path is itself a folder. The missing folder must not be created along the
// way.
TEST_F(MiseEnPageTest, FichierImpossible) {
  QTextDocument corps;
  corps.setPlainText(QStringLiteral("texte"));
  const MiseEnPageTx pages(corps, {}, PageTx{});
  const QString absent = Racine() + QStringLiteral("/absent/lettre.pdf");
  EXPECT_FALSE(pages.EnregistrerPdf(absent));
  EXPECT_FALSE(QFile::exists(absent));
  EXPECT_FALSE(pages.EnregistrerPdf(QString()));
  EXPECT_FALSE(pages.EnregistrerPdf(Dossier(QStringLiteral("pdf"))));  // a folder
}

TEST_F(MiseEnPageTest, LaPagePrendLesDimensionsDuDocument) {
  QTextDocument corps;
  corps.setPlainText(QStringLiteral("Format lettre US, paysage"));
  PageTx page;
  // The sizes are in twentieths of a point: 15840 / 20 = 792 and 12240 / 20 = 612, the figures
  // looked for in the output of pdfinfo.
  page.largeur = 15840;
  page.hauteur = 12240;
  const MiseEnPageTx pages(corps, {}, page);
  const QString fichier = Pdf(QStringLiteral("paysage.pdf"));
  ASSERT_TRUE(pages.EnregistrerPdf(fichier));
  const QString info = Outil(QStringLiteral("pdfinfo"), {fichier});
  EXPECT_TRUE(info.contains(QStringLiteral("792 x 612 pts"))) << info.toStdString();
}

}  // namespace

namespace {

// The longest run of pixels near the colour on one row of the picture, and
// that row.
std::pair<int, int> PlusLongueLigne(const QImage& image, QColor couleur) {
  // Allows a difference of up to 59 on each channel, which takes in pixels softened by smoothing.
  // For pure red, (196, 59, 59) still counts and (195, 0, 0) doesn't.
  const auto proche = [&](QRgb p) {
    return std::abs(qRed(p) - couleur.red()) < 60 && std::abs(qGreen(p) - couleur.green()) < 60 &&
           std::abs(qBlue(p) - couleur.blue()) < 60;
  };
  int meilleure = 0, rangee = -1;
  for (int y = 0; y < image.height(); ++y) {
    int suite = 0;
    for (int x = 0; x < image.width(); ++x) {
      suite = proche(image.pixel(x, y)) ? suite + 1 : 0;
      if (suite > meilleure) meilleure = suite, rangee = y;
    }
  }
  return {meilleure, rangee};
}

}  // namespace

// A paragraph's border prints: the PDF of a letter whose header carries a
// blue rule and whose body a red box, drawn by the poppler tools.
TEST_F(MiseEnPageTest, LesBorduresDeParagraphesSImpriment) {
  DocumentTx corps, entete;
  ASSERT_TRUE(corps.LoadFromMemory("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}"
                                   "\\pard Objet : l'\\'e9t\\'e9\\par"
                                   "\\pard\\box\\brdrs\\brdrw30\\brdrcf1 \\'ab Remise exceptionnelle \\'bb\\par"
                                   "\\pard Cordialement\\par}",
                                   Tx::FormatRtf, false));
  ASSERT_TRUE(entete.LoadFromMemory("{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;}"
                                    "\\pard\\brdrb\\brdrs\\brdrw30\\brdrcf1 H\\'e9l\\'e8ne O'Neil & Fils\\par}",
                                    Tx::FormatRtf, false));
  const MiseEnPageTx pages(*corps.Document(), {{1, entete.Document()}}, PageTx{});
  const QString fichier = Pdf(QStringLiteral("bordures.pdf"));
  ASSERT_TRUE(pages.EnregistrerPdf(fichier));
  const QString racine = Dossier(QStringLiteral("pdf")) + QStringLiteral("/page");
  // At 72 dpi one pixel is one point, so widths in the picture compare directly with page
  // measures. With -singlefile the tool adds just ".png" to the given name, without a page number,
  // which is the name loaded below.
  Outil(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                     fichier, racine});
  const QImage image(racine + QStringLiteral(".png"));
  ASSERT_FALSE(image.isNull());
  // The text spans the A4 width less 2 x 42.5 pt of margins: about 510 px at 72 dpi.
  const auto [rouge, rangeeRouge] = PlusLongueLigne(image, Qt::red);
  // The threshold lies well under the expected 510 pixels but far above what coloured letters or a
  // short stroke could give.
  EXPECT_GE(rouge, 450) << "the body's box";
  const auto [bleu, rangeeBleue] = PlusLongueLigne(image, Qt::blue);
  EXPECT_GE(bleu, 450) << "the header's rule";
  // Rows count downwards from the top of the picture, so the smaller row is the higher one.
  EXPECT_LT(rangeeBleue, rangeeRouge) << "the header's rule above the body";
}
