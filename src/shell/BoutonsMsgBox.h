#pragma once

#include <QString>

// The three buttons for a style, from left to right. Any style outside the
// table keeps the design: all three visible, reading "Oui", "Ok", "Annuler".
struct BoutonsMsgBox {
  struct Bouton {
    bool visible = true;
    QString libelle;
  };
  Bouton oui{true, QStringLiteral("Oui")};
  Bouton no{true, QStringLiteral("Ok")};
  Bouton cancel{true, QStringLiteral("Annuler")};

  static BoutonsMsgBox DuStyle(int style);
};
