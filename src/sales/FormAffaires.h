#pragma once

#include "sales/AnalyseAffaire.h"
#include "sales/CommandesAffaires.h"
#include "sales/DetailAffaire.h"
#include "sales/DispositionAffaires.h"
#include "sales/FormAffairesEtat.h"

#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class Rafraichissement;

// The deals screen: the deal lists on the left; on the right the company of
// the deal shown, the stage strip with its pop-up panel, the outcome frame
// and the four tabbed panes of the detail (people, follow-up, financial
// documents and files, custom fields). The rules live in the plain modules
// of this folder; this class shows what they answer and passes the user's
// clicks to them.
class FormAffaires : public QWidget {
  Q_OBJECT

 public:
  explicit FormAffaires(QWidget* parent = nullptr);
  ~FormAffaires() override;

  const FormAffairesEtat& Etat() const { return m_etat; }
  const AnalyseAffaire::Resultat& DerniereAnalyse() const { return m_analyse; }
  const DetailAffaire::Detail& DernierDetail() const { return m_detail; }
  int OngletCourant() const { return m_onglet; }

 public Q_SLOTS:
  void InitSuiviAffaire();
  // Rebuilds the stage strip from the shared stage text.
  void InitEtapes();
  // Shows the deal of that company (the list's click writes NumSoc first).
  void AfficherAffaire(qlonglong numSoc);
  // Rebuilds the deal lists with the filters shown.
  void ChargerListesAffaires();
  // The command images of the list pane: 0 folds the tree, 2, 4 and 5 pop
  // up the state filter, the grouping and the user menus.
  void ImageMenuListe_Click(int index);
  // A tab label clicked: the pane (or the pair on a wide window) shown.
  void ItemAff_Click(int index);
  // Before another database is opened: the shown deal saved, the cache of
  // this database's lists deleted.
  void Decharger();

 protected:
  void showEvent(QShowEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void Construire();
  void ConstruireListe();
  void ConstruireEntete();
  void ConstruireVolets();
  void FormLoad();
  void Disposer();
  void DisposerBande();
  void Analyser();
  void ReconstruireListes();
  void MontrerAnalyse();
  void MontrerDetail();
  void MontrerChamps();
  void MasquerPanneau();
  void SurvolerEtape(int index);
  void CliquerNoeud(QTreeWidgetItem* noeud, Qt::MouseButton bouton);
  // The node "Lancer la recherche...": the supposed deals under their branch,
  // then the cache written.
  void DetecterAffairesSupposees();
  void AppuyerListe(Qt::MouseButton bouton);
  void OuvrirSociete();
  void EcrireEmail();
  void AjouterDocument();
  void ChoisirIssue(int index);
  void CocherEtape(int index);
  void SuivreAffaire();
  void SupprimerAffaire();
  void SaisirContactAssocie();
  void Reinitialiser();
  void NouvelleAffaire();
  void OuvrirEditeurEtapes();
  void EnregistrerAutomatique();
  void CliquerSuivi(QTreeWidgetItem* noeud, Qt::MouseButton bouton);
  void ModifierEvenement();
  void SupprimerEvenement();
  void MarquerRealise();
  void NouveauSuivi();
  void OuvrirEditeurChamp(int index);
  void ValiderChamp();
  void SupprimerChamp();

  FormAffairesEtat m_etat;
  AnalyseAffaire::Resultat m_analyse;
  DetailAffaire::Detail m_detail;
  int m_onglet = 0;
  int m_pasBande = 0;
  bool m_charge = false;
  ListesAffaires::Filtre m_filtre = ListesAffaires::Filtre::Toutes;
  ListesAffaires::Tri m_tri = ListesAffaires::Tri::Categories;

  // The list pane.
  QFrame* m_cadreListe = nullptr;
  QLabel* m_intitule = nullptr;
  QLineEdit* m_recherche = nullptr;
  QPushButton* m_loupe = nullptr;
  QPushButton* m_reinitialiser = nullptr;
  QLineEdit* m_dateDeb = nullptr;
  QTreeWidget* m_listeAff = nullptr;
  QPushButton* m_nouvelleAffaire = nullptr;
  QMenu* m_menuDetAff = nullptr;
  std::array<QPushButton*, 6> m_imagesMenuListe{};
  QMenu* m_menuAffaires = nullptr;
  QMenu* m_menuTrier = nullptr;
  QMenu* m_menuUtil = nullptr;
  // The next rebuild writes the cache (the opening's, the reset's).
  bool m_ecrireCache = false;
  QAction* m_suivre = nullptr;
  QAction* m_supprimer = nullptr;

  // The header: title, strip, pop-up panel, outcome.
  QLabel* m_raisonSociale = nullptr;
  QFrame* m_ligneTitre = nullptr;
  QLabel* m_infoPlus = nullptr;
  QPushButton* m_image8 = nullptr;
  std::array<QLabel*, EtapesVente::kPositions> m_libPip{};
  std::array<QLabel*, EtapesVente::kPositions> m_pip{};
  std::array<QCheckBox*, EtapesVente::kPositions> m_realise{};
  QFrame* m_framePip = nullptr;
  QLabel* m_libPipDet = nullptr;
  QLabel* m_dateItem = nullptr;
  QLabel* m_texteItem = nullptr;
  QFrame* m_frame2 = nullptr;
  std::array<QRadioButton*, 4> m_resOption{};
  std::array<QLabel*, 3> m_resultat{};
  QLineEdit* m_referenceAffaire = nullptr;
  QLineEdit* m_libAffaire = nullptr;
  QFrame* m_fond = nullptr;

  // The tabs and panes.
  std::array<QLabel*, DispositionAffaires::kOnglets> m_itemAff{};
  QFrame* m_encadre = nullptr;
  QFrame* m_separateur = nullptr;
  std::array<QFrame*, DispositionAffaires::kOnglets> m_volets{};
  QLabel* m_nomContact = nullptr;
  QLabel* m_adresse = nullptr;
  QLabel* m_cpVille = nullptr;
  QLabel* m_telephone = nullptr;
  QLabel* m_email = nullptr;
  QLineEdit* m_categorie = nullptr;
  QLineEdit* m_statut = nullptr;
  QLineEdit* m_utilisateur = nullptr;
  QListWidget* m_listeUtil2 = nullptr;
  QLineEdit* m_nomContactAss = nullptr;
  QLineEdit* m_raisonSocialeAss = nullptr;
  QListWidget* m_listeContacts = nullptr;
  QTreeWidget* m_listeSuivi = nullptr;
  QFrame* m_cadreSaisie = nullptr;
  QLineEdit* m_texteSaisi = nullptr;
  QLabel* m_infoEvt = nullptr;
  QPushButton* m_validerSaisie = nullptr;
  QPushButton* m_nouveauSuivi = nullptr;
  QMenu* m_menuItemEvt = nullptr;
  QAction* m_evtRealise = nullptr;
  QListWidget* m_listeFin = nullptr;
  QListWidget* m_listeDoc = nullptr;
  QLabel* m_label5 = nullptr;
  std::array<QLabel*, ChampsAffaire::kNombre> m_nomsChamps{};
  std::array<QComboBox*, ChampsAffaire::kNombre> m_valeursChamps{};
  // The administrator's editor of one custom field.
  QFrame* m_frame3 = nullptr;
  QLineEdit* m_nomChampModif = nullptr;
  QPlainTextEdit* m_listeValeursModif = nullptr;
  int m_numModif = -1;

  QTimer* m_timer1 = nullptr;
  // One analysis at a time: a request during a run is run once after it.
  CommandesAffaires::Reconstruction m_analyses{[this] { Analyser(); }};
  CommandesAffaires::Reconstruction m_listes{[this] { ReconstruireListes(); }};
  // The journal of the company shown changed: its follow-up once per command.
  std::unique_ptr<Rafraichissement> m_rafraichissement;
};
