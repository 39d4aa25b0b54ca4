// The capture browser in a real web view offscreen, against a local site:
// the user agent of the window's own navigations, the address box, the
// history buttons, a talking page kept silent, a redirect, and the link
// lists of the card's company clicked as the mouse does it.

#include "EnvironnementTest.h"
#include "PairHttp.h"
#include "companies/ArbreSocietes.h"
#include "companies/FormProspect.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Chemins.h"
#include "import/FenetresImport.h"
#include "core/Fenetres.h"
#include "core/Lanceur.h"
#include "core/ContexteEcrans.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/Principale.h"
#include "import/FormNewWeb.h"
#include "import/NavigateurCapture.h"
#include "import/NomsImport.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace {

namespace N = NomsImport::FormNewWeb;

// The user agent expected when the UserAgentCapture setting has not been given; the test of the
// home page checks it after a reset of the settings.
const QString kAgentCapture = QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)");

// Sends the press and the release straight to the widget, without a real pointer. The release says
// that no button is held, as Qt describes the state after the event, and the point is in the
// widget's own coordinates.
void Cliquer(QWidget* cible, QPoint point) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent evenement(type, QPointF(point), cible->mapToGlobal(QPointF(point)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
    QApplication::sendEvent(cible, &evenement);
  }
}

void Cliquer(QWidget* bouton) { Cliquer(bouton, bouton->rect().center()); }

}  // namespace

// Fixture for the capture browser. A local site serves the pages and keeps the paths and user
// agents it was asked with, so a test compares what the screen shows with what really went over
// HTTP. Loads end asynchronously: each navigation is followed by a wait on the chargements counter
// before anything is checked.
class FormNewWebTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    // Chromium reads these flags when the engine starts, so they are set before PreparerMoteurWeb.
    // A value already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    PreparerMoteurWeb();
    ASSERT_TRUE(NouvelleBase());
    site = std::make_unique<PairHttp>(PairHttp::Pages(), Racine() + QStringLiteral("/journal.txt"));
    ASSERT_TRUE(site->Demarre()) << site->Erreur().toStdString();
    // The site's address is known once it has started, and the home page has to be set before
    // Ouvrir, whose first load goes to it.
    Principale::Public.DefinirTexte(QStringLiteral("PageAccueilWeb"), site->Adresse() + QStringLiteral("/web/accueil.html"));
  }
  void TearDown() override {
    // The screen goes first, while the site can still answer its view. The company shown is shared
    // by all the screens of the process, so it is emptied to keep it out of the next test.
    ecran.reset();
    Contexte::Societe().Vider();
    site.reset();
    EnvironnementTest::TearDown();
  }

  // Connects the counter before control returns to the event loop, so the load of the home page is
  // counted. The wait at the end means that a test starts from a page already loaded.
  void Ouvrir() {
    ecran = std::make_unique<FormNewWeb>();
    // The success flag is ignored: a failed load counts as finished too, so a test must still
    // check the page, the address or the site's log.
    QObject::connect(ecran->Navigateur(), &QWebEngineView::loadFinished, [this](bool) { ++chargements; });
    ecran->resize(1200, 800);
    ecran->show();
    ASSERT_TRUE(AttendreChargement());
  }

  // Waits for the next finished load.
  bool AttendreChargement() {
    // Call this straight after the action that navigates, before events are processed. A load that
    // finished earlier is part of the starting count, and the wait would then run to its limit.
    const int avant = chargements;
    return AttendreQue([this, avant] { return chargements > avant; }, 30000);
  }

  template <typename T>
  T* Controle(const char* nom) const {
    return ecran->findChild<T*>(QString::fromUtf8(nom));
  }
  QString Adresse() const { return Controle<QLineEdit>(N::AdresseURL)->text(); }

  // Goes through the box and the "OK" button as a user does, so these requests carry the engine's
  // own user agent and not the capture's.
  void Aller(const QString& adresse) {
    Controle<QLineEdit>(N::AdresseURL)->setText(adresse);
    Cliquer(Controle<QPushButton>("OK"));
    ASSERT_TRUE(AttendreChargement()) << adresse.toStdString();
  }

  std::unique_ptr<PairHttp> site;
  std::unique_ptr<FormNewWeb> ecran;
  // Counts finished loads since the screen was opened. It is not reset between navigations; waits
  // compare it with the value they started from.
  int chargements = 0;
};

TEST_F(FormNewWebTest, LAccueilPorteLAgentDeCaptureLaBarreDAdresseCeluiDuMoteur) {
  Ouvrir();
  const QString accueil = site->Adresse() + QStringLiteral("/web/accueil.html");
  EXPECT_EQ(Adresse(), accueil);
  // The whole log is compared: opening the screen must cause one request and no more.
  ASSERT_EQ(site->Chemins(), QStringList{QStringLiteral("/web/accueil.html")});
  // value(0) gives an empty string if nothing was logged, so the check fails cleanly rather than
  // reading outside the list.
  EXPECT_EQ(site->AgentsUtilisateur().value(0), kAgentCapture);

  // Typed in the address box: the engine's own user agent.
  Aller(site->Adresse() + QStringLiteral("/web/autre.html"));
  EXPECT_EQ(site->Chemins().last(), QStringLiteral("/web/autre.html"));
  // An address typed by the user goes out with the agent of the engine, which has to be present
  // and different from the capture's.
  EXPECT_NE(site->AgentsUtilisateur().last(), kAgentCapture);
  EXPECT_FALSE(site->AgentsUtilisateur().last().isEmpty());

  // Back and forward in the history; the box follows each finished load.
  Cliquer(Controle<QPushButton>("Précédent"));
  ASSERT_TRUE(AttendreChargement());
  EXPECT_EQ(Adresse(), accueil);
  Cliquer(Controle<QPushButton>("Suivant"));
  ASSERT_TRUE(AttendreChargement());
  EXPECT_EQ(Adresse(), site->Adresse() + QStringLiteral("/web/autre.html"));

  // "Accueil" and a link of the card (another screen's call) carry the
  // capture's user agent, which the setting gives.
  Principale::Public.DefinirTexte(QStringLiteral("UserAgentCapture"), QStringLiteral("Agent de capture 2"));
  // The setting was changed with the screen already open, and the next request carries it: the
  // agent is read for a navigation and not once at the start.
  Cliquer(Controle<QPushButton>("BoutonAccueil"));
  ASSERT_TRUE(AttendreChargement());
  EXPECT_EQ(site->AgentsUtilisateur().last(), QStringLiteral("Agent de capture 2"));
  // The query string marks this request in the log, where the same page was already visited
  // without it.
  ecran->OuvrirAdresse(site->Adresse() + QStringLiteral("/web/autre.html?lien=1"));
  ASSERT_TRUE(AttendreChargement());
  EXPECT_EQ(site->Chemins().last(), QStringLiteral("/web/autre.html?lien=1"));
  EXPECT_EQ(site->AgentsUtilisateur().last(), QStringLiteral("Agent de capture 2"));
  // The header asks for a user agent of "x", yet the site receives the capture's agent. With no
  // header at all, as in the call that follows, the engine's agent is used.
  ecran->Naviguer(site->Adresse() + QStringLiteral("/web/accueil.html?lien=2"), QStringLiteral("User-Agent: x"));
  ASSERT_TRUE(AttendreChargement());
  EXPECT_EQ(site->AgentsUtilisateur().last(), QStringLiteral("Agent de capture 2"));
  ecran->Naviguer(site->Adresse() + QStringLiteral("/web/accueil.html?lien=3"), QString());
  ASSERT_TRUE(AttendreChargement());
  EXPECT_NE(site->AgentsUtilisateur().last(), QStringLiteral("Agent de capture 2"));
}

TEST_F(FormNewWebTest, UnePageQuiParleResteMuetteEtLaBarreSuitUneRedirection) {
  Ouvrir();
  Aller(site->Adresse() + QStringLiteral("/web/alerte.html"));
  // The page's script went past its alert, confirmation and prompt, each
  // answered "no" without a window.
  ASSERT_TRUE(AttendreQue([this] { return ecran->Navigateur()->title().startsWith(QStringLiteral("après")); }));
  // The script puts its answers in the title: false from the confirmation and null from the
  // prompt, which is what a page gets when both are refused.
  EXPECT_EQ(ecran->Navigateur()->title(), QStringLiteral("après false null"));
  // Looks at every top-level window for a visible dialog other than the screen, because a page's
  // message box would be a window of its own. The class name is printed to identify it.
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    EXPECT_FALSE(fenetre != ecran.get() && fenetre->isVisible() && qobject_cast<QDialog*>(fenetre))
        << fenetre->metaObject()->className();

  Aller(site->Adresse() + QStringLiteral("/redirige?vers=/web/autre.html"));
  // The box shows the address where the redirect ended, not the one that was typed, while the log
  // holds both requests in order.
  EXPECT_EQ(Adresse(), site->Adresse() + QStringLiteral("/web/autre.html"));
  EXPECT_EQ(site->Chemins().mid(site->Chemins().size() - 2),
            (QStringList{"/redirige?vers=/web/autre.html", "/web/autre.html"}));

  // An inline page shows its text and leaves the box alone.
  ecran->Naviguer(QStringLiteral("about:<html>chargement en cours...</html>"), QString());
  ASSERT_TRUE(AttendreChargement());
  // The inline page did finish a load, so an unchanged box means that it was left out on purpose
  // and not that nothing happened.
  EXPECT_EQ(Adresse(), site->Adresse() + QStringLiteral("/web/autre.html"));
}

TEST_F(FormNewWebTest, LesLiensDeLaFicheSOuvrentAuClic) {
  auto base = OuvrirBase();
  ASSERT_TRUE(base);
  const QString adresse = site->Adresse();
  // One link with company fields, one with contact fields and one with the city alone. The first
  // goes to the company list and the second to the contact list; the counts of 1 checked below
  // show that the third appears in neither.
  const QStringList liens[] = {
      {QStringLiteral("Plan"), adresse + QStringLiteral("/web/autre.html?cp=#cp#&ville=#ville#")},
      {QStringLiteral("Annuaire"), adresse + QStringLiteral("/web/autre.html?nom=#nom#+#prenom#")},
      {QStringLiteral("Ville seule"), adresse + QStringLiteral("/web/autre.html?v=#ville#")}};
  for (const QStringList& lien : liens)
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Liens (TitreLien, Lien) VALUES (?, ?)"),
                               QVariantList{lien.at(0), lien.at(1)}));
  SocieteAffichee& fiche = Contexte::Societe();
  // The screen takes its captions and links from this shared company, so it is marked as loaded
  // and filled before Ouvrir.
  fiche.DefinirCharge(true);
  fiche.Definir(QStringLiteral("RaisonSociale"), QStringLiteral("L'Atelier « Dupré »"));
  fiche.Definir(QStringLiteral("NomContact"), QStringLiteral("Zoé Dupré"));
  // The ampersand is there to test the escaping: left as it is, it would end the cp parameter in
  // the middle of the address.
  fiche.Definir(QStringLiteral("CP"), QStringLiteral("69&002"));
  fiche.Definir(QStringLiteral("Ville"), QStringLiteral("Lyon"));
  Ouvrir();
  EXPECT_EQ(Controle<QLabel>(N::RaisonSociale)->text(), QStringLiteral("L'Atelier « Dupré »"));
  EXPECT_EQ(Controle<QLabel>(N::NomContact)->text(), QStringLiteral("Zoé Dupré"));
  auto* societe = Controle<QListWidget>(N::ListeLiens);
  auto* contact = Controle<QListWidget>(N::ListeLiens2);
  ASSERT_EQ(societe->count(), 1);
  ASSERT_EQ(contact->count(), 1);

  // visualItemRect gives viewport coordinates, so the event goes to the viewport and not to the
  // list widget around it.
  Cliquer(societe->viewport(), societe->visualItemRect(societe->item(0)).center());
  ASSERT_TRUE(AttendreChargement());
  // The values are put in lower case and escaped: "69&002" becomes 69%26002 and "Lyon" becomes
  // lyon. The & between the two parameters belongs to the link and stays.
  EXPECT_EQ(site->Chemins().last(), QStringLiteral("/web/autre.html?cp=69%26002&ville=lyon"));
  Cliquer(contact->viewport(), contact->visualItemRect(contact->item(0)).center());
  ASSERT_TRUE(AttendreChargement());
  // "Zoé Dupré" arrives as zoe+dupre, without accents and with its words in the order of the
  // caption.
  EXPECT_EQ(site->Chemins().last(), QStringLiteral("/web/autre.html?nom=zoe+dupre"));
}

// Loaded before a company is shown, then sent to an address by the card of
// the company shown: its captions and links are that company's.
TEST_F(FormNewWebTest, LaFicheQuiLEnvoieDonneSesLegendesEtSesLiens) {
  auto base = OuvrirBase();
  ASSERT_TRUE(base);
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Liens (TitreLien, Lien) VALUES ('Plan', ?)"),
                             QVariantList{QString(site->Adresse() + QStringLiteral("/web/autre.html?cp=#cp#&ville=#ville#"))}));
  Ouvrir();
  // The link is already in the database, but with no company loaded the screen has neither caption
  // nor link to offer.
  EXPECT_TRUE(Controle<QLabel>(N::RaisonSociale)->text().isEmpty());
  EXPECT_EQ(Controle<QListWidget>(N::ListeLiens)->count(), 0);
  SocieteAffichee& fiche = Contexte::Societe();
  fiche.DefinirCharge(true);
  fiche.Definir(QStringLiteral("RaisonSociale"), QStringLiteral("Garage Müller"));
  fiche.Definir(QStringLiteral("NomContact"), QStringLiteral("Hélène Lefèvre"));
  fiche.Definir(QStringLiteral("CP"), QStringLiteral("67000"));
  fiche.Definir(QStringLiteral("Ville"), QStringLiteral("Strasbourg"));
  // The company was filled after the screen opened, so this call has to refresh the captions and
  // the lists as well as navigate.
  ecran->OuvrirAdresse(site->Adresse() + QStringLiteral("/web/autre.html"));
  ASSERT_TRUE(AttendreChargement());
  EXPECT_EQ(Controle<QLabel>(N::RaisonSociale)->text(), QStringLiteral("Garage Müller"));
  EXPECT_EQ(Controle<QLabel>(N::NomContact)->text(), QStringLiteral("Hélène Lefèvre"));
  EXPECT_EQ(Controle<QListWidget>(N::ListeLiens)->count(), 1);
}

TEST(FormNewWeb, LaPageDAccueil) {
  struct Cas {
    const char* reglage;
    const char* siteEditeur;
    const char* page;
  } cas[] = {
      {"", "https://www.brennix.fr", "https://www.brennix.fr"},
      {"www.exemple.fr/accueil", "https://www.brennix.fr", "http://www.exemple.fr/accueil"},
      {" https://www.exemple.fr ", "", "https://www.exemple.fr"},
      {"", "", "about:blank"},
  };
  for (const Cas& c : cas) {
    // Clears the settings before each case, so that an empty value is not hidden by the one before
    // it.
    Principale::Reinitialiser();
    Principale::Public.DefinirTexte(QStringLiteral("PageAccueilWeb"), QString::fromUtf8(c.reglage));
    Principale::SiteEditeur = QString::fromUtf8(c.siteEditeur);
    EXPECT_EQ(FormNewWeb::PageAccueil().toStdString(), c.page) << c.reglage;
  }
  // Removes the last case's settings, which lets the default agent show and leaves nothing behind
  // for other tests.
  Principale::Reinitialiser();
  EXPECT_EQ(FormNewWeb::AgentCapture(), kAgentCapture.toUtf8());
}

TEST_F(FormNewWebTest, LesIdentitesDUnePageEtDeSonCadreSontListeesPuisIntegrees) {
  Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new FormProspect; });
  // The company screen is loaded before any capture because the integration at the end has to
  // rebuild its tree while it is open.
  auto* prospect = qobject_cast<FormProspect*>(Fenetres::Charger(QStringLiteral("FormProspect")));
  ASSERT_TRUE(prospect);
  Ouvrir();
  auto* liste = Controle<QListWidget>(N::List3);
  // Nothing to select or integrate yet.
  Cliquer(Controle<QLabel>("SelectionnerTout"));
  Cliquer(Controle<QLabel>("IntégrerTout"));
  // One message for each of the two clicks: selecting and integrating both refuse an empty list
  // with the same words.
  EXPECT_EQ(reponses->Textes(), (QStringList{"Pas de contact identifié.", "Pas de contact identifié."}));

  Aller(site->Adresse() + QStringLiteral("/web/cadres.html"));
  // The end of the load is not enough: the identities are read from the page and its frame
  // afterwards, so the test waits for the list itself.
  ASSERT_TRUE(AttendreQue([liste] { return liste->count() >= 2; }, 20000)) << liste->count();
  // Empty fields keep their semicolons, so positions stay fixed. The first identity has no
  // person's name and shows "Contact" in its place; the city is preceded by a space in both.
  const QStringList attendues{
      "BOULANGERIE MARTIN;Contact;;;12 RUE DE LA PAIX;75008; PARIS;01 23 45 67 89;;;contact@boulangerie-martin.fr;"
      "www.boulangerie-martin.fr;01 23 45 67 89;;;",
      "ATELIER DUPRE;Dupre;Zoe;;3 PLACE BELLECOUR;69002; LYON;04 72 00 00 00;;;zoe.dupre@atelier-dupre.fr;"
      "www.atelier-dupre.fr;04 72 00 00 00;;;"};
  const auto Lignes = [liste] {
    QStringList lignes;
    for (int i = 0; i < liste->count(); ++i) lignes << liste->item(i)->text();
    return lignes;
  };
  EXPECT_EQ(Lignes(), attendues);
  // Reloaded, the page adds nothing.
  ecran->Navigateur()->reload();
  // The reload reads the same identities a second time, and the ones already in the list must not
  // be added again.
  ASSERT_TRUE(AttendreChargement());
  // Lets the reloaded page's reading come back.
  static_cast<void>(AttendreQue([] { return false; }, 500));
  EXPECT_EQ(Lignes(), attendues);

  // The caption of the contact section writes the page text and opens it
  // with the desktop's opener: a stub first on PATH records its arguments.
  const QString outils = Dossier(QStringLiteral("outils"));
  const QString trace = Racine() + QStringLiteral("/ouvert.txt");
  {
    QFile stub(outils + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    // Writes each argument on a line of its own, so an extra argument would show up when the trace
    // is compared with the single file name.
    stub.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(trace) + "\"\n");
    stub.close();
    // The stub needs the execute permission; without it the search on PATH would pass over it to
    // the next xdg-open.
    stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  const QByteArray chemin = qgetenv("PATH");
  // Puts the stub's folder in front and keeps the rest of PATH, which the script's own shell and
  // commands may need.
  qputenv("PATH", QFile::encodeName(outils) + ':' + chemin);
  DefinirLanceur(nullptr);
  Cliquer(Controle<QLabel>("Label1_2"));
  // The stub runs as another process, so the test waits until the trace has content; the file may
  // exist while it is still empty.
  const bool ouvert = AttendreQue([&trace] { return QFile(trace).size() > 0; });
  // PATH is restored before the result is asserted, so a failure here does not leave the stub's
  // folder in the environment.
  qputenv("PATH", chemin);
  ASSERT_TRUE(ouvert);
  QFile arguments(trace);
  ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
  const QString fichier = Chemins::FichierTemporaire(QStringLiteral("Contenu.txt"));
  EXPECT_EQ(QString::fromLocal8Bit(arguments.readAll()).trimmed(), fichier);
  QFile contenu(fichier);
  ASSERT_TRUE(contenu.open(QIODevice::ReadOnly));
  // The file starts with the address of the page on its own line, then the page text, with CR LF
  // between lines.
  EXPECT_TRUE(QString::fromUtf8(contenu.readAll()).startsWith(site->Adresse() + QStringLiteral("/web/cadres.html\r\nBoulangerie Martin\r\n")));

  // A double-click hands one identity to the assistant.
  EnregistrerFenetresImport();
  {
    QWidget* zone = liste->viewport();
    const QPointF point = liste->visualItemRect(liste->item(1)).center();
    // The order in which Qt delivers a double-click: the second press is replaced by the
    // double-click event, and a release follows it. Only the releases report no button held.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
      QMouseEvent evenement(type, point, zone->mapToGlobal(point), Qt::LeftButton,
                            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
      QApplication::sendEvent(zone, &evenement);
    }
  }
  QWidget* assistant = Fenetres::Instance(QStringLiteral("FormAssistImportSoc"));
  ASSERT_TRUE(assistant && assistant->isVisible());
  // The pairs check that the fields of the chosen line reach the right boxes of the assistant,
  // together with the category that captured companies are given.
  for (const auto& [boite, valeur] : {std::pair{"RaisonSociale", "ATELIER DUPRE"}, {"Nom", "Dupre"}, {"Prenom", "Zoe"},
                                      {"CP", "69002"}, {"Email", "zoe.dupre@atelier-dupre.fr"},
                                      {"SiteWeb", "www.atelier-dupre.fr"}, {"Categorie", "CAPTURE SUR INTERNET"}})
    EXPECT_EQ(BoitesEcrans::Lire(assistant, QString::fromLatin1(boite)).toStdString(), valeur) << boite;
  // Unloaded without integrating, so both identities are still in the list for the steps that
  // follow.
  Fenetres::Decharger(QStringLiteral("FormAssistImportSoc"));

  Cliquer(Controle<QLabel>("SelectionnerTout"));
  EXPECT_EQ(liste->selectedItems().size(), 2);
  Cliquer(Controle<QLabel>("IntégrerTout"));
  // An integrated identity leaves the list, so a second click could not write the same companies
  // again.
  EXPECT_EQ(liste->count(), 0);
  auto base = OuvrirBase();
  ASSERT_TRUE(base);
  // The joins return a company only if its contact and its event were written too, so two rows
  // prove complete records. Here the contact names are stored in capitals, "Dupre" in the list
  // becoming DUPRE.
  Enregistrements e = base->OuvrirEnregistrements(
      QStringLiteral("SELECT s.RaisonSociale, s.Categorie, c.Nom, e.Utilisateur FROM Societes s JOIN Contacts c ON c.NumSoc = s.Num "
                     "JOIN Evenements e ON e.NumSoc = s.Num ORDER BY s.Num"));
  QStringList lignes;
  for (; !e.EstFin(); e.Suivant()) lignes << QStringList{e.Texte(0), e.Texte(1), e.Texte(2), e.Texte(3)}.join(u'|');
  EXPECT_EQ(lignes, (QStringList{"BOULANGERIE MARTIN|CAPTURE SUR INTERNET|CONTACT|System",
                                 "ATELIER DUPRE|CAPTURE SUR INTERNET|DUPRE|System"}));
  // The company tree was rebuilt: the new category is there.
  EXPECT_FALSE(prospect->Liste()->findItems(QStringLiteral("CAPTURE SUR INTERNET"), Qt::MatchRecursive).isEmpty());

  // The list fills again from the same page once emptied.
  Aller(site->Adresse() + QStringLiteral("/web/cadres.html"));
  // The same two identities are accepted again after the integration, whereas the reload above was
  // ignored while they were still listed.
  ASSERT_TRUE(AttendreQue([liste] { return liste->count() >= 2; }, 20000));
  Cliquer(Controle<QLabel>("ViderListe"));
  EXPECT_EQ(liste->count(), 0);
}
