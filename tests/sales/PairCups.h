/*
 * Demarrer writes the configuration under a temporary folder, launches cupsd in the foreground,
 * waits for its socket, then creates the queue with lpadmin. The client tools find the server
 * through CUPS_SERVER, so that variable has to be set before the first of them runs. A test prints
 * to the queue named by File, then calls AttendreTravaux, which polls both the output folder and
 * lpstat. Steps that fail leave their text in m_erreur and return false. Arreter ends the process
 * and removes the one settings file kept outside the folder.
 */
#pragma once
// A print server of the test's own: cupsd started on a socket of a
// temporary folder (its own process, stopped by the destructor), with one
// PDF queue made the default, whose jobs come out as PDF files in a folder
// of the test. The process's printing goes to it (CUPS_SERVER).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <map>

class PairCups {
 public:
  PairCups() : m_dossier(QStringLiteral("/tmp/brennix-cups-XXXXXX")) {}
  ~PairCups() { Arreter(); }
  PairCups(const PairCups&) = delete;
  PairCups& operator=(const PairCups&) = delete;

  // False (with Erreur()) when the server or its queue cannot be made.
  bool Demarrer() {
    if (!m_dossier.isValid()) return Echec(QStringLiteral("dossier temporaire"));
    const QDir d(m_dossier.path());
    for (const char* sous : {"racine", "spool", "cache", "etat", "journal", "sortie"}) d.mkpath(QString::fromLatin1(sous));
    // QTemporaryDir creates its folder for the owner alone; the server's helpers may run under
    // another account and must be able to pass through it.
    QFile::setPermissions(m_dossier.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Qt's permission flags are hexadecimal digits, not octal: 0x7777 gives read, write and
    // execute to owner, user, group and others.
    QFile::setPermissions(d.filePath(QStringLiteral("sortie")), QFile::Permissions(0x7777));
    m_socket = d.filePath(QStringLiteral("cups.sock"));
    // The process number keeps the queue, and the settings file named after it, apart from those
    // of a test program running at the same time.
    m_file = QStringLiteral("BRENNIX_%1").arg(QCoreApplication::applicationPid());
    if (!Ecrire(d.filePath(QStringLiteral("racine/cupsd.conf")),
                QStringLiteral("Listen %1\nPort 0\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                    .arg(m_socket)))
      return Echec(QStringLiteral("cupsd.conf"));
    const QString r = m_dossier.path();
    if (!Ecrire(d.filePath(QStringLiteral("racine/cups-files.conf")),
                QStringLiteral("ServerRoot %1/racine\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/etat\n"
                               "TempDir %1/spool\nErrorLog %1/journal/error_log\nAccessLog %1/journal/access_log\n"
                               "PageLog %1/journal/page_log\nSystemGroup root\nSandboxing relaxed\n")
                    .arg(r)))
      return Echec(QStringLiteral("cups-files.conf"));
    // The PDF backend reads the settings of its queue in the system's folder.
    m_configPdf = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(m_file);
    // Needs write access to /etc/cups. Out and AnonDirName name the same folder, so a job lands
    // there whether or not its user is known.
    if (!Ecrire(m_configPdf, QStringLiteral("Out %1/sortie\nAnonDirName %1/sortie\nLabel 2\nUserUMask 0000\n").arg(r)))
      return Echec(m_configPdf);
    m_cupsd.setProgram(QStringLiteral("/usr/sbin/cupsd"));
    // With -f cupsd stays in the foreground, so m_cupsd remains the server itself and Arreter can
    // end it.
    m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d.filePath(QStringLiteral("racine/cupsd.conf")),
                          QStringLiteral("-s"), d.filePath(QStringLiteral("racine/cups-files.conf"))});
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.start();
    if (!m_cupsd.waitForStarted(5000)) return Echec(QStringLiteral("cupsd ne démarre pas : ") + m_cupsd.errorString());
    qputenv("CUPS_SERVER", m_socket.toLocal8Bit());
    QElapsedTimer attente;
    attente.start();
    // A started process is not yet a listening one; the socket file is the sign awaited, looked
    // for every 50 ms for up to ten seconds.
    while (!QFile::exists(m_socket) && attente.elapsed() < 10000) {
      if (m_cupsd.state() != QProcess::Running) return Echec(QStringLiteral("cupsd s'arrête : ") + m_cupsd.readAll());
      QThread::msleep(50);
    }
    if (!QFile::exists(m_socket)) return Echec(QStringLiteral("pas de socket"));
    // -E must follow -p to enable the queue and make it accept jobs; placed before, lpadmin takes
    // it as a request for encryption.
    if (!Outil(QStringLiteral("lpadmin"), {QStringLiteral("-p"), m_file, QStringLiteral("-v"), QStringLiteral("cups-pdf:/") + m_file,
                                           QStringLiteral("-P"), QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"),
                                           QStringLiteral("-E")}))
      return false;
    return Outil(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_file});
  }

  // May be called again, as the destructor does: a stopped process is skipped and the cleared path
  // prevents a second removal.
  void Arreter() {
    if (m_cupsd.state() != QProcess::NotRunning) {
      m_cupsd.terminate();
      if (!m_cupsd.waitForFinished(5000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(2000);
      }
    }
    if (!m_configPdf.isEmpty()) QFile::remove(m_configPdf);
    m_configPdf.clear();
  }

  QString File() const { return m_file; }
  QString Erreur() const { return m_erreur; }
  QString Sortie() const { return m_dossier.path() + QStringLiteral("/sortie"); }

  // The PDF files of the finished jobs (named after their title), by job number, once n of them are
  // there and the queue is empty (at most delaiMs).
  QStringList AttendreTravaux(int n, int delaiMs = 60000) {
    QElapsedTimer attente;
    attente.start();
    QStringList fichiers;
    // The folder is read at least once, and a timeout returns whatever is there, so the caller
    // must check the count.
    do {
      fichiers = Travaux();
      // A file can exist while its job is still being written; the empty queue tells that the job
      // has ended.
      if (fichiers.size() >= n && FileVide()) break;
      QThread::msleep(100);
    } while (attente.elapsed() < delaiMs);
    return fichiers;
  }
  QStringList Travaux() const {
    static const QRegularExpression numero(QStringLiteral("job_(\\d+)\\.pdf$"));
    // Keys are integers, so job 9 comes before job 10, which sorting by name would reverse. A name
    // without a number goes under key 0.
    std::map<int, QString> parNumero;
    const QDir sortie(Sortie());
    for (const QString& nom : sortie.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
      const QRegularExpressionMatch m = numero.match(nom);
      parNumero[m.hasMatch() ? m.captured(1).toInt() : 0] = sortie.filePath(nom);
    }
    QStringList fichiers;
    for (const auto& [n, f] : parNumero) fichiers << f;
    return fichiers;
  }

 private:
  bool FileVide() {
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), m_file});
    p.waitForFinished(5000);
    return p.readAllStandardOutput().trimmed().isEmpty();
  }
  bool Outil(const QString& programme, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme, arguments);
    if (!p.waitForFinished(15000) || p.exitCode() != 0)
      return Echec(programme + QStringLiteral(" : ") + QString::fromLocal8Bit(p.readAll()));
    return true;
  }
  static bool Ecrire(const QString& chemin, const QString& texte) {
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texte.toUtf8()) > 0;
  }
  bool Echec(const QString& erreur) {
    m_erreur = erreur;
    return false;
  }

  // Declared before m_cupsd and so destroyed after it.
  QTemporaryDir m_dossier;
  QProcess m_cupsd;
  QString m_socket;
  QString m_file;
  QString m_configPdf;
  QString m_erreur;
};
