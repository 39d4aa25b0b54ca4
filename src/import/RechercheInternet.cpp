#include "import/RechercheInternet.h"

#include "core/Fenetres.h"

void RechercherSocieteInternet(const QString&) { Fenetres::AuPremierPlan(QStringLiteral("FormAssistImportSoc")); }

void AfficherRenseignementsJuridiques(int, const QString&) {
  Fenetres::AuPremierPlan(QStringLiteral("FormAssistImportSoc"));
}
