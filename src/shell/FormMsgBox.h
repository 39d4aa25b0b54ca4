#pragma once
// The box that answers AfficherMessage in the program.

#include "core/MessageBox.h"

class RepondeurFormMsgBox : public Repondeur {
 public:
  int Repondre(const QString& texte, int style) override;
};
