// The detail frame's rows, the company a click opens and its print's title.

#include "reporting/CadreDetail.h"

#include <gtest/gtest.h>

// Fills a detail frame with rows, clicks on them and checks which company is retained, then checks
// the title built for the frame's print. A row's key carries the company number, which is read
// back when the row is chosen.
TEST(CadreDetail, LignesEtSocieteChoisie) {
  CadreDetail cadre;
  EXPECT_EQ(cadre.NumSocChoisie(), 0);
  cadre.ChoisirLigne(0);  // no row: nothing chosen
  EXPECT_EQ(cadre.NumSocChoisie(), 0);
  cadre.AjouterLigneDetail(QStringLiteral("152n1"), QStringLiteral("Lyon"), QStringLiteral("ACME"), QString(), QString());
  cadre.AjouterLigneDetail(QStringLiteral("7n2"), QStringLiteral("Paris"), QStringLiteral("BETA"), QString(), QString());
  ASSERT_EQ(cadre.CompteurLignes(), 2);
  // The frame puts an "n" before the key it is given: "152n1" is stored as "n152n1".
  EXPECT_EQ(cadre.Lignes().first().cle, QStringLiteral("n152n1"));
  cadre.ChoisirLigne(1);
  EXPECT_EQ(cadre.NumSocChoisie(), 7);
  // A click off a row keeps the company clicked last.
  cadre.ChoisirLigne(5);
  EXPECT_EQ(cadre.NumSocChoisie(), 7);
  // Emptying the rows does not forget the company: 7 stays chosen with no row left.
  cadre.Vider();
  EXPECT_EQ(cadre.CompteurLignes(), 0);
  EXPECT_EQ(cadre.NumSocChoisie(), 7);
  struct Cas {
    const char* cle;
    int numero;
  };
  // The first character is skipped whatever it is, then the digits are read up to the next
  // non-digit: "n152n3" gives 152 and "x9x" gives 9. With no digit there the number is 0, the same
  // value as no company.
  for (const Cas& c : {Cas{"n152n3", 152}, {"n0n1", 0}, {"nn1", 0}, {"n", 0}, {"", 0}, {"n42", 42}, {"x9x", 9}}) {
    SCOPED_TRACE(c.cle);
    EXPECT_EQ(CadreDetail::NumeroDeCle(QString::fromLatin1(c.cle)), c.numero);
  }
}

TEST(CadreDetail, TitreDeLImpression) {
  EXPECT_EQ(CadreDetail::TitreImpression(QStringLiteral("Mars 2026"), QStringLiteral("Nombre de nouveaux clients : 4")),
            QStringLiteral("Mars 2026<br><FONT size=1>Nombre de nouveaux clients : 4</FONT>"));
  // The second text is escaped but its line break comes out as a real tag, so the escaping must
  // not touch the inserted <br>.
  EXPECT_EQ(CadreDetail::TitreImpression(QStringLiteral("Rhône (69)"), QStringLiteral("Ligne 1\r\nA & <B>")),
            QStringLiteral("Rhône (69)<br><FONT size=1>Ligne 1<br>A &amp; &lt;B&gt;</FONT>"));
  // A line break of any kind stays one.
  for (const char* texte : {"Un\nDeux", "Un\rDeux", "Un\r\nDeux"})
    EXPECT_EQ(CadreDetail::TitreImpression(QStringLiteral("Mars 2026"), QString::fromLatin1(texte)),
              QStringLiteral("Mars 2026<br><FONT size=1>Un<br>Deux</FONT>"))
        << texte;
}
