#pragma once
// The import of an Outlook contacts folder into companies and contacts
// (ImporterOutlook of ModOutlook.h runs it on the assistant's folder box and
// the shared connection).

#include "platform/outlook/PasserelleOutlook.h"

#include <QList>
#include <functional>

class Base;

namespace ImportContactsOutlook {

// The company an item belongs to: its company name normalised (a name of
// fewer than 3 characters taken from its address's domain, less its last 3
// characters), cut to 50 characters; else "Particulier " + its full name;
// empty for an item without full name (a distribution list): skipped.
QString CleSociete(const Outlook::Contact& element);

// Every item in order (progress: the item counter × 100 / the count), then
// the clean-up of weak duplicates.
void Importer(Base& base, const QList<Outlook::Contact>& elements, const std::function<void(int)>& progression);

// Over the whole table: of each address held by more than one contact, the
// rows without function nor telephone whose first name has fewer than 3
// characters are deleted.
void NettoyerDoublonsEmail(Base& base);

}  // namespace ImportContactsOutlook
