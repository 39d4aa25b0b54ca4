// The template editor window with its own word-processor frame: the import
// and export of the Fichier menu, the merge-field button, the tool bar and
// saving a word-processor template into the store.

#include "EnvironnementTest.h"
#include "Frappe.h"
#include "FauxHoteEditeurHtml.h"
#include "FixtureTx.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "templates/CadreTraitementTexte.h"
#include "templates/EditeurModeles.h"
#include "templates/FormNewModeles.h"
#include "templates/ModelesManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Fixture for the template window while its word-processor frame is shown. A test starts with a
// new base and an active window. SetUp does the preparation with ASSERTs, so a step that fails
// there keeps the test body from running on a half-built window.
class FenetreModelesTx : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    auto h = std::make_unique<FauxHoteEditeurHtml>();
    // The raw pointer has to be taken before the move, because h is empty afterwards. The window
    // receives the ownership; hote merely observes.
    hote = h.get();
    fenetre = std::make_unique<FormNewModeles>(std::move(h));
    fenetre->show();
    fenetre->activateWindow();
    // Focus and typed keys depend on the window being active, so SetUp waits for the activation
    // instead of assuming that it follows show() at once.
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    auto* option = fenetre->findChild<QAbstractButton*>(QStringLiteral("TypesDeModeles_1"));
    ASSERT_NE(option, nullptr);
    option->click();
    // The click has to have switched the editor, since Cadre() and Tx() work on the word-processor
    // frame.
    ASSERT_EQ(fenetre->TypeEditeur(), TypesEditeur::TraitementTexte);
  }
  void TearDown() override {
    // The window is destroyed while the environment still exists. Left to the fixture's
    // destructor, it would outlive EnvironnementTest::TearDown().
    fenetre.reset();
    EnvironnementTest::TearDown();
  }

  // The frame is looked up through fenetre on each call, so the helpers follow when a test
  // replaces the window. A reference kept from before the replacement would dangle.
  CadreTraitementTexte& Cadre() { return fenetre->TraitementTexte(); }
  DocumentTx& Tx() { return Cadre().Document(); }
  // "Ouvrir un fichier..." of the Fichier menu, the dialog answering `choisi`.
  void Importer(const QString& choisi) {
    // The file dialog is replaced by a function that answers at once. It captures the path by
    // value, because it stays installed after Importer returns.
    Cadre().Operations().ChoisirFichier = [choisi] { return std::optional<QString>(choisi); };
    fenetre->MenuDe(QStringLiteral("Fichier"))->findChild<QAction*>(QStringLiteral("mImport"))->trigger();
  }
  QAction* BoutonBarre(const char* cle) {
    return fenetre->findChild<QToolBar*>(QStringLiteral("TbTX"))->findChild<QAction*>(QString::fromLatin1(cle));
  }

  FauxHoteEditeurHtml* hote = nullptr;
  std::unique_ptr<FormNewModeles> fenetre;
};

TEST_F(FenetreModelesTx, ImportDuMenuFichier) {
  // This text is the witness: a refused import has to leave the document as it was.
  Tx().SetText(QStringLiteral("gardé"));
  Importer(Racine() + QStringLiteral("/photo.png"));
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Type de fichier inconnu.")});
  EXPECT_EQ(Tx().Text(), QStringLiteral("gardé"));

  DocumentTx source;
  FixtureTx::Remplir(source);
  // The name mixes a blank, an accent and an apostrophe to try the path handling along with the
  // import.
  const QString fichier = Racine() + QStringLiteral("/Modèle d'été.rtf");
  ASSERT_NE(source.Save(fichier, Tx::FormatRtf), 0);
  // The path arrives between double quotes, and the import has to find the file all the same.
  Importer(QLatin1Char('"') + fichier + QLatin1Char('"'));
  // The count of one is the refusal of photo.png above; the second import adds no message.
  EXPECT_EQ(reponses->Textes().size(), 1);
  // Converted to std::string so that a failure prints readable text.
  EXPECT_EQ(FixtureTx::Structure(Tx()).toStdString(), FixtureTx::Structure(source).toStdString());
  // What the window saves is what was imported.
  const auto attendu = source.SaveToMemoryBuffer(Tx::FormatRtf, false);
  // Checked first, because the optional is dereferenced in the comparison that follows.
  ASSERT_TRUE(attendu.has_value());
  EXPECT_EQ(fenetre->Surface().TxGetTx(), QString::fromUtf8(*attendu));
}

TEST_F(FenetreModelesTx, ExportPuisImportRendLeMemeDocument) {
  FixtureTx::DefinirDossierDocuments(Racine(), Racine() + QStringLiteral("/Documents"));
  FixtureTx::Remplir(Tx());
  // The structure is recorded before the export, as the document is cleared further down.
  const QString avant = FixtureTx::Structure(Tx());
  Cadre().Operations().ExporterModele();
  EXPECT_TRUE(reponses->Questions().isEmpty());
  // Once the document is empty, whatever is found after the import can only have come from the
  // exported file.
  fenetre->TxClearTX();
  ASSERT_EQ(Tx().Text(), QString());
  Importer(Racine() + QStringLiteral("/Documents/ModeleExport.qrvtx"));
  EXPECT_TRUE(reponses->Questions().isEmpty());
  EXPECT_EQ(FixtureTx::Structure(Tx()).toStdString(), avant.toStdString());
}

TEST_F(FenetreModelesTx, UnClicSurUnChampLeSelectionneEtLeBoutonLeSupprime) {
  Tx().SetText(QStringLiteral("Cher "));
  // Position 5 is the end of "Cher ", so the field goes in after the blank. The insertion lowers
  // the name, puts it in brackets and adds a blank of its own.
  Tx().SetSelStart(5);
  Cadre().Operations().TxInsererVariable(QStringLiteral("Prénom"));
  ASSERT_EQ(Tx().Text(), QStringLiteral("Cher [prénom] "));
  auto* bouton = fenetre->findChild<QToolButton*>(QStringLiteral("DeleteFieldBtn"));
  ASSERT_NE(bouton, nullptr);
  EXPECT_FALSE(bouton->isVisible());

  EditeurTx& texte = Cadre().MyTX();
  QTextCursor dans(texte.document());
  // The field "[prénom]" covers positions 5 to 12, so 8 falls inside it, just before the "é". The
  // click then has to select the whole field and not merely place the caret.
  dans.setPosition(8);
  // cursorRect() gives viewport coordinates, which is why the click is sent to the viewport and
  // not to the editor.
  QTest::mouseClick(texte.viewport(), Qt::LeftButton, {}, texte.cursorRect(dans).center());
  EXPECT_EQ(Tx().SelText(), QStringLiteral("[prénom]"));
  ASSERT_TRUE(bouton->isVisible());
  EXPECT_TRUE(bouton->isEnabled());
  EXPECT_TRUE(fenetre->rect().contains(bouton->mapTo(fenetre.get(), QPoint(0, 0)))) << "inside the window";

  QTest::mouseClick(bouton, Qt::LeftButton);
  // The eight characters of the field go, but the blank typed before it and the one inserted after
  // it both stay, hence two blanks.
  EXPECT_EQ(Tx().Text(), QStringLiteral("Cher  "));
  EXPECT_FALSE(bouton->isVisible());
}

// The button belongs to the field clicked: another template loaded from
// the tree does not keep it.
TEST_F(FenetreModelesTx, LeBoutonDuChampNeRestePasSurLeModeleSuivant) {
  DocumentTx autre;
  autre.SetText(QStringLiteral("Relance d'été pour « Zoé »"));
  const auto rtf = autre.SaveToMemoryBuffer(Tx::FormatRtf, false);
  ASSERT_TRUE(rtf.has_value());
  ASSERT_TRUE(SaveModele(QStringLiteral("Relance d'été"), 4, QString(), QString::fromUtf8(*rtf)));
  // The window opened again reads the new row into its tree.
  fenetre.reset();
  // The first window is already gone here; assigning without the reset would build the second
  // while the first still existed. hote is not updated, so this test must not use it.
  fenetre = std::make_unique<FormNewModeles>(std::make_unique<FauxHoteEditeurHtml>());
  fenetre->show();
  fenetre->findChild<QAbstractButton*>(QStringLiteral("TypesDeModeles_1"))->click();
  QApplication::processEvents();

  // Same steps as in the test above, to have the button showing before the template changes.
  Tx().SetText(QStringLiteral("Cher "));
  Tx().SetSelStart(5);
  Cadre().Operations().TxInsererVariable(QStringLiteral("Prénom"));
  EditeurTx& texte = Cadre().MyTX();
  QTextCursor dans(texte.document());
  dans.setPosition(8);
  QTest::mouseClick(texte.viewport(), Qt::LeftButton, {}, texte.cursorRect(dans).center());
  auto* bouton = fenetre->findChild<QToolButton*>(QStringLiteral("DeleteFieldBtn"));
  ASSERT_TRUE(bouton->isVisible());

  auto* arbre = fenetre->findChild<QTreeWidget*>(QStringLiteral("ListeModeles"));
  QTreeWidgetItem* feuille = nullptr;
  // The template sits below a parent node, so the iterator walks the whole tree and not just its
  // top level.
  for (QTreeWidgetItemIterator it(arbre); *it; ++it)
    if ((*it)->text(0) == QStringLiteral("Relance d'été")) feuille = *it;
  ASSERT_NE(feuille, nullptr);
  // An item in a closed branch has no usable rectangle. The branch is opened and scrolled into
  // view before the click position is computed.
  feuille->parent()->setExpanded(true);
  arbre->scrollToItem(feuille);
  QApplication::processEvents();
  // The template shown was changed: the editor asks whether to keep it.
  reponses->Prevoir(Reponse::Non);
  // The answer is queued before this click because the question comes up while the click is being
  // handled.
  QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(feuille).center());
  QApplication::processEvents();
  ASSERT_EQ(Tx().Text(), QStringLiteral("Relance d'été pour « Zoé »"));
  EXPECT_FALSE(bouton->isVisible());
  EXPECT_FALSE(bouton->isEnabled());
}

// A variable double-clicked goes in at the caret, and the keys typed next
// go on into the text after it, not into the list.
TEST_F(FenetreModelesTx, ApresUneVariableLaSaisieContinueDansLeTexte) {
  auto* liste = fenetre->findChild<QListWidget*>(QStringLiteral("ListeVariables"));
  ASSERT_NE(liste, nullptr);
  QListWidgetItem* prenom = nullptr;
  // The loop stops at the first match, as prenom is then no longer null.
  for (int i = 0; i < liste->count() && !prenom; ++i)
    if (liste->item(i)->text().contains(QStringLiteral("#prenom#"))) prenom = liste->item(i);
  ASSERT_NE(prenom, nullptr);
  Cadre().MyTX().setFocus();
  Taper(&Cadre().MyTX(), QStringLiteral("Chère "));
  liste->scrollToItem(prenom);
  const QPoint point = liste->visualItemRect(prenom).center();
  // A plain click comes before the double click, as with a real mouse, so the list has had its
  // chance to take the focus.
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, point);
  QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, point);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  // The keys go to whichever widget has the focus, not to the editor by name. If the list had kept
  // it, "Zoé" would never reach the text.
  Taper(QApplication::focusWidget(), QStringLiteral("Zoé"));
  // The blank before "Zoé" was not typed; it comes with the inserted variable.
  EXPECT_EQ(Tx().Text(), QStringLiteral("Chère [prenom] Zoé"));
}

TEST_F(FenetreModelesTx, EtatsDeLaBarre) {
  // Nothing is selected and nothing has been typed yet, so these actions have nothing to work on.
  for (const char* cle : {"Cut", "Copy", "Delete", "Undo"}) EXPECT_FALSE(BoutonBarre(cle)->isEnabled()) << cle;
  EXPECT_TRUE(BoutonBarre("Find")->isEnabled());
  EXPECT_FALSE(BoutonBarre("Print")->isVisible());
  EXPECT_FALSE(BoutonBarre("PrintPreview")->isVisible());

  EditeurTx& texte = Cadre().MyTX();
  texte.setFocus();
  // Typing gives Undo a step to take back, and selecting the text gives Copy and Cut something to
  // act on.
  QTest::keyClicks(&texte, QStringLiteral("Zoe"));
  texte.selectAll();
  // Brings the bar up to date at once, so the checks do not depend on when it would refresh by
  // itself.
  Cadre().ActualiserBarreTx();
  EXPECT_TRUE(BoutonBarre("Undo")->isEnabled());
  EXPECT_TRUE(BoutonBarre("Copy")->isEnabled());
  EXPECT_TRUE(BoutonBarre("Cut")->isEnabled());
}

TEST_F(FenetreModelesTx, UnModeleTraitementTexteEstEnregistreEnRtf) {
  Tx().SetText(QStringLiteral("Lettre d'accueil : « bienvenue »"));
  fenetre->findChild<QLineEdit*>(QStringLiteral("Modele"))->setText(QStringLiteral("Accueil d'été"));
  fenetre->Valider();
  // The row is read straight from the base, so the check does not rely on the window's own idea of
  // what it saved.
  auto base = OuvrirBase();
  const ValeurLue lu = base->Valeur(QStringLiteral("SELECT Contenu FROM Modeles WHERE NomModele = ?"),
                                    {QStringLiteral("Accueil d'été")});
  ASSERT_TRUE(lu.Trouvee());
  EXPECT_TRUE(lu.valeur.toString().startsWith(QStringLiteral("{\\rtf1")));

  // Reloaded into the frame, the text comes back.
  fenetre->TxClearTX();
  // The stored string is fed back as it was read, into a frame that has just been cleared.
  ASSERT_TRUE(fenetre->TxloadTx(lu.valeur.toString()));
  EXPECT_EQ(Tx().Text(), QStringLiteral("Lettre d'accueil : « bienvenue »"));
}

TEST_F(FenetreModelesTx, UnModeleChargeNePeutPasRamenerLeTexteDuPrecedent) {
  DocumentTx source;
  source.SetText(QStringLiteral("Texte du modèle « B »"));
  const auto rtfB = source.SaveToMemoryBuffer(Tx::FormatRtf, false);
  ASSERT_TRUE(rtfB.has_value());
  ASSERT_TRUE(SaveModele(QStringLiteral("B d'été"), 4, QString(), QString::fromUtf8(*rtfB)));
  // Rereads the list in the open window, so that the row just saved appears in the tree without
  // building a new window.
  fenetre->Logique().ChargerListeModeles();

  EditeurTx& texte = Cadre().MyTX();
  texte.setFocus();
  // Real key strokes leave an undo step behind, and that step must not survive the loading of
  // template B.
  QTest::keyClicks(&texte, QStringLiteral("brouillon"));
  reponses->Prevoir(Reponse::Non);
  auto* arbre = fenetre->findChild<QTreeWidget*>(QStringLiteral("ListeModeles"));
  QTreeWidgetItem* noeud = nullptr;
  for (QTreeWidgetItemIterator it(arbre); *it; ++it)
    if ((*it)->text(0) == QStringLiteral("B d'été")) noeud = *it;
  ASSERT_NE(noeud, nullptr);
  // The signal is emitted directly, so the item need not be visible, unlike with a real mouse
  // click.
  Q_EMIT arbre->itemClicked(noeud, 0);
  ASSERT_EQ(Tx().Text(), QStringLiteral("Texte du modèle « B »"));
  EXPECT_FALSE(BoutonBarre("Undo")->isEnabled());
  BoutonBarre("Undo")->trigger();
  // Triggering a disabled action does nothing, so undo() is also called on the editor itself to
  // prove that its history is empty.
  texte.undo();
  EXPECT_EQ(Tx().Text(), QStringLiteral("Texte du modèle « B »"));
}

}  // namespace
