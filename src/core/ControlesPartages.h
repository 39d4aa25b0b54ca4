#pragma once
// The shell's user controls for the screens of the folders below it (the
// calendar's event boxes): the shell installs a maker per control when it
// registers its screens. Until then a screen asks in vain and uses a plain
// widget of its own.

#include <QString>
#include <functional>

class QWidget;

namespace ControlesPartages {

using Fabrique = std::function<QWidget*(QWidget* parent)>;

inline constexpr char CadreEvt[] = "CadreEvt";

void Definir(const QString& controle, Fabrique fabrique);
// A new control of that name in parent; nullptr when none is installed.
QWidget* Creer(const QString& controle, QWidget* parent);

}  // namespace ControlesPartages
