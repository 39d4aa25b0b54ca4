#pragma once
// The monthly commercial series of the statistics screen, without widgets:
// the nine series' queries (values bound), the filters of a user, a product
// or a term, the twelve month values, the totals over the sliding year and
// the financial year, and the query behind a month.
//
// A series groups its rows by month number whatever the year (financial
// series have no upper date bound): in the last days of a month, next
// month's rows fall into the oldest bar. The values are rounded to whole
// numbers (halves to the even one) in the bars, and their whole parts are
// added to the totals, so the totals of the averages are sums of monthly
// averages.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <array>
#include <utility>

class Base;

namespace SerieMensuelle {

inline constexpr int kSeries = 9;

// The caption of the option of a series ("Nombre de nouveaux clients"...).
QString Legende(int serie);
// Series 0, 1 and 8 are drawn from the companies: no product filter.
bool EstSerieSocietes(int serie);

struct Filtres {
  QString utilisateur;  // "Tous" or empty: none
  QString produit;      // "Tous" or empty: none
  QString terme;
};

struct Requete {
  QString sql;
  QVariantList parametres;
};

// The conditions of the filters, " AND ..." with their values.
Requete Conditions(int serie, const Filtres& filtres);
// One row per month number that has rows: ms (1 to 12) and nb.
Requete RequeteSerie(int serie, const QDate& debutAnneeGlissante, const QDateTime& maintenant, const Filtres& filtres);
// The companies or documents of the month number behind a bar.
Requete RequeteDetail(int serie, int mois, const QDate& debutAnneeGlissante, const QDateTime& maintenant, const Filtres& filtres);
// The articles of the first two lines of the documents of the last 180 days.
Requete RequeteProduits(const QDateTime& maintenant);

struct Totaux {
  qint64 unAn = 0;
  qint64 exercice = 0;
};
// Positions 1 (the month after the current one, a year ago) to 12 (the
// current month); position 0 carries nothing.
using Valeurs = std::array<qint64, 13>;

// The values of the rows (month number, value), their whole parts added to
// the totals; premierMois starts the financial year.
Valeurs Repartir(const QList<std::pair<int, double>>& lignes, int moisCourant, int premierMois, Totaux& totaux);
// The series read from the database; a failing query gives no row (the
// values 0).
Valeurs Calculer(Base& base, int serie, const QDate& debutAnneeGlissante, const QDateTime& maintenant, int premierMois,
                 const Filtres& filtres, Totaux& totaux);

}  // namespace SerieMensuelle
