/*
 * Computes the content of the action editor's month picker and reads dates back from it. The
 * captions and background colours are the only state: CasesDuMois marks the chosen day, DateDeBase
 * finds that mark again, and PremierDuMois recovers the month from the text Legende produced. A
 * change to the caption's format or to the mark therefore has to be made on both the writing and
 * the reading side. NatureSelonDate stands apart and adjusts an action's nature to its date.
 */
#include "agenda/CalendrierMois.h"

#include "core/TraitementChaines.h"

#include <QLocale>
#include <QTime>

namespace CalendrierMois {

namespace {

bool ColonneDimanche(int index) { return index % 7 == 6; }

}  // namespace

// March 2026 begins on a Sunday: 1 - 3 = -2, brought to 5, so day 1 goes to cell 6, the last of
// the first row.
int Decalage(const QDate& premierJour) {
  // Weekday counted Sunday = 1 to Saturday = 7, minus 3, kept in 0..6.
  const int jourSemaine = premierJour.dayOfWeek() % 7 + 1;
  int decalage = jourSemaine - 3;
  if (decalage < 0) decalage += 7;
  return decalage;
}

QString Legende(const QDate& date) {
  return TraitementChaines::NomPropre(QLocale(QLocale::French, QLocale::France).toString(date, QStringLiteral("MMMM yyyy")));
}

CasesMois CasesVides() {
  CasesMois cases;
  for (int i = 0; i < 42; ++i) cases[i].texte = ColonneDimanche(i) ? kRouge : kGrisVide;
  return cases;
}

CasesMois CasesDuMois(const QDate& date) {
  CasesMois cases = CasesVides();
  if (!date.isValid()) return cases;
  const QDate premier(date.year(), date.month(), 1);
  const int decalage = Decalage(premier);
  for (int jour = 1; jour <= premier.daysInMonth(); ++jour) {
    CaseJour& c = cases[jour + decalage];
    c.legende = QString::number(jour);
    c.texte = ColonneDimanche(jour + decalage) ? kRouge : kGrisJour;
    c.fond = jour == date.day() ? kMarque : kBlanc;
  }
  return cases;
}

QDate PremierDuMois(const QString& legende) {
  // Four characters are needed to tell "JUIN" from "JUIL"; the month number 0 means no month was
  // recognised.
  const int mois = TraitementChaines::NumeroMois(TraitementChaines::NormaliserTexte(legende).left(4));
  bool ok = false;
  const int annee = legende.trimmed().right(4).toInt(&ok);
  if (mois == 0 || !ok) return QDate();
  return QDate(annee, mois, 1);
}

std::optional<QDate> DateDeCase(const QString& legendeCase, const QString& legendeMois) {
  bool ok = false;
  const int jour = legendeCase.trimmed().toInt(&ok);
  const QDate premier = PremierDuMois(legendeMois);
  if (!ok || !premier.isValid()) return std::nullopt;
  // Day 31 under an "Avril 2026" caption makes an invalid date and gives nullopt.
  const QDate date(premier.year(), premier.month(), jour);
  if (!date.isValid()) return std::nullopt;
  return date;
}

QDate DateDeBase(const CasesMois& cases, const QString& legendeMois, const QDate& aujourdhui) {
  for (const CaseJour& c : cases) {
    // The whole value is compared, and kBlanc has a zero alpha byte: a white taken from
    // QColor::rgb(), which is opaque, would count as coloured.
    if (c.fond == kBlanc) continue;
    if (const std::optional<QDate> date = DateDeCase(c.legende, legendeMois)) return *date;
    // A coloured cell without a day (an empty cell just clicked, or coloured
    // by the agenda panel): the month shown is still the one to step from.
    const QDate premier = PremierDuMois(legendeMois);
    return premier.isValid() ? premier : aujourdhui;
  }
  return aujourdhui;
}

// Natures other than these two pass through unchanged, and so does any nature when the day is
// before the creation or a date is invalid.
int NatureSelonDate(int nature, const QDate& jour, const QString& heure, const QDateTime& creation) {
  if (!jour.isValid() || !creation.isValid()) return nature;
  const bool memeJour = jour == creation.date();
  if (memeJour && nature == kActionIndividuelle) nature = kInformation;
  if (jour > creation.date() && nature == kInformation) nature = kActionIndividuelle;
  // Runs after the same-day rule on purpose: an individual action just turned into information
  // becomes an action again if its time is late enough.
  if (memeJour && nature == kInformation) {
    QTime temps = QTime::fromString(heure.trimmed(), QStringLiteral("H:mm"));
    if (!temps.isValid()) temps = QTime::fromString(heure.trimmed(), QStringLiteral("H:mm:ss"));
    if (temps.isValid()) {
      // In hundredths of a day, each 864 seconds. For a creation at 9:00:00, "9:14" gives 840 s,
      // about 0.97, and stays information; "9:15" gives 900 s, about 1.04, and becomes an action.
      const double ecart = double(creation.time().secsTo(temps)) / 86400.0 * 100.0;
      if (ecart > 1.0) nature = kActionIndividuelle;
    }
  }
  return nature;
}

}  // namespace CalendrierMois
