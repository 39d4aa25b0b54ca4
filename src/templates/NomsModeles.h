#pragma once
// Names of the template screens that other folders reach through the
// registry: the screens, their boxes and properties, their methods.

#include <QString>

namespace NomsModeles {

// The template editor.
inline const QString FormNewModeles = QStringLiteral("FormNewModeles");
// Its box holding the name of the template being edited.
inline const QString Modele = QStringLiteral("Modele");
// Its property: the company the editor works for.
inline const QString NumSoc = QStringLiteral("NumSoc");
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
