// The calendar screen offscreen on a real journal: its opening on today's
// week, its size beside the agenda panel, the previous and next periods and
// the date the panel writes back, the users list and right 12, the type
// filter, the same-week skip and the reuse of its boxes.

#include "TemoinPrincipale.h"
#include "JournalTest.h"
#include "TemoinPanneau.h"
#include "TemoinParametres.h"
#include "agenda/FormListeActions.h"
#include "agenda/FormNewCal.h"
#include "agenda/NomsAgenda.h"
#include "AppelsTemoins.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "platform/Twips.h"
#include "shell/Souris.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Stands for the agenda panel where only its width matters.
class PanneauTemoin : public QWidget {};

// Fixture for a calendar screen built directly on a real journal. The user is martin, and the
// fixture data is set before a test's screen is constructed, because the assertions read the
// screen as its constructor left it.
class FormNewCalTest : public JournalTest {
 protected:
  FormNewCalTest() : JournalTest(QStringLiteral("martin")) {}
  // The base set-up runs first because the INSERT needs its open journal. Company 1 must exist
  // before any box is drawn: Action ties its rows to it, and the box text starts with its name.
  void SetUp() override {
    JournalTest::SetUp();
    // An empty rights string counts here as having the rights the tests use. The test on right 12
    // replaces it with an explicit list.
    Principale::Droits.clear();
    // The order matters: ListeUtilisateurs_ItemClick(0) in a later test means anne.
    Principale::ListeUtilisateurs = {QStringLiteral("anne"), QStringLiteral("martin"), QStringLiteral("Systeme")};
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (1, 'ACME')")));
    // The witness's page list is static and outlives a test, so it is emptied here. One test
    // compares it as a whole.
    TemoinParametres::pages.clear();
    AppelsTemoins::Oublier();
  }
  // Reverse order of the set-up: the window registry, shared by the whole process, is reset while
  // the journal still stands.
  void TearDown() override {
    Fenetres::Reinitialiser();
    JournalTest::TearDown();
  }
  // Adds a row for company 1 and returns its number, the value a drawn box carries in its Data
  // property. The row must exist before the screen is built, or be announced with MajEvt, to get a
  // box.
  qint64 Action(const QString& date, const QString& detail, const QString& utilisateur = QStringLiteral("martin")) {
    return AjouterLigne(1, date, QStringLiteral("2026-12-01 09:00:00"), utilisateur, detail);
  }
};

// The expected dates rest on the fixture's clock standing at Thursday 17 December 2026, so the
// week runs from Monday the 14th.
TEST_F(FormNewCalTest, LOuvertureMontreLaSemaineDuJour) {
  Action(QStringLiteral("2026-12-17 09:30:00"), QStringLiteral("Appeler M. Durand pendant 1 heure"));
  FormNewCal ecran;
  EXPECT_EQ(ecran.ModeVue(), Calendrier::Vue::Semaine);
  EXPECT_EQ(ecran.DateConsultee(), QDate(2026, 12, 17));
  EXPECT_EQ(ecran.DebutDernierTrace(), QDate(2026, 12, 14));
  // The end of the period is exclusive: it is Monday the 21st, while the title names Sunday the
  // 20th as the last day.
  EXPECT_EQ(ecran.FinPeriode(), QDate(2026, 12, 21));
  EXPECT_EQ(ecran.UtilisateurAffiche(), QStringLiteral("martin"));
  EXPECT_EQ(ecran.Label1(0)->text(), QStringLiteral("Calendrier hebdomadaire"));
  EXPECT_EQ(ecran.LabelJour(8)->text(), QStringLiteral("Semaine du 14 déc. au 20 déc. 2026"));
  // Day labels count from Monday at 0 to Sunday at 6, so index 3 below is Thursday. Index 8 is the
  // title of the period.
  EXPECT_EQ(ecran.LabelJour(0)->text(), QStringLiteral("Lundi"));
  EXPECT_EQ(ecran.LabelJour(6)->text(), QStringLiteral("Dimanche"));
  EXPECT_EQ(ecran.LabelJour2(3)->text(), QStringLiteral("17 décembre"));
  // Hour label i shows hour 7 + i: label 1 gives 8 H and label 11 gives 18 H. Label 0 is the
  // screen's title.
  EXPECT_EQ(ecran.Label1(1)->text(), QStringLiteral("_______\n8 H 00"));
  EXPECT_EQ(ecran.Label1(11)->text(), QStringLiteral("_______\n18 H 00"));
  // At opening the first two type boxes are ticked and the other four are not.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ecran.TypesActions(i)->isChecked(), i < 2) << i;
  ASSERT_EQ(ecran.Boites().size(), 1);
  EXPECT_EQ(ecran.Boites().at(0).texte, QStringLiteral("ACME - Contact téléphonique\r\nAppeler M. Durand pendant 1 heure"));
  // After a drawing the counter is one more than the boxes shown: it is the index the next box
  // will take, so one box gives 2.
  EXPECT_EQ(ecran.NbCadres(), 2);
  ASSERT_EQ(ecran.CadresVisibles().size(), 1);
  // The box model keeps its geometry in twips while widgets are placed in pixels, hence the
  // conversion before comparing.
  EXPECT_EQ(ecran.CadresVisibles().at(0)->x(), Twips::VersPixels(ecran.Boites().at(0).geometrie.left()));
  EXPECT_EQ(ecran.ListeUtilisateurs()->currentItem()->text(), QStringLiteral("martin"));
}

// Two widths are measured for a main window of 20000 twips: 20000 - 200 = 19800 without the agenda
// panel, then 20000 - 4800 - 200 = 15000 beside it.
TEST_F(FormNewCalTest, LEcranPrendLaLargeurDeLaFenetrePrincipaleMoinsLAgenda) {
  Fenetres::Enregistrer(QStringLiteral("Principale"), [] {
    auto* principale = new TemoinPrincipale(Twips::VersPixels(1050));
    principale->resize(Twips::VersPixels(20000), Twips::VersPixels(14000));
    return principale;
  });
  Fenetres::Charger(QStringLiteral("Principale"));
  {
    // The block destroys this first screen before the panel is registered. The second screen is
    // then built with the panel present.
    FormNewCal ecran;
    // The tolerance is one pixel, 15 twips at 96 dpi, because the width passes through whole
    // pixels.
    EXPECT_NEAR(Twips::DepuisPixels(ecran.width()), 19800, 15);
    EXPECT_EQ(ecran.LabelJour(0)->font().pointSize(), 16);
    EXPECT_EQ(ecran.LabelFree(6)->font().pointSize(), 14);
    EXPECT_NEAR(ecran.RapportLargeur(), 0.75, 0.001);
  }
  Fenetres::Enregistrer(NomsAgenda::FormListeActions::Nom, [] {
    auto* panneau = new PanneauTemoin;
    panneau->resize(Twips::VersPixels(4800), 100);
    return panneau;
  });
  Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom);
  FormNewCal ecran;
  EXPECT_NEAR(Twips::DepuisPixels(ecran.width()), 20000 - 4800 - 200, 15);
  // The day labels drop from 16 to 10 points in the narrower screen.
  EXPECT_EQ(ecran.LabelJour(0)->font().pointSize(), 10);
}

TEST_F(FormNewCalTest, LesPeriodesVoisinesEtLaDateDuPanneau) {
  Fenetres::Enregistrer(NomsAgenda::FormListeActions::Nom, [] { return new FormListeActions; });
  // The cast is unchecked and relies on the factory registered just above, which makes a
  // FormListeActions under that name.
  auto* panneau = static_cast<FormListeActions*>(Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom));
  ASSERT_NE(panneau, nullptr);
  FormNewCal ecran;
  // In the week view a step is seven days, from the 17th to the 24th, and the weekday is kept.
  ecran.Suivant_Click();
  EXPECT_EQ(ecran.DateConsultee(), QDate(2026, 12, 24));
  EXPECT_EQ(panneau->DateEnCours(), QDate(2026, 12, 24)) << "the week view moves the panel's day";
  EXPECT_EQ(ecran.LabelJour(8)->text(), QStringLiteral("Semaine du 21 déc. au 27 déc. 2026"));
  // Image9 switches to the month view and Image10, further down, back to the week. The date
  // consulted stays the 24th.
  ecran.Image9_Click();
  EXPECT_EQ(ecran.LabelJour(8)->text(), QStringLiteral("décembre 2026"));
  // In the month view a step is a calendar month, not four weeks: 24 December becomes 24 November.
  ecran.Precedent_Click();
  EXPECT_EQ(ecran.DateConsultee(), QDate(2026, 11, 24));
  EXPECT_EQ(panneau->DateEnCours(), QDate(2026, 12, 24)) << "the month view leaves it";
  EXPECT_EQ(ecran.Label1(0)->text(), QStringLiteral("Calendrier mensuel"));
  // The third type box is greyed in the month view and comes back with the week.
  EXPECT_FALSE(ecran.TypesActions(2)->isEnabled());
  ecran.Image10_Click();
  EXPECT_TRUE(ecran.TypesActions(2)->isEnabled());
  // This test adds no row to the journal, so the first cell of the week grid holds no text.
  EXPECT_TRUE(ecran.CasesSemaine()[0][0].texte.isEmpty());
}

// The panel beside the calendar after a user's click on the next-week arrow:
// its long date, the day its month marks and its list all tell the new day,
// across a change of month too.
TEST_F(FormNewCalTest, LaSemaineSuivanteDeplaceToutLePanneau) {
  // The rows fall on the opening day, one week later and three weeks later. Nothing is put on 31
  // December, so that stop must empty the list.
  Action(QStringLiteral("2026-12-17 09:00:00"), QStringLiteral("Appeler l'Œuvre « Réunie »"));
  Action(QStringLiteral("2026-12-24 11:00:00"), QStringLiteral("Livrer Hélène d'Arcy"));
  Action(QStringLiteral("2027-01-07 15:00:00"), QStringLiteral("Vœux à Zoé"));
  Fenetres::Enregistrer(NomsAgenda::FormListeActions::Nom, [] { return new FormListeActions; });
  auto* panneau = static_cast<FormListeActions*>(Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom));
  ASSERT_NE(panneau, nullptr);
  FormNewCal ecran;
  // The arrow is found by its object name so that the test can send it a real click instead of
  // calling Suivant_Click.
  auto* suivant = ecran.findChild<QLabel*>(QStringLiteral("Suivant"));
  ASSERT_NE(suivant, nullptr);
  // Looks for a day among the panel's 42 cells, six weeks of seven days, by its number as text. It
  // gives null when no cell shows it, so the loop asserts the new day's cell before reading its
  // colour.
  const auto cellule = [&](int jour) -> QLabel* {
    for (int i = 0; i < 42; ++i)
      if (panneau->Jour(i)->text() == QString::number(jour)) return panneau->Jour(i);
    return nullptr;
  };
  // Colours are compared by name, here #ffc0a0, so that a failure prints something readable.
  const std::string marque = QColor(255, 192, 160).name().toStdString();
  const std::string blanc = QColor(Qt::white).name().toStdString();
  const auto fond = [](const QLabel* c) { return c->palette().color(QPalette::Window).name().toStdString(); };
  // Text of the panel's first action, or an empty string when its frame is hidden. The hidden test
  // comes first because a hidden frame's label may still hold an earlier day's text.
  const auto premiereLigne = [&] {
    const QLabel* texte = panneau->ActionC(0)->findChild<QLabel*>(QStringLiteral("TexteAction0"));
    return panneau->ActionC(0)->isHidden() || !texte ? QString() : texte->text();
  };
  ASSERT_TRUE(premiereLigne().contains(QStringLiteral("l'Œuvre « Réunie »"))) << premiereLigne().toStdString();

  struct Cas {
    QDate jour;
    const char* longue;
    const char* mois;
    const char* ligne;  // empty: no action that day
  };
  // The order is part of the test: each date is one click after the previous one, starting from
  // the 17th. The last step crosses both the month and the year.
  const Cas cas[] = {
      {QDate(2026, 12, 24), "jeudi 24 décembre 2026", "Décembre 2026", "Livrer Hélène d'Arcy"},
      {QDate(2026, 12, 31), "jeudi 31 décembre 2026", "Décembre 2026", ""},
      {QDate(2027, 1, 7), "jeudi 07 janvier 2027", "Janvier 2027", "Vœux à Zoé"},
  };
  QDate avant(2026, 12, 17);
  for (const Cas& c : cas) {
    Souris::Cliquer(suivant, suivant->rect().center());
    const std::string quand = c.jour.toString(Qt::ISODate).toStdString();
    ASSERT_EQ(ecran.DateConsultee(), c.jour);
    EXPECT_EQ(panneau->findChild<QLabel*>(QStringLiteral("DateEnCoursLongue"))->text(), QString::fromUtf8(c.longue)) << quand;
    EXPECT_EQ(panneau->MoisCal1()->text(), QString::fromUtf8(c.mois)) << quand;
    ASSERT_NE(cellule(c.jour.day()), nullptr) << quand;
    EXPECT_EQ(fond(cellule(c.jour.day())), marque) << quand << ": the new day is the one marked";
    // Checked within one month only. After the step from 31 December to 7 January, a cell numbered
    // 31 would stand for 31 January, which is another day.
    if (avant.month() == c.jour.month()) EXPECT_EQ(fond(cellule(avant.day())), blanc) << quand << ": the former day is no more";
    // Tests the first character: an empty string marks a day without action, where the list must
    // be empty.
    if (*c.ligne) {
      EXPECT_TRUE(premiereLigne().contains(QString::fromUtf8(c.ligne))) << quand << ": " << premiereLigne().toStdString();
      EXPECT_TRUE(cellule(c.jour.day())->font().bold()) << quand << ": the bold days are the new month's";
    } else {
      EXPECT_TRUE(premiereLigne().isEmpty()) << quand << ": " << premiereLigne().toStdString();
    }
    avant = c.jour;
  }
}

// The skip compares weeks even in the month view, so a date in the same week but in another month
// leaves the drawn month as it was.
TEST_F(FormNewCalTest, LaMemeSemaineNeRedessineRien) {
  FormNewCal ecran;
  ecran.Image9_Click();
  QLineEdit* date = ecran.findChild<QLineEdit*>(QStringLiteral("DateConsult"));
  ASSERT_NE(date, nullptr);
  // setText emits textChanged, so the screen reacts as if the date had been changed in the box.
  date->setText(QStringLiteral("31/07/2025"));
  EXPECT_EQ(ecran.LabelJour(8)->text(), QStringLiteral("juillet 2025"));
  // Friday the 1st is in the week of Thursday the 31st.
  date->setText(QStringLiteral("01/08/2025"));
  // The date itself is taken even though nothing is redrawn: the title still says July while the
  // date is 1 August.
  EXPECT_EQ(ecran.DateConsultee(), QDate(2025, 8, 1));
  EXPECT_EQ(ecran.LabelJour(8)->text(), QStringLiteral("juillet 2025"));
  // Text that is not a date leaves the last good date in place.
  date->setText(QStringLiteral("n'importe quoi"));
  EXPECT_EQ(ecran.DateConsultee(), QDate(2025, 8, 1));
  // An explicit refresh ignores the same-week skip, and the title catches up with August.
  ecran.ActualiserCalendrier();
  EXPECT_EQ(ecran.LabelJour(8)->text(), QStringLiteral("août 2025"));
}

TEST_F(FormNewCalTest, SansLeDroit12LaListeNeChangeRien) {
  Action(QStringLiteral("2026-12-15 10:00:00"), QStringLiteral("Appel d'Anne"), QStringLiteral("anne"));
  // The rights are read by position from 0: twelve ones come first, so the zero is right 12.
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;0;1");
  FormNewCal ecran;
  EXPECT_FALSE(ecran.ListeUtilisateurs()->isEnabled());
  // The handler is called directly, past the greyed list, so it has to refuse by itself. Anne's
  // row lies in the displayed week, and the empty box list shows that nothing was loaded for her.
  ecran.ListeUtilisateurs_ItemClick(0);
  EXPECT_EQ(ecran.UtilisateurAffiche(), QStringLiteral("martin"));
  EXPECT_TRUE(ecran.Boites().isEmpty());
  ecran.LabelFree_Click(6);
  EXPECT_EQ(ecran.UtilisateurAffiche(), QStringLiteral("martin"));

  Principale::Droits.clear();
  // A second screen is built under the new rights, and the same call now switches to anne and
  // draws her one row.
  FormNewCal autorise;
  EXPECT_TRUE(autorise.ListeUtilisateurs()->isEnabled());
  autorise.ListeUtilisateurs_ItemClick(0);
  EXPECT_EQ(autorise.UtilisateurAffiche(), QStringLiteral("anne"));
  EXPECT_EQ(autorise.Boites().size(), 1);
}

// Ticking the sixth type greys the first two without unticking them, so their choice is found
// again when it is unticked.
TEST_F(FormNewCalTest, ProcessusGriseLesTachesEtGardeLeursCoches) {
  FormNewCal ecran;
  ecran.TypesActions(5)->click();
  EXPECT_FALSE(ecran.TypesActions(0)->isEnabled());
  EXPECT_FALSE(ecran.TypesActions(1)->isEnabled());
  EXPECT_TRUE(ecran.TypesActions(0)->isChecked());
  EXPECT_TRUE(ecran.TypesActions(1)->isChecked());
  EXPECT_EQ(ecran.DebutDernierTrace(), QDate(2026, 12, 14));  // drawn again
  ecran.TypesActions(5)->click();
  EXPECT_TRUE(ecran.TypesActions(0)->isEnabled());
  EXPECT_TRUE(ecran.TypesActions(1)->isEnabled());
}

TEST_F(FormNewCalTest, LesBoitesSontReutilisees) {
  // Three rows on one day of the first week and one row in the next: the second week needs fewer
  // boxes than the pool already has.
  for (const char* heure : {"09:00:00", "11:00:00", "14:00:00"}) Action(QStringLiteral("2026-12-16 ") + QString::fromLatin1(heure), QStringLiteral("Appeler M. Durand"));
  Action(QStringLiteral("2026-12-23 10:00:00"), QStringLiteral("Appeler Mme Martin"));
  FormNewCal ecran;
  // The widget pointers are kept, since reuse is a matter of identity and not of content.
  const QList<QWidget*> premieres = ecran.CadresVisibles();
  ASSERT_EQ(premieres.size(), 3);
  ecran.Suivant_Click();
  ASSERT_EQ(ecran.CadresVisibles().size(), 1);
  EXPECT_TRUE(premieres.contains(ecran.CadresVisibles().at(0)));
  // The counter restarts with the new week: one box shown gives 2 again, although the first week
  // used three.
  EXPECT_EQ(ecran.NbCadres(), 2);
  // A new event of the week, then its refresh.
  const qint64 num = Action(QStringLiteral("2026-12-24 10:00:00"), QStringLiteral("Rendez-vous chez ACME"));
  // MajEvt takes an int while row numbers are 64-bit, hence the cast. The 24th lies in the
  // displayed week, so the row gains a box.
  ecran.MajEvt(int(num));
  EXPECT_EQ(ecran.CadresVisibles().size(), 2);
  EXPECT_EQ(ecran.NbCadres(), 3);
  // The refresh takes the next box of the pool, one the first week left.
  EXPECT_TRUE(premieres.contains(ecran.CadresVisibles().at(1)));
  EXPECT_EQ(ecran.CadresVisibles().at(1)->property("Data").toLongLong(), num);
}

// The target windows are loaded before the clicks, so the page noted and the menu number can be
// read on them afterwards.
TEST_F(FormNewCalTest, LesJoursEtLesParametresOuvrentLeursPages) {
  Fenetres::Enregistrer(QStringLiteral("FormParametres"), [] { return new TemoinParametres; });
  Fenetres::Charger(QStringLiteral("FormParametres"));
  Fenetres::Enregistrer(QStringLiteral("FormPopMenu"), [] { return new TemoinPanneau; });
  QWidget* menu = Fenetres::Charger(QStringLiteral("FormPopMenu"));
  FormNewCal ecran;
  ecran.Image12_Click();
  EXPECT_EQ(TemoinParametres::pages, QList<int>{13});
  ecran.Loupe_Click(3);
  EXPECT_EQ(menu->property("NumMenu").toString(), QStringLiteral("11"));
}

}  // namespace
