/*
 * Decides whether a settings page opens, stays shut silently or is refused with a reason.
 * DroitRequis holds the table; LibelleGrise and both access functions draw on it, the latter
 * through one ordered series of tests.
 */
#include "settings/DroitsPages.h"

#include "core/Principale.h"

#include <QFileInfo>

namespace DroitsPages {

std::optional<Droit> DroitRequis(int page) {
  switch (page) {
    case 0:
    case 3:
    case 5:
    case 7:
    case 14:
    case 15:
    case 16:
    case 19:
    case 20:
    case 21:
      return Droit::Administration;
    case 13:
      return Droit::Calendrier;
    case 12:
      return Droit::ConsultationAutrui;
    default:
      return std::nullopt;
  }
}

bool LibelleGrise(int page) {
  // Page 12's label is hidden: its refusal is said, never shown in grey.
  if (page == 12) return false;
  const std::optional<Droit> droit = DroitRequis(page);
  return droit && !Habilitation(*droit);
}

namespace {

bool EmailsDesactives() {
  return !Principale::CheminInitial.isEmpty() &&
         QFileInfo::exists(Principale::CheminInitial + QStringLiteral("/NoEmails.txt"));
}

// The order matters: without administration right, page 16 answers Refusee to a call, but a label
// click falls through to Grisee. Page 12 is never grey, so without its own test it would open.
Acces Acces_(int page, bool parAppel) {
  if (page < 0 || page >= NombrePages) return Acces::Grisee;
  if (page == 12 && !Habilitation(Droit::ConsultationAutrui)) return Acces::Refusee;
  if (page == 16 && parAppel && !Habilitation(Droit::Administration)) return Acces::Refusee;
  if (LibelleGrise(page)) return Acces::Grisee;
  if (page == 10 && EmailsDesactives()) return Acces::Desactivee;
  return Acces::Ouverte;
}

}  // namespace

Acces AccesParLibelle(int page) { return Acces_(page, false); }
Acces AccesParAppel(int page) { return Acces_(page, true); }

}  // namespace DroitsPages
