#pragma once
// The report screen: the tree of saved reports (Rapports), the title, the
// SQL text and the parameter of the report at hand, its result page in
// WebBrowser1, and the outputs of that page (print preview, CSV, spreadsheet,
// e-mail). The text runs through RequeteUtilisateur (read-only connection);
// the report designer's fields come with the designer.

#include "core/RequeteUtilisateur.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QListWidget;
class QRadioButton;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QTimer;
class QUrl;

class FormReporting : public QWidget {
  Q_OBJECT

 public:
  explicit FormReporting(QWidget* parent = nullptr);
  ~FormReporting() override;

  // The rows of a result shown at once; the others come page by page.
  static constexpr int kLignesParPage = 100;

  // Tops of the white panel: list mode, modify and new report (twips).
  static constexpr int kHautListe = 550;
  static constexpr int kHautModification = 3750;
  static constexpr int kHautNouveau = 3780;

  bool EcranCharge() const { return m_ecranCharge; }
  int HautCadreBlanc() const;
  // The start page's address (tableau.html of the install folder).
  static QString PageAccueil();

 public Q_SLOTS:
  // Rebuilds the tree and ListeRapports.txt from Requetes.
  void InitListeReq();
  // Loads the saved report of that name and runs it; nothing when there is
  // none.
  void AfficherRapport(const QString& nom);
  void Soumettre_Click();
  void ValiderSaisie_Click();
  void ExecuterRequete();
  // Stops the report running, if any ("Interrompre").
  void Interrompre();
  // The pages of the result shown.
  void PageSuivante();
  void PagePrecedente();
  // Save (Valider), modify and delete of the report at hand.
  void Valider_Click();
  void MenuReportingModif_Click();
  void MenuReportingSuppr_Click();
  void NouveauRapport_Click();
  // The outputs of the page shown.
  void ImprimerRapport();
  void Label6_Click();
  void Label9_Click();
  void MenuReportingEmail_Click();
  // The criterion label and its defaults of Param.
  void DefinirCritere(const QString& libelle);
  // The designer.
  void ConstruireRequete();
  void ActiverConception(bool actif);
  void ImageLD_Click(int index);
  void ListeTables_Click();
  void ListeChamps_Click();
  void Condition_MouseUp(int index);
  void Comptage_Click();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;

 private:
  void Construire();
  void Disposer();
  void ViderRapport();
  void DefinirHautCadreBlanc(int twips);
  void TreeView1_NodeClick(QTreeWidgetItem* noeud);
  void WebBrowser1_Lien(const QUrl& adresse);
  bool VerifierRequete(const QString& texte);
  DemandeRequete Demande() const;
  // A run asked for: the demand and the title it was asked under, which
  // its rows are shown under whatever the fields say by then.
  struct Lancement {
    DemandeRequete demande;
    QString titre;
  };
  // Runs it, one run at a time: asked while another runs, it stops that one
  // and runs once it has ended.
  void Lancer(const Lancement& lancement);
  void Afficher(const Lancement& lancement, const ResultatRequete& resultat);
  void MontrerExecution(bool enCours);
  // The page file of the last result, every row in it, for the print,
  // spreadsheet and e-mail outputs; empty when it cannot be written.
  QString PageComplete();
  QLabel* Cliquable(const QString& nom, const QString& texte, QWidget* parent, std::function<void()> action);
  void ConstruireConception();
  void DisposerConception(int x, int y);
  // Fills the list with the fields of the table; false (the list empty) when
  // the base has no such table. The box takes the base's spelling.
  bool ChargerChamps(QLineEdit* table, QListWidget* champs);

  QFrame* m_cadre1;  // "Rapports de données"
  QFrame* m_cadre2;  // "Exploiter"
  QFrame* m_cadreBlanc;
  QTreeWidget* m_arbre;
  QLineEdit* m_titre;
  QPlainTextEdit* m_requete;
  QLineEdit* m_param;
  QLabel* m_libelleParam;
  QCheckBox* m_limite;
  QCheckBox* m_comptage;
  QPushButton* m_soumettre;
  QPushButton* m_valider;
  QPushButton* m_validerSaisie;
  QTextBrowser* m_navigateur;
  QLineEdit* m_num;
  QMenu* m_menu;
  QHash<QObject*, std::function<void()>> m_clics;
  bool m_ecranCharge = false;
  bool m_clicDroit = false;
  bool m_charge = false;
  int m_hautCadreBlanc = kHautListe;
  QString m_pageAffichee;  // the page file of the result shown, empty until written
  std::optional<Lancement> m_affiche;    // the run whose result is shown
  qint64 m_totalAffiche = 0;              // its rows
  std::optional<Lancement> m_aLancer;    // the run to start next
  std::shared_ptr<RequeteUtilisateur> m_execution;  // the run in progress
  bool m_execute = false;
  QPushButton* m_interrompre;
  QLabel* m_duree;
  QTimer* m_chrono;
  int m_secondesExecution = 0;  // ticks of m_chrono since the run began
  QPushButton* m_pageSuivante;
  QPushButton* m_pagePrecedente;
  QLabel* m_positionPage;
  // The designer's fields.
  QLineEdit* m_table1;
  QLineEdit* m_table2;
  QListWidget* m_champsT1;
  QListWidget* m_champsT2;
  QListWidget* m_listeTables;
  QListWidget* m_listeChamps;
  QLineEdit* m_champCond;
  QLineEdit* m_libCond;
  QLineEdit* m_champRupture;
  QLineEdit* m_req;
  QList<QRadioButton*> m_conditions;
  QList<QLabel*> m_imagesLD;
  int m_listeTablesPour = 0;  // the table the pick list was opened for
  int m_listeChampsPour = 0;  // the button that opened the field list
};
