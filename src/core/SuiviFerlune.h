#pragma once
// The compaction program followed while it works, for both compaction
// windows (the main program's and ControleBX's): started with the database
// path as its one argument, its progress read from the lines it writes on
// its output, and at its end its exit code and the reason it gives, turned
// into a French sentence. Nothing here depends on any file the program may
// leave behind: a process that ended, however it ended, is over.

#include <QObject>
#include <QProcess>
#include <QString>

class SuiviFerlune : public QObject {
  Q_OBJECT

 public:
  enum class Etat { Pret, EnCours, Reussi, Echoue };

  explicit SuiviFerlune(QObject* parent = nullptr);
  // A follower whose window goes: a program still at work is left to end
  // its work (the follower then goes with it), never killed; else deleted.
  static void Relacher(SuiviFerlune* suivi);

  // Starts the program on the base; false with Message() when it cannot
  // start (no program, not executable).
  bool Demarrer(const QString& programme, const QString& base);

  Etat EtatCourant() const { return m_etat; }
  bool EnCours() const { return m_etat == Etat::EnCours; }
  // 0 to 1: the share of the free pages already given back.
  double Avancement() const { return m_avancement; }
  // The phase under way, in French ("Libération de l'espace...").
  const QString& Phase() const { return m_phase; }
  // At the end: what happened, in French.
  const QString& Message() const { return m_message; }
  // Tests: waits for the end, the event loop turning.
  bool Attendre(int ms);

 Q_SIGNALS:
  void Avance();
  void Termine();

 private:
  void Lire();
  void Fin(int code, QProcess::ExitStatus statut);

  QProcess m_processus;
  QByteArray m_sortie;
  Etat m_etat = Etat::Pret;
  double m_avancement = 0;
  QString m_phase;
  QString m_message;
};
