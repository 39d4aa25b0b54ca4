#pragma once
// Upkeep that the background run and the timer do without a window.

#include <QString>
#include <functional>

class Base;

// Rewrites %TEMP%/CacheSoc.txt, the list of company names the company screen
// suggests, when it is missing or more than three days old.
void EcrireCacheSocietes();

// Reads the change signal maj.txt that the remote-access server leaves
// beside the database ("company;event;date"), tells the notifier that the
// company's journal changed, and deletes the file.
void VerifierMajBase();

namespace ModMaintenance {
// How the poll deletes the signal file: QFile::remove, or the given one
// (tests make it fail; nullptr puts QFile::remove back). A file that cannot
// be deleted stays for the next tick.
void DefinirSuppressionSignal(std::function<bool(const QString&)> supprimer);
}  // namespace ModMaintenance

// Retention purge of the received messages and of the old files of PJ/Emails.
void PurgerMessages();

// The maintenance run the user starts from the settings dialog: the six
// steps below in order, each with its notice and trace line, then the
// backup "Brennix-Backup.dat" beside the database and "Fin maintenance".
// A step that fails ends the run there: no later step, no backup, no
// "Fin maintenance"; what the committed batches wrote stays. Empty when all
// went well; otherwise the French sentence of what failed (a failed backup
// included, the former copy then kept), also shown on the status line.
QString LancerMaintenance();

namespace ModMaintenance {
// The prefix the duplicate removal puts before a contact's name so that a
// user reviews it; no maintenance step reads, completes or renames a
// contact that carries it (letter case ignored, as in the SQL condition).
inline constexpr char16_t kMarqueDoublon[] = u"A SUPPRIMER ";
// The SQL condition that leaves marked contacts out, on a column or
// expression holding the contact's name.
QString SansMarqueDoublon(const QString& colonneNom);
}  // namespace ModMaintenance

// Duplicate contacts marked "A SUPPRIMER ", duplicate events marked
// "DELETED", recent events first; with nothing found among them and
// proposerToutePeriode, the user is offered the pass over all events. The
// text says what was done, for the caller's closing box.
QString SupprimerDoublons(bool proposerToutePeriode);

namespace ModMaintenance {

// The steps, each over the given connection. Selections are read whole
// first, then written in transactions of at most kLot rows, so that another
// workstation can write between two batches. False when a statement failed
// (the batches already committed stay).
inline constexpr int kLot = 1000;
bool ConsoliderSocietes(Base& base);
bool CreerNomsContacts(Base& base);
bool RecreerContactsSocietes(Base& base);
bool CreerUrlSocietes(Base& base);
bool NettoyerTachesEtTables(Base& base);
bool MajTitresContacts(Base& base);
// The copy "Brennix-Backup.dat" beside the database file: a snapshot written
// by SQLite into "Brennix-Backup.dat.tmp", checked, then put in the former
// copy's place; on any failure the former copy stays. The older name
// "Backup-Brennix.dat" is removed.
// *raison, when given, says in French why it failed.
bool SauvegarderBase(Base& base, QString* raison = nullptr);

// Whether two person names may be the same person (an empty or very short
// name is like any other).
bool NomsSimilaires(const QString& premier, const QString& second);
// Whether a word reads as a last name: more than two letters, a vowel, no
// digit 0, 1 or 2.
bool EstUnNom(const QString& mot);

// Removes the rows whose name repeats in the column: only the pairs
// Requetes.NomReq, Processus.Description and Modeles.NomModele are
// accepted. Every copy after the first of a name is deleted, empty names
// all; a NULL name is left and counted in a debug record.
bool SupprimerDoublonsTable(Base& base, const QString& table, const QString& colonne);

// The counts of a duplicate removal.
struct BilanDoublons {
  int contacts = 0;
  int evenementsRecents = 0;
  int evenementsTous = 0;
  bool toutePeriode = false;  // the pass over all events ran
};
// Each pass answers how many rows it marked; the contacts' pass -1 when its
// selection could not be read to the end.
int MarquerContactsEnDouble(Base& base);
int MarquerEvenementsRecentsEnDouble(Base& base);
int MarquerTousEvenementsEnDouble(Base& base);
// The 14-character date key of an event: "dd/mm/yyyy hh:" or, at midnight,
// "dd/mm/yyyy".
QString CleDate(const QString& dateBase);
QString TexteBilan(const BilanDoublons& bilan);

// Every notice of the run, as it is given (tests); the screens repaint at
// most every 100 ms of them. nullptr removes it.
void DefinirSuiviAvis(std::function<void(const QString&)> suivi);
// Called after each committed batch (tests write from another process there).
void DefinirEntreLots(std::function<void()> entreLots);

}  // namespace ModMaintenance
