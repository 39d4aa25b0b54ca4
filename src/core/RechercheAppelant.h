#pragma once
// Who owns a telephone number: the companies of the contacts whose telephone
// or mobile is that number, then the companies whose telephone or fax is.

#include <QLocale>
#include <QString>

// The company numbers, each followed by a comma ("12,12,40,"), contacts
// first, in the order the rows are read; a company appears once per match.
// Empty when nobody has the number, and without any query for a number of
// six digits or fewer. Numbers are equal when their international forms are
// (the country being the one of the company shown); only rows whose number
// ends with the last four digits written together or as two pairs ("5678",
// "56 78") are compared.
QString RechercherAppelant(const QString& numero);

// The same for a given country box and system language.
QString RechercherAppelant(const QString& numero, const QString& paysCourant, const QLocale& langueSysteme);
