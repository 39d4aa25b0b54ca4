// The company tree marks a company with an open planned event, and takes
// the mark off when none is left, when the journal tells it of a change.

#include "ListeTest.h"
#include "companies/FormProspect.h"
#include "companies/ReglesListe.h"
#include "companies/SymbolesArbre.h"
#include "core/Arbres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"

#include <QCoreApplication>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

namespace {

class MarquesJournalTest : public ListeTest {
 protected:
  void SetUp() override {
    ListeTest::SetUp();
    Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(10, 7, 23)));
    Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1");
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("marc"));
  }
  static void FinDeCommande() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  int Image(const QString& cle) const { return Arbres::Image(*Noeud(cle)); }
  qint64 DernierEvenement() const { return base->Valeur(QStringLiteral("SELECT max(Num) FROM Evenements")).valeur.toLongLong(); }
};

TEST_F(MarquesJournalTest, LaMarqueSuitLeJournal) {
  using S = SymbolesArbre;
  struct Cas {
    const char* nom;
    bool voisinePlanifiee;  // the other company of the group keeps a planned event
    int groupeApres;        // the group's picture once company 1's event is deleted
  };
  const Cas cas[] = {{"seule du groupe", false, ReglesListe::kImageGroupe}, {"avec une voisine marquée", true, S::kImageGroupeEvenement}};
  for (const Cas& c : cas) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    const qint64 acme = Societe(QStringLiteral("L'Atelier « Réuni »"), QStringLiteral("Client"));
    const qint64 voisine = Societe(QStringLiteral("Œuvres & Cie"), QStringLiteral("Client"));
    Construire();
    const QString cle = u's' + QString::number(acme);
    ASSERT_NE(Noeud(cle), nullptr) << c.nom;
    EXPECT_EQ(Image(cle), ReglesListe::kImageFeuille);
    if (c.voisinePlanifiee) {
      AjouterEvenement(QStringLiteral("Rappeler lundi 9h"), int(voisine), QString());
      FinDeCommande();
      ASSERT_EQ(Image(u's' + QString::number(voisine)), S::kImageEvenement) << c.nom;
    }

    // A planned entry marks the company and its group, once the command is over.
    AjouterEvenement(QStringLiteral("Rappeler demain 9h"), int(acme), QString());
    EXPECT_EQ(Image(cle), ReglesListe::kImageFeuille) << "nothing while the command runs";
    FinDeCommande();
    EXPECT_EQ(Image(cle), S::kImageEvenement) << c.nom;
    EXPECT_EQ(Image(QStringLiteral("CLIENT")), S::kImageGroupeEvenement) << c.nom;

    // A note of today marks nothing more; deleting the planned one takes the
    // company's mark off, and the group's unless its other company keeps one.
    AjouterEvenement(QStringLiteral("Note prise"), int(acme), QString());
    const qint64 planifiee = base->Valeur(QStringLiteral("SELECT Num FROM Evenements WHERE NumSoc = ? AND Detail LIKE '%demain%'"),
                                          {acme}).valeur.toLongLong();
    reponses->Prevoir(Reponse::Ok);
    ASSERT_TRUE(SupprimerEvenement(int(planifiee), int(acme), QString(), QString()));
    FinDeCommande();
    EXPECT_EQ(Image(cle), ReglesListe::kImageFeuille) << c.nom;
    EXPECT_EQ(Image(QStringLiteral("CLIENT")), c.groupeApres) << c.nom;
  }
}

}  // namespace
