// Our Outlook: the in-memory back-end's look-up of the appointment at a
// minute over 1,000 appointments beside a raw map look-up loop, and the DAV
// back-end's window listing of 1,000 appointments from radicale beside the
// raw REPORT round trip with libical parsing of the same bodies.

#include "ApplicationBanc.h"
#include "PairRadicale.h"
#include "platform/outlook/OutlookMemoire.h"

#include <QMap>
#include <QXmlStreamReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libical/ical.h>

namespace {

// The fills, the cyclic look-ups and the completeness checks all use this count. With the DAV
// fixture's half-hour steps, going beyond about 1,470 would push starts past kAu and the checks
// would fail.
constexpr int kRendezVous = 1000;
// Starts lie seven hours apart, so each index has a start of its own: index 3 gives 2 January at
// 05:00.
QDateTime Debut(int i) { return QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(qint64(i) * 3600 * 7); }

void BM_OutlookMemoire_RendezVousADebut(benchmark::State& state) {
  Outlook::OutlookMemoire outlook;
  for (int i = 0; i < kRendezVous; ++i) {
    Outlook::RendezVous r;
    r.sujet = QStringLiteral("Rendez-vous %1").arg(i);
    r.debut = Debut(i);
    r.duree = 30;
    outlook.AjouterRendezVous(r);
  }
  int i = 0;
  // The index wraps at 1,000, so the measure averages over early and late appointments instead of
  // one favourable position.
  for (auto _ : state) benchmark::DoNotOptimize(outlook.RendezVousADebut(Debut(i++ % kRendezVous)).EstValeur());
}

void BM_Brut_MapRendezVousADebut(benchmark::State& state) {
  QMap<QString, QDateTime> rendezVous;
  // Padding to 40 characters makes the text order of the keys the numeric order, so the map is
  // walked in the order of the starts.
  for (int i = 0; i < kRendezVous; ++i) rendezVous.insert(QString::number(i).rightJustified(40, u'0'), Debut(i));
  int i = 0;
  for (auto _ : state) {
    const QDateTime cible = Debut(i++ % kRendezVous);
    bool trouve = false;
    // The start is the value, not the key, so the map's own search can't help. The walk stops at
    // the first match: index i costs i + 1 comparisons.
    for (auto it = rendezVous.cbegin(); it != rendezVous.cend() && !trouve; ++it) trouve = it.value() == cible;
    benchmark::DoNotOptimize(trouve);
  }
}

struct AgendaDav {
  QTemporaryDir dossier;
  // Must stay declared after dossier, whose path it needs at construction; reverse destruction
  // also ends it before the folder is removed.
  PairRadicale radicale{dossier.filePath(QStringLiteral("radicale"))};
  Outlook::ReglagesDav reglages;
  AgendaDav() {
    AssurerApplication();
    if (!radicale.Pret()) qFatal("radicale n'a pas démarré : %s", qPrintable(radicale.Erreur()));
    reglages = radicale.NouveauCompte();
    Outlook::OutlookDav dav(reglages);
    for (int i = 0; i < kRendezVous; ++i) {
      Outlook::RendezVous r;
      r.sujet = QStringLiteral("Réunion n°%1 « équipe »").arg(i);
      r.corps = QStringLiteral("Ordre du jour\r\nl'offre d'été");
      // The step equals the duration, so appointments follow end to end; the last starts on 22
      // March at 03:30, well inside the window.
      r.debut = QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(qint64(i) * 1800);
      r.duree = 30;
      dav.CreerRendezVous(r);
    }
  }
};

// Built at the first call, which the benchmarks make before their timed loops, then shared by
// both.
AgendaDav& Agenda() {
  static AgendaDav agenda;
  return agenda;
}

const QDateTime kDu(QDate(2026, 3, 1), QTime(0, 0));
const QDateTime kAu(QDate(2026, 4, 1), QTime(0, 0));

void BM_OutlookDav_OccurrencesEntre1000(benchmark::State& state) {
  AgendaDav& agenda = Agenda();
  Outlook::OutlookDav dav(agenda.reglages);
  for (auto _ : state) {
    const auto liste = dav.OccurrencesEntre(kDu, kAu);
    // A failed or partial listing could look fast, so it is reported as an error. EstValeur comes
    // first because Valeur is read only on success.
    if (!liste.EstValeur() || liste.Valeur().size() != kRendezVous) state.SkipWithError("liste incomplète");
  }
}

void BM_Brut_ReportEtLibical1000(benchmark::State& state) {
  AgendaDav& agenda = Agenda();
  Outlook::OutlookDav dav(agenda.reglages);
  const QByteArray demande =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><C:calendar-query xmlns:D=\"DAV:\" "
      "xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:prop><D:getetag/><C:calendar-data/></D:prop><C:filter>"
      "<C:comp-filter name=\"VCALENDAR\"><C:comp-filter name=\"VEVENT\"><C:time-range start=\"20260301T000000Z\" "
      "end=\"20260401T000000Z\"/></C:comp-filter></C:comp-filter></C:filter></C:calendar-query>";
  for (auto _ : state) {
    // The request goes through the same DAV client as the listing, so both measures include its
    // transport.
    const auto reponse =
        dav.Requete("REPORT", agenda.reglages.agenda, demande, {{"Depth", "1"}, {"Content-Type", "application/xml"}});
    // The same bodies parsed by libical, the XML read for them.
    QXmlStreamReader xml(reponse.Valeur().corps);
    int lus = 0;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == u"calendar-data") {
        // The temporary UTF-8 bytes live until the end of this statement, long enough for libical
        // to parse them.
        icalcomponent* c = icalcomponent_new_from_string(xml.readElementText().toUtf8().constData());
        // Text that libical can't parse gives null and isn't counted, so the check after the loop
        // catches it.
        if (c) {
          ++lus;
          icalcomponent_free(c);
        }
      }
    }
    if (lus != kRendezVous) state.SkipWithError("lecture incomplète");
  }
}

}  // namespace

BENCHMARK(BM_OutlookMemoire_RendezVousADebut);
BENCHMARK(BM_Brut_MapRendezVousADebut);
// Real time is needed because the wait for the server's process uses no CPU time here.
BENCHMARK(BM_OutlookDav_OccurrencesEntre1000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Brut_ReportEtLibical1000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
