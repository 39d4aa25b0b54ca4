/*
 * Runs a real dovecot for the tests and reads its log to tell what a client did. The constructor
 * prepares the folder, certificate and user file, then tries Demarrer until one run answers with
 * this peer's mark. After that, doveadm changes the mailbox through the same configuration file,
 * so it acts on the same mail as the server. Marquer and Compter work as a pair: the first notes a
 * place in the log, the second adds up what was written after it.
 */
#include "PairPop3.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

const char kDovecot[] = "/usr/sbin/dovecot";
const char kDoveadm[] = "/usr/bin/doveadm";

// Two free ports, held together while both are chosen.
std::pair<int, int> PortsLibres() {
  // Both sockets listen until the function returns, so the system cannot give the same port twice.
  // Their destructors then free the ports for dovecot.
  QTcpServer a, b;
  a.listen(QHostAddress::LocalHost, 0);
  b.listen(QHostAddress::LocalHost, 0);
  return {a.serverPort(), b.serverPort()};
}

// Proves only that something accepts a TCP connection within 200 ms; no TLS handshake is tried.
bool Ecoute(int port) {
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, quint16(port));
  return s.waitForConnected(200);
}

// The ports are free when chosen, not when dovecot binds them: another test
// may take one in between. The greeting carries this peer's own mark, so a
// test never talks to another test's server.
bool SaluePar(int port, const QByteArray& marque) {
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, quint16(port));
  if (!s.waitForConnected(200)) return false;
  // The greeting may arrive in pieces, so wait for a full line. The loop also ends after a second
  // without data or when the connection closes, and the mark is then looked for in whatever came.
  while (!s.canReadLine() && s.waitForReadyRead(1000)) {
  }
  return s.readLine().contains(marque);
}

// Each arg call fills every place bearing the lowest number left, so the calls must follow the
// numbers: folder, clear port, TLS port, mark. %u has no digit, so Qt leaves it for dovecot, which
// puts the user name there.
QString Configuration(const QString& d, int port, int portTls, const QByteArray& marque) {
  return QStringLiteral(
             "protocols = pop3\n"
             "login_greeting = %4\n"
             "listen = 127.0.0.1\n"
             "base_dir = %1/run\n"
             "state_dir = %1/state\n"
             "log_path = %1/dovecot.log\n"
             "ssl = yes\n"
             "ssl_cert = <%1/cert.pem\n"
             "ssl_key = <%1/key.pem\n"
             "disable_plaintext_auth = no\n"
             "auth_mechanisms = plain login\n"
             "auth_verbose = yes\n"
             "mail_location = maildir:%1/home/%u/Maildir\n"
             "default_internal_user = dovecot\n"
             "default_internal_group = dovecot\n"
             "default_login_user = dovenull\n"
             "first_valid_uid = 0\n"
             "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u %1/users\n}\n"
             "userdb {\n  driver = static\n  args = uid=dovecot gid=dovecot home=%1/home/%u\n}\n"
             "service pop3-login {\n"
             "  inet_listener pop3 {\n    port = %2\n  }\n"
             "  inet_listener pop3s {\n    port = %3\n    ssl = yes\n  }\n"
             "}\n"
             "service anvil {\n  chroot =\n}\n"
             "service stats {\n  unix_listener stats-writer {\n    mode = 0666\n  }\n}\n")
      .arg(d)
      .arg(port)
      .arg(portTls)
      .arg(QString::fromLatin1(marque));
}

}  // namespace

// A step that fails returns early and leaves m_pret false, so a test must check Pret before it
// uses the peer.
PairPop3::PairPop3() {
  if (!m_dossier.isValid()) {
    m_erreur = QStringLiteral("dossier temporaire");
    return;
  }
  const QString d = m_dossier.path();
  // dovecot's own users read the configuration and write the mailbox.
  QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                               QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                               QFileDevice::ExeOther);
  // The configuration points to these folders, so they must exist before dovecot starts.
  for (const char* sous : {"run", "state", "home"}) QDir().mkpath(d + u'/' + QLatin1String(sous));
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-keyout"), d + QStringLiteral("/key.pem"), QStringLiteral("-out"), Certificat(),
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
  // waitForFinished also returns false when openssl could not be started at all.
  if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0) {
    m_erreur = QStringLiteral("openssl : ") + QString::fromLocal8Bit(openssl.readAllStandardError());
    return;
  }
  QFile utilisateurs(d + QStringLiteral("/users"));
  if (!utilisateurs.open(QIODevice::WriteOnly)) return;
  // One line in passwd-file form: user name, colon, scheme and password. The user name must be the
  // one doveadm gets with -u.
  utilisateurs.write(QByteArray(kUtilisateur) + ":{PLAIN}" + kMotDePasse + "\n");
  utilisateurs.close();
  // The static userdb opens mailboxes as the dovecot user, which must be able to write under home.
  QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("dovecot:dovecot"), d + QStringLiteral("/home")});

  // The address separates two peers alive in one process, and the time helps to separate those of
  // different processes.
  const QByteArray marque = "Dovecot-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 36) + '-' +
                            QByteArray::number(quintptr(this), 36);
  // Each try picks new ports, so losing one to another program costs a try and not the test.
  for (int essai = 0; essai < 5 && !m_pret; ++essai) Demarrer(marque);
  if (!m_pret) m_port = m_portTls = 0;
}

void PairPop3::Demarrer(const QByteArray& marque) {
  // A failed try may leave a dovecot running; it must be gone before the configuration is
  // rewritten and m_processus started again.
  Arreter();
  std::tie(m_port, m_portTls) = PortsLibres();
  QFile conf(m_dossier.path() + QStringLiteral("/dovecot.conf"));
  if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  conf.write(Configuration(m_dossier.path(), m_port, m_portTls, marque).toUtf8());
  conf.close();

  m_processus.setProcessChannelMode(QProcess::MergedChannels);
  // -F keeps dovecot in the foreground, so m_processus is the server itself: its state tells
  // whether dovecot lives, and terminate reaches it.
  m_processus.start(QString::fromLatin1(kDovecot), {QStringLiteral("-F"), QStringLiteral("-c"), conf.fileName()});
  QElapsedTimer chrono;
  chrono.start();
  // Stops waiting as soon as dovecot exits, for instance because it could not bind a port, instead
  // of using up the ten seconds.
  while (chrono.elapsed() < 10000 && m_processus.state() != QProcess::NotRunning) {
    // dovecot binds every listener before it greets on any: our greeting
    // on the clear port means the TLS port is ours too.
    if (SaluePar(m_port, marque) && Ecoute(m_portTls)) {
      m_pret = true;
      return;
    }
    QThread::msleep(50);
  }
  m_erreur = QStringLiteral("dovecot n'a pas démarré : ") + QString::fromLocal8Bit(m_processus.readAll()) + Journal();
}

// Asks dovecot to end and kills it only after five seconds. The destructor calls this while the
// folder still exists, since m_dossier is destroyed after the body has run.
void PairPop3::Arreter() {
  if (m_processus.state() == QProcess::NotRunning) return;
  m_processus.terminate();
  if (!m_processus.waitForFinished(5000)) {
    m_processus.kill();
    m_processus.waitForFinished(3000);
  }
}

PairPop3::~PairPop3() { Arreter(); }

// Runs one doveadm command with entree as its standard input. On failure m_erreur takes the error
// output and sortie is left untouched.
bool PairPop3::Doveadm(const QStringList& arguments, const QByteArray& entree, QByteArray* sortie) {
  QProcess p;
  p.start(QString::fromLatin1(kDoveadm),
          QStringList{QStringLiteral("-c"), m_dossier.path() + QStringLiteral("/dovecot.conf")} + arguments);
  if (!p.waitForStarted(5000)) return false;
  p.write(entree);
  // Closing the channel gives doveadm the end of input; without it, save would go on waiting for
  // more of the message.
  p.closeWriteChannel();
  if (!p.waitForFinished(20000) || p.exitCode() != 0) {
    m_erreur = QString::fromLocal8Bit(p.readAllStandardError());
    return false;
  }
  if (sortie) *sortie = p.readAllStandardOutput();
  return true;
}

QString PairPop3::Uidl(int uid) {
  QByteArray sortie;
  Doveadm({QStringLiteral("mailbox"), QStringLiteral("status"), QStringLiteral("-u"), QString::fromLatin1(kUtilisateur),
           QStringLiteral("uidvalidity"), QStringLiteral("INBOX")},
          QByteArray(), &sortie);
  // Takes the number after the equals sign. If the command failed, the text is empty and the
  // validity becomes 0.
  const quint32 validite = sortie.trimmed().split('=').value(1).toUInt();
  // Two hexadecimal numbers of eight digits, uid first: uid 1 with validity 255 gives
  // 00000001000000ff.
  return QStringLiteral("%1%2").arg(uid, 8, 16, QChar(u'0')).arg(validite, 8, 16, QChar(u'0')).toLower();
}

bool PairPop3::Livrer(const QByteArray& message) {
  return Doveadm({QStringLiteral("save"), QStringLiteral("-u"), QString::fromLatin1(kUtilisateur)}, message);
}

bool PairPop3::Expunger(int uid) {
  return Doveadm({QStringLiteral("expunge"), QStringLiteral("-u"), QString::fromLatin1(kUtilisateur),
                  QStringLiteral("mailbox"), QStringLiteral("INBOX"), QStringLiteral("uid"), QString::number(uid)});
}

QString PairPop3::Journal() const {
  QFile f(m_dossier.path() + QStringLiteral("/dovecot.log"));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The place is counted in characters of the decoded text, not in bytes, because Compter passes it
// to QString::mid.
void PairPop3::Marquer() { m_marque = Journal().size(); }

// If the sessions do not end in time, the partial sums are returned, so a test should also look at
// bilan.sessions.
PairPop3::Bilan PairPop3::Compter(int sessions) const {
  static const QRegularExpression fin(QStringLiteral("Logged out top=(\\d+)/\\d+, retr=(\\d+)/"));
  Bilan bilan;
  QElapsedTimer chrono;
  chrono.start();
  do {
    // Every pass counts again from zero over all the new text, so a session seen in two passes is
    // not added twice.
    bilan = Bilan();
    const QString nouveau = Journal().mid(m_marque);
    // A line with "Logged out top=3/1200, retr=1/900" adds 3 to top and 1 to retr; the figures
    // after the slashes are ignored.
    for (auto it = fin.globalMatch(nouveau); it.hasNext();) {
      const auto m = it.next();
      ++bilan.sessions;
      bilan.top += m.captured(1).toInt();
      bilan.retr += m.captured(2).toInt();
    }
    bilan.logins = int(nouveau.count(QStringLiteral("pop3-login: Info: Login:")));
    if (bilan.sessions >= sessions) break;
    QThread::msleep(20);
  } while (chrono.elapsed() < 2000);
  return bilan;
}

QByteArray CourrielPop3(const QString& sujet, int joursAvant, int taille) {
  static int numero = 0;
  const QDateTime date = QDateTime::currentDateTime().addDays(-joursAvant);
  QByteArray o = "From: Jean Dupont <jean.dupont@client.fr>\r\nTo: Marie <marie@brennix.test>\r\n";
  o += "Subject: " + sujet.toUtf8() + "\r\nDate: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  // The counter keeps Message-IDs distinct even for two messages made in the same millisecond.
  o += "Message-ID: <" + QByteArray::number(++numero) + "." + QByteArray::number(date.toMSecsSinceEpoch()) +
       "@client.fr>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
  // The loop below compares taille with the whole text, headers included, and adds full lines, so
  // the message usually ends a little above it.
  o += "Bonjour,\r\n";
  while (o.size() < taille) o += "Voici une ligne du message, pour qu'il ait sa taille.\r\n";
  return o;
}
