#pragma once
// The formatting bar of the composer without a window: the script each
// member runs in the message view's page, and the colour of the colour
// command.

#include <QString>
#include <optional>

namespace MiseEnFormeComposeur {

// The members of the bar that are commands of their own rather than scripts.
inline constexpr int PieceJointe = 0;
inline constexpr int Orthographe = 1;
inline constexpr int Couleur = 2;
inline constexpr int ModifierModele = 13;
// Every member on the bar, in its order.
inline constexpr int Membres[] = {0, 1, 2, 4, 5, 6, 7, 9, 10, 12, 13, 15, 16, 31};

// The script of a member that runs one; nothing for the others.
std::optional<QString> Script(int index);
// The tool tip of a member; empty when it has none.
QString Bulle(int index);
// A colour value (red in the lowest byte, then green, then blue) as the six
// digits red, green, blue: its six upper-case hexadecimal digits, padded,
// with the first and last pairs swapped.
QString CouleurHexa(int valeur);
// The script of the colour command; nothing for black or a cancel (0 or less).
std::optional<QString> ScriptCouleur(int valeur);
// The copy command of the message view.
inline const QString ScriptCopier = QStringLiteral("editor.document.execCommand('copy');");

}  // namespace MiseEnFormeComposeur
