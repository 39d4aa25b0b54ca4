// Conversions, cancellation and deletion of financial documents, on a real
// database file.

#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "sales/DocumentFinance.h"
#include "sales/FenetresVentes.h"
#include "sales/FormDetailFinance.h"
#include "sales/NomsVentes.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks how a quote becomes an invoice, an invoice a credit note, and when a document may be
// cancelled or deleted. Every test starts from quote 12 and paid invoice 430, which holds number
// 41; it loads one into an EtatFinance or fills a state by hand, calls DocumentFinance, then reads
// the Finance rows back. Questions go to a scripted responder, whose answers must be queued before
// the call that asks. The later tests drive the same operations through the editor window and its
// menu.
const QDate kAujourdhui(2026, 12, 19);

class ConversionsTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    // The clock is fixed on the same day that the tests pass to the conversions, so code reading
    // either one gets the same date.
    Horloge::Fixer(QDateTime(kAujourdhui, QTime(10, 0)));
    repondeur = RepondeurScripte::Installer();
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (7, 'ACME'), (125, 'Bêta')")));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Finance (Num, NumSoc, TypeDocument, DateCreation, Article1, Quantite1, Montant1, TVA1, TotalTTC, "
        "Devise, Utilisateur) VALUES (12, 7, 'Devis', '2026-03-05 00:00:00', 'Conseil', 1, 100, 20, 120, 'USD', 'jdupont')")));
    // This row has both the highest Num, 430, and the highest invoice number, 41. The tests depend
    // on it: an unchanged maximum of 430 means nothing was inserted, and the next number given
    // must be 42.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Finance (Num, NumSoc, TypeDocument, DateCreation, Article1, Quantite1, Montant1, TVA1, TotalTTC, "
        "Numero, MontantRegle, DateReglement, ModeReglement, Etat) VALUES (430, 125, 'Facture', '2026-02-01 00:00:00', "
        "'Audit', 2, 50, 20, 120, 41, 120, '2026-02-10 00:00:00', 'Virement', 'Réglé')")));
  }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. When the
  // document is not found, the test is marked as failed but continues with the state as it stands.
  EtatFinance Charge(qint64 num) {
    EtatFinance etat;
    EXPECT_TRUE(DocumentFinance::Charger(etat, num).trouve);
    return etat;
  }
  // A column name cannot be a bound parameter, so it is put into the text, while the row number is
  // bound. Asking for Num itself tells whether the row exists, since the value is not valid once
  // the row has been deleted.
  QVariant Colonne(const QString& colonne, qint64 num) {
    return base->Valeur(QStringLiteral("SELECT %1 FROM Finance WHERE Num = ?").arg(colonne), {num}).valeur;
  }
  // Finds the row just created by its highest Num, which works because new documents are numbered
  // above the fixture's 430.
  qint64 Dernier() { return base->Valeur(QStringLiteral("SELECT max(Num) FROM Finance")).valeur.toLongLong(); }

  std::shared_ptr<Base> base;
  std::shared_ptr<RepondeurScripte> repondeur;
};

TEST_F(ConversionsTest, DevisDevientFactureNumeroteeEtAccepte) {
  EtatFinance etat = Charge(12);
  ASSERT_TRUE(DocumentFinance::CreerFacture(etat, kAujourdhui));
  const qint64 facture = Dernier();
  EXPECT_NE(facture, 12);
  EXPECT_EQ(Colonne(QStringLiteral("TypeDocument"), facture).toString(), QStringLiteral("Facture"));
  // Invoice 430 holds 41, so the new one takes 42. This is the legal sequence number, distinct
  // from the row key Num.
  EXPECT_EQ(Colonne(QStringLiteral("Numero"), facture).toLongLong(), 42);
  EXPECT_EQ(Colonne(QStringLiteral("DateCreation"), facture).toString(), QStringLiteral("2026-12-19 00:00:00"));
  // The state is not carried over to the invoice, unlike the currency, and only the quote it came
  // from is marked as accepted.
  EXPECT_TRUE(Colonne(QStringLiteral("Etat"), facture).toString().isEmpty());
  EXPECT_EQ(Colonne(QStringLiteral("Devise"), facture).toString(), QStringLiteral("USD"));
  EXPECT_EQ(Colonne(QStringLiteral("Etat"), 12).toString(), QStringLiteral("Accepté"));
}

TEST_F(ConversionsTest, SauvegardeRefuseeLaisseLaSourceIntacte) {
  EtatFinance etat = Charge(12);
  // Without a first item the document cannot be saved. The quote must be marked only after the
  // invoice is stored, or a failed conversion would leave an accepted quote with no invoice.
  etat.Definir(QStringLiteral("Article1"), QString());
  EXPECT_FALSE(DocumentFinance::CreerFacture(etat, kAujourdhui));
  EXPECT_TRUE(Colonne(QStringLiteral("Etat"), 12).isNull());
  EXPECT_EQ(Dernier(), 430);
}

TEST_F(ConversionsTest, DocumentJamaisEnregistreConvertiSansMarque) {
  EtatFinance etat;
  etat.Definir(QStringLiteral("TypeDocument"), QStringLiteral("Devis"));
  etat.Definir(QStringLiteral("Soc"), QStringLiteral("ACME"));
  etat.Definir(QStringLiteral("Article1"), QStringLiteral("Conseil"));
  ASSERT_TRUE(DocumentFinance::CreerFacture(etat, kAujourdhui));
  EXPECT_EQ(Colonne(QStringLiteral("TypeDocument"), Dernier()).toString(), QStringLiteral("Facture"));
  // The hand-filled state has no row of its own to mark. Quote 12 has the same company and item,
  // so this also shows that no source is guessed from the contents.
  EXPECT_TRUE(Colonne(QStringLiteral("Etat"), 12).isNull());
}

TEST_F(ConversionsTest, AvoirDeLaFacture) {
  EtatFinance etat = Charge(430);
  ASSERT_TRUE(DocumentFinance::CreerAvoir(etat, kAujourdhui));
  const qint64 avoir = Dernier();
  EXPECT_EQ(Colonne(QStringLiteral("TypeDocument"), avoir).toString(), QStringLiteral("Avoir"));
  // The reference joins the company number and the invoice's row key, 125 and 430, and not its
  // invoice number 41.
  EXPECT_EQ(Colonne(QStringLiteral("Conditions"), avoir).toString(), QStringLiteral("Avoir relatif à facture 125-430"));
  // Numbered in the invoices' sequence: the invoice holds 41, the next number.
  EXPECT_EQ(Colonne(QStringLiteral("Numero"), avoir).toLongLong(), 42);
  // The amounts are copied with their sign: the credit note for 120 stores 120, not -120, so only
  // the document type tells it from an invoice.
  EXPECT_DOUBLE_EQ(Colonne(QStringLiteral("TotalTTC"), avoir).toDouble(), 120.0);
  EXPECT_DOUBLE_EQ(Colonne(QStringLiteral("MontantRegle"), avoir).toDouble(), 120.0);
  EXPECT_EQ(Colonne(QStringLiteral("ModeReglement"), avoir).toString(), QStringLiteral("Virement"));
  EXPECT_EQ(Colonne(QStringLiteral("NumSoc"), avoir).toLongLong(), 125);
  EXPECT_EQ(Colonne(QStringLiteral("Etat"), 430).toString(), QStringLiteral("Réglé"));
}

// A credit note, once made, is numbered and kept: deleting it is refused
// like the deletion of its invoice, and the next invoice follows its number.
TEST_F(ConversionsTest, LAvoirNumeroteNEstPasSupprime) {
  EtatFinance etat = Charge(430);
  ASSERT_TRUE(DocumentFinance::CreerAvoir(etat, kAujourdhui));
  const qint64 avoir = Dernier();
  ASSERT_EQ(Colonne(QStringLiteral("Numero"), avoir).toLongLong(), 42);
  // The credit note is loaded again from the database, because its number was given during the
  // save and the refusal depends on it.
  EXPECT_EQ(DocumentFinance::SupprimerElement(Charge(avoir)), DocumentFinance::Suppression::RefuseeNumerotee);
  EXPECT_TRUE(Colonne(QStringLiteral("Num"), avoir).isValid());
  EXPECT_EQ(repondeur->Textes().last(),
            QStringLiteral("Une facture ou un avoir numéroté ne peut pas être supprimé : établissez un avoir pour l'annuler."));
  EtatFinance facture = Charge(12);
  ASSERT_TRUE(DocumentFinance::CreerFacture(facture, kAujourdhui));
  // 42 went to the credit note, so the invoice takes 43: both types draw on one sequence.
  EXPECT_EQ(Colonne(QStringLiteral("Numero"), Dernier()).toLongLong(), 43);
  // A typed number already held by the credit note is refused for an invoice.
  EXPECT_FALSE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, Numero) VALUES (7, 'Facture', 42)")));
}

TEST_F(ConversionsTest, AnnulerUnNouveauDocumentLInsereAnnule) {
  EtatFinance etat;
  etat.Definir(QStringLiteral("TypeDocument"), QStringLiteral("Devis"));
  etat.Definir(QStringLiteral("Soc"), QStringLiteral("ACME"));
  etat.Definir(QStringLiteral("Article1"), QStringLiteral("Conseil"));
  // Cancelling a document that has no row yet has to store it first, so the cancelled document
  // leaves a trace.
  ASSERT_TRUE(DocumentFinance::AnnulerElement(etat));
  EXPECT_EQ(Colonne(QStringLiteral("Etat"), Dernier()).toString(), QStringLiteral("Annulée"));
}

TEST_F(ConversionsTest, SuppressionQuestionsEtReponses) {
  using DocumentFinance::Suppression;
  const QString refus = QStringLiteral(
      "Une facture ou un avoir numéroté ne peut pas être supprimé : établissez un avoir pour l'annuler.");
  // Each row gives the document to store, the answers to queue, the exact texts expected and the
  // outcome. An empty QVariant is stored as NULL, meaning no number, and an empty answer list goes
  // with the cases that show a message without asking anything.
  const struct {
    qint64 num;
    const char* type;
    QVariant numero;
    QList<int> reponses;
    QStringList textes;  // every question or message, in order
    Suppression issue;
  } cas[] = {
      {12, "Devis", QVariant(), {Reponse::Ok}, {"Confirmez-vous la suppression de cet élément financier ?"}, Suppression::Supprimee},
      {12, "Devis", QVariant(), {Reponse::Annuler}, {"Confirmez-vous la suppression de cet élément financier ?"}, Suppression::Abandonnee},
      // Numbered invoices and credit notes: refused before any question.
      {430, "Facture", 41, {}, {refus}, Suppression::RefuseeNumerotee},
      {431, "Avoir", 3, {}, {refus}, Suppression::RefuseeNumerotee},
      // An invoice without a number (a quick entry) is deleted as any document.
      {432, "Facture", QVariant(), {Reponse::Ok}, {"Confirmez-vous la suppression de cet élément financier ?"}, Suppression::Supprimee},
      // A pro-forma invoice holds no invoice number: the two questions.
      {433, "Facture pro format", 9, {Reponse::Non}, {"Confirmez-vous la suppression de la facture n°9 ?"}, Suppression::Abandonnee},
      {433, "Facture pro format", 9, {Reponse::Oui, Reponse::Ok},
       {"Confirmez-vous la suppression de la facture n°9 ?", "Confirmez-vous la suppression de cet élément financier ?"},
       Suppression::Supprimee},
  };
  for (const auto& c : cas) {
    // Keys 12 and 433 appear twice, and the earlier case may have deleted or kept the row, so it
    // is replaced to start each case from known contents.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT OR REPLACE INTO Finance (Num, NumSoc, TypeDocument, Numero, Article1) "
                                              "VALUES (?, 7, ?, ?, 'Conseil')"),
                               {c.num, QString::fromUtf8(c.type), c.numero}));
    // A new responder for each case, so that its texts and queued answers do not mix with those of
    // the case before. The answers are queued before the deletion asks for them.
    repondeur = RepondeurScripte::Installer();
    for (int r : c.reponses) repondeur->Prevoir(r);
    const EtatFinance etat = Charge(c.num);
    EXPECT_EQ(DocumentFinance::SupprimerElement(etat), c.issue) << c.num;
    EXPECT_EQ(repondeur->Textes(), c.textes) << c.num;
    // The row must be gone after a completed deletion and still there after a refusal or an
    // abandoned one.
    EXPECT_EQ(Colonne(QStringLiteral("Num"), c.num).isValid(), c.issue != Suppression::Supprimee) << c.num;
  }
  // A document never saved: nothing is asked.
  repondeur = RepondeurScripte::Installer();
  EXPECT_EQ(DocumentFinance::SupprimerElement(EtatFinance{}), Suppression::Abandonnee);
  EXPECT_TRUE(repondeur->Questions().isEmpty());
}

// Refused in the editor, the deletion of a numbered invoice leaves the
// editor open with its actions menu offering the credit note; taking it
// makes the credit note and the invoice stays.
TEST_F(ConversionsTest, SuppressionRefuseeProposeLAvoir) {
  // The sales windows are registered first, so that the editor can then be obtained by its name.
  EnregistrerFenetresVentes();
  auto* editeur = static_cast<FormDetailFinance*>(Fenetres::AuPremierPlan(NomsVentes::FormDetailFinance::Nom));
  ASSERT_TRUE(editeur);
  // Only the key is typed in, so the deletion has to find out from document 430 itself that it is
  // a numbered invoice.
  editeur->Boite(QStringLiteral("Num"))->setText(QStringLiteral("430"));
  editeur->Image4_Click();
  QMenu* menu = editeur->MenuFacture();
  ASSERT_TRUE(menu->isVisible());
  QAction* supprimer = menu->findChild<QAction*>(QStringLiteral("MenuSupprimerFinance"));
  // The entry is chosen with the keyboard as a user would, which closes the menu. Finding it
  // visible afterwards therefore means it was opened again.
  menu->setActiveAction(supprimer);
  QTest::keyClick(menu, Qt::Key_Return);
  // Lets the events posted by the menu run before the results are checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(repondeur->Textes(), QStringList{QStringLiteral(
                                     "Une facture ou un avoir numéroté ne peut pas être supprimé : établissez un avoir "
                                     "pour l'annuler.")});
  EXPECT_TRUE(Colonne(QStringLiteral("Num"), 430).isValid());
  ASSERT_TRUE(Fenetres::EstChargee(NomsVentes::FormDetailFinance::Nom));
  EXPECT_TRUE(menu->isVisible());
  ASSERT_TRUE(menu->activeAction());
  // The credit note entry is preselected, so pressing Enter again would take the way the message
  // suggests.
  EXPECT_EQ(menu->activeAction()->objectName(), QStringLiteral("MenuCreerAvoir"));
  menu->activeAction()->trigger();
  QCoreApplication::processEvents();
  const qint64 avoir = Dernier();
  EXPECT_EQ(Colonne(QStringLiteral("TypeDocument"), avoir).toString(), QStringLiteral("Avoir"));
  EXPECT_EQ(Colonne(QStringLiteral("Numero"), 430).toLongLong(), 41);
}

TEST(EntreesActions, SelonLeType) {
  const struct {
    const char* type;
    // The type is compared as a whole: Facture pro format begins with Facture but can still become
    // an invoice and gets no credit note. A document with no type yet can become an invoice too,
    // and a credit note leads to neither.
    bool facture, avoir;
  } cas[] = {{"Facture", false, true}, {"Avoir", false, false}, {"Facture pro format", true, false},
             {"Devis", true, false},   {"", true, false}};
  for (const auto& c : cas) {
    const auto e = DocumentFinance::EntreesPourType(QString::fromUtf8(c.type));
    EXPECT_EQ(e.creerFacture, c.facture) << c.type;
    EXPECT_EQ(e.creerAvoir, c.avoir) << c.type;
  }
}

TEST_F(ConversionsTest, MenuDeLEditeurSuitLeType) {
  EnregistrerFenetresVentes();
  auto* editeur = static_cast<FormDetailFinance*>(Fenetres::AuPremierPlan(NomsVentes::FormDetailFinance::Nom));
  ASSERT_TRUE(editeur);
  // Only the type box is filled, without a stored document, so the menu entries must follow what
  // the editor shows.
  editeur->Boite(QStringLiteral("TypeDocument"))->setText(QStringLiteral("Facture"));
  editeur->Image4_Click();
  QMenu* menu = editeur->MenuFacture();
  EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("MenuCreerFacture"))->isEnabled());
  EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("MenuCreerAvoir"))->isEnabled());
  EXPECT_EQ(menu->defaultAction()->text(), QStringLiteral("Imprimer l'élément financier (avec aperçu)"));
  menu->hide();
  // Deleting from the editor while the list is in front rebuilds the list and empties the preview.
  Principale::DefinirEcranEnCours(QStringLiteral("6"));
  QWidget* liste = Fenetres::Charger(NomsVentes::FormFinance::Nom);
  editeur->Boite(QStringLiteral("Num"))->setText(QStringLiteral("12"));
  // The list's preview is given the same document, so that finding it empty afterwards proves it
  // was cleared.
  liste->findChild<QLineEdit*>(QStringLiteral("Num"))->setText(QStringLiteral("12"));
  // One answer is enough, since document 12 has no number and only the general confirmation is
  // asked.
  repondeur->Prevoir(Reponse::Ok);
  editeur->MenuSupprimerFinance_Click();
  // A completed deletion closes the editor, unlike a refused one, which leaves it open.
  EXPECT_FALSE(Fenetres::EstChargee(NomsVentes::FormDetailFinance::Nom));
  EXPECT_TRUE(liste->findChild<QLineEdit*>(QStringLiteral("Num"))->text().isEmpty());
  EXPECT_TRUE(Colonne(QStringLiteral("Num"), 12).isNull());
}

}  // namespace
