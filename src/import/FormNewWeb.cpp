#include "import/FormNewWeb.h"

#include "core/Lanceur.h"
#include "core/OutilsFenetres.h"

#include <QLayout>
#include <QLineEdit>
#include <QUrl>

void NavigateurCapture::Naviguer(const QString& adresse, const QString&) {
  if (adresse.startsWith(QStringLiteral("about:"))) {
    setHtml(adresse.mid(6));
    return;
  }
  const QUrl url(adresse);
  if (url.scheme() != u"http" && url.scheme() != u"https") return;
  setPlainText(adresse);
  LanceurCourant().OuvrirAvecBureau(adresse);
}

QWidget* NouvelEcranCapture() {
  QWidget* ecran = Fenetres::NouvelEcranVide(QStringLiteral("Capture Internet"));
  auto* adresse = new QLineEdit(ecran);
  adresse->setObjectName(QStringLiteral("AdresseURL"));
  ecran->layout()->addWidget(adresse);
  auto* navigateur = new NavigateurCapture(ecran);
  navigateur->setObjectName(QStringLiteral("WebBrowser1"));
  ecran->layout()->addWidget(navigateur);
  return ecran;
}
