// Telvane's poll, beside raw baselines in the same run: an idle tick (the
// relay answers "empty") against a bare QNetworkAccessManager GET of the same
// page, and a request's round trip (reply read, page built, answer form
// loaded and posted) against a raw GET + GET + POST of the same pages. The
// relay is the tests' stand-in (tests/remote/relais_local.py) on 127.0.0.1.

#include "Banc.h"
#include "core/Schema.h"
#include "remote/BoucleInterrogation.h"
#include "remote/FormRemote.h"
#include "remote/ModSysteme.h"
#include "remote/RelaisHttp.h"
#include "remote/TickRelais.h"
#include "remote/TraiterRequete.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kId = QStringLiteral("140503123456019");

// The stand-in relay for the whole run, and a database with the user.
class RelaisDuBanc {
 public:
  RelaisDuBanc() {
    m_processus.start(QStringLiteral("python3"),
                      {QStringLiteral("-u"), QStringLiteral(BRENNIX_DOSSIER_TESTS_REMOTE "/relais_local.py")});
    if (!m_processus.waitForStarted(10000) || !m_processus.waitForReadyRead(10000)) return;
    const QByteArray ligne = m_processus.readLine().trimmed();
    if (ligne.startsWith("PORT ")) adresse = QStringLiteral("http://127.0.0.1:%1/").arg(QString::fromLatin1(ligne.mid(5)));
    Schema::CreerBaseVide(m_dossier.path() + QStringLiteral("/Brennix.dat"));
    auto base = Base::Ouvrir(m_dossier.path() + QStringLiteral("/Brennix.dat"), ModeOuverture::LectureEcriture);
    (void)base->Executer(
        QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur) VALUES ('u', 'p', 'Dupont')"));
  }
  ~RelaisDuBanc() {
    m_processus.kill();
    m_processus.waitForFinished(5000);
  }
  QByteArray Obtenir(QNetworkAccessManager& reseau, const QString& chemin) {
    QNetworkReply* reponse = reseau.get(QNetworkRequest(QUrl(adresse + chemin)));
    QEventLoop boucle;
    QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    boucle.exec();
    const QByteArray corps = reponse->readAll();
    reponse->deleteLater();
    return corps;
  }
  QString Dossier() const { return m_dossier.path(); }
  QString adresse;

 private:
  QProcess m_processus;
  QTemporaryDir m_dossier;
};

RelaisDuBanc& Relais() {
  static RelaisDuBanc& relais = Banc::Garder<RelaisDuBanc>();
  return relais;
}

struct Poste {
  Poste() : boucle(remote::FormRemote::Instance(), [](int) {}), http(Relais().adresse), tick(remote::FormRemote::Instance(), boucle, http) {
    remote::FormRemote& etat = remote::FormRemote::Instance();
    etat.IDSession = kId;
    etat.DefinirChemin(Relais().Dossier());
    boucle.Demarrer();
  }
  void UnTour() {
    QEventLoop attente;
    QObject::connect(&tick, &remote::TickRelais::TickFini, &attente, &QEventLoop::quit);
    tick.Tick();
    if (boucle.TickEnCours()) attente.exec();
  }
  remote::BoucleInterrogation boucle;
  remote::RelaisHttp http;
  remote::TickRelais tick;
};

void BM_TelvaneTourInactif(benchmark::State& etat) {
  if (Relais().adresse.isEmpty()) return etat.SkipWithError("le relais local ne démarre pas");
  Poste poste;
  for (auto _ : etat) poste.UnTour();
}
BENCHMARK(BM_TelvaneTourInactif)->Unit(benchmark::kMicrosecond);

void BM_BrutLectureInactive(benchmark::State& etat) {
  if (Relais().adresse.isEmpty()) return etat.SkipWithError("le relais local ne démarre pas");
  QNetworkAccessManager reseau;
  for (auto _ : etat) benchmark::DoNotOptimize(Relais().Obtenir(reseau, QStringLiteral("dnlservread.php?page=") + kId));
}
BENCHMARK(BM_BrutLectureInactive)->Unit(benchmark::kMicrosecond);

void BM_TelvaneAllerRetourRequete(benchmark::State& etat) {
  if (Relais().adresse.isEmpty()) return etat.SkipWithError("le relais local ne démarre pas");
  Poste poste;
  QNetworkAccessManager reseau;
  for (auto _ : etat) {
    etat.PauseTiming();
    Relais().Obtenir(reseau, QStringLiteral("_test/queue?page=") + kId + QStringLiteral("&texte=Bonjour%20Dupont"));
    etat.ResumeTiming();
    poste.UnTour();
  }
}
BENCHMARK(BM_TelvaneAllerRetourRequete)->Unit(benchmark::kMicrosecond);

void BM_BrutAllerRetourRequete(benchmark::State& etat) {
  if (Relais().adresse.isEmpty()) return etat.SkipWithError("le relais local ne démarre pas");
  QNetworkAccessManager reseau;
  const QByteArray page = QByteArray("Reponse=") + QByteArray(2000, 'x') + "&OK=OK";
  for (auto _ : etat) {
    etat.PauseTiming();
    Relais().Obtenir(reseau, QStringLiteral("_test/queue?page=") + kId + QStringLiteral("&texte=Bonjour%20Dupont"));
    etat.ResumeTiming();
    benchmark::DoNotOptimize(Relais().Obtenir(reseau, QStringLiteral("dnlservread.php?page=") + kId));
    benchmark::DoNotOptimize(Relais().Obtenir(reseau, QStringLiteral("dnlserwrite.php?page=") + kId));
    QNetworkRequest requete(QUrl(Relais().adresse + QStringLiteral("dnlserwrite.php?page=") + kId));
    requete.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // As the tick does, the relay's reply to the form is not waited for.
    QNetworkReply* envoi = reseau.post(requete, page);
    QObject::connect(envoi, &QNetworkReply::finished, envoi, &QObject::deleteLater);
  }
}
BENCHMARK(BM_BrutAllerRetourRequete)->Unit(benchmark::kMicrosecond);

// Phones that each open one page of the relay at the same time, as many
// browsers would: one connection each, the page read until the relay closes
// it. Done once every phone has its page.
class Telephones {
 public:
  Telephones(int nombre, const QString& adresse, const QString& requete) {
    const QUrl url(adresse);
    for (int i = 0; i < nombre; ++i) {
      auto* prise = new QTcpSocket(&m_parent);
      QObject::connect(prise, &QTcpSocket::connected, prise, [prise, requete] {
        prise->write("GET /dnlclimain.php?page=" + kId.toLatin1() + "&util=Dupont&Societe=" + requete.toLatin1() +
                     " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
      });
      QObject::connect(prise, &QTcpSocket::disconnected, prise, [this, prise] {
        if (prise->readAll().contains("</html>")) ++servis;
        ++finis;
      });
      prise->connectToHost(url.host(), quint16(url.port()));
    }
  }
  int servis = 0;
  int finis = 0;

 private:
  QObject m_parent;
};

// 200 phones ask for a company page at once; Telvane's timer ticks every
// second as the window's does. The time until the last phone has its page
// (counter "secondes"), beside the raw baseline below.
void BM_Telvane200TelephonesEnMemeTemps(benchmark::State& etat) {
  if (Relais().adresse.isEmpty()) return etat.SkipWithError("le relais local ne démarre pas");
  constexpr int kTelephones = 200;
  Poste poste;
  double secondes = 0;
  int servis = 0;
  for (auto _ : etat) {
    QElapsedTimer chrono;
    chrono.start();
    Telephones telephones(kTelephones, Relais().adresse, QStringLiteral("reqsoc1"));
    QTimer minuterie;
    minuterie.setInterval(1000);
    QObject::connect(&minuterie, &QTimer::timeout, &poste.tick, [&] { poste.tick.Tick(); });
    minuterie.start();
    QEventLoop attente;
    QTimer veille;
    QObject::connect(&veille, &QTimer::timeout, &attente, [&] {
      if (telephones.finis >= kTelephones || chrono.elapsed() > 60000) attente.quit();
    });
    veille.start(5);
    attente.exec();
    secondes = chrono.elapsed() / 1000.0;
    servis = telephones.servis;
    minuterie.stop();
    if (poste.boucle.TickEnCours()) {
      QEventLoop fin;
      QObject::connect(&poste.tick, &remote::TickRelais::TickFini, &fin, &QEventLoop::quit);
      fin.exec();
    }
  }
  etat.counters["secondes"] = secondes;
  etat.counters["servis"] = servis;
}
BENCHMARK(BM_Telvane200TelephonesEnMemeTemps)->Unit(benchmark::kMillisecond)->Iterations(1);

// The raw baseline: the same 200 phones answered by a bare client of the
// relay that reads each request and posts a fixed page of the same size
// through the answer form, without any page building, back to back.
void BM_Brut200TelephonesEnMemeTemps(benchmark::State& etat) {
  if (Relais().adresse.isEmpty()) return etat.SkipWithError("le relais local ne démarre pas");
  constexpr int kTelephones = 200;
  QNetworkAccessManager reseau;
  const QByteArray page = QByteArray("requete=") + "&Reponse=" + QByteArray(20000, 'x') + "%3C%2Fhtml%3E&OK=OK";
  double secondes = 0;
  int servis = 0;
  for (auto _ : etat) {
    QElapsedTimer chrono;
    chrono.start();
    Telephones telephones(kTelephones, Relais().adresse, QStringLiteral("reqsoc1"));
    while (telephones.finis < kTelephones && chrono.elapsed() < 60000) {
      const QByteArray lu = Relais().Obtenir(reseau, QStringLiteral("dnlservread.php?page=") + kId);
      if (lu == "empty") {
        QEventLoop pause;
        QTimer::singleShot(5, &pause, &QEventLoop::quit);
        pause.exec();
        continue;
      }
      const QByteArray formulaire = Relais().Obtenir(reseau, QStringLiteral("dnlserwrite.php?page=") + kId);
      const qsizetype debut = formulaire.indexOf("name=requete value=\"") + 20;
      const QByteArray id = formulaire.mid(debut, formulaire.indexOf('"', debut) - debut);
      QNetworkRequest requete(QUrl(Relais().adresse + QStringLiteral("dnlserwrite.php?page=") + kId));
      requete.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
      QNetworkReply* envoi = reseau.post(requete, QByteArray(page).replace(QByteArray("requete="), QByteArray(QByteArray("requete=") + id)));
      QObject::connect(envoi, &QNetworkReply::finished, envoi, &QObject::deleteLater);
    }
    secondes = chrono.elapsed() / 1000.0;
    servis = telephones.servis;
  }
  etat.counters["secondes"] = secondes;
  etat.counters["servis"] = servis;
}
BENCHMARK(BM_Brut200TelephonesEnMemeTemps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {

// The page alone (connection, user check, menu, entity step), without the
// relay: the part of the round trip that is Telvane's own work.
void BM_TelvanePageAccueilSeule(benchmark::State& etat) {
  if (Relais().adresse.isEmpty()) return etat.SkipWithError("le relais local ne démarre pas");
  remote::FormRemote::Instance().DefinirChemin(Relais().Dossier());
  for (auto _ : etat) benchmark::DoNotOptimize(remote::TraiterRequete(QStringLiteral("Bonjour Dupont"), QStringLiteral("Dupont")));
}
BENCHMARK(BM_TelvanePageAccueilSeule)->Unit(benchmark::kMicrosecond);

}  // namespace
