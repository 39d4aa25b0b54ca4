#include "core/DeclenchementProcessus.h"

#include "core/AppelsProvisoires.h"

namespace {
MoteurProcessus& Moteur() {
  static MoteurProcessus moteur;
  return moteur;
}

QList<AppelProcessus>& Appels() {
  static QList<AppelProcessus> appels;
  return appels;
}
}  // namespace

void DeclencherProcessus(Declencheur quel, const ContexteDeclenchement& contexte, const QString& texte) {
  const int declencheur = static_cast<int>(quel);
  Appels().append({declencheur, texte, contexte.numSoc, contexte.numContact, contexte.parametre});
  AppelsProvisoires::Noter(QStringLiteral("DeclencherProcessus %1 %2").arg(declencheur).arg(contexte.numSoc));
  if (Moteur()) Moteur()(declencheur, texte, contexte);
}

void DefinirMoteurProcessus(MoteurProcessus moteur) { Moteur() = std::move(moteur); }

const QList<AppelProcessus>& AppelsProcessus() { return Appels(); }
void OublierAppelsProcessus() { Appels().clear(); }

const QStringList& ListeDeclencheurs() {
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
