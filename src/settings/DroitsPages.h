#pragma once
// Which pages of the settings dialog the current user may open: one table,
// asked by the page labels (grey when refused), by a click on a label and by
// AfficherParam alike.

#include "core/Droits.h"

#include <optional>

namespace DroitsPages {

inline constexpr int NombrePages = 22;

// The right a page needs; none for a page open to everyone (the user's own
// mail account, page 4, and the database page 8, whose switch checks the
// administration right itself).
std::optional<Droit> DroitRequis(int page);

enum class Acces {
  Ouverte,
  // Refused without a word (a grey label).
  Grisee,
  // Refused with "Vous n'avez pas accès à cette fontionnalité".
  Refusee,
  // The mail analysis switched off by NoEmails.txt in the install folder:
  // "Fonction désactivée".
  Desactivee,
};

// Whether the page's label shows grey for the current user.
bool LibelleGrise(int page);
// The answer to a click on the page's label.
Acces AccesParLibelle(int page);
// The answer to AfficherParam: the pages 12 and 16 say why they stay shut.
Acces AccesParAppel(int page);

inline const QString kPasAcces = QStringLiteral("Vous n'avez pas accès à cette fontionnalité");
inline const QString kDesactivee = QStringLiteral("Fonction désactivée");

}  // namespace DroitsPages
