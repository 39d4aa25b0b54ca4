#pragma once
// The company screen: the company tree on the left, the card of the company
// shown on the right. Only what the rest of the program reads of it exists yet.

#include <QWidget>

class QLabel;
class QLineEdit;
class QTreeWidget;

class FormProspect : public QWidget {
  Q_OBJECT
  // Number of the company shown on the card.
  Q_PROPERTY(QString Num READ Num WRITE DefinirNum)
  // Display switch of the list, toggled by its drop-down picture.
  Q_PROPERTY(int Affichage MEMBER m_affichage)

 public:
  explicit FormProspect(QWidget* parent = nullptr);

  QString Num() const { return m_num; }
  void DefinirNum(const QString& num) { m_num = num; }
  QTreeWidget* Liste() const { return m_liste; }
  QLineEdit* Recherche() const { return m_recherche; }
  QLabel* NbContacts() const { return m_nbContacts; }

 public Q_SLOTS:
  // Rebuilds the company tree for the current display mode.
  void InitListe();
  // Rebuilds the follow-up tree of the company shown.
  void InitSuivi();
  void ViderListeSuivi();
  int NombreNoeuds() const;

 private:
  QString m_num;
  int m_affichage = 0;
  QTreeWidget* m_liste;
  QLineEdit* m_recherche;
  QLabel* m_nbContacts;
};

void EnregistrerFenetresSocietes();
