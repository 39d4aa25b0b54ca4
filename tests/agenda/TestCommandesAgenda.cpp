// The agenda panel's commands: the cyclic scroll of the day list, the user
// menu and funnel, the context menu's rules and rights, the print menu, the
// editor's company field, the day click and the month arrows; on a real
// journal and an offscreen panel.

#include "JournalTest.h"
#include "EcranTemoin.h"
#include "agenda/CommandesAgenda.h"
#include "agenda/FormListeActions.h"
#include "agenda/ListeDuJour.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/BoitesEcrans.h"
#include "core/Dates.h"
#include "core/Fenetres.h"
#include "core/Impressions.h"
#include "core/Principale.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QRegularExpression>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QLineEdit>
#include <gtest/gtest.h>

// A company screen that notes what it is asked to show.
class ProspectNote : public QWidget {
  Q_OBJECT

 public:
  ProspectNote() {
    // The screen's boxes are found by object name, so the edit must be called Num for the panel to
    // see which company is displayed.
    m_num->setObjectName(QStringLiteral("Num"));
    MontrerDansLeModele(this, QStringLiteral("FormProspect"));
  }
  QString Num() const { return m_num->text(); }
  QStringList affiches;

 public Q_SLOTS:
  // The number is noted and also written to the box. The list shows repeated requests for the same
  // company, while the box lets the panel recognise a company that is already shown and skip the
  // reload.
  void AfficherItem(int num) {
    affiches << QString::number(num);
    m_num->setText(QString::number(num));
  }

 private:
  // The field is initialised before the constructor's body, which can therefore name it, and the
  // parent widget deletes it.
  QLineEdit* m_num = new QLineEdit(this);
};

namespace {

class CommandesAgendaTest : public JournalTest {
 protected:
  // The settings here are shared by the whole program, so each test starts by putting them back to
  // known values: all rights granted, no reference date and no pause.
  void SetUp() override {
    JournalTest::SetUp();
    Agenda::ReglagesCalendrier::Courants().pauseMs = 0;
    Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1");
    Dates::DateReference = QDateTime();
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (3, 'ABCD'), (4, 'L''Été Doré')")));
    EnregistrerFenetresAgenda();
    // Registering this factory makes the company screen a ProspectNote, so Prospect() may cast the
    // instance without a check of its type.
    Fenetres::Enregistrer(NomsSocietes::FormProspect::Nom, [] { return new ProspectNote; });
  }
  // The printing callbacks go first, because a test may leave lambdas that refer to its local
  // variables. The windows are unloaded before the base class takes down the journal.
  void TearDown() override {
    Impressions::Definir({});
    Fenetres::DechargerTout();
    JournalTest::TearDown();
  }
  qint64 Action(const QString& detail, int numSoc = 3, const QString& utilisateur = QStringLiteral("marc"),
                const QString& jour = QStringLiteral("2026-12-17 09:00:00")) {
    return AjouterLigne(numSoc, jour, QStringLiteral("2026-12-01 08:00:00"), utilisateur, detail);
  }
  // Joins the texts of the five rows that the panel can show. A hidden row becomes "?", so a list
  // that is too short differs from the expected text instead of looking merely shorter.
  static QString Vue(const Agenda::ListeDuJour& liste) {
    QStringList textes;
    for (int i = 0; i < 5; ++i) textes << (liste.lignes.at(i).visible ? liste.lignes.at(i).texte.trimmed() : QStringLiteral("?"));
    return textes.join(u' ');
  }
  Agenda::ListeDuJour Liste() {
    return Agenda::ConstruireListe(*base, QDate(2026, 12, 17), QStringLiteral("marc"), QStringLiteral("marc"), Principale::Recurrents);
  }
  ProspectNote* Prospect() { return static_cast<ProspectNote*>(Fenetres::Instance(NomsSocietes::FormProspect::Nom)); }
  static QAction* Item(QMenu* menu, const QString& nom) { return menu->findChild<QAction*>(nom); }
};

// The list behaves as a ring of which five rows are seen. With six actions, three clicks start the
// view at N4 and wrap round: N4 N5 N6 N1 N2. With five or fewer there is nothing to bring in, so a
// click changes nothing.
TEST_F(CommandesAgendaTest, LeDefilementTourneSansFin) {
  struct Cas {
    const char* nom;
    QStringList details;
    QStringList vues;  // after 0, 1, 2 ... clicks
  };
  const QString fait = QStringLiteral("\r\nTâche exécutée le 17/12/2026 par marc");
  const Cas cas[] = {
      {"six ordinaires",
       {"N1", "N2", "N3", "N4", "N5", "N6"},
       {"N1 N2 N3 N4 N5", "N2 N3 N4 N5 N6", "N3 N4 N5 N6 N1", "N4 N5 N6 N1 N2"}},
      {"deux prioritaires et quatre faites",
       {"P1 URGENT", "P2 URGENT", "D1" + fait, "D2" + fait, "D3" + fait, "D4" + fait},
       {"P1 URGENT P2 URGENT D1 D2 D3", "P2 URGENT D1 D2 D3 D4", "D1 D2 D3 D4 P1 URGENT", "D2 D3 D4 P1 URGENT P2 URGENT",
        "D3 D4 P1 URGENT P2 URGENT D1"}},
      {"seulement des prioritaires",
       {"A URGENT", "B URGENT", "C URGENT", "D URGENT", "E URGENT", "F URGENT"},
       {"A URGENT B URGENT C URGENT D URGENT E URGENT", "B URGENT C URGENT D URGENT E URGENT F URGENT",
        "C URGENT D URGENT E URGENT F URGENT A URGENT"}},
      {"cinq actions ne bougent pas", {"N1", "N2", "N3", "N4", "N5"}, {"N1 N2 N3 N4 N5", "N1 N2 N3 N4 N5"}},
  };
  for (const Cas& c : cas) {
    // All the cases share one journal, so the rows of the previous one must go before the next
    // list is built.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    for (int i = 0; i < c.details.size(); ++i)
      Action(c.details.at(i), 3, QStringLiteral("marc"), QStringLiteral("2026-12-17 0%1:00:00").arg(i + 1));
    // The list is built once per case; Defiler changes it in place, so each click starts from the
    // state the previous one left.
    Agenda::ListeDuJour liste = Liste();
    QStringList vues;
    // The view is noted before the click, so entry 0 is the list as built and entry n the one
    // after n clicks.
    for (int clic = 0; clic < c.vues.size(); ++clic) {
      // The first list shows the dones' first line only: keep what is shown.
      QString vue = Vue(liste);
      vue.replace(QStringLiteral("\r\nTâche exécutée le 17/12/2026 par marc"), QString());
      vues << vue;
      Agenda::Defiler(liste);
    }
    // The done mark may follow the text after other blanks than the exact line break removed
    // above, so a second pass drops it with any whitespace before it.
    for (QString& vue : vues) vue.replace(QRegularExpression(QStringLiteral("\\s+Tâche exécutée le 17/12/2026 par marc")), QString());
    EXPECT_EQ(vues, c.vues) << c.nom;
  }
}

// Recurring rows lie below the five scrolled rows, at index 5, and take no part in the ring: their
// text and number must survive the clicks.
TEST_F(CommandesAgendaTest, LesLignesRecurrentesRestentEnPlace) {
  for (int i = 0; i < 6; ++i) Action(QStringLiteral("N%1").arg(i + 1), 3, QStringLiteral("marc"), QStringLiteral("2026-12-17 0%1:00:00").arg(i + 1));
  // Field 4 is the weekday, Sunday being 1: Thursday is 5.
  Principale::Recurrents = {QStringLiteral("900,3,marc,17/12/2026,5,01/12/2026,,Réunion d'équipe")};
  Agenda::ListeDuJour liste = Liste();
  ASSERT_EQ(liste.lignes.at(5).titre, QStringLiteral("Evenement récurrent "));
  // The row is copied, not referred to, because Defiler changes the list in place and a reference
  // would compare the row with itself.
  const Agenda::Ligne recurrente = liste.lignes.at(5);
  Agenda::Defiler(liste);
  Agenda::Defiler(liste);
  EXPECT_EQ(liste.lignes.at(5).texte, recurrente.texte);
  EXPECT_EQ(liste.lignes.at(5).numEvt, recurrente.numEvt);
  EXPECT_EQ(liste.nbLignesVisibles, 5);
  // The recurrences are global and would otherwise add rows to the lists of the tests that follow.
  Principale::Recurrents.clear();
}

// An action can be marked done unless its title holds the lower-case word for recurring or its
// colour says that it is done already. The title and the colour of the row are enough to decide,
// without reading the journal.
TEST(ReglesCommandesAgenda, MarquerRealiseEtSocieteDeLEditeur) {
  EXPECT_TRUE(Agenda::PeutMarquerRealise(QStringLiteral("ABCD - Rendez-vous"), Agenda::kCouleurNormale));
  EXPECT_TRUE(Agenda::PeutMarquerRealise(QStringLiteral("ABCD - Rendez-vous"), Agenda::kCouleurPrioritaire));
  EXPECT_FALSE(Agenda::PeutMarquerRealise(QStringLiteral("Evenement récurrent "), Agenda::kCouleurNormale));
  EXPECT_TRUE(Agenda::PeutMarquerRealise(QStringLiteral("Evenement RÉCURRENT"), Agenda::kCouleurNormale));  // case counts
  EXPECT_FALSE(Agenda::PeutMarquerRealise(QStringLiteral("ABCD - Rendez-vous"), Agenda::kCouleurRealisee));

  struct Titre {
    const char* titre;
    std::optional<QString> societe;
  };
  // The name ends at the first " - ", so a second dash stays out of it, and its trailing blank is
  // kept. Fewer than three characters before the separator give no value, which differs from an
  // empty name.
  const Titre titres[] = {{"ABCD - Rendez-vous", QStringLiteral("ABCD ")},
                          {"AB - Appel", std::nullopt},
                          {"ABC - Appel", QStringLiteral("ABC ")},
                          {"L'Été - x - y", QStringLiteral("L'Été ")},
                          {" - Appel", std::nullopt},
                          {"", std::nullopt}};
  for (const Titre& t : titres) EXPECT_EQ(Agenda::SocieteDuTitre(QString::fromUtf8(t.titre)), t.societe) << t.titre;

  // Unlike SocieteDuTitre, this cut keeps the dash. The separator of the first text is at index 10
  // and the first 12 characters are taken. Without a separator the index -1 leaves 1 character,
  // hence "S".
  const std::pair<const char*, const char*> taches[] = {
      {"Dupont SA  - Relance", "Dupont SA  -"}, {"Sans tiret", "S"}, {"", ""}, {"X - a - b", "X -"}};
  for (const auto& [texte, societe] : taches) EXPECT_EQ(Agenda::SocieteDeLaTache(QString::fromUtf8(texte)), QString::fromUtf8(societe)) << texte;

  // The number comes from a text box and may be anything: blanks around it are ignored, 12.6 is
  // rounded to 13, and a text that is no number or a value beyond the range of int gives 0.
  const std::pair<const char*, int> nombres[] = {{"", 0}, {"12", 12}, {" 7 ", 7}, {"12.6", 13}, {"abc", 0}, {"-1", -1}, {"1e300", 0}};
  for (const auto& [texte, nombre] : nombres) EXPECT_EQ(Agenda::NumeroDeBoite(QString::fromLatin1(texte)), nombre) << texte;
}

TEST(ReglesCommandesAgenda, CellulesEtMenuDesUtilisateurs) {
  const QDate avril(2026, 4, 1);  // a Wednesday
  ASSERT_EQ(avril.dayOfWeek(), 3);
  const int decalage = Agenda::DecalageMois(avril);
  // April 2026 begins on a Wednesday, with a shift of 1: day 1 is in cell 2 and day 30 in cell 31.
  // The cells just before and after give an invalid date, not a day of the neighbouring month.
  EXPECT_EQ(Agenda::JourDeLaCellule(avril, decalage, 2), avril);
  EXPECT_EQ(Agenda::JourDeLaCellule(avril, decalage, 31), QDate(2026, 4, 30));
  EXPECT_FALSE(Agenda::JourDeLaCellule(avril, decalage, 1).isValid());
  EXPECT_FALSE(Agenda::JourDeLaCellule(avril, decalage, 32).isValid());

  // The index kept in an element is the position in the full user list. Skipping "x" and the empty
  // name therefore leaves holes, 0, 2, 4, and renumbering the elements would select the wrong
  // user.
  const QList<Agenda::ElementUtilisateur> elements =
      Agenda::ElementsMenuUtilisateurs({QStringLiteral("Anne"), QStringLiteral("x"), QStringLiteral("marc"), QString(), QStringLiteral("Marc")},
                                       QStringLiteral("marc"));
  ASSERT_EQ(elements.size(), 3);
  EXPECT_EQ(elements.at(0).index, 0);
  EXPECT_EQ(elements.at(1).index, 2);
  EXPECT_TRUE(elements.at(1).coche);
  EXPECT_EQ(elements.at(2).index, 4);
  EXPECT_FALSE(elements.at(2).coche);  // exact comparison
}

// The panel separates the logged-in user from the displayed one. Choosing Anne changes the day
// list and the funnel, while the bold days still belong to marc.
TEST_F(CommandesAgendaTest, MenuDesUtilisateursEtEntonnoir) {
  Principale::ListeUtilisateurs = {QStringLiteral("Anne"), QStringLiteral("x"), QStringLiteral("marc")};
  Action(QStringLiteral("Appel de marc"));
  Action(QStringLiteral("Appel d'Anne"), 4, QStringLiteral("Anne"));
  FormListeActions panneau;
  const Agenda::JoursDuMois gras = panneau.Jours();
  panneau.RemplirMenuUtilisateurs();
  // The menu is filled a second time on purpose: refilling must replace the items, not add to
  // them.
  panneau.RemplirMenuUtilisateurs();
  QStringList libelles;
  for (QAction* item : panneau.MenuUtilisateurs()->actions())
    if (item->isVisible()) libelles << item->objectName() + u'=' + item->text() + (item->isChecked() ? u"*" : u"");
  EXPECT_EQ(libelles, (QStringList{QStringLiteral("MenuItemUtil0=Anne"), QStringLiteral("MenuItemUtil2=marc*")}));
  // The funnel is blue while the list shows the logged-in user and loses that colour once someone
  // else is chosen.
  EXPECT_TRUE(panneau.FiltreBleu());

  panneau.MenuItemUtil_Click(0);
  EXPECT_EQ(panneau.UtilisateurAffiche(), QStringLiteral("Anne"));
  EXPECT_FALSE(panneau.FiltreBleu());
  EXPECT_EQ(panneau.Liste().Total(), 1);
  EXPECT_EQ(panneau.Liste().lignes.at(0).texte.trimmed(), QStringLiteral("Appel d'Anne"));
  EXPECT_EQ(panneau.Jours().gras, gras.gras);  // the login's bold days
  // The tick moves when the menu is refilled, and the item is looked up afresh because the earlier
  // actions may have been replaced.
  panneau.RemplirMenuUtilisateurs();
  EXPECT_TRUE(panneau.findChild<QAction*>(QStringLiteral("MenuItemUtil0"))->isChecked());
  EXPECT_EQ(panneau.MenuUtilisateurs()->actions().size(), 2);

  panneau.MenuItemUtil_Click(2);
  EXPECT_TRUE(panneau.FiltreBleu());
  EXPECT_EQ(panneau.Liste().lignes.at(0).texte.trimmed(), QStringLiteral("Appel de marc"));
  // Position 1 holds "x", which got no menu item, so the call must leave marc displayed.
  panneau.MenuItemUtil_Click(1);  // no item: nothing changes
  EXPECT_EQ(panneau.UtilisateurAffiche(), QStringLiteral("marc"));
}

// After two clicks on six actions the rows read N3 N4 N5 N6 N1. Checking the first and last labels
// shows that the panel redraws them after scrolling and that the ring wraps.
TEST_F(CommandesAgendaTest, LeDefilementDuPanneau) {
  for (int i = 0; i < 6; ++i) Action(QStringLiteral("N%1").arg(i + 1), 3, QStringLiteral("marc"), QStringLiteral("2026-12-17 0%1:00:00").arg(i + 1));
  FormListeActions panneau;
  panneau.UpListe_Click();
  panneau.UpListe_Click();
  EXPECT_EQ(panneau.findChild<QLabel*>(QStringLiteral("TexteAction0"))->text(), QStringLiteral("N3"));
  EXPECT_EQ(panneau.findChild<QLabel*>(QStringLiteral("TexteAction4"))->text(), QStringLiteral("N1"));
}

TEST_F(CommandesAgendaTest, MenuContextuelEtDroits) {
  const QString fait = QStringLiteral("Devis\r\nTâche exécutée le 17/12/2026 par marc");
  const qint64 ouverte = Action(QStringLiteral("Appel"));
  const qint64 faite = Action(fait, 3, QStringLiteral("marc"), QStringLiteral("2026-12-17 10:00:00"));
  Principale::Recurrents = {QStringLiteral("900,3,marc,17/12/2026,5,01/12/2026,,Réunion d'équipe")};
  FormListeActions panneau;
  QAction* marquer = Item(panneau.MenuListeActions(), QStringLiteral("MenuMarquerRéalisé"));
  QAction* supprimer = Item(panneau.MenuListeActions(), QStringLiteral("MenuSupprimer"));
  ASSERT_TRUE(marquer && supprimer);
  EXPECT_EQ(panneau.MenuListeActions()->defaultAction()->text(), QStringLiteral("Consulter la société"));
  struct Cas {
    int ligne;
    bool marquable;
  };
  // The first fill passes rows 0 to the count of actions, so the recurring
  // row comes after an empty one.
  ASSERT_EQ(panneau.Liste().lignes.at(3).titre, QStringLiteral("Evenement récurrent "));
  // The press selects the row and sets the menu's state, so the last case returns to row 0 to show
  // that marking is enabled again after rows that refused it. Deleting stays enabled throughout,
  // even on the recurring row.
  for (const Cas c : {Cas{0, true}, Cas{1, false}, Cas{3, false}, Cas{0, true}}) {
    panneau.TexteAction_MouseDown(c.ligne, Qt::LeftButton);
    EXPECT_EQ(panneau.LigneSelectionnee(), c.ligne);
    EXPECT_EQ(marquer->isEnabled(), c.marquable) << c.ligne;
    EXPECT_TRUE(supprimer->isEnabled());
  }
  ASSERT_EQ(panneau.Liste().lignes.at(0).numEvt, QString::number(ouverte));
  ASSERT_EQ(panneau.Liste().lignes.at(1).numEvt, QString::number(faite));

  const QString refus = QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action");
  auto detail = [this](qint64 num) {
    return base->Valeur(QStringLiteral("SELECT coalesce(Detail, '<supprimé>') FROM Evenements WHERE Num = ?"), {num}).valeur.toString();
  };
  // The third flag governs marking as done. The item can still be called, and the click itself
  // refuses with a message and leaves the stored text as it was.
  Principale::Droits = QStringLiteral("1;1;0;1;1;1;1;1;1;1;1;1;1;1");
  panneau.TitreAction_MouseDown(0, Qt::LeftButton);
  panneau.MenuMarquerRealise_Click();
  EXPECT_EQ(reponses->Textes(), QStringList{refus});
  EXPECT_EQ(detail(ouverte), QStringLiteral("Appel"));

  // The fourth flag governs deleting. The third is restored at the same time, so the marking that
  // follows succeeds on the row that is still selected.
  Principale::Droits = QStringLiteral("1;1;1;0;1;1;1;1;1;1;1;1;1;1");
  panneau.MenuSupprimer_Click();
  // The noted messages pile up, so the second refusal is checked as a list of two.
  EXPECT_EQ(reponses->Textes(), (QStringList{refus, refus}));
  EXPECT_EQ(detail(ouverte), QStringLiteral("Appel"));

  panneau.MenuMarquerRealise_Click();
  EXPECT_TRUE(detail(ouverte).contains(QStringLiteral("Tâche exécutée"))) << detail(ouverte).toStdString();

  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1");
  panneau.TitreAction_MouseDown(1, Qt::LeftButton);
  // The answer must be prepared before the click, because the confirmation is asked and answered
  // inside the call.
  reponses->Prevoir(Reponse::Ok);
  panneau.MenuSupprimer_Click();
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Confirmez-vous la suppression de cet évènement ?"));
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Evenements WHERE Num = ?"), {faite}).valeur.toInt(), 0);
  Principale::Recurrents.clear();
}

TEST_F(CommandesAgendaTest, ClicsSurUneLigneEtEditeur) {
  const qint64 num = Action(QStringLiteral("Rendez-vous chez le client"));
  const qint64 sansSociete = AjouterLigne(0, QStringLiteral("2026-12-17 11:00:00"), QStringLiteral("2026-12-01 08:00:00"),
                                          QStringLiteral("marc"), QStringLiteral("Note libre"));
  // The company number is forced to NULL, so the row reaches the panel with an empty text instead
  // of 0. That is the case the commands below must survive.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Evenements SET NumSoc = NULL WHERE Num = ?"), {sansSociete}));
  Fenetres::Charger(NomsSocietes::FormProspect::Nom);
  FormListeActions panneau;
  ASSERT_EQ(panneau.Liste().lignes.at(0).numEvt, QString::number(num));
  ASSERT_EQ(panneau.Liste().lignes.at(1).numSoc, QString());

  // A click on the title loads the company each time, while a click on the text does so just when
  // another one is shown. Two title clicks and one text click therefore leave two entries of 3.
  panneau.TitreAction_Click(0);
  panneau.TitreAction_Click(0);  // reloaded even when shown
  panneau.TexteAction_Click(0);  // already shown: nothing
  EXPECT_EQ(Prospect()->affiches, (QStringList{QStringLiteral("3"), QStringLiteral("3")}));
  EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("1"));

  // The row without company: nothing opens, nothing fails.
  panneau.TexteAction_MouseDown(1, Qt::LeftButton);
  panneau.TitreAction_Click(1);
  panneau.TexteAction_Click(1);
  panneau.OuvrirSoc_Click();
  panneau.MenuConsultEvt_Click();
  EXPECT_EQ(Prospect()->affiches.size(), 2);
  EXPECT_FALSE(Fenetres::EstChargee(NomsAgenda::FormAction::Nom));
  // Cancelling keeps the row, which also shows that an event without a company does reach the
  // confirmation.
  reponses->Prevoir(Reponse::Annuler);
  panneau.MenuSupprimer_Click();
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Evenements WHERE Num = ?"), {sansSociete}).valeur.toInt(), 1);

  // The selection returns to row 0 before the double click, as the mouse would do it; the editor
  // then gets the event's number and the company cut from the title, with its trailing blank.
  panneau.TitreAction_MouseDown(0, Qt::LeftButton);
  panneau.TitreAction_DblClick(0);
  QWidget* editeur = Fenetres::Instance(NomsAgenda::FormAction::Nom);
  ASSERT_TRUE(editeur);
  EXPECT_EQ(BoitesEcrans::Lire(editeur, NomsAgenda::FormAction::Num), QString::number(num));
  EXPECT_EQ(BoitesEcrans::Lire(editeur, NomsAgenda::FormAction::Societe), QStringLiteral("ABCD "));

  // The new-event picture opens an empty editor.
  panneau.Image2_Click();
  // The editor was just open on an existing event, so its number has to be emptied; otherwise the
  // new event would still carry the old one's number.
  EXPECT_TRUE(BoitesEcrans::Lire(Fenetres::Instance(NomsAgenda::FormAction::Nom), NomsAgenda::FormAction::Num).isEmpty());
}

TEST_F(CommandesAgendaTest, TacheSansDateDansLEditeur) {
  const qint64 num = Action(QStringLiteral("Relancer le devis"), 4, QStringLiteral("marc"), QStringLiteral("2030-01-01 00:00:00"));
  FormListeActions panneau;
  ASSERT_EQ(panneau.ListeTaches2030()->count(), 1);
  EXPECT_FALSE(panneau.CadreListeTaches()->isHidden());
  // The click handler takes no argument and works on the list's current row, which must be set
  // first.
  panneau.ListeTaches2030()->setCurrentRow(0);
  const QString texte = panneau.ListeTaches2030()->item(0)->text();
  panneau.ListeTaches2030_Click();
  QWidget* editeur = Fenetres::Instance(NomsAgenda::FormAction::Nom);
  ASSERT_TRUE(editeur);
  EXPECT_EQ(BoitesEcrans::Lire(editeur, NomsAgenda::FormAction::Num), QString::number(num));
  // The expected company is the text up to and including the dash, two characters past the start
  // of the separator, which is the cut that SocieteDeLaTache makes.
  EXPECT_EQ(BoitesEcrans::Lire(editeur, NomsAgenda::FormAction::Societe), texte.left(texte.indexOf(QStringLiteral(" - ")) + 2));
  EXPECT_TRUE(BoitesEcrans::Lire(editeur, NomsAgenda::FormAction::Societe).endsWith(QStringLiteral(" -")));
}

TEST_F(CommandesAgendaTest, ImpressionsDuJourAffiche) {
  QStringList imprimes;
  // The callbacks note what would be printed and report success, so no printer is needed. They
  // hold a reference to imprimes, which is why TearDown clears them before the windows go.
  Impressions::Definir({.evenement = [&imprimes](int num) {
                          imprimes << QStringLiteral("evt %1").arg(num);
                          return true;
                        },
                        .actions = [&imprimes](int genre, const QString& date, const QString& utilisateur) {
                          imprimes << QStringLiteral("%1 %2 %3").arg(genre).arg(date, utilisateur);
                          return QString();
                        }});
  const qint64 num = Action(QStringLiteral("Appel"), 3, QStringLiteral("Anne"));
  Principale::ListeUtilisateurs = {QStringLiteral("Anne"), QStringLiteral("marc")};
  FormListeActions panneau;
  panneau.RemplirMenuUtilisateurs();
  // Anne is displayed while marc is logged in, so the expected lines show that printing follows
  // the displayed user.
  panneau.MenuItemUtil_Click(0);
  panneau.TitreAction_MouseDown(0, Qt::LeftButton);
  panneau.MenuImprEVT_Click();
  // The items are triggered as a user would do it, which also checks their connections. The four
  // items pass the kinds 0, 1, 2 and 4, in menu order.
  for (QAction* item : panneau.MenuImprimerListeActions()->actions())
    if (!item->isSeparator()) item->trigger();
  EXPECT_EQ(imprimes, (QStringList{QStringLiteral("evt %1").arg(num), QStringLiteral("0 17/12/2026 Anne"), QStringLiteral("1 17/12/2026 Anne"),
                                   QStringLiteral("2 17/12/2026 Anne"), QStringLiteral("4 17/12/2026 Anne")}));
}

TEST_F(CommandesAgendaTest, ClicSurUnJourEtFlechesDuMois) {
  Action(QStringLiteral("Appel du jeudi"));
  FormListeActions panneau;
  // Setting the date does not redraw the panel, so ActualiserTout follows; the clicks below need
  // April's captions in the cells.
  panneau.DefinirDateEnCours(QDate(2026, 4, 15));
  panneau.ActualiserTout();
  ASSERT_EQ(panneau.Jour(2)->text(), QStringLiteral("1"));
  panneau.Jour_Click(1);  // an empty cell
  EXPECT_EQ(panneau.DateEnCours(), QDate(2026, 4, 15));
  Fenetres::AuPremierPlan(NomsAgenda::FormNewCal::Nom);
  // With the calendar view as the current screen, a click on a day also passes the date on to it,
  // which the DateConsult box shows.
  Principale::DefinirEcranEnCours(QStringLiteral("2"));
  panneau.Jour_Click(2);
  EXPECT_EQ(panneau.DateEnCours(), QDate(2026, 4, 1));
  EXPECT_EQ(BoitesEcrans::Lire(Fenetres::Instance(NomsAgenda::FormNewCal::Nom), NomsAgenda::FormNewCal::DateConsult),
            QStringLiteral("01/04/2026"));
  Principale::DefinirEcranEnCours(QStringLiteral("1"));  // the company screen in front: the calendar view closes
  // The shift for April 2026 is 1, so cell 4 is the 3rd.
  panneau.Jour_Click(4);
  EXPECT_FALSE(Fenetres::EstChargee(NomsAgenda::FormNewCal::Nom));
  EXPECT_EQ(panneau.DateEnCours(), QDate(2026, 4, 3));
  panneau.Jour_Click(2);
  // The click also moves the reference date, from which the month arrows take their day.
  EXPECT_EQ(Dates::DateReference.date(), QDate(2026, 4, 1));
  EXPECT_EQ(panneau.Jour(2)->palette().color(QPalette::Window), QColor(255, 192, 160));
  EXPECT_EQ(panneau.Jour(3)->palette().color(QPalette::Window), QColor(Qt::white));

  // The day list of the 17th stays while the months move.
  panneau.DefinirDateEnCours(QDate(2026, 12, 17));
  panneau.ActualiserListe();
  ASSERT_EQ(panneau.Liste().Total(), 1);
  // The reference date is set to the 31st along with the shown date. The arrows cut the day to the
  // month's length but keep the reference: 31 January gives 28 February, and the next step gives
  // 31 March again, not the 28th.
  Dates::DateReference = QDateTime(QDate(2027, 1, 31), QTime(0, 0));
  panneau.DefinirDateEnCours(QDate(2027, 1, 31));
  panneau.MoisSuivant_Click();
  EXPECT_EQ(panneau.DateEnCours(), QDate(2027, 2, 28));
  panneau.MoisSuivant_Click();
  EXPECT_EQ(panneau.DateEnCours(), QDate(2027, 3, 31));
  EXPECT_EQ(panneau.MoisCal1()->text(), QStringLiteral("Mars 2027"));
  // Going back cuts the 31st to the 28th once more, so both arrows follow the same rule.
  panneau.MoisPrecedent_Click();
  EXPECT_EQ(panneau.DateEnCours(), QDate(2027, 2, 28));
  EXPECT_EQ(panneau.Liste().Total(), 1);
  EXPECT_EQ(panneau.findChild<QLabel*>(QStringLiteral("TexteAction0"))->text(), QStringLiteral("Appel du jeudi"));
}

TEST_F(CommandesAgendaTest, ImagesSurvoleesEtCadreDesTaches) {
  FormListeActions panneau;
  EXPECT_TRUE(panneau.CadreListeTaches()->isHidden());
  EXPECT_TRUE(panneau.Image(QStringLiteral("Image2"))->isHidden());
  EXPECT_EQ(panneau.Image(QStringLiteral("Imprimer"))->toolTip(), QStringLiteral("Imprimer"));
  EXPECT_EQ(panneau.Image(QStringLiteral("ImageMenuListe0"))->toolTip(), QStringLiteral("Filtrer les actions"));
  // sendEvent delivers at once and does not take ownership, so one event on the stack can serve
  // both images.
  QEvent entree(QEvent::Enter);
  QApplication::sendEvent(panneau.Image(QStringLiteral("Image3")), &entree);
  QApplication::sendEvent(panneau.Image(QStringLiteral("Image1")), &entree);
  EXPECT_TRUE(panneau.Image(QStringLiteral("Image3"))->isHidden());
  EXPECT_TRUE(panneau.Image(QStringLiteral("Image1"))->isHidden());
  EXPECT_FALSE(panneau.Image(QStringLiteral("Image2"))->isHidden());
  // The pointer leaving an image is noticed when it moves over the form: the plain Image1 comes
  // back and the highlighted Image2 is hidden again.
  panneau.Form_MouseMove();
  EXPECT_FALSE(panneau.Image(QStringLiteral("Image1"))->isHidden());
  EXPECT_TRUE(panneau.Image(QStringLiteral("Image2"))->isHidden());

  for (int i = 0; i < 3; ++i) Action(QStringLiteral("Tâche %1").arg(i), 3, QStringLiteral("marc"), QStringLiteral("2030-01-01 00:00:00"));
  panneau.ActualiserTaches2030();
  // Three tasks give 3 * 180 + 800 = 1340 twips. The frame was hidden while there were no tasks
  // and takes its size when the tasks are read again.
  EXPECT_EQ(panneau.CadreListeTaches()->height(), Twips::VersPixels(1340));
  EXPECT_EQ(panneau.CadreListeTaches()->geometry().bottom() + 1, panneau.height() - Twips::VersPixels(100));
}

}  // namespace

#include "TestCommandesAgenda.moc"
