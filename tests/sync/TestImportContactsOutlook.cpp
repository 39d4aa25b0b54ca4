// The import of an Outlook contacts folder into companies and contacts, on
// the in-memory Outlook, on radicale's address books after an export, and
// without Outlook.

#include "../platform/PairRadicale.h"
#include "../platform/ProxyDav.h"
#include "BaseTest.h"
#include "EcranTemoin.h"
#include "LecteursEvenements.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "import/NomsImport.h"
#include "platform/outlook/OutlookMemoire.h"
#include "sync/ExportContactsOutlook.h"
#include "sync/ImportContactsOutlook.h"
#include "sync/ModOutlook.h"

#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Outlook;

// Builds a contact item from property names and values. A property left out stays absent, which
// differs from one present but empty: the key table below expects "" for no FullName and
// "Particulier " for an empty one. The creation time is 15:20 on purpose, since the import tests
// expect only the day, at 00:00:00.
Contact Element(std::initializer_list<std::pair<const char*, QString>> proprietes) {
  Contact c;
  for (const auto& [nom, valeur] : proprietes) c.proprietes.insert(QString::fromLatin1(nom), valeur);
  c.creation = QDateTime(QDate(2019, 4, 2), QTime(15, 20));
  c.classeMessages = QStringLiteral("IPM.Contact");
  return c;
}

// The key names the company an item belongs to. The rows show a name losing its accents and case,
// the short name "AC" giving way to the mail domain ("acme-conseil.fr" gives "ACME CONSEIL") but
// staying when there is no address, and an item without a company falling back on "Particulier "
// plus the full name.
TEST(CleSocieteOutlook, LaSocieteDUnElement) {
  const struct {
    Contact element;
    // Null marks the row whose expected key is computed in the loop instead of written out.
    const char* cle;
  } cas[] = {
      {Element({{"CompanyName", QStringLiteral("Café Rivière")}}), "CAFE RIVIERE"},
      {Element({{"CompanyName", QStringLiteral("AC")}, {"Email1Address", QStringLiteral("jean@acme-conseil.fr")}}), "ACME CONSEIL"},
      {Element({{"CompanyName", QStringLiteral("AC")}, {"Email1Address", QStringLiteral("jean@acme-conseil.com")}}), "ACME CONSEIL"},
      {Element({{"CompanyName", QStringLiteral("AC")}}), "AC"},
      {Element({{"FullName", QStringLiteral("Jean Dupont")}}), "Particulier Jean Dupont"},
      {Element({{"FullName", QString()}}), "Particulier "},
      {Element({}), ""},  // a distribution list: no full name
      {Element({{"CompanyName", QString(60, u'x')}}), nullptr},
  };
  // The last row has sixty "x" and expects fifty "X", so the key is both put in capitals and cut
  // at 50 characters.
  for (const auto& c : cas) {
    const QString cle = ImportContactsOutlook::CleSociete(c.element);
    if (c.cle)
      EXPECT_EQ(cle, QString::fromUtf8(c.cle));
    else
      EXPECT_EQ(cle, QString(50, u'X'));
  }
}

class ImportContactsOutlookTest : public BaseTest {
 protected:
  // The in-memory Outlook is held twice, by the fixture and by the gateway, so items a test plants
  // through the member are the ones the code under test reads. The root folder is read once here
  // and serves as the parent of the folders and items planted later.
  void SetUp() override {
    BaseTest::SetUp();
    EnregistrerLecteursEvenements();
    Horloge::Fixer(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    outlook = std::make_shared<OutlookMemoire>();
    DefinirPasserelleOutlook(outlook);
    repondeur = RepondeurScripte::Installer();
    racine = outlook->DossierContacts().Valeur();
  }
  // The responder, the gateway and the windows outlive the fixture object unless they are reset,
  // so each is undone here before the base class finishes; otherwise the next test would start
  // with this one's state.
  void TearDown() override {
    DefinirRepondeur(nullptr);
    DefinirPasserelleOutlook(nullptr);
    Fenetres::Reinitialiser();
    BaseTest::TearDown();
  }
  // Imports the root folder directly, without the gateway, the folder picker or the message boxes
  // that ImporterOutlook goes through. The items are read again at each call, so calling it twice
  // replays the same folder against the rows already written.
  void Importer() { ImportContactsOutlook::Importer(*base, outlook->ElementsDu(racine).Valeur(), nullptr); }

  std::shared_ptr<OutlookMemoire> outlook;
  std::shared_ptr<RepondeurScripte> repondeur;
  Outlook::Dossier racine;
};

// LastName and FirstName are exchanged in this item, while FullName reads "Marie Durand". The
// expected contact still has Prenom Marie and Nom Durand, so the stored names must agree with the
// full name. The first mail address is present but empty, which makes the import go on to the
// second.
TEST_F(ImportContactsOutlookTest, UneSocieteEtUnContactParElement) {
  Contact pro = Element({{"CompanyName", QStringLiteral("Café Rivière")},
                         {"FullName", QStringLiteral("Marie Durand")},
                         {"LastName", QStringLiteral("Marie")},
                         {"FirstName", QStringLiteral("Durand")},
                         {"Title", QStringLiteral("Dr")},
                         {"JobTitle", QStringLiteral("Gérante")},
                         {"Email1Address", QString()},
                         {"Email2Address", QStringLiteral("marie@cafe-riviere.fr")},
                         {"BusinessAddressStreet", QStringLiteral("12 rue des Lilas\r\nBâtiment B")},
                         {"BusinessAddressPostalCode", QStringLiteral("69001")},
                         {"BusinessAddressCity", QStringLiteral("Lyon")},
                         {"BusinessAddressCountry", QStringLiteral("France")},
                         {"BusinessFaxNumber", QStringLiteral("04 78 00 00 01")},
                         {"Body", QStringLiteral("Cliente fidèle")}});
  // Expected as "CLIENTS CAFE": capitals, no accent, and the separator reduced to one space.
  pro.categories = QStringLiteral("Clients; Café");
  // The renewal date is used twice: read day first, it becomes DateClient 2012-06-15, and it is
  // still listed with the other user property in Free4, one "name : value" per line.
  pro.proprietesUtilisateur = {{QStringLiteral("Date Renouvellement"), QStringLiteral("15/06/2012")},
                               {QStringLiteral("Niveau"), QStringLiteral("Or")}};
  outlook->CreerContact(racine, pro);
  // No company here, so the full name makes the key. Street and city come from the home address,
  // but the country is given only in the business one and is still expected in the row: the
  // address fields are not all taken from one block.
  outlook->CreerContact(racine, Element({{"FullName", QStringLiteral("Jean Dupont")},
                                         {"LastName", QStringLiteral("Dupont")},
                                         {"FirstName", QStringLiteral("Jean")},
                                         {"HomeAddressStreet", QStringLiteral("5 impasse d'Été")},
                                         {"HomeAddressCity", QStringLiteral("Annecy")},
                                         {"BusinessAddressCountry", QStringLiteral("France")}}));
  // Built without Element, so it has neither full name nor creation date. Its key is empty, and it
  // must leave no company, contact or history.
  Contact liste;
  liste.classeMessages = QStringLiteral("IPM.DistList");
  outlook->CreerContact(racine, liste);
  Importer();
  // The street is split at its line break into Adresse1 and Adresse2. The coalesce tells a second
  // line that was never there (NULL) from a field that is merely empty, such as the postcode of
  // the second company.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT RaisonSociale, Adresse1, coalesce(Adresse2, 'NULL'), CP, Ville, Pays, Fax, Categorie, "
                                  "NomContact, DateCreation, DateClient, Remarques, Free4 FROM Societes ORDER BY Num")),
            (QStringList{QStringLiteral("CAFE RIVIERE|12 rue des Lilas|Bâtiment B|69001|Lyon|France|04 78 00 00 01|CLIENTS CAFE|"
                                        "Marie Durand|2019-04-02 00:00:00|2012-06-15 00:00:00|Cliente fidèle|"
                                        "Date Renouvellement : 15/06/2012\r\nNiveau : Or\r\n"),
                         QStringLiteral("Particulier Jean Dupont|5 impasse d'Été|NULL||Annecy|France|||Jean Dupont|2019-04-02 00:00:00|||")}));
  // The title "Dr" goes to the contact's remarks with a semicolon after it, while the job title
  // goes to Fonction.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Prenom, Nom, Email, Fonction, Remarques FROM Contacts ORDER BY Num")),
            (QStringList{QStringLiteral("Marie|Durand|marie@cafe-riviere.fr|Gérante|Dr;"), QStringLiteral("Jean|Dupont|||")}));
  // Every new company gets its history, even from empty notes.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, DateEvenement, Utilisateur, Detail FROM Evenements ORDER BY Num")),
            (QStringList{QStringLiteral("1|1970-01-01 00:00:00|Reprise|Cliente fidèle"),
                         QStringLiteral("2|1970-01-01 00:00:00|Reprise|")}));
  // A second run adds nothing.
  Importer();
  // The history is counted as well as the companies and contacts, because a rerun could find the
  // existing rows and still add the same notes again.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Societes")), QStringList{QStringLiteral("2")});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Contacts")), QStringList{QStringLiteral("2")});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("2")});
}

// The refused item comes first, so the second one being stored also proves that a failed item does
// not end the run.
TEST_F(ImportContactsOutlookTest, UneSocieteQuiNePeutEtreEcriteNeLaisseRienDeSonElement) {
  outlook->CreerContact(racine, Element({{"CompanyName", QStringLiteral("Refusée")}, {"LastName", QStringLiteral("Petit")}}));
  outlook->CreerContact(racine, Element({{"CompanyName", QStringLiteral("Acceptée")}, {"LastName", QStringLiteral("Grand")}}));
  // The trigger compares with "REFUSEE" because the name reaches the table already in capitals and
  // without accents; a test on "Refusée" would never fire.
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON Societes WHEN NEW.RaisonSociale = 'REFUSEE' "
                                            "BEGIN SELECT RAISE(ABORT, 'refusée'); END")));
  Importer();
  EXPECT_EQ(Lignes(QStringLiteral("SELECT RaisonSociale FROM Societes")), QStringList{QStringLiteral("ACCEPTEE")});
  // Petit must be missing too: a contact written without its company would be left with nothing to
  // belong to.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Nom FROM Contacts")), QStringList{QStringLiteral("Grand")});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("1")});
}

TEST_F(ImportContactsOutlookTest, LeNettoyageDesAdressesEnDouble) {
  const char* lignes[] = {
      "'a@x.fr', 'Lu', '', ''",           // weak
      "'a@x.fr', 'Al', '', ''",           // weak: both go
      "'b@x.fr', 'Jo', '', ''",           // weak beside a complete one
      "'b@x.fr', 'Jean', 'Gérant', ''",   // complete
      "'c@x.fr', 'Lu', '', ''",           // alone: kept
      "'d@x.fr', NULL, '', ''",           // NULL first name: kept
      "'d@x.fr', 'Li', '', '01 02'",      // a telephone: kept
      "'', 'Al', '', ''",                 // no address: kept
      "'', 'Bo', '', ''",
  };
  // The values are pasted in as SQL text rather than bound, which lets one row hold a real NULL
  // beside the empty strings. Insertion order gives the Num order that the expected list relies
  // on.
  for (const char* l : lignes)
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Email, Prenom, Fonction, Telephone) VALUES (1, ") +
                               QString::fromUtf8(l) + u')'));
  ImportContactsOutlook::NettoyerDoublonsEmail(*base);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Email, coalesce(Prenom, 'NULL') FROM Contacts ORDER BY Num")),
            (QStringList{QStringLiteral("b@x.fr|Jean"), QStringLiteral("c@x.fr|Lu"), QStringLiteral("d@x.fr|NULL"),
                         QStringLiteral("d@x.fr|Li"), QStringLiteral("|Al"), QStringLiteral("|Bo")}));
}

// The assistant as the import reaches it: its folder box and its progress.
class AssistantTemoin : public EcranTemoin {
  Q_OBJECT
 public:
  using EcranTemoin::EcranTemoin;
 public Q_SLOTS:
  // The bar is looked up by object name at each call and used directly, so the screen must already
  // own a child named ProgressBar1 when progress arrives.
  void ProgressionContacts(int valeur) { findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->setValue(valeur); }
};

// The steps run on one responder whose list of texts keeps growing, so their order matters: each
// check reads the last text or the total so far.
TEST_F(ImportContactsOutlookTest, LeDossierLaBoiteEtLaFin) {
  // The factory must be registered before the window is asked for by name below. It adds the
  // progress bar itself, since the witness screen is only told about the folder box.
  Fenetres::Enregistrer(QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom), [] {
    auto* assistant = new AssistantTemoin(QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom), {QStringLiteral("DossierContacts")});
    (new QProgressBar(assistant))->setObjectName(QStringLiteral("ProgressBar1"));
    return assistant;
  });
  QWidget* assistant = Fenetres::AuPremierPlan(QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom));
  auto* barre = assistant->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
  // Reads the box anew at each call, so every check sees the text as the latest import left it.
  const auto boite = [&] { return BoitesEcrans::Lire(assistant, QStringLiteral("DossierContacts")); };
  // The item class IPM.Note is what sets this folder apart from a contacts folder; it sits under
  // the same root as the good one.
  const Outlook::Dossier courrier = outlook->AjouterDossier(racine, QStringLiteral("Courrier"), QStringLiteral("IPM.Note"));
  const Outlook::Dossier clients = outlook->CreerSousDossier(racine, QStringLiteral("Clients « VIP »")).Valeur();
  // The item goes into the subfolder only. The root itself stays without items, which the later
  // step on the default folder depends on.
  outlook->CreerContact(clients, Element({{"CompanyName", QStringLiteral("Café Rivière")}, {"LastName", QStringLiteral("Roux")}}));

  // A mail folder picked.
  outlook->PrevoirChoix(courrier);
  // An empty name sends the import to the picker, whose answer was prepared just before; the name
  // "Contacts" used further down goes to the default folder instead.
  ImporterOutlook(QString());
  EXPECT_EQ(repondeur->Textes(), QStringList{QStringLiteral("Le dossier que vous avez sélectionné n'est pas un dossier de Contacts")});
  EXPECT_EQ(boite(), QString());
  // The picker cancelled.
  outlook->PrevoirChoix(std::nullopt);
  ImporterOutlook(QString());
  // One text came from the mail folder, so a total of two means that cancelling is also answered
  // with a message. Its wording is not checked.
  EXPECT_EQ(repondeur->Textes().size(), 2);
  // A contacts folder picked: its name in the box, its items imported.
  outlook->PrevoirChoix(clients);
  ImporterOutlook(QString());
  EXPECT_EQ(boite(), QStringLiteral("Clients « VIP »"));
  EXPECT_EQ(repondeur->Textes().last(), QStringLiteral("Traitement terminé"));
  EXPECT_EQ(barre->value(), 100);
  // ImporterOutlook is given no database, unlike the direct import, so the test opens its own
  // handle again before reading the result.
  base = OuvrirBase();
  EXPECT_EQ(Lignes(QStringLiteral("SELECT RaisonSociale FROM Societes")), QStringList{QStringLiteral("CAFE RIVIERE")});
  // The picker that cannot open: the box keeps its text.
  outlook->EchouerAppel(2, {-2147467259, QStringLiteral("Échec"), false});
  ImporterOutlook(QString());
  // The text of the error itself, "Échec", does not appear: the user gets this fixed sentence.
  EXPECT_EQ(repondeur->Textes().last(),
            QStringLiteral("Brennix ne parvient pas à ouvrir le sélecteur de dossiers d'Outlook. Veuillez fermer Outlook et cliquer à nouveau"));
  EXPECT_EQ(boite(), QStringLiteral("Clients « VIP »"));
  // The default folder, empty: still the end message.
  ImporterOutlook(QStringLiteral("Contacts"));
  // The previous text was the picker's failure, so finding the end message last proves that this
  // run showed its own.
  EXPECT_EQ(repondeur->Textes().last(), QStringLiteral("Traitement terminé"));
  // No Outlook on this workstation.
  DefinirPasserelleOutlook(nullptr);
  ImporterOutlook(QStringLiteral("Contacts"));
  EXPECT_EQ(repondeur->Textes().last(), QStringLiteral("Outlook n'est pas disponible sur ce poste"));
}

// Companies and contacts are exported to a real server, wiped from the database, then imported
// back from one address book. What returns can therefore come only from the server.
TEST_F(ImportContactsOutlookTest, AllerRetourParLesCarnetsDuServeur) {
  // Declared before the server so that it is destroyed after it: the directory must exist as long
  // as radicale runs in it.
  QTemporaryDir dossier;
  PairRadicale radicale(dossier.filePath(QStringLiteral("radicale")));
  ASSERT_TRUE(radicale.Pret()) << qPrintable(radicale.Erreur());
  OutlookDav dav(radicale.NouveauCompte());
  // The list of names starts with an empty entry so that index i matches Num. Companies 1 and 2
  // are clients and 3 is a prospect, which separates them by book on export.
  for (int i = 1; i <= 3; ++i)
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie, Proprietaire, DateCreation, DtMAJ) "
                                              "VALUES (?, ?, ?, '', '2026-03-01 00:00:00', '2026-03-01 00:00:00')"),
                               {i, QStringList{QString(), QStringLiteral("L'ÉCHOPPE D'ÉLOÏSE"), QStringLiteral("ŒUVRES « VIVES »"),
                                               QStringLiteral("AUTRE")}.at(i),
                                i < 3 ? QStringLiteral("Client") : QStringLiteral("Prospect")}));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Email, Fonction, Telephone) VALUES "
                                            "(1, 'Lefèvre', 'Éloïse', 'eloise@echoppe.fr', 'Gérante', ''), "
                                            "(2, 'Œuvray', 'Zoé', '', '', ''), (3, 'Dupré', 'Noël', '', '', '')")));
  ASSERT_EQ(ExporterContactsOutlook(*base, dav, QStringLiteral("marc"), QDateTime(QDate(1900, 1, 1), QTime(0, 0))),
            ResultatExportContacts::Termine);
  // Without these two deletions the final query could be satisfied by the rows inserted above.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
  const auto sous = dav.SousDossiers(dav.DossierContacts().Valeur());
  ASSERT_TRUE(sous.EstValeur());
  // Stays with an empty id if no book is named CLIENT, the category "Client" in capitals; the
  // assertion after the loop then stops the test before an invalid folder is listed.
  Outlook::Dossier clients;
  for (const Outlook::Dossier& d : sous.Valeur())
    if (d.nom == u"CLIENT") clients = d;
  ASSERT_FALSE(clients.id.isEmpty());
  const auto elements = dav.ElementsDu(clients);
  ASSERT_TRUE(elements.EstValeur());
  ImportContactsOutlook::Importer(*base, elements.Valeur(), nullptr);
  // Company names come back in key form, "ŒUVRES « VIVES »" as "OEUVRES VIVES", while the contacts
  // keep their accents and ligatures. The join checks that each contact hangs on its new company.
  // Dupré is absent because only the CLIENT book was read.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT s.RaisonSociale, c.Prenom, c.Nom, c.Email, c.Fonction FROM Contacts c JOIN Societes s "
                                  "ON s.Num = c.NumSoc ORDER BY c.Nom")),
            (QStringList{QStringLiteral("L ECHOPPE D ELOISE|Éloïse|Lefèvre|eloise@echoppe.fr|Gérante"),
                         QStringLiteral("OEUVRES VIVES|Zoé|Œuvray||")}));
}

// The server fails the listing of the book: the import stops there with the
// server's answer in French; nothing is imported and the duplicate cleaning
// (which would delete these two contacts) does not run.
TEST_F(ImportContactsOutlookTest, UnListageRefuseArreteLImportSansRienNettoyer) {
  QTemporaryDir dossier;
  PairRadicale radicale(dossier.filePath(QStringLiteral("radicale")));
  ASSERT_TRUE(radicale.Pret()) << qPrintable(radicale.Erreur());
  ReglagesDav reglages = radicale.NouveauCompte();
  // Planted over the direct connection, before any proxy stands in the way, so the book is not
  // empty when its listing is refused.
  ASSERT_TRUE(OutlookDav(reglages).CreerContact(OutlookDav(reglages).DossierContacts().Valeur(), Contact()).EstValeur());
  struct Cas {
    const char* regle;
    // Only the start of the message: after a cut connection, further detail follows the last
    // colon.
    const char* message;
  };
  const Cas cas[] = {
      {"REPORT:statut:500",
       "L'import des contacts est interrompu, rien n'a été importé : Le serveur d'agenda et de contacts a refusé la demande "
       "(statut 500)."},
      {"REPORT:coupure", "L'import des contacts est interrompu, rien n'a été importé : Le serveur d'agenda et de contacts ne "
                         "répond pas : "},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.regle);
    // Each case starts again from exactly two contacts, so the count at the end does not depend on
    // the case before.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Email, Fonction, Telephone) VALUES "
                                              "(1, 'A', '', 'double@x.fr', '', ''), (2, 'B', '', 'double@x.fr', '', '')")));
    // The proxy is rebuilt for each case with its single rule and must be ready before the
    // settings are derived from it.
    ProxyDav proxy(radicale.Port(), {QString::fromLatin1(c.regle)});
    ASSERT_TRUE(proxy.Pret());
    ReglagesDav devant = reglages;
    // Both addresses are turned to the proxy; one left as it was would let its requests reach the
    // server without meeting the rule.
    devant.agenda = proxy.Devant(reglages.agenda);
    devant.carnets = proxy.Devant(reglages.carnets);
    // Replaces the in-memory Outlook of SetUp, because ImporterOutlook takes its source from the
    // gateway. This object still points at the proxy when the case ends; the next case or TearDown
    // replaces it before another use.
    DefinirPasserelleOutlook(std::make_shared<OutlookDav>(devant));
    ImporterOutlook(QStringLiteral("Contacts"));
    // Reading the last text of an empty list is not allowed, hence the assertion first. In the
    // second case the list still holds the first message, but its different wording cannot pass
    // for the expected one.
    ASSERT_FALSE(repondeur->Textes().isEmpty());
    EXPECT_TRUE(repondeur->Textes().last().startsWith(QString::fromUtf8(c.message))) << qPrintable(repondeur->Textes().last());
    // Two rows left means the cleaning did not run: both share an address and have an empty first
    // name, job and telephone, so it would have brought the count to zero.
    EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Contacts")), QStringList{QStringLiteral("2")});
  }
}

}  // namespace

#include "TestImportContactsOutlook.moc"
