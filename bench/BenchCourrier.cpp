// The mail layer against raw baselines in the same run:
// - building a message with a 10 MB attachment against a plain base64
//   encoding of the same file (read, encode, write), with the growth of the
//   process's peak memory (the attachment is streamed from disk);
// - a loopback send of that message to the aiosmtpd peer of the tests
//   against the curl program sending the same file to the same peer.

#include "Banc.h"
#include "platform/courrier/ClientSmtp.h"
#include "platform/courrier/MessageSortant.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <malloc.h>
#include <random>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Measures building and sending a mail, each against a plain counterpart fed with the same data. A
// single Monde prepares the attachment and the finished message, and starts the SMTP peer only
// when a sending case asks for its port. The building cases also report memory: they reset the
// peak, note the resident size, run the loop and publish the difference. POSIX leaves it to the
// program to declare environ, which Lancer hands to the processes it starts.
extern char** environ;

namespace {

constexpr qsizetype kTaille = 10 * 1024 * 1024;

// Peak and current resident memory of the process, in bytes.
qint64 LigneStatus(const char* cle) {
  // The kernel writes these lines in kB, so "VmRSS: 2048 kB" gives 2,097,152 bytes. A key that is
  // not found gives 0.
  std::ifstream status("/proc/self/status");
  std::string ligne;
  while (std::getline(status, ligne))
    if (ligne.rfind(cle, 0) == 0) return std::stoll(ligne.substr(std::string(cle).size())) * 1024;
  return 0;
}
// Gives freed memory back to the system, then makes the peak the present.
void RemettreLePic() {
  // The order matters: resetting the peak before the trim would leave freed pages counted in it.
  // Writing 5 to clear_refs sets VmHWM back to the current resident size.
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// With sortie, the child's standard output goes into a pipe whose reading end the caller must
// close; without it, output and errors are discarded. The caller also has to wait for the process.
pid_t Lancer(const std::vector<std::string>& arguments, int* sortie = nullptr) {
  std::vector<char*> argv;
  // These pointers look into the caller's strings, which must stay unchanged until the process is
  // started.
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int tube[2] = {-1, -1};
  if (sortie) {
    if (pipe(tube) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (sortie) {
    // If the parent kept this end open, a reader would never see the end of the stream when the
    // child exits.
    close(tube[1]);
    *sortie = tube[0];
  }
  return pid;
}

class Monde {
 public:
  Monde() {
    m_piece = m_dossier.path() + QStringLiteral("/piece.bin");
    QFile f(m_piece);
    f.open(QIODevice::WriteOnly);
    // The fixed seed gives the same attachment bytes in every run.
    std::mt19937 hasard(7);
    QByteArray octets(kTaille, Qt::Uninitialized);
    for (char& c : octets) c = char(hasard());
    f.write(octets);
    f.close();
    m_message.expediteur = {QStringLiteral("Moi"), QStringLiteral("moi@x.test")};
    m_message.a = {{QStringLiteral("Jean"), QStringLiteral("jean@y.test")}};
    m_message.sujet = QStringLiteral("Réunion à 14h");
    m_message.html = QStringLiteral("<html><body>Le dossier complet en pièce jointe.</body></html>");
    m_message.piecesJointes = {m_piece};
    m_eml = m_dossier.path() + QStringLiteral("/message.eml");
    Courrier::ConstruireMime(m_message, m_eml);
  }
  // The peer is stopped and waited for before the members go, among them the directory it was
  // given.
  ~Monde() {
    if (m_pair > 0) {
      kill(m_pair, SIGTERM);
      waitpid(m_pair, nullptr, 0);
    }
  }
  // The peer, started on first use.
  int Port() {
    if (m_pair > 0) return m_port;
    const std::string dossier = QString(m_dossier.path() + QStringLiteral("/pair")).toStdString();
    mkdir(dossier.c_str(), 0700);
    int sortie = -1;
    m_pair = Lancer({"/usr/bin/python3", BRENNIX_PAIRS_SMTP "/pair_smtp.py", "--mode", "clair", "--dossier", dossier},
                    &sortie);
    // At most 63 of the 64 zeroed bytes are filled, so the text stays terminated.
    char tampon[64] = {};
    ssize_t lus = 0, n = 0;
    // A pipe may deliver the line in pieces, hence the loop. It blocks until the peer announces
    // itself, which also makes it the wait for the peer to be ready.
    while (lus < 63 && (n = read(sortie, tampon + lus, size_t(63 - lus))) > 0) {
      lus += n;
      if (std::string(tampon).find('\n') != std::string::npos) break;
    }
    close(sortie);
    // The number starts after the five characters of "PRET ", so "PRET 2525" gives 2525. With any
    // other text the port stays 0.
    if (std::string(tampon).rfind("PRET ", 0) == 0) m_port = std::atoi(tampon + 5);
    return m_port;
  }

  QTemporaryDir m_dossier;
  QString m_piece, m_eml;
  Courrier::MessageSortant m_message;
  pid_t m_pair = -1;
  int m_port = 0;
};

Monde& LeMonde() {
  static Monde& monde = Banc::Garder<Monde>();
  return monde;
}

void BM_ConstruireMime10Mo(benchmark::State& etat) {
  Monde& monde = LeMonde();
  const QString sortie = monde.m_dossier.path() + QStringLiteral("/construit.eml");
  RemettreLePic();
  const qint64 avant = LigneStatus("VmRSS:");
  for (auto _ : etat) benchmark::DoNotOptimize(Courrier::ConstruireMime(monde.m_message, sortie).ok);
  etat.counters["pic_Mo"] = double(LigneStatus("VmHWM:") - avant) / (1024.0 * 1024.0);
  // Counts the attachment's size rather than the encoded output, so the rate compares directly
  // with the base64 case.
  etat.SetBytesProcessed(etat.iterations() * kTaille);
}
BENCHMARK(BM_ConstruireMime10Mo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Base64Brut10Mo(benchmark::State& etat) {
  Monde& monde = LeMonde();
  const QString sortie = monde.m_dossier.path() + QStringLiteral("/brut.b64");
  RemettreLePic();
  const qint64 avant = LigneStatus("VmRSS:");
  for (auto _ : etat) {
    QFile entree(monde.m_piece);
    entree.open(QIODevice::ReadOnly);
    QFile f(sortie);
    f.open(QIODevice::WriteOnly);
    // The file read and its encoding are in memory together, about 10 and 13.3 MiB, which this
    // case's peak reflects.
    f.write(entree.readAll().toBase64());
  }
  etat.counters["pic_Mo"] = double(LigneStatus("VmHWM:") - avant) / (1024.0 * 1024.0);
  etat.SetBytesProcessed(etat.iterations() * kTaille);
}
BENCHMARK(BM_Base64Brut10Mo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EnvoiBoucleLocale(benchmark::State& etat) {
  Monde& monde = LeMonde();
  Courrier::ParametresSmtp p;
  p.hote = QStringLiteral("127.0.0.1");
  // Asking for the port here starts the peer before the clock does.
  p.port = QString::number(monde.Port());
  for (auto _ : etat) {
    std::unique_ptr<Courrier::TacheEnvoi> tache(Courrier::TacheEnvoi::Envoi(
        p, QStringLiteral("moi@x.test"), {QStringLiteral("jean@y.test")}, monde.m_eml));
    if (!tache->AttendreHorsFenetre().ok) etat.SkipWithError("envoi en échec");
  }
}
BENCHMARK(BM_EnvoiBoucleLocale)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_CurlLigneDeCommande(benchmark::State& etat) {
  Monde& monde = LeMonde();
  const std::string url = "smtp://127.0.0.1:" + std::to_string(monde.Port());
  for (auto _ : etat) {
    // Each pass pays for starting a curl process as well as for the transfer.
    const pid_t pid = Lancer({"curl", "-sS", "--url", url, "--mail-from", "moi@x.test", "--mail-rcpt",
                              "jean@y.test", "--upload-file", monde.m_eml.toStdString()});
    int statut = 0;
    waitpid(pid, &statut, 0);
    // Only a normal exit with code 0 counts as sent; an end by signal is an error too.
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) etat.SkipWithError("curl en échec");
  }
}
BENCHMARK(BM_CurlLigneDeCommande)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
