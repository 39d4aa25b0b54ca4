// POP3 retrieval against a local dovecot: one run that fetches and stores
// 500 new 30 KB messages, beside its two raw parts in the same run: one
// libcurl handle doing UIDL and 500 RETR into memory, and AnalyserDonnees of
// the same 500 messages from memory. The run also reports the longest time
// the window's thread went without running its events (blocage_max_ms).
// Then the search of the known identifier (20,000 on the server, none
// known) against building a QSet of the same identifiers.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "PairPop3.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "core/ContexteEcrans.h"
#include "mail/FichiersPop3.h"
#include "mail/ReleveurPop3.h"
#include "mail/StockageMessages.h"
#include "platform/courrier/MessageRecu.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <string>

namespace {

// Measures a POP3 fetch from end to end and its parts separately, so that the cost the program
// adds can be read by comparison. LaBoite hands out one Boite, which starts the server, delivers
// the messages and points the process-wide settings at a temporary folder. The two benchmarks that
// store messages call Preparer with the clock paused, because each pass must begin with nothing
// stored and one known identifier. The libcurl benchmark leaves the base alone and speaks to the
// server directly. The identifier benchmarks need no Boite and work on lists built in memory.
constexpr int kMessages = 500;

// One known message, then 500 new ones of about 30 KB.
struct Boite {
  PairPop3 pair;
  QTemporaryDir dossier;
  QStringList bruts;

  Boite() {
    if (!pair.Pret()) qFatal("dovecot n'a pas démarré : %s", qPrintable(pair.Erreur()));
    // Delivered first, so that it is number 1 on the server: Preparer writes Uidl(1) as the known
    // one, and the libcurl loop starts its RETR at 2.
    pair.Livrer(CourrielPop3(QStringLiteral("Connu")));
    for (int i = 0; i < kMessages; ++i) {
      const QByteArray brut = CourrielPop3(QStringLiteral("Devis %1").arg(i), 0, 30000);
      pair.Livrer(brut);
    }
    qputenv("TEMP", QFile::encodeName(dossier.path()));
    Principale::Chemin = dossier.path();
    Principale::CheminInitial = dossier.path();
    Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat"));
    Principale::Champ(QStringLiteral("CodeUtilisateur"))->texte = QString::fromLatin1(PairPop3::kUtilisateur);
    Principale::Champ(QStringLiteral("MotDePasse"))->texte = QString::fromLatin1(PairPop3::kMotDePasse);
    Principale::Champ(QStringLiteral("POP3"))->texte = QStringLiteral("localhost");
    Principale::Champ(QStringLiteral("PorPOP"))->texte = QString::number(pair.Port());
    Contexte::Parametres().sslPop3 = false;
    ReglagesReception::Courants().fichierAutorites = pair.Certificat();
  }

  // Brings the account back to one known message and none stored. Chemin and TEMP are set again
  // because they belong to the whole process and may have changed since the constructor. With 501
  // messages on the server and one known, the next fetch has 500 to bring.
  void Preparer() {
    FermerConnexion();
    Principale::Chemin = dossier.path();
    qputenv("TEMP", QFile::encodeName(dossier.path()));
    (void)OuvrirBase()->Executer(QStringLiteral("DELETE FROM Messages"));
    QDir(Chemins::DossierEmails()).removeRecursively();
    // removeRecursively takes the folder itself away as well, so it is made again, empty.
    QDir().mkpath(Chemins::DossierEmails());
    const QString cle = FichiersPop3::CleCompte(QString::fromLatin1(PairPop3::kUtilisateur), QStringLiteral("localhost"));
    FichiersPop3::EcrireUidl(FichiersPop3::FichierUidl(cle), {pair.Uidl(1)});
  }

  QByteArray Url() const { return "pop3://localhost:" + QByteArray::number(pair.Port()) + "/"; }
};

Boite& LaBoite() {
  AssurerApplication();
  static Boite& boite = Banc::Garder<Boite>();
  return boite;
}

void BM_Releve_500Nouveaux(benchmark::State& etat) {
  Boite& boite = LaBoite();
  double blocageMax = 0;
  for (auto _ : etat) {
    etat.PauseTiming();
    boite.Preparer();
    etat.ResumeTiming();
    QString pop3, port;
    qint32 taille = 0;
    ReleveurPop3 releve(pop3, port, taille);
    QEventLoop boucle;
    QObject::connect(&releve, &ReleveurPop3::Fin, &boucle, &QEventLoop::quit);
    QElapsedTimer depuis;
    QTimer guet;
    // The timer asks to fire every millisecond, so the gap between two timeouts shows how long the
    // event loop was kept away. A gap of 40 ms means that something held the thread for about that
    // long; an idle loop still reads about 1.
    guet.setInterval(1);
    QObject::connect(&guet, &QTimer::timeout, [&] {
      blocageMax = std::max(blocageMax, double(depuis.nsecsElapsed()) / 1e6);
      depuis.restart();
    });
    depuis.start();
    guet.start();
    releve.Demarrer();
    // Fin may come while Demarrer is still running, and a quit sent before exec is lost: without
    // this test the loop would then wait for ever.
    if (!releve.EstTermine()) boucle.exec();
    guet.stop();
  }
  // Counts the rows of the last pass, as Preparer empties the table before each one. The known
  // message must not be among them, hence 500 and not 501.
  const auto lignes = OuvrirBase()->Valeur(QStringLiteral("SELECT COUNT(*) FROM Messages"));
  if (lignes.valeur.toInt() != kMessages) etat.SkipWithError("le relevé n'a pas tout stocké");
  etat.counters["blocage_max_ms"] = blocageMax;
  etat.SetItemsProcessed(etat.iterations() * kMessages);
}

// Write callback for libcurl; client is the buffer set by CURLOPT_WRITEDATA. It appends because
// one answer can arrive in several pieces, so the caller has to clear the buffer between
// transfers. Returning a size other than the one received would make libcurl abort the transfer.
size_t Garder(char* donnees, size_t taille, size_t nombre, void* client) {
  static_cast<QByteArray*>(client)->append(donnees, qsizetype(taille * nombre));
  return taille * nombre;
}

// The least work that brings the 500 new messages into memory, by the most
// direct means: one libcurl handle, one session, UIDL then RETR of each,
// TLS by STLS as the program asks it; every call and answer checked.
void BM_Brut_Curl_Uidl500Retr(benchmark::State& etat) {
  Boite& boite = LaBoite();
  const QByteArray cert = QFile::encodeName(boite.pair.Certificat());
  std::string echec;
  const auto verifier = [&echec](CURLcode code, const char* quoi) {
    if (code != CURLE_OK && echec.empty()) echec = std::string(quoi) + " : " + curl_easy_strerror(code);
    return code == CURLE_OK;
  };
  for (auto _ : etat) {
    CURL* h = curl_easy_init();
    if (!h) {
      echec = "curl_easy_init";
      break;
    }
    QByteArray corps;
    const QByteArray racine = boite.Url();
    // The && chain stops at the first call that fails. UIDL is set before the transfer and cleared
    // after it, since the handle keeps its options and the later transfers would otherwise send
    // UIDL in place of RETR.
    bool ok = verifier(curl_easy_setopt(h, CURLOPT_USERNAME, PairPop3::kUtilisateur), "utilisateur") &&
              verifier(curl_easy_setopt(h, CURLOPT_PASSWORD, PairPop3::kMotDePasse), "mot de passe") &&
              verifier(curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL)), "STLS") &&
              verifier(curl_easy_setopt(h, CURLOPT_CAINFO, cert.constData()), "autorités") &&
              verifier(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Garder), "écriture") &&
              verifier(curl_easy_setopt(h, CURLOPT_WRITEDATA, &corps), "tampon") &&
              verifier(curl_easy_setopt(h, CURLOPT_URL, racine.constData()), "adresse") &&
              verifier(curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "UIDL"), "UIDL") &&
              verifier(curl_easy_perform(h), "UIDL") &&
              verifier(curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr), "RETR");
    // The listing names the known message and the 500 new ones.
    if (ok && corps.count('\n') != kMessages + 1) {
      echec = "UIDL : " + std::to_string(corps.count('\n')) + " lignes";
      ok = false;
    }
    qsizetype total = 0;
    for (int n = 2; ok && n <= kMessages + 1; ++n) {
      corps.clear();
      const QByteArray url = racine + QByteArray::number(n);
      ok = verifier(curl_easy_setopt(h, CURLOPT_URL, url.constData()), "adresse") &&
           verifier(curl_easy_perform(h), "RETR");
      if (ok && !corps.startsWith("From: ")) {
        echec = "RETR " + std::to_string(n) + " : pas de message";
        ok = false;
      }
      total += corps.size();
    }
    curl_easy_cleanup(h);
    if (!ok) break;
    benchmark::DoNotOptimize(total);
  }
  // Reported after the loop: the benchmark library accepts a loop left early only when an error
  // has been set.
  if (!echec.empty()) etat.SkipWithError(echec.c_str());
  etat.SetItemsProcessed(etat.iterations() * kMessages);
}

void BM_Brut_Stockage500(benchmark::State& etat) {
  Boite& boite = LaBoite();
  std::vector<QByteArray> bruts;
  for (int i = 0; i < kMessages; ++i) {
    QByteArray b = CourrielPop3(QStringLiteral("Devis %1").arg(i), 0, 30000);
    bruts.push_back(b);
  }
  for (auto _ : etat) {
    etat.PauseTiming();
    boite.Preparer();
    etat.ResumeTiming();
    for (const QByteArray& brut : bruts) AnalyserDonnees(MessageRecu::DepuisOctets(brut), QString(), qint32(brut.size()));
  }
  etat.SetItemsProcessed(etat.iterations() * kMessages);
}

// Gives n distinct identifiers, the number being written in hexadecimal: i = 0 with the prefix
// 000000 gives 0000005f5e100. Lists made with two different prefixes of six characters have no
// identifier in common.
QStringList Identifiants(const char* prefixe, int n) {
  QStringList ids;
  ids.reserve(n);
  for (int i = 0; i < n; ++i) ids << QString::fromLatin1(prefixe) + QString::number(100000000 + i, 16);
  return ids;
}

void BM_PositionConnue_20000SansCorrespondance(benchmark::State& etat) {
  const QStringList serveur = Identifiants("000000", 20000);
  QStringList lignes;
  for (const QString& id : Identifiants("ffffff", 20000)) lignes << id << QString();
  // Positions is called within the timed part, so that indexing the server's list is counted, just
  // as the QSet is built anew in each pass of the benchmark below.
  for (auto _ : etat)
    benchmark::DoNotOptimize(FichiersPop3::PositionConnue(lignes, FichiersPop3::Positions(serveur)));
}

void BM_Brut_QSet_20000(benchmark::State& etat) {
  const QStringList serveur = Identifiants("000000", 20000);
  for (auto _ : etat) {
    QSet<QString> ensemble(serveur.begin(), serveur.end());
    benchmark::DoNotOptimize(ensemble.size());
  }
}

}  // namespace

// Real time, because part of a fetch is spent waiting for the server, which the CPU time of this
// process would leave out.
BENCHMARK(BM_Releve_500Nouveaux)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Brut_Curl_Uidl500Retr)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Brut_Stockage500)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PositionConnue_20000SansCorrespondance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brut_QSet_20000)->Unit(benchmark::kMillisecond);
