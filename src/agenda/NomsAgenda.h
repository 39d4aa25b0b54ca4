#pragma once
// Names of the agenda screens that other folders reach
// (how a screen names another: docs/architecture.md). Control arrays are
// children named after the array with the element number appended ("Jour0"
// ... "Jour41").

#include "core/ContratsEcrans.h"

#include <QString>

namespace NomsAgenda {

inline QString Element(const QString& tableau, int index) { return tableau + QString::number(index); }

namespace FormListeActions {
// The agenda panel, and its month grid which the editor's picker copies when
// both show the same month: the caption label MoisCal1 and the 42 day labels
// Jour0..Jour41, whose colours are the properties below (QColor) and whose
// boldness is their font's.
inline constexpr char Nom[] = "FormListeActions";
inline constexpr char ActualiserListe[] = "ActualiserListe()";
inline constexpr char ActualiserTout[] = "ActualiserTout()";
inline constexpr char ActualiserJour[] = "ActualiserJour(QDate)";
inline constexpr char ActualiserTaches2030[] = "ActualiserTaches2030()";
inline constexpr char DateEnCours[] = "DateEnCours";
inline constexpr char MoisCal1[] = "MoisCal1";
inline constexpr char Jour[] = "Jour";
inline constexpr char CouleurTexte[] = "CouleurTexte";
inline constexpr char CouleurFond[] = "CouleurFond";
inline constexpr const char* Methodes[] = {ActualiserListe, ActualiserTout, ActualiserJour, ActualiserTaches2030};
inline constexpr const char* Proprietes[] = {DateEnCours};
inline constexpr const char* Boites[] = {MoisCal1};
inline constexpr const char* Tableaux[] = {Jour};
inline constexpr const char* ProprietesTableaux[] = {CouleurTexte, CouleurFond};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom,
                                           .methodes = Methodes,
                                           .proprietes = Proprietes,
                                           .boites = Boites,
                                           .tableaux = Tableaux,
                                           .proprietesTableaux = ProprietesTableaux};
}  // namespace FormListeActions

namespace FormAction {
// The action editor. Openers of an existing action call AfficherItem with the
// event number (and a second number that is not read); openers of a new
// action call PreparerNouvelle with those three values. While it is loaded the
// readers of free text take its date box JourJ and its assignee Utilisateur.
inline constexpr char Nom[] = "FormAction";
inline constexpr char AfficherItem[] = "AfficherItem(int,int)";
inline constexpr char Num[] = "Num";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr char Societe[] = "Société";
inline constexpr char TexteAction[] = "TexteAction";
inline constexpr char JourJ[] = "JourJ";
inline constexpr char Heure[] = "Heure";
inline constexpr char Utilisateur[] = "Utilisateur";
inline constexpr char TypedAction[] = "TypedAction";
// A new action: (company number as the editor keeps it, company name, text).
inline constexpr char PreparerNouvelle[] = "PreparerNouvelle(QString,QString,QString)";
// The user the action is assigned to.
inline constexpr char DefinirUtilisateur[] = "DefinirUtilisateur(QString)";
// The company a reading of the text found: (its number, 0 or -1 for none;
// its name, written only for a company found).
inline constexpr char DefinirSociete[] = "DefinirSociete(QString,QString)";
inline constexpr const char* Methodes[] = {AfficherItem, PreparerNouvelle, DefinirUtilisateur, DefinirSociete};
inline constexpr const char* Boites[] = {Num, NumSoc, Societe, TexteAction, JourJ, Heure, Utilisateur, TypedAction};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormAction

namespace FormNewCal {
// The calendar screen. Writing a date into DateConsult moves it to that date;
// ChargerCalendrier draws the week or month view unless that week is the one
// drawn last, ActualiserCalendrier draws it in any case, MajEvt after one
// event changed.
inline constexpr char Nom[] = "FormNewCal";
inline constexpr char MajEvt[] = "MajEvt(int)";
inline constexpr char ChargerCalendrier[] = "ChargerCalendrier()";
inline constexpr char ChargerPlanning[] = "ChargerPlanning()";
inline constexpr char ActualiserCalendrier[] = "ActualiserCalendrier()";
inline constexpr char DateConsult[] = "DateConsult";
inline constexpr const char* Methodes[] = {MajEvt, ChargerCalendrier, ChargerPlanning, ActualiserCalendrier};
inline constexpr const char* Boites[] = {DateConsult};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormNewCal

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormListeActions::Contrat, FormAction::Contrat, FormNewCal::Contrat};

}  // namespace NomsAgenda
