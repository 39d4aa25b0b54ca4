// Page 13 of the settings dialog: the Google account's rule, the calendars
// read from a local HTTP server standing for the calendar service, the
// choice of a calendar, the link table made on a real database, and the
// Outlook options.

#include "../platform/PairRadicale.h"
#include "PairHttp.h"
#include "ParametresTest.h"
#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/ReglagesInstallation.h"
#include "settings/AgendasExternes.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"
#include "settings/ServeurAgenda.h"
#include "core/Principale.h"
#include "platform/outlook/PasserelleOutlook.h"
#include "sync/Form2.h"
#include "sync/GCalModule.h"
#include "sync/GoogleServices.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray kJson = "application/json; charset=UTF-8";

// Builds the body of a calendar list answer from (role, name, id) triples. The texts are pasted in
// as they are, without JSON escaping, so a name must not hold a double quote or a backslash;
// accents and « » pass as plain UTF-8 bytes.
QByteArray Liste(std::initializer_list<std::tuple<const char*, const char*, const char*>> agendas) {
  QByteArray items;
  for (const auto& [role, nom, id] : agendas) {
    // The comma goes in front of every entry but the first, which keeps the array valid for one
    // calendar as for several.
    if (!items.isEmpty()) items += ',';
    items += QByteArray("{\"kind\":\"calendar#calendarListEntry\",\"accessRole\":\"") + role + "\",\"summary\":\"" + nom +
             "\",\"id\":\"" + id + "\"}";
  }
  return "{\"kind\":\"calendar#calendarList\",\"items\":[" + items + "]}";
}

// The fixture joins two doubles: a local HTTP server for the calendar service and a lambda for the
// sign-in window. Tests prepare the account with Connecte and the answers with Service, then open
// the page and click on it; the lambda leaves its trace in the fixture's fields for the checks.
class PageAgendasTest : public ParametresTest {
 protected:
  void SetUp() override {
    ParametresTest::SetUp();
    EnregistrerFenetresParametres();
    GoogleServices::Reinitialiser();
    // Set after the reset, so that the delay is put on the module the test will use.
    GoogleServices::Module().DelaiTransfertMs = 5000;
    // Replaces the interactive sign-in, which no test could complete. The lambda writes into this
    // fixture object through `this`, so each test installs its own here.
    AgendasExternes::ConnexionCourante() = [this] {
      ++connexions;
      // The access token is copied at the very moment of the sign-in: read after the click, it
      // could not tell whether the page cleared it before or after the call.
      jetonsALaConnexion = GoogleServices::Jetons().acces;
      GoogleServices::Module().FenetreGoogleFermee = true;
      return resultatConnexion;
    };
  }
  // The windows are unloaded first: whatever they write into the settings or the Google state
  // while closing is then wiped by the resets that follow.
  void TearDown() override {
    Fenetres::DechargerTout();
    ReglagesInstallation::Reinitialiser();
    GoogleServices::Reinitialiser();
    Contexte::Parametres() = EtatParametres();
    ParametresTest::TearDown();
  }
  // The service answering every request with that status and body.
  std::unique_ptr<PairHttp> Service(int statut, const QByteArray& corps) {
    // The server lives as long as the returned pointer, so the caller must keep it for the whole
    // exchange. With `service = Service(...)` the new server is started and the address redirected
    // before the old one is destroyed, so the setting does not point to a dead port in between.
    auto service = std::make_unique<PairHttp>(statut, kJson, corps);
    EXPECT_TRUE(service->Pret());
    ReglagesInstallation::Forcer(QStringLiteral("GoogleApi"), QStringLiteral("http://127.0.0.1:%1").arg(service->Port()));
    return service;
  }
  // Signed in for that account, the token live.
  static void Connecte(const QString& compte) {
    // The account is written in two places, the stored setting and the account signed in. The page
    // asks for a new sign-in when the one typed differs from the one signed in, so a test that
    // wants none must start with both equal.
    Principale::Perso.DefinirTexte(QStringLiteral("GoogleAccount"), compte);
    EtatForm2::CompteGoogle() = compte;
    JetonGoogle& jetons = GoogleServices::Jetons();
    jetons.acces = QStringLiteral("ya29.jeton-de-test");
    jetons.rafraichissement = QStringLiteral("1//rafraichissement");
    // One hour ahead, far longer than a test lasts, so that the token does not expire during the
    // exchange.
    jetons.expiration = QDateTime::currentDateTime().addSecs(3600);
  }
  // Opens the dialog through the window registry, then asks it for page 13 by its named call. The
  // result is null when the instance is not a FormParametres.
  FormParametres* Ouvrir() {
    Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
    Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 13);
    return qobject_cast<FormParametres*>(Fenetres::Instance(NomsParametres::FormParametres::Nom));
  }
  template <typename T>
  static T* Controle(QWidget* dialogue, const char* nom) {
    // A missing control is reported by its name and returned as null. ASSERT_TRUE cannot be used
    // here, since it needs a function returning void, so the caller goes on with the null pointer.
    T* controle = dialogue->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_TRUE(controle) << nom;
    return controle;
  }
  // Clicks 6 pixels from the left edge, at mid-height: a check box reacts on its indicator and its
  // caption, and the centre of a wide box may fall outside both.
  static void Cliquer(QWidget* controle) { QTest::mouseClick(controle, Qt::LeftButton, {}, QPoint(6, controle->height() / 2)); }
  // The rows are not widgets, so the click goes to the viewport, in whose coordinates
  // visualItemRect answers. The name must match exactly one row; the ASSERT leaves this helper
  // alone, not the calling test. The tests open the list by its picture beforehand.
  static void CliquerElement(QListWidget* liste, const QString& texte) {
    const QList<QListWidgetItem*> trouves = liste->findItems(texte, Qt::MatchExactly);
    ASSERT_EQ(trouves.size(), 1) << texte.toStdString();
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(trouves.first()).center());
  }
  static QStringList Elements(QListWidget* liste) {
    QStringList textes;
    for (int i = 0; i < liste->count(); ++i) textes << liste->item(i)->text();
    return textes;
  }
  QStringList Messages() const { return reponses->Textes(); }
  int connexions = 0;
  // What the stand-in sign-in answers: none by default (a window closed).
  ResultatConnexionGoogle resultatConnexion;
  // Starts with a text that is not empty, so that an empty value proves the sign-in was called
  // with the token already cleared, and not that it was never called.
  QString jetonsALaConnexion = QStringLiteral("pas appelée");
};

// The cases fit one rule: an '@' with a dot somewhere after it. "a.b@c" fails because its dot
// comes before the '@', while "@." passes although nothing surrounds the two signs.
TEST(AgendasExternes, UnCompteEstUneAdresse) {
  const struct {
    const char* compte;
    bool valide;
  } cas[] = {{"a.b@c", false}, {"a@b.c", true}, {"", false}, {"a@b", false}, {"zoé.o'neil@exemple.fr", true},
             {"@.", true}, {"jean.dupont", false}};
  for (const auto& c : cas) EXPECT_EQ(AgendasExternes::CompteValide(QString::fromUtf8(c.compte)), c.valide) << c.compte;
}

TEST_F(PageAgendasTest, SeConnecterListeLesAgendasDontLUtilisateurEstProprietaire) {
  Connecte(QStringLiteral("zoe.oneil@exemple.test"));
  auto service = Service(200, Liste({{"owner", "Travail", "t1@group.test"},
                                     {"reader", "Fériés", "fr.french#holiday@group.test"},
                                     {"owner", "Perso d'Zoé « bis »", "p1@group.test"}}));
  FormParametres* dialogue = Ouvrir();
  auto* seConnecter = Controle<QLabel>(dialogue, "Label11");
  EXPECT_TRUE(seConnecter->isVisible());
  EXPECT_FALSE(Controle<QLineEdit>(dialogue, "GoogleAgenda")->isVisible());
  Cliquer(seConnecter);
  // The token is live and the account typed is the one signed in, so the click reads the list
  // straight away, without the sign-in.
  EXPECT_EQ(connexions, 0);
  EXPECT_EQ(Elements(Controle<QListWidget>(dialogue, "ListeAgenda")),
            (QStringList{QStringLiteral("Travail"), QStringLiteral("Perso d'Zoé « bis »")}));
  // No choice was made yet: the first owned calendar is taken by itself, its name in the box and
  // its identifier in the settings.
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "GoogleAgenda")->text(), QStringLiteral("Travail"));
  EXPECT_TRUE(Controle<QLineEdit>(dialogue, "GoogleAgenda")->isVisible());
  EXPECT_TRUE(Controle<QLabel>(dialogue, "Label5_81")->isVisible());
  EXPECT_EQ(Contexte::Parametres().agendaId, QStringLiteral("t1@group.test"));
  // This list runs parallel to the names shown: row 1 of the list, the second one, stands for the
  // identifier at index 1.
  EXPECT_EQ(Contexte::Parametres().listeAgendasIds, (QStringList{QStringLiteral("t1@group.test"), QStringLiteral("p1@group.test")}));
  // The list is shown and hidden by its picture.
  auto* liste = Controle<QListWidget>(dialogue, "ListeAgenda");
  EXPECT_FALSE(liste->isVisible());
  Cliquer(Controle<QLabel>(dialogue, "Image15"));
  EXPECT_TRUE(liste->isVisible());
  // Choosing a calendar still listed.
  CliquerElement(liste, QStringLiteral("Perso d'Zoé « bis »"));
  EXPECT_EQ(Contexte::Parametres().agendaId, QStringLiteral("p1@group.test"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "GoogleAgenda")->text(), QStringLiteral("Perso d'Zoé « bis »"));
  EXPECT_FALSE(liste->isVisible());
  EXPECT_TRUE(Messages().isEmpty());

  // An answer with no calendar at all keeps the calendar chosen, the list empty.
  service = Service(200, "{\"kind\":\"calendar#calendarList\",\"items\":[]}");
  Cliquer(seConnecter);
  EXPECT_EQ(liste->count(), 0);
  EXPECT_EQ(Contexte::Parametres().agendaId, QStringLiteral("p1@group.test"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "GoogleAgenda")->text(), QStringLiteral("Perso d'Zoé « bis »"));
}

TEST_F(PageAgendasTest, UnAgendaQuiNExistePlusEstSignaleEtLaListeRelue) {
  Connecte(QStringLiteral("zoe@exemple.test"));
  auto service = Service(200, Liste({{"owner", "Travail", "t1@group.test"}, {"owner", "Perso", "p1@group.test"}}));
  FormParametres* dialogue = Ouvrir();
  Cliquer(Controle<QLabel>(dialogue, "Label11"));
  auto* liste = Controle<QListWidget>(dialogue, "ListeAgenda");
  ASSERT_EQ(liste->count(), 2);
  // Perso is gone; another calendar's identifier starts with its own.
  service = Service(200, Liste({{"owner", "Travail", "t1@group.test"}, {"owner", "Perso 2", "p1@group.test.autre"}}));
  // Opening the list does not read the service again: "Perso" is still shown from the first
  // answer, and so can be clicked although the server now lacks it.
  Cliquer(Controle<QLabel>(dialogue, "Image15"));
  CliquerElement(liste, QStringLiteral("Perso"));
  EXPECT_EQ(Messages(), QStringList{AgendasExternes::kAgendaDisparu});
  EXPECT_FALSE(liste->isVisible());
  EXPECT_EQ(Elements(liste), (QStringList{QStringLiteral("Travail"), QStringLiteral("Perso 2")}));
  // The calendar chosen by the first reading stays in place when the choice of another one fails.
  EXPECT_EQ(Contexte::Parametres().agendaId, QStringLiteral("t1@group.test"));
  // A refused list keeps the last one answered.
  service = Service(401, "{\"error\":{\"code\":401,\"message\":\"Invalid Credentials\"}}");
  dialogue->RechargerAgendas();
  EXPECT_EQ(Elements(liste), (QStringList{QStringLiteral("Travail"), QStringLiteral("Perso 2")}));
}

TEST_F(PageAgendasTest, UnAutreCompteDemandeUneNouvelleConnexion) {
  Connecte(QStringLiteral("ancien@exemple.test"));
  auto service = Service(200, Liste({{"owner", "Travail", "t1@group.test"}}));
  FormParametres* dialogue = Ouvrir();
  auto* compte = Controle<QLineEdit>(dialogue, "GoogleAccount");
  compte->setText(QStringLiteral("nouveau@exemple.test"));
  Cliquer(Controle<QLabel>(dialogue, "Label11"));
  // The token had an hour to live, yet a sign-in was asked: the account typed differs from the one
  // signed in, and that alone decides.
  EXPECT_EQ(connexions, 1);
  // The stored tokens were forgotten before the sign-in.
  EXPECT_EQ(jetonsALaConnexion, QString());
  // The new account is recorded even though the sign-in gave its default result.
  EXPECT_EQ(EtatForm2::CompteGoogle(), QStringLiteral("nouveau@exemple.test"));
}

TEST_F(PageAgendasTest, UnCompteQuiNEstPasUneAdresseOublieGoogle) {
  Connecte(QStringLiteral("zoe@exemple.test"));
  // The traces of a former connection are written straight into the settings, without a server, so
  // that each one can be seen to disappear.
  Contexte::Parametres().googleAgenda = QStringLiteral("Travail");
  Contexte::Parametres().agendaId = QStringLiteral("t1@group.test");
  Contexte::Parametres().listeAgenda = {QStringLiteral("Travail")};
  Contexte::Parametres().listeAgendasIds = {QStringLiteral("t1@group.test")};
  // Must differ from 1 January 1900, the value the page puts back, or the check below would prove
  // nothing.
  DebutSynchroGoogle() = QDateTime(QDate(2026, 3, 1), QTime(8, 0));
  FormParametres* dialogue = Ouvrir();
  // The stored calendar shows at the opening.
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "GoogleAgenda")->text(), QStringLiteral("Travail"));
  EXPECT_TRUE(Controle<QLineEdit>(dialogue, "GoogleAgenda")->isVisible());
  auto* compte = Controle<QLineEdit>(dialogue, "GoogleAccount");
  // The dot comes before the '@' and none after it, so this is not an address. No button is
  // pressed: the change of text is enough to trigger the clean-up.
  compte->setText(QStringLiteral("zoe.exemple@test"));
  EXPECT_FALSE(Controle<QLabel>(dialogue, "Label11")->isVisible());
  EXPECT_FALSE(Controle<QLineEdit>(dialogue, "GoogleAgenda")->isVisible());
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "GoogleAgenda")->text(), QString());
  EXPECT_FALSE(Controle<QLabel>(dialogue, "Image15")->isVisible());
  EXPECT_EQ(GoogleServices::Jetons().acces, QString());
  EXPECT_EQ(GoogleServices::Jetons().rafraichissement, QString());
  EXPECT_EQ(DebutSynchroGoogle(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
  EXPECT_EQ(EtatForm2::CompteGoogle(), QString());
  EXPECT_EQ(Contexte::Parametres().agendaId, QString());
  EXPECT_TRUE(Contexte::Parametres().listeAgenda.isEmpty());
  EXPECT_TRUE(Contexte::Parametres().listeAgendasIds.isEmpty());
  EXPECT_EQ(Controle<QListWidget>(dialogue, "ListeAgenda")->count(), 0);
  // The link follows the text of the box alone: it returns with a valid address although the
  // tokens have been erased.
  compte->setText(QStringLiteral("zoe@exemple.test"));
  EXPECT_TRUE(Controle<QLabel>(dialogue, "Label11")->isVisible());
}

TEST_F(PageAgendasTest, LaSynchroGoogleCreeSaTableUneFois) {
  FormParametres* dialogue = Ouvrir();
  auto* utiliser = Controle<QCheckBox>(dialogue, "UseGoogleAccount");
  ASSERT_FALSE(TableExiste(QStringLiteral("SyncGCal")));
  Cliquer(utiliser);
  EXPECT_TRUE(utiliser->isChecked());
  EXPECT_TRUE(TableExiste(QStringLiteral("SyncGCal")));
  // The row serves as a marker: it would be lost if ticking the box again dropped the table and
  // made a new one.
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("INSERT INTO SyncGCal (AgendaId, EventId, NumEvt) VALUES ('a', 'e', '1')")));
  // The first click unticks the box and the second ticks it again, which runs the creation a
  // second time on a table already there.
  Cliquer(utiliser);
  Cliquer(utiliser);
  EXPECT_TRUE(utiliser->isChecked());
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumEvt FROM SyncGCal")), QStringList{QStringLiteral("1")});
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(PageAgendasTest, UneTableImpossibleACreerDecocheLaCase) {
  FormParametres* dialogue = Ouvrir();
  auto* utiliser = Controle<QCheckBox>(dialogue, "UseGoogleAccount");
  // The shared connection made read-only (the tests run with rights that
  // file permissions do not stop).
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("PRAGMA query_only = ON")));
  Cliquer(utiliser);
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("PRAGMA query_only = OFF")));
  // An ASSERT, because last() must not be called on an empty list.
  ASSERT_FALSE(Messages().isEmpty());
  EXPECT_EQ(Messages().last(), QStringLiteral("Echec de la création de la table 'SyncGCal'."));
  EXPECT_FALSE(utiliser->isChecked());
  EXPECT_FALSE(TableExiste(QStringLiteral("SyncGCal")));
}

TEST_F(PageAgendasTest, LesOptionsOutlookPartentAussitot) {
  // Starts at 0 so that one click brings it to 1. Neither option waits for the apply button: the
  // settings are read right after each click.
  Contexte::Parametres().syncContMSO = 0;
  Contexte::Parametres().lastSyncContMSO = QDateTime(QDate(2026, 3, 11), QTime(9, 30));
  FormParametres* dialogue = Ouvrir();
  Cliquer(Controle<QCheckBox>(dialogue, "SyncContMSO"));
  EXPECT_EQ(Contexte::Parametres().syncContMSO, 1);
  QTest::mouseClick(Controle<QLabel>(dialogue, "ResetLastSyncContOtl"), Qt::LeftButton);
  EXPECT_EQ(Contexte::Parametres().lastSyncContMSO, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

// The calendar and contacts server and the mail folder set up on the page:
// "Tester la connexion" says what each answered, the apply stores them (the
// password protected) and puts the server to use at once.
TEST_F(PageAgendasTest, LeServeurDAgendaSeRegleEtSeTesteSurLaPage) {
  // Declared before the server, hence destroyed after it: the folder is removed once the server
  // object using it is gone.
  QTemporaryDir dossier;
  PairRadicale radicale(dossier.filePath(QStringLiteral("radicale")));
  ASSERT_TRUE(radicale.Pret()) << qPrintable(radicale.Erreur());
  // The space and the accent in the calendar's name make its address need percent-encoding, which
  // is why the addresses are typed in their fully encoded form below.
  const Outlook::ReglagesDav compte = radicale.NouveauCompte(QStringLiteral("marc@acme.fr"), QStringLiteral("mon agenda été"));
  ASSERT_TRUE(QDir().mkpath(dossier.filePath(QStringLiteral("courrier/cur"))));
  ServeurAgenda::ChoixDossierCourant() = [&](QWidget*, const QString&) { return dossier.filePath(QStringLiteral("courrier")); };
  FormParametres* dialogue = Ouvrir();
  // Types as a user does instead of calling setText, which does not emit textEdited. The former
  // content is selected and deleted first, since the same boxes are filled several times.
  const auto taper = [&](const char* nom, const QString& texte) {
    auto* boite = Controle<QLineEdit>(dialogue, nom);
    boite->selectAll();
    QTest::keyClick(boite, Qt::Key_Delete);
    QTest::keyClicks(boite, texte);
  };
  taper("OutlookDavUtilisateur", compte.utilisateur);
  taper("OutlookDavMotDePasse", QStringLiteral("mot-de-passe-du-serveur"));
  Cliquer(Controle<QPushButton>(dialogue, "ChoisirMaildir"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "OutlookMaildir")->text(), dossier.filePath(QStringLiteral("courrier")));
  struct Cas {
    const char* nom;
    QString agenda, carnets;
    bool arreter;
    QStringList attendu;
  };
  const QString base = radicale.Base();
  // The three checks are independent: in the second case the calendar gets a 404 and the address
  // book a refused scheme, and the mail folder is still tested and reported.
  const Cas cas[] = {
      {"tout répond", compte.agenda.toString(QUrl::FullyEncoded), compte.carnets.toString(QUrl::FullyEncoded), false,
       {QStringLiteral("Agenda : le serveur répond (statut 207)."),
        QStringLiteral("Carnets d'adresses : le serveur répond (statut 207)."),
        QStringLiteral("Dossier de courrier : le dossier est lisible.")}},
      {"adresses inconnues ou fausses", base + QStringLiteral("/personne/rien/"), QStringLiteral("ftp://127.0.0.1/x/"), false,
       {QStringLiteral("Agenda : le serveur ne connaît pas cette adresse (statut 404)."),
        QStringLiteral("Carnets d'adresses : l'adresse « ftp://127.0.0.1/x/ » n'est pas une adresse http ou https."),
        QStringLiteral("Dossier de courrier : le dossier est lisible.")}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    taper("OutlookDavAgenda", c.agenda);
    taper("OutlookDavCarnets", c.carnets);
    Cliquer(Controle<QPushButton>(dialogue, "TesterServeurAgenda"));
    ASSERT_FALSE(Messages().isEmpty());
    // One message carries the three results, in the order calendar, address books, mail folder,
    // separated by CRLF.
    EXPECT_EQ(Messages().last(), c.attendu.join(QStringLiteral("\r\n")));
  }
  // The loop ended on wrong addresses, so the right ones are typed again before they are stored.
  taper("OutlookDavAgenda", compte.agenda.toString(QUrl::FullyEncoded));
  taper("OutlookDavCarnets", compte.carnets.toString(QUrl::FullyEncoded));
  auto* utiliser = Controle<QCheckBox>(dialogue, "OutlookServeurDav");
  EXPECT_FALSE(utiliser->isChecked());
  Cliquer(utiliser);
  Cliquer(Controle<QPushButton>(dialogue, "BoutonDNL2"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("OutlookServeur")), QStringLiteral("dav"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("OutlookDavUtilisateur")), compte.utilisateur);
  EXPECT_TRUE(Outlook::PasserelleOutlookCourante().Disponible());
  EXPECT_FALSE(Outlook::PasserelleOutlookCourante().Ouvrir()) << "the server saved is the one in use";
  // Stored protected: the clear password is nowhere in the settings rows.
  for (const QString& ligne : Lignes(QStringLiteral("SELECT Parametres FROM Utilisateurs")))
    EXPECT_FALSE(ligne.contains(QStringLiteral("mot-de-passe-du-serveur")));
  // The server stopped: the test says it does not answer.
  radicale.Arreter();
  // The boxes still hold the stopped server's addresses. Only the start of the message is
  // compared, as what follows the colon depends on the network error.
  Cliquer(Controle<QPushButton>(dialogue, "TesterServeurAgenda"));
  EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("Agenda : Le serveur d'agenda et de contacts ne répond pas : ")))
      << qPrintable(Messages().last());
  // The gateway put to use by the apply serves the whole process; it is removed so that later
  // tests do not call a server already stopped.
  Outlook::DefinirPasserelleOutlook(nullptr);
}

}  // namespace
