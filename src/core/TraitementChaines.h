#pragma once
// Pure text functions of the program: the matching key of every text
// comparison and small tests and transformations of names of people and firms.
// None of them keeps state, writes anything or shows a message.

#include <QSet>
#include <QString>

namespace TraitementChaines {

// The length of text every key and every reader of free text works on.
inline constexpr qsizetype kLongueurCle = 30000;

// The matching key of every text comparison: the first 30000 characters,
// upper case, letters without their accents as the company search folds them
// (É È Ê Ë to E, Ü to U, Î to I, Å Ä to A, Ñ to N, Ś to S...), Ø to O, Ł to L,
// Đ to D, Œ to OE, Æ to AE, ß to SS, every other character but A-Z, 0-9, "/",
// "+" and the blank turned into a blank, runs of blanks collapsed as five
// pair-collapsing passes leave them, trimmed. In a text longer than 50
// characters each carriage return also leaves " . ".
QString NormaliserTexte(const QString& texte);

// The text without its leading and trailing blanks; only the blank counts:
// tabs and line ends stay, as the design's trimming left them.
QString SansBlancs(const QString& texte);

// Proper-name casing: a capital at the start and after a blank or a hyphen,
// lower case elsewhere; nothing else changes.
QString NomPropre(const QString& texte);

// The number a text begins with (sign, digits, one decimal point; blanks
// and tabs are passed over), 0 when it begins with none: "12;x" gives 12,
// "1 2" gives 12, "jours" 0.
double ValeurEnTete(const QString& texte);

// The leading number of a word as the free-text readers take it: blanks,
// tabs and line ends passed over wherever they stand, an optional sign,
// digits, an optional "." and digits, an optional exponent (E or D, optional
// sign, digits). 0 when the text does not begin with a number: "01 23 45"
// gives 12345, "15H" 15, "1ER" 1, "1E3" 1000.
double NombreEnTete(QStringView texte);

// Initials in upper case: the first letters of the first two words of the key,
// or the first two characters of a one-word key.
QString Initiales(const QString& nom);

// True when the trimmed text, at least 6 characters long, reads as a French
// date, a date and a time, or a time alone.
bool EstUneDate(const QString& texte);

// Gender guess from a first name (true: female).
bool EstPrenomFeminin(const QString& prenom);

// True when the text holds a job title (Responsable, Directeur, Assistante...).
bool EstFonction(const QString& texte);

// True when the first word of the text is a known first name
// (Principale::Prenoms), or a compound name starting with JEAN or MARIE.
bool EstPrenom(const QString& texte);

// The two tests above on a word already passed through NormaliserTexte (a
// key without blanks), for readers that test many words: EstPrenomCle looks
// the word up in the given first names, EstPrenom in Principale::Prenoms.
bool EstPrenomCle(const QString& cle, const QSet<QString>& prenoms);
bool EstFonctionCle(const QString& cle);

// The firm's name guessed from the domain of an e-mail address (its key,
// without the last label); empty for a generic mail provider
// (Principale::FAI) or an address that has no domain with a dot.
QString SocieteDepuisEmail(const QString& adresse);

// Number of the month (1 to 12) whose name equals the text or begins with it,
// the last such month when several do; 0 for none or a text shorter than 3
// characters. The text is compared as received: callers pass keys.
short NumeroMois(const QString& texte);

// True when the first character is a digit 0 to 9.
bool CommenceParChiffre(const QString& texte);

// A text to match literally in a LIKE pattern written with ESCAPE '\': its
// "\", "%" and "_" escaped.
QString MotifLike(const QString& texte);

// Number of the day (1 Sunday to 7 Saturday) whose name, or plural, is the key
// of the text; 0 when none.
short EstNomDeJour(const QString& texte);

// Long civility form ("M." gives "Monsieur"); empty when unknown. Only what
// comes before a ";" counts.
QString DevelopperTitre(const QString& civilite);

// Short civility form ("Madame" gives "Mme"); the text received when unknown.
QString AbregerTitre(const QString& civilite);

}  // namespace TraitementChaines
