#include "sales/FormMailing.h"

#include "core/ContexteEcrans.h"
#include "core/MiroirBoites.h"
#include "core/Principale.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QVBoxLayout>

FormMailing::FormMailing(QWidget* parent) : QWidget(parent), m_entete(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Mailing/Phoning"));
  m_entete->setObjectName(QStringLiteral("Entete"));
  m_entete->setAlignment(Qt::AlignCenter);
  m_entete->setWordWrap(true);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(m_entete);
  resize(Twips::VersPixels(9000), Twips::VersPixels(6000));
  // The campaign shown is the model's.
  MiroirBoites::Relier(this, Contexte::Campagne());
}

void FormMailing::TypeMail() { Nouvelle(QStringLiteral("Mailing")); }
void FormMailing::TypePhone() { Nouvelle(QStringLiteral("Phoning")); }
void FormMailing::AfficherCampagne(short numero) { m_numCampagne = numero; }
void FormMailing::TypeAdr() { Nouvelle(QStringLiteral("Courrier")); }

void FormMailing::Nouvelle(const QString& type) {
  m_type = type;
  m_etat = QStringLiteral("En création");
  m_filtre = Principale::Filtre;
  m_entete->setText(QStringLiteral("Campagne %1 — %2\n\nLes campagnes arrivent avec une prochaine version de Brennix.").arg(m_type, m_etat));
}
