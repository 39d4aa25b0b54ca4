#pragma once
// The compaction dialog, thin over ModeleCompacter: the database file, its
// size and date, the workstations holding it, the progress bar, and the
// three buttons "Compacter", "Fermer", "Se déconnecter".

#include "automation/ModeleCompacter.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

class FormCompacter : public QWidget {
  Q_OBJECT

 public:
  explicit FormCompacter(QWidget* parent = nullptr);

  void Form_Load();
  ModeleCompacter& Modele() { return m_modele; }
  QLabel* Label1(int index) const { return m_labels[index]; }
  QLabel* BaseActuelle() const { return m_baseActuelle; }
  QLabel* Taille() const { return m_taille; }
  QLabel* DateModif() const { return m_dateModif; }
  QListWidget* ListeUtils() const { return m_liste; }
  QLabel* Image1() const { return m_barre; }
  QPushButton* BoutonDNL1() const { return m_compacter; }
  QPushButton* BoutonDNL2() const { return m_fermer; }
  QPushButton* BoutonDNL3() const { return m_deconnecter; }
  QTimer* Timer1() const { return m_minuterie; }

 public Q_SLOTS:
  void BoutonDNL1_Click();
  void BoutonDNL2_Click();
  void BoutonDNL3_Click();
  void Timer1_Timer();

 private:
  void Montrer();

  ModeleCompacter m_modele;
  QLabel* m_labels[5];
  QLabel* m_baseActuelle;
  QLabel* m_taille;
  QLabel* m_dateModif;
  QListWidget* m_liste;
  QLabel* m_cadre;
  QLabel* m_barre;
  QPushButton* m_compacter;
  QPushButton* m_fermer;
  QPushButton* m_deconnecter;
  QTimer* m_minuterie;
};
