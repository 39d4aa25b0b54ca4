#pragma once
// The background of the menu bar of the word-processor screens.

#include <QColor>

class QWidget;

namespace ToolBarCustom {

// Kind 1: the tool bar itself gets a plain background of the colour; kind 2:
// its first child tool bar does; any other kind changes nothing. Only that
// one widget is painted (a style sheet of its own), never its whole class.
void PeindreFondToolbar(QWidget* barre, const QColor& couleur, int genre);

}  // namespace ToolBarCustom
