// A click on the agenda's scroll arrow, with a day of forty actions of the
// three kinds, next to the logic alone and to the raw baseline of writing
// the five rows' labels.

#include "ApplicationBanc.h"
#include "Banc.h"
#include "BaseTemporaire.h"
#include "agenda/CalendrierAgenda.h"
#include "agenda/FormListeActions.h"
#include "agenda/ListeDuJour.h"
#include "core/Horloge.h"

#include <QApplication>
#include <QLabel>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times one step of the agenda's scrolling at three depths: through the panel's click handler, on
// the list alone, and as bare label writes. The world owns a seeded base, the panel and five
// labels, and the benches reach it through LeMonde, which sets the clock and activates the base
// again before handing it over. The clock is fixed to the day of the seeded actions, so the panel
// has them to show.
class MondeAgenda {
 public:
  MondeAgenda()
      : m_base([](Base& base) {
          for (int i = 0; i < 40; ++i) {
            // The test on 5 comes first, so 0, 15 and 30 count as urgent: 8 urgent, 11 marked as
            // done and 21 plain calls. They are ten minutes apart, from 08:00 to 14:30.
            const QString detail = i % 5 == 0   ? QStringLiteral("Rappel URGENT n°%1 de l'Été").arg(i)
                                   : i % 3 == 0 ? QStringLiteral("Devis %1\r\nTâche exécutée le 17/12/2026 par jdupont").arg(i)
                                                : QStringLiteral("Appel d'O'Brien n°%1").arg(i);
            (void)base.Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                               "VALUES (0, ?, '2026-12-01 08:00:00', 'jdupont', ?)"),
                                {QStringLiteral("2026-12-17 %1:%2:00").arg(8 + i / 6, 2, 10, QChar(u'0')).arg(i % 6 * 10, 2, 10, QChar(u'0')),
                                 detail});
          }
        }) {
    // Qt reads the platform when the application object is created, so this comes first; the
    // panel, a widget, can only be made after both.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(8, 0)));
    Agenda::ReglagesCalendrier::Courants().pauseMs = 0;
    m_base.Activer();
    m_panneau = std::make_unique<FormListeActions>();
    // The panel is the parent and deletes the labels; the list only borrows them.
    for (int i = 0; i < 5; ++i) m_libelles << new QLabel(m_panneau.get());
  }
  FormListeActions& Panneau() { return *m_panneau; }
  QList<QLabel*>& Libelles() { return m_libelles; }

  void Activer() const { m_base.Activer(); }

 private:
  // Declared before the panel, hence destroyed after it.
  BaseTemporaire m_base;
  std::unique_ptr<FormListeActions> m_panneau;
  QList<QLabel*> m_libelles;
};

MondeAgenda& LeMonde() {
  // Its own clock and database at each bench, whatever ran before.
  Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(8, 0)));
  static MondeAgenda& monde = Banc::Garder<MondeAgenda>();
  monde.Activer();
  return monde;
}

void BM_UpListe_Click(benchmark::State& etat) {
  FormListeActions& panneau = LeMonde().Panneau();
  for (auto _ : etat) panneau.UpListe_Click();
  etat.counters["actions"] = panneau.Liste().Total();
}
BENCHMARK(BM_UpListe_Click)->Unit(benchmark::kMicrosecond);

void BM_UpListe_SansWidgets(benchmark::State& etat) {
  // A copy, so scrolling here does not move the panel's own list.
  Agenda::ListeDuJour liste = LeMonde().Panneau().Liste();
  for (auto _ : etat) {
    Agenda::Defiler(liste);
    benchmark::DoNotOptimize(liste.lignes);
  }
}
BENCHMARK(BM_UpListe_SansWidgets)->Unit(benchmark::kMicrosecond);

// Raw baseline: the five rows' two texts written straight into labels.
void BM_UpListe_LibellesBrut(benchmark::State& etat) {
  QList<QLabel*>& libelles = LeMonde().Libelles();
  int n = 0;
  for (auto _ : etat) {
    // Shifts the numbers at each pass, 1 to 5 and then 2 to 6, because QLabel does no work when
    // given the text it already has.
    ++n;
    for (int i = 0; i < 5; ++i) {
      libelles.at(i)->setText(QStringLiteral("Appel d'O'Brien n°%1").arg(n + i));
      libelles.at(i)->setText(QStringLiteral("Société - Contact téléphonique %1").arg(n + i));
    }
  }
}
BENCHMARK(BM_UpListe_LibellesBrut)->Unit(benchmark::kMicrosecond);

}  // namespace
