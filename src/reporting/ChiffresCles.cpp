/*
 * Writes the SQL behind the statistics screen, runs it on the connection the caller passes and
 * turns the results into display text. RequeteChiffre holds the query of a figure and Calculer
 * runs them in turn; Articles and Clients do the same for the two top lists, whose sums come back
 * in whole cents and become text through Centimes. The print queries are only built here, by
 * extending kDetailFinance, and are returned with their bound values. Nothing is kept between
 * calls.
 */
#include "reporting/ChiffresCles.h"

#include "core/Base.h"
#include "core/Formats.h"
#include "core/Horloge.h"

#include <cmath>

namespace ChiffresCles {

namespace {

// Midnight of the day, as text. The queries compare with a strict >, so a row stamped exactly
// 00:00:00 on that day is left out while one at 00:00:01 counts.
QString Jour(const QDate& jour) { return jour.toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }

QString Montant(double valeur, const QString& format) {
  return format.isEmpty() ? Formats::NombreGeneral(valeur) : Formats::Nombre(valeur, format);
}

// An amount text in whole cents.
qint64 LireCentimes(const QString& texte) {
  QString nombre = texte.trimmed();
  nombre.remove(u' ');
  nombre.remove(QChar(0x202F));
  nombre.remove(QChar(0xA0));
  nombre.replace(u',', u'.');
  // Rounded, not truncated: 0.29 * 100 is 28.999999999999996 in a double and would lose a cent.
  return std::llround(nombre.toDouble() * 100.0);
}

// Sums of money are made in whole cents, each amount rounded to its cent
// first, then divided once: the sum of a hundred thousand lines is exact to
// the cent, where adding the amounts themselves leaves stray digits.
QString Centimes(qint64 centimes, const QString& format) { return Montant(double(centimes) / 100.0, format); }

// The result is in cents and has to go through Centimes before it is shown. The expression is
// pasted into the SQL as it stands, so it must be a fixed column or formula, never typed text.
QString SommeCentimes(const char* expression) {
  return QStringLiteral("sum(CAST(round((%1) * 100) AS INTEGER))").arg(QLatin1String(expression));
}

// The WHERE is already open and the text ends with a space, so a caller continues with AND or
// ORDER BY. The join drops documents whose company does not exist.
const QString kDetailFinance = QStringLiteral(
    "SELECT TypeDocument, RaisonSociale, Finance.DateCreation, TotalHT, TotalTTC, Etat, MontantRegle, DateReglement "
    "FROM Finance, Societes WHERE Societes.Num = NumSoc ");

}  // namespace

std::optional<Requete> RequeteChiffre(int index, const QDate& debutAnneeGlissante, const QDate& debutExercice) {
  const bool exercice = index >= 5;
  const QString debut = Jour(exercice ? debutExercice : debutAnneeGlissante);
  // Both periods share the four queries: index 6 becomes case 1 with the financial year's start.
  // Index 4 stays 4 and 9 becomes 4, so both reach the default.
  switch (exercice ? index - 5 : index) {
    case 0:
      return Requete{QStringLiteral("SELECT sum(TotalHT) AS NB FROM Finance WHERE DateCreation > ? AND TypeDocument = 'Facture'"),
                     {debut}};
    case 1:
      return Requete{QStringLiteral("SELECT count(*) AS NB FROM Societes WHERE DateCreation > ?"), {debut}};
    case 2:
      return Requete{QStringLiteral("SELECT count(*) AS NB FROM Societes WHERE DateClient > ?"), {debut}};
    case 3:
      // Old and imported invoices may hold no amount paid: unpaid.
      return Requete{QStringLiteral("SELECT sum(TotalHT) AS NB FROM Finance WHERE ifnull(MontantRegle, 0) < TotalTTC "
                                    "AND TypeDocument = 'Facture' AND Etat <> 'Annulée' AND DateCreation > ?"),
                     {debut}};
    default:
      return std::nullopt;
  }
}

QMap<int, QString> Calculer(Base& base, const QDate& debutAnneeGlissante, const QDate& debutExercice) {
  QMap<int, QString> figures;
  // Index 4 is left out because it has no query; the result is dereferenced below without a test,
  // so an index added here needs its case in RequeteChiffre.
  for (int index : {1, 6, 2, 7, 0, 5, 3, 8}) {
    const std::optional<Requete> requete = RequeteChiffre(index, debutAnneeGlissante, debutExercice);
    const ValeurLue lu = base.Valeur(requete->sql, requete->parametres);
    // A sum over no rows is NULL and is skipped, while a count over no rows is 0 and shows as "0".
    if (!lu.Trouvee() || lu.valeur.isNull()) continue;
    figures.insert(index, QString::number(qint64(std::nearbyint(lu.valeur.toDouble()))));
  }
  return figures;
}

// UNION ALL keeps identical lines: with UNION, two invoices selling the same article for the same
// amount would count once. The binary grouping matches the exact comparison of
// AjouterLigneArticle.
QString RequeteArticles() {
  return QStringLiteral(
      "SELECT Article1, sum(Tot) AS Tot FROM ("
      "SELECT Article1, CAST(round(Montant1 * Quantite1 * 100) AS INTEGER) AS Tot FROM Finance WHERE TypeDocument LIKE 'Fact%' "
      "UNION ALL SELECT Article2, CAST(round(Montant2 * Quantite2 * 100) AS INTEGER) FROM Finance WHERE TypeDocument LIKE 'Fact%' "
      "UNION ALL SELECT Article3, CAST(round(Montant3 * Quantite3 * 100) AS INTEGER) FROM Finance WHERE TypeDocument LIKE 'Fact%') "
      "GROUP BY Article1 COLLATE BINARY ORDER BY 2 DESC");
}

// A merged row keeps its first number and its place, as the list is not sorted again. "10,50" and
// "2.25" give 1050 + 225 = 1275 cents, written as 12.75 in the format.
void AjouterLigneArticle(QList<LigneTop>& lignes, int numero, const QString& article, const QString& montant,
                         const QString& format) {
  if (article.trimmed().isEmpty()) return;
  for (LigneTop& ligne : lignes) {
    if (ligne.texte != article) continue;
    ligne.montant = Centimes(LireCentimes(ligne.montant) + LireCentimes(montant), format);
    return;
  }
  lignes << LigneTop{numero, article, montant};
}

QList<LigneTop> Articles(Base& base, const QString& format) {
  QList<LigneTop> lignes;
  int numero = 0;
  // The number advances for each row read, even when a blank article is skipped, so the numbers in
  // the list can have gaps.
  for (Enregistrements e = base.OuvrirEnregistrements(RequeteArticles()); !e.EstFin(); e.Suivant(), ++numero)
    AjouterLigneArticle(lignes, numero, e.Texte(QStringLiteral("Article1")),
                        e.EstNul(QStringLiteral("Tot")) ? QString() : Centimes(e.Entier(QStringLiteral("Tot")), format), format);
  return lignes;
}

// Grouping on the number as well as the name keeps two companies of the same name apart. SQLite
// counts back from the bound time: 2024-03-01 10:00:00 gives 2023-03-02 10:00:00.
Requete RequeteClients(const QDateTime& maintenant) {
  return {QStringLiteral("SELECT NumSoc, RaisonSociale, ") + SommeCentimes("TotalHT") + QStringLiteral(" AS Tot FROM Finance, Societes "
                         "WHERE TypeDocument LIKE 'Fact%' AND Finance.DateCreation > datetime(?, '-365 days') "
                         "AND NumSoc = Societes.Num GROUP BY NumSoc, RaisonSociale ORDER BY 3 DESC"),
          {Horloge::TexteBase(maintenant)}};
}

QList<LigneTop> Clients(Base& base, const QDateTime& maintenant, const QString& format) {
  const Requete requete = RequeteClients(maintenant);
  QList<LigneTop> lignes;
  for (Enregistrements e = base.OuvrirEnregistrements(requete.sql, requete.parametres); !e.EstFin(); e.Suivant())
    lignes << LigneTop{e.Entier(QStringLiteral("NumSoc")), e.Texte(QStringLiteral("RaisonSociale")),
                       Centimes(e.Entier(QStringLiteral("Tot")), format)};
  return lignes;
}

// Both indices of a pair give the same print: the period is the 365 days before now, even for 5
// and 8.
std::optional<Impression> ImpressionChiffre(int index, const QDateTime& maintenant) {
  const QVariantList depuis{Horloge::TexteBase(maintenant)};
  if (index == 0 || index == 5)
    return Impression{QStringLiteral("Chiffre d affaire 365 jours glissants"),
                      {kDetailFinance + QStringLiteral("AND TypeDocument LIKE 'Fact%' AND Finance.DateCreation > "
                                                       "datetime(?, '-365 days') ORDER BY TypeDocument, Finance.DateCreation"),
                       depuis}};
  if (index == 3 || index == 8)
    return Impression{QStringLiteral("Créances clients"),
                      {kDetailFinance + QStringLiteral("AND TypeDocument LIKE 'Fact%' AND ifnull(MontantRegle, 0) < TotalTTC "
                                                       "AND Finance.DateCreation > datetime(?, '-365 days') "
                                                       "ORDER BY TypeDocument, Finance.DateCreation"),
                       depuis}};
  return std::nullopt;
}

QString RequeteElementsFinanciers() { return kDetailFinance + QStringLiteral("ORDER BY TypeDocument, Finance.DateCreation"); }

}  // namespace ChiffresCles
