#pragma once
// Names of the template screens that other folders reach through the
// registry (how a screen names another: docs/architecture.md).

#include "core/ContratsEcrans.h"

namespace NomsModeles {

namespace FormNewModeles {
// The template editor. The icon bar gives it the company card's company
// (DefinirSocieteCourante, kept in NumSocCourant); openers fill the hidden boxes NumSoc and NumContact ("-1" at
// load); the merges read the name of the template being edited in Modele.
inline constexpr char Nom[] = "FormNewModeles";
inline constexpr char SelectModele[] = "SelectModele(QString)";
inline constexpr char Evidence[] = "Evidence(QString)";
inline constexpr char Nouveau_Click[] = "Nouveau_Click()";
inline constexpr char ComposerModele[] = "ComposerModele()";
// The template's name in Modele, then the template of that name selected
// when there is one (a name not yet used starts a new template).
inline constexpr char NommerModele[] = "NommerModele(QString)";
inline constexpr char NumSocCourant[] = "NumSocCourant";
inline constexpr char Modele[] = "Modele";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr char NumContact[] = "NumContact";
// The merge variables shown to the author, and the hidden full catalogue
// that the search works on.
inline constexpr char ListeVariables[] = "ListeVariables";
inline constexpr char SaveListVar[] = "SaveListVar";
// The company card's company, when the icon bar opens the editor.
inline constexpr char DefinirSocieteCourante[] = "DefinirSocieteCourante(QString)";
inline constexpr const char* Methodes[] = {SelectModele, Evidence, Nouveau_Click, ComposerModele, NommerModele,
                                           DefinirSocieteCourante};
inline constexpr const char* Proprietes[] = {NumSocCourant};
inline constexpr const char* Boites[] = {Modele, NumSoc, NumContact, ListeVariables, SaveListVar};
inline constexpr Fenetres::Contrat Contrat{Nom, Methodes, Proprietes, Boites};
}  // namespace FormNewModeles

namespace FormGenerDoc {
// The document generator. An opener gives the generation state (the
// company, the contact and its name, the template, the financial document,
// the suffix of the file name) through PreparerGeneration and, for a chosen
// template, asks for the rendering (true keeps an HTML template an HTML
// document). Values an opener does not give take their defaults: each opening
// starts anew.
inline constexpr char Nom[] = "FormGenerDoc";
inline constexpr char RendreModele[] = "RendreModele(bool)";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr char NumContact[] = "NumContact";
inline constexpr char NomContact[] = "NomContact";
inline constexpr char NomModeleChoisi[] = "NomModeleChoisi";
inline constexpr char NumFinance[] = "NumFinance";
inline constexpr char SuffixeNomFichier[] = "SuffixeNomFichier";
inline constexpr char TypeDocGenere[] = "TypeDocGenere";
inline constexpr char txtNomFichier[] = "txtNomFichier";
inline constexpr char ListeModelesGen[] = "ListeModelesGen";
// The template chosen from a list: (company, contact, template name).
inline constexpr char ChoisirModele[] = "ChoisirModele(int,int,QString)";
// The generation state in one call: a map from the names of the properties
// below to their values.
inline constexpr char PreparerGeneration[] = "PreparerGeneration(QVariantMap)";
inline constexpr const char* Methodes[] = {RendreModele, ChoisirModele, PreparerGeneration};
inline constexpr const char* Proprietes[] = {NumSoc, NumContact, NomContact, NomModeleChoisi, NumFinance,
                                             SuffixeNomFichier, TypeDocGenere};
inline constexpr const char* Boites[] = {txtNomFichier, ListeModelesGen};
inline constexpr Fenetres::Contrat Contrat{Nom, Methodes, Proprietes, Boites};
}  // namespace FormGenerDoc

namespace frmPrintPreview {
// The print preview of a word-processor document: ShowPreview takes the
// document (a DocumentTx) and the title the print is journaled under; a
// caller that knows the document's company writes it into NumSoc after.
inline constexpr char Nom[] = "frmPrintPreview";
inline constexpr char ShowPreview[] = "ShowPreview(QObject*,QString)";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr const char* Methodes[] = {ShowPreview};
inline constexpr const char* Proprietes[] = {NumSoc};
inline constexpr Fenetres::Contrat Contrat{Nom, Methodes, Proprietes};
}  // namespace frmPrintPreview

// Every screen of the folder, walked by tests/shell/TestNomsEcrans.cpp.
inline constexpr Fenetres::Contrat Contrats[] = {FormNewModeles::Contrat, FormGenerDoc::Contrat,
                                                 frmPrintPreview::Contrat};

}  // namespace NomsModeles
