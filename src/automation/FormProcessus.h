#pragma once
// The editor of the automatic processes: the list of stored rules, the rule
// shown with its trigger and eleven task rows, and the four buttons. A thin
// window over EditeurProcessus, which holds the state and does the reads and
// writes; the window copies its boxes into the model before each action and
// shows the model back after it.

#include "automation/EditeurProcessus.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Registers the automation screens with the window registry.
void EnregistrerFenetresAutomation();

class FormProcessus : public QWidget {
  Q_OBJECT

 public:
  explicit FormProcessus(QWidget* parent = nullptr);

  // Centred over the main window, captions translated, lists filled.
  void Form_Load();

  EditeurProcessus& Modele() { return m_modele; }
  QListWidget* ListeProcessus() const { return m_listeProcessus; }
  QListWidget* ListeDeclencheurs() const { return m_listeDeclencheurs; }
  QListWidget* ListeTaches() const { return m_listeTaches; }
  QListWidget* ListeParam() const { return m_listeParam; }
  QListWidget* ListeParam0() const { return m_listeParam0; }
  QLineEdit* Description() const { return m_description; }
  QLineEdit* Declencheur() const { return m_declencheur; }
  QLineEdit* ParamDeclencheur() const { return m_paramDeclencheur; }
  QLineEdit* JPlus(int i) const { return m_lignes[i].jours; }
  QLineEdit* TacheSub(int i) const { return m_lignes[i].tache; }
  QLineEdit* ParamTacheSub(int i) const { return m_lignes[i].parametre; }
  QLineEdit* ParamT2(int i) const { return m_lignes[i].parametre2; }
  QLabel* Image1() const { return m_image1; }
  QLabel* Image2(int i) const { return m_lignes[i].image2; }
  QLabel* Image3(int i) const { return m_lignes[i].image3; }
  QLabel* Image4() const { return m_image4; }
  QLabel* Suppr(int i) const { return m_lignes[i].suppr; }
  QPushButton* Nouveau() const { return m_nouveau; }
  QPushButton* Supprimer() const { return m_supprimer; }
  QPushButton* Valider() const { return m_valider; }
  QPushButton* Fermer() const { return m_fermer; }

 public Q_SLOTS:
  void Image1_Click();
  void Image2_Click(int i);
  void Image3_Click(int i);
  void Image4_Click();
  void ListeDeclencheurs_Click();
  void ListeParam0_Click();
  void ListeTaches_Click();
  void ListeParam_Click();
  void ListeProcessus_Click();
  void Suppr_Click(int i);
  void Nouveau_Click();
  void Valider_Click();
  void Supprimer_Click();
  void Fermer_Click();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  struct Ligne {
    QLineEdit* jours = nullptr;
    QLineEdit* tache = nullptr;
    QLabel* image2 = nullptr;
    QLineEdit* parametre = nullptr;
    QLabel* image3 = nullptr;
    QLineEdit* parametre2 = nullptr;
    QLabel* suppr = nullptr;
  };

  void ChargerListeProcessus();
  // Boxes into the model, and back.
  void Lire();
  void Montrer();
  void Focaliser(const AvisEditeur& avis);
  void Basculer(QListWidget* liste);

  EditeurProcessus m_modele;
  QListWidget* m_listeProcessus;
  QLineEdit* m_description;
  QCheckBox* m_actif;
  QCheckBox* m_confirmation;
  QLineEdit* m_declencheur;
  QLabel* m_image1;
  QListWidget* m_listeDeclencheurs;
  QLineEdit* m_paramDeclencheur;
  QLabel* m_image4;
  QListWidget* m_listeParam0;
  std::array<Ligne, EditeurProcessus::kLignes> m_lignes;
  QListWidget* m_listeTaches;
  QListWidget* m_listeParam;
  QPushButton* m_nouveau;
  QPushButton* m_supprimer;
  QPushButton* m_valider;
  QPushButton* m_fermer;
};
