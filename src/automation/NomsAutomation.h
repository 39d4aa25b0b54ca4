#pragma once
// Names of the automation screens that other folders reach
// (how a screen names another: docs/architecture.md).

#include "core/ContratsEcrans.h"

namespace NomsAutomation {

namespace FormProcessus {
// The editor of the automatic processes.
inline constexpr char Nom[] = "FormProcessus";
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom};
}  // namespace FormProcessus

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormProcessus::Contrat};

}  // namespace NomsAutomation
