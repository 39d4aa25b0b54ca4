// The states of the word-processor menus and tool bar, from a snapshot of
// the control: what each entry and button shows.

#include "templates/EtatsMenusTx.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace {

using EtatsMenusTx::Instantane;

// Turns the ordered list into a lookup by name. The order is lost and a repeated name keeps its
// last value, so the order has its own test at the end.
std::map<QString, bool> EnCarte(const std::vector<EtatsMenusTx::Etat>& etats) {
  std::map<QString, bool> carte;
  for (const auto& e : etats) carte[e.nom] = e.valeur;
  return carte;
}

struct Attendu {
  const char* nom;
  bool valeur;
};

// One snapshot and what it should give in the edit menu, the table menu and the tool bar. The
// expectations are partial: an entry left out of the lists is not checked.
struct CasEtat {
  const char* titre;
  Instantane tx;
  std::vector<Attendu> edition, tableau, barre;
  // Entries a refresh never sets (never disabled).
  std::vector<const char*> jamaisTouchees;
};

// Only the two clipboard flags are set; the rest keeps the defaults of the snapshot, as in the
// helpers below.
Instantane Copie(bool copie, bool colle) {
  Instantane tx;
  tx.CanCopy = copie;
  tx.CanPaste = colle;
  return tx;
}

Instantane HorsTableau() {
  Instantane tx;
  tx.TableCanInsert = true;
  return tx;
}

// The insertion point is inside a table whose rows can be deleted but not its column, with the
// grid lines off.
Instantane LignesSansColonne() {
  Instantane tx;
  tx.TableAtInputPos = 3;
  tx.TableCanDeleteLines = true;
  tx.TableCanDeleteColumn = false;
  tx.TableGridLines = false;
  return tx;
}

Instantane Historique() {
  Instantane tx;
  tx.CanUndo = true;
  tx.CanRedo = false;
  return tx;
}

class EtatsMenus : public ::testing::TestWithParam<CasEtat> {};

// The three lists are computed from the same snapshot, then paired with their expectations by
// pointer so that one loop checks them without copying.
TEST_P(EtatsMenus, DepuisLInstantane) {
  const CasEtat& cas = GetParam();
  const auto edition = EnCarte(EtatsMenusTx::EtatMenuEdition(cas.tx));
  const auto tableau = EnCarte(EtatsMenusTx::EtatMenuTableau(cas.tx));
  const auto barre = EnCarte(EtatsMenusTx::EtatBarreOutils(cas.tx));
  for (const auto& [carte, attendus] : {std::pair{&edition, &cas.edition}, {&tableau, &cas.tableau}, {&barre, &cas.barre}}) {
    for (const Attendu& a : *attendus) {
      const auto it = carte->find(QString::fromLatin1(a.nom));
      // Stops here when the entry is missing, because the next line dereferences the iterator.
      ASSERT_NE(it, carte->end()) << a.nom;
      EXPECT_EQ(it->second, a.valeur) << a.nom;
    }
  }
  // An untouched entry must be absent from all three maps; being present with the value true would
  // not be the same thing.
  for (const char* nom : cas.jamaisTouchees) {
    for (const auto* carte : {&edition, &tableau, &barre}) EXPECT_EQ(carte->count(QString::fromLatin1(nom)), 0u) << nom;
  }
}

// Some values are derived rather than copied: the Delete button follows CanCopy, and mDelT is true
// as soon as rows can be deleted even though mDelCol is false. mShowGrid reports whether the grid
// is shown, so it can be true outside a table and false inside one. The titles become test names
// and must therefore be made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cas, EtatsMenus,
    ::testing::Values(
        CasEtat{"RienACopierMaisAColler",
                Copie(false, true),
                {{"mCut", false}, {"mCopy", false}, {"mPaste", true}},
                {},
                {{"Cut", false}, {"Copy", false}, {"Delete", false}, {"Paste", true}, {"Find", true}},
                {"mDel", "mSelectAll", "mFind", "mReplace"}},
        CasEtat{"SelectionSansPressePapiers",
                Copie(true, false),
                {{"mCut", true}, {"mCopy", true}, {"mPaste", false}},
                {},
                {{"Cut", true}, {"Copy", true}, {"Delete", true}, {"Paste", false}},
                {}},
        CasEtat{"HorsDeToutTableau",
                HorsTableau(),
                {},
                {{"mSelectT", false}, {"mSelTable", false}, {"mSelRow", false}, {"mSelCell", false},
                 {"mInsTab", true}, {"mShowGrid", true}, {"mDelT", false}, {"mTabProp", false}},
                {},
                {"mInsertTab", "mCellCol"}},
        CasEtat{"LignesSupprimablesPasLaColonne",
                LignesSansColonne(),
                {},
                {{"mDelT", true}, {"mDelTab", true}, {"mDelRows", true}, {"mTabProp", true}, {"mDelCol", false},
                 {"mSelectT", true}, {"mSelCell", true}, {"mShowGrid", false}, {"mInsTab", false}},
                {},
                {}},
        CasEtat{"AnnulerSansRepeter",
                Historique(),
                {{"mUndo", true}, {"mRedo", false}},
                {},
                {{"Undo", true}, {"Redo", false}},
                {}}),
    [](const ::testing::TestParamInfo<CasEtat>& info) { return std::string(info.param.titre); });

// Reads the lists as returned, since the map used above would hide a change of order. The whole
// tool-bar sequence is fixed, but only the two ends of the table menu.
TEST(EtatsMenusOrdre, LaGrilleDAbordPuisLesEntreesDansLOrdre) {
  const auto etats = EtatsMenusTx::EtatMenuTableau(Instantane{});
  ASSERT_FALSE(etats.empty());
  EXPECT_EQ(etats.front().nom, QStringLiteral("mShowGrid"));
  EXPECT_EQ(etats.back().nom, QStringLiteral("mTabProp"));
  const auto barre = EtatsMenusTx::EtatBarreOutils(Instantane{});
  QStringList cles;
  for (const auto& e : barre) cles << e.nom;
  EXPECT_EQ(cles.join(QLatin1Char(',')), QStringLiteral("Cut,Copy,Paste,Delete,Find,Undo,Redo"));
}

}  // namespace
