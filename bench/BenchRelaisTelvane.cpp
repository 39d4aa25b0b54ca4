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
#include <QProcess>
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
