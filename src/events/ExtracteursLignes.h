#pragma once
// The small recognisers of captured text: each looks at one line of a cleaned
// page (upper case, no accents, see NettoyerContenu) and returns the value it
// recognises, or answers a yes/no question about a word. None keeps state and
// none fails: an unrecognised line gives "" or false. Every comparison is
// exact and case-sensitive.

#include <QString>
#include <QStringList>

#include "core/TraitementChaines.h"

namespace AnalyseDesContenus {

// The leading number of a word, as the free-text readers read it.
using TraitementChaines::NombreEnTete;

// The words of a line: the pieces between single blanks (two blanks in a row
// give an empty word).
QStringList Mots(const QString& ligne);

// A person's name ("JEAN-PIERRE DURAND" gives "Jean Pierre Durand") when the
// first word, or the last word of a short line, is a known first name.
QString ExtraireNomContact(const QString& ligne);

// The last word holding both "@" and ".", in lower case.
QString ExtraireEmail(const QString& ligne);

// A company name in normalised form, without a one- or two-digit rank in
// front; "" for street and postcode lines, long lines and page furniture.
QString ExtraireRaisonSociale(const QString& ligne);

// The line itself when it is a street line of at least three words.
QString ExtraireAdresse(const QString& ligne);

// The line itself when it is a postcode-and-town line.
QString ExtraireCPVille(const QString& ligne);

// A telephone number without its label; "" for a fax line.
QString ExtraireTelephone(const QString& ligne);

// The web address from "WWW" to the next blank, in lower case.
QString ExtraireSiteWeb(const QString& ligne);

// The line in proper-name casing when its first word is a job-title word.
QString ExtraireFonction(const QString& ligne);

// Only digits and "+", and not empty.
bool EstNumerique(QStringView texte);

// A plausible e-mail address, whatever its letter case: an "@" after the first
// character, no blank, and a "." in the domain.
bool EmailValide(const QString& adresse);

// The word (once normalised) is a street-type word: RUE, AV, BD, IMPASSE...
bool EstTypeDeVoie(const QString& mot);

// The word looks like a job title: DIRECTEUR, ASSISTANTE, PDG...
bool EstMotDeFonction(const QString& mot);

}  // namespace AnalyseDesContenus
