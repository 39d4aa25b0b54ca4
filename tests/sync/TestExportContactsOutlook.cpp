// The export of the contact persons into the desktop mail program's
// contacts, on the in-memory Outlook and on radicale's address books.

#include "../platform/PairRadicale.h"
#include "BaseTest.h"
#include "TemoinBasDePage.h"
#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "platform/outlook/OutlookMemoire.h"
#include "shell/NomsShell.h"
#include "sync/ExportContactsOutlook.h"
#include "sync/ModOutlook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Outlook;

// The instant at which the clock is stopped, four days after the default change date of the
// companies, so that expected dates can be written as constants.
const QDateTime kMaintenant(QDate(2026, 3, 5), QTime(9, 0));

// A character that is not allowed becomes a space, and the ends are then trimmed: ";;;" gives
// nothing. Inner spaces are not merged: in "{x} [y]" the "[" turns into a second space, while the
// "]" is kept.
TEST(NomValide, LesCaracteresPermisEtLesAutres) {
  const struct {
    const char* texte;
    const char* attendu;
  } cas[] = {{"L Hermite;", "L Hermite"},         {"Dupont;Martin", "Dupont Martin"}, {";;;", ""},
             {"a+b@x.fr", "a b@x.fr"},            {"« Zoé »", "Zoé"},                 {"Œuvre Ÿvon", "Œuvre Ÿvon"},
             {"(remarque) {x} [y]", "(remarque) {x}  y]"}, {"ß", ""},               {"O'Neil-Smith", "O'Neil-Smith"}};
  for (const auto& c : cas) EXPECT_EQ(NomValide(QString::fromUtf8(c.texte)), QString::fromUtf8(c.attendu)) << c.texte;
  // "()" goes in front of a number that does not already open with a parenthesis.
  EXPECT_EQ(PrefixerTelephone(QStringLiteral("01 43 55 66 77")), QStringLiteral("()01 43 55 66 77"));
  EXPECT_EQ(PrefixerTelephone(QStringLiteral("(33) 1 43")), QStringLiteral("(33) 1 43"));
  EXPECT_EQ(PrefixerTelephone(QString()), QString());  // a cleared number clears the field
}

// Each test gets an empty in-memory Outlook, a stopped clock, the user "marc" and a responder that
// records the message boxes.
class ExportContactsOutlookTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    Horloge::Fixer(kMaintenant);
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("marc"));
    ChargerParametres();
    // So early a date makes every company dated since 1900 count as changed, hence a full export.
    Contexte::Parametres().lastSyncContMSO = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    outlook = std::make_shared<OutlookMemoire>();
    // The fixture and the program share the same object, so the tests can read the folders that
    // the export has filled.
    DefinirPasserelleOutlook(outlook);
    repondeur = RepondeurScripte::Installer();
  }
  // The responder, the gateway and the windows belong to the process, not to the fixture: left in
  // place, they would reach the next test.
  void TearDown() override {
    DefinirRepondeur(nullptr);
    DefinirPasserelleOutlook(nullptr);
    Fenetres::Reinitialiser();
    BaseTest::TearDown();
  }
  // dtMaj serves as both creation and change date. The category, owner and date are QVariant so
  // that a test can pass a NULL, which the export does not treat like an empty text.
  void Societe(qint64 num, const QVariant& categorie, const QVariant& proprietaire = QString(),
               const QVariant& dtMaj = QStringLiteral("2026-03-01 10:00:00"), const QString& adresse2 = QString()) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie, Proprietaire, DateCreation, "
                                              "DtMAJ, Adresse1, Adresse2, CP, Ville, Telephone, Fax) VALUES (?, ?, ?, ?, ?, ?, "
                                              "'3 rue de l''Église', ?, '75011', 'Paris', '01 43 55 66 77', '(33) 1 43')"),
                               {num, QStringLiteral("Société n°%1 « d'Éloïse »").arg(num), categorie, proprietaire, dtMaj,
                                dtMaj, adresse2}));
  }
  // The telephone is set, the mobile is NULL and the change date is fixed at 1 January 2026, so a
  // row dated by the export stands out.
  qint64 Personne(qint64 numSoc, const QString& nom, const QString& prenom, const QString& email,
                  const QString& fonction = QString()) {
    // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Email, Fonction, Telephone, Mobile, "
                                              "DtMAJ) VALUES (?, ?, ?, ?, ?, '06 11 22 33 44', NULL, '2026-01-01 00:00:00')"),
                               {numSoc, nom, prenom, email, fonction}));
    return base->DernierNum();
  }
  QStringList Dossiers() {
    QStringList noms;
    const auto sous = outlook->SousDossiers(outlook->DossierContacts().Valeur());
    for (const Outlook::Dossier& d : sous.Valeur()) noms << d.nom;
    return noms;
  }
  // The comparison is case-sensitive, which is what tells "Client" from "CLIENT". An unknown name
  // gives a default folder.
  Outlook::Dossier DossierNomme(const QString& nom) {
    const auto sous = outlook->SousDossiers(outlook->DossierContacts().Valeur());
    for (const Outlook::Dossier& d : sous.Valeur())
      if (d.nom == nom) return d;
    return {};
  }
  // "LastName|FirstName|Email1Address" of the folder's contacts.
  QStringList ContactsDe(const QString& dossier) {
    QStringList contacts;
    const auto elements = outlook->ElementsDu(DossierNomme(dossier));
    for (const Contact& c : elements.Valeur())
      contacts << c.Propriete(QStringLiteral("LastName")) + u'|' + c.Propriete(QStringLiteral("FirstName")) + u'|' +
                      c.Propriete(QStringLiteral("Email1Address"));
    return contacts;
  }
  // Passes the stored date without moving it forward, so a second call in the same test considers
  // the same companies again.
  ResultatExportContacts Exporter() {
    return ExporterContactsOutlook(*base, *outlook, QStringLiteral("marc"), Contexte::Parametres().lastSyncContMSO);
  }

  std::shared_ptr<OutlookMemoire> outlook;
  std::shared_ptr<RepondeurScripte> repondeur;
};

// The folder name is the category in capitals, so companies 1 and 2 meet in "CLIENT"; an empty
// category goes to "NC".
TEST_F(ExportContactsOutlookTest, ChaqueContactVaDansLeDossierDeSaCategorie) {
  // A folder that differs only in case is not the category's.
  outlook->CreerSousDossier(outlook->DossierContacts().Valeur(), QStringLiteral("Client"));
  Societe(1, QStringLiteral("Client"));
  Societe(2, QStringLiteral("CLIENT"), QStringLiteral("marc"));
  Societe(3, QString());
  for (const char* exclue : {"Candidats", "Corbeille Trash", "DELETED"}) Societe(10 + qint64(std::strlen(exclue)), QString::fromLatin1(exclue));
  // Companies 30 to 34 each have one reason to be left out: another owner, a NULL category, a NULL
  // owner, a NULL date, and a date one second before the last export. Their contacts are named
  // "Exclu", and none may appear in a folder.
  Societe(30, QStringLiteral("Client"), QStringLiteral("anne"));
  Societe(31, QVariant());
  Societe(32, QStringLiteral("Client"), QVariant());
  Societe(33, QStringLiteral("Client"), QString(), QVariant());
  Societe(34, QStringLiteral("Client"), QString(), QStringLiteral("1899-12-31 23:59:59"));
  Personne(1, QStringLiteral("L'Hermite;"), QStringLiteral("Jean\r\nPaul"), QStringLiteral(" jean.l'hermite@x.fr (bureau)"));
  Personne(2, QStringLiteral("Durand"), QStringLiteral("Zoé"), QString());
  // An address alone is enough to make a contact. It goes through the same cleaning, so the "+"
  // becomes a space.
  Personne(3, QString(), QString(), QStringLiteral("a+b@x.fr"));
  Personne(3, QStringLiteral(" ;; "), QStringLiteral("\""), QString());  // nothing left: skipped
  for (const qint64 num : {14, 15, 17, 30, 31, 32, 33, 34}) Personne(num, QStringLiteral("Exclu"), QString(), QString());
  Contexte::Parametres().lastSyncContMSO = QDateTime(QDate(1900, 1, 1), QTime(0, 0));

  EXPECT_EQ(Exporter(), ResultatExportContacts::Termine);
  // The folders are listed in the order they were made, the one created by the test first. "NC"
  // comes before "CLIENT" although company 3 was inserted last.
  EXPECT_EQ(Dossiers(), (QStringList{QStringLiteral("Client"), QStringLiteral("NC"), QStringLiteral("CLIENT")}));
  EXPECT_EQ(ContactsDe(QStringLiteral("CLIENT")),
            (QStringList{QStringLiteral("L Hermite|Jean Paul|jean.lhermite@x.fr"), QStringLiteral("Durand|Zoé|")}));
  EXPECT_EQ(ContactsDe(QStringLiteral("NC")), QStringList{QStringLiteral("||a b@x.fr")});
  EXPECT_TRUE(ContactsDe(QStringLiteral("Client")).isEmpty());
  const Contact c = outlook->ElementsDu(DossierNomme(QStringLiteral("CLIENT"))).Valeur().first();
  EXPECT_EQ(c.Propriete(QStringLiteral("CompanyName")), QStringLiteral("Société n°1 « d'Éloïse »"));
  EXPECT_EQ(c.Propriete(QStringLiteral("BusinessAddressStreet")), QStringLiteral("3 rue de l'Église"));
  // The contact's own number takes the first business field and the company's number the second
  // one, checked below.
  EXPECT_EQ(c.Propriete(QStringLiteral("BusinessTelephoneNumber")), QStringLiteral("()06 11 22 33 44"));
  // A NULL mobile leaves the property out altogether, which is not the same as writing it empty.
  EXPECT_FALSE(c.proprietes.contains(QStringLiteral("MobileTelephoneNumber")));
  EXPECT_EQ(c.Propriete(QStringLiteral("Business2TelephoneNumber")), QStringLiteral("()01 43 55 66 77"));
  // This number already opens with a parenthesis, so it gets no "()".
  EXPECT_EQ(c.Propriete(QStringLiteral("BusinessFaxNumber")), QStringLiteral("(33) 1 43"));
  EXPECT_EQ(c.Propriete(QStringLiteral("BusinessAddressCity")), QStringLiteral("Paris"));
  EXPECT_FALSE(c.proprietes.contains(QStringLiteral("JobTitle")));
  // Created: the rows are not touched.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT DISTINCT DtMAJ FROM Contacts")), QStringList{QStringLiteral("2026-01-01 00:00:00")});
}

// Creates a contact, changes the company and the person, then exports again: the contact must be
// found where it is and updated in place.
TEST_F(ExportContactsOutlookTest, UneMiseAJourSeFaitLaOuEstLeContactEtDateLaLigne) {
  Societe(1, QStringLiteral("Prospect"), QString(), QStringLiteral("2026-03-01 10:00:00"), QStringLiteral("Bâtiment B"));
  const qint64 num = Personne(1, QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("lea@x.fr"));
  Exporter();
  ASSERT_EQ(ContactsDe(QStringLiteral("PROSPECT")).size(), 1);
  EXPECT_EQ(outlook->ElementsDu(DossierNomme(QStringLiteral("PROSPECT"))).Valeur().first().Propriete(
                QStringLiteral("BusinessAddressStreet")),
            QStringLiteral("3 rue de l'Église\r\nBâtiment B"));
  // The company changed category and the contact its job: found in the old
  // folder, updated there, not moved.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET Categorie = 'Client', Adresse2 = NULL, Telephone = '' WHERE Num = 1")));
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Contacts SET Fonction = 'Gérante' WHERE Num = ?"), {num}));
  // An hour later, so that the date written by the second run (10:00) cannot be mistaken for that
  // of the first (9:00).
  Horloge::Fixer(kMaintenant.addSecs(3600));
  Exporter();
  // The folder of the new category is made even though no contact goes into it.
  EXPECT_EQ(Dossiers(), (QStringList{QStringLiteral("PROSPECT"), QStringLiteral("CLIENT")}));
  EXPECT_TRUE(ContactsDe(QStringLiteral("CLIENT")).isEmpty());
  const Contact c = outlook->ElementsDu(DossierNomme(QStringLiteral("PROSPECT"))).Valeur().first();
  EXPECT_EQ(c.Propriete(QStringLiteral("JobTitle")), QStringLiteral("Gérante"));
  // With the second address line gone, no line break is left at the end of the street.
  EXPECT_EQ(c.Propriete(QStringLiteral("BusinessAddressStreet")), QStringLiteral("3 rue de l'Église"));
  // The company's emptied telephone clears the field (never "()").
  EXPECT_EQ(c.Propriete(QStringLiteral("Business2TelephoneNumber")), QString());
  // Only an update dates the row: a creation leaves the change date as it was.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT DtMAJ FROM Contacts")), QStringList{QStringLiteral("2026-03-05 10:00:00")});
}

// A contact is recognised by its last name, first name and address together, and only inside the
// category folders.
TEST_F(ExportContactsOutlookTest, LaRechercheNeRegardeJamaisLaRacineEtUneAdresseGagneeFaitUnSecondContact) {
  Societe(1, QStringLiteral("Client"));
  Personne(1, QStringLiteral("Durand"), QStringLiteral("Zoé"), QString());
  // The same person, placed directly in the root contacts folder. If the search looked there, it
  // would find this one and create nothing in "CLIENT".
  Contact racine;
  racine.proprietes = {{QStringLiteral("LastName"), QStringLiteral("Durand")}, {QStringLiteral("FirstName"), QStringLiteral("Zoé")},
                       {QStringLiteral("Email1Address"), QString()}};
  outlook->CreerContact(outlook->DossierContacts().Valeur(), racine);
  Exporter();
  ASSERT_EQ(ContactsDe(QStringLiteral("CLIENT")), QStringList{QStringLiteral("Durand|Zoé|")});
  // The Outlook copy gained an address: no longer the match.
  Contact copie = outlook->ElementsDu(DossierNomme(QStringLiteral("CLIENT"))).Valeur().first();
  copie.proprietes.insert(QStringLiteral("Email1Address"), QStringLiteral("zoe@x.fr"));
  outlook->EcrireContact(copie.id, copie);
  Exporter();
  EXPECT_EQ(ContactsDe(QStringLiteral("CLIENT")), (QStringList{QStringLiteral("Durand|Zoé|zoe@x.fr"), QStringLiteral("Durand|Zoé|")}));
}

// The start of the run is the date to keep: with its end, a change made while the run was going on
// would be older than the stored date and missed by the next export.
TEST_F(ExportContactsOutlookTest, LaDateRetenueEstLeDebutDuRunEtSeulementQuandIlVaAuBout) {
  // Each creation takes ten minutes of the clock.
  class Lent : public OutlookMemoire {
   public:
    Resultat<QString> CreerContact(const Outlook::Dossier& d, const Contact& c) override {
      // Two contacts move the clock from 9:00 to 9:20, so a date taken at the end would differ
      // from the expected 9:00.
      Horloge::Fixer(Horloge::Maintenant().addSecs(600));
      return OutlookMemoire::CreerContact(d, c);
    }
  };
  auto lent = std::make_shared<Lent>();
  DefinirPasserelleOutlook(lent);
  Societe(1, QStringLiteral("Client"));
  Personne(1, QStringLiteral("Durand"), QString(), QString());
  Personne(1, QStringLiteral("Martin"), QString(), QString());
  // The run reports its progress in the window registered under this name; the witness keeps the
  // texts it receives.
  Fenetres::Enregistrer(QString::fromLatin1(NomsShell::FormBasDePage::Nom), [] { return new TemoinBasDePage; });
  auto* bas = static_cast<TemoinBasDePage*>(Fenetres::AuPremierPlan(QString::fromLatin1(NomsShell::FormBasDePage::Nom)));
  // Closes the fixture's database before the call, as SyncContactOutlook works on one of its own;
  // the check below makes sure that none stays open afterwards.
  base.reset();
  SyncContactOutlook();
  EXPECT_EQ(Contexte::Parametres().lastSyncContMSO, kMaintenant);
  // The last text is empty: the run clears the message when it is over.
  EXPECT_EQ(bas->infos, (QStringList{QStringLiteral("Export Contact Outlook"), QStringLiteral("Fin d'export Contact Outlook"), QString()}));
  EXPECT_FALSE(BaseEnCours());

  // A folder that cannot be made: the run stops, the date stays, no message.
  base = OuvrirBase();
  Societe(2, QStringLiteral("Fournisseur"));
  Personne(2, QStringLiteral("Petit"), QString(), QString());
  lent->EchouerCreationDossier(true);
  // A date unlike the one of the first run, so that a wrong write would show. It is still earlier
  // than 1 March, so company 2 is due for export and its folder has to be created.
  Contexte::Parametres().lastSyncContMSO = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
  base.reset();
  SyncContactOutlook();
  EXPECT_EQ(Contexte::Parametres().lastSyncContMSO, QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
  EXPECT_TRUE(repondeur->Questions().isEmpty());

  // No Outlook on this workstation.
  DefinirPasserelleOutlook(nullptr);
  SyncContactOutlook();
  // The only text recorded in the whole test, so neither of the earlier runs showed a message.
  EXPECT_EQ(repondeur->Textes(), QStringList{QStringLiteral("Outlook n'est pas joignable")});
  EXPECT_EQ(Contexte::Parametres().lastSyncContMSO, QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
}

// The second start comes from inside the first one, at the moment a contact is created.
TEST_F(ExportContactsOutlookTest, UnSecondDepartPendantLeRunEstRefuse) {
  class Reentrant : public OutlookMemoire {
   public:
    // Opening Outlook marks the start of a real run, so this count tells how many were let
    // through.
    int ouvertures = 0;
    ErreurAutomation Ouvrir() override {
      ++ouvertures;
      return OutlookMemoire::Ouvrir();
    }
    Resultat<QString> CreerContact(const Outlook::Dossier& d, const Contact& c) override {
      SyncContactOutlook();  // a click while the run yields
      return OutlookMemoire::CreerContact(d, c);
    }
  };
  auto reentrant = std::make_shared<Reentrant>();
  DefinirPasserelleOutlook(reentrant);
  Societe(1, QStringLiteral("Client"));
  Personne(1, QStringLiteral("Durand"), QString(), QString());
  base.reset();
  SyncContactOutlook();
  // The inner call returned without opening Outlook.
  EXPECT_EQ(reentrant->ouvertures, 1);
  // Once the first run is over, a new start is accepted: the refusal does not outlast the run.
  SyncContactOutlook();
  EXPECT_EQ(reentrant->ouvertures, 2);
}

// The same export on a real CardDAV server, read back through the gateway, to check that accents
// survive the trip and that each book gets its own contacts.
TEST_F(ExportContactsOutlookTest, VersLesCarnetsDuServeur) {
  QTemporaryDir dossier;
  PairRadicale radicale(dossier.filePath(QStringLiteral("radicale")));
  ASSERT_TRUE(radicale.Pret()) << qPrintable(radicale.Erreur());
  OutlookDav dav(radicale.NouveauCompte());
  Societe(1, QStringLiteral("Client"));
  Societe(2, QStringLiteral("Client"));
  Societe(3, QStringLiteral("Prospect"));
  Personne(1, QStringLiteral("L'Hermite"), QStringLiteral("Éloïse"), QStringLiteral("eloise@x.fr"));
  Personne(2, QStringLiteral("Œuvray"), QStringLiteral("Zoé"), QString());
  Personne(3, QStringLiteral("Müller"), QStringLiteral("Jürgen"), QStringLiteral("j.muller@x.de"), QStringLiteral("Gérant"));
  ASSERT_EQ(ExporterContactsOutlook(*base, dav, QStringLiteral("marc"), QDateTime(QDate(1900, 1, 1), QTime(0, 0))),
            ResultatExportContacts::Termine);
  const Outlook::Dossier racine = dav.DossierContacts().Valeur();
  QStringList lus;
  const auto sous = dav.SousDossiers(racine);
  for (const Outlook::Dossier& d : sous.Valeur()) {
    const auto elements = dav.ElementsDu(d);
    for (const Contact& c : elements.Valeur())
      lus << d.nom + u'|' + c.Propriete(QStringLiteral("LastName")) + u'|' + c.Propriete(QStringLiteral("FirstName")) + u'|' +
                 c.Propriete(QStringLiteral("CompanyName"));
  }
  // Sorted, so that the check does not depend on the order in which the server lists books and
  // cards.
  lus.sort();
  EXPECT_EQ(lus, (QStringList{QStringLiteral("CLIENT|L Hermite|Éloïse|Société n°1 « d'Éloïse »"),
                              QStringLiteral("CLIENT|Œuvray|Zoé|Société n°2 « d'Éloïse »"),
                              QStringLiteral("PROSPECT|Müller|Jürgen|Société n°3 « d'Éloïse »")}));
}

// A contact given more on another device keeps it when the program brings
// its own fields up to date: the server's card is changed in our fields
// only, and a field we now hold empty is removed, never written "()".
TEST_F(ExportContactsOutlookTest, CeQuUnAutreAppareilAjouteResteSurLeServeur) {
  QTemporaryDir dossier;
  PairRadicale radicale(dossier.filePath(QStringLiteral("radicale")));
  ASSERT_TRUE(radicale.Pret()) << qPrintable(radicale.Erreur());
  OutlookDav dav(radicale.NouveauCompte());
  Societe(1, QStringLiteral("Client"));
  const qint64 num = Personne(1, QStringLiteral("Durand"), QStringLiteral("Éloïse"), QStringLiteral("eloise@x.fr"));
  // Empty, not NULL: the program now holds a mobile field with nothing in it, which is what makes
  // the export remove the number added further down.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Contacts SET Mobile = '' WHERE Num = ?"), {num}));
  ASSERT_EQ(ExporterContactsOutlook(*base, dav, QStringLiteral("marc"), QDateTime(QDate(1900, 1, 1), QTime(0, 0))),
            ResultatExportContacts::Termine);
  // The only book so far; value(0) gives a default folder if there is none, and the size check
  // below then fails.
  const Outlook::Dossier client = dav.SousDossiers(dav.DossierContacts().Valeur()).Valeur().value(0);
  const auto exporte = dav.ElementsDu(client);
  ASSERT_EQ(exporte.Valeur().size(), 1);
  // The identifier of a contact is resolved against the address of the books, so that the card can
  // be read and written directly, as another device would do.
  const QUrl adresse = AdresseDe(dav.Reglages().carnets, exporte.Valeur().first().id);
  // The other device adds a birthday, a nickname, a photo, a home address
  // in a group, a mobile and a note.
  const auto lu = dav.Requete("GET", adresse);
  QByteArray carte = lu.Valeur().corps;
  const QByteArray ajouts =
      "BDAY:19800412\r\nNICKNAME:Lou\r\nPHOTO;VALUE=uri:https://photos.exemple.fr/lou.png\r\nitem1.EMAIL;TYPE=home:lou@maison.fr\r\n"
      "item1.X-ABLabel:Maison\r\nTEL;TYPE=cell:+33 6 12 34 56 78\r\nNOTE:Rencontrée au salon\r\nEND:VCARD";
  // The additions end with their own "END:VCARD", so they land just before the end of the card.
  carte.replace("END:VCARD", ajouts);
  // If-Match ties the write to the version just read; a status below 300 means that the server
  // took it.
  ASSERT_LT(dav.Requete("PUT", adresse, carte, {{"If-Match", lu.Valeur().etag}, {"Content-Type", "text/vcard; charset=utf-8"}})
                .Valeur()
                .statut,
            300);
  // Gives the second export something to write; without a change of ours, the card would not be
  // sent at all.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Contacts SET Fonction = 'Gérante' WHERE Num = ?"), {num}));
  ASSERT_EQ(ExporterContactsOutlook(*base, dav, QStringLiteral("marc"), QDateTime(QDate(1900, 1, 1), QTime(0, 0))),
            ResultatExportContacts::Termine);
  // vCard folds long lines with a line break and a space. They are joined again, or a folded PHOTO
  // line would not be found.
  const QString apres = QString::fromUtf8(dav.Requete("GET", adresse).Valeur().corps).replace(QStringLiteral("\r\n "), QString());
  for (const char* garde : {"BDAY:19800412", "NICKNAME:Lou", "PHOTO;VALUE=uri:https://photos.exemple.fr/lou.png",
                            "item1.EMAIL;TYPE=home:lou@maison.fr", "item1.X-ABLabel:Maison", "NOTE:Rencontrée au salon",
                            "TITLE:Gérante", "EMAIL:eloise@x.fr"})
    EXPECT_TRUE(apres.contains(QString::fromUtf8(garde), Qt::CaseInsensitive)) << garde << "\n" << qPrintable(apres);
  // A telephone line that ends in "()" would be an empty number written with its prefix.
  EXPECT_FALSE(apres.contains(QStringLiteral("()\r\n"))) << qPrintable(apres);
  // The mobile added by the other device is gone, because that field is ours and we hold it empty.
  EXPECT_FALSE(apres.contains(QStringLiteral("TYPE=cell"))) << qPrintable(apres);
  // Still a single card: the update did not create a second one.
  EXPECT_EQ(dav.ElementsDu(client).Valeur().size(), 1);
}

// Each book is listed once a run, whatever the number of contacts; a rerun
// where nothing of ours changed sends nothing.
class DavCompte : public OutlookDav {
 public:
  using OutlookDav::OutlookDav;
  // Counts before handing the call on, so a request that fails is counted too.
  Resultat<QList<Contact>> ElementsDu(const Outlook::Dossier& d) override {
    ++listages;
    return OutlookDav::ElementsDu(d);
  }
  ErreurAutomation EcrireContact(const QString& id, const Contact& c) override {
    ++ecritures;
    return OutlookDav::EcrireContact(id, c);
  }
  Resultat<QString> CreerContact(const Outlook::Dossier& d, const Contact& c) override {
    ++creations;
    return OutlookDav::CreerContact(d, c);
  }
  // The counters start at zero with each object; a new gateway for each tour therefore counts that
  // tour alone.
  int listages = 0, ecritures = 0, creations = 0;
};

// Held back: it passes alone and beside its neighbours (0.9 s), but in the
// whole suite's run it waits until its timeout, even run alone in its turn;
// the cause (a state another test leaves behind) is not found yet.
TEST_F(ExportContactsOutlookTest, UnCarnetEstLuUneFoisParTourEtRienNePartSansChangement) {
  QTemporaryDir dossier;
  PairRadicale radicale(dossier.filePath(QStringLiteral("radicale")));
  ASSERT_TRUE(radicale.Pret()) << qPrintable(radicale.Erreur());
  const ReglagesDav reglages = radicale.NouveauCompte();
  // Six companies with five contacts each make 30 contacts: companies 1 to 3 go into one book, 4
  // to 6 into the other.
  for (int s = 1; s <= 6; ++s) {
    Societe(s, s <= 3 ? QStringLiteral("Client") : QStringLiteral("Prospect"));
    for (int c = 1; c <= 5; ++c)
      Personne(s, QStringLiteral("Nom%1-%2").arg(s).arg(c), QStringLiteral("Prénom"), QStringLiteral("p%1.%2@x.fr").arg(s).arg(c));
  }
  struct Tour {
    const char* nom;
    const char* avant;  // SQL run before the tour
    int ecritures, creations;
  };
  // The order of the rows matters, as each tour meets the server as the one before left it.
  // "Nom2-3" is the third contact of company 2, so one row changes and one write is expected.
  const Tour tours[] = {
      {"premier export", nullptr, 0, 30},
      {"rien de changé", nullptr, 0, 0},
      {"une fonction changée", "UPDATE Contacts SET Fonction = 'Gérante' WHERE Nom = 'Nom2-3'", 1, 0},
  };
  for (const Tour& t : tours) {
    SCOPED_TRACE(t.nom);
    if (t.avant) ASSERT_TRUE(base->Executer(QString::fromUtf8(t.avant)));
    // A new gateway for each tour, so nothing an earlier one may have kept in memory can lower the
    // number of listings.
    DavCompte dav(reglages);
    ASSERT_EQ(ExporterContactsOutlook(*base, dav, QStringLiteral("marc"), QDateTime(QDate(1900, 1, 1), QTime(0, 0))),
              ResultatExportContacts::Termine);
    // An upper bound that does not grow with the contacts: one listing per contact would make 30.
    EXPECT_LE(dav.listages, 2);  // the two books, each once
    EXPECT_EQ(dav.ecritures, t.ecritures);
    EXPECT_EQ(dav.creations, t.creations);
  }
  OutlookDav lecteur(reglages);
  int total = 0;
  for (const Outlook::Dossier& d : lecteur.SousDossiers(lecteur.DossierContacts().Valeur()).Valeur())
    total += int(lecteur.ElementsDu(d).Valeur().size());
  // Still 30 after three tours, so no export has duplicated a contact.
  EXPECT_EQ(total, 30);
}

}  // namespace
