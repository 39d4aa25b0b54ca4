// RTF written by the office suite, from documents it reads itself (HTML,
// ODT, DOCX): pictures, a cell covering two columns of its table, a table
// inside a cell. The suite writes the RTF at each run (fichiers/README.md).

#include "FixtureTx.h"
#include "commun/EnvironnementTest.h"
#include "platform/traitementtexte/ConvertisseurBureautique.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/RtfTx.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextTable>
#include <QUrl>

namespace {

// The macro must expand to a string literal, as it is joined to "/" at compile time.
QString Fixture(const QString& nom) { return QStringLiteral(BRENNIX_FICHIERS_TX "/") + nom; }

// Selects from the first to the last position of the cell, so the text of a table held in it is
// included. selectedText() puts U+2029 between paragraphs, so a cell of several paragraphs does
// not equal a plain one-line string.
QString TexteCellule(const QTextTableCell& cellule) {
  QTextCursor c = cellule.firstCursorPosition();
  c.setPosition(cellule.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  return c.selectedText();
}

// Looks at direct children only: a table held in a cell is not listed, and must be reached through
// that cell.
std::vector<QTextTable*> Tables(QTextFrame* cadre) {
  std::vector<QTextTable*> tables;
  for (QTextFrame* enfant : cadre->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(enfant)) tables.push_back(table);
  return tables;
}

// The cell of table whose text is texte, or an invalid cell.
QTextTableCell Cellule(QTextTable* table, const QString& texte) {
  // cellAt() returns the same merged cell for each position it covers, so the search meets it
  // first at its top left corner. The text must match whole, and the first match wins.
  for (int l = 0; l < table->rows(); ++l)
    for (int c = 0; c < table->columns(); ++c)
      if (TexteCellule(table->cellAt(l, c)) == texte) return table->cellAt(l, c);
  return {};
}

// Goes through the blocks in document order, those in cells included, and decodes the stored bytes
// of each picture fragment. The common ARGB32 format lets the images be compared with ==.
std::vector<QImage> Images(const DocumentTx& document) {
  std::vector<QImage> images;
  const QTextDocument* texte = document.Document();
  for (QTextBlock bloc = texte->begin(); bloc.isValid(); bloc = bloc.next()) {
    for (auto it = bloc.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QVariant ressource = texte->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
      images.push_back(QImage::fromData(ressource.toByteArray()).convertToFormat(QImage::Format_ARGB32));
    }
  }
  return images;
}

// The fixture nom converted to RTF by the suite in dossier, then read.
void ConvertirPuisLire(const QString& nom, const QTemporaryDir& dossier, DocumentTx& document, QByteArray* rtf = nullptr) {
  ASSERT_FALSE(ConvertisseurBureautique::Programme().isEmpty()) << "LibreOffice (soffice) est requis";
  // The picture is copied beside the document, where a relative link can find it. QFile::copy does
  // not overwrite, so a folder serves for one call of this helper.
  for (const QString& fichier : {nom, QStringLiteral("logo.png")})
    ASSERT_TRUE(QFile::copy(Fixture(fichier), dossier.filePath(fichier)));
  // The "extension:filter" form names the suite's export filter instead of leaving the choice to
  // the extension.
  const auto converti = ConvertisseurBureautique::Convertir(dossier.filePath(nom), QStringLiteral("rtf:Rich Text Format"),
                                                            dossier.filePath(QStringLiteral("rtf")));
  ASSERT_TRUE(converti.reussi) << converti.erreur.toStdString();
  QFile fichier(converti.fichier);
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  const QByteArray octets = fichier.readAll();
  // Handed over before the load, so the bytes are set even when the reader refuses them.
  if (rtf) *rtf = octets;
  ASSERT_TRUE(document.LoadFromMemory(octets, Tx::FormatRtf, false)) << document.DerniereErreur().toStdString();
}

// The parameter is the name of a source document, so each TEST_P below runs once per format listed
// at the end. GoogleTest builds a new fixture object for each run, which gives each its own
// temporary folder.
class RtfDeLaSuite : public EnvironnementTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void Lire(DocumentTx& document, QByteArray* rtf = nullptr) {
    ConvertirPuisLire(QString::fromLatin1(GetParam()), m_dossier, document, rtf);
  }

  QTemporaryDir m_dossier;
};

TEST_P(RtfDeLaSuite, LImageRevientPixelPourPixel) {
  DocumentTx document;
  ASSERT_NO_FATAL_FAILURE(Lire(document));
  const QImage attendue = QImage(Fixture(QStringLiteral("logo.png"))).convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(attendue.isNull());
  const std::vector<QImage> images = Images(document);
  // An RTF picture may come twice, in \shppict and again in \nonshppict for older readers; reading
  // both would give two images.
  ASSERT_EQ(images.size(), 1u) << "one picture, not its fallback copy as well";
  EXPECT_EQ(images.front().size(), attendue.size());
  EXPECT_TRUE(images.front() == attendue) << "the picture's pixels";
  // U+FFFC is the character that holds the picture's place, so this also checks that it stayed
  // inside its line.
  EXPECT_TRUE(document.Text().startsWith(QStringLiteral("Logo : ") + QChar(0xFFFC) + QStringLiteral(" fin de ligne.")))
      << document.Text().toStdString();
}

TEST_P(RtfDeLaSuite, UneCelluleQuiCouvreDeuxColonnesLesFusionne) {
  DocumentTx document;
  ASSERT_NO_FATAL_FAILURE(Lire(document));
  const auto tables = Tables(document.Document()->rootFrame());
  ASSERT_EQ(tables.size(), 2u);
  QTextTable* lignes = tables[0];
  ASSERT_EQ(lignes->rows(), 3);
  ASSERT_EQ(lignes->columns(), 3);
  const QTextTableCell montant = Cellule(lignes, QStringLiteral("Montant"));
  const QTextTableCell somme = Cellule(lignes, QStringLiteral("99,90 €"));
  const QTextTableCell total = Cellule(lignes, QStringLiteral("Total"));
  ASSERT_TRUE(montant.isValid() && somme.isValid() && total.isValid());
  // The last row has one cell fewer than the header. If the wide cell's span were lost, the amount
  // would slide left into column 1 instead of standing in column 2.
  EXPECT_EQ(somme.column(), montant.column()) << "le montant sous « Montant »";
  EXPECT_EQ(somme.row(), 2);
  EXPECT_EQ(total.column(), 0);
  EXPECT_EQ(total.columnSpan(), 2);
  EXPECT_EQ(Cellule(lignes, QStringLiteral("3,00 €")).column(), montant.column());
}

TEST_P(RtfDeLaSuite, UnTableauDansUneCelluleResteUnTableau) {
  DocumentTx document;
  ASSERT_NO_FATAL_FAILURE(Lire(document));
  const auto tables = Tables(document.Document()->rootFrame());
  ASSERT_EQ(tables.size(), 2u);
  QTextTable* externe = tables[1];
  ASSERT_EQ(externe->rows(), 1);
  ASSERT_EQ(externe->columns(), 2);
  EXPECT_EQ(TexteCellule(externe->cellAt(0, 0)), QStringLiteral("Externe A"));
  const QTextTableCell seconde = externe->cellAt(0, 1);
  QTextTable* interne = nullptr;
  // currentFrame() is null while the iterator stands on a paragraph, and the cast then gives null
  // too, so only a table directly in this cell is kept.
  for (auto it = seconde.begin(); !it.atEnd(); ++it)
    if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) interne = table;
  ASSERT_NE(interne, nullptr) << "a table inside the second cell";
  ASSERT_EQ(interne->rows(), 1);
  ASSERT_EQ(interne->columns(), 2);
  EXPECT_EQ(TexteCellule(interne->cellAt(0, 0)), QStringLiteral("Interne 1"));
  EXPECT_EQ(TexteCellule(interne->cellAt(0, 1)), QStringLiteral("Interne 2"));
  // The cell's text includes that of the table it holds, hence startsWith and not an equality.
  EXPECT_TRUE(TexteCellule(seconde).startsWith(QStringLiteral("Externe B")));
  // Once only: the plain-text copy that RTF may carry for readers without nested tables must not
  // be read as well.
  EXPECT_EQ(document.Text().count(QStringLiteral("Interne 1")), 1);
  EXPECT_TRUE(document.Text().endsWith(QStringLiteral("Fin.")));
}

// What was read is written back whole: read again, it gives the same bytes.
TEST_P(RtfDeLaSuite, EcritPuisReluSansRienPerdre) {
  DocumentTx document;
  ASSERT_NO_FATAL_FAILURE(Lire(document));
  // The reference is our own writer's output, as the suite words the same content differently.
  const QByteArray premier = *document.SaveToMemoryBuffer(Tx::FormatRtf);
  DocumentTx relu;
  ASSERT_TRUE(relu.LoadFromMemory(premier, Tx::FormatRtf, false));
  EXPECT_EQ(premier.toStdString(), relu.SaveToMemoryBuffer(Tx::FormatRtf)->toStdString());
  // Equal bytes would not reveal something dropped by the first save, since both files would lack
  // it. This compares the document before it was written with the one read back.
  EXPECT_EQ(FixtureTx::Structure(document).toStdString(), FixtureTx::Structure(relu).toStdString());
  EXPECT_EQ(Images(relu).size(), 1u);
}

// Separate from RtfDeLaSuite because this test has a single source, and a plain TEST_F has no
// parameter for GetParam() to return.
class RtfImbriqueDeLaSuite : public EnvironnementTest {
 protected:
  QTemporaryDir m_dossier;
};

// A three-row table held in the first cell of a quote's second row, one of
// its cells empty. The suite states the outer row's boundaries again after
// the held table and ends that row with one cell more than it defines:
// neither adds a column.
TEST_F(RtfImbriqueDeLaSuite, UneTableTenueEnTroisLignesGardeSaForme) {
  DocumentTx document;
  QByteArray rtf;
  ASSERT_NO_FATAL_FAILURE(ConvertirPuisLire(QStringLiteral("devis-imbrique.html"), m_dossier, document, &rtf));
  // Positions are row,column from 0, and a held table is indented under its cell. The empty cell
  // at 2,1 must still be listed, so its line ends with a space after the colon.
  const QString attendue = QStringLiteral(
      "table 2x3\n"
      " 0,0 1x1: Désignation\n"
      " 0,1 1x1: Qté\n"
      " 0,2 1x1: Prix € HT\n"
      " 1,0 1x1: Options :\n"
      "    table 3x2\n"
      "     0,0 1x1: l'été\n"
      "     0,1 1x1: Hélène\n"
      "     1,0 1x1: Zoé\n"
      "     1,1 1x1: « Œuvre » 100 %\n"
      "     2,0 1x1: d'Île\n"
      "     2,1 1x1: \n"
      " 1,1 1x1: 2\n"
      " 1,2 1x1: 3,00 €");
  EXPECT_EQ(FixtureTx::Formes(document).toStdString(), attendue.toStdString()) << rtf.toStdString();
  EXPECT_TRUE(document.Text().endsWith(QStringLiteral("Fin."))) << document.Text().toStdString();

  // Saved and read back, the same shape.
  DocumentTx relu;
  ASSERT_TRUE(relu.LoadFromMemory(*document.SaveToMemoryBuffer(Tx::FormatRtf), Tx::FormatRtf, false));
  EXPECT_EQ(FixtureTx::Formes(relu).toStdString(), attendue.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Sources, RtfDeLaSuite, ::testing::Values("facture.html", "facture.odt", "facture.docx"),
                         [](const auto& info) {
                           // Test names cannot contain a dot, so the part after it is used:
                           // "facture.docx" gives "docx".
                           return std::string(info.param).substr(std::string(info.param).find('.') + 1);
                         });

}  // namespace
