// The calendar screen's event boxes offscreen on a real journal, driven by
// mouse events: the refresh of one event, the drag that re-plans it (week
// and month), the refused drags and the glide back, the desktop calendar
// kept to the user's own rows, the double-click, a new action on a free
// place, the event menu and the hover panel.

#include "JournalTest.h"
#include "EcranTemoin.h"
#include "agenda/FormAction.h"
#include "agenda/FormNewCal.h"
#include "agenda/NomsAgenda.h"
#include "AppelsTemoins.h"
#include "core/Fenetres.h"
#include "core/Impressions.h"
#include "core/OutilsFenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include "TemoinGoogle.h"
#include "TemoinOutlook.h"

#include <gtest/gtest.h>

namespace {

// The agenda panel and the company screen, which note what they are asked.
class PanneauNote : public QWidget {
  Q_OBJECT
 public Q_SLOTS:
  // Being a slot makes it callable by name through the meta-object. Q_OBJECT in a .cpp file is
  // also why the .moc is included at the end. The drag test checks that this entry is absent from
  // the calls.
  void ActualiserTout() { AppelsTemoins::Noter(QStringLiteral("FormListeActions.ActualiserTout")); }
};

// Notes the company number it is asked to show, so the menu test can tell which company was
// opened. The InitSuivi entry must stay absent after a drag.
class CarteNotee : public QWidget {
  Q_OBJECT
 public Q_SLOTS:
  void AfficherItem(int num) { AppelsTemoins::Noter(QStringLiteral("FormProspect.AfficherItem %1").arg(num)); }
  void InitSuivi() { AppelsTemoins::Noter(QStringLiteral("FormProspect.InitSuivi")); }
};

// Position, relative to the parent, and size of a widget in twips. The values come from whole
// pixels, so they are multiples of a pixel and may differ slightly from the geometry first
// computed.
QRect EnTwips(const QWidget* w) {
  return QRect(Twips::DepuisPixels(w->x()), Twips::DepuisPixels(w->y()), Twips::DepuisPixels(w->width()), Twips::DepuisPixels(w->height()));
}

// A mouse event straight to the box, as the grab delivers it while dragging.
void Souris(QWidget* w, QEvent::Type genre, QPoint pixels, Qt::MouseButton bouton, Qt::MouseButtons tenus) {
  // The global position is computed from where the box stands now, so successive moves follow a
  // box that has already been dragged. A move passes no button of its own, only the ones held.
  QMouseEvent e(genre, QPointF(pixels), w->mapToGlobal(QPointF(pixels)), bouton, tenus, Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack and
  // its effects can be checked on return.
  QApplication::sendEvent(w, &e);
}

// Fixture for the tests that go through the window registry. Message boxes are answered by a
// script: a test queues its answer with Prevoir, acts, then reads the questions asked.
class EvenementsCalendrierTest : public JournalTest {
 protected:
  EvenementsCalendrierTest() : JournalTest(QStringLiteral("martin")) {}
  // Both screens are registered under their names, so the calendar can be opened by name and the
  // editor found the same way after a double-click.
  void SetUp() override {
    JournalTest::SetUp();
    Principale::Droits.clear();
    // Index 0 is anne, which the desktop calendar test relies on when it picks a user by row.
    Principale::ListeUtilisateurs = {QStringLiteral("anne"), QStringLiteral("martin")};
    // The doubled quotes are SQL escapes. Company 2 has a long name with an accent and
    // apostrophes, used to check how the hover panel cuts it.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (1, 'ACME'), (2, 'L''Épicerie d''Anne')")));
    AppelsTemoins::Oublier();
    reponses = RepondeurScripte::Installer();
    Fenetres::Enregistrer(NomsAgenda::FormNewCal::Nom, [] { return new FormNewCal; });
    Fenetres::Enregistrer(NomsAgenda::FormAction::Nom, [] { return new FormAction; });
  }
  void TearDown() override {
    Fenetres::Reinitialiser();
    // The menu test installs a printer whose lambda refers to one of its local lists. It is
    // removed here so that it cannot be called once that list is gone.
    Impressions::Definir({});
    AppelsTemoins::Oublier();
    JournalTest::TearDown();
  }
  // Adds a row and returns its number. The company is 1 unless told otherwise, and -1 makes an
  // event attached to no company.
  qint64 Action(const QString& date, const QString& detail, const QString& utilisateur = QStringLiteral("martin"), qint64 numSoc = 1) {
    return AjouterLigne(numSoc, date, QStringLiteral("2026-12-01 09:00:00"), utilisateur, detail);
  }
  // Opens the calendar through the registry, so the test does not delete it. Rows added before
  // this call are drawn by the opening; later ones need MajEvt.
  FormNewCal* Ouvrir() {
    auto* ecran = static_cast<FormNewCal*>(Fenetres::AuPremierPlan(NomsAgenda::FormNewCal::Nom));
    ecran->show();
    return ecran;
  }
  // The shown box of an event, and its index in the pool.
  static QWidget* CadreDe(FormNewCal* ecran, qint64 num) {
    // Looks through the shown boxes only, so null also covers a pooled box that was hidden. If two
    // boxes carry the number, the first one is returned.
    for (QWidget* c : ecran->CadresVisibles())
      if (c->property("Data").toLongLong() == num) return c;
    return nullptr;
  }
  // Adds the comparison itself, true counting as 1, to detect an event drawn twice.
  static int NombreDe(FormNewCal* ecran, qint64 num) {
    int n = 0;
    for (QWidget* c : ecran->CadresVisibles()) n += c->property("Data").toLongLong() == num;
    return n;
  }
  // One column of an event as text. A NULL comes back as <nul> and a missing row as <absent>, so
  // the tests can tell the two apart. The other overload of the same name gives the rectangle of a
  // day column.
  QString Colonne(qint64 num, const char* colonne) {
    const QStringList l = Lignes(QStringLiteral("SELECT coalesce(%1, '<nul>') FROM Evenements WHERE Num = %2").arg(QString::fromLatin1(colonne)).arg(num));
    return l.isEmpty() ? QStringLiteral("<absent>") : l.first();
  }
  // Press at (5, 5) inside the box, moves to each point (pixels inside the
  // box as it stands at each step), release at the last one.
  static void Glisser(QWidget* cadre, const QList<QPoint>& points) {
    Souris(cadre, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    for (const QPoint& p : points) Souris(cadre, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    // With no point given, the release happens where the press was, which makes it a plain click.
    Souris(cadre, QEvent::MouseButtonRelease, points.isEmpty() ? QPoint(5, 5) : points.last(), Qt::LeftButton, Qt::NoButton);
  }
  // Right one column (the pointer beyond the box's right edge), then down
  // by dy pixels.
  static void VersLaDroite(QWidget* cadre, int dy = 0) {
    // The first move takes the box one column to the right. The second point is read inside the
    // box at its new place, where x = 5 is the grab point again, so the column holds and only dy
    // counts.
    Glisser(cadre, {QPoint(cadre->width() + 10, 5), QPoint(5, 5 + dy)});
  }
  // Day columns are found by name, from Shape30 for Monday to Shape36 for Sunday, so 4 means
  // Friday.
  QRect Colonne(FormNewCal* ecran, int jour) { return EnTwips(ecran->findChild<QWidget*>(QStringLiteral("Shape3%1").arg(jour))); }

  // Kept as a member so that a test can install a fresh script midway and start again from an
  // empty list of questions.
  std::shared_ptr<RepondeurScripte> reponses;
};

TEST_F(EvenementsCalendrierTest, MajEvtRedessineUneBoiteDeLaSemaine) {
  const qint64 jeudi = Action(QStringLiteral("2026-12-17 09:30:00"), QStringLiteral("Appeler M. Durand pendant 1 heure"));
  FormNewCal* ecran = Ouvrir();
  ASSERT_NE(CadreDe(ecran, jeudi), nullptr);
  EXPECT_EQ(ecran->NbCadres(), 2);
  EXPECT_FALSE(ecran->CadresModifies());

  // Moved to another week: removed, nothing drawn.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Evenements SET DateEvenement = '2027-01-08 09:30:00' WHERE Num = ?"), {jeudi}));
  ecran->MajEvt(int(jeudi));
  EXPECT_EQ(CadreDe(ecran, jeudi), nullptr);
  // Removing a box does not lower the counter: it still gives 2 with nothing shown, so the next
  // box takes a new index instead of the freed one.
  EXPECT_EQ(ecran->NbCadres(), 2);
  EXPECT_TRUE(ecran->CadresModifies());

  // New, at 07:00: at index NbCadres, four rows above the grid.
  const qint64 tot = Action(QStringLiteral("2026-12-16 07:00:00"), QStringLiteral("Rendez-vous chez Dupont"));
  ecran->MajEvt(int(tot));
  EXPECT_EQ(ecran->NbCadres(), 3);
  // The name ends with the box index, 2, which is the counter's value before this call.
  QWidget* cadre = ecran->findChild<QWidget*>(QStringLiteral("CadreEvt12"));
  ASSERT_NE(cadre, nullptr);
  EXPECT_FALSE(cadre->isHidden());
  EXPECT_EQ(cadre->property("Data").toLongLong(), tot);
  const QRect mercredi = Colonne(ecran, 2);
  EXPECT_EQ(cadre->x(), Twips::VersPixels(mercredi.left() + 30));
  // The column height covers 44 rows and starts at 8 H. A row is a quarter of an hour, so 07:00 is
  // four rows above the top. The 30 twips are the margin inside the column, also used for x.
  EXPECT_EQ(cadre->y(), Twips::VersPixels(std::lround(Colonne(ecran, 0).top() - 4 * (Colonne(ecran, 0).height() / 44.0) + 30)));
  EXPECT_EQ(cadre->property("Text").toString(), QStringLiteral("ACME - Rendez-vous / Entretien\nRendez-vous chez Dupont"));
  // The list of boxes counts from 0 and the pool from 1, so box 2 is entry 1.
  EXPECT_EQ(ecran->Boites().at(1).data, tot);

  // Given to the shared planning: removed.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Evenements SET Utilisateur = 'Planning' WHERE Num = ?"), {tot}));
  ecran->MajEvt(int(tot));
  EXPECT_EQ(CadreDe(ecran, tot), nullptr);
  // Deleted: removed.
  const qint64 vendredi = Action(QStringLiteral("2026-12-18 11:00:00"), QStringLiteral("Réunion de chantier"));
  // The event is drawn first, so that its disappearance after the DELETE proves something. MajEvt
  // then receives a number that has no row left.
  ecran->MajEvt(int(vendredi));
  ASSERT_NE(CadreDe(ecran, vendredi), nullptr);
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements WHERE Num = ?"), {vendredi}));
  ecran->MajEvt(int(vendredi));
  EXPECT_EQ(CadreDe(ecran, vendredi), nullptr);
  EXPECT_TRUE(ecran->CadresVisibles().isEmpty());
}

// An event must have a single box after its refresh, even when two carried its number before.
TEST_F(EvenementsCalendrierTest, DeuxBoitesDUnNumeroEnDonnentUne) {
  const qint64 a = Action(QStringLiteral("2026-12-14 09:00:00"), QStringLiteral("Appeler Anne"));
  const qint64 b = Action(QStringLiteral("2026-12-15 09:00:00"), QStringLiteral("Appeler Bernard"));
  FormNewCal* ecran = Ouvrir();
  QWidget* second = CadreDe(ecran, b);
  ASSERT_NE(second, nullptr);
  // The duplicate is forced by giving the second box the first event's number. Reading it with
  // toLongLong works whether the property holds 32 or 64 bits.
  second->setProperty("Data", qint32(a));
  ASSERT_EQ(NombreDe(ecran, a), 2);
  ecran->MajEvt(int(a));
  EXPECT_EQ(NombreDe(ecran, a), 1);
  // The later of the two boxes is kept for the event, and no new one is taken: the counter stays
  // at 3.
  EXPECT_EQ(CadreDe(ecran, a), second);
  EXPECT_EQ(ecran->NbCadres(), 3);
}

TEST_F(EvenementsCalendrierTest, LesRecurrencesSeReconstruisentSurLesMotsEnMinuscules) {
  FormNewCal* ecran = Ouvrir();
  // Both rows are added after the opening, so the list of recurrences is not touched by drawing
  // them.
  const qint64 minuscules = Action(QStringLiteral("2026-12-14 10:00:00"), QStringLiteral("Réunion chaque lundi"));
  const qint64 capitales = Action(QStringLiteral("2026-12-15 10:00:00"), QStringLiteral("Réunion CHAQUE LUNDI"));
  // A marker value stands in the list: if it is still there after MajEvt, the list was not
  // rebuilt. The capitals must leave it and the lower-case words must replace it.
  Principale::Recurrents = {QStringLiteral("témoin")};
  ecran->MajEvt(int(capitales));
  EXPECT_EQ(Principale::Recurrents, QStringList{QStringLiteral("témoin")});
  ecran->MajEvt(int(minuscules));
  EXPECT_NE(Principale::Recurrents, QStringList{QStringLiteral("témoin")});
}

TEST_F(EvenementsCalendrierTest, LeMoisSeRecharge) {
  FormNewCal* ecran = Ouvrir();
  ecran->Image9_Click();
  const qint64 num = Action(QStringLiteral("2026-12-05 10:00:00"), QStringLiteral("Visite chez Dupont"));
  // Adding the row draws nothing by itself, so the box found below comes from MajEvt.
  ASSERT_TRUE(ecran->Boites().isEmpty());
  ecran->MajEvt(int(num));
  ASSERT_EQ(ecran->Boites().size(), 1);
  EXPECT_EQ(ecran->Boites().at(0).data, num);
}

// A confirmed drag goes through the question, the journal row, the two outside calendars and the
// redrawn box. A second drag then checks that nothing is added twice.
TEST_F(EvenementsCalendrierTest, UnGlissementConfirmeReplanifie) {
  Fenetres::Enregistrer(NomsAgenda::FormListeActions::Nom, [] { return new PanneauNote; });
  Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] {
    auto* carte = new CarteNotee;
    // The card shows company 1, the one the event belongs to. It is therefore a window a direct
    // refresh would concern, which gives its silence below a meaning.
    Fenetres::NouvelleBoite(carte, QStringLiteral("Num"))->setText(QStringLiteral("1"));
    MontrerDansLeModele(carte, QStringLiteral("FormProspect"));
    return carte;
  });
  Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom);
  Fenetres::Charger(QStringLiteral("FormProspect"));
  // The export options are set before the drag, since it is the drag that exports.
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 1);
  Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), 1);
  Principale::Perso.DefinirTexte(QStringLiteral("GoogleAccount"), QStringLiteral("martin@exemple.fr"));
  TemoinOutlook::Installe outlook;
  const qint64 num = Action(QStringLiteral("2026-12-17 09:30:00"), QStringLiteral("Rendez-vous chez Dupont"));
  FormNewCal* ecran = Ouvrir();
  QWidget* cadre = CadreDe(ecran, num);
  ASSERT_NE(cadre, nullptr);
  // The answer is queued before the drag because the question is asked during the release event,
  // before VersLaDroite returns.
  reponses->Prevoir(Reponse::Ok);
  // One column right turns Thursday into Friday, and ten pixels down is enough for the next
  // quarter of an hour: 09:30 becomes 09:45.
  VersLaDroite(cadre, 10);
  ASSERT_EQ(reponses->Textes().size(), 1);
  EXPECT_EQ(reponses->Questions().at(0).style, 1);
  EXPECT_EQ(reponses->Textes().at(0), QStringLiteral("Confirmez-vous la modification de la planification de cet évènement ?\r\n\r\n"
                                                      "Nouvelle planification : vendredi 18 décembre à 09:45"));
  EXPECT_EQ(Colonne(num, "DateEvenement"), QStringLiteral("2026-12-18 09:45:00"));
  // The update time is the fixture's fixed clock, so it can be compared exactly.
  EXPECT_EQ(Colonne(num, "DtMAJ"), QStringLiteral("2026-12-17 10:07:23"));
  // Exported to the desktop calendar: its appointment and the event's marker.
  const QString marque = TemoinOutlook::Installe::Marque(outlook.PremierCree());
  // The planning note goes in front of the text and the appointment's marker after it. The
  // original text stays whole between the two.
  EXPECT_EQ(Colonne(num, "Detail"), QStringLiteral("Planification modifiée par martin\r\nRendez-vous chez Dupont\r\n") + marque);
  const QStringList appels = AppelsTemoins::Liste();
  EXPECT_EQ(TemoinGoogle::RunsDemarres(), 1);
  // The agenda panel and the follow-up follow on the journal writer's
  // signal, not by hand.
  EXPECT_FALSE(appels.contains(QStringLiteral("FormListeActions.ActualiserTout")));
  EXPECT_FALSE(appels.contains(QStringLiteral("FormProspect.InitSuivi")));
  // Redrawn on its new row of Friday.
  QWidget* apres = CadreDe(ecran, num);
  ASSERT_NE(apres, nullptr);
  EXPECT_EQ(apres->x(), Twips::VersPixels(Colonne(ecran, 4).left() + 30));
  // 09:45 is seven quarters of an hour after 8 H, hence row 7.
  EXPECT_EQ(apres->y(), Twips::VersPixels(Colonne(ecran, 0).top() + 7 * (Colonne(ecran, 0).height() / 44.0) + 30));
  EXPECT_TRUE(ecran->Heure()->isHidden());

  // Moved again: the note stays single.
  reponses->Prevoir(Reponse::Ok);
  // With no vertical move the time is kept and only the day advances, from Friday 18 to Saturday
  // 19.
  VersLaDroite(apres);
  EXPECT_EQ(Colonne(num, "DateEvenement"), QStringLiteral("2026-12-19 09:45:00"));
  EXPECT_EQ(Colonne(num, "Detail"), QStringLiteral("Planification modifiée par martin\r\nRendez-vous chez Dupont\r\n") + marque);
  // The same appointment, moved with its event.
  EXPECT_EQ(outlook.Crees().size(), 1);
  EXPECT_EQ(outlook.outlook->RendezVousParId(outlook.PremierCree()).Valeur().debut, QDateTime(QDate(2026, 12, 19), QTime(9, 45)));
}

// Events of anne and of Tous can be re-planned from martin's calendar, but with the export option
// on they must not reach his desktop calendar.
TEST_F(EvenementsCalendrierTest, LeBureauNeRecoitQueLesLignesDeLUtilisateur) {
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 1);
  TemoinOutlook::Installe outlook;
  const qint64 anne = Action(QStringLiteral("2026-12-16 09:30:00"), QStringLiteral("Rendez-vous chez Dupont"), QStringLiteral("anne"));
  const qint64 tous = Action(QStringLiteral("2026-12-15 09:30:00"), QStringLiteral("Réunion d'équipe"), QStringLiteral("Tous"));
  FormNewCal* ecran = Ouvrir();
  reponses->Prevoir(Reponse::Ok);
  // The row of Tous is drawn in martin's own week, so it can be dragged without changing user.
  VersLaDroite(CadreDe(ecran, tous));
  EXPECT_EQ(Colonne(tous, "DateEvenement"), QStringLiteral("2026-12-16 09:30:00"));
  // Anne's row has no box until her calendar is chosen.
  ecran->ListeUtilisateurs_ItemClick(0);
  ASSERT_EQ(ecran->UtilisateurAffiche(), QStringLiteral("anne"));
  reponses->Prevoir(Reponse::Ok);
  VersLaDroite(CadreDe(ecran, anne));
  EXPECT_EQ(Colonne(anne, "DateEvenement"), QStringLiteral("2026-12-17 09:30:00"));
  // Two questions prove that both drags were really confirmed, so the missing exports are not due
  // to a drag that did nothing.
  EXPECT_EQ(reponses->Textes().size(), 2);
  // Nothing exported: the only calls are the week's reads of the appointments drawn over it.
  QStringList exports = outlook.outlook->Appels();
  // Reads of the appointments are taken out of the list, and whatever remains would be a write or
  // another call.
  exports.removeAll(QStringLiteral("OccurrencesEntre"));
  EXPECT_TRUE(exports.isEmpty()) << exports.join(u'|').toStdString();
}

TEST_F(EvenementsCalendrierTest, AnnulerRameneLaBoiteASonOrigine) {
  const qint64 num = Action(QStringLiteral("2026-12-17 09:30:00"), QStringLiteral("Rendez-vous chez Dupont"));
  FormNewCal* ecran = Ouvrir();
  QWidget* cadre = CadreDe(ecran, num);
  // The starting place is noted before the drag because the glide has to end on this exact pixel.
  const QPoint origine = cadre->pos();
  reponses->Prevoir(Reponse::Annuler);
  VersLaDroite(cadre, 20);
  ASSERT_EQ(reponses->Textes().size(), 1);
  ASSERT_TRUE(ecran->RetourEnCours());
  // Where the box was dropped: the drop leaves it there and the glide starts from this point.
  const QPoint lache = cadre->pos();
  EXPECT_NE(lache, origine);
  ecran->AvancerRetour();
  // The distance must shrink from the first step, which shows a gradual return and not a jump at
  // the end.
  EXPECT_LT((cadre->pos() - origine).manhattanLength(), (lache - origine).manhattanLength());
  // The steps are made by hand, without running the event loop. One was made above and nineteen
  // follow, so the return takes exactly twenty, and it must still be under way before each of
  // them.
  for (int i = 1; i < 20; ++i) {
    ASSERT_TRUE(ecran->RetourEnCours()) << i;
    ecran->AvancerRetour();
  }
  EXPECT_FALSE(ecran->RetourEnCours());
  EXPECT_EQ(cadre->pos(), origine);
  // A refused drag leaves the row as it was, with neither a new date nor a planning note.
  EXPECT_EQ(Colonne(num, "DateEvenement"), QStringLiteral("2026-12-17 09:30:00"));
  EXPECT_EQ(Colonne(num, "Detail"), QStringLiteral("Rendez-vous chez Dupont"));
}

TEST_F(EvenementsCalendrierTest, CertainesBoitesNeBougentPas) {
  // What blocks a box is found in the event's text: the line telling that the task was done here,
  // the mention of a recurring event in the next row.
  const qint64 faite = Action(QStringLiteral("2026-12-17 09:30:00"),
                              QStringLiteral("Appeler Dupont\r\nTâche exécutée le 16/12/2026 par martin"));
  const qint64 copie = Action(QStringLiteral("2026-12-16 09:30:00"), QStringLiteral("Point hebdomadaire\r\nEvènement récurrent"));
  const qint64 libre = Action(QStringLiteral("2026-12-15 09:30:00"), QStringLiteral("Rendez-vous chez Dupont"));
  FormNewCal* ecran = Ouvrir();
  for (const qint64 num : {faite, copie}) {
    QWidget* cadre = CadreDe(ecran, num);
    ASSERT_NE(cadre, nullptr) << num;
    const QPoint avant = cadre->pos();
    // The events are sent one by one instead of through Glisser, so that the cursor can be read
    // between the press and the first move.
    Souris(cadre, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(cadre->cursor().shape(), Qt::ForbiddenCursor) << num;
    // The pointer goes beyond the right edge, which would take a free box to the next column.
    Souris(cadre, QEvent::MouseMove, QPoint(cadre->width() + 10, 30), Qt::NoButton, Qt::LeftButton);
    Souris(cadre, QEvent::MouseButtonRelease, QPoint(cadre->width() + 10, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(cadre->pos(), avant) << num;
  }
  // Less than 200 twips: a click.
  QWidget* cadre = CadreDe(ecran, libre);
  // Twelve pixels are 180 twips at 96 dpi, just under the threshold, so no question is asked.
  Glisser(cadre, {QPoint(5, 5 + 12)});
  EXPECT_NE(cadre->pos(), QPoint());
  EXPECT_TRUE(reponses->Textes().isEmpty());
  // Without the right to create and update events nothing moves.
  Principale::Droits = QStringLiteral("1;1;0;1;1;1;1;1;1;1;1;1;1;1");
  const QPoint avant = CadreDe(ecran, libre)->pos();
  VersLaDroite(CadreDe(ecran, libre), 20);
  EXPECT_EQ(CadreDe(ecran, libre)->pos(), avant);
  EXPECT_TRUE(reponses->Textes().isEmpty());
  EXPECT_EQ(Colonne(libre, "DateEvenement"), QStringLiteral("2026-12-15 09:30:00"));
}

// The month view has no hours: a drop there gives a day alone, so the question names no time and
// the stored time becomes midnight.
TEST_F(EvenementsCalendrierTest, LeMoisGardeLeJourAMinuit) {
  const qint64 num = Action(QStringLiteral("2026-12-17 09:30:00"), QStringLiteral("Rendez-vous chez Dupont"));
  FormNewCal* ecran = Ouvrir();
  ecran->Image9_Click();
  QWidget* cadre = CadreDe(ecran, num);
  ASSERT_NE(cadre, nullptr);
  reponses->Prevoir(Reponse::Ok);
  // The box is dropped one column to the right in the same row of weeks, so the 17th becomes the
  // 18th.
  VersLaDroite(cadre);
  ASSERT_EQ(reponses->Textes().size(), 1);
  EXPECT_TRUE(reponses->Textes().at(0).endsWith(QStringLiteral("Nouvelle planification : vendredi 18 décembre")));
  EXPECT_EQ(Colonne(num, "DateEvenement"), QStringLiteral("2026-12-18 00:00:00"));
  // The month is not redrawn: the box stays where it was dropped.
  EXPECT_EQ(CadreDe(ecran, num), cadre);
  EXPECT_EQ(cadre->x(), Twips::VersPixels(Colonne(ecran, 4).left() + 30));
}

TEST_F(EvenementsCalendrierTest, LeDoubleClicOuvreLEditeurSaufUneAffectation) {
  const qint64 affectation = Action(QStringLiteral("2026-12-16 09:30:00"), QStringLiteral("AFFECTATION du véhicule"));
  const qint64 num = Action(QStringLiteral("2026-12-17 09:30:00"), QStringLiteral("Rendez-vous chez Dupont"));
  FormNewCal* ecran = Ouvrir();
  QTest::mouseDClick(CadreDe(ecran, affectation), Qt::LeftButton, {}, QPoint(5, 5));
  // This check comes before the second double-click, which loads the editor and leaves it loaded.
  EXPECT_FALSE(Fenetres::FormChargee(NomsAgenda::FormAction::Nom));
  QTest::mouseDClick(CadreDe(ecran, num), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(Fenetres::FormChargee(NomsAgenda::FormAction::Nom));
  auto* editeur = static_cast<FormAction*>(Fenetres::Instance(NomsAgenda::FormAction::Nom));
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("Num"))->text(), QString::number(num));
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(EvenementsCalendrierTest, UneNouvelleActionALaPlaceLibre) {
  // The editor held another action: the new one does not write over it.
  const qint64 autre = Action(QStringLiteral("2026-12-17 09:30:00"), QStringLiteral("Rendez-vous chez Dupont"));
  FormNewCal* ecran = Ouvrir();
  // Loads the editor with an existing event, the state in which a new action could overwrite a
  // stored row.
  QTest::mouseDClick(CadreDe(ecran, autre), Qt::LeftButton, {}, QPoint(5, 5));
  // 11 March 2026 is a Wednesday, so the week shown has it in column 2, the one clicked below.
  ecran->findChild<QLineEdit*>(QStringLiteral("DateConsult"))->setText(QStringLiteral("11/03/2026"));
  const QRect mercredi = Colonne(ecran, 2);
  // The click is sent to the screen itself, one pixel below the top of the column, which falls in
  // the first row and gives 08H00.
  QTest::mouseClick(ecran, Qt::LeftButton, {}, QPoint(Twips::VersPixels(mercredi.left() + 300), Twips::VersPixels(mercredi.top()) + 1));
  auto* editeur = static_cast<FormAction*>(Fenetres::Instance(NomsAgenda::FormAction::Nom));
  ASSERT_NE(editeur, nullptr);
  EXPECT_EQ(editeur->TexteAction()->toPlainText(), QStringLiteral("Le 11/03/2026 à 08H00, "));
  // The cursor stands after the prefilled date, ready for the text to be typed.
  EXPECT_EQ(editeur->TexteAction()->textCursor().position(), editeur->TexteAction()->toPlainText().size());
  // An empty number marks a row not yet stored. With the other event's number still in place,
  // saving would write over that event.
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("Num"))->text(), QString());
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("Utilisateur"))->text(), QStringLiteral("martin"));

  ecran->Image9_Click();
  // March 2026 begins on a Sunday: the 12th is cell 17.
  QTest::mouseClick(ecran->CJ(17), Qt::LeftButton, {}, QPoint(20, 20));
  // The editor is asked from the registry again after each click, since the earlier pointer may
  // not be the current window.
  editeur = static_cast<FormAction*>(Fenetres::Instance(NomsAgenda::FormAction::Nom));
  ASSERT_NE(editeur, nullptr);
  EXPECT_EQ(editeur->TexteAction()->toPlainText(), QStringLiteral("Le 12/03/2026, "));
  // A cell without a day.
  QTest::mouseClick(ecran->CJ(0), Qt::LeftButton, {}, QPoint(20, 20));
  editeur = static_cast<FormAction*>(Fenetres::Instance(NomsAgenda::FormAction::Nom));
  ASSERT_NE(editeur, nullptr);
  // A cell without a day still opens the editor, with the date left blank in the sentence.
  EXPECT_EQ(editeur->TexteAction()->toPlainText(), QStringLiteral("Le , "));
  EXPECT_EQ(Colonne(autre, "Detail"), QStringLiteral("Rendez-vous chez Dupont"));
}

TEST_F(EvenementsCalendrierTest, LeMenuDeLEvenement) {
  Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new CarteNotee; });
  QList<int> imprimes;
  // The printer only notes the number it receives and reports success, so nothing is printed.
  Impressions::Imprimeur imprimeur;
  imprimeur.evenement = [&](int num) {
    imprimes << num;
    return true;
  };
  Impressions::Definir(imprimeur);
  const qint64 acme = Action(QStringLiteral("2026-12-17 09:30:00"), QStringLiteral("Réunion de chantier"));
  // Company -1 makes a detached event, for which there is no company to open.
  const qint64 seul = Action(QStringLiteral("2026-12-16 09:30:00"), QStringLiteral("Penser au rapport"), QStringLiteral("martin"), -1);
  // Done after a long text: the box's text is cut, the stored one tells.
  const qint64 faite = Action(QStringLiteral("2026-12-15 09:30:00"),
                              QStringLiteral("Appeler ") + QString(120, u'x') + QStringLiteral("\r\nTâche exécutée le 15/12/2026 par martin"));
  FormNewCal* ecran = Ouvrir();
  QMenu* menu = ecran->MenuEvt();
  // Menu entries are found by object name, so the lookup does not depend on their labels.
  const auto action = [&](const char* nom) { return menu->findChild<QAction*>(QString::fromLatin1(nom)); };
  // Right-clicks the box of an event, which selects it for the menu commands, then hides the menu.
  // It relies on the menu opening without a loop of its own, or the press would not return.
  const auto droit = [&](qint64 num) {
    QWidget* cadre = CadreDe(ecran, num);
    QTest::mousePress(cadre, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(cadre, Qt::RightButton, {}, QPoint(5, 5));
    menu->hide();
  };
  ASSERT_NE(action("MenuEditerEvt"), nullptr);
  EXPECT_EQ(menu->defaultAction(), action("MenuEditerEvt"));
  QStringList libelles;
  // The labels are compared in order, with a dash for a separator, so a moved or missing entry
  // shows up too.
  for (QAction* a : menu->actions()) libelles << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(libelles, (QStringList{QStringLiteral("Editer l'évènement"), QStringLiteral("Imprimer l'évènement"), QStringLiteral("Consulter la société"),
                                   QStringLiteral("-"), QStringLiteral("Marquer comme réalisé"), QStringLiteral("Supprimer")}));

  droit(acme);
  EXPECT_EQ(ecran->NumEvtSelectionne(), acme);
  EXPECT_TRUE(action("MenuConsulterSociete")->isEnabled());
  EXPECT_TRUE(action("MenuMarquerRealise")->isEnabled());
  // The commands take no argument and work on the event last right-clicked, so droit must come
  // before them.
  ecran->MenuImprEVT_Click();
  EXPECT_EQ(imprimes, QList<int>{int(acme)});
  ecran->MenuConsulterSociete_Click();
  EXPECT_TRUE(AppelsTemoins::Liste().contains(QStringLiteral("FormProspect.AfficherItem 1")));
  EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("1"));
  ecran->MenuEditerEvt_Click();
  auto* editeur = static_cast<FormAction*>(Fenetres::Instance(NomsAgenda::FormAction::Nom));
  ASSERT_NE(editeur, nullptr);
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("Num"))->text(), QString::number(acme));
  // The company box holds the name followed by a space, which is part of the expected text.
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QString::fromUtf8(NomsAgenda::FormAction::Societe))->text(), QStringLiteral("ACME "));
  Fenetres::Decharger(NomsAgenda::FormAction::Nom);

  droit(seul);
  EXPECT_FALSE(action("MenuConsulterSociete")->isEnabled());
  // The slot is called although its entry is greyed, to check that it answers with a message
  // instead of opening a company.
  ecran->MenuConsulterSociete_Click();
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Cet évènement est détaché")});
  droit(faite);
  EXPECT_FALSE(action("MenuMarquerRealise")->isEnabled());

  // Marked done: the box stays as it is.
  droit(acme);
  ecran->MenuMarquerRealise_Click();
  // The date noted is the fixture's current day, which happens to be the event's own day too.
  EXPECT_TRUE(Colonne(acme, "Detail").contains(QStringLiteral("Tâche exécutée le 17/12/2026")));
  ASSERT_NE(CadreDe(ecran, acme), nullptr);
  // Deleted since the drawing: detached.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements WHERE Num = ?"), {seul}));
  droit(seul);
  ecran->MenuConsulterSociete_Click();
  EXPECT_EQ(reponses->Textes().size(), 2);

  // Deleting needs right 3.
  reponses = RepondeurScripte::Installer();
  // The zero is right 3, counted from 0. Creating and updating, right 2, stay allowed.
  Principale::Droits = QStringLiteral("1;1;1;0;1;1;1;1;1;1;1;1;1;1");
  droit(acme);
  // Without the right there is a refusal and no confirmation: no answer was queued for this call.
  ecran->MenuSupprimerEvt_Click();
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Vous n'avez les autorisations pour effectuer cette action.")});
  EXPECT_NE(Colonne(acme, "Detail"), QStringLiteral("<absent>"));
  Principale::Droits.clear();
  reponses->Prevoir(Reponse::Ok);
  // No new right-click is needed: the selection made before the refusal still holds.
  ecran->MenuSupprimerEvt_Click();
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Confirmez-vous la suppression de cet évènement ?"));
  EXPECT_EQ(Colonne(acme, "Detail"), QStringLiteral("<absent>"));
  // The calendar redraws itself once the command is over.
  QCoreApplication::processEvents();
  EXPECT_EQ(CadreDe(ecran, acme), nullptr);
}

TEST_F(EvenementsCalendrierTest, LeSurvolMontreLeDetailEtLHeure) {
  const qint64 num = Action(QStringLiteral("2026-12-17 09:30:00"), QStringLiteral("Rendez-vous chez l'Épicier"), QStringLiteral("martin"), 2);
  FormNewCal* ecran = Ouvrir();
  QWidget* cadre = CadreDe(ecran, num);
  ASSERT_NE(cadre, nullptr);
  Souris(cadre, QEvent::MouseMove, QPoint(10, 6), Qt::NoButton, Qt::NoButton);
  QFrame* detail = ecran->FrmDetail();
  ASSERT_FALSE(detail->isHidden());
  // The company name is cut after 14 characters and followed by a space.
  EXPECT_EQ(detail->findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("L'Épicerie d'A "));
  EXPECT_EQ(detail->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Rendez-vous / Entretien\nRendez-vous chez l'Épicier"));
  // The pointer is 10 pixels into the box, 150 twips at 96 dpi, and the panel opens 200 twips to
  // its right.
  EXPECT_EQ(detail->x(), Twips::VersPixels(EnTwips(cadre).left() + 150 + 200));
  // Six pixels below the top of the box is still in its first quarter of an hour, so the time is
  // that of the event.
  EXPECT_EQ(ecran->Heure()->text(), QStringLiteral("09:30"));
  EXPECT_FALSE(ecran->Heure()->isHidden());
  // The time label is placed 200 twips above the top of the box it describes.
  EXPECT_EQ(ecran->Heure()->y(), Twips::VersPixels(EnTwips(cadre).top() - 200));

  // Over the bare grid: the panel goes, the time follows the pointer.
  const QRect lundi = Colonne(ecran, 0);
  QTest::mouseMove(ecran, QPoint(Twips::VersPixels(lundi.left() + 300), Twips::VersPixels(lundi.top() + lundi.height() / 2)));
  // Half the column height is row 22 of 44, or five and a half hours after 8 H: 13:30. No button
  // is held, so this is a hover and not a drag.
  QMouseEvent deplacement(QEvent::MouseMove, QPointF(Twips::VersPixels(lundi.left() + 300), Twips::VersPixels(lundi.top() + lundi.height() / 2)),
                          QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(ecran, &deplacement);
  EXPECT_TRUE(detail->isHidden());
  EXPECT_EQ(ecran->Heure()->text(), QStringLiteral("13:30"));
}

TEST_F(EvenementsCalendrierTest, LHeureAuDessusDUneBoiteLaisseSaisirSonBord) {
  // On a real display the press goes to the topmost widget under the
  // pointer: the time label, raised just above the box, must not be it.
  const qint64 num = Action(QStringLiteral("2026-12-17 10:00:00"), QStringLiteral("Appeler Hélène « cave »"), QStringLiteral("martin"), 2);
  FormNewCal* ecran = Ouvrir();
  QWidget* cadre = CadreDe(ecran, num);
  ASSERT_NE(cadre, nullptr);
  // Hovering near the top edge brings up the time label just where a user would take hold of the
  // box.
  Souris(cadre, QEvent::MouseMove, QPoint(10, 2), Qt::NoButton, Qt::NoButton);
  ASSERT_FALSE(ecran->Heure()->isHidden());
  // The label must really overlap the box, or the points tested below would prove nothing.
  ASSERT_TRUE(ecran->Heure()->geometry().intersects(cadre->geometry()));
  // Three points along the top edge, near the left, in the middle and near the right, one or two
  // pixels down, within reach of the label.
  for (const QPoint& dans : {QPoint(10, 1), QPoint(cadre->width() / 2, 2), QPoint(cadre->width() - 3, 1)}) {
    // childAt gives the topmost visible child that takes the mouse at this point. A child of the
    // box is accepted as well, since it belongs to the box.
    QWidget* sous = ecran->childAt(cadre->mapTo(ecran, dans));
    EXPECT_TRUE(sous == cadre || cadre->isAncestorOf(sous)) << dans.x() << "," << dans.y() << " " << (sous ? sous->objectName().toStdString() : "");
  }
}

}  // namespace

#include "TestFormNewCalEvenements.moc"
