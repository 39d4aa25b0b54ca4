#pragma once
// What the box of an event shows of it: its colour and the travel icon.

#include <QColor>
#include <QString>

namespace EvenementCadre {
// The colour of a code ("R", "v", "g"...; exact case); grey otherwise.
QColor Couleur(const QString& code);
// Whether the text shows the travel icon.
bool EstDeplacement(const QString& texte);
}  // namespace EvenementCadre
