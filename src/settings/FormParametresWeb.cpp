// The page of web links: the settings of the capture browser and of the
// company-register look-up, under the list of links.

#include "core/Principale.h"
#include "settings/ChampsParametres.h"
#include "settings/FormParametres.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

QWidget* FormParametres::ConstruireParametresWeb(QWidget* parent) {
  auto* groupe = new QGroupBox(QStringLiteral("Navigateur de capture et registre des sociétés"), parent);
  auto* formulaire = new QFormLayout(groupe);
  for (const char* nom : {"PageAccueilWeb", "UserAgentCapture", "AdresseRegistre", "DelaiRequeteWeb"}) {
    QWidget* boite = BoiteChamp(nom, groupe);
    formulaire->addRow(QString::fromUtf8(ChampsParametres::Chercher(QString::fromLatin1(nom))->libelle), boite);
  }
  // An empty home page opens the maker's site.
  if (auto* accueil = qobject_cast<QLineEdit*>(m_boites.value(QStringLiteral("PageAccueilWeb"))))
    accueil->setPlaceholderText(Principale::SiteEditeur);
  return groupe;
}
