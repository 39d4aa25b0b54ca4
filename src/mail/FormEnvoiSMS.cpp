#include "mail/FormEnvoiSMS.h"

#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"

void EnregistrerFormEnvoiSMS() {
  Fenetres::Enregistrer(QStringLiteral("FormEnvoiSMS"), [] { return Fenetres::NouvelEcranVide(QStringLiteral("Envoi de SMS")); });
}
