#pragma once
// The live reading of the action editor's free text, without widgets: the
// duration label, the recurrence and outside-trip words, the end date piece,
// the nature an action takes from its date, time, duration and type, the
// name searched in the text, and the action-type tag the type list writes.

#include "agenda/PropositionsSocietes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Base;

namespace LectureAction {

// "45 mn", "3 h", "1/2 j", "1 j", "2 j": the later rules of the table win,
// hours and days rounded to the nearest whole number, halves to even.
QString LibelleDuree(qint64 minutes);

// "Hebdomadaire" when the text speaks of "tous les" or "chaque", else empty.
QString Periodicite(const QString& texte);

// The outside-trip words ("EXT", "CHEZ", "RDV AU", "SUR SITE"), also inside
// a longer word.
bool Exterieur(const QString& texte);

// The end of the text from the apostrophe of its first "jusqu'", which the
// date reader takes for the end of a recurrence; nullopt when it has none.
std::optional<QString> PieceFin(const QString& texte);

// What the nature rules see of the editor.
struct EtatNature {
  qint64 duree = 0;       // minutes read from the text
  QString jourJ;          // the date box
  QString heure;          // the time box
  QString type;           // the type box, as just read
  int nature = -1;        // the option selected now, -1 for none
};
// The nature option the rules select (and paint), nullopt when they leave
// the selection as it is.
std::optional<int> NatureLue(const EtatNature& etat, const QDateTime& maintenant);

// The name search of the text: the first word after a civility, a call word
// or a first name that names a contact (when the word is itself a first name)
// or a company, compared on the folded keys so that accents and case do not
// count. motCherche is the last word searched (empty when no word was a
// candidate); the proposals are those of the query that returned rows.
struct NomTrouve {
  QString motCherche;
  bool candidat = false;
  QList<PropositionSociete> propositions;
};
NomTrouve ChercherNom(Base& base, const QString& texte);
// The words of the text as the search splits them (W(0) is the empty word
// before the leading blank), and whether a word is searched after the one
// before it.
QStringList MotsDuTexte(const QString& texte);
bool EstCandidat(const QString& mot, const QString& precedent);

// The text with the chosen type as its one bracketed tag, on a last line of
// its own: every tag of the setting's types removed first, then doubled
// line breaks made single (line breaks as the text box holds them, "\n").
QString AvecTypeAction(const QString& texte, const QString& typesAct, const QString& choisi);

}  // namespace LectureAction
