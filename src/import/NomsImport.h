#pragma once
// What the screens of the import folder offer other folders through the
// registry: screen names and the boxes other screens fill.

#include <QString>

namespace NomsImport {

// The quick creation assistant: its sources SourceCV_0..SourceCV_7, its
// panels Frame1..Frame3, the boxes Nom, Prenom, Email, Categorie, the
// analysed text TexteAction; for the pasted list of addresses the paste box
// Receptacle and the labels Info and Resultat.
inline const QString FormAssistImportSoc = QStringLiteral("FormAssistImportSoc");
inline const QString AssistReceptacle = QStringLiteral("Receptacle");
inline const QString AssistCategorie = QStringLiteral("Categorie");
inline const QString AssistEmail = QStringLiteral("Email");
inline const QString AssistNumSoc = QStringLiteral("NumSoc");
inline const QString AssistInfo = QStringLiteral("Info");
inline const QString AssistResultat = QStringLiteral("Resultat");

}  // namespace NomsImport
