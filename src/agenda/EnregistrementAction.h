#pragma once
// The rules and statements of the action editor's writing commands, without
// widgets: the nature check of a new text, the time box as the save reads
// it, whether an action lies after its creation, the stored form of the
// text, and the statements on the journal (the action's row, its text
// alone, the chain of rows an automatic process wrote).

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Base;

namespace EnregistrementAction {

inline const QString kNatureManquante = QStringLiteral(
    "Pour valider une action vous devez saisir la nature de l'évènement à la suite de la date et heure indiquée");
inline const QString kSansAutorisation = QStringLiteral("Vous n'avez les autorisations pour effectuer cette action.");
inline const QString kEchecMiseAJour = QStringLiteral("Problème lors de la mise à jour.");
inline const QString kHeureInvalide = QStringLiteral("L'heure indiquée n'est pas une heure valide (HH:MM).");
inline const QString kDateInvalide = QStringLiteral("La date indiquée n'est pas une date valide (JJ/MM/AAAA).");
inline const QString kConfirmation = QStringLiteral("Confirmez-vous la suppression de cet évènement ?");
inline const QString kEcrit = QStringLiteral(" vous écrit :");

// The opening text of a new action with nothing written after its date and
// time: its first comma is its last character and it is shorter than 25.
bool NatureManquante(const QString& texte);

// The time box as the save reads it: "h" and "H" as ":", no blanks, and for
// a leading number above 0 the missing minutes ("9h" 9:00, "14" 14:00).
QString NormaliserHeure(const QString& heure);
// The time of day of a normalised box: midnight for an empty one, nullopt
// when it is no time of day ("930", "25:00").
std::optional<QTime> HeureEnregistree(const QString& normalisee);

// The action lies after its creation: a later day, or the same day at a
// later time of day.
bool Planifiee(const QDateTime& creation, const QDate& jour, const QTime& heure);

// The text as the journal keeps it: CR LF line breaks, then CR LF and the
// Outlook tag the display cut off (no line break added without one).
QString DetailStocke(const QString& texte, const QString& lienOutlook);
// The line breaks of the text box as CR LF.
QString AvecCRLF(const QString& texte);
// A text assigned to someone else than the login opens with
// "<login> vous écrit :" once (line breaks as the text box holds them).
QString AvecEnTete(const QString& texte, const QString& assigne, const QString& login);
// The text before its first "(OTL", the whole text without one.
QString SansLienOutlook(const QString& texte);
// "(PRC12)": from the "(PRC" of "automatique (PRC" to the next ")"; empty
// when the text holds none, or no ")" after it.
QString EtiquetteProcessus(const QString& texte);

// What the save writes into the action's row.
struct LigneAction {
  qint64 num = 0;
  qint64 numSoc = -1;
  QString detail;
  QString utilisateur;
  // Information entries take their creation date; the others this instant.
  bool information = false;
  QDateTime dateEvenement;
};
// The row of the action with its text, company, assignee and date, DtMAJ
// now. False when the row could not be written or is gone.
bool EcrireAction(Base& base, const LigneAction& ligne);
// Only the text of the row (the Outlook tag dropped), DtMAJ now.
bool EcrireTexte(Base& base, qint64 num, const QString& detail);
// The rows of the company whose text holds the process tag.
QList<qint64> RangsChaine(Base& base, qint64 numSoc, const QString& etiquette);
// Those rows deleted through the journal writer (their calendar copies with
// them; marked "DELETED" in synchronised mode); nothing for an empty tag.
bool SupprimerChaine(Base& base, qint64 numSoc, const QString& etiquette);

}  // namespace EnregistrementAction
