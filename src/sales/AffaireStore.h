#pragma once
// A deal's record and the writes of the deals screen: the record (one journal
// entry of the company whose text begins "OPPORTUNITE D'AFFAIRE") written and
// read back, the autosave rule, the contact suggestions, the "Suivre" and
// "Supprimer" commands of the deal list and the outcome options. Journal
// writes go through the journal writer (right 2 checked there), documents
// through the Finance writer, the company's marker through MarqueurAffaire.
// A write that fails answers false with nothing half-written; the screen
// then shows kTexteEchec. No widget here.

#include "sales/FormAffairesEtat.h"

#include <QColor>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class Base;

namespace AffaireStore {

inline const QString kEntete = QStringLiteral("OPPORTUNITE D'AFFAIRE");
inline const QString kLigneReference = QStringLiteral("Référence ");
inline const QString kLigneContact = QStringLiteral("Contact associé ");
inline const QString kLigneSociete = QStringLiteral("De la société ");
inline const QString kTexteEgalRefuse =
    QStringLiteral("Le signe « = » n'est pas accepté dans les champs d'une affaire.");
inline const QString kQuestionSuppression =
    QStringLiteral("Confirmez-vous la suppression de cette affaire ? (la société correspondante sera conservée)");
inline const QString kTexteEchec = QStringLiteral("Problème lors de la mise à jour.");

// The record's text: the heading, an empty line, the reference, one
// "name=value" line per slot whose value is not empty, two empty lines, the
// associated contact (trimmed) and company, lines joined by CR LF, no line
// end after the last. Line breaks inside the contact or company become
// blanks (the format holds one line each).
QString TexteAffaire(const FormAffairesEtat& etat);
// Reads a record's text into the screen: a line with "=" after its first
// character and before its last gives its value to the slots of exactly that
// name; "Contact associé" gives the contact (from the 17th character,
// trimmed), "De la société" the company (from the 15th, as it is).
void LireTexte(const QString& detail, FormAffairesEtat& etat);
// LireAffaire: the record of that number, when it exists; false otherwise.
bool LireAffaire(Base& base, qint64 numEvenement, FormAffairesEtat& etat);

// "" when the value can be stored, else the message: a value holding "="
// would be cut at the next reading.
QString VerifierValeur(const QString& valeur);

// EnregistrerAffaire: creates the record when no entry has that number (the
// deal-list cache is deleted first, so that the lists show the new deal),
// else rewrites it; either way DateCreationEvt and Utilisateur become the
// time and login of this save and DateEvenement the start date plus one day
// at midnight. NumEvtAff receives the record's number. nullopt when nothing
// was written: a value holding "=" (refused with its message), no right to
// write events, or the database refused.
std::optional<qint64> EnregistrerAffaire(Base& base, qint64 numEvenement, FormAffairesEtat& etat);

// The autosave writes only when a company is shown and the deal changed.
bool DoitEnregistrer(const FormAffairesEtat& etat);
// The timer's tick and the press in the deal list: saves the shown deal
// when DoitEnregistrer, and clears AffaireModifiee once written. True when a
// save was written (the screen then reruns its stage analysis).
bool EnregistrerSiModifiee(Base& base, FormAffairesEtat& etat);

// Contacts offered while the associated contact is typed.
struct Suggestion {
  qint64 num = 0;
  QString texte;  // NOM Prénom
};
struct Suggestions {
  bool visible = false;
  QList<Suggestion> entrees;
  int hauteur = 0;  // twips: 250 an entry below 15 entries, else 3000
};
// The contacts of every company whose name or first name begins with the
// typed text (case ignored, the text taken literally), ordered by name then
// first name; hidden for a text of one character or less and when none
// matches.
Suggestions SuggererContacts(Base& base, const QString& saisie);

// "Suivre": a ticked entry removes the company's marker, an unticked one
// writes "AFFAIRE". The new tick; nullopt when nothing was written.
std::optional<bool> Suivre(Base& base, qint64 numSoc, bool coche);
// "Supprimer": asks; on OK writes "NPAFF" (the record and the journal stay).
// True when the deal was deleted; false on Cancel or a failed write.
bool SupprimerAffaire(Base& base, qint64 numSoc);

// The outcome options "Issue": the text each writes (option 3: none).
inline const std::array<QString, 4> kIssues = {QStringLiteral("Affaire gagnée"), QStringLiteral("Affaire reportée"),
                                               QStringLiteral("Affaire perdue"), QString()};
inline const std::array<QColor, 3> kAllume = {QColor(0, 192, 0), QColor(207, 128, 48), QColor(192, 0, 0)};
inline const std::array<QColor, 3> kPale = {QColor(172, 224, 196), QColor(231, 209, 196), QColor(217, 180, 196)};
// The three indicators once option coche is ticked: lit for it, pale for
// the others.
std::array<QColor, 3> Indicateurs(int coche);

struct Issue {
  bool decocher = false;  // no company shown: the option is unticked
  bool ecrit = false;
  std::array<QColor, 3> indicateurs = kPale;
};
// ResOption_MouseUp: in one transaction, the outcome on the company's
// proposals, quotes and orders dated from the earlier of the list date and
// the deal's start (and on the deal's own document) when the deal shows a
// document; the current user's indications of the last 24 hours for the
// company deleted; for options 0 to 2 one new "Indication : " entry; the
// marker. Nothing written when any of it fails.
Issue ChoisirIssue(Base& base, const FormAffairesEtat& etat, int index);

}  // namespace AffaireStore
