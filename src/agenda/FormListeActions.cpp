#include "agenda/FormListeActions.h"

#include "agenda/FormAction.h"
#include "agenda/NomsAgenda.h"
#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "core/Horloge.h"
#include "core/OutilsFenetres.h"
#include "platform/Twips.h"

FormListeActions::FormListeActions(QWidget* parent) : QWidget(parent), m_dateEnCours(Horloge::Aujourdhui()) {
  setWindowTitle(QStringLiteral("Actions"));
  // Until the panel has its content it takes no room: the company screen
  // beside it keeps the window's whole width.
  resize(0, Twips::VersPixels(9000));
}

void FormListeActions::ActualiserListe() {}

CalendrierProvisoire::CalendrierProvisoire(QWidget* parent) : QWidget(parent) {
  Fenetres::HabillerEcranVide(this, QStringLiteral("Calendrier"));
}

void EnregistrerFenetresAgenda() {
  Fenetres::Enregistrer(NomsAgenda::FormListeActions::Nom, [] { return new FormListeActions; });
  Fenetres::Enregistrer(NomsAgenda::FormAction::Nom, [] { return new FormAction; });
  // The calendar opens as an empty screen with its caption until it is built.
  Fenetres::Enregistrer(NomsAgenda::FormNewCal::Nom, [] { return new CalendrierProvisoire; });
}
