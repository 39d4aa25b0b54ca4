#pragma once
// A small vCard 4 reader and writer for the contacts of our Outlook: the
// named properties a contact carries (FirstName, LastName, Title,
// CompanyName, Department, JobTitle, the telephones, Email1Address, the
// business and home addresses, WebPage, Categories, Body), its user
// properties (X-BRENNIX-PROPRIETE;NAME=...) and its creation time (REV).
// Values are escaped as RFC 6350 asks; long lines are folded.

#include "platform/outlook/PasserelleOutlook.h"

namespace VCard {

QString Ecrire(const Outlook::Contact& contact, const QString& uid);
// The contact the text holds; nullopt when it holds no vCard.
std::optional<Outlook::Contact> Lire(const QString& texte);

}  // namespace VCard
