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

FormNewWeb::FormNewWeb(QWidget* parent) : QWidget(parent) {
  Fenetres::HabillerEcranVide(this, QStringLiteral("Capture Internet"));
  m_adresse = new QLineEdit(this);
  m_adresse->setObjectName(QStringLiteral("AdresseURL"));
  layout()->addWidget(m_adresse);
  m_navigateur = new NavigateurCapture(this);
  m_navigateur->setObjectName(QStringLiteral("WebBrowser1"));
  layout()->addWidget(m_navigateur);
}

void FormNewWeb::Naviguer(const QString& adresse, const QString& entete) { m_navigateur->Naviguer(adresse, entete); }

void FormNewWeb::OuvrirAdresse(const QString& adresse) {
  m_adresse->setText(adresse);
  Naviguer(adresse, QString());
}

QWidget* NouvelEcranCapture() { return new FormNewWeb; }
