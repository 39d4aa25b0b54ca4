// The calendar screen's event boxes under the mouse: the detail panel and
// the time label of a hover, the drag that re-plans an event and its glide
// back, the double-click into the action editor, a new action on a free
// place of the grids, the event menu, and the refresh of one event. The
// rules are agenda/CadresEvenements.

#include "agenda/BoiteEvenement.h"
#include "agenda/CadresEvenements.h"
#include "agenda/EnregistrementAction.h"
#include "agenda/FormAction.h"
#include "agenda/FormNewCal.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/CodesSouris.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Impressions.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"
#include "platform/Twips.h"
#include "sync/GCalModule.h"
#include "sync/ModOutlook.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {

using Calendrier::Vue;

// Shown by MenuConsulterSociete_Click when the event has no company to open.
const QString kDetache = QStringLiteral("Cet évènement est détaché");

// Scales the twips of one pixel by a fractional count, so mouse positions keep their fraction: at
// 15 twips to the pixel, 10.5 pixels give 157.5.
float TwipsDe(double pixels) { return float(Twips::DepuisPixels(1) * pixels); }

// A filter that hands one widget's events to a function.
class Filtre : public QObject {
 public:
  Filtre(QObject* parent, std::function<void(QEvent*)> rappel) : QObject(parent), m_rappel(std::move(rappel)) {}

 protected:
  // Returning false lets the watched widget handle the event as well; the callback observes and
  // cannot swallow anything.
  bool eventFilter(QObject*, QEvent* evenement) override {
    m_rappel(evenement);
    return false;
  }

 private:
  std::function<void(QEvent*)> m_rappel;
};

}  // namespace

// Needs the detail panel, the time label and the month frame to exist already, as it uses them
// without a test. Each call would add another menu, timer and month filter, so it belongs to a
// single run of the construction.
void FormNewCal::PreparerCadres() {
  // Qt sends moves without a pressed button only to widgets that track the mouse. The form and its
  // grid backgrounds need this for the time label that follows the pointer in Form_MouseMove.
  setMouseTracking(true);
  for (QFrame* colonne : m_shape3)
    if (colonne) colonne->setMouseTracking(true);
  for (QFrame* fond : m_shape4)
    if (fond) fond->setMouseTracking(true);

  // The detail panel: the title band with the company, the text below.
  const auto place = [this](int gauche, int haut, int largeur, int hauteur) {
    // Divides the given twips by the width and height ratios of the screen: with m_rW at 1.5, a
    // width of 1980 becomes 1320.
    return QRect(qRound(gauche / m_rW), qRound(haut / m_rH), qRound(largeur / m_rW), qRound(hauteur / m_rH));
  };
  // The panel keeps its present corner and takes only its size from here; AfficherDetail moves it
  // at each hover.
  m_frmDetail->setGeometry(Twips::Rectangle(QRect(Twips::DepuisPixels(m_frmDetail->geometry()).topLeft(), place(0, 0, 1980, 1470).size())));
  m_frmDetail->setStyleSheet(QStringLiteral("#FrmDetail { background: #FFFFF0; border: 1px solid #4D74AD; }"));
  if (auto* legende = m_frmDetail->findChild<QLabel*>(QStringLiteral("Legende"))) legende->hide();
  if (auto* bande = m_frmDetail->findChild<QFrame*>(QStringLiteral("Shape5"))) {
    bande->setGeometry(Twips::Rectangle(place(0, 0, 1980, 255)));
    bande->setStyleSheet(QStringLiteral("background: #4D74AD;"));
  }
  if (auto* titre = m_frmDetail->findChild<QLabel*>(QStringLiteral("Label3"))) {
    titre->setGeometry(Twips::Rectangle(place(30, 30, 1920, 210)));
    titre->setWordWrap(false);
    titre->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    // The title and the band share the same corner of the panel, so the title has to be on top to
    // stay readable.
    titre->raise();
  }
  if (auto* corps = m_frmDetail->findChild<QLabel*>(QStringLiteral("Label2"))) {
    corps->setGeometry(Twips::Rectangle(place(60, 255, 1830, 1170)));
    corps->setWordWrap(true);
    corps->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  m_heure->setStyleSheet(QStringLiteral("color: #4D74AD; font-weight: bold;"));
  // Its text clear of the box it stands above.
  m_heure->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  m_menuEvt = new QMenu(this);
  m_menuEvt->setObjectName(QStringLiteral("MenuEvt"));
  // The object names matter: OuvrirMenu finds the entries again by name and uses the result
  // without a null test. The action is returned so that the first entry can be made the default
  // one.
  const auto element = [this](const char* nom, const QString& libelle, void (FormNewCal::*clic)()) {
    QAction* action = m_menuEvt->addAction(libelle);
    action->setObjectName(QString::fromLatin1(nom));
    connect(action, &QAction::triggered, this, clic);
    return action;
  };
  m_menuEvt->setDefaultAction(element("MenuEditerEvt", QStringLiteral("Editer l'évènement"), &FormNewCal::MenuEditerEvt_Click));
  element("MenuImprEVT", QStringLiteral("Imprimer l'évènement"), &FormNewCal::MenuImprEVT_Click);
  element("MenuConsulterSociete", QStringLiteral("Consulter la société"), &FormNewCal::MenuConsulterSociete_Click);
  m_menuEvt->addSeparator()->setObjectName(QStringLiteral("TR"));
  element("MenuMarquerRealise", QStringLiteral("Marquer comme réalisé"), &FormNewCal::MenuMarquerRealise_Click);
  element("MenuSupprimerEvt", QStringLiteral("Supprimer"), &FormNewCal::MenuSupprimerEvt_Click);

  // The timer only ticks while a refused drop glides back: CommencerRetour starts it and
  // AvancerRetour stops it.
  m_minuterieRetour = new QTimer(this);
  m_minuterieRetour->setInterval(Calendrier::kIntervalleRetourMs);
  connect(m_minuterieRetour, &QTimer::timeout, this, &FormNewCal::AvancerRetour);

  // A release on the month grid: the day under it.
  m_frameMois->installEventFilter(new Filtre(this, [this](QEvent* e) {
    // This test must come before the cast below, which is valid for mouse events only.
    if (e->type() != QEvent::MouseButtonRelease) return;
    const auto* souris = static_cast<QMouseEvent*>(e);
    FrameMois_MouseUp(CodeBoutons(souris->button()), CodeTouches(souris->modifiers()), TwipsDe(souris->position().x()),
                      TwipsDe(souris->position().y()));
  }));
}

// The relay reports the widget, not its rank, and SurCadre looks the rank up at each event. It
// must be connected once per box, or each event would be handled twice.
void FormNewCal::BrancherCadre(QWidget* cadre) {
  cadre->setMouseTracking(true);
  new RelaisCadre(cadre, [this](QWidget* c, QEvent::Type genre, int bouton, int touches, float x, float y) {
    SurCadre(c, genre, bouton, touches, x, y);
  });
}

void FormNewCal::SurCadre(QWidget* cadre, QEvent::Type genre, int bouton, int touches, float x, float y) {
  // A widget that is not in the pool gives -1 and its event is dropped. The rank found here is the
  // index that the handlers, m_boites and the menu selection share.
  const int index = int(m_cadres.indexOf(cadre));
  if (index < 0) return;
  switch (genre) {
    case QEvent::MouseButtonPress: CadreEvt1_MouseDown(index, bouton, touches, x, y); break;
    case QEvent::MouseMove: CadreEvt1_MouseMove(index, bouton, touches, x, y); break;
    case QEvent::MouseButtonRelease: CadreEvt1_MouseUp(index, bouton, touches, x, y); break;
    case QEvent::MouseButtonDblClick: CadreEvt1_DblClick(index); break;
    default: break;
  }
}

// Read from the frames at each call, so a drag or a hover follows the columns after a resize. Only
// the first seven of the m_shape3 frames are the day columns.
std::array<QRect, 7> FormNewCal::ColonnesEnTwips() const {
  std::array<QRect, 7> colonnes;
  for (int i = 0; i < 7; ++i) colonnes[i] = Twips::DepuisPixels(m_shape3[i]->geometry());
  return colonnes;
}

Calendrier::GeometrieSemaine FormNewCal::GrilleSemaine() const {
  Calendrier::GeometrieSemaine grille;
  grille.colonnes = ColonnesEnTwips();
  grille.hauteurEcran = Twips::DepuisPixels(height());
  return grille;
}

// The cells stay relative to the month frame, whose own corner goes apart in origine; the two must
// be added to get a place on the screen.
Calendrier::GeometrieMois FormNewCal::GrilleMois() const {
  Calendrier::GeometrieMois grille;
  grille.origine = Twips::DepuisPixels(m_frameMois->geometry()).topLeft();
  for (int i = 0; i < 42; ++i) grille.cellules[i] = Twips::DepuisPixels(m_cj[i]->geometry());
  return grille;
}

// Both grids are filled in whatever the view is, with the view itself beside them. Everything is
// in twips of the form, and so must be the point tested against it.
Calendrier::GeometrieCurseur FormNewCal::GeometrieCurseur() const {
  Calendrier::GeometrieCurseur g;
  g.vue = m_modeVue;
  g.colonnes = ColonnesEnTwips();
  const Calendrier::GeometrieMois mois = GrilleMois();
  g.origineMois = mois.origine;
  g.cellules = mois.cellules;
  g.decalageMois = m_decalageMois;
  g.consultee = m_dateConsultee;
  g.debutPeriode = m_debutPeriode;
  return g;
}

// Takes twips relative to the form, so a caller holding coordinates of a child must add its corner
// first. The callers cut the time out of the returned text after its first space or from position
// 11.
QString FormNewCal::DateSousCurseur(int x, int y) const { return Calendrier::DateSousCurseur(GeometrieCurseur(), x, y); }

// An index outside the pool gives an empty text rather than a failure, because value() returns
// null there.
QString FormNewCal::TexteCadre(int index) const {
  const QWidget* cadre = m_cadres.value(index);
  return cadre ? cadre->property("Text").toString() : QString();
}

// The event number the box carries. An index outside the pool or a box without the property gives
// 0, which CadreDeplacable and the double-click treat as no event to work on.
qint32 FormNewCal::DataCadre(int index) const {
  const QWidget* cadre = m_cadres.value(index);
  return cadre ? cadre->property("Data").toInt() : 0;
}

bool FormNewCal::CadreDeplacable(int index) const {
  // Re-planning is a change of the event: the right to create and update
  // events, and a row of the journal behind the box.
  if (m_modeVue == Vue::Planning || DataCadre(index) <= 0 || !Habilitation(Droit::CreationEvenements)) return false;
  // The drawn box's detail is preferred to the widget's text, which is shortened; the widget
  // serves only when m_boites has no entry at that rank.
  const QString detail = index < m_boites.size() ? m_boites.at(index).detail : TexteCadre(index);
  return Calendrier::EstDeplacable(detail, m_modeVue);
}

// Button 1 prepares a drag and button 2 opens the menu. The corner stored here serves twice:
// CadreEvt1_MouseUp compares with it to tell a click from a drop, and a refused drop glides back
// to it.
void FormNewCal::CadreEvt1_MouseDown(int index, int bouton, int, float, float y) {
  QWidget* cadre = m_cadres.value(index);
  if (!cadre) return;
  if (bouton == 1) {
    // Runs the glide of this box to its end before it can be grabbed again: the start corner read
    // below must be its real place, not a point on the way back.
    if (m_cadreRetour == index) {
      while (RetourEnCours()) AvancerRetour();
    }
    m_cadreGlisse = -1;
    if (!CadreDeplacable(index)) {
      // The drag stays off, so the moves that follow show the detail panel as a hover does. The
      // cursor lasts until the release unsets it.
      cadre->setCursor(Qt::ForbiddenCursor);
      return;
    }
    m_yDepart = y;
    m_gaucheDepart = Twips::DepuisPixels(cadre->geometry()).left();
    m_hautDepart = Twips::DepuisPixels(cadre->geometry()).top();
    m_cadreGlisse = index;
    cadre->setCursor(Qt::SizeAllCursor);
  } else if (bouton == 2) {
    m_frmDetail->hide();
    // The menu's slots take no argument and read these two members when an entry is chosen, and
    // OuvrirMenu already reads the event number, so both are set before it is called.
    m_cadreSelectionne = index;
    m_numEvtSelectionne = DataCadre(index);
    OuvrirMenu(index);
  }
}

void FormNewCal::OuvrirMenu(int index) {
  // The done mark is read in the stored text: the box's is shortened.
  Calendrier::DetailEvenement stocke;
  // If the database does not open, the detail keeps its default value and the menu still appears.
  if (auto base = OuvrirBase()) stocke = Calendrier::LireDetailEvenement(*base, m_numEvtSelectionne);
  const Calendrier::EtatMenu etat = Calendrier::EtatDuMenu(TexteCadre(index), stocke.detail);
  m_menuEvt->findChild<QAction*>(QStringLiteral("MenuConsulterSociete"))->setEnabled(etat.consulterSociete);
  m_menuEvt->findChild<QAction*>(QStringLiteral("MenuMarquerRealise"))->setEnabled(etat.marquerRealise);
  // popup() returns at once, without waiting for a choice; the chosen slot runs later on the saved
  // selection.
  m_menuEvt->popup(QCursor::pos());
}

// Here the button is a mask of those held down, hence the bit test. A box moves only if the press
// chose it and it may still be moved; any other move counts as a hover.
void FormNewCal::CadreEvt1_MouseMove(int index, int bouton, int, float x, float y) {
  QWidget* cadre = m_cadres.value(index);
  if (!cadre) return;
  if ((bouton & 1) && m_cadreGlisse == index && CadreDeplacable(index)) {
    const QRect boite = Twips::DepuisPixels(cadre->geometry());
    const QPoint vers = Calendrier::PasGlissement(boite, ColonnesEnTwips(), x, y, m_yDepart);
    if (vers != boite.topLeft()) cadre->move(Twips::VersPixels(vers.x()), Twips::VersPixels(vers.y()));
    m_frmDetail->hide();
  } else {
    AfficherDetail(index, x, y);
  }
  // The time label follows a hover as well as a drag, and is set after the move so that it gives
  // the new place of the box.
  if (m_modeVue == Vue::Semaine) AfficherHeureDuCadre(index);
}

void FormNewCal::AfficherDetail(int index, float x, float y) {
  const QRect boite = Twips::DepuisPixels(m_cadres.at(index)->geometry());
  const Calendrier::TextesDetail textes = Calendrier::TextesDuDetail(TexteCadre(index));
  if (auto* titre = m_frmDetail->findChild<QLabel*>(QStringLiteral("Label3"))) titre->setText(textes.titre);
  if (auto* corps = m_frmDetail->findChild<QLabel*>(QStringLiteral("Label2"))) corps->setText(textes.corps);
  // The right-hand limit of the calendar area.
  const QWidget* image2 = findChild<QWidget*>(QStringLiteral("Image2"), Qt::FindDirectChildrenOnly);
  // Without Image2 among the direct children, the right edge of the form is the limit.
  const int limite = image2 ? Twips::DepuisPixels(image2->geometry()).left() : Twips::DepuisPixels(width());
  const int largeur = Twips::DepuisPixels(m_frmDetail->width());
  // The panel goes 200 twips right of and below the pointer, whose position is relative to the
  // box: a box at 3000 with the pointer at 400 asks for 3600, before the limit is applied.
  const int gauche = Calendrier::GaucheDuDetail(boite.left() + int(x) + 200, largeur, limite);
  m_frmDetail->move(Twips::VersPixels(gauche), Twips::VersPixels(boite.top() + int(y) + 200));
  m_frmDetail->show();
  m_frmDetail->raise();
  if (m_modeVue == Vue::Planning) {
    auto* liste = qobject_cast<QListWidget*>(m_listePlanning);
    if (!liste) return;
    // The first visible row; an empty list answers -1, brought back to 0.
    const int premiere = qMax(0, liste->indexAt(QPoint(1, 1)).row());
    // Turns the height of the bar into a list row, in steps of 225 twips. A bar 900 twips below
    // the frame's top with row 10 first visible gives 900 / 225 - 1 + 10 = 13. The double-click
    // relies on this selection to find a company.
    const int rang = (boite.top() - Twips::DepuisPixels(m_framePlanning->geometry()).top()) / 225 - 1 + premiere;
    if (rang >= 0 && rang < liste->count()) liste->setCurrentRow(rang);
  }
}

void FormNewCal::AfficherHeureDuCadre(int index) {
  const QRect boite = Twips::DepuisPixels(m_cadres.at(index)->geometry());
  // The time is that of the box's top left corner, not of the pointer, because Deposer reads the
  // new date from the same corner.
  const QString s = DateSousCurseur(boite.left(), boite.top());
  // Five characters after the first space. With no space, indexOf gives -1 and the cut starts at
  // the beginning of the text.
  m_heure->setText(s.mid(s.indexOf(u' ') + 1, 5));
  m_heure->setGeometry(Twips::Rectangle(QRect(boite.left(), boite.top() - 200, boite.width(), Twips::DepuisPixels(m_heure->height()))));
  m_heure->show();
  m_heure->raise();
}

void FormNewCal::CadreEvt1_MouseUp(int index, int bouton, int, float, float) {
  if (bouton != 1) return;
  QWidget* cadre = m_cadres.value(index);
  if (!cadre) return;
  cadre->unsetCursor();
  m_heure->hide();
  const bool glisse = m_cadreGlisse == index;
  // The drag is closed before the drop is handled, so any move arriving during the confirmation or
  // the redraw is a hover and cannot carry the box further.
  m_cadreGlisse = -1;
  if (!glisse || !CadreDeplacable(index)) return;
  // A box released close enough to its start is a click: nothing is asked and nothing is written.
  if (Calendrier::EstUnClic(Twips::DepuisPixels(cadre->geometry()).topLeft(), QPoint(m_gaucheDepart, m_hautDepart))) return;
  Deposer(index);
}

// Every exit before the write succeeds sends the box back through CommencerRetour. Once the event
// is written, the synchronisations, the redraw and the shift of the neighbours follow in that
// order.
void FormNewCal::Deposer(int index) {
  QWidget* cadre = m_cadres.at(index);
  const QRect boite = Twips::DepuisPixels(cadre->geometry());
  const QString s = DateSousCurseur(boite.left(), boite.top());
  const QDateTime sous = Calendrier::LireDateSousCurseur(s);
  // A corner that gives no date, such as one off the grid, cannot be planned.
  if (!sous.isValid()) {
    CommencerRetour(index);
    return;
  }
  const Vue vue = m_modeVue;
  const QDateTime quand = Calendrier::InstantReplanifie(sous, vue);
  if (AfficherMessage(Calendrier::TexteConfirmation(quand, vue), 1) != Reponse::Ok) {
    CommencerRetour(index);
    return;
  }
  const qint32 num = DataCadre(index);
  const QString login = Principale::Utilisateur();
  std::optional<Calendrier::EvenementDeplace> evenement;
  bool ecrit = false;
  if (auto base = OuvrirBase()) {
    evenement = Calendrier::LireEvenementDeplace(*base, num);
    // The write is tried only when the event could be read, so a true ecrit also guarantees that
    // evenement holds a value; the desktop calendar test below dereferences it on that ground.
    ecrit = evenement && Calendrier::Replanifier(*base, num, quand, login);
  }
  // Covers a database that did not open, an event no longer found and a failed write alike.
  if (!ecrit) {
    AfficherMessage(EnregistrementAction::kEchecMiseAJour, 0);
    CommencerRetour(index);
    return;
  }
  if (!Principale::Texte(QStringLiteral("GoogleAccount")).isEmpty() && Principale::Coche(QStringLiteral("UseGoogleAccount")) == 1)
    SynchroAgendaGoogle();
  // Only the user's own rows go to the user's desktop calendar: not another
  // user's, nor the shared "Tous" and "Planning" rows.
  if (Principale::Coche(QStringLiteral("MAJOutlook")) == 1 && login == m_utilisateurAffiche && evenement->utilisateur == login)
    ExporterEvtOutlook(num, false, false);
  if (vue == Vue::Semaine) {
    // MajEvt places the box again from the stored row, and the pending events run before
    // FinirDepot measures the boxes.
    MajEvt(num);
    QCoreApplication::processEvents();
  } else {
    ChargerCalendrier();
  }
  // The agenda panel and the follow-up follow on the journal writer's signal.
  FinirDepot(index);
}

// Week view: the boxes of the dropped box's column that it now covers go
// below it.
void FormNewCal::FinirDepot(int index) {
  if (m_modeVue != Vue::Semaine || index >= m_cadres.size()) return;
  QList<int> indices;
  QList<QRect> boites;
  // m_nbCadres is one more than the ranks in use, so the loop stops at m_nbCadres - 1; the pool
  // may be longer than that.
  for (int i = 0; i < m_nbCadres - 1 && i < m_cadres.size(); ++i) {
    // Hidden boxes take no room and are left out, so indices keeps the pool rank of each rectangle
    // measured. The dropped box is kept even when hidden, as it is the reference for the shift.
    if (m_cadres.at(i)->isHidden() && i != index) continue;
    indices << i;
    boites << Twips::DepuisPixels(m_cadres.at(i)->geometry());
  }
  const int place = int(indices.indexOf(index));
  if (place < 0) return;
  // The copy lets the loop below move only the boxes whose place has changed.
  QList<QRect> avant = boites;
  Calendrier::DecalerVoisins(boites, place);
  for (int k = 0; k < boites.size(); ++k)
    if (boites.at(k) != avant.at(k)) m_cadres.at(indices.at(k))->move(Twips::VersPixels(boites.at(k).left()), Twips::VersPixels(boites.at(k).top()));
}

// The box returns to the corner stored at the mouse press, by steps of the timer.
void FormNewCal::CommencerRetour(int index) {
  m_cadreRetour = index;
  m_pasRetour = 0;
  m_minuterieRetour->start();
}

bool FormNewCal::RetourEnCours() const { return m_cadreRetour >= 0; }

// One step of the glide, called by the timer or in a loop by CadreEvt1_MouseDown. Each call must
// therefore bring the end nearer, or that loop would never finish.
void FormNewCal::AvancerRetour() {
  if (m_cadreRetour < 0) {
    m_minuterieRetour->stop();
    return;
  }
  QWidget* cadre = m_cadres.value(m_cadreRetour);
  m_heure->hide();
  const QPoint origine(m_gaucheDepart, m_hautDepart);
  // The box has gone from the pool: the glide is dropped, which also ends any loop waiting on
  // RetourEnCours.
  if (!cadre) {
    m_cadreRetour = -1;
    m_minuterieRetour->stop();
    return;
  }
  // The last step lands exactly on the origin, whatever the rounding of the earlier ones left
  // over.
  QPoint vers = ++m_pasRetour >= Calendrier::kPasRetour ? origine : Calendrier::PasRetour(Twips::DepuisPixels(cadre->geometry()).topLeft(), origine);
  cadre->move(Twips::VersPixels(vers.x()), Twips::VersPixels(vers.y()));
  if (m_pasRetour < Calendrier::kPasRetour) return;
  // The rank is kept aside because the glide must be marked as finished before the neighbours are
  // arranged.
  const int index = m_cadreRetour;
  m_cadreRetour = -1;
  m_minuterieRetour->stop();
  FinirDepot(index);
}

// Qt sends this event in place of the second press, so no drag is open when the button is released
// and that release writes nothing. The company is sought in the box's text, then in the planning's
// selected row, then in the first line of the text.
void FormNewCal::CadreEvt1_DblClick(int index) {
  setCursor(Qt::WaitCursor);
  const QString t = TexteCadre(index);
  QString societe = Calendrier::SocieteDuCadre(t);
  if (societe.isEmpty() && m_modeVue == Vue::Planning)
    if (auto* liste = qobject_cast<QListWidget*>(m_listePlanning); liste && liste->currentItem()) societe = liste->currentItem()->text();
  // With no line break, indexOf gives -1 and the result is an empty string.
  if (societe.isEmpty()) societe = t.left(t.indexOf(u'\n') + 1);
  // An appointment of the desktop calendar has no row to open.
  if (!t.contains(Calendrier::kAffectation) && DataCadre(index) > 0) {
    QWidget* editeur = Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
    BoitesEcrans::Ecrire(editeur, NomsAgenda::FormAction::Societe, societe);
    Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, DataCadre(index), 0);
  }
  unsetCursor();
}

// True on the bare form and on the backgrounds of the week grid, which count as free places; any
// other child found under the point, an event box included, makes it false. The point is in pixels
// of the form.
bool FormNewCal::SurFondLibre(const QPoint& pixels) const {
  const QWidget* dessous = childAt(pixels);
  if (!dessous) return true;
  for (const QFrame* f : m_shape3)
    if (f == dessous) return true;
  for (const QFrame* f : m_shape4)
    if (f == dessous) return true;
  return false;
}

void FormNewCal::mouseMoveEvent(QMouseEvent* evenement) {
  if (!SurFondLibre(evenement->position().toPoint())) return QWidget::mouseMoveEvent(evenement);
  Form_MouseMove(CodeBoutons(evenement->buttons()), CodeTouches(evenement->modifiers()), TwipsDe(evenement->position().x()),
                 TwipsDe(evenement->position().y()));
}

void FormNewCal::mouseReleaseEvent(QMouseEvent* evenement) {
  if (!SurFondLibre(evenement->position().toPoint())) return QWidget::mouseReleaseEvent(evenement);
  // A release is described by button(), the one let go, since buttons() no longer contains it; a
  // move uses buttons(), those still held.
  Form_MouseUp(CodeBoutons(evenement->button()), CodeTouches(evenement->modifiers()), TwipsDe(evenement->position().x()),
               TwipsDe(evenement->position().y()));
}

void FormNewCal::Form_MouseMove(int, int, float x, float y) {
  m_frmDetail->hide();
  if (m_modeVue != Vue::Semaine) return;
  for (int i = 0; i < 7; ++i) {
    const QRect colonne = Twips::DepuisPixels(m_shape3[i]->geometry());
    // right() and bottom() of a QRect are one unit short of the edge, hence the + 1: a column at
    // 1000 of width 1500 has right() at 2499 and accepts x between 1000 and 2500, both excluded.
    if (!(x > colonne.left() && x < colonne.right() + 1 && y > colonne.top() && y < colonne.bottom() + 1)) continue;
    const QString s = DateSousCurseur(int(x), int(y));
    m_heure->setText(s.mid(11));
    const int hauteur = Twips::DepuisPixels(m_heure->height());
    // The label sits 30 twips above the pointer and 30 inside each side of the column: with y at
    // 5000 and a height of 240, its top is at 4730.
    m_heure->setGeometry(Twips::Rectangle(QRect(colonne.left() + 30, int(y) - hauteur - 30, colonne.width() - 60, hauteur)));
    m_heure->show();
    m_heure->raise();
    return;
  }
}

void FormNewCal::Form_MouseUp(int bouton, int, float x, float y) {
  const QRect colonne0 = Twips::DepuisPixels(m_shape3[0]->geometry());
  // Left of or above the first column's corner lie the margins of the grid, where a click creates
  // nothing.
  if (bouton != 1 || !(x > colonne0.left()) || !(y > colonne0.top())) return;
  NouvelleAction(DateSousCurseur(int(x), int(y)));
}

void FormNewCal::FrameMois_MouseUp(int bouton, int, float x, float y) {
  if (bouton != 1) return;
  const QRect cadre = Twips::DepuisPixels(m_frameMois->geometry());
  // The position is relative to the month frame and DateSousCurseur expects the form's, so the
  // frame's corner is added: 500 in a frame at 1200 gives 1700.
  NouvelleAction(DateSousCurseur(int(x) + cadre.left(), int(y) + cadre.top()));
}

void FormNewCal::NouvelleAction(const QString& date) {
  // A new action: an editor still holding another action would write the
  // new text over it.
  Fenetres::Decharger(NomsAgenda::FormAction::Nom);
  QWidget* editeur = Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
  if (!editeur) return;
  editeur->show();
  // The editor of this folder: reached by its own methods.
  auto* action = qobject_cast<FormAction*>(editeur);
  if (!action) return;
  action->DefinirUtilisateur(m_utilisateurAffiche);
  QWidget* texte = action->TexteAction();
  if (texte) texte->setFocus();
  action->PreparerNouvelle(QStringLiteral("-1"), QString(), Calendrier::TexteNouvelleAction(date));
  if (texte) {
    // Puts the caret at the end of the line, so typing continues after the prepared text. It has
    // to follow PreparerNouvelle, which supplies that text; sendEvent delivers at once, so the
    // event can live on the stack.
    QKeyEvent fin(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(texte, &fin);
  }
}

void FormNewCal::MenuEditerEvt_Click() {
  QWidget* editeur = Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, m_numEvtSelectionne, 0);
  BoitesEcrans::Ecrire(editeur, NomsAgenda::FormAction::Societe, Calendrier::SocieteDuCadre(TexteCadre(m_cadreSelectionne)));
}

void FormNewCal::MenuImprEVT_Click() { Impressions::Evenement(m_numEvtSelectionne); }

void FormNewCal::MenuConsulterSociete_Click() {
  Calendrier::DetailEvenement evenement;
  if (auto base = OuvrirBase()) evenement = Calendrier::LireDetailEvenement(*base, m_numEvtSelectionne);
  // A null company counts as 0, so null, 0 and -1 all end in the message below.
  const int numSoc = evenement.numSoc.isNull() ? 0 : evenement.numSoc.toInt();
  // -1 is the journal's "no company".
  if (!evenement.trouve || numSoc <= 0) {
    AfficherMessage(kDetache, 0);
    return;
  }
  Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
  Principale::DefinirEcranEnCours(QStringLiteral("1"));
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, numSoc);
}

void FormNewCal::MenuMarquerRealise_Click() { (void)MarquerRealise(m_numEvtSelectionne, 0, QString(), QString()); }

void FormNewCal::MenuSupprimerEvt_Click() {
  // The right the action editor's delete asks for.
  if (!Habilitation(Droit::SuppressionEvenements)) {
    AfficherMessage(EnregistrementAction::kSansAutorisation, 0);
    return;
  }
  (void)SupprimerEvenement(m_numEvtSelectionne, 0, QString(), QString());
}


void FormNewCal::MajEvt(int numEvenement) {
  if (m_modeVue == Vue::Planning) {
    // The list comes back scrolled to the same first row.
    auto* liste = qobject_cast<QListWidget*>(m_listePlanning);
    const int premiere = liste ? qMax(0, liste->indexAt(QPoint(1, 1)).row()) : 0;
    ChargerPlanning();
    // The rebuilt list may be shorter; if the saved row no longer exists, the scroll is left as it
    // is.
    if (liste && liste->item(premiere)) liste->scrollToItem(liste->item(premiere), QAbstractItemView::PositionAtTop);
    return;
  }
  if (m_modeVue == Vue::Mois) {
    // Forgets the last drawn period, otherwise ChargerCalendrier could take the month as already
    // drawn and skip it.
    m_debutDernierTrace = kTraceForce;
    ChargerCalendrier();
    return;
  }
  int trouve = -1;
  // The search does not stop at the first match: every visible box of the event is hidden, and the
  // last rank found is reused for the new one.
  for (int i = 0; i < m_nbCadres - 1 && i < m_cadres.size(); ++i) {
    QWidget* cadre = m_cadres.at(i);
    if (cadre->isHidden() || cadre->property("Data").toInt() != numEvenement) continue;
    cadre->hide();
    // The entry is emptied rather than removed, since the ranks of m_boites must keep matching
    // those of the pool.
    if (i < m_boites.size()) m_boites[i] = Calendrier::Boite();
    trouve = i;
  }
  std::optional<Calendrier::LigneEvenement> ligne;
  if (auto base = OuvrirBase()) ligne = Calendrier::LireEvenementSemaine(*base, numEvenement, m_utilisateurAffiche, m_debutPeriode, m_finPeriode);
  // With no row for this user and period, the old box simply stays hidden.
  if (ligne) {
    if (const std::optional<Calendrier::Boite> boite = Calendrier::BoiteRafraichie(*ligne, GrilleSemaine(), Horloge::Aujourdhui())) {
      // With no earlier box, the first unused rank is taken: m_nbCadres at 4 means ranks 0 to 2
      // are in use, so the box goes to 3 and the count becomes 5.
      const int index = trouve >= 0 ? trouve : m_nbCadres - 1;
      while (m_boites.size() <= index) m_boites << Calendrier::Boite();
      m_boites[index] = *boite;
      PoserCadre(index);
      if (trouve < 0) ++m_nbCadres;
    }
  }
  m_cadresModifies = true;
  if (ligne && Calendrier::ReveilleRecurrents(ligne->detail)) ChargerRecurrents(true);
  m_frmDetail->raise();
}
