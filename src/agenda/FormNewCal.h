#pragma once
// The calendar screen: the events of one user as a week grid of quarter
// hours or a month grid, with the users list, the type filter, the previous
// and next periods and the view buttons. The drawing itself is the model of
// agenda/TraceCalendrier; the screen lays its boxes over the grids, reusing
// the boxes of the previous drawing.

#include "agenda/CadreCalendrier.h"
#include "agenda/CadresEvenements.h"
#include "agenda/TraceCalendrier.h"
#include "agenda/TracePlanning.h"

#include <QDate>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTimer;

class Rafraichissement;

class FormNewCal : public QWidget {
  Q_OBJECT

 public:
  // The design size, in twips, that the opening stretches to the main window.
  static constexpr int kLargeurConception = 15000;
  static constexpr int kHauteurConception = 9700;
  static inline const QDate kTraceForce{1970, 1, 1};

  explicit FormNewCal(QWidget* parent = nullptr);
  ~FormNewCal() override;

  // The screen's state.
  QDate DateConsultee() const { return m_dateConsultee; }
  Calendrier::Vue ModeVue() const { return m_modeVue; }
  QString UtilisateurAffiche() const { return m_utilisateurAffiche; }
  QDate DebutDernierTrace() const { return m_debutDernierTrace; }
  void DefinirDebutDernierTrace(const QDate& jour) { m_debutDernierTrace = jour; }
  int NbCadres() const { return m_nbCadres; }
  QDate DebutPeriode() const { return m_debutPeriode; }
  QDate FinPeriode() const { return m_finPeriode; }
  bool CadresModifies() const { return m_cadresModifies; }
  // Boxes changed one by one since the last full drawing.
  void DefinirCadresModifies(bool modifies) { m_cadresModifies = modifies; }
  int DecalageMois() const { return m_decalageMois; }
  const QStringList& TextesLignes() const { return m_textesLignes; }
  const Calendrier::CasesSemaine& CasesSemaine() const { return m_cases; }
  // The boxes of the last drawing, in twips, in drawing order.
  const QList<Calendrier::Boite>& Boites() const { return m_boites; }
  QList<QWidget*> CadresVisibles() const;
  double RapportLargeur() const { return m_rW; }
  // The planning's bars of the last load, in twips as they stand now.
  const QList<Calendrier::BarrePlanning>& Barres() const { return m_barres; }
  int DernierTopIndex() const { return m_dernierTopIndex; }
  // The planning's frame and its controls.
  QFrame* FramePlanning() const { return m_framePlanning; }
  QListWidget* ListePlanning() const { return m_listePlanning; }
  QLabel* ImagePlanning() const { return m_imagePlanning; }
  QLabel* NumJours() const { return m_numJours; }
  QLabel* ImageJour() const { return m_imageJour; }
  QLabel* Image2() const { return m_image2; }
  QLabel* Image11() const { return m_image11; }
  // The event box of a bar (index 0 is the first bar).
  QWidget* CadreEvt(int index) const { return m_cadres.value(index); }

  QCheckBox* TypesActions(int index) const { return m_types.at(index); }
  QListWidget* ListeUtilisateurs() const { return m_utilisateurs; }
  QLabel* Label1(int index) const { return m_label1.at(index); }
  QLabel* LabelJour(int index) const { return m_labelJour.at(index); }
  QLabel* LabelJour2(int index) const { return m_labelJour2.at(index); }
  QLabel* LabelFree(int index) const { return m_labelFree.at(index); }
  QLabel* Reste(int index) const { return m_reste.at(index); }
  QLabel* Loupe(int index) const { return m_loupe.at(index); }
  QLabel* NumJour(int index) const { return m_numJour.at(index); }
  QFrame* CJ(int index) const { return m_cj.at(index); }
  QFrame* FrameMois() const { return m_frameMois; }

 public Q_SLOTS:
  // Draws the week or the month of the consulted date for the shown user;
  // nothing in the planning, nor when that week was the last one drawn.
  void ChargerCalendrier();
  // The planning view of the consulted date, the shown user and the type
  // filter, rebuilt whole.
  void ChargerPlanning();
  // One event changed: its week box is drawn again (the month and the
  // planning are reloaded).
  void MajEvt(int numEvenement);
  // The period drawn again in full.
  void ActualiserCalendrier();

  void Precedent_Click();
  void Suivant_Click();
  void Image10_Click();
  void Image9_Click();
  void Image11_Click();
  void Image12_Click();
  void ListeUtilisateurs_ItemClick(int index);
  void TypesActions_Click(int index);
  void LabelJour_Click(int index);
  void Loupe_Click(int index);
  void LabelFree_Click(int index);
  void DateConsult_Change();
  void ImageSynchro_Click();
  void ImageImprimer_Click();
  // The planning's list: open the company of the selected row; keep the
  // bars on their rows after a scroll.
  void ListePlanning_DblClick();
  void ListePlanning_Scroll();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  // The controls follow the client area the screen is given.
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  std::unique_ptr<Rafraichissement> m_rafraichissement;
  void Construire();
  void ConstruireCotes();
  void ConstruireGrille();
  void ConstruireMois();
  void Ouvrir();
  void Dimensionner();
  // The screen at that size, its controls stretched from their design places.
  void Etirer(const Calendrier::Dimensions& d);
  // What follows the stretched controls: the week grid's decorations, the
  // font sizes of the width, the side lists and the planning's list.
  void DisposerDecors();
  // The size left to the calendar's child window in the main window's
  // screen area: above the bottom bar, left of the agenda panel.
  static std::optional<QSize> PlaceLibre(const QWidget* enveloppe);
  // The place on the screen of the bottom bar's window, as the bar gives
  // it; null when the bar is not shown.
  static QRect PlaceBasDePage();
  void RemplirUtilisateurs();
  void Recharger();
  void AllerA(const QDate& jour);
  void TracerSemaine();
  static QList<Calendrier::RendezVousSemaine> ChargerRdvOutlook(const QDate& debut, const QDate& fin);
  void TracerMois();
  void PoserBoites();
  void PoserBarres();
  void EntrerPlanning();
  void Garnir(QWidget* cadre, const Calendrier::Boite& boite);
  void ConstruirePlanning();
  QWidget* Cadre(int index);
  template <typename T>
  T* Controle(QWidget* parent, const QString& nom, const QRect& twips);
  void Cliquable(QWidget* controle, std::function<void()> clic);
  Calendrier::Demande Demande() const;

  QDate m_dateConsultee;
  Calendrier::Vue m_modeVue = Calendrier::Vue::Semaine;
  QString m_utilisateurAffiche;
  QDate m_debutDernierTrace = kTraceForce;
  int m_nbCadres = 1;
  int m_dernierTopIndex = 0;
  QDate m_debutPeriode, m_finPeriode;
  bool m_cadresModifies = false;
  int m_decalageMois = 0;
  QStringList m_textesLignes = QStringList(200);
  Calendrier::CasesSemaine m_cases;
  QList<Calendrier::Boite> m_boites;
  double m_rW = 1;
  double m_rH = 1;
  bool m_place = false;
  // The stretch the main window asked for, the design places (twips) of the
  // stretched controls, and the size they were last stretched to.
  Calendrier::Dimensions m_dimensions;
  QHash<QWidget*, QRect> m_conception;
  QSize m_tailleEtiree;
  bool m_etirement = false;

  QList<QWidget*> m_controles;  // what the opening stretches
  QHash<QObject*, std::function<void()>> m_clics;
  QList<QWidget*> m_cadres;     // the pool of event boxes
  std::array<QCheckBox*, 6> m_types{};
  std::array<QLabel*, 14> m_label1{};
  std::array<QLabel*, 9> m_labelJour{};
  std::array<QLabel*, 7> m_labelJour2{};
  std::array<QLabel*, 10> m_labelFree{};
  double m_taillePoliceCadres = 0;  // design size of the side frames' captions
  std::array<QLabel*, 7> m_reste{};
  std::array<QLabel*, 7> m_loupe{};
  std::array<QFrame*, 21> m_shape3{};
  std::array<QFrame*, 5> m_shape4{};
  std::array<QLabel*, 42> m_numJour{};
  std::array<QFrame*, 42> m_cj{};
  QListWidget* m_utilisateurs = nullptr;
  QFrame* m_cadreUtilisateurs = nullptr;
  QFrame* m_cadreTypes = nullptr;
  QFrame* m_shape6 = nullptr;
  QFrame* m_frameMois = nullptr;
  QFrame* m_framePlanning = nullptr;
  QListWidget* m_listePlanning = nullptr;
  QLabel* m_imagePlanning = nullptr;
  QLabel* m_numJours = nullptr;
  QLabel* m_imageJour = nullptr;
  QLabel* m_image2 = nullptr;
  QList<Calendrier::BarrePlanning> m_barres;
  Calendrier::GeometriePlanning m_grillePlanning;
  bool m_chargementPlanning = false;
  QFrame* m_frmDetail = nullptr;
  QLabel* m_heure = nullptr;
  QLineEdit* m_dateConsult = nullptr;
  QLabel* m_image10 = nullptr;
  QLabel* m_image9 = nullptr;
  QLabel* m_image11 = nullptr;
  QLabel* m_image12 = nullptr;
  QLabel* m_imageSynchro = nullptr;
  QLabel* m_imageImprimer = nullptr;
  QLabel* m_precedent = nullptr;
  QLabel* m_suivant = nullptr;

  // The event boxes' mouse. Index: the box's
  // place in the pool, 0 for CadreEvt11.
 public Q_SLOTS:
  void CadreEvt1_MouseDown(int index, int bouton, int touches, float x, float y);
  void CadreEvt1_MouseMove(int index, int bouton, int touches, float x, float y);
  void CadreEvt1_MouseUp(int index, int bouton, int touches, float x, float y);
  void CadreEvt1_DblClick(int index);
  void Form_MouseMove(int bouton, int touches, float x, float y);
  void Form_MouseUp(int bouton, int touches, float x, float y);
  void FrameMois_MouseUp(int bouton, int touches, float x, float y);
  void MenuEditerEvt_Click();
  void MenuImprEVT_Click();
  void MenuConsulterSociete_Click();
  void MenuMarquerRealise_Click();
  void MenuSupprimerEvt_Click();

 public:
  QString DateSousCurseur(int x, int y) const;
  QFrame* FrmDetail() const { return m_frmDetail; }
  QLabel* Heure() const { return m_heure; }
  QMenu* MenuEvt() const { return m_menuEvt; }
  int CadreSelectionne() const { return m_cadreSelectionne; }
  int NumEvtSelectionne() const { return m_numEvtSelectionne; }
  // The glide back of a refused drop runs on a timer; one step at a time.
  bool RetourEnCours() const;
  void AvancerRetour();

 protected:
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  void PreparerCadres();
  void BrancherCadre(QWidget* cadre);
  void PoserCadre(int index);
  void SurCadre(QWidget* cadre, QEvent::Type genre, int bouton, int touches, float x, float y);
  bool SurFondLibre(const QPoint& pixels) const;
  Calendrier::GeometrieCurseur GeometrieCurseur() const;
  std::array<QRect, 7> ColonnesEnTwips() const;
  // The week and month grids as the screen lays them out now, in twips.
  Calendrier::GeometrieSemaine GrilleSemaine() const;
  Calendrier::GeometrieMois GrilleMois() const;
  bool CadreDeplacable(int index) const;
  QString TexteCadre(int index) const;
  qint32 DataCadre(int index) const;
  void AfficherDetail(int index, float x, float y);
  void AfficherHeureDuCadre(int index);
  void OuvrirMenu(int index);
  void Deposer(int index);
  void CommencerRetour(int index);
  void FinirDepot(int index);
  void NouvelleAction(const QString& date);

  float m_yDepart = 0;
  int m_gaucheDepart = 0;
  int m_hautDepart = 0;
  int m_cadreSelectionne = 0;
  qint32 m_numEvtSelectionne = 0;
  int m_cadreGlisse = -1;    // the box being dragged
  int m_cadreRetour = -1;    // the box gliding back
  int m_pasRetour = 0;
  QTimer* m_minuterieRetour = nullptr;
  QMenu* m_menuEvt = nullptr;
};
