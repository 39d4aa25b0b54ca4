#pragma once
// The sections the dispatcher adds to its frame for every phone request but
// the home page: the day's actions, the exchanges and the week calendar on
// their own, else every section whose code begins the request (contact,
// message, stop, event, session, team, finance, the event writers, company)
// and the search when it begins with none. The user is the one the
// dispatcher has checked against Utilisateurs.

#include <QString>
#include <optional>

namespace remote {

// The numbers of a request: "whole", the rest read as one number and
// rounded (nothing when it is not a number); "leading", the number that
// starts the rest, 0 when none, rounded.
std::optional<qint64> NombreEntier(const QString& reste);
qint64 NombreEnTete(const QString& reste);

// The sections' text for the request (blanks already trimmed) and its user.
// `longueurPage` is the length of the page before them (the day's actions
// say when nothing is planned by the length of the page).
QString SectionsRequete(const QString& requete, const QString& utilisateur, qsizetype longueurPage);
// The same sections written at the end of `page` (its length so far stands
// for `longueurPage`): the dispatcher's frame takes them in place. True when
// what they wrote went through the entity step already (a search's lists):
// the dispatcher leaves that part of its page out of the step.
bool AjouterSectionsRequete(QString& page, const QString& requete, const QString& utilisateur);

}  // namespace remote
