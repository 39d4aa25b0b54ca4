/*
 * Gives each test a fresh database and reads query rows back as text.
 */
#include "BaseTest.h"

#include "core/BaseDonnees.h"

void BaseTest::SetUp() {
  EnvironnementTest::SetUp();
  ASSERT_TRUE(NouvelleBase());
  base = OuvrirBase();
  ASSERT_TRUE(base);
}

QStringList BaseTest::Lignes(const QString& sql) {
  base = OuvrirBase();
  QStringList lignes;
  Enregistrements e = base->OuvrirEnregistrements(sql);
  for (; !e.EstFin(); e.Suivant()) {
    QStringList champs;
    // A row with the fields 1 and Martin becomes "1|Martin".
    for (int i = 0; i < e.NombreChamps(); ++i) champs << e.Champ(i).toString();
    lignes << champs.join(u'|');
  }
  return lignes;
}
