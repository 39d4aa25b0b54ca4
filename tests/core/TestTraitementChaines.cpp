#include "core/TraitementChaines.h"

#include <gtest/gtest.h>

using TraitementChaines::NomPropre;
using TraitementChaines::NormaliserTexte;

TEST(NormaliserTexte, CasDuTableau) {
  struct Cas {
    QString texte;
    QString cle;
  };
  const Cas cas[] = {
      {QStringLiteral("l'Île-de-France (Sud)"), QStringLiteral("L LE DE FRANCE SUD")},
      {QStringLiteral("Cœur"), QStringLiteral("COEUR")},
      {QStringLiteral("Dupont & Fils, S.A."), QStringLiteral("DUPONT FILS S A")},
      {QStringLiteral("éèêëàâïûôç"), QStringLiteral("EEEEAAIUOC")},
      {QStringLiteral("Société Générale"), QStringLiteral("SOCIETE GENERALE")},
      {QStringLiteral("  a  "), QStringLiteral("A")},
      {QString(), QString()},
  };
  for (const Cas& c : cas) EXPECT_EQ(NormaliserTexte(c.texte), c.cle) << qPrintable(c.texte);
}

TEST(NormaliserTexte, LongueSuiteDeBlancsLaisseDeuxBlancs) {
  EXPECT_EQ(NormaliserTexte(QStringLiteral("un") + QString(40, u' ') + QStringLiteral("deux")),
            QStringLiteral("UN  DEUX"));
  EXPECT_EQ(NormaliserTexte(QStringLiteral("un") + QString(32, u' ') + QStringLiteral("deux")),
            QStringLiteral("UN DEUX"));
}

TEST(NormaliserTexte, RetourChariotMarqueLaPhraseAuDelaDeCinquanteCaracteres) {
  const QString ligne = QString(29, u'a');
  EXPECT_EQ(NormaliserTexte(ligne + QStringLiteral("\r\n") + ligne),
            QString(29, u'A') + QStringLiteral(" . ") + QString(29, u'A'));
  const QString courte = QString(20, u'a');
  EXPECT_EQ(NormaliserTexte(courte + QStringLiteral("\r\n") + courte), QString(20, u'A') + u' ' + QString(20, u'A'));
}

TEST(NormaliserTexte, GardeLesTrenteMillePremiersCaracteres) {
  const QString texte = QString(30000, u'a') + QString(1000, u'b');
  EXPECT_EQ(NormaliserTexte(texte), QString(30000, u'A'));
}

TEST(NomPropre, MajusculeApresBlancEtTrait) {
  EXPECT_EQ(NomPropre(QStringLiteral("JEAN-PIERRE d'ARTAGNAN")), QStringLiteral("Jean-Pierre D'artagnan"));
  EXPECT_EQ(NomPropre(QStringLiteral("SOCIETES")), QStringLiteral("Societes"));
}
