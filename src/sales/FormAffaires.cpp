#include "sales/FormAffaires.h"

#include "core/AppelsProvisoires.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/Notificateur.h"
#include "core/OutilsFenetres.h"
#include "core/Rafraichissement.h"

#include <QLineEdit>

FormAffaires::FormAffaires(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Affaires"));
  Fenetres::NouvelleBoite(this, QStringLiteral("NumSoc"))->hide();
  m_rafraichissement = std::make_unique<Rafraichissement>(RangVue::Affaires, [this] { InitSuiviAffaire(); });
  connect(&Notificateur::Instance(), &Notificateur::EvenementsModifies, this, [this](int numSoc) {
    const int affichee = BoitesEcrans::Lire(this, QStringLiteral("NumSoc")).toInt();
    if (affichee > 0 && numSoc == affichee) m_rafraichissement->Demander();
  });
}

FormAffaires::~FormAffaires() = default;

void FormAffaires::InitSuiviAffaire() {
  AppelsProvisoires::Noter(QStringLiteral("FormAffaires.InitSuiviAffaire ") + BoitesEcrans::Lire(this, QStringLiteral("NumSoc")));
}
