// The SMTP channel against a real peer (aiosmtpd on 127.0.0.1): what the
// peer's envelope log and the delivered message say.

#include "EnvoiTest.h"
#include "core/Fenetres.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "mail/ModEmails.h"
#include "mail/ReglagesEnvoi.h"
#include "platform/Environnement.h"
#include "platform/courrier/ClientSmtp.h"
#include "settings/FormParametres.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTimer>

namespace {

// Sends mail over real sockets to a local PairSmtp and compares what the peer recorded with what
// was asked. Usually a test starts a peer, requires Pret() so that a peer that failed to start is
// not taken for a failed send, points the settings at it with Compte, sends, then reads
// Enveloppes(), Message(i) or Brut(i) beside the statuses and logs. This fixture adds nothing to
// EnvoiTest but is the base of two others: TunnelTest writes a stunnel configuration, and
// LivraisonTest keeps one clear peer for the tests of message content.
class EvoyerSmtpTest : public EnvoiTest {};

// A port of 127.0.0.1 on which nothing listens any more.
QString PortFerme() {
  // The system picks a free port for the listener, which closes when the function returns;
  // connecting to that port is then refused. An empty result means that no port could be had,
  // which callers check first.
  QTcpServer reserve;
  if (!reserve.listen(QHostAddress::LocalHost)) return QString();
  return QString::number(reserve.serverPort());
}

QStringList Liste(const QJsonValue& valeur) {
  QStringList liste;
  for (const QJsonValue& v : valeur.toArray()) liste << v.toString();
  return liste;
}

// Gives the first part whose type is exactly the one asked, or an empty object, which callers test
// with isEmpty().
QJsonObject Partie(const QJsonObject& message, const QString& type) {
  for (const QJsonValue& p : message[QStringLiteral("parties")].toArray())
    if (p.toObject()[QStringLiteral("type")].toString() == type) return p.toObject();
  return {};
}

// A header may occur several times, so the peer keeps an array of values under each name; the
// first is taken. The tests ask for names in lower case.
QString Entete(const QJsonObject& message, const char* nom) {
  return message[QStringLiteral("entetes")].toObject()[QString::fromLatin1(nom)].toArray().first().toString();
}

bool AEntete(const QJsonObject& message, const char* nom) {
  return message[QStringLiteral("entetes")].toObject().contains(QString::fromLatin1(nom));
}

TEST_F(EvoyerSmtpTest, StartTlsAvecAuthentificationLivreSansEnteteBcc) {
  PairSmtp pair(PairSmtp::Mode::StartTls, Dossier(QStringLiteral("pair")), QStringLiteral("alice:secret"));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  // Not ticked: STARTTLS is taken because the server offers it.
  Compte(pair, false);
  ASSERT_TRUE(EnvoyerEmail(QStringLiteral("Moi <moi@x.test>"), QStringLiteral("Jean Dupont <jean@y.test>"),
                           QStringLiteral("c@z.test"), QStringLiteral("cache@w.test"), QStringLiteral("Réunion à 14h"),
                           QString(), QStringLiteral("<html><body>Été</body></html>"), QString()));
  const auto enveloppes = pair.Enveloppes();
  ASSERT_EQ(enveloppes.size(), 1);
  EXPECT_TRUE(enveloppes[0][QStringLiteral("tls")].toBool());
  EXPECT_EQ(enveloppes[0][QStringLiteral("auth")].toString(), QStringLiteral("alice"));
  EXPECT_EQ(enveloppes[0][QStringLiteral("mail_from")].toString(), QStringLiteral("moi@x.test"));
  // The envelope lists the To, Cc and Bcc addresses in that order, without display names. The
  // hidden recipient must be here to get the message, yet appear nowhere in the message itself,
  // which the raw bytes below confirm.
  EXPECT_EQ(Liste(enveloppes[0][QStringLiteral("rcpt_tos")]),
            (QStringList{QStringLiteral("jean@y.test"), QStringLiteral("c@z.test"), QStringLiteral("cache@w.test")}));
  const QJsonObject message = pair.Message(0);
  EXPECT_FALSE(AEntete(message, "bcc"));
  EXPECT_FALSE(pair.Brut(0).contains("cache@w.test"));
  EXPECT_EQ(Entete(message, "subject"), QStringLiteral("Réunion à 14h"));
  EXPECT_TRUE(Entete(message, "to").contains(QStringLiteral("jean@y.test")));
  EXPECT_TRUE(AEntete(message, "message-id"));
  EXPECT_TRUE(AEntete(message, "date"));
  EXPECT_EQ(Entete(message, "mime-version"), QStringLiteral("1.0"));
  const QJsonObject html = Partie(message, QStringLiteral("text/html"));
  EXPECT_EQ(html[QStringLiteral("charset")].toString().toLower(), QStringLiteral("utf-8"));
  EXPECT_TRUE(html[QStringLiteral("texte")].toString().contains(QStringLiteral("Été")));
  EXPECT_EQ(Statuts().last(), QStringLiteral("Envoi message terminé"));
  // No password in any log.
  EXPECT_FALSE(Journaux().contains(QStringLiteral("secret")));
}

TEST_F(EvoyerSmtpTest, SurLePortDeSoumissionLaCaseTlsExigeStartTls) {
  // Port 587: TLS from the start cannot work there, STARTTLS is required.
  {
    // Both peers of this test ask for port 587, so the first lives in its own block and is
    // destroyed before the second starts.
    PairSmtp pair(PairSmtp::Mode::StartTls, Dossier(QStringLiteral("pair")), QStringLiteral("alice:secret"), 587);
    ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
    Compte(pair, true);
    EXPECT_TRUE(Envoyer(QStringLiteral("jean@y.test")));
    ASSERT_EQ(pair.Enveloppes().size(), 1);
    EXPECT_TRUE(pair.Enveloppes()[0][QStringLiteral("tls")].toBool());
    EXPECT_EQ(pair.Enveloppes()[0][QStringLiteral("auth")].toString(), QStringLiteral("alice"));
  }
  // A server there that offers no STARTTLS is not used in clear.
  PairSmtp clair(PairSmtp::Mode::Clair, Dossier(QStringLiteral("clair")), QString(), 587);
  ASSERT_TRUE(clair.Pret()) << clair.Erreur().toStdString();
  // Login is switched off so that it cannot be the cause of the failure: what stops the send is
  // the missing STARTTLS, and the peer must have received no envelope.
  Compte(clair, true, QStringLiteral("0"));
  EXPECT_FALSE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_TRUE(clair.Enveloppes().isEmpty());
  EXPECT_TRUE(Statuts().contains(QStringLiteral("Echec de connexion SMTP.")));
}

TEST_F(EvoyerSmtpTest, TlsDesLeDebutEtClairSansAuthentification) {
  {
    PairSmtp pair(PairSmtp::Mode::Smtps, Dossier(QStringLiteral("smtps")), QStringLiteral("alice:secret"));
    ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
    Compte(pair, true);
    EXPECT_TRUE(Envoyer(QStringLiteral("jean@y.test")));
    ASSERT_EQ(pair.Enveloppes().size(), 1);
    EXPECT_TRUE(pair.Enveloppes()[0][QStringLiteral("tls")].toBool());
    EXPECT_EQ(pair.Enveloppes()[0][QStringLiteral("auth")].toString(), QStringLiteral("alice"));
  }
  PairSmtp clair(PairSmtp::Mode::Clair, Dossier(QStringLiteral("clair")), QStringLiteral("alice:secret"));
  ASSERT_TRUE(clair.Pret()) << clair.Erreur().toStdString();
  // This peer knows a login too, but with CDOAuth at 0 none is attempted: the envelope's auth
  // field is null. The box for TLS is not ticked either, so the message passes in clear.
  Compte(clair, false, QStringLiteral("0"));
  EXPECT_TRUE(Envoyer(QStringLiteral("jean@y.test")));
  ASSERT_EQ(clair.Enveloppes().size(), 1);
  EXPECT_TRUE(clair.Enveloppes()[0][QStringLiteral("auth")].isNull());
  EXPECT_FALSE(clair.Enveloppes()[0][QStringLiteral("tls")].toBool());
}

TEST_F(EvoyerSmtpTest, UnCertificatInconnuEstRefuse) {
  PairSmtp pair(PairSmtp::Mode::Smtps, Dossier(QStringLiteral("pair")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  // Without login, the certificate is the one obstacle left: the same kind of peer accepts the
  // message in the test above, where the authority file is in place.
  Compte(pair, true, QStringLiteral("0"));
  ReglagesEnvoi::Courants().fichierAutorites.clear();  // the system store does not know the peer
  EXPECT_FALSE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_TRUE(pair.Enveloppes().isEmpty());
  EXPECT_TRUE(Statuts().contains(QStringLiteral("Echec de connexion SMTP.")));
}

TEST_F(EvoyerSmtpTest, MauvaisMotDePasseEchoueSansLaisserLeMotDePasse) {
  PairSmtp pair(PairSmtp::Mode::StartTls, Dossier(QStringLiteral("pair")), QStringLiteral("alice:secret"));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  // The user name is right and the password wrong, so that the refusal comes from the login step.
  // The odd password is easy to look for in the logs.
  Compte(pair, false, QStringLiteral("1"), QStringLiteral("alice"), QStringLiteral("Mauvais-Pass!"));
  EXPECT_FALSE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_TRUE(pair.Enveloppes().isEmpty());
  EXPECT_TRUE(Statuts().contains(QStringLiteral("Echec de connexion SMTP.")));
  EXPECT_EQ(Statuts().last(), QStringLiteral("L'envoi du message a échoué"));
  const QString journaux = Journaux();
  EXPECT_TRUE(journaux.contains(QStringLiteral("Debug EvoyerSMTP - Echec de connexion SMTP:")));
  EXPECT_TRUE(journaux.contains(QStringLiteral("libcurl 67")));  // login denied
  EXPECT_FALSE(journaux.contains(QStringLiteral("Mauvais-Pass!")));
  EXPECT_FALSE(journaux.contains(QString::fromLatin1(QByteArray("\0alice\0Mauvais-Pass!", 21).toBase64())));
}

TEST_F(EvoyerSmtpTest, UnServeurSansAuthNePassePasLaVerificationDuLogin) {
  PairSmtp pair(PairSmtp::Mode::Clair, Dossier(QStringLiteral("pair")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Courrier::ParametresSmtp p;
  p.hote = QStringLiteral("127.0.0.1");
  p.port = pair.PortTexte();
  p.authentifier = true;
  p.utilisateur = QStringLiteral("alice");
  p.motDePasse = QStringLiteral("secret");
  EXPECT_TRUE(Courrier::VerifierConnexion(p).ok);
  // The two checks differ on purpose. VerifierConnexion succeeds although authentifier is set,
  // since it does not need the login; VerifierLogin fails on a server that offers none.
  // authOfferte lets the caller tell this case from a wrong password.
  const Courrier::ResultatSmtp login = Courrier::VerifierLogin(p);
  EXPECT_FALSE(login.ok);
  EXPECT_FALSE(login.authOfferte);
}

TEST_F(EvoyerSmtpTest, UnServeurMuetEchoueDansLeDelaiSansFigerLaFenetre) {
  PairSmtp pair(PairSmtp::Mode::Muet, Dossier(QStringLiteral("pair")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Compte(pair, false, QStringLiteral("0"));
  QElapsedTimer depuis;
  qint64 precedent = 0, plusLongueAttente = 0;
  int battements = 0;
  QTimer sonde;
  sonde.setInterval(10);
  // Runs from the event loop every 10 ms if the loop is free. The gap between two beats shows how
  // long the window would have been frozen; depuis is started before the timer so that the first
  // gap is measured from the same origin.
  QObject::connect(&sonde, &QTimer::timeout, [&] {
    const qint64 maintenant = depuis.elapsed();
    plusLongueAttente = std::max(plusLongueAttente, maintenant - precedent);
    precedent = maintenant;
    ++battements;
  });
  depuis.start();
  sonde.start();
  EXPECT_FALSE(Envoyer(QStringLiteral("jean@y.test")));
  const qint64 duree = depuis.elapsed();
  EXPECT_LT(duree, 10000);
  // The lower bound proves that the send really waited for the silent peer instead of failing at
  // once; the upper bound proves that the wait ends.
  EXPECT_GE(duree, 1500);
  // The window's timer kept running all along the wait.
  EXPECT_GT(battements, int(duree / 10 / 4));
  std::printf("Sonde : %d battements, plus longue attente %lld ms sur %lld ms\n", battements,
              static_cast<long long>(plusLongueAttente), static_cast<long long>(duree));
  EXPECT_TRUE(Statuts().contains(QStringLiteral("Echec de connexion SMTP.")));
}

TEST_F(EvoyerSmtpTest, UnDeuxiemeEnvoiPendantLAttenteEstRefuse) {
  PairSmtp pair(PairSmtp::Mode::Muet, Dossier(QStringLiteral("pair")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Compte(pair, false, QStringLiteral("0"));
  // Stays empty if the timer never fired, which is not the same as a refused send. The nested call
  // runs inside the first one's wait, because that wait lets events through; it must come back
  // false at once, with its recipient named in the log.
  std::optional<bool> second;
  QTimer::singleShot(200, [&] { second = Envoyer(QStringLiteral("paul@y.test")); });
  EXPECT_FALSE(Envoyer(QStringLiteral("jean@y.test")));
  ASSERT_TRUE(second.has_value());
  EXPECT_FALSE(*second);
  EXPECT_TRUE(Journaux().contains(QStringLiteral("Un envoi est déjà en cours : paul@y.test")));
}

TEST_F(EvoyerSmtpTest, UnPortFermeEchoueALaConnexion) {
  const QString port = PortFerme();
  ASSERT_FALSE(port.isEmpty());
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("localhost"));
  Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), port);
  Principale::Perso.DefinirTexte(QStringLiteral("CDOAuth"), QStringLiteral("0"));
  EXPECT_FALSE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_TRUE(Statuts().contains(QStringLiteral("Echec de connexion SMTP.")));
}

TEST_F(EvoyerSmtpTest, DesReglagesQuiNeSontPasDesNombresEchouentSansReseau) {
  // One value is unusable in each of the first two pairs: a port in letters, then "oui" for the
  // login. The third has an empty port. All stop at the reading of the parameters, as the log line
  // shows.
  for (const auto& [port, auth] : {std::pair{"vingt-cinq", "1"}, std::pair{"25", "oui"}, std::pair{"", "0"}}) {
    Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("localhost"));
    Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), QString::fromLatin1(port));
    Principale::Perso.DefinirTexte(QStringLiteral("CDOAuth"), QString::fromLatin1(auth));
    EXPECT_FALSE(Envoyer(QStringLiteral("jean@y.test"))) << port << auth;
  }
  EXPECT_TRUE(Journaux().contains(QStringLiteral("Debug EvoyerSMTP - Paramètres SMTP:")));
}

// The settings name a local port as the SMTP server, and stunnel.conf tells which server stands
// behind it. No tunnel is started here, so a send can succeed only if the real server is found in
// the file.
class TunnelTest : public EvoyerSmtpTest {
 protected:
  // A database is needed because the server found is saved. TypeEnvoi is set after the load so
  // that the loaded settings do not choose the channel.
  void SetUp() override {
    EvoyerSmtpTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    ChargerParametres();
    Principale::CheminInitial = Dossier(QStringLiteral("installation"));
    Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  }
  // Replaces the whole file on each call. It is closed when the function returns, so the text is
  // on disk before the send reads it.
  void Configurer(const QString& texte) {
    QDir().mkpath(Principale::CheminInitial + QStringLiteral("/stunnel"));
    QFile f(Principale::CheminInitial + QStringLiteral("/stunnel/stunnel.conf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texte.toUtf8());
  }
  // Compte must come first: it points the settings at the peer, and the two lines after it put the
  // local port in place of the peer's own.
  void Tunnel(const PairSmtp& pair, const QString& portLocal) {
    Compte(pair, false, QStringLiteral("0"));
    Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("127.0.0.1"));
    Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), portLocal);
  }
};

TEST_F(TunnelTest, LeServeurReelDuTunnelRemplaceLeTunnel) {
  PairSmtp pair(PairSmtp::Mode::Smtps, Dossier(QStringLiteral("pair")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Configurer(QStringLiteral("[smtp]\r\nclient = yes\r\naccept = 127.0.0.1 : 2525\r\nconnect = localhost:") +
             pair.PortTexte() + QStringLiteral("\r\n"));
  Tunnel(pair, QStringLiteral("2525"));
  EXPECT_TRUE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_EQ(pair.Enveloppes().size(), 1);
  EXPECT_EQ(Principale::Texte(QStringLiteral("SMTP")), QStringLiteral("localhost"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("PorSMTP")), pair.PortTexte());
  EXPECT_EQ(Principale::Coche(QStringLiteral("UseSSL")), 1);
  // Saved: a fresh load reads the real server.
  Principale::Perso.Reinitialiser();
  ChargerParametres();
  EXPECT_EQ(Principale::Texte(QStringLiteral("SMTP")), QStringLiteral("localhost"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("PorSMTP")), pair.PortTexte());
  EXPECT_EQ(Principale::Coche(QStringLiteral("UseSSL")), 1);
  // The tunnel is no longer needed.
  QFile::remove(Principale::CheminInitial + QStringLiteral("/stunnel/stunnel.conf"));
  // The reload may have changed the channel, so it is chosen again. The configuration file is gone
  // by now: this send works only because the saved settings lead straight to the peer.
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  EXPECT_TRUE(Envoyer(QStringLiteral("paul@y.test")));
  EXPECT_EQ(pair.Enveloppes().size(), 2);
}

// 25 and 2525 differ as numbers, but the text 25 is found in "accept=2525", so the line matches
// and its connect server is used. The accept line also needs neither an address nor blanks.
TEST_F(TunnelTest, LePortEstCompareCommeUnTexte) {
  PairSmtp pair(PairSmtp::Mode::Smtps, Dossier(QStringLiteral("pair")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Configurer(QStringLiteral("accept=2525\nconnect = localhost:") + pair.PortTexte() + u'\n');
  Tunnel(pair, QStringLiteral("25"));
  EXPECT_TRUE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_EQ(pair.Enveloppes().size(), 1);
}

// The file listens on 1465 while the settings say 2526: no line matches, so the address stays as
// it was and the connection to it fails. The peer is up all the while, and its empty list proves
// that it was not tried.
TEST_F(TunnelTest, SansLigneDuPortLocalLEnvoiEchoueALaConnexion) {
  PairSmtp pair(PairSmtp::Mode::Smtps, Dossier(QStringLiteral("pair")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Configurer(QStringLiteral("accept = 127.0.0.1:1465\nconnect = localhost:") + pair.PortTexte() + u'\n');
  Tunnel(pair, QStringLiteral("2526"));
  EXPECT_FALSE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_TRUE(Statuts().contains(QStringLiteral("Echec de connexion SMTP.")));
  EXPECT_EQ(Principale::Texte(QStringLiteral("SMTP")), QStringLiteral("127.0.0.1"));
  EXPECT_TRUE(pair.Enveloppes().isEmpty());
}

TEST_F(TunnelTest, UnServeurDuTunnelQuiNeRepondPasDemandeDeVerifierLAdresse) {
  const QString port = PortFerme();
  ASSERT_FALSE(port.isEmpty());
  Configurer(QStringLiteral("accept = 127.0.0.1:2525\nconnect = localhost:") + port + u'\n');
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("127.0.0.1"));
  Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), QStringLiteral("2525"));
  EXPECT_FALSE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Vérifier l'adresse du serveur SMTP.")});
  EXPECT_EQ(Principale::Texte(QStringLiteral("SMTP")), QStringLiteral("127.0.0.1"));
}

class LivraisonTest : public EvoyerSmtpTest {
 protected:
  // The peer is built here and not as a plain member because it needs a folder from the parent
  // fixture. If it is not ready, the fatal check makes GoogleTest skip the test body.
  void SetUp() override {
    EvoyerSmtpTest::SetUp();
    pair = std::make_unique<PairSmtp>(PairSmtp::Mode::Clair, Dossier(QStringLiteral("pair")));
    ASSERT_TRUE(pair->Pret()) << pair->Erreur().toStdString();
    Compte(*pair, false, QStringLiteral("0"));
  }
  std::unique_ptr<PairSmtp> pair;
};

TEST_F(LivraisonTest, PointVirguleSepareEtVirguleFaitUneAdresseInvalide) {
  EXPECT_TRUE(Envoyer(QStringLiteral("a@x.test;b@y.test")));
  ASSERT_EQ(pair->Enveloppes().size(), 1);
  EXPECT_EQ(Liste(pair->Enveloppes()[0][QStringLiteral("rcpt_tos")]),
            (QStringList{QStringLiteral("a@x.test"), QStringLiteral("b@y.test")}));
  // On this channel the comma does not separate: the whole text is taken as one address and
  // refused while the recipients are loaded. The count stays at 1, so nothing went to the first
  // address either.
  EXPECT_FALSE(Envoyer(QStringLiteral("a@x.test,b@y.test")));
  EXPECT_EQ(pair->Enveloppes().size(), 1);
  EXPECT_TRUE(Journaux().contains(QStringLiteral("Debug EvoyerSMTP - chargement destinataires:")));
}

// What precedes the tag is cut only when the tag is in capitals: the first page arrives from
// "<HTML>" on, the second keeps its DOCTYPE. Messages are numbered from 0 in the order of sending,
// so index i of the peer matches cas[i].
TEST_F(LivraisonTest, LeDebutAvantLaBaliseHtmlEstRetireEtLeCharsetDevientUtf8) {
  const struct {
    const char* corps;
    const char* debut;
  } cas[] = {
      {"<!DOCTYPE html>\r\n<HTML><BODY>Un</BODY></HTML>", "<HTML>"},
      {"<!DOCTYPE html>\r\n<html><body>Deux</body></html>", "<!DOCTYPE html>"},
  };
  for (const auto& c : cas) ASSERT_TRUE(Envoyer(QStringLiteral("jean@y.test"), QString::fromUtf8(c.corps)));
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(Partie(pair->Message(i), QStringLiteral("text/html"))[QStringLiteral("texte")].toString().startsWith(
        QString::fromUtf8(cas[i].debut)))
        << i;
  ASSERT_TRUE(Envoyer(QStringLiteral("jean@y.test"),
                      QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                     "charset=windows-1252\"></head><body>Café</body></html>")));
  // Index 2 is the third message sent. The charset written in the page must agree with the
  // encoding it travels in, or Café would be misread.
  const QString texte = Partie(pair->Message(2), QStringLiteral("text/html"))[QStringLiteral("texte")].toString();
  EXPECT_TRUE(texte.contains(QStringLiteral("charset=UTF-8")));
  EXPECT_FALSE(texte.contains(QStringLiteral("windows-1252")));
  EXPECT_TRUE(texte.contains(QStringLiteral("Café")));
}

// With the three options set, the receipt headers carry the sender in full, name included. The
// second message, sent with the defaults, proves that the headers come from the options and do not
// stay from one send to the next.
TEST_F(LivraisonTest, LesOptionsDonnentLeursEntetes) {
  ASSERT_TRUE(EnvoyerEmail(QStringLiteral("Moi <moi@x.test>"), QStringLiteral("jean@y.test"), QString(), QString(),
                           QStringLiteral("Options"), QString(), QStringLiteral("<html>x</html>"), QString(), true,
                           true, true));
  const QJsonObject message = pair->Message(0);
  EXPECT_EQ(Entete(message, "x-priority"), QStringLiteral("1"));
  EXPECT_EQ(Entete(message, "return-receipt-to"), QStringLiteral("Moi <moi@x.test>"));
  EXPECT_EQ(Entete(message, "disposition-notification-to"), QStringLiteral("Moi <moi@x.test>"));
  ASSERT_TRUE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_FALSE(AEntete(pair->Message(1), "x-priority"));
  EXPECT_FALSE(AEntete(pair->Message(1), "disposition-notification-to"));
}

TEST_F(LivraisonTest, LesPiecesJointesPartentEnBase64EtUneAbsenteFaitEchouer) {
  const QString pdf = Fichier(QStringLiteral("a.pdf"), "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n");
  const QString png = Fichier(QStringLiteral("Été b.png"), QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
  ASSERT_TRUE(Envoyer(QStringLiteral("jean@y.test"), QStringLiteral("<html>x</html>"), QString(), QString(),
                      pdf + u';' + png + u';'));
  const QJsonObject message = pair->Message(0);
  const QJsonObject a = Partie(message, QStringLiteral("application/pdf"));
  const QJsonObject b = Partie(message, QStringLiteral("image/png"));
  EXPECT_EQ(a[QStringLiteral("cte")].toString(), QStringLiteral("base64"));
  EXPECT_EQ(a[QStringLiteral("filename")].toString(), QStringLiteral("a.pdf"));
  EXPECT_EQ(a[QStringLiteral("disposition")].toString(), QStringLiteral("attachment"));
  EXPECT_EQ(b[QStringLiteral("cte")].toString(), QStringLiteral("base64"));
  EXPECT_EQ(b[QStringLiteral("filename")].toString(), QStringLiteral("Été b.png"));
  // The 32 hexadecimal digits above make 16 bytes: the size shows that base64 gave the file back
  // whole, zero bytes included.
  EXPECT_EQ(b[QStringLiteral("taille")].toInt(), 16);
  // The starred parameter is the MIME form for names outside ASCII, needed here for the accent of
  // "Été b.png".
  EXPECT_TRUE(pair->Brut(0).contains("filename*="));
  EXPECT_TRUE(message[QStringLiteral("crlf")].toBool());

  // The first file exists and the second does not. The message is not sent with what could be
  // found: the send fails while the message is built, and the peer still has one envelope.
  EXPECT_FALSE(Envoyer(QStringLiteral("jean@y.test"), QStringLiteral("<html>x</html>"), QString(), QString(),
                       pdf + QStringLiteral(";/nulle/part/absent.pdf")));
  EXPECT_EQ(pair->Enveloppes().size(), 1);
  EXPECT_TRUE(Statuts().contains(QStringLiteral("Echec du chargement du MIME.")));
  EXPECT_TRUE(Journaux().contains(QStringLiteral("Pièce jointe introuvable : /nulle/part/absent.pdf")));
}

// A message without files travels from memory: a page far longer than the
// transport's buffer arrives whole, its lines that start with a dot kept;
// no message file is left behind, with or without an attachment.
TEST_F(LivraisonTest, UnePageLongueArriveEntiereEtAucunFichierDEnvoiNeReste) {
  QString page = QStringLiteral("<html><body>");
  for (int i = 0; i < 6000; ++i)
    page += QStringLiteral("<p>Ligne %1 : l'offre « été » d'Anaïs</p>\r\n.point en tête\r\n").arg(i);
  page += QStringLiteral("</body></html>");
  // Guards the test itself: a shorter page could fit in a single buffer and would no longer prove
  // anything.
  ASSERT_GT(page.toUtf8().size(), 300000);
  const QString pdf = Fichier(QStringLiteral("a.pdf"), "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n");
  ASSERT_TRUE(Envoyer(QStringLiteral("jean@y.test"), page));
  ASSERT_TRUE(Envoyer(QStringLiteral("jean@y.test"), page, QString(), QString(), pdf));
  for (int i = 0; i < 2; ++i) {
    const QString html = Partie(pair->Message(i), QStringLiteral("text/html"))[QStringLiteral("texte")].toString();
    EXPECT_TRUE(html.startsWith(QStringLiteral("<html><body><p>Ligne 0 : l'offre « été » d'Anaïs</p>"))) << i;
    EXPECT_TRUE(html.contains(QStringLiteral("<p>Ligne 5999 : l'offre « été » d'Anaïs</p>\r\n.point en tête\r\n</body></html>")))
        << i;
    // SMTP doubles a dot at the start of a line, and the receiver takes one off. A dot lost or
    // left doubled would break the match, so 6000 exact hits show that every such line came
    // through, in both the message without a file and the one with the PDF.
    EXPECT_EQ(html.count(QStringLiteral("\r\n.point en tête\r\n")), 6000) << i;
  }
  EXPECT_FALSE(Partie(pair->Message(1), QStringLiteral("application/pdf")).isEmpty());
  EXPECT_TRUE(QDir(Environnement::Temp()).entryList({QStringLiteral("envoi-*")}, QDir::Files).isEmpty());
}

// The local picture becomes an image part in a multipart/related message, and the page's link to
// it becomes a cid: link. The https picture is left where it is, so its address must still be in
// the page.
TEST_F(LivraisonTest, UneImageLocaleVoyageCommePartieLiee) {
  const QString png = Fichier(QStringLiteral("logo.png"), QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
  ASSERT_TRUE(Envoyer(QStringLiteral("jean@y.test"),
                      QStringLiteral("<html><body><img src=\"file://") + png +
                          QStringLiteral("\"><img src=\"https://exemple.test/a.png\"></body></html>")));
  const QJsonObject message = pair->Message(0);
  EXPECT_FALSE(Partie(message, QStringLiteral("multipart/related")).isEmpty());
  const QJsonObject image = Partie(message, QStringLiteral("image/png"));
  ASSERT_FALSE(image.isEmpty());
  // The Content-ID header is written between angle brackets and the link in the page is not, so
  // the first and last characters are removed before comparing.
  const QString cid = image[QStringLiteral("cid")].toString().mid(1).chopped(1);
  const QString html = Partie(message, QStringLiteral("text/html"))[QStringLiteral("texte")].toString();
  EXPECT_TRUE(html.contains(QStringLiteral("cid:") + cid));
  EXPECT_TRUE(html.contains(QStringLiteral("https://exemple.test/a.png")));
}

TEST_F(LivraisonTest, LeJournalDuDialogueMontreLesEtapes) {
  Fenetres::Enregistrer(QStringLiteral("FormParametres"), [] { return new FormParametres; });
  QWidget* dialogue = Fenetres::Charger(QStringLiteral("FormParametres"));
  auto* journal = dialogue->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
  ASSERT_TRUE(journal);
  // Hidden: nothing written, the checks still run with the dialog's fields.
  journal->setPlainText(QStringLiteral("ancien"));
  // The old text is there to show that a send empties the journal even while it is hidden. Once it
  // is visible, the exact text compared below proves that the lines of one send do not pile up on
  // those of the last.
  EXPECT_TRUE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_TRUE(journal->toPlainText().isEmpty());
  journal->show();
  EXPECT_TRUE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_EQ(journal->toPlainText(), QStringLiteral("Tentative d'envoi\nEnvoi OK\n"));
  EXPECT_EQ(pair->Enveloppes().size(), 2);
}

TEST_F(EvoyerSmtpTest, LeJournalDuDialogueMontreLesVerifications) {
  PairSmtp pair(PairSmtp::Mode::StartTls, Dossier(QStringLiteral("pair")), QStringLiteral("alice:secret"));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  // The wrong password must be in the settings before the dialog is loaded, since the dialog takes
  // its fields from them at that moment.
  Compte(pair, false, QStringLiteral("1"), QStringLiteral("alice"), QStringLiteral("faux"));
  Fenetres::Enregistrer(QStringLiteral("FormParametres"), [] { return new FormParametres; });
  QWidget* dialogue = Fenetres::Charger(QStringLiteral("FormParametres"));
  auto* journal = dialogue->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
  journal->show();
  // The dialog loaded with the main window's fields: the wrong password.
  EXPECT_FALSE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_EQ(journal->toPlainText(),
            QStringLiteral("Echec de l'authentification.\nVeuillez vérifier le nom d'utilisateur et le mot de passe de "
                           "connexion au serveur SMTP.\n"));
  // The typed password is tried, not the saved one.
  dialogue->findChild<QLineEdit*>(QStringLiteral("MotDePasseOut"))->setText(QStringLiteral("secret"));
  EXPECT_TRUE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_EQ(journal->toPlainText(), QStringLiteral("Tentative d'envoi\nEnvoi OK\n"));
  // Tried for the send only: the settings keep theirs until an apply.
  EXPECT_EQ(Principale::Texte(QStringLiteral("MotDePasseOut")), QStringLiteral("faux"));
  // A wrong port typed in the dialog.
  dialogue->findChild<QLineEdit*>(QStringLiteral("PorSMTP"))->setText(QStringLiteral("1"));
  // The password in the dialog is right by now, so the port is the one cause of failure. The
  // journal keeps the two steps already announced ahead of the failure text, unlike the login
  // failure above, which shows its own text alone.
  EXPECT_FALSE(Envoyer(QStringLiteral("jean@y.test")));
  EXPECT_EQ(journal->toPlainText(),
            QStringLiteral("Affectation CDO\nEtablissement d'une connexion avec le serveur\nEchec de la connexion "
                           "avec le serveur SMTP.\nVeuillez vérifier l'adresse et le port du serveur.\n"));
}

}  // namespace
