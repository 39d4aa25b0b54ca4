#pragma once
// Names of the template screens that other folders reach through the
// registry: the screens, their boxes and properties, their methods.

#include <QString>

namespace NomsModeles {

// The template editor.
inline const QString FormNewModeles = QStringLiteral("FormNewModeles");
// Its box holding the name of the template being edited.
inline const QString Modele = QStringLiteral("Modele");
// Its hidden boxes that some openers fill: company and contact ("-1").
inline const QString NumSoc = QStringLiteral("NumSoc");
inline const QString NumContact = QStringLiteral("NumContact");
// Its property that the icon bar sets to the company card's company.
inline const QString NumSocCourant = QStringLiteral("NumSocCourant");
// Slots SelectModele(QString nom), Evidence(QString groupe), Nouveau_Click(),
// ComposerModele().
inline constexpr const char* SelectModele = "SelectModele";
inline constexpr const char* Evidence = "Evidence";
inline constexpr const char* NouveauModele = "Nouveau_Click";
inline constexpr const char* ComposerModele = "ComposerModele";
// Its list of merge variables shown to the author.
inline const QString ListeVariables = QStringLiteral("ListeVariables");
// Its hidden full catalogue, which the search works on.
inline const QString SaveListVar = QStringLiteral("SaveListVar");

// The document generator and what a caller sets before it renders.
inline const QString FormGenerDoc = QStringLiteral("FormGenerDoc");
inline const QString GenerNumSoc = QStringLiteral("NumSoc");
inline const QString GenerNumContact = QStringLiteral("NumContact");
inline const QString GenerNomContact = QStringLiteral("NomContact");
inline const QString GenerNomModeleChoisi = QStringLiteral("NomModeleChoisi");
// Slot RendreModele(bool apercu).
inline constexpr const char* RendreModele = "RendreModele";

}  // namespace NomsModeles
