#include "templates/FenetresModeles.h"

#include "core/Fenetres.h"
#include "core/FusionDocuments.h"
#include "core/OutilsFenetres.h"
#include "core/ServicesDossiers.h"
#include "templates/CatalogueVariables.h"
#include "templates/FormGenerDoc.h"
#include "templates/FusionTexte.h"
#include "templates/NomsModeles.h"

#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

namespace {

QWidget* NouvelEditeurModeles() {
  QWidget* editeur = Fenetres::NouvelEcranVide(QStringLiteral("Modèles"));
  editeur->setProperty(NomsModeles::NumSoc.toUtf8().constData(), QString());
  QLineEdit* nom = Fenetres::NouvelleBoite(editeur, NomsModeles::Modele);
  auto* variables = new QListWidget(editeur);
  variables->setObjectName(NomsModeles::ListeVariables);
  variables->addItems(CatalogueVariables::CompleterListe(CatalogueVariables::ListeCourte()));
  auto* catalogue = new QListWidget(editeur);
  catalogue->setObjectName(NomsModeles::SaveListVar);
  catalogue->addItems(CatalogueVariables::ListeComplete());
  catalogue->hide();
  auto* disposition = qobject_cast<QBoxLayout*>(editeur->layout());
  disposition->insertWidget(1, nom);
  disposition->insertWidget(2, variables, 1);
  return editeur;
}

}  // namespace

void EnregistrerFenetresModeles() {
  Fenetres::Enregistrer(NomsModeles::FormNewModeles, [] { return NouvelEditeurModeles(); });
  Fenetres::Enregistrer(NomsModeles::FormGenerDoc, [] { return new FormGenerDoc; });
  DefinirFusionChamps([](const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance) {
    return RemplacerChamps(texte, numSoc, numContact, numFinance, ModeTexte::Brut);
  });
  // The merge the financial documents screen renders HTML templates with.
  FusionDocuments::DefinirFusionHtml([](const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance) {
    return RemplacerChamps(texte, numSoc, numContact, numFinance, ModeTexte::Html);
  });
}
