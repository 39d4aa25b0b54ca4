// The poll tick against the relay site in small (tests/remote/relais_local.py,
// started on 127.0.0.1 by the fixture and stopped by its own pid).

#include "RelaisLocalLance.h"
#include "TelvaneTest.h"
#include "remote/BoucleInterrogation.h"
#include "remote/ModSysteme.h"
#include "remote/RelaisHttp.h"
#include "remote/TickRelais.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTest>

namespace {

using remote::BoucleInterrogation;
using remote::FormRemote;

// Serves both as the server's IDSession and as the page= value in the relay calls below. The two
// must match: a request queued under one id is expected in the answers read back under the same
// id.
const QString kId = QStringLiteral("140503123456019");

// Each test runs with its own relay process and a database that holds one user, Dupont, the name
// the queued requests and the phones' util= parameter use. FormRemote is a shared instance, so
// SetUp sets its session id and path again before every test.
class RelaisLocal : public TelvaneTest {
 protected:
  // The order matters: the address is read once the relay has started, and the path is set before
  // OuvrirBase, which takes no argument. A failed ASSERT here makes GoogleTest skip the test body,
  // though TearDown still runs.
  void SetUp() override {
    TelvaneTest::SetUp();
    ASSERT_TRUE(m_relais.Demarrer());
    adresse = m_relais.Adresse();
    FormRemote& etat = FormRemote::Instance();
    etat.IDSession = kId;
    etat.DefinirChemin(DossierAvecBase(QStringLiteral("base")));
    auto base = remote::OuvrirBase();
    ASSERT_TRUE(base);
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur) VALUES ('u', 'p', 'Dupont')")));
  }
  void TearDown() override {
    m_relais.Arreter();
    TelvaneTest::TearDown();
  }

  // A GET of the relay, waited for.
  QByteArray Obtenir(const QString& chemin) { return m_relais.Obtenir(chemin); }
  // The text is percent-encoded because it travels in a query string: "x util Dupont: reqact" goes
  // out as "x%20util%20Dupont%3A%20reqact". The encoded form is pure ASCII, so fromLatin1 loses
  // nothing.
  void Mettre(const QString& texte) {
    Obtenir(QStringLiteral("_test/queue?page=") + kId + QStringLiteral("&texte=") +
            QString::fromLatin1(QUrl::toPercentEncoding(texte)));
  }
  // A body that is not a JSON array also gives an empty array, so an empty result means "nothing
  // readable yet" and callers poll for it.
  QJsonArray Reponses() {
    return QJsonDocument::fromJson(Obtenir(QStringLiteral("_test/answers?page=") + kId)).array();
  }
  // One tick, waited for until it ends.
  void Tick(remote::TickRelais& tick) {
    // The spy is in place before the tick starts, so an end signalled inside Tick() itself is
    // still counted. Without the count test, wait() would then sit out its 15 s for a second
    // signal. The ASSERT leaves only this helper; the calling test goes on.
    QSignalSpy fin(&tick, &remote::TickRelais::TickFini);
    tick.Tick();
    ASSERT_TRUE(fin.count() == 1 || fin.wait(15000));
  }

  // Page names are appended directly to it, so it has to end with a slash.
  QString adresse;
  // For phone requests that must stay pending while ticks run; Obtenir waits for its reply and
  // could not do that.
  QNetworkAccessManager m_reseau;

 private:
  RelaisLocalLance m_relais;
};

TEST_F(RelaisLocal, UnRelaisSansRequeteNEcritRienEtCompteUnTourInactif) {
  FormRemote& etat = FormRemote::Instance();
  QList<int> intervalles;
  BoucleInterrogation boucle(etat, [&](int ms) { intervalles << ms; });
  boucle.Demarrer();
  remote::RelaisHttp relais(adresse);
  remote::TickRelais tick(etat, boucle, relais);
  Tick(tick);
  EXPECT_TRUE(etat.Log.isEmpty());
  // A tick that finds no request adds one to the counter, here from 0 to 1.
  EXPECT_EQ(etat.DelayLastReq(), 1);
  EXPECT_EQ(boucle.Indicateur(), BoucleInterrogation::kVert);
  EXPECT_EQ(etat.Resultat, QStringLiteral("empty"));
}

TEST_F(RelaisLocal, UneRequeteEstServiePourSonUtilisateurEtLaPageRepartParLeFormulaire) {
  FormRemote& etat = FormRemote::Instance();
  BoucleInterrogation boucle(etat, [](int) {});
  boucle.Demarrer();
  etat.DefinirDelayLastReq(30);
  remote::RelaisHttp relais(adresse);
  QStringList vus;
  remote::TickRelais tick(etat, boucle, relais, [&](const QString& requete, const QString& utilisateur) {
    // Request and user go into one flat list, so comparing it with exactly two strings also proves
    // that the function ran once. The "x util Dupont: " prefix has been split off by then.
    vus << requete << utilisateur;
    return QStringLiteral("<p>Réponse – É Q2QokQ2Q</p>");
  });
  Mettre(QStringLiteral("x util Dupont: reqact"));
  Tick(tick);
  EXPECT_EQ(vus, (QStringList{QStringLiteral("reqact"), QStringLiteral("Dupont")}));
  EXPECT_EQ(etat.UtilRequete, QStringLiteral("Dupont"));
  ASSERT_EQ(etat.Log.size(), 1);
  EXPECT_TRUE(etat.Log.at(0).endsWith(QStringLiteral(" x util Dupont: reqact")));
  // The form's post may come just after the tick.
  QJsonArray recues;
  // Up to 50 rounds of 100 ms, about 5 s. qWait keeps the event loop running, which a post still
  // in progress in this process needs in order to finish.
  for (int i = 0; i < 50 && recues.isEmpty(); ++i) {
    recues = Reponses();
    if (recues.isEmpty()) QTest::qWait(100);
  }
  ASSERT_EQ(recues.size(), 1);
  const QByteArray octets = QByteArray::fromBase64(recues.at(0).toObject().value(QStringLiteral("octets")).toString().toLatin1());
  // The bytes come as base64, so the JSON cannot alter them. É and é take one byte each (C9, E9),
  // while the dash U+2013 has no place in ISO-8859-1 and arrives as the entity &#8211;, 8211 being
  // 0x2013.
  EXPECT_EQ(octets, QByteArray("<p>R\xE9ponse &#8211; \xC9 Q2QokQ2Q</p>"));
  EXPECT_EQ(recues.at(0).toObject().value(QStringLiteral("ok")).toString(), QStringLiteral("OK"));
}

TEST_F(RelaisLocal, UnePageQuiDeclareUtf8RecoitDeLUtf8) {
  // Set before the tick, which reads the form page and encodes its answer accordingly.
  Obtenir(QStringLiteral("_test/charset?c=utf-8"));
  FormRemote& etat = FormRemote::Instance();
  BoucleInterrogation boucle(etat, [](int) {});
  boucle.Demarrer();
  remote::RelaisHttp relais(adresse);
  remote::TickRelais tick(etat, boucle, relais, [](const QString&, const QString&) { return QStringLiteral("É–"); });
  Mettre(QStringLiteral("x util Dupont: reqact"));
  Tick(tick);
  QJsonArray recues;
  for (int i = 0; i < 50 && recues.isEmpty(); ++i) {
    recues = Reponses();
    if (recues.isEmpty()) QTest::qWait(100);
  }
  ASSERT_EQ(recues.size(), 1);
  // Same characters as UTF-8: É is C3 89 and the dash E2 80 93, five bytes and no entity.
  EXPECT_EQ(QByteArray::fromBase64(recues.at(0).toObject().value(QStringLiteral("octets")).toString().toLatin1()),
            QByteArray("\xC3\x89\xE2\x80\x93"));
}

TEST_F(RelaisLocal, LeTelephoneRecoitLeMenuDAccueilAvecSesGuillemets) {
  FormRemote& etat = FormRemote::Instance();
  BoucleInterrogation boucle(etat, [](int) {});
  boucle.Demarrer();
  remote::RelaisHttp relais(adresse);
  // No page function is passed here, so the menu comes from the program's own handling of the
  // request, not from a stub.
  remote::TickRelais tick(etat, boucle, relais);
  QNetworkReply* telephone =
      m_reseau.get(QNetworkRequest(QUrl(adresse + QStringLiteral("dnlclimain.php?page=") + kId + QStringLiteral("&util=Dupont"))));
  // The phone's request reaches the relay's queue.
  for (int i = 0; i < 50 && etat.Resultat != QStringLiteral("Bonjour Dupont"); ++i) {
    // The wait comes first because the phone's request is only sent while the event loop runs. A
    // tick that comes too early finds nothing, and the loop tries again.
    QTest::qWait(100);
    Tick(tick);
  }
  EXPECT_EQ(etat.Resultat, QStringLiteral("Bonjour Dupont"));
  QEventLoop attente;
  QObject::connect(telephone, &QNetworkReply::finished, &attente, &QEventLoop::quit);
  // If the reply has already finished, its signal is past and exec() would never return.
  if (!telephone->isFinished()) attente.exec();
  const QString page = QString::fromLatin1(telephone->readAll());
  telephone->deleteLater();
  EXPECT_TRUE(page.contains(QStringLiteral("target=\"_parent\" style=\"text-decoration:none\""))) << qPrintable(page);
  EXPECT_TRUE(page.contains(QStringLiteral("T&acirc;ches"))) << qPrintable(page);
  // Laid out at the phone's width, not 980 px.
  EXPECT_TRUE(page.contains(QStringLiteral("<head><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"></head>")))
      << qPrintable(page);
  EXPECT_TRUE(page.contains(QStringLiteral("display=='block'"))) << qPrintable(page);
}

TEST_F(RelaisLocal, LesMotsDuRelaisEnLigneEtReveil) {
  FormRemote& etat = FormRemote::Instance();
  QList<int> intervalles;
  BoucleInterrogation boucle(etat, [&](int ms) { intervalles << ms; });
  boucle.Demarrer();
  etat.DefinirDelayLastReq(100);
  remote::RelaisHttp relais(adresse);
  int servies = 0;
  remote::TickRelais tick(etat, boucle, relais, [&](const QString&, const QString&) {
    ++servies;
    return QStringLiteral("page");
  });
  Mettre(QStringLiteral("online"));
  Tick(tick);
  EXPECT_EQ(servies, 0);
  // "online" is not counted as an idle turn: the counter stays at 100, whereas "wakeup" below
  // takes it to 101.
  EXPECT_EQ(etat.DelayLastReq(), 100);
  EXPECT_EQ(boucle.Indicateur(), BoucleInterrogation::kGris);
  // Drops the intervals set by the start and the first tick, so that the list below holds only
  // what "wakeup" causes.
  intervalles.clear();
  Mettre(QStringLiteral("wakeup"));
  Tick(tick);
  EXPECT_EQ(intervalles, QList<int>{1000});
  EXPECT_EQ(Obtenir(QStringLiteral("_test/acks?page=") + kId), QByteArray("1"));
  EXPECT_EQ(etat.DelayLastReq(), 101);
  EXPECT_EQ(servies, 0);
  EXPECT_TRUE(Reponses().isEmpty());
}

TEST_F(RelaisLocal, UnePageDeReponseBloqueeFinitLeTourAuBoutDuBudget) {
  FormRemote& etat = FormRemote::Instance();
  BoucleInterrogation boucle(etat, [](int) {});
  boucle.Demarrer();
  remote::RelaisHttp relais(adresse);
  remote::TickRelais tick(etat, boucle, relais, [](const QString&, const QString&) { return QStringLiteral("page"); });
  // 7 s is shorter than the 15 s Tick waits, so a tick that sat the page out would pass that wait
  // too. The colour, the absent answer and the unchanged counter are what show that it gave up.
  Obtenir(QStringLiteral("_test/stall?page=dnlserwrite.php&s=7"));
  Mettre(QStringLiteral("x util Dupont: reqact"));
  etat.DefinirDelayLastReq(3);
  // The relay holds its page 7 s: the tick ends at the end of its budget,
  // light grey, nothing posted.
  Tick(tick);
  EXPECT_EQ(boucle.Indicateur(), BoucleInterrogation::kGris);
  EXPECT_TRUE(Reponses().isEmpty());
  EXPECT_EQ(etat.DelayLastReq(), 3);
  // A tick due while this one waited would have been skipped.
  EXPECT_FALSE(boucle.TickEnCours());
}

TEST_F(RelaisLocal, UnTourPendantQuUnAutreAttendEstSaute) {
  FormRemote& etat = FormRemote::Instance();
  BoucleInterrogation boucle(etat, [](int) {});
  boucle.Demarrer();
  remote::RelaisHttp relais(adresse);
  remote::TickRelais tick(etat, boucle, relais, [](const QString&, const QString&) { return QStringLiteral("page"); });
  Mettre(QStringLiteral("x util Dupont: reqact"));
  Mettre(QStringLiteral("x util Dupont: reqech"));
  QSignalSpy fin(&tick, &remote::TickRelais::TickFini);
  tick.Tick();
  // Called before the event loop has run again, so the first tick is still waiting for the relay.
  tick.Tick();
  ASSERT_TRUE(fin.wait(15000));
  // Leaves time for a second TickFini to show up before the count is checked.
  QTest::qWait(300);
  EXPECT_EQ(fin.count(), 1);
  // Both requests waiting at the relay were served by the one tick.
  EXPECT_EQ(etat.Log.size(), 2);
}

// Phones as a browser is one: each waits for its own page. A phone that
// gave up (its wait over before the server read its request) has its
// request dropped, never run; each answer goes to the phone that asked.
TEST_F(RelaisLocal, ChaqueTelephoneRecoitSaPageEtUnAbandonNEstJamaisExecute) {
  auto base = remote::OuvrirBase();
  ASSERT_TRUE(base);
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (5, 'Cinq SARL'), "
                                            "(6, 'Six et Fils'), (7, 'Sept SA')")));
  // The event must exist beforehand: the abandoned request asks for number 63 to be deleted, and
  // the count of 1 at the end shows that it was not.
  ASSERT_TRUE(base->Executer(
      QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                     "VALUES (63, 5, '2026-03-15 14:30:00', '2026-03-01 08:00:00', 'Dupont', 'Rappeler')")));
  // The relay's wait is cut to 1 s for the phone that gives up. No tick exists yet, so nothing can
  // answer it. The wait is then raised to 10 s, so that the next three phones are still there when
  // the tick comes.
  Obtenir(QStringLiteral("_test/delai?s=1"));
  const auto telephone = [&](const QString& requete) {
    return m_reseau.get(QNetworkRequest(QUrl(adresse + QStringLiteral("dnlclimain.php?page=") + kId +
                                             QStringLiteral("&util=Dupont&Societe=") + requete)));
  };
  QNetworkReply* abandon = telephone(QStringLiteral("evtdel63"));
  QSignalSpy finAbandon(abandon, &QNetworkReply::finished);
  ASSERT_TRUE(finAbandon.wait(5000));
  EXPECT_TRUE(abandon->readAll().contains("Le serveur ne r"));
  Obtenir(QStringLiteral("_test/delai?s=10"));
  QList<QNetworkReply*> telephones;
  for (int n : {5, 6, 7}) telephones << telephone(QStringLiteral("reqsoc%1").arg(n));
  // Lets the three requests leave and reach the relay, since a single tick has to serve them all.
  QTest::qWait(500);

  FormRemote& etat = FormRemote::Instance();
  BoucleInterrogation boucle(etat, [](int) {});
  boucle.Demarrer();
  remote::RelaisHttp relais(adresse);
  remote::TickRelais tick(etat, boucle, relais);
  Tick(tick);
  const char* noms[] = {"Cinq SARL", "Six et Fils", "Sept SA"};
  for (int i = 0; i < 3; ++i) {
    QNetworkReply* reponse = telephones.at(i);
    // A reply may have finished during the tick; a spy set on it now would wait 10 s for a signal
    // already gone.
    if (!reponse->isFinished()) {
      QSignalSpy fin(reponse, &QNetworkReply::finished);
      ASSERT_TRUE(fin.wait(10000)) << noms[i];
    }
    const QByteArray page = reponse->readAll();
    EXPECT_TRUE(page.contains(noms[i])) << noms[i] << "\n" << page.left(300).constData();
    // Finding its own company is not enough: a page that also named another phone's company would
    // mean mixed answers.
    for (int j = 0; j < 3; ++j)
      if (j != i) EXPECT_FALSE(page.contains(noms[j])) << noms[i];
  }
  // The request whose phone gave up was never run.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE Num = 63")).valeur.toInt(), 1);
  for (const QString& ligne : etat.Log) EXPECT_FALSE(ligne.contains(QStringLiteral("evtdel"))) << qPrintable(ligne);
  qDeleteAll(telephones);
  delete abandon;
}

TEST_F(RelaisLocal, UnRelaisQuiRefuseLesConnexionsColoreEnOrange) {
  Obtenir(QStringLiteral("_test/down"));
  // Gives the relay time to stop listening before the tick tries to connect.
  QTest::qWait(300);
  FormRemote& etat = FormRemote::Instance();
  BoucleInterrogation boucle(etat, [](int) {});
  boucle.Demarrer();
  remote::RelaisHttp relais(adresse);
  remote::TickRelais tick(etat, boucle, relais);
  Tick(tick);
  EXPECT_EQ(boucle.Indicateur(), BoucleInterrogation::kOrange);
  // A failed connection is not an idle turn, which would have given 1.
  EXPECT_EQ(etat.DelayLastReq(), 0);
}

TEST(AdresseRelaisTelvane, UnRelaisEnClairNeSertQuAvecLAccordDeLInstallation) {
  struct Cas {
    const char* adresse;
    bool http;
    bool refusee;
  };
  const Cas cas[] = {{"https://relais.exemple/", false, false}, {"http://relais.exemple/", false, true},
                     {"http://relais.exemple/", true, false},   {"", true, true},
                     {"ftp://relais.exemple/", true, true},     {"relais.exemple/", true, true}};
  for (const Cas& c : cas) {
    // An empty optional means the address is accepted; otherwise it holds the message, the same
    // one for every refused case in the table.
    const auto refus = remote::RefusAdresseRelais(QString::fromLatin1(c.adresse), c.http);
    EXPECT_EQ(refus.has_value(), c.refusee) << c.adresse;
    if (refus) {
      EXPECT_EQ(*refus, remote::kMessageRelaisHttps);
    }
  }
}

}  // namespace
