#pragma once
// A screen's computation through the runner of core (RequeteUtilisateur::
// ExecuterTravail): its statements read on a connection of their own, on a
// thread, while the window's events go on. While it runs the screen shows
// it: the busy pointer, an "Interrompre" button and, after a second, "En
// cours depuis n s". Interrompre, the screen's closing or going and the
// program's end stop it at once and let the file's lock go; what a stopped
// computation found is never shown.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class Base;
class QLabel;
class QPushButton;
class QTimer;
class RequeteUtilisateur;

class CalculEcran : public QWidget {
  Q_OBJECT

 public:
  // Placed by the screen in its layout; hidden while nothing runs.
  explicit CalculEcran(QWidget* ecran);
  ~CalculEcran() override;

  enum class Issue {
    Terminee,   // the work ran to its end: its figures are whole
    // Stopped (Interrompre, the screen's closing, Arreter, the read budget,
    // a failure): a message said why, unless the stop was asked for.
    Arretee,
    EcranParti  // the screen went meanwhile: the caller returns at once, touching nothing of it
  };
  Issue Executer(const std::function<void(Base&)>& travail);
  // Stops the computation running, if any.
  void Arreter();
  bool EnCours() const { return static_cast<bool>(m_execution); }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void Montrer(bool enCours);

  std::shared_ptr<RequeteUtilisateur> m_execution;
  QPushButton* m_interrompre = nullptr;
  QLabel* m_duree = nullptr;
  QTimer* m_chrono = nullptr;
  int m_secondes = 0;
};
