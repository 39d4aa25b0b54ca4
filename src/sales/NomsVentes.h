#pragma once
// Names of the sales screens that other folders reach
// (how a screen names another: docs/architecture.md).

#include "core/ContratsEcrans.h"

namespace NomsVentes {

namespace FormMailing {
// Campaigns: each method prepares a campaign of its kind.
inline constexpr char Nom[] = "FormMailing";
inline constexpr char TypeMail[] = "TypeMail()";
inline constexpr char TypePhone[] = "TypePhone()";
inline constexpr char TypeAdr[] = "TypeAdr()";
inline constexpr const char* Methodes[] = {TypeMail, TypePhone, TypeAdr};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes};
}  // namespace FormMailing

namespace FormFinance {
// Financial documents.
inline constexpr char Nom[] = "FormFinance";
inline constexpr char ListeFin[] = "ListeFin";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr char RaisonSociale[] = "RaisonSociale";
inline constexpr const char* Boites[] = {ListeFin, NumSoc, RaisonSociale};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .boites = Boites};
}  // namespace FormFinance

namespace FormDetailFinance {
// The editor of a financial document.
inline constexpr char Nom[] = "FormDetailFinance";
inline constexpr char TypeDocument[] = "TypeDocument";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr char Soc[] = "Soc";
inline constexpr const char* Boites[] = {TypeDocument, NumSoc, Soc};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .boites = Boites};
}  // namespace FormDetailFinance

namespace FormAffaires {
inline constexpr char Nom[] = "FormAffaires";
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom};
}  // namespace FormAffaires

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormMailing::Contrat, FormFinance::Contrat, FormDetailFinance::Contrat, FormAffaires::Contrat};

}  // namespace NomsVentes
