#pragma once
// The window "Synchronisation de bases de données", thin over
// ModeleSynchronisation: the two paths, "..." to choose the other copy, the
// three directions, the since-date, the progress text and the buttons
// "Synchroniser", "Stopper", "Fermer". Opened without being modal.

#include "sync/FormSynchronisationModele.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FormSynchronisation : public QWidget {
  Q_OBJECT

 public:
  explicit FormSynchronisation(QWidget* parent = nullptr);

  void Form_Load();
  ModeleSynchronisation& Modele() { return m_modele; }
  QLineEdit* BaseActuelle() const { return m_baseActuelle; }
  QLineEdit* AutreBase() const { return m_autreBase; }
  QLineEdit* DerniereSynchro() const { return m_derniereSynchro; }
  QRadioButton* Option1(int index) const { return m_options[index]; }
  QLabel* Info() const { return m_info; }
  QPushButton* Parcourir() const { return m_parcourir; }
  QPushButton* BoutonDNL2() const { return m_synchroniser; }
  QPushButton* Interrompre() const { return m_interrompre; }
  QPushButton* BoutonDNL1() const { return m_fermer; }

  // The file chooser of "..." (tests replace it): the chosen file, or empty
  // when cancelled.
  using ChoixFichier = std::function<QString(QWidget* parent)>;
  static void DefinirChoixFichier(ChoixFichier choix);

 public Q_SLOTS:
  void Parcourir_Click();
  void BoutonDNL2_Click();
  void Interrompre_Click();
  void BoutonDNL1_Click();

 protected:
  void closeEvent(QCloseEvent* evenement) override;

 private:
  void Montrer();
  void Reprendre();

  ModeleSynchronisation m_modele;
  QLineEdit* m_baseActuelle;
  QLineEdit* m_autreBase;
  QLineEdit* m_derniereSynchro;
  QRadioButton* m_options[3];
  QLabel* m_info;
  QPushButton* m_parcourir;
  QPushButton* m_synchroniser;
  QPushButton* m_interrompre;
  QPushButton* m_fermer;
  bool m_enCours = false;
  bool m_fermerEnFin = false;
};

// Registers the window under NomsSync::FormSynchronisation.
void EnregistrerFenetresSync();
