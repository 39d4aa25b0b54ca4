/*
 * Exercises the layer that ties a word-processor document to its editor widget: opening and
 * exporting files, saving to and loading from a template, the button that follows a clicked field,
 * and the tool bar. The fixture shares one document between the editor and the object under test,
 * so a change made through any of them is seen by the others. Dialogs, the hourglass and the
 * saving of a template are callbacks that the tests replace. A click on a field takes two calls,
 * FieldClicked with the field's id and then Click, which places or hides the button.
 */
#include "FixtureTx.h"
#include "commun/EnvironnementTest.h"
#include "core/Logs.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "templates/ChampsFusionTx.h"
#include "templates/DocumentModeleTx.h"

#include <QFile>
#include <QTest>

namespace {

class DocumentModele : public EnvironnementTest {
 protected:
  // The editor gets a fixed size and the document before each test, since the button position and
  // the typed keys depend on both.
  void SetUp() override {
    EnvironnementTest::SetUp();
    editeur.resize(600, 400);
    editeur.Attacher(&tx);
  }
  DocumentTx tx;
  EditeurTx editeur;
  // Declared last because it is built on the two members above, and so it is destroyed before
  // them.
  DocumentModeleTx modele{tx, editeur};
};

TEST_F(DocumentModele, ImportSelonLeNomDuFichier) {
  tx.SetText(QStringLiteral("gardé"));
  // Unknown kind: a message, the document kept.
  modele.OuvrirFichier(Racine() + QStringLiteral("/photo.png"));
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Type de fichier inconnu.")});
  EXPECT_EQ(tx.Text(), QStringLiteral("gardé"));

  // A cancelled dialog: nothing.
  modele.ChoisirFichier = [] { return std::optional<QString>(); };
  // An empty path means asking ChoisirFichier, and an empty optional from it means the user
  // cancelled. The message count stays at 1, the one from the unknown file type.
  modele.OuvrirFichier(QString());
  EXPECT_EQ(reponses->Textes().size(), 1);

  // A name between double quotes, chosen in the dialog.
  DocumentTx source;
  FixtureTx::Remplir(source);
  const QString fichier = Racine() + QStringLiteral("/Modèle d'été.rtf");
  // Save returns 0 on failure, so this guards the rest of the test against a missing source file.
  ASSERT_NE(source.Save(fichier, Tx::FormatRtf), 0);
  modele.ChoisirFichier = [fichier] { return std::optional<QString>(QLatin1Char('"') + fichier + QLatin1Char('"')); };
  QList<bool> sablier;
  modele.Sablier = [&sablier](bool on) { sablier << on; };
  modele.OuvrirFichier(QString());
  EXPECT_EQ(FixtureTx::Structure(tx).toStdString(), FixtureTx::Structure(source).toStdString());
  // Exactly one switch on and one off for a successful opening; the check further down shows that
  // a failed one ends with the hourglass off too.
  EXPECT_EQ(sablier, (QList<bool>{true, false}));

  // A file that cannot be read: logged, the message with the reason.
  modele.OuvrirFichier(Racine() + QStringLiteral("/absent.docx"));
  ASSERT_EQ(reponses->Textes().size(), 2);
  EXPECT_TRUE(reponses->Textes().last().startsWith(QStringLiteral("Erreur lors de l'ouverture du fichier.\r\n")));
  EXPECT_EQ(sablier.last(), false);
}

TEST_F(DocumentModele, ExportPuisImportRendLeMemeDocument) {
  // Sends the user's documents folder under the test root, where the export is then expected.
  FixtureTx::DefinirDossierDocuments(Racine(), Racine() + QStringLiteral("/Documents"));

  FixtureTx::Remplir(tx);
  const QString avant = FixtureTx::Structure(tx);
  modele.ExporterModele();
  EXPECT_TRUE(reponses->Questions().isEmpty());
  // Emptied so that the equality below can only come from the exported file.
  tx.ResetContents();
  modele.OuvrirFichier(Racine() + QStringLiteral("/Documents/ModeleExport.qrvtx"));
  EXPECT_EQ(FixtureTx::Structure(tx).toStdString(), avant.toStdString());
}

// The callback must receive the same RTF that TxGetTx returns, and saving this way asks no
// question.
TEST_F(DocumentModele, SauverDansLeModeleRecharge) {
  FixtureTx::Remplir(tx);
  QString enregistre;
  modele.EnregistrerDansModele = [&enregistre](const QString& rtf) { enregistre = rtf; };
  modele.TxSauverModele();
  EXPECT_TRUE(enregistre.startsWith(QStringLiteral("{\\rtf1")));
  EXPECT_EQ(enregistre, modele.TxGetTx().value());
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(DocumentModele, ChargerEtLireEnRtfEtHtml) {
  // Text that is not RTF is refused with false, without an exception or a question.
  EXPECT_FALSE(modele.TxloadTx(QStringLiteral("pas du rtf")));
  EXPECT_TRUE(modele.TxLoadHTML(QStringLiteral("<p>Bonjour <b>Zoé</b></p>")));
  EXPECT_TRUE(tx.txLoadImages);
  EXPECT_TRUE(modele.TxGetHtml().value().contains(QStringLiteral("Zoé")));
  // The RTF is taken before the clearing, so the reload has to restore the text from that string
  // alone.
  const QString rtf = modele.TxGetTx().value();
  modele.TxClearTX();
  EXPECT_EQ(tx.Text(), QString());
  EXPECT_TRUE(modele.TxloadTx(rtf));
  EXPECT_EQ(tx.Text(), QStringLiteral("Bonjour Zoé"));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(DocumentModele, PageParDefaut) {
  // A wrong width first, so that the expected value proves a real reset.
  tx.PageWidth = 1000;
  modele.TxMisePageDefaut();
  EXPECT_EQ(tx.PageHeight, 16837);
  EXPECT_EQ(tx.PageWidth, 11906);
  EXPECT_DOUBLE_EQ(tx.PageMarginT, 850.5);
  EXPECT_DOUBLE_EQ(tx.PageMarginL, 850.5);
}

TEST_F(DocumentModele, ClicSurUnChampPuisSuppression) {
  tx.SetText(QStringLiteral("Bonjour "));
  // Position 8 is the end of "Bonjour ". The inserted field is lower-cased and followed by a
  // blank, which gives "Bonjour [nom] ".
  tx.SetSelStart(8);
  modele.TxInsererVariable(QStringLiteral("Nom"));
  EXPECT_EQ(tx.Text(), QStringLiteral("Bonjour [nom] "));
  const int champ = tx.Champs().front().id;

  modele.FieldClicked(champ);
  modele.Click();
  EXPECT_EQ(tx.SelText(), QStringLiteral("[nom]"));
  EXPECT_TRUE(modele.Bouton().visible);
  EXPECT_TRUE(modele.Bouton().actif);
  EXPECT_LT(modele.Bouton().haut, 0) << "above the first line";

  modele.TxSupprimerChampCourant();
  // Two blanks remain: the one typed before the field and the one added after it.
  EXPECT_EQ(tx.Text(), QStringLiteral("Bonjour  "));
  EXPECT_FALSE(modele.Bouton().visible);
  // A later click in the text leaves the button hidden.
  tx.SetSelStart(2);
  modele.Click();
  EXPECT_FALSE(modele.Bouton().visible);
}

TEST_F(DocumentModele, CliquerAilleursRangeLeBouton) {
  tx.SetText(QStringLiteral("abc "));
  tx.SetSelStart(4);
  modele.TxInsererVariable(QStringLiteral("ville"));
  modele.FieldClicked(tx.Champs().front().id);
  modele.Click();
  ASSERT_TRUE(modele.Bouton().visible);
  tx.SetSelStart(1);
  // A Click with no FieldClicked before it counts as a click in the text: the button is hidden,
  // its position returns to 0 and no field is current.
  modele.Click();
  EXPECT_FALSE(modele.Bouton().visible);
  EXPECT_EQ(tx.FieldCurrent(), 0);
  EXPECT_EQ(modele.Bouton().haut, 0);
}

TEST_F(DocumentModele, BarreSelonLEtatDuDocument) {
  modele.ActualiserBarreTx();
  // Held by reference, so the second refresh below shows through the same variable. A key that is
  // absent makes at() throw and the test fail.
  const auto& barre = modele.BoutonsBarre();
  EXPECT_FALSE(barre.at(QStringLiteral("Cut")));
  EXPECT_FALSE(barre.at(QStringLiteral("Copy")));
  EXPECT_FALSE(barre.at(QStringLiteral("Delete")));
  EXPECT_FALSE(barre.at(QStringLiteral("Undo")));
  EXPECT_TRUE(barre.at(QStringLiteral("Find")));
  EXPECT_TRUE(barre.at(QStringLiteral("Print"))) << "untouched";
  // Typing gives something to undo and selecting all gives something to copy; the entries change
  // only after the refresh is called again.
  QTest::keyClicks(&editeur, QStringLiteral("abc"));
  editeur.selectAll();
  modele.ActualiserBarreTx();
  EXPECT_TRUE(barre.at(QStringLiteral("Copy")));
  EXPECT_TRUE(barre.at(QStringLiteral("Undo")));
}

// The toggle returns the new state, and the control characters of the editor follow it in both
// directions.
TEST_F(DocumentModele, MarquesDeMiseEnForme) {
  EXPECT_TRUE(modele.BasculerMarques());
  EXPECT_EQ(editeur.PermanentControlChars(), 1023);
  EXPECT_FALSE(modele.BasculerMarques());
  EXPECT_EQ(editeur.PermanentControlChars(), 16);
}

}  // namespace
