// One financial document between the table Finance and the editor's fields.

#include "EnvironnementTest.h"
#include "TemoinProcessus.h"
#include "TemoinBasDePage.h"
#include "core/DeclenchementProcessus.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "sales/DocumentFinance.h"

#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace DocumentFinance;

// The clock is fixed to the same day as the DateCreation given by Nouveau.
const QDateTime kMaintenant(QDate(2026, 12, 19), QTime(10, 30, 0));

// The bottom bar: records the feed lines.
class DocumentTest : public EnvironnementTest {
 protected:
  // The base class and the new database come first, since the connection opened further down needs
  // them. A failed ASSERT here keeps the test body from running, so the tests can use base without
  // checking it.
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    // Two decimals: the loading test relies on it to read 500 back as "500,00".
    Principale::FormatMontant = QStringLiteral("0.00");
    Horloge::Fixer(kMaintenant);
    // Clears the recorded process calls, so that a test can count exactly those its own saves have
    // caused.
    OublierAppelsProcessus();
    base = OuvrirBase();
    ASSERT_TRUE(base);
    // Company 7 is the ordinary case, 8 has a phone number inside its name and no street, and 9
    // has an apostrophe in its name and nothing else.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville) VALUES (7, 'ACME', '1 rue Haute', '75001', 'Paris'), "
        "(8, 'DUPONT SA Tél 01 02 03 04 05', NULL, '69001', 'Lyon'), (9, 'L''Oréal', NULL, NULL, NULL)")));
    Fenetres::Enregistrer(QStringLiteral("FormBasDePage"), [] { return new TemoinBasDePage; });
    // The cast holds because the factory registered just above returns a TemoinBasDePage;
    // registering must therefore come before loading.
    bas = static_cast<TemoinBasDePage*>(Fenetres::Charger(QStringLiteral("FormBasDePage")));
  }

  // Fills the fields as the form would hold them, in text with a decimal comma and day-first
  // dates. Num and Numero are left out, so the first save creates the row and an invoice gets its
  // number then. The totals are free text: 1029,58 plus 20 % is not 1 234,50, and the journal test
  // expects the figure given here.
  EtatFinance Nouveau(const QString& type, const QString& societe = QStringLiteral("ACME")) {
    EtatFinance etat;
    etat.Definir(QStringLiteral("TypeDocument"), type);
    etat.Definir(QStringLiteral("Soc"), societe);
    etat.Definir(QStringLiteral("Article1"), QStringLiteral("Conseil"));
    etat.Definir(QStringLiteral("Quantite1"), QStringLiteral("1"));
    etat.Definir(QStringLiteral("Montant1"), QStringLiteral("1029,58"));
    etat.Definir(QStringLiteral("TVA1"), QStringLiteral("20"));
    etat.Definir(QStringLiteral("TotalHT"), QStringLiteral("1 029,58"));
    etat.Definir(QStringLiteral("TotalTTC"), QStringLiteral("1 234,50"));
    etat.Definir(QStringLiteral("Devise"), QStringLiteral("EUR"));
    etat.Definir(QStringLiteral("DateCreation"), QStringLiteral("19/12/2026"));
    return etat;
  }

  QVariant Colonne(qint64 num, const QString& colonne) {
    // The column is pasted into the statement and not bound, which lets a test ask for an
    // expression such as length(Objet). Pass literals from the tests only.
    return base->Valeur(QStringLiteral("SELECT %1 FROM Finance WHERE Num = ?").arg(colonne), {num}).valeur;
  }

  // Takes the state by reference because a save writes the new row's Num into it; saving the same
  // state again then updates that row. On failure the message boxes shown so far are printed, and
  // the test goes on.
  qint64 Enregistrer(EtatFinance& etat) {
    EXPECT_EQ(EnregistrerElementFinancier(etat).resultat, Resultat::Enregistre) << reponses->Textes().join(u'|').toStdString();
    return etat.Texte(QStringLiteral("Num")).toLongLong();
  }

  std::shared_ptr<Base> base;
  TemoinBasDePage* bas = nullptr;
};

// An automatic number is the highest one in the table plus one, whichever company holds it. Only
// the exact type "Facture" is numbered: a quote and the lowercase "facture" both keep 0.
TEST_F(DocumentTest, NumerotationDesFactures) {
  EtatFinance premiere = Nouveau(QStringLiteral("Facture"));
  const qint64 num = Enregistrer(premiere);
  EXPECT_EQ(Colonne(num, QStringLiteral("Numero")).toInt(), 1);
  EtatFinance devis = Nouveau(QStringLiteral("Devis"));
  EXPECT_EQ(Colonne(Enregistrer(devis), QStringLiteral("Numero")).toInt(), 0);
  EtatFinance minuscule = Nouveau(QStringLiteral("facture"));
  EXPECT_EQ(Colonne(Enregistrer(minuscule), QStringLiteral("Numero")).toInt(), 0);
  EtatFinance deuxieme = Nouveau(QStringLiteral("Facture"));
  EXPECT_EQ(Colonne(Enregistrer(deuxieme), QStringLiteral("Numero")).toInt(), 2);
  // The jump to 57 is put on another company, so the 58 expected next shows that the series is
  // shared and not kept per company.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Finance SET Numero = 57, NumSoc = 9 WHERE Num = ?"),
                             {deuxieme.Texte(QStringLiteral("Num"))}));
  EtatFinance suivante = Nouveau(QStringLiteral("Facture"));
  EXPECT_EQ(Colonne(Enregistrer(suivante), QStringLiteral("Numero")).toInt(), 58);
  EtatFinance saisie = Nouveau(QStringLiteral("Facture"));
  // A number typed beforehand is kept even though it is below the current highest, 58.
  saisie.Definir(QStringLiteral("Numero"), QStringLiteral("12"));
  const qint64 douze = Enregistrer(saisie);
  EXPECT_EQ(Colonne(douze, QStringLiteral("Numero")).toInt(), 12);
  // Saved again, it keeps its number.
  saisie.Definir(QStringLiteral("Objet"), QStringLiteral("Relance"));
  Enregistrer(saisie);
  EXPECT_EQ(Colonne(douze, QStringLiteral("Numero")).toInt(), 12);
  // A typed number already given is refused by the table, nothing written.
  EtatFinance doublon = Nouveau(QStringLiteral("Facture"));
  doublon.Definir(QStringLiteral("Numero"), QStringLiteral("12"));
  // Counted before the refused save, to show that no row was left behind.
  const int avant = base->Valeur(QStringLiteral("SELECT count(*) FROM Finance")).valeur.toInt();
  EXPECT_EQ(EnregistrerElementFinancier(doublon).resultat, Resultat::Refuse);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Finance")).valeur.toInt(), avant);
}

// An invoice already saved loses its number in the editor. Valider must then return false, keep
// what was typed in the state, and leave the row as it was: Objet was not set at the first save,
// so finding it still empty shows that nothing was written.
TEST_F(DocumentTest, FactureSansNumeroResteOuverte) {
  EtatFinance facture = Nouveau(QStringLiteral("Facture"));
  const qint64 num = Enregistrer(facture);
  facture.Definir(QStringLiteral("Numero"), QString());
  facture.Definir(QStringLiteral("Objet"), QStringLiteral("changé"));
  EXPECT_FALSE(Valider(facture));
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Erreur: Pas de numéro de facture"));
  EXPECT_EQ(facture.Texte(QStringLiteral("Objet")), QStringLiteral("changé"));
  EXPECT_TRUE(Colonne(num, QStringLiteral("Objet")).toString().isEmpty());
}

// A refusal names the field at fault in champ besides showing a message. The type and the first
// article are checked in separate saves, and the messages of both add up in reponses.
TEST_F(DocumentTest, ChampsObligatoires) {
  EtatFinance sansType = Nouveau(QString());
  EXPECT_EQ(EnregistrerElementFinancier(sansType).champ, QStringLiteral("TypeDocument"));
  EtatFinance sansArticle = Nouveau(QStringLiteral("Devis"));
  sansArticle.Definir(QStringLiteral("Article1"), QString());
  EXPECT_EQ(EnregistrerElementFinancier(sansArticle).champ, QStringLiteral("Article1"));
  EXPECT_EQ(reponses->Textes(),
            (QStringList{QStringLiteral("Le type de document est obligatoire"), QStringLiteral("Veuillez saisir au moins un article")}));
}

TEST_F(DocumentTest, SocieteInconnueEtAssistantAnnule) {
  Fenetres::Enregistrer(QStringLiteral("FormAssistImportSoc"), [] {
    auto* assistant = new QWidget;
    // The timer closes the window while the save is waiting for it; without it nobody would. No
    // company is inserted, which is how a cancelled assistant looks to the caller.
    QTimer::singleShot(30, [] { Fenetres::Decharger(QStringLiteral("FormAssistImportSoc")); });
    return assistant;
  });
  // The answer has to be queued before the call, since the question about the unknown company is
  // asked inside Valider.
  reponses->Prevoir(Reponse::Ok);
  EtatFinance devis = Nouveau(QStringLiteral("Devis"), QStringLiteral("Inconnue & Cie"));
  EXPECT_FALSE(Valider(devis));
  EXPECT_EQ(reponses->Textes(),
            QStringList{QStringLiteral("La société Inconnue & Cie est inexistante. Souhaitez-vous la créée maintenant ?")});
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Finance")).valeur.toInt(), 0);
  EXPECT_EQ(devis.Texte(QStringLiteral("Article1")), QStringLiteral("Conseil"));
}

TEST_F(DocumentTest, SocieteCreeeParLAssistant) {
  Fenetres::Enregistrer(QStringLiteral("FormAssistImportSoc"), [this] {
    auto* assistant = new QWidget;
    QTimer::singleShot(30, [this] {
      // The row must exist before the window is unloaded, because the save looks the company up
      // again once the assistant is gone. It is stored in capitals while the document says
      // "Nouvelle", so the match ignores case.
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (20, 'NOUVELLE')")));
      Fenetres::Decharger(QStringLiteral("FormAssistImportSoc"));
    });
    return assistant;
  });
  reponses->Prevoir(Reponse::Ok);
  EtatFinance devis = Nouveau(QStringLiteral("Devis"), QStringLiteral("Nouvelle"));
  EXPECT_EQ(Colonne(Enregistrer(devis), QStringLiteral("NumSoc")).toInt(), 20);
}

TEST_F(DocumentTest, JournalFilEtProcessus) {
  EtatFinance facture = Nouveau(QStringLiteral("Facture"));
  Enregistrer(facture);
  // The query has no WHERE clause and relies on the invoice having left a single journal entry.
  // The amount is the total including tax as typed, with its currency.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Detail FROM Evenements")).valeur.toString(),
            QStringLiteral("Saisie élément financier :\r\nFacture 1 234,50 EUR TTC"));
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT NumSoc FROM Evenements")).valeur.toInt(), 7);
  EXPECT_TRUE(bas->lignes.isEmpty());
  // Stops here if the list is empty, as first() below needs an element.
  ASSERT_EQ(AppelsProcessus().size(), 1);
  EXPECT_EQ(AppelsProcessus().first().declencheur, 5);
  EXPECT_EQ(AppelsProcessus().first().parametre, QStringLiteral("Facture"));
  for (const char* type : {"Devis", "Bon de commande", "Proposition commerciale", "Avoir"}) {
    EtatFinance document = Nouveau(QString::fromUtf8(type));
    Enregistrer(document);
    // Saved again: no second entry.
    Enregistrer(document);
  }
  // Three of the four types reach the feed, each with the same wording whatever its type, and the
  // invoice above added none. The repeated saves would show up here as extra lines.
  EXPECT_EQ(bas->lignes, QStringList(3, QStringLiteral("Nouvelle proposition commerciale (ACME)")));
  // One entry for the invoice and one for each of the four documents; the second saves add
  // nothing.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Evenements")).valeur.toInt(), 5);
}

// Shows how text from the form becomes column values: long texts are cut to the column's size, a
// number is read past its thousands space and decimal comma and stops at the unit, and a date not
// given is stored as NULL.
TEST_F(DocumentTest, RegleDesColonnes) {
  EtatFinance devis = Nouveau(QStringLiteral("Devis"), QStringLiteral("L'Oréal"));
  devis.Definir(QStringLiteral("Objet"), QString(300, u'o'));
  devis.Definir(QStringLiteral("Article6"), QString(150, u'a'));
  devis.Definir(QStringLiteral("Remise"), QStringLiteral("1 234,567"));
  devis.Definir(QStringLiteral("Quantite2"), QStringLiteral("12,5 kg"));
  const qint64 num = Enregistrer(devis);
  EXPECT_EQ(Colonne(num, QStringLiteral("length(Objet)")).toInt(), 250);
  EXPECT_EQ(Colonne(num, QStringLiteral("length(Article6)")).toInt(), 100);
  EXPECT_TRUE(Colonne(num, QStringLiteral("DateReglement")).isNull());
  EXPECT_DOUBLE_EQ(Colonne(num, QStringLiteral("Remise")).toDouble(), 1234.567);
  EXPECT_DOUBLE_EQ(Colonne(num, QStringLiteral("Quantite2")).toDouble(), 12.5);
  // The apostrophe in the name must not break the lookup of the company.
  EXPECT_EQ(Colonne(num, QStringLiteral("NumSoc")).toInt(), 9);
  EXPECT_EQ(Colonne(num, QStringLiteral("DateCreation")).toString(), QStringLiteral("2026-12-19 00:00:00"));
  // A date that is none is refused, nothing changes.
  devis.Definir(QStringLiteral("DateReglement"), QStringLiteral("32/13/2025"));
  devis.Definir(QStringLiteral("Objet"), QStringLiteral("changé"));
  EXPECT_EQ(EnregistrerElementFinancier(devis).resultat, Resultat::Refuse);
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("La date « 32/13/2025 » n'est pas une date valide. (DateReglement)"));
  // The new Objet was valid, but one bad date refuses the whole document: the 250 characters of
  // the first save are still there.
  EXPECT_EQ(Colonne(num, QStringLiteral("length(Objet)")).toInt(), 250);
}

// The row is inserted by hand to hold values the editor displays in a special way: zeros, an
// absent date, fractions, and a company whose name contains a phone number.
TEST_F(DocumentTest, Chargement) {
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Finance (Num, NumSoc, TypeDocument, Etat, Article1, Quantite1, Montant1, TVA1, Article3, Quantite3, "
      "MontantRegle, Remise, TotalHT, TotalTTC, DateCreation, DateReglement) VALUES (31, 8, 'Facture', 'Annulée', 'Conseil', "
      "2.5, 1234.5, 0, 'Frais', 0, 500, 0, 3086.25, 3086.25, '2026-12-01 00:00:00', NULL)")));
  Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new QWidget; });
  // An open company form shows number 7 while the document belongs to 8. The fields checked below
  // must come from the document's own company.
  Fenetres::Charger(QStringLiteral("FormProspect"))->setProperty("Num", QStringLiteral("7"));
  EtatFinance etat;
  const Chargement c = Charger(etat, 31);
  ASSERT_TRUE(c.trouve);
  EXPECT_TRUE(c.imprimerToutesFactures);
  EXPECT_EQ(etat.Texte(QStringLiteral("Quantite3")), QString());
  EXPECT_EQ(etat.Texte(QStringLiteral("Remise")), QString());
  EXPECT_EQ(etat.Texte(QStringLiteral("MontantRegle")), QStringLiteral("500,00"));
  EXPECT_EQ(etat.Texte(QStringLiteral("Montant1")), QStringLiteral("1234,50"));
  EXPECT_EQ(etat.Texte(QStringLiteral("Quantite1")), QStringLiteral("2,5"));
  EXPECT_EQ(etat.Texte(QStringLiteral("TVA1")), QStringLiteral("0"));
  EXPECT_EQ(etat.Texte(QStringLiteral("TVA3")), QStringLiteral("0"));
  EXPECT_EQ(etat.Texte(QStringLiteral("TotalHT")), QStringLiteral("3086,25"));
  EXPECT_EQ(etat.Texte(QStringLiteral("DateCreation")), QStringLiteral("01/12/2026"));
  // The name is cut where "Tél" begins, and the space before it remains.
  EXPECT_EQ(etat.Texte(QStringLiteral("Soc")), QStringLiteral("DUPONT SA "));
  // The missing street still leaves its line break before the postcode and town.
  EXPECT_EQ(etat.Texte(QStringLiteral("DetailSoc")), QStringLiteral("\r\n69001 Lyon"));
  EXPECT_EQ(etat.Texte(QStringLiteral("Ref")), QStringLiteral("8-31"));
  EXPECT_EQ(etat.Texte(QStringLiteral("Etat")), QStringLiteral("Annulée"));
  EXPECT_FALSE(Charger(etat, 999).trouve);
}

// The state and the amount paid are changed directly in the table, then the document is loaded and
// saved with no edit. Both must survive the round trip, and the invoice must keep its number 1.
TEST_F(DocumentTest, EtatStockeGardeApresChargementEtEnregistrement) {
  EtatFinance facture = Nouveau(QStringLiteral("Facture"));
  const qint64 num = Enregistrer(facture);
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Finance SET Etat = 'Annulée', MontantRegle = 100 WHERE Num = ?"), {num}));
  EtatFinance etat;
  Charger(etat, num);
  ASSERT_EQ(EnregistrerElementFinancier(etat).resultat, Resultat::Enregistre);
  EXPECT_EQ(Colonne(num, QStringLiteral("Etat")).toString(), QStringLiteral("Annulée"));
  EXPECT_DOUBLE_EQ(Colonne(num, QStringLiteral("MontantRegle")).toDouble(), 100);
  EXPECT_EQ(Colonne(num, QStringLiteral("Numero")).toInt(), 1);
}

TEST_F(DocumentTest, DeuxPostesFacturentEnMemeTemps) {
  // The test lets go of its own connection before the two tools work on the same database, and
  // opens it again to count the result.
  base.reset();
  FermerConnexion();
  constexpr int kFactures = 30;
  QProcess premier, second;
  const QString outil = QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_factures");
  premier.start(outil, {Principale::Chemin, QString::number(kFactures)});
  // Started before either wait, so that both processes write invoices at the same time; waiting
  // for the first one earlier would turn this into two runs in a row.
  second.start(outil, {Principale::Chemin, QString::number(kFactures)});
  ASSERT_TRUE(premier.waitForFinished(60000));
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(premier.exitCode(), 0) << premier.readAllStandardError().constData();
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
  base = OuvrirBase();
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(DISTINCT Numero) FROM Finance")).valeur.toInt(), 2 * kFactures);
  // 60 distinct numbers with a highest of 60 mean the series runs from 1 to 60, with no duplicate
  // and no gap.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT max(Numero) FROM Finance")).valeur.toInt(), 2 * kFactures);
}

}  // namespace

