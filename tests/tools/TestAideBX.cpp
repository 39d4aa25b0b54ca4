// AideBX against a local web server started by the test on 127.0.0.1: the
// window's place and layout, the two arrows over the browser's history, the
// engine's own error page for an unreachable site, the offline copy.

#include "EnvironnementTest.h"
#include "OutilsFenetres.h"
#include "core/ReglagesInstallation.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"
#include "tools/AideBX.h"
#include "tools/DispositionAide.h"

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

using aidebx::AideBX;

const QString kTitreAide = QStringLiteral("Aide de l'été");
const QString kTitreSuite = QStringLiteral("Fiches sociétés");

TEST(DispositionAide, LeNavigateurEtLeBandeauSuiventLaTailleExterieure) {
  const struct {
    QSize exterieur;
    QSize navigateur;
    int gaucheBandeau;
  } cas[] = {
      {{11000, 9520}, {10830, 8195}, 3725},   // the design's own window
      {{15000, 9520}, {14830, 8195}, 7725},   // wider: the banner follows the right edge
      {{500, 1000}, {330, 0}, -6775},         // too low for the browser
      {{0, 0}, {0, 0}, -7275},                // minimised
  };
  for (const auto& c : cas) {
    const aidebx::DispositionAide d = aidebx::Disposer(c.exterieur);
    EXPECT_EQ(d.navigateur, c.navigateur) << c.exterieur.width() << 'x' << c.exterieur.height();
    EXPECT_EQ(d.gaucheBandeau, c.gaucheBandeau) << c.exterieur.width();
  }
}

class AideTest : public EnvironnementTest {
 protected:
  // The help site: python's web server on the folder aide/ of the tests,
  // on a port of its choosing, which its first line gives.
  void SetUp() override {
    EnvironnementTest::SetUp();
    m_serveur.setProcessChannelMode(QProcess::MergedChannels);
    m_serveur.start(QStringLiteral("python3"), {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                                QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                                QStringLiteral("--directory"), QStringLiteral(BRENNIX_DOSSIER_AIDE)});
    ASSERT_TRUE(m_serveur.waitForStarted(10000)) << "le serveur local ne démarre pas";
    ASSERT_TRUE(m_serveur.waitForReadyRead(10000)) << "le serveur local ne dit rien";
    const QString ligne = QString::fromUtf8(m_serveur.readLine());
    const QRegularExpressionMatch port = QRegularExpression(QStringLiteral("port (\\d+)")).match(ligne);
    ASSERT_TRUE(port.hasMatch()) << qPrintable(ligne);
    m_site = QStringLiteral("http://127.0.0.1:") + port.captured(1);
  }
  void TearDown() override {
    if (m_serveur.state() != QProcess::NotRunning) {
      m_serveur.terminate();
      if (!m_serveur.waitForFinished(5000)) m_serveur.kill();
      m_serveur.waitForFinished(5000);
    }
    EnvironnementTest::TearDown();
  }
  std::unique_ptr<AideBX> Ouvrir(const QString& site) {
    ReglagesInstallation::Forcer(QStringLiteral("SiteEditeur"), site);
    auto fenetre = std::make_unique<AideBX>();
    m_chargements = std::make_unique<QSignalSpy>(fenetre->WebBrowser1(), &QWebEngineView::loadFinished);
    fenetre->Form_Load();
    return fenetre;
  }
  // Waits for the browser to show this page: its address and its title
  // (while it loads, the title is the address).
  static bool Attendre(QWebEngineView* vue, const QUrl& adresse, const QString& titre) {
    return QTest::qWaitFor([&] { return vue->url() == adresse && vue->title() == titre; }, 20000);
  }
  QUrl Page(const QString& nom) const { return QUrl(m_site + QStringLiteral("/CRM/") + nom); }

  QProcess m_serveur;
  QString m_site;
  std::unique_ptr<QSignalSpy> m_chargements;
};

TEST_F(AideTest, LaFenetreSePlaceEtSeDisposeSelonLEcran) {
  auto fenetre = Ouvrir(m_site);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
  EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Quorvel - Solutions logicielles"));
  const int hauteurEcran = fenetre->screen()->geometry().height();
  EXPECT_EQ(fenetre->pos(), QPoint(33, 33));
  EXPECT_EQ(fenetre->size(), QSize(733, hauteurEcran - 133));
  const auto verifier = [&](const QSize& taille) {
    const QSize exterieur = fenetre->frameGeometry().size();
    EXPECT_EQ(fenetre->WebBrowser1()->size(),
              QSize(Twips::VersPixels(exterieur.width() * 15 - 170), Twips::VersPixels(exterieur.height() * 15 - 1325)))
        << taille.width();
    EXPECT_EQ(fenetre->WebBrowser1()->pos(), QPoint(-4, 73));
    EXPECT_EQ(fenetre->Image1()->geometry().right() + 1, exterieur.width());
  };
  verifier(fenetre->size());
  for (const QSize taille : {QSize(1000, 700), QSize(640, 480)}) {
    fenetre->resize(taille);
    verifier(taille);
  }
  // Too small for the browser: nothing negative, the banner still on the right.
  fenetre->resize(120, 60);
  EXPECT_EQ(fenetre->WebBrowser1()->height(), 0);
  EXPECT_EQ(fenetre->Image1()->geometry().right() + 1, fenetre->frameGeometry().width());
  // The message beneath the browser's area is behind the browser.
  EXPECT_LT(fenetre->children().indexOf(fenetre->Label3()), fenetre->children().indexOf(fenetre->WebBrowser1()));
}

TEST_F(AideTest, LesFlechesParcourentDeuxPagesEtRienAvantLaSeconde) {
  auto fenetre = Ouvrir(m_site);
  QWebEngineView* vue = fenetre->WebBrowser1();
  ASSERT_TRUE(Attendre(vue, Page(QStringLiteral("AideBX.htm")), kTitreAide));
  // Back on the first page: the empty page of the opening is not reached.
  Cliquer(fenetre->Image2());
  QTest::qWait(500);
  EXPECT_EQ(vue->url(), Page(QStringLiteral("AideBX.htm")));
  EXPECT_FALSE(vue->history()->canGoBack());
  Cliquer(fenetre->Image3());  // no later page either
  QTest::qWait(300);
  EXPECT_EQ(vue->url(), Page(QStringLiteral("AideBX.htm")));

  // The link of the page clicked with the mouse, where the page draws it.
  const auto lien = std::make_shared<QPoint>();
  vue->page()->runJavaScript(
      QStringLiteral("(function(){var r=document.getElementById('suite').getBoundingClientRect();"
                     "return [r.left + r.width / 2, r.top + r.height / 2];})()"),
      [lien](const QVariant& centre) {
        const QVariantList xy = centre.toList();
        if (xy.size() == 2) *lien = QPoint(qRound(xy.at(0).toDouble()), qRound(xy.at(1).toDouble()));
      });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !lien->isNull(); }, 10000));
  QWidget* contenu = vue->focusProxy() ? vue->focusProxy() : vue;
  QTest::mousePress(contenu, Qt::LeftButton, {}, *lien);
  QTest::mouseRelease(contenu, Qt::LeftButton, {}, *lien);
  ASSERT_TRUE(Attendre(vue, Page(QStringLiteral("Suite.htm")), kTitreSuite));
  Cliquer(fenetre->Image2());
  ASSERT_TRUE(Attendre(vue, Page(QStringLiteral("AideBX.htm")), kTitreAide));
  Cliquer(fenetre->Image3());
  ASSERT_TRUE(Attendre(vue, Page(QStringLiteral("Suite.htm")), kTitreSuite));
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(AideTest, UnSiteInjoignableMontreLaPageDErreurDuMoteurSansMessage) {
  // The server is stopped: its port now refuses.
  const QString site = m_site;
  m_serveur.terminate();
  ASSERT_TRUE(m_serveur.waitForFinished(5000));
  auto fenetre = Ouvrir(site);
  QWebEngineView* vue = fenetre->WebBrowser1();
  ASSERT_TRUE(QTest::qWaitFor([&] {
    for (const QList<QVariant>& chargement : *m_chargements)
      if (!chargement.at(0).toBool()) return true;
    return false;
  }, 20000));
  EXPECT_EQ(vue->url(), Page(QStringLiteral("AideBX.htm")));
  // The engine's error page is in the view, and it is no page of the site.
  // The page's answers can come after this test's frame is gone (a page
  // that is destroyed still answers its pending requests): they write into
  // a text that lives as long as they do.
  const auto texte = std::make_shared<QString>();
  ASSERT_TRUE(QTest::qWaitFor([&] {
    vue->page()->toPlainText([texte](const QString& t) { *texte = t; });
    return !texte->trimmed().isEmpty();
  }, 10000));
  EXPECT_FALSE(texte->contains(QStringLiteral("Manuel d'utilisation"))) << qPrintable(*texte);
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(AideTest, LAdresseDeLAideSelonLeSiteDeLEditeur) {
  const struct {
    const char* site;
    const char* adresse;
  } cas[] = {
      {"https://www.brennix.fr", "https://www.brennix.fr/CRM/AideBX.htm"},
      {"www.brennix.fr", "https://www.brennix.fr/CRM/AideBX.htm"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/CRM/AideBX.htm"},
      {"  https://aide.example.org  ", "https://aide.example.org/CRM/AideBX.htm"},
  };
  for (const auto& c : cas) {
    ReglagesInstallation::Forcer(QStringLiteral("SiteEditeur"), QString::fromUtf8(c.site));
    EXPECT_EQ(AideBX::AdresseAide(), QUrl(QString::fromUtf8(c.adresse))) << c.site;
  }
}

TEST_F(AideTest, SansSiteLaCopieHorsLigneDuDossierDInstallation) {
  auto fenetre = Ouvrir(QString());
  const QUrl copie = QUrl::fromLocalFile(Environnement::CheminInitial() + QStringLiteral("/aide/AideBX.htm"));
  ASSERT_TRUE(QFileInfo::exists(copie.toLocalFile())) << qPrintable(copie.toLocalFile());
  ASSERT_TRUE(Attendre(fenetre->WebBrowser1(), copie, QStringLiteral("Manuel d'utilisation de Brennix")));
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

}  // namespace
