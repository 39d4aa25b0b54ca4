// The report designer's texts: what the choices build, what a saved text
// reads back as, and that the built texts run, on a real database file.

#include "BaseTest.h"
#include "core/Horloge.h"
#include "core/RequeteUtilisateur.h"
#include "reporting/ConceptionRapport.h"
#include "reporting/Rapports.h"

#include <gtest/gtest.h>

namespace {

using ConceptionRapport::Choix;

// Checks the report designer in both directions and then against a database: choices become a
// request text, a saved text is read back into tables, button and words, and the built texts are
// run. The texts keep the placeholder "parametre", which is replaced by the user's value at
// execution, so the delimiters written around it decide how that value is compared. The
// comparisons are exact, double and trailing spaces included.
class ConceptionRapportTest : public BaseTest {};

TEST_F(ConceptionRapportTest, LesChoixConstruisentLeTexte) {
  struct Cas {
    Choix choix;
    QString texte;
  };
  // The choices are, in order, the two tables, the fields taken from each, the condition's field
  // and operator, the break field and the grouping flag. With two tables the fields are prefixed
  // and a join is added: Societes joins by its num, CV and AO go through CVAO, and the other pairs
  // share NumSoc. The placeholder stands between # for the date field, between '* and *' for Like,
  // bare for NumSoc and in quotes for the others, Montant1 included. With no field chosen the text
  // stops at "Select ".
  const QList<Cas> cas{
      {{"Contacts", "Evenements", {"Nom"}, {"Detail"}, "Evenements.DateEvenement", ">=", "", false},
       "Select Contacts.Nom, Evenements.Detail from Contacts,Evenements where (Contacts.NumSoc = Evenements.NumSoc)  "
       "and Evenements.DateEvenement >= #parametre#"},
      {{"Societes", "", {"Ville"}, {}, "Societes.Ville", "Like", "", false},
       "Select Ville from Societes where Societes.Ville Like '*parametre*'"},
      {{"Evenements", "Societes", {"DateEvenement"}, {"RaisonSociale"}, "Evenements.DateEvenement", ">=", "", false},
       "Select Evenements.DateEvenement, Societes.RaisonSociale from Evenements,Societes where (Societes.num = "
       "Evenements.NumSoc)  and Evenements.DateEvenement >= #parametre#"},
      {{"Evenements", "CV", {"Detail"}, {}, "", "", "", false},
       "Select Evenements.Detail from Evenements,CV where (CV.NumSoc = Evenements.NumSoc) "},
      {{"CV", "AO", {"Nom"}, {}, "", "", "", false},
       "Select CV.Nom from CV,AO,CVAO where (CV.Num = CVAO.NumCV and CVAO.NumAO = AO.Num) "},
      {{"Societes", "Societes", {"Ville"}, {}, "", "", "", false},
       "Select Societes.Ville from Societes,Societes where (Societes.num = Societes.NumSoc)  where (Societes.num = "
       "Societes.NumSoc) "},
      {{"Societes", "", {"Ville"}, {}, "Societes.CP", "=", "", true},
       "Select Ville,count(*) from Societes where Societes.CP = 'parametre'  group by Ville"},
      {{"Societes", "", {}, {}, "Societes.CP", "=", "", false}, "Select "},
      {{"Societes", "", {"RaisonSociale"}, {}, "", "", "Ville", false},
       "Select Ville as rupture, RaisonSociale from Societes order by 1 "},
      {{"Finance", "", {"Reference"}, {}, "Finance.Montant1", "=", "", false},
       "Select Reference from Finance where Finance.Montant1 = 'parametre'"},
      {{"Finance", "", {"Reference"}, {}, "Finance.NumSoc", "<>", "", false},
       "Select Reference from Finance where Finance.NumSoc <> parametre"},
  };
  for (const Cas& c : cas) EXPECT_EQ(ConceptionRapport::ConstruireRequete(c.choix), c.texte) << c.texte.toStdString();
  // Index 6 is the grouped count(*) text, so a case inserted above it shifts this check to another
  // text.
  EXPECT_EQ(Rapports::Icone(cas[6].texte), 4);
  // A prefixed name is simply put in capitals, while the bare lower-case name, the form Relire
  // returns, gets a readable label with a space.
  EXPECT_EQ(ConceptionRapport::LibelleCritere(QStringLiteral("Evenements.DateEvenement"), QStringLiteral(">=")),
            QStringLiteral("EVENEMENTS.DATEEVENEMENT >="));
  EXPECT_EQ(ConceptionRapport::LibelleCritere(QStringLiteral("dateevenement"), QStringLiteral(">=")),
            QStringLiteral("DATE EVENEMENT >="));
}

TEST_F(ConceptionRapportTest, UnTexteSauveSeRelit) {
  struct Cas {
    QString texte;
    QString table1, table2;
    int bouton;
    QString champCond;
    bool conception;
    QStringList mots;
  };
  // Tables and words come back in capitals, the condition's field in lower case without its table.
  // The button follows the operator: 0 for =, 3 for Like, 4 for not Like, 5 for >=, and -1 for <>
  // or when there is no condition. A condition whose field has no table prefix still gives its
  // button but leaves the field empty. In these cases conception holds for one-table texts without
  // count(*); two tables, a count or no table at all make it false.
  const QList<Cas> cas{
      {"Select Contacts.Nom, Evenements.Detail from Contacts,Evenements where (Contacts.NumSoc = Evenements.NumSoc)  "
       "and Evenements.DateEvenement >= #parametre#",
       "CONTACTS", "EVENEMENTS", 5, "dateevenement", false, {"CONTACTS", "NOM", "EVENEMENTS", "DETAIL"}},
      {"Select Ville from Societes where Societes.Ville Like '*parametre*'", "SOCIETES", "", 3, "ville", true, {"VILLE"}},
      {"Select Ville from Societes where Societes.Ville not Like '*parametre*'", "SOCIETES", "", 4, "ville", true, {"VILLE"}},
      {"Select Ville from Societes where Societes.CP <> 'parametre'", "SOCIETES", "", -1, "cp", true, {"VILLE"}},
      {"Select Ville,count(*) from Societes where Societes.CP = 'parametre'  group by Ville", "SOCIETES", "", 0, "cp",
       false, {"VILLE", "COUNT"}},
      {"Select * from Societes where Ville = 'Lyon'", "SOCIETES", "", 0, "", true, {"ALL"}},
      {"Select 1 + 1", "", "", -1, "", false, {}},
      {"Select Ville as rupture, RaisonSociale from Societes order by 1 ", "SOCIETES", "", -1, "", true,
       {"VILLE", "AS", "RUPTURE", "RAISONSOCIALE"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    const ConceptionRapport::Relecture r = ConceptionRapport::Relire(c.texte);
    EXPECT_EQ(r.table1, c.table1);
    EXPECT_EQ(r.table2, c.table2);
    EXPECT_EQ(r.bouton, c.bouton);
    EXPECT_EQ(r.champCond, c.champCond);
    EXPECT_EQ(r.conception, c.conception);
    // A star reads back as the single word ALL and must also set toutCoche; the flag is not
    // checked for the other texts.
    if (c.mots == QStringList{QStringLiteral("ALL")}) EXPECT_TRUE(r.toutCoche);
    EXPECT_EQ(r.motsChamps, c.mots);
  }
}

TEST_F(ConceptionRapportTest, LesTablesSontCellesDeLaBaseEtLesTextesConstruitsTournent) {
  // The name is found whatever its case and comes back as the database spells it.
  const std::optional<ConceptionRapport::Table> contacts = ConceptionRapport::LireTable(*base, QStringLiteral("CONTACTS"));
  ASSERT_TRUE(contacts);
  EXPECT_EQ(contacts->nom, QStringLiteral("Contacts"));
  EXPECT_TRUE(contacts->champs.contains(QStringLiteral("NumSoc")));
  // Names that match no table give an empty optional, the empty name and the one carrying a second
  // statement included.
  for (const char* absente : {"CV", "AO", "CVAO", "Societes; drop table Contacts", ""})
    EXPECT_FALSE(ConceptionRapport::LireTable(*base, QString::fromLatin1(absente))) << absente;

  // Also shows that the "drop table" name above was not run: this insert needs Contacts to exist.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom) VALUES (1, 'Durand'), (2, 'Petit')")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, Detail) VALUES "
                                            "(1, '2026-03-08 09:00:00', 'Appel'), (2, '2026-03-01 09:00:00', 'Visite')")));
  ASSERT_TRUE(base->Executer(
      QStringLiteral("INSERT INTO Finance (NumSoc, Reference, Montant1) VALUES (1, 'F1', 150), (2, 'F2', 1500)")));
  struct Cas {
    Choix choix;
    QString param;
    int lignes;
  };
  // One row matches in each case. The date is read day first, so 06/03/2026 keeps the event of 8
  // March and drops that of the 1st; 150 does not match 1500; a NumSoc other than 1 leaves F2; and
  // the stars around "ur" act as wildcards, which finds Durand and not Petit.
  const QList<Cas> cas{
      {{"Contacts", "Evenements", {"Nom"}, {"Detail"}, "Evenements.DateEvenement", ">=", "", false}, "06/03/2026", 1},
      {{"Finance", "", {"Reference"}, {}, "Finance.Montant1", "=", "", false}, "150", 1},
      {{"Finance", "", {"Reference"}, {}, "Finance.NumSoc", "<>", "", false}, "1", 1},
      {{"Contacts", "", {"Nom"}, {}, "Contacts.Nom", "Like", "", false}, "ur", 1},
  };
  for (const Cas& c : cas) {
    DemandeRequete demande;
    demande.texte = ConceptionRapport::ConstruireRequete(c.choix);
    demande.param = c.param;
    SCOPED_TRACE(demande.texte.toStdString());
    // The text is checked while it still holds the placeholder; the value comes in with Executer.
    EXPECT_TRUE(RequeteUtilisateur(base->Fichier()).Verifier(demande.texte).Reussie());
    const ResultatRequete r = RequeteUtilisateur(base->Fichier()).Executer(demande);
    EXPECT_TRUE(r.Reussie()) << r.message.toStdString();
    EXPECT_EQ(r.lignes.size(), c.lignes);
  }
  // Two where clauses: the text does not run (documented).
  EXPECT_FALSE(RequeteUtilisateur(base->Fichier())
                   .Verifier(ConceptionRapport::ConstruireRequete({"Societes", "Societes", {"Ville"}, {}, "", "", "", false}))
                   .Reussie());
}

}  // namespace
