#pragma once
// The import screen "Reprise des données depuis un fichier Excel ou texte":
// the file to import, what its analysis found (separator, column count,
// header line, preview, the field of each column), the hand mapping of a
// column through the overlay over the mapping list, and the category given
// to the imported companies. The state, the analysis and the hand choices
// are plain objects (EtatReprise, AnalyseFichier, MappageReprise); the
// window only shows them.

#include "import/AnalyseFichier.h"
#include "import/EtatReprise.h"
#include "import/LectureFeuille.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

class FormRepriseCSV : public QWidget {
  Q_OBJECT

 public:
  explicit FormRepriseCSV(QWidget* parent = nullptr);

  const Reprise::EtatReprise& Etat() const { return m_etat; }
  // The reader of workbooks the analysis hands ".xls" files to.
  void DefinirLecteurClasseur(Reprise::LecteurClasseur lecteur) { m_lecteurClasseur = std::move(lecteur); }

  // The file chosen with "Parcourir..."; empty when cancelled (tests
  // replace the dialog).
  using ChoixFichier = std::function<QString()>;
  static ChoixFichier s_choixFichier;

 public Q_SLOTS:
  // Analyses the file named in Fic and shows what it found.
  void AnalyseFichierCSV();
  // Integrates the analysed file record by record, then shows the report;
  // a second click while a run goes on does nothing.
  void Integrer_Click();

 protected:
  void showEvent(QShowEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void Construire();
  QWidget* ConstruireCaracteristiques();
  QWidget* ConstruireCategories();
  void ConstruireSuperpositions();
  void ChargerListeChamps();
  void LireBoites();
  void Afficher();
  void AfficherMappage(int premiereVisible);
  void Survoler(int y);
  void BasculerListeChamps();
  QPoint DansLaFenetre(QPoint point, QSize taille) const;
  void ChoisirChamp(const QString& element);
  void ValiderSeparateur();
  void Parcourir();
  void BasculerCategories();
  void BasculerOptions();
  void LireCategories();
  void TerminerIntegration(int traites, const QString& compteRendu, bool message);

  Reprise::EtatReprise m_etat;
  Reprise::LecteurClasseur m_lecteurClasseur = Reprise::LireFeuilleExcel;
  bool m_listeChargee = false;
  bool m_categoriesLues = false;
  QLineEdit* m_fic = nullptr;
  QLineEdit* m_sepCols = nullptr;
  QLineEdit* m_nbCols = nullptr;
  QLineEdit* m_enteteCols = nullptr;
  QComboBox* m_encodage = nullptr;
  QLineEdit* m_categorie = nullptr;
  QLineEdit* m_categorieTrouvee = nullptr;
  QPlainTextEdit* m_previsu = nullptr;
  QListWidget* m_listeChamps = nullptr;
  QListWidget* m_mappage = nullptr;
  QListWidget* m_listeEntete = nullptr;
  QListWidget* m_listeCategories = nullptr;
  QToolButton* m_image4 = nullptr;
  QPushButton* m_valideSP = nullptr;
  QFrame* m_frame1 = nullptr;
  QLabel* m_label2 = nullptr;
  QLabel* m_champSurvole = nullptr;
  QToolButton* m_image1 = nullptr;
  QCheckBox* m_forceMAJ = nullptr;
  QCheckBox* m_autoriserDoublons = nullptr;
  QPushButton* m_integrer = nullptr;
  QPushButton* m_interrompre = nullptr;
  QLabel* m_label1 = nullptr;
  QProgressBar* m_progression = nullptr;
  QPlainTextEdit* m_compteRendu = nullptr;
  bool m_integrationEnCours = false;
  // The window was closed during a run: it goes once the run has stopped.
  bool m_fermerApresRun = false;
};

QWidget* NouvelEcranReprise();
