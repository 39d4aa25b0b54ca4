#include "BaseTest.h"

#include "core/BaseDonnees.h"

void BaseTest::SetUp() {
  EnvironnementTest::SetUp();
  ASSERT_TRUE(NouvelleBase());
  base = OuvrirBase();
  ASSERT_TRUE(base);
}
