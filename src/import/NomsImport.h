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
// The link lists of the card's company and contact, their captions, and the
// identities found in the pages.
inline constexpr char ListeLiens[] = "ListeLiens";
inline constexpr char ListeLiens2[] = "ListeLiens2";
inline constexpr char RaisonSociale[] = "RaisonSociale";
inline constexpr char NomContact[] = "NomContact";
inline constexpr char List3[] = "List3";
inline constexpr const char* Boites[] = {AdresseURL, WebBrowser1, ListeLiens, ListeLiens2, RaisonSociale, NomContact, List3};
// Sends the browser to an address with an extra request header.
inline constexpr char Naviguer[] = "Naviguer(QString,QString)";
// Writes the address in the box AdresseURL and sends the browser there.
inline constexpr char OuvrirAdresse[] = "OuvrirAdresse(QString)";
inline constexpr const char* Methodes[] = {Naviguer, OuvrirAdresse};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormNewWeb

namespace FormAssistImportSoc {
// The quick creation assistant: its sources SourceCV_0..SourceCV_7, its
// panels Frame1..Frame3, the boxes Nom, Prenom, Email, Categorie, NumSoc,
// the analysed text TexteAction; for the pasted list of addresses the paste
// box Receptacle and the labels Info and Resultat.
inline constexpr char Nom[] = "FormAssistImportSoc";
inline constexpr char SourceCV_1[] = "SourceCV_1";
inline constexpr char Frame3[] = "Frame3";
// The mail received in Outlook: the inbox selects the source and shows its panel.
inline constexpr char SourceCV_2[] = "SourceCV_2";
inline constexpr char Frame5[] = "Frame5";
inline constexpr char BoiteNom[] = "Nom";
inline constexpr char Prenom[] = "Prenom";
inline constexpr char Email[] = "Email";
inline constexpr char Categorie[] = "Categorie";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr char TexteAction[] = "TexteAction";
inline constexpr char Receptacle[] = "Receptacle";
inline constexpr char Info[] = "Info";
inline constexpr char Resultat[] = "Resultat";
// The Outlook contacts panel: the folder box the Outlook import reads.
inline constexpr char DossierContacts[] = "DossierContacts";
inline constexpr const char* Boites[] = {SourceCV_1, Frame3,      SourceCV_2, Frame5, BoiteNom, Prenom,   Email,
                                         Categorie,  NumSoc,      TexteAction, Receptacle, Info, Resultat, DossierContacts};
// Opens on the simplified manual entry with the company's name filled in.
inline constexpr char SaisieSimplifiee[] = "SaisieSimplifiee(QString)";
// Opens on the mail received in Outlook, its panel shown.
inline constexpr char SourceMailsOutlook[] = "SourceMailsOutlook()";
// Ticks a source (none when negative) and moves a panel to a left position
// in twips: (source, panel number, left).
inline constexpr char PreparerSource[] = "PreparerSource(int,int,int)";
// The manual entry ready for a new company: its source and panel, the
// contact's boxes empty, the category "CREATION MANUELLE".
inline constexpr char PreparerSaisieManuelle[] = "PreparerSaisieManuelle()";
// The text to analyse in TexteAction.
inline constexpr char PrendreTexte[] = "PrendreTexte(QString)";
// The progress of the Outlook contacts import, in its panel's bar.
inline constexpr char ProgressionContacts[] = "ProgressionContacts(int)";
inline constexpr const char* Methodes[] = {SaisieSimplifiee, SourceMailsOutlook, PreparerSource, PreparerSaisieManuelle,
                                           PrendreTexte, ProgressionContacts};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormAssistImportSoc

namespace FormRepriseCSV {
// The import of a CSV, text or Excel file: the file box Fic, its analysis and
// its integration; the boxes the analysis fills.
inline constexpr char Nom[] = "FormRepriseCSV";
inline constexpr char Fic[] = "Fic";
inline constexpr char SepCols[] = "SepCols";
inline constexpr char NbCols[] = "NbCols";
inline constexpr char EnteteCols[] = "EnteteCols";
inline constexpr char Previsu[] = "Previsu";
inline constexpr char ListeChamps[] = "ListeChamps";
inline constexpr char Mappage[] = "Mappage";
inline constexpr char Categorie[] = "Categorie";
inline constexpr char CategorieTrouvee[] = "CategorieTrouvee";
inline constexpr const char* Boites[] = {Fic,         SepCols, NbCols,    EnteteCols,      Previsu,
                                         ListeChamps, Mappage, Categorie, CategorieTrouvee};
inline constexpr char AnalyseFichierCSV[] = "AnalyseFichierCSV()";
inline constexpr char Integrer_Click[] = "Integrer_Click()";
inline constexpr const char* Methodes[] = {AnalyseFichierCSV, Integrer_Click};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormRepriseCSV

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormNewWeb::Contrat, FormAssistImportSoc::Contrat,
                                                 FormRepriseCSV::Contrat};

}  // namespace NomsImport
