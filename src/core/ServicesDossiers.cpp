#include "core/ServicesDossiers.h"

namespace {

FusionChamps& Fusion() {
  static FusionChamps fusion;
  return fusion;
}

LecteurTypeEvenement& Lecteur() {
  static LecteurTypeEvenement lecteur;
  return lecteur;
}

}  // namespace

void DefinirFusionChamps(FusionChamps fusion) { Fusion() = std::move(fusion); }

QString FusionnerChamps(const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance) {
  return Fusion() ? Fusion()(texte, numSoc, numContact, numFinance) : texte;
}

void DefinirLecteurTypeEvenement(LecteurTypeEvenement lecteur) { Lecteur() = std::move(lecteur); }

QString TypeDEvenement(const QString& detail) { return Lecteur() ? Lecteur()(detail) : QString(); }
