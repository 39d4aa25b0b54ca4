#pragma once
// The card's ways to the web capture browser: the map of the company's
// address, its web site, and the links of table Liens with their keywords
// replaced by the company's and the contact's values.

#include <QHash>
#include <QString>

namespace OuverturesWeb {

// A web map search on the address, postcode and city, blanks as "%20".
QString AdressePlan(const QString& adresse, const QString& cp, const QString& ville);
// The link with each keyword "#name#" (case ignored) replaced by the value
// of that name, encoded for an address; unknown keywords stay.
QString RemplacerMotsCles(const QString& lien, const QHash<QString, QString>& valeurs);
// Brings the browser forward on that address.
void Ouvrir(const QString& adresse);

}  // namespace OuverturesWeb
