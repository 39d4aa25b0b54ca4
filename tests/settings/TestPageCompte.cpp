// The mail account page: its port rules, its immediate writes, the POP3 test
// against a real dovecot on 127.0.0.1, the tunnel file, and the assistant
// probing local peers through a resolver and a port map.

#include "LanceurTest.h"
#include "PairPop3.h"
#include "ParametresTest.h"
#include "TemoinBasDePage.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Lanceur.h"
#include "mail/ReleveurPop3.h"
#include "settings/AssistantMessagerie.h"
#include "settings/CompteMessagerie.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"
#include "core/Ecrans.h"
#include "core/Parametres.h"
#include "platform/Environnement.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using AssistantMessagerie::Protocole;
using AssistantMessagerie::Serveur;

// Both port functions take the TLS box's new state and the port text now in the field, and return
// the text to show. They replace an empty field or a port known to their own protocol and leave
// the rest as typed. Unticking with "995" gives "110" for POP3, but SMTP keeps "995", which is not
// one of its ports. A custom "1995" survives in both directions.
TEST(CompteMessagerie, LesCasesTlsChangentLesPortsConnus) {
  const struct {
    bool tls;
    const char* port;
    const char* pop3;
    const char* smtp;
  } cas[] = {
      {true, "110", "995", "110"},  {true, "", "995", "465"},     {false, "995", "110", "995"},
      {false, "", "110", "25"},     {true, "25", "25", "465"},    {false, "465", "465", "25"},
      {true, "1995", "1995", "1995"}, {false, "1995", "1995", "1995"}, {true, "587", "587", "587"},
      {false, "587", "587", "587"},
  };
  // Each row feeds the same text to both functions, so a port of one protocol is also tried on the
  // other: "465" with the box off stays "465" for POP3 and becomes "25" for SMTP.
  for (const auto& c : cas) {
    EXPECT_EQ(CompteMessagerie::PortPop3(c.tls, QString::fromLatin1(c.port)), QString::fromLatin1(c.pop3)) << c.port;
    EXPECT_EQ(CompteMessagerie::PortSmtp(c.tls, QString::fromLatin1(c.port)), QString::fromLatin1(c.smtp)) << c.port;
  }
  // The comparison is exact down to the spaces: 34 before the mark and one after it for the test
  // header, 14 before and none after for the sending header. Trimming either string breaks the
  // check.
  EXPECT_EQ(CompteMessagerie::EnTeteTest(), QString(34, u' ') + QStringLiteral("[x] "));
  EXPECT_EQ(CompteMessagerie::EnTeteEnvoi(), QString(14, u' ') + QStringLiteral("[x]"));
}

TEST(AssistantMessagerie, DomaineTableEtCandidats) {
  // The domain is what follows the at sign, put in lower case, so the lookups below can compare
  // plain lower-case names.
  EXPECT_EQ(AssistantMessagerie::Domaine(QStringLiteral("Zoe.ONeil@Exemple.TEST")), QStringLiteral("exemple.test"));
  // Text without an at sign is taken whole as the domain rather than refused.
  EXPECT_EQ(AssistantMessagerie::Domaine(QStringLiteral("Exemple.test")), QStringLiteral("exemple.test"));
  // Row 4 derives its servers from the user's own domain.
  EXPECT_EQ(AssistantMessagerie::ServeurConnu(Protocole::Pop3, QStringLiteral("mail.fr")),
            (Serveur{QStringLiteral("pop.mail.mail.fr"), 995, true}));
  // The same derivation on the SMTP side: the full domain "mail.com" is appended to "smtp.mail.",
  // hence the doubled "mail" in the expected name.
  EXPECT_EQ(AssistantMessagerie::ServeurConnu(Protocole::Smtp, QStringLiteral("mail.com")),
            (Serveur{QStringLiteral("smtp.mail.mail.com"), 465, true}));
  // A domain absent from the table yields a result that tests false, not a made-up server, so a
  // caller can tell "unknown" from "known".
  EXPECT_FALSE(AssistantMessagerie::ServeurConnu(Protocole::Pop3, QStringLiteral("exemple.test")));
  const QList<Serveur> pop3 = AssistantMessagerie::Candidats(Protocole::Pop3, QStringLiteral("d.test"));
  // ASSERT and not EXPECT: first() and last() below need a list that is not empty.
  ASSERT_EQ(pop3.size(), 6);
  // Order counts, since the assistant keeps the first candidate that answers: the encrypted "pop."
  // host comes first and the clear-text "pop3." one last.
  EXPECT_EQ(pop3.first(), (Serveur{QStringLiteral("pop.d.test"), 995, true}));
  EXPECT_EQ(pop3.last(), (Serveur{QStringLiteral("pop3.d.test"), 110, false}));
  const QList<Serveur> smtp = AssistantMessagerie::Candidats(Protocole::Smtp, QStringLiteral("d.test"));
  // The second SMTP guess is the submission port, and its TLS flag is true even though the
  // connection there starts in clear and is upgraded by STARTTLS.
  EXPECT_EQ(smtp.at(1), (Serveur{QStringLiteral("smtp.d.test"), 587, true}));
  // The page's box: TLS, implicit or STARTTLS.
  for (const auto& [protocole, port, coche] :
       {std::tuple{Protocole::Pop3, 995, true}, std::tuple{Protocole::Pop3, 110, false}, std::tuple{Protocole::Smtp, 465, true},
        std::tuple{Protocole::Smtp, 587, true}, std::tuple{Protocole::Smtp, 25, false}})
    EXPECT_EQ(AssistantMessagerie::CocherTls(protocole, port), coche) << port;
}

// Fixture for the tests that drive the real dialog. They change two process-wide objects, the
// reception settings and the assistant's network hooks, so both are put back to their defaults
// before and after each test; otherwise a resolver or a port map from one test would steer the
// next.
class PageCompteTest : public ParametresTest {
 protected:
  void SetUp() override {
    // The base fixture is prepared first, then the settings windows are registered so that Ouvrir
    // can reach the dialog by name.
    ParametresTest::SetUp();
    EnregistrerFenetresParametres();
    ReglagesReception::Courants() = ReglagesReception();
    AssistantMessagerie::Reseau::Courant() = AssistantMessagerie::Reseau();
  }
  void TearDown() override {
    // Undoes SetUp in the opposite order. The hooks go before the base teardown, and with them the
    // lambdas a test installed.
    ReglagesReception::Courants() = ReglagesReception();
    AssistantMessagerie::Reseau::Courant() = AssistantMessagerie::Reseau();
    ParametresTest::TearDown();
  }
  // Shows the dialog through the window registry, by name, as the rest of the program would, then
  // asks it for a page; the tests here use page 4. The cast gives null if the registered instance
  // is not a FormParametres.
  FormParametres* Ouvrir(int page) {
    Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
    Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, page);
    return qobject_cast<FormParametres*>(Fenetres::Instance(NomsParametres::FormParametres::Nom));
  }
  template <typename T>
  static T* Controle(QWidget* dialogue, const char* nom) {
    // Looks the control up by object name and type together: a name that exists on another kind of
    // widget is not found either.
    T* controle = dialogue->findChild<T*>(QString::fromLatin1(nom));
    // A non-fatal check, because the ASSERT macros cannot be used in a function that returns a
    // value. The message gives the missing name, and null is still returned to the caller.
    EXPECT_TRUE(controle) << nom;
    return controle;
  }
  static void Taper(QLineEdit* boite, const QString& texte) {
    // Select and Delete come first so that the text replaces the old content. With an empty text
    // the box simply ends up empty, which several tests rely on. Real key events also raise
    // textEdited, which setText would not.
    boite->selectAll();
    QTest::keyClick(boite, Qt::Key_Delete);
    QTest::keyClicks(boite, texte);
  }
  // Clicks near the left edge, on the indicator, instead of the widget's centre: in a wide box
  // with a short label the centre can lie outside the part that reacts.
  static void Cocher(QCheckBox* boite) { QTest::mouseClick(boite, Qt::LeftButton, {}, QPoint(8, boite->height() / 2)); }
  static void Cliquer(QWidget* controle) { QTest::mouseClick(controle, Qt::LeftButton); }
  // Runs the POP3 test and waits for its end, counting the ticks of a 10 ms
  // timer meanwhile.
  QString Tester(FormParametres* dialogue, int* tics = nullptr) {
    auto* journal = Controle<QPlainTextEdit>(dialogue, "Text1");
    auto* tester = Controle<QLabel>(dialogue, "tester");
    int compte = 0;
    QTimer minuterie;
    QObject::connect(&minuterie, &QTimer::timeout, [&compte] { ++compte; });
    // Started before the click so that ticks are counted from the very beginning of the test. They
    // can grow only if the event loop runs, so a blocked window would leave the count at zero.
    minuterie.start(10);
    Cliquer(tester);
    // The button is disabled while a test runs, so its return to the enabled state marks the end.
    // The 20 second cap keeps a hung test from blocking the suite; the log is then returned as it
    // stands and the caller's comparison fails.
    QElapsedTimer chrono;
    chrono.start();
    while (!tester->isEnabled() && chrono.elapsed() < 20000) QTest::qWait(10);
    if (tics) *tics = compte;
    return journal->toPlainText();
  }
  // Describes an account on the local dovecot by writing the stored settings, not the page's
  // boxes. A dialog that is already open may show older values, hence the calls before Ouvrir and
  // the unloading between cases.
  void Compte(const PairPop3& pair, int port, bool tls, const QString& motDePasse) {
    Principale::Perso.DefinirTexte(QStringLiteral("POP3"), QStringLiteral("127.0.0.1"));
    Principale::Perso.DefinirTexte(QStringLiteral("PorPOP"), QString::number(port));
    Principale::Perso.DefinirTexte(QStringLiteral("CodeUtilisateur"), QString::fromLatin1(PairPop3::kUtilisateur));
    Principale::Perso.DefinirTexte(QStringLiteral("MotDePasse"), motDePasse);
    Contexte::Parametres().sslPop3 = tls;
    // Makes the pair's own certificate the authority file, so a connection to it can be verified.
    ReglagesReception::Courants().fichierAutorites = pair.Certificat();
    // The pair's TLS port is not a fixed number, so it is declared here as one where TLS starts at
    // once, without a STARTTLS exchange.
    ReglagesReception::Courants().portsTlsImplicite = {pair.PortTls()};
  }
};

// The successful path from end to end: settings, page, click, then the complete log compared word
// for word.
TEST_F(PageCompteTest, LeTestPop3ReussitSurDovecot) {
  PairPop3 pair;
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  // Three messages are delivered so that the count in the expected log, 3, comes from the mailbox
  // and cannot be mistaken for an empty or default answer.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pair.Livrer("Subject: test\r\n\r\nCorps\r\n"));
  Compte(pair, pair.PortTls(), true, QString::fromLatin1(PairPop3::kMotDePasse));
  FormParametres* dialogue = Ouvrir(4);
  int tics = 0;
  const QString journal = Tester(dialogue, &tics);
  EXPECT_EQ(journal, QStringLiteral("Authentification réussie\nNombre emails dans la boite : 3\nLes paramètres POP sont "
                                    "bien configurés"));
  // At least one tick shows that the window kept handling events while the network exchange was
  // under way.
  EXPECT_GT(tics, 0);
  EXPECT_TRUE(Controle<QPlainTextEdit>(dialogue, "Text1")->isVisible());
  // The log is visible on screen, so it must not echo the password used to log in.
  EXPECT_FALSE(journal.contains(QString::fromLatin1(PairPop3::kMotDePasse)));
  // A click on the log hides it.
  QTest::mouseClick(Controle<QPlainTextEdit>(dialogue, "Text1")->viewport(), Qt::LeftButton);
  EXPECT_FALSE(Controle<QPlainTextEdit>(dialogue, "Text1")->isVisible());
}

// Two different causes must give two different texts: a server that answers but refuses the
// password, and a port where nothing listens.
TEST_F(PageCompteTest, LesEchecsDuTestPop3DisentLeurCause) {
  PairPop3 pair;
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  // Obtains a port with no listener: the system picks a free one, it is noted, then the listener
  // is closed. A later connection to it is refused at once instead of waiting for a timeout. Other
  // tests below use the same trick.
  QTcpServer ferme;
  ASSERT_TRUE(ferme.listen(QHostAddress::LocalHost));
  const int portFerme = ferme.serverPort();
  ferme.close();
  const struct {
    int port;
    bool tls;
    const char* motDePasse;
    const char* attendu;
  } cas[] = {
      {pair.PortTls(), true, "faux",
       "Echec d'authentification\nVeuillez vérifier votre nom d'utilisateur et votre mot de passe de connexion à votre "
       "serveur POP\n"},
      {portFerme, true, "s3cret", "Connexion au serveur en échec\nVeuillez vérifier l'adresse et le port de votre serveur POP\n"},
  };
  for (const auto& c : cas) {
    Compte(pair, c.port, c.tls, QString::fromLatin1(c.motDePasse));
    // The dialog is dropped between cases so that the next Ouvrir builds a new one from the
    // settings Compte has just written.
    Fenetres::Decharger(NomsParametres::FormParametres::Nom);
    // Deferred deletions normally wait for control to return to an event loop, which a test body
    // does not do. Sending them explicitly destroys the old dialog before a new one is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormParametres* dialogue = Ouvrir(4);
    EXPECT_EQ(Tester(dialogue), QString::fromUtf8(c.attendu)) << c.port;
  }
  // No server: a message, nothing contacted.
  FormParametres* dialogue = Ouvrir(4);
  Taper(Controle<QLineEdit>(dialogue, "POP3"), QString());
  Cliquer(Controle<QLabel>(dialogue, "tester"));
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Vous devez renseigner les paramètres de messagerie"));
}

// Plays a server without encryption and records the bytes it receives, to show that the test gives
// up before sending the user name or the password, and says why.
TEST_F(PageCompteTest, SansTlsNiStlsLeMotDePasseNePartPas) {
  // A listener that greets as POP3 and offers no STLS.
  QTcpServer serveur;
  ASSERT_TRUE(serveur.listen(QHostAddress::LocalHost));
  // Holds what the client sent and nothing of what the server replied, which matters for the
  // checks at the end.
  QByteArray recu;
  QObject::connect(&serveur, &QTcpServer::newConnection, [&] {
    QTcpSocket* client = serveur.nextPendingConnection();
    client->write("+OK pret\r\n");
    QObject::connect(client, &QTcpSocket::readyRead, [client, &recu] {
      const QByteArray lignes = client->readAll();
      recu += lignes;
      // The capability list names USER but not STLS, so the client learns that it could log in but
      // cannot encrypt first. The lone dot ends the multi-line reply; without it the client would
      // go on waiting for more.
      if (lignes.startsWith("CAPA")) client->write("+OK\r\nUSER\r\n.\r\n");
      else if (lignes.startsWith("QUIT")) client->write("+OK\r\n");
      else client->write("-ERR\r\n");
    });
  });
  Principale::Perso.DefinirTexte(QStringLiteral("POP3"), QStringLiteral("127.0.0.1"));
  Principale::Perso.DefinirTexte(QStringLiteral("PorPOP"), QString::number(serveur.serverPort()));
  Principale::Perso.DefinirTexte(QStringLiteral("CodeUtilisateur"), QStringLiteral("jdupont"));
  Principale::Perso.DefinirTexte(QStringLiteral("MotDePasse"), QStringLiteral("s3cret"));
  FormParametres* dialogue = Ouvrir(4);
  // The page already warns about the missing encryption, before any test is run.
  EXPECT_TRUE(Controle<QLabel>(dialogue, "SansSslPop")->isVisible());
  const QString journal = Tester(dialogue);
  EXPECT_TRUE(journal.startsWith(QStringLiteral("Echec d'authentification\n"))) << journal.toStdString();
  EXPECT_TRUE(journal.contains(CompteMessagerie::kSansChiffrement)) << journal.toStdString();
  EXPECT_FALSE(recu.contains("s3cret"));
  // The word USER in the server's own capability reply is not in this buffer, so finding it here
  // would mean the client had begun to log in.
  EXPECT_FALSE(recu.contains("USER"));
}

// What is typed on the page, TLS boxes included, reaches the settings only
// through an apply: closing the dialog, then quitting (which saves the
// settings), keeps what was saved.
TEST_F(PageCompteTest, LesChampsAttendentLApplicationEtLesMiroirsSuivent) {
  Principale::Perso.DefinirTexte(QStringLiteral("POP3"), QStringLiteral("pop.ancien.test"));
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("smtp.ancien.test"));
  Principale::Perso.DefinirTexte(QStringLiteral("PorPOP"), QStringLiteral("110"));
  Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), QStringLiteral("25"));
  // Saved to disk first, so that there is a known earlier state to compare with after the dialog
  // has been closed.
  ASSERT_TRUE(EnregistrerParametres());
  FormParametres* dialogue = Ouvrir(4);
  Taper(Controle<QLineEdit>(dialogue, "POP3"), QStringLiteral("pop.exemple.test"));
  Taper(Controle<QLineEdit>(dialogue, "SMTP"), QString());
  // Ticking the box rewrites the port on the page by the rule tested at the top: the loaded "110"
  // becomes "995".
  Cocher(Controle<QCheckBox>(dialogue, "Pop3SSL"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "PorPOP")->text(), QStringLiteral("995"));
  // Emptied before the box is ticked, to go through the empty-field rule on the real page: ""
  // becomes "465".
  Taper(Controle<QLineEdit>(dialogue, "PorSMTP"), QString());
  Cocher(Controle<QCheckBox>(dialogue, "UseSSL"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "PorSMTP")->text(), QStringLiteral("465"));
  EXPECT_FALSE(Controle<QLabel>(dialogue, "SansSslSmtp")->isVisible());
  Taper(Controle<QLineEdit>(dialogue, "EmailExpediteurPerso"), QStringLiteral("zoe@exemple.test"));
  Taper(Controle<QLineEdit>(dialogue, "EmailExpediteurSoc"), QStringLiteral("contact@exemple.test"));
  // The sender addresses are copied into their mirror boxes as they are typed, without waiting for
  // an apply.
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "MonEmail")->text(), QStringLiteral("zoe@exemple.test"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "EmailSociete")->text(), QStringLiteral("contact@exemple.test"));
  // Reads the stored settings and not the boxes. Called before and after the close, it shows that
  // neither typing nor closing writes anything.
  const auto saisiesGardees = [] {
    EXPECT_EQ(Principale::Texte(QStringLiteral("POP3")), QStringLiteral("pop.ancien.test"));
    EXPECT_EQ(Principale::Texte(QStringLiteral("SMTP")), QStringLiteral("smtp.ancien.test"));
    EXPECT_EQ(Principale::Texte(QStringLiteral("PorPOP")), QStringLiteral("110"));
    EXPECT_EQ(Principale::Texte(QStringLiteral("PorSMTP")), QStringLiteral("25"));
    EXPECT_EQ(Principale::Coche(QStringLiteral("UseSSL")), 0);
    EXPECT_FALSE(Contexte::Parametres().sslPop3);
  };
  saisiesGardees();
  // This button closes the dialog without applying, unlike BoutonDNL2 further down.
  Cliquer(Controle<QWidget>(dialogue, "BoutonDNL1"));
  saisiesGardees();
  ASSERT_TRUE(EnregistrerParametres());
  // Checks the saved text itself, not just the values in memory, since saving at exit is where
  // unapplied typing could slip through.
  EXPECT_TRUE(ParametresDe(Environnement::UserName()).contains(QStringLiteral("SMTP=smtp.ancien.test\r\n")));
  EXPECT_EQ(Principale::Texte(QStringLiteral("MonEmail")), QString());

  // Applied, they are the settings.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A new dialog, loaded again from the old settings: its port is back to "110", which is why
  // ticking the box below gives "995" once more.
  dialogue = Ouvrir(4);
  Taper(Controle<QLineEdit>(dialogue, "POP3"), QStringLiteral("pop.exemple.test"));
  Cocher(Controle<QCheckBox>(dialogue, "Pop3SSL"));
  // The apply button. The port was never typed here, so the "995" stored afterwards shows that a
  // value changed by the box is applied like a typed one.
  Cliquer(Controle<QWidget>(dialogue, "BoutonDNL2"));
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Modifications enregistrées"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("POP3")), QStringLiteral("pop.exemple.test"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("PorPOP")), QStringLiteral("995"));
  EXPECT_TRUE(Contexte::Parametres().sslPop3);
}

// A box refused at apply names itself; nothing of the dialog is applied, and
// the settings saved at exit are those saved before.
TEST_F(PageCompteTest, UnPortOuUnCertificatFautifEstRefuseALApplication) {
  Principale::Perso.DefinirTexte(QStringLiteral("POP3"), QStringLiteral("pop.exemple.test"));
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("smtp.exemple.test"));
  Principale::Perso.DefinirTexte(QStringLiteral("PorPOP"), QStringLiteral("110"));
  Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), QStringLiteral("25"));
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  ASSERT_TRUE(EnregistrerParametres());
  // The saved settings as they were before any refusal; each case must leave them identical.
  const QString ligne = ParametresDe(Environnement::UserName());
  // An existing folder that serves twice: as the parent of a file that does not exist, and as a
  // path that exists but is no certificate file.
  const QString dossier = Dossier(QStringLiteral("autorites"));
  const struct {
    const char* boite;
    QString saisie;
    QString attendu;  // the start of the message
  } cas[] = {
      {"SMTP", QString(), QStringLiteral("Vous devez configurer le serveur SMTP.")},
      {"PorPOP", QStringLiteral("abc"), QStringLiteral("Port des e-mails entrants (POP3) : « abc » n'est pas un port valable. Indiquez un nombre entre 1 et 65535.")},
      {"PorSMTP", QStringLiteral("99999"), QStringLiteral("Port des e-mails sortants (SMTP) : « 99999 »")},
      {"PorSMTP", QStringLiteral("0"), QStringLiteral("Port des e-mails sortants (SMTP) : « 0 »")},
      {"PorSMTP", QStringLiteral("25x"), QStringLiteral("Port des e-mails sortants (SMTP) : « 25x »")},
      {"PorPOP", QString(), QStringLiteral("Port des e-mails entrants (POP3) : la case est vide.")},
      {"AutoritesMail", dossier + QStringLiteral("/absent.pem"),
       QStringLiteral("Certificat de l'autorité des serveurs : le fichier « ") + dossier + QStringLiteral("/absent.pem")},
      {"AutoritesMail", dossier, QStringLiteral("Certificat de l'autorité des serveurs : le fichier « ") + dossier},
  };
  // Each case puts one bad value beside a good one, applies, and expects a single message and no
  // change at all in memory or on disk.
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.boite) + " " + c.saisie.toStdString());
    FormParametres* dialogue = Ouvrir(4);
    // A valid change in an unrelated box. If the apply stored boxes one by one until it met the
    // faulty one, this name would get through; it must stay empty.
    Taper(Controle<QLineEdit>(dialogue, "RaisonSociale"), QStringLiteral("ACME"));
    Taper(Controle<QLineEdit>(dialogue, c.boite), c.saisie);
    // Remembers how many messages came before the click, so that the slice below holds just those
    // the click caused. It relies on the questions and the texts growing side by side.
    const int avant = reponses->Questions().size();
    Cliquer(Controle<QWidget>(dialogue, "BoutonDNL2"));
    const QStringList messages = reponses->Textes().mid(avant);
    // Exactly one message: a second would mean the apply went on after the refusal, for instance
    // to announce a success.
    ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
    EXPECT_TRUE(messages.first().startsWith(c.attendu)) << messages.first().toStdString();
    EXPECT_EQ(Principale::Texte(QStringLiteral("RaisonSociale")), QString());
    EXPECT_EQ(Principale::Texte(QStringLiteral("SMTP")), QStringLiteral("smtp.exemple.test"));
    EXPECT_EQ(Principale::Texte(QStringLiteral("PorPOP")), QStringLiteral("110"));
    EXPECT_EQ(Principale::Texte(QStringLiteral("PorSMTP")), QStringLiteral("25"));
    EXPECT_EQ(Principale::Texte(QStringLiteral("AutoritesMail")), QString());
    // Quitting saves what was saved.
    ASSERT_TRUE(EnregistrerParametres());
    EXPECT_EQ(ParametresDe(Environnement::UserName()), ligne);
    // Throws the refused text away with the dialog. Otherwise the bad value would still be in its
    // box and the next case would fail for two reasons.
    Fenetres::Decharger(NomsParametres::FormParametres::Nom);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The bounds themselves pass.
  FormParametres* dialogue = Ouvrir(4);
  // 1 and 65535 are the ends of the accepted range, next to the "0" and "99999" refused above.
  Taper(Controle<QLineEdit>(dialogue, "PorPOP"), QStringLiteral("1"));
  Taper(Controle<QLineEdit>(dialogue, "PorSMTP"), QStringLiteral("65535"));
  Cliquer(Controle<QWidget>(dialogue, "BoutonDNL2"));
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Modifications enregistrées"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("PorSMTP")), QStringLiteral("65535"));
}

// A CA of its own, made here, that vouches for no server of the test.
QString AutreAutorite(const QString& dossier) {
  const QString certificat = dossier + QStringLiteral("/autre-ca.pem");
  QProcess openssl;
  // Creates a self-signed certificate and its key in one call. The -nodes option leaves the key
  // without a passphrase, so openssl does not stop to ask for one.
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-keyout"), dossier + QStringLiteral("/autre-cle.pem"), QStringLiteral("-out"),
                 certificat, QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=Autorite Autre")});
  // An empty path stands for failure, whether openssl could not start, took more than 20 seconds
  // or returned an error. The caller must check it before using the path.
  if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0) return QString();
  return certificat;
}

// The CA file typed on the page is the one the test uses, before any apply,
// over TLS and STARTTLS alike; a server that file does not vouch for is said
// as a certificate failure, not as an address or port to check.
TEST_F(PageCompteTest, LeTestPrendLeCertificatTapeEtDitUnCertificatNonReconnu) {
  PairPop3 pair;
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  const QString autre = AutreAutorite(Dossier(QStringLiteral("ca")));
  ASSERT_FALSE(autre.isEmpty());
  // The same account is reached in two ways: the TLS port with the box on, and the plain port with
  // it off, where the connection is upgraded by STARTTLS.
  for (const auto& [port, tls] : {std::pair{pair.PortTls(), true}, std::pair{pair.Port(), false}}) {
    SCOPED_TRACE(port);
    Compte(pair, port, tls, QString::fromLatin1(PairPop3::kMotDePasse));
    // Compte has just set the right authority; it is removed so that success can come only from
    // the path typed on the page.
    ReglagesReception::Courants().fichierAutorites.clear();
    Fenetres::Decharger(NomsParametres::FormParametres::Nom);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormParametres* dialogue = Ouvrir(4);
    Taper(Controle<QLineEdit>(dialogue, "AutoritesMail"), pair.Certificat());
    const QString reussi = Tester(dialogue);
    EXPECT_TRUE(reussi.startsWith(QStringLiteral("Authentification réussie"))) << reussi.toStdString();
    // Typed in the same dialog, without reopening it: the second test must take the new file and
    // not reuse the authority of the first.
    Taper(Controle<QLineEdit>(dialogue, "AutoritesMail"), autre);
    const QString refuse = Tester(dialogue);
    EXPECT_TRUE(refuse.startsWith(QStringLiteral("Le certificat du serveur n'est pas reconnu : "))) << refuse.toStdString();
    EXPECT_FALSE(refuse.contains(QStringLiteral("Veuillez vérifier l'adresse"))) << refuse.toStdString();
    // Two tests have run and the stored setting is still empty: testing a certificate does not
    // apply it.
    EXPECT_EQ(Principale::Texte(QStringLiteral("AutoritesMail")), QString());
  }
}

// The port rule also holds when the page loads. Stored settings that pair TLS with "110" are shown
// as "995" without any click on the box.
TEST_F(PageCompteTest, UnPop3SslChargeAvec110Donne995) {
  Contexte::Parametres().sslPop3 = true;
  Principale::Perso.DefinirTexte(QStringLiteral("PorPOP"), QStringLiteral("110"));
  Principale::Perso.DefinirTexte(QStringLiteral("POP3"), QStringLiteral("pop.exemple.test"));
  FormParametres* dialogue = Ouvrir(4);
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "PorPOP")->text(), QStringLiteral("995"));
  // The assistant's panel stays hidden when a POP3 server is already set; the assistant tests
  // below start without one and find it open.
  EXPECT_FALSE(Controle<QWidget>(dialogue, "Frame1")->isVisible());
}

TEST_F(PageCompteTest, LeFichierDuTunnelSOuvreSeulementSIlExiste) {
  auto lanceur = std::make_shared<LanceurTest>();
  DefinirLanceur(lanceur);
  Principale::CheminInitial = Dossier(QStringLiteral("installation"));
  FormParametres* dialogue = Ouvrir(4);
  Cliquer(Controle<QLabel>(dialogue, "Image12"));
  // The folder holds no tunnel file yet, so the click must not ask for anything to be opened.
  EXPECT_TRUE(lanceur->documents.isEmpty());
  QDir().mkpath(Principale::CheminInitial + QStringLiteral("/stunnel"));
  QFile conf(Principale::CheminInitial + QStringLiteral("/stunnel/stunnel.conf"));
  ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
  conf.write("[pop3s]\r\nconnect = pop.exemple.test:995\r\n");
  // Closed before the click, so the file is complete on disk when the page looks for it.
  conf.close();
  Cliquer(Controle<QLabel>(dialogue, "Image12"));
  EXPECT_EQ(lanceur->documents, QStringList{conf.fileName()});
  DefinirLanceur(nullptr);
}

// Runs the assistant against local servers. Host names and ports go through the two hooks, so the
// page shows the usual names and numbers while the connections stay on the machine.
TEST_F(PageCompteTest, LAssistantTrouveLesServeursSansEnvoyerDeMotDePasse) {
  PairPop3 pair;
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  // An SMTP that greets and offers STARTTLS on the submission port.
  QTcpServer soumission;
  ASSERT_TRUE(soumission.listen(QHostAddress::LocalHost));
  QByteArray recuSmtp;
  QObject::connect(&soumission, &QTcpServer::newConnection, [&] {
    QTcpSocket* client = soumission.nextPendingConnection();
    client->write("220 smtp.exemple.test ESMTP\r\n");
    QObject::connect(client, &QTcpSocket::readyRead, [client, &recuSmtp] {
      const QByteArray lignes = client->readAll();
      recuSmtp += lignes;
      // In an SMTP reply a dash after the code announces another line and a space marks the last
      // one, so "250 SIZE" is what tells the client the list is over.
      if (lignes.startsWith("EHLO")) client->write("250-smtp.exemple.test\r\n250-STARTTLS\r\n250 SIZE 1000\r\n");
      else client->write("221 bye\r\n");
    });
  });
  QTcpServer ferme;
  ASSERT_TRUE(ferme.listen(QHostAddress::LocalHost));
  const int portFerme = ferme.serverPort();
  ferme.close();
  const int portPop = pair.PortTls();
  const int portSoumission = soumission.serverPort();
  AssistantMessagerie::Reseau::Courant().resoudre = [](const QString& hote) {
    return hote.endsWith(QStringLiteral(".exemple.test")) ? QStringLiteral("127.0.0.1") : QStringLiteral("192.0.2.1");
  };
  // 995 leads to dovecot and 587 to the submission listener; any other port is refused. The first
  // SMTP guess, 465, therefore fails, and the search must go on to 587.
  AssistantMessagerie::Reseau::Courant().port = [=](int port) {
    return port == 995 ? portPop : port == 587 ? portSoumission : portFerme;
  };
  AssistantMessagerie::Reseau::Courant().delaiMs = 2000;
  // The personal address, with its capitals, pre-fills the assistant's box; it is put in lower
  // case once the search runs, not when the page loads.
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("Zoe@Exemple.TEST"));
  Principale::Public.DefinirTexte(QStringLiteral("EmailSociete"), QStringLiteral("contact@exemple.test"));
  FormParametres* dialogue = Ouvrir(4);
  auto* panneau = Controle<QWidget>(dialogue, "Frame1");
  ASSERT_TRUE(panneau->isVisible());
  auto* precEmail = Controle<QLineEdit>(dialogue, "PrecEmail");
  EXPECT_EQ(precEmail->text(), QStringLiteral("Zoe@Exemple.TEST"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "PrecPass")->echoMode(), QLineEdit::Password);
  // An empty address: the message, the panel stays.
  precEmail->clear();
  Cliquer(Controle<QLabel>(dialogue, "TestEmail4"));
  EXPECT_EQ(reponses->Textes().last(), AssistantMessagerie::kAdresseRequise);
  EXPECT_TRUE(panneau->isVisible());
  Taper(precEmail, QStringLiteral("Zoe@Exemple.TEST"));
  Taper(Controle<QLineEdit>(dialogue, "PrecPass"), QStringLiteral("s3cret"));
  Cliquer(Controle<QLabel>(dialogue, "TestEmail4"));
  // No wait is needed after the click: it returns when the probes are finished, so the results can
  // be read at once.
  EXPECT_EQ(precEmail->text(), QStringLiteral("zoe@exemple.test"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "POP3")->text(), QStringLiteral("pop.exemple.test"));
  // The box shows the standard number and not the local port the map put behind it.
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "PorPOP")->text(), QStringLiteral("995"));
  EXPECT_TRUE(Controle<QCheckBox>(dialogue, "Pop3SSL")->isChecked());
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "SMTP")->text(), QStringLiteral("smtp.exemple.test"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "PorSMTP")->text(), QStringLiteral("587"));
  // Ticked although 587 begins in clear: the box stands for encryption of either kind.
  EXPECT_TRUE(Controle<QCheckBox>(dialogue, "UseSSL")->isChecked());
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "CodeUtilisateur")->text(), QStringLiteral("zoe@exemple.test"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "MonEmail")->text(), QStringLiteral("zoe@exemple.test"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "MotDePasse")->text(), QStringLiteral("s3cret"));
  // The company sender already held an address: kept.
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "EmailExpediteurSoc")->text(), QStringLiteral("contact@exemple.test"));
  EXPECT_FALSE(panneau->isVisible());
  // No probe logged in nor sent the password.
  EXPECT_FALSE(recuSmtp.contains("AUTH"));
  EXPECT_FALSE(recuSmtp.contains("s3cret"));
  // Dovecot's own count confirms it from the server side: finding the server took no login.
  EXPECT_EQ(pair.Compter(0).logins, 0);
}

// When no candidate answers, the assistant still fills in the identity from the address, leaves
// the server boxes as they were and closes its panel.
TEST_F(PageCompteTest, SansServeurJoignableLIdentiteEstRempliePourAutant) {
  QTcpServer ferme;
  ASSERT_TRUE(ferme.listen(QHostAddress::LocalHost));
  const int portFerme = ferme.serverPort();
  ferme.close();
  AssistantMessagerie::Reseau::Courant().resoudre = [](const QString&) { return QStringLiteral("127.0.0.1"); };
  // Every port is mapped to one with no listener, so each probe is refused at once and the test
  // stays quick.
  AssistantMessagerie::Reseau::Courant().port = [=](int) { return portFerme; };
  FormParametres* dialogue = Ouvrir(4);
  Taper(Controle<QLineEdit>(dialogue, "PrecEmail"), QStringLiteral("jean@nulle-part.test"));
  // An old password is put in the box to show that it gets replaced, even by nothing.
  Controle<QLineEdit>(dialogue, "MotDePasse")->setText(QStringLiteral("ancien"));
  Cliquer(Controle<QLabel>(dialogue, "TestEmail4"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "POP3")->text(), QString());
  // Still the clear-text port: no SMTP server was found to change it.
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "PorSMTP")->text(), QStringLiteral("25"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "MonEmail")->text(), QStringLiteral("jean@nulle-part.test"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "EmailExpediteurPerso")->text(), QStringLiteral("jean@nulle-part.test"));
  // An empty password box empties the password.
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "MotDePasse")->text(), QString());
  EXPECT_FALSE(Controle<QWidget>(dialogue, "Frame1")->isVisible());
}

// A server that accepts and never greets, then one that sends its greeting a
// byte at a time without ever ending the line: each costs one limit, the
// assistant goes on to the next candidate, and the window keeps running.
TEST_F(PageCompteTest, UnServeurMuetOuTraineurCouteUneSeuleLimite) {
  QTcpServer muet;
  ASSERT_TRUE(muet.listen(QHostAddress::LocalHost));
  int connexionsMuet = 0;
  // Keeps the sockets reachable and open. Nothing is written to those of the silent server, so the
  // client's time limit is what ends that probe.
  QList<QTcpSocket*> gardes;
  QObject::connect(&muet, &QTcpServer::newConnection, [&] {
    ++connexionsMuet;
    gardes << muet.nextPendingConnection();
  });
  // Stops dribbling after 200 bytes, long after one limit.
  QTcpServer traineur;
  ASSERT_TRUE(traineur.listen(QHostAddress::LocalHost));
  int connexionsTraineur = 0;
  // -1 means the client has not left yet. It takes the number of bytes sent at the first
  // disconnection and is not changed by a later one.
  int octetsAvantCoupure = -1;
  QTimer goutte;
  QTcpSocket* lent = nullptr;
  int octets = 0;
  QObject::connect(&traineur, &QTcpServer::newConnection, [&] {
    ++connexionsTraineur;
    lent = traineur.nextPendingConnection();
    QObject::connect(lent, &QTcpSocket::disconnected, [&] {
      if (octetsAvantCoupure < 0) octetsAvantCoupure = octets;
    });
    // One byte every 25 ms makes about 40 bytes within the 1000 ms limit set below, while 200
    // bytes would take about 5 seconds. A limit that started again at each byte would let the
    // server reach 200.
    goutte.start(25);
  });
  QObject::connect(&goutte, &QTimer::timeout, [&] {
    // Stops the dribble at its ceiling, and also guards against a tick with no client connected.
    if (!lent || octets >= 200) return goutte.stop();
    lent->write("+");
    ++octets;
  });
  // The good server is on another loopback address, on the trailing one's port.
  QTcpServer bon;
  // The port map sees a number and not a host, so the two servers must share a port and differ by
  // address. That is why this one binds the trailing server's port on 127.0.0.2.
  ASSERT_TRUE(bon.listen(QHostAddress(QStringLiteral("127.0.0.2")), traineur.serverPort()))
      << bon.errorString().toStdString();
  QObject::connect(&bon, &QTcpServer::newConnection, [&] {
    QTcpSocket* client = bon.nextPendingConnection();
    client->write("+OK pret\r\n");
    gardes << client;
  });
  QTcpServer ferme;
  ASSERT_TRUE(ferme.listen(QHostAddress::LocalHost));
  const int portFerme = ferme.serverPort();
  ferme.close();
  const int portMuet = muet.serverPort();
  const int portTraineur = traineur.serverPort();
  // pop.d: 995 silent, 110 trailing; mail.d: 995 refused, 110 answers.
  AssistantMessagerie::Reseau::Courant().resoudre = [](const QString& hote) {
    return hote.startsWith(QStringLiteral("mail.")) ? QStringLiteral("127.0.0.2") : QStringLiteral("127.0.0.1");
  };
  AssistantMessagerie::Reseau::Courant().port = [=](int port) {
    return port == 995 ? portMuet : port == 110 ? portTraineur : portFerme;
  };
  AssistantMessagerie::Reseau::Courant().delaiMs = 1000;
  FormParametres* dialogue = Ouvrir(4);
  Taper(Controle<QLineEdit>(dialogue, "PrecEmail"), QStringLiteral("zoe@lent.test"));
  int tics = 0;
  QTimer minuterie;
  // The click below returns after the whole search, so ticks counted during it show that the
  // window still handled events while waiting on both slow servers.
  QObject::connect(&minuterie, &QTimer::timeout, [&tics] { ++tics; });
  minuterie.start(10);
  Cliquer(Controle<QLabel>(dialogue, "TestEmail4"));
  minuterie.stop();
  // The third host and port pair tried to the end of its wait is not the winner either; the
  // fourth, "mail." on 110, is, and since that port is clear text the box stays off.
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "POP3")->text(), QStringLiteral("mail.lent.test"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "PorPOP")->text(), QStringLiteral("110"));
  EXPECT_FALSE(Controle<QCheckBox>(dialogue, "Pop3SSL")->isChecked());
  EXPECT_EQ(connexionsMuet, 1);
  EXPECT_EQ(connexionsTraineur, 1);
  // The trailing server was left before it stopped on its own.
  QTest::qWait(50);
  // Zero or more proves that the client did leave, and fewer than 200 that it left while bytes
  // were still coming.
  EXPECT_GE(octetsAvantCoupure, 0);
  EXPECT_LT(octetsAvantCoupure, 200);
  EXPECT_GT(tics, 0);
}

// The status line says the search is under way, then is cleared, whether the
// address is missing or the probes run.
TEST_F(PageCompteTest, LaLigneDEtatAnnonceLaRecherchePuisSEfface) {
  // Puts a recording window in the place of the status line; it must be registered and loaded
  // before the search so that the messages reach it.
  Fenetres::Enregistrer(Ecrans::FormBasDePage::Nom, [] { return new TemoinBasDePage; });
  auto* bas = static_cast<TemoinBasDePage*>(Fenetres::Charger(Ecrans::FormBasDePage::Nom));
  QTcpServer ferme;
  ASSERT_TRUE(ferme.listen(QHostAddress::LocalHost));
  const int portFerme = ferme.serverPort();
  ferme.close();
  AssistantMessagerie::Reseau::Courant().resoudre = [](const QString&) { return QStringLiteral("127.0.0.1"); };
  AssistantMessagerie::Reseau::Courant().port = [=](int) { return portFerme; };
  FormParametres* dialogue = Ouvrir(4);
  // The empty address comes first because it leaves the panel open for the next pass; a finished
  // search closes it. The second address has accents and an apostrophe in its domain, so the
  // probes also run with unusual host names.
  for (const QString& adresse : {QString(), QStringLiteral("zoé@l'œuvre.test")}) {
    bas->infos.clear();
    Controle<QLineEdit>(dialogue, "PrecEmail")->setText(adresse);
    Cliquer(Controle<QLabel>(dialogue, "TestEmail4"));
    // The whole list is compared: the announcement once, then the clearing, with nothing between
    // or after.
    EXPECT_EQ(bas->infos, (QStringList{AssistantMessagerie::kRecherche, QString()})) << adresse.toStdString();
  }
  Fenetres::Decharger(Ecrans::FormBasDePage::Nom);
}

}  // namespace
