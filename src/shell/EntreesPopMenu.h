#pragma once
// The function entries of pages 1 to 7 of the quick panel: each opens a
// screen in a given state, applies a canned company filter, prints the
// day's or the week's actions or opens a page of the settings dialog.

#include <QString>

class QWidget;

namespace EntreesPopMenu {

// Runs entry `index` (0 to 28); the indexes without an entry do nothing.
void Executer(int index);
// The creation assistant brought forward for a manual entry.
QWidget* PreparerSaisieManuelle();
// The creation assistant on a manual entry of that pasted text.
void SaisirSociete(const QString& texte);

}  // namespace EntreesPopMenu
