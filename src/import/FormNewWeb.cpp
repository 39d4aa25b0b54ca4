#include "import/FormNewWeb.h"

#include "core/OutilsFenetres.h"

#include <QLayout>
#include <QLineEdit>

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
