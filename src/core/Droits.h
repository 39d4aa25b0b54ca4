#pragma once
// User rights.

#include <QString>

// Whether rights flag n (counted from 0) of Principale::Droits is granted; an
// empty flag counts as granted. An empty rights string first becomes the
// default of twenty-one granted flags.
bool Habilitation(int n);

// Whether the current user may see and act on what the owner holds: a login,
// a service name, "Tous", "-1", empty, or a company number. A user who belongs
// to a service is restricted to the companies, users and services of it.
bool DroitModifSociete(const QString& proprietaire);
