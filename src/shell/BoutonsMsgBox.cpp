/*
 * Turns a message style into the captions and visibility of three buttons: the error offset comes
 * off first, then the rest selects the row.
 */
#include "shell/BoutonsMsgBox.h"

bool BoutonsMsgBox::EstErreur(int style) { return style >= kErreur && style < 2 * kErreur; }

// Style 20 gives 4, an error box asking Oui or Non; 32 and above are no errors, stay as they are
// and meet the default.
int BoutonsMsgBox::StyleDesBoutons(int style) { return EstErreur(style) ? style - kErreur : style; }

BoutonsMsgBox BoutonsMsgBox::DuStyle(int style) {
  const Bouton cache{false, QString()};
  BoutonsMsgBox b;
  switch (StyleDesBoutons(style)) {
    case 0: return {cache, {true, QStringLiteral("Ok")}, cache};
    case 1: return {cache, {true, QStringLiteral("OK")}, {true, QStringLiteral("Cancel")}};
    case 2: return {cache, cache, {true, QStringLiteral("Cancel")}};
    case 3:
      return {{true, QStringLiteral("Oui")}, {true, QStringLiteral("Non")}, {true, QStringLiteral("Annuler")}};
    case 4: return {{true, QStringLiteral("Oui")}, {true, QStringLiteral("Non")}, cache};
    case 6: return {{true, QStringLiteral("Oui")}, cache, cache};
    case 7: return {cache, {true, QStringLiteral("Non")}, cache};
    default: return b;
  }
}
