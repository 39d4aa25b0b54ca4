// Local time against UTC in a zone with daylight time (Paris), one without
// (Kolkata), and the system's zone read from TZ.

#include "ImpressionQt.h"
#include "core/Horloge.h"
#include "sync/GCalEvent.h"
#include "sync/TimeMod.h"

#include <gtest/gtest.h>

namespace {

// Arguments go day, month, year, the reverse of QDate's order. The result is plain wall-clock
// time; the zone that gives it a meaning is the one set in TimeMod.
QDateTime L(int jour, int mois, int annee, int heure, int minute) {
  return QDateTime(QDate(annee, mois, jour), QTime(heure, minute));
}
QDateTime U(int jour, int mois, int annee, int heure, int minute) {
  return QDateTime(QDate(annee, mois, jour), QTime(heure, minute), Qt::UTC);
}

class TimeModTest : public ::testing::Test {
 protected:
  // The zone and the clock are shared by the whole process, so TearDown gives both back; otherwise
  // a zone or hour fixed here would leak into later tests.
  void SetUp() override { TimeMod::DefinirFuseau(QTimeZone("Europe/Paris")); }
  void TearDown() override {
    TimeMod::DefinirFuseau(std::nullopt);
    Horloge::Liberer();
  }
};

// Paris is one hour ahead of UTC in winter and two in summer: 10:30 gives 09:30 in March and 08:30
// in July. The list's length is the answer to how many instants show that local time: one, two or
// none.
TEST_F(TimeModTest, DecalagesFuseauDonneUneDeuxOuAucuneLecture) {
  struct Cas {
    QDateTime local;
    QList<QDateTime> attendus;
  };
  const Cas cas[] = {
      {L(14, 3, 2019, 10, 30), {U(14, 3, 2019, 9, 30)}},
      {L(14, 7, 2019, 10, 30), {U(14, 7, 2019, 8, 30)}},
      // The hour that repeats: the daylight reading first.
      {L(27, 10, 2019, 2, 30), {U(27, 10, 2019, 0, 30), U(27, 10, 2019, 1, 30)}},
      // The hour skipped: no instant shows it.
      {L(31, 3, 2019, 2, 30), {}},
      {L(31, 12, 2019, 23, 59), {U(31, 12, 2019, 22, 59)}},
  };
  for (const Cas& c : cas) EXPECT_EQ(TimeMod::DecalagesFuseau(c.local), c.attendus) << qPrintable(c.local.toString());
}

TEST_F(TimeModTest, UtcVersLocalSuitLHeureDEte) {
  EXPECT_EQ(TimeMod::UtcVersLocal(U(14, 7, 2019, 8, 30)), L(14, 7, 2019, 10, 30));
  EXPECT_EQ(TimeMod::UtcVersLocal(U(14, 3, 2019, 9, 30)), L(14, 3, 2019, 10, 30));
  // Both instants of the repeated hour show 02:30.
  EXPECT_EQ(TimeMod::UtcVersLocal(U(27, 10, 2019, 0, 30)), L(27, 10, 2019, 2, 30));
  EXPECT_EQ(TimeMod::UtcVersLocal(U(27, 10, 2019, 1, 30)), L(27, 10, 2019, 2, 30));
}

TEST_F(TimeModTest, UnFuseauSansHeureDEteRetireSonDecalageSeul) {
  TimeMod::DefinirFuseau(QTimeZone("Asia/Kolkata"));
  // 19800 seconds is 5 h 30, so 10:30 becomes 05:00 UTC. 31 March 02:30, skipped in Paris, has its
  // one reading here.
  for (const QDateTime& local : {L(14, 3, 2019, 10, 30), L(14, 7, 2019, 10, 30), L(31, 3, 2019, 2, 30)})
    EXPECT_EQ(TimeMod::DecalagesFuseau(local), QList<QDateTime>{QDateTime(local.date(), local.time(), Qt::UTC).addSecs(-19800)});
}

// The offset comes from the clock's current date, not from the date converted. The same July time
// gives 08:30 UTC when the clock says July (two hours) and 09:30 when it says January (one hour).
TEST_F(TimeModTest, LocalTimeToUTCPrendLeDecalageDuMoment) {
  const GCalEvent evenement;
  Horloge::Fixer(L(1, 7, 2024, 12, 0));
  EXPECT_EQ(evenement.LocalTimeToUTC(L(14, 7, 2019, 10, 30)), U(14, 7, 2019, 8, 30));
  Horloge::Fixer(L(15, 1, 2024, 12, 0));
  EXPECT_EQ(evenement.LocalTimeToUTC(L(14, 7, 2019, 10, 30)), U(14, 7, 2019, 9, 30));
}

TEST_F(TimeModTest, SansFuseauFixeLeFuseauDuSystemeEstReluAChaqueAppel) {
  TimeMod::DefinirFuseau(std::nullopt);
  // A null value means TZ was not set at all, which differs from set but empty; the end of the
  // test restores either state. The checks between are EXPECTs, so a failure still reaches that
  // restoration.
  const QByteArray avant = qgetenv("TZ");
  qputenv("TZ", "Europe/Paris");
  EXPECT_EQ(TimeMod::DecalagesFuseau(L(14, 7, 2019, 10, 30)), QList<QDateTime>{U(14, 7, 2019, 8, 30)});
  // Only the variable changes, with no call to TimeMod in between: a zone remembered from the
  // previous call would still give 08:30 instead of 05:00.
  qputenv("TZ", "Asia/Kolkata");
  EXPECT_EQ(TimeMod::DecalagesFuseau(L(14, 7, 2019, 10, 30)), QList<QDateTime>{U(14, 7, 2019, 5, 0)});
  if (avant.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", avant);
}

}  // namespace
