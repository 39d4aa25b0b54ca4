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
  // Redraws the whole panel: calendar, day list and undated tasks.
  void ActualiserTout();
  // Refreshes what the panel shows of one day.
  void ActualiserJour(const QDate& jour);
  // Refreshes the list of undated tasks.
  void ActualiserTaches2030();

 private:
  QDate m_dateEnCours;
};

// The calendar views: until they are built, the box of the date consulted
// and the refresh of one event, which is only noted.
class FormNewCal : public QWidget {
  Q_OBJECT

 public:
  explicit FormNewCal(QWidget* parent = nullptr);

 public Q_SLOTS:
  void MajEvt(int numEvenement);
};

void EnregistrerFenetresAgenda();
