#include "core/ServicesDossiers.h"

namespace {

LecteurTypeEvenement& Lecteur() {
  static LecteurTypeEvenement lecteur;
  return lecteur;
}

}  // namespace

void DefinirLecteurTypeEvenement(LecteurTypeEvenement lecteur) { Lecteur() = std::move(lecteur); }

QString TypeDEvenement(const QString& detail) { return Lecteur() ? Lecteur()(detail) : QString(); }
