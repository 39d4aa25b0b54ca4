/*
 * Paints a tool bar's background through its own style sheet, replacing any sheet that widget had;
 * without a target nothing changes.
 */
#include "templates/ToolBarCustom.h"

#include <QToolBar>

namespace ToolBarCustom {

void PeindreFondToolbar(QWidget* barre, const QColor& couleur, int genre) {
  if (!barre) return;
  QWidget* cible = nullptr;
  if (genre == 1) cible = barre;
  else if (genre == 2) cible = barre->findChild<QToolBar*>();
  if (!cible) return;
  cible->setStyleSheet(QStringLiteral("QToolBar { background: %1; border: 0; }").arg(couleur.name()));
}

}  // namespace ToolBarCustom
