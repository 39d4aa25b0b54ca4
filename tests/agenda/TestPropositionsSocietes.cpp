// Company proposals of the action editor on a real database file.

#include "BaseTest.h"
#include "agenda/PropositionsSocietes.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"

#include <gtest/gtest.h>

namespace {

class PropositionsTest : public BaseTest {
 protected:
  qint64 Societe(const QString& nom, const QVariant& contact = QVariant()) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, NomContact) VALUES (?, ?)"), {nom, contact}));
    return base->DernierNum();
  }
  static QStringList Textes(const QList<PropositionSociete>& liste) {
    QStringList textes;
    for (const PropositionSociete& p : liste) textes << p.texte;
    return textes;
  }
};

}  // namespace

TEST_F(PropositionsTest, LaSocieteDeLaCarteSeuleSansNomCherche) {
  Societe(QStringLiteral("Durand"));
  const auto liste = PropositionsSocietes::PourCarteEtNom(*base, 12, QStringLiteral("L'Atelier"), QString());
  EXPECT_EQ(liste, QList<PropositionSociete>({{QStringLiteral("L'Atelier"), 12}}));
  EXPECT_TRUE(PropositionsSocietes::PourCarteEtNom(*base, 0, QStringLiteral("x"), QString()).isEmpty());
}

TEST_F(PropositionsTest, LaCartePuisLeSeparateurPuisLesSocietesTrouvees) {
  const qint64 a = Societe(QStringLiteral("Dupont Frères"));
  const qint64 b = Societe(QStringLiteral("Électricité Martin"), QStringLiteral("DUPONT Jean"));
  const qint64 c = Societe(QStringLiteral("dupont & fils"));
  Societe(QStringLiteral("Durand"), QVariant());
  Societe(QStringLiteral("Lambert"), QStringLiteral("Dupuis"));
  const auto liste = PropositionsSocietes::PourCarteEtNom(*base, 12, QStringLiteral("Carte SA"), QStringLiteral("Dupont"));
  ASSERT_EQ(liste.size(), 5);
  EXPECT_EQ(liste[0], (PropositionSociete{QStringLiteral("Carte SA"), 12}));
  EXPECT_EQ(liste[1], (PropositionSociete{QString(64, u'-'), -1}));
  QList<qint64> trouves = {liste[2].num, liste[3].num, liste[4].num};
  std::sort(trouves.begin(), trouves.end());
  EXPECT_EQ(trouves, QList<qint64>({a, b, c}));
  EXPECT_EQ(liste[2].texte, QStringLiteral("dupont & fils")) << "ordered by name, case ignored";
  // No card company: no separator in front of the matches.
  EXPECT_EQ(PropositionsSocietes::PourCarteEtNom(*base, -1, QString(), QStringLiteral("Dupont")).size(), 3);
  // Nothing found: the card's company alone.
  EXPECT_EQ(PropositionsSocietes::PourCarteEtNom(*base, 12, QStringLiteral("Carte SA"), QStringLiteral("Zzz")).size(), 1);
}

TEST_F(PropositionsTest, LaSaisieChercheLeDebutDuNomTelQueTape) {
  Societe(QStringLiteral("L'Oréal"));
  Societe(QStringLiteral("Lambert"));
  Societe(QStringLiteral("La Poste"));
  Societe(QStringLiteral("Alpha' OR 1=1 --"));
  EXPECT_EQ(PropositionsSocietes::PourSaisie(*base, QStringLiteral("   ")), std::nullopt) << "blanks: list unchanged";
  EXPECT_EQ(PropositionsSocietes::PourSaisie(*base, QString()), std::nullopt);
  EXPECT_EQ(Textes(*PropositionsSocietes::PourSaisie(*base, QStringLiteral("l"))),
            QStringList({QStringLiteral("L'Oréal"), QStringLiteral("La Poste"), QStringLiteral("Lambert")}));
  EXPECT_EQ(Textes(*PropositionsSocietes::PourSaisie(*base, QStringLiteral("la "))), QStringList({QStringLiteral("La Poste")}))
      << "the blank typed counts";
  EXPECT_EQ(Textes(*PropositionsSocietes::PourSaisie(*base, QStringLiteral("l'ore"))), QStringList({QStringLiteral("L'Oréal")}));
  EXPECT_EQ(Textes(*PropositionsSocietes::PourSaisie(*base, QStringLiteral("Alpha' OR"))),
            QStringList({QStringLiteral("Alpha' OR 1=1 --")}));
  EXPECT_EQ(PropositionsSocietes::RaisonSociale(*base, 999), std::nullopt);
}
