#pragma once
// Names of the agenda screens that other folders reach
// (how a screen names another: docs/architecture.md).

#include "core/ContratsEcrans.h"

namespace NomsAgenda {

namespace FormListeActions {
// The agenda panel.
inline constexpr char Nom[] = "FormListeActions";
inline constexpr char ActualiserListe[] = "ActualiserListe()";
inline constexpr char DateEnCours[] = "DateEnCours";
inline constexpr const char* Methodes[] = {ActualiserListe};
inline constexpr const char* Proprietes[] = {DateEnCours};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .proprietes = Proprietes};
}  // namespace FormListeActions

namespace FormAction {
// The action editor.
inline constexpr char Nom[] = "FormAction";
inline constexpr char AfficherItem[] = "AfficherItem(int,bool)";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr char Societe[] = "Société";
inline constexpr char TexteAction[] = "TexteAction";
inline constexpr const char* Methodes[] = {AfficherItem};
inline constexpr const char* Boites[] = {NumSoc, Societe, TexteAction};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormAction

namespace FormNewCal {
// The calendar.
inline constexpr char Nom[] = "FormNewCal";
inline constexpr char MajEvt[] = "MajEvt(int)";
inline constexpr char ActualiserCalendrier[] = "ActualiserCalendrier()";
inline constexpr const char* Methodes[] = {MajEvt, ActualiserCalendrier};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes};
}  // namespace FormNewCal

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormListeActions::Contrat, FormAction::Contrat, FormNewCal::Contrat};

}  // namespace NomsAgenda
