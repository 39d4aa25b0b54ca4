// The folded key of a searched name, in SQL and in C++: both must give the
// same key, or the index misses what the text names.

#include "EnvironnementTest.h"
#include "core/BaseDonnees.h"
#include "core/CleRecherche.h"

#include <gtest/gtest.h>

namespace {

class CleRechercheTest : public EnvironnementTest {};

TEST_F(CleRechercheTest, LeMoteurEtLeProgrammeReplientPareil) {
  ASSERT_TRUE(NouvelleBase());
  const struct {
    const char16_t* texte;
    const char16_t* cle;
  } cas[] = {
      {u"L'ATELIER DU BOIS", u"l atelier du bois"},
      {u"École Saint-Exupéry", u"ecole saint-exupery"},
      {u"ŒUVRES D’ART & Cie", u"oeuvres d art & cie"},
      {u"àáâãäåÀÁÂÃÄÅçÇèéêëÈÉÊËìíîïÌÍÎÏñÑòóôõöÒÓÔÕÖùúûüÙÚÛÜýÿÝŸæÆœŒ", u"aaaaaaaaaaaacceeeeeeeeiiiiiiiinnoooooooooouuuuuuuuyyyyaeaeoeoe"},
      {u"`´‘’'", u"     "},
      // Decomposed accents (as some systems write them) fold as composed ones.
      {u"E\u0301cole", u"ecole"},
      // The letters without a decomposition and ß, as the import's keys fold them.
      {u"Øresund Straße 12", u"oresund strasse 12"},
      {u"ŁÓDŹ Łukasz đorđe ĐAKOVO ÐÞ Ħal ıı GROẞ", u"lodz lukasz dorde dakovo dþ hal ii gross"},
      {u"", u""},
  };
  auto base = OuvrirBase();
  EXPECT_TRUE(base->Valeur(QStringLiteral("SELECT CleRecherche(NULL) IS NULL")).valeur.toBool());
  for (const auto& c : cas) {
    const QString texte = QString::fromUtf16(c.texte);
    EXPECT_EQ(CleRecherche::Replier(texte), QString::fromUtf16(c.cle)) << qPrintable(texte);
    const QString sql = QStringLiteral("SELECT %1 FROM (SELECT ? AS x)").arg(CleRecherche::Sql(QStringLiteral("x")));
    EXPECT_EQ(base->Valeur(sql, {texte}).valeur.toString(), QString::fromUtf16(c.cle)) << qPrintable(texte);
  }
}

// The beginning of a name is a range of the folded key: every name that
// begins with the text, and no other.
TEST_F(CleRechercheTest, UnDebutEstUnIntervalleDeLaCle) {
  ASSERT_TRUE(NouvelleBase());
  auto base = OuvrirBase();
  for (const char* nom : {"École A", "ECOLE B", "écoles", "Ecolf", "Ecol", "L'École", "Eau"})
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES (?)"), {QString::fromUtf8(nom)}));
  QVariantList parametres;
  const QString condition = CleRecherche::Debut(QStringLiteral("RaisonSociale"), QStringLiteral("ÉCOLE"), parametres);
  QStringList trouves;
  for (Enregistrements e = base->OuvrirEnregistrements(
           QStringLiteral("SELECT RaisonSociale FROM Societes WHERE ") + condition + QStringLiteral(" ORDER BY Num"), parametres);
       !e.EstFin(); e.Suivant())
    trouves << e.Texte(QStringLiteral("RaisonSociale"));
  EXPECT_EQ(trouves, (QStringList{QStringLiteral("École A"), QStringLiteral("ECOLE B"), QStringLiteral("écoles")}));
}

}  // namespace
