// The stage editor: the rows loaded from the default text with the catalogue
// selection, the rows rebuilt from a selection, the text saved to the
// settings row of a real database.

#include "JournalTest.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "sales/EditeurEtapes.h"
#include "sales/EtapesVente.h"

#include <gtest/gtest.h>

namespace {

// Takes the catalogue numbers counted from 1 and returns one flag per entry counted from 0: {2, 9}
// sets flags 1 and 8. A number must lie between 1 and the size of the catalogue.
QList<bool> Selection(std::initializer_list<int> numeros) {
  QList<bool> selection(EditeurEtapes::Catalogue().size(), false);
  for (const int n : numeros) selection[n - 1] = true;
  return selection;
}

class EditeurEtapesTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    // Loaded after the base class's setup, so that each test starts from settings read again and
    // not from what an earlier test applied.
    ChargerParametres();
  }
};

TEST_F(EditeurEtapesTest, LeTexteParDefautRemplitCinqLignesEtSelectionneCinqEntrees) {
  ASSERT_EQ(EditeurEtapes::Catalogue().size(), 26);
  const auto c = EditeurEtapes::Charger(EtapesVente::TexteParDefaut());
  // An index, not a count: rows 0 to 4 are filled, and row 5 is checked empty further down.
  EXPECT_EQ(c.derniereRemplie, 4);
  EXPECT_EQ(c.lignes[0].poids, QStringLiteral("99"));
  EXPECT_EQ(c.lignes[1].poids, QString());
  EXPECT_EQ(c.lignes[0].detect, QStringLiteral("Creation auto,Création société"));
  // The trailing space belongs to the stored author and must not be trimmed.
  EXPECT_EQ(c.lignes[3].auteur, QStringLiteral("Prospect "));
  EXPECT_TRUE(c.lignes[5].libelle.isEmpty());
  QList<int> choisies;
  for (int i = 0; i < c.selection.size(); ++i)
    if (c.selection[i]) choisies << i + 1;
  EXPECT_EQ(choisies, (QList<int>{2, 9, 19, 21, 25}));
  // A longer label selects its entry; another letter case does not.
  const auto plus = EditeurEtapes::Charger(QStringLiteral("Livraison express;;;;;|;;;;;|"));
  // Flag 23 is the catalogue's entry 24.
  EXPECT_TRUE(plus.selection[23]);
  const auto casse = EditeurEtapes::Charger(QStringLiteral("livraison;;;;;|;;;;;|"));
  EXPECT_FALSE(casse.selection[23]);
}

// Goes from ticked entries to rows, then to text. Appliquer joins six fields with ";" and ends
// each row with "|", then stores the result both in the settings in memory and in the "Systeme"
// user's row.
TEST_F(EditeurEtapesTest, LaSelectionDuCatalogueEtAppliquer) {
  const auto r = EditeurEtapes::DepuisCatalogue(Selection({2, 9, 19, 21, 25}));
  EXPECT_EQ(r.nombre, 5);
  ASSERT_TRUE(EditeurEtapes::Appliquer(r.lignes));
  const QString texte = Principale::Public.Texte(EtapesVente::kCle);
  const QStringList entrees = texte.split(u'|');
  EXPECT_EQ(entrees[0], QStringLiteral("Qualification contact/société;2;2;1;Système ;Creation auto,Création société"));
  EXPECT_EQ(entrees[1], QStringLiteral("Présentation du produit/service;6;15;1;Agent       ;Appel vers le,Envoi E-mail"));
  EXPECT_EQ(entrees[4], QStringLiteral("Courrier/email remerciement;99;100;0;Système ;Envoi auto. d'un E-mail"));
  // Five rows are filled out of eight, so the text must end with three empty ones.
  EXPECT_TRUE(texte.endsWith(QStringLiteral("|;;;;;|;;;;;|;;;;;|")));
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Enregistrement effectué")});
  const QString rangee =
      base->Valeur(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE UserName = 'Systeme'")).valeur.toString();
  EXPECT_TRUE(rangee.contains(QStringLiteral("Descriptifaffaire=") + texte));
}

// An entry may have no detection words, and its row then keeps an empty field. Beyond eight
// entries one message is shown for each extra one, so nine give one message and ten give two, and
// the rows stay at eight.
TEST_F(EditeurEtapesTest, EntreesSansMotsEtLimiteDeHuit) {
  EXPECT_EQ(EditeurEtapes::DepuisCatalogue(Selection({6})).lignes[0].detect, QString());
  EXPECT_EQ(EditeurEtapes::DepuisCatalogue(Selection({6})).lignes[0].libelle,
            QStringLiteral("Réception courrier de demande de renseignement"));
  EXPECT_EQ(EditeurEtapes::DepuisCatalogue(Selection({13})).lignes[0].detect, QStringLiteral("RDV,rendez-vous"));
  struct Cas {
    std::initializer_list<int> numeros;
    int messages;
  };
  const Cas cas[] = {{{1, 2, 3, 4, 5, 6, 7, 8, 9}, 1}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2}, {{3, 1}, 0}};
  for (const Cas& c : cas) {
    // A new responder for each case, so that the questions are counted from zero.
    reponses = RepondeurScripte::Installer();
    const auto r = EditeurEtapes::DepuisCatalogue(Selection(c.numeros));
    EXPECT_EQ(reponses->Questions().size(), c.messages);
    for (const auto& q : reponses->Questions()) EXPECT_EQ(q.texte, EditeurEtapes::kTexteLimite);
    EXPECT_LE(r.nombre, 8);
  }
  // Catalogue order, not the order of the clicks; the eight first of nine.
  const auto neuf = EditeurEtapes::DepuisCatalogue(Selection({9, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(neuf.lignes[0].libelle, QStringLiteral("Création contact/société"));
  EXPECT_EQ(neuf.lignes[7].libelle, QStringLiteral("Appel pour qualification"));
}

// A ";" typed among the detection words is turned into a comma, the separator used between words.
// In the label either separator is refused, as is "|" in the detection words, since it would split
// the saved text in the wrong place.
TEST_F(EditeurEtapesTest, SeparateursTapes) {
  EditeurEtapes::Lignes lignes = EditeurEtapes::DepuisCatalogue(Selection({3})).lignes;
  lignes[0].detect = QStringLiteral("Appel vers le;relance");
  ASSERT_TRUE(EditeurEtapes::Appliquer(lignes));
  EXPECT_TRUE(Principale::Public.Texte(EtapesVente::kCle).startsWith(QStringLiteral("Appel phonning;3;2;0;Agent       ;Appel vers le,relance|")));
  const QString avant = Principale::Public.Texte(EtapesVente::kCle);
  for (const QString& mauvais : {QStringLiteral("Appel;x"), QStringLiteral("Appel|x")}) {
    // Works on a copy, so the wrong label does not reach the last case, which must fail on its
    // detection words alone.
    EditeurEtapes::Lignes refusees = lignes;
    refusees[0].libelle = mauvais;
    EXPECT_FALSE(EditeurEtapes::Appliquer(refusees));
    EXPECT_EQ(reponses->Textes().last(), EditeurEtapes::kTexteSeparateurs);
  }
  lignes[0].detect = QStringLiteral("a|b");
  EXPECT_FALSE(EditeurEtapes::Appliquer(lignes));
  // After three refusals the settings still hold the text of the last accepted save.
  EXPECT_EQ(Principale::Public.Texte(EtapesVente::kCle), avant);
}

}  // namespace
