#pragma once
// The action agenda panel beside the company screen: the actions of a day.
// Only what the rest of the program reads of it exists yet.

#include <QDate>
#include <QWidget>

class FormListeActions : public QWidget {
  Q_OBJECT
  // The day shown.
  Q_PROPERTY(QDate DateEnCours MEMBER m_dateEnCours)

 public:
  explicit FormListeActions(QWidget* parent = nullptr);

 public Q_SLOTS:
  // Rebuilds the list of the day shown.
  void ActualiserListe();

 private:
  QDate m_dateEnCours;
};

// The calendar until it is built: its caption, and the refreshes that other
// screens ask of it, which have nothing to show yet.
class CalendrierProvisoire : public QWidget {
  Q_OBJECT

 public:
  explicit CalendrierProvisoire(QWidget* parent = nullptr);

 public Q_SLOTS:
  void MajEvt(int numEvenement) {}
  void ActualiserCalendrier() {}
};

void EnregistrerFenetresAgenda();
