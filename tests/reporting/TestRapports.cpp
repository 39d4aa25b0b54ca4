// The saved reports as the report screen lists, saves and deletes them, on a
// real database file.

#include "BaseTest.h"
#include "BaseV2.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "reporting/Rapports.h"

#include <gtest/gtest.h>

namespace {

// Runs the report functions against rows each test writes into Requetes, then checks the tree, the
// icon, the derived category and what a save or delete leaves behind. SetUp empties the table
// first, so counts and keys depend on the test's own rows alone. It also stops the clock at 10:00
// on 11 March 2026, because a save stamps DtMAJ from it, and TearDown must release that clock or
// later tests would inherit it. The last test uses a separate fixture, since it needs an older
// database without the table.
class RapportsTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Requetes")));
    Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
  }
  void TearDown() override {
    Horloge::Liberer();
    BaseTest::TearDown();
  }
  void Ajouter(const QString& nom, const QString& categorie, const QString& contenu) {
    // A null QString is bound as SQL NULL, which differs from an empty category; the tree test
    // relies on it for its report without a category.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Requetes (NomReq, Categorie, ContenuReq) VALUES (?, ?, ?)"),
                               {nom, categorie.isNull() ? QVariant() : QVariant(categorie), contenu}));
  }
  static QStringList Textes(const QList<Rapports::Noeud>& noeuds) {
    QStringList lignes;
    // One line per node: parent, key, text, icon, colour. A category has no parent, so its line
    // begins with a bar.
    for (const Rapports::Noeud& n : noeuds)
      lignes << QStringLiteral("%1|%2|%3|%4|%5").arg(n.parent, n.cle, n.texte).arg(n.image).arg(n.couleur);
    return lignes;
  }
};

TEST_F(RapportsTest, LArbreGroupeParCategorieEtCompteChaqueRapport) {
  Ajouter(QStringLiteral("Sans catégorie"), QString(), QStringLiteral("select Nom from Contacts"));
  Ajouter(QStringLiteral("Clients à Lyon"), QStringLiteral("Societes"),
          QStringLiteral("Select * from Societes where Ville = 'Lyon'"));
  Ajouter(QStringLiteral("CA par catégorie"), QStringLiteral("Societes"),
          QStringLiteral("Select categorie, sum(ca) from Societes where ca > 0 group by categorie"));
  Ajouter(QStringLiteral("Homonymes"), QStringLiteral("Contacts"),
          QStringLiteral("Select nom, prenom, count(*) from Contacts group by nom, prenom"));
  Ajouter(QStringLiteral("Boulangerie Bao"), QStringLiteral("Societes"),
          QStringLiteral("Select * from Societes where RaisonSociale = 'Bao'"));
  Ajouter(QStringLiteral("Offres"), QStringLiteral("AO"), QStringLiteral("select * from AO"));
  Ajouter(QStringLiteral("Par ville"), QStringLiteral("Societes"),
          QStringLiteral("Select * from Societes where Ville = 'parametre'"));
  Ajouter(QStringLiteral("Nom, prénom"), QStringLiteral("Contacts"), QStringLiteral("select Nom, Prenom from Contacts"));

  const std::optional<QList<Rapports::Rapport>> rapports = Rapports::Lire(*base);
  ASSERT_TRUE(rapports);
  // Categories and the reports inside them come in alphabetical order, and the numbering a1 to a5
  // runs on across categories instead of restarting. Three of the eight rows stay out: the one
  // with a NULL category, the one filed under AO, and the Bao one, whose text holds the letters
  // "ao" only inside a name. Categories carry icon 2 and a colour, reports have -1.
  EXPECT_EQ(Textes(Rapports::Noeuds(*rapports)),
            (QStringList{"|Contacts|Contacts|2|13391155", "Contacts|a1|Homonymes|1|-1",
                         "Contacts|a2|Nom, prénom|1|-1", "|Societes|Societes|2|13391155",
                         "Societes|a3|CA par catégorie|4|-1", "Societes|a4|Clients à Lyon|3|-1",
                         "Societes|a5|Par ville|1|-1"}));
}

TEST_F(RapportsTest, LIconeDitLeGenreDuRapport) {
  struct Cas {
    const char* texte;
    int icone;
  };
  // An aggregate with no grouping or one grouped column gives 4, even with a where clause;
  // grouping by two columns falls back to 1. Without an aggregate, a where clause gives 3, unless
  // it compares with 'parametre', which gives 1 like a plain list.
  const Cas cas[] = {
      {"Select categorie, sum(ca) from Societes where ca > 0 group by categorie", 4},
      {"Select nom, prenom, count(*) from Contacts group by nom, prenom", 1},
      {"Select * from Societes where Categorie = 'Clients'", 3},
      {"Select * from Societes where Ville = 'parametre'", 1},
      {"select count(*) from Societes", 4},
      {"select Ville, count(*) from Societes where Ville <> '' group by Ville", 4},
      {"select Ville, RaisonSociale, count(*) from Societes group by 1, 2", 1},
      {"select avg(Effectif) from societes where CA > 0", 4},
      {"select Nom from Contacts", 1},
  };
  for (const Cas& c : cas) EXPECT_EQ(Rapports::Icone(QString::fromUtf8(c.texte)), c.icone) << c.texte;
}

TEST_F(RapportsTest, LaCategorieVientDuTexte) {
  struct Cas {
    const char* texte;
    const char* categorie;
  };
  // The category is the first word after "from" with a capital initial. Extra spaces are skipped,
  // the word ends at a comma or an underscore (Ma_table gives "Ma"), and a long one is cut to 30
  // characters.
  const Cas cas[] = {
      {"select count(*) from finance where typedocument = 'Facture'", "Finance"},
      {"Select * from Societes", "Societes"},
      {"select Detail from evenements, societes where evenements.NumSoc = societes.Num", "Evenements"},
      {"SELECT * FROM SOCIETES", "T"},
      {"select 1 from  contacts", "Contacts"},
      {"select x from Ma_table", "Ma"},
      {"select x from Tableauxtresnettementtroplongspourlacolonne", "Tableauxtresnettementtroplongs"},
  };
  for (const Cas& c : cas) EXPECT_EQ(Rapports::CategorieDuTexte(QString::fromUtf8(c.texte)), QString::fromUtf8(c.categorie)) << c.texte;
}

TEST_F(RapportsTest, SauverParNomGardeLaCleEtSupprimerOteTousLesHomonymes) {
  using S = Rapports::Sauvegarde;
  EXPECT_EQ(Rapports::Sauver(*base, QStringLiteral("Factures"),
                             QStringLiteral("select count(*) from finance where typedocument = 'Facture'")),
            S::Faite);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NomReq, Categorie, DtMAJ, NumDist FROM Requetes")),
            QStringList{QStringLiteral("Factures|Finance|2026-03-11 10:00:00|0")});
  // The key is kept so that the second save can be shown to update the same row; deleting and
  // inserting again could change Num.
  const QString num = Lignes(QStringLiteral("SELECT Num FROM Requetes")).value(0);
  // The clock moves on a day, otherwise an update that forgot DtMAJ would go unnoticed.
  Horloge::Fixer(QDateTime(QDate(2026, 3, 12), QTime(8, 30)));
  EXPECT_EQ(Rapports::Sauver(*base, QStringLiteral("Factures"), QStringLiteral("select Nom from Contacts")), S::Faite);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num, NomReq, Categorie, ContenuReq, DtMAJ FROM Requetes")),
            QStringList{num + QStringLiteral("|Factures|Contacts|select Nom from Contacts|2026-03-12 08:30:00")});

  EXPECT_EQ(Rapports::Sauver(*base, QString(), QStringLiteral("select 1 from Contacts")), S::TitreVide);
  // The limit is 50 characters, not bytes: fifty "é" take 100 bytes in UTF-8 and are still
  // accepted, fifty-one are refused.
  EXPECT_EQ(Rapports::Sauver(*base, QString(51, u'é'), QStringLiteral("select 1 from Contacts")), S::TitreTropLong);
  EXPECT_EQ(Rapports::Sauver(*base, QString(50, u'é'), QStringLiteral("select 1 from Contacts")), S::Faite);
  // Factures and the fifty-character title: the two refused saves wrote nothing.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Requetes")), QStringList{QStringLiteral("2")});

  // Two rows of one name (saved by the filter screen, which adds a row each
  // time): the save edits the first, the delete removes both.
  Ajouter(QStringLiteral("Factures"), QStringLiteral("Finance"), QStringLiteral("select * from Finance"));
  EXPECT_EQ(Rapports::Texte(*base, QStringLiteral("Factures")), QStringLiteral("select Nom from Contacts"));
  ASSERT_TRUE(Rapports::Supprimer(*base, QStringLiteral("Factures")));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Requetes WHERE NomReq = 'Factures'")), QStringList{QStringLiteral("0")});
  // An unknown name gives no value at all, which is distinct from a report whose text is empty.
  EXPECT_EQ(Rapports::Texte(*base, QStringLiteral("Factures")), std::nullopt);
}

class RapportsAncienneBaseTest : public EnvironnementTest {};

TEST_F(RapportsAncienneBaseTest, UneBaseSansRequetesEstMigreeEtListeSesQuatreFiltres) {
  // The path must be set before the old database is created and opened, since both work in this
  // folder.
  Principale::Chemin = Dossier(QStringLiteral("base"));
  ASSERT_TRUE(CreerBaseV2(Principale::Chemin + QStringLiteral("/Brennix.dat")));
  const std::shared_ptr<Base> base = OuvrirBase();
  ASSERT_TRUE(base);
  // Opening alone does not create the table. It must be missing here for the final check to prove
  // that reading the reports brought it in.
  ASSERT_FALSE(TableExiste(QStringLiteral("Requetes")));
  // The shared pointer returned here lives only until the end of this statement, so the list has
  // to own its data.
  const std::optional<QList<Rapports::Rapport>> rapports = Rapports::Lire(*OuvrirBase());
  ASSERT_TRUE(rapports);
  ASSERT_EQ(rapports->size(), 4);
  for (const Rapports::Rapport& r : *rapports) {
    EXPECT_EQ(r.categorie, QStringLiteral("Filtre"));
    // Icon 3 means that each migrated text is recognised as a filtered list.
    EXPECT_EQ(Rapports::Icone(r.contenu), 3) << r.contenu.toStdString();
  }
  EXPECT_TRUE(TableExiste(QStringLiteral("Requetes")));
}

}  // namespace
