#pragma once
// The state of Telvane's main window: the named fields every routine of the
// server reads and writes (database folder, session, user lists, labels of
// the custom company fields). Plain state without widgets; the window shows
// it. One instance for the process, as there is one window.

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class Base;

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
  // The name of the last company the phone's company page showed.
  QString LibSoc;

  // The access address a phone user opens, and the relay's base address it
  // is built on (the installation's setting).
  QString URL;
  QString AdresseRelais;
  // Poll interval in ms (0 stopped) and idle counter: each change of value
  // is signalled, setting the same value again is not.
  int Tempo() const { return m_tempo; }
  void DefinirTempo(int tempo);
  int DelayLastReq() const { return m_delayLastReq; }
  void DefinirDelayLastReq(int compteur);
  // Serving state as the window shows it, the last reply or request, the
  // user and week of the request being served.
  QString Etat = QStringLiteral("A l'arrêt");
  QString Resultat;
  // The traffic list: every reply that was not idle, dated, one line of its
  // first characters each; emptied when it passes 20000 lines. The window
  // shows its last five.
  static constexpr qsizetype kLongueurLigneJournal = 200;
  QStringList Log;
  void AjouterAuJournal(const QString& ligne);
  qsizetype PremiereLigneVisible() const { return std::max<qsizetype>(0, Log.size() - 5); }
  QString UtilRequete;
  QDate DateRequete;
  // The connection the server keeps from one phone request to the next; let
  // go whenever Chemin changes.
  std::shared_ptr<Base> BaseOuverte;

  // Set when a routine has decided that Telvane ends; the program leaves its
  // event loop on the signal.
  bool Terminer = false;
  void DemanderFin();

  // Back to the state of a fresh process (tests).
  void Reinitialiser();

 Q_SIGNALS:
  void CheminModifie(const QString& dossier);
  void TempoModifie(int tempo);
  void DelayLastReqModifie(int compteur);
  void JournalModifie();
  void FinDemandee();

 private:
  FormRemote();
  QString m_chemin;
  QString m_baseDeDonnees;
  int m_tempo = 0;
  int m_delayLastReq = 0;
};

// The code the phone user types on the relay site: the codes of the
// address's last and second-to-last characters (ANSI code page), cut to
// four digits. It depends on the user's name alone and protects nothing.
QString CodeAcces(const QString& url);

}  // namespace remote
