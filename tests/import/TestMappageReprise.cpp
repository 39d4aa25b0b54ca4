// The hand choices of the import screen on its state: the separator typed,
// the field chosen for a column, the key of an item of the field list.

#include "import/AnalyseFichier.h"
#include "import/MappageReprise.h"

#include <gtest/gtest.h>

namespace {

using Reprise::EtatReprise;
using Reprise::MappageReprise;

EtatReprise Etat() {
  EtatReprise etat;
  etat.PremiereLigne = QStringLiteral("Société;Nom;Catégorie");
  etat.Separateur = QStringLiteral(";");
  etat.NbCols = QStringLiteral("2");
  etat.EnteteCols = QStringLiteral("Oui");
  etat.Categorie = QStringLiteral("SALON");
  etat.ChampColonne[0] = QStringLiteral("RAISONSOCIALE");
  // Called once the other fields are set, since it works from the state it is given; the tests
  // then read etat.Mappage by line.
  Reprise::RemplirMappage(etat);
  return etat;
}

}  // namespace

TEST(MappageReprise, LeSeparateurSaisi) {
  struct Cas {
    const char* saisi;
    const char* boite;
    const char* separateur;
  };
  // The names of the comma and semicolon are accepted in mixed case and replaced in the box by
  // their character. TAB, TABULATION and RC stay in the box as typed, and only Separateur receives
  // the real characters. An empty entry is accepted and gives an empty separator.
  const Cas acceptes[] = {{"virgule", ",", ","}, {"POINT-VIRGULE", ";", ";"}, {"Point-Virgule", ";", ";"},
                          {"TAB", "TAB", "\t"},  {"TABULATION", "TABULATION", "\t"}, {"RC", "RC", "\r\n"},
                          {"|", "|", "|"},       {"", "", ""}};
  for (const Cas& c : acceptes) {
    EtatReprise etat = Etat();
    etat.SepCols = QString::fromUtf8(c.saisi);
    etat.ValideSPVisible = true;
    // The result is false when the entry is accepted and holds the message to show when it is
    // refused. MappageReprise works on the state it was given, so the changes of this temporary
    // are read in etat.
    EXPECT_FALSE(MappageReprise(etat).ValiderSeparateur()) << c.saisi;
    EXPECT_EQ(etat.SepCols, QString::fromUtf8(c.boite)) << c.saisi;
    EXPECT_EQ(etat.Separateur, QString::fromUtf8(c.separateur)) << c.saisi;
    EXPECT_TRUE(etat.SeparateurModifie) << c.saisi;
    EXPECT_FALSE(etat.ValideSPVisible) << c.saisi;
  }
  // Tabulation and rc are refused for their case alone, || for its length. A refusal leaves the
  // separator, the box and the validation button as they were, so that the entry can be corrected.
  for (const char* refuse : {"Tabulation", "||", "rc"}) {
    EtatReprise etat = Etat();
    etat.SepCols = QString::fromUtf8(refuse);
    etat.ValideSPVisible = true;
    EXPECT_EQ(MappageReprise(etat).ValiderSeparateur(), QStringLiteral("Veuillez saisir le caractère de séparation."))
        << refuse;
    EXPECT_EQ(etat.Separateur, QStringLiteral(";")) << refuse;
    EXPECT_EQ(etat.SepCols, QString::fromUtf8(refuse)) << refuse;
    EXPECT_TRUE(etat.ValideSPVisible) << refuse;
  }
}

TEST(MappageReprise, LaCleDUnElementDeLaListe) {
  // The label in parentheses is dropped, even when empty, and the rest put in capitals: the key of
  // Free1 does not change when its label does.
  const std::pair<const char*, const char*> cas[] = {{"Free1 (Secteur)", "FREE1"},
                                                     {"Free2 ()", "FREE2"},
                                                     {"Ligne directe", "LIGNE DIRECTE"},
                                                     {"Email contact", "EMAIL CONTACT"},
                                                     {"TotalTTC", "TOTALTTC"},
                                                     {"DateEvenement", "DATEEVENEMENT"},
                                                     {"", ""}};
  for (const auto& [element, cle] : cas)
    EXPECT_EQ(MappageReprise::CleDuChamp(QString::fromUtf8(element)), QString::fromUtf8(cle)) << element;
}

TEST(MappageReprise, LeChampChoisiPourUneColonne) {
  struct Cas {
    const char* nom;
    int ligne;
    const char* element;
    bool change;
  };
  const Cas cas[] = {{"nom à la main", 1, "Nom", true},
                     {"aucune ligne choisie", -1, "Nom", false},
                     {"une des lignes vides", 4, "Nom", false},
                     {"libellé entre parenthèses", 2, "Free1 (Secteur)", true}};
  for (const Cas& c : cas) {
    EtatReprise etat = Etat();
    // A full copy, taken before the call, to show that a refused choice changes nothing.
    const EtatReprise avant = etat;
    EXPECT_EQ(MappageReprise(etat).ChoisirChamp(c.ligne, QString::fromUtf8(c.element)), c.change) << c.nom;
    if (!c.change) {
      EXPECT_EQ(etat.ChampColonne, avant.ChampColonne) << c.nom;
      EXPECT_EQ(etat.Mappage, avant.Mappage) << c.nom;
      continue;
    }
    const QString cle = MappageReprise::CleDuChamp(QString::fromUtf8(c.element));
    // The choice is held twice, as a key in ChampColonne and inside the text of the line in
    // Mappage; the two must agree.
    EXPECT_EQ(etat.ChampColonne[static_cast<size_t>(c.ligne)], cle) << c.nom;
    EXPECT_EQ(MappageReprise::ChampDeLaLigne(etat.Mappage.at(c.ligne)), cle) << c.nom;
    // A field other than Categorie leaves the typed category alone.
    EXPECT_EQ(etat.Categorie, QStringLiteral("SALON")) << c.nom;
  }
}

TEST(MappageReprise, CategorieEtRaisonSocialeChoisiesALaMain) {
  EtatReprise etat = Etat();
  // Mapping a column to Categorie empties the typed SALON. CategorieTrouvee receives the field's
  // name, not the accented heading of the column.
  ASSERT_TRUE(MappageReprise(etat).ChoisirChamp(2, QStringLiteral("Categorie")));
  EXPECT_EQ(etat.CategorieTrouvee, QStringLiteral("Categorie"));
  EXPECT_EQ(etat.Categorie, QString());
  // Etat() had the company name on column 0; after this choice the search by key answers column 1.
  ASSERT_TRUE(MappageReprise(etat).ChoisirChamp(1, QStringLiteral("RaisonSociale")));
  EXPECT_EQ(etat.Colonne("RAISONSOCIALE"), 1);
  EXPECT_EQ(etat.ChampColonne[1], QStringLiteral("RAISONSOCIALE"));
}

TEST(MappageReprise, LesChoixDesBoitesMarquentLaSaisie) {
  EtatReprise etat = Etat();
  MappageReprise mappage(etat);
  mappage.SeparateurSaisi();
  EXPECT_TRUE(etat.SeparateurModifie && etat.ValideSPVisible);
  // Lowered before each next call, so that each one is shown to raise it by itself.
  etat.ValideSPVisible = false;
  mappage.NbColsSaisi();
  EXPECT_TRUE(etat.NbColsModifie && etat.ValideSPVisible);
  etat.ValideSPVisible = false;
  mappage.EnteteChoisie(QStringLiteral("Non"));
  EXPECT_TRUE(etat.EnteteModifiee && etat.ValideSPVisible);
  EXPECT_EQ(etat.EnteteCols, QStringLiteral("Non"));
}

TEST(MappageReprise, LaLigneSousLePointeur) {
  // A line is 210 twips, 14 pixels at 96 dpi.
  const std::tuple<int, int, int> cas[] = {{0, 0, 0}, {13, 0, 0}, {14, 0, 1}, {30, 3, 5}};
  for (const auto& [y, premiere, ligne] : cas) EXPECT_EQ(Reprise::LigneSousPointeur(y, premiere), ligne) << y;
}
