#pragma once

#include <QString>

// Heights and tops in twips. Texts of more than four lines (counted on the
// untranslated text, at CR LF) grow the box by 350 twips a line. A text whose
// long lines wrap into more than that grows the box further, to show it
// whole (up to the screen's height, then it scrolls).
struct DispositionMsgBox {
  int hauteurBoite = 1710;
  int hauteurMessage = 930;
  int hautLigne = 1230;
  int hautBoutons = 1290;
  // The text box that holds the focus for Enter stays below the visible area.
  int hautText1 = 2064;

  static DispositionMsgBox PourTexte(const QString& texte);
};
