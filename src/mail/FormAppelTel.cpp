#include "mail/FormAppelTel.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

FormAppelTel::FormAppelTel(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Appel téléphonique"));
  auto* nom = new QLabel(this);
  nom->setObjectName(QStringLiteral("Nom"));
  auto* detail = new QPlainTextEdit(this);
  detail->setObjectName(QStringLiteral("Text1"));
  detail->setReadOnly(true);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(nom);
  disposition->addWidget(detail, 1);
  resize(Twips::VersPixels(5000), Twips::VersPixels(3500));
}
