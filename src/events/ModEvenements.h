#pragma once
// The event store: the journal of every company.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class QTreeWidget;

// Turns a line of free text into an event of the company (0: the company the
// text names), dated by the text, by dateTexte (a date chosen in a form) or
// today, owned by the "@login" of the text, the action editor's user or the
// login; then refreshes every open view of it, pushes it to the calendars
// and fires the quick-entry processes. False when the event could not be
// written (no right, or the database refused it): the user has been told why.
bool AjouterEvenement(QString texte, int numSoc, const QString& dateTexte);

// The first free time "hh:mm:ss" of the day from 09:00: the candidate moves
// past events that began at most an hour before it. "09:00:00" on failure.
QString ProchainCreneauLibre(const QDate& jour);

// The company a free text speaks of (a name after a civility, a link word or
// a verb, looked up among companies and contacts), -1 when none.
int TrouverSocieteDansTexte(const QString& texte);

// Loads the login's recurring-event lines into Principale::Recurrents: from
// the login's cache file when it exists and forcer is false, else from the
// journal, rewriting the cache.
void ChargerRecurrents(bool forcer);

// Fills the collective-event menu (Principale::MenuEvenementCollectif and
// Collectifs) with the login's future meetings, trainings and events;
// nothing in fast mode.
void ChargerEvtCollectifs();

// Registers the contact of the company numSoc to the collective event: a
// participant line in the event, a registration entry in the company's
// journal on the event's day, then the follow-up tree is rebuilt.
void InscrireCollectif(int numEvenement, int numSoc, const QString& contact, const QString& societe);

namespace Evenements {

// A row of the journal as the recurrence reader takes it.
struct LigneJournal {
  qint64 num = 0;
  qint64 numSoc = 0;
  QString utilisateur;
  QDateTime dateEvenement;
  QDateTime dateCreation;
  QString detail;
};

// The recurrence lines of an event: "num,numSoc,owner,date,weekday,created,
// end,text", one per day word that follows "TOUS LES", "TOUT LES" or
// "CHAQUE"; none for a registration entry.
QStringList LignesRecurrence(const LigneJournal& ligne, const QDateTime& maintenant);
// The login's recurrence cache in the attachment folder of the database.
QString FichierCacheRecurrents(const QString& login);

// The owner of a typed entry: the "@login" it starts with when that login is
// a known user, else the action editor's user when it is open, else the
// login.
QString ProprietaireSaisie(const QString& texte);

// "Evènement", "Formation" and "Réunion" are the types of collective events.
bool EstTypeCollectif(const QString& type);
// A new item of the collective-event menu (item 0 while it is still "Evt").
void AjouterAuMenuCollectif(const QString& libelle, qint64 numEvenement);
// The text of a registration entry: after the quote header, and only its
// first line when that line is longer than 9 characters.
QString TexteInscription(const QString& detail);

// The live reading of a quick entry: caption and grey level of its colour.
struct Apercu {
  QString legende;
  int gris = 0;
};
Apercu ApercuSaisie(const QString& texte, const QDateTime& maintenant);

}  // namespace Evenements

// Marks the event done: appends a line "Tâche exécutée le DD/MM/YYYY par
// login" to its Detail and stamps DtMAJ; an undated task (date text starting
// "01/01/2030") is also dated now. Then the company screen's follow-up, the
// agenda panel and the company's symbol follow. False, after telling the
// user, when the row could not be written.
bool MarquerRealise(int numEvenement, int numSociete, const QString& date, const QString& texte);

// Asks for confirmation (OK / Cancel), deletes the event's Outlook and
// Google copies, then the row: marked "DELETED" in synchronised mode,
// removed otherwise. Then the follow-up, the recurring events (for a
// recurring text), the agenda panel, the calendar and the company tree's
// symbols follow. False for event 0, a cancel, or a row that could not be
// written (the user is told).
bool SupprimerEvenement(int numEvenement, int numSociete, const QString& date, const QString& texte);

// The one-line display form of an event's Detail or of a mail body: origin
// tags, quote header, Outlook link, mail images and leading attachment
// references cut away, lines joined by blanks, ";" turned into ",".
QString NettoyerDetail(const QString& texte);

namespace Evenements {
// Whether a deletion must rebuild the recurring events: the text holds a
// keyword the recurrence reader knows ("TOUS LES", "TOUT LES", "CHAQUE" as
// words, at the start too).
bool EstTexteRecurrent(const QString& texte);
}  // namespace Evenements

// Readers of French event texts. None keeps state; each reads the clock (the
// overloads that take it are for callers that already hold "now") and the
// settings at every call.

// The date a text means, day/month/year: computed dates as DD/MM/YYYY, dates
// assembled from typed words in their typed form ("5/3/2027"), "01/01/2030"
// for a task without a date, the action editor's date box or today when the
// text names none. Weekend dates move to Monday when the setting WE is 1.
QString InterpreterDate(const QString& texte);
QString InterpreterDate(const QString& texte, const QDateTime& maintenant);

// The time of day a text means ("14:30", "9:00", "12:07:00" for "dans 2 h");
// the current time "HH:MM" when it names none.
QString InterpreterHeure(const QString& texte);
QString InterpreterHeure(const QString& texte, const QDateTime& maintenant);

// How long the action a text describes lasts, in whole minutes; a default by
// activity when the text states no length. nullopt when the stated length
// does not fit an integer count of minutes ("pendant 9999 ans").
std::optional<int> InterpreterDuree(const QString& texte);

// The event-type label of a text (a sales-process stage, an action type
// written between brackets, a keyword rule's label, the custom type, or
// "Divers"), through the translation table.
QString TypeEvenement(const QString& texte);
// The types of many texts, in their order, the settings read once.
QStringList TypesEvenement(const QStringList& textes);
