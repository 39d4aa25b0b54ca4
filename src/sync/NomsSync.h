#pragma once
// Names of the synchronisation screens that other folders reach
// (how a screen names another: docs/architecture.md).

#include "core/ContratsEcrans.h"

namespace NomsSync {

namespace FormSynchronisation {
// The merge of another copy of the database into this one (or the other
// way, or both); the settings dialog's local synchronisation opens it.
inline constexpr char Nom[] = "FormSynchronisation";
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom};
}  // namespace FormSynchronisation

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormSynchronisation::Contrat};

}  // namespace NomsSync
