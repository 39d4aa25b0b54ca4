// Rules of the company tree that need neither database nor window.

#include "EnvironnementTest.h"
#include "companies/ReglesListe.h"

#include <gtest/gtest.h>

using namespace ReglesListe;

// Lists inputs beside the answers expected of the ReglesListe functions, which turn raw texts into
// a leading number, a group colour, a region, a group key or a label. Tables of cases cover the
// first three, and direct calls cover the keys and labels.
TEST(ReglesListe, NombreEnTeteLitLeNombreDuDebut) {
  const struct {
    const char* texte;
    // Blanks between digits are skipped, so "06 12 34 56 78" gives 612345678. Reading stops at the
    // first character that cannot continue the number: "2A004" gives 2, and "A12" gives 0.
    double nombre;
  } cas[] = {
      {"12 AB", 12},    {"A12", 0},          {"06 12 34 56 78", 612345678}, {" 250 Contacts", 250},
      {"", 0},          {"-5 rue", -5},      {"+33 1 23", 33123},           {"12.5", 12.5},
      {"2A004", 2},     {"42", 42},
  };
  for (const auto& c : cas) EXPECT_DOUBLE_EQ(NombreEnTete(QString::fromUtf8(c.texte)), c.nombre) << c.texte;
}

TEST(ReglesListe, CouleurDuGroupeLaDerniereRegleQuiConvientGagne) {
  const struct {
    const char* texte;
    // "CLIENT CORBEILLE TRASH" meets both the client rule and the bin rule; the later one, grey,
    // must win over orange.
    qint64 couleur;
  } cas[] = {
      {"PROSPECT", kBleu},
      {"CLIENT", kOrangeClient},
      {"anciens clients", kOrangeClient},
      {"CLIENTS PRIVES", kVertPrive},
      {"CONTACTS PRIVES", kVertPrive},
      {"CORBEILLE TRASH", kGrisCorbeille},
      {"CLIENT CORBEILLE TRASH", kGrisCorbeille},
  };
  for (const auto& c : cas) EXPECT_EQ(CouleurGroupe(QString::fromUtf8(c.texte)), c.couleur) << c.texte;
}

class RegionsTest : public EnvironnementTest {};

TEST_F(RegionsTest, RegionDuCodePostalOuPays) {
  const struct {
    const char* cp;
    const char* pays;
    // A country other than France decides alone, even with a code like 75001. For France or no
    // country the code gives the region, and a four-digit code such as 7500 falls back to the
    // country, or to "N.C." without one. The leading blank of " N.C." for 99000 makes it a
    // different key.
    const char* groupe;
  } cas[] = {
      {"67000", "France", "ALSACE"},
      {"2A004", "France", "CORSE"},
      {"20000", "", "CORSE"},
      {"32000", "FRANCE", "MIDI-PYRÉNÉES"},
      {"13001", "", "PROVENCE-ALPES-CÔTE D'AZUR"},
      {"7500", "France", "FRANCE"},
      {"99000", "France", " N.C."},
      {"1000", "Belgique", "BELGIQUE"},
      {"75001", "Sénégal", "SÉNÉGAL"},
      {"7500", "", "N.C."},
      {"", "", "N.C."},
  };
  for (const auto& c : cas)
    EXPECT_EQ(CleRegion(QString::fromUtf8(c.cp), QString::fromUtf8(c.pays)), QString::fromUtf8(c.groupe)) << c.cp;
  EXPECT_EQ(RegionDuDepartement(QStringLiteral("7")), kRegionInconnue);
  EXPECT_EQ(RegionDuDepartement(QStringLiteral("CH")), QStringLiteral("Suisse"));
}

TEST(ReglesListe, ClesDeGroupeEtTextesDesFeuilles) {
  EXPECT_EQ(CleColonne(QStringLiteral("Effectif"), 50), QStringLiteral("Effectif 50"));
  EXPECT_EQ(CleColonne(QStringLiteral("APE"), QStringLiteral("62.01z")), QStringLiteral("APE 62 01Z"));
  // A typed "n.c." and a null share one key, so both land in the same group.
  EXPECT_EQ(CleColonne(QStringLiteral("Pays"), QStringLiteral("n.c.")), kSansValeur);
  EXPECT_EQ(CleColonne(QStringLiteral("Pays"), QVariant()), kSansValeur);
  EXPECT_EQ(CleColonne(QStringLiteral("DateCreation"), QStringLiteral("2024-01-15 00:00:00")),
            QStringLiteral("DateCreation 15/01/2024"));
  EXPECT_EQ(CleCategorie(QStringLiteral("Société-Cliente")), QStringLiteral("SOCIETE CLIENTE"));
  EXPECT_EQ(CleLettre(QStringLiteral("école")), QStringLiteral("E"));
  EXPECT_EQ(CleLettre(QStringLiteral("3 Suisses")), kSansValeur);
  EXPECT_EQ(CleLettre(QStringLiteral("\"Le Bon\"")), kSansValeur);

  EXPECT_EQ(TexteSociete(ParCategorie, QStringLiteral("ACME"), QString()), QStringLiteral("ACME"));
  EXPECT_EQ(TexteSociete(ParCategorie, QStringLiteral("ACME"), QStringLiteral("DUPONT")), QStringLiteral("ACME - DUPONT"));
  // By letter the separator stays even without a contact; by category it goes.
  EXPECT_EQ(TexteSociete(ParLettre, QStringLiteral("ACME"), QString()), QStringLiteral("ACME - "));
  EXPECT_EQ(TexteContact(QStringLiteral("Dupont"), QStringLiteral("Jean"), QStringLiteral("Gérant")),
            QStringLiteral("Dupont Jean  Gérant"));
  // The leading blank does not stop NombreEnTete from reading 250 back from this label.
  EXPECT_EQ(TextePlaceholder(250), QStringLiteral(" 250 Contacts"));
  EXPECT_EQ(TexteOccurrences(1234), QStringLiteral(" 1234 occurrences"));
}
