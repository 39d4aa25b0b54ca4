#pragma once
// The company and contact creation assistant. Until it is built it holds
// what other screens set: its source options SourceCV_0 to SourceCV_7 (the
// second, "Saisie manuelle simplifiée"), the frames Frame1 to Frame3, the
// boxes Nom, Prenom, Email, Categorie and the analysed text TexteAction, the
// boxes of the manual panel (RaisonSociale ... Fonction, NumSoc), and the
// paste box Receptacle with its labels Info and Resultat.

#include <QWidget>

// Centred on the main window and shown, as the assistant opens.
QWidget* NouvelAssistantCreation();
