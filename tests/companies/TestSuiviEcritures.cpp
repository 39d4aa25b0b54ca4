// The company screen follows the writes of companies: once the command is
// over its tree is rebuilt and its card reads its company again, once however
// many writes the command made, and the card only when it shows the company
// written.

#include "ListeTest.h"
#include "companies/CarteSociete.h"
#include "companies/DeplacementSocietes.h"
#include "companies/FicheSociete.h"
#include "companies/FusionSocietes.h"
#include "companies/SauvegardeContact.h"
#include "companies/SuppressionSocietes.h"
#include "core/Fenetres.h"
#include "import/CreationSociete.h"
#include "core/Horloge.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "sales/DocumentFinance.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The clock is fixed at this moment and the moves and merges are given the same one, so the date
// an invoice writes on its company can be compared exactly.
const QDateTime kMaintenant(QDate(2026, 12, 19), QTime(10, 30, 0));

class SuiviEcrituresTest : public ListeTest {
 protected:
  // These settings are static and come after the parent's SetUp(), so they are the ones in force
  // when the test body starts.
  void SetUp() override {
    ListeTest::SetUp();
    Horloge::Fixer(kMaintenant);
    Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1");
    Principale::FormatMontant = QStringLiteral("0.00");
  }
  // The turns of the event loop that end a command.
  static void FinDeCommande() {
    // The refresh waits for the event loop, which a test has to turn by hand; until then the spies
    // still count 0. Several turns leave room for an event that queues another one.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

 public:
  // These two are public because the checks in Ecriture reach them through a SuiviEcrituresTest
  // reference, and a derived class may not use protected members of its base that way.
  QString Boite(const QString& colonne) const { return ecran->Carte()->Texte(colonne); }
  // The list is found by its object name, so renaming the widget on the screen breaks the contact
  // and merge cases.
  int ContactsAffiches() const { return ecran->findChild<QListWidget*>(QStringLiteral("ListeUtilisateurs"))->count(); }
};

// One writer of companies, and what the card shows once it has read the
// written company again.
struct Ecriture {
  const char* nom;
  // Receives the base and the number of the company to write. It returns nothing because the
  // ASSERT macros need a void function; when one fails it leaves only this function, and the test
  // that called it goes on.
  std::function<void(Base&, qint64)> ecrire;
  // Must be false before the refresh and true after it, so it has to look for something the
  // company does not have at the start: another town than Brest, a telephone number, a contact or
  // another category.
  std::function<bool(const SuiviEcrituresTest&)> vu;
};

}  // namespace

// The list of writes sits in a derived fixture: Ecriture names the base fixture in its signature
// and is declared after it, and the merge case needs the fixture's own Societe() and Contact(),
// hence its capture of this.
class SuiviEcrituresTestAvecCas : public SuiviEcrituresTest {
 protected:
  QList<Ecriture> Ecritures() {
    return {
        {"la fiche enregistrée",
         [](Base& b, qint64 n) {
           // The outcome of the write is checked on the spot, so that a refused write is not
           // mistaken for a missing refresh.
           ASSERT_TRUE(FicheSociete::Enregistrer(b, n, {{QStringLiteral("Ville"), QStringLiteral("Quimper-Corentin"),
                                                         QStringLiteral("Ville")}}).ok);
         },
         [](const SuiviEcrituresTest& t) { return t.Boite(QStringLiteral("Ville")) == u"Quimper-Corentin"; }},
        {"un déplacement",
         [](Base& b, qint64 n) {
           // The category carries quotation marks and spaces, and must come back on the card
           // exactly as written.
           ASSERT_TRUE(DeplacementSocietes::Deplacer(b, {{n}, QStringLiteral("Fournisseur « A »"), false,
                                                         QStringLiteral("jdupont"), kMaintenant}));
         },
         [](const SuiviEcrituresTest& t) { return t.Boite(QStringLiteral("Categorie")) == u"Fournisseur « A »"; }},
        {"un contact enregistré",
         [](Base& b, qint64 n) {
           // The target has no contact before this, so the list can only reach 1 if the call added
           // a row and the card read it.
           ASSERT_TRUE(SauvegardeContact::Enregistrer(b, n, 0, {}, {{QStringLiteral("Nom"), QStringLiteral("O'Brien")}}).ok);
         },
         [](const SuiviEcrituresTest& t) { return t.ContactsAffiches() == 1; }},
        {"une fusion",
         [this](Base& b, qint64 n) {
           // The duplicate is created inside the write, so it is not in the tree built before. The
           // target has no contact and the duplicate has one, so a count of 1 on the card shows
           // that the contact changed company.
           const qint64 absorbee = Societe(QStringLiteral("Doublon"), QStringLiteral("Client"));
           Contact(absorbee, QStringLiteral("Lefèvre"));
           ASSERT_TRUE(FusionSocietes::Fusionner(b, {n, absorbee}, false, kMaintenant));
         },
         [](const SuiviEcrituresTest& t) { return t.ContactsAffiches() == 1; }},
        {"une capture internet qui complète la société",
         [](Base& b, qint64 n) {
           CreationSociete::Saisie saisie;
           // The name is read from the row itself, so the capture meets an existing company
           // whichever target it is given. The outcome must then be an update and not a creation,
           // with the empty telephone filled in.
           saisie.raisonSociale = b.Valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {n}).valeur.toString();
           saisie.telephone = QStringLiteral("02 98 00 00 00");
           ASSERT_EQ(CreationSociete::Creer(b, saisie, true).issue, CreationSociete::Issue::MiseAJour);
         },
         [](const SuiviEcrituresTest& t) { return t.Boite(QStringLiteral("Telephone")) == u"02 98 00 00 00"; }},
        {"une mise à la corbeille",
         [](Base& b, qint64 n) {
           // The row passed says "Client", the category both targets are created with, so the
           // company goes to the trash and is not deleted for good: the card still has a row to
           // read. The check ignores case because the trash category can be stored in capitals.
           ASSERT_TRUE(SuppressionSocietes::Supprimer(
               b, {{{n, QStringLiteral("x"), QStringLiteral("Client")}}, false, false, QStringLiteral("jdupont"), kMaintenant}));
         },
         [](const SuiviEcrituresTest& t) { return t.Boite(QStringLiteral("Categorie")).startsWith(u"corbeille", Qt::CaseInsensitive); }},
    };
  }
};

TEST_F(SuiviEcrituresTestAvecCas, LaFicheDeLaSocieteEcriteEtLArbreSuiventUneFoisParCommande) {
  for (const Ecriture& e : Ecritures()) {
    SCOPED_TRACE(e.nom);
    // The town and the empty telephone are the starting values that the checks of the list must
    // see change. The apostrophe and quotation marks in the name go through the searches and
    // writes of each case.
    const qint64 cible = Societe(QStringLiteral("L'Atelier « Réuni »"), QStringLiteral("Client"), {{"Ville", "Brest"}, {"Telephone", ""}});
    const qint64 autre = Societe(QStringLiteral("Œuvres & Cie"), QStringLiteral("Prospect"));
    Construire();
    // Lets any refresh asked for by the set-up finish before the spies exist, so that they count
    // only what the write causes.
    FinDeCommande();

    // The card shows the company written: one re-read, one rebuild, after
    // the command only.
    ecran->AfficherItem(int(cible));
    FinDeCommande();
    QSignalSpy relues(ecran.get(), &FormProspect::FicheRelue);
    QSignalSpy reconstruites(ecran.get(), &FormProspect::ListeReconstruite);
    e.ecrire(*base, cible);
    EXPECT_EQ(relues.count(), 0) << "nothing while the command runs";
    // Guards the check itself: were it already true here, its success after the refresh would
    // prove nothing.
    EXPECT_FALSE(e.vu(*this));
    FinDeCommande();
    // An ASSERT, because the next line reads the first signal and would go out of range on an
    // empty list.
    ASSERT_EQ(relues.count(), 1);
    EXPECT_EQ(relues.at(0).at(0).toInt(), int(cible));
    EXPECT_EQ(reconstruites.count(), 1);
    EXPECT_TRUE(e.vu(*this));
    // Filling the boxes from the row must not count as typing by the user, or the card would look
    // modified after each refresh.
    EXPECT_FALSE(ecran->CarteModifiee());

    // Another company shown: its card is not read again, the tree still is.
    const qint64 seconde = Societe(QStringLiteral("Seconde « cible »"), QStringLiteral("Client"));
    ecran->AfficherItem(int(autre));
    FinDeCommande();
    // Showing another company can send signals of its own, so the counts restart after it and just
    // before the second write.
    relues.clear();
    reconstruites.clear();
    e.ecrire(*base, seconde);
    FinDeCommande();
    EXPECT_EQ(relues.count(), 0);
    EXPECT_EQ(reconstruites.count(), 1);
    EXPECT_EQ(ecran->Num(), QString::number(autre));

    // Each turn creates companies with the same names again. Without this the capture case, which
    // goes by name, could meet a row of an earlier turn, and the contacts would outlive their
    // companies.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
  }
}

TEST_F(SuiviEcrituresTest, DeuxEcrituresDansUneCommandeDonnentUnRafraichissement) {
  const qint64 cible = Societe(QStringLiteral("Ébénisterie d'Armor"), QStringLiteral("Client"));
  Construire();
  ecran->AfficherItem(int(cible));
  FinDeCommande();
  QSignalSpy relues(ecran.get(), &FormProspect::FicheRelue);
  QSignalSpy reconstruites(ecran.get(), &FormProspect::ListeReconstruite);
  // The event loop does not turn between the two writes, so they belong to one command. Finding
  // both the new town and the new category on the card shows that the single reading came after
  // the second write.
  ASSERT_TRUE(FicheSociete::Enregistrer(*base, cible, {{QStringLiteral("Ville"), QStringLiteral("Lannion"), QStringLiteral("Ville")}}).ok);
  ASSERT_TRUE(DeplacementSocietes::Deplacer(*base, {{cible}, QStringLiteral("Partenaire"), false, QStringLiteral("jdupont"), kMaintenant}));
  FinDeCommande();
  EXPECT_EQ(relues.count(), 1);
  EXPECT_EQ(reconstruites.count(), 1);
  EXPECT_EQ(Boite(QStringLiteral("Ville")), QStringLiteral("Lannion"));
  EXPECT_EQ(Boite(QStringLiteral("Categorie")), QStringLiteral("Partenaire"));
}

// The quick create of a company: the tree shows it once the command is over.
TEST_F(SuiviEcrituresTest, UneSocieteCreeeParLaSaisieSimplifieeParaitDansLArbre) {
  Societe(QStringLiteral("Déjà là"), QStringLiteral("Client"));
  Construire();
  FinDeCommande();
  QSignalSpy reconstruites(ecran.get(), &FormProspect::ListeReconstruite);
  CreationSociete::Saisie saisie;
  saisie.raisonSociale = QStringLiteral("L'ÉCHOPPE « D'EN FACE »");
  saisie.nom = QStringLiteral("O'Neil");
  // The name is new to the base, so the outcome is a creation; the result carries the number from
  // which the key of the expected node is built.
  const CreationSociete::Resultat r = CreationSociete::Creer(*base, saisie, false);
  ASSERT_EQ(r.issue, CreationSociete::Issue::Creation);
  FinDeCommande();
  EXPECT_EQ(reconstruites.count(), 1);
  // On a failure the nodes of the tree are printed, which shows whether the company is missing or
  // stands under another key.
  EXPECT_TRUE(Noeud(u's' + QString::number(r.numSoc))) << Noeuds().join(u'\n').toStdString();
}

// An import writes many companies and says so once, with no company named:
// the card re-reads the company it shows and the tree shows the new ones.
TEST_F(SuiviEcrituresTest, UneEcritureEnMasseRelitLaFicheAfficheeEtLArbre) {
  const qint64 cible = Societe(QStringLiteral("L'Atelier « Réuni »"), QStringLiteral("Client"), {{"Ville", "Brest"}});
  Construire();
  ecran->AfficherItem(int(cible));
  FinDeCommande();
  QSignalSpy relues(ecran.get(), &FormProspect::FicheRelue);
  QSignalSpy reconstruites(ecran.get(), &FormProspect::ListeReconstruite);
  // Plain SQL goes round the classes that write companies and notifies nobody, so the refresh
  // counted below comes from the signal sent by hand.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET Ville = ?"), {QStringLiteral("Morlaix")}));
  const qint64 importee = Societe(QStringLiteral("Importée d'un fichier"), QStringLiteral("Prospect"));
  // Number 0 stands for no company in particular: the card then reads again whichever company it
  // shows, here cible.
  Q_EMIT Notificateur::Instance().SocieteModifiee(0);
  FinDeCommande();
  EXPECT_EQ(relues.count(), 1);
  EXPECT_EQ(reconstruites.count(), 1);
  EXPECT_EQ(Boite(QStringLiteral("Ville")), QStringLiteral("Morlaix"));
  EXPECT_TRUE(Noeud(u's' + QString::number(importee))) << Noeuds().join(u'\n').toStdString();
}

// The save button of the card: the tree shows the new name once the command
// is over, and the card what was saved.
TEST_F(SuiviEcrituresTest, LEnregistrementDeLaFicheReconstruitLArbre) {
  const qint64 cible = Societe(QStringLiteral("Ancien nom"), QStringLiteral("Client"));
  Construire();
  ecran->AfficherItem(int(cible));
  FinDeCommande();
  // The text is only in the box at this point; Valider_Click() is what writes it to the row, and
  // the tree takes the new name from there.
  ecran->Carte()->DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("Nouveau nom d'« Armor »"));
  ecran->Valider_Click();
  FinDeCommande();
  EXPECT_TRUE(Noeuds().join(u'\n').contains(QStringLiteral("Nouveau nom d'« Armor »"))) << Noeuds().join(u'\n').toStdString();
  EXPECT_EQ(Boite(QStringLiteral("RaisonSociale")), QStringLiteral("Nouveau nom d'« Armor »"));
  // Saving lowers the modified flag, and the refresh that follows must not raise it again.
  EXPECT_FALSE(ecran->CarteModifiee());
}

// An invoice makes its company a customer: the row gets the date, and the
// card showing that company reads it, with what the user had typed on the
// card kept.
TEST_F(SuiviEcrituresTest, UneFactureFaitDeLaSocieteAfficheeUnClient) {
  struct Cas {
    const char* nom;
    // Decides whether the card shows the invoiced company or another one; in the second case the
    // row still gets its date but the card is not read again.
    bool afficheeSurLaCarte;
  };
  for (const Cas& c : {Cas{"sur la carte", true}, Cas{"ailleurs", false}}) {
    SCOPED_TRACE(c.nom);
    // Emptied at the start of each turn so that one company alone is called ACME: the invoice
    // names its company by text, not by number.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Finance")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    const qint64 cible = Societe(QStringLiteral("ACME"), QStringLiteral("Client"), {{"Ville", "Brest"}});
    const qint64 autre = Societe(QStringLiteral("Autre"), QStringLiteral("Client"));
    Construire();
    ecran->AfficherItem(int(c.afficheeSurLaCarte ? cible : autre));
    FinDeCommande();
    QSignalSpy relues(ecran.get(), &FormProspect::FicheRelue);
    if (c.afficheeSurLaCarte) {
      // An edit that is on the card but not yet saved: the row still says Brest. Reading the card
      // again from such a row would lose the text typed.
      ecran->Carte()->DefinirTexte(QStringLiteral("Ville"), QStringLiteral("Morlaix"));
      ecran->DefinirCarteModifiee(true);
    }

    EtatFinance facture;
    facture.Definir(QStringLiteral("TypeDocument"), QStringLiteral("Facture"));
    facture.Definir(QStringLiteral("Soc"), QStringLiteral("ACME"));
    facture.Definir(QStringLiteral("Article1"), QStringLiteral("Conseil"));
    facture.Definir(QStringLiteral("Quantite1"), QStringLiteral("1"));
    // One item at 100 with 20 percent tax makes 100,00 before tax and 120,00 with it; the totals
    // below are given to match.
    facture.Definir(QStringLiteral("Montant1"), QStringLiteral("100"));
    facture.Definir(QStringLiteral("TVA1"), QStringLiteral("20"));
    facture.Definir(QStringLiteral("TotalHT"), QStringLiteral("100,00"));
    facture.Definir(QStringLiteral("TotalTTC"), QStringLiteral("120,00"));
    facture.Definir(QStringLiteral("Devise"), QStringLiteral("EUR"));
    facture.Definir(QStringLiteral("DateCreation"), QStringLiteral("19/12/2026"));
    facture.Definir(QStringLiteral("Numero"), QStringLiteral("1"));
    // The texts of the message boxes are printed on a failure, since a refused invoice explains
    // itself there.
    ASSERT_TRUE(DocumentFinance::Valider(facture)) << reponses->Textes().join(u'|').toStdString();
    FinDeCommande();

    // Only the first ten characters, the day, are compared; the time of day is not part of what is
    // checked. The day is that of the fixed clock.
    EXPECT_EQ(base->Valeur(QStringLiteral("SELECT substr(DateClient, 1, 10) FROM Societes WHERE Num = ?"), {cible}).valeur.toString(),
              QStringLiteral("2026-12-19"));
    EXPECT_EQ(relues.count(), c.afficheeSurLaCarte ? 1 : 0);
    if (c.afficheeSurLaCarte) {
      EXPECT_FALSE(Boite(QStringLiteral("DateClient")).isEmpty());
      // The typed town must have reached the row, not just the box: it was saved along the way,
      // which is how it survives the new reading.
      EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Ville FROM Societes WHERE Num = ?"), {cible}).valeur.toString(),
                QStringLiteral("Morlaix"));
    }
  }
}
