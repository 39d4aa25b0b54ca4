#include "reporting/Activite.h"

#include "core/Dates.h"

#include <cmath>

namespace Activite {

namespace {

QDate JourDe(const QString& date) {
  const QString texte = date.trimmed();
  const QDate stocke = QDate::fromString(texte.left(10), QStringLiteral("yyyy-MM-dd"));
  if (stocke.isValid()) return stocke;
  const std::optional<QDateTime> lu = Dates::LireDate(texte);
  return lu ? lu->date() : QDate();
}

}  // namespace

int IndiceMois(const QDate& aujourdhui, const QString& date) {
  const QDate jour = JourDe(date);
  if (!jour.isValid() || !aujourdhui.isValid()) return -1;
  const QDate a(aujourdhui.year(), aujourdhui.month(), 1);
  const QDate b(jour.year(), jour.month(), 1);
  return 12 - int(std::lround(double(b.daysTo(a)) / 30.0));
}

}  // namespace Activite
