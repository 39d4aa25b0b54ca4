/*
 * Checks the document on its own, with no editor attached: positions and selection, merge fields,
 * header and footer parts, and loading and saving in the native, RTF, HTML and plain text formats.
 * The tests build their own documents, by hand or from the shared fixture, and go through the
 * current selection, current field or active part, so the order of the calls within a test
 * matters. Round trips are compared by a description of the structure rather than by bytes.
 */
#include "FixtureTx.h"
#include "commun/EnvironnementTest.h"
#include "platform/traitementtexte/DocumentTx.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>

namespace {

class DocumentTxTest : public EnvironnementTest {};

TEST_F(DocumentTxTest, PositionsEtTexteConcordent) {
  DocumentTx d;
  FixtureTx::Remplir(d);
  const QString texte = d.Text();
  // Every position of the text is a caret position: a character found in
  // Text() is the one the caret selects there.
  for (const QString& mot : {QStringLiteral("souligné"), QStringLiteral("L2C2 é"), QStringLiteral("Page deux")}) {
    // The position found is fed straight back as a selection of the same length. If the two counts
    // differed by a single character somewhere before the word, SelText would return shifted text.
    const int position = d.Find(mot, 0, Qt::CaseSensitive);
    ASSERT_GE(position, 0);
    d.SetSelStart(position);
    d.SetSelLength(mot.size());
    EXPECT_EQ(d.SelText(), mot);
  }
  // The accented capital must fold too, not just the ASCII letters.
  EXPECT_EQ(d.Find(QStringLiteral("SOULIGNÉ"), 0, Qt::CaseInsensitive), d.Find(QStringLiteral("souligné"), 0));
  EXPECT_EQ(d.Find(QStringLiteral("absent"), 0), -1);
}

TEST_F(DocumentTxTest, ChampsPositionsUnIndexeesDebut) {
  DocumentTx d;
  d.SetText(QStringLiteral("ab"));
  d.SetSelStart(1);
  ASSERT_TRUE(d.FieldInsert(QStringLiteral("[nom]")));
  // An insertion makes the new field the current one, and 0 is kept for "no field", so a real id
  // differs from it.
  const int id = d.FieldCurrent();
  EXPECT_NE(id, 0);
  EXPECT_EQ(d.Text(), QStringLiteral("a[nom]b"));
  // Field bounds count from 1 and include both ends, while SetSelStart counts from 0: the caret at
  // 1 gives a field that starts at 2.
  EXPECT_EQ(d.FieldStart(), 2);  // the "[" is the 2nd character
  EXPECT_EQ(d.FieldEnd(), 6);    // the "]" the 6th
  EXPECT_EQ(d.FieldText(), QStringLiteral("[nom]"));
  // Inside a field nothing can be inserted.
  d.SetSelStart(3);
  EXPECT_FALSE(d.FieldInsert(QStringLiteral("[x]")));
  // Text set over the field keeps it a field; deleting without the text
  // leaves the text plain.
  d.SetFieldCurrent(id);
  ASSERT_TRUE(d.SetFieldText(QStringLiteral("Dupont")));
  EXPECT_EQ(d.FieldText(), QStringLiteral("Dupont"));
  // The argument says whether the text goes with the field. Afterwards no field is current, which
  // is why the same call fails further down.
  ASSERT_TRUE(d.FieldDelete(false));
  EXPECT_TRUE(d.Champs().empty());
  EXPECT_EQ(d.Text(), QStringLiteral("aDupontb"));
  EXPECT_FALSE(d.FieldDelete(false)) << "plus de champ courant";
}

// The second field in the text is created first, so ids and positions run in opposite orders and
// only a walk by position passes. FieldNext(0) asks for the first field, and 0 comes back after
// the last.
TEST_F(DocumentTxTest, FieldNextSuitLOrdreDesPositions) {
  DocumentTx d;
  d.SetText(QStringLiteral("  "));
  d.SetSelStart(2);
  d.FieldInsert(QStringLiteral("[b]"));
  const int b = d.FieldCurrent();
  d.SetSelStart(0);
  d.FieldInsert(QStringLiteral("[a]"));
  const int a = d.FieldCurrent();
  EXPECT_EQ(d.FieldNext(0), a);
  EXPECT_EQ(d.FieldNext(a), b);
  EXPECT_EQ(d.FieldNext(b), 0);
}

TEST_F(DocumentTxTest, PartiesActivablesSeulementQuandPresentes) {
  DocumentTx d;
  EXPECT_FALSE(d.HeaderFooterActivate(Tx::Entete));
  EXPECT_EQ(d.PartieActive(), Tx::PartiePrincipale);
  d.HeaderFooter(Tx::Entete, true);
  EXPECT_TRUE(d.HeaderFooterActivate(Tx::Entete));
  d.SetText(QStringLiteral("en-tête"));
  d.HeaderFooterActivate(Tx::PartiePrincipale);
  // Text() reads the active part, so an empty main part shows that the header's text went to the
  // header alone.
  EXPECT_EQ(d.Text(), QString());
  d.ResetContents();
  EXPECT_EQ(d.Parties(), std::vector<int>{Tx::PartiePrincipale});
}

TEST_F(DocumentTxTest, ModeleNatifAllerRetourEtAnciensFichiersRefuses) {
  QTemporaryDir dossier;
  DocumentTx d;
  FixtureTx::Remplir(d);
  const QString fichier = dossier.filePath(QStringLiteral("ModeleExport.qrvtx"));
  // Save returns 0 on failure, as the test on a missing folder shows.
  ASSERT_NE(d.Save(fichier, Tx::FormatNatif), 0);
  QFile lu(fichier);
  ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
  // The group marks the file as a native model. In RTF, \* lets a reader that does not know the
  // group skip it.
  EXPECT_TRUE(lu.readAll().contains("{\\*\\qrvtx1}"));
  DocumentTx relu;
  ASSERT_TRUE(relu.Load(fichier, Tx::FormatNatif));
  EXPECT_EQ(FixtureTx::Structure(d).toStdString(), FixtureTx::Structure(relu).toStdString());

  const QString ancien = dossier.filePath(QStringLiteral("ancien.tx"));
  QFile binaire(ancien);
  ASSERT_TRUE(binaire.open(QIODevice::WriteOnly));
  // The length is given because the bytes hold nulls, at which a plain C string would end after
  // four.
  binaire.write(QByteArray("\x01\x02TX\x00\x00", 6));
  binaire.close();
  // Set before the load that must fail, to prove that a refused file leaves the document as it
  // was.
  relu.SetText(QStringLiteral("gardé"));
  EXPECT_FALSE(relu.Load(ancien, Tx::FormatNatif));
  EXPECT_FALSE(relu.DerniereErreur().isEmpty());
  EXPECT_EQ(relu.Text(), QStringLiteral("gardé"));
}

// A whole document loaded is where its history starts: an undo right after
// the load (a merged letter just shown) must not take the text away.
TEST_F(DocumentTxTest, UnDocumentChargeNAPasDHistoire) {
  DocumentTx modele;
  FixtureTx::Remplir(modele);
  const std::optional<QByteArray> rtf = modele.SaveToMemoryBuffer(Tx::FormatRtf);
  ASSERT_TRUE(rtf);
  DocumentTx d;
  // Gives the document a content and a past of its own, which the load must replace along with the
  // text.
  d.SetText(QStringLiteral("avant"));
  ASSERT_TRUE(d.LoadFromMemory(*rtf, Tx::FormatRtf, false));
  EXPECT_FALSE(d.Document()->isUndoAvailable());
  const QString charge = d.Text();
  d.Document()->undo();
  EXPECT_EQ(d.Text(), charge);
}

TEST_F(DocumentTxTest, TexteBrutUtf8SinonAnsi) {
  QTemporaryDir dossier;
  // The first case is valid UTF-8. In the second, the byte e9 is followed by a space instead of a
  // continuation byte, so the file cannot be UTF-8 and is read as Windows-1252, where 80 is the
  // euro sign.
  const struct {
    QByteArray octets;
    QString texte;
  } cas[] = {{"caf\xc3\xa9 l'\xc3\xa9t\xc3\xa9", QStringLiteral("café l'été")},
             {"caf\xe9 \x80", QStringLiteral("café €")}};
  for (const auto& c : cas) {
    const QString fichier = dossier.filePath(QStringLiteral("a.txt"));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.octets);
    // Closing flushes the bytes to the disk before the document opens the same file.
    f.close();
    DocumentTx d;
    ASSERT_TRUE(d.Load(fichier, Tx::FormatTexte));
    EXPECT_EQ(d.Text(), c.texte);
  }
}

TEST_F(DocumentTxTest, HtmlChargeEtRendu) {
  QTemporaryDir dossier;
  const QString image = dossier.filePath(QStringLiteral("logo.png"));
  QFile f(image);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(FixtureTx::Png(10, 10));
  f.close();
  DocumentTx d;
  // Must be set before the load, which is when pictures are taken in.
  d.txLoadImages = true;
  const QString html = QStringLiteral("<p>Bonjour <b>Zoé</b></p><div style=\"page-break-before: always\">suite</div>"
                                      "<img src=\"") + image + QStringLiteral("\">");
  ASSERT_TRUE(d.LoadFromMemory(html.toUtf8(), Tx::FormatHtml, false));
  EXPECT_TRUE(d.Text().startsWith(QStringLiteral("Bonjour Zoé\nsuite")));
  // The policy is a set of flags, so the one wanted is tested with a mask.
  EXPECT_TRUE(d.Document()->findBlockByNumber(1).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
  // The picture reaches the stored format with its bytes.
  const QByteArray rtf = *d.SaveToMemoryBuffer(Tx::FormatRtf);
  EXPECT_TRUE(rtf.contains("\\pngblip"));
  const QByteArray rendu = *d.SaveToMemoryBuffer(Tx::FormatHtml);
  EXPECT_TRUE(rendu.contains("Zoé"));
}

TEST_F(DocumentTxTest, ImagesDuWebPrechargeesEtDonnees) {
  const QByteArray png = FixtureTx::Png(12, 8);
  const QString html = QStringLiteral("<img src=\"https://images.exemple.fr/logo.png\">"
                                      "<img src=\"data:image/png;base64,") +
                       QString::fromLatin1(png.toBase64()) + QStringLiteral("\">");
  for (const bool charger : {false, true}) {
    DocumentTx d;
    d.txLoadImages = charger;
    // The bytes are filed under the exact address the img tag names. They are supplied in both
    // rounds, so the flag alone makes the difference: one picture without it, two with it.
    d.ImagesPrechargees.insert(QStringLiteral("https://images.exemple.fr/logo.png"), png);
    ASSERT_TRUE(d.LoadFromMemory(html.toUtf8(), Tx::FormatHtml, false));
    const QByteArray rtf = *d.SaveToMemoryBuffer(Tx::FormatRtf);
    // A data: picture is part of the text itself and always comes.
    EXPECT_EQ(rtf.count("\\pngblip"), charger ? 2 : 1) << charger;
  }
}

TEST_F(DocumentTxTest, EnregistrerDansUnDossierAbsentEchoue) {
  DocumentTx d;
  d.SetText(QStringLiteral("x"));
  EXPECT_EQ(d.Save(Racine() + QStringLiteral("/absent/doc.rtf"), Tx::FormatRtf), 0);
  EXPECT_FALSE(d.DerniereErreur().isEmpty());
}

TEST_F(DocumentTxTest, LignesEtTaillesDeSelection) {
  DocumentTx d;
  d.SetText(QStringLiteral("un\ndeux\ntrois"));
  EXPECT_EQ(d.GetLineFromChar(0), 0);
  EXPECT_EQ(d.GetLineFromChar(4), 1);
  EXPECT_EQ(d.GetCharFromLine(2), 8);
  EXPECT_EQ(d.GetCharFromLine(3), 13) << "after the last line: the end";
  d.SetSelStart(0);
  d.SetSelLength(2);
  d.SetFontSize(14);
  EXPECT_EQ(d.FontSize(), 14);
  // The start stays at 0, so four characters now cover "un", the break and the "d", which kept its
  // former size.
  d.SetSelLength(4);
  EXPECT_EQ(d.FontSize(), 0) << "mixed sizes";
}

}  // namespace
