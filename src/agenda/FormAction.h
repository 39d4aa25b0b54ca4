#pragma once
// The action editor. Until it is built it holds the boxes other screens
// fill and read: the company number NumSoc (hidden, "-1" for none), the
// company name Société, the date JourJ (day/month/year), the time Heure, the
// type label TypedAction and the free text TexteAction, and it loads one
// event.

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class FormAction : public QWidget {
  Q_OBJECT

 public:
  explicit FormAction(QWidget* parent = nullptr);

 public Q_SLOTS:
  // Loads that event: company, user, date, time, text and done state.
  void AfficherItem(int numEvenement, bool drapeau);

 private:
  QLineEdit* m_numEvt;
  QLineEdit* m_numSoc;
  QLineEdit* m_societe;
  QLineEdit* m_utilisateur;
  QLineEdit* m_date;
  QLineEdit* m_heure;
  QLineEdit* m_typedAction;
  QPlainTextEdit* m_texteAction;
  QCheckBox* m_fait;
};
