// The bytes of a printed page: ASCII as it is, every other character as a
// character reference, CR LF after each line.

#include "core/PageImprimee.h"

#include <gtest/gtest.h>

TEST(PageImprimeeOctets, CaracteresEtLignes) {
  struct Cas {
    const char* nom;
    QStringList lignes;
    QByteArray octets;
  };
  const QChar seule(char16_t(0xD83D));
  const QList<Cas> cas{
      {"aucune ligne", {}, ""},
      {"ligne vide", {QString()}, "\r\n"},
      {"ascii", {QStringLiteral("<td>L'Atelier & co</td>")}, "<td>L'Atelier & co</td>\r\n"},
      {"accents", {QStringLiteral("Édité à Noël"), QStringLiteral("«»")}, "&#201;dit&#233; &#224; No&#235;l\r\n&#171;&#187;\r\n"},
      {"hors du plan de base", {QStringLiteral("a😀b")}, "a&#128512;b\r\n"},
      {"demi-paire seule", {QStringLiteral("x") + seule + QStringLiteral("y"), QString(seule)}, "x&#65533;y\r\n&#65533;\r\n"},
      {"euro et fin de ligne", {QStringLiteral("10 €")}, "10 &#8364;\r\n"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(PageImprimee::Octets(c.lignes), c.octets);
  }
}
