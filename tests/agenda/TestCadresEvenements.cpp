// The rules of the calendar's event boxes without widgets: the date under a
// point of the week and month grids, the drag steps and the glide back, the
// neighbours a drop pushes, the confirmation text, the re-planning statement
// on a real journal, the refreshed week box, the detail texts, the menu's
// enabling and the opening text of a new action.

#include "JournalTest.h"
#include "agenda/CadresEvenements.h"

#include <gtest/gtest.h>

namespace {

using Calendrier::Vue;

// A week grid 4400 twips high: columns 1500 wide from 3000, from 1000 down;
// the week of Monday 9 March 2026.
Calendrier::GeometrieCurseur Semaine() {
  Calendrier::GeometrieCurseur g;
  g.vue = Vue::Semaine;
  // Columns run edge to edge from Monday, so column d covers 3000 + d * 1500 up to just before the
  // next one. Wednesday, d = 2, starts at 6000 and contains the x of 6700 used in most cases
  // below.
  for (int d = 0; d < 7; ++d) g.colonnes[d] = QRect(3000 + d * 1500, 1000, 1500, 4400);
  // Dates are counted from this Monday, not from the consulted Wednesday: a point left of the
  // columns must give 09/03/2026, and the two dates differ so that a mix-up shows.
  g.debutPeriode = QDate(2026, 3, 9);
  g.consultee = QDate(2026, 3, 11);
  return g;
}

// March 2024 begins on a Friday: four empty cells before day 1.
Calendrier::GeometrieCurseur Mars2024() {
  Calendrier::GeometrieCurseur g;
  g.vue = Vue::Mois;
  g.origineMois = QPoint(2700, 950);
  // Cells are 1200 high but rows are 1400 apart, which leaves a band of 200 twips between rows.
  // Cell 18 is in row 2, column 4, so it starts at (6480, 3100) before the month's origin is
  // added.
  for (int i = 0; i < 42; ++i) g.cellules[i] = QRect((i % 7) * 1620, 300 + (i / 7) * 1400, 1620, 1200);
  // Day d lies in cell 4 + d - 1, so the 1st is in cell 4 and the 15th in cell 18.
  g.decalageMois = 4;
  g.consultee = QDate(2024, 3, 20);
  return g;
}

// The middle of cell i in form coordinates.
QPoint MilieuCellule(const Calendrier::GeometrieCurseur& g, int i) { return g.origineMois + g.cellules[i].center(); }

TEST(DateSousCurseur, SemaineDe4400Twips) {
  const auto g = Semaine();
  struct Cas {
    int x, y;
    const char* attendu;
  };
  const Cas cas[] = {
      {6700, 1000 + 2200, "11/03/2026 13:30"},  // half-way down Wednesday
      {6700, 400, "11/03/2026 08:00"},          // above the grid
      {6700, 1000 + 4400, "11/03/2026 18:45"},  // its bottom line
      {6700, 9000, "11/03/2026 18:45"},         // below it
      {100, 3000, "09/03/2026 13:00"},          // left of every column: Monday
      {3000 + 6 * 1500 + 10, 1000 + 1100, "15/03/2026 10:45"},
  };
  for (const Cas& c : cas) EXPECT_EQ(Calendrier::DateSousCurseur(g, c.x, c.y), QString::fromUtf8(c.attendu)) << c.x << "," << c.y;
}

// In the month view a point gives a date without an hour, and a point that is on no day gives an
// empty text. Unlike the week view, nothing is pulled back to the nearest day.
TEST(DateSousCurseur, MoisParCellule) {
  const auto g = Mars2024();
  const QPoint quinze = MilieuCellule(g, 4 + 14);
  EXPECT_EQ(Calendrier::DateSousCurseur(g, quinze.x(), quinze.y()), QStringLiteral("15/03/2024"));
  const QPoint premier = MilieuCellule(g, 4);
  EXPECT_EQ(Calendrier::DateSousCurseur(g, premier.x(), premier.y()), QStringLiteral("01/03/2024"));
  // Before day 1, after the 31st, between cells, outside the grid.
  for (const QPoint p : {MilieuCellule(g, 0), MilieuCellule(g, 4 + 31), MilieuCellule(g, 41), QPoint(100, 100)})
    EXPECT_EQ(Calendrier::DateSousCurseur(g, p.x(), p.y()), QString()) << p.x() << "," << p.y();
  // Cell 18 holds the 15th, yet its own top-left corner gives no date: the edge does not count as
  // inside the cell.
  const QPoint bord = g.origineMois + g.cellules[18].topLeft();
  EXPECT_EQ(Calendrier::DateSousCurseur(g, bord.x(), bord.y()), QString());
}

// Reading back accepts both forms that DateSousCurseur writes. The month form has no hour and
// becomes midnight, and the empty text of a point without a day becomes an invalid date that the
// caller can test.
TEST(DateSousCurseur, SeRelit) {
  EXPECT_EQ(Calendrier::LireDateSousCurseur(QStringLiteral("12/03/2026 09:30")), QDateTime(QDate(2026, 3, 12), QTime(9, 30)));
  EXPECT_EQ(Calendrier::LireDateSousCurseur(QStringLiteral("12/03/2026")), QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
  EXPECT_FALSE(Calendrier::LireDateSousCurseur(QString()).isValid());
}

// The week text names the hour and the month text leaves it out. InstantReplanifie follows the
// same split: a month drop is planned at 00:00, so the confirmed text does not hide an hour that
// would be stored.
TEST(Confirmation, TexteExact) {
  const QDateTime jeudi(QDate(2026, 3, 12), QTime(9, 30));
  EXPECT_EQ(Calendrier::TexteConfirmation(jeudi, Vue::Semaine),
            QStringLiteral("Confirmez-vous la modification de la planification de cet évènement ?\r\n\r\nNouvelle planification : jeudi 12 mars à 09:30"));
  EXPECT_EQ(Calendrier::TexteConfirmation(jeudi, Vue::Mois),
            QStringLiteral("Confirmez-vous la modification de la planification de cet évènement ?\r\n\r\nNouvelle planification : jeudi 12 mars"));
  EXPECT_EQ(Calendrier::InstantReplanifie(jeudi, Vue::Mois), QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
  EXPECT_EQ(Calendrier::InstantReplanifie(jeudi, Vue::Semaine), jeudi);
}

// The x and y of a step are measured from the box's own corner. An x past its width of 1440 moves
// it one column right, a negative x one column left, and y - yDepart is the vertical move: 450 -
// 300 lowers 2000 to 2150.
TEST(Glissement, ColonnesEtBornes) {
  const auto g = Semaine();
  const auto colonnes = g.colonnes;
  // The box leaves 30 twips on each side of its column, 30 + 1440 + 30 = 1500. Each expected left
  // edge repeats that 30, because a change of column must keep the margin.
  const auto boite = [&](int jour, int haut) { return QRect(colonnes[jour].left() + 30, haut, 1440, 600); };
  struct Cas {
    const char* nom;
    QRect depart;
    double x, y, yDepart;
    QPoint attendu;
  };
  // The last two cases show that a refused vertical step leaves the box where it was instead of
  // clamping it. 1040 - 200 = 840 lies above the grid's top of 1000, and the result is 1040, not
  // 1000; 5800 is already below the grid's end at 5400, so it goes no lower.
  const Cas cas[] = {
      {"droite", boite(2, 2000), 1700, 300, 300, QPoint(colonnes[3].left() + 30, 2000)},
      {"gauche", boite(2, 2000), -200, 300, 300, QPoint(colonnes[1].left() + 30, 2000)},
      {"dimanche reste", boite(6, 2000), 1700, 300, 300, QPoint(colonnes[6].left() + 30, 2000)},
      {"lundi reste", boite(0, 2000), -200, 300, 300, QPoint(colonnes[0].left() + 30, 2000)},
      {"bas", boite(2, 2000), 300, 450, 300, QPoint(colonnes[2].left() + 30, 2150)},
      {"haut", boite(2, 2000), 300, 150, 300, QPoint(colonnes[2].left() + 30, 1850)},
      {"pas plus haut que la grille", boite(2, 1040), 300, 100, 300, QPoint(colonnes[2].left() + 30, 1040)},
      {"assez bas", boite(2, 5800), 300, 500, 300, QPoint(colonnes[2].left() + 30, 5800)},
  };
  for (const Cas& c : cas) EXPECT_EQ(Calendrier::PasGlissement(c.depart, colonnes, c.x, c.y, c.yDepart), c.attendu) << c.nom;
}

// A press counts as a click while the pointer has moved less than 200 twips on both axes, in
// either direction: 199 and 199 still pass, while 200 to the right or 200 upwards starts a drag.
TEST(Glissement, ClicRetourEtVoisins) {
  EXPECT_TRUE(Calendrier::EstUnClic(QPoint(1199, 1199), QPoint(1000, 1000)));
  EXPECT_FALSE(Calendrier::EstUnClic(QPoint(1200, 1000), QPoint(1000, 1000)));
  EXPECT_FALSE(Calendrier::EstUnClic(QPoint(1000, 800), QPoint(1000, 1000)));

  QPoint p(4000, 3000);
  const QPoint origine(1000, 1000);
  // The loop stops one step short of kPasRetour. From (4000, 3000) the distance to the origin is
  // 3000 + 2000 = 5000, no step may increase it, and under 200 must remain before the final step,
  // so that the glide ends without a visible jump.
  for (int i = 0; i < Calendrier::kPasRetour - 1; ++i) {
    const QPoint suivant = Calendrier::PasRetour(p, origine);
    EXPECT_LE((suivant - origine).manhattanLength(), (p - origine).manhattanLength());
    p = suivant;
  }
  EXPECT_LT((p - origine).manhattanLength(), 200);

  // Box 0 dropped over box 1 (same column) and under box 2, which covers
  // its top; box 3 in another column stays.
  QList<QRect> boites{QRect(3030, 2000, 1440, 600), QRect(3030, 2300, 1440, 600), QRect(3030, 1700, 1440, 600), QRect(4530, 2100, 1440, 600)};
  // The list is changed in place and the index names the dropped box, which keeps its position
  // while the others give way.
  Calendrier::DecalerVoisins(boites, 0);
  EXPECT_EQ(boites[0].top(), 2000);
  EXPECT_EQ(boites[1].top(), 2600);
  // Boxes 1 and 2 both land at 2000 + 600 = 2600, just under the dropped box. They are not stacked
  // below each other, and a box that started above is also sent below.
  EXPECT_EQ(boites[2].top(), 2600);
  EXPECT_EQ(boites[3].top(), 2100);
}

// These rules work on the box's text alone, so the separator " - ", the done mark and the
// recurrence wording act as data here. Changing one of those texts where it is written changes
// what can be dragged, opened or marked.
TEST(CadresEvenements, DeplacableDetailMenuEtTextes) {
  EXPECT_TRUE(Calendrier::EstDeplacable(QStringLiteral("Rendez-vous chez Dupont"), Vue::Semaine));
  EXPECT_TRUE(Calendrier::EstDeplacable(QStringLiteral("Rendez-vous chez Dupont"), Vue::Mois));
  // The same text that may be dragged in the week and month views is fixed in the planning view.
  EXPECT_FALSE(Calendrier::EstDeplacable(QStringLiteral("Rendez-vous chez Dupont"), Vue::Planning));
  EXPECT_FALSE(Calendrier::EstDeplacable(QStringLiteral("Appeler\r\nTâche exécutée le 01/03/2026 par anne"), Vue::Semaine));
  EXPECT_FALSE(Calendrier::EstDeplacable(QStringLiteral("Réunion\r\nEvènement récurrent"), Vue::Semaine));
  // Case counts.
  EXPECT_TRUE(Calendrier::EstDeplacable(QStringLiteral("tâche exécutée hier"), Vue::Semaine));

  struct Cas {
    const char* texte;
    bool consulter;
  };
  // The company can be opened when at least three characters stand before " - ": "ABC" passes,
  // "AB" does not, and neither does a text without a separator or one that starts with it.
  const Cas cas[] = {{"ACME - Réunion\nle texte", true}, {"Le texte seul", false}, {" - Réunion", false},
                     {"AB - Réunion", false},            {"ABC - Réunion", true}};
  for (const Cas& c : cas) EXPECT_EQ(Calendrier::EtatDuMenu(QString::fromUtf8(c.texte), QString()).consulterSociete, c.consulter) << c.texte;
  // The stored text decides, however long the box's is.
  const QString longue = QString(150, u'x') + QStringLiteral("\r\nTâche exécutée le 01/03/2026 par anne");
  EXPECT_FALSE(Calendrier::EtatDuMenu(QStringLiteral("ACME - Divers\nxxx"), longue).marquerRealise);
  EXPECT_TRUE(Calendrier::EtatDuMenu(QStringLiteral("ACME - Divers\nTâche exécutée"), QStringLiteral("à faire")).marquerRealise);

  // The cut is made at the dash, so the blank before it stays in the name: "ACME ", not "ACME".
  // Callers that compare or search with this value must allow for that blank.
  EXPECT_EQ(Calendrier::SocieteDuCadre(QStringLiteral("ACME - Rendez-vous")), QStringLiteral("ACME "));
  EXPECT_EQ(Calendrier::SocieteDuCadre(QStringLiteral("Rendez-vous")), QString());
  const Calendrier::TextesDetail d = Calendrier::TextesDuDetail(QStringLiteral("L'Épicerie - Réunion\nBilan d'étape"));
  EXPECT_EQ(d.titre, QStringLiteral("L'Épicerie "));
  EXPECT_EQ(d.corps, QStringLiteral("Réunion\nBilan d'étape"));
  // Without a separator the whole text becomes the body and the title falls back to a wording of
  // its own. The test asks just that it is not empty, so the wording may change.
  const Calendrier::TextesDetail seul = Calendrier::TextesDuDetail(QStringLiteral("Appeler le fournisseur"));
  EXPECT_EQ(seul.corps, QStringLiteral("Appeler le fournisseur"));
  EXPECT_FALSE(seul.titre.isEmpty());
  EXPECT_EQ(Calendrier::GaucheDuDetail(9000, 1980, 14880), 9000);
  // The detail would end at 13500 + 1980 = 15480, past the width of 14880, so it is moved left to
  // 12900. At 9000 it ends at 10980 and stays.
  EXPECT_EQ(Calendrier::GaucheDuDetail(13500, 1980, 14880), 14880 - 1980);

  EXPECT_EQ(Calendrier::TexteNouvelleAction(QStringLiteral("11/03/2026 08:00")), QStringLiteral("Le 11/03/2026 à 08H00, "));
  EXPECT_EQ(Calendrier::TexteNouvelleAction(QStringLiteral("12/03/2026")), QStringLiteral("Le 12/03/2026, "));
  // An empty date is not refused: the opening text keeps its frame, with nothing between "Le" and
  // the comma.
  EXPECT_EQ(Calendrier::TexteNouvelleAction(QString()), QStringLiteral("Le , "));

  EXPECT_TRUE(Calendrier::ReveilleRecurrents(QStringLiteral("Réunion chaque lundi")));
  // The search for the recurrence words depends on case, so a text in capitals does not wake the
  // recurring events.
  EXPECT_FALSE(Calendrier::ReveilleRecurrents(QStringLiteral("Réunion CHAQUE LUNDI")));
  EXPECT_TRUE(Calendrier::ReveilleRecurrents(QStringLiteral("Appel tous les jeudis")));
}

class ReplanificationTest : public JournalTest {
 protected:
  ReplanificationTest() : JournalTest(QStringLiteral("martin")) {}
  QStringList Ligne(qint64 num) {
    // The three columns are joined so that one comparison covers the row. Without coalesce a NULL
    // Detail would make the whole concatenation NULL and hide the date and the stamp as well.
    return Lignes(QStringLiteral("SELECT DateEvenement || '|' || DtMAJ || '|' || coalesce(Detail, '<nul>') FROM Evenements WHERE Num = %1").arg(num));
  }
};

// A move writes the new date and the update stamp and puts a note before the text, but just once.
// Both moves expect the same stamp of 10:07:23, so the test needs the journal's clock to stand
// still.
TEST_F(ReplanificationTest, LaNoteUneSeuleFois) {
  const qint64 num = AjouterLigne(1, QStringLiteral("2026-12-17 09:30:00"), QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("anne"),
                                  QStringLiteral("Rendez-vous chez l'Épicier"));
  ASSERT_TRUE(Calendrier::Replanifier(*base, num, QDateTime(QDate(2026, 12, 18), QTime(10, 15)), QStringLiteral("martin")));
  EXPECT_EQ(Ligne(num), QStringList{QStringLiteral("2026-12-18 10:15:00|2026-12-17 10:07:23|Planification modifiée par martin\r\nRendez-vous chez l'Épicier")});
  // The second move comes from another user, whose name holds an apostrophe. The date changes,
  // while the note keeps naming martin, who moved the event first.
  ASSERT_TRUE(Calendrier::Replanifier(*base, num, QDateTime(QDate(2026, 12, 19), QTime(0, 0)), QStringLiteral("o'brien")));
  EXPECT_EQ(Ligne(num), QStringList{QStringLiteral("2026-12-19 00:00:00|2026-12-17 10:07:23|Planification modifiée par martin\r\nRendez-vous chez l'Épicier")});
  // A NULL text and a gone row.
  const qint64 vide = AjouterLigne(1, QStringLiteral("2026-12-17 09:30:00"), QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("anne"), QString());
  // The UPDATE makes sure that the column is really NULL, whatever AjouterLigne stores for a null
  // QString.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Evenements SET Detail = NULL WHERE Num = ?"), {vide}));
  ASSERT_TRUE(Calendrier::Replanifier(*base, vide, QDateTime(QDate(2026, 12, 18), QTime(8, 0)), QStringLiteral("martin")));
  // A NULL text counts as empty: the note and its line break are stored alone. Joining the note to
  // NULL in SQL would have given NULL and lost the note.
  EXPECT_EQ(Ligne(vide), QStringList{QStringLiteral("2026-12-18 08:00:00|2026-12-17 10:07:23|Planification modifiée par martin\r\n")});
  EXPECT_FALSE(Calendrier::Replanifier(*base, 9999, QDateTime(QDate(2026, 12, 18), QTime(8, 0)), QStringLiteral("martin")));
  const auto deplace = Calendrier::LireEvenementDeplace(*base, num);
  ASSERT_TRUE(deplace);
  // The event still belongs to anne after moves by martin and o'brien: re-planning does not change
  // the owner.
  EXPECT_EQ(deplace->utilisateur, QStringLiteral("anne"));
  EXPECT_EQ(deplace->numSoc.toInt(), 1);
  EXPECT_FALSE(Calendrier::LireEvenementDeplace(*base, 9999));
}

TEST_F(ReplanificationTest, LaBoiteRafraichieEtSaSemaine) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie) VALUES (1, 'ACME', ''), (2, 'Fermée', 'DELETED')")));
  const QString creation = QStringLiteral("2026-12-01 09:00:00");
  const qint64 tot = AjouterLigne(1, QStringLiteral("2026-12-16 07:00:00"), creation, QStringLiteral("martin"), QStringLiteral("Appeler M. Dupont pendant 1 heure"));
  const qint64 lundi = AjouterLigne(1, QStringLiteral("2026-12-21 00:00:00"), creation, QStringLiteral("martin"), QStringLiteral("Appeler"));
  const qint64 autre = AjouterLigne(1, QStringLiteral("2026-12-16 10:00:00"), creation, QStringLiteral("anne"), QStringLiteral("Appeler"));
  const qint64 tous = AjouterLigne(-1, QStringLiteral("2026-12-16 10:00:00"), creation, QStringLiteral("Tous"), QStringLiteral("Réunion d'équipe"));
  const qint64 fermee = AjouterLigne(2, QStringLiteral("2026-12-16 10:00:00"), creation, QStringLiteral("martin"), QStringLiteral("Appeler"));
  const QDate debut(2026, 12, 14), fin(2026, 12, 21);
  // The week is half open, from Monday 14 up to but not including Monday 21 December. Fixing the
  // user and the two dates here leaves the event as the sole difference between the calls.
  const auto lire = [&](qint64 num) { return Calendrier::LireEvenementSemaine(*base, num, QStringLiteral("martin"), debut, fin); };
  // Next Monday at 00:00 is next week's.
  EXPECT_FALSE(lire(lundi));
  EXPECT_FALSE(lire(autre));
  // An event of "Tous" is read for martin too, whereas anne's own event at the same hour is not.
  ASSERT_TRUE(lire(tous));

  Calendrier::GeometrieSemaine grille;
  for (int d = 0; d < 7; ++d) grille.colonnes[d] = QRect(3000 + d * 1500, 1000, 1500, 4400);
  const auto ligneTot = lire(tot);
  ASSERT_TRUE(ligneTot);
  const auto boite = Calendrier::BoiteRafraichie(*ligneTot, grille, QDate(2026, 12, 17));
  ASSERT_TRUE(boite);
  EXPECT_EQ(boite->data, tot);
  // Wednesday's column starts at 6000, plus the margin of 30. 07:00 is one hour before 08:00, so
  // the top is 400 twips above the grid and is not clamped. The height uses another scale: four
  // quarters of 4400 / 42 plus 15 make about 434.
  EXPECT_EQ(boite->geometrie, QRect(3000 + 2 * 1500 + 30, 1000 - 400 + 30, 1440, qRound(60 / 15.0 * 4400 / 42 + 15)));
  EXPECT_EQ(boite->texte, QStringLiteral("ACME - Contact téléphonique\r\nAppeler M. Dupont pendant 1 heure"));
  // The full drawing's light colour for a past day.
  EXPECT_EQ(boite->couleur, QStringLiteral("b"));
  const auto reunion = Calendrier::BoiteRafraichie(*lire(tous), grille, QDate(2026, 12, 17));
  ASSERT_TRUE(reunion);
  // The event has company number -1, and its box shows the bare text, without the company and
  // nature line that the ACME box carries.
  EXPECT_EQ(reunion->texte, QStringLiteral("Réunion d'équipe"));
  // The row of the closed company is still read by LireEvenementSemaine; it is BoiteRafraichie
  // that gives no box for the category DELETED.
  EXPECT_FALSE(Calendrier::BoiteRafraichie(*lire(fermee), grille, QDate(2026, 12, 17)));

  Calendrier::LigneEvenement nulle = *ligneTot;
  // Zero minutes would give a height of 0 + 15 twips; the box is raised to 300.
  nulle.detail = QStringLiteral("Note pendant 0 minutes");
  const auto minimale = Calendrier::BoiteRafraichie(nulle, grille, QDate(2026, 12, 17));
  ASSERT_TRUE(minimale);
  EXPECT_EQ(minimale->geometrie.height(), 300);

  const Calendrier::DetailEvenement d = Calendrier::LireDetailEvenement(*base, tous);
  EXPECT_TRUE(d.trouve);
  EXPECT_EQ(d.numSoc.toInt(), -1);
  // Here a missing row is told by the trouve flag of the returned structure, not by an empty
  // optional as in LireEvenementSemaine.
  EXPECT_FALSE(Calendrier::LireDetailEvenement(*base, 9999).trouve);
}

}  // namespace
