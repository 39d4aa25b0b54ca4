#pragma once
// The user activity panel of the statistics screen: the month column of an
// event.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>

class Base;

namespace Activite {

// The column of an event's month: 12 for the current month down to 0 for
// the same month a year before, -1 for older months and for a date that
// cannot be read, 13 and more for later months. Twelve minus the days
// between the firsts of the two months divided by 30, rounded (365 or 366
// days are 12 steps). The date is a stored date or a day/month/year text.
int IndiceMois(const QDate& aujourdhui, const QString& date);

// The action types of the panel's list as designed, the custom type of the
// settings added after them when it has a name.
QStringList TypesDActions(const QString& nomActionPerso);

// The 13 month counters (0 the same month a year before, 12 the current
// month) of the user's events of the 365 days before now whose type is
// ticked; planned events of later months, undated tasks and unreadable dates
// are not counted.
using Compteurs = std::array<int, 13>;
struct Requete {
  QString sql;
  QVariantList parametres;
};
Requete RequeteActivite(const QString& utilisateur, const QDateTime& maintenant);
Compteurs Compter(Base& base, const QString& utilisateur, const QStringList& cochees, const QDateTime& maintenant);
// The largest counter, at least 10.
int Echelle(const Compteurs& compteurs);

// The events of a calendar month behind a bar, every type (the print keeps
// the ticked ones by its title "Nombre d'actions", the export all).
Requete RequeteMois(const QString& utilisateur, int mois, int annee);

// The rows of the frame's list behind a bar: the user's events of that
// calendar month whose type is ticked, in the base's order; key the
// company's number, "n" and the running number of the row, the date as
// day/month/year, the event's text.
struct LigneMois {
  QString cle;
  QString date;
  QString detail;
};
QList<LigneMois> LignesMois(Base& base, const QString& utilisateur, int mois, int annee, const QStringList& cochees);

}  // namespace Activite
