#pragma once
// The tests' CalDAV and CardDAV server: radicale, started on 127.0.0.1 and a
// free port in a folder of the test, without authentication, stopped by its
// owner (its own process only). Each account it opens is a principal of its
// own with one calendar, so that every case starts empty.

#include "platform/outlook/OutlookDav.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

class PairRadicale {
 public:
  explicit PairRadicale(const QString& dossier) : m_dossier(dossier) {
    for (int essai = 0; essai < 3 && !m_pret; ++essai) {
      Arreter();
      Demarrer();
    }
  }
  ~PairRadicale() { Arreter(); }
  PairRadicale(const PairRadicale&) = delete;
  PairRadicale& operator=(const PairRadicale&) = delete;

  bool Pret() const { return m_pret; }
  QString Erreur() const { return m_erreur; }
  QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

  void Arreter() {
    if (m_processus.state() == QProcess::NotRunning) return;
    m_processus.terminate();
    if (!m_processus.waitForFinished(5000)) {
      m_processus.kill();
      m_processus.waitForFinished(3000);
    }
  }

  int Port() const { return m_port; }

  // A new principal with its calendar: the settings of the back-end. The
  // names may hold what an address must percent-encode ("marc@acme.fr",
  // "mon agenda été").
  Outlook::ReglagesDav NouveauCompte(QString compte = {}, const QString& agenda = QStringLiteral("agenda")) {
    if (compte.isEmpty()) compte = QStringLiteral("compte%1").arg(++m_comptes);
    Outlook::ReglagesDav reglages;
    reglages.utilisateur = compte;
    reglages.motDePasse = QStringLiteral("secret");
    reglages.agenda = QUrl(Base() + u'/');
    reglages.agenda.setPath(u'/' + compte + u'/' + agenda + u'/', QUrl::DecodedMode);
    reglages.carnets = QUrl(Base() + u'/');
    reglages.carnets.setPath(u'/' + compte + u'/', QUrl::DecodedMode);
    reglages.delaiMs = 5000;
    Outlook::OutlookDav dav(reglages);
    dav.Requete("MKCOL", reglages.carnets);
    dav.Requete("MKCALENDAR", reglages.agenda);
    return reglages;
  }

 private:
  void Demarrer() {
    QTcpServer libre;
    libre.listen(QHostAddress::LocalHost, 0);
    m_port = libre.serverPort();
    libre.close();
    QDir().mkpath(m_dossier + QStringLiteral("/collections"));
    QFile conf(m_dossier + QStringLiteral("/radicale.conf"));
    if (!conf.open(QIODevice::WriteOnly)) return;
    conf.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n[auth]\ntype = none\n[storage]\nfilesystem_folder = %2/collections\n"
                              "[logging]\nlevel = warning\n")
                   .arg(m_port)
                   .arg(m_dossier)
                   .toUtf8());
    conf.close();
    m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_processus.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-m"), QStringLiteral("radicale"), QStringLiteral("-C"), conf.fileName()});
    if (!m_processus.waitForStarted(10000)) {
      m_erreur = QStringLiteral("radicale n'a pas démarré");
      return;
    }
    // Ready once it answers on its port (bounded).
    QElapsedTimer attente;
    attente.start();
    Outlook::ReglagesDav sonde;
    sonde.agenda = QUrl(Base() + u'/');
    sonde.delaiMs = 1000;
    Outlook::OutlookDav dav(sonde);
    while (attente.elapsed() < 15000) {
      // The port was free when chosen: if another server took it first,
      // ours has stopped on its bind and the answer is not ours.
      if (dav.Requete("OPTIONS", sonde.agenda).EstValeur()) {
        m_pret = m_processus.state() == QProcess::Running;
        return;
      }
      if (m_processus.state() == QProcess::NotRunning) break;
      QThread::msleep(100);
    }
    m_erreur = QStringLiteral("radicale ne répond pas sur le port %1").arg(m_port);
  }

  QString m_dossier;
  QProcess m_processus;
  int m_port = 0;
  int m_comptes = 0;
  bool m_pret = false;
  QString m_erreur;
};
