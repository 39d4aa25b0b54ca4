// The supposed deals on a real database: the average of the period, the
// window of activity and the pictures, the candidates' rules, the groups and
// the messages that stop a search.

#include "JournalTest.h"
#include "sales/DetectionAffaires.h"
#include "sales/ListesAffaires.h"

#include <gtest/gtest.h>

namespace {

using ArbreAffaires::Noeud;
using ListesAffaires::Tri;

// Serves as both key and caption of the branch root in Arbre(), and it is the parent the group
// nodes are expected to hang from after a search.
const QString R3 = QStringLiteral("AFFAIRES SUPPOSEES");

// Companies, events and documents are written straight into the database, so a test controls every
// figure the detection reads. The tests choose the company numbers themselves because the expected
// node keys, such as "s2", are built from them.
class DetectionAffairesTest : public JournalTest {
 protected:
  // Adds one company and its events, all dated 20 November 2026 and so inside the period opened by
  // kDebut. The category and the remark are QVariant so that a test can pass either QVariant(),
  // stored as NULL, or an empty text; the rules treat the two differently. A failed ASSERT here
  // leaves this helper but not the calling test.
  void Societe(qint64 num, const QVariant& categorie, const QVariant& remarques, int evenements,
               const QString& creation = QStringLiteral("2026-11-10 08:00:00"), const QString& motUnEvenement = QString()) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie, DateCreation, Remarques, "
                                              "Proprietaire) VALUES (?, ?, ?, ?, ?, 'marc')"),
                               {num, QStringLiteral("Société n°%1 « d'essai »").arg(num), categorie, creation, remarques}));
    // The special wording replaces the text of the first event and does not add one, so the number
    // of events stays as asked. With zero events it is not used at all.
    for (int i = 0; i < evenements; ++i)
      AjouterLigne(num, QStringLiteral("2026-11-20 10:00:00"), QStringLiteral("2026-11-20 10:00:00"), QStringLiteral("marc"),
                   i == 0 && !motUnEvenement.isEmpty() ? motUnEvenement : QStringLiteral("Appel n°%1").arg(i));
  }
  // The type is fixed because the tests vary just the owner and the date: a document inside the
  // period rules a company out, an earlier one does not.
  void Document(qint64 numSoc, const QString& date) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation) VALUES (?, 'Devis', ?)"),
                               {numSoc, date}));
  }
  // The tree as the lists leave it: branch 3 with its detection node.
  ArbreAffaires::Arbre Arbre() {
    // The "detect" node stands in the branch until a search runs. Both the successful and the
    // stopped searches below are expected to remove it, so each run needs a freshly built tree.
    ArbreAffaires::Arbre arbre;
    arbre.Ajouter(Noeud{QString(), R3, R3, 3, ArbreAffaires::kBleu, false, true});
    arbre.Ajouter(Noeud{R3, QStringLiteral("detect"), QStringLiteral("Lancer la recherche..."), 1, ArbreAffaires::kGris, false, false});
    return arbre;
  }
  // Each company node of the branch as "s<num>:<picture>".
  static QStringList Images(const ArbreAffaires::Arbre& arbre) {
    QStringList images;
    // The test on a lowercase "s" keeps the company nodes and drops the root, the "G..." groups,
    // "detect" and "Rien3". The whole tree is scanned, so a company listed under another branch is
    // returned too.
    for (const Noeud& n : arbre.Noeuds())
      if (n.cle.startsWith(u's')) images << n.cle + u':' + QString::number(n.image);
    return images;
  }
  // Day first, as text: Detecter parses the date itself and reports a text it cannot read.
  const QString kDebut = QStringLiteral("01/11/2026");
};

// Pins the edges of the window for an average of 6: 4 and 17 events are in, 3 and 18 are out. That
// fits "more than half the average and less than three times it". Inside the window the picture
// rises with the activity, from 8 at 4 events to 11 from 10 events on.
TEST_F(DetectionAffairesTest, MoyenneSixFenetreEtImages) {
  // nbE of each candidate, and the picture expected (0: left out).
  struct Cas {
    int evenements;
    int image;
    QString mot;
  };
  // The position gives the company number: the first entry is company 1. The last one has 5 events
  // like company 3, but one of them asks for a price, which lifts its picture from 9 to 11.
  const QList<Cas> cas = {{3, 0, {}},  {4, 8, {}},  {5, 9, {}},  {6, 9, {}},  {7, 10, {}}, {9, 10, {}},
                          {10, 11, {}}, {17, 11, {}}, {18, 0, {}}, {2, 0, {}},
                          {5, 11, QStringLiteral("Pourriez-vous m'envoyer le tarif ?")}};
  qint64 num = 0;
  QStringList attendues;
  for (const Cas& c : cas) {
    // The number advances for the companies left out as well, so the keys in attendues stay in
    // step with the rows of the table.
    Societe(++num, QStringLiteral("Prospects"), QString(), c.evenements, QStringLiteral("2026-11-10 08:00:00"), c.mot);
    if (c.image) attendues << QStringLiteral("s%1:%2").arg(num).arg(c.image);
  }
  // Three companies of the period with a document: counted in the average, never candidates.
  for (int i = 0; i < 3; ++i) {
    Societe(++num, QStringLiteral("Clients"), QString(), 0);
    Document(num, QStringLiteral("2026-11-15 09:00:00"));
  }
  ArbreAffaires::Arbre arbre = Arbre();
  // The last argument plays the current day, which keeps the result independent of the machine's
  // clock.
  const DetectionAffaires::Resultat r = DetectionAffaires::Detecter(*base, arbre, kDebut, Tri::Categories, QDate(2026, 12, 17));
  ASSERT_TRUE(r.termine) << r.message.toStdString();
  EXPECT_EQ(r.moyenne.nbSoc, 14);
  // 3+4+5+6+7+9+10+17+18+2+5 = 86 events over 11 + 3 = 14 companies, about 6.14, hence the average
  // of 6. Changing one row of the table shifts these totals and possibly the whole window.
  EXPECT_EQ(r.moyenne.nbEvt, 86);
  EXPECT_EQ(r.moyenne.a, 6);
  // Both lists are sorted because the order of the nodes is not under test. The sort is on text,
  // so "s10" comes before "s2" on either side.
  QStringList images = Images(arbre);
  images.sort();
  attendues.sort();
  EXPECT_EQ(images, attendues);
  EXPECT_FALSE(arbre.Contient(QStringLiteral("detect")));
  EXPECT_EQ(arbre.Trouver(QStringLiteral("GPROSPECTS"))->parent, R3);
  EXPECT_EQ(arbre.Trouver(QStringLiteral("s2"))->texte, QStringLiteral("AF2 10 nov - Société n°2 « d'essai »"));
  // The root, one group and eight companies: ten nodes leave the caption.
  EXPECT_EQ(arbre.Nombre(), 10);
  EXPECT_FALSE(r.intitule.has_value());
}

// The 13 companies share 16 events, about 1.2 each, and the average is expected at 1. One or two
// events are then inside the window, and three, as for company 11, are outside.
TEST_F(DetectionAffairesTest, MoyenneUneEtReglesDesCandidats) {
  Societe(1, QStringLiteral("Prospects"), QString(), 1);
  Societe(2, QStringLiteral("Prospects"), QString(), 2);
  // With an average of 1 the interested wording changes nothing: the picture stays at 9, as for
  // company 1.
  Societe(3, QStringLiteral("Prospects"), QString(), 1, QStringLiteral("2026-11-10 08:00:00"), QStringLiteral("Vous êtes intéressé ?"));
  // A remark that speaks of a lost deal keeps the company out, although its single event is inside
  // the window.
  Societe(4, QStringLiteral("Prospects"), QStringLiteral("Affaire perdue"), 1);
  Societe(5, QStringLiteral("Prospects"), QStringLiteral("AFFAIRE"), 2);
  Societe(6, QStringLiteral("Prospects"), QVariant(), 1);   // NULL remark: left out
  Societe(7, QVariant(), QString(), 1);                      // NULL category: left out
  Societe(8, QString(), QString(), 1);                       // empty category: a candidate
  Societe(9, QStringLiteral("Prospects"), QString(), 1);
  Document(9, QStringLiteral("2026-10-20 09:00:00"));        // before the start only
  Societe(10, QStringLiteral("Prospects"), QString(), 0);
  // Unlike company 9, the document falls inside the period; this company has no event either, and
  // it must not appear.
  Document(10, QStringLiteral("2026-11-12 09:00:00"));
  Societe(11, QStringLiteral("Prospects"), QString(), 3);
  // The mark is followed by a line break and more text, so the rule cannot rest on the remark
  // being equal to "NPAFF".
  Societe(12, QStringLiteral("Prospects"), QStringLiteral("NPAFF\r\nne pas relancer"), 1);
  Societe(13, QStringLiteral("Candidats 2026"), QString(), 1);

  ArbreAffaires::Arbre arbre = Arbre();
  // Company 5 is listed in another branch already.
  arbre.Ajouter(Noeud{QString(), QStringLiteral("AFFAIRES SUIVIES"), QStringLiteral("AFFAIRES SUIVIES"), 3, ArbreAffaires::kBleu, false, true});
  // This node, placed by hand, is the source of "s5:11" in the expected list. The later check on
  // its parent shows that the search neither moved nor replaced it.
  arbre.Ajouter(Noeud{QStringLiteral("AFFAIRES SUIVIES"), QStringLiteral("s5"), QStringLiteral("AF5"), 11, ArbreAffaires::kDefaut, false, false});
  const DetectionAffaires::Resultat r = DetectionAffaires::Detecter(*base, arbre, kDebut, Tri::Categories, QDate(2026, 12, 17));
  ASSERT_TRUE(r.termine) << r.message.toStdString();
  EXPECT_EQ(r.moyenne.a, 1);
  QStringList images = Images(arbre);
  images.sort();
  EXPECT_EQ(images, (QStringList{QStringLiteral("s1:9"), QStringLiteral("s2:11"), QStringLiteral("s3:9"), QStringLiteral("s5:11"),
                                 QStringLiteral("s8:9"), QStringLiteral("s9:9")}));
  EXPECT_EQ(arbre.Trouver(QStringLiteral("s5"))->parent, QStringLiteral("AFFAIRES SUIVIES"));
  // An empty category has no name to group under, so the company goes to a group captioned "N.C.",
  // whose key is the caption with "G" in front.
  EXPECT_EQ(arbre.Trouver(QStringLiteral("s8"))->parent, QStringLiteral("GN.C."));
  EXPECT_EQ(arbre.Trouver(QStringLiteral("GN.C."))->texte, QStringLiteral("N.C."));

  // Grouped by date: a company of this month.
  ArbreAffaires::Arbre parDate = Arbre();
  // Adding a 14th company with one event makes 17 events, still an average of 1, so its single
  // event keeps it inside the window.
  Societe(20, QStringLiteral("Prospects"), QString(), 1, QStringLiteral("2026-12-02 08:00:00"));
  const DetectionAffaires::Resultat d = DetectionAffaires::Detecter(*base, parDate, kDebut, Tri::Date, QDate(2026, 12, 17));
  ASSERT_TRUE(d.termine);
  ASSERT_TRUE(parDate.Contient(QStringLiteral("s20")));
  // When grouping by date the key carries the age, padded to three characters, then the month.
  EXPECT_EQ(parDate.Trouver(QStringLiteral("s20"))->parent, QStringLiteral("G(  0j) déc. 2026"));
}

// Calls the two rules directly, with figures the tables above do not reach. Image gives a picture
// even outside the window, as for 3 or 18 events, so a caller has to ask DansLaFenetre first. An
// average of 0 must let nothing in.
TEST_F(DetectionAffairesTest, FenetreEtImagesSansBase) {
  struct Cas {
    qint64 nbE, nbI, a;
    bool dedans;
    int image;
  };
  const Cas cas[] = {{4, 0, 6, true, 8}, {3, 0, 6, false, 8}, {18, 0, 6, false, 11}, {5, 1, 6, true, 11},
                     {1, 0, 1, true, 9}, {2, 0, 1, true, 11}, {1, 1, 1, true, 9},    {0, 0, 0, false, 8}};
  for (const Cas& c : cas) {
    EXPECT_EQ(DetectionAffaires::DansLaFenetre(c.nbE, c.a), c.dedans) << c.nbE << " " << c.a;
    EXPECT_EQ(DetectionAffaires::Image(c.nbE, c.nbI, c.a), c.image) << c.nbE << " " << c.a;
  }
}

TEST_F(DetectionAffairesTest, SansCandidatAucuneAffaire) {
  // The company is created inside the period so that the search is not stopped for lack of
  // companies; with no event it simply is not a candidate. The search then ends normally with a
  // grey node in the branch.
  Societe(1, QStringLiteral("Prospects"), QString(), 0);
  ArbreAffaires::Arbre arbre = Arbre();
  const DetectionAffaires::Resultat r = DetectionAffaires::Detecter(*base, arbre, kDebut, Tri::Categories, QDate(2026, 12, 17));
  ASSERT_TRUE(r.termine);
  ASSERT_TRUE(arbre.Contient(QStringLiteral("Rien3")));
  EXPECT_EQ(arbre.Trouver(QStringLiteral("Rien3"))->texte, QStringLiteral("Aucune affaire"));
  EXPECT_EQ(arbre.Trouver(QStringLiteral("Rien3"))->couleur, ArbreAffaires::kGris);
}

TEST_F(DetectionAffairesTest, MessagesQuiArretentLaRecherche) {
  // Created in October, so it exists but is older than the start date of the second case. An empty
  // table would not show that the date is what counts.
  Societe(1, QStringLiteral("Prospects"), QString(), 1, QStringLiteral("2026-10-10 08:00:00"));
  struct Cas {
    const char* date;
    const char* message;
  };
  const Cas cas[] = {{"pas une date", "La date de début « pas une date » n'est pas une date."},
                     {"01/12/2026", "Recherche impossible : aucune société n'a été créée après le 01/12/2026."}};
  for (const Cas& c : cas) {
    ArbreAffaires::Arbre arbre = Arbre();
    const DetectionAffaires::Resultat r =
        DetectionAffaires::Detecter(*base, arbre, QString::fromUtf8(c.date), Tri::Categories, QDate(2026, 12, 17));
    EXPECT_FALSE(r.termine);
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    EXPECT_EQ(arbre.Nombre(), 1) << "nothing added, the placeholder gone";
  }
}

}  // namespace
