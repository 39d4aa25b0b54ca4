#pragma once
// Telvane's own rules over users, rights and settings, its session
// identifier, and the text routines whose behaviour differs from the main
// program's namesakes (which live in core and are not used here); the
// readers of event texts (LectureDates, LectureEvenements) belong to it. The
// helpers that behave as the main program's (NormaliserTexte, NumeroMois,
// EstUneDate...) are core's own.

#include "remote/LectureDates.h"
#include "remote/LectureEvenements.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <optional>

namespace remote {

// Fills FormRemote's ListeUtil and ListeEmails from Utilisateurs, once per
// run: nothing when the list already has entries. A login with rows for two
// workstations is listed twice.
void ChargerUtilisateurs();
// The address of the login (case ignored, blanks as they are), trimmed;
// empty when none holds "@".
QString EmailUtilisateur(const QString& login);
// Whether one of the login's rows (the login as given, or with its "-" made
// blanks) has "1" as the 11th character of Droits.
bool UtilisateurAutorise(const QString& login);
// The rights string of the login's first row (as UtilisateurAutorise finds
// it) that grants the creation and change of events (its third flag, an
// empty flag counting as granted as the main program counts it); nothing
// when no row of the login grants it.
std::optional<QString> DroitsDEcritureEvenements(const QString& login);
// Labels of the custom company fields and the firm's address from the
// shared settings row; nothing before the database has been opened.
void ChargerParametresSysteme();

// Fifteen digits: the time of day HHMMSS, six random digits, and the sum of
// the first nine digits on three digits.
QString NouvelIdSession();
// The same from a given time and source of the six digits (0 to 999999).
QString NouvelIdSession(const QTime& heure, const std::function<quint32()>& tirage);

// The 483 first names of the search, upper case, in their stored order.
const QStringList& PrenomsConnus();

// Proper-name casing where only a blank starts a new word.
QString NomPropre(const QString& texte);
// Whether the first word (before a blank, then before a "-") is a known
// first name, or a compound of JEAN or MARIE; 3 to 18 characters only.
bool EstPrenom(const QString& mot);
// Whether the first name is taken as female, from a short list and endings.
bool EstPrenomFeminin(const QString& prenom);
// Telvane loads no translation table: every text comes back unchanged.
QString Traduire(const QString& texte);

}  // namespace remote
