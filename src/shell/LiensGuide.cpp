#include "shell/LiensGuide.h"

#include "core/Principale.h"
#include "automation/NomsAutomation.h"

#include "core/Droits.h"
#include "core/Fenetres.h"
#include "import/NomsImport.h"
#include "settings/NomsParametres.h"
#include "shell/Attente.h"
#include "shell/Installation.h"
#include "shell/NomsShell.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

namespace LiensGuide {

namespace {

constexpr int kLongueurAncre = 5;
const QString kAssistant = NomsImport::FormAssistImportSoc::Nom;
const QString kParametres = NomsParametres::FormParametres::Nom;
const QString kRepriseCSV = NomsImport::FormRepriseCSV::Nom;

// Brings the assistant forward, selects one of its sources (none when
// negative) and moves its panel Frame<cadre> to a left position in twips.
void PreparerAssistant(int source, int cadre, int gauche) {
  if (!Fenetres::AuPremierPlan(kAssistant)) return;
  Fenetres::Appeler(kAssistant, NomsImport::FormAssistImportSoc::PreparerSource, source, cadre, gauche);
}

void Parametres(std::optional<int> page) {
  Fenetres::AuPremierPlan(kParametres);
  if (page) Fenetres::Appeler(kParametres, NomsParametres::FormParametres::AfficherParam, *page);
}

}  // namespace

std::optional<QString> Code(const QString& adresse) {
  const qsizetype diese = adresse.indexOf(u'#');
  if (diese < 0) return std::nullopt;
  return adresse.mid(diese + 1);
}

Action ActionDuCode(const QString& code) {
  if (code.size() > kLongueurAncre) return Action::OuvrirEcran;
  if (code == u"rJX") return Action::ImporterExemple;
  return Action::Aucune;
}

void OuvrirEcran(const QString& code) {
  if (code == NomsImport::FormRepriseCSV::Nom) {
    if (QWidget* reprise = Fenetres::AuPremierPlan(kRepriseCSV)) reprise->setVisible(true);
  } else if (code == u"FormRepriseMails") {
    PreparerAssistant(7, 1, 360);
  } else if (code == u"FormRepriseOutlook") {
    PreparerAssistant(3, 2, 360);
  } else if (code == u"FormWeb") {
    // The current screen, as from its icon: the home screen's unloading then
    // leaves it in front instead of bringing back the companies screen.
    // Refused (its right), the current screen stays.
    if (!Fenetres::Admise(NomsImport::FormNewWeb::Nom)) return;
    Principale::DefinirEcranEnCours(QStringLiteral("4"));
    Fenetres::AuPremierPlan(NomsImport::FormNewWeb::Nom);
  } else if (code == NomsParametres::FormParametres::Nom) {
    // The first page the user may open, not the empty start page.
    Parametres(Habilitation(Droit::Administration) ? 0 : 1);
  } else if (code == u"FormNouveau") {
    PreparerAssistant(-1, 3, 560);
  } else if (code == NomsAutomation::FormProcessus::Nom) {
    Fenetres::AuPremierPlan(NomsAutomation::FormProcessus::Nom);
  } else if (code == u"FormParamMAJBase") {
    Parametres(10);
  } else if (code == u"FormParamTel") {
    Parametres(5);
  } else if (code == u"FormParamBase") {
    Parametres(8);
  }
}

QString FichierExemple() { return Installation::Fichier(QStringLiteral("CAC40.csv")); }

void ImporterExemple(int pauseMs) {
  QWidget* reprise = Fenetres::AuPremierPlan(kRepriseCSV);
  if (!reprise) return;
  if (auto* fic = reprise->findChild<QLineEdit*>(NomsImport::FormRepriseCSV::Fic)) fic->setText(FichierExemple());
  Attente::Patienter(pauseMs);
  Fenetres::Appeler(kRepriseCSV, NomsImport::FormRepriseCSV::AnalyseFichierCSV);
  QCoreApplication::processEvents();
  Attente::Patienter(pauseMs);
  Fenetres::Appeler(kRepriseCSV, NomsImport::FormRepriseCSV::Integrer_Click);
}

}  // namespace LiensGuide
