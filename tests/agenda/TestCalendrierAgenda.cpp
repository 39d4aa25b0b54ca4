// The agenda panel's month calendar and undated tasks: the grid, the bold
// days and their cache file, the refresh of one day, on a real journal and
// an offscreen panel.

#include "JournalTest.h"
#include "agenda/CalendrierAgenda.h"
#include "agenda/FormListeActions.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// The user name holds a blank and is in lower case, which matters for the cache file: its name
// carries the user in capitals with the blank kept.
class CalendrierTest : public JournalTest {
 protected:
  CalendrierTest() : JournalTest(QStringLiteral("vendeur b")) {}
  void SetUp() override {
    JournalTest::SetUp();
    // The clock is set after the base SetUp, so this date is the one that holds. The ages of
    // undated tasks are counted from 10 March 2026: 9 December 2025 is 91 days back and 11
    // December is 89.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    Agenda::ReglagesCalendrier::Courants().pauseMs = 0;
  }
  // The arguments stand in another order than in AjouterLigne, so that the company and the
  // creation date, which few cases need, can be left out. The default creation precedes the March
  // events; a row created after its own date is not counted as a bold day.
  qint64 Evenement(const QString& date, const QString& detail, const QString& utilisateur = QStringLiteral("vendeur b"),
                   const QString& creation = QStringLiteral("2026-03-01 08:00:00"), qint64 numSoc = 0) {
    return AjouterLigne(numSoc, date, creation, utilisateur, detail);
  }

};

// The shift is added to the day to get its index in the grid. March 2026 begins on a Sunday with a
// shift of 5, so day 1 is at index 6 and day 31 at index 36. A month that begins on a Monday
// leaves the whole first row empty.
TEST_F(CalendrierTest, CasesDuMois) {
  EXPECT_EQ(Agenda::DecalageMois(QDate(2026, 6, 1)), 6);  // a Monday: day 1 in cell 7
  EXPECT_EQ(Agenda::DecalageMois(QDate(2026, 3, 1)), 5);  // a Sunday: cell 6
  EXPECT_EQ(Agenda::DecalageMois(QDate(2026, 9, 1)), 0);  // a Tuesday: cell 1
  const QList<Agenda::Cellule> mars = Agenda::Grille(QDate(2026, 3, 10), {}, nullptr);
  EXPECT_EQ(mars.at(6).texte, QStringLiteral("1"));
  EXPECT_EQ(mars.at(36).texte, QStringLiteral("31"));  // 31 days from a Sunday
  EXPECT_TRUE(mars.at(37).texte.isEmpty());
  const QList<Agenda::Cellule> fevrier = Agenda::Grille(QDate(2026, 2, 10), {}, nullptr);
  // All cells are searched, so a 29th would be found wherever it was drawn; February 2026 has 28
  // days.
  for (const Agenda::Cellule& c : fevrier) EXPECT_NE(c.texte, QStringLiteral("29"));
}

// A list of days is a text of numbers between blanks, and the same day may stand there as "5" or
// "05". The search compares whole words, so 5 is not found in 15 or 25.
TEST(ListesDeJours, LesDeuxFormesDUnJour) {
  EXPECT_TRUE(Agenda::JourDansListe(QStringLiteral(" 12 05 "), 5));
  EXPECT_FALSE(Agenda::JourDansListe(QStringLiteral(" 15 25 "), 5));
  // Day 5 occurs three times in two forms, and one call must remove them all without touching 25
  // or 15.
  const QString reste = Agenda::RetirerJour(QStringLiteral(" 5 12 5 05 25 15 "), 5);
  EXPECT_FALSE(Agenda::JourDansListe(reste, 5));
  for (int jour : {12, 25, 15}) EXPECT_TRUE(Agenda::JourDansListe(reste, jour)) << jour;
}

TEST_F(CalendrierTest, CouleursDesJours) {
  // 10 open, 11 done only, 15 (a Sunday) open, 10 the shown day.
  bool jourGras = false;
  // The first list holds the days with open events and the second those with done ones. The flag
  // reports whether the shown day, the 10th, is in the first list.
  const QList<Agenda::Cellule> c = Agenda::Grille(QDate(2026, 3, 10), {QStringLiteral(" 10 15 "), QStringLiteral(" 11 ")}, &jourGras);
  const int decalage = Agenda::DecalageMois(QDate(2026, 3, 1));
  const Agenda::Cellule& ouvert = c.at(10 + decalage);
  EXPECT_EQ(ouvert.couleur, QColor(0, 0, 0));
  EXPECT_TRUE(ouvert.gras);
  EXPECT_EQ(ouvert.fond, QColor(255, 192, 160));
  EXPECT_TRUE(jourGras);
  // A day with nothing but done events has the same grey as a day without events, so the bold font
  // is what tells the 11th from the 12th.
  EXPECT_EQ(c.at(11 + decalage).couleur, QColor(153, 153, 153));
  EXPECT_TRUE(c.at(11 + decalage).gras);
  EXPECT_EQ(c.at(15 + decalage).couleur, QColor(255, 0, 0));
  EXPECT_TRUE(c.at(15 + decalage).gras);
  EXPECT_EQ(c.at(12 + decalage).couleur, QColor(153, 153, 153));
  EXPECT_FALSE(c.at(12 + decalage).gras);
  EXPECT_EQ(c.at(12 + decalage).fond, QColor(255, 255, 255));
}

// The rows each try one rule: two events on one day, a common event, a done one, another user's,
// another month's, and one created on the 26th for the 25th, which must not make its day bold.
TEST_F(CalendrierTest, JoursGrasEtFichierCache) {
  Evenement(QStringLiteral("2026-03-05 10:00:00"), QStringLiteral("Rappeler"));
  Evenement(QStringLiteral("2026-03-05 11:00:00"), QStringLiteral("Relancer"));
  Evenement(QStringLiteral("2026-03-12 10:00:00"), QStringLiteral("Réunion"), QStringLiteral("Tous"));
  Evenement(QStringLiteral("2026-03-20 10:00:00"), QStringLiteral("Devis\r\nTâche exécutée le 20/03/2026 par vendeur b"));
  Evenement(QStringLiteral("2026-03-21 10:00:00"), QStringLiteral("Autre"), QStringLiteral("paul"));
  Evenement(QStringLiteral("2026-04-02 10:00:00"), QStringLiteral("Avril"));
  Evenement(QStringLiteral("2026-03-25 10:00:00"), QStringLiteral("Passé"), QStringLiteral("vendeur b"),
            QStringLiteral("2026-03-26 08:00:00"));
  // Mondays and Thursdays from the 10th (one recurrence, two day words).
  Principale::Recurrents = {
      QStringLiteral("9,0,vendeur b,16/03/2026 09:00:00,2,10/03/2026 08:00:00,31/12/2030,TOUS LES LUNDI ET CHAQUE JEUDI  "),
      QStringLiteral("9,0,vendeur b,16/03/2026 09:00:00,5,10/03/2026 08:00:00,31/12/2030,TOUS LES LUNDI ET CHAQUE JEUDI  "),
      QStringLiteral("8,0,paul,16/03/2026 09:00:00,3,10/03/2026 08:00:00,31/12/2030,X  ")};

  const Agenda::JoursDuMois jours = Agenda::CalculJoursGras(QStringLiteral("vendeur b"), QDate(2026, 3, 10), false, false,
                                                            Principale::Recurrents);
  // The two events of the 5th give one entry, but 12 stands twice: once for the common event and
  // once for the recurring Thursday. 16, 23 and 30 are the Mondays, 19 and 26 the other Thursdays.
  // The 9th is missing because the recurrence begins on the 10th.
  EXPECT_EQ(jours.gras, QStringLiteral(" 5 12 12 16 19 23 26 30 "));
  EXPECT_EQ(jours.realises, QStringLiteral(" 20 "));
  const QString cache = Chemins::FichierTemporaire(QStringLiteral("CacheCalVENDEUR B3-2026.txt"));
  // The file depends on the user, the month and the year: the 1st leads to the file that was
  // written for the 10th. The month is written without a leading zero.
  EXPECT_EQ(Agenda::FichierCacheCal(QStringLiteral("vendeur b"), QDate(2026, 3, 1)), cache);
  EXPECT_EQ(Octets(cache), QByteArray(" 5 12 12 16 19 23 26 30 \r\n 20 \r\n"));

  // The file is trusted until forced; a one-line file has no done days.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
  // The journal is now empty and no recurrence is passed, so the same days can come from nothing
  // but the file.
  EXPECT_EQ(Agenda::CalculJoursGras(QStringLiteral("vendeur b"), QDate(2026, 3, 1), false, false, {}).gras, jours.gras);
  QFile fichier(cache);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.write(" 7 \r\n");
  fichier.close();
  const Agenda::JoursDuMois uneLigne = Agenda::CalculJoursGras(QStringLiteral("vendeur b"), QDate(2026, 3, 1), false, false, {});
  EXPECT_EQ(uneLigne.gras, QStringLiteral(" 7 "));
  EXPECT_TRUE(uneLigne.realises.isEmpty());

  // Fast mode skips the done days: line 2 is one blank.
  Agenda::CalculJoursGras(QStringLiteral("vendeur b"), QDate(2026, 3, 1), true, true, {});
  EXPECT_EQ(Octets(cache), QByteArray(" \r\n \r\n"));
}

// A refresh recomputes the asked day alone and patches the list in memory, then writes the list to
// the cache file. Other days keep their old state until they are asked for in turn.
TEST_F(CalendrierTest, ActualiserUnJour) {
  Evenement(QStringLiteral("2026-03-05 10:00:00"), QStringLiteral("Rappeler"));
  Evenement(QStringLiteral("2026-03-06 10:00:00"), QStringLiteral("Relancer"));
  FormListeActions panneau;
  EXPECT_EQ(panneau.Jours().gras, QStringLiteral(" 5 6 "));
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements WHERE DateEvenement LIKE '2026-03-05%'")));
  panneau.ActualiserJour(QDate(2026, 3, 6));
  // The 5th has lost its event but still counts, because just the 6th was asked for. The 6th is
  // appended as "06" beside the old "6"; searching and removing accept both forms, so the double
  // entry does no harm.
  EXPECT_EQ(panneau.Jours().gras, QStringLiteral(" 5 6  06 "));
  panneau.ActualiserJour(QDate(2026, 3, 5));
  EXPECT_FALSE(Agenda::JourDansListe(panneau.Jours().gras, 5));
  EXPECT_TRUE(Agenda::JourDansListe(panneau.Jours().gras, 6));
  EXPECT_EQ(Octets(panneau.FichierCacheCal()), (panneau.Jours().gras + QStringLiteral("\r\n") + panneau.Jours().realises +
                                                QStringLiteral("\r\n")).toLatin1());
  // Day 6 shows bold black, day 5 no longer.
  const int decalage = Agenda::DecalageMois(QDate(2026, 3, 1));
  EXPECT_TRUE(panneau.Jour(6 + decalage)->font().bold());
  EXPECT_FALSE(panneau.Jour(5 + decalage)->font().bold());
  EXPECT_EQ(panneau.MoisCal1()->text(), QStringLiteral("Mars 2026"));

  // Another month: its file goes, the shown month's stays.
  const QString avril = Agenda::FichierCacheCal(QStringLiteral("vendeur b"), QDate(2026, 4, 1));
  QFile fichier(avril);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.close();
  // The empty file exists just so that its removal can be seen. Dropping the cache of a month that
  // is not shown makes its next display compute the days afresh.
  panneau.ActualiserJour(QDate(2026, 4, 2));
  EXPECT_FALSE(QFile::exists(avril));
  EXPECT_TRUE(QFile::exists(panneau.FichierCacheCal()));
}

TEST_F(CalendrierTest, TachesSansDate) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, NomContact) VALUES "
                                            "(1, 'L''Atelier Réuni du Mans', NULL), (2, 'PARTICULIER', 'Zoé L''Hôte-Dumas')")));
  FormListeActions panneau;
  // The panel gets a known height because the task frame is placed from its bottom edge, which is
  // checked at the end.
  panneau.resize(400, Twips::VersPixels(9000));
  panneau.ActualiserTaches2030();
  EXPECT_TRUE(panneau.CadreListeTaches()->isHidden());

  const QString recent = QStringLiteral("2026-02-01 08:00:00");
  Evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Envoyer le devis"), QStringLiteral("vendeur b"), recent, 1);
  // The year 2031 shows that a later date than 1 January 2030 also counts as undated.
  Evenement(QStringLiteral("2031-06-15 00:00:00"), QStringLiteral("Rappeler"), QStringLiteral("vendeur b"), recent, 2);
  Evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Note"), QStringLiteral("vendeur b"), recent, 0);
  Evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Fait\r\nTâche exécutée le 01/03/2026 par vendeur b"));
  Evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Vieille"), QStringLiteral("vendeur b"),
            QStringLiteral("2025-12-09 10:00:00"));  // 91 days ago
  Evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Jeune"), QStringLiteral("vendeur b"),
            QStringLiteral("2025-12-11 10:00:00"), 1);  // 89 days ago
  Evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Commune"), QStringLiteral("Tous"), recent);
  Evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Autre"), QStringLiteral("paul"), recent);
  // Refreshing 1 January 2030 must also refill the undated list: the rows above were added after
  // the panel last read it.
  panneau.ActualiserJour(QDate(2030, 1, 1));
  QStringList textes;
  for (int i = 0; i < panneau.ListeTaches2030()->count(); ++i) textes << panneau.ListeTaches2030()->item(i)->text();
  textes.sort();  // no order is asked of the database
  // Names are cut to ten characters, which leaves "L'Atelier " with its blank, hence two blanks
  // before the dash. The company PARTICULIER shows its contact instead. The done task, the
  // 91-day-old one, the common one and paul's are left out.
  EXPECT_EQ(textes, (QStringList{QStringLiteral(" - Divers"), QStringLiteral("L'Atelier  - Bon de commande / Devis"),
                                 QStringLiteral("L'Atelier  - Divers"), QStringLiteral("Zoé L'Hôte - Contact téléphonique")}));
  EXPECT_FALSE(panneau.CadreListeTaches()->isHidden());
  // The frame grows with the list: 4 tasks * 180 + 800 = 1520 twips.
  EXPECT_EQ(panneau.CadreListeTaches()->height(), Twips::VersPixels(4 * 180 + 800));
  // QRect::bottom() is top + height - 1, so 1 is added to get the real lower edge, which must lie
  // 100 twips above the panel's.
  EXPECT_EQ(panneau.CadreListeTaches()->geometry().bottom() + 1,
            panneau.height() - Twips::VersPixels(100));
}

}  // namespace
