/*
 * Classifies journal rows by owner and dates, recognises the undated day and converts dates
 * between their stored and displayed texts.
 */
#include "events/ConventionsEvenements.h"

#include "core/Dates.h"

namespace Evenements {

bool EstSansDate(const QDate& jour) { return jour == kJourSansDate; }

bool EstSansDate(const QDateTime& dateEvenement) { return EstSansDate(dateEvenement.date()); }

bool EstTexteSansDate(const QString& texte) {
  const std::optional<QDateTime> lue = Dates::LireDate(texte.trimmed());
  return lue && EstSansDate(lue->date());
}

// The undated test must come before the planned one, because 01/01/2030 usually lies after the
// creation date and would pass for a planned day. Equal dates give a history entry.
Genre GenreEvenement(const QString& utilisateur, const QDateTime& dateEvenement, const QDateTime& dateCreation) {
  if (utilisateur == kSupprime) return Genre::Supprime;
  if (EstSansDate(dateEvenement)) return Genre::SansDate;
  if (dateEvenement > dateCreation) return Genre::Planifie;
  return Genre::Historique;
}

bool EstRealise(const QString& detail) { return detail.contains(kTacheExecutee); }

QString TexteJour(const QDate& jour) { return jour.toString(QStringLiteral("dd/MM/yyyy")); }

QString TexteJour(const QDateTime& instant) { return TexteJour(instant.date()); }

QString TexteDateHeure(const QDateTime& instant) {
  if (instant.time() == QTime(0, 0)) return TexteJour(instant);
  return TexteJour(instant) + instant.toString(QStringLiteral(" HH:mm"));
}

QString TexteDateEtHeure(const QDateTime& instant) {
  if (instant.time() == QTime(0, 0)) return TexteJour(instant);
  return TexteJour(instant) + instant.toString(QStringLiteral(" HH:mm:ss"));
}



QString TexteHeure(const QDateTime& instant) { return instant.toString(QStringLiteral("HH:mm:ss")); }

// The cut at 19 characters ignores fractions of a second. When the full form does not fit, the
// first 10 characters are read as a day at midnight: "2024-03-05" gives 05/03/2024 00:00.
QDateTime DepuisTexteBase(const QString& texte) {
  QDateTime instant = QDateTime::fromString(texte.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (instant.isValid()) return instant;
  const QDate jour = QDate::fromString(texte.left(10), QStringLiteral("yyyy-MM-dd"));
  return jour.isValid() ? QDateTime(jour, QTime(0, 0)) : QDateTime();
}

}  // namespace Evenements
