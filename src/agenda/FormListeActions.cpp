#include "agenda/FormListeActions.h"

#include "agenda/FormAction.h"
#include "core/AppelsProvisoires.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/OutilsFenetres.h"
#include "platform/Twips.h"

#include <QLineEdit>

FormListeActions::FormListeActions(QWidget* parent) : QWidget(parent), m_dateEnCours(Horloge::Aujourdhui()) {
  setWindowTitle(QStringLiteral("Actions"));
  resize(Twips::VersPixels(4800), Twips::VersPixels(9000));
}

// The panel's lists come with the agenda; until then its refreshes are noted.
void FormListeActions::ActualiserListe() {}
void FormListeActions::ActualiserTout() { AppelsProvisoires::Noter(QStringLiteral("FormListeActions.ActualiserTout")); }
void FormListeActions::ActualiserJour(const QDate& jour) {
  AppelsProvisoires::Noter(QStringLiteral("FormListeActions.ActualiserJour ") + jour.toString(QStringLiteral("dd/MM/yyyy")));
}
void FormListeActions::ActualiserTaches2030() { AppelsProvisoires::Noter(QStringLiteral("FormListeActions.ActualiserTaches2030")); }

FormNewCal::FormNewCal(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Calendrier"));
  Fenetres::NouvelleBoite(this, QStringLiteral("DateConsult"))->hide();
}

void FormNewCal::MajEvt(int numEvenement) { AppelsProvisoires::Noter(QStringLiteral("FormNewCal.MajEvt %1").arg(numEvenement)); }

void EnregistrerFenetresAgenda() {
  Fenetres::Enregistrer(QStringLiteral("FormListeActions"), [] { return new FormListeActions; });
  Fenetres::Enregistrer(QStringLiteral("FormAction"), [] { return new FormAction; });
  Fenetres::Enregistrer(QStringLiteral("FormNewCal"), [] { return new FormNewCal; });
}
