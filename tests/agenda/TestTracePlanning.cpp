// The planning chart on a real journal: its first day and strip, the two
// selections, the filters (task boxes, privacy, processes, deleted
// companies, undated tasks), the bars' length, clipping and stacking, the
// colours, the cap at 200 bars and the print records.

#include "JournalTest.h"
#include "agenda/TracePlanning.h"
#include "core/Horloge.h"
#include "events/ConventionsEvenements.h"

#include <gtest/gtest.h>

using namespace Calendrier;

namespace {

// Fixture for the planning chart. Here the rows go through the database: Evt inserts them, then
// Tracer runs the selection and draws the result with the current request and grid. A test can
// therefore change the journal, the filter or the clock and call Tracer again to see the effect.
class TracePlanningTest : public JournalTest {
 protected:
  TracePlanningTest() : JournalTest(QStringLiteral("martin")) {}

  void SetUp() override {
    JournalTest::SetUp();
    // The chart takes today from the clock, so it is fixed before anything is drawn; the place of
    // the today mark would otherwise depend on the day the tests run.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    demande.consultee = QDate(2026, 3, 11);
    demande.utilisateurAffiche = QStringLiteral("martin");
    demande.login = QStringLiteral("martin");
    // The days start to the right of the company list, so the first bar position is 2700 + 2375 -
    // 15 = 5060. Bars are cut or hidden from gaucheImage2 on, which this default places near the
    // frame's right edge.
    grille.cadre = QRect(2700, 650, 12200, 8800);
    grille.largeurListe = 2375;
    grille.gaucheImage2 = 14880;
    // One company per case: a plain name, a prefix to drop, an apostrophe and a semicolon, a
    // deleted category and a missing name. Numbers such as 7, 8 or 99 are left without a row on
    // purpose, for events whose company cannot be found.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Categorie) VALUES (1, 'ACME', 'Clients'), (2, 'PARTICULIER Dupré', 'Prospects'), "
        "(3, 'L''Été; Doré', 'Clients'), (4, 'Effacée', 'DELETED'), (5, NULL, 'Clients')")));
  }

  // Returns the number of the new row, which the chart later carries in the box's data. The
  // default creation date must differ from the event's date, because a row with equal dates is a
  // history entry and is not selected.
  qint64 Evt(qint64 numSoc, const QString& date, const QString& detail, const QString& utilisateur = QStringLiteral("martin"),
             const QString& creation = QStringLiteral("2026-02-01 09:00:00")) {
    return AjouterLigne(numSoc, date, creation, utilisateur, detail);
  }
  // Reads the journal again at each call, so rows added or deleted since the last one are taken
  // into account. An interrupted read is reported here, before a missing bar could be blamed on
  // the drawing.
  TracePlanning Tracer() {
    const Selection selection = SelectionPlanning(*base, demande);
    EXPECT_FALSE(selection.interrompue);
    return TracerPlanning(selection.lignes, demande, grille, Horloge::Aujourdhui());
  }
  // Left edge of a bar starting on day o of the strip.
  int Gauche(int o) const { return o * 315 + 2375 + 2700 - 15; }

  DemandePlanning demande;
  GeometriePlanning grille;
};

TEST_F(TracePlanningTest, LePremierJourEtLaBande) {
  struct Cas {
    QDate consultee;
    QDate debut;
    int cellules;
  };
  // The chart opens on the Sunday of the week before, so the step back grows from 7 days for a
  // Sunday to 8 for a Monday and 13 for a Saturday. The strip ends 56 days after the consulted
  // day, both ends included: for a Wednesday, 10 + 56 + 1 = 67 cells.
  const Cas cas[] = {
      {QDate(2026, 3, 15), QDate(2026, 3, 8), 64},   // Sunday: 7 days earlier
      {QDate(2026, 3, 14), QDate(2026, 3, 1), 70},   // Saturday: 13 days earlier
      {QDate(2026, 3, 11), QDate(2026, 3, 1), 67},   // Wednesday
      {QDate(2026, 3, 9), QDate(2026, 3, 1), 65},    // Monday
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(DebutPlanning(c.consultee), c.debut) << c.consultee.toString().toStdString();
    // Qt numbers Sunday as 7.
    EXPECT_EQ(DebutPlanning(c.consultee).dayOfWeek(), 7);
    const QString bande = BandeJours(c.consultee);
    // Each day takes exactly three characters, padded on the left, so a cell can be found by its
    // position alone.
    EXPECT_EQ(bande.size(), c.cellules * 3) << c.consultee.toString().toStdString();
    EXPECT_EQ(bande.left(3).trimmed().toInt(), c.debut.day());
    EXPECT_EQ(bande.right(3).trimmed().toInt(), c.consultee.addDays(56).day());
  }
  EXPECT_TRUE(BandeJours(QDate(2026, 3, 11)).startsWith(QStringLiteral("  1  2  3")));
  // The legend covers 31 days from the first one, less than the strip, which continues to the 56th
  // day after the consulted one.
  EXPECT_EQ(LegendePlanning(QDate(2026, 3, 1)), QStringLiteral("Du 01 mars au 01 avr. 2026"));
  const TracePlanning trace = Tracer();
  // The journal is empty at this point: the legend and today's mark do not need any event.
  EXPECT_EQ(trace.legende, QStringLiteral("Du 01 mars au 01 avr. 2026"));
  // Today, the 11th, is the strip's eleventh day.
  EXPECT_EQ(trace.gaucheAujourdhui, 10 * 315 + 2375);
}

TEST_F(TracePlanningTest, LaLongueurDesBarres) {
  struct Cas {
    const char* nom;
    QString date;
    QString texte;
    int colonne;  // -1: no bar
    int jours;
  };
  // Column 0 is 1 March. An event of 26 February loses the three days before it: 5 days leave 2,
  // exactly 3 days still show 1, and 2 days show nothing. Half days go to the even number, so 1.5
  // and 2.5 both give 2 while 3.5 gives 4.
  const Cas cas[] = {
      {"3 jours avant, 5 jours", QStringLiteral("2026-02-26 09:00:00"), QStringLiteral("Salon pendant 5 jours"), 0, 2},
      {"3 jours avant, 3 jours", QStringLiteral("2026-02-26 09:00:00"), QStringLiteral("Salon pendant 3 jours"), 0, 1},
      {"3 jours avant, 2 jours", QStringLiteral("2026-02-26 09:00:00"), QStringLiteral("Salon pendant 2 jours"), -1, 0},
      {"un appel", QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Appeler M. Durand"), 11, 1},
      {"aucune durée", QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Divers"), 11, 1},
      {"1,5 jour", QStringLiteral("2026-03-05 09:00:00"), QStringLiteral("Salon pendant 2160 minutes"), 4, 2},
      {"2,5 jours", QStringLiteral("2026-03-05 09:00:00"), QStringLiteral("Salon pendant 3600 minutes"), 4, 2},
      {"3,5 jours", QStringLiteral("2026-03-05 09:00:00"), QStringLiteral("Salon pendant 5040 minutes"), 4, 4},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    // The user Planning is needed here: its events are read even when they start before the first
    // day, whereas those of the shown user are not.
    Evt(1, c.date, c.texte, QStringLiteral("Planning"));
    const TracePlanning trace = Tracer();
    ASSERT_EQ(trace.lignes.size(), 1) << c.nom;  // the row is opened in any case
    EXPECT_EQ(trace.lignes.at(0).texte, QStringLiteral("ACME")) << c.nom;
    if (c.colonne < 0) {
      EXPECT_TRUE(trace.barres.isEmpty()) << c.nom;
      continue;
    }
    ASSERT_EQ(trace.barres.size(), 1) << c.nom;
    const QRect& g = trace.barres.at(0).boite.geometrie;
    EXPECT_EQ(g.left(), Gauche(c.colonne)) << c.nom;
    // The extra 15 makes a bar reach slightly into the next day: two days give 2 * 315 + 15 = 645.
    EXPECT_EQ(g.width(), c.jours * 315 + 15) << c.nom;
    // The first company's row is row 1, one row height of 225 below the frame's top, and the bar
    // lies 90 further down.
    EXPECT_EQ(g.top(), 650 + 225 + 90) << c.nom;
    EXPECT_EQ(g.height(), 240) << c.nom;
    EXPECT_TRUE(trace.barres.at(0).visible) << c.nom;
  }
  EXPECT_EQ(JoursDeDuree(std::nullopt), 1491308);  // a length beyond minutes: the longest
}

TEST_F(TracePlanningTest, LEnregistrementDImpressionGardeLaDureeEntiere) {
  Evt(2, QStringLiteral("2026-02-26 09:00:00"), QStringLiteral("Salon pendant 5 jours"), QStringLiteral("Planning"));
  Evt(3, QStringLiteral("2026-03-12 00:00:00"), QStringLiteral("Appeler M. Durand"));
  Evt(99, QStringLiteral("2026-03-13 14:00:00"), QStringLiteral("Réunion"));
  const TracePlanning trace = Tracer();
  ASSERT_EQ(trace.barres.size(), 3);
  // The bar is cut at the first day; its record keeps the event's own span.
  EXPECT_EQ(trace.barres.at(0).boite.geometrie.width(), 2 * 315 + 15);
  // A record holds the name, the start, the end and the number of days. The end is the start plus
  // the full length, 26 February + 5 days = 3 March, even though the bar shows two days.
  EXPECT_EQ(trace.textesLignes.at(0), QStringLiteral("Dupré;26/02/2026 09:00:00;03/03/2026 09:00:00;5"));
  // An event at midnight is written without its time, at both ends. The semicolon in the company's
  // name becomes a comma, as it would otherwise add a fifth field to the record.
  EXPECT_EQ(trace.textesLignes.at(1), QStringLiteral("L'Été, Doré;12/03/2026;13/03/2026;1"));
  // Company 99 is not in the table, so a fixed label replaces its name.
  EXPECT_EQ(trace.textesLignes.at(2), QStringLiteral("Indéterminé;13/03/2026 14:00:00;14/03/2026 14:00:00;1"));
  EXPECT_TRUE(trace.textesLignes.at(3).isEmpty());
  // The list has 200 places whatever the number of bars, and the places without a bar stay empty.
  // A reader must test for an empty text and not rely on the size.
  EXPECT_EQ(trace.textesLignes.size(), 200);
}

TEST_F(TracePlanningTest, LesLignesDesSocietesEtLEmpilement) {
  // Covers 5 to 7 March, so the appointment of the 6th cannot share its row and opens a second one
  // for the same company.
  const qint64 a1 = Evt(1, QStringLiteral("2026-03-05 09:00:00"), QStringLiteral("Salon pendant 3 jours"));
  const qint64 a2 = Evt(1, QStringLiteral("2026-03-06 09:00:00"), QStringLiteral("Rendez-vous chez ACME"));  // overlaps a1
  const qint64 a3 = Evt(1, QStringLiteral("2026-03-20 09:00:00"), QStringLiteral("Appeler"));          // after both
  Evt(2, QStringLiteral("2026-03-09 09:00:00"), QStringLiteral("Appeler"));
  Evt(2, QStringLiteral("2026-03-16 09:00:00"), QStringLiteral("Appeler"));  // shares the row
  Evt(7, QStringLiteral("2026-03-09 09:00:00"), QStringLiteral("Appeler"));  // no company row
  Evt(8, QStringLiteral("2026-03-10 09:00:00"), QStringLiteral("Appeler"));  // no company row either
  Evt(5, QStringLiteral("2026-03-10 09:00:00"), QStringLiteral("Appeler"));  // a company without a name
  const TracePlanning trace = Tracer();
  QStringList lignes;
  for (const LignePlanning& l : trace.lignes) lignes << l.texte + u'/' + QString::number(l.numSoc);
  // Rows follow the company number, and a second row repeats the name. Companies 7 and 8 share the
  // same label yet keep separate rows, so grouping goes by number and not by text. Company 5
  // exists without a name and gets an empty label instead.
  EXPECT_EQ(lignes, (QStringList{QStringLiteral("ACME/1"), QStringLiteral("ACME/1"), QStringLiteral("Dupré/2"), QStringLiteral("/5"),
                                 QStringLiteral("Indéterminé/7"), QStringLiteral("Indéterminé/8")}));
  ASSERT_EQ(trace.barres.size(), 8);
  QList<int> rangs;
  // Inverts the top position to find the row, counted from 1. A bar at 965 gives (965 - 650 - 90)
  // / 225 = 1.
  for (const BarrePlanning& b : trace.barres) rangs << (b.boite.geometrie.top() - 650 - 90) / 225;
  // The third bar, on 20 March, is in row 2 although row 1 is free by then: a bar is tried on the
  // company's latest row, not on the earlier ones. Company 2's bars do not overlap and share row
  // 3.
  EXPECT_EQ(rangs, (QList<int>{1, 2, 2, 3, 3, 4, 5, 6}));
  EXPECT_EQ(trace.barres.at(0).boite.data, a1);
  EXPECT_EQ(trace.barres.at(1).boite.data, a2);
  EXPECT_EQ(trace.barres.at(2).boite.data, a3);
}

TEST_F(TracePlanningTest, LaCoupureAImage2) {
  // Brings the limit back to the left edge of day 20, that is 21 March, so that the events below
  // fall before it, on it and after it.
  grille.gaucheImage2 = Gauche(20);
  Evt(1, QStringLiteral("2026-03-19 09:00:00"), QStringLiteral("Salon pendant 3 jours"));  // day 18 to 21: cut
  Evt(2, QStringLiteral("2026-03-21 09:00:00"), QStringLiteral("Appeler"));                // day 20: at the edge
  Evt(3, QStringLiteral("2026-03-25 09:00:00"), QStringLiteral("Appeler"));                // beyond
  Evt(4, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Appeler"));                // deleted company
  const TracePlanning trace = Tracer();
  ASSERT_EQ(trace.barres.size(), 3);
  // Three days from day 18 would need 3 * 315 + 15 = 960. The bar is stopped at the limit and
  // keeps 2 * 315 = 630.
  EXPECT_EQ(trace.barres.at(0).boite.geometrie.width(), Gauche(20) - Gauche(18));
  EXPECT_TRUE(trace.barres.at(0).visible);
  // A bar that starts on the limit is not shortened to nothing: it keeps its one-day width of 330
  // and is marked invisible. Hidden bars stay in the list, so code that walks it must look at
  // visible.
  EXPECT_EQ(trace.barres.at(1).boite.geometrie.width(), 330);
  EXPECT_FALSE(trace.barres.at(1).visible);
  EXPECT_FALSE(trace.barres.at(2).visible);
}

TEST_F(TracePlanningTest, LeTexteEtLaCouleurDesBarres) {
  struct Cas {
    QString texte;
    QString barre;
    QString couleur;
  };
  // A first line announcing who wrote is dropped before the text is shown, and at most two of the
  // lines that follow are kept, so merci disappears. Text that fits no coloured type, such as
  // Lire, gets an empty colour.
  const Cas cas[] = {
      {QStringLiteral("Appeler M. Durand"), QStringLiteral("Appeler M. Durand"), QStringLiteral("B")},
      {QStringLiteral("Envoyer le devis"), QStringLiteral("Envoyer le devis"), QStringLiteral("B")},
      {QStringLiteral("Relancer la facture"), QStringLiteral("Relancer la facture"), QStringLiteral("R")},
      {QStringLiteral("Congés pendant 3 jours"), QStringLiteral("Congés pendant 3 jours"), QStringLiteral("J")},
      {QStringLiteral("Réunion d'équipe"), QStringLiteral("Réunion d'équipe"), QStringLiteral("V")},
      {QStringLiteral("Lire"), QStringLiteral("Lire"), QString()},
      {QStringLiteral("Anne vous écrit :\r\nRappeler O'Brien\r\navant midi\r\nmerci"), QStringLiteral("Rappeler O'Brien\r\navant midi"),
       QStringLiteral("B")},
      {QStringLiteral("Anne vous écrit :\r\nLire"), QStringLiteral("Lire"), QString()},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    Evt(1, QStringLiteral("2026-03-12 09:00:00"), c.texte);
    const TracePlanning trace = Tracer();
    ASSERT_EQ(trace.barres.size(), 1) << c.texte.toStdString();
    EXPECT_EQ(trace.barres.at(0).boite.texte, c.barre) << c.texte.toStdString();
    EXPECT_EQ(trace.barres.at(0).boite.couleur, c.couleur) << c.texte.toStdString();
  }
  // A one-day bar followed by another gets an empty first line.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
  Evt(1, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Appeler"));
  Evt(2, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Salon pendant 3 jours"));
  Evt(3, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Appeler"));
  const TracePlanning trace = Tracer();
  ASSERT_EQ(trace.barres.size(), 3);
  // The three bars are in company order. The first lasts one day and another follows it, hence the
  // empty line; the second lasts three days and the third has nothing after it, so both keep their
  // text unchanged.
  EXPECT_EQ(trace.barres.at(0).boite.texte, QStringLiteral("\r\nAppeler"));
  EXPECT_EQ(trace.barres.at(1).boite.texte, QStringLiteral("Salon pendant 3 jours"));
  EXPECT_EQ(trace.barres.at(2).boite.texte, QStringLiteral("Appeler"));
}

TEST_F(TracePlanningTest, LesFiltres) {
  struct Cas {
    const char* nom;
    QString utilisateur;
    QString texte;
    QString date;
    std::array<bool, 6> coches;
    bool tracee;
  };
  const std::array<bool, 6> normal{true, true, false, false, false, false};
  const std::array<bool, 6> aucuneTache{false, false, false, false, false, false};
  const std::array<bool, 6> faites{true, false, false, false, false, false};
  // The sixth box switches the chart to process entries: the user's ordinary tasks then disappear.
  // It has an effect only together with the second box, as the next set shows.
  const std::array<bool, 6> processus{true, true, false, false, false, true};
  const std::array<bool, 6> processusSansAFaire{true, false, false, false, false, true};
  const QString jour = QStringLiteral("2026-03-12 09:00:00");
  const QString avant = QStringLiteral("2026-02-20 09:00:00");
  // Has both marks that the process view looks for: the trigger, without which an entry is
  // dropped, and a length. Dated 20 February, its 15 days lead to 7 March, past the first day, so
  // it is still drawn.
  const QString log = QStringLiteral("Processus automatique (PRC12) Déclencheur : catégorie changée\r\nDurée : 15 jours");
  // The rows of the user Planning ignore the task boxes and may carry a process tag, but not be
  // private. For the shown user it is the reverse: the task boxes apply, a tagged task is hidden
  // and a private one is visible to its owner.
  const Cas cas[] = {
      {"tâche à faire", QStringLiteral("martin"), QStringLiteral("Appeler"), jour, normal, true},
      {"tâche faite", QStringLiteral("martin"), QStringLiteral("Appeler\r\nTâche exécutée le 12/03"), jour, normal, true},
      {"sans les cases, à faire", QStringLiteral("martin"), QStringLiteral("Appeler"), jour, aucuneTache, false},
      {"sans les cases, faite", QStringLiteral("martin"), QStringLiteral("Appeler Tâche exécutée"), jour, aucuneTache, false},
      {"sans les cases, Planning", QStringLiteral("Planning"), QStringLiteral("Appeler"), jour, aucuneTache, true},
      {"faites seulement, à faire", QStringLiteral("martin"), QStringLiteral("Appeler"), jour, faites, false},
      {"faites seulement, faite", QStringLiteral("martin"), QStringLiteral("Tâche exécutée"), jour, faites, true},
      {"privé de l'utilisateur", QStringLiteral("martin"), QStringLiteral("Evènement privé : dentiste"), jour, normal, true},
      {"Planning privé", QStringLiteral("Planning"), QStringLiteral("Evènement privé : dentiste"), jour, normal, false},
      {"tâche d'un processus", QStringLiteral("martin"), QStringLiteral("Appeler (PRC12) (TRC3)"), jour, normal, false},
      {"Planning d'un processus", QStringLiteral("Planning"), QStringLiteral("Appeler (PRC12)"), jour, normal, true},
      {"processus, un journal", QStringLiteral("Systeme"), log, jour, processus, true},
      {"processus, journal avant le début", QStringLiteral("Systeme"), log, avant, processus, true},
      {"processus, sans Déclencheur", QStringLiteral("Systeme"), QStringLiteral("Processus automatique (PRC12)"), jour, processus, false},
      {"processus, avant le début sans Durée", QStringLiteral("Planning"), QStringLiteral("Déclencheur : mail"), avant, processus, false},
      {"processus sans Tâches à faire", QStringLiteral("Systeme"), log, jour, processusSansAFaire, false},
      {"processus, tâche de l'utilisateur", QStringLiteral("martin"), QStringLiteral("Appeler"), jour, processus, false},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    Evt(1, c.date, c.texte, c.utilisateur);
    // The request outlives each turn of the loop, so every case sets all six boxes and inherits
    // nothing from the case before.
    demande.filtre.coches = c.coches;
    const TracePlanning trace = Tracer();
    EXPECT_EQ(trace.barres.size(), c.tracee ? 1 : 0) << c.nom;
    // A filtered event does not open a company row either, unlike an event that passes the filters
    // but ends before the first day, which leaves its row without a bar.
    EXPECT_EQ(trace.lignes.size(), c.tracee ? 1 : 0) << c.nom;
  }
}

TEST_F(TracePlanningTest, LePriveDUnAutreNeSeVoitPasDansSonPlanning) {
  // The login remains martin while anne's chart is shown. Privacy depends on that difference: her
  // private event is hidden from him, and her ordinary one still appears.
  demande.utilisateurAffiche = QStringLiteral("anne");
  Evt(1, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Evènement privé : dentiste"), QStringLiteral("anne"));
  Evt(1, QStringLiteral("2026-03-13 09:00:00"), QStringLiteral("Appeler"), QStringLiteral("anne"));
  const TracePlanning trace = Tracer();
  ASSERT_EQ(trace.barres.size(), 1);
  EXPECT_EQ(trace.barres.at(0).boite.texte, QStringLiteral("Appeler"));
}

TEST_F(TracePlanningTest, LesSelections) {
  Evt(1, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Appeler"));                      // in
  Evt(1, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Appeler"), QStringLiteral("anne"));  // another user
  Evt(1, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Appel reçu"), QStringLiteral("martin"),
      QStringLiteral("2026-03-12 09:00:00"));                                                   // history entry
  Evt(1, QStringLiteral("2026-02-27 09:00:00"), QStringLiteral("Appeler"));                      // the user's, before the first day
  Evt(2, QStringLiteral("2026-02-27 09:00:00"), QStringLiteral("Salon"), QStringLiteral("Planning"));  // Planning before the first day
  Evt(2, QStringLiteral("2026-02-05 09:00:00"), QStringLiteral("Salon"), QStringLiteral("Planning"));  // before D - 31
  const qint64 sansCreation = Evt(3, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Appeler"));
  // A missing creation date must not turn the row into a history entry. The row is expected in
  // both selections below.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Evenements SET DateCreationEvt = NULL WHERE Num = ?"), {sansCreation}));
  Evt(3, QStringLiteral("2026-03-12 10:00:00"), QStringLiteral("Processus automatique (PRC4) Déclencheur : mail reçu"), QStringLiteral("Systeme"));
  Selection selection = SelectionPlanning(*base, demande);
  QStringList lues;
  for (const LigneEvenement& l : selection.lignes) lues << QString::number(l.numSoc.toLongLong()) + u' ' + l.date.toString(QStringLiteral("dd/MM")) + u' ' + l.utilisateur;
  // The order is company, then date. Planning's entries are accepted up to 31 days before the
  // consulted day, 11 March, so from 8 February: the one of the 27th is read and the one of the
  // 5th is not.
  EXPECT_EQ(lues, (QStringList{QStringLiteral("1 12/03 martin"), QStringLiteral("2 27/02 Planning"), QStringLiteral("3 12/03 martin")}));

  // The process box widens the selection: it removes that limit for Planning, which brings in 5
  // February, and adds the rows of Systeme.
  demande.filtre.coches[5] = true;
  selection = SelectionPlanning(*base, demande);
  lues.clear();
  for (const LigneEvenement& l : selection.lignes) lues << QString::number(l.numSoc.toLongLong()) + u' ' + l.date.toString(QStringLiteral("dd/MM")) + u' ' + l.utilisateur;
  EXPECT_EQ(lues, (QStringList{QStringLiteral("1 12/03 martin"), QStringLiteral("2 05/02 Planning"), QStringLiteral("2 27/02 Planning"),
                               QStringLiteral("3 12/03 martin"), QStringLiteral("3 12/03 Systeme")}));
  const TracePlanning trace = TracerPlanning(selection.lignes, demande, grille, Horloge::Aujourdhui());
  // Five rows were read but one is drawn, because the chart then requires the trigger mention. The
  // selection is deliberately wider than the chart, and its size says nothing about the number of
  // bars.
  ASSERT_EQ(trace.barres.size(), 1);
  EXPECT_TRUE(trace.barres.at(0).boite.texte.contains(QStringLiteral("Déclencheur")));
}

// An undated task lies on 01/01/2030 whatever the day; a task dated in 2030
// or later is charted like any other, even before 07/04/2027 made the old
// "1000 days ahead" rule flip.
TEST_F(TracePlanningTest, LaTacheSansDateResteDehorsQuelQueSoitLeJour) {
  // Only the clock changes between the turns; the consulted day and the events stay the same, so a
  // rule that depended on today would give different rows.
  for (const QDate aujourdhui : {QDate(2026, 12, 17), QDate(2027, 4, 8), QDate(2029, 12, 20)}) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    Horloge::Fixer(QDateTime(aujourdhui, QTime(10, 0)));
    // 26 December 2029 is a Wednesday, so the chart opens on the 16th and the first days of
    // January 2030 fall inside it. The two missing events are thus absent by rule and not for lack
    // of room.
    demande.consultee = QDate(2029, 12, 26);
    Evt(1, QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Appeler sans date"));
    Evt(2, QStringLiteral("2030-01-02 09:00:00"), QStringLiteral("Appeler le 2 janvier"));
    // Has a time and belongs to Planning, yet it is left out like the first one: the day alone
    // marks a task as undated.
    Evt(3, QStringLiteral("2030-01-01 09:00:00"), QStringLiteral("Salon"), QStringLiteral("Planning"));
    const TracePlanning trace = Tracer();
    ASSERT_EQ(trace.lignes.size(), 1) << aujourdhui.toString().toStdString();
    EXPECT_EQ(trace.lignes.at(0).numSoc, 2);
  }
}

TEST_F(TracePlanningTest, LePlafondDe200Barres) {
  // Inserts 201 tasks for one company, one more than the cap. The remainder of i by 30 spreads
  // them from 2 to 31 March, all after the first day, so the cap is the sole reason for a missing
  // bar.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 201) "
      "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
      "SELECT 1, datetime('2026-03-02 09:00:00', '+' || (i % 30) || ' days'), '2026-02-01 09:00:00', 'martin', 'Appeler n°' || i FROM n")));
  TracePlanning trace = Tracer();
  EXPECT_TRUE(trace.plafond);
  EXPECT_EQ(trace.barres.size(), 200);
  // The last of the 200 records is filled as well: bars and print records stop at the same number.
  EXPECT_FALSE(trace.textesLignes.at(199).isEmpty());
  // Each of these two statements removes the row with the highest number, which brings the journal
  // from 201 tasks to 199, under the cap.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements WHERE Num = (SELECT max(Num) FROM Evenements)")));
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements WHERE Num = (SELECT max(Num) FROM Evenements)")));
  trace = Tracer();
  EXPECT_FALSE(trace.plafond);
  EXPECT_EQ(trace.barres.size(), 199);
}

}  // namespace
