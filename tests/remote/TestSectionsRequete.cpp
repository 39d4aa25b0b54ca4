// The request sections through the dispatcher, over a real database: the
// day's actions, the exchanges, the company page, the search, and the pages
// kept to authorised users (stop, session, team).

#include "TelvaneTest.h"
#include "core/Horloge.h"
#include "remote/ModSysteme.h"
#include "remote/SectionsRequete.h"
#include "remote/ServeurRemote.h"
#include "remote/TraiterRequete.h"

#include <QSignalSpy>

namespace {

using remote::FormRemote;

// Session number that the pages put into their links; the tests look for it after "page=".
const QString kId = QStringLiteral("140503123456019");
// This list and the next differ at the sixth and seventh places, 1;0 here and 0;1 there. The
// holder of this one is admitted to the reserved pages and the other refused, so reading the
// neighbouring place would swap the two outcomes.
const QString kDroitsReserves = QStringLiteral("1;1;1;1;1;1;0");  // the reserved right at its place
const QString kDroitsSansReserve = QStringLiteral("1;1;1;1;1;0;1;1;1");

class SectionsTelvane : public TelvaneTest {
 protected:
  void SetUp() override {
    TelvaneTest::SetUp();
    dossier = DossierAvecBase(QStringLiteral("base"));
    // OuvrirBase takes no argument, so the folder has to be known to FormRemote before it is
    // called.
    FormRemote::Instance().DefinirChemin(dossier);
    FormRemote::Instance().IDSession = kId;
    base = remote::OuvrirBase();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use base
    // without checking it.
    ASSERT_TRUE(base);
    // The sections depend on the current day. With the clock held at Wednesday 13 March 2024,
    // 9:00, the dates inserted below keep their distance from "today" whenever the tests run.
    Horloge::Fixer(QDateTime(QDate(2024, 3, 13), QTime(9, 0)));
    Inserer(QStringLiteral("Utilisateurs"), {{QStringLiteral("Utilisateur"), QStringLiteral("Dupont")},
                                             {QStringLiteral("Droits"), kDroitsReserves}});
    Inserer(QStringLiteral("Utilisateurs"), {{QStringLiteral("Utilisateur"), QStringLiteral("Martin")},
                                             {QStringLiteral("Droits"), kDroitsSansReserve}});
  }
  // The clock is shared by the whole program and must be released, or later tests would keep this
  // date. The fixture drops its hold on the database before the parent's TearDown runs.
  void TearDown() override {
    Horloge::Liberer();
    base.reset();
    TelvaneTest::TearDown();
  }
  // Adds one row and returns its number, which tests then append to a request code such as
  // "reqsoc". Table and column names go straight into the SQL text, while values are bound:
  // {RaisonSociale: Acme} gives INSERT INTO Societes (RaisonSociale) VALUES (?).
  qint64 Inserer(const QString& table, const QVariantMap& champs) {
    QStringList noms, marques;
    QVariantList valeurs;
    // One pass fills the three lists, so the n-th mark always belongs to the n-th column, whatever
    // order the map gives its keys in.
    for (auto it = champs.cbegin(); it != champs.cend(); ++it) {
      noms << it.key();
      marques << QStringLiteral("?");
      valeurs << it.value();
    }
    // EXPECT and not ASSERT, because GoogleTest's fatal checks can't be used in a function that
    // returns a value.
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, noms.join(u','), marques.join(u',')), valeurs));
    return base->DernierNum();
  }
  // Calls the dispatcher directly, with the text and user that LireReponseRelais would have drawn
  // from a reply. The default user is the one holding the reserved right.
  QString Page(const QString& requete, const QString& utilisateur = QStringLiteral("Dupont")) {
    return remote::TraiterRequete(requete, utilisateur);
  }
  QString dossier;
  std::shared_ptr<Base> base;
};

// A reference to the page's opening text, used below to rebuild a whole page by hand.
const QString& kCadre = remote::kDebutPage;

TEST(NombresRequete, EntierEtEnTete) {
  struct Cas {
    const char* reste;
    std::optional<qint64> entier;
    qint64 enTete;
  };
  // NombreEntier wants the whole text to be a number, spaces around it aside, and rounds: 12.6
  // gives 13. NombreEnTete takes what it can from the start and falls back to 0: "12abc" gives 12,
  // and "12,6" gives 13 because it also accepts the comma. With "1e400", too large to hold, the
  // first gives nothing and the second keeps the leading 1.
  const Cas cas[] = {{"12", 12, 12},      {" 12 ", 12, 12},  {"12.6", 13, 13}, {"12,6", std::nullopt, 13},
                     {"12abc", std::nullopt, 12}, {"abc", std::nullopt, 0}, {"", std::nullopt, 0}, {"-3", -3, -3},
                     {"1e400", std::nullopt, 1}};
  for (const Cas& c : cas) {
    EXPECT_EQ(remote::NombreEntier(QString::fromUtf8(c.reste)), c.entier) << c.reste;
    EXPECT_EQ(remote::NombreEnTete(QString::fromUtf8(c.reste)), c.enTete) << c.reste;
  }
}

TEST_F(SectionsTelvane, LesActionsDuJourOuLAvisQuandIlNYEnAPas) {
  // Asked before any event exists, so this page shows the notice for an empty day.
  const QString vide = Page(QStringLiteral("reqact"));
  EXPECT_TRUE(vide.contains(QStringLiteral("Aucune action ou t&acirc;che &agrave; r&eacute;aliser pour aujourd&acute;hui")))
      << qPrintable(vide);
  // The add link is present even on an empty day, with numsoc=0 since no company is involved.
  EXPECT_TRUE(vide.contains(QStringLiteral("<a href=dnlcliwrite.php?page=") + kId + QStringLiteral("&numsoc=0><img src=add.png")));

  // Due date and creation date are separate arguments because the list depends on both.
  const auto evenement = [&](const QString& le, const QString& cree, const QString& detail, const QString& util) {
    Inserer(QStringLiteral("Evenements"), {{QStringLiteral("DateEvenement"), le},
                                           {QStringLiteral("DateCreationEvt"), cree},
                                           {QStringLiteral("Utilisateur"), util},
                                           {QStringLiteral("Detail"), detail}});
  };
  // Due today and created three days earlier, so it is listed. The next differs by its user, and
  // the third was created at the very moment it is dated; both must stay out.
  evenement(QStringLiteral("2024-03-13 15:00:00"), QStringLiteral("2024-03-10 08:00:00"), QStringLiteral("Rappeler Durand"), QStringLiteral("Dupont"));
  evenement(QStringLiteral("2024-03-13 16:00:00"), QStringLiteral("2024-03-10 08:00:00"), QStringLiteral("Pour Martin"), QStringLiteral("Martin"));
  evenement(QStringLiteral("2024-03-13 10:00:00"), QStringLiteral("2024-03-13 10:00:00"), QStringLiteral("Note du jour"), QStringLiteral("Dupont"));
  // Dated years ahead and still listed today. The event after it has the same dates, but its text
  // holds a "Tâche exécutée le" line, and that is enough to leave it out.
  evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("2024-03-01 08:00:00"), QStringLiteral("Commander le catalogue"), QStringLiteral("Dupont"));
  evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("2024-03-01 08:00:00"),
            QStringLiteral("Relancer\r\nTâche exécutée le 12/03/2024"), QStringLiteral("Dupont"));
  const QString page = Page(QStringLiteral("reqact"));
  EXPECT_FALSE(page.contains(QStringLiteral("Aucune action")));
  EXPECT_TRUE(page.contains(QStringLiteral("Rappeler Durand")));
  EXPECT_TRUE(page.contains(QStringLiteral("Commander le catalogue"))) << qPrintable(page);
  for (const char* absent : {"Pour Martin", "Note du jour", "Relancer"}) EXPECT_FALSE(page.contains(QLatin1String(absent))) << absent;
  // This heading is expected with Q1Q where the apostrophe stands, while the empty-day notice uses
  // &acute;. The two spellings are checked separately, so they can't be unified without changing a
  // test.
  EXPECT_TRUE(page.contains(QStringLiteral("Actions programm&eacute;es pour aujourdQ1Qhui")));
}

TEST_F(SectionsTelvane, LesEchangesNeListentQueLesAdressesQuiExistent) {
  // The key row of this test: its recipient is empty, and so is the user's address at first.
  // Comparing the two blindly would list this message as the user's mail.
  Inserer(QStringLiteral("Messages"), {{QStringLiteral("Sujet"), QStringLiteral("Sans destinataire")},
                                       {QStringLiteral("EmailDestinataire"), QString()},
                                       {QStringLiteral("DateHeure"), QStringLiteral("2024-03-12 10:00:00")}});
  Inserer(QStringLiteral("Messages"), {{QStringLiteral("Sujet"), QStringLiteral("Pour Dupont")},
                                       {QStringLiteral("EmailDestinataire"), QStringLiteral("dupont@x.fr")},
                                       {QStringLiteral("DateHeure"), QStringLiteral("2024-03-12 11:00:00")}});
  // Has no recipient either, yet must appear: it is found by its subject, as a call received.
  Inserer(QStringLiteral("Messages"), {{QStringLiteral("Sujet"), QStringLiteral("Appel du 0123456789")},
                                       {QStringLiteral("DateHeure"), QStringLiteral("2024-03-12 12:00:00")}});
  // Recorded under the user Systeme and still shown to the one asking, as is the user's own call
  // below.
  Inserer(QStringLiteral("Evenements"), {{QStringLiteral("DateEvenement"), QStringLiteral("2024-03-12 09:00:00")},
                                         {QStringLiteral("DateCreationEvt"), QStringLiteral("2024-03-12 09:00:00")},
                                         {QStringLiteral("Utilisateur"), QStringLiteral("Systeme")},
                                         {QStringLiteral("Detail"), QStringLiteral("Réception appel de Durand")}});
  Inserer(QStringLiteral("Evenements"), {{QStringLiteral("DateEvenement"), QStringLiteral("2024-03-12 09:30:00")},
                                         {QStringLiteral("DateCreationEvt"), QStringLiteral("2024-03-12 09:30:00")},
                                         {QStringLiteral("Utilisateur"), QStringLiteral("Dupont")},
                                         {QStringLiteral("Detail"), QStringLiteral("Appel vers le 0611223344")}});
  // Twelve days before the fixed date, which is too old to be listed; the calls from the day
  // before are.
  Inserer(QStringLiteral("Evenements"), {{QStringLiteral("DateEvenement"), QStringLiteral("2024-03-01 09:30:00")},
                                         {QStringLiteral("DateCreationEvt"), QStringLiteral("2024-03-01 09:30:00")},
                                         {QStringLiteral("Utilisateur"), QStringLiteral("Dupont")},
                                         {QStringLiteral("Detail"), QStringLiteral("Appel vers le vieux")}});
  // Neither the user nor the firm has an address: no received mail at all.
  const QString sans = Page(QStringLiteral("reqech"));
  EXPECT_FALSE(sans.contains(QStringLiteral("Derniers e-mails re")));
  EXPECT_FALSE(sans.contains(QStringLiteral("Sans destinataire")));
  EXPECT_TRUE(sans.contains(QStringLiteral("Appel du 0123456789")));
  EXPECT_TRUE(sans.contains(QStringLiteral("R&eacute;ception appel de Durand")));
  EXPECT_TRUE(sans.contains(QStringLiteral("Appel vers le 0611223344")));
  EXPECT_FALSE(sans.contains(QStringLiteral("vieux")));
  EXPECT_FALSE(sans.contains(QStringLiteral("display:none")));

  // Gives the user an address, one entry in each list. The same request now shows received mail,
  // and the message with no recipient must still stay out.
  FormRemote::Instance().ListeUtil = {QStringLiteral("Dupont")};
  FormRemote::Instance().ListeEmails = {QStringLiteral("dupont@x.fr")};
  const QString avec = Page(QStringLiteral("reqech"));
  EXPECT_TRUE(avec.contains(QStringLiteral("Derniers e-mails re&ccedil;us")) || avec.contains(QStringLiteral("Derniers e-mails re")));
  EXPECT_TRUE(avec.contains(QStringLiteral("Pour Dupont")));
  EXPECT_FALSE(avec.contains(QStringLiteral("Sans destinataire")));
}

TEST_F(SectionsTelvane, LaPageSocieteEtSonLienDAjout) {
  // The name holds spaces and an "&" on purpose, for the link checked below.
  const qint64 soc = Inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), QStringLiteral("Garnier & Fils")}});
  Inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("Nom"), QStringLiteral("Garnier")}});
  const QString page = Page(QStringLiteral("reqsoc") + QString::number(soc));
  EXPECT_TRUE(page.contains(QStringLiteral("Identit&eacute; de la soci&eacute;t&eacute;")));
  EXPECT_TRUE(page.contains(QStringLiteral("Liste des contacts")));
  // In the link the name is percent-encoded, space as %20 and "&" as %26. A bare "&" would end
  // libsoc early and start another parameter.
  EXPECT_TRUE(page.contains(QStringLiteral("&numsoc=") + QString::number(soc) + QStringLiteral("&libsoc=Garnier%20%26%20Fils><img src=add.png")))
      << qPrintable(page);
  // "abc" holds no number, so the company is 0: the add link remains, with an empty name, and no
  // identity block is written.
  const QString zero = Page(QStringLiteral("reqsocabc"));
  EXPECT_TRUE(zero.contains(QStringLiteral("&numsoc=0&libsoc=")));
  EXPECT_FALSE(zero.contains(QStringLiteral("Identit")));
}

TEST_F(SectionsTelvane, LaRechercheTrouveSansAccentsNiCasse) {
  Inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), QStringLiteral("Société Générale")}});
  Inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), QStringLiteral("Autre")}});
  Inserer(QStringLiteral("Contacts"), {{QStringLiteral("Nom"), QStringLiteral("Lefèvre")}, {QStringLiteral("Prenom"), QStringLiteral("Jean")}});
  Inserer(QStringLiteral("Contacts"), {{QStringLiteral("Nom"), QStringLiteral("Martin")}, {QStringLiteral("Prenom"), QStringLiteral("Jean-Pierre")}});
  struct Cas {
    const char* requete;
    const char* trouve;
    const char* absent;
  };
  // A text that doesn't start with a known code is a search. Case, accents and the hyphen of
  // "Jean-Pierre" don't count, and first name and name may come in either order. "xreqsoc1" must
  // not open company 1, since the code isn't at the start, and "%" must not act as the SQL
  // wildcard that matches everything.
  const Cas cas[] = {
      {"SOCIETE", "Soci&eacute;t&eacute; G&eacute;n&eacute;rale", "Autre"},
      {"soc", "Soci&eacute;t&eacute; G&eacute;n&eacute;rale", "Autre"},
      {"LEFEVRE", "Jean Lef&egrave;vre", "Martin"},
      {"Jean Pierre", "Jean-Pierre Martin", "Lef&egrave;vre"},
      {"jean lef", "Contacts sur Nom et pr&eacute;nom JEAN LEF", "Martin"},
      {"lef jean", "Contacts sur Nom et pr&eacute;nom LEF JEAN", "Martin"},
      {"xreqsoc1", nullptr, "Soci&eacute;t&eacute;"},
      {"%", nullptr, "Soci&eacute;t&eacute;"},
  };
  for (const Cas& c : cas) {
    const QString page = Page(QString::fromUtf8(c.requete));
    // The null test matters: fromUtf8 turns a null pointer into an empty string, which any page
    // contains, so the check would pass without proving anything.
    if (c.trouve) EXPECT_TRUE(page.contains(QString::fromUtf8(c.trouve))) << c.requete << "\n" << qPrintable(page);
    EXPECT_FALSE(page.contains(QString::fromUtf8(c.absent))) << c.requete;
  }
  // The table checked just the heading for this search; this one checks that the contact itself is
  // listed.
  EXPECT_TRUE(Page(QStringLiteral("jean lef")).contains(QStringLiteral("Jean Lef&egrave;vre")));
}

// The search's lists go through the entity step as they are written, the
// rest of the answer after: the page is the one the step gives of the whole
// page written plainly, whatever the rows hold.
TEST_F(SectionsTelvane, LaRechercheConvertieEnEcrivantDonneLaPageDeLEtapeEntiere) {
  // Each name starts with "garnier" in some case, so the searches reach it, and then brings
  // something the entity step may treat specially: quotes, markup, the text "charset=unicode" and
  // a near miss with ç, characters beyond Latin-1, a tab. The last stops at "ch", the first
  // letters of "charset", right where the row's text ends.
  const char* noms[] = {"Garnier « Frères » l'Église", "garnier & <b>Q</b> \"x\"", "Garnier charset=unicode",
                        "GARNIER \xC3\xA7harset=unicode", "Garnier œuvre € ’ ñîïô", "Garnier 日本 😀",
                        "Garnier\tnul", "Garnier ch"};
  for (const char* nom : noms) {
    const qint64 soc = Inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), QString::fromUtf8(nom)},
                                                           {QStringLiteral("Ville"), QStringLiteral("L'Haÿ-les-Roses")},
                                                           {QStringLiteral("NomContact"), QString::fromUtf8(nom)}});
    Inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), soc},
                                         {QStringLiteral("Nom"), QString::fromUtf8(nom)},
                                         {QStringLiteral("Prenom"), QStringLiteral("Hélène")},
                                         {QStringLiteral("Fonction"), QStringLiteral("Gérante « générale »")},
                                         {QStringLiteral("Telephone"), QStringLiteral("+41 21 234 56 78")},
                                         {QStringLiteral("Mobile"), QStringLiteral("06.12.34.56.78")},
                                         {QStringLiteral("Email"), QStringLiteral("zoé.l'x@y.fr")}});
  }
  // Reached through the first name, as the name is empty, and carries "charset=unicode" inside an
  // address.
  Inserer(QStringLiteral("Contacts"), {{QStringLiteral("Nom"), QString()}, {QStringLiteral("Prenom"), QStringLiteral("garnier")},
                                       {QStringLiteral("Email"), QStringLiteral("jean.charset=unicode@x.fr")}});
  for (const char* requete : {"GARNIER", "garn", "helene garnier", "garnier helene"}) {
    const QString texte = QString::fromUtf8(requete);
    const QString page = Page(texte);
    // An empty result would make the comparison below pass too easily; the size shows that the
    // lists are really there.
    ASSERT_GT(page.size(), 2000) << requete;
    // The reference page: opening, sections and closing are joined first and converted in a single
    // call. SectionsRequete is also given the length of the opening that stands before its own
    // text.
    const QString entiere = remote::EncoderEntites(kCadre + remote::SectionsRequete(texte, QStringLiteral("Dupont"), kCadre.size()) +
                                                   remote::FermeturePage());
    EXPECT_EQ(page, entiere) << requete;
  }
}

TEST_F(SectionsTelvane, LArretEstReserveAuxUtilisateursAutorises) {
  const QString temoin = dossier + QStringLiteral("/TemoinWA.txt");
  // Holds the very line this server would write, so the stop may treat the file as its own.
  Ecrire(temoin, remote::ServeurRemote::LigneTemoin().toUtf8());
  // A spy counts from its creation, so it must exist before the first request. The single signal
  // checked at the end therefore also proves that the refused stop sent none.
  QSignalSpy fin(&FormRemote::Instance(), &FormRemote::FinDemandee);

  const QString refus = Page(QStringLiteral("reqstp"), QStringLiteral("Martin"));
  EXPECT_TRUE(refus.contains(QStringLiteral("Martin non autoris&eacute;")));
  // The refusal must come before any effect: the flag is still down and the file still there.
  EXPECT_FALSE(FormRemote::Instance().Terminer);
  EXPECT_TRUE(QFileInfo::exists(temoin));
  // The session and team pages are refused to the same user with the same message.
  for (const char* code : {"reqpar", "reqeqp"}) {
    EXPECT_TRUE(Page(QLatin1String(code), QStringLiteral("Martin")).contains(QStringLiteral("Martin non autoris&eacute;"))) << code;
  }
  EXPECT_TRUE(Page(QStringLiteral("reqpar")).contains(QStringLiteral("Identifiant de session : ") + kId));
  EXPECT_TRUE(Page(QStringLiteral("reqeqp")).contains(QStringLiteral("Martin (")));

  (void)Page(QStringLiteral("reqstp"));
  // An accepted stop does three things: it raises the flag, sends the signal once and removes the
  // server's own file.
  EXPECT_TRUE(FormRemote::Instance().Terminer);
  EXPECT_EQ(fin.count(), 1);
  EXPECT_FALSE(QFileInfo::exists(temoin));
}

TEST_F(SectionsTelvane, LArretLaisseLeTemoinDUnAutreServeur) {
  const QString temoin = dossier + QStringLiteral("/TemoinWA.txt");
  // The content is another server's line. The stop still takes place, but the file stays, since
  // what it says decides, not its name.
  Ecrire(temoin, "autre - AILLEURS");
  (void)Page(QStringLiteral("reqstp"));
  EXPECT_TRUE(FormRemote::Instance().Terminer);
  EXPECT_TRUE(QFileInfo::exists(temoin));
}

TEST_F(SectionsTelvane, LesAutresSectionsDonnentLeurPage) {
  const qint64 soc = Inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), QStringLiteral("Acme")}});
  const qint64 contact = Inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("Nom"), QStringLiteral("Durand")}});
  const qint64 message = Inserer(QStringLiteral("Messages"), {{QStringLiteral("Sujet"), QStringLiteral("Objet du message")}});
  const qint64 document = Inserer(QStringLiteral("Finance"), {{QStringLiteral("TypeDocument"), QStringLiteral("Avoir")}});
  struct Cas {
    QString requete;
    QString contient;
  };
  // Each request is a code followed by the number of the row just inserted. The contact's page is
  // expected to show the name in capitals though it was stored as "Durand". reqcal carries no
  // number and gives the planning of the user asking.
  const Cas cas[] = {
      {QStringLiteral("reqind") + QString::number(contact), QStringLiteral("DURAND")},
      {QStringLiteral("reqmail") + QString::number(message), QStringLiteral("Objet du message")},
      {QStringLiteral("reqfin") + QString::number(document), QStringLiteral("Avoir")},
      {QStringLiteral("reqcal"), QStringLiteral("Calendrier planning de Dupont")},
  };
  for (const Cas& c : cas) {
    const QString page = Page(c.requete);
    EXPECT_TRUE(page.contains(c.contient)) << qPrintable(c.requete) << "\n" << qPrintable(page);
    // Whatever the section, the page must end with the common closing text; a section that
    // returned early without it would fail here.
    EXPECT_TRUE(page.endsWith(QStringLiteral("</script>\r\n</body>\r\n</html>"))) << qPrintable(c.requete);
  }
  // The day to show reaches the calendar through FormRemote, not through the request text. 24
  // March 2024 is a Sunday, and the week expected starts on the next day, Monday the 25th, not on
  // the Monday before.
  FormRemote::Instance().DateRequete = QDate(2024, 3, 24);
  EXPECT_TRUE(Page(QStringLiteral("reqcal")).contains(QStringLiteral("Semaine du<br>25/03/2024")));
}

}  // namespace
