/*
 * Runs a Python SMTP server as a child process and reads back what it received. The constructor
 * prepares the folder, makes a certificate when the mode uses TLS, starts the script and waits for
 * the line that announces its port. The port stays 0 on failure, so Pret() is false and m_erreur
 * holds the reason. Envelopes come from a file the script leaves in the folder, and Message and
 * Brut follow each envelope's "fichier" to the stored message. The destructor stops the child.
 */
#include "PairSmtp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString PairSmtp::Script(const char* nom) {
  return QStringLiteral(BRENNIX_PAIRS_SMTP) + u'/' + QString::fromLatin1(nom);
}

// Reuses a certificate already in the folder, so several peers started there share one. The key
// goes to cle.pem beside it, unencrypted because of -nodes, so no passphrase is asked for.
bool PairSmtp::FaireCertificat() {
  if (QFileInfo::exists(Certificat())) return true;
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-keyout"), m_dossier + QStringLiteral("/cle.pem"), QStringLiteral("-out"),
                 Certificat(), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                 QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
  // waitForFinished also returns false when openssl could not be started; the error text may then
  // be empty after its prefix.
  if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0) {
    m_erreur = QStringLiteral("openssl : ") + QString::fromLocal8Bit(openssl.readAllStandardError());
    return false;
  }
  return true;
}

PairSmtp::PairSmtp(Mode mode, const QString& dossier, const QString& auth, int port, const QString& domaineRefuse)
    : m_dossier(dossier) {
  QDir().mkpath(dossier);
  // Indexed by the Mode value, so the order must match the enum: Smtps is 2 and gives "smtps".
  static const char* const kModes[] = {"clair", "starttls", "smtps", "muet"};
  QStringList arguments{Script("pair_smtp.py"), QStringLiteral("--mode"), QString::fromLatin1(kModes[int(mode)]),
                        QStringLiteral("--dossier"), dossier};
  if (mode == Mode::StartTls || mode == Mode::Smtps) {
    // Leaves with the port at 0 and the reason already set by FaireCertificat; no process has been
    // started.
    if (!FaireCertificat()) return;
    arguments << QStringLiteral("--cert") << Certificat() << QStringLiteral("--cle")
              << m_dossier + QStringLiteral("/cle.pem");
  }
  if (!auth.isEmpty()) arguments << QStringLiteral("--auth") << auth;
  if (port > 0) arguments << QStringLiteral("--port") << QString::number(port);
  if (!domaineRefuse.isEmpty()) arguments << QStringLiteral("--refuser") << domaineRefuse;
  // Keeps standard error out of the ready line and available for the failure message.
  m_processus.setProcessChannelMode(QProcess::SeparateChannels);
  m_processus.start(Python(), arguments);
  // Output can arrive in pieces, so reading goes on until a full line is there. Each wait lasts up
  // to 15 seconds and ends early if the process exits.
  QByteArray sortie;
  while (!sortie.contains('\n') && m_processus.waitForReadyRead(15000)) sortie += m_processus.readAllStandardOutput();
  if (sortie.startsWith("PRET ")) {
    // "PRET 2525" followed by a newline gives 2525: five characters are skipped and the newline
    // trimmed.
    m_port = sortie.mid(5).trimmed().toInt();
  } else {
    m_erreur = QStringLiteral("le pair SMTP n'a pas démarré : ") + QString::fromLocal8Bit(sortie) +
               QString::fromLocal8Bit(m_processus.readAllStandardError());
  }
}

PairSmtp::~PairSmtp() {
  if (m_processus.state() == QProcess::NotRunning) return;
  m_processus.terminate();
  // Asks the child to end first and kills it only if it is still running after 3 seconds.
  if (!m_processus.waitForFinished(3000)) {
    m_processus.kill();
    m_processus.waitForFinished(3000);
  }
}

QList<QJsonObject> PairSmtp::Enveloppes() const {
  QList<QJsonObject> enveloppes;
  QFile f(m_dossier + QStringLiteral("/enveloppes.jsonl"));
  if (!f.open(QIODevice::ReadOnly)) return enveloppes;
  // Each line is a JSON object of its own; the final newline leaves an empty piece that must not
  // count as a message.
  for (const QByteArray& ligne : f.readAll().split('\n'))
    if (!ligne.trimmed().isEmpty()) enveloppes << QJsonDocument::fromJson(ligne).object();
  return enveloppes;
}

QJsonObject PairSmtp::LireEml(const QString& fichier) {
  QProcess lecteur;
  lecteur.start(Python(), {Script("lire_eml.py"), fichier});
  // Without valid JSON on the output, the result is an empty object, not an error.
  lecteur.waitForFinished(20000);
  return QJsonDocument::fromJson(lecteur.readAllStandardOutput()).object();
}

QJsonObject PairSmtp::Message(int n) const {
  const auto enveloppes = Enveloppes();
  // A message that has not arrived gives an empty result. Only the upper bound is checked, so n
  // must be 0 or more.
  if (n >= enveloppes.size()) return {};
  return LireEml(enveloppes[n][QStringLiteral("fichier")].toString());
}

QByteArray PairSmtp::Brut(int n) const {
  const auto enveloppes = Enveloppes();
  if (n >= enveloppes.size()) return {};
  QFile f(enveloppes[n][QStringLiteral("fichier")].toString());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
