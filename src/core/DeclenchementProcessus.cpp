/*
 * Passes each raised trigger to the engine held in a single process-wide slot, and supplies the
 * triggers' labels. DefinirMoteurProcessus replaces whatever the slot held; while it is empty,
 * DeclencherProcessus returns without effect.
 */
#include "core/DeclenchementProcessus.h"

namespace {

MoteurProcessus& Moteur() {
  static MoteurProcessus moteur;
  return moteur;
}

}  // namespace

void DeclencherProcessus(Declencheur quel, const ContexteDeclenchement& contexte, const QString& texte) {
  const int declencheur = static_cast<int>(quel);
  if (Moteur()) Moteur()(declencheur, texte, contexte);
}

void DefinirMoteurProcessus(MoteurProcessus moteur) { Moteur() = std::move(moteur); }

const QStringList& ListeDeclencheurs() {
  // The order follows the values of Declencheur: a label inserted in the middle would shift the
  // later ones off their stored numbers.
  static const QStringList libelles{
      QStringLiteral("Réception d'un E-mail dont le sujet contient ..."),
      QStringLiteral("Emission manuelle du E-mail à partir du modèle ..."),
      QStringLiteral("Réception d'un appel téléphonique identifié"),
      QStringLiteral("Passage d'un prospect/client dans la catégorie ..."),
      QStringLiteral("Date anniversaire client dans ... jours"),
      QStringLiteral("Création d'un élément financier de type ..."),
      QStringLiteral("Saisie rapide d'un évènement contient ..."),
      QStringLiteral("Impression du document ..."),
  };
  return libelles;
}
