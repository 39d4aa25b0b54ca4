#pragma once
// Telvane's database location and opening, and the two text routines of
// its pages that differ from the main program's: the telephone numbers of
// the "tel:" links and the entity conversion of every answer.

#include "core/Base.h"

#include <QString>
#include <memory>

namespace remote {

// The texts of the location and the opening, as the user reads them.
inline const QString kMessageCheminInaccessible =
    QStringLiteral("Le chemin d'accès à la base désignée n'est actuellement pas accessible.");
inline const QString kMessageServeurDejaLance =
    QStringLiteral("Attention, Un serveur Web Access est déjà lancé sur cette base de données");
inline const QString kMessageBaseIllisible = QStringLiteral(
    "CRM Brennix ne parvient pas à lire le fichier de base de données. Vérifier votre accès au dossier partagé "
    "puis relancer le logiciel");
inline const QString kMessageProblemeOuverture =
    QStringLiteral("Un problème est survenu lors de l'ouverture de la base de données : ");
inline const QString kQuestionBaseLocale = QStringLiteral("Souhaitez-vous vous connecter à la base locale ?");
inline const QString kNomTemoin = QStringLiteral("TemoinWA.txt");
inline const QString kNomRedirection = QStringLiteral("redirection.txt");

// Once at start-up: sets FormRemote's Chemin to the local product folder, or
// to the folder its redirection.txt names when that folder holds the
// database. False when Telvane ends (FormRemote::DemanderFin has been
// called): the product folder cannot be entered (after its message), the
// redirected folder cannot be reached or the chosen folder holds no
// database (silently, one error-log record each). Warns once, and goes on,
// when another server's witness file lies beside the database.
bool VerifierBase();

// A new connection to FormRemote's database, kept by nobody here: read-write,
// else read-only after ReglagesBase::delaiReessaiMs (the window's events run
// meanwhile, user input held back). Sets BaseOK "1" on success. A file held
// by another program is said with its reason, and on a network folder the
// user may switch to the local database; any other failure is said and ends
// Telvane with BaseOK "0". nullptr whenever no connection was made.
[[nodiscard]] std::shared_ptr<Base> OuvrirBase();

// The connection the server keeps across phone requests (FormRemote's
// BaseOuverte), opened by OuvrirBase when none is kept for the current
// database; nullptr when it cannot be opened. `rouvrir` lets the kept one go
// first, so the next request works on a fresh connection.
[[nodiscard]] std::shared_ptr<Base> BaseDuServeur(bool rouvrir = false);

// A telephone number as typed, every number read as French: mode 4 the
// dialable form ("0123456789", "0041212345678"), mode 5 the display form
// ("01 23 45 67 89", "+41(0)21 234 56 78"); other modes the cleaned
// international number. Fewer than six characters come back unchanged. The
// country is accepted and not used.
QString FormaterNumero(const QString& numero, short mode, const QString& pays = QString());

// The common case of FormaterNumero, for the lists that write many: a
// French national number of ten characters ("01…" to "09…", not the
// "0212…" read as Moroccan) once blanks, dots, dashes and brackets are
// taken out. True and its ten characters for such a number, which mode 4
// gives as they are and mode 5 in five pairs (PairesNumero); false for any
// other.
bool NumeroNational(QStringView numero, char16_t (&chiffres)[10]);
QStringView PairesNumero(const char16_t (&chiffres)[10], char16_t (&paires)[14]);

// The lower-case accented letters of an answer page as named references (ô,
// ï, î, ñ, ç, œ as plain letters, "€" as "Eur"), both apostrophes as
// "&acute;", « » as references, NUL as a blank, and a Unicode charset
// declaration made Latin-1. Capitals and every other character are left for
// the form post to encode. One pass over the text.
QString EncoderEntites(const QString& texte);

class EcriturePage;
// The same step written at the end of a page being written.
void EncoderEntites(EcriturePage& ecriture, QStringView texte);
// What the step makes of one character on its own: nullptr when it stays.
// The charset declaration is the one rule that reads more than one
// character; a text holding "harset=" is the only one it may change.
const char* EntitePage(char16_t c);
// The step over the page but [debut, fin), a part written already through
// it, copied as it is. The part must begin and end where no declaration can
// straddle (a piece of markup on each side).
QString EncoderEntitesHors(const QString& texte, qsizetype debut, qsizetype fin);

}  // namespace remote
