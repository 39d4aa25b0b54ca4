#pragma once
// What the screens of the agenda folder offer other folders through the
// registry: screen names, the boxes they may read or write and the methods
// they may call. Control arrays are children named after the array with the
// element number appended ("Jour0" ... "Jour41").

#include <QString>

namespace NomsAgenda {

// The action editor. Openers of an existing action call AfficherItem with
// the event number (and a second number that is not read); openers of a new
// action write NumSoc, Société and TexteAction. While it is loaded the
// readers of free text take its date box JourJ and its assignee Utilisateur.
inline const QString FormAction = QStringLiteral("FormAction");
constexpr const char* AfficherItem = "AfficherItem";
inline const QString ActionNum = QStringLiteral("Num");
inline const QString ActionNumSoc = QStringLiteral("NumSoc");
inline const QString ActionSociete = QStringLiteral("Société");
inline const QString ActionTexte = QStringLiteral("TexteAction");
inline const QString ActionJourJ = QStringLiteral("JourJ");
inline const QString ActionHeure = QStringLiteral("Heure");
inline const QString ActionUtilisateur = QStringLiteral("Utilisateur");
inline const QString ActionType = QStringLiteral("TypedAction");

// The agenda side panel and its month grid, which the editor's picker copies
// when both show the same month: the caption label MoisCal1 and the 42 day
// labels Jour0..Jour41, whose colours are the properties below (QColor) and
// whose boldness is their font's.
inline const QString FormListeActions = QStringLiteral("FormListeActions");
inline const QString MoisCal1 = QStringLiteral("MoisCal1");
inline const QString Jour = QStringLiteral("Jour");
constexpr const char* CouleurTexte = "CouleurTexte";
constexpr const char* CouleurFond = "CouleurFond";

inline QString Element(const QString& tableau, int index) { return tableau + QString::number(index); }

}  // namespace NomsAgenda
