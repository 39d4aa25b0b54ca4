#pragma once
// The conventions of the journal table Evenements. A row has no type and no
// state column: its kind follows from its two dates and its owner, its state
// from fixed markers in its text. Every reader and writer of the journal
// takes them from here.

#include <QDateTime>
#include <QString>

namespace Evenements {

// Owners that are not logins.
inline const QString kSupprime = QStringLiteral("DELETED");
inline const QString kTous = QStringLiteral("Tous");
inline const QString kPlanning = QStringLiteral("Planning");
inline const QString kSysteme = QStringLiteral("Systeme");
inline const QString kSystemImport = QStringLiteral("System");

// Markers that writers put into Detail and readers search for.
inline const QString kTacheExecutee = QStringLiteral("Tâche exécutée");
inline const QString kEcrit = QStringLiteral("écrit :");
inline const QString kOrigineOutlook = QStringLiteral("[Origine:Outlook]");
inline const QString kOrigineGoogle = QStringLiteral("[Origine:GoogleCalendar]");
inline const QString kOrigineBrennix = QStringLiteral("[Origine:Brennix]");
inline const QString kLienOutlook = QStringLiteral("(OTL");
inline const QString kPrive = QStringLiteral("Evènement privé");
inline const QString kCampagne = QStringLiteral("(CPG");
inline const QString kOpportunite = QStringLiteral("OPPORTUNITE D'AFFAIRE");
inline const QString kEnvoiEmail = QStringLiteral("Envoi E-mail à ");
inline const QString kImageMail = QStringLiteral("cid:");
inline const QString kPieceJointe = QStringLiteral("PJ=");
inline const QString kRappel = QStringLiteral("rappel:");

// The day that marks a task without a date, as the date columns and the
// date texts hold it. Older databases and the other workstations rely on it,
// so it stays; but only that day means "undated": events of 2030 and later
// are dated events like any other.
inline const QDate kJourSansDate(2030, 1, 1);
inline const QString kTexteSansDate = QStringLiteral("01/01/2030");

// The undated test: DateEvenement on 01/01/2030, at midnight or at the hour
// a calendar synchronisation gave it.
bool EstSansDate(const QDateTime& dateEvenement);
bool EstSansDate(const QDate& jour);
// The same on a date text, day first ("01/01/2030", "1/1/2030 14:00").
bool EstTexteSansDate(const QString& texte);

enum class Genre { Supprime, SansDate, Planifie, Historique };

// The kind of a row, decided in this order: deleted owner, undated day,
// planned (DateEvenement after DateCreationEvt), history entry.
Genre GenreEvenement(const QString& utilisateur, const QDateTime& dateEvenement, const QDateTime& dateCreation);

// A planned item or an undated task is done once its text holds the
// completion marker.
bool EstRealise(const QString& detail);

// Text forms of a date: the day text "DD/MM/YYYY"; the date-time text, the
// day text followed by " HH:MM" unless the time is midnight; the time text
// "HH:MM:SS".
QString TexteJour(const QDateTime& instant);
QString TexteJour(const QDate& jour);
QString TexteDateHeure(const QDateTime& instant);
QString TexteHeure(const QDateTime& instant);
// The day text followed by " HH:MM:SS" unless the time is midnight
// ("17/12/2026 10:00:00", "22/12/2026").
QString TexteDateEtHeure(const QDateTime& instant);

// A date column as the store holds it ("YYYY-MM-DD HH:MM:SS", or the day
// alone); invalid when the text is not such a date.
QDateTime DepuisTexteBase(const QString& texte);

}  // namespace Evenements
