#pragma once
// Names of the report screens that other folders reach
// (how a screen names another: docs/architecture.md).

#include "core/ContratsEcrans.h"

namespace NomsRapports {

namespace FormReporting {
// Saved reports.
inline constexpr char Nom[] = "FormReporting";
inline constexpr char AfficherRapport[] = "AfficherRapport(QString)";
// Reloads the tree of saved queries (a filter saved elsewhere shows in it).
inline constexpr char InitListeReq[] = "InitListeReq()";
inline constexpr const char* Methodes[] = {AfficherRapport, InitListeReq};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes};
}  // namespace FormReporting

namespace FormStats {
inline constexpr char Nom[] = "FormStats";
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom};
}  // namespace FormStats

namespace FormFiltre {
inline constexpr char Nom[] = "FormFiltre";
// The campaign screen's use of the filter window: "Contacts principaux
// uniquement" ("1" when ticked), the list the filter feeds ("1": the
// campaign recipients), and the validation of a condition.
inline constexpr char Principaux[] = "Principaux";
inline constexpr char QuelleListe[] = "QuelleListe";
inline constexpr char DefinirPrincipaux[] = "DefinirPrincipaux(bool)";
inline constexpr char AppliquerFiltre[] = "AppliquerFiltre(QString)";
// What another screen asks: the list the filter feeds, and whether only the
// main contacts are taken.
inline constexpr char DefinirListe[] = "DefinirListe(QString)";
inline constexpr char ContactsPrincipaux[] = "ContactsPrincipaux()";
inline constexpr const char* Methodes[] = {DefinirPrincipaux, AppliquerFiltre, DefinirListe, ContactsPrincipaux};
inline constexpr const char* Proprietes[] = {Principaux};
inline constexpr const char* Boites[] = {QuelleListe};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .proprietes = Proprietes, .boites = Boites};
}  // namespace FormFiltre

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormReporting::Contrat, FormStats::Contrat, FormFiltre::Contrat};

}  // namespace NomsRapports
