#pragma once
// The answerer of the companion programs' messages: a plain system message
// box captioned with the program's name, showing the text as given (these
// programs load no translation table).

#include "core/MessageBox.h"

#include <QString>

namespace remote {

class RepondeurSysteme : public Repondeur {
 public:
  explicit RepondeurSysteme(QString titre) : m_titre(std::move(titre)) {}
  int Repondre(const QString& texte, int style) override;

 private:
  QString m_titre;
};

}  // namespace remote
