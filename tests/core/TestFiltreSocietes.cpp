// The company filter read with or without its "where", by every reader.

#include "core/FiltreSocietes.h"

#include <gtest/gtest.h>

// The condition comes back without leading blanks and without its keyword; the clause puts a
// lower-case " where " in front of it, or stays empty when no condition is left, as for "where"
// alone. Only a whole leading word counts, so "whereabouts = 1" and 'Nowhere' stay intact.
TEST(FiltreSocietes, LeFiltreSeLitAvecOuSansWhere) {
  const struct {
    const char* filtre;
    const char* condition;
    const char* clause;
  } cas[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"where", "", ""},
      {" where Ville = 'Paris'", "Ville = 'Paris'", " where Ville = 'Paris'"},
      {"WHERE(Ville = 'Paris')", "(Ville = 'Paris')", " where (Ville = 'Paris')"},
      {" societes.num in (1,2)", "societes.num in (1,2)", " where societes.num in (1,2)"},
      {"Ville = 'Nowhere'", "Ville = 'Nowhere'", " where Ville = 'Nowhere'"},
      {"whereabouts = 1", "whereabouts = 1", " where whereabouts = 1"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(FiltreSocietes::Condition(QString::fromUtf8(c.filtre)), QString::fromUtf8(c.condition)) << c.filtre;
    EXPECT_EQ(FiltreSocietes::Clause(QString::fromUtf8(c.filtre)), QString::fromUtf8(c.clause)) << c.filtre;
  }
}
