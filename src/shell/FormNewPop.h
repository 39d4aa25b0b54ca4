#pragma once
// The reminder pop-up: a small window against the right edge of the screen
// that shows a due event or a received mail, and closes itself after about
// sixteen seconds. Writing an event number into NumEvt, or a mail number
// into NumMess, makes it read that row and show it.

#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

class QLabel;

// What the pop-up shows of an event and of a mail.
struct EvenementPop {
  QString detail;
  QString dateEvenement;
  QString raisonSociale;
  QString numSoc;
};
struct MessagePop {
  QString nomExpediteur;
  QString contenu;
  QString numSoc;
};
std::optional<EvenementPop> LireEvenementPop(const QString& num);
std::optional<MessagePop> LireMessagePop(const QString& num);

class FormNewPop : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString NumEvt READ NumEvt WRITE DefinirNumEvt)
  Q_PROPERTY(QString NumMess READ NumMess WRITE DefinirNumMess)

 public:
  // Seconds of its own timer after which the pop-up unloads itself.
  static constexpr int kSecondesAffichage = 15;

  explicit FormNewPop(QWidget* parent = nullptr);

  // The load: placed against the right edge of the screen, 500 twips below
  // its top, shown (faded in at the console) and its timer started.
  void Charger();

  QString NumEvt() const { return m_numEvt; }
  QString NumMess() const { return m_numMess; }
  // Company of the row shown and date of the event shown.
  QString NumSoc() const { return m_numSoc; }
  QString JourJ() const { return m_jourJ; }

  QLabel* Label2() const { return m_label2; }
  QLabel* Message() const { return m_message; }
  QLabel* Valider() const { return m_valider; }

  // One tick of its one-second timer.
  void Tic();

 public Q_SLOTS:
  // Each answers false when the row cannot be read (it shows nothing then).
  bool DefinirNumEvt(const QString& num);
  bool DefinirNumMess(const QString& num);

 private:
  void Montrer();

  QString m_numEvt;
  QString m_numMess;
  QString m_numSoc = QStringLiteral("-1");
  QString m_jourJ;
  QLabel* m_label2;
  QLabel* m_message;
  QLabel* m_valider;
  QTimer m_timer1;
  QTimer m_fondu;
  int m_secondes = 0;
  int m_alpha = 0;
};
