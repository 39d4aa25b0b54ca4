// The calendar's print-out: the page of a full planning (200 records) and of
// a full week built and written to the temporary folder, next to the same
// bytes formatted and written with plain C++ streams; and the print preview
// of the week opened by the real print layer, next to an empty modal dialog
// opened and closed the same way.

#include "ApplicationBanc.h"
#include "agenda/ImpressionCalendrier.h"
#include "core/PageImprimee.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

QString Dossier() {
  static const QString dossier = [] {
    const QString d = QDir::tempPath() + QStringLiteral("/bench-impression-calendrier");
    QDir().mkpath(d);
    return d;
  }();
  return dossier;
}

Calendrier::DonneesImpression Planning() {
  Calendrier::DonneesImpression d;
  d.vue = Calendrier::Vue::Planning;
  d.legende = QStringLiteral("Du 01 mars au 01 avr. 2026");
  d.login = QStringLiteral("jdupont");
  d.aujourdhui = QDate(2026, 3, 11);
  for (int i = 0; i < 200; ++i)
    d.textesLignes << QStringLiteral("Société n°%1 d'Été & fils;09/03/2026 09:00;12/03/2026 09:00;3").arg(i);
  return d;
}

Calendrier::DonneesImpression Semaine() {
  Calendrier::DonneesImpression d;
  d.vue = Calendrier::Vue::Semaine;
  d.legende = QStringLiteral("Semaine du 09 mars au 15 mars 2026");
  d.login = QStringLiteral("jdupont");
  d.aujourdhui = QDate(2026, 3, 11);
  for (int j = 0; j < 7; ++j) {
    d.nomsJours[j] = QStringLiteral("Lundi");
    d.datesJours[j] = QStringLiteral("%1 mars").arg(9 + j);
    for (int r = 0; r < 46; r += 2) {
      d.cases[j][r].texte = QStringLiteral("Société Été;Rendez-vous / Entretien;09/03/2026 09:00; 30;Visite <client>; 5; 1");
      d.cases[j][r + 1].texte = QStringLiteral("o");
    }
  }
  return d;
}

// The page of the view built and written to the temporary folder's file.
void BM_Impression(benchmark::State& state, Calendrier::DonneesImpression (*vue)()) {
  const Calendrier::DonneesImpression donnees = vue();
  const QString fichier = Dossier() + QStringLiteral("/Brennix.html");
  for (auto _ : state) {
    if (!PageImprimee::Ecrire(fichier, Calendrier::PageImpression(donnees))) state.SkipWithError("page not written");
  }
}
BENCHMARK_CAPTURE(BM_Impression, Planning200Lignes, &Planning)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Impression, SemainePleine, &Semaine)->Unit(benchmark::kMillisecond);

// Baseline: the planning's 200 rows formatted with std::string and written with stdio.
void BM_BrutPlanning200Lignes(benchmark::State& state) {
  const std::string fichier = QString(Dossier() + QStringLiteral("/brut.html")).toStdString();
  for (auto _ : state) {
    std::string page = "<html>\r\n<font face='Arial' size=5><b>Calendrier - Du 01 mars au 01 avr. 2026</b></font><hr>\r\n<table>\r\n";
    for (int i = 0; i < 200; ++i)
      page += "<tr><td width=14%><FONT SIZE=2>Soci&#233;t&#233; n&#176;" + std::to_string(i) +
              " d'&#201;t&#233; &amp; fils</FONT></td><td width=14%><FONT SIZE=2>3</FONT></td><td width=14%><FONT SIZE=2>"
              "09/03/2026</FONT></td><td width=14%><FONT SIZE=2>12/03/2026</FONT></td></tr>\r\n";
    page += "</table>\r\n<hr><font face='Arial' size=1>Edit&#233; le 11/03/2026 depuis Brennix par jdupont</font></html>\r\n";
    FILE* f = std::fopen(fichier.c_str(), "wb");
    if (!f || std::fwrite(page.data(), 1, page.size(), f) != page.size()) state.SkipWithError("baseline not written");
    if (f) std::fclose(f);
  }
}
BENCHMARK(BM_BrutPlanning200Lignes)->Unit(benchmark::kMillisecond);

// The modal dialog on screen is closed as soon as its own event loop runs.
void FermerAuPremierTour() {
  QTimer::singleShot(0, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (auto* dialogue = qobject_cast<QDialog*>(modal)) dialogue->done(0);
    } else {
      FermerAuPremierTour();
    }
  });
}

void BM_ApercuSemaineOuvert(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  AssurerApplication();
  PageImprimee::Reglages::Courants().delaiMs = 0;
  const QString fichier = Dossier() + QStringLiteral("/Brennix.html");
  if (!PageImprimee::Ecrire(fichier, Calendrier::PageImpression(Semaine()))) state.SkipWithError("page not written");
  for (auto _ : state) {
    FermerAuPremierTour();
    if (!PageImprimee::MontrerApercu(fichier, nullptr)) state.SkipWithError("preview not shown");
  }
}
BENCHMARK(BM_ApercuSemaineOuvert)->Unit(benchmark::kMillisecond);

// Baseline: an empty modal dialog opened and closed the same way.
void BM_BrutDialogueOuvert(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  AssurerApplication();
  for (auto _ : state) {
    QDialog dialogue;
    FermerAuPremierTour();
    dialogue.exec();
  }
}
BENCHMARK(BM_BrutDialogueOuvert)->Unit(benchmark::kMillisecond);

}  // namespace
