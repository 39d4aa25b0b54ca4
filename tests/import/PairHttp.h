#pragma once
// The small web site of tests/import/pairs/pair_http.py, started on
// 127.0.0.1 by the test and stopped by its own pid: it serves a folder of
// pages and logs the path and User-Agent of every request.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

class PairHttp {
 public:
  // racine: the folder served; journal: the log file written.
  PairHttp(const QString& racine, const QString& journal);
  ~PairHttp();
  PairHttp(const PairHttp&) = delete;
  PairHttp& operator=(const PairHttp&) = delete;

  bool Demarre() const { return m_port > 0; }
  QString Erreur() const { return m_erreur; }
  int Port() const { return m_port; }
  // "http://127.0.0.1:<port>"
  QString Adresse() const;
  // The paths asked, in order, and the User-Agent of each (without the
  // site icon, which the web engine asks by itself).
  QStringList Chemins() const;
  QStringList AgentsUtilisateur() const;

  // The pages of tests/import/pages.
  static QString Pages();

 private:
  QList<QStringList> Lignes() const;

  QProcess m_processus;
  QString m_journal;
  int m_port = 0;
  QString m_erreur;
};

// Lets the events run until condition holds or ms have gone; whether it held.
bool AttendreQue(const std::function<bool()>& condition, int ms = 20000);
