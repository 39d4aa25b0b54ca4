#pragma once
// A small vCard reader and writer for the contacts of our Outlook: the
// named properties a contact carries (FullName, FirstName, LastName, Title,
// CompanyName, Department, JobTitle, the telephones, Email1Address to
// Email3Address, the business and home addresses, WebPage, Categories,
// Body), its user properties (X-BRENNIX-PROPRIETE;NAME=...) and its
// creation time (REV). Cards are read as vCard 2.1, 3.0 and 4.0 write them:
// groups ("item1.EMAIL"), TYPE parameters in any of their forms ("TYPE=WORK,
// FAX", "TYPE=work;TYPE=fax", bare "WORK;FAX"), tel: URIs. Values are
// escaped as RFC 6350 asks; long lines are folded.

#include "platform/outlook/PasserelleOutlook.h"

namespace VCard {

QString Ecrire(const Outlook::Contact& contact, const QString& uid);
// The contact the text holds; nullopt when it holds no vCard.
std::optional<Outlook::Contact> Lire(const QString& texte);
// The server's card with our fields brought to the contact's values: every
// property we do not map is kept as it is (with its group and parameters),
// a field whose value changed is rewritten in place, a field now empty is
// removed, a new one is added.
QString Fusionner(const QString& carte, const Outlook::Contact& contact);

}  // namespace VCard
