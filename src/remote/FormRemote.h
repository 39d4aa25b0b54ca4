#pragma once
// The state of Telvane's main window: the named fields every routine of the
// server reads and writes (database folder, session, user lists, labels of
// the custom company fields). Plain state without widgets; the window shows
// it. One instance for the process, as there is one window.

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

namespace remote {

class FormRemote : public QObject {
  Q_OBJECT

 public:
  static FormRemote& Instance();

  // The database folder; the file is BaseDeDonnees().
  const QString& Chemin() const { return m_chemin; }
  void DefinirChemin(const QString& dossier);
  // Chemin + "/Brennix.dat", kept in step with every change of Chemin.
  const QString& BaseDeDonnees() const { return m_baseDeDonnees; }

  // "1" once the database has been opened, "0" before and after a failure
  // that ends the program.
  QString BaseOK = QStringLiteral("0");
  QString IDSession;
  // One entry per row of Utilisateurs but the shared one, and at the same
  // index the personal address of that row.
  QStringList ListeUtil;
  QStringList ListeEmails;
  QString EmailSoc;
  // Labels of the custom company fields Free1 to Free6.
  std::array<QString, 6> LibFree;
  // The first names the search and the look-ups know, in their stored order.
  QStringList Prenoms;
  // Names of the companies a new event's text may concern, each followed by
  // ";", for the event edit page.
  QString ListeSocPossibles;

  // Set when a routine has decided that Telvane ends; the program leaves its
  // event loop on the signal.
  bool Terminer = false;
  void DemanderFin();

  // Back to the state of a fresh process (tests).
  void Reinitialiser();

 Q_SIGNALS:
  void CheminModifie(const QString& dossier);
  void FinDemandee();

 private:
  FormRemote();
  QString m_chemin;
  QString m_baseDeDonnees;
};

}  // namespace remote
