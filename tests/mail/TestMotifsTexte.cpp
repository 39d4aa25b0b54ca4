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

// A long text is read in parts at once: a text astride the limit of two
// parts, or at either end, is found as a search of each finds it.
TEST(MotifsTexte, UnTexteAChevalSurDeuxPartiesEstTrouve) {
  const QStringList motifs{"MAILBOX UNAVAILABLE", "DÉSINSCRIPTION", "AB", "ABABC", " RU/"};
  const MotifsTexte recherche(motifs);
  const qsizetype n = 20000;
  for (const QString& motif : motifs) {
    for (qsizetype limite : {qsizetype(0), n / 4, n / 2, 3 * n / 4, n}) {
      for (qsizetype decalage = -qsizetype(motif.size()); decalage <= 1; ++decalage) {
        QString texte(n, u'Z');
        texte.insert(qBound<qsizetype>(0, limite + decalage, texte.size()), motif);
        EXPECT_EQ(recherche.Trouves(texte), UnParUn(motifs, texte)) << qPrintable(motif) << " " << limite + decalage;
      }
    }
  }
}

}  // namespace

// The upper case of the mail's texts is QString::toUpper's, character for
// character, whatever the characters: those that become two ("ß", "ŉ"), the
// ones above U+00FF beside Latin ones, pairs of surrogates, combining marks.
TEST(Majuscules, CommeQt) {
  const QString cas[] = {
      QString(),
      QStringLiteral("bonjour, l'été à Noël « Œuvre » ÿ ß œ æ ø µ"),
      QString::fromUtf16(u"stra\u00DFe \u0149 \u01F0 \u0390 \u1E96 \uFB00 \uFB03"),
      QString::fromUtf16(u"e\u0301t\u00E9 \u03C3\u03C2 \u0131 i\u0307 \U00010428\U0001F600 \u00DF\u0130"),
      QString::fromUtf16(u"\u00B5\u00AA\u00BA\u00DF\u00E0-\u00FF\u0100\u017F"),
  };
  for (const QString& texte : cas) EXPECT_EQ(Majuscules(texte), texte.toUpper()) << qPrintable(texte);
  // Every character of the Basic Multilingual Plane, in runs that mix them.
  QString tous;
  for (int c = 0; c < 0x10000; ++c)
    if (c < 0xD800 || c > 0xDFFF) tous += QChar(char16_t(c));
  EXPECT_EQ(Majuscules(tous), tous.toUpper());
}
