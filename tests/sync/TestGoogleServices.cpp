// The Google sign-in and the token against the tests' Google: the consent
// leg through the browser and the loopback listener, the code exchange with
// PKCE, the renewal, the check, their refusals, and what is kept on disk.

#include "BaseTest.h"
#include "PairGoogle.h"
#include "core/ContexteEcrans.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/ReglagesInstallation.h"
#include "core/Parametres.h"
#include "sync/Form2.h"
#include "sync/GoogleServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QPushButton>
#include <QTest>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using GoogleServices::Module;

// Lets the event loop run until the condition holds (or 15 s passed).
bool Attendre(const std::function<bool()>& condition, int delaiMs = 15000) {
  // Events are pumped here because the network replies, the listener and the timers need this
  // thread's event loop; a plain sleep would block what is being waited for. The condition is
  // tested once more at the end, so a success in the last round counts, and a timeout returns
  // false.
  QElapsedTimer chrono;
  chrono.start();
  while (!condition() && chrono.elapsed() < delaiMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return condition();
}

// Ties together the three things a sign-in depends on: a local server in Google's place, a
// launcher that stands in for the desktop browser, and a fixed clock. The helpers turn the
// callback-based calls into plain results.
class GoogleServicesTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no sign-in is attempted
    // without the local server.
    ASSERT_TRUE(google.Pret()) << qPrintable(google.Erreur());
    google.Pointer();
    // The module state and the tokens are global and outlast a test, so they are reset here and
    // again in TearDown.
    GoogleServices::Reinitialiser();
    navigateur = std::make_shared<NavigateurTest>();
    DefinirLanceur(navigateur);
    // Tokens are expected to last one hour from this instant, which puts the first expiry at
    // 11:00; the tests that move the clock count from there.
    Horloge::Fixer(QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)));
  }
  void TearDown() override {
    DefinirLanceur(nullptr);
    GoogleServices::Reinitialiser();
    BaseTest::TearDown();
  }

  // True renews with the refresh token, false exchanges the authorisation code. An empty result
  // means that the callback did not come in time, which is different from false, a refusal.
  std::optional<bool> Jeton(bool rafraichir) {
    std::optional<bool> obtenu;
    getAuthToken(rafraichir, [&](bool ok) { obtenu = ok; });
    Attendre([&] { return obtenu.has_value(); });
    return obtenu;
  }
  std::optional<bool> Verifier() {
    std::optional<bool> resultat;
    checkAuth([&](bool ok) { resultat = ok; });
    Attendre([&] { return resultat.has_value(); });
    return resultat;
  }

  // The settings page's sign-in: the account check, the verification, the
  // window, then the first exchange.
  std::optional<bool> SeConnecter(const QString& compteSaisi, const std::function<void(Form2&)>& pendant = {}) {
    // A change of account drops the old tokens first, so the check below cannot pass with those of
    // the previous account.
    if (compteSaisi != EtatForm2::CompteGoogle()) ReinitJetons();
    bool verifie = false;
    VerifierConnexionGoogle([&] { verifie = true; });
    Attendre([&] { return verifie; });
    if (!Module().ConnexionGoogleRequise) return Module().GoogleAutorise;
    EtatForm2::CompteGoogle() = compteSaisi;
    Module().FenetreGoogleFermee = false;
    Form2 fenetre;
    // exec blocks until the window closes, so the action is queued beforehand and runs inside the
    // window's own event loop.
    if (pendant) QTimer::singleShot(0, &fenetre, [&] { pendant(fenetre); });
    fenetre.exec();
    // The exchange is made however the window was closed. Tests that end without a code therefore
    // see a refused exchange, unlike ConnexionGoogle, which sends none in that case.
    return Jeton(false);
  }

  // Every file of the log folder, read whole.
  QString ToutLeJournal() const {
    // Goes through subfolders and all file names, not just the error log, because the test on
    // secrets has to cover whatever was written.
    QString texte;
    QDirIterator fichiers(FichierLog(QString()), QDir::Files, QDirIterator::Subdirectories);
    while (fichiers.hasNext()) {
      QFile f(fichiers.next());
      if (f.open(QIODevice::ReadOnly)) texte += QString::fromUtf8(f.readAll());
    }
    return texte;
  }

  PairGoogle google;
  std::shared_ptr<NavigateurTest> navigateur;
};

TEST_F(GoogleServicesTest, LaConnexionVaDuNavigateurAuJetonAvecPkce) {
  const auto obtenu = SeConnecter(QStringLiteral("a+b@x.fr"));
  ASSERT_TRUE(obtenu && *obtenu) << qPrintable(JournalErreurs());

  // The consent address: the calendar scope only, every value encoded, in order.
  ASSERT_EQ(navigateur->adresses.size(), 1);
  const QString adresse = navigateur->adresses.first();
  EXPECT_TRUE(adresse.startsWith(google.Adresse() + QStringLiteral("/o/oauth2/auth?scope=")));
  // The plus sign in the account is the point of this address: left as it is in a query, it could
  // be read as a space, so it must travel as %2B.
  EXPECT_TRUE(adresse.contains(QStringLiteral("login_hint=a%2Bb%40x.fr&"))) << qPrintable(adresse);
  const QUrlQuery requete(QUrl(adresse).query());
  QStringList noms;
  for (const auto& [nom, valeur] : requete.queryItems()) noms << nom;
  EXPECT_EQ(noms, (QStringList{"scope", "redirect_uri", "response_type", "client_id", "login_hint", "state",
                                "code_challenge", "code_challenge_method", "access_type"}));
  EXPECT_EQ(requete.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded),
            QStringLiteral("https://www.googleapis.com/auth/calendar"));
  EXPECT_EQ(requete.queryItemValue(QStringLiteral("access_type")), QStringLiteral("offline"));
  EXPECT_EQ(requete.queryItemValue(QStringLiteral("client_id")), PairGoogle::ClientId());
  const QUrl retour(requete.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
  EXPECT_EQ(retour.host(), QStringLiteral("127.0.0.1"));
  // The same address is sent again with the code, so the one kept in the module has to match the
  // one given to the browser exactly.
  EXPECT_EQ(retour.toString(), Module().RedirectionGoogle);
  EXPECT_EQ(requete.queryItemValue(QStringLiteral("state")), Module().EtatGoogle);
  EXPECT_EQ(Module().EtatGoogle.size(), 22);           // 16 bytes, base64url without padding
  // 32 bytes are 256 bits, and at 6 bits per character that makes 43 characters, the shortest
  // verifier PKCE accepts.
  EXPECT_EQ(Module().VerificateurGoogle.size(), 43);   // 32 bytes
  // The browser's address carries just the challenge derived from the verifier; the verifier
  // itself goes out later, with the code exchange.
  EXPECT_EQ(requete.queryItemValue(QStringLiteral("code_challenge")), GoogleServices::DefiPkce(Module().VerificateurGoogle));

  // The code as issued, the browser shown the French page.
  EXPECT_TRUE(Module().CodeAutorisationGoogle.startsWith(QStringLiteral("4/")));
  EXPECT_TRUE(Module().FenetreGoogleFermee);
  // The sign-in can finish before the browser has received its page, so the page is waited for and
  // not read at once.
  Attendre([&] { return !navigateur->dernierePage.isEmpty(); });
  EXPECT_TRUE(navigateur->dernierePage.contains(QStringLiteral("Connexion réussie. Vous pouvez fermer cette page")))
      << qPrintable(navigateur->dernierePage);

  // The exchange: fields in order, the verifier accepted by the server.
  const auto echanges = google.Requetes(QStringLiteral("/oauth2/v3/token"));
  ASSERT_EQ(echanges.size(), 1);
  EXPECT_EQ(PairGoogle::NomsChamps(echanges.first()),
            (QStringList{"client_id", "client_secret", "redirect_uri", "code", "grant_type", "code_verifier"}));
  EXPECT_TRUE(echanges.first().value(QStringLiteral("redirect_uri_egale")).toBool());
  EXPECT_TRUE(Module().GoogleAutorise);
  EXPECT_TRUE(GoogleServices::Jetons().acces.startsWith(QStringLiteral("ya29.")));
  EXPECT_TRUE(GoogleServices::Jetons().rafraichissement.startsWith(QStringLiteral("1//")));
  EXPECT_EQ(GoogleServices::Jetons().type, QStringLiteral("Bearer"));
  // The clock is fixed at 10:00, so a lifetime of one hour gives 11:00 exactly.
  EXPECT_EQ(GoogleServices::Jetons().expiration, QDateTime(QDate(2026, 12, 19), QTime(11, 0, 0)));

  // The same code a second time is refused.
  const QString rafraichissement = GoogleServices::Jetons().rafraichissement;
  // An authorisation code serves once. The module still holds it, so this second exchange sends it
  // again and must get a 400.
  EXPECT_EQ(Jeton(false), false);
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("Erreur lors de l'obtention du jeton Google Calendar: 400:")));

  // The check then passes with the Bearer header, never the token in the address.
  GoogleServices::Jetons().rafraichissement = rafraichissement;
  // The refresh token saved before the refused exchange has just been put back, so this renewal
  // does not depend on what the refusal left behind. It gives the check below a usable access
  // token.
  Jeton(true);
  EXPECT_EQ(Verifier(), true);
  const auto listes = google.Requetes(QStringLiteral("/calendar/v3/users/me/calendarList"));
  ASSERT_FALSE(listes.isEmpty());
  EXPECT_TRUE(listes.last().value(QStringLiteral("porteur")).toBool());
  EXPECT_FALSE(listes.last().value(QStringLiteral("jeton_en_parametre")).toBool());
  EXPECT_TRUE(Module().ReponseListeAgendas.contains(QStringLiteral("Agenda de l'équipe")));
}

TEST_F(GoogleServicesTest, LeRenouvellementNEnvoiePasDAdresseDeRetourEtGardeLeJetonDeRafraichissement) {
  ASSERT_EQ(SeConnecter(QStringLiteral("moi@exemple.fr")), true);
  const QString rafraichissement = GoogleServices::Jetons().rafraichissement;
  Horloge::Fixer(QDateTime(QDate(2026, 12, 19), QTime(11, 0, 0)));
  // The limit is exclusive: a token that expires at 11:00 is no longer valid at 11:00.
  EXPECT_FALSE(JetonValide());  // at the expiry itself
  ASSERT_EQ(Jeton(true), true);
  // A renewal must leave the stored refresh token in place, otherwise the next renewal would have
  // nothing to send.
  EXPECT_EQ(GoogleServices::Jetons().rafraichissement, rafraichissement);
  EXPECT_EQ(GoogleServices::Jetons().expiration, QDateTime(QDate(2026, 12, 19), QTime(12, 0, 0)));
  const auto echanges = google.Requetes(QStringLiteral("/oauth2/v3/token"));
  // No code, verifier or redirect address here: they belong to the first exchange.
  EXPECT_EQ(PairGoogle::NomsChamps(echanges.last()),
            (QStringList{"client_id", "client_secret", "refresh_token", "grant_type"}));
}

TEST_F(GoogleServicesTest, UnPremierEchangeSansJetonDeRafraichissementLeVide) {
  GoogleServices::Jetons().rafraichissement = QStringLiteral("ancien");
  // After the token reset the connection check sends no request, so this scripted answer is still
  // waiting when the code exchange arrives.
  google.Prochaine(QStringLiteral("sans-rafraichissement"));
  ASSERT_EQ(SeConnecter(QStringLiteral("moi@exemple.fr")), true);
  // A first exchange replaces the whole set of tokens, so a missing refresh token leaves the field
  // empty. A renewal, on the contrary, keeps the previous one.
  EXPECT_EQ(GoogleServices::Jetons().rafraichissement, QString());
}

TEST_F(GoogleServicesTest, UnRetourAvecUnAutreEtatEstIgnore) {
  // The browser records the address without following it, which leaves the listener waiting for
  // the request made by hand below.
  navigateur->suivre = false;
  const auto obtenu = SeConnecter(QStringLiteral("moi@exemple.fr"), [&](Form2& fenetre) {
    const quint16 port = fenetre.Consentement().Port();
    ASSERT_NE(port, 0);
    QNetworkAccessManager reseau;
    QNetworkReply* reponse = reseau.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/?code=4/vole&state=faux").arg(port))));
    // Waiting here also runs the listener, which lives on the same thread and could not answer if
    // this call simply blocked.
    Attendre([&] { return reponse->isFinished(); });
    reponse->deleteLater();
    // An answer with the wrong state must not end the consent: the window stays open and no code
    // is stored, so the genuine answer could still arrive.
    EXPECT_TRUE(fenetre.isVisible());
    EXPECT_EQ(Module().CodeAutorisationGoogle, QString());
    fenetre.close();
  });
  EXPECT_EQ(obtenu, false);
  const QString erreurs = JournalErreurs();
  EXPECT_TRUE(erreurs.contains(QStringLiteral("la valeur d'état ne correspond pas"))) << qPrintable(erreurs);
  // The log reports the mismatch but must repeat neither the code nor the state it received.
  EXPECT_FALSE(erreurs.contains(QStringLiteral("4/vole")));
  EXPECT_FALSE(erreurs.contains(QStringLiteral("faux")));
}

TEST_F(GoogleServicesTest, UnRefusDeGoogleFermeLaFenetreSansCode) {
  google.RefuserProchainConsentement();
  bool rejetee = false;
  const auto obtenu = SeConnecter(QStringLiteral("moi@exemple.fr"), [&](Form2& fenetre) {
    // Connected from inside the running window, this tells a close by rejection from an accepted
    // one.
    QObject::connect(&fenetre, &QDialog::rejected, [&] { rejetee = true; });
  });
  EXPECT_TRUE(rejetee);
  EXPECT_EQ(Module().CodeAutorisationGoogle, QString());
  EXPECT_EQ(obtenu, false);
}

TEST_F(GoogleServicesTest, FermerLaFenetreALaMainFaitEchouerLEchange) {
  navigateur->suivre = false;
  const auto obtenu = SeConnecter(QStringLiteral("moi@exemple.fr"), [](Form2& fenetre) { fenetre.close(); });
  EXPECT_TRUE(Module().FenetreGoogleFermee);
  EXPECT_EQ(obtenu, false);
  // Closing by hand leaves the connection still required, so a later attempt opens the window
  // again.
  EXPECT_TRUE(Module().ConnexionGoogleRequise);
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("Erreur lors de l'obtention du jeton Google Calendar: 400:")))
      << qPrintable(JournalErreurs());
}

TEST_F(GoogleServicesTest, ReessayerRelanceUnConsentementNeuf) {
  navigateur->suivre = false;
  SeConnecter(QStringLiteral("moi@exemple.fr"), [&](Form2& fenetre) {
    const QString etat = Module().EtatGoogle;
    QPushButton* bouton = fenetre.Command1();
    EXPECT_EQ(bouton->text(), QStringLiteral("Réessayer"));
    QTest::mouseClick(bouton, Qt::LeftButton);
    EXPECT_EQ(navigateur->adresses.size(), 2);
    // A retry draws a new state, so a late answer to the first address would no longer match.
    EXPECT_NE(Module().EtatGoogle, etat);
    navigateur->suivre = true;
    // Following is switched on only now, and for the latest address, so the sign-in completes
    // through the second consent alone.
    navigateur->OuvrirAvecBureau(navigateur->adresses.last());
  });
  EXPECT_TRUE(Module().GoogleAutorise);
}

// The settings page's sign-in as it runs: the window, the browser's page for
// each outcome, the program's message, and no code exchanged when none came.
TEST_F(GoogleServicesTest, ChaqueIssueDeLaConnexionASaPageEtSonMessage) {
  // One row is one way for the sign-in to end. A filled pendant means that the case drives the
  // window itself; an empty page means that the browser is expected to receive nothing.
  struct Cas {
    const char* nom;
    std::function<void()> avant;
    std::function<void(Form2&)> pendant;  // with the browser not following
    IssueConnexionGoogle issue;
    const char* message;
    const char* page;  // what the browser was shown ("" nothing)
    int echanges;      // code exchanges asked of Google
  };
  // Declared outside the loop because the action of the third case fills it and the checks after
  // the loop read it.
  QString pageForgee;
  const Cas cas[] = {
      {"réussie", {}, {}, IssueConnexionGoogle::Reussie, "Connexion réussie",
       "Connexion réussie. Vous pouvez fermer cette page et revenir dans Brennix.", 1},
      {"refusée", [&] { google.RefuserProchainConsentement(); }, {}, IssueConnexionGoogle::Refusee,
       "Connexion refusée par Google", "Connexion refusée : Brennix n'a pas reçu l'accès à votre agenda.", 0},
      {"réponse forgée puis fenêtre fermée", {},
       [&](Form2& fenetre) {
         QNetworkAccessManager reseau;
         QNetworkReply* reponse = reseau.get(QNetworkRequest(
             QUrl(QStringLiteral("http://127.0.0.1:%1/?code=4/vole&state=faux").arg(fenetre.Consentement().Port()))));
         Attendre([&] { return reponse->isFinished(); });
         pageForgee = QString::fromUtf8(reponse->readAll());
         reponse->deleteLater();
         EXPECT_TRUE(fenetre.isVisible());
         fenetre.close();
       },
       IssueConnexionGoogle::Abandonnee,
       "La connexion à Google n'a pas abouti : la fenêtre a été fermée avant la réponse de Google.", "", 0},
      {"sans identifiant client", [] { ReglagesInstallation::Forcer(QStringLiteral("GoogleClientId"), QString()); }, {},
       IssueConnexionGoogle::SansIdentifiant,
       "Cette installation n'a pas d'identifiant client Google (GoogleClientId dans installation.txt) : la connexion à "
       "Google est impossible. Demandez-le à la personne qui a installé Brennix.",
       "", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Brings each case back to the starting state of SetUp, since the previous one leaves tokens,
    // a code or a changed setting behind.
    google.Pointer();
    GoogleServices::Reinitialiser();
    ReinitJetons();
    navigateur->adresses.clear();
    navigateur->dernierePage.clear();
    navigateur->suivre = !c.pendant;
    // Exchanges are compared as a difference from this count, so those of earlier cases do not
    // matter.
    const qsizetype avant = google.Requetes(QStringLiteral("/oauth2/v3/token")).size();
    if (c.avant) c.avant();
    if (c.pendant) {
      // Queued before ConnexionGoogle, which does not return while its window is open. The action
      // waits for the modal window to appear and runs only if it is a Form2.
      QTimer::singleShot(0, [&] {
        Attendre([] { return QApplication::activeModalWidget() != nullptr; });
        if (auto* fenetre = qobject_cast<Form2*>(QApplication::activeModalWidget())) c.pendant(*fenetre);
      });
    }
    const ResultatConnexionGoogle resultat = ConnexionGoogle();
    EXPECT_EQ(resultat.issue, c.issue);
    EXPECT_EQ(resultat.message, QString::fromUtf8(c.message));
    // Without this test, a case that shows no page would wait for the full delay of Attendre.
    if (*c.page) {
      // The window is gone at once; the page still reaches the browser whole.
      Attendre([&] { return !navigateur->dernierePage.isEmpty(); });
      EXPECT_TRUE(navigateur->dernierePage.contains(QString::fromUtf8(c.page))) << qPrintable(navigateur->dernierePage);
    }
    if (c.issue == IssueConnexionGoogle::SansIdentifiant) EXPECT_TRUE(navigateur->adresses.isEmpty());
    // Only the successful case may reach the token address; a refusal, a closed window or a
    // missing client identifier must stop before it.
    EXPECT_EQ(google.Requetes(QStringLiteral("/oauth2/v3/token")).size() - avant, c.echanges);
    EXPECT_EQ(Module().GoogleAutorise, c.issue == IssueConnexionGoogle::Reussie);
  }
  EXPECT_FALSE(pageForgee.contains(QStringLiteral("Connexion réussie"))) << qPrintable(pageForgee);
  EXPECT_TRUE(pageForgee.contains(QStringLiteral("elle est ignorée"))) << qPrintable(pageForgee);
}

// A token Google no longer takes: a 401 renews it once and the request goes
// again; when the renewal is refused too, the user is told once to sign in.
TEST_F(GoogleServicesTest, UnJetonRefuseEstRenouveleUneFoisPuisLaReconnexionEstDemandee) {
  // Records the texts of the message boxes and answers them, so the test does not stop on a dialog
  // and can count the sign-in requests.
  auto reponses = RepondeurScripte::Installer();
  ASSERT_EQ(ConnexionGoogle().issue, IssueConnexionGoogle::Reussie);
  struct Cas {
    const char* nom;
    bool rafraichissementRevoque;
    int statut;
    bool reconnexion;
  };
  const Cas cas[] = {{"jeton expiré chez Google", false, 200, false}, {"accès révoqué", true, 401, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The tokens are dropped on the server's side while the local clock stays put. The program
    // still believes its token valid and learns otherwise from the 401 alone.
    google.ExpirerJetons();
    if (c.rafraichissementRevoque) GoogleServices::Jetons().rafraichissement = QStringLiteral("1//revoque");
    ASSERT_TRUE(JetonValide());  // the local expiry has not come
    // Two requests in a row: with a working refresh token both end in 200, with a revoked one both
    // end in 401, and the second must not show the message again.
    for (int fois = 0; fois < 2; ++fois) {
      QString erreur;
      const auto reponse = GoogleServices::Echanger("GET", GoogleServices::AdresseListeAgendas(), {}, &erreur);
      ASSERT_TRUE(reponse);
      EXPECT_EQ(reponse->statut, c.statut);
    }
    EXPECT_EQ(Module().ConnexionGoogleRequise, c.reconnexion);
    // The count runs over both cases: still 0 after the first, then 1 after two failed requests in
    // the second.
    EXPECT_EQ(reponses->Textes().count(GoogleServices::kReconnexionGoogle), c.reconnexion ? 1 : 0);
  }
  DefinirRepondeur(nullptr);
}

TEST_F(GoogleServicesTest, LEcouteNeRepondQueSurLaBoucleLocale) {
  // The listener is started alone, without window or browser, since the test is about the address
  // it binds to.
  ConsentementGoogle consentement;
  ASSERT_TRUE(consentement.Demarrer());
  EXPECT_EQ(QUrl(Module().RedirectionGoogle).host(), QStringLiteral("127.0.0.1"));
  for (const QHostAddress& adresse : QNetworkInterface::allAddresses()) {
    // Loopback is where it must answer, and the listener is on IPv4, so the other IPv4 addresses
    // of the machine are the ones tried.
    if (adresse.isLoopback() || adresse.protocol() != QAbstractSocket::IPv4Protocol) continue;
    QTcpSocket prise;
    prise.connectToHost(adresse, consentement.Port());
    EXPECT_FALSE(prise.waitForConnected(1000)) << qPrintable(adresse.toString());
  }
}

TEST_F(GoogleServicesTest, UnServeurQuiNeRepondPasEchoueApresLeDelaiSansToucherAuxJetons) {
  GoogleServices::Jetons().acces = QStringLiteral("acces-d-avant");
  GoogleServices::Jetons().rafraichissement = QStringLiteral("1//avant");
  // The limit has to run out before the delayed answer below, so the renewal ends on the timeout
  // and not on a reply.
  Module().DelaiTransfertMs = 300;
  google.Prochaine(QStringLiteral("delai=3"));
  EXPECT_EQ(Jeton(true), false);
  EXPECT_TRUE(Module().ConnexionGoogleRequise);
  // The in-progress mark must be lowered on failure as well, because a raised one holds back later
  // renewals.
  EXPECT_FALSE(Module().ConnexionGoogleEnCours);
  // A timeout says nothing about the tokens themselves, so both stay as they were and can be tried
  // again.
  EXPECT_EQ(GoogleServices::Jetons().acces, QStringLiteral("acces-d-avant"));
  EXPECT_EQ(GoogleServices::Jetons().rafraichissement, QStringLiteral("1//avant"));
}

TEST_F(GoogleServicesTest, LaVerificationSuitLeStatutDeLaListeDesAgendas) {
  struct Cas {
    const char* scenario;  // empty: the real answer with a valid token
    bool resultat;
    bool autorise;
    bool requise;
  };
  // A 400 or 401 withdraws the authorisation. A 403 or a silent server fails the check but leaves
  // both flags alone, as neither shows that the sign-in is lost.
  const Cas cas[] = {
      {"", true, true, false},       {"400", false, false, true},  {"401", false, false, true},
      {"403", false, true, true},    {"aucune", false, true, true},
  };
  ASSERT_EQ(SeConnecter(QStringLiteral("moi@exemple.fr")), true);
  Module().DelaiTransfertMs = 500;  // the silent server is given up soon
  for (const Cas& c : cas) {
    // Both flags are raised before each case, so a lowered one can come only from this check:
    // success must clear the required flag, 400 and 401 the authorisation.
    Module().GoogleAutorise = true;
    Module().ConnexionGoogleRequise = true;
    if (*c.scenario) google.Prochaine(QString::fromLatin1(c.scenario));
    EXPECT_EQ(Verifier(), c.resultat) << c.scenario;
    EXPECT_EQ(Module().GoogleAutorise, c.autorise) << c.scenario;
    EXPECT_EQ(Module().ConnexionGoogleRequise, c.requise) << c.scenario;
  }
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("checkAuth")));

  // An empty token asks nothing and changes nothing.
  const qsizetype avant = google.Journal().size();
  GoogleServices::Jetons().acces.clear();
  Module().GoogleAutorise = true;
  EXPECT_EQ(Verifier(), false);
  EXPECT_TRUE(Module().GoogleAutorise);
  // An unchanged request count shows that the check stopped before the network.
  EXPECT_EQ(google.Journal().size(), avant);
}

TEST_F(GoogleServicesTest, UnJetonExpireEstRenouveleAvantLaVerification) {
  ASSERT_EQ(SeConnecter(QStringLiteral("moi@exemple.fr")), true);
  google.ExpirerJetons();
  // 11:30 is past the 11:00 expiry, so the program sees for itself that the token is out of date
  // and renews it before asking for the calendars.
  Horloge::Fixer(QDateTime(QDate(2026, 12, 19), QTime(11, 30, 0)));
  EXPECT_EQ(Verifier(), true);
  // One request for the sign-in and one for the renewal; a third would mean a renewal too many.
  EXPECT_EQ(google.Requetes(QStringLiteral("/oauth2/v3/token")).size(), 2);
}

TEST_F(GoogleServicesTest, ApresReinitJetonsLaVerificationNeDemandeRien) {
  ASSERT_EQ(SeConnecter(QStringLiteral("moi@exemple.fr")), true);
  ReinitJetons();
  // The reset puts the expiry far in the past, so the ordinary comparison with the clock already
  // says invalid.
  EXPECT_EQ(GoogleServices::Jetons().expiration, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
  EXPECT_FALSE(JetonValide());
  const qsizetype avant = google.Journal().size();
  bool fini = false;
  VerifierConnexionGoogle([&] { fini = true; });
  // Checked without waiting: with no token there is nothing to ask, and the callback must have run
  // before the call returned.
  EXPECT_TRUE(fini);
  EXPECT_TRUE(Module().ConnexionGoogleRequise);
  EXPECT_EQ(google.Journal().size(), avant);
  // The code is kept by the reset.
  EXPECT_FALSE(Module().CodeAutorisationGoogle.isEmpty());
}

TEST_F(GoogleServicesTest, LesJetonsNeSontJamaisEcritsEnClair) {
  ChargerParametres();
  ASSERT_EQ(SeConnecter(QStringLiteral("moi@exemple.fr")), true);
  // Copied now, because the failing calls further down may change the tokens, and the search must
  // be for the values that were in use during the save.
  const QStringList secrets{GoogleServices::Jetons().acces, GoogleServices::Jetons().rafraichissement,
                            Module().CodeAutorisationGoogle, Module().VerificateurGoogle, PairGoogle::ClientSecret()};
  ASSERT_TRUE(EnregistrerParametres());
  const QString stocke =
      base->Valeur(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE UserName = 'jdupont'")).valeur.toString();
  // The account name and the token key must be present, which shows that the settings were really
  // written; otherwise the absence of secrets would prove nothing.
  EXPECT_TRUE(stocke.contains(QStringLiteral("GoogleUsername=moi@exemple.fr")));
  EXPECT_TRUE(stocke.contains(QStringLiteral("GTokenAccess=")));
  // Failures and debug records were written meanwhile: none holds a secret.
  Jeton(false);
  google.Prochaine(QStringLiteral("401"));
  Verifier();
  const QString journal = ToutLeJournal();
  EXPECT_FALSE(journal.isEmpty());
  for (const QString& secret : secrets) {
    // An empty text is contained in any other, so an empty secret would make the two checks below
    // fail for the wrong reason.
    ASSERT_FALSE(secret.isEmpty());
    EXPECT_FALSE(stocke.contains(secret)) << qPrintable(secret);
    EXPECT_FALSE(journal.contains(secret)) << qPrintable(secret);
  }
}

}  // namespace

namespace {

TEST_F(GoogleServicesTest, PendantUnRenouvellementLeMinuteurNEnLancePasUnSecond) {
  ASSERT_EQ(SeConnecter(QStringLiteral("moi@exemple.fr")), true);
  Horloge::Fixer(QDateTime(QDate(2026, 12, 19), QTime(12, 0, 0)));
  // Keeps the renewal in flight long enough for the second call to arrive while it is still
  // running.
  google.Prochaine(QStringLiteral("delai=1"));
  int synchronisations = 0;
  ApresJetonGoogle([&] { ++synchronisations; });
  // Raised as soon as the first call returns; this is what makes the next call give up instead of
  // starting its own renewal.
  EXPECT_TRUE(Module().ConnexionGoogleEnCours);
  ApresJetonGoogle([&] { ++synchronisations; });
  ASSERT_TRUE(Attendre([&] { return synchronisations > 0; }));
  EXPECT_TRUE(JetonValide());
  ApresJetonGoogle([&] { ++synchronisations; });  // a valid token: at once, no request
  // Three calls but two runs: the first once its renewal ends, the third at once. The one made
  // during the renewal is dropped, not queued.
  EXPECT_EQ(synchronisations, 2);
  // The sign-in's exchange and a single renewal, despite two calls made with an expired token.
  EXPECT_EQ(google.Requetes(QStringLiteral("/oauth2/v3/token")).size(), 2);
}

}  // namespace
