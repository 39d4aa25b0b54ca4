#include "mail/FormAppelTel.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FormAppelTel::FormAppelTel(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Appel téléphonique"));
  auto* nom = new QLabel(this);
  nom->setObjectName(QStringLiteral("Nom"));
  // The contact card's text, kept as given, line breaks included.
  auto* detail = new QLineEdit(this);
  detail->setObjectName(QStringLiteral("Text1"));
  detail->hide();
  auto* fiche = new QLabel(this);
  fiche->setObjectName(QStringLiteral("Fiche"));
  fiche->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  connect(detail, &QLineEdit::textChanged, fiche, &QLabel::setText);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(nom);
  disposition->addWidget(fiche, 1);
  disposition->addWidget(new QLabel(QStringLiteral("La numérotation arrive avec une prochaine version de Brennix."), this));
  resize(Twips::VersPixels(5000), Twips::VersPixels(3500));
}
