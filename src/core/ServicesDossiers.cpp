#include "core/ServicesDossiers.h"

namespace {

LecteurTypeEvenement& Lecteur() {
  static LecteurTypeEvenement lecteur;
  return lecteur;
}

}  // namespace

void DefinirLecteurTypeEvenement(LecteurTypeEvenement lecteur) { Lecteur() = std::move(lecteur); }

QString TypeDEvenement(const QString& detail) { return Lecteur() ? Lecteur()(detail) : QString(); }

namespace {

ImporteurMailsOutlook& Importeur() {
  static ImporteurMailsOutlook importeur;
  return importeur;
}

}  // namespace

void DefinirImporteurMailsOutlook(ImporteurMailsOutlook importeur) { Importeur() = std::move(importeur); }

void ImporterMailsOutlook(int joursEnArriere, const QString& dossier) {
  if (Importeur()) Importeur()(joursEnArriere, dossier);
}
