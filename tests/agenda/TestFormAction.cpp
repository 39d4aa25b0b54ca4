// The action editor on a real journal and offscreen widgets: display of a
// stored action, the month picker, the pick fields, the fade and the
// command bar.

#include "BaseTest.h"
#include "EcranTemoin.h"
#include "agenda/FormAction.h"
#include "agenda/FormListeActions.h"
#include "agenda/NomsAgenda.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "events/PanneauSuivi.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// Stand for the company screen: the number, name and main contact shown.
class TemoinProspect : public QWidget {
  Q_OBJECT
 public:
  TemoinProspect() {
    // The object names set here are the lookup keys of Definir, which uses the result of findChild
    // at once. A test may therefore only fill one of these four names.
    for (const char* nom : {"Num", "RaisonSociale", "NomContact", "Email"}) {
      auto* boite = new QLineEdit(this);
      boite->setObjectName(QString::fromLatin1(nom));
    }
    MontrerDansLeModele(this, QStringLiteral("FormProspect"));
  }
  void Definir(const char* nom, const QString& texte) { findChild<QLineEdit*>(QString::fromLatin1(nom))->setText(texte); }
  // Company numbers received by AfficherItem, in call order. An empty list shows that the card was
  // never asked to change company, and a list of one shows that it was asked once.
  QList<int> affiches;
 public Q_SLOTS:
  void AfficherItem(int n) { affiches << n; }
};

class TemoinMail : public QWidget {
  Q_OBJECT
 public:
  // Both boxes start empty, so what a test reads back through Boite was written by Adresser or
  // Rattacher. Rattacher writes only the company number and leaves the recipient as it was.
  TemoinMail() {
    for (const char* nom : {"Destinataire", "NumSoc"}) {
      auto* boite = new QLineEdit(this);
      boite->setObjectName(QString::fromLatin1(nom));
    }
  }
  QString Boite(const char* nom) const { return findChild<QLineEdit*>(QString::fromLatin1(nom))->text(); }
 public Q_SLOTS:
  // As the real composer: the contact box is left when none is given.
  void Adresser(const QString& numSoc, const QString&, const QString& destinataire) {
    findChild<QLineEdit*>(QStringLiteral("NumSoc"))->setText(numSoc);
    findChild<QLineEdit*>(QStringLiteral("Destinataire"))->setText(destinataire);
  }
  void Rattacher(const QString& numSoc, const QString&) { findChild<QLineEdit*>(QStringLiteral("NumSoc"))->setText(numSoc); }
};

// Fixture shared by all the tests below. It gives them a fixed clock, two users, two companies and
// the window factories, then helpers that insert an event, open the editor and read its state.
// Windows are created on demand through Fenetres, so a test can load the company card or the
// agenda panel before the editor and see how the editor picks them up.
class FormActionTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // The clock stands at 5 March 2026, 08:00, before any window is opened. This is why a new
    // editor shows "Mars 2026" with its mark on the 5th, and why the expected dates below can be
    // literal.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    Principale::ListeUtilisateurs = {QStringLiteral("amélie"), QStringLiteral("marc")};
    Fenetres::Enregistrer(NomsAgenda::FormAction::Nom, [] { return new FormAction; });
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new TemoinProspect; });
    Fenetres::Enregistrer(QStringLiteral("FormEnvoiMail"), [] { return new TemoinMail; });
    // The doubled apostrophes are SQL escapes, so the stored names hold a single one. Company 13
    // has a NULL contact, and only its name begins with "S", which the proposal test relies on.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, NomContact) VALUES "
                                              "(12, 'L''Atelier Réuni', 'Dupont'), (13, 'Société Générale d''Études', NULL)")));
  }

  // Inserts one event for user marc and returns its number for use with Afficher. By default it is
  // created on 1 March at 10:00 for company 12. Tests that depend on the gap between creation and
  // due time pass their own dates.
  int Evenement(const QString& date, const QString& detail, const QString& creation = QStringLiteral("2026-03-01 10:00:00"),
                int numSoc = 12) {
    // The editor closes the shared connection after each display.
    base = OuvrirBase();
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail) VALUES (?, ?, ?, 'marc', ?)"),
                               {numSoc, date, creation, detail}));
    // Read on the connection that has just made the insert, before any display can close it.
    return int(base->DernierNum());
  }

  FormAction* Ouvrir() { return static_cast<FormAction*>(Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom)); }
  // Opens the editor first, then asks for the event by window and method name, as other screens
  // would. If the event cannot be shown the editor is unloaded, so the returned pointer is usable
  // only when the number exists.
  FormAction* Afficher(int num) {
    FormAction* editeur = Ouvrir();
    Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, num, 0);
    return editeur;
  }
  static QString Texte(FormAction* e, const QString& nom) { return e->Boite(nom)->text(); }
  // Numbers, from 1 to 5, of the menu icons not hidden. It tests isHidden rather than isVisible
  // because most tests never show the editor, and a child of a window that is not shown is never
  // visible.
  static QList<int> Icones(FormAction* e) {
    QList<int> visibles;
    for (int i = 1; i <= 5; ++i)
      if (!e->IconeMenu(i)->isHidden()) visibles << i;
    return visibles;
  }
  // Plays a full click with the given button. The release event carries the button that changed
  // but an empty set of held buttons, as Qt reports it once the button is up. sendEvent is
  // synchronous, so callers can check the result on the next line.
  static void Relacher(QWidget* w, Qt::MouseButton bouton) {
    const QPointF centre(8, w->height() / 2.0);  // over the option's circle
    QMouseEvent presse(QEvent::MouseButtonPress, centre, w->mapToGlobal(centre), bouton, bouton, Qt::NoModifier);
    QMouseEvent relache(QEvent::MouseButtonRelease, centre, w->mapToGlobal(centre), bouton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &presse);
    QApplication::sendEvent(w, &relache);
  }
  // Finds the cell holding a day number in the grid of 42 cells, six weeks of seven days. It
  // returns -1 when the day is absent, and callers index with the result directly, so ask only for
  // days the displayed month has.
  static int CaseDuJour(FormAction* e, int jour) {
    for (int i = 0; i < 42; ++i)
      if (e->Cases()[i].legende == QString::number(jour)) return i;
    return -1;
  }
};

}  // namespace

TEST_F(FormActionTest, UneActionEnregistreeSAfficheSansSonLienOutlook) {
  // The detail holds quotes, a link code and trailing blanks. Each quote is shown as a blank,
  // giving two blanks on both sides of "devis", while the code and the blanks after it leave the
  // text. The code itself is kept apart and checked through LienOutlook.
  const int n = Evenement(QStringLiteral("2026-03-11 09:30:00"), QStringLiteral("Rappeler M. Dupont pour le \"devis\" (OTL4F2A)  "),
                          QStringLiteral("2026-03-01 10:15:00"));
  FormAction* e = Afficher(n);
  ASSERT_TRUE(Fenetres::FormChargee(NomsAgenda::FormAction::Nom));
  EXPECT_EQ(e->windowTitle(), QStringLiteral("Evènement / Action"));
  EXPECT_EQ(e->CreeLe()->text(), QStringLiteral("01/03/2026 10:15:00"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Num), QString::number(n));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::NumSoc), QStringLiteral("12"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Societe), QStringLiteral("L'Atelier Réuni"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::JourJ), QStringLiteral("11/03/2026"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Heure), QStringLiteral("09:30"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Utilisateur), QStringLiteral("marc"));
  EXPECT_EQ(e->TexteAction()->toPlainText(), QStringLiteral("Rappeler M. Dupont pour le  devis  "));
  EXPECT_EQ(e->LienOutlook(), QStringLiteral("(OTL4F2A)"));
  // A stored action opens with the live reading off, whereas a new one opens with it on, as
  // LaMiseEnPlaceOuvreUneActionNeuve checks. Image4 is the picture shown in the off state.
  EXPECT_FALSE(e->InterpretationActive());
  EXPECT_TRUE(e->Image5()->isHidden());
  EXPECT_FALSE(e->Image4()->isHidden());
  EXPECT_EQ(e->Image4()->toolTip(), QStringLiteral("Analyse sémantique désactivée"));
  EXPECT_EQ(Icones(e), QList<int>({1, 2, 3, 4, 5}));
  EXPECT_FALSE(e->Modifie());
  EXPECT_EQ(e->SocieteInitiale(), QStringLiteral("L'Atelier Réuni"));
  EXPECT_EQ(e->UtilisateurInitial(), QStringLiteral("marc"));
  EXPECT_EQ(e->DateInitiale(), QDateTime(QDate(2026, 3, 11), QTime(9, 30)));
  EXPECT_FALSE(e->TexteDateInitiale().isEmpty());
  EXPECT_EQ(Principale::NumEvt, QString::number(n));
  EXPECT_EQ(e->MoisCal1()->text(), QStringLiteral("Mars 2026"));
  EXPECT_EQ(e->Cases()[CaseDuJour(e, 5)].fond, 0xFFA010u) << "a date of the month drawn moves no mark";
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(FormActionTest, LesVariantesDeLAffichage) {
  // The company screen shows company 12 under another name: its name wins.
  auto* carte = static_cast<TemoinProspect*>(Fenetres::Charger(QStringLiteral("FormProspect")));
  // The card must be filled before the display, because the editor compares its number with the
  // event's company at that moment. The name differs from the one in the base so that the source
  // of the displayed text can be told.
  carte->Definir("Num", QStringLiteral("12"));
  carte->Definir("RaisonSociale", QStringLiteral("Atelier (carte)"));
  const int fait = Evenement(QStringLiteral("2026-03-02 00:00:00"), QStringLiteral("Relance\r\nTâche exécutée le 02/03/2026 par marc"));
  FormAction* e = Afficher(fait);
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Societe), QStringLiteral("Atelier (carte)"));
  EXPECT_EQ(Icones(e), QList<int>({1, 3, 4})) << "a done task";
  // Put in by hand as a witness value: the next event is stored at 00:00, and the box must still
  // read 17:45 after it is displayed.
  e->Boite(NomsAgenda::FormAction::Heure)->setText(QStringLiteral("17:45"));
  const int minuit = Evenement(QStringLiteral("2026-03-20 00:00:00"), QStringLiteral("Visite"), QStringLiteral("2026-03-01 10:00:00"), 13);
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, minuit, -1);
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Heure), QStringLiteral("17:45")) << "midnight leaves the time";
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Societe), QStringLiteral("Société Générale d'Études"));
  // An undated task hides the date box and leaves the picker on its month.
  const int sansDate = Evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Classer"));
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, sansDate, 12);
  EXPECT_TRUE(e->Boite(NomsAgenda::FormAction::JourJ)->isHidden());
  EXPECT_EQ(e->MoisCal1()->text(), QStringLiteral("Mars 2026"));
  // An information entry (same day, nature Information) offers no mark-done.
  // The nature compares the date with the time still in the box: the time
  // of the row is written after the date.
  e->SelectionnerNature(CalendrierMois::kInformation);
  e->Boite(NomsAgenda::FormAction::Heure)->setText(QStringLiteral("10:05"));
  const int info = Evenement(QStringLiteral("2026-03-01 10:05:00"), QStringLiteral("Note"), QStringLiteral("2026-03-01 10:00:00"));
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, info, 0);
  EXPECT_FALSE(e->Boite(NomsAgenda::FormAction::JourJ)->isHidden());
  EXPECT_EQ(e->Nature(), CalendrierMois::kInformation);
  EXPECT_EQ(Icones(e), QList<int>({1, 3, 4}));
}

TEST_F(FormActionTest, UnNumeroInconnuFermeLEditeurSansRienDemander) {
  // This test inserts no event, so 999 matches no row. The returned pointer is dropped because the
  // display ends by unloading the editor.
  Afficher(999);
  EXPECT_FALSE(Fenetres::EstChargee(NomsAgenda::FormAction::Nom));
  EXPECT_TRUE(reponses->Textes().isEmpty());
  EXPECT_FALSE(Dates::DateReference.isValid()) << "unloading resets the month reference";
}

TEST_F(FormActionTest, LaMiseEnPlaceOuvreUneActionNeuve) {
  // Set before the opening, which fills the list. The empty middle entry must be kept as a blank
  // row: three items are expected, not two.
  Principale::TypesAct = QStringLiteral("Appel,,Devis");
  FormAction* e = Ouvrir();
  EXPECT_TRUE(e->InterpretationActive());
  EXPECT_EQ(Icones(e), QList<int>({1}));
  EXPECT_TRUE(Texte(e, NomsAgenda::FormAction::Num).isEmpty());
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::NumSoc), QStringLiteral("-1"));
  // The two users of SetUp plus "Tous", which comes last at index 2.
  EXPECT_EQ(e->ListeUtilisateurs()->count(), 3);
  EXPECT_EQ(e->ListeUtilisateurs()->item(2)->text(), QStringLiteral("Tous"));
  ASSERT_EQ(e->ListeActions()->count(), 3);
  EXPECT_TRUE(e->ListeActions()->item(1)->text().isEmpty());
  EXPECT_EQ(e->ListeDuree()->count(), 13);
  EXPECT_EQ(e->MoisCal1()->text(), QStringLiteral("Mars 2026"));
  EXPECT_EQ(Dates::DateReference.date(), QDate(2026, 3, 5));
}

TEST_F(FormActionTest, LePickerCopieLesJoursGrasDuPanneauSurLeMemeMois) {
  // A planned action on 10 March makes that day bold in the real panel.
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("marc"));
  Evenement(QStringLiteral("2026-03-10 09:00:00"), QStringLiteral("Rendez-vous « Été » chez l'Atelier"));
  Fenetres::Enregistrer(NomsAgenda::FormListeActions::Nom, [] { return new FormListeActions; });
  auto* panneau = static_cast<FormListeActions*>(Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom));
  ASSERT_NE(panneau, nullptr);
  // The index is found in the panel and then used on the picker. This works because both grids
  // show the same month, so a given index is the same day in each. If no cell reads "10" the value
  // stays -1 and the assertion below stops the test.
  int dix = -1;
  for (int i = 0; i < 42; ++i)
    if (panneau->Jour(i)->text() == u"10") dix = i;
  ASSERT_GE(dix, 0);
  ASSERT_TRUE(panneau->Jour(dix)->font().bold()) << "the panel marks the planned day";
  FormAction* e = Ouvrir();
  EXPECT_TRUE(e->Cases()[dix].gras);
  EXPECT_EQ(e->Cases()[dix].legende, QStringLiteral("10"));
  EXPECT_TRUE(e->Jour(dix)->font().bold());
  // Another month is drawn by the picker itself: nothing bold.
  e->Label5_Click(1);
  EXPECT_EQ(e->MoisCal1()->text(), QStringLiteral("Avril 2026"));
  for (const CaseJour& c : e->Cases()) EXPECT_FALSE(c.gras);
  Fenetres::Decharger(NomsAgenda::FormListeActions::Nom);
}

// The real agenda panel, not a stand-in: the picker takes the colours its
// day cells show.
TEST_F(FormActionTest, LePickerPrendLesCouleursDuVraiPanneau) {
  Fenetres::Enregistrer(NomsAgenda::FormListeActions::Nom, [] { return new FormListeActions; });
  auto* panneau = static_cast<FormListeActions*>(Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom));
  ASSERT_NE(panneau, nullptr);
  FormAction* e = Ouvrir();
  // Counts the cells really compared. Without it the loop would pass on a grid of empty cells;
  // March has 31 days, hence the 31 expected at the end.
  int comparees = 0;
  for (int i = 0; i < 42; ++i) {
    const auto* cellule = panneau->findChild<QLabel*>(NomsAgenda::Element(NomsAgenda::FormListeActions::Jour, i));
    ASSERT_NE(cellule, nullptr) << i;
    if (cellule->text().isEmpty()) continue;
    ++comparees;
    EXPECT_EQ(e->Cases()[i].legende, cellule->text()) << i;
    // QColor::rgb() sets the alpha byte to 0xFF, while the cells of the picker hold plain 24-bit
    // colours, so the mask removes it before comparing.
    EXPECT_EQ(e->Cases()[i].texte, cellule->palette().color(QPalette::WindowText).rgb() & 0xFFFFFFu) << i;
    EXPECT_EQ(e->Cases()[i].fond, cellule->palette().color(QPalette::Window).rgb() & 0xFFFFFFu) << i;
  }
  EXPECT_EQ(comparees, 31);
  Fenetres::Decharger(NomsAgenda::FormListeActions::Nom);
}

TEST_F(FormActionTest, LesPasDeMoisGardentLeJourDeReference) {
  Horloge::Fixer(QDateTime(QDate(2026, 1, 31), QTime(8, 0)));
  FormAction* e = Ouvrir();
  // Argument 0 goes back one month and 1 goes forward. From 31 January the marked day goes to 31
  // December, then 31 January, then 28 February, as 2026 is not a leap year.
  e->Label5_Click(0);
  EXPECT_EQ(e->MoisCal1()->text(), QStringLiteral("Décembre 2025"));
  EXPECT_EQ(e->Cases()[CaseDuJour(e, 31)].fond, 0xFFA010u);
  e->Label5_Click(1);
  e->Label5_Click(1);
  EXPECT_EQ(e->MoisCal1()->text(), QStringLiteral("Février 2026"));
  EXPECT_EQ(e->Cases()[CaseDuJour(e, 28)].fond, 0xFFA010u) << "31 reduced to the length of February";
  // Eleven steps from February 2026 reach January 2027, which takes the forward step across a year
  // end as the first click did backwards.
  for (int i = 0; i < 11; ++i) e->Label5_Click(1);
  EXPECT_EQ(e->MoisCal1()->text(), QStringLiteral("Janvier 2027"));
  EXPECT_EQ(e->Boite(NomsAgenda::FormAction::JourJ)->text(), QString()) << "the steps leave the date alone";
}

TEST_F(FormActionTest, UnClicSurUnJourDonneLaDateEtClignote) {
  FormAction* e = Ouvrir();
  // Chosen so that the click has something to change: picking a day in the future must turn the
  // nature into an individual action.
  e->SelectionnerNature(CalendrierMois::kInformation);
  const int cellule = CaseDuJour(e, 18);
  e->Jour_Click(cellule);
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::JourJ), QStringLiteral("18/03/2026"));
  EXPECT_EQ(e->Nature(), CalendrierMois::kActionIndividuelle);
  EXPECT_EQ(Dates::DateReference.date(), QDate(2026, 3, 18));
  EXPECT_EQ(e->Cases()[cellule].fond, 0xFF9911u);
  EXPECT_EQ(e->Cases()[CaseDuJour(e, 5)].fond, 0xFFA010u) << "the mark stays where the drawing put it";
  // Six ticks take the clicked cell from the flash colour to white. The timer method is called
  // directly, so the test does not depend on elapsed time.
  for (int tic = 0; tic < 6; ++tic) e->Timer1_Timer();
  EXPECT_EQ(e->Cases()[cellule].fond, 0xFFFFFFu);
  EXPECT_EQ(e->Jour(cellule)->CouleurFond(), QColor(Qt::white));
  // An empty cell leaves the date but still flashes.
  e->Jour_Click(0);
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::JourJ), QStringLiteral("18/03/2026"));
  EXPECT_EQ(e->Cases()[0].fond, 0xFF9911u);
  e->Label5_Click(1);
  EXPECT_EQ(e->MoisCal1()->text(), QStringLiteral("Avril 2026")) << "the flashing empty cell steps from its month";
}

TEST_F(FormActionTest, LaDateDeLActionRegleSaNature) {
  // Due and created at the same instant, so the time typed in the box alone sets the gap. At
  // 10:10, ten minutes after creation, the nature becomes Information; at 10:20 the individual
  // action stays.
  const int n = Evenement(QStringLiteral("2026-03-11 10:00:00"), QStringLiteral("Point"), QStringLiteral("2026-03-11 10:00:00"));
  FormAction* e = Afficher(n);
  QLineEdit* jourJ = e->Boite(NomsAgenda::FormAction::JourJ);
  e->SelectionnerNature(CalendrierMois::kActionIndividuelle);
  e->Boite(NomsAgenda::FormAction::Heure)->setText(QStringLiteral("10:10"));
  jourJ->setText(QStringLiteral("11/03/2026"));
  // QLineEdit signals a text change only when the text differs. The box already holds this date
  // from the display, so the trailing blank is what makes the editor look at the date again.
  // Removing it further down triggers the next check in the same way.
  jourJ->setText(QStringLiteral("11/03/2026 "));
  EXPECT_EQ(e->Nature(), CalendrierMois::kInformation);
  e->SelectionnerNature(CalendrierMois::kActionIndividuelle);
  e->Boite(NomsAgenda::FormAction::Heure)->setText(QStringLiteral("10:20"));
  jourJ->setText(QStringLiteral("11/03/2026"));
  EXPECT_EQ(e->Nature(), CalendrierMois::kActionIndividuelle);
  jourJ->setText(QStringLiteral("pas une date"));
  EXPECT_FALSE(jourJ->isHidden());
  EXPECT_EQ(e->MoisCal1()->text(), QStringLiteral("Mars 2026"));
}

TEST_F(FormActionTest, LeJourSansDateResteSansDateApresAvril2027) {
  // From 07/04/2027 on, 01/01/2030 lies less than 1000 days ahead: the
  // undated day is still told by itself, not by its distance from today.
  Horloge::Fixer(QDateTime(QDate(2027, 6, 1), QTime(8, 0)));
  FormAction* e = Ouvrir();
  QLineEdit* jourJ = e->Boite(NomsAgenda::FormAction::JourJ);
  // On 1 June 2027 this day is 945 days ahead and must count as undated, while 15 February 2031,
  // 1355 days ahead, must be drawn as a normal date. A rule based on distance would get both
  // wrong.
  jourJ->setText(QStringLiteral("01/01/2030"));
  EXPECT_TRUE(jourJ->isHidden());
  EXPECT_EQ(e->MoisCal1()->text(), QStringLiteral("Juin 2027"));
  jourJ->setText(QStringLiteral("15/02/2031"));
  EXPECT_FALSE(jourJ->isHidden());
  EXPECT_EQ(e->MoisCal1()->text(), QStringLiteral("Février 2031")) << "a dated day far ahead is drawn";
  jourJ->clear();
  EXPECT_FALSE(jourJ->isHidden());
}

TEST_F(FormActionTest, LesOptionsDeNatureReglentLaDate) {
  FormAction* e = Ouvrir();
  e->show();
  QLineEdit* jourJ = e->Boite(NomsAgenda::FormAction::JourJ);
  jourJ->setText(QStringLiteral("20/03/2026"));
  // Option 4 is the task: it writes the undated day over 20 March, which hides the box. Option 0
  // then writes the day of the clock, and the box comes back.
  Relacher(e->NatureEvenement(4), Qt::LeftButton);
  EXPECT_EQ(e->Nature(), CalendrierMois::kTache);
  EXPECT_EQ(jourJ->text(), QStringLiteral("01/01/2030"));
  EXPECT_TRUE(jourJ->isHidden());
  EXPECT_TRUE(e->Modifie());
  EXPECT_EQ(e->Surbrillance(NomsAgenda::FormAction::JourJ), QColor(255, 153, 17));
  Relacher(e->NatureEvenement(0), Qt::LeftButton);
  EXPECT_EQ(jourJ->text(), QStringLiteral("05/03/2026"));
  EXPECT_FALSE(jourJ->isHidden());
  // The right button selects nothing but still writes the undated day.
  Relacher(e->NatureEvenement(4), Qt::RightButton);
  EXPECT_EQ(e->Nature(), CalendrierMois::kInformation);
  EXPECT_EQ(jourJ->text(), QStringLiteral("01/01/2030"));
  // A true date is put back first, since the right click left the undated day there. Option 2 must
  // then leave this date as it is.
  jourJ->setText(QStringLiteral("20/03/2026"));
  Relacher(e->NatureEvenement(2), Qt::LeftButton);
  EXPECT_EQ(jourJ->text(), QStringLiteral("20/03/2026"));
}

TEST_F(FormActionTest, DeuxChampsPeintsSEffacentChacunASonRythme) {
  FormAction* e = Ouvrir();
  e->Label2_Click();
  e->Timer1_Timer();
  e->Timer1_Timer();
  // The second field is painted two ticks after the first. After four more ticks the date has had
  // six and is white, while the time has had four and is still tinted. Two further ticks finish
  // it, so each field must keep its own count.
  e->Peindre(NomsAgenda::FormAction::Heure);
  for (int tic = 0; tic < 4; ++tic) e->Timer1_Timer();
  EXPECT_EQ(e->Boite(NomsAgenda::FormAction::JourJ)->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(e->Boite(NomsAgenda::FormAction::Heure)->palette().color(QPalette::Base), QColor(255, 221, 187));
  e->Timer1_Timer();
  e->Timer1_Timer();
  EXPECT_EQ(e->Boite(NomsAgenda::FormAction::Heure)->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(FormActionTest, LesPropositionsDeSocietes) {
  auto* carte = static_cast<TemoinProspect*>(Fenetres::Charger(QStringLiteral("FormProspect")));
  carte->Definir("Num", QStringLiteral("12"));
  carte->Definir("RaisonSociale", QStringLiteral("L'Atelier Réuni"));
  FormAction* e = Ouvrir();
  e->ActualiserSoc_Click();
  ASSERT_EQ(e->ListeSoc()->count(), 1);
  e->NomRecherche()->setText(QStringLiteral("Soc"));
  e->ActualiserSoc_Click();
  ASSERT_EQ(e->ListeSoc()->count(), 3);
  // The second row stands for no company: choosing it empties the name and writes -1 as the
  // number.
  e->ListeSoc_Click(e->ListeSoc()->item(1));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Societe), QString());
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::NumSoc), QStringLiteral("-1"));
  EXPECT_TRUE(e->Modifie());
  // A contact proposal (first and last name) gives its company's name.
  e->ListeSoc()->clear();
  auto* contact = new QListWidgetItem(QStringLiteral("Jean Dupont"), e->ListeSoc());
  // The company number travels in the item's user data. The editor must look the name up from 12
  // and not copy "Jean Dupont". For 77, which is in no row, it finds no name and falls back to -1.
  contact->setData(Qt::UserRole, 12);
  e->ListeSoc_Click(contact);
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Societe), QStringLiteral("L'Atelier Réuni"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::NumSoc), QStringLiteral("12"));
  // A company deleted meanwhile leaves the action without a company.
  auto* partie = new QListWidgetItem(QStringLiteral("Partie SARL"), e->ListeSoc());
  partie->setData(Qt::UserRole, 77);
  e->ListeSoc_Click(partie);
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Societe), QString());
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::NumSoc), QStringLiteral("-1"));
  // Typing blanks keeps the list; a letter lists the names it begins.
  const int avant = e->ListeSoc()->count();
  e->Boite(NomsAgenda::FormAction::Societe)->setText(QStringLiteral("  "));
  e->Societe_KeyUp();
  EXPECT_EQ(e->ListeSoc()->count(), avant);
  // A lower-case letter must match "Société Générale d'Études" by its beginning, whatever the
  // case. "L'Atelier Réuni" does not start with it, so one row remains.
  e->Boite(NomsAgenda::FormAction::Societe)->setText(QStringLiteral("s"));
  e->Societe_KeyUp();
  ASSERT_EQ(e->ListeSoc()->count(), 1);
  EXPECT_EQ(e->ListeSoc()->item(0)->data(Qt::UserRole).toInt(), 13);
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::NumSoc), QStringLiteral("-1")) << "typing changes no number";
  e->ListeUtilisateurs_Click(e->ListeUtilisateurs()->item(2));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Utilisateur), QStringLiteral("Tous"));
}

TEST_F(FormActionTest, LaDureeChoisieSEcritEnTeteDuTexte) {
  FormAction* e = Ouvrir();
  e->TexteAction()->setPlainText(QStringLiteral("réunion client"));
  // Matches the whole label, and the text must be one of the listed durations because first()
  // needs a non-empty result.
  const auto entree = [e](const char* texte) { return e->ListeDuree()->findItems(QString::fromUtf8(texte), Qt::MatchExactly).first(); };
  // Shown explicitly so that finding the list hidden afterwards proves that the choice closed it.
  e->ListeDuree()->show();
  e->ListeDuree_Click(entree("30 mn"));
  EXPECT_EQ(e->TexteAction()->toPlainText(), QStringLiteral("Pendant 30 mn, réunion client"));
  EXPECT_EQ(Texte(e, QStringLiteral("Durée")), QStringLiteral("30 mn"));
  EXPECT_TRUE(e->ListeDuree()->isHidden());
  // A second choice replaces the "Pendant ..., " prefix instead of adding another in front of it.
  e->ListeDuree_Click(entree("1h30"));
  EXPECT_EQ(e->TexteAction()->toPlainText(), QStringLiteral("Pendant 1h30, réunion client"));
  // The reading of "Avis" types empties the duration on every text change,
  // the live reading switched off too.
  e->Image5_Click();
  e->Boite(NomsAgenda::FormAction::TypedAction)->setText(QStringLiteral("Avis positif"));
  e->TexteAction()->setPlainText(QStringLiteral("Très content"));
  EXPECT_TRUE(Texte(e, QStringLiteral("Durée")).isEmpty());
}

TEST_F(FormActionTest, LInterrupteurDeLecture) {
  const int n = Evenement(QStringLiteral("2026-03-11 09:30:00"), QStringLiteral("Point"));
  FormAction* e = Afficher(n);
  e->Image4_Click();
  EXPECT_TRUE(e->InterpretationActive());
  EXPECT_EQ(e->Infos()->text(), QStringLiteral("Analyse sémantique activée"));
  // While the live reading is on, the date box is locked and the period mask is hidden; switching
  // it off reverses both.
  EXPECT_FALSE(e->Boite(NomsAgenda::FormAction::JourJ)->isEnabled());
  EXPECT_TRUE(e->MasquePeriode()->isHidden());
  EXPECT_TRUE(e->Modifie());
  e->Image5_Click();
  EXPECT_FALSE(e->InterpretationActive());
  EXPECT_EQ(e->Infos()->text(), QStringLiteral("Analyse sémantique désactivée"));
  EXPECT_TRUE(e->Boite(NomsAgenda::FormAction::JourJ)->isEnabled());
  EXPECT_FALSE(e->MasquePeriode()->isHidden());
}

TEST_F(FormActionTest, LeMailSansAdresseEcritLeNomEtDecharge) {
  auto* carte = static_cast<TemoinProspect*>(Fenetres::Charger(QStringLiteral("FormProspect")));
  carte->Definir("Num", QStringLiteral("12"));
  // The blanks around the name must be trimmed, and the card's Email box is left empty, which
  // gives "Dupont<>" with nothing between the brackets.
  carte->Definir("NomContact", QStringLiteral(" Dupont "));
  const int n = Evenement(QStringLiteral("2026-03-11 09:30:00"), QStringLiteral("Envoyer le devis"));
  FormAction* e = Afficher(n);
  // Icon 2 opens the mail window and then unloads the editor, so e must not be used after this
  // line. The event number is still expected in Principale::NumEvt.
  e->IconeMenu_Click(2);
  auto* mail = static_cast<TemoinMail*>(Fenetres::Instance(QStringLiteral("FormEnvoiMail")));
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->Boite("Destinataire"), QStringLiteral("Dupont<>"));
  EXPECT_EQ(mail->Boite("NumSoc"), QStringLiteral("12"));
  EXPECT_TRUE(carte->affiches.isEmpty()) << "the card already shows the company";
  EXPECT_FALSE(Fenetres::EstChargee(NomsAgenda::FormAction::Nom));
  EXPECT_EQ(Principale::NumEvt, QString::number(n));
}

TEST_F(FormActionTest, LeMailSurUneAutreSocieteLaMontreDAbord) {
  auto* carte = static_cast<TemoinProspect*>(Fenetres::Charger(QStringLiteral("FormProspect")));
  carte->Definir("Num", QStringLiteral("12"));
  const int n = Evenement(QStringLiteral("2026-03-11 09:30:00"), QStringLiteral("Devis"), QStringLiteral("2026-03-01 10:00:00"), 13);
  // The card shows 12 but the action belongs to 13, so the card must be asked to show 13, and only
  // once.
  Afficher(n)->IconeMenu_Click(2);
  EXPECT_EQ(carte->affiches, QList<int>({13}));
  EXPECT_FALSE(Fenetres::EstChargee(NomsAgenda::FormAction::Nom));
}

TEST_F(FormActionTest, LeSurvolChargeLImageHEtIgnoreUnFichierAbsent) {
  // The folder and pictures are prepared before the editor opens, because opening already loads
  // the normal icons. Only icon 3 gets files, which leaves icon 4 to cover the missing ones.
  Principale::CheminInitial = Dossier(QStringLiteral("installation"));
  QDir().mkpath(Principale::CheminInitial + QStringLiteral("/Images"));
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(Principale::CheminInitial + QStringLiteral("/Images/MenuAction3H.bmp")));
  ASSERT_TRUE(image.save(Principale::CheminInitial + QStringLiteral("/Images/MenuAction3.bmp")));
  FormAction* e = Ouvrir();
  EXPECT_EQ(e->IconeMenu(3)->property("Image").toString(), FormAction::FichierIcone(3, false));
  e->IconeMenu_MouseMove(3);
  EXPECT_EQ(e->IconeSurvolee(), 3);
  EXPECT_TRUE(e->IconeMenu(3)->property("Image").toString().endsWith(QStringLiteral("/Images/MenuAction3H.bmp")));
  // Hovering an icon without a file still moves the hover to it and gives icon 3 its normal
  // picture back, but leaves icon 4 with no picture property.
  e->IconeMenu_MouseMove(4);  // no file: skipped
  EXPECT_EQ(e->IconeSurvolee(), 4);
  EXPECT_EQ(e->IconeMenu(3)->property("Image").toString(), FormAction::FichierIcone(3, false));
  EXPECT_FALSE(e->IconeMenu(4)->property("Image").isValid());
}

// The follow-up's "new event" opens the real editor on the company shown,
// with the text typed in the quick entry, taken as typed.
TEST_F(FormActionTest, LeSuiviOuvreUneActionNeuveSurLaSocieteAffichee) {
  // Each case gives the company number, its name, the typed text and the number as the editor
  // shows it, which carries a leading blank. The texts hold quotes, an apostrophe, a semicolon and
  // a percent sign. They must arrive unchanged, unlike the quotes of a stored action, which are
  // displayed as blanks.
  const struct {
    const char* num;
    const char* societe;
    const char* texte;
    const char* numEditeur;
  } cas[] = {
      {"12", "L'Atelier « Réuni »", "Rappeler M. O'Neil ; remise de 100 %", " 12"},
      {"13", "Société Générale d'Études", "", " 13"},
      {"0", "", "Note \"entre guillemets\"", " 0"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.num);
    // Each case needs an editor opened afresh, so the one left by the previous case is unloaded
    // and pending events are run before the next panel asks for its own.
    Fenetres::Decharger(NomsAgenda::FormAction::Nom);
    QApplication::processEvents();
    const QString num = QString::fromUtf8(c.num);
    const QString societe = QString::fromUtf8(c.societe);
    PanneauSuivi suivi(SocieteSuivie{[num] { return num; }, [societe] { return societe; }, [] { return QString(); },
                                     [] { return false; }, [](bool) {}});
    suivi.TexteSaisi()->setText(QString::fromUtf8(c.texte));
    suivi.NouveauSuivi_Click();
    // The cast gives null if the window is not loaded or is not a FormAction, and the assertion
    // then stops before the pointer is used.
    auto* editeur = qobject_cast<FormAction*>(Fenetres::Instance(NomsAgenda::FormAction::Nom));
    ASSERT_TRUE(editeur);
    EXPECT_EQ(Texte(editeur, NomsAgenda::FormAction::NumSoc), QString::fromUtf8(c.numEditeur));
    EXPECT_EQ(Texte(editeur, NomsAgenda::FormAction::Societe), societe);
    EXPECT_EQ(editeur->TexteAction()->toPlainText(), QString::fromUtf8(c.texte));
    EXPECT_TRUE(suivi.TexteSaisi()->text().isEmpty());
  }
}

#include "TestFormAction.moc"
