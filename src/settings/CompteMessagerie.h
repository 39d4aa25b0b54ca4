#pragma once
// The mail account page of the settings dialog, without its widgets: the
// port rules of the two TLS boxes, the log texts, and the POP3 connection
// test, run as the mail client's tasks off the window's thread, its lines
// given as they come.

#include <QObject>
#include <QString>
#include <memory>

namespace Courrier {
class ClientPop3;
class TachePop3;
struct ResultatPop3;
}  // namespace Courrier

namespace CompteMessagerie {

// The POP3 port once the TLS box is ticked or unticked: "110" or empty
// becomes "995" when ticked, "995" or empty becomes "110" when unticked;
// any other port stays.
QString PortPop3(bool tls, const QString& port);
// The same for SMTP with "25" and "465".
QString PortSmtp(bool tls, const QString& port);

// The first line of the log: 34 blanks and "[x] " for the connection test,
// 14 blanks and "[x]" for the test send.
QString EnTeteTest();
QString EnTeteEnvoi();
// The password as the log shows it, whatever it is.
inline const QString kMotDePasseMasque = QStringLiteral("PASSWORD : *********");
inline const QString kParametresManquants = QStringLiteral("Vous devez renseigner les paramètres de messagerie");
inline const QString kSansChiffrement =
    QStringLiteral("Le serveur ne propose pas de connexion chiffrée : le mot de passe n'a pas été envoyé.");
inline const QString kAvertissementClair = QStringLiteral("Sans SSL, le mot de passe peut circuler en clair.");

// The account the test tries: the page's boxes as typed, not the settings.
struct CompteSaisi {
  QString serveur;
  QString port;
  QString utilisateur;
  QString motDePasse;
  bool tls = false;
  // The CA file that checks the server's certificate; empty: the system's.
  QString fichierAutorites;
};

// The POP3 test on a typed account and the retrieval's flag Pop3Clair:
// connection check, login, message count, close. The client comes from the
// reception settings' factory (the real one by default).
class TestPop3 : public QObject {
  Q_OBJECT

 public:
  explicit TestPop3(QObject* parent = nullptr);
  ~TestPop3() override;
  // False, and nothing contacted, when the POP3 server is empty.
  bool Demarrer(const CompteSaisi& compte);
  bool EnCours() const { return m_enCours; }

 Q_SIGNALS:
  // The whole log text becomes texte (each line ended by CR LF).
  void Remplacer(const QString& texte);
  // texte is appended to the log.
  void Ajouter(const QString& texte);
  void Fin(bool reussi);

 private:
  void Lancer(Courrier::TachePop3* tache, void (TestPop3::*suite)(const Courrier::ResultatPop3&));
  void ApresConnexion(const Courrier::ResultatPop3& resultat);
  void ApresSession(const Courrier::ResultatPop3& resultat);
  void ApresNombre(const Courrier::ResultatPop3& resultat);
  void ApresFermeture(const Courrier::ResultatPop3& resultat);
  void Finir(bool reussi);

  std::unique_ptr<Courrier::ClientPop3> m_client;
  bool m_enCours = false;
  bool m_tls = false;
  bool m_reussi = false;
  QString m_utilisateur;
};

}  // namespace CompteMessagerie
