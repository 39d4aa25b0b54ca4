#pragma once

#include <QString>

// The three buttons for a style, from left to right. Any style outside the
// table keeps the design: all three visible, reading "Oui", "Ok", "Annuler".
// A style may add 16 to its buttons' number: the box then tells an error,
// with the error picture (16 alone: one "Ok").
struct BoutonsMsgBox {
  struct Bouton {
    bool visible = true;
    QString libelle;
  };
  Bouton oui{true, QStringLiteral("Oui")};
  Bouton no{true, QStringLiteral("Ok")};
  Bouton cancel{true, QStringLiteral("Annuler")};

  static constexpr int kErreur = 16;

  static BoutonsMsgBox DuStyle(int style);
  // The number of the buttons within a style (the error's 16 taken away).
  static int StyleDesBoutons(int style);
  static bool EstErreur(int style);
};
