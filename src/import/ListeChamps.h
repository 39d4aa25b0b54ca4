#pragma once
// The target fields the import screen offers for mapping, read from the
// database's own table definitions.

#include "core/Base.h"

#include <QStringList>
#include <array>

namespace Reprise {

// The columns of Societes from the first to the third-last but Num, with
// Free1 to Free6 shown as "Free1 (<label>)"; the columns of Contacts but Num
// and NumSoc, Telephone shown as "Ligne directe" and Email as "Email
// contact"; then "CP VILLE", "DateEvenement", "Detail" and an empty item.
// libelles are the labels of the custom fields (LibelleFree0 to LibelleFree5).
QStringList ListeChamps(Base& base, const std::array<QString, 6>& libelles);

// The labels of the custom fields from the shared settings.
std::array<QString, 6> LibellesPersonnalises();

}  // namespace Reprise
