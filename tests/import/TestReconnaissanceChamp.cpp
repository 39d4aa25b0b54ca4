// The recognition of a column's field: its header through the synonym rows
// and keywords, then what its cells hold, against the program's first names
// and an injected list.

#include "import/ReconnaissanceChamp.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Reprise::ReconnaitreChamp;

// A column as the analysis hands it over: each cell followed by ";".
QString Colonne(const QString& entete, const QStringList& cellules = {}) {
  // The separator also follows the last cell, and a header alone gives "Nom;". An empty header
  // would still leave one ";", which is why the empty column in the table below is a plain
  // QString().
  QString texte = entete + u';';
  for (const QString& cellule : cellules) texte += cellule + u';';
  return texte;
}

QStringList Repeter(const QString& cellule, int fois) {
  QStringList cellules;
  for (int i = 0; i < fois; ++i) cellules << cellule;
  return cellules;
}

// n postcodes and autres cells without anything the classes count.
QStringList CodesPostaux(int n, int autres) {
  QStringList cellules;
  // Five digits and all different: n = 10 gives 69000 to 69090.
  for (int i = 0; i < n; ++i) cellules << QStringLiteral("%1").arg(69000 + 10 * i);
  // The order matters: the last word of a column is left out of the counts, so with the neutral
  // cells at the end no postcode is lost. CodesPostaux(5, 5) counts 5 postcodes, CodesPostaux(10,
  // 0) only 9.
  return cellules + Repeter(QStringLiteral("Qqq"), autres);
}

// One row of the tables below. attendu is compared with its case, as some fields come back in
// capitals and others as TotalTTC or Article; "" means that no field was recognised.
struct Cas {
  const char* nom;
  QString colonne;
  const char* attendu;
};

}  // namespace

TEST(ReconnaitreChamp, LEnteteSeulDecideParSesLignesEtSesMotsCles) {
  // An exact match goes before a contained one: Perso 2 is a synonym as it stands and gives FREE2,
  // while Perso is only found inside a longer synonym and gives SITEWEB. Between rows that match
  // equally, the earlier one wins. The header also goes before the cells: a column headed Nom
  // stays NOM above twelve first names.
  const Cas cas[] = {
      {"Nom, quoi qu'il y ait dessous", Colonne(QStringLiteral("Nom"), Repeter(QStringLiteral("Alain"), 12)), "NOM"},
      {"Prénom, passe exacte", Colonne(QStringLiteral("Prénom")), "PRENOM"},
      {"Firstname, la ligne 19 avant la 21", Colonne(QStringLiteral("Firstname")), "NOMCONTACT"},
      {"Perso 2, passe exacte", Colonne(QStringLiteral("Perso 2")), "FREE2"},
      {"Perso, contenu dans SITE WEB PERSONNEL", Colonne(QStringLiteral("Perso")), "SITEWEB"},
      {"Adresse 3, chiffre retiré", Colonne(QStringLiteral("Adresse 3")), "ADRESSE1"},
      {"Code NAF, l'élément à virgules", Colonne(QStringLiteral("Code NAF")), "APE"},
      {"Libellé, LIBELLE NAF", Colonne(QStringLiteral("Libellé")), "FREE1"},
      {"E-mail devient E MAIL", Colonne(QStringLiteral("E-mail")), "EMAIL"},
      {"parenthèse coupée", Colonne(QStringLiteral("Téléphone (fixe)")), "TELEPHONE"},
      {"caractères codés décodés", Colonne(QStringLiteral("Soci=E9t=E9")), "RAISONSOCIALE"},
      {"SOCIETE dans la clé", Colonne(QStringLiteral("Nom de la société")), "RAISONSOCIALE"},
      {"mot APE", Colonne(QStringLiteral("Code APE")), "APE"},
      {"mot EFFECTIF", Colonne(QStringLiteral("Effectif moyen")), "EFFECTIF"},
      {"mot CA, chiffres retirés", Colonne(QStringLiteral("CA 2023")), "CA"},
      {"mot CAHT", Colonne(QStringLiteral("Montant CAHT")), "CA"},
      {"contact principal", Colonne(QStringLiteral("Contact principal")), "NOMCONTACT"},
      {"Service en capitales", Colonne(QStringLiteral("Service achats")), "SERVICE"},
      {"rien", Colonne(QStringLiteral("Zorglub")), ""},
      {"colonne vide", QString(), ""},
      // Fewer than 9 words: the late rules of the header do not run.
      {"Nom, prénom court", Colonne(QStringLiteral("Nom, prénom"), {QStringLiteral("Qqq Rrr")}), ""},
      {"Tel court", Colonne(QStringLiteral("Tel. bureau"), Repeter(QStringLiteral("Qqq"), 5)), ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(ReconnaitreChamp(c.colonne), QLatin1String(c.attendu)) << c.nom;
}

TEST(ReconnaitreChamp, LesComptesDesCellulesContreLeursSeuils) {
  // A header that no synonym or keyword recognises, so that the cells alone decide.
  const QString col = QStringLiteral("Col");
  // N is the number of words less one, header included, and the words counted are 0 to N - 1. Nine
  // cells of Claire under Col make ten words, so N = 9 and 8 first names are counted, the last
  // being left out. The thresholds are fractions of N and are to be exceeded, not just reached:
  // with N = 10, 5 postcodes give nothing and 6 give CP. A header can still steer the result:
  // Email contact turns EMAIL into EMAIL CONTACT.
  const Cas cas[] = {
      // N = 9: 8 first names among words 0 to 8, more than 6.
      {"prénoms", Colonne(col, Repeter(QStringLiteral("Claire"), 9)), "PRENOM"},
      // N = 10: 5 first names, more than 2 and not more than 6.67.
      {"prénom et nom", Colonne(col, Repeter(QStringLiteral("Alain Qqq"), 5)), "NOMCONTACT"},
      {"civilités",
       Colonne(col, {QStringLiteral("M."), QStringLiteral("Mme"), QStringLiteral("Madame"), QStringLiteral("Monsieur"),
                     QStringLiteral("Mlle"), QStringLiteral("M"), QStringLiteral("Mr"), QStringLiteral("Mle"),
                     QStringLiteral("Mme")}),
       "TITRE"},
      // N = 12: 3 job titles, more than 2.
      {"fonctions",
       Colonne(col, QStringList{QStringLiteral("Directeur"), QStringLiteral("Vendeuse"), QStringLiteral("Juriste")} +
                        Repeter(QStringLiteral("Qqq"), 9)),
       "FONCTION"},
      {"codes postaux", Colonne(QStringLiteral("Localité"), CodesPostaux(10, 0)), "CP"},
      {"e-mails", Colonne(col, Repeter(QStringLiteral("a.b@acme.fr"), 4)), "EMAIL"},
      {"e-mails du contact", Colonne(QStringLiteral("Email contact"), Repeter(QStringLiteral("a.b@acme.fr"), 4)),
       "EMAIL CONTACT"},
      // Numéro: 10 numbers of five groups, 51 words, 49 two-digit words.
      {"téléphones", Colonne(QStringLiteral("Numéro"), Repeter(QStringLiteral("06 12 34 56 78"), 10)), "TELEPHONE"},
      {"ligne directe", Colonne(QStringLiteral("Ligne directe"), Repeter(QStringLiteral("04 72 10 20 31"), 10)),
       "LIGNE DIRECTE"},
      // N = 20: 2 legal forms, more than 1.
      {"formes juridiques",
       Colonne(col, QStringList{QStringLiteral("Acme SARL"), QStringLiteral("Beta SAS")} +
                        Repeter(QStringLiteral("Qqq Rrr"), 8)),
       "RAISONSOCIALE"},
      {"rues", Colonne(col, Repeter(QStringLiteral("12 rue Haute"), 3)), "ADRESSE1"},
      {"zones", Colonne(col, Repeter(QStringLiteral("ZI Nord"), 4)), "ADRESSE0"},
      {"boîtes postales", Colonne(col, Repeter(QStringLiteral("BP 12"), 4)), "ADRESSE2"},
      {"sites", Colonne(col, Repeter(QStringLiteral("www.acme.fr"), 3)), "SITEWEB"},
      {"cedex", Colonne(col, Repeter(QStringLiteral("Lyon Cedex"), 4)), "VILLE"},
      {"cedex et codes", Colonne(col, Repeter(QStringLiteral("69000 Lyon Cedex"), 3)), "CP VILLE"},
      // N = 10: 4 postcodes lie between 3.33 and 5.
      {"codes et villes", Colonne(QStringLiteral("Localité"), CodesPostaux(4, 6)), "CP VILLE"},
      // Exactly N / 2 postcodes: neither CP nor CP VILLE.
      {"N/2 exact", Colonne(QStringLiteral("Localité"), CodesPostaux(5, 5)), ""},
      {"N/2 plus un", Colonne(QStringLiteral("Localité"), CodesPostaux(6, 4)), "CP"},
      // Word 0 holding NUM: no postcode counts.
      {"numéro client", Colonne(QStringLiteral("Numéro client"), CodesPostaux(10, 0)), ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(ReconnaitreChamp(c.colonne), QLatin1String(c.attendu)) << c.nom;
}

TEST(ReconnaitreChamp, LesReglesTardivesDeLEnteteQuandAucunCompteNeDecide) {
  // Nine cells take the column past the minimum of words under which the late rules do not run,
  // and Qqq counts for no class. The same header Nom, prénom gives nothing in the first table,
  // where it has a single cell.
  const QStringList neutres = Repeter(QStringLiteral("Qqq"), 9);
  // A later rule can replace the result of an earlier one: Article TTC matches TTC first and ends
  // as Article.
  const Cas cas[] = {
      {"TEL en tête", Colonne(QStringLiteral("Tel. bureau"), neutres), "TELEPHONE"},
      {"FAX en tête", Colonne(QStringLiteral("Fax pro"), neutres), "FAX"},
      {"ENTREPRISE", Colonne(QStringLiteral("Entreprises"), neutres), "RAISONSOCIALE"},
      {"TTC", Colonne(QStringLiteral("Montant TTC"), neutres), "TotalTTC"},
      {"HT", Colonne(QStringLiteral("Prix HT"), neutres), "TotalHT"},
      {"ARTICLE", Colonne(QStringLiteral("Article"), neutres), "Article"},
      {"ARTICLE remplace TTC", Colonne(QStringLiteral("Article TTC"), neutres), "Article"},
      {"CORRESPONDANT", Colonne(QStringLiteral("Correspondant"), neutres), "NOMCONTACT"},
      {"Nom, prénom devient NOME PRENOM", Colonne(QStringLiteral("Nom, prénom"), neutres), "PRENOM"},
      {"LIBELLE en dernier", Colonne(QStringLiteral("Libellé produit"), neutres), "FREE1"},
      // A result of the keywords stays unless LIBELLE or CODE NAF apply.
      {"SERVICE gardé", Colonne(QStringLiteral("Service"), neutres), "SERVICE"},
  };
  for (const Cas& c : cas) EXPECT_EQ(ReconnaitreChamp(c.colonne), QLatin1String(c.attendu)) << c.nom;
}

TEST(ReconnaitreChamp, LesPrenomsViennentDeLaListeDonnee) {
  // Zorglub is not among the program's first names: the same column gives nothing without a list
  // and PRENOM with one that holds it.
  const QString colonne = Colonne(QStringLiteral("Col"), Repeter(QStringLiteral("Zorglub"), 9));
  EXPECT_EQ(ReconnaitreChamp(colonne), QString());
  // The names of the list are in capitals while the cells are not: the words are compared in
  // capitals, and a list in lower case would not match.
  EXPECT_EQ(ReconnaitreChamp(colonne, QSet<QString>{QStringLiteral("ZORGLUB")}), QStringLiteral("PRENOM"));
  // A compound name beginning with JEAN or MARIE counts without the list.
  EXPECT_EQ(ReconnaitreChamp(Colonne(QStringLiteral("Col"), Repeter(QStringLiteral("Jeanluc"), 9)), {}),
            QStringLiteral("PRENOM"));
  // Words of 3 characters or fewer never count as first names.
  EXPECT_EQ(ReconnaitreChamp(Colonne(QStringLiteral("Col"), Repeter(QStringLiteral("Zog"), 9)),
                             QSet<QString>{QStringLiteral("ZOG")}),
            QString());
}

TEST(ReconnaitreChamp, LaTableDesSynonymesGardeSesQuaranteEtUneLignes) {
  // The rows are read by position below because their order is part of the rule: a row moved or
  // inserted changes which field wins for a synonym found in several.
  const QStringList& lignes = Reprise::Correspondances();
  // ASSERT and not EXPECT: at() must not be reached with an index outside the list.
  ASSERT_EQ(lignes.size(), 41);
  // Semicolons separate the synonyms of a row, so this last one is a single element that holds
  // commas. Code NAF is therefore found inside it and not as an exact match.
  EXPECT_TRUE(lignes.at(7).endsWith(QStringLiteral(";CODE NAF,CODE ACTIVITE,CODE_ACTIVITE")));
  // FIRSTNAME is a whole element of both rows, so only their order decides: row 19 comes first,
  // and the header Firstname gives NOMCONTACT.
  EXPECT_TRUE(lignes.at(19).contains(QStringLiteral(";FIRSTNAME;")));
  EXPECT_TRUE(lignes.at(21).contains(QStringLiteral(";FIRSTNAME;")));
}
