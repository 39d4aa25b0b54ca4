#pragma once
// Upload of one file to an FTP account, in the clear or over FTPS (AUTH TLS
// from the start, required), over libcurl. The transfer runs in a worker
// thread; the caller's thread keeps its events running while it waits.
// Credentials never enter an address, a log line or an error text.
// Certificates are always checked (the system's store, or a CA file).

#include <QString>
#include <atomic>
#include <functional>

namespace Internet {

struct ParametresFtp {
  QString hote;  // host name, optionally ":port"
  QString utilisateur;
  QString motDePasse;
  bool tls = false;
  // CA certificates in PEM; empty: the system's store.
  QString fichierAutorites;
  // Connection, each reply, and a transfer that moves no byte for that long.
  int delaiS = 30;
};

struct ResultatFtp {
  bool ok = false;
  // The failure came before the transfer: the host, the connection, TLS or
  // the login.
  bool echecConnexion = false;
  int codeCurl = 0;
  // French, for the user: what failed, then libcurl's detail.
  QString texteErreur;
};

// The host setting, checked: a host name or address with an optional port,
// nothing else (no scheme, path, user or blank); empty when it is not one.
QString HoteValide(const QString& hote);

// Sends the local file under nomDistant (a bare file name of letters,
// digits, '-', '_' and '.') into the account's login folder, overwriting a
// file of that name. Blocks the calling thread: for a worker thread.
// progression, when given, receives (bytes sent, bytes in all).
ResultatFtp Deposer(const ParametresFtp& parametres, const QString& fichierLocal, const QString& nomDistant,
                    const std::function<void(qint64, qint64)>& progression = {});

// Deposer in a worker thread; the calling thread runs its events meanwhile
// (a local event loop) and suivi, when given, is called on it every tenth of
// a second with (bytes sent, bytes in all). Transfers made this way one after
// the other run in that order.
ResultatFtp DeposerSansBloquer(const ParametresFtp& parametres, const QString& fichierLocal, const QString& nomDistant,
                               const std::function<void(qint64, qint64)>& suivi = {});

}  // namespace Internet
