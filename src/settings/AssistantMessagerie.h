#pragma once
// The mail account assistant of page 4: from an e-mail address alone, the
// POP3 and SMTP servers of its domain. A table of known providers is tried
// first, then server names made from the domain. Each probe only opens a
// connection and reads the server's greeting: no login, the password is
// never sent. Implicit TLS only on 465 and 995; 110, 25 and 587 are probed
// in clear, 587 counting as found only when it offers STARTTLS. The probes
// run off the window's thread, POP3 and SMTP side by side, each side in its
// own order.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class FormParametres;

namespace AssistantMessagerie {

enum class Protocole { Pop3, Smtp };

struct Serveur {
  QString hote;
  int port = 0;
  bool tls = false;
  bool operator==(const Serveur&) const = default;
};

inline const QString kAdresseRequise = QStringLiteral(
    "Veuillez saisir votre adresse e-mail ainsi que votre mot de passe. CRM Brennix tentera de définir les autres "
    "paramètres d'accès à votre boîte de mesagerie");

// The status line while the assistant runs.
inline const QString kRecherche = QStringLiteral("Recherche des paramètres E-mail");

// The part after the first "@" of the lower-cased address, or the whole text.
QString Domaine(const QString& adresse);
// The provider table's servers for the domain (the last matching row wins).
std::optional<Serveur> ServeurConnu(Protocole protocole, const QString& domaine);
// The six candidates made from the domain, in probing order.
QList<Serveur> Candidats(Protocole protocole, const QString& domaine);
// Whether the found server asks for TLS in the page's box: the POP3 port 995;
// the SMTP ports 465 and 587 (TLS, implicit or STARTTLS).
bool CocherTls(Protocole protocole, int port);

// What the probes reach: the address a host name resolves to and the port
// really dialled (tests map them onto local peers); the time limit of one
// probe.
struct Reseau {
  std::function<QString(const QString& hote)> resoudre;
  std::function<int(int port)> port;
  int delaiMs = 5000;
  static Reseau& Courant();
};

// Probes the servers in order, blocking: the first that answers, if any.
// Each probe, from the connection to the greeting, is bounded by one limit.
std::optional<Serveur> Sonder(Protocole protocole, const QList<Serveur>& serveurs);

// The click on "Suivant": runs the assistant on the dialog's boxes.
void Lancer(FormParametres& dialogue);

}  // namespace AssistantMessagerie
