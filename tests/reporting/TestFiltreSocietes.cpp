// The company condition of the filter screen's criteria, on a small real
// database: the condition built and the companies the company list and the
// contacts the campaign screen then select.

#include "BaseTest.h"
#include "reporting/FiltreSocietes.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using FiltreSocietes::Criteres;

// Each test gets the same five companies with their contacts and events in the database behind
// base. The tests build a condition with Construire, compare its exact text, then run it through
// one of the two helpers, so that a fragment that reads well but selects the wrong rows still
// fails.
class FiltreSocietesTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // The rows differ where a criterion could slip. Free1 holds 'rouge 50%' for company 2 and
    // 'rouge 500' for company 5, so an unescaped % in "50%" would select both. Company 3 has
    // apostrophes in its name and town, company 4 is a candidate, company 5 has a postcode with a
    // letter, and the many NULLs must drop out of the numeric comparisons.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Ville, CP, Categorie, Proprietaire, Effectif, CA, APE, Pays, Free1, "
        "Free5, Email, DateCreation) VALUES "
        "(1, 'ACME', 'Lyon', '69001', 'Clients', 'martin', 50, 1000, '1234Z', 'France', 'bleu', 10, 'contact@abc.fr', "
        "'2021-05-01 00:00:00'), "
        "(2, 'Dupont', 'Paris', '75011', 'Prospects', 'paul', 5, 200, '', 'France', 'rouge 50%', 0, NULL, '2019-01-01 00:00:00'), "
        "(3, 'L''Étoile', 'Saint-Étienne d''Or', '42000', 'Clients', 'martin', 0, NULL, NULL, 'Belgique', NULL, NULL, "
        "'x@y.be', NULL), "
        "(4, 'Candidat SA', 'Lyon', '69002', 'CANDIDATS', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(5, 'Corse Bois', 'Ajaccio', '2A004', 'Clients', '', NULL, NULL, NULL, NULL, 'rouge 500', NULL, NULL, NULL)")));
    // 'Du' stands once at the start of a last name (Durand), once as a whole first name (company
    // 2), and once in Dupuis, whose company 4 is a candidate and has to stay out of the contact
    // name criterion.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Contacts (NumSoc, Nom, Prenom, Fonction, Telephone, Mobile) VALUES "
        "(1, 'Durand', 'Marc', 'Directeur d''usine', '0478123456', NULL), (2, 'Martin', 'Du', 'PDG', NULL, '0611122233'), "
        "(4, 'Dupuis', 'Luc', NULL, NULL, NULL), (3, 'Petit', 'Anne', 'Chef d''équipe', NULL, NULL), "
        "(5, 'Santoni', 'Paul', 'PDG', NULL, NULL)")));
    // Events without a company, NumSoc NULL or 0, match "l'offre" but must not add a number to the
    // list. The events at 23:30 on 11 March and at midnight on 12 March sit on both sides of the
    // end of a one-day period.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) VALUES "
        "(1, '2026-03-10 15:00:00', 'martin', 'Envoi de l''offre'), (2, '2026-03-01 09:00:00', 'paul', 'Appel'), "
        "(NULL, '2026-03-10 10:00:00', 'martin', 'l''offre orpheline'), (0, '2026-03-10 10:00:00', 'martin', 'l''offre zéro'), "
        "(3, '2026-03-11 23:30:00', 'paul', 'Relance offre'), (1, '2026-03-12 00:00:00', 'paul', 'offre du 12')")));
  }

  // The companies the company list selects with the condition.
  QStringList Societes(const QString& condition) {
    return Lignes(QStringLiteral("SELECT Num FROM Societes WHERE (") + condition + QStringLiteral(") ORDER BY Num"));
  }
  // The contacts the campaign screen selects with its filter.
  QStringList Destinataires(const QString& filtre) {
    // The brackets keep the filter in one piece beside the join: an "or" at its top level would
    // otherwise pair every contact with companies that are not its own.
    return Lignes(QStringLiteral("SELECT Contacts.Nom FROM Societes, Contacts WHERE Societes.Num = Contacts.NumSoc AND (") +
                  filtre + QStringLiteral(") ORDER BY Contacts.Nom"));
  }
};

// Covers one criterion at a time, plus a few pairs that show the order of the fragments and the
// "and" between them. The text is compared to the blank, since other screens receive the condition
// as plain text.
TEST_F(FiltreSocietesTest, ChaqueCritereDonneSonFragmentEtSesSocietes) {
  // The function fills a blank set of criteria. The expected companies are compared only when a
  // condition is built, so an empty list beside an empty condition says nothing about the
  // selection.
  struct Cas {
    const char* nom;
    std::function<void(Criteres&)> remplir;
    QString condition;
    QStringList societes;
  };
  // Values are reduced before they reach the SQL: "150,5" becomes 150, the postcode comparison is
  // as long as the typed text, and a telephone keeps its last five characters, so "04 78 12 34 56"
  // looks for '34 56' and misses 0478123456, stored without blanks. Letters add nothing for
  // Effectif but count as 0 for Free5, where NULL rows still drop out. Events are turned into
  // company numbers, with -1 when none is found so that the condition selects nobody.
  const QList<Cas> cas{
      {"propriétaire", [](Criteres& c) { c.utilisateur = "martin"; }, " Proprietaire = 'martin' ", {"1", "3"}},
      {"effectif 0", [](Criteres& c) { c.effectif0 = "0"; }, "", {}},
      {"effectif en lettres", [](Criteres& c) { c.effectif0 = "abc"; }, "", {}},
      {"effectif", [](Criteres& c) { c.effectif0 = "10"; c.effectif1 = "60"; }, " Effectif >= 10 and Effectif <= 60 ", {"1"}},
      {"CA", [](Criteres& c) { c.ca0 = "150,5"; c.ca1 = " 999"; }, " ca >= 150 and ca <= 999 ", {"2"}},
      {"libre 5 en lettres", [](Criteres& c) { c.free5B = "abc"; }, " Free5 >=  0 ", {"1", "2"}},
      {"libre 5 haut", [](Criteres& c) { c.free5H = "5"; }, " Free5 <=  5 ", {"2"}},
      {"département", [](Criteres& c) { c.departement = "7501"; }, " substr(cp, 1, 4) = '7501' ", {"2"}},
      {"département court", [](Criteres& c) { c.departement = "6"; }, " substr(cp, 1, 1) = '6' ", {"1", "4"}},
      {"nom", [](Criteres& c) { c.nom = "Du"; },
       " Societes.num in (select numsoc from contacts wHeRe (nom like 'Du%' ESCAPE '\\' or prenom like 'Du' ESCAPE '\\')) "
       "and categorie <> 'CANDIDATS' ",
       {"1", "2"}},
      {"APE et catégorie", [](Criteres& c) { c.ape = "1234Z"; c.categorie = "Clients"; },
       " APE = '1234Z' and Categorie = 'Clients' ", {"1"}},
      {"ville avec apostrophe", [](Criteres& c) { c.ville = "d'Or"; }, " ville like '%d''Or%' ESCAPE '\\' ", {"3"}},
      {"ville avec joker", [](Criteres& c) { c.ville = "L*n"; }, " ville like '%L%n%' ESCAPE '\\' ", {"1", "4"}},
      {"téléphone", [](Criteres& c) { c.telephone = "04 78 12 34 56"; },
       " Societes.Num in (select NumSoc From Contacts wHere (Telephone like '%34 56' ESCAPE '\\' or Mobile like '%34 56' "
       "ESCAPE '\\')) ",
       {}},
      {"téléphone court", [](Criteres& c) { c.telephone = "233"; },
       " Societes.Num in (select NumSoc From Contacts wHere (Telephone like '%233' ESCAPE '\\' or Mobile like '%233' "
       "ESCAPE '\\')) ",
       {"2"}},
      {"libre 1 avec %", [](Criteres& c) { c.free1 = "50%"; }, " free1 like '%50\\%%' ESCAPE '\\' ", {"2"}},
      {"pays", [](Criteres& c) { c.pays = "Belgique"; }, " pays = 'Belgique' ", {"3"}},
      {"fonction", [](Criteres& c) { c.fonction = "d'usine"; },
       " Societes.Num in (select NumSoc From Contacts wHere fonction like '%d_usine%' ESCAPE '\\') ", {"1"}},
      {"fonction en campagne", [](Criteres& c) { c.fonction = "PDG"; c.mode = "1"; }, "", {}},
      {"régions", [](Criteres& c) { c.regions = {FiltreSocietes::Regions()[0], FiltreSocietes::Regions()[8]}; },
       " substr(cp, 1, 2) in ('67','68','2A','2B') ", {"5"}},
      {"séparateur", [](Criteres& c) { c.regions = {FiltreSocietes::Regions()[23]}; }, "", {}},
      {"avancé contient", [](Criteres& c) { c.champAv = "Email"; c.condAv = "Contient"; c.valeurAv = "abc"; },
       " Societes.Email like '%abc%' ESCAPE '\\' ", {"1"}},
      {"avancé date", [](Criteres& c) { c.champAv = "DateCreation"; c.condAv = ">"; c.valeurAv = "01/02/2020"; },
       " Societes.DateCreation > '2020-02-01 00:00:00' ", {"1"}},
      {"avancé nombre", [](Criteres& c) { c.champAv = "CA"; c.condAv = ">"; c.valeurAv = "500"; }, " Societes.CA > 500 ", {"1"}},
      {"avancé texte", [](Criteres& c) { c.champAv = "Ville"; c.condAv = "<>"; c.valeurAv = "Lyon"; },
       " Societes.Ville <> 'Lyon' ", {"2", "3", "5"}},
      {"avancé ne contient pas", [](Criteres& c) { c.champAv = "RaisonSociale"; c.condAv = "Ne contient pas"; c.valeurAv = "o"; },
       " Societes.RaisonSociale not like '%o%' ESCAPE '\\' ", {"1", "4"}},
      {"avancé incomplet", [](Criteres& c) { c.champAv = "Ville"; c.condAv = "="; }, "", {}},
      {"un where dans une valeur", [](Criteres& c) { c.free1 = "where"; }, " free1 like '%where%' ESCAPE '\\' ", {}},
      {"évènement", [](Criteres& c) { c.action = "l'offre"; },
       " societes.num in (1) ", {"1"}},
      {"évènement du jour", [](Criteres& c) { c.action = "offre"; c.dateDeb = "11/03/2026"; c.dateFin = "11/03/2026"; },
       " societes.num in (3) ", {"3"}},
      {"évènement d'un utilisateur", [](Criteres& c) { c.action = "offre"; c.utilEvt = "paul"; },
       " societes.num in (3,1) ", {"1", "3"}},
      {"évènement introuvable", [](Criteres& c) { c.action = "zzz"; }, " societes.num in (-1) ", {}},
      {"avancé puis évènement", [](Criteres& c) { c.categorie = "Clients"; c.action = "Relance"; },
       " Categorie = 'Clients' and societes.num in (3) ", {"3"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new object for each case, so that no criterion carries over into the next condition.
    Criteres criteres;
    c.remplir(criteres);
    const FiltreSocietes::Construction construite = FiltreSocietes::Construire(*base, criteres);
    EXPECT_EQ(construite.message, QString());
    EXPECT_EQ(construite.condition, c.condition);
    // The comparison is case-sensitive. Subqueries spell the word "wHeRe" or "wHere", so a
    // lower-case "where" may appear only when the user typed it in Free1; an edit that normalises
    // the spelling fails here.
    EXPECT_FALSE(construite.condition.contains(QStringLiteral("where")) && !criteres.free1.contains(QStringLiteral("where")));
    // An empty condition would give "WHERE ()", which SQLite refuses to parse, so the companies
    // are read only when there is something to run.
    if (!construite.condition.isEmpty()) EXPECT_EQ(Societes(construite.condition), c.societes);
  }
}

// Covers what Construire hands back besides the condition: the values to show again in the boxes,
// and the message when it stops.
TEST_F(FiltreSocietesTest, LesBoitesApresLaConstructionEtLesArrets) {
  Criteres criteres;
  criteres.action = QStringLiteral("l'offre");
  const FiltreSocietes::Construction faite = FiltreSocietes::Construire(*base, criteres);
  // The apostrophe comes back as "?", while the two dates left empty come back as the widest
  // period, 1970 to 2030.
  EXPECT_EQ(faite.action, QStringLiteral("l?offre"));
  EXPECT_EQ(faite.dateDeb, QStringLiteral("01/01/1970"));
  EXPECT_EQ(faite.dateFin, QStringLiteral("01/01/2030"));

  struct Cas {
    std::function<void(Criteres&)> remplir;
    QString message;
  };
  // The first case also has a valid category, which shows that a wrong date discards the fragments
  // already possible and not just its own. 31/02/2026 has the right shape but is no calendar day.
  // The last two put SQL in place of a column and of an operator: both are compared with the known
  // lists and refused, not escaped.
  const QList<Cas> arrets{
      {[](Criteres& c) { c.categorie = "Clients"; c.action = "offre"; c.dateDeb = "abc"; }, "Date de début incorrecte"},
      {[](Criteres& c) { c.action = "offre"; c.dateFin = "31/02/2026"; }, "Date de fin incorrecte"},
      {[](Criteres& c) { c.champAv = "Ville); drop table Contacts --"; c.condAv = "="; c.valeurAv = "x"; },
       "Choisissez le champ et la condition dans les listes."},
      {[](Criteres& c) { c.champAv = "Ville"; c.condAv = "= 1 or 1"; c.valeurAv = "x"; },
       "Choisissez le champ et la condition dans les listes."},
  };
  for (const Cas& c : arrets) {
    Criteres k;
    c.remplir(k);
    const FiltreSocietes::Construction arretee = FiltreSocietes::Construire(*base, k);
    // A stop and a set of blank criteria both leave the condition empty; Arretee() is what tells a
    // caller to leave its filter alone.
    EXPECT_TRUE(arretee.Arretee());
    EXPECT_EQ(arretee.message, c.message);
    EXPECT_EQ(arretee.condition, QString());
  }
}

// In mode "1" the function has to pick contacts, not whole companies, so Construire leaves it out
// and FiltreCampagne adds it to the finished condition.
TEST_F(FiltreSocietesTest, LaCampagneAjouteLaFonctionDesContacts) {
  Criteres criteres;
  criteres.categorie = QStringLiteral("Clients");
  criteres.fonction = QStringLiteral("PDG");
  criteres.mode = QStringLiteral("1");
  const QString condition = FiltreSocietes::Construire(*base, criteres).condition;
  EXPECT_EQ(condition, QStringLiteral(" Categorie = 'Clients' "));
  const QString filtre = FiltreSocietes::FiltreCampagne(condition, criteres.fonction);
  // The two blanks before "and" come from the blank that ends the condition and the one that
  // starts the added part.
  EXPECT_EQ(filtre, QStringLiteral(" Categorie = 'Clients'  and fonction like '%PDG%' ESCAPE '\\'"));
  // Companies 1, 3 and 5 are "Clients", and only company 5 has a PDG. Martin is a PDG too, but at
  // a prospect.
  EXPECT_EQ(Destinataires(filtre), QStringList{QStringLiteral("Santoni")});
  // With no condition the function stands alone: a leading "and" would be a syntax error inside
  // the brackets.
  EXPECT_EQ(Destinataires(FiltreSocietes::FiltreCampagne(QString(), QStringLiteral("PDG"))),
            (QStringList{QStringLiteral("Martin"), QStringLiteral("Santoni")}));
  // The telephone and the columns both tables hold are those of the company.
  criteres = Criteres();
  criteres.champAv = QStringLiteral("Email");
  criteres.condAv = QStringLiteral("Contient");
  criteres.valeurAv = QStringLiteral("abc");
  criteres.telephone = QStringLiteral("56");
  // The join puts two tables side by side, so a bare Email could be ambiguous; the "Societes."
  // prefix settles it. '%56' matches 0478123456 inside a subquery, which selects company 1 and
  // through it Durand.
  EXPECT_EQ(Destinataires(FiltreSocietes::Construire(*base, criteres).condition), QStringList{QStringLiteral("Durand")});
  // The entries are addressed by position in these tests and in the screen's list, and one of
  // them, index 23, is a separator that builds no condition.
  EXPECT_EQ(FiltreSocietes::Regions().size(), 27);
}

}  // namespace
