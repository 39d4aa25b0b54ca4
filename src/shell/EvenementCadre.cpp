/*
 * Derives an event box's colour from a one-letter code and its travel icon from words found in the
 * text.
 */
#include "shell/EvenementCadre.h"

#include <QStringList>
#include <algorithm>

namespace EvenementCadre {

QColor Couleur(const QString& code) {
  struct Code {
    char16_t lettre;
    QColor couleur;
  };
  // Capitals are the full colours and small letters their paler versions, so "R" and "r" differ; g
  // exists only in lower case.
  static const Code codes[] = {
      {u'R', QColor(192, 96, 96)},   {u'V', QColor(96, 192, 96)},   {u'B', QColor(77, 116, 173)},
      {u'J', QColor(224, 192, 80)},  {u'r', QColor(220, 168, 168)}, {u'v', QColor(168, 220, 168)},
      {u'b', QColor(157, 179, 210)}, {u'j', QColor(238, 220, 159)}, {u'g', QColor(192, 192, 192)},
  };
  if (code.size() == 1) {
    for (const Code& c : codes) {
      if (code.at(0) == c.lettre) return c.couleur;
    }
  }
  return QColor(128, 128, 128);
}

bool EstDeplacement(const QString& texte) {
  constexpr int kLongueurMax = 150;
  // A text of 149 characters is still searched, one of 150 is not.
  if (texte.size() >= kLongueurMax) return false;
  const QString majuscules = texte.toUpper();
  static const QStringList mots = {QStringLiteral("EXT"), QStringLiteral("CHEZ"), QStringLiteral("RDV AU"),
                                   QStringLiteral("SUR SITE")};
  // Words match anywhere, even inside a longer one: "Rdv extérieur" counts through EXT.
  return std::any_of(mots.begin(), mots.end(), [&](const QString& mot) { return majuscules.contains(mot); });
}

}  // namespace EvenementCadre
