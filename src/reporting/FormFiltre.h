#pragma once
// The filter screen "Filtrer les contacts et sociétés": the criteria of a
// company filter, applied to the company list (mode "0") or to the campaign
// recipients (mode "1"), emptied, or stored as a saved filter. The condition
// itself is built by FiltreSocietes; this screen reads its boxes, hands the
// condition over and remembers the criteria for its next loading.

#include "reporting/FiltreSocietes.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class CalculEcran;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

class FormFiltre : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Principaux READ Principaux)

 public:
  explicit FormFiltre(QWidget* parent = nullptr);

  // "1" when "Contacts principaux uniquement" is ticked.
  QString Principaux() const;
  // The condition of the last build (what a save stores).
  QString ConditionFiltre() const { return m_conditionFiltre; }
  QLineEdit* Boite(const QString& nom) const { return m_boites.value(nom); }
  QListWidget* Regions() const { return m_regions; }
  QCheckBox* CasePrincipaux() const { return m_principaux; }

  // The criteria remembered for the process: one text per criteria box in
  // the screen's order, then the selected regions' rows. Empty after a reset
  // and at the start of the process.
  static QStringList& MemoireCriteres();

  void BoutonDNL1_Click();
  void BoutonDNL2_Click();
  void EnregistrerFiltre_Click();
  // 1 owners, 2 categories, 3 countries, 4 operators, 5 columns.
  void Image_Click(int index);

 public Q_SLOTS:
  void DefinirPrincipaux(bool coche);
  // The list the filter feeds: "1" the campaign recipients, "0" the
  // company list.
  void DefinirListe(const QString& liste);
  // "Contacts principaux uniquement" ticked.
  bool ContactsPrincipaux() const;
  // A condition chosen elsewhere becomes the filter; in mode "1" the
  // recipients follow it.
  void AppliquerFiltre(const QString& condition);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void Construire();
  QLineEdit* NouvelleBoite(const QString& nom);
  QListWidget* NouveauChoix(const QString& nom, QLineEdit* cible);
  void Form_Load();
  void RestaurerCriteres();
  void MemoriserCriteres();
  FiltreSocietes::Criteres LireCriteres() const;
  // The build and its hand-over; false when a message stopped it.
  bool Appliquer();
  void RemettreListe();
  void RemplirPays();
  void Choisir(QListWidget* liste, QListWidgetItem* item);
  void MontrerListe(QListWidget* liste, QWidget* sous);

  QString m_conditionFiltre;
  QMap<QString, QLineEdit*> m_boites;
  QStringList m_ordre;  // the criteria boxes in the screen's order
  QList<QLabel*> m_labelsFree;
  QListWidget* m_regions = nullptr;
  QCheckBox* m_principaux = nullptr;
  QLineEdit* m_quelleListe = nullptr;
  QListWidget* m_listeUtilisateurs = nullptr;
  QListWidget* m_listeCategories = nullptr;
  QListWidget* m_listePays = nullptr;
  QListWidget* m_listeChamps = nullptr;
  QListWidget* m_listeCond = nullptr;
  QMap<QListWidget*, QLineEdit*> m_cibles;
  QList<QToolButton*> m_images;
  QList<QPushButton*> m_boutons;  // Appliquer, Réinitialiser, Enregistrer le filtre
  CalculEcran* m_calcul = nullptr;  // the build's event criterion, stoppable
  bool m_charge = false;
};

void EnregistrerFormFiltre();
