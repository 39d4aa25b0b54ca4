#pragma once
// Names of the main window and its neighbours that other folders reach
// (how a screen names another: docs/architecture.md).

#include "core/ContratsEcrans.h"

namespace NomsShell {

namespace Principale {
inline constexpr char Nom[] = "Principale";
inline constexpr char Cacher[] = "hide()";
inline constexpr char AfficherMenu[] = "AfficherMenu()";
inline constexpr char VerifierAlertes[] = "VerifierAlertes()";
inline constexpr char GenererMonitorScreen[] = "GenererMonitorScreen()";
inline constexpr char RafraichirCacheSocietes[] = "RafraichirCacheSocietes()";
// Pops the collective-event menu up at the pointer.
inline constexpr char AfficherMenuEvenementCollectif[] = "AfficherMenuEvenementCollectif()";
// The band's height in pixels.
inline constexpr char HauteurBandeau[] = "HauteurBandeau()";
inline constexpr const char* Methodes[] = {Cacher, AfficherMenu, VerifierAlertes, GenererMonitorScreen, RafraichirCacheSocietes,
                                           AfficherMenuEvenementCollectif, HauteurBandeau};
// The band across the top, whose height the screens that fill the main
// window leave free.
inline constexpr char Toolbar1[] = "Toolbar1";
inline constexpr const char* Boites[] = {Toolbar1};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace Principale

namespace FormBasDePage {
inline constexpr char Nom[] = "FormBasDePage";
inline constexpr char AfficherInfo[] = "AfficherInfo(QString)";
inline constexpr char EcrireLog[] = "EcrireLog(QString)";
// Loads the button pictures once the install folder and the screen ratio are known.
inline constexpr char ChargerImages[] = "ChargerImages()";
// The status line written in the background instance too (AfficherInfo is
// silent there).
inline constexpr char DefinirInfoSysteme[] = "DefinirInfoSysteme(QString)";
// The bar's window takes back the bar's height (the company search asks it).
inline constexpr char RendreHauteur[] = "RendreHauteur()";
// The place on the screen of the bar's window (a QRect in pixels, null while
// it is not shown): the calendar lays itself out above it.
inline constexpr char PlaceFenetre[] = "PlaceFenetre()";
inline constexpr const char* Methodes[] = {AfficherInfo, EcrireLog, ChargerImages, DefinirInfoSysteme, RendreHauteur, PlaceFenetre};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes};
}  // namespace FormBasDePage

namespace Accueil {
// The splash.
inline constexpr char Nom[] = "Accueil";
inline constexpr char DefinirInfo[] = "DefinirInfo(QString)";
inline constexpr char Info[] = "Info";
inline constexpr const char* Methodes[] = {DefinirInfo};
inline constexpr const char* Boites[] = {Info};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace Accueil

namespace FormAccueil {
inline constexpr char Nom[] = "FormAccueil";
// Loads its page anew after the main window gave it a new size.
inline constexpr char RechargerPage[] = "RechargerPage()";
inline constexpr char WebBrowser1[] = "WebBrowser1";
// The frame that holds the guide's browser.
inline constexpr char Frame1[] = "Frame1";
// Shows the guide's frame on that anchor of the guide page.
inline constexpr char MontrerGuide[] = "MontrerGuide(QString)";
inline constexpr const char* Methodes[] = {RechargerPage, MontrerGuide};
inline constexpr const char* Boites[] = {WebBrowser1, Frame1};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormAccueil

namespace FormPopMenu {
// The quick panel.
inline constexpr char Nom[] = "FormPopMenu";
// Opens that page of the panel (1 to 13).
inline constexpr char OuvrirPage[] = "OuvrirPage(int)";
inline constexpr const char* Methodes[] = {OuvrirPage};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes};
}  // namespace FormPopMenu

namespace FormNewPop {
inline constexpr char Nom[] = "FormNewPop";
// The automatic processes' confirmation and alert.
inline constexpr char DemanderConfirmation[] = "DemanderConfirmation(QString)";
inline constexpr char AfficherAlerte[] = "AfficherAlerte(QString)";
inline constexpr const char* Methodes[] = {DemanderConfirmation, AfficherAlerte};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes};
}  // namespace FormNewPop

namespace FormVide {
// The dimming backdrop.
inline constexpr char Nom[] = "FormVide";
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom};
}  // namespace FormVide

namespace FormBlack {
inline constexpr char Nom[] = "FormBlack";
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom};
}  // namespace FormBlack

namespace MenuSysteme {
inline constexpr char Nom[] = "MenuSysteme";
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom};
}  // namespace MenuSysteme

namespace MenuSysteme2 {
inline constexpr char Nom[] = "MenuSysteme2";
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom};
}  // namespace MenuSysteme2

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {Principale::Contrat, FormBasDePage::Contrat, Accueil::Contrat, FormAccueil::Contrat, FormPopMenu::Contrat, FormNewPop::Contrat, FormVide::Contrat, FormBlack::Contrat, MenuSysteme::Contrat, MenuSysteme2::Contrat};

}  // namespace NomsShell
