#pragma once
// Names of the settings screens that other folders reach
// (how a screen names another: docs/architecture.md).

#include "core/ContratsEcrans.h"

namespace NomsParametres {

namespace FormParametres {
// The settings dialog.
inline constexpr char Nom[] = "FormParametres";
inline constexpr char AfficherParam[] = "AfficherParam(int)";
inline constexpr char MonEmail[] = "MonEmail";
inline constexpr const char* Methodes[] = {AfficherParam};
inline constexpr const char* Boites[] = {MonEmail};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormParametres

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormParametres::Contrat};

}  // namespace NomsParametres
