// Telvane's window offscreen, driven with the mouse as a user does.

#include "LanceurTest.h"
#include "TelvaneTest.h"
#include "core/ReglagesInstallation.h"
#include "remote/BoucleInterrogation.h"
#include "remote/BoutonDNL.h"
#include "remote/FenetreRemote.h"
#include "remote/FormReduire.h"
#include "remote/RelaisWeb.h"
#include "remote/ServeurRemote.h"
#include "remote/TickRelais.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace {

using remote::FenetreRemote;
using remote::FormRemote;

// A relay that has nothing pending.
class RelaisMuet : public remote::RelaisWeb {
 public:
  // Answers at once, before returning, so a poll of the relay is over when the call that started
  // it comes back and the tests have nothing to wait for.
  void LireRequete(const QString&, const QString&, std::function<void(remote::IssueRelais, const QString&)> fini) override {
    fini(remote::IssueRelais::Ok, QStringLiteral("empty"));
  }
  void Repondre(const QString&, const QString&, std::function<void(remote::IssueRelais)> fini) override {
    fini(remote::IssueRelais::Ok);
  }
  void AcquitterReveil(const QString&, std::function<void(remote::IssueRelais)> fini) override {
    fini(remote::IssueRelais::Ok);
  }
};

// Presses and releases in the middle of the widget, which suits the buttons as well as the labels
// used as links.
void Cliquer(QWidget* cible) {
  const QPoint milieu = cible->rect().center();
  QTest::mousePress(cible, Qt::LeftButton, {}, milieu);
  QTest::mouseRelease(cible, Qt::LeftButton, {}, milieu);
}

// Finds a label by its object name; the result is null when the window has none of that name.
QLabel* LienNomme(QWidget& fenetre, const char* nom) { return fenetre.findChild<QLabel*>(QString::fromLatin1(nom)); }

// Builds the whole window on a local installation with one user, a silent relay and a test
// launcher, so that a click runs the real path without a network or a mail program.
class FenetreTelvane : public TelvaneTest {
 protected:
  void SetUp() override {
    TelvaneTest::SetUp();
    // The settings are cleared before the relay address is forced, since the reverse order would
    // wipe it.
    ReglagesInstallation::Reinitialiser();
    ReglagesInstallation::Forcer(QStringLiteral("AdresseRelais"), QStringLiteral("https://relais.exemple/"));
    local = ProduitLocal();
    // The user is written before the window loads, and this handle on the database is released
    // when SetUp ends. The MonEmail value is the address the invitation test expects to find
    // again.
    auto base = Base::Ouvrir(local + QStringLiteral("/Brennix.dat"), ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base);
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Parametres) VALUES ('u', 'p', 'Dupont', "
        "'MonEmail=dupont@exemple.fr')")));
    lanceur = std::make_shared<LanceurTest>();
    // The launcher is in place before the window exists, so whatever the window opens is recorded
    // in it.
    DefinirLanceur(lanceur);
    fenetre = std::make_unique<FenetreRemote>(std::make_unique<RelaisMuet>());
    fenetre->show();
    ASSERT_TRUE(fenetre->Charger(QString()));
  }
  void TearDown() override {
    // The window goes first, while the launcher and the settings it was built with are still
    // there.
    fenetre.reset();
    DefinirLanceur(nullptr);
    ReglagesInstallation::Reinitialiser();
    TelvaneTest::TearDown();
  }
  QString local;
  std::shared_ptr<LanceurTest> lanceur;
  std::unique_ptr<FenetreRemote> fenetre;
};

TEST_F(FenetreTelvane, DemarrerServirPuisArreterAvecLeTemoin) {
  EXPECT_EQ(fenetre->height(), FenetreRemote::kHauteurCompacte);
  // Bouton finds a button by its current label. After this click the label reads "Arrêter", and
  // the second click further down has to ask for it by that name.
  Cliquer(fenetre->Bouton(QStringLiteral("Démarrer")));
  EXPECT_TRUE(fenetre->Serveur().EnService());
  EXPECT_NE(fenetre->Bouton(QStringLiteral("Arrêter")), nullptr);
  EXPECT_TRUE(fenetre->Minuterie()->isActive());
  EXPECT_EQ(fenetre->Minuterie()->interval(), 1000);
  // The witness file follows the service: it must be there while the service runs and be gone once
  // it is stopped.
  EXPECT_TRUE(QFileInfo::exists(local + QStringLiteral("/TemoinWA.txt")));
  // What the timer starts at each timeout: one poll of the relay.
  fenetre->Tick().Tick();
  // One tick is run by hand rather than waiting for the one-second timer. The silent relay answers
  // Ok within the call, so the indicator is already green on return.
  EXPECT_EQ(FormRemote::Instance().DelayLastReq(), 1);
  EXPECT_EQ(fenetre->Boucle().Indicateur(), remote::BoucleInterrogation::kVert);
  Cliquer(fenetre->Bouton(QStringLiteral("Arrêter")));
  EXPECT_FALSE(fenetre->Serveur().EnService());
  EXPECT_FALSE(fenetre->Minuterie()->isActive());
  EXPECT_FALSE(QFileInfo::exists(local + QStringLiteral("/TemoinWA.txt")));
}

// The traffic list keeps one short line per request, appended to what is
// shown: a request of megabytes costs no more than another, and the lines
// already there stay as they are.
TEST_F(FenetreTelvane, LHistoriqueGardeUneLigneCourteParRequeteAjouteeALaSuite) {
  auto* liste = fenetre->findChild<QListWidget*>(QStringLiteral("Log"));
  ASSERT_TRUE(liste);
  FormRemote& etat = FormRemote::Instance();
  etat.AjouterAuJournal(QStringLiteral("28/12/2026 10:00:00 x util Dupont: reqsoc1"));
  // The address of the first item is kept to prove that a new line is appended: if the list were
  // rebuilt, another item would stand in its place.
  QListWidgetItem* premiere = liste->item(0);
  ASSERT_TRUE(premiere);
  // Both the last result and the new line are given five million characters, to check that each is
  // cut before it is shown.
  etat.Resultat = QString(5'000'000, u'a');
  etat.AjouterAuJournal(QStringLiteral("28/12/2026 10:00:01 x util Dupont: addevt|") + QString(5'000'000, u'a'));
  ASSERT_EQ(liste->count(), 2);
  EXPECT_EQ(liste->item(0), premiere);
  // The stored line may exceed the limit by one character, and the view shows exactly the stored
  // line. The start of the line, with its date and user, survives the cut.
  EXPECT_LE(etat.Log.last().size(), FormRemote::kLongueurLigneJournal + 1);
  EXPECT_EQ(liste->item(1)->text(), etat.Log.last());
  EXPECT_TRUE(etat.Log.last().startsWith(QStringLiteral("28/12/2026 10:00:01 x util Dupont: addevt|aaa")));
  auto* resultat = fenetre->findChild<QLineEdit*>(QStringLiteral("Resultat"));
  ASSERT_TRUE(resultat);
  EXPECT_LE(resultat->text().size(), FormRemote::kLongueurLigneJournal);
  // The view keeps the last hundred lines; the state's list keeps them all
  // until it passes 20000 lines, then is emptied and shows what comes next.
  for (int i = 0; i < 150; ++i) etat.AjouterAuJournal(QStringLiteral("ligne %1").arg(i));
  EXPECT_EQ(liste->count(), 100);
  EXPECT_EQ(liste->item(99)->text(), QStringLiteral("ligne 149"));
  EXPECT_EQ(etat.Log.size(), 152);
  // This adds 19999 - 150 = 19849 lines to the 152, which makes 20001. The last one passes the
  // limit of 20000, so the list and the view are emptied with that line included, and the next one
  // starts again at index 0.
  for (int i = 150; i < 19999; ++i) etat.AjouterAuJournal(QStringLiteral("ligne %1").arg(i));
  EXPECT_EQ(etat.Log.size(), 0);
  EXPECT_EQ(liste->count(), 0);
  etat.AjouterAuJournal(QStringLiteral("après"));
  ASSERT_EQ(liste->count(), 1);
  EXPECT_EQ(liste->item(0)->text(), QStringLiteral("après"));
}

// The same link works as a toggle: a first click gives the height with the history, a second the
// compact one.
TEST_F(FenetreTelvane, LObservationDesConnexionsAgranditPuisReduitLaFenetre) {
  QLabel* lien = LienNomme(*fenetre, "LienObservation");
  ASSERT_TRUE(lien);
  Cliquer(lien);
  EXPECT_EQ(fenetre->height(), FenetreRemote::kHauteurHistorique);
  Cliquer(lien);
  EXPECT_EQ(fenetre->height(), FenetreRemote::kHauteurCompacte);
}

TEST_F(FenetreTelvane, MasquerMontreLAvisPuisOkLeReferme) {
  // Hiding closes the window from view, puts a notice in its place and leaves the parameter file
  // on disk.
  Cliquer(fenetre->Bouton(QStringLiteral("Masquer")));
  EXPECT_FALSE(fenetre->isVisible());
  ASSERT_TRUE(fenetre->Avis());
  EXPECT_TRUE(fenetre->Avis()->isVisible());
  EXPECT_EQ(fenetre->Avis()->windowTitle(), QStringLiteral("Dunlith WA"));
  EXPECT_TRUE(QFileInfo::exists(remote::ServeurRemote::FichierParametres()));
  Cliquer(fenetre->Avis()->BoutonOk());
  // No event loop runs between the click and the check, so the pending deferred deletions are
  // carried out by hand. Without this the notice could still exist when the pointer is read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(fenetre->Avis(), nullptr);
}

TEST_F(FenetreTelvane, FermerDemandeEtAnnulerGardeLaFenetre) {
  // The answer is prepared before the click because the question is asked while the click is being
  // handled.
  reponses->Prevoir(Reponse::Annuler);
  Cliquer(fenetre->Bouton(QStringLiteral("Fermer")));
  EXPECT_EQ(reponses->Textes().last(), remote::kQuestionFermer);
  EXPECT_TRUE(fenetre->isVisible());
}

TEST_F(FenetreTelvane, CopierEtEnvoyerLAdresse) {
  Cliquer(fenetre->Bouton(QStringLiteral("Copier URL")));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), FormRemote::Instance().URL);
  EXPECT_TRUE(reponses->Textes().last().startsWith(remote::kMessageCopie));
  // Right after a new identifier the address names no user: the list opens
  // and blinks.
  reponses->Prevoir(Reponse::Ok);
  // The new identifier also resets the user part of the address to "system". Sending is then
  // refused with a request to choose a user, which is what the next click checks.
  Cliquer(LienNomme(*fenetre, "LienNouvelId"));
  EXPECT_TRUE(FormRemote::Instance().URL.endsWith(QStringLiteral("&util=system")));
  Cliquer(fenetre->Bouton(QStringLiteral("Envoyer URL")));
  EXPECT_EQ(reponses->Textes().last(), remote::kMessageChoisirUtilisateur);
  QListWidget* liste = fenetre->ListeUtilisateurs();
  EXPECT_TRUE(liste->isVisible());
  EXPECT_EQ(liste->palette().color(QPalette::Base), QColor(0xFF, 0xDD, 0xDD));
  // The pink background is temporary. qWaitFor lets the events run until the list is white again,
  // for two seconds at most.
  EXPECT_TRUE(QTest::qWaitFor([&] { return liste->palette().color(QPalette::Base) == QColor(Qt::white); }, 2000));
  // A user chosen in the list: the invitation goes to the mail program.
  ASSERT_EQ(liste->count(), 1);
  const QRect place = liste->visualItemRect(liste->item(0));
  // The rectangle of an item is given in the coordinates of the viewport, and the viewport
  // receives the mouse, so the click is sent there and not to the list itself.
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, place.center());
  EXPECT_TRUE(FormRemote::Instance().URL.endsWith(QStringLiteral("&util=Dupont")));
  Cliquer(fenetre->Bouton(QStringLiteral("Envoyer URL")));
  ASSERT_FALSE(lanceur->documents.isEmpty());
  // With Dupont chosen, the same button no longer asks for a user: it hands the launcher a mail
  // address built from the MonEmail value stored by SetUp.
  EXPECT_TRUE(lanceur->documents.last().startsWith(QStringLiteral("mailto:dupont@exemple.fr?subject=")));
}

}  // namespace
