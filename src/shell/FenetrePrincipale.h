#pragma once
// The main window of the program, with its one-second timer and its
// shutdown.

#include <QMainWindow>
#include <memory>

class CycleMinuterie;
class QTimer;

class FenetrePrincipale : public QMainWindow {
  Q_OBJECT

 public:
  explicit FenetrePrincipale(QWidget* parent = nullptr);
  ~FenetrePrincipale() override;

  CycleMinuterie& Minuterie() { return *m_minuterie; }

  // Redraws the icon bar with the current screen marked.
  void IconeMenu_MouseMove(int index, int bouton, int majuscule, int x, int y);

 public Q_SLOTS:
  // Builds the picture main menu from the user's choice of icons.
  void AfficherMenu();
  // Shows the reminders that are due and the unread messages.
  void VerifierAlertes();
  // Rewrites the start page beside the database.
  void GenererMonitorScreen();

 protected:
  void closeEvent(QCloseEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  std::unique_ptr<CycleMinuterie> m_minuterie;
  QTimer* m_timer1;
};
