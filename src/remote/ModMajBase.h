#pragma once
// The phone's changes of the event journal: delete an event, mark a task as
// done, save the event form (new or existing event). Each change is one
// transaction on the server's connection through the journal writer (core's
// JournalEvenements, DtMAJ stamped, a deleted event's Google copies marked
// for removal, kept "DELETED" in synchronised mode); once it is committed,
// the change-signal file maj.txt beside the database says which company,
// event and date changed, for the main program's poll. The caller has
// checked the rights of the user the relay named.

#include <QString>
#include <optional>

namespace remote {

// Telvane's journal writer: installed once at start (and by tests).
void InstallerEcrivainJournal();

// While one lives, the journal writer's right check reads the rights string
// of the user a phone's write is made for (Telvane has no user of its own).
class EcritureAuNomDe {
 public:
  explicit EcritureAuNomDe(const QString& droits);
  ~EcritureAuNomDe();
  EcritureAuNomDe(const EcritureAuNomDe&) = delete;
  EcritureAuNomDe& operator=(const EcritureAuNomDe&) = delete;

 private:
  QString m_avant;
};

// maj.txt: "<company>;<event>;<date>" CR LF in the ANSI code page, written
// whole under a temporary name and renamed over the old one, so a reader
// never sees half a line. False when it could not be written.
bool EcrireSignalMaj(qint64 numSoc, qint64 numEvt, const QString& date);

// The company of the deleted event; -1 when no event has the number (maj.txt
// untouched). nullopt when the change failed (logged, nothing changed).
std::optional<qint64> SupprimerEvenementWA(qint64 numEvt);
// Appends "Tâche exécutée le <today> depuis BX WA" to the event's text,
// once: a task already done is left as it is; the event's company, -1 when
// no event has the number. The user is not used.
std::optional<qint64> MarquerRealiseWA(qint64 numEvt, const QString& utilisateur);
// The "majevt|<num>|<user>|<company>|<date>|<time>|<token>|<detail>" request:
// the event updated (its number) or created (the new number). A request
// whose token was saved already is answered with that save's number and
// writes nothing. nullopt when nothing was written; refus then says why,
// in the user's words: a day or a time that does not exist, a text too
// long, a database that does not answer.
std::optional<qint64> EnregistrerEvenementWA(qint64 numEvt, const QString& requete, QString* refus = nullptr);
// The longest text of an event a phone may save.
inline constexpr qsizetype kLongueurMaxDetail = 30000;

}  // namespace remote
