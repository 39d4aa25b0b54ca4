/*
 * Builds and runs the SQL behind nine monthly statistics, numbered 0 to 8, over a sliding year.
 * RequeteSerie joins the table, date bounds and value expression of a series with the filters of
 * Conditions; Calculer runs it and hands the monthly figures to Repartir, which orders them oldest
 * first and adds them to the totals. RequeteDetail lists rows for one month with the same filters.
 * In each query the values must be bound in the order their placeholders appear.
 */
#include "reporting/SerieMensuelle.h"

#include "core/Base.h"
#include "core/Horloge.h"

#include <cmath>

namespace SerieMensuelle {

namespace {

// The index is the series number the switches below test, so the order cannot change alone.
const char* const kLegendes[kSeries] = {"Nombre de nouveaux clients",
                                        "Nombre de nouveaux prospects",
                                        "Montant des factures émises",
                                        "Nombre de factures émises",
                                        "Montant des propositions commerciales émises",
                                        "Nombre de propositions commerciales émises",
                                        "Moyenne des montants des factures émises",
                                        "Moyenne des montants des propositions émises",
                                        "Durée moyenne de passage de prospects à clients"};

bool Aucun(const QString& valeur) { return valeur.isEmpty() || valeur == u"Tous"; }

QString Jour(const QDate& jour) { return jour.toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }

// The term as a LIKE pattern that finds it anywhere, its own wildcards
// taken as characters.
QString Motif(const QString& terme) {
  QString motif = terme;
  // Backslash goes first; done last, it would double the ones just put before % and _. The term
  // 10% becomes 10\%, then %10\%% with the outer wildcards.
  motif.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
  return u'%' + motif + u'%';
}

// The rows a series counts: its table, its date column, its conditions.
struct Lignes {
  QString table;
  QString date;
  QString conditions;
};

Lignes LignesDe(int serie) {
  switch (serie) {
    case 0:
    case 8:
      // The two placeholders are why Bornes gives series 0 and 8 a second value.
      return {QStringLiteral("Societes"), QStringLiteral("DateClient"),
              QStringLiteral("DateClient > ? AND DateClient < datetime(?, '+20 days')")};
    case 1:
      return {QStringLiteral("Societes"), QStringLiteral("DateCreation"), QStringLiteral("DateCreation > ?")};
    case 2:
      return {QStringLiteral("Finance"), QStringLiteral("DateCreation"),
              QStringLiteral("DateCreation > ? AND TypeDocument = 'Facture' AND Etat <> 'Annulée'")};
    case 3:
    case 6:
      return {QStringLiteral("Finance"), QStringLiteral("DateCreation"), QStringLiteral("DateCreation > ? AND TypeDocument = 'Facture'")};
    default:
      return {QStringLiteral("Finance"), QStringLiteral("DateCreation"),
              QStringLiteral("DateCreation > ? AND TypeDocument NOT LIKE 'Fact%'")};
  }
}

QString Valeur(int serie) {
  switch (serie) {
    case 2:
    case 4:
      return QStringLiteral("sum(TotalHT)");
    case 6:
    case 7:
      return QStringLiteral("sum(TotalHT) / count(*)");
    case 8:
      return QStringLiteral("avg(julianday(DateClient) - julianday(DateCreation))");
    default:
      return QStringLiteral("count(*)");
  }
}

QVariantList Bornes(int serie, const QDate& debut, const QDateTime& maintenant) {
  QVariantList valeurs{Jour(debut)};
  if (serie == 0 || serie == 8) valeurs << Horloge::TexteBase(maintenant);
  return valeurs;
}

int Position(int mois, int moisCourant) {
  // Gives 1 to 12, the current month last: in March, April is 1, January is 1 - 3 + 12 = 10 and
  // March itself 0 + 12 = 12.
  const int p = mois - moisCourant;
  return p < 1 ? p + 12 : p;
}

}  // namespace

QString Legende(int serie) { return serie >= 0 && serie < kSeries ? QString::fromUtf8(kLegendes[serie]) : QString(); }

bool EstSerieSocietes(int serie) { return serie == 0 || serie == 1 || serie == 8; }

Requete Conditions(int serie, const Filtres& filtres) {
  Requete conditions;
  if (EstSerieSocietes(serie)) {
    // The condition opens with AND because it is appended to a WHERE that already holds one.
    if (!Aucun(filtres.utilisateur)) conditions = {QStringLiteral(" AND Proprietaire = ?"), {filtres.utilisateur}};
    return conditions;
  }
  // Qualified by table, as RequeteDetail joins Societes to Finance.
  if (!Aucun(filtres.utilisateur)) conditions = {QStringLiteral(" AND Finance.Utilisateur = ?"), {filtres.utilisateur}};
  // A chosen product wins over the search term, which is then ignored.
  if (!Aucun(filtres.produit)) {
    conditions.sql += QStringLiteral(" AND (Article1 = ? OR Article2 = ?)");
    conditions.parametres << filtres.produit << filtres.produit;
  } else if (!filtres.terme.isEmpty()) {
    conditions.sql += QStringLiteral(" AND (Article1 LIKE ? ESCAPE '\\' OR Article2 LIKE ? ESCAPE '\\')");
    conditions.parametres << Motif(filtres.terme) << Motif(filtres.terme);
  }
  return conditions;
}

Requete RequeteSerie(int serie, const QDate& debutAnneeGlissante, const QDateTime& maintenant, const Filtres& filtres) {
  const Lignes lignes = LignesDe(serie);
  const Requete conditions = Conditions(serie, filtres);
  // A single arg call fills the markers in one pass, so a % inside the inserted conditions is not
  // taken for a marker; '%m' has no digit and stays as it is.
  Requete requete{QStringLiteral("SELECT CAST(strftime('%m', %1) AS INTEGER) AS ms, %2 AS nb FROM %3 WHERE %4%5 GROUP BY ms")
                      .arg(lignes.date, Valeur(serie), lignes.table, lignes.conditions, conditions.sql),
                  Bornes(serie, debutAnneeGlissante, maintenant)};
  requete.parametres << conditions.parametres;
  return requete;
}

Requete RequeteDetail(int serie, int mois, const QDate& debutAnneeGlissante, const QDateTime& maintenant, const Filtres& filtres) {
  const Requete conditions = Conditions(serie, filtres);
  Requete requete;
  const QString moisDe = QStringLiteral(" AND CAST(strftime('%m', %1) AS INTEGER) = ?");
  switch (serie) {
    case 0:
    case 8:
    case 1: {
      const QString date = serie == 1 ? QStringLiteral("DateCreation") : QStringLiteral("DateClient");
      requete.sql = QStringLiteral("SELECT Num, %1, RaisonSociale, NomContact, CP, Ville FROM Societes WHERE %1 > ? "
                                   "AND %1 < datetime(?, '+20 days')")
                        .arg(date) +
                    moisDe.arg(date);
      requete.parametres << Jour(debutAnneeGlissante) << Horloge::TexteBase(maintenant) << mois;
      break;
    }
    default: {
      const bool factures = serie == 2 || serie == 3 || serie == 6;
      // The join brings in the company's name; a document whose NumSoc matches no company is not
      // listed.
      requete.sql = QStringLiteral("SELECT NumSoc, Finance.DateCreation, TypeDocument, RaisonSociale, Article1, TotalTTC, "
                                   "MontantRegle FROM Finance, Societes WHERE Societes.Num = Finance.NumSoc AND "
                                   "Finance.DateCreation > ? AND ") +
                    (factures ? QStringLiteral("TypeDocument = 'Facture'") : QStringLiteral("TypeDocument NOT LIKE 'Fact%'")) +
                    moisDe.arg(QStringLiteral("Finance.DateCreation"));
      requete.parametres << Jour(debutAnneeGlissante) << mois;
      break;
    }
  }
  // The filters come after the month in the text, so their values also follow mois.
  requete.sql += conditions.sql;
  requete.parametres << conditions.parametres;
  return requete;
}

Requete RequeteProduits(const QDateTime& maintenant) {
  // UNION merges the two columns and drops duplicates; each half has its own placeholder, hence
  // the date twice.
  return {QStringLiteral("SELECT DISTINCT Article1 FROM Finance WHERE DateCreation > datetime(?, '-180 days') UNION "
                         "SELECT DISTINCT Article2 AS Article1 FROM Finance WHERE DateCreation > datetime(?, '-180 days')"),
          {Horloge::TexteBase(maintenant), Horloge::TexteBase(maintenant)}};
}

Valeurs Repartir(const QList<std::pair<int, double>>& lignes, int moisCourant, int premierMois, Totaux& totaux) {
  Valeurs valeurs{};
  int m = premierMois == 0 ? 1 : premierMois;
  if (m < 1) m += 12;
  // In March with a financial year from January, this is 10: positions 10 to 12, January to March,
  // count towards exercice.
  const int debutExercice = Position(m, moisCourant);
  for (const auto& [mois, nb] : lignes) {
    if (mois < 1 || mois > 12) continue;
    const int p = Position(mois, moisCourant);
    // The bar is rounded to nearest while the totals take the floor: 3.7 shows as 4 and adds 3.
    valeurs[p] = qint64(std::nearbyint(nb));
    const qint64 entier = qint64(std::floor(nb));
    // Added to, not reset here: the caller supplies the starting values.
    totaux.unAn += entier;
    if (p >= debutExercice) totaux.exercice += entier;
  }
  return valeurs;
}

Valeurs Calculer(Base& base, int serie, const QDate& debutAnneeGlissante, const QDateTime& maintenant, int premierMois,
                 const Filtres& filtres, Totaux& totaux) {
  const Requete requete = RequeteSerie(serie, debutAnneeGlissante, maintenant, filtres);
  QList<std::pair<int, double>> lignes;
  // A sum over nothing but nulls is itself null; such a month is skipped and stays at 0.
  for (Enregistrements e = base.OuvrirEnregistrements(requete.sql, requete.parametres); !e.EstFin(); e.Suivant())
    if (!e.EstNul(QStringLiteral("nb"))) lignes.append({int(e.Entier(QStringLiteral("ms"))), e.Reel(QStringLiteral("nb"))});
  // The month of maintenant must be the one the sliding year was computed for, or the positions
  // would not match the window.
  return Repartir(lignes, maintenant.date().month(), premierMois, totaux);
}

}  // namespace SerieMensuelle
