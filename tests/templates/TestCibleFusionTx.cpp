// The word-processor merge on real word-processor documents: fields in the
// body, headers and footers, and the PDF of a merged letter.


#include "ChampsEcritsTx.h"
#include "EnvironnementTest.h"
#include "FixtureTx.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/FusionDocuments.h"
#include "core/Horloge.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/ChampsFusionTx.h"
#include "templates/FenetresModeles.h"
#include "templates/CibleFusionTx.h"
#include "templates/TxMod.h"
#include "templates/VariablesFinance.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

void Ecrire(DocumentTx& d, const QString& texte) { EcrireAvecChamps(d, texte); }

// Reads one part and goes back to the main text, so that a later Text() on the same document reads
// the body. The check is an EXPECT because a fatal assertion cannot be used in a function that
// returns a value.
QString Texte(DocumentTx& d, int partie) {
  EXPECT_TRUE(d.HeaderFooterActivate(partie));
  const QString texte = d.Text();
  d.HeaderFooterActivate(Tx::PartiePrincipale);
  return texte;
}

class CibleFusionTxTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    // The date fields depend on the clock; fixed at this day, [datelong] gives "05 mars 2024".
    Horloge::Fixer(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    base = OuvrirBase();
    ASSERT_TRUE(base);
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Ville) VALUES (1, 'ACME', 'Paris')")));
    // The contact is tied to company 1 through NumSoc, which lets a merge given only the contact
    // reach the company's fields. The name is stored in lower case on purpose: the letters must
    // show "Dupont".
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (Num, NumSoc, Nom, Prenom) VALUES (7, 1, 'dupont', 'Jean')")));
  }
  std::shared_ptr<Base> base;
};

TEST_F(CibleFusionTxTest, UneLettreAvecEnTeteRemplitSonCorps) {
  DocumentTx lettre, brouillon;
  // Ecrire writes into the active part, so the header and the footer are each turned on and made
  // active before their text is written.
  lettre.HeaderFooter(Tx::Entete, true);
  lettre.HeaderFooter(Tx::PiedDePage, true);
  ASSERT_TRUE(lettre.HeaderFooterActivate(Tx::Entete));
  Ecrire(lettre, QStringLiteral("[raisonsociale] – [datelong]"));
  ASSERT_TRUE(lettre.HeaderFooterActivate(Tx::PiedDePage));
  Ecrire(lettre, QStringLiteral("Réf. [inconnu]"));
  ASSERT_TRUE(lettre.HeaderFooterActivate(Tx::PartiePrincipale));
  Ecrire(lettre, QStringLiteral("Cher [nom], à [ville]\n[fax]\nFin"));

  // No company is given (-1), only contact 7; "ACME" and "Paris" must come from the contact's
  // company.
  ModelBinder::LierModele(lettre, brouillon, -1, 7, 0);
  EXPECT_EQ(lettre.PartieActive(), Tx::PartiePrincipale);
  // Whether the emptied line goes is the clean-up's own business.
  EXPECT_TRUE(lettre.Text().startsWith(QStringLiteral("Cher Dupont, à Paris\n"))) << lettre.Text().toStdString();
  EXPECT_TRUE(lettre.Text().endsWith(QStringLiteral("\nFin")));
  EXPECT_FALSE(lettre.Text().contains(u'['));
  EXPECT_EQ(Texte(lettre, Tx::Entete), QStringLiteral("ACME – 05 mars 2024"));
  // A name the merge does not know is emptied like a field without a value, rather than left in
  // brackets.
  EXPECT_EQ(Texte(lettre, Tx::PiedDePage), QStringLiteral("Réf. "));
  for (const int partie : lettre.Parties()) {
    ASSERT_TRUE(lettre.HeaderFooterActivate(partie));
    EXPECT_TRUE(lettre.Champs().empty()) << partie;
  }
}

// As the campaigns do it: the stored RTF loaded, merged, saved again.
TEST_F(CibleFusionTxTest, ModeleStockeEnRtf) {
  DocumentTx modele;
  Ecrire(modele, QStringLiteral("Cher [titre] [nom], à [ville] [fax]"));
  const std::optional<QByteArray> rtf = modele.SaveToMemoryBuffer(Tx::FormatRtf);
  ASSERT_TRUE(rtf);
  DocumentTx lettre, brouillon;
  ASSERT_TRUE(lettre.LoadFromMemory(*rtf, Tx::FormatRtf, false));
  ModelBinder::LierModele(lettre, brouillon, -1, 7, 0);
  // The result is read back into a fresh document, so the check covers what was stored and not
  // just what is in memory.
  DocumentTx relue;
  ASSERT_TRUE(relue.LoadFromMemory(lettre.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray()), Tx::FormatRtf, false));
  // The contact has no stored title, and "M." is what the merge gives then. The last blank is the
  // one that stood before the empty [fax].
  EXPECT_EQ(relue.Text(), QStringLiteral("Cher M. Dupont, à Paris "));
  EXPECT_TRUE(relue.Champs().empty());
}

// The financial documents screen merges its RTF templates through the hook
// the template store installs when it registers.
TEST_F(CibleFusionTxTest, LaFusionRtfDesAutresEcrans) {
  DocumentTx modele;
  Ecrire(modele, QStringLiteral("Facture pour [raisonsociale] à [ville]"));
  const QString rtf = QString::fromUtf8(modele.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray()));
  // Another test of this program may have registered the store already.
  FusionDocuments::DefinirFusionRtf(nullptr);
  // Without a hook the RTF comes back unchanged.
  EXPECT_EQ(FusionDocuments::FusionnerRtf(rtf, 1, -1, 0), rtf) << "nothing merges before the store registers";
  EnregistrerFenetresModeles();
  DocumentTx relue;
  ASSERT_TRUE(relue.LoadFromMemory(FusionDocuments::FusionnerRtf(rtf, 1, -1, 0).toUtf8(), Tx::FormatRtf, false));
  EXPECT_EQ(relue.Text(), QStringLiteral("Facture pour ACME à Paris"));
  // Text that is not RTF also comes back as it was, even with the hook installed.
  EXPECT_EQ(FusionDocuments::FusionnerRtf(QStringLiteral("pas du RTF"), 1, -1, 0), QStringLiteral("pas du RTF"));
}

// Values of several lines (staff lists, the company block) become lines of
// the document, never a stray carriage return.
TEST_F(CibleFusionTxTest, ValeursSurPlusieursLignes) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Fonction) VALUES "
                                            "(1, 'Durand', 'Anne', 'PDG'), (1, 'Petit', 'Paul', 'Président')")));
  DocumentTx lettre, brouillon;
  // Nothing parts the field from "Fin" here, yet "Fin" ends up on its own line: the value closes
  // with a line break. Contact 7 has no function and so is not listed.
  Ecrire(lettre, QStringLiteral("Direction :\n[Direction]Fin"));
  ModelBinder::LierModele(lettre, brouillon, 1, 0, 0);
  EXPECT_EQ(lettre.Text(), QStringLiteral("Direction :\nAnne Durand\nPaul Petit\nFin"));
  // Line breaks inside the field's paragraph.
  EXPECT_EQ(lettre.Document()->blockCount(), 2);
}

TEST_F(CibleFusionTxTest, LesMotsDeLaRemisePartentDeToutesLesParties) {
  DocumentTx lettre, brouillon;
  lettre.HeaderFooter(Tx::PiedDePage, true);
  ASSERT_TRUE(lettre.HeaderFooterActivate(Tx::PiedDePage));
  Ecrire(lettre, QStringLiteral("Remise exceptionnelle : 0,00 %"));
  ASSERT_TRUE(lettre.HeaderFooterActivate(Tx::PartiePrincipale));
  Ecrire(lettre, QStringLiteral("Remise exceptionnelle [Remise] ; acompte 100 % ; [TVA1] %"));
  CibleFusionTx cible(lettre, brouillon);
  ModelBinder::RetirerMotsRemise(cible);
  // The rate is merged after the words are removed. "20,00 %" ends in "0,00 %", one of the texts
  // taken out, and was not yet in the letter when the removal ran.
  cible.MergeField(QStringLiteral("TVA1"), QStringLiteral("20,00"));
  // The phrase is replaced by one blank, which joins the blank already after it. The [Remise]
  // field and "100 %" are left alone.
  EXPECT_EQ(lettre.Text(), QStringLiteral("  [Remise] ; acompte 100 % ; 20,00 %"));
  // "Remise exceptionnelle" and "0,00 %" each become one blank, so two blanks stand on either side
  // of the colon.
  EXPECT_EQ(Texte(lettre, Tx::PiedDePage), QStringLiteral("  :  "));
}

// The two words split by the end of a paragraph, or of a line, go; the
// paragraphs stay as many as they were.
TEST_F(CibleFusionTxTest, LaRemiseCoupeeParUnRetourALaLignePart) {
  // Across a paragraph end the first word becomes a blank, the second becomes nothing, and the
  // blanks next to the break go with them: "Remise   \n  exceptionnelle ;" gives " \n ;". A line
  // separator is swallowed with the words, giving " .". Case does not matter, but a field between
  // the words keeps both.
  const struct {
    const char* texte;
    const char* attendu;
  } cas[] = {
      {"Total\nRemise\nexceptionnelle : [Remise]\nFin", "Total\n \n : [Remise]\nFin"},
      {"Remise   \n  exceptionnelle ; acompte 100 %", " \n ; acompte 100 %"},
      {"REMISE\nExceptionnelle", " \n"},
      {"Remise\u2028exceptionnelle.", " ."},
      {"Remise\n\nexceptionnelle", "Remise\n\nexceptionnelle"},  // an empty paragraph between: not the words
      {"Remise [Remise]\nexceptionnelle", "Remise [Remise]\nexceptionnelle"},
  };
  for (const auto& c : cas) {
    DocumentTx lettre, brouillon;
    Ecrire(lettre, QString::fromUtf8(c.texte));
    // Counted before the removal, because joining two paragraphs would change the layout even
    // where the text looks right.
    const int paragraphes = lettre.Document()->blockCount();
    CibleFusionTx cible(lettre, brouillon);
    ModelBinder::RetirerMotsRemise(cible);
    QString texte = lettre.Text();
    // Line separators and paragraph ends compare alike from here on; the block count tells them
    // apart.
    texte.replace(QChar::LineSeparator, u'\n');
    QString attendu = QString::fromUtf8(c.attendu);
    EXPECT_EQ(texte, attendu) << c.texte;
    EXPECT_EQ(lettre.Document()->blockCount(), paragraphes) << c.texte;
  }
}

TEST_F(CibleFusionTxTest, PdfDUneLettre) {
  DocumentTx lettre;
  lettre.HeaderFooter(Tx::EntetePremiere, true);
  lettre.HeaderFooter(Tx::Entete, true);
  ASSERT_TRUE(lettre.HeaderFooterActivate(Tx::EntetePremiere));
  lettre.SetText(QStringLiteral("PREMIÈRE"));
  ASSERT_TRUE(lettre.HeaderFooterActivate(Tx::Entete));
  lettre.SetText(QStringLiteral("SUITE"));
  ASSERT_TRUE(lettre.HeaderFooterActivate(Tx::PartiePrincipale));
  QStringList lignes;
  // Enough lines to run past the first page, since the running header is checked on page 2.
  for (int k = 1; k <= 150; ++k) lignes << QStringLiteral("Ligne %1 de la lettre").arg(k);
  lettre.SetText(lignes.join(u'\n'));
  const int pages = TxMod::CurrentPages(lettre);
  EXPECT_GE(pages, 2);
  const QString fichier = Dossier(QStringLiteral("pdf")) + QStringLiteral("/lettre.pdf");
  ASSERT_TRUE(TxMod::EcrirePdf(lettre, fichier));
  QProcess texte;
  // Only page 2 is extracted, and the final "-" sends its text to standard output.
  texte.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                             QStringLiteral("2"), fichier, QStringLiteral("-")});
  // This also fails when pdftotext cannot be started, so the tool has to be installed where the
  // tests run.
  ASSERT_TRUE(texte.waitForFinished(30000));
  const QString page2 = QString::fromUtf8(texte.readAllStandardOutput());
  EXPECT_TRUE(page2.contains(QStringLiteral("SUITE")));
  // The first-page header must give way to the running one from page 2 on.
  EXPECT_FALSE(page2.contains(QStringLiteral("PREMIÈRE")));
  // The target folder does not exist, and the export reports failure instead of creating it.
  EXPECT_FALSE(TxMod::EcrirePdf(lettre, Racine() + QStringLiteral("/absent/lettre.pdf")));
  // The screens save through TxEnregistrer with the stream format 12.
  const QString parFormat = Dossier(QStringLiteral("pdf")) + QStringLiteral("/format12.pdf");
  EXPECT_TRUE(TxMod::TxEnregistrer(lettre, parFormat, Tx::FormatPdf)) << "TxEnregistrer 12 must call TxMod::EcrirePdf";
  // The returned value alone would not show that anything was written.
  EXPECT_GT(QFileInfo(parFormat).size(), 0);
}

// The stored-format fixture: tables, a picture, a header and a first-page
// footer, a page break.
TEST_F(CibleFusionTxTest, PdfDuDocumentComplet) {
  DocumentTx document;
  FixtureTx::Remplir(document);
  const QString fichier = Dossier(QStringLiteral("pdf")) + QStringLiteral("/complet.pdf");
  ASSERT_TRUE(TxMod::EcrirePdf(document, fichier));
  // The page break of the fixture is enough to need a second page.
  EXPECT_GE(TxMod::CurrentPages(document), 2);
  QProcess images;
  // Lists the pictures embedded in the PDF, which the text of the pages would not reveal.
  images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), fichier});
  ASSERT_TRUE(images.waitForFinished(30000));
  // A header line, a rule, and one row per picture.
  EXPECT_GE(QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size(), 3);
}

}  // namespace
