#pragma once
// The configuration of the local TLS tunnel ("stunnel\stunnel.conf" in the
// install folder), read to find the real SMTP server behind a tunnel whose
// local port the settings name. It is only read, never written.

#include <QString>
#include <QStringList>
#include <optional>

struct ServeurTunnel {
  QString hote;
  QString port;  // as written after the ":" of the connect line
};

enum class LectureTunnel {
  Trouve,
  Absent,    // no file, an empty file, no local-port line with a connect line after it
  Invalide,  // the connect line names no "host:port"
};

struct ResultatTunnel {
  LectureTunnel etat = LectureTunnel::Absent;
  ServeurTunnel serveur;
};

namespace ConfigStunnel {

// The configuration file of the install folder.
QString Fichier(const QString& cheminInitial);

// The real server for the local port portLocal (compared as text, so that
// "25" also matches a line on port 2525), from the lines of the file.
ResultatTunnel Chercher(const QStringList& lignes, const QString& portLocal);
ResultatTunnel Lire(const QString& fichier, const QString& portLocal);

}  // namespace ConfigStunnel
