// The poll tick against a hostile relay (tests/remote/relais_hostile.py,
// started on a free port by the fixture): endless, oversized, dribbled and
// cut replies, and an answer form whose text areas never close. Each tick
// ends, within its bounds, and what it posts back stays the size of a page.

#include "RelaisLocalLance.h"
#include "TelvaneTest.h"
#include "remote/BoucleInterrogation.h"
#include "remote/ModSysteme.h"
#include "remote/RelaisHttp.h"
#include "remote/TickRelais.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace {

using remote::BoucleInterrogation;
using remote::FormRemote;

class RelaisHostile : public TelvaneTest {
 protected:
  void SetUp() override {
    TelvaneTest::SetUp();
    ASSERT_TRUE(m_relais.Demarrer(QStringLiteral("relais_hostile.py")));
    FormRemote& etat = FormRemote::Instance();
    etat.IDSession = QStringLiteral("140503123456019");
    etat.DefinirChemin(DossierAvecBase(QStringLiteral("base")));
  }
  void TearDown() override {
    m_relais.Arreter();
    TelvaneTest::TearDown();
  }
  QByteArray Obtenir(const QString& chemin) { return m_relais.Obtenir(chemin); }
  // One tick; whether it ended within the wait (far below the read's budget
  // of 60 s).
  bool Tick(remote::TickRelais& tick, int attenteMs) {
    QSignalSpy fin(&tick, &remote::TickRelais::TickFini);
    tick.Tick();
    return fin.count() == 1 || fin.wait(attenteMs);
  }
  RelaisLocalLance m_relais;
};

TEST_F(RelaisHostile, UneLectureSansFinOuSansProgresFinitLeTour) {
  struct Cas {
    const char* lecture;
    const char* journal;  // the error log's words
  };
  const Cas cas[] = {
      {"enorme", "Réponse du relais coupée"},
      {"longueur", "Réponse du relais coupée"},
      {"goutte", "lecture sans progrès"},
      {"coupee", nullptr},
  };
  for (const Cas& c : cas) {
    Obtenir(QStringLiteral("_test/mode?lecture=") + QString::fromLatin1(c.lecture));
    FormRemote& etat = FormRemote::Instance();
    BoucleInterrogation boucle(etat, [](int) {});
    boucle.Demarrer();
    remote::RelaisHttp relais(m_relais.Adresse());
    int servies = 0;
    remote::TickRelais tick(etat, boucle, relais, [&](const QString&, const QString&) {
      ++servies;
      return QStringLiteral("page");
    });
    const int avant = c.journal ? int(JournalErreurs().count(QString::fromUtf8(c.journal))) : 0;
    ASSERT_TRUE(Tick(tick, 20000)) << c.lecture;
    EXPECT_EQ(boucle.Indicateur(), BoucleInterrogation::kOrange) << c.lecture;
    EXPECT_EQ(servies, 0) << c.lecture;
    EXPECT_TRUE(etat.Log.isEmpty()) << c.lecture;
    if (c.journal) EXPECT_GT(int(JournalErreurs().count(QString::fromUtf8(c.journal))), avant) << c.lecture;
    boucle.Arreter();
  }
}

// Text areas that never close: the form's scan ends at the first of them,
// as a browser's would, and the body posted back is the page's size, not
// the page once per text area.
TEST_F(RelaisHostile, UnFormulaireAuxZonesNonFermeesRestePostableEtBorne) {
  Obtenir(QStringLiteral("_test/mode?lecture=requete&formulaire=zones"));
  FormRemote& etat = FormRemote::Instance();
  BoucleInterrogation boucle(etat, [](int) {});
  boucle.Demarrer();
  remote::RelaisHttp relais(m_relais.Adresse());
  remote::TickRelais tick(etat, boucle, relais, [](const QString&, const QString&) { return QStringLiteral("page"); });
  ASSERT_TRUE(Tick(tick, 20000));
  QJsonArray posts;
  for (int i = 0; i < 100 && posts.isEmpty(); ++i) {
    posts = QJsonDocument::fromJson(Obtenir(QStringLiteral("_test/posts"))).array();
    if (posts.isEmpty()) QTest::qWait(100);
  }
  ASSERT_EQ(posts.size(), 1);
  // The page is about 340 KB; its text, percent-encoded, once.
  EXPECT_LT(posts.at(0).toInt(), 2 * 1024 * 1024);
  EXPECT_GT(posts.at(0).toInt(), 100 * 1024);
}

}  // namespace
