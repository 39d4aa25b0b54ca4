#pragma once
// The dispatcher: one phone request in, the whole answer page out. It
// writes the frame, the home menu and the closing script, checks that the
// request's user is one of Utilisateurs before anything is read for it,
// hands the other requests to their sections (SectionsRequete), and passes the page through
// the entity conversion. Every section that fails is left out.

#include <QString>

namespace remote {

// The longest request served (a new entry, an event's text, a search).
inline constexpr qsizetype kLongueurMaxRequete = 64 * 1024;

// The frame's opening: a phone lays the page out at its own width.
inline const QString kDebutPage = QStringLiteral(
    "<html>\r\n<head><meta name=Q2QviewportQ2Q content=Q2Qwidth=device-width, initial-scale=1Q2Q></head>\r\n"
    "<body bgcolor=#ffffff>\r\n");

inline const QString kRefusBaseInaccessible = QStringLiteral(
    "<font face=arial size=2 color=#808080><br>Connexion au serveur OK mais la base de données est inaccessible. "
    "Veuillez vérifier votre serveur.</font></body></html>");
inline const QString kRefusNonHabilite = QStringLiteral(
    "<font face=arial size=2 color=#808080><br>Connexion au serveur OK mais vous nQ1Qêtes pas habilité à "
    "lQ1Qapplication. Veuillez contacter votre administrateur</font></body></html>");

// The closing of every page but the two refusals: the script that folds
// and unfolds the list blocks.
QString FermeturePage();

// The answer to the request text for the user; empty for an empty request.
// Sets FormRemote's DelayLastReq to 0 for every other request.
QString TraiterRequete(const QString& texte, const QString& utilisateur);

}  // namespace remote
