#pragma once
// The statistics screen "Statistiques générales et détaillées": the monthly
// commercial series, the distribution map, the key figures with the two top
// lists, the user activity chart, and the floating detail frame Infobulle
// they share. The computations are the widget-free models of this folder;
// the screen draws them, owns the periods, the refresh icons Rafraichir(0..4),
// the timer and the hover/pin/close rules of the frame.

#include "reporting/CadreDetail.h"
#include "reporting/CalculEcran.h"
#include "reporting/SerieMensuelle.h"

#include <QDate>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

class CarteStats;
class GraphiqueBarres;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class FormStats : public QWidget {
  Q_OBJECT

 public:
  // The frame's two heights, in pixels (1000 and 3200 twips).
  static int HauteurRepliee();
  static int HauteurDepliee();

  explicit FormStats(QWidget* parent = nullptr);
  ~FormStats() override;

  // Each block is computed through the runner, one at a time: asked while
  // another runs, it waits for it; asked while it runs itself, the running
  // one stops and it starts again with what the screen now shows.
  // "Interrompre" stops the running one and forgets those waiting.
  void CalculerSeriesMensuelles();
  void CalculerRepartition();
  void CalculerChiffresCles();
  void CalculerTops();
  void CalculerActivite();
  // Whether a computation runs or waits.
  bool CalculEnCours() const { return m_enCours; }
  // 0 key figures, 1 series, 2 and 4 top lists, 3 map.
  void Rafraichir_Click(int index);
  void Timer1_Timer();

  QDate DebutExercice() const { return m_debutExercice; }
  QDate DebutAnneeGlissante() const { return m_debutAnneeGlissante; }
  bool InfobulleFigee() const { return m_figee; }
  const std::array<int, 13>& NbActions() const { return m_nbActions; }
  const SerieMensuelle::Valeurs& ValeursMois() const { return m_valeursMois; }
  int ColonneSurvolee() const { return m_colonneSurvolee; }
  const CadreDetail& Detail() const { return m_detail; }
  QFrame* Infobulle() const { return m_infobulle; }
  QTimer& Timer1() { return m_timer1; }
  GraphiqueBarres* GraphiqueSeries() const { return m_series; }
  GraphiqueBarres* GraphiqueActivite() const { return m_activite; }
  CarteStats* Carte() const { return m_carte; }

 protected:
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void Construire();
  void Form_Load();
  // The computations of the opening, once the screen is shown.
  void CalculsOuverture();
  enum class BlocCalcul { Produits, Series, Carte, Chiffres, Tops, Activite };
  void Calculer(BlocCalcul bloc);
  // One block read and shown.
  CalculEcran::Issue CalculerBloc(BlocCalcul bloc);
  CalculEcran::Issue CalculerProduits();
  CalculEcran::Issue CalculerSeries();
  CalculEcran::Issue CalculerCarte();
  CalculEcran::Issue CalculerChiffres();
  CalculEcran::Issue CalculerLesTops();
  CalculEcran::Issue CalculerLActivite();
  QWidget* Bloc(const QString& nom, const QString& titre, int rafraichir, QWidget*& contenu);
  void Remplir(const QList<QStringList>& lignes, const QList<int>& largeurs);
  void MontrerInfobulle(QWidget* source, QPoint point, int decalageX, int decalageY);
  void Replier();
  void Deplier();
  // The month of a chart's column in the frame; nothing changes while the
  // pointer stays in the same column of the same chart.
  void SurvolMois(const QWidget* graphique, int colonne, const QString& texte, qint64 valeur);
  void CadreBleu1_Click();
  void CadreBleu3_Click();
  void Image1_MouseMove(QPointF pointImage, QPoint point);
  void Image1_Click();
  void ChiffreCle_Click(int index);
  void ListView2_ItemClick(QTreeWidgetItem* item);
  void ListView3_Click(QTreeWidgetItem* item);
  void RemplirDetail(const QString& sql, const QVariantList& parametres, const QList<int>& colonnes);
  // The frame's rows into its list.
  void MontrerLignesDetail();
  // The width of the list's date column.
  int LargeurDates() const;
  SerieMensuelle::Filtres FiltresDe(const QString& utilisateur) const;
  int SerieChoisie() const;
  QStringList ActionsCochees() const;

  QDate m_debutExercice, m_debutAnneeGlissante;
  int m_premierMois = 1;
  bool m_figee = false;
  int m_colonneSurvolee = -1;
  bool m_place = false;  // given the main window's area at its first showing
  const QWidget* m_graphiqueSurvole = nullptr;  // the chart of that column
  int m_moisSurvole = 0, m_anneeSurvolee = 0;
  SerieMensuelle::Valeurs m_valeursMois{};
  SerieMensuelle::Filtres m_critereSerie;
  std::array<int, 13> m_nbActions{};
  QString m_zoneSurvolee;
  CadreDetail m_detail;
  QTimer m_timer1;
  CalculEcran* m_calcul = nullptr;
  QList<BlocCalcul> m_aCalculer;  // waiting, in the order asked
  std::optional<BlocCalcul> m_blocEnCours;
  bool m_enCours = false;
  bool m_relance = false;  // the block running stopped to start again
  bool m_copierTotaux = false;  // the opening copies the new clients' counts into the key figures

  GraphiqueBarres* m_series = nullptr;
  GraphiqueBarres* m_activite = nullptr;
  CarteStats* m_carte = nullptr;
  QList<QRadioButton*> m_donneeGraph;
  QListWidget* m_choixUtilisateurs = nullptr;
  QListWidget* m_choixProduit = nullptr;
  QLineEdit* m_terme = nullptr;
  QLabel* m_total1an = nullptr;
  QLabel* m_totalEx = nullptr;
  QLabel* m_util1 = nullptr;
  QLabel* m_util2 = nullptr;
  QList<QLabel*> m_chiffres;
  QTreeWidget* m_listView1 = nullptr;
  QTreeWidget* m_listView2 = nullptr;
  QListWidget* m_listeUtilisateurs = nullptr;
  QListWidget* m_listeActions = nullptr;
  QFrame* m_infobulle = nullptr;
  QLabel* m_periodeInfobulle = nullptr;
  QLabel* m_texte = nullptr;
  QTreeWidget* m_listView3 = nullptr;
  int m_numSocTop = 0;
};
