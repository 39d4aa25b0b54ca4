// The calendar's week and month drawings on a real journal: slots and
// overflow lists of the week, stacking of the month, the type filter,
// recurring events, deleted companies, colours, and the frame's sizing,
// users list and periods.

#include "JournalTest.h"
#include "agenda/CadreCalendrier.h"
#include "agenda/TraceCalendrier.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Calendrier;

namespace {

// Fixture for the calendar drawings. It extends JournalTest, whose database and AjouterLigne serve
// the tests that go through a selection; the others hand TracerSemaine or TracerMois rows built in
// memory by Ligne. Geometry and request are plain fields that a test alters between two drawings,
// and gtest builds a new fixture for each test, so no change leaks into the next one.
class TraceCalendrierTest : public JournalTest {
 protected:
  TraceCalendrierTest() : JournalTest(QStringLiteral("martin")) {}

  void SetUp() override {
    JournalTest::SetUp();
    // Seven columns side by side, 1620 wide, Monday first. Each is 44 rows of 150 high, one row
    // per quarter of an hour from 08:00, so Tuesday's column starts at 3500 + 1620 = 5120.
    for (int d = 0; d < 7; ++d) semaine.colonnes[d] = QRect(3500 + d * 1620, 1300, 1620, 44 * 150);
    semaine.hauteurEcran = 12000;
    mois.origine = QPoint(2700, 950);
    // Six weeks of seven cells: i % 7 is the weekday column and i / 7 the week. Weeks are 1400
    // apart but cells 1200 high. These positions are relative to mois.origine, which the drawing
    // adds.
    for (int i = 0; i < 42; ++i) mois.cellules[i] = QRect(800 + (i % 7) * 1620, 300 + (i / 7) * 1400, 1620, 1200);
    // 17 December 2026 is a Thursday, so the week drawn runs from Monday 14 to Sunday 20. Today is
    // set to the same day, which makes the 16th past and the 18th still to come for the colours.
    demande.consultee = QDate(2026, 12, 17);
    demande.utilisateurAffiche = QStringLiteral("martin");
    demande.login = QStringLiteral("martin");
    demande.aujourdhui = QDate(2026, 12, 17);
  }

  // Builds a row without touching the database. Just the number, the two dates and the detail are
  // set; company and user keep their defaults. The default creation date differs from the event
  // dates used here, as equal dates mark a history entry in the selections.
  static LigneEvenement Ligne(const QString& date, const QString& detail, qint64 num = 1,
                              const QString& creation = QStringLiteral("2026-12-01 09:00:00")) {
    LigneEvenement l;
    l.num = num;
    l.date = QDateTime::fromString(date, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    l.creation = QDateTime::fromString(creation, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    l.detail = detail;
    return l;
  }
  // The first row of the day whose slot holds an entry of that number.
  static int RangDe(const TraceSemaine& t, int jour, int num) {
    // jour counts from 1 for Monday while cases counts from 0. A slot that starts an event holds
    // seven fields split by semicolons, the sixth being its number. A slot merely covered by a
    // longer event holds "o", a single field, so the size test skips it.
    for (int r = 0; r < kLignesSemaine; ++r) {
      const QStringList f = t.cases[jour - 1][r].texte.split(u';');
      if (f.size() == 7 && f.at(5).trimmed().toInt() == num) return r;
    }
    return -1;
  }

  GeometrieSemaine semaine;
  GeometrieMois mois;
  Demande demande;
};

TEST_F(TraceCalendrierTest, LeJourEtLHeureDonnentLaCaseDeLaSemaine) {
  struct Cas {
    const char* heure;
    int rang;
  };
  // The row is the number of minutes after 08:00 divided by 15 and rounded down: 10:10 is 130
  // minutes, hence row 8, and 18:00 is 600 minutes, hence row 40. Midnight is the exception: it
  // lands in row 0 although it precedes 08:00.
  for (const Cas& c : {Cas{"08:00:00", 0}, Cas{"09:30:00", 6}, Cas{"18:00:00", 40}, Cas{"00:00:00", 0}, Cas{"10:10:00", 8}}) {
    const TraceSemaine t = TracerSemaine({Ligne(QStringLiteral("2026-12-15 ") + QString::fromLatin1(c.heure), QStringLiteral("Appeler M. Durand"))},
                                         demande, semaine);
    SCOPED_TRACE(c.heure);
    EXPECT_EQ(RangDe(t, 2, 1), c.rang);
    ASSERT_EQ(t.boites.size(), 1);
    // The box is inset by 30 on the left, top and right, which leaves 1620 - 60 = 1560 of width.
    // Its height of 250 exceeds the 150 of one row, so the height does not tell how many slots are
    // taken.
    EXPECT_EQ(t.boites.at(0).geometrie, QRect(3500 + 1620 + 30, 1300 + 30 + c.rang * 150, 1560, 250));
    EXPECT_TRUE(t.reste[1].isEmpty());
  }
  // A time before 08:00 other than midnight has no row; -1 is what sends such an event to the
  // day's list.
  EXPECT_EQ(LigneDeLHeure(QDateTime(QDate(2026, 12, 15), QTime(7, 45))), -1);
}

TEST_F(TraceCalendrierTest, HorsDeLaPlageLEvenementVaDansLaListeDuJour) {
  // Pins the full name of the type first, since the list expected below writes it in a shortened
  // form. If the classification changed, this would fail here rather than as a puzzling list text.
  ASSERT_EQ(TypeEvenement(QStringLiteral("Envoyer le devis")), QStringLiteral("Bon de commande / Devis"));
  const TraceSemaine t = TracerSemaine({Ligne(QStringLiteral("2026-12-16 18:15:00"), QStringLiteral("Envoyer le devis"), 1),
                                        Ligne(QStringLiteral("2026-12-16 07:45:00"), QStringLiteral("Envoyer le devis"), 2)},
                                       demande, semaine);
  EXPECT_TRUE(t.boites.isEmpty());
  // Index 2 is Wednesday the 16th. Each entry is the time, the type and a line break, in the order
  // the rows were given, so 18:15 stays ahead of 07:45. 18:15 is already out of range because
  // 18:00 has the last row an ordinary event can start on.
  EXPECT_EQ(t.reste[2], QStringLiteral("18:15 BDC / Devis\r\n07:45 BDC / Devis\r\n"));
  // The magnifier flag goes with a non-empty list: set for Wednesday, clear for Tuesday, which has
  // nothing in its list.
  EXPECT_TRUE(t.loupe[2]);
  EXPECT_FALSE(t.loupe[1]);
}

TEST_F(TraceCalendrierTest, LaDureeDonneLesCasesEtLaHauteur) {
  semaine.colonnes.fill(QRect());
  for (int d = 0; d < 7; ++d) semaine.colonnes[d] = QRect(3500 + d * 1620, 1300, 1620, 44 * 300);  // rows of 300
  struct Cas {
    const char* texte;
    int cases;
    int hauteur;
  };
  // Slots and height follow different roundings. With rows of 300 the height is minutes / 15 * 300
  // - 20, so 20 minutes gives 380 and runs past its row, yet it reserves one slot. A text without
  // a length counts as one quarter: one slot and 300 - 20 = 280.
  for (const Cas& c : {Cas{"Réunion pendant 20 minutes", 1, 380}, Cas{"Réunion pendant 30 minutes", 2, 580},
                       Cas{"Réunion pendant 1 heure", 4, 1180}, Cas{"Appeler M. Durand", 1, 280}}) {
    SCOPED_TRACE(c.texte);
    const TraceSemaine t = TracerSemaine({Ligne(QStringLiteral("2026-12-17 10:00:00"), QString::fromUtf8(c.texte))}, demande, semaine);
    ASSERT_EQ(RangDe(t, 4, 1), 8);
    // Starts at 1 for the slot that holds the event itself, then adds the slots marked "o" right
    // below it. The event is alone in its column, so the first slot without the mark ends its
    // span.
    int couvertes = 1;
    while (t.cases[3][8 + couvertes].texte == u"o") ++couvertes;
    EXPECT_EQ(couvertes, c.cases);
    ASSERT_EQ(t.boites.size(), 1);
    EXPECT_EQ(t.boites.at(0).geometrie.height(), c.hauteur);
  }
}

TEST_F(TraceCalendrierTest, UnEvenementDePlusDeMilleMinutesEstLaMarqueDuPlanning) {
  // Precondition of the test: the text must parse to a length beyond 1000. An unparsed length
  // becomes 0 and fails here.
  ASSERT_GT(InterpreterDuree(QStringLiteral("Salon pendant 3 jours")).value_or(0), 1000);
  // The box stays 1234 high on both screens; what the screen height changes is the number of slots
  // reserved. At 09:00 the event sits in row 4, so row 5 is covered on the lower screen and free
  // on the higher one.
  for (const auto& [hauteurEcran, cases] : {std::pair{12000, 1}, std::pair{11000, 2}}) {
    semaine.hauteurEcran = hauteurEcran;
    const TraceSemaine t = TracerSemaine({Ligne(QStringLiteral("2026-12-14 09:00:00"), QStringLiteral("Salon pendant 3 jours"))}, demande, semaine);
    ASSERT_EQ(t.boites.size(), 1);
    EXPECT_EQ(t.boites.at(0).geometrie.height(), 1234);
    EXPECT_TRUE(t.boites.at(0).texte.endsWith(QStringLiteral("\r\nPlanning")));
    EXPECT_EQ(t.cases[0][5].texte == u"o", cases == 2) << hauteurEcran;
  }
  // Cut 30 twips above the column's bottom.
  const TraceSemaine tard = TracerSemaine({Ligne(QStringLiteral("2026-12-14 17:00:00"), QStringLiteral("Salon pendant 3 jours"))}, demande, semaine);
  ASSERT_EQ(tard.boites.size(), 1);
  // 17:00 is row 36, so the box starts at 1300 + 30 + 36 * 150 = 6730 and its full 1234 would end
  // at 7964, below the column's end at 7900. It stops at 7870 instead. The + 1 is needed because
  // QRect::bottom() is top + height - 1.
  EXPECT_EQ(tard.boites.at(0).geometrie.bottom() + 1, 1300 + 44 * 150 - 30);
}

TEST_F(TraceCalendrierTest, UnEvenementLongRepousseLesSuivants) {
  // Latest first, as the selection gives them.
  const TraceSemaine t = TracerSemaine({Ligne(QStringLiteral("2026-12-14 09:00:00"), QStringLiteral("Appeler M. Durand"), 1),
                                        Ligne(QStringLiteral("2026-12-14 08:30:00"), QStringLiteral("Rendez-vous chez Durand"), 2)},
                                       demande, semaine);
  // The 08:30 appointment keeps its own row 2 although it comes second in the list. It covers rows
  // 2 to 5, so the 09:00 call, due in row 4, moves down to row 6, the first free one.
  EXPECT_EQ(RangDe(t, 1, 2), 2);
  EXPECT_EQ(RangDe(t, 1, 1), 6);
  // Three covered slots plus the starting one make four quarters: an appointment without a stated
  // length reserves one hour, where a phone call reserves a single slot.
  for (int r : {3, 4, 5}) EXPECT_EQ(t.cases[0][r].texte, QStringLiteral("o")) << r;
  // A column full from the event's row on sends it to the list.
  QList<LigneEvenement> pleines;
  // Fills rows 40 down to 0 with one call each, from 18:00 back to 08:00, 900 seconds apart. The
  // numbers start at 100 so that none can be taken for the number 7 looked up below.
  for (int r = 40; r >= 0; --r) pleines << Ligne(QDateTime(QDate(2026, 12, 18), QTime(8, 0)).addSecs(r * 900).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                               QStringLiteral("Appeler M. Durand"), 100 + r);
  // Comes after the 41 others, so it finds row 16 and all the rows down to 40 taken. The rows
  // after 40 do not serve as a refuge, which is why the event ends up in Friday's list.
  pleines << Ligne(QStringLiteral("2026-12-18 12:00:00"), QStringLiteral("Appeler Mme Martin"), 7);
  const TraceSemaine pleine = TracerSemaine(pleines, demande, semaine);
  EXPECT_EQ(RangDe(pleine, 5, 7), -1);
  EXPECT_EQ(pleine.reste[4], QStringLiteral("12:00 Contact téléphonique\r\n"));
}

TEST_F(TraceCalendrierTest, UneEntreeCouverteAuBasDeLaColonneVaDansLaListe) {
  const TraceSemaine t = TracerSemaine({Ligne(QStringLiteral("2026-12-14 18:00:00"), QStringLiteral("Appeler M. Durand"), 1),
                                        Ligne(QStringLiteral("2026-12-14 17:45:00"), QStringLiteral("Rendez-vous chez Durand"), 2)},
                                       demande, semaine);
  // 17:45 is row 39 and the appointment's default hour covers row 40, where the 18:00 call would
  // stand. With no later row to move to, the call must appear in the list, otherwise it would
  // vanish from the week.
  EXPECT_EQ(RangDe(t, 1, 2), 39);
  EXPECT_EQ(RangDe(t, 1, 1), -1);
  EXPECT_EQ(t.reste[0], QStringLiteral("18:00 Contact téléphonique\r\n"));
  // A recurring event at 19:00 takes the last row; what it replaces is listed too.
  const QString recurrent = QStringLiteral("9,,martin,07/12/2026 19:00:00,2,01/12/2026 09:00:00,31/12/2030,APPELER DURAND TOUS LES LUNDIS  ");
  // The fifth field is the weekday counted from Sunday as 1, so 2 means Monday. The first date, 7
  // December, is the Monday before the week drawn.
  demande.recurrents = {recurrent};
  const TraceSemaine r = TracerSemaine({Ligne(QStringLiteral("2026-12-14 17:45:00"), QStringLiteral("Salon pendant 2 heures"), 3)}, demande, semaine);
  // 19:00 gives (19 - 8) * 4 = 44: a recurring event may stand in a row that an ordinary event
  // cannot start on. The word Recurrent in the first field tells its slot from the others.
  EXPECT_EQ(r.cases[0][44].texte.section(u';', 0, 0), QStringLiteral("Recurrent"));
  EXPECT_EQ(r.reste[0], QString());
}

TEST_F(TraceCalendrierTest, LInscriptionEstCacheeDansLaSemaineEtMontreeDansLeMois) {
  const QString inscription = QStringLiteral("Inscription de Mme Durand à la réunion Salon d'hiver");
  // Shows that the text is classed as an ordinary meeting. The same rows and the same request then
  // give no box in the week and one in the month, so the difference comes from the registration
  // wording and the view, not from the type or the filter.
  ASSERT_EQ(TypeEvenement(inscription), QStringLiteral("Réunion"));
  const QList<LigneEvenement> lignes = {Ligne(QStringLiteral("2026-12-15 10:00:00"), inscription)};
  EXPECT_TRUE(TracerSemaine(lignes, demande, semaine).boites.isEmpty());
  EXPECT_EQ(TracerMois(lignes, demande, mois).boites.size(), 1);
}

TEST_F(TraceCalendrierTest, LesSocietesSupprimeesSontCacheesEtParticulierRetire) {
  // The first company tests the removal of the PARTICULIER prefix, the second the DELETED
  // category, which hides the company's events.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie) VALUES "
                                            "(1, 'PARTICULIER Jean-Noël d''Arcy', 'Clients'), (2, 'Fantôme', 'DELETED')")));
  AjouterLigne(1, QStringLiteral("2026-12-15 10:00:00"), QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("martin"), QStringLiteral("Appeler M. d'Arcy"));
  AjouterLigne(2, QStringLiteral("2026-12-15 11:00:00"), QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("martin"), QStringLiteral("Appeler le fantôme"));
  // -1 stands for no company, and the user Tous makes the row visible to martin as well. Paul's
  // row below has a company in use and still must not be read.
  AjouterLigne(-1, QStringLiteral("2026-12-15 12:00:00"), QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("Tous"), QStringLiteral("Note; pour tous"));
  AjouterLigne(1, QStringLiteral("2026-12-15 13:00:00"), QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("paul"), QStringLiteral("Appel de Paul"));
  const Selection s = SelectionSemaine(*base, QStringLiteral("martin"), QDate(2026, 12, 14), demande.filtre);
  ASSERT_FALSE(s.interrompue);
  const TraceSemaine t = TracerSemaine(s.lignes, demande, semaine);
  ASSERT_EQ(t.boites.size(), 2);
  // Once the prefix is dropped, the name is cut to 14 characters, which turns Jean-Noël d'Arcy
  // into Jean-Noël d'Ar. The week's box adds the type and puts the detail on a second line; the
  // month's box further down has the detail without the type.
  EXPECT_EQ(t.boites.at(0).texte, QStringLiteral("Jean-Noël d'Ar - Contact téléphonique\r\nAppeler M. d'Arcy"));
  // The semicolon becomes a comma because slot texts use semicolons between their fields. Left as
  // it was, it would shift the fields that follow.
  EXPECT_EQ(t.boites.at(1).texte, QStringLiteral("Note, pour tous"));
  const TraceMois m = TracerMois(SelectionMois(*base, QStringLiteral("martin"), QDate(2026, 12, 3)).lignes, demande, mois);
  ASSERT_EQ(m.boites.size(), 2);
  EXPECT_EQ(m.boites.at(1).texte, QStringLiteral("Jean-Noël d'Ar - Appeler M. d'Arcy"));
  // The index is the day minus one, not the cell: the 15th is at 14, although December 2026 starts
  // on a Tuesday and its cells are shifted by one. The later event comes first, and a row without
  // a company keeps the dash with nothing before it.
  EXPECT_EQ(m.textesLignes[14], QStringLiteral(" - Divers<br>Jean-Noël d'Ar - Contact téléphonique<br>"));
}

TEST_F(TraceCalendrierTest, LHistoriqueNEntreQuAvecLesEchanges) {
  // Creation and event dates are equal, which makes this a history entry rather than a task. The
  // default filter leaves it out of the selection; the third box lets it in.
  AjouterLigne(-1, QStringLiteral("2026-12-15 10:00:00"), QStringLiteral("2026-12-15 10:00:00"), QStringLiteral("martin"), QStringLiteral("Appel de M. Durand"));
  AjouterLigne(-1, QStringLiteral("2026-12-15 11:00:00"), QStringLiteral("2026-12-15 11:00:00"), QStringLiteral("l'Hôte"), QStringLiteral("Note"));
  EXPECT_TRUE(SelectionSemaine(*base, QStringLiteral("martin"), QDate(2026, 12, 14), demande.filtre).lignes.isEmpty());
  demande.filtre.coches = {false, false, true, false, false, false};
  const Selection s = SelectionSemaine(*base, QStringLiteral("martin"), QDate(2026, 12, 14), demande.filtre);
  ASSERT_EQ(s.lignes.size(), 1);
  EXPECT_EQ(TracerSemaine(s.lignes, demande, semaine).boites.size(), 1);
  // A login with an apostrophe selects its rows like any other.
  EXPECT_EQ(SelectionSemaine(*base, QStringLiteral("l'Hôte"), QDate(2026, 12, 14), demande.filtre).lignes.size(), 1);
  // The rows read earlier are drawn again under another filter and disappear. The drawing applies
  // the filter itself and does not rely on the selection having done so.
  demande.filtre.coches = {false, false, false, true, false, false};
  EXPECT_TRUE(TracerSemaine(s.lignes, demande, semaine).boites.isEmpty());
}

TEST_F(TraceCalendrierTest, LesRecurrencesSuiventLeurJourDeSemaineDepuisLeurPremiereDate) {
  // "tous les lundis et chaque jeudi", first on Thursday 10 December.
  demande.recurrents = {QStringLiteral("9,3,martin,10/12/2026 14:00:00,2,01/12/2026 09:00:00,31/12/2030,REUNION TOUS LES LUNDIS ET CHAQUE JEUDI  "),
                        QStringLiteral("9,3,martin,10/12/2026 14:00:00,5,01/12/2026 09:00:00,31/12/2030,REUNION TOUS LES LUNDIS ET CHAQUE JEUDI  "),
                        QStringLiteral("8,3,paul,10/12/2026 14:00:00,5,01/12/2026 09:00:00,31/12/2030,REUNION DE PAUL CHAQUE JEUDI  ")};
  // No journal row is passed, so the boxes come from the recurring records alone. There is one
  // record per weekday: martin's two give a Monday and a Thursday, and paul's is left out because
  // martin is the user shown.
  const TraceSemaine t = TracerSemaine({}, demande, semaine);
  ASSERT_EQ(t.boites.size(), 2);
  EXPECT_EQ(t.boites.at(0).geometrie.left(), 3500 + 30);
  EXPECT_EQ(t.boites.at(1).geometrie.left(), 3500 + 3 * 1620 + 30);
  // 14:00 is six hours after 08:00, hence row 24.
  EXPECT_EQ(t.boites.at(0).geometrie.top(), 1300 + 30 + 24 * 150);
  EXPECT_EQ(t.boites.at(0).couleur, QStringLiteral("v"));  // its first date is past
  // The week of its first date: not on the Monday before it.
  demande.consultee = QDate(2026, 12, 8);
  // The week of 7 to 13 December contains a Monday, but it precedes the first date, the 10th. A
  // record for Mondays therefore starts on the 14th.
  const TraceSemaine premiere = TracerSemaine({}, demande, semaine);
  ASSERT_EQ(premiere.boites.size(), 1);
  EXPECT_EQ(premiere.boites.at(0).geometrie.left(), 3500 + 3 * 1620 + 30);
  // Another shown user, or "Tâches à faire" cleared: none.
  demande.consultee = QDate(2026, 12, 17);
  demande.utilisateurAffiche = QStringLiteral("paul");
  EXPECT_EQ(TracerSemaine({}, demande, semaine).boites.size(), 1);
  demande.utilisateurAffiche = QStringLiteral("martin");
  demande.filtre.coches[1] = false;
  EXPECT_TRUE(TracerSemaine({}, demande, semaine).boites.isEmpty());

  // The month: the login's, on any shown user's month, whatever the filter.
  demande.utilisateurAffiche = QStringLiteral("paul");
  demande.filtre.coches = {false, false, false, false, false, false};
  const TraceMois m = TracerMois({}, demande, mois);
  QStringList jours;
  // A box does not give its day here, so its top-left corner is compared with the place of the
  // first box of each cell. The lookup works because no day of this month holds more than one box.
  for (const Boite& b : m.boites)
    for (int i = 0; i < 42; ++i)
      if (b.geometrie.topLeft() == QPoint(2700 + mois.cellules[i].left() + 30, 950 + mois.cellules[i].top() + 40)) jours << m.numeros[i];
  std::sort(jours.begin(), jours.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
  // Thursdays 10, 17, 24 and 31 and Mondays 14, 21 and 28. The 7th is missing because it comes
  // before the first date, and paul's own record adds nothing since the month follows the login.
  EXPECT_EQ(jours, (QStringList{"10", "14", "17", "21", "24", "28", "31"}));
  EXPECT_EQ(m.boites.at(0).couleur, QStringLiteral("V"));
}

TEST_F(TraceCalendrierTest, LesBoitesDUnJourDuMoisSEmpilent) {
  QList<LigneEvenement> lignes;
  for (int n = 1; n <= 6; ++n) lignes << Ligne(QStringLiteral("2026-03-12 1%1:00:00").arg(n), QStringLiteral("Appeler M. Durand"), n);
  demande.consultee = QDate(2026, 3, 20);
  // A recurring event of that Thursday stacks below them instead of hiding the first.
  demande.recurrents = {QStringLiteral("9,,martin,05/03/2026 08:00:00,5,01/03/2026 09:00:00,31/12/2030,POINT CHAQUE JEUDI  ")};
  const TraceMois m = TracerMois(lignes, demande, mois);
  // 1 March 2026 is a Sunday, so six cells precede it in a week that starts on Monday. The 31 days
  // fill cells 6 to 36, and the cells on either side are hidden.
  EXPECT_EQ(m.decalage, 6);
  EXPECT_EQ(m.numeros[6], QStringLiteral("1"));
  EXPECT_FALSE(m.visibles[5]);
  EXPECT_TRUE(m.visibles[36]);
  EXPECT_FALSE(m.visibles[37]);
  const int cellule = 6 + 12 - 1;
  const int haut = 950 + mois.cellules[cellule].top() + 40;
  QList<int> decalages;
  // Keeps the boxes of the 12th's cell. The recurring event is also drawn on the month's other
  // Thursdays from the 5th, and those boxes would otherwise mix with the stack.
  for (const Boite& b : m.boites)
    if (b.geometrie.left() == 2700 + mois.cellules[cellule].left() + 30 && b.geometrie.top() >= haut && b.geometrie.top() < haut + 1200)
      decalages << b.geometrie.top() - haut;
  // Each box goes 255 below the previous one until the offset reaches its ceiling of 885: the
  // fifth would be at 1020 and is held back. From there boxes lie on top of each other, but 40 +
  // 885 + 270 = 1195 still fits the cell's 1200.
  EXPECT_EQ(decalages, (QList<int>{0, 255, 510, 765, 885, 885, 885}));
  EXPECT_TRUE(m.boites.last().recurrent);
  EXPECT_EQ(m.boites.at(0).geometrie, QRect(2700 + mois.cellules[cellule].left() + 30, haut, 1560, 270));
  // The capital letter remains although the 12th of March is long past for a today of 17 December:
  // the month does not lighten old events as the week does.
  EXPECT_EQ(m.boites.at(0).couleur, QStringLiteral("B"));
  EXPECT_EQ(m.legende, QStringLiteral("mars 2026"));
}

TEST_F(TraceCalendrierTest, LeFiltreDuMoisLitLesTachesFaitesEtAFaire) {
  const QList<LigneEvenement> lignes = {Ligne(QStringLiteral("2026-12-15 10:00:00"), QStringLiteral("Appeler M. Durand"), 1),
                                        Ligne(QStringLiteral("2026-12-16 10:00:00"), QStringLiteral("Appel\r\nTâche exécutée le 16/12/2026 par martin"), 2)};
  struct Cas {
    bool realisees, aFaire;
    QList<qint32> montres;
  };
  for (const Cas& c : {Cas{true, true, {1, 2}}, Cas{true, false, {2}}, Cas{false, true, {1}}, Cas{false, false, {}}}) {
    // The first two boxes are done tasks and tasks to do; the rest stay ticked so that they cannot
    // explain a missing row. The second row counts as done because of the execution mention in its
    // detail.
    demande.filtre.coches = {c.realisees, c.aFaire, true, true, true, true};
    QList<qint32> montres;
    for (const Boite& b : TracerMois(lignes, demande, mois).boites) montres << b.data;
    EXPECT_EQ(montres, c.montres);
    montres.clear();
    for (const Boite& b : TracerSemaine(lignes, demande, semaine).boites) montres << b.data;
    EXPECT_EQ(montres, c.montres);
  }
}

TEST_F(TraceCalendrierTest, LesCouleursSuiventLeTypeLaDateEtLeDetailEnregistre) {
  struct Cas {
    const char* libelle;
    QDate jour;
    const char* detail;
    const char* attendue;
  };
  const QDate demain(2026, 12, 18), hier(2026, 12, 16);
  // The letter gives the type and its case the state: capital when still to come, small when past
  // or done. The meeting is tomorrow but carries the execution mention, hence a small v. Divers
  // breaks the pattern with Z and g.
  for (const Cas& c : {Cas{"Contact téléphonique", demain, "", "B"}, Cas{"Contact téléphonique", hier, "", "b"},
                       Cas{"Bon de commande / Devis", demain, "", "R"}, Cas{"Congés", hier, "", "j"},
                       Cas{"Réunion", demain, "x\nTâche exécutée le 17/12/2026", "v"}, Cas{"Divers", demain, "", "Z"},
                       Cas{"Divers", hier, "", "g"}}) {
    EXPECT_EQ(CouleurSemaine(QString::fromUtf8(c.libelle), c.jour, QString::fromUtf8(c.detail), demande.aujourdhui),
              QString::fromLatin1(c.attendue))
        << c.libelle;
  }
  EXPECT_EQ(CouleurMois(QStringLiteral("Divers")), QString());
  EXPECT_EQ(CouleurMois(QStringLiteral("Bon de commande / Devis")), QStringLiteral("R"));
  // The month has two palettes. A quotation is R as a plain event but B as a recurring one, where
  // R goes to invoicing, so the two functions cannot replace each other.
  EXPECT_EQ(CouleurMoisRecurrent(QStringLiteral("Bon de commande / Devis")), QStringLiteral("B"));
  EXPECT_EQ(CouleurMoisRecurrent(QStringLiteral("Facturation / Règlement")), QStringLiteral("R"));
  // A done task whose text is longer than the box shows: light all the same.
  const QString long_ = QStringLiteral("Appeler M. Durand ") + QString(120, u'x') + QStringLiteral("\r\nTâche exécutée le 17/12/2026 par martin");
  const TraceSemaine t = TracerSemaine({Ligne(QStringLiteral("2026-12-18 10:00:00"), long_)}, demande, semaine);
  ASSERT_EQ(t.boites.size(), 1);
  // The event is dated tomorrow, so the small letter can come from the execution mention alone.
  // That mention sits after more than 120 characters, which shows that the colour is taken from
  // the stored detail and not from the text as cut for the box.
  EXPECT_EQ(t.boites.at(0).couleur, QStringLiteral("b"));
  EXPECT_EQ(t.boites.at(0).detail, long_);
}

TEST_F(TraceCalendrierTest, UneLigneIllisibleArreteLaLectureSansPerdreLesPrecedentes) {
  AjouterLigne(-1, QStringLiteral("2026-12-15 10:00:00"), QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("martin"), QStringLiteral("[1]"));
  AjouterLigne(-1, QStringLiteral("2026-12-15 11:00:00"), QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("martin"), QStringLiteral("pas du JSON"));
  // json() raises an error on malformed text while the query is running, so the failure comes at
  // the second row, after the first was read. ORDER BY Num guarantees that order, and the two
  // constant columns stand in for the company fields.
  const Selection s = LireSelection(*base,
                                    QStringLiteral("SELECT Num, NumSoc, DateEvenement, DateCreationEvt, json(Detail) AS Detail, "
                                                   "'' AS RaisonSociale, '' AS Categorie FROM Evenements ORDER BY Num"),
                                    {});
  EXPECT_TRUE(s.interrompue);
  ASSERT_EQ(s.lignes.size(), 1);
  EXPECT_EQ(TracerSemaine(s.lignes, demande, semaine).boites.size(), 1);
}

TEST_F(TraceCalendrierTest, LaTailleDeLEcranSuitLaFenetrePrincipale) {
  // Without a side agenda the width is 20000 - 200 = 19800 and the horizontal ratio 15000 / 20000.
  // The height loses 1050, 600 and a margin of 400, while the vertical ratio divides by 12350, the
  // height before that margin.
  const Dimensions seul = Dimensionner({20000, 14000, 1050, 600, std::nullopt}, 15000, 9700);
  EXPECT_EQ(seul.largeur, 19800);
  EXPECT_DOUBLE_EQ(seul.rW, 0.75);
  EXPECT_EQ(seul.hauteur, 14000 - 1050 - 600 - 400);
  EXPECT_DOUBLE_EQ(seul.rH, 9900.0 / 12350);
  EXPECT_TRUE(GrandsNomsDeJours(seul.largeur));
  // The last value, 4800, is taken off the width: 20000 - 4800 - 200 = 15000. That is too narrow
  // for the long day names.
  const Dimensions agenda = Dimensionner({20000, 14000, 1050, 600, 4800}, 15000, 9700);
  EXPECT_EQ(agenda.largeur, 15000);
  EXPECT_DOUBLE_EQ(agenda.rW, 15000.0 / 15100);
  EXPECT_FALSE(GrandsNomsDeJours(agenda.largeur));
  EXPECT_EQ(TaillePoliceBoutons(15000), 11);
  EXPECT_EQ(TaillePoliceTitre(19800), 15);
}

TEST_F(TraceCalendrierTest, LesPeriodesVoisines) {
  struct Cas {
    QDate depuis;
    Vue vue;
    bool suivante;
    QDate attendue;
  };
  // A month step is 30 days, not a calendar month: 31 January leads to 2 March and skips February,
  // and going back from 31 March stays in March. The week and the planning both move by 7 days.
  for (const Cas& c : {Cas{QDate(2025, 1, 31), Vue::Mois, true, QDate(2025, 3, 2)}, Cas{QDate(2025, 3, 31), Vue::Mois, false, QDate(2025, 3, 1)},
                       Cas{QDate(2025, 1, 6), Vue::Semaine, false, QDate(2024, 12, 30)}, Cas{QDate(2025, 1, 6), Vue::Planning, true, QDate(2025, 1, 13)}}) {
    EXPECT_EQ(PeriodeVoisine(c.depuis, c.vue, c.suivante), c.attendue) << c.depuis.toString().toStdString();
  }
  EXPECT_EQ(LundiAffiche(QDate(2026, 12, 20)), QDate(2026, 12, 21));  // a Sunday shows the next week
  EXPECT_EQ(LundiAffiche(QDate(2026, 12, 19)), QDate(2026, 12, 14));
  EXPECT_EQ(DecalageMois(QDate(2026, 6, 1)), 0);
}

TEST_F(TraceCalendrierTest, LaListeDesUtilisateurs) {
  // Without a database the names passed in make up the list. The empty one is dropped, which
  // leaves three, and Martin is selected although the login is written in lower case.
  const ListeUtilisateurs sans = ConstruireListeUtilisateurs(nullptr, QString(), {QStringLiteral("Anne"), QString(), QStringLiteral("Martin"), QStringLiteral("Systeme")},
                                                             QStringLiteral("martin"));
  ASSERT_EQ(sans.elements.size(), 3);
  EXPECT_EQ(sans.selection, 1);
  EXPECT_EQ(sans.elements.at(2).image, 3);
  EXPECT_EQ(ImageUtilisateur(QStringLiteral("Marie Durand")), 2);
  EXPECT_EQ(ImageUtilisateur(QStringLiteral("Paul")), 1);

  // The service is set through Principale and not through the fixture. It must be in place before
  // the list is built from the database below.
  Principale::Perso.DefinirTexte(QStringLiteral("MonService"), QStringLiteral("Ventes"));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (Utilisateur, Parametres) VALUES "
                                            "('anne', 'A=1\r\nMonService=Ventes Nord\r\nB=2'), ('bruno', 'MonService=Compta'), "
                                            "('claire', 'A=1'), ('denis', 'MonService=Tous'), ('martin', 'MonService=ventes'), "
                                            "('martin', 'MonService=VENTES\r\n'), ('eve', 'MonService=-1')")));
  const ListeUtilisateurs avec = ConstruireListeUtilisateurs(base.get(), QStringLiteral("Ventes"), {}, QStringLiteral("martin"));
  QStringList noms;
  for (const Utilisateur& u : avec.elements) noms << u.nom;
  // Bruno alone is dropped, as his service differs. Case is ignored, Ventes Nord passes for
  // Ventes, and a user with no service, with Tous or with -1 is kept. The order is that of
  // insertion, so eve stays last.
  EXPECT_EQ(noms, (QStringList{"anne", "claire", "denis", "martin", "martin", "eve"}));
  // Two entries match the login, at 3 and 4, and the last one is selected.
  EXPECT_EQ(avec.selection, 4);
  EXPECT_EQ(ServiceDesParametres(QStringLiteral("x=1\r\nMonService=Achats")), QStringLiteral("Achats"));
}

}  // namespace
