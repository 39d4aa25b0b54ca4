#include "shell/EcransProvisoires.h"

#include "core/Fenetres.h"
#include "platform/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

void Habiller(QWidget* ecran, const QString& titre) {
  ecran->setWindowTitle(titre);
  auto* disposition = new QVBoxLayout(ecran);
  auto* libelle = new QLabel(titre + QStringLiteral("\n\nCet écran arrive avec une prochaine version de Brennix."), ecran);
  libelle->setAlignment(Qt::AlignCenter);
  disposition->addWidget(libelle);
  ecran->resize(Twips::VersPixels(9000), Twips::VersPixels(6000));
}

QWidget* EcranSimple(const QString& titre) {
  auto* ecran = new QWidget;
  Habiller(ecran, titre);
  return ecran;
}

// The quick creation assistant: its source options SourceCV_0 to _7 and its
// frames Frame1 to Frame3.
QWidget* AssistantProvisoire() {
  QWidget* ecran = EcranSimple(QStringLiteral("Assistant de création rapide"));
  for (int i = 0; i <= 7; ++i) {
    auto* option = new QRadioButton(ecran);
    option->setObjectName(QStringLiteral("SourceCV_%1").arg(i));
    option->hide();
  }
  for (int i = 1; i <= 3; ++i) {
    auto* cadre = new QFrame(ecran);
    cadre->setObjectName(QStringLiteral("Frame%1").arg(i));
    cadre->setGeometry(Twips::VersPixels(9000), 0, 1, 1);
  }
  return ecran;
}

void SiAbsent(const QString& nom, Fenetres::Fabrique fabrique) {
  if (!Fenetres::EstEnregistree(nom)) Fenetres::Enregistrer(nom, std::move(fabrique));
}

}  // namespace

RepriseCSVProvisoire::RepriseCSVProvisoire(QWidget* parent) : QWidget(parent) {
  Habiller(this, QStringLiteral("Import de fichier CSV"));
  auto* fic = new QLineEdit(this);
  fic->setObjectName(QStringLiteral("Fic"));
  layout()->addWidget(fic);
}

void RepriseCSVProvisoire::AnalyseFichierCSV() {
  m_etapes << QStringLiteral("Analyse ") + findChild<QLineEdit*>(QStringLiteral("Fic"))->text();
}

void RepriseCSVProvisoire::Integrer_Click() {
  m_etapes << QStringLiteral("Intégration ") + findChild<QLineEdit*>(QStringLiteral("Fic"))->text();
}

void EnregistrerEcransProvisoires() {
  SiAbsent(QStringLiteral("FormRepriseCSV"), [] { return new RepriseCSVProvisoire; });
  SiAbsent(QStringLiteral("FormAssistImportSoc"), [] { return AssistantProvisoire(); });
  SiAbsent(QStringLiteral("FormProcessus"), [] { return EcranSimple(QStringLiteral("Processus automatiques")); });
}
