// The deal lists on a real database: the three branches for each state
// filter and grouping, the search list with the owners' rule, the node
// texts, keys, pictures and colours, the caption and the node move.

#include "JournalTest.h"
#include "core/Principale.h"
#include "sales/ListesAffaires.h"

#include <gtest/gtest.h>

namespace {

using ArbreAffaires::Noeud;
using ListesAffaires::Filtre;
using ListesAffaires::Tri;

// Each test starts from the six companies and seven documents that SetUp inserts, adjusts criteres
// and compares what Charger returns. Company 1 has documents of three states, 2 an old one without
// a state, 3 two of the same day; 4, 5 and 6 have none and differ by their remark.
class ListesAffairesTest : public JournalTest {
 protected:
  // The base SetUp has to run first, since the inserts below go through base. The dates are chosen
  // around the fixed day 17/12/2026, so moving one can shift a company to another branch or change
  // the order of the nodes.
  void SetUp() override {
    JournalTest::SetUp();
    Principale::Droits.clear();
    Societe(1, QStringLiteral("Dupont, Martin & Cie"), QStringLiteral("Clients"), QStringLiteral("2026-09-10 08:00:00"), QVariant(), QStringLiteral("marc"));
    // The apostrophes and accents test both the queries and the search. This is also the one
    // company whose remark begins with "Affaire gagnée", and its nodes carry colour 1105936 in
    // every list expected below, although its only document has no state.
    Societe(2, QStringLiteral("L'Été d'Anaïs"), QVariant(), QStringLiteral("2026-10-01 08:00:00"),
            QStringLiteral("Affaire gagnée\r\nvue au salon"), QStringLiteral("paul"));
    // The "%" and "_" in the name are there for the literal search; the empty category and the
    // empty owner feed the "N.C." group and the owners' rule.
    Societe(3, QStringLiteral("Zèbre 100%_sûr"), QString(), QStringLiteral("2026-11-20 08:00:00"), QString(), QString());
    // Followed without any document: branch 2.
    Societe(4, QStringLiteral("Suivie"), QStringLiteral("Prospects"), QStringLiteral("2026-11-02 08:00:00"),
            QStringLiteral("AFFAIRE\r\nà rappeler"), QStringLiteral("Tous"));
    Societe(5, QStringLiteral("En cours SA"), QStringLiteral("Prospects"), QStringLiteral("2026-11-03 08:00:00"),
            QStringLiteral("Affaire en cours"), QStringLiteral("paul"));
    // This marker keeps the company out of branch 2 under each filter tested, while the search
    // list still finds it.
    Societe(6, QStringLiteral("Refusée SARL"), QStringLiteral("Prospects"), QStringLiteral("2026-11-04 08:00:00"),
            QStringLiteral("Ne correspond pas à une affaire"), QStringLiteral("paul"));

    // Three states for one company: s1 is therefore listed under the lost, the open and the won
    // filter, each time through a different document.
    Document(1, QStringLiteral("Proposition commerciale"), QStringLiteral("2026-10-01 09:00:00"), QStringLiteral("Refusé"), QStringLiteral("marc"), QStringLiteral("Audit"));
    Document(1, QStringLiteral("Devis"), QStringLiteral("2026-11-01 09:00:00"), QString(), QStringLiteral("marc"), QStringLiteral("Audit"));
    Document(1, QStringLiteral("Devis"), QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("Accepté"), QStringLiteral("marc"), QStringLiteral("Audit"));
    // 291 days before the fixed day, so past the 180-day limit: the document counts as open and as
    // lost at once. The lower-case type shows that types are matched without regard to case.
    Document(2, QStringLiteral("bon de commande"), QStringLiteral("2026-03-01 09:00:00"), QVariant(), QStringLiteral("paul"), QStringLiteral("Formation"));
    Document(3, QStringLiteral("devis"), QStringLiteral("2026-12-10 09:00:00"), QString(), QStringLiteral("marc"), QStringLiteral("Audit"));
    // Same company name and date as the row before it: skipped.
    Document(3, QStringLiteral("Devis"), QStringLiteral("2026-12-10 09:00:00"), QString(), QStringLiteral("o'brien"), QStringLiteral("Autre"));
    // An invoice is no deal document. It is the newest row of company 1, yet the node text must
    // still show 1 December and not 5 December.
    Document(1, QStringLiteral("Facture"), QStringLiteral("2026-12-05 09:00:00"), QString(), QStringLiteral("marc"), QStringLiteral("Audit"));

    criteres.dateDeb = QStringLiteral("01/01/2026");
    criteres.utilisateurFiltre = QStringLiteral("Tous");
    criteres.login = QStringLiteral("marc");
    // Ages are counted from this day and not from the clock, so the 180-day limit gives the same
    // lists whenever the tests run.
    criteres.aujourdhui = QDate(2026, 12, 17);
  }
  // The values are bound, so names with quotes need no escaping. A failed ASSERT_TRUE leaves only
  // this helper: the test goes on with the row missing, and its later failures follow from that.
  void Societe(qint64 num, const QString& nom, const QVariant& categorie, const QString& creation, const QVariant& remarques,
               const QVariant& proprietaire) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie, DateCreation, Remarques, "
                                              "Proprietaire) VALUES (?, ?, ?, ?, ?, ?)"),
                               {num, nom, categorie, creation, remarques, proprietaire}));
  }
  void Document(qint64 numSoc, const QString& type, const QString& date, const QVariant& etat, const QString& utilisateur,
                const QString& article) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, Etat, Utilisateur, "
                                              "Article1) VALUES (?, ?, ?, ?, ?, ?)"),
                               {numSoc, type, date, etat, utilisateur, article}));
  }
  // Each node as "parent>key|picture|colour".
  QStringList Forme(const ListesAffaires::Resultat& r) {
    // The nodes keep the order of the tree, so comparing two of these lists checks the order of
    // siblings as well as their content. A root has an empty parent and its line begins with ">".
    QStringList lignes;
    for (const Noeud& n : r.arbre.Noeuds())
      lignes << n.parent + u'>' + n.cle + u'|' + QString::number(n.image) + u'|' + QString::number(n.couleur);
    return lignes;
  }
  // gtest builds a new fixture for each test, so changes made here do not reach the next one.
  // Within a test they add up from one Charger to the next.
  ListesAffaires::Criteres criteres;
};

// The three roots use their text as their key, so these constants serve both for Trouver and as
// the expected parent of other nodes.
const QString R1 = QStringLiteral("AFFAIRES SUIVIES");
const QString R2 = QStringLiteral("AFFAIRES SUIVIES SANS PROPOSITION COMMERCIALE");
const QString R3 = QStringLiteral("AFFAIRES SUPPOSEES");

TEST_F(ListesAffairesTest, BranchesParFiltreEtRegroupement) {
  struct Cas {
    Filtre filtre;
    Tri tri;
    QStringList forme;
  };
  const QString b = QStringLiteral(">") ;
  // Builds the whole expected tree around the two branches. Roots 1 and 3 and the "detect" node
  // are in each case; an empty branche2 means that root 2 itself is missing, as with the grouping
  // by article.
  auto racines = [&](const QStringList& branche1, const QStringList& branche2) {
    QStringList forme{b + R1 + QStringLiteral("|3|14514005")};
    forme << branche1;
    if (!branche2.isEmpty()) forme << b + R2 + QStringLiteral("|3|14514005") << branche2;
    forme << b + R3 + QStringLiteral("|3|14514005") << R3 + QStringLiteral(">detect|1|6316128");
    return forme;
  };
  // Not the same as an empty list: here root 2 is shown and holds a placeholder node because no
  // company passes the filter.
  const QStringList vide2{R2 + QStringLiteral(">Rien2|0|6316128")};
  // Deals come by newest matching document: s3 (10 December), s1 (1 December), s2 (1 March), and
  // groups follow the same order. The filter also picks the document that sets the colour: s1 has
  // 1105936 through its accepted quote, -1 through the open one of 1 November (46 days old) and
  // 1052896 through the refused one. s3 is missing from the lost deals because its documents are 7
  // days old.
  const QList<Cas> cas = {
      {Filtre::Toutes, Tri::Categories,
       racines({R1 + QStringLiteral(">s3|11|-1"), R1 + QStringLiteral(">s1|11|1105936"), R1 + QStringLiteral(">s2|11|1105936")},
               {R2 + QStringLiteral(">s4|10|-1"), R2 + QStringLiteral(">s5|10|-1")})},
      // "Date" gives the same branch 1 as "Catégories".
      {Filtre::Toutes, Tri::Date,
       racines({R1 + QStringLiteral(">s3|11|-1"), R1 + QStringLiteral(">s1|11|1105936"), R1 + QStringLiteral(">s2|11|1105936")},
               {R2 + QStringLiteral(">s4|10|-1"), R2 + QStringLiteral(">s5|10|-1")})},
      // "Articles": groups under root 1, no branch 2.
      {Filtre::Toutes, Tri::Articles,
       // The newer of two documents of one date comes first; the other makes no group.
       racines({R1 + QStringLiteral(">GArticle : Autre|3|14514005"), QStringLiteral("GArticle : Autre>s3|11|-1"),
                R1 + QStringLiteral(">GArticle : Audit|3|14514005"), QStringLiteral("GArticle : Audit>s1|11|1105936"), R1 + QStringLiteral(">GArticle : Formation|3|14514005"),
                QStringLiteral("GArticle : Formation>s2|11|1105936")},
               {})},
      {Filtre::Toutes, Tri::Utilisateurs,
       racines({R1 + QStringLiteral(">Go'brien|3|14514005"), QStringLiteral("Go'brien>s3|11|-1"),
                R1 + QStringLiteral(">Gmarc|3|14514005"), QStringLiteral("Gmarc>s1|11|1105936"),
                R1 + QStringLiteral(">Gpaul|3|14514005"), QStringLiteral("Gpaul>s2|11|1105936")},
               {R2 + QStringLiteral(">s4|10|-1"), R2 + QStringLiteral(">s5|10|-1")})},
      // "En cours": empty states (NULL counts as empty), the old one red; branch 2 only "Affaire en cours".
      {Filtre::EnCours, Tri::Categories,
       racines({R1 + QStringLiteral(">s3|11|-1"), R1 + QStringLiteral(">s1|11|-1"), R1 + QStringLiteral(">s2|11|1105936")},
               {R2 + QStringLiteral(">s5|10|-1")})},
      // "Perdues": refused, and empty ones older than 180 days.
      {Filtre::Perdues, Tri::Categories,
       racines({R1 + QStringLiteral(">s1|11|1052896"), R1 + QStringLiteral(">s2|11|1105936")}, vide2)},
      {Filtre::Gagnees, Tri::Categories, racines({R1 + QStringLiteral(">s1|11|1105936")}, vide2)},
  };
  // Every case sets both fields, so none depends on the one before. The last case lists s1 alone:
  // the won filter goes by the document's state, and the "Affaire gagnée" remark of company 2 does
  // not bring it in.
  for (const Cas& c : cas) {
    criteres.filtre = c.filtre;
    criteres.tri = c.tri;
    const ListesAffaires::Resultat r = ListesAffaires::Charger(*base, criteres);
    EXPECT_EQ(Forme(r), c.forme) << int(c.filtre) << " " << int(c.tri);
    EXPECT_TRUE(r.message.isEmpty());
  }
}

TEST_F(ListesAffairesTest, TextesDesNoeuds) {
  const ListesAffaires::Resultat r = ListesAffaires::Charger(*base, criteres);
  // The newest document's date, name and category; no blank between the reference and the day.
  EXPECT_EQ(r.arbre.Trouver(QStringLiteral("s1"))->texte, QStringLiteral("AF1     01 déc - Dupont, Martin & Cie     Clients"));
  // Company 2 has no category, and the text then ends right after the name, without the blanks
  // that would line up a category.
  EXPECT_EQ(r.arbre.Trouver(QStringLiteral("s2"))->texte, QStringLiteral("AF2     01 mar - L'Été d'Anaïs"));
  // Without a document the day is the company's creation date, and the remark takes the place of
  // the category. The reference fills 8 characters and the name 25, so "Suivie" gets 19 blanks;
  // the carriage return and the line feed each become one blank, which keeps the node on one line.
  EXPECT_EQ(r.arbre.Trouver(QStringLiteral("s4"))->texte,
            QStringLiteral("AF4     02 nov - Suivie                   AFFAIRE  à rappeler"));
  EXPECT_EQ(r.arbre.Trouver(R1)->texte, R1);
  EXPECT_TRUE(r.arbre.Trouver(R1)->deplie);
  EXPECT_FALSE(r.arbre.Trouver(QStringLiteral("s1"))->deplie);
  EXPECT_EQ(r.arbre.Trouver(QStringLiteral("detect"))->texte, QStringLiteral("Lancer la recherche..."));
  // Nine nodes: the caption stays.
  EXPECT_EQ(r.arbre.Nombre(), 9);
  // An empty optional tells the caller to leave the caption alone; it is not an empty caption.
  EXPECT_FALSE(r.intitule.has_value());
  // Two more followed companies: eleven nodes, the caption counts seven.
  Societe(7, QStringLiteral("Sept"), QStringLiteral("Prospects"), QStringLiteral("2026-11-05 08:00:00"), QStringLiteral("AFFAIRE"), QString());
  Societe(8, QStringLiteral("Huit"), QStringLiteral("Prospects"), QStringLiteral("2026-11-06 08:00:00"), QStringLiteral("AFFAIRE"), QString());
  const ListesAffaires::Resultat onze = ListesAffaires::Charger(*base, criteres);
  EXPECT_EQ(onze.arbre.Nombre(), 11);
  // Eleven nodes less the three roots and the "detect" node leave seven deals: s1, s2, s3, s4, s5,
  // s7 and s8.
  EXPECT_EQ(onze.intitule, std::optional<QString>(QStringLiteral("Opportunités d'affaires (7)")));
}

TEST_F(ListesAffairesTest, UtilisateurFiltreEtDateDeDebut) {
  // The user is compared without regard to case: "MARC" keeps the documents of "marc" and drops
  // company 2, whose document is paul's.
  criteres.utilisateurFiltre = QStringLiteral("MARC");
  ListesAffaires::Resultat r = ListesAffaires::Charger(*base, criteres);
  EXPECT_TRUE(r.arbre.Contient(QStringLiteral("s1")));
  EXPECT_FALSE(r.arbre.Contient(QStringLiteral("s2")));
  // Later than every document: branch 1 is empty; 8 nodes leave the caption as it is.
  criteres.utilisateurFiltre = QStringLiteral("Tous");
  criteres.dateDeb = QStringLiteral("15/12/2026");
  r = ListesAffaires::Charger(*base, criteres);
  EXPECT_TRUE(r.arbre.Contient(QStringLiteral("Rien")));
  EXPECT_EQ(r.arbre.Trouver(QStringLiteral("Rien"))->texte, QStringLiteral("Aucune affaire"));
  // The start date holds for branch 2 too: companies 4 and 5 were created on 2 and 3 November,
  // before 15 December, so the placeholder replaces them.
  EXPECT_TRUE(r.arbre.Contient(QStringLiteral("Rien2")));
  EXPECT_LE(r.arbre.Nombre(), 10);
  EXPECT_FALSE(r.intitule.has_value());
  // A start date that is no date lists nothing.
  criteres.dateDeb = QStringLiteral("demain");
  r = ListesAffaires::Charger(*base, criteres);
  EXPECT_TRUE(r.arbre.Contient(QStringLiteral("Rien")));
  EXPECT_FALSE(r.arbre.Contient(QStringLiteral("s1")));
}

TEST_F(ListesAffairesTest, ListeDeRecherche) {
  struct Cas {
    const char* recherche;
    bool voitAutrui;
    Tri tri;
    QStringList forme;
  };
  // A search text replaces the three roots with groups at the top level, in alphabetical order.
  // "e" finds "En cours SA" through its capital but not "L'Été d'Anaïs": case is ignored, accents
  // are not. Marc without the right loses s5 and s6, which are paul's. The trailing blank in
  // "Article à définir " belongs to the key, and this group is used although company 3 has
  // documents with articles.
  const Cas cas[] = {
      {"e", true, Tri::Categories,
       {QStringLiteral(">GCLIENTS|3|14514005"), QStringLiteral("GCLIENTS>s1|0|-1"), QStringLiteral(">GN.C.|3|14514005"),
        QStringLiteral("GN.C.>s3|0|-1"), QStringLiteral(">GPROSPECTS|3|14514005"),
        QStringLiteral("GPROSPECTS>s4|0|-1"), QStringLiteral("GPROSPECTS>s5|0|-1"), QStringLiteral("GPROSPECTS>s6|0|-1")}},
      // Without right 12: own, unowned and "Tous" companies only.
      {"e", false, Tri::Categories,
       {QStringLiteral(">GCLIENTS|3|14514005"), QStringLiteral("GCLIENTS>s1|0|-1"), QStringLiteral(">GN.C.|3|14514005"),
        QStringLiteral("GN.C.>s3|0|-1"), QStringLiteral(">GPROSPECTS|3|14514005"), QStringLiteral("GPROSPECTS>s4|0|-1")}},
      // "%" and "_" are taken literally; "AF1" is a name like another.
      {"0%_", true, Tri::Articles, {QStringLiteral(">GArticle à définir |3|14514005"), QStringLiteral("GArticle à définir >s3|0|-1")}},
      {"%", true, Tri::Articles, {QStringLiteral(">GArticle à définir |3|14514005"), QStringLiteral("GArticle à définir >s3|0|-1")}},
      {"AF1", true, Tri::Categories, {}},
      {"'", true, Tri::Utilisateurs, {QStringLiteral(">GUtilisateur : paul|3|14514005"), QStringLiteral("GUtilisateur : paul>s2|0|1105936")}},
  };
  for (const Cas& c : cas) {
    criteres.recherche = QString::fromUtf8(c.recherche);
    criteres.voitAutrui = c.voitAutrui;
    criteres.tri = c.tri;
    const ListesAffaires::Resultat r = ListesAffaires::Charger(*base, criteres);
    QStringList forme = Forme(r);
    // For "AF1" the expected list is empty: a search without a hit gives no root and no
    // placeholder node, unlike the ordinary list.
    EXPECT_EQ(forme, c.forme) << c.recherche << " " << c.voitAutrui;
    EXPECT_FALSE(r.intitule.has_value());
  }
  criteres.recherche = QStringLiteral("Dupont");
  criteres.tri = Tri::Date;
  const ListesAffaires::Resultat r = ListesAffaires::Charger(*base, criteres);
  // Days run from the first of one month to the first of the other: 1 September to 1 December is
  // 30 + 31 + 30 = 91.
  EXPECT_EQ(r.arbre.Trouver(QStringLiteral("G( 91j) sept. 2026")) != nullptr, true) << Forme(r).join(u' ').toStdString();
  // The search list has its own layout: one blank after the reference, the company's creation date
  // instead of a document's, and the name filled to 30 characters with no category behind it.
  EXPECT_EQ(r.arbre.Trouver(QStringLiteral("s1"))->texte, QStringLiteral("AF1 10 sep - Dupont, Martin & Cie          "));
}

TEST_F(ListesAffairesTest, GroupeDateEtTextesCoupes) {
  struct Cas {
    QDate creation;
    const char* attendu;
  };
  const QDate aujourdhui(2026, 12, 17);
  // The day within the month does not count: 3 December gives 0, and 30 November gives the 30 days
  // from 1 November to 1 December. Only three characters are kept, so the 1096 days since 1
  // December 2023 are shown as "096".
  const Cas cas[] = {{QDate(2026, 12, 3), "(  0j) déc. 2026"}, {QDate(2026, 11, 30), "( 30j) nov. 2026"},
                     {QDate(2023, 12, 1), "(096j) déc. 2023"}};
  for (const Cas& c : cas) EXPECT_EQ(ListesAffaires::GroupeDate(c.creation, aujourdhui), QString::fromUtf8(c.attendu));
  EXPECT_EQ(ListesAffaires::Padded(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
  // Padded also cuts: the result has exactly the width asked for, so longer text loses its end
  // instead of pushing the next column.
  EXPECT_EQ(ListesAffaires::Padded(QStringLiteral("abcdefgh"), 5), QStringLiteral("abcde"));
  EXPECT_EQ(ListesAffaires::Intitule(8), std::nullopt);
  EXPECT_EQ(ListesAffaires::Intitule(11), std::optional<QString>(QStringLiteral("Opportunités d'affaires (7)")));
}

TEST_F(ListesAffairesTest, DeplacerUnNoeudPerdSaCouleur) {
  ListesAffaires::Resultat r = ListesAffaires::Charger(*base, criteres);
  ASSERT_EQ(r.arbre.Trouver(QStringLiteral("s1"))->couleur, ArbreAffaires::kVert);
  // Deplacer takes the company number, not the node key, and the key of the new parent.
  ASSERT_TRUE(r.arbre.Deplacer(1, R2));
  // The node is looked up again after the move, so nothing here relies on a pointer obtained
  // before the tree changed.
  const Noeud* deplace = r.arbre.Trouver(QStringLiteral("s1"));
  ASSERT_TRUE(deplace);
  EXPECT_EQ(deplace->parent, R2);
  // Only the parent and the colour change; the picture and the text below must be those the node
  // had in branch 1.
  EXPECT_EQ(deplace->couleur, ArbreAffaires::kDefaut);
  EXPECT_EQ(deplace->image, 11);
  EXPECT_EQ(deplace->texte, QStringLiteral("AF1     01 déc - Dupont, Martin & Cie     Clients"));
  EXPECT_FALSE(r.arbre.Deplacer(99, R2));
  // An unknown company or an unknown target is answered with false, and the node must still be in
  // the tree afterwards: a refused move may not lose it.
  EXPECT_FALSE(r.arbre.Deplacer(1, QStringLiteral("nulle part")));
  EXPECT_TRUE(r.arbre.Contient(QStringLiteral("s1")));
}

TEST_F(ListesAffairesTest, DesLoginsQuiRessemblentAuxClesFixes) {
  // The length modulo 9 gives each login its own day: 6, 5, 3 and 0, so the 16th, 15th, 13th and
  // 10th. Documents of one company on the same day would be merged into one. The 10th is already
  // taken by two documents, but this one is inserted later and therefore wins.
  for (const char* login : {"detect", "Rien2", "s12", "AFFAIRES SUPPOSEES"})
    Document(3, QStringLiteral("Devis"), QStringLiteral("2026-12-1%1 09:00:00").arg(qstrlen(login) % 9), QString(),
             QString::fromLatin1(login), QStringLiteral("Audit"));
  criteres.tri = Tri::Utilisateurs;
  const ListesAffaires::Resultat r = ListesAffaires::Charger(*base, criteres);
  // The groups stand beside the fixed nodes; no login is taken for a deal.
  EXPECT_TRUE(r.arbre.Contient(QStringLiteral("detect")));
  EXPECT_EQ(r.arbre.Trouver(QStringLiteral("detect"))->parent, R3);
  EXPECT_TRUE(r.arbre.Contient(QStringLiteral("Gs12")));
  // The "G" before a group's key prevents the clash: a bare "s12" would read as the deal of
  // company 12.
  EXPECT_FALSE(r.arbre.Contient(QStringLiteral("s12")));
  EXPECT_EQ(r.arbre.Trouver(QStringLiteral("GRien2"))->parent, R1);
  // Branch 2 has deals here, so its placeholder is absent, and the login of the same name must not
  // make it appear.
  EXPECT_FALSE(r.arbre.Contient(QStringLiteral("Rien2")));
  EXPECT_EQ(r.arbre.Trouver(QStringLiteral("GAFFAIRES SUPPOSEES"))->parent, R1);
  EXPECT_EQ(r.arbre.Trouver(R3)->parent, QString());
}

TEST_F(ListesAffairesTest, UneRequeteQuiEchoueLaisseAucuneAffaire) {
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP TABLE Finance")));
  const ListesAffaires::Resultat r = ListesAffaires::Charger(*base, criteres);
  EXPECT_EQ(r.arbre.Trouver(QStringLiteral("Rien"))->parent, R1);
  // Companies 4 and 5 are still in the database, but branch 2 also needs Finance to know who has
  // no document. Its query fails as well, and the tree keeps its full frame with placeholders.
  EXPECT_EQ(r.arbre.Trouver(QStringLiteral("Rien2"))->parent, R2);
  EXPECT_TRUE(r.arbre.Contient(QStringLiteral("detect")));
}

TEST(CleAffaire, SeulementSEtDesChiffres) {
  struct Cas {
    const char* cle;
    std::optional<qint64> num;
  };
  // Valid keys are a small "s" followed by digits up to the end. A capital, a blank, a trailing
  // letter or a missing number gives no value rather than a partial number.
  const Cas cas[] = {{"s12", 12}, {"s", std::nullopt}, {"s12a", std::nullopt}, {"Gs12", std::nullopt},
                     {"detect", std::nullopt}, {"S12", std::nullopt}, {"s 12", std::nullopt}, {"Rien2", std::nullopt}};
  for (const Cas& c : cas) EXPECT_EQ(ArbreAffaires::NumeroAffaire(QString::fromLatin1(c.cle)), c.num) << c.cle;
}

}  // namespace
