#pragma once
// The tests' Google: google_local.py started on 127.0.0.1 and a free port,
// with the client values of the tests, stopped by its owner (its own process
// only). The installation settings point the program at it while it lives.
// NavigateurTest plays the system browser: it follows the consent address
// and its redirect back to the program's listener.

#include "core/Lanceur.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QStringList>

class PairGoogle {
 public:
  PairGoogle();
  // Over TLS, with a certificate for 127.0.0.1 made in dossier (Certificat()
  // is the authority that checks it).
  explicit PairGoogle(const QString& dossier);
  ~PairGoogle();
  PairGoogle(const PairGoogle&) = delete;
  PairGoogle& operator=(const PairGoogle&) = delete;

  bool Pret() const { return m_port > 0; }
  // Points the installation settings at this server (again, after a
  // fixture's set-up reset them).
  void Pointer() const;
  QString Erreur() const { return m_erreur; }
  QString Adresse() const { return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(m_port); }
  QString Certificat() const { return m_dossier + QStringLiteral("/cert.pem"); }
  static QString ClientId() { return QStringLiteral("123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.test"); }
  static QString ClientSecret() { return QStringLiteral("Secret_Client_0123456789"); }

  // Control requests: the next answer of the token or calendar endpoint
  // ("400", "401", "403", "aucune", "delai=2", "sans-rafraichissement"),
  // the next consent refused,
  // every access token expired; what was asked so far (secrets masked).
  void Prochaine(const QString& reponse);
  void RefuserProchainConsentement();
  void ExpirerJetons();
  // A token the server takes as live (as if it had issued it).
  void AccepterJeton(const QString& acces, const QString& rafraichissement = QString());
  void TaillePage(int taille);
  // The time the server stamps on what it creates or changes ("" for its own clock).
  void FixerHorloge(const QString& instantUtc);
  // An event as Google holds it, posed directly in the calendar (a change
  // made in Google itself); the events of a calendar as the server keeps them.
  QJsonObject Poser(const QString& agenda, const QJsonObject& evenement);
  QJsonArray Evenements(const QString& agenda);
  // Seconds the server spent answering calendar requests.
  double TempsService();
  QJsonArray Journal();
  // The requests seen at a path, in order.
  QList<QJsonObject> Requetes(const QString& chemin);
  // The field names of a journal entry, in the order sent.
  static QStringList NomsChamps(const QJsonObject& requete);
  static QString Champ(const QJsonObject& requete, const QString& nom);

 private:
  QByteArray Obtenir(const QString& chemin, const QByteArray& corps = QByteArray());
  void Demarrer(const QStringList& options);
  bool FaireCertificat();

  QProcess m_processus;
  int m_port = 0;
  bool m_tls = false;
  QString m_dossier;
  QString m_erreur;
};

// The system browser of the tests: GETs every address it is handed, follows
// redirects (the mock's 302 to the loopback listener), and keeps what the
// last page said.
class NavigateurTest : public Lanceur {
 public:
  bool Demarrer(const Commande&) override { return true; }
  bool OuvrirAvecBureau(const QString& document) override;

  QStringList adresses;
  QString dernierePage;
  bool suivre = true;  // false: records only, as a user who never answers

 private:
  QNetworkAccessManager m_reseau;
};
