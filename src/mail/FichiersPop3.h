#pragma once
// The two files a mailbox account keeps in the temporary folder between
// runs of the POP3 retrieval, both in the ANSI code page with CR LF:
// - the UIDL file "BX_pop3session_<account>_UIDLs.txt": the identifiers read
//   before, newest first, each line followed by an empty line;
// - the session log "BX_pop3session_<account>_log.txt": the transcript of
//   the last run, never the password.
// A lock file beside them ("BX_pop3session_<account>.lock") is held for
// the length of a run.

#include <QHash>
#include <QString>
#include <QStringList>

namespace FichiersPop3 {

// login + "#" + host; "/" and NUL, which a Linux file name cannot hold,
// become "_" ("@" and "#" stay).
QString CleCompte(const QString& login, const QString& hote);
QString FichierUidl(const QString& cle);
QString FichierLog(const QString& cle);
QString FichierVerrou(const QString& cle);

// The lines of the UIDL file in file order, empty lines included; none when
// the file is missing.
QStringList LireUidl(const QString& fichier);
// Replaces the file by the identifiers given, in that order, each followed
// by an empty line (an empty list leaves an empty file).
bool EcrireUidl(const QString& fichier, const QStringList& identifiants);
// Puts one identifier on top: its line, an empty line, then the previous
// content.
bool AjouterEnTete(const QString& fichier, const QString& identifiant);

// The identifiers of the list by position, the last position of an
// identifier that occurs twice.
QHash<QString, qsizetype> Positions(const QStringList& identifiants);
// The position of the first line (in file order) that names an identifier
// still on the server; -1 when none. Empty lines never match.
qsizetype PositionConnue(const QStringList& lignes, const QHash<QString, qsizetype>& positions);

// The transcript with every spelling of the password a server dialogue can
// carry (plain, base64, base64 of the SASL PLAIN message) made "****".
QString Masquer(QString transcription, const QString& login, const QString& motDePasse);
// Writes the session log afresh: the transcript masked, then two empty lines.
bool EcrireLog(const QString& fichier, const QString& transcription, const QString& login,
               const QString& motDePasse);

}  // namespace FichiersPop3
