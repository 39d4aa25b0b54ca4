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

namespace FormCompacter {
// The compaction dialog; while it is loaded the main window's timer skips
// its work.
inline constexpr char Nom[] = "FormCompacter";
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom};
}  // namespace FormCompacter

// The maintenance entries the settings dialog links to (LancerMaintenance,
// SupprimerDoublons(true) of automation/ModMaintenance.h), with the question
// each asks first; OK runs it, and the duplicate removal's text is shown in
// a box with the OK button alone.
namespace Maintenance {
inline constexpr char16_t LienOperations[] = u"Opérations de maintenance";
inline constexpr char16_t QuestionOperations[] =
    u"Confirmez-vous le lancement des opérations de maintenance ? ceci peut prendre un certain temps";
inline constexpr char16_t LienDoublons[] = u"Dédoublonner les évènements";
inline constexpr char16_t QuestionDoublons[] =
    u"Cette opération supprime tous les évènements présents en double dans le suivi des sociétés. Confirmez-vous son "
    u"lancement ?";
}  // namespace Maintenance

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormProcessus::Contrat, FormCompacter::Contrat};

}  // namespace NomsAutomation
