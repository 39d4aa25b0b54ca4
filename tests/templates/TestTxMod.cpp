/*
 * Checks the word processor helpers: the format code read from a file name, the floor at zero,
 * saving, the documents folder and text replacement. The format codes tie the tests together,
 * since the 3 and 13 expected from a name are the values then handed to TxEnregistrer and Load.
 * Documents are real DocumentTx objects, written under the test's own root folder.
 */
#include "FixtureTx.h"
#include "commun/EnvironnementTest.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/TxMod.h"


using namespace TxMod;

namespace {

class TxModTest : public EnvironnementTest {};

TEST_F(TxModTest, FormatSelonLaFinDuNom) {
  // Only the end of the name counts, in either case and without needing a dot: "FOODOCX" gives 13
  // and "QRVTX" gives 3. Names that are unknown, empty or shorter than an ending give 0.
  const std::pair<const char*, int> cas[] = {
      {"lettre.docx", 13}, {"X.DOCX", 13},      {"FOODOCX", 13},     {"ancien.doc", 9},   {"page.htm", 4},
      {"page.html", 4},    {"page.xhtml", 4},   {"m.tx", 3},         {"m.txw", 3},        {"m.TXM", 3},
      {"ModeleExport.qrvtx", 3}, {"QRVTX", 3},  {"notes.txt", 1},    {"devis.pdf", 12},   {"doc.rtf", 5},
      {"photo.png", 0},    {"sansextension", 0}, {"", 0},            {"x", 0},
  };
  for (const auto& [nom, code] : cas) EXPECT_EQ(getformatfromextension(QString::fromLatin1(nom)), code) << nom;
}

TEST_F(TxModTest, RendrePositif) {
  EXPECT_EQ(RendrePositif(-5), 0);
  EXPECT_EQ(RendrePositif(0), 0);
  EXPECT_EQ(RendrePositif(7), 7);
}

TEST_F(TxModTest, EnregistrerDansUnDossierAbsentRendFaux) {
  DocumentTx d;
  d.SetText(QStringLiteral("x"));
  // A missing folder is reported by the return value alone, with no message to the user; the same
  // save into an existing folder succeeds.
  EXPECT_FALSE(TxEnregistrer(d, Racine() + QStringLiteral("/absent/a.qrvtx"), 3));
  EXPECT_TRUE(TxEnregistrer(d, Racine() + QStringLiteral("/a.qrvtx"), 3));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(TxModTest, EnregistrerEnDocxPasseParLaSuiteBureautique) {
  DocumentTx d;
  d.SetText(QStringLiteral("Bonjour Zoé"));
  const QString fichier = Racine() + QStringLiteral("/lettre.docx");
  ASSERT_TRUE(TxEnregistrer(d, fichier, 13)) << d.DerniereErreur().toStdString();
  DocumentTx relu;
  ASSERT_TRUE(relu.Load(fichier, 13)) << relu.DerniereErreur().toStdString();
  EXPECT_TRUE(relu.Text().contains(QStringLiteral("Bonjour Zoé")));
}

TEST_F(TxModTest, DossierDesDocuments) {
  // The folder is set first so that the answer for 5 doesn't depend on the machine. An unknown
  // number gives an empty string.
  FixtureTx::DefinirDossierDocuments(Racine(), Racine() + QStringLiteral("/Mes documents"));
  EXPECT_EQ(GetSpecialFolder(5), Racine() + QStringLiteral("/Mes documents"));
  EXPECT_EQ(GetSpecialFolder(12345), QString());
}

TEST_F(TxModTest, RemplacerDansRichTextSeTermine) {
  struct Cas {
    QString texte, cherche, remplace, attendu;
  };
  // The search ignores case, so "#x#" also takes "#X#". Text just inserted is not searched again:
  // "aaa" with a replaced by aa stops at six letters, where a search restarted from the beginning
  // would never end.
  const Cas cas[] = {
      {QStringLiteral("a#x#b#X#c"), QStringLiteral("#x#"), QStringLiteral(" "), QStringLiteral("a b c")},
      {QStringLiteral("nom nom"), QStringLiteral("nom"), QStringLiteral("prénom"), QStringLiteral("prénom prénom")},
      {QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa"), QStringLiteral("aaaaaa")},
      {QStringLiteral("rien"), QStringLiteral("x"), QString(), QStringLiteral("rien")},
  };
  for (const Cas& c : cas) {
    DocumentTx d;
    d.SetText(c.texte);
    RemplacerDansRichText(d, c.cherche, c.remplace);
    EXPECT_EQ(d.Text(), c.attendu) << c.texte.toStdString();
  }
}

}  // namespace
