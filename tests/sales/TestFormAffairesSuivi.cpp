// The deals screen's follow-up: InitSuiviAffaire on an offscreen window over
// a real journal, and the rerun when the company's journal changes.

#include "JournalTest.h"
#include "core/BoitesEcrans.h"
#include "core/JournalEvenements.h"
#include "core/Principale.h"
#include "sales/FormAffaires.h"

#include <QApplication>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Seeds the journal with two entries of company 3 and one of company 4, selects company 3 on the
// deals screen and starts the analysis by hand. One more entry then goes in through
// JournalEvenements, and the screen must refresh its tree and result without being asked.
class FormAffairesSuiviTest : public JournalTest {};

TEST_F(FormAffairesSuiviTest, LAnalyseRemplitLArbreDuSuivi) {
  Principale::Droits.clear();
  AjouterLigne(3, QStringLiteral("2026-12-10 10:00:00"), QStringLiteral("2026-12-10 10:00:00"), QStringLiteral("marc"),
               QStringLiteral("Appel vers le client « Dupré »\r\nRappeler lundi"));
  AjouterLigne(3, QStringLiteral("2026-12-11 10:00:00"), QStringLiteral("2026-12-11 10:00:00"), QStringLiteral("marc"),
               QStringLiteral("Indication : Affaire gagnée"));
  // Belongs to another company, so it must stay out of the tree: the count of 3 below covers the
  // two events of company 3 and the closing node.
  AjouterLigne(4, QStringLiteral("2026-12-11 10:00:00"), QStringLiteral("2026-12-11 10:00:00"), QStringLiteral("marc"), QStringLiteral("autre"));
  FormAffaires ecran;
  ecran.resize(1300, 700);
  ecran.show();
  QApplication::processEvents();
  ecran.ItemAff_Click(1);
  BoitesEcrans::Ecrire(&ecran, QStringLiteral("NumSoc"), QStringLiteral("3"));
  ecran.InitSuiviAffaire();
  auto* arbre = ecran.findChild<QTreeWidget*>(QStringLiteral("ListeSuivi"));
  ASSERT_TRUE(arbre);
  EXPECT_TRUE(arbre->isVisible());
  ASSERT_EQ(arbre->topLevelItemCount(), 3);  // two events and "Vide"
  EXPECT_EQ(arbre->topLevelItem(0)->child(0)->text(0), QStringLiteral("Appel vers le client « Dupré »"));
  // The outcome follows the journal's wording: "Affaire gagnée" gives 0 here, and "Affaire perdue"
  // gives 2 further down.
  EXPECT_EQ(ecran.DerniereAnalyse().issue, std::optional<int>(0));
  EXPECT_EQ(arbre->currentItem(), arbre->topLevelItem(1)->child(0));

  // A new entry of the company through the journal writer: the screen reruns its analysis.
  JournalEvenements::Entree entree;
  entree.numSoc = 3;
  entree.dateEvenement = QStringLiteral("2026-12-12 10:00:00");
  entree.dateCreation = entree.dateEvenement;
  entree.utilisateur = QStringLiteral("marc");
  entree.detail = QStringLiteral("Indication : Affaire perdue");
  ASSERT_TRUE(JournalEvenements::Ajouter(*base, entree));
  // InitSuiviAffaire is not called again, so the new result has to come from the screen itself.
  // Several passes let work posted during one pass run in the next.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(ecran.DerniereAnalyse().issue, std::optional<int>(2));
  EXPECT_EQ(arbre->topLevelItemCount(), 4);
}

}  // namespace
