// The kind and state of a journal row, read from its dates, owner and text.

#include "events/ConventionsEvenements.h"

#include <gtest/gtest.h>

namespace {

using Evenements::Genre;

// The texts carry no offset, so Qt::ISODate reads them as local time, and the tests compare
// instants built the same way. The const char* goes through Latin-1, which is enough for digits
// and separators.
QDateTime Instant(const char* texte) { return QDateTime::fromString(QString::fromLatin1(texte), Qt::ISODate); }

// Each row is classed from its owner, its date and its creation time. A date equal to the creation
// time is already Historique, so Planifie needs a strictly later one. The undated marker is the
// whole day of 1 January 2030: 14:00 that day is still SansDate, while midnight on 2 January is
// Planifie.
TEST(ConventionsEvenements, GenreDUneLigne) {
  const struct {
    const char* utilisateur;
    const char* date;
    const char* creation;
    Genre genre;
  } cas[] = {
      {"marc", "2026-12-20T14:00:00", "2026-12-17T10:00:00", Genre::Planifie},
      {"marc", "2026-12-17T10:00:00", "2026-12-17T10:00:00", Genre::Historique},
      {"marc", "2026-12-01T09:00:00", "2026-12-17T10:00:00", Genre::Historique},
      {"marc", "2030-01-01T00:00:00", "2026-12-17T10:00:00", Genre::SansDate},
      // The hour a calendar synchronisation gives an undated task.
      {"marc", "2030-01-01T14:00:00", "2026-12-17T10:00:00", Genre::SansDate},
      // Real dates of 2030 and later are dated events.
      {"marc", "2030-01-02T00:00:00", "2026-12-17T10:00:00", Genre::Planifie},
      {"marc", "2031-06-01T09:00:00", "2026-12-17T10:00:00", Genre::Planifie},
      {"marc", "2030-03-01T09:00:00", "2030-03-02T10:00:00", Genre::Historique},
      // A deleted row belongs to nobody, whatever its dates.
      {"DELETED", "2026-12-20T14:00:00", "2026-12-17T10:00:00", Genre::Supprime},
      {"DELETED", "2030-01-01T00:00:00", "2026-12-17T10:00:00", Genre::Supprime},
      {"Tous", "2026-12-20T14:00:00", "2026-12-17T10:00:00", Genre::Planifie},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Evenements::GenreEvenement(QString::fromLatin1(c.utilisateur), Instant(c.date), Instant(c.creation)),
              c.genre)
        << c.utilisateur << ' ' << c.date;
}

// The undated test reads the day itself, so "1/1/2030 14:00" passes without zero padding and an
// empty text does not count as undated. The done marker may sit on a later line of the text, but
// its case matters: "tâche exécutée" in lower case is refused.
TEST(ConventionsEvenements, JourSansDateEtRealisation) {
  EXPECT_TRUE(Evenements::EstTexteSansDate(QStringLiteral("01/01/2030")));
  EXPECT_TRUE(Evenements::EstTexteSansDate(QStringLiteral("1/1/2030 14:00")));
  EXPECT_FALSE(Evenements::EstTexteSansDate(QStringLiteral("02/01/2030")));
  EXPECT_FALSE(Evenements::EstTexteSansDate(QString()));
  EXPECT_TRUE(Evenements::EstRealise(QStringLiteral("Devis \r\nTâche exécutée le 17/12/2026 10:30:00 par marc")));
  EXPECT_TRUE(Evenements::EstRealise(QStringLiteral("Tâche exécutée avec erreur le 17/12/2026")));
  EXPECT_FALSE(Evenements::EstRealise(QStringLiteral("tâche exécutée")));
}

// Midnight stands for "no hour given", so TexteDateHeure drops it and shows the day alone;
// otherwise it stops at the minutes.
TEST(ConventionsEvenements, TextesDeDate) {
  EXPECT_EQ(Evenements::TexteDateHeure(Instant("2024-03-12T00:00:00")), QStringLiteral("12/03/2024"));
  EXPECT_EQ(Evenements::TexteDateHeure(Instant("2024-03-12T14:05:00")), QStringLiteral("12/03/2024 14:05"));
  EXPECT_EQ(Evenements::TexteJour(Instant("2024-03-12T14:05:00")), QStringLiteral("12/03/2024"));
  EXPECT_EQ(Evenements::TexteHeure(Instant("2024-03-12T14:05:09")), QStringLiteral("14:05:09"));
  EXPECT_EQ(Evenements::DepuisTexteBase(QStringLiteral("2024-03-12 14:05:09")), Instant("2024-03-12T14:05:09"));
  EXPECT_EQ(Evenements::DepuisTexteBase(QStringLiteral("2024-03-12")), Instant("2024-03-12T00:00:00"));
  // The display form is not a database form: it gives an invalid QDateTime rather than a guessed
  // date.
  EXPECT_FALSE(Evenements::DepuisTexteBase(QStringLiteral("12/03/2024")).isValid());
}

}  // namespace
