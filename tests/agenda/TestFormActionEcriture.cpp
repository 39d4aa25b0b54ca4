// The action editor's live reading and writing commands on a real journal
// and offscreen widgets: what a text fills in, then the save, the delete and
// the mark-done with the views and calendars that follow them.

#include "BaseTest.h"
#include "agenda/EnregistrementAction.h"
#include "agenda/FormAction.h"
#include "agenda/NomsAgenda.h"
#include "AppelsTemoins.h"
#include "core/Arbres.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Notificateur.h"
#include "core/Principale.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>
#include "TemoinGoogle.h"
#include "TemoinOutlook.h"

#include <gtest/gtest.h>

namespace {

namespace EA = EnregistrementAction;

// The company screen: the company shown, its tree, and the follow-up
// rebuilds asked of it.
class CarteNotee : public QWidget {
  Q_OBJECT
 public:
  // Builds the children under the object names that lookups use: "Num", "RaisonSociale" and
  // "Liste". The tree gets ten empty icons, so the image indices 6 and 2 set below fall inside the
  // list. The node keys end in 12 and 13, two of the three companies SetUp inserts; 14 has no
  // node.
  CarteNotee() {
    for (const char* nom : {"Num", "RaisonSociale"}) {
      auto* boite = new QLineEdit(this);
      boite->setObjectName(QString::fromLatin1(nom));
    }
    arbre = new QTreeWidget(this);
    arbre->setObjectName(QStringLiteral("Liste"));
    Arbres::DefinirImages(*arbre, QList<QIcon>(10, QIcon()));
    groupe = new QTreeWidgetItem(arbre);
    Arbres::DefinirCle(*groupe, QStringLiteral("CLIENTS"));
    Arbres::DefinirImage(*arbre, *groupe, 6);
    for (const char* cle : {"s12", "s13"}) {
      auto* noeud = new QTreeWidgetItem(groupe);
      Arbres::DefinirCle(*noeud, QString::fromLatin1(cle));
      Arbres::DefinirImage(*arbre, *noeud, 2);
    }
  }
  // Finds both boxes by object name and uses the result unchecked, so the names here must match
  // those given in the constructor.
  void Montrer(const QString& num, const QString& nom) {
    findChild<QLineEdit*>(QStringLiteral("Num"))->setText(num);
    findChild<QLineEdit*>(QStringLiteral("RaisonSociale"))->setText(nom);
  }
  QTreeWidgetItem* Noeud(const char* cle) { return Arbres::NoeudDeCle(*arbre, QString::fromLatin1(cle)); }
  QTreeWidget* arbre = nullptr;
  QTreeWidgetItem* groupe = nullptr;
 public Q_SLOTS:
  // Being a slot of a Q_OBJECT class, it can be reached by name through Qt's meta-object. It only
  // leaves its name in the shared list of AppelsTemoins, whereas AfficherItem below leaves no
  // trace.
  void InitSuivi() { AppelsTemoins::Noter(QStringLiteral("FormProspect.InitSuivi")); }
  void AfficherItem(int) {}
};

// The agenda panel and the calendar, which note what they are asked.
class PanneauNote : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QDate DateEnCours MEMBER dateEnCours)
 public:
  // Backs the DateEnCours property, so the day can be read by property name as well as set
  // directly by a test.
  QDate dateEnCours;
 public Q_SLOTS:
  // The day is noted in ISO form, so 11 March 2026 gives "FormListeActions.ActualiserJour
  // 2026-03-11".
  void ActualiserJour(const QDate& jour) { AppelsTemoins::Noter(QStringLiteral("FormListeActions.ActualiserJour ") + jour.toString(Qt::ISODate)); }
  void ActualiserListe() { AppelsTemoins::Noter(QStringLiteral("FormListeActions.ActualiserListe")); }
  void ActualiserTout() { AppelsTemoins::Noter(QStringLiteral("FormListeActions.ActualiserTout")); }
  // Notes nothing, so an empty list of calls says nothing about this slot.
  void ActualiserTaches2030() {}
};

class CalendrierNote : public QWidget {
  Q_OBJECT
 public Q_SLOTS:
  void MajEvt(int num) { AppelsTemoins::Noter(QStringLiteral("FormNewCal.MajEvt %1").arg(num)); }
  void ChargerCalendrier() { AppelsTemoins::Noter(QStringLiteral("FormNewCal.ChargerCalendrier")); }
};

// Common ground of the tests: the clock stands at 5 March 2026, 08:00, amélie is the user, three
// companies exist and there is no event. Tests add their rows with Evenement, drive the editor,
// then read the stored columns back with Colonne.
class EcritureActionTest : public BaseTest {
 protected:
  // The base class goes first, since the INSERT below uses the database it provides. The list of
  // noted calls is emptied last, so each test starts with none of the calls made during the
  // set-up.
  void SetUp() override {
    BaseTest::SetUp();
    // Every relative date depends on this instant: "demain" reads as 06/03/2026, and a row written
    // by the editor gets the DtMAJ 2026-03-05 08:00:00.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("amélie"));
    Principale::Perso.DefinirCoche(QStringLiteral("WE"), 0);
    // The order counts: ReaffecteeElleQuitteOutlookEtPerdSonLien picks marc as item 1 of the
    // editor's user list.
    Principale::ListeUtilisateurs = {QStringLiteral("amélie"), QStringLiteral("marc")};
    Fenetres::Enregistrer(NomsAgenda::FormAction::Nom, [] { return new FormAction; });
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new CarteNotee; });
    Fenetres::Enregistrer(NomsAgenda::FormListeActions::Nom, [] { return new PanneauNote; });
    Fenetres::Enregistrer(NomsAgenda::FormNewCal::Nom, [] { return new CalendrierNote; });
    // Dupont is the contact of company 12, while Dupontel is the name of company 14.
    // LeNomDuTexteProposeLesSocietes needs both, to show which of the two a search for the name
    // proposes. The doubled apostrophes are SQL quoting for a single one.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, NomContact) VALUES "
                                              "(12, 'L''Atelier Réuni', 'Dupont'), (13, 'Société Générale d''Études', NULL), "
                                              "(14, 'Dupontel', NULL)")));
    AppelsTemoins::Oublier();
  }
  void TearDown() override {
    // A listener set by NoterAvecDetail captures this fixture, so it has to be detached before the
    // fixture is torn down.
    AppelsTemoins::Ecouter(nullptr);
    AppelsTemoins::Oublier();
    BaseTest::TearDown();
  }

  // Inserts the row by SQL, without going through the editor. DtMAJ is always 2026-03-01 10:00:00,
  // four days before the fixed clock, so a later write by the editor shows in that column. The
  // number must be read from the same connection right after the insert. The check is an EXPECT
  // because a GoogleTest ASSERT cannot be used in a function that returns a value.
  int Evenement(const QString& date, const QString& detail, const QString& creation = QStringLiteral("2026-03-01 10:00:00"),
                int numSoc = 12, const QString& utilisateur = QStringLiteral("amélie")) {
    base = OuvrirBase();
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail, DtMAJ) VALUES (?, ?, ?, ?, ?, '2026-03-01 10:00:00')"),
                               {numSoc, date, creation, utilisateur, detail}));
    return int(base->DernierNum());
  }
  // Gives "<absent>" when the row no longer exists, which keeps a deleted row apart from an empty
  // column. The column name is put into the SQL text because an identifier cannot be bound as a
  // parameter.
  QString Colonne(int num, const char* colonne) {
    const QStringList l = Lignes(QStringLiteral("SELECT %1 FROM Evenements WHERE Num = %2").arg(QString::fromLatin1(colonne)).arg(num));
    return l.isEmpty() ? QStringLiteral("<absent>") : l.first();
  }
  FormAction* Ouvrir() { return static_cast<FormAction*>(Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom)); }
  // Opens the editor, then has it show the event through a call by name. Showing an event turns
  // live reading off, as LectureCoupeeSeulsLesImagesEtAvis asserts, so boxes set afterwards are
  // not overwritten by the text.
  FormAction* Afficher(int num) {
    FormAction* editeur = Ouvrir();
    Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, num, 0);
    return editeur;
  }
  // An edit by the user: the text typed (reading off, as after a display).
  static void Taper(FormAction* e, const QString& texte) {
    e->TexteAction()->setPlainText(texte);
    e->TexteAction()->setFocus();
    // setPlainText sends no key event, so one is sent after it. The End key goes through the
    // widget's key handling as a user's would, and leaves the text as it is.
    QKeyEvent touche(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(e->TexteAction(), &touche);
  }
  static QString Texte(FormAction* e, const QString& nom) { return e->Boite(nom)->text(); }
  // Charge turns false once the editor has been unloaded, which is how a completed save or delete
  // is recognised. The refusal tests use Visible to check that the editor is still there.
  static bool Charge() { return Fenetres::EstChargee(NomsAgenda::FormAction::Nom); }
  static bool Visible() { return Fenetres::FormChargee(NomsAgenda::FormAction::Nom); }
  // Every call the stand-ins note, with the row's text at that moment.
  void NoterAvecDetail(int num) {
    AppelsTemoins::Ecouter([this, num](const QString& appel) { avecDetail << appel + QStringLiteral(" | ") + Colonne(num, "Detail"); });
  }
  QStringList avecDetail;
};

}  // namespace

// --- Live reading --------------------------------------------------------------

TEST_F(EcritureActionTest, LaLectureRemplitLesChamps) {
  // Opened without an event, the editor reads each new text as soon as it is set. Here "demain"
  // counts from 5 March and gives 06/03/2026, and "14h" becomes 14:00.
  FormAction* e = Ouvrir();
  ASSERT_TRUE(e->InterpretationActive());
  e->TexteAction()->setPlainText(QStringLiteral("Rdv chez le client demain à 14h"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::JourJ), QStringLiteral("06/03/2026"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Heure), QStringLiteral("14:00"));
  EXPECT_EQ(e->Surbrillance(NomsAgenda::FormAction::Heure), QColor(255, 153, 17));
  EXPECT_TRUE(e->Exterieur()->isChecked());
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Utilisateur), QStringLiteral("amélie"));
  EXPECT_EQ(e->Nature(), 1);
  EXPECT_FALSE(Texte(e, QStringLiteral("Durée")).isEmpty());

  // The letters "ext" inside "texte" are enough to tick the box: it is not matched as a whole
  // word. "Point lundi", at the end, has none and unticks it.
  e->TexteAction()->setPlainText(QStringLiteral("relire le texte"));
  EXPECT_TRUE(e->Exterieur()->isChecked()) << "EXT inside a word";
  e->TexteAction()->setPlainText(QStringLiteral("Point tous les lundis"));
  EXPECT_EQ(Texte(e, QStringLiteral("Periodicite")), QStringLiteral("Hebdomadaire"));
  e->TexteAction()->setPlainText(QStringLiteral("Point chaque semaine jusqu'au 15 mars"));
  EXPECT_EQ(Texte(e, QStringLiteral("Periodicite")), QStringLiteral("Hebdomadaire"));
  // Only the day and month are required, in either of two spellings. The value is kept to be
  // compared after the next text.
  const QString fin = Texte(e, QStringLiteral("DateFin"));
  EXPECT_TRUE(fin.contains(QStringLiteral("15/03")) || fin.contains(QStringLiteral("15/3"))) << fin.toStdString();
  // A text with no recurrence empties Periodicite but leaves DateFin as the previous text set it,
  // so the two boxes do not follow the same rule.
  e->TexteAction()->setPlainText(QStringLiteral("Point lundi"));
  EXPECT_TRUE(Texte(e, QStringLiteral("Periodicite")).isEmpty());
  EXPECT_EQ(Texte(e, QStringLiteral("DateFin")), fin) << "the end date stays";
  EXPECT_FALSE(e->Exterieur()->isChecked());
}

// One editor reads all the texts in turn, so each result must replace the one before: 0 for today
// without a time, 2 for a meeting, 1 for a follow-up, 4 for an action put on 01/01/2030, 3 for one
// lasting several days.
TEST_F(EcritureActionTest, NatureSelonLaDateEtLeType) {
  FormAction* e = Ouvrir();
  e->TexteAction()->setPlainText(QStringLiteral("Note sur le dossier"));
  EXPECT_EQ(e->Nature(), 0) << "today, no time";
  e->TexteAction()->setPlainText(QStringLiteral("Réunion demain"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::TypedAction), QStringLiteral("Réunion"));
  EXPECT_EQ(e->Nature(), 2);
  e->TexteAction()->setPlainText(QStringLiteral("Relance demain"));
  EXPECT_EQ(e->Nature(), 1);
  // This text names no day, and the date box gets 01/01/2030. "Note sur le dossier" names none
  // either, yet its nature is 0, so a missing date alone does not lead to nature 4.
  e->TexteAction()->setPlainText(QStringLiteral("Appeler le fournisseur"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::JourJ), QStringLiteral("01/01/2030"));
  EXPECT_EQ(e->Nature(), 4);
  e->TexteAction()->setPlainText(QStringLiteral("Salon pendant 3 jours demain"));
  EXPECT_EQ(e->Nature(), 3);
}

TEST_F(EcritureActionTest, PlanificationModifieeFigeLaDateEtLHeure) {
  FormAction* e = Ouvrir();
  // The boxes are filled before the text, because setting the text is what triggers the reading.
  // Read normally, "demain à 9h" would give 06/03/2026 and 09:00; the first line "Planification
  // modifiée" keeps 11/03/2026 and 16:00 in place.
  e->Boite(NomsAgenda::FormAction::JourJ)->setText(QStringLiteral("11/03/2026"));
  e->Boite(NomsAgenda::FormAction::Heure)->setText(QStringLiteral("16:00"));
  e->TexteAction()->setPlainText(QStringLiteral("Planification modifiée par marc\nRappeler demain à 9h"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::JourJ), QStringLiteral("11/03/2026"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Heure), QStringLiteral("16:00"));
}

TEST_F(EcritureActionTest, LectureCoupeeSeulsLesImagesEtAvis) {
  const int n = Evenement(QStringLiteral("2026-03-11 09:30:00"), QStringLiteral("Point"));
  FormAction* e = Afficher(n);
  ASSERT_FALSE(e->InterpretationActive());
  // A value is put in by hand so that its survival can be seen: had the box been empty, a reading
  // that cleared it would go unnoticed.
  e->Boite(QStringLiteral("Durée"))->setText(QStringLiteral("45 mn"));
  const QString jour = Texte(e, NomsAgenda::FormAction::JourJ);
  const QString heure = Texte(e, NomsAgenda::FormAction::Heure);
  const int nature = e->Nature();
  // One text with a name, a day, a time, a recurrence and the done mark. With reading off, none of
  // them reaches the boxes, the nature or the company list; only the done mark acts, by hiding
  // icons 5 and 2.
  e->TexteAction()->setPlainText(QStringLiteral("Rdv chez Dupont demain à 17h tous les lundis Tâche exécutée"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::JourJ), jour);
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Heure), heure);
  EXPECT_EQ(Texte(e, QStringLiteral("Durée")), QStringLiteral("45 mn"));
  EXPECT_TRUE(Texte(e, QStringLiteral("Periodicite")).isEmpty());
  EXPECT_EQ(e->Nature(), nature);
  EXPECT_EQ(e->ListeSoc()->count(), 0);
  EXPECT_TRUE(e->IconeMenu(5)->isHidden());
  EXPECT_TRUE(e->IconeMenu(2)->isHidden());
  // Without the done mark both icons come back, so their state follows the current text in both
  // directions.
  e->TexteAction()->setPlainText(QStringLiteral("Point"));
  EXPECT_FALSE(e->IconeMenu(5)->isHidden());
  EXPECT_FALSE(e->IconeMenu(2)->isHidden());
  // The type is set before the text because the rule runs when the text changes. "Avis client"
  // empties the duration even with reading off, although 45 mn survived the texts before it.
  e->Boite(NomsAgenda::FormAction::TypedAction)->setText(QStringLiteral("Avis client"));
  e->TexteAction()->setPlainText(QStringLiteral("Très content"));
  EXPECT_TRUE(Texte(e, QStringLiteral("Durée")).isEmpty());
}

TEST_F(EcritureActionTest, LeNomDuTexteProposeLesSocietes) {
  FormAction* e = Ouvrir();
  // The name is searched in capitals. Company 14 is found because its name begins with Dupont;
  // company 12, where Dupont is only the contact, is not proposed.
  e->TexteAction()->setPlainText(QStringLiteral("Appeler Dupont demain"));
  EXPECT_EQ(e->NomRecherche()->text(), QStringLiteral("DUPONT"));
  ASSERT_EQ(e->ListeSoc()->count(), 1);
  // The space at the end belongs to the label. The company number travels in the item's UserRole
  // data, not in its text.
  EXPECT_EQ(e->ListeSoc()->item(0)->text(), QStringLiteral("Dupontel "));
  EXPECT_EQ(e->ListeSoc()->item(0)->data(Qt::UserRole).toLongLong(), 14);
  e->TexteAction()->setPlainText(QStringLiteral("appeler le client"));
  EXPECT_EQ(e->ListeSoc()->count(), 1) << "nothing searched: the list stays";
}

TEST_F(EcritureActionTest, DeuxChoixDeTypeUneEtiquetteSansPerdreLHeure) {
  // Set before the editor is opened, so that its list of types offers Appel as item 0 and Devis as
  // item 1.
  Principale::TypesAct = QStringLiteral("Appel,Devis");
  FormAction* e = Ouvrir();
  e->Image5_Click();  // reading off: the typed time must stay
  e->Boite(NomsAgenda::FormAction::Heure)->setText(QStringLiteral("16:45"));
  e->TexteAction()->setPlainText(QStringLiteral("Relancer l'Atelier"));
  e->ListeActions_Click(e->ListeActions()->item(0));
  // The second choice replaces the label of the first. The text ends with the single line
  // "(Devis)" and keeps no "(Appel)", and changing it leaves the typed 16:45 alone.
  e->ListeActions_Click(e->ListeActions()->item(1));
  EXPECT_EQ(e->TexteAction()->toPlainText(), QStringLiteral("Relancer l'Atelier\n(Devis)"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::TypedAction), QStringLiteral("Devis"));
  EXPECT_EQ(Texte(e, NomsAgenda::FormAction::Heure), QStringLiteral("16:45"));
  EXPECT_TRUE(e->Modifie());
  EXPECT_TRUE(e->ListeActions()->isHidden());
}

// --- Save -------------------------------------------------------------------

TEST_F(EcritureActionTest, ControleDeNatureDUneActionNeuve) {
  FormAction* e = Ouvrir();
  e->Image5_Click();
  // Only a date, a time and a comma, with nothing after them to say what is to be done. The save
  // is refused with one message, no row is created, and the same editor can be completed and saved
  // just below.
  e->TexteAction()->setPlainText(QStringLiteral("Le 11/03/2026 à 08H00, "));
  e->IconeMenu_Click(1);
  EXPECT_EQ(reponses->Textes(), QStringList{EA::kNatureManquante});
  EXPECT_TRUE(Visible());
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("0")});
  e->TexteAction()->setPlainText(QStringLiteral("Le 11/03/2026 à 08H00, appeler l'Atelier"));
  e->IconeMenu_Click(1);
  EXPECT_FALSE(Charge());
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("1")});
}

TEST_F(EcritureActionTest, UneActionNeuvePrendLaSeulePropositionPasDeDeux) {
  for (const int propositions : {1, 2}) {
    FormAction* e = Ouvrir();
    e->Image5_Click();
    e->TexteAction()->setPlainText(QStringLiteral("Envoyer le devis n°%1 demain").arg(propositions));
    // The proposals are put in by hand, so the list is emptied first to hold exactly the number
    // wanted. One proposal is taken as the company, giving 14; with two there is no choice to make
    // for the user, and the row gets -1.
    e->ListeSoc()->clear();
    for (int i = 0; i < propositions; ++i) {
      auto* entree = new QListWidgetItem(i == 0 ? QStringLiteral("Dupontel") : QStringLiteral("L'Atelier Réuni"), e->ListeSoc());
      entree->setData(Qt::UserRole, i == 0 ? 14 : 12);
    }
    e->IconeMenu_Click(1);
    EXPECT_FALSE(Charge());
    // The number in the text tells the rows of the two passes apart. In this pattern only %1 is
    // filled in by arg(); the other percent signs are SQL wildcards.
    const QStringList rangs =
        Lignes(QStringLiteral("SELECT NumSoc FROM Evenements WHERE Detail LIKE '%devis n°%1%'").arg(propositions));
    EXPECT_EQ(rangs, QStringList{propositions == 1 ? QStringLiteral("14") : QStringLiteral("-1")}) << propositions;
  }
}

TEST_F(EcritureActionTest, LaBoiteDHeureEnregistree) {
  // The hour box accepts loose forms: "9h" is stored as 09:00:00, "14" and "14:" as 14:00:00, "10
  // H 30" as 10:30:00, and an empty box as midnight. The day stays 11 March in each case, and the
  // former 16:00 is replaced.
  const struct {
    const char* heure;
    const char* date;
  } cas[] = {{"9h", "2026-03-11 09:00:00"},    {"14", "2026-03-11 14:00:00"}, {"10 H 30", "2026-03-11 10:30:00"},
             {"14:", "2026-03-11 14:00:00"},   {"0h30", "2026-03-11 00:30:00"}, {"", "2026-03-11 00:00:00"}};
  for (const auto& c : cas) {
    const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Relance"));
    FormAction* e = Afficher(n);
    e->Boite(NomsAgenda::FormAction::Heure)->setText(QString::fromUtf8(c.heure));
    Taper(e, QStringLiteral("Relance"));
    e->IconeMenu_Click(1);
    EXPECT_FALSE(Charge()) << c.heure;
    EXPECT_EQ(Colonne(n, "DateEvenement"), QString::fromUtf8(c.date)) << c.heure;
  }
}

TEST_F(EcritureActionTest, UneHeureInvalideGardeLEditeurEtLaLigne) {
  // "930" has no separator to split hours from minutes, unlike the plain "14" accepted above, and
  // 25 is past the last hour of a day. In both cases neither the text nor DtMAJ of the row
  // changes.
  for (const char* heure : {"930", "25:00"}) {
    const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Relance"));
    FormAction* e = Afficher(n);
    e->Boite(NomsAgenda::FormAction::Heure)->setText(QString::fromUtf8(heure));
    Taper(e, QStringLiteral("Relance changée"));
    reponses->Prevoir(Reponse::Ok);
    e->IconeMenu_Click(1);
    EXPECT_TRUE(Visible()) << heure;
    // The messages of both passes build up in the same list, so only the last one is compared.
    EXPECT_EQ(reponses->Textes().last(), EA::kHeureInvalide);
    EXPECT_EQ(Colonne(n, "Detail"), QStringLiteral("Relance"));
    EXPECT_EQ(Colonne(n, "DtMAJ"), QStringLiteral("2026-03-01 10:00:00"));
    // The refused save left the editor open. It is unloaded here so that the next pass starts from
    // a new one.
    Fenetres::Decharger(NomsAgenda::FormAction::Nom);
  }
}

TEST_F(EcritureActionTest, UneLigneDisparueGardeLEditeurEtLeDit) {
  // The calendar is on screen, so that a follow-up call would have a window to reach and the empty
  // list below has a meaning.
  Fenetres::Charger(NomsAgenda::FormNewCal::Nom)->show();
  const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Relance"));
  FormAction* e = Afficher(n);
  // Deleted meanwhile on another workstation.
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("DELETE FROM Evenements WHERE Num = ?"), {n}));
  Taper(e, QStringLiteral("Relance changée"));
  // The row vanished after it was shown, so the update finds nothing to change. That counts as a
  // failure: one message, the editor kept with the typed text, and an entry in the error log.
  e->IconeMenu_Click(1);
  EXPECT_EQ(reponses->Textes(), QStringList{EA::kEchecMiseAJour});
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(AppelsTemoins::Liste().isEmpty()) << "no follow-up of a save that did not happen";
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("EcrireAction")));
}

TEST_F(EcritureActionTest, SansSocieteLeCalendrierEstRedessine) {
  Fenetres::Charger(NomsAgenda::FormNewCal::Nom)->show();
  // The company number -1 stands for none: the editor shows an empty company box, and the same -1
  // must be both stored and sent with the signal.
  const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Relance"), QStringLiteral("2026-03-01 10:00:00"), -1);
  FormAction* e = Afficher(n);
  ASSERT_TRUE(Texte(e, NomsAgenda::FormAction::Societe).isEmpty());
  Taper(e, QStringLiteral("Relance du fournisseur"));
  QList<int> signales;
  // The lambda holds signales by reference and the notifier outlives this test, so the connection
  // is kept in order to be cut once the save is done.
  const QMetaObject::Connection ecoute = QObject::connect(&Notificateur::Instance(), &Notificateur::EvenementsModifies,
                                                          [&](int numSoc) { signales << numSoc; });
  e->IconeMenu_Click(1);
  QObject::disconnect(ecoute);
  // The calendar redraws itself on the writer's signal; the editor calls no
  // view by hand.
  EXPECT_TRUE(AppelsTemoins::Liste().isEmpty()) << AppelsTemoins::Liste().join(u',').toStdString();
  EXPECT_EQ(signales, QList<int>{-1});
  EXPECT_EQ(Colonne(n, "NumSoc"), QStringLiteral("-1"));
}

TEST_F(EcritureActionTest, TexteStockeEtEnTeteDUnAutreUtilisateur) {
  // The row belongs to marc and is saved by amélie, so a header line is put before the text. Each
  // double quote becomes a space, which explains the two spaces on either side of "devis". Line
  // breaks are stored as \r\n, and the (OTL9A) mark ends up after the added line.
  const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Voir le \"devis\" (OTL9A)"),
                          QStringLiteral("2026-03-01 10:00:00"), 12, QStringLiteral("marc"));
  FormAction* e = Afficher(n);
  Taper(e, e->TexteAction()->toPlainText() + QStringLiteral("\nsigné"));
  e->IconeMenu_Click(1);
  EXPECT_EQ(Colonne(n, "Detail"), QStringLiteral("amélie vous écrit :\r\nVoir le  devis  \r\nsigné\r\n(OTL9A)"));
  EXPECT_EQ(Colonne(n, "DtMAJ"), QStringLiteral("2026-03-05 08:00:00"));
  // Saved again: no second header, no growing line breaks.
  e = Afficher(n);
  Taper(e, e->TexteAction()->toPlainText());
  e->IconeMenu_Click(1);
  EXPECT_EQ(Colonne(n, "Detail"), QStringLiteral("amélie vous écrit :\r\nVoir le  devis  \r\nsigné\r\n(OTL9A)"));

  const int sans = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Plan d'action"));
  for (int fois = 0; fois < 2; ++fois) {
    e = Afficher(sans);
    Taper(e, e->TexteAction()->toPlainText());
    e->IconeMenu_Click(1);
    // No link: nothing added after the text, however often it is saved.
    EXPECT_EQ(Colonne(sans, "Detail"), QStringLiteral("Plan d'action")) << fois;
  }
}

TEST_F(EcritureActionTest, UneInformationPrendSaDateDeCreation) {
  const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Compte rendu"), QStringLiteral("2026-03-02 11:20:00"));
  FormAction* e = Afficher(n);
  // With nature 0 the event is stored at its creation time, so 11 March 16:00 becomes 2 March
  // 11:20. The text typed next does not alter the chosen nature, because reading is off.
  e->SelectionnerNature(0);
  Taper(e, QStringLiteral("Compte rendu de visite"));
  e->IconeMenu_Click(1);
  EXPECT_EQ(Colonne(n, "DateEvenement"), QStringLiteral("2026-03-02 11:20:00"));
}

TEST_F(EcritureActionTest, UneActionNonPlanifieeNeSynchroniseRien) {
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 1);
  Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), 1);
  Principale::Perso.DefinirTexte(QStringLiteral("GoogleAccount"), QStringLiteral("amelie@exemple.fr"));
  Fenetres::Charger(NomsAgenda::FormListeActions::Nom)->show();
  // The event falls today, at the very moment of its creation, and is only moved to 09:30 the same
  // day. The row is written but no call is noted, although both calendar settings are on.
  const int n = Evenement(QStringLiteral("2026-03-05 10:00:00"), QStringLiteral("Relance"), QStringLiteral("2026-03-05 10:00:00"));
  FormAction* e = Afficher(n);
  e->Boite(NomsAgenda::FormAction::Heure)->setText(QStringLiteral("09:30"));
  Taper(e, QStringLiteral("Relance Dupont"));
  e->IconeMenu_Click(1);
  EXPECT_EQ(Colonne(n, "DateEvenement"), QStringLiteral("2026-03-05 09:30:00"));
  EXPECT_TRUE(AppelsTemoins::Liste().isEmpty()) << AppelsTemoins::Liste().join(u',').toStdString();
}

TEST_F(EcritureActionTest, EcritAvantDeSynchroniserEtSuitLesVues) {
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 1);
  Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), 1);
  Principale::Perso.DefinirTexte(QStringLiteral("GoogleAccount"), QStringLiteral("amelie@exemple.fr"));
  auto* panneau = static_cast<PanneauNote*>(Fenetres::Charger(NomsAgenda::FormListeActions::Nom));
  panneau->show();
  panneau->dateEnCours = QDate(2026, 3, 11);
  Fenetres::Charger(NomsAgenda::FormNewCal::Nom)->show();
  auto* carte = static_cast<CarteNotee*>(Fenetres::Charger(QStringLiteral("FormProspect")));
  // The company screen shows 13 while the event belongs to 12, so the save happens with another
  // company on display.
  carte->Montrer(QStringLiteral("13"), QStringLiteral("Société Générale d'Études"));
  // Installed before the save and kept to the end of the test, since the created appointments are
  // read from it afterwards.
  TemoinOutlook::Installe outlook;
  const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Relance"));
  FormAction* e = Afficher(n);
  Taper(e, QStringLiteral("Relance tous les lundis"));
  e->IconeMenu_Click(1);
  // Written before the synchronisations (the desktop appointment carries the
  // stored text); the views (the agenda panel, the calendar, the tree's
  // marks) follow on the writer's signal, not by hand.
  ASSERT_EQ(outlook.Crees().size(), 1);
  EXPECT_TRUE(outlook.Crees().first().startsWith(QStringLiteral("Relance tous les lundis")));
  EXPECT_TRUE(Colonne(n, "Detail").startsWith(QStringLiteral("Relance tous les lundis\r\n")));
  // The stored text also carries the link mark, on a line after the typed text.
  EXPECT_TRUE(Colonne(n, "Detail").contains(QStringLiteral("(OTL")));
  EXPECT_EQ(TemoinGoogle::RunsDemarres(), 1);
  EXPECT_FALSE(Charge());
}

TEST_F(EcritureActionTest, ReaffecteeElleQuitteOutlookEtPerdSonLien) {
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 1);
  TemoinOutlook::Installe outlook;
  const QString rendezVous = outlook.Rendezvous();
  // The row carries the mark of an appointment that already exists, which is how the editor can
  // find the one to remove.
  const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Relance ") + TemoinOutlook::Installe::Marque(rendezVous));
  FormAction* e = Afficher(n);
  // Nothing is typed: choosing another user is enough for the save to write the row. The link is
  // cut out of the text, leaving the space that stood before it, and the header appears because
  // amélie now writes to marc.
  e->ListeUtilisateurs_Click(e->ListeUtilisateurs()->item(1));  // marc
  e->IconeMenu_Click(1);
  EXPECT_FALSE(outlook.Existe(rendezVous));  // it left the desktop calendar
  EXPECT_EQ(Colonne(n, "Detail"), QStringLiteral("amélie vous écrit :\r\nRelance "));
  EXPECT_EQ(Colonne(n, "Utilisateur"), QStringLiteral("marc"));
}

TEST_F(EcritureActionTest, UnEnregistrementSansChangementNEcritRien) {
  const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Relance"));
  FormAction* e = Afficher(n);
  // No edit came before this click, so the editor closes without touching the row, and DtMAJ keeps
  // its inserted value.
  e->IconeMenu_Click(1);
  EXPECT_FALSE(Charge());
  EXPECT_EQ(Colonne(n, "DtMAJ"), QStringLiteral("2026-03-01 10:00:00"));
  EXPECT_EQ(Colonne(n, "Detail"), QStringLiteral("Relance"));
  // Nothing at all to save closes too.
  Ouvrir()->IconeMenu_Click(1);
  EXPECT_FALSE(Charge());
}

// Without the right to create and update events, a changed action is not
// saved and is not marked done: the refusal is the only message, the row and
// the calendars stay as they were, and the editor keeps what was typed.
TEST_F(EcritureActionTest, SansLeDroitDeMettreAJourLActionResteCommeElleEtait) {
  Fenetres::Charger(NomsAgenda::FormNewCal::Nom)->show();
  const QString refus = QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action");
  // The third field is 0, the right to create and update; the delete test further down clears the
  // fourth instead.
  Principale::Droits = QStringLiteral("1;1;0;1;1;1;1;1;1;1;1;1;1;1");
  for (const int icone : {1, 5}) {
    const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Relance"));
    FormAction* e = Afficher(n);
    Taper(e, QStringLiteral("Relance changée"));
    // A new responder for each pass, so that its list holds the messages of this click alone and
    // can be compared as a whole. The noted calls are emptied for the same reason, after the
    // editor has been opened.
    reponses = RepondeurScripte::Installer();
    AppelsTemoins::Oublier();
    e->IconeMenu_Click(icone);
    EXPECT_EQ(reponses->Textes(), QStringList{refus}) << icone;
    EXPECT_EQ(Colonne(n, "Detail"), QStringLiteral("Relance")) << icone;
    EXPECT_EQ(Colonne(n, "DtMAJ"), QStringLiteral("2026-03-01 10:00:00")) << icone;
    EXPECT_TRUE(AppelsTemoins::Liste().isEmpty()) << icone;
    if (icone == 1) {
      EXPECT_TRUE(Visible());
      EXPECT_TRUE(e->TexteAction()->toPlainText().contains(u"changée"));
    }
    Fenetres::Decharger(NomsAgenda::FormAction::Nom);
  }
}

// --- Delete and mark done -----------------------------------------------------

TEST_F(EcritureActionTest, SansLeDroitDeSupprimerLEditeurReste) {
  Principale::Droits = QStringLiteral("1;1;1;0;1;1;1;1;1;1;1;1;1;1");
  const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Relance"));
  FormAction* e = Afficher(n);
  e->IconeMenu_Click(3);
  // The refusal is the only message, so the right is checked before any confirmation is asked.
  EXPECT_EQ(reponses->Textes(), QStringList{EA::kSansAutorisation});
  EXPECT_TRUE(Visible());
  EXPECT_EQ(Colonne(n, "Detail"), QStringLiteral("Relance"));
}

TEST_F(EcritureActionTest, UneChaineDeProcessusPartAvecSesCopies) {
  for (const int synchro : {0, 1}) {
    // With ModeSynchro at 0 the rows are removed from the table. At 1 they stay, with "DELETED" as
    // their user and a new DtMAJ.
    Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), synchro);
    const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Processus automatique (PRC12) (TRC1) Relance"));
    const int suite = Evenement(QStringLiteral("2026-03-18 16:00:00"), QStringLiteral("Processus automatique (PRC12) (TRC2) Devis"));
    // The chain is matched on the whole label within one company. (PRC123) begins like (PRC12) but
    // is another chain, and the (PRC12) row of company 13 is not part of this one; both must keep
    // their user.
    const int autre = Evenement(QStringLiteral("2026-03-18 16:00:00"), QStringLiteral("Processus automatique (PRC123) (TRC1) X"));
    const int ailleurs = Evenement(QStringLiteral("2026-03-18 16:00:00"), QStringLiteral("Processus automatique (PRC12) (TRC1) Y"),
                                   QStringLiteral("2026-03-01 10:00:00"), 13);
    // The link is on the second event of the chain, not on the one shown, so the check below
    // proves that the copies are also handed over for removal from the calendar.
    TemoinGoogle::LierEvenement(*OuvrirBase(), suite);
    AppelsTemoins::Oublier();
    FormAction* e = Afficher(n);
    reponses->Prevoir(Reponse::Ok);
    e->IconeMenu_Click(3);
    EXPECT_EQ(reponses->Textes().last(), EA::kConfirmation);
    EXPECT_TRUE(TemoinGoogle::LienEnAttente(*OuvrirBase(), suite));
    const QString parti = synchro ? QStringLiteral("DELETED") : QStringLiteral("<absent>");
    EXPECT_EQ(Colonne(n, "Utilisateur"), parti);
    EXPECT_EQ(Colonne(suite, "Utilisateur"), parti);
    if (synchro) EXPECT_EQ(Colonne(suite, "DtMAJ"), QStringLiteral("2026-03-05 08:00:00"));
    EXPECT_EQ(Colonne(autre, "Utilisateur"), QStringLiteral("amélie"));
    EXPECT_EQ(Colonne(ailleurs, "Utilisateur"), QStringLiteral("amélie"));
    EXPECT_FALSE(Charge());
  }
}

TEST_F(EcritureActionTest, AnnulerGardeLaLigneEtFermeLEditeur) {
  for (const char* detail : {"Relance", "Processus automatique (PRC12) Relance"}) {
    const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QString::fromUtf8(detail));
    FormAction* e = Afficher(n);
    // The answer is prepared before the click, because the question is asked during it. Cancelling
    // keeps the row but still closes the editor, both for a plain action and for one of a chain.
    reponses->Prevoir(Reponse::Annuler);
    e->IconeMenu_Click(3);
    EXPECT_EQ(reponses->Textes().last(), EA::kConfirmation) << detail;
    EXPECT_EQ(Colonne(n, "Detail"), QString::fromUtf8(detail));
    EXPECT_FALSE(Charge());
  }
}

TEST_F(EcritureActionTest, UneEtiquetteVideNeSupprimeQueLAction) {
  // The bracket is never closed, so no label can be cut out of the text. Used as a search pattern,
  // an empty label would match every row, which is why a neighbour of the same company must
  // survive.
  const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Processus automatique (PRC sans fin"));
  const int voisine = Evenement(QStringLiteral("2026-03-11 17:00:00"), QStringLiteral("Autre"));
  FormAction* e = Afficher(n);
  reponses->Prevoir(Reponse::Ok);
  e->IconeMenu_Click(3);
  EXPECT_EQ(Colonne(n, "Detail"), QStringLiteral("<absent>"));
  EXPECT_EQ(Colonne(voisine, "Detail"), QStringLiteral("Autre"));
}

TEST_F(EcritureActionTest, MarquerRealise) {
  FormAction* e = Ouvrir();
  // On an editor with no event, marking done just closes it and creates no row.
  e->IconeMenu_Click(5);
  EXPECT_FALSE(Charge());
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("0")});
  const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Relance"));
  e = Afficher(n);
  Taper(e, QStringLiteral("Relance changée mais pas enregistrée"));
  // The mark is added to the stored text, not to the one on screen: the row reads "Relance", then
  // the line with the date and the user, and the typed words are dropped.
  e->IconeMenu_Click(5);
  EXPECT_FALSE(Charge());
  EXPECT_TRUE(Colonne(n, "Detail").startsWith(QStringLiteral("Relance\r\nTâche exécutée le 05/03/2026 par amélie")));
}

// Each icon that closes the editor, clicked as a user does: the editor is
// unloaded within the icon's own mouse release, and neither it nor the icon
// may be freed before Qt has delivered that release.
TEST_F(EcritureActionTest, LesIconesQuiFermentLEditeurSurviventASonClic) {
  // Each icon goes with the start of the text the row must have afterwards. Icon 3 deletes the
  // row, so Colonne answers "<absent>".
  const struct {
    int icone;
    const char* effet;
  } cas[] = {{1, "Relance changée"}, {5, "Relance\r\nTâche exécutée"}, {3, "<absent>"}, {2, "Relance"}};
  for (const auto& c : cas) {
    const int n = Evenement(QStringLiteral("2026-03-11 16:00:00"), QStringLiteral("Relance"));
    // A QPointer turns null when its object is destroyed, so the lifetime of the editor and of the
    // icon can be tested without touching freed memory.
    QPointer<FormAction> e = Afficher(n);
    Taper(e, QStringLiteral("Relance changée"));
    reponses->Prevoir(Reponse::Ok);
    QPointer<QWidget> icone = e->IconeMenu(c.icone);
    const QPointF centre = QRectF(icone->rect()).center();
    QMouseEvent presse(QEvent::MouseButtonPress, centre, icone->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent relache(QEvent::MouseButtonRelease, centre, icone->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(icone, &presse);
    // sendEvent returns only when the release has been fully handled, so the lines below see the
    // state just after the click, before any deferred deletion has run.
    QApplication::sendEvent(icone, &relache);
    EXPECT_FALSE(Charge()) << c.icone;
    // Hidden at once, freed only once the release has been delivered.
    ASSERT_FALSE(e.isNull() || icone.isNull()) << c.icone;
    EXPECT_TRUE(e->isHidden()) << c.icone;
    EXPECT_TRUE(Colonne(n, "Detail").startsWith(QString::fromUtf8(c.effet))) << c.icone << " " << Colonne(n, "Detail").toStdString();
    // No event loop runs in the test, so the deferred deletions are asked for by their type. Only
    // after this may both pointers be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(e.isNull() && icone.isNull()) << c.icone;
    // Opened again at once, the editor is a fresh one.
    EXPECT_NE(Ouvrir(), nullptr);
    EXPECT_TRUE(Visible()) << c.icone;
    Fenetres::Decharger(NomsAgenda::FormAction::Nom);
  }
}

#include "TestFormActionEcriture.moc"
