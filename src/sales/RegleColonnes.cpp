/*
 * Learns the columns of a table from SQLite's own catalogue and turns typed text into the value
 * each column takes. ColonnesTable derives a kind and a width for each column; ValeurPourColonne
 * then chooses the conversion by that kind. Numbers are first tried as a complete French number,
 * and the amount reader of Montants serves as the fallback.
 */
#include "sales/RegleColonnes.h"

#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/Montants.h"

#include <QRegularExpression>

QList<Colonne> ColonnesTable(Base& base, const QString& table) {
  QList<Colonne> colonnes;
  const QString sql =
      base.Valeur(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table}).valeur.toString();
  Enregistrements infos = base.OuvrirEnregistrements(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
  for (; !infos.EstFin(); infos.Suivant()) {
    Colonne c;
    c.nom = infos.Texte(QStringLiteral("name"));
    const QString type = infos.Texte(QStringLiteral("type")).toUpper();
    // The declared type is tested before the name, so an integer column whose name begins with
    // "Date" remains a number.
    if (type.contains(u"INT")) c.genre = GenreColonne::Entier;
    else if (type.contains(u"REAL") || type.contains(u"FLOA") || type.contains(u"DOUB")) c.genre = GenreColonne::Reel;
    else if (c.nom.startsWith(u"Date", Qt::CaseInsensitive)) c.genre = GenreColonne::Date;
    // The width comes from the text of the CREATE TABLE statement: length(Nom) <= 50 gives 50 for
    // the column Nom. Without such a check it stays 0, no limit.
    const QRegularExpression largeur(QStringLiteral("length\\(%1\\)\\s*<=\\s*(\\d+)").arg(QRegularExpression::escape(c.nom)),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch lu = largeur.match(sql);
    if (lu.hasMatch()) c.largeur = lu.captured(1).toInt();
    colonnes.append(c);
  }
  return colonnes;
}

namespace {

// The French written form of a number: blanks as thousands separators, a
// decimal comma (or point); nothing else.
std::optional<double> NombreFrancais(const QString& texte) {
  QString t = texte;
  t.remove(u' ');
  t.remove(QChar(0x00A0));
  t.remove(QChar(0x202F));
  t.replace(u',', u'.');
  // The whole text must match: "1 234,50" passes as 1234.50, while "12,5 €" and "1.234,50" (two
  // points after the replacement) give nullopt and leave the caller to its fallback.
  static const QRegularExpression forme(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  if (!forme.match(t).hasMatch()) return std::nullopt;
  return t.toDouble();
}

}  // namespace

ValeurColonne ValeurPourColonne(const Colonne& colonne, const QString& texte) {
  switch (colonne.genre) {
    case GenreColonne::Texte: {
      QString valeur;
      // The cuts go from short to long and the last one that fits wins. For a width of 100, a text
      // of 180 characters keeps its 100-character cut, since the next one holds all 180.
      for (int coupe : {50, 100, 250}) {
        const QString essai = texte.left(coupe).trimmed();
        if (colonne.largeur == 0 || essai.size() <= colonne.largeur) valeur = essai;
      }
      return {valeur, {}};
    }
    case GenreColonne::Reel: {
      if (const std::optional<double> nombre = NombreFrancais(texte)) return {*nombre, {}};
      return {Montants::ValeurArrondie(texte), {}};
    }
    case GenreColonne::Entier: {
      const std::optional<double> nombre = NombreFrancais(texte);
      const double valeur = nombre ? *nombre : Montants::ValeurArrondie(texte);
      // Rounds to the nearest whole number, halves away from zero: "2,5" is stored as 3.
      return {qint64(std::llround(valeur)), {}};
    }
    case GenreColonne::Date: {
      if (texte.trimmed().isEmpty()) return {QVariant(), {}};
      const std::optional<QDateTime> date = Dates::LireDate(texte.trimmed());
      if (!date) return {{}, QStringLiteral("La date « %1 » n'est pas une date valide.").arg(texte.trimmed())};
      return {Horloge::TexteBase(*date), {}};
    }
  }
  return {};
}
