/*
 * Connects the reporting screens and prints to the rest of the application.
 * EnregistrerFenetresRapports gives Fenetres a factory for each screen name and gives Impressions
 * the print functions, so that callers reach them through core without including reporting.
 * OccuperLaZoneDesEcrans is separate: it sizes a screen that is already inside its MDI subwindow.
 */
#include "reporting/FenetresRapports.h"

#include "core/Fenetres.h"
#include "core/Impressions.h"
#include "core/OutilsFenetres.h"
#include "reporting/FormFiltre.h"
#include "reporting/FormStats.h"
#include "reporting/FormReporting.h"
#include "reporting/ImprimerActions.h"
#include "reporting/ModImpression.h"
#include "reporting/NomsRapports.h"
#include "shell/NomsShell.h"
#include "platform/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

void EnregistrerFenetresRapports() {
  Fenetres::Enregistrer(NomsRapports::FormStats::Nom, [] { return new FormStats; });
  Fenetres::Enregistrer(NomsRapports::FormReporting::Nom, [] { return new FormReporting; });
  EnregistrerFormFiltre();
  Impressions::Definir({.resultat = [](const QString& titre, const QString& requete,
                                       const QVariantList& parametres) { return ImprimerResultat(titre, requete, parametres); },
                        .listeSocietes = ImprimerListeSocietes,
                        .dossierSociete = ImprimerDossierSociete,
                        .evenement = ImprimerEvt,
                        .actions = ImprimerActions});
}

void OccuperLaZoneDesEcrans(QWidget* ecran) {
  auto* enveloppe = qobject_cast<QMdiSubWindow*>(ecran->parentWidget());
  QMdiArea* zone = enveloppe ? enveloppe->mdiArea() : nullptr;
  if (!zone) return;
  int hauteur = zone->viewport()->height() - Twips::VersPixels(400);
  const QWidget* basDePage = Fenetres::Enveloppe(QString::fromLatin1(NomsShell::FormBasDePage::Nom));
  // The bar takes room only when it is visible and sits in this same area.
  if (basDePage && basDePage->isVisible() && basDePage->parentWidget() == zone->viewport()) hauteur -= basDePage->height();
  // Never below what the screen's blocks need, which would make them overlap.
  const int minimum = ecran->minimumSizeHint().height() + enveloppe->height() - ecran->height();
  // The minimum adds the frame around the screen to the screen's own need: a hint of 500 in a
  // subwindow 430 high around a screen 400 high gives 530, which wins over an available height of
  // 480.
  enveloppe->setGeometry(0, 0, zone->viewport()->width(), std::max({hauteur, minimum, enveloppe->minimumSizeHint().height()}));
}
