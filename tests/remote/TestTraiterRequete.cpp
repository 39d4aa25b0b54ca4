// The dispatcher's frame, home menu and refusals over a real database.

#include "TelvaneTest.h"
#include "VerrouExterne.h"
#include "remote/ModSysteme.h"
#include "remote/TraiterRequete.h"

namespace {

using remote::FormRemote;

// Sends request texts and user names to TraiterRequete and compares the page returned, from the
// home menu to the refusals. Every test works on a fresh folder whose database holds three users,
// and reads the shared FormRemote for the session identifier, the delay since the last request and
// the kept connection. The last tests follow that connection as it is reused, dropped on a change
// of folder, and replaced after another program has held the file.
class RequetesTelvane : public TelvaneTest {
 protected:
  // The folder is set before OuvrirBase, which opens the database found there. The identifier is
  // fixed so that the links can be compared letter by letter. The delay is set to 7, a value other
  // than 0, so that a test can tell a request that resets it from one that leaves it.
  void SetUp() override {
    TelvaneTest::SetUp();
    dossier = DossierAvecBase(QStringLiteral("base"));
    FormRemote::Instance().DefinirChemin(dossier);
    FormRemote::Instance().IDSession = QStringLiteral("140503123456019");
    auto base = remote::OuvrirBase();
    ASSERT_TRUE(base);
    for (const char* login : {"Dupont", "Jean Dupont", "O'Brien & <Co>"}) {
      ASSERT_TRUE(base->Executer(
          QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur) VALUES ('u', 'p', ?)"),
          {QString::fromUtf8(login)}));
    }
    FormRemote::Instance().DefinirDelayLastReq(7);
  }
  QString dossier;
};

const QString& kDebut = remote::kDebutPage;

// A text of blanks counts as empty. The delay stays at 7, so such a request does not count as
// activity.
TEST_F(RequetesTelvane, UneRequeteVideNAppelleAucuneReponse) {
  for (const QString& vide : {QString(), QStringLiteral("   ")}) {
    EXPECT_EQ(remote::TraiterRequete(vide, QStringLiteral("Dupont")), QString());
    EXPECT_EQ(FormRemote::Instance().DelayLastReq(), 7);
  }
}

// The blanks around the greeting do not prevent it from being recognised. The page carries Q2Q as
// it stands, and the menu text has already been through the entity step, so no raw â may remain.
// The delay falls from 7 to 0.
TEST_F(RequetesTelvane, LAccueilDUnUtilisateurConnuDonneLeMenuEtLaFermeture) {
  const QString page = remote::TraiterRequete(QStringLiteral(" Bonjour Dupont "), QStringLiteral("Dupont"));
  EXPECT_TRUE(page.startsWith(kDebut + QStringLiteral("<font face=arial size=3 color=#808080><table border=0 width=100%>")))
      << qPrintable(page);
  for (const char* morceau :
       {"<a href=dnlclimain.php?page=140503123456019&Societe=reqact&util=Dupont target=Q2Q_parentQ2Q "
        "style=Q2Qtext-decoration:noneQ2Q><img src=taches.png><br><font color=#606060>T&acirc;ches</font>",
        "<a href=dnlcliwrite.php?page=140503123456019 style=Q2Qtext-decoration:noneQ2Q><img src=nouveau.png>",
        "&Societe=reqcal&util=Dupont", "&Societe=reqech&util=Dupont", "function Afficher(bloc)"}) {
    EXPECT_TRUE(page.contains(QString::fromUtf8(morceau))) << morceau << "\n" << qPrintable(page);
  }
  EXPECT_TRUE(page.endsWith(QStringLiteral("</script>\r\n</body>\r\n</html>")));
  EXPECT_FALSE(page.contains(u'â'));
  EXPECT_EQ(FormRemote::Instance().DelayLastReq(), 0);
}

// "Jean-Dupont" is matched to the stored "Jean Dupont", and the links repeat the name as received.
TEST_F(RequetesTelvane, UnNomVoyageantAvecDesTiretsEstReconnuEtLesLiensLEchappent) {
  const QString tirets = remote::TraiterRequete(QStringLiteral("Bonjour Jean-Dupont"), QStringLiteral("Jean-Dupont"));
  EXPECT_TRUE(tirets.contains(QStringLiteral("&Societe=reqact&util=Jean-Dupont "))) << qPrintable(tirets);
  const QString echappe =
      remote::TraiterRequete(QStringLiteral("Bonjour O'Brien & <Co>"), QStringLiteral("O'Brien & <Co>"));
  // The href has no quotes around it, so a blank or an angle bracket in the name would end the
  // link early. Each is percent-encoded: the blank gives %20 and the ampersand %26, which would
  // otherwise start a new parameter.
  EXPECT_TRUE(echappe.contains(QStringLiteral("&util=O%27Brien%20%26%20%3CCo%3E target="))) << qPrintable(echappe);
  EXPECT_FALSE(echappe.contains(QStringLiteral("<Co>")));
}

TEST_F(RequetesTelvane, UnUtilisateurInconnuNObtientQueLeRefusQuelleQueSoitLaRequete) {
  // A greeting opens the font tag before its answer is known, so its refusal carries the tag; the
  // refusal of the other requests follows the page's start directly.
  const QString refus = kDebut + QStringLiteral("<font face=arial size=3 color=#808080>") + remote::kRefusNonHabilite;
  EXPECT_EQ(remote::TraiterRequete(QStringLiteral("Bonjour Inconnu"), QStringLiteral("Inconnu")), refus);
  EXPECT_EQ(remote::TraiterRequete(QStringLiteral("reqsoc 12"), QStringLiteral("Inconnu")),
            kDebut + remote::kRefusNonHabilite);
  // A name made of quotes and SQL is compared as plain text and is one more unknown user.
  EXPECT_EQ(remote::TraiterRequete(QStringLiteral("reqsoc 12"), QStringLiteral("x' OR '1'='1")),
            kDebut + remote::kRefusNonHabilite);
  // A known user's request whose section has nothing to show (a contact
  // number that is not a number): the frame and the closing, through the
  // entity step.
  EXPECT_EQ(remote::TraiterRequete(QStringLiteral("reqind douze"), QStringLiteral("Dupont")),
            kDebut + remote::FermeturePage());
}

// The external lock is confirmed before the request, and the queued Ok answers the dialog raised
// by the failed opening. Terminer must stay false: a database that does not answer costs one page,
// not the program.
TEST_F(RequetesTelvane, UneBaseQuiNeRepondPasDonneLaReponseDeLaBaseInaccessible) {
  VerrouExterne verrou(dossier + QStringLiteral("/Brennix.dat"));
  ASSERT_TRUE(verrou.Pret());
  reponses->Prevoir(Reponse::Ok);
  const QString page = remote::TraiterRequete(QStringLiteral("Bonjour Dupont"), QStringLiteral("Dupont"));
  EXPECT_EQ(page, kDebut + QStringLiteral("<font face=arial size=3 color=#808080>") + remote::kRefusBaseInaccessible);
  EXPECT_FALSE(FormRemote::Instance().Terminer);
}

// The connection is kept from one request to the next, for the database in
// use only; a change of folder lets it go.
TEST_F(RequetesTelvane, LaConnexionEstGardeeDUneRequeteALAutreEtLacheeAuChangementDeDossier) {
  // The connection opened by SetUp was not kept, so the one found after the first request comes
  // from TraiterRequete.
  ASSERT_FALSE(FormRemote::Instance().BaseOuverte);
  (void)remote::TraiterRequete(QStringLiteral("Bonjour Dupont"), QStringLiteral("Dupont"));
  // This copy keeps the connection object alive for the whole test, so equal pointers mean the
  // same connection and not a new one at a reused address.
  const std::shared_ptr<Base> gardee = FormRemote::Instance().BaseOuverte;
  ASSERT_TRUE(gardee);
  (void)remote::TraiterRequete(QStringLiteral("reqsoc 12"), QStringLiteral("Dupont"));
  (void)remote::TraiterRequete(QStringLiteral("Bonjour Dupont"), QStringLiteral("Dupont"));
  EXPECT_EQ(FormRemote::Instance().BaseOuverte, gardee);

  const QString autre = DossierAvecBase(QStringLiteral("autre"));
  // The kept connection must go at once, before any request, or the next one would be answered
  // from the former folder.
  FormRemote::Instance().DefinirChemin(autre);
  EXPECT_FALSE(FormRemote::Instance().BaseOuverte);
  // The other database has no user Dupont: the kept connection is not the
  // one that answers.
  EXPECT_EQ(remote::TraiterRequete(QStringLiteral("Bonjour Dupont"), QStringLiteral("Dupont")),
            kDebut + QStringLiteral("<font face=arial size=3 color=#808080>") + remote::kRefusNonHabilite);
  ASSERT_TRUE(FormRemote::Instance().BaseOuverte);
  EXPECT_EQ(FormRemote::Instance().BaseOuverte->Fichier(), autre + QStringLiteral("/Brennix.dat"));
}

// A kept connection that stops answering (another program holds the file)
// gives the "inaccessible" answer, and once the file is free again the next
// request is served, on a fresh connection.
TEST_F(RequetesTelvane, UneConnexionGardeeQuiNeRepondPlusEstRemplacee) {
  // A first request that succeeds is needed to have a kept connection to break.
  ASSERT_FALSE(remote::TraiterRequete(QStringLiteral("Bonjour Dupont"), QStringLiteral("Dupont")).contains(u"inaccessible"));
  const std::shared_ptr<Base> gardee = FormRemote::Instance().BaseOuverte;
  ASSERT_TRUE(gardee);
  {
    // The lock lives in this inner block, so the file is released at its closing brace and the
    // next request finds it free.
    VerrouExterne verrou(dossier + QStringLiteral("/Brennix.dat"));
    ASSERT_TRUE(verrou.Pret());
    // Three answers are queued here, against one when no connection was kept.
    for (int i = 0; i < 3; ++i) reponses->Prevoir(Reponse::Ok);
    EXPECT_EQ(remote::TraiterRequete(QStringLiteral("Bonjour Dupont"), QStringLiteral("Dupont")),
              kDebut + QStringLiteral("<font face=arial size=3 color=#808080>") + remote::kRefusBaseInaccessible);
    EXPECT_FALSE(FormRemote::Instance().Terminer);
  }
  const QString page = remote::TraiterRequete(QStringLiteral("Bonjour Dupont"), QStringLiteral("Dupont"));
  EXPECT_TRUE(page.contains(QStringLiteral("&Societe=reqact&util=Dupont"))) << qPrintable(page);
  // The old object is still held by gardee, so a different pointer proves that a new connection
  // was opened.
  EXPECT_NE(FormRemote::Instance().BaseOuverte, gardee);
}

}  // namespace
