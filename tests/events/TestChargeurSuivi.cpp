// The follow-up tree's load: rows of a real journal become the tree's nodes.

#include "BaseTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Principale.h"
#include "events/ChargeurSuivi.h"

#include <gtest/gtest.h>

namespace {

// Evenement writes and Charger reads under this same number, so a load finds the rows of its test.
constexpr int kSociete = 7;

// Tests add rows to the Evenements table through the inherited base, run a load with Charger, then
// search the flat node list with Textes and Noeud. The tree shape lies only in each node's parent
// key.
class ChargeurSuiviTest : public BaseTest {
 protected:
  // Inserts one row. Detail and user are QVariant so that a test can store NULL. A positive num
  // fixes the row number, which node keys such as "s1234" are built from; with 0 the database
  // assigns it. A failed ASSERT leaves only this helper, and the calling test goes on.
  void Evenement(const QString& date, const QVariant& detail, const QVariant& utilisateur = QStringLiteral("marc"),
                 const QString& creation = QStringLiteral("2024-01-01 08:00:00"), int num = 0, int societe = kSociete) {
    QVariantList valeurs{societe, date, creation, utilisateur, detail};
    // Both markers must be filled in each branch, even with empty text, or they would stay in the
    // SQL. Num comes last in the column list, which is why its value is appended at the end.
    QString sql = QStringLiteral(
        "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail%1) VALUES (?, ?, ?, ?, ?%2)");
    if (num > 0) {
      sql = sql.arg(QStringLiteral(", Num"), QStringLiteral(", ?"));
      valeurs << num;
    } else {
      sql = sql.arg(QString(), QString());
    }
    ASSERT_TRUE(base->Executer(sql, valeurs)) << base->DerniereErreur().description.toStdString();
  }

  // Rows on consecutive days from 01/01/2024, each a group of its own.
  void Jours(int nombre) {
    ASSERT_TRUE(base->Debuter());
    // "Note 1" falls on 1 January and "Note 31" on 31 January, so tests can tell from the number
    // which days were loaded. The creation date stays at 1 January for the whole batch.
    for (int i = 0; i < nombre; ++i)
      Evenement(QDate(2024, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
                QStringLiteral("Note %1").arg(i + 1), QStringLiteral("marc"), QStringLiteral("2024-01-01 00:00:00"));
    ASSERT_TRUE(base->Valider());
  }

  // Takes its own copy of the inputs and overwrites numSoc, so callers set only the options they
  // test. A new loader is created for each call, so nothing kept inside one load reaches the next.
  ChargeurSuivi::Resultat Charger(ChargeurSuivi::Entrees entrees = {}) {
    entrees.numSoc = kSociete;
    ChargeurSuivi chargeur;
    return chargeur.Charger(*base, entrees);
  }

  // By default gives only nodes without a parent: group titles, separators, spacers and the link
  // to older rows. Pass false to include the detail lines.
  static QStringList Textes(const ChargeurSuivi::Resultat& r, bool racineSeule = true) {
    QStringList textes;
    for (const NoeudSuivi& n : r.noeuds)
      if (!racineSeule || n.parent.isEmpty()) textes << n.texte;
    return textes;
  }

  // Returns a pointer into the node list of r, so the result must be held in a variable that
  // outlives it. Null means that the key is absent, which the tests use as a presence check; test
  // it before reading a field.
  static const NoeudSuivi* Noeud(const ChargeurSuivi::Resultat& r, const QString& cle) {
    for (const NoeudSuivi& n : r.noeuds)
      if (n.cle == cle) return &n;
    return nullptr;
  }
};

// The tree gets one blank node rather than none, and that node is not counted in entrees.
TEST_F(ChargeurSuiviTest, UnJournalVideDonneUnBlanc) {
  const auto r = Charger();
  ASSERT_EQ(r.noeuds.size(), 1);
  EXPECT_EQ(r.noeuds[0].cle, QStringLiteral("Vide"));
  EXPECT_EQ(r.entrees, 0);
}

// The limit is tested on both sides: 31 rows load whole without a link, and the 32nd pushes out
// the oldest. List contains() compares whole strings, so "Note 1" is not matched by "Note 10".
TEST_F(ChargeurSuiviTest, FenetreDes31DernieresLignes) {
  Jours(31);
  auto r = Charger();
  EXPECT_FALSE(Noeud(r, QStringLiteral("ToutCharger")));
  EXPECT_TRUE(Textes(r, false).contains(QStringLiteral("Note 1")));
  EXPECT_TRUE(Textes(r, false).contains(QStringLiteral("Note 31")));

  Evenement(QStringLiteral("2024-02-01 00:00:00"), QStringLiteral("Note 32"));
  r = Charger();
  // Indexing an empty list would abort, hence an ASSERT before the reads of noeuds[0].
  ASSERT_FALSE(r.noeuds.isEmpty());
  EXPECT_EQ(r.noeuds[0].cle, QStringLiteral("ToutCharger"));
  EXPECT_EQ(r.noeuds[0].texte, QStringLiteral("Afficher les évènements plus anciens..."));
  EXPECT_EQ(r.noeuds[0].couleur, qRgb(160, 160, 160));
  EXPECT_FALSE(Textes(r, false).contains(QStringLiteral("Note 1")));
  EXPECT_TRUE(Textes(r, false).contains(QStringLiteral("Note 2")));
  EXPECT_TRUE(Textes(r, false).contains(QStringLiteral("Note 32")));
  // The newest group is selected and collapsed at the end.
  EXPECT_FALSE(r.groupeFinal.isEmpty());
  // groupeFinal holds a node key, not a text. Titles begin with the date as dd/MM/yyyy, ten
  // characters, which is enough to recognise the group of 1 February.
  EXPECT_EQ(Noeud(r, r.groupeFinal)->texte.left(10), QStringLiteral("01/02/2024"));
  EXPECT_FALSE(r.deplierGroupeFinal);

  ChargeurSuivi::Entrees tout;
  // This option lifts the limit and removes the link with it, so "Note 1" is back.
  tout.toutCharger = true;
  r = Charger(tout);
  EXPECT_FALSE(Noeud(r, QStringLiteral("ToutCharger")));
  EXPECT_TRUE(Textes(r, false).contains(QStringLiteral("Note 1")));
  // January, then the February separator.
  EXPECT_TRUE(Textes(r).contains(QStringLiteral("-------------------------- Février 2024")));
}

// Newest first, the load stops at 20 entries: out of 25, notes 25 down to 6 are kept and note 5 is
// left out. The layout is reversed too, with the spacer on top and the link at the bottom, and no
// final group is designated.
TEST_F(ChargeurSuiviTest, LePlusRecentDAbordSArreteA20Entrees) {
  Jours(25);
  ChargeurSuivi::Entrees entrees;
  entrees.antechrono = true;
  auto r = Charger(entrees);
  EXPECT_EQ(r.noeuds.first().cle, QStringLiteral("Vide"));
  EXPECT_EQ(r.noeuds.last().cle, QStringLiteral("ToutCharger"));
  EXPECT_EQ(r.entrees, 20);
  EXPECT_TRUE(Textes(r, false).contains(QStringLiteral("Note 25")));
  EXPECT_TRUE(Textes(r, false).contains(QStringLiteral("Note 6")));
  EXPECT_FALSE(Textes(r, false).contains(QStringLiteral("Note 5")));
  EXPECT_TRUE(r.groupeFinal.isEmpty());

  // With everything loaded, the last node is the text of the oldest row. Its key relies on the
  // first row inserted by Jours being given number 1.
  entrees.toutCharger = true;
  r = Charger(entrees);
  // The spacer at the top is the only one.
  EXPECT_EQ(r.noeuds.last().cle, QStringLiteral("E1o 0  0"));
  EXPECT_EQ(r.noeuds.first().cle, QStringLiteral("Vide"));
  EXPECT_TRUE(Textes(r, false).contains(QStringLiteral("Note 1")));
}

TEST_F(ChargeurSuiviTest, GroupeDuMemeJourTypeEtUtilisateur) {
  // The CRLF in this text must give two child nodes. The midnight time is why the group title
  // shows no hour.
  Evenement(QStringLiteral("2024-03-12 00:00:00"), QStringLiteral("Appeler Martin\r\nau sujet du contrat"), QStringLiteral("marc"),
            "2024-03-12 08:00:00", 1234);
  Evenement(QStringLiteral("2024-03-12 14:30:00"), QStringLiteral("Appeler Durand"), QStringLiteral("marc"), QStringLiteral("2024-03-12 08:00:00"), 1235);
  Evenement(QStringLiteral("2024-03-12 16:00:00"), QStringLiteral("Appeler Petit"), QStringLiteral("marc"), QStringLiteral("2024-03-12 08:00:00"), 1236);
  const auto r = Charger();
  const NoeudSuivi* groupe = Noeud(r, QStringLiteral("s1234"));
  ASSERT_TRUE(groupe);
  // The title carries the date, the kind of action drawn from the text, the user and, from two
  // rows up, the count. The group key takes the number of its first row.
  EXPECT_EQ(groupe->texte, QStringLiteral("12/03/2024 Contact téléphonique [marc]  (3)"));
  QStringList enfants;
  for (const NoeudSuivi& n : r.noeuds)
    if (n.parent == u"s1234") enfants << n.cle + u'|' + n.texte;
  // Text lines have keys made of the row number, the line index and a word counter. Each later row
  // is preceded by a blank and a time line whose keys end with the rank of the row in the group: 1
  // for row 1235, 2 for row 1236. The first row has neither.
  EXPECT_EQ(enfants, (QStringList{
                         QStringLiteral("E1234o 0  0|Appeler Martin"),
                         QStringLiteral("E1234o 1  0|au sujet du contrat"),
                         QStringLiteral("E1235o01| "),
                         QStringLiteral("E1235o11|-------------------- 14:30:00 --------------------"),
                         QStringLiteral("E1235o 0  0|Appeler Durand"),
                         QStringLiteral("E1236o02| "),
                         QStringLiteral("E1236o12|-------------------- 16:00:00 --------------------"),
                         QStringLiteral("E1236o 0  0|Appeler Petit"),
                     }));
  // The later rows style their time line: planned, so bold and blue.
  EXPECT_TRUE(Noeud(r, QStringLiteral("E1236o12"))->gras);
  EXPECT_EQ(Noeud(r, QStringLiteral("E1236o12"))->couleur, qRgb(51, 85, 170));
  // The first row is dated midnight and was created at 08:00 the same day, so it is not planned
  // ahead and the title is not bold. The rows of 14:30 and 16:00 come after their creation, hence
  // their bold time lines.
  EXPECT_FALSE(groupe->gras);
  EXPECT_EQ(groupe->couleur, qRgb(51, 85, 170));
}

TEST_F(ChargeurSuiviTest, TachesSansDate) {
  Evenement(QStringLiteral("2024-03-01 10:00:00"), QStringLiteral("Note ancienne"), QStringLiteral("marc"), QStringLiteral("2024-03-01 10:00:00"));
  // Midnight on 1 January 2030 is the stored date that marks a task without a date.
  Evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Envoyer le devis"), QStringLiteral("marc"), QStringLiteral("2026-12-01 09:00:00"), 50);
  const auto premiere = Charger();
  // Alone in its group, such a task shows its creation date, 01/12/2026, instead of the stored
  // one.
  EXPECT_EQ(Noeud(premiere, QStringLiteral("s50"))->texte, QStringLiteral("01/12/2026 Bon de commande / Devis [marc]"));
  // Created a day later, yet it joins the group of row 50. The title then goes back to 01/01/2030
  // and gains the count (2), so the text under one key differs between the two loads.
  Evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Envoyer le devis Martin"), QStringLiteral("marc"), QStringLiteral("2026-12-02 09:00:00"));
  // A real event of January 2030 is a dated one, under a month of its own.
  Evenement(QStringLiteral("2030-01-15 09:00:00"), QStringLiteral("Salon"), QStringLiteral("marc"), QStringLiteral("2026-12-02 09:00:00"));
  const auto r = Charger();
  const QStringList racine = Textes(r);
  EXPECT_TRUE(racine.contains(QStringLiteral("-------------------------- Tâches futures sans date précise")));
  EXPECT_TRUE(racine.contains(QStringLiteral("-------------------------- Janvier 2030")));
  EXPECT_EQ(Noeud(r, QStringLiteral("s50"))->texte, QStringLiteral("01/01/2030 Bon de commande / Devis [marc]  (2)"));
  EXPECT_TRUE(Noeud(r, QStringLiteral("s50"))->gras);
}

// Left out are the rows of user DELETED, those with an empty or NULL text, those without a user,
// and the automatic process row written by Systeme. The "(PRC4)" row signed by marc stays, so the
// marker alone does not exclude a row.
TEST_F(ChargeurSuiviTest, LignesLaisseesDeCote) {
  Evenement(QStringLiteral("2024-03-12 09:00:00"), QStringLiteral("Appel 1"), QStringLiteral("marc"), QStringLiteral("2024-03-12 09:00:00"), 10);
  Evenement(QStringLiteral("2024-03-12 09:10:00"), QStringLiteral("Appel supprimé"), QStringLiteral("DELETED"), QStringLiteral("2024-03-12 09:00:00"));
  Evenement(QStringLiteral("2024-03-12 09:20:00"), QStringLiteral(""), QStringLiteral("marc"), QStringLiteral("2024-03-12 09:00:00"));
  Evenement(QStringLiteral("2024-03-12 09:25:00"), QVariant(), QStringLiteral("marc"), QStringLiteral("2024-03-12 09:00:00"));
  Evenement(QStringLiteral("2024-03-12 09:26:00"), QStringLiteral("Sans auteur"), QVariant(), QStringLiteral("2024-03-12 09:00:00"));
  Evenement(QStringLiteral("2024-03-12 09:30:00"), QStringLiteral("Processus automatique (PRC3) relance"), "Systeme",
            "2024-03-12 09:00:00");
  Evenement(QStringLiteral("2024-03-12 09:40:00"), QStringLiteral("Appel 2"), QStringLiteral("marc"), QStringLiteral("2024-03-12 09:00:00"), 111);
  // Same date, user and text as row 111: it adds no nodes, and the title counts 2 rows, not 3.
  Evenement(QStringLiteral("2024-03-12 09:40:00"), QStringLiteral("Appel 2"), QStringLiteral("marc"), QStringLiteral("2024-03-12 09:00:00"), 112);
  Evenement(QStringLiteral("2024-03-13 09:00:00"), QStringLiteral("(PRC4) rappel client"), QStringLiteral("marc"), QStringLiteral("2024-03-13 09:00:00"), 113);
  const auto r = Charger();
  EXPECT_EQ(Noeud(r, QStringLiteral("s10"))->texte, QStringLiteral("12/03/2024 Contact téléphonique [marc]  (2)"));
  // The key ends with rank 1 although five skipped rows lie between this one and the first:
  // skipped rows do not use up a rank.
  EXPECT_TRUE(Noeud(r, QStringLiteral("E111o01")));
  EXPECT_FALSE(Noeud(r, QStringLiteral("E112o02")));
  EXPECT_TRUE(Noeud(r, QStringLiteral("s113")));
  const QStringList tous = Textes(r, false);
  EXPECT_FALSE(tous.contains(QStringLiteral("Appel supprimé")));
  EXPECT_FALSE(tous.contains(QStringLiteral("Sans auteur")));
  EXPECT_FALSE(tous.contains(QStringLiteral("Processus automatique (PRC3) relance")));
}

TEST_F(ChargeurSuiviTest, UnMoisNouveauOuvreUnSeparateur) {
  Evenement(QStringLiteral("2024-03-31 10:00:00"), QStringLiteral("Note"), QStringLiteral("marc"), QStringLiteral("2024-03-31 10:00:00"));
  Evenement(QStringLiteral("2024-04-01 10:00:00"), QStringLiteral("Note"), QStringLiteral("marc"), QStringLiteral("2024-04-01 10:00:00"));
  // The whole root level is compared, in order. No separator precedes the first group, since only
  // a change of month opens one, and the final " " is the closing spacer. These rows have a time,
  // so their titles show it.
  EXPECT_EQ(Textes(Charger()), (QStringList{QStringLiteral("31/03/2024 10:00 Divers [marc]"),
                                            QStringLiteral("-------------------------- Avril 2024"),
                                            QStringLiteral("01/04/2024 10:00 Divers [marc]"), QStringLiteral(" ")}));
}

TEST_F(ChargeurSuiviTest, GrasCouleursEtLignes) {
  // Both settings must be in place before the load. Row 4 contains the term "salon pro" with a
  // capital letter, so the match has to ignore case.
  Principale::Public.DefinirTexte(QStringLiteral("NomActionPerso"), QStringLiteral("Contact E-mail"));
  Principale::Public.DefinirTexte(QStringLiteral("TermesActions"), QStringLiteral("salon pro"));
  // Rows 1 to 3 test bold titles. Row 1 is dated eight days after its creation and is bold; row 2
  // is too, but its "Tâche exécutée" line cancels it; row 3 is dated before its creation.
  Evenement(QStringLiteral("2024-03-20 10:00:00"), QStringLiteral("Rappeler le client"), QStringLiteral("marc"), QStringLiteral("2024-03-12 10:00:00"), 1);
  Evenement(QStringLiteral("2024-03-21 10:00:00"), QStringLiteral("Rappeler\r\nTâche exécutée le 21/03/2024 par marc"),
            "marc", "2024-03-12 10:00:00", 2);
  Evenement(QStringLiteral("2024-03-10 10:00:00"), QStringLiteral("Rappeler avant"), QStringLiteral("marc"), QStringLiteral("2024-03-12 10:00:00"), 3);
  Evenement(QStringLiteral("2024-03-22 10:00:00"), QStringLiteral("Salon pro de Lyon"), QStringLiteral("paul"), QStringLiteral("2024-03-22 10:00:00"), 4);
  // Five lines with different fates: the first is blue, the second black, the blank one and the
  // "Processus (" one get no node. The last keeps index 4 in its key, so indexes count the lines
  // of the stored text, not the nodes created.
  Evenement(QStringLiteral("2024-03-23 10:00:00"),
            QStringLiteral("Campagne de printemps (CPG12)\r\ncampagne suivante\r\n   \r\nProcessus (voir note)\r\nfin"),
            "paul", "2024-03-23 10:00:00", 1234);
  ChargeurSuivi::Entrees entrees;
  entrees.toutCharger = true;
  const auto r = Charger(entrees);
  EXPECT_TRUE(Noeud(r, QStringLiteral("s1"))->gras);
  EXPECT_FALSE(Noeud(r, QStringLiteral("s2"))->gras);
  EXPECT_FALSE(Noeud(r, QStringLiteral("s3"))->gras);
  EXPECT_EQ(Noeud(r, QStringLiteral("s4"))->couleur, qRgb(255, 1, 1));
  EXPECT_EQ(Noeud(r, QStringLiteral("E1234o 0  0"))->couleur, qRgb(16, 16, 255));
  EXPECT_EQ(Noeud(r, QStringLiteral("E1234o 1  0"))->couleur, qRgb(0, 0, 0));
  EXPECT_FALSE(Noeud(r, QStringLiteral("E1234o 2  0")));
  EXPECT_FALSE(Noeud(r, QStringLiteral("E1234o 3  0")));
  EXPECT_TRUE(Noeud(r, QStringLiteral("E1234o 4  0")));
  EXPECT_FALSE(Noeud(r, QStringLiteral("s1"))->deplie);
}

TEST_F(ChargeurSuiviTest, LesLonguesLignesSontCoupees) {
  // 40 characters in a tree of 3000 twips.
  Evenement(QStringLiteral("2024-03-12 00:00:00"), QStringLiteral("alpha beta gamma delta epsilonzetaetathe"), QStringLiteral("marc"),
            "2024-03-12 00:00:00", 9);
  Evenement(QStringLiteral("2024-03-13 00:00:00"), QStringLiteral("court"), QStringLiteral("marc"), QStringLiteral("2024-03-13 00:00:00"), 10);
  ChargeurSuivi::Entrees entrees;
  // A twip is 1/1440 inch, so this width is 200 pixels at 96 dpi. A different width would move the
  // cut expected below.
  entrees.largeurTwips = 3000;
  // Written in capitals although the row has "gamma", to show that the search ignores case.
  entrees.recherche = QStringLiteral("GAMMA");
  const auto r = Charger(entrees);
  QStringList pieces;
  for (const NoeudSuivi& n : r.noeuds)
    if (n.parent == u"s9") pieces << n.cle + u'|' + n.texte + (n.fond ? QStringLiteral("|orange") : QString());
  // The piece is a space plus the first 27 of the 40 characters, cut inside the fifth word, whose
  // index 4 ends the key. It is the only piece expected under s9 during the search, and its
  // background is set because it holds the searched word.
  EXPECT_EQ(pieces, (QStringList{QStringLiteral("E9o 0  4| alpha beta gamma delta epsi|orange")}));
  // A search opens the group that matches and leaves out the one that does not; without a search,
  // groups stay closed.
  EXPECT_TRUE(Noeud(r, QStringLiteral("s9"))->deplie);
  EXPECT_FALSE(Noeud(r, QStringLiteral("s10")));

  // Clearing the search brings row 10 back. It is dated a day after row 9, so it is laid out after
  // the wrapped text, and this order is what the key below depends on.
  entrees.recherche.clear();
  const auto sansRecherche = Charger(entrees);
  // The short line keeps the word counter of the last wrapped line.
  EXPECT_TRUE(Noeud(sansRecherche, QStringLiteral("E10o 0  5")));
}

TEST_F(ChargeurSuiviTest, UneLectureEnEchecFinitLeChargement) {
  Evenement(QStringLiteral("2024-03-12 00:00:00"), QStringLiteral("Note"));
  // Dropping the table makes the read itself fail, rather than return no rows.
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP TABLE Evenements")));
  const auto r = Charger();
  // The node list is the same as for an empty journal, one "Vide" node, so this flag is the only
  // thing here that tells a failed read from an empty one.
  EXPECT_TRUE(r.lectureInterrompue);
  ASSERT_EQ(r.noeuds.size(), 1);
  EXPECT_EQ(r.noeuds[0].cle, QStringLiteral("Vide"));
}

// Reads the digits after the leading letter and stops at the first other character, so group and
// text line keys of one row give the same number. The result is 0 for a key without a number, for
// an empty key, and for 99999999999, which exceeds a 32-bit int.
TEST(Suivi, NumeroDeCle) {
  EXPECT_EQ(Suivi::NumeroDeCle(QStringLiteral("s1234")), 1234);
  EXPECT_EQ(Suivi::NumeroDeCle(QStringLiteral("E1234o 2  0")), 1234);
  EXPECT_EQ(Suivi::NumeroDeCle(QStringLiteral("Vide")), 0);
  EXPECT_EQ(Suivi::NumeroDeCle(QString()), 0);
  EXPECT_EQ(Suivi::NumeroDeCle(QStringLiteral("s99999999999")), 0);
}

}  // namespace
