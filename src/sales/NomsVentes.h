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
inline constexpr char AfficherCampagne[] = "AfficherCampagne(int)";
// Rebuilds the recipient tree (the filter window working for the screen).
inline constexpr char InitListe[] = "InitListe()";
// The company card adds that contact by hand to the e-mailing campaign shown.
inline constexpr char AjouterContactManuel[] = "AjouterContactManuel(int)";
// The kind word of the campaign in hand.
inline constexpr char TypeCampagne[] = "TypeCampagne";
inline constexpr const char* Methodes[] = {TypeMail, TypePhone, TypeAdr, AfficherCampagne, InitListe,
                                           AjouterContactManuel};
inline constexpr const char* Boites[] = {TypeCampagne};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormMailing

namespace FormFinance {
// The list of financial documents: its refreshes and preview, its document
// tree, its company box and label.
inline constexpr char Nom[] = "FormFinance";
inline constexpr char ChargerListe[] = "ChargerListe()";
inline constexpr char ActualiserElement[] = "ActualiserElement()";
// The deals screen shows a document with it.
inline constexpr char AfficherItem[] = "AfficherItem(qlonglong)";
// No document shown.
inline constexpr char ViderApercu[] = "ViderApercu()";
inline constexpr char ListeFin[] = "ListeFin";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr char RaisonSociale[] = "RaisonSociale";
// Opens the document groups whose caption starts with one of the prefixes
// given, and closes the others.
inline constexpr char DeplierGroupes[] = "DeplierGroupes(QStringList)";
// Answers the company the list shows: a map of NumSoc and RaisonSociale.
inline constexpr char SocieteMontree[] = "SocieteMontree()";
inline constexpr const char* Methodes[] = {ChargerListe, ActualiserElement, AfficherItem, ViderApercu, DeplierGroupes,
                                           SocieteMontree};
inline constexpr const char* Boites[] = {ListeFin, NumSoc, RaisonSociale};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormFinance

namespace FormDetailFinance {
// The editor of one financial document. Writing Num loads the document.
inline constexpr char Nom[] = "FormDetailFinance";
inline constexpr char Num[] = "Num";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr char Soc[] = "Soc";
inline constexpr char TypeDocument[] = "TypeDocument";
inline constexpr char Devise[] = "Devise";
inline constexpr char Remise[] = "Remise";
inline constexpr char Pourcentage[] = "Pourcentage";
inline constexpr char DetailSoc[] = "DetailSoc";
inline constexpr char Utilisateur[] = "Utilisateur";
inline constexpr char DateCreation[] = "DateCreation";
inline constexpr const char* Boites[] = {Num, NumSoc, Soc, TypeDocument, Devise, Remise, Pourcentage, DetailSoc, Utilisateur, DateCreation};
// Loads the document of that number.
inline constexpr char OuvrirDocument[] = "OuvrirDocument(QString)";
// The company the document is for: its number, name and address lines.
inline constexpr char PrendreSociete[] = "PrendreSociete(QString,QString,QString)";
// A new document for a company: (its name, its address lines); the author is
// the user logged in, the date today.
inline constexpr char NouveauDocument[] = "NouveauDocument(QString,QString)";
// A document of that type: (type, company number, company name); the company
// is taken only when its number is above 0.
inline constexpr char PreparerDocument[] = "PreparerDocument(QString,QString,QString)";
// The company's name alone in the box Soc.
inline constexpr char NommerSociete[] = "NommerSociete(QString)";
inline constexpr const char* Methodes[] = {OuvrirDocument, PrendreSociete, NouveauDocument, PreparerDocument, NommerSociete};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormDetailFinance

namespace FormAffaires {
// The deals screen: the company shown and its stage analysis.
inline constexpr char Nom[] = "FormAffaires";
inline constexpr char InitSuiviAffaire[] = "InitSuiviAffaire()";
// The stage strip redrawn from the shared stage text (the stage editor).
inline constexpr char InitEtapes[] = "InitEtapes()";
// Shows the deal of a company.
inline constexpr char AfficherAffaire[] = "AfficherAffaire(qlonglong)";
// Before another database is opened: the deal shown saved, this base's
// list cache deleted.
inline constexpr char Decharger[] = "Decharger()";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr const char* Methodes[] = {InitSuiviAffaire, InitEtapes, AfficherAffaire, Decharger};
inline constexpr const char* Boites[] = {NumSoc};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormAffaires

namespace FormAffaireItems {
// The stage editor, opened modeless by the deals screen.
inline constexpr char Nom[] = "FormAffaireItems";
// The rows reloaded from the shared stage text.
inline constexpr char ChargerEtapes[] = "ChargerEtapes()";
inline constexpr const char* Methodes[] = {ChargerEtapes};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes};
}  // namespace FormAffaireItems

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormMailing::Contrat, FormFinance::Contrat, FormDetailFinance::Contrat,
                                                 FormAffaires::Contrat, FormAffaireItems::Contrat};

}  // namespace NomsVentes
