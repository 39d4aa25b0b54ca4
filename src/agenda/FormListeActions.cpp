#include "agenda/FormListeActions.h"

#include "core/Fenetres.h"
#include "core/Horloge.h"

FormListeActions::FormListeActions(QWidget* parent) : QWidget(parent), m_dateEnCours(Horloge::Aujourdhui()) {
  setWindowTitle(QStringLiteral("Actions"));
}

void FormListeActions::ActualiserListe() {}

void EnregistrerFenetresAgenda() {
  Fenetres::Enregistrer(QStringLiteral("FormListeActions"), [] { return new FormListeActions; });
}
