// User rights: the flags string and the restriction to a service.

#include "BaseTest.h"
#include "core/BaseDonnees.h"
#include "core/Droits.h"
#include "core/Principale.h"

#include <gtest/gtest.h>

namespace {

class DroitsTest : public EnvironnementTest {};

// Flags lie between semicolons and count from 0. "0" and "x" refuse the right, while an empty
// piece or a place past the end grants it. In "1;;0;1", n = 1 is granted and n = 2 refused; in the
// fourteen-flag list, n = 14 falls after the last semicolon and is granted.
TEST_F(DroitsTest, HabilitationLitLeDrapeauN) {
  struct Cas {
    QString droits;
    int n;
    bool accorde;
  };
  const Cas cas[] = {
      {QString(), 0, true},
      {QString(), 20, true},
      {QStringLiteral("1;0;1;1;1;1;1;1;1;1;1;1;1;1;"), 1, false},
      {QStringLiteral("1;0;1;1;1;1;1;1;1;1;1;1;1;1;"), 0, true},
      {QStringLiteral("1;0;1;1;1;1;1;1;1;1;1;1;1;1;"), 13, true},
      {QStringLiteral("1;0;1;1;1;1;1;1;1;1;1;1;1;1;"), 14, true},
      {QStringLiteral("1;;0;1"), 1, true},
      {QStringLiteral("1;;0;1"), 2, false},
      {QStringLiteral("1;x;1"), 1, false},
  };
  for (const Cas& c : cas) {
    Principale::Droits = c.droits;
    EXPECT_EQ(Habilitation(static_cast<Droit>(c.n)), c.accorde) << qPrintable(c.droits) << " n=" << c.n;
  }
  // Asking for a right also changes the global: an empty list is replaced by a full list of 1s, so
  // code that reads Droits later no longer finds it empty.
  Principale::Droits.clear();
  Habilitation(Droit::SuppressionEvenements);
  EXPECT_EQ(Principale::Droits, QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1"));
}

// Each right reads its own flag, as the settings dialog writes the list.
TEST_F(DroitsTest, ChaqueDroitLitSonDrapeau) {
  for (int n = 0; n < NombreDroits; ++n) {
    QStringList drapeaux(NombreDroits, QStringLiteral("1"));
    drapeaux[n] = QStringLiteral("0");
    // A single 0 at place n must refuse right n and leave the others granted, which would show up
    // two rights sharing a flag or shifted by one.
    Principale::Droits = drapeaux.join(u';') + u';';
    for (int k = 0; k < NombreDroits; ++k) EXPECT_EQ(Habilitation(static_cast<Droit>(k)), k != n) << n << ' ' << k;
  }
  EXPECT_EQ(LibelleDroit(Droit::ExportDonnees), QStringLiteral("Export des données"));
  EXPECT_EQ(LibelleDroit(Droit::VisibiliteService), QStringLiteral("Visibilité restreinte au service"));
}

class ServiceTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // Zoe has no MonService line at all and Max has one with nothing after it; the two are judged
    // differently below.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Utilisateurs (Utilisateur, Parametres) VALUES "
        "('Paul', 'SMTP=x\r\nMonService=Ventes Sud\r\nPOP3=y'), ('Luc', 'MonService=Achats'), ('Zoe', 'SMTP=x'), "
        "('Max', 'MonService=')")));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, Proprietaire) VALUES (1, 'Ventes Nord'), (2, 'Luc'), (3, 'Zoe'), (4, ''), "
        "(5, 'Moi'), (6, 'Paul')")));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Moi"));
    Principale::Perso.DefinirTexte(QStringLiteral("MonService"), QStringLiteral("Ventes"));
  }
};

TEST_F(ServiceTest, DroitModifSocieteSelonLeProprietaire) {
  struct Cas {
    const char* proprietaire;
    bool accorde;
  };
  // A name is matched to the current service by content and without regard to case, so Paul passes
  // because "Ventes Sud" holds "Ventes". A number is taken as a company and its owner is judged
  // instead: 2 leads to Luc and is refused, 6 to Paul and is granted. Company 99 does not exist
  // and is granted.
  const Cas cas[] = {
      {"", true},         {"-1", true},       {"Tous", true},  {"Service VENTES", true}, {"moi", true},
      {"Paul", true},     {"Luc", false},     {"Zoe", false},  {"Inconnu", false},       {"Max", true},
      {"1", true},        {"2", false},       {"3", false},    {"4", true},              {"5", true},
      {"6", true},        {"99", true},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(DroitModifSociete(QString::fromUtf8(c.proprietaire)), c.accorde) << c.proprietaire;
}

TEST_F(ServiceTest, SansServiceToutEstPermis) {
  Principale::Perso.DefinirTexte(QStringLiteral("MonService"), QString());
  for (const char* proprietaire : {"Luc", "2", "Zoe"}) EXPECT_TRUE(DroitModifSociete(QString::fromLatin1(proprietaire)));
}

TEST_F(ServiceTest, LaLigneDeServiceEnFinDeTexteEstLueEntiere) {
  // The new text ends without a CR LF. Luc was refused with Achats, so the verdict turns only if
  // this unterminated line is found.
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("UPDATE Utilisateurs SET Parametres = 'MonService=Ventes Est' "
                                                    "WHERE Utilisateur = 'Luc'")));
  EXPECT_TRUE(DroitModifSociete(QStringLiteral("Luc")));
}

}  // namespace
