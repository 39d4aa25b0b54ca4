/*
 * Turns imported texts into values that fit the columns of one table. Lire builds a map from the
 * SQLite catalogue, with a kind and an optional width for each column, and Valeur looks a column
 * up there and converts the text by its kind. Nombre, Montant and Date hold the parsing and need
 * no map, so they also work alone. A refused text comes back as an empty optional; Montant differs
 * and falls back to 0.
 */
#include "import/ValeursColonnes.h"

#include "core/TraitementChaines.h"

#include "core/Dates.h"
#include "core/Schema.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace Reprise {

namespace {

// A two-digit year lies in 1930 to 2029, as the program reads typed dates.
int Annee(const QString& texte) {
  // The length of the text decides, not its value: "29" gives 2029 and "30" gives 1930, while
  // "0029" stays 29.
  const int annee = texte.toInt();
  if (texte.size() > 2) return annee;
  return annee < 30 ? 2000 + annee : 1900 + annee;
}

// A date without a time arrives here with empty captures, which toInt reads as 0, so it becomes
// midnight. Impossible values such as 31/02 or 24:00 are refused, not carried over.
std::optional<QString> Instant(int annee, int mois, int jour, int heure, int minute, int seconde) {
  const QDate date(annee, mois, jour);
  const QTime temps(heure, minute, seconde);
  if (!date.isValid() || !temps.isValid()) return std::nullopt;
  // Written as read, without going through the local time zone (slow, and
  // it moves an hour that a change to summer time skips).
  return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + temps.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

std::optional<ValeursColonnes> ValeursColonnes::Lire(Base& base, const QString& table) {
  Enregistrements info = base.OuvrirEnregistrements(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
  if (!info.EstOuvert()) return std::nullopt;
  ValeursColonnes valeurs;
  for (; !info.EstFin(); info.Suivant()) {
    const QString nom = info.Texte(0);
    const QString type = info.Texte(1).toUpper();
    Colonne colonne;
    // The prefix covers both INT and INTEGER. The declared type wins over the schema's list of
    // dates, and whatever matches no test keeps the default kind, Texte.
    if (type.startsWith(u"INT")) colonne.genre = Genre::Entier;
    else if (type == u"REAL") colonne.genre = Genre::Reel;
    else if (Schema::EstColonneDate(table, nom)) colonne.genre = Genre::Date;
    valeurs.m_colonnes.insert(nom.toLower(), colonne);
  }
  info.Fermer();
  // SQLite gives no row, and no error, for a table that does not exist.
  if (valeurs.m_colonnes.isEmpty()) return std::nullopt;

  // The widths are the CHECKs of the table's definition.
  const ValeurLue definition =
      base.Valeur(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
  // For example, CHECK (length(Nom) <= 50) gives the column nom a width of 50. A column without
  // such a CHECK keeps -1 and takes a text of any length.
  static const QRegularExpression kLargeur(QStringLiteral(R"(CHECK\s*\(\s*length\((\w+)\)\s*<=\s*(\d+)\s*\))"),
                                           QRegularExpression::CaseInsensitiveOption);
  auto largeurs = kLargeur.globalMatch(definition.valeur.toString());
  while (largeurs.hasNext()) {
    const auto trouve = largeurs.next();
    const auto colonne = valeurs.m_colonnes.find(trouve.captured(1).toLower());
    if (colonne != valeurs.m_colonnes.end()) colonne->largeur = trouve.captured(2).toInt();
  }
  return valeurs;
}

std::optional<double> ValeursColonnes::Nombre(const QString& texte) {
  // At most one separator is allowed: "12", "12," and ",5" pass, "1.234,5" and "1e3" do not.
  static const QRegularExpression kNombre(QStringLiteral(R"(^[+-]?(\d+([.,]\d*)?|[.,]\d+)$)"));
  QString nettoye;
  nettoye.reserve(texte.size());
  for (QChar c : texte)
    if (!c.isSpace()) nettoye += c;
  if (!kNombre.match(nettoye).hasMatch()) return std::nullopt;
  bool ok = false;
  const double valeur = nettoye.replace(u',', u'.').toDouble(&ok);
  if (!ok) return std::nullopt;
  return valeur;
}

double ValeursColonnes::Montant(const QString& texte) {
  QString nettoye;
  nettoye.reserve(texte.size());
  for (QChar c : texte)
    if (!c.isSpace()) nettoye += c;
  // Dots go before the comma becomes one, or the decimal point would be removed with them:
  // "1.234,5" becomes "1234,5", then "1234.5".
  if (nettoye.contains(u',')) nettoye.remove(u'.').replace(u',', u'.');
  return TraitementChaines::NombreEnTete(nettoye);
}

// The first pattern that matches decides: 31/02/2024 is refused at once and is not tried in
// another form.
std::optional<QString> ValeursColonnes::Date(const QString& texte, DateTableur tableur) {
  const QString t = texte.trimmed();
  static const QRegularExpression kFrancaise(
      QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?: (\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"));
  static const QRegularExpression kIso(
      QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?: (\d{2}):(\d{2})(?::(\d{2}))?)?$)"));
  if (const auto m = kFrancaise.match(t); m.hasMatch())
    return Instant(Annee(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt(), m.captured(4).toInt(),
                   m.captured(5).toInt(), m.captured(6).toInt());
  if (const auto m = kIso.match(t); m.hasMatch())
    return Instant(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                   m.captured(5).toInt(), m.captured(6).toInt());
  if (tableur == DateTableur::Acceptee) {
    // 45292,5 reads as 1 January 2024 at 12:00:00.
    const std::optional<double> serie = Nombre(t);
    if (!serie || *serie < 0 || *serie > 2958465) return std::nullopt;  // up to 31/12/9999
    const double jours = std::floor(*serie);
    // Rounded to the second, since the fraction of a double is rarely exact. A fraction close to 1
    // can round to 86400, which addSecs carries into the next day.
    const qint64 secondes = std::llround((*serie - jours) * 86400.0);
    const QDateTime instant = Dates::DateZero().addDays(static_cast<qint64>(jours)).addSecs(secondes);
    return instant.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  }
  return std::nullopt;
}

bool ValeursColonnes::EstTexte(const QString& colonne) const {
  const auto trouvee = m_colonnes.constFind(colonne.toLower());
  return trouvee != m_colonnes.cend() && trouvee->genre == Genre::Texte;
}

std::optional<QVariant> ValeursColonnes::Valeur(const QString& colonne, const QString& texte,
                                                DateTableur tableur) const {
  const auto trouvee = m_colonnes.constFind(colonne.toLower());
  if (trouvee == m_colonnes.cend()) return std::nullopt;
  switch (trouvee->genre) {
    case Genre::Texte:
      // A text exactly as long as the width passes. A longer one is refused whole, never cut.
      if (trouvee->largeur >= 0 && texte.size() > trouvee->largeur) return std::nullopt;
      return QVariant(texte);
    case Genre::Date:
      if (const auto date = Date(texte, tableur)) return QVariant(*date);
      return std::nullopt;
    case Genre::Reel:
      if (const auto nombre = Nombre(texte)) return QVariant(*nombre);
      return std::nullopt;
    case Genre::Entier: {
      const auto nombre = Nombre(texte);
      // "12,0" gives 12 and "12,5" is refused. The limit stays below 2^53, up to which a double
      // holds each whole number exactly, so the cast loses nothing.
      if (!nombre || *nombre != std::floor(*nombre) || std::fabs(*nombre) > 9.0e15) return std::nullopt;
      return QVariant(static_cast<qint64>(*nombre));
    }
  }
  return std::nullopt;
}

}  // namespace Reprise
