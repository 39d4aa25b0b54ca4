#pragma once
// Names of the import screens that other folders reach
// (how a screen names another: docs/architecture.md).

#include "core/ContratsEcrans.h"

namespace NomsImport {

namespace FormNewWeb {
// The web capture.
inline constexpr char Nom[] = "FormNewWeb";
inline constexpr char AdresseURL[] = "AdresseURL";
inline constexpr char WebBrowser1[] = "WebBrowser1";
inline constexpr const char* Boites[] = {AdresseURL, WebBrowser1};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .boites = Boites};
}  // namespace FormNewWeb

namespace FormAssistImportSoc {
// The company creation assistant.
inline constexpr char Nom[] = "FormAssistImportSoc";
inline constexpr char SourceCV_1[] = "SourceCV_1";
inline constexpr char Frame3[] = "Frame3";
inline constexpr char BoiteNom[] = "Nom";
inline constexpr char Prenom[] = "Prenom";
inline constexpr char Email[] = "Email";
inline constexpr char Categorie[] = "Categorie";
inline constexpr char TexteAction[] = "TexteAction";
inline constexpr const char* Boites[] = {SourceCV_1, Frame3, BoiteNom, Prenom, Email, Categorie, TexteAction};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .boites = Boites};
}  // namespace FormAssistImportSoc

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormNewWeb::Contrat, FormAssistImportSoc::Contrat};

}  // namespace NomsImport
