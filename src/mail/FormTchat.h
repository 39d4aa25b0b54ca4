#pragma once
// The chat window between workstations. Until the chat itself is built, it
// shows the entries of the shared feed that are meant for its user: those
// for everybody, those the user sent and those addressed to the user.

#include <QTimer>
#include <QWidget>

class QPlainTextEdit;

class FormTchat : public QWidget {
  Q_OBJECT

 public:
  explicit FormTchat(QWidget* parent = nullptr);

  QPlainTextEdit* Historique() const { return m_historique; }

 public Q_SLOTS:
  // Reads the feed file again when it changed since the last reading.
  void Rafraichir();

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  QPlainTextEdit* m_historique;
  QTimer m_poll;
  QString m_dateFil;
};
