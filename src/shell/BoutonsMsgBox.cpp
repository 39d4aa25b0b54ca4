#include "shell/BoutonsMsgBox.h"

BoutonsMsgBox BoutonsMsgBox::DuStyle(int style) {
  const Bouton cache{false, QString()};
  BoutonsMsgBox b;
  switch (style) {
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
