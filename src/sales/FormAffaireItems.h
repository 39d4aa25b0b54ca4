#pragma once

#include "sales/EditeurEtapes.h"

#include <QWidget>
#include <array>

class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;

// The stage editor: eight rows of the six stage fields, the catalogue of
// typical stages whose mouse selection rebuilds the rows, and "Appliquer",
// which saves the stage text and redraws the deals screen's strip. The rules
// are EditeurEtapes'; this window shows them.
class FormAffaireItems : public QWidget {
  Q_OBJECT

 public:
  explicit FormAffaireItems(QWidget* parent = nullptr);

  EditeurEtapes::Lignes Lignes() const;

 public Q_SLOTS:
  // ChargerEtapes: the rows and the catalogue selection from the shared text.
  void ChargerEtapes();
  // "Appliquer".
  void Appliquer();

 protected:
  void showEvent(QShowEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void MontrerLignes(const EditeurEtapes::Lignes& lignes);
  void PlacerCache(int derniereRemplie);
  void RefuserSeparateurs(QLineEdit* boite, bool motsCles);

  enum Colonne { Libelle, Poids, Reussite, Jplus, Auteur, Detect, NbColonnes };
  std::array<std::array<QLineEdit*, NbColonnes>, EditeurEtapes::kLignes> m_boites{};
  QFrame* m_cadreLignes = nullptr;
  QFrame* m_cache = nullptr;
  QListWidget* m_list1 = nullptr;
  QPushButton* m_appliquer = nullptr;
  bool m_place = false;
};
