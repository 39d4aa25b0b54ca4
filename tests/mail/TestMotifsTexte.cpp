// The one-pass search of several texts finds exactly what a search of each
// text with QString::contains finds.

#include "mail/MotifsTexte.h"

#include <gtest/gtest.h>

namespace {

std::uint64_t UnParUn(const QStringList& motifs, const QString& texte) {
  std::uint64_t trouves = 0;
  for (qsizetype i = 0; i < motifs.size(); ++i)
    if (!motifs[i].isEmpty() && texte.contains(motifs[i])) trouves |= std::uint64_t(1) << i;
  return trouves;
}

TEST(MotifsTexte, TrouveCeQueTrouveChaqueRechercheSeule) {
  const QStringList motifs{"LETTRE D", "LETTRE", "ETTRE D INFO", " RU ", " RU/", "RU", "AAB", "AB",
                           "DÉSINSCRIPTION", "À VISUALISER CE", "ŒUVRE", "", "E", "MAILBOX UNAVAILABLE",
                           "ABABC", "BABC", "\r\n- "};
  const QString textes[] = {
      "",
      "LETTRE D INFORMATION",
      "UNE LETTR",
      "AAAB",
      "ABABABC",
      "VISIT .RU/ OR RU ",
      " RU",
      "LIEN DE DÉSINSCRIPTION EN BAS",
      "À VISUALISER CETTE PAGE",
      "DESINSCRIPTION SANS ACCENT",
      "L'ŒUVRE\r\n- POINT",
      "mailbox unavailable",
      "XX MAILBOX UNAVAILABLE",
      QString(30000, u'Z') + "AB",
  };
  const MotifsTexte recherche(motifs);
  for (const QString& texte : textes)
    EXPECT_EQ(recherche.Trouves(texte), UnParUn(motifs, texte)) << qPrintable(texte.left(60));
  EXPECT_EQ(recherche.Bit(u"AB"), std::uint64_t(1) << 7);
  EXPECT_EQ(recherche.Bit(u"absent"), 0u);
  EXPECT_EQ(recherche.Bit(u""), 0u);
}

}  // namespace
