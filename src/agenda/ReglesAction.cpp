/*
 * Holds the rules of the action editor that need no widget: the duration and type lists, the
 * reading of its date and time boxes, the text shown for a stored Detail, and the commands
 * offered. These functions keep no state between calls. Surbrillance does: it remembers a colour
 * step per field name, Tic moves the steps on, and Couleur reads them.
 */
#include "agenda/ReglesAction.h"

#include "core/Dates.h"
#include "events/ConventionsEvenements.h"

#include <QRegularExpression>

namespace ReglesAction {

const QStringList& Durees() {
  static const QStringList durees = {QStringLiteral("5 mn"),  QStringLiteral("10 mn"), QStringLiteral("15 mn"),
                                     QStringLiteral("30 mn"), QStringLiteral("45 mn"), QStringLiteral("1 h"),
                                     QStringLiteral("1h15"),  QStringLiteral("1h30"),  QStringLiteral("1h45"),
                                     QStringLiteral("2h"),    QStringLiteral("3h"),    QStringLiteral("4h"),
                                     QStringLiteral("1 jour")};
  return durees;
}

// Blanks around a type are kept, and an empty setting gives one empty type, not an empty list.
QStringList TypesActions(const QString& typesAct) { return typesAct.split(u','); }

std::optional<QDate> LireJour(const QString& texte) {
  if (texte.trimmed().isEmpty()) return std::nullopt;
  const std::optional<QDateTime> date = Dates::LireDate(texte.trimmed());
  // The zero date counts as no date, like a text that cannot be read.
  if (!date || !date->date().isValid() || Dates::EstDateZero(*date)) return std::nullopt;
  return date->date();
}

std::optional<QTime> LireHeure(const QString& texte) {
  static const QRegularExpression forme(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
  const QRegularExpressionMatch m = forme.match(texte.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  // The pattern checks only the digits: "25:00" matches it, and is refused below because QTime
  // finds it invalid.
  const QTime heure(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
  if (!heure.isValid()) return std::nullopt;
  return heure;
}

TexteAffiche DepuisDetail(const QString& detail) {
  TexteAffiche resultat;
  QString texte = detail;
  // Only blanks are trimmed here, as the stored text was written.
  qsizetype debut = 0, fin = texte.size();
  while (debut < fin && texte.at(debut) == u' ') ++debut;
  while (fin > debut && texte.at(fin - 1) == u' ') --fin;
  texte = texte.mid(debut, fin - debut);
  // Comes after the trim, so a quote at either end leaves a blank that stays.
  texte.replace(u'"', u' ');
  const qsizetype tag = texte.indexOf(QStringLiteral("(OTL"));
  if (tag >= 0) {
    const qsizetype fermeture = texte.indexOf(u')', tag);
    if (fermeture >= 0) resultat.lienOutlook = texte.mid(tag, fermeture - tag + 1);
    // Everything from the tag on leaves the shown text, even what follows its closing bracket.
    // Without a bracket the text is still cut, but lienOutlook stays empty.
    texte.truncate(tag);
  }
  while (!texte.isEmpty() && (texte.back() == u'\r' || texte.back() == u'\n')) texte.chop(1);
  resultat.texte = texte;
  return resultat;
}

QString AvecDuree(const QString& texte, const QString& entree) {
  const QString prefixe = QStringLiteral("Pendant ") + entree + QStringLiteral(", ");
  for (const QString& ancienne : Durees()) {
    // The comma belongs to the comparison, so an entry matches only as a whole. "Pendant 5 mn,
    // appeler" with "1 h" becomes "Pendant 1 h, appeler"; a duration outside the list is not
    // replaced, and the new prefix goes before it.
    const QString ancien = QStringLiteral("Pendant ") + ancienne + QStringLiteral(", ");
    if (texte.startsWith(ancien)) return prefixe + texte.mid(ancien.size());
  }
  return prefixe + texte;
}

Commandes CommandesVisibles(qint64 num, bool information, const QString& texte) {
  const bool offert = num > 0 && !information && !Evenements::EstRealise(texte);
  return {offert, offert};
}

const std::array<QColor, 6>& Surbrillance::Etapes() {
  static const std::array<QColor, 6> etapes = {QColor(255, 153, 17),  QColor(255, 153, 51),  QColor(255, 170, 85),
                                               QColor(255, 187, 153), QColor(255, 221, 187), QColor(255, 238, 221)};
  return etapes;
}

QColor Surbrillance::Couleur(const QString& champ) const {
  // Step 0 stands for a field that is not highlighted; steps 1 to 6 are the colours 0 to 5 of
  // Etapes.
  const int etape = m_etapes.value(champ, 0);
  return etape == 0 ? Blanc() : Etapes()[etape - 1];
}

QList<std::pair<QString, QColor>> Surbrillance::Tic() {
  QList<std::pair<QString, QColor>> changes;
  for (auto it = m_etapes.begin(); it != m_etapes.end();) {
    // A field at step 1 goes to step 2 and takes Etapes()[1]; one already at step 6 leaves the map
    // and is reported white this once, so the caller can clear it.
    if (it.value() >= 6) {
      changes.append({it.key(), Blanc()});
      // erase returns the next entry, so the iterator moves on here without an increment.
      it = m_etapes.erase(it);
    } else {
      ++it.value();
      changes.append({it.key(), Etapes()[it.value() - 1]});
      ++it;
    }
  }
  return changes;
}

}  // namespace ReglesAction
