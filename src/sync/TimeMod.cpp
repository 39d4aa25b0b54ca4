#include "sync/TimeMod.h"

#include <QMutex>

namespace TimeMod {
namespace {

QMutex g_verrou;
std::optional<QTimeZone> g_fuseau;

// The fields of a date-time as a UTC value, for plain arithmetic on them.
QDateTime Champs(const QDateTime& instant) { return QDateTime(instant.date(), instant.time(), Qt::UTC); }

// Windows' description of a zone: the standard offset and the daylight
// shift in force in the year of the instant (0 for a zone without daylight
// time that year).
struct DescriptionFuseau {
  int decalageStandard = 0;  // seconds east of UTC
  int decalageEte = 0;       // seconds added while daylight time is in force
};

DescriptionFuseau Decrire(const QTimeZone& fuseau, const QDateTime& champs) {
  DescriptionFuseau description;
  const QDateTime approche = champs.addSecs(-fuseau.offsetFromUtc(champs));
  description.decalageStandard = fuseau.standardTimeOffset(approche);
  if (!fuseau.hasDaylightTime()) return description;
  const int annee = champs.date().year();
  const int hiver = fuseau.offsetFromUtc(QDateTime(QDate(annee, 1, 15), QTime(12, 0), Qt::UTC));
  const int ete = fuseau.offsetFromUtc(QDateTime(QDate(annee, 7, 15), QTime(12, 0), Qt::UTC));
  description.decalageEte = std::max(0, std::max(hiver, ete) - description.decalageStandard);
  return description;
}

bool MemesChamps(const QDateTime& a, const QDateTime& b) { return Champs(a) == Champs(b); }

}  // namespace

void DefinirFuseau(const std::optional<QTimeZone>& fuseau) {
  const QMutexLocker verrou(&g_verrou);
  g_fuseau = fuseau;
}

QTimeZone Fuseau() {
  {
    const QMutexLocker verrou(&g_verrou);
    if (g_fuseau) return *g_fuseau;
  }
  return QTimeZone::systemTimeZone();
}

QDateTime UtcVersLocal(const QDateTime& utc) {
  const QDateTime champsUtc = Champs(utc);
  const QDateTime local = champsUtc.toTimeZone(Fuseau());
  return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute(), local.time().second()));
}

QList<QDateTime> DecalagesFuseau(const QDateTime& local) {
  const QTimeZone fuseau = Fuseau();
  const QDateTime l = Champs(local);
  const DescriptionFuseau description = Decrire(fuseau, l);
  const QDateTime base = l.addSecs(-description.decalageStandard);
  if (description.decalageEte == 0) return {base};
  QList<QDateTime> instants;
  for (const QDateTime& candidat : {base.addSecs(-description.decalageEte), base, base.addSecs(description.decalageEte)}) {
    if (MemesChamps(UtcVersLocal(candidat), l)) instants.append(candidat);
  }
  return instants;
}

}  // namespace TimeMod
