#pragma once
// Names of the template screens that other folders reach through the
// registry (how a screen names another: docs/architecture.md).

#include "core/ContratsEcrans.h"

namespace NomsModeles {

namespace FormNewModeles {
// The template editor. The icon bar writes the company card's company into
// NumSocCourant; openers fill the hidden boxes NumSoc and NumContact ("-1" at
// load); the merges read the name of the template being edited in Modele.
inline constexpr char Nom[] = "FormNewModeles";
inline constexpr char SelectModele[] = "SelectModele(QString)";
inline constexpr char Evidence[] = "Evidence(QString)";
inline constexpr char Nouveau_Click[] = "Nouveau_Click()";
inline constexpr char ComposerModele[] = "ComposerModele()";
inline constexpr char NumSocCourant[] = "NumSocCourant";
inline constexpr char Modele[] = "Modele";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr char NumContact[] = "NumContact";
// The merge variables shown to the author, and the hidden full catalogue
// that the search works on.
inline constexpr char ListeVariables[] = "ListeVariables";
inline constexpr char SaveListVar[] = "SaveListVar";
inline constexpr const char* Methodes[] = {SelectModele, Evidence, Nouveau_Click, ComposerModele};
inline constexpr const char* Proprietes[] = {NumSocCourant};
inline constexpr const char* Boites[] = {Modele, NumSoc, NumContact, ListeVariables, SaveListVar};
inline constexpr Fenetres::Contrat Contrat{Nom, Methodes, Proprietes, Boites};
}  // namespace FormNewModeles

namespace FormGenerDoc {
// The document generator: a caller sets the company, the contact and the
// chosen template, then asks it to render (true: a preview).
inline constexpr char Nom[] = "FormGenerDoc";
inline constexpr char RendreModele[] = "RendreModele(bool)";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr char NumContact[] = "NumContact";
inline constexpr char NomContact[] = "NomContact";
inline constexpr char NomModeleChoisi[] = "NomModeleChoisi";
inline constexpr const char* Methodes[] = {RendreModele};
inline constexpr const char* Proprietes[] = {NumSoc, NumContact, NomContact, NomModeleChoisi};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .proprietes = Proprietes};
}  // namespace FormGenerDoc

// Every screen of the folder, walked by tests/shell/TestNomsEcrans.cpp.
inline constexpr Fenetres::Contrat Contrats[] = {FormNewModeles::Contrat, FormGenerDoc::Contrat};

}  // namespace NomsModeles
