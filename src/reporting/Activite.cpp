/*
 * Counts a user's events per month column and lists those of a single month. Compter reads a year
 * of rows, gets each one's column from IndiceMois and its type from TypeEvenement, and LignesMois
 * lets the SQL bounds pick the month instead. In both, the ticked types are filtered in code after
 * the query, so an empty cochees yields no count and no row. The current time comes in as a
 * parameter and nothing is kept between calls.
 */
#include "reporting/Activite.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "core/Horloge.h"
#include "events/ModEvenements.h"

#include <QSet>
#include <algorithm>

#include <cmath>

namespace Activite {

namespace {

// The stored form is tried first on ten characters, which drops any time of day; other texts go to
// Dates::LireDate. An invalid QDate means neither could read it.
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
  // Both dates are firsts of a month, so the day within the month has no effect. With today 15
  // March 2024 and an event of 20 January 2024, 60 days lie between the firsts, 60 / 30 gives 2
  // and the column is 10. Rounding absorbs uneven months: the 28 days of a February still make one
  // step.
  return 12 - int(std::lround(double(b.daysTo(a)) / 30.0));
}

QStringList TypesDActions(const QString& nomActionPerso) {
  QStringList types{QStringLiteral("Contact téléphonique"), QStringLiteral("Contact E-mail"),
                    QStringLiteral("Bon de commande / Devis"), QStringLiteral("Facturation / Règlement"),
                    QStringLiteral("Rendez-vous / Entretien"), QStringLiteral("Abonnement"), QStringLiteral("Livraison"),
                    QStringLiteral("Mailing"), QStringLiteral("Divers")};
  if (!nomActionPerso.trimmed().isEmpty()) types << nomActionPerso;
  return types;
}

Requete RequeteActivite(const QString& utilisateur, const QDateTime& maintenant) {
  // There is no upper bound, so planned events come back as well and Compter drops them by their
  // column. The lower bound is a moment, not the start of a month: at noon on 15 March 2023,
  // column 0 only receives events later than noon on 15 March 2022.
  return {QStringLiteral("SELECT DateEvenement, Detail FROM Evenements WHERE Utilisateur = ? "
                         "AND DateEvenement > datetime(?, '-365 days')"),
          {utilisateur, Horloge::TexteBase(maintenant)}};
}

Compteurs Compter(Base& base, const QString& utilisateur, const QStringList& cochees, const QDateTime& maintenant) {
  Compteurs compteurs{};
  const QSet<QString> types(cochees.cbegin(), cochees.cend());
  const QDate aujourdhui = maintenant.date();
  const Requete requete = RequeteActivite(utilisateur, maintenant);
  Enregistrements e = base.OuvrirEnregistrements(requete.sql, requete.parametres);
  const int date = e.IndexChamp(QStringLiteral("DateEvenement"));
  const int detail = e.IndexChamp(QStringLiteral("Detail"));
  for (; !e.EstFin(); e.Suivant()) {
    const int colonne = IndiceMois(aujourdhui, e.Texte(date));
    // Also keeps the index inside the 13 counters, as IndiceMois can return -1 or more than 12.
    if (colonne < 0 || colonne > 12) continue;
    if (types.contains(TypeEvenement(e.Texte(detail)))) ++compteurs[colonne];
  }
  return compteurs;
}

int Echelle(const Compteurs& compteurs) { return std::max(10, *std::max_element(compteurs.cbegin(), compteurs.cend())); }

Requete RequeteMois(const QString& utilisateur, int mois, int annee) {
  const QDate debut(annee, mois, 1);
  const QString format = QStringLiteral("yyyy-MM-dd 00:00:00");
  // The upper bound is the first of the next month and is excluded, so the last day counts whole;
  // for December 2023 it is 2024-01-01. The join leaves out events whose NumSoc matches no
  // company.
  return {QStringLiteral("SELECT RaisonSociale, DateEvenement, Utilisateur, Detail FROM Societes, Evenements "
                         "WHERE Societes.Num = NumSoc AND Utilisateur = ? AND DateEvenement >= ? AND DateEvenement < ?"),
          {utilisateur, debut.toString(format), debut.addMonths(1).toString(format)}};
}

QList<LigneMois> LignesMois(Base& base, const QString& utilisateur, int mois, int annee, const QStringList& cochees) {
  const QDate debut(annee, mois, 1);
  const QString format = QStringLiteral("yyyy-MM-dd 00:00:00");
  const QSet<QString> types(cochees.cbegin(), cochees.cend());
  QList<LigneMois> lignes;
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT NumSoc, DateEvenement, Detail FROM Evenements "
                     "WHERE Utilisateur = ? AND DateEvenement >= ? AND DateEvenement < ?"),
      {utilisateur, debut.toString(format), debut.addMonths(1).toString(format)});
  for (; !e.EstFin(); e.Suivant()) {
    const QString detail = e.Texte(2);
    if (!types.contains(TypeEvenement(detail))) continue;
    const QDate jour = JourDe(e.Texte(1));
    // The running number counts kept rows only, as size() is read before the row is added: company
    // 152 in third place gives "152n3". An unreadable date shows its first ten characters.
    lignes << LigneMois{e.Texte(0).trimmed() + u'n' + QString::number(lignes.size() + 1),
                        jour.isValid() ? jour.toString(QStringLiteral("dd/MM/yyyy")) : e.Texte(1).left(10), detail};
  }
  return lignes;
}

}  // namespace Activite
