#pragma once
// Names of the company screens that other folders reach
// (how a screen names another: docs/architecture.md).

#include "core/ContratsEcrans.h"

namespace NomsSocietes {

namespace FormProspect {
// The company screen: tree and card.
inline constexpr char Nom[] = "FormProspect";
inline constexpr char AfficherItem[] = "AfficherItem(int)";
inline constexpr char InitListe[] = "InitListe()";
inline constexpr char InitSuivi[] = "InitSuivi()";
inline constexpr char ViderListeSuivi[] = "ViderListeSuivi()";
inline constexpr char ReafficherContacts[] = "ReafficherContacts()";
// The alert symbols of a company's leaf.
inline constexpr char SupprAlerte[] = "SupprAlerte(int)";
inline constexpr char AjoutAlerte[] = "AjoutAlerte(int)";
// The finance and process panels of the follow-up pane.
inline constexpr char InitFinance[] = "InitFinance()";
inline constexpr char BoutonFinance_Click[] = "BoutonFinance_Click()";
inline constexpr char AfficherCadreFinance[] = "AfficherCadreFinance()";
inline constexpr char Opportunites_Click[] = "Opportunites_Click()";
// Registers the selected contact card to a collective event: (not read,
// event number).
inline constexpr char InscrireCollectif[] = "InscrireCollectif(int,int)";
// The pane switch that shows the card's panes again (links, other fields,
// finance) in place of the process panel.
inline constexpr char BoutonDNL2_Click[] = "BoutonDNL2_Click()";
// Answers the number of nodes of the tree.
inline constexpr char NombreNoeuds[] = "NombreNoeuds()";
// Answers whether, laid out at its present width, the card needs its
// sideways scroll bar (its columns do not fit): the main window then keeps
// the agenda panel off.
inline constexpr char CarteADefiler[] = "CarteADefiler()";
// Hides the screen's frame Image17 (the agenda panel does once it is shown).
inline constexpr char MasquerImage17[] = "MasquerImage17()";
// Makes that contact number the card's chosen contact (the one a document
// or a letter of the company addresses).
inline constexpr char DefinirContact[] = "DefinirContact(int)";
// What the home screen and the icon bar ask of the screen: the focus in the
// search box, whether the tree is empty, the texts of the count and of the
// search, the card as the home screen leaves it, the empty database's frame
// and its hint faded to a grey level.
inline constexpr char FocaliserRecherche[] = "FocaliserRecherche()";
inline constexpr char ListeVide[] = "ListeVide()";
inline constexpr char TexteNbContacts[] = "TexteNbContacts()";
inline constexpr char RechercheSaisie[] = "RechercheSaisie()";
inline constexpr char PreparerAccueil[] = "PreparerAccueil()";
inline constexpr char MontrerBaseVide[] = "MontrerBaseVide()";
inline constexpr char EstomperInfoVide[] = "EstomperInfoVide(int)";
// Answers the categories the screen lists, in order (the import assistant
// offers them).
inline constexpr char Categories[] = "Categories()";
// Empties the search box.
inline constexpr char ViderRecherche[] = "ViderRecherche()";
// Rebuilds the saved-filter menu (the report screen, after saving a report
// on the companies).
inline constexpr char ChargerFiltres[] = "ChargerFiltres()";
// Answers whether the tree is grouped by category.
inline constexpr char TrieeParCategorie[] = "TrieeParCategorie()";
// The tree without the recycle bin (the start-up asks it).
inline constexpr char MasquerCorbeille[] = "MasquerCorbeille()";
inline constexpr char Num[] = "Num";
inline constexpr char AfficherCorbeille[] = "AfficherCorbeille";
// The number of the card summary last shown by a hover (-1: show it again).
inline constexpr char ResumeAffiche[] = "ResumeAffiche";
inline constexpr char RaisonSociale[] = "RaisonSociale";
inline constexpr char NumContact[] = "NumContact";
inline constexpr char NomContact[] = "NomContact";
inline constexpr char Email[] = "Email";
inline constexpr char Recherche[] = "Recherche";
// The blue frame of the process panel, which can be hidden.
inline constexpr char CadreBleu1[] = "CadreBleu1";
inline constexpr const char* Methodes[] = {AfficherItem,         InitListe,           InitSuivi,    ViderListeSuivi,
                                           ReafficherContacts,   SupprAlerte,         AjoutAlerte,  NombreNoeuds,
                                           InitFinance,          BoutonFinance_Click, AfficherCadreFinance,
                                           Opportunites_Click,   InscrireCollectif,   BoutonDNL2_Click,
                                           MasquerImage17,       DefinirContact,      Categories,
                                           ViderRecherche,       FocaliserRecherche,  ListeVide,
                                           TexteNbContacts,      RechercheSaisie,     PreparerAccueil,
                                           MontrerBaseVide,      EstomperInfoVide,    MasquerCorbeille,
                                           TrieeParCategorie,    ChargerFiltres,      CarteADefiler};
// What the home screen looks at and shows as it goes: the tree (empty or
// not), the count of contacts, the frame of the other fields, and the frame
// and hint of an empty database.
inline constexpr char Liste[] = "Liste";
inline constexpr char NbContacts[] = "NbContacts";
inline constexpr char CadreAutres[] = "CadreAutres";
inline constexpr char FrameBaseVide[] = "FrameBaseVide";
inline constexpr char InfoVide[] = "InfoVide";
inline constexpr const char* Proprietes[] = {Num, AfficherCorbeille, ResumeAffiche};
// The filter screen's use: the grouping box (its reset writes the
// category's caption "Catégorie"), and the captions of the custom fields, LabelFree0 to LabelFree5.
inline constexpr char TriePar[] = "TriePar";
inline constexpr char LabelFree0[] = "LabelFree0";
inline constexpr const char* Boites[] = {Num, RaisonSociale, NumContact, NomContact, Email, Recherche, CadreBleu1,
                                         Liste, NbContacts, CadreAutres, FrameBaseVide, InfoVide, TriePar, LabelFree0};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .proprietes = Proprietes, .boites = Boites};
}  // namespace FormProspect

namespace FormContact {
// The contact card: Num, the number of the contact shown.
inline constexpr char Nom[] = "FormContact";
inline constexpr char Num[] = "Num";
inline constexpr const char* Boites[] = {Num};
// Shows a contact of a company (numbers as texts).
inline constexpr char AfficherContact[] = "AfficherContact(QString,QString)";
inline constexpr const char* Methodes[] = {AfficherContact};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormContact

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormProspect::Contrat, FormContact::Contrat};

}  // namespace NomsSocietes
