// The Outlook layer's contract, one table of cases run against every
// back-end where the call applies: the absent Outlook answers its error
// everywhere, the in-memory one keeps what it is given.

#include "PairRadicale.h"
#include "platform/outlook/OutlookMemoire.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace Outlook;

// Every date of these tests falls in March 2026 and is a local time, so T(9, 9) is Monday the 9th
// at 09:00. The weekly series relies on that Monday.
QDateTime T(int jour, int heure, int minute = 0) { return QDateTime(QDate(2026, 3, jour), QTime(heure, minute)); }

// Only the subject and the start vary. The other fields are fixed and hold accents, a ligature,
// guillemets and CRLF line ends, so a back-end that loses an encoding or rewrites line ends fails
// the comparison. A test can call this again to get the expected value of a fixed field.
RendezVous Rdv(const QString& sujet, const QDateTime& debut) {
  RendezVous r;
  r.sujet = sujet;
  r.debut = debut;
  r.duree = 60;
  r.corps = QStringLiteral("Ordre du jour :\r\n- l'offre « été »\r\n- Œuvres");
  r.lieu = QStringLiteral("Salle d'Ève");
  r.categories = QStringLiteral("Catégorie Bleue");
  r.rappel = true;
  r.minutesRappel = 10;
  r.participants = QStringLiteral("anne@exemple.fr; zoé@exemple.fr");
  r.prive = true;
  return r;
}

// Names and e-mail vary because the searches tell contacts apart by them. CompanyName and Body are
// the same for every contact and check that ligatures and CRLF come back unchanged.
Contact Fiche(const QString& nom, const QString& prenom, const QString& email) {
  Contact c;
  c.proprietes = {{QStringLiteral("LastName"), nom},
                  {QStringLiteral("FirstName"), prenom},
                  {QStringLiteral("Email1Address"), email},
                  {QStringLiteral("CompanyName"), QStringLiteral("L'Œil d'Éloïse")},
                  {QStringLiteral("Body"), QStringLiteral("Première ligne\r\nDeuxième « ligne »")}};
  // The second user property has a name but no value. The contract compares the whole collection
  // after a read, so dropping such an entry would show as a difference.
  c.proprietesUtilisateur = {{QStringLiteral("Origine"), QStringLiteral("Salon d'été")}, {QStringLiteral("Note"), QString()}};
  return c;
}

// One behaviour of the contract; it returns the first error any of its
// calls met (the absent back-end must meet 429 at once).
// The identifier of another store: one this store never issued.
struct Cas {
  const char* nom;
  // Returns an empty error once the case has run through, or the first error it handed back. The
  // expectations on values are made inside, while the caller judges the returned error according
  // to the back-end.
  std::function<ErreurAutomation(PasserelleOutlook&, const QString& idEtranger)> verifier;
};

// A weekly appointment of four occurrences, the second left out.
void PoserRecurrence(PasserelleOutlook& o) {
  // The series is planted by a different route for each back-end, chosen by its real type. An
  // object of neither type gets nothing. The absent back-end doesn't come this far, since the case
  // has already returned on its first error.
  if (auto* memoire = dynamic_cast<OutlookMemoire*>(&o)) {
    Recurrence hebdo;
    // Four weekly starts from the 9th give the 9th, 16th, 23rd and 30th. With the 16th as an
    // exception, three are left to be listed.
    hebdo.nombre = 4;
    hebdo.exceptions = {QDate(2026, 3, 16)};
    memoire->AjouterRendezVous(Rdv(QStringLiteral("Point du lundi"), T(9, 9)), hebdo);
  } else if (auto* dav = dynamic_cast<OutlookDav*>(&o)) {
    // The calendar text writes its times in UTC, as the final Z of the format says, so the local
    // start is converted before it is formatted.
    const QDateTime debut = T(9, 9).toUTC();
    const QString f = QStringLiteral("yyyyMMddTHHmmssZ");
    // In iCalendar an EXDATE removes an occurrence only when it equals that occurrence's start.
    // Hence the start plus seven days in the same format, which names the 16th, the same day as in
    // the in-memory branch.
    const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tests//FR\r\nBEGIN:VEVENT\r\nUID:lundi\r\n"
                           "DTSTAMP:20260301T000000Z\r\nDTSTART:" + debut.toString(f).toLatin1() +
                           "\r\nDTEND:" + debut.addSecs(3600).toString(f).toLatin1() +
                           "\r\nSUMMARY:Point du lundi\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\nEXDATE:" +
                           debut.addDays(7).toString(f).toLatin1() + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // The name is resolved against the calendar's address, which must end with a slash or its last
    // segment would be replaced. Status 201 means created, so lundi.ics must not exist there yet.
    EXPECT_EQ(dav->Requete("PUT", QUrl(dav->Reglages().agenda).resolved(QUrl(QStringLiteral("lundi.ics"))), ics,
                           {{"Content-Type", "text/calendar; charset=utf-8"}})
                  .Valeur()
                  .statut,
              201);
  }
}

// Leaves the enclosing lambda with the error. The argument is evaluated a second time when there
// is one, so give it a named result and not a call, which would run twice.
#define RENDRE_ERREUR(resultat) \
  if ((resultat).EstErreur()) return (resultat).Erreur()

// Each case gets a back-end object of its own, so no case may count on what another one left. In
// each, the first call on the layer is followed at once by RENDRE_ERREUR, which is how the absent
// back-end's 429 gets out before any expectation on values.
const Cas kCas[] = {
    {"créer, relire, déplacer, supprimer un rendez-vous",
     [](PasserelleOutlook& o, const QString& idEtranger) -> ErreurAutomation {
       const auto id = o.CreerRendezVous(Rdv(QStringLiteral("Réunion « budget »"), T(10, 14)));
       RENDRE_ERREUR(id);
       const auto lu = o.RendezVousParId(id.Valeur());
       EXPECT_TRUE(lu.EstValeur());
       EXPECT_EQ(lu.Valeur().sujet, QStringLiteral("Réunion « budget »"));
       // The expected body is taken from a second appointment built by the same helper, so the
       // text is written in one place.
       EXPECT_EQ(lu.Valeur().corps, Rdv(QString(), {}).corps);
       EXPECT_EQ(lu.Valeur().lieu, QStringLiteral("Salle d'Ève"));
       EXPECT_TRUE(lu.Valeur().prive);
       EXPECT_EQ(lu.Valeur().minutesRappel, 10);
       // An ErreurAutomation tests as true when it holds an error, so EXPECT_FALSE here means that
       // the call succeeded. The move goes from the 10th at 14:00 to the 11th at 09:00.
       EXPECT_FALSE(o.ModifierRendezVous(id.Valeur(), QStringLiteral("Réunion déplacée"), QStringLiteral("x"), T(11, 9)));
       EXPECT_EQ(o.RendezVousParId(id.Valeur()).Valeur().debut, T(11, 9));
       // The lookup goes by the start itself: 09:00 finds the moved appointment, while 10:00 on
       // the same day answers absent, which is a result of its own and not an error.
       EXPECT_TRUE(o.RendezVousADebut(T(11, 9)).EstValeur());
       EXPECT_TRUE(o.RendezVousADebut(T(11, 10)).EstAbsent());
       EXPECT_FALSE(o.SupprimerRendezVous(id.Valeur()));
       // Deleted: absent; never issued here: an error, never taken as deleted.
       EXPECT_TRUE(o.RendezVousParId(id.Valeur()).EstAbsent());
       EXPECT_TRUE(o.RendezVousParId(idEtranger).EstErreur());
       return {};
     }},
    {"fenêtre triée avec une récurrence",
     [](PasserelleOutlook& o, const QString&) -> ErreurAutomation {
       // Created before the series although it falls on the 20th, between two of its occurrences.
       // A listing in order of creation, or one that puts the series in a block, would fail.
       const auto premier = o.CreerRendezVous(Rdv(QStringLiteral("Tardif"), T(20, 16)));
       RENDRE_ERREUR(premier);
       PoserRecurrence(o);
       // The window runs from the 1st to the 31st at midnight, which takes in the last occurrence,
       // on the 30th.
       const auto liste = o.OccurrencesEntre(T(1, 0), T(31, 0));
       RENDRE_ERREUR(liste);
       QStringList vus;
       // Each entry becomes day, hour and subject, such as "09 09 Point du lundi", so one list
       // comparison checks the order, the times and the missing 16th together.
       for (const RendezVous& r : liste.Valeur()) vus << r.debut.toString(QStringLiteral("dd HH")) + u' ' + r.sujet;
       EXPECT_EQ(vus, (QStringList{"09 09 Point du lundi", "20 16 Tardif", "23 09 Point du lundi", "30 09 Point du lundi"}));
       EXPECT_TRUE(liste.Valeur().at(0).recurrent);
       // Entries 0 and 2 are the 9th and the 23rd of the series, with the single appointment
       // between them at 1.
       EXPECT_EQ(liste.Valeur().at(0).id, liste.Valeur().at(2).id);  // the master's identifier
       return {};
     }},
    {"sous-dossiers dans l'ordre, la casse compte",
     [](PasserelleOutlook& o, const QString&) -> ErreurAutomation {
       const auto racine = o.DossierContacts();
       RENDRE_ERREUR(racine);
       // The names are not in alphabetical order, which would put Clients first. The list read
       // back therefore shows that the order of creation is kept.
       for (const char* nom : {"Prospects", "Clients", "Fournisseurs d'été"})
         EXPECT_TRUE(o.CreerSousDossier(racine.Valeur(), QString::fromUtf8(nom)).EstValeur());
       const auto enfants = o.SousDossiers(racine.Valeur());
       RENDRE_ERREUR(enfants);
       QStringList noms;
       for (const Dossier& d : enfants.Valeur()) noms << d.nom;
       EXPECT_EQ(noms, (QStringList{"Prospects", "Clients", "Fournisseurs d'été"}));
       EXPECT_FALSE(noms.contains(QStringLiteral("clients")));
       return {};
     }},
    {"contacts : création, recherche, propriétés",
     [](PasserelleOutlook& o, const QString&) -> ErreurAutomation {
       const auto racine = o.DossierContacts();
       RENDRE_ERREUR(racine);
       const auto id = o.CreerContact(racine.Valeur(), Fiche(QStringLiteral("Lefèvre"), QStringLiteral("Zoé"),
                                                            QStringLiteral("zoe@exemple.fr")));
       RENDRE_ERREUR(id);
       // A second contact with the same last name, so that a search on the last name alone could
       // not tell them apart. Its result is not looked at here; a failure would show in the e-mail
       // search and in the count of two.
       o.CreerContact(racine.Valeur(), Fiche(QStringLiteral("Lefèvre"), QStringLiteral("Noël"), QStringLiteral("noel@x.fr")));
       // A criterion given as nullopt takes no part in the search: here the names decide without
       // the e-mail, and in the next search the e-mail decides without the names.
       const auto parNoms = o.ChercherContact(racine.Valeur(), QStringLiteral("Lefèvre"), QStringLiteral("Zoé"), std::nullopt);
       EXPECT_TRUE(parNoms.EstValeur());
       EXPECT_EQ(parNoms.Valeur().id, id.Valeur());
       const auto parEmail = o.ChercherContact(racine.Valeur(), std::nullopt, std::nullopt, QStringLiteral("noel@x.fr"));
       EXPECT_EQ(parEmail.Valeur().Propriete(QStringLiteral("FirstName")), QStringLiteral("Noël"));
       // Same letters with a small l: no match, and the answer is absent, not an error.
       EXPECT_TRUE(o.ChercherContact(racine.Valeur(), QStringLiteral("lefèvre"), std::nullopt, std::nullopt).EstAbsent());
       const auto lu = o.LireContact(id.Valeur());
       EXPECT_EQ(lu.Valeur().Propriete(QStringLiteral("CompanyName")), QStringLiteral("L'Œil d'Éloïse"));
       EXPECT_EQ(lu.Valeur().Propriete(QStringLiteral("Body")), QStringLiteral("Première ligne\r\nDeuxième « ligne »"));
       EXPECT_EQ(lu.Valeur().proprietesUtilisateur, Fiche({}, {}, {}).proprietesUtilisateur);
       // The change is made on a full copy of what was read, so the write carries the contact's
       // other properties along with the new JobTitle.
       Contact modifie = lu.Valeur();
       modifie.proprietes[QStringLiteral("JobTitle")] = QStringLiteral("Gérante");
       EXPECT_FALSE(o.EcrireContact(id.Valeur(), modifie));
       EXPECT_EQ(o.LireContact(id.Valeur()).Valeur().Propriete(QStringLiteral("JobTitle")), QStringLiteral("Gérante"));
       const auto elements = o.ElementsDu(racine.Valeur());
       RENDRE_ERREUR(elements);
       EXPECT_EQ(elements.Valeur().size(), 2);
       // EXPECT_EQ does not stop the case when the count is wrong, and first() on an empty list is
       // not allowed, hence this way out.
       if (elements.Valeur().isEmpty()) return {};
       EXPECT_EQ(elements.Valeur().first().classeMessages, QStringLiteral("IPM.Contact"));
       return {};
     }},
};

// The parameter names the back-end. The folder and the server are static, so they are shared by
// the runs of the suite, while the back-end object is made anew at each request.
class ContratOutlook : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { s_dossier = new QTemporaryDir; }
  static void TearDownTestSuite() {
    // The server goes before the folder it was given to work in. Deleting a null pointer does
    // nothing, which covers a run where no dav case started it.
    delete s_radicale;
    s_radicale = nullptr;
    delete s_dossier;
  }
  std::shared_ptr<PasserelleOutlook> Outlook() {
    if (GetParam() == "absent") return std::make_shared<OutlookAbsent>();
    if (GetParam() == "memoire") return std::make_shared<OutlookMemoire>();
    // Built when a dav case first asks for it and then reused, so running only the absent or
    // memoire parameter starts no server.
    if (!s_radicale) s_radicale = new PairRadicale(s_dossier->path());
    EXPECT_TRUE(s_radicale->Pret()) << qPrintable(s_radicale->Erreur());
    return std::make_shared<OutlookDav>(s_radicale->NouveauCompte());
  }
  // The identifier has the form the back-end works with: a path for dav, a string of hexadecimal
  // digits for the others. It must name nothing that a case creates, since the contract expects an
  // error for it.
  QString IdEtranger() const {
    return GetParam() == "dav" ? QStringLiteral("/autre-compte/agenda/x.ics")
                               : QStringLiteral("00000000000000000000000000000000000000AB");
  }
  static inline QTemporaryDir* s_dossier = nullptr;
  static inline PairRadicale* s_radicale = nullptr;
};

TEST_P(ContratOutlook, ChaqueCasDuContrat) {
  for (const Cas& c : kCas) {
    // Taken inside the loop and not before it: for dav this also asks for another account, which
    // keeps one case's appointments and contacts out of the next one's listings.
    const auto outlook = Outlook();
    const ErreurAutomation erreur = c.verifier(*outlook, IdEtranger());
    // The absent back-end must fail every case with the same number, text and flag; the two others
    // must get through without an error. The case's name is added to each message, as all cases
    // run inside one test.
    if (GetParam() == "absent") {
      EXPECT_EQ(erreur.numero, 429) << c.nom;
      EXPECT_EQ(erreur.description, QStringLiteral("Outlook n'est pas disponible sur ce poste")) << c.nom;
      EXPECT_TRUE(erreur.injoignable) << c.nom;
    } else {
      EXPECT_FALSE(erreur) << c.nom << " : " << qPrintable(erreur.description);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Outlook, ContratOutlook, ::testing::Values("absent", "memoire", "dav"));

TEST(OutlookAbsent, ToutAppelRepondQuOutlookNEstPasLa) {
  OutlookAbsent absent;
  QStringList comptes;
  EXPECT_FALSE(absent.Disponible());
  // The list holds copies of the errors, so they outlive the temporary results they come from.
  // MailsRecus must give a listing even here, because it is dereferenced at once; the error comes
  // from its first Suivant.
  for (const ErreurAutomation& e : {absent.Ouvrir(), absent.Ouvrir(comptes), absent.Remettre({}, true),
                                    absent.BoiteDeReception().Erreur(), absent.ChoisirDossier().Erreur(),
                                    absent.MailsRecus({})->Suivant().Erreur()}) {
    EXPECT_EQ(e.numero, 429);
    EXPECT_TRUE(e.injoignable);
  }
}

TEST(OutlookMemoire, LeSelecteurRepondOuEstAnnule) {
  OutlookMemoire outlook;
  const Dossier racine = outlook.DossierContacts().Valeur();
  const Dossier notes = outlook.AjouterDossier(racine, QStringLiteral("Notes d'équipe"), QStringLiteral("IPM.Note"));
  // Planned answers are used up in the order they were given: the first dialog returns the folder,
  // the second gets nullopt, which stands for a cancelled choice and reads as absent.
  outlook.PrevoirChoix(notes);
  outlook.PrevoirChoix(std::nullopt);
  EXPECT_EQ(outlook.ChoisirDossier().Valeur().nom, QStringLiteral("Notes d'équipe"));
  EXPECT_TRUE(outlook.ChoisirDossier().EstAbsent());
  // The added folder is the only child of the root, so first() is that folder, and it keeps the
  // message class it was given instead of the contacts' one.
  EXPECT_EQ(outlook.SousDossiers(racine).Valeur().first().classeMessages, QStringLiteral("IPM.Note"));
}

TEST(OutlookMemoire, LesPannesInjecteesEtLeJournalDesAppels) {
  OutlookMemoire outlook;
  const Dossier racine = outlook.DossierContacts().Valeur();
  outlook.EchouerCreationDossier(true);
  EXPECT_TRUE(outlook.CreerSousDossier(racine, QStringLiteral("Clients")).EstErreur());
  // The count starts here, not at the first call of the test: the next DossierContacts succeeds,
  // the second one fails, and the third succeeds again because the failure serves once.
  outlook.EchouerAppel(2, {-1, QStringLiteral("panne"), false});
  EXPECT_TRUE(outlook.DossierContacts().EstValeur());
  EXPECT_EQ(outlook.DossierContacts().Erreur().description, QStringLiteral("panne"));
  EXPECT_TRUE(outlook.DossierContacts().EstValeur());
  // The journal has the calls that failed as well as those that succeeded, in order, and the
  // creation is noted with the folder's name.
  EXPECT_EQ(outlook.Appels(), (QStringList{"DossierContacts", "CreerSousDossier Clients", "DossierContacts", "DossierContacts",
                                           "DossierContacts"}));
}

TEST(OutlookMemoire, LesMailsDuPlusRecentAuPlusAncienLusALaDemande) {
  OutlookMemoire outlook;
  // BRENNIX_MESSAGES_TESTS must expand to a string literal, the path of the sample messages, for
  // QStringLiteral to accept it.
  const QString dossierMessages = QStringLiteral(BRENNIX_MESSAGES_TESTS);
  const QString avecPiece = dossierMessages + QStringLiteral("/thunderbird-texte-html-piece-jointe.eml");
  // Added as the 1st, the 3rd and the 2nd, so neither the order of adding nor its reverse gives
  // the expected 3, 2, 1.
  outlook.AjouterMail(dossierMessages + QStringLiteral("/thunderbird-entites-html.eml"), T(1, 9));
  outlook.AjouterMail(avecPiece, T(3, 9));
  outlook.AjouterMail(dossierMessages + QStringLiteral("/corps-x-mac-roman.eml"), T(2, 9));
  const auto lecture = outlook.MailsRecus(outlook.BoiteDeReception().Valeur());
  const auto premier = lecture->Suivant();
  ASSERT_TRUE(premier.EstValeur());
  EXPECT_EQ(premier.Valeur().envoye, T(3, 9));
  EXPECT_EQ(outlook.MailsLus(), 1);  // the caller stopped: nothing more read
  // The attachment saved as sent, byte for byte.
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("piece.png"));
  // Attachments are numbered from 1. This message has a single one, so asking for number 2 further
  // down must return an error.
  EXPECT_FALSE(outlook.EnregistrerPieceJointe(premier.Valeur(), 1, chemin));
  QFile ecrit(chemin);
  ASSERT_TRUE(ecrit.open(QIODevice::ReadOnly));
  EXPECT_EQ(ecrit.readAll(), premier.Valeur().Message().ContenuPieceJointe(1));
  // Two empty contents would also compare equal, so the size shows that something was really
  // written.
  EXPECT_GT(QFileInfo(chemin).size(), 0);
  EXPECT_TRUE(outlook.EnregistrerPieceJointe(premier.Valeur(), 2, chemin));
  EXPECT_EQ(lecture->Suivant().Valeur().envoye, T(2, 9));
  // The listing has already given two mails, so the next Suivant fails although the mail of the
  // 1st is still to come.
  outlook.EchouerListageApres(2);
  EXPECT_TRUE(lecture->Suivant().EstErreur());  // an error in the middle of the listing
}

}  // namespace

namespace {

// Each test has a server of its own, unlike the contract's shared one, because a test may stop it.
class OutlookDavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    radicale = std::make_unique<PairRadicale>(dossier.filePath(QStringLiteral("radicale")));
    // A fatal failure in SetUp keeps the test's body from running, so the tests can use the server
    // without checking it again.
    ASSERT_TRUE(radicale->Pret()) << qPrintable(radicale->Erreur());
  }
  // Declared before the server, and so destroyed after it: the folder is still there while the
  // server is being taken down.
  QTemporaryDir dossier;
  std::unique_ptr<PairRadicale> radicale;
};

TEST_F(OutlookDavTest, UnChangementFaitAilleursEntreLectureEtEcritureEstRefuseSansRienEcraser) {
  OutlookDav poste(radicale->NouveauCompte());
  const auto id = poste.CreerRendezVous(Rdv(QStringLiteral("Réunion"), T(10, 14)));
  ASSERT_TRUE(id.EstValeur()) << qPrintable(id.Erreur().description);
  // Another client rewrites it between our read and our write: our write
  // carries the ETag we read and is refused.
  const QUrl adresse = poste.Reglages().agenda.resolved(QUrl(id.Valeur()));
  // Gives both the body and the ETag of this version. They are used twice below: first for the
  // other client's change, then for the late write.
  const auto lu = poste.Requete("GET", adresse);
  QByteArray autre = lu.Valeur().corps;
  // If the text were not found, the body would go back unchanged and the final check of the
  // subject would fail, so a missed replacement cannot pass unseen.
  autre.replace("SUMMARY:Réunion", "SUMMARY:Réunion changée ailleurs");
  const auto ecrit = poste.Requete("PUT", adresse, autre,
                                   {{"If-Match", lu.Valeur().etag}, {"Content-Type", "text/calendar; charset=utf-8"}});
  ASSERT_LT(ecrit.Valeur().statut, 300);
  // A write with the ETag read before the other client's change, as a modify
  // racing it would send.
  const auto refuse = poste.Requete("PUT", adresse, lu.Valeur().corps,
                                    {{"If-Match", lu.Valeur().etag}, {"Content-Type", "text/calendar; charset=utf-8"}});
  // 412 is HTTP's answer to an If-Match that no longer holds: the other client's write has changed
  // the ETag. The next check makes sure that the refused body left nothing behind.
  EXPECT_EQ(refuse.Valeur().statut, 412);
  EXPECT_EQ(poste.RendezVousParId(id.Valeur()).Valeur().sujet, QStringLiteral("Réunion changée ailleurs"));
  // A modify through the layer reads the ETag then writes with it.
  EXPECT_FALSE(poste.ModifierRendezVous(id.Valeur(), QStringLiteral("Réunion déplacée"), QString(), T(11, 9)));
  EXPECT_EQ(poste.RendezVousParId(id.Valeur()).Valeur().sujet, QStringLiteral("Réunion déplacée"));
}

TEST_F(OutlookDavTest, UnServeurArreteEstInjoignableEnFrancais) {
  OutlookDav poste(radicale->NouveauCompte());
  // Stopped only after the account has been obtained, so that the layer has real settings and the
  // failure comes from the calls themselves.
  radicale->Arreter();
  const auto resultat = poste.OccurrencesEntre(T(1, 0), T(31, 0));
  ASSERT_TRUE(resultat.EstErreur());
  EXPECT_TRUE(resultat.Erreur().injoignable);
  // Only the start of the sentence is fixed; what follows the colon is the detail of the failure
  // and may differ from one machine to another.
  EXPECT_TRUE(resultat.Erreur().description.startsWith(QStringLiteral("Le serveur d'agenda et de contacts ne répond pas : ")))
      << qPrintable(resultat.Erreur().description);
  // The folder is made up by hand, because asking the layer for the contacts folder would itself
  // need the server.
  EXPECT_TRUE(poste.CreerContact({QStringLiteral("/x/"), {}, {}}, {}).Erreur().injoignable);
}

TEST(OutlookDavMaildir, LesMailsDuDossierDuPlusRecentAuPlusAncien) {
  QTemporaryDir maildir;
  QDir().mkpath(maildir.filePath(QStringLiteral("cur")));
  QDir().mkpath(maildir.filePath(QStringLiteral("new")));
  const QString messages = QStringLiteral(BRENNIX_MESSAGES_TESTS);
  // Maildir names: the delivery time first, which orders the listing.
  const std::pair<const char*, int> fichiers[] = {
      {"thunderbird-entites-html.eml", 3}, {"thunderbird-texte-html-piece-jointe.eml", 1}, {"corps-x-mac-roman.eml", 2}};
  for (const auto& [nom, age] : fichiers) {
    // The sample's own name is kept at the end, after the delivery time in seconds and a fixed
    // part, so the checks below can recognise each mail by the end of its identifier. The ages 3,
    // 1 and 2 are not in listing order.
    const QString cible = maildir.filePath(
        QStringLiteral("cur/%1.M1P1.poste-").arg(QDateTime::currentDateTime().addDays(-age).toSecsSinceEpoch()) +
        QLatin1String(nom));
    ASSERT_TRUE(QFile::copy(messages + u'/' + QLatin1String(nom), cible));
    QFile f(cible);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // A fresh copy would carry the present time. Setting the same age as in the name makes both
    // sources agree, so this test does not depend on which one orders the listing.
    f.setFileTime(QDateTime::currentDateTime().addDays(-age), QFileDevice::FileModificationTime);
  }
  ReglagesDav reglages;
  // Only the Maildir is set: reading mails from it needs no calendar or contacts address.
  reglages.maildir = maildir.path();
  OutlookDav poste(reglages);
  const auto boite = poste.BoiteDeReception();
  ASSERT_TRUE(boite.EstValeur());
  const auto lecture = poste.MailsRecus(boite.Valeur());
  const auto premier = lecture->Suivant();
  ASSERT_TRUE(premier.EstValeur());
  EXPECT_TRUE(premier.Valeur().id.endsWith(QStringLiteral("piece-jointe.eml")));
  EXPECT_GT(premier.Valeur().Message().NombrePiecesJointes(), 0);
  EXPECT_TRUE(lecture->Suivant().Valeur().id.endsWith(QStringLiteral("mac-roman.eml")));
  EXPECT_TRUE(lecture->Suivant().EstValeur());
  // The end of the listing is absent, not an error, which lets a caller tell it from a failure on
  // the way.
  EXPECT_TRUE(lecture->Suivant().EstAbsent());
  // A folder that does not exist is reported when the inbox is asked for, before any listing.
  reglages.maildir = maildir.filePath(QStringLiteral("absent"));
  EXPECT_TRUE(OutlookDav(reglages).BoiteDeReception().EstErreur());
}

// The sent time comes from the mail's own header lines, read before the
// body; a mail without a date that can be read takes its file's time. The
// message itself is read only when asked for, from the file as it is then.
TEST(OutlookDavMaildir, LaDateDEnvoiVientDeLEnteteSinonDuFichier) {
  QTemporaryDir maildir;
  QDir().mkpath(maildir.filePath(QStringLiteral("cur")));
  QDir().mkpath(maildir.filePath(QStringLiteral("new")));
  // A fixed time for the mails whose own date cannot be used, so that the expected value can be
  // worked out exactly.
  const QDateTime fichierDate = QDateTime(QDate(2026, 3, 4), QTime(7, 30));
  struct Cas {
    const char* nom;
    QByteArray octets;
    int age;  // days before now of the file's time, which orders the listing
    // Left invalid when the file's time is expected instead.
    QDateTime envoye;
  };
  // The first mail is sent at 09:15 +0100, which is 08:15 UTC; the Date line after its blank line
  // is body text and must not count. The second has bare LF line ends. The third has a Date in its
  // body only, and the fourth one that cannot be parsed.
  const Cas cas[] = {
      {"datee.eml",
       "Date: Tue, 10 Mar 2026 09:15:00 +0100\r\nFrom: Zoé <zoe@oeuvre.fr>\r\nSubject: l'offre\r\n\r\n"
       "Date: Wed, 01 Jan 2025 00:00:00 +0000\r\n",
       1, QDateTime(QDate(2026, 3, 10), QTime(8, 15), Qt::UTC).toLocalTime()},
      {"lf-seuls.eml", "From: a@b.fr\nDate: Mon, 09 Mar 2026 18:00:00 +0000\n\ncorps\n", 2,
       QDateTime(QDate(2026, 3, 9), QTime(18, 0), Qt::UTC).toLocalTime()},
      {"sans-date.eml", "From: a@b.fr\r\nSubject: rien\r\n\r\nDate: Tue, 10 Mar 2026 09:15:00 +0100\r\n", 3, {}},
      {"date-illisible.eml", "Date: demain matin\r\nFrom: a@b.fr\r\n\r\nx\r\n", 4, {}},
  };
  for (const Cas& c : cas) {
    QFile f(maildir.filePath(QStringLiteral("cur/") + QLatin1String(c.nom)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.octets);
    f.flush();  // the write must not come after the file's time
    // For the mails without a usable date the time is fichierDate less the age: 1 March at 07:30
    // for age 3, 28 February at 07:30 for age 4. With the two dated mails, of 10 and 9 March, the
    // table runs from latest to earliest.
    f.setFileTime(c.envoye.isValid() ? QDateTime::currentDateTime().addDays(-c.age) : fichierDate.addDays(-c.age),
                  QFileDevice::FileModificationTime);
  }
  ReglagesDav reglages;
  reglages.maildir = maildir.path();
  OutlookDav poste(reglages);
  const auto lecture = poste.MailsRecus(poste.BoiteDeReception().Valeur());
  for (const Cas& c : cas) {
    // The assertions below don't name the mail themselves; the trace adds it to their messages.
    SCOPED_TRACE(c.nom);
    const auto mail = lecture->Suivant();
    ASSERT_TRUE(mail.EstValeur());
    EXPECT_TRUE(mail.Valeur().id.endsWith(QLatin1String(c.nom)));
    EXPECT_EQ(mail.Valeur().envoye, c.envoye.isValid() ? c.envoye : fichierDate.addDays(-c.age));
  }
  EXPECT_TRUE(lecture->Suivant().EstAbsent());
}

// A Maildir restored from a copy: its file times say nothing of the order.
// The delivery time in the file's name orders it, else the Date header.
TEST(OutlookDavMaildir, LOrdreVientDuNomDeFichierSinonDeLaDate) {
  QTemporaryDir maildir;
  QDir().mkpath(maildir.filePath(QStringLiteral("cur")));
  QDir().mkpath(maildir.filePath(QStringLiteral("new")));
  // Taken once, so that the files' times differ by exactly the minutes given in the table.
  const QDateTime copie = QDateTime::currentDateTime();
  // The names' delivery times agree with the Date headers: 1773136800 is 10 March 2026 at 10:00
  // UTC. The one name without a time has a header of 8 March and must fall between the mails of
  // the 9th and the 7th.
  struct Cas {
    const char* nom;
    const char* date;
    int minutesCopie;  // the file's time: the order of the restoring copy, not of delivery
  };
  // In the expected order, latest delivered first.
  const Cas cas[] = {
      {"new/1773136800.M5P77.poste", "Tue, 10 Mar 2026 10:00:00 +0000", 1},
      {"cur/1773050400.M4P77.poste:2,S", "Mon, 09 Mar 2026 10:00:00 +0000", 5},
      {"cur/sans-heure-de-livraison:2,S", "Sun, 08 Mar 2026 10:00:00 +0000", 2},
      {"cur/1772877600.M3P77.poste:2,RS", "Sat, 07 Mar 2026 10:00:00 +0000", 4},
      {"cur/1577836800.M1P77.poste:2,S", "Wed, 01 Jan 2020 00:00:00 +0000", 3},
  };
  for (const Cas& c : cas) {
    QFile f(maildir.filePath(QLatin1String(c.nom)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Date: " + QByteArray(c.date) + "\r\nFrom: a@b.fr\r\nSubject: x\r\n\r\ncorps\r\n");
    f.flush();
    // These times would give another order: the second mail, copied five minutes back, would come
    // last, and the mail of 2020 would come before that of 7 March.
    f.setFileTime(copie.addSecs(-60 * c.minutesCopie), QFileDevice::FileModificationTime);
  }
  ReglagesDav reglages;
  reglages.maildir = maildir.path();
  OutlookDav poste(reglages);
  const auto lecture = poste.MailsRecus(poste.BoiteDeReception().Valeur());
  for (const Cas& c : cas) {
    const auto mail = lecture->Suivant();
    ASSERT_TRUE(mail.EstValeur());
    // The identifier must keep the whole file name, with the Maildir flags after the colon, such
    // as ":2,S".
    EXPECT_TRUE(mail.Valeur().id.endsWith(QLatin1String(c.nom))) << c.nom << " / " << qPrintable(mail.Valeur().id);
  }
  EXPECT_TRUE(lecture->Suivant().EstAbsent());
}

// A mail's message is read when first asked for, then kept with the mail
// and its copies: a file changed after that is not read again.
TEST(OutlookMemoire, LeMessageEstLuALaPremiereDemandePuisGarde) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("m.eml"));
  // Opening for writing only empties the file first, and the QFile closes when the lambda ends, so
  // the new content is complete before anything reads it.
  const auto ecrire = [&](const QByteArray& sujet) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Date: Tue, 10 Mar 2026 09:15:00 +0100\r\nFrom: a@b.fr\r\nSubject: " + sujet + "\r\n\r\nx\r\n");
  };
  ecrire("avant");
  OutlookMemoire outlook;
  outlook.AjouterMail(chemin, T(10, 9));
  const auto mail = outlook.MailsRecus(outlook.BoiteDeReception().Valeur())->Suivant();
  ASSERT_TRUE(mail.EstValeur());
  ecrire("lu");  // the listing read nothing of the file
  // The copy is made before the message has been read. Reading through the copy and then asking
  // the first mail shows that the two share what was read, since the file says "trop tard" by
  // then.
  const Mail copie = mail.Valeur();
  EXPECT_EQ(copie.Message().Sujet(), QStringLiteral("lu"));
  ecrire("trop tard");
  EXPECT_EQ(mail.Valeur().Message().Sujet(), QStringLiteral("lu"));
  // A mail made from nothing has an empty message and can be asked for it without an error.
  EXPECT_TRUE(Mail().Message().Sujet().isEmpty());
}

}  // namespace
