#include "templates/FormGenerDoc.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QVBoxLayout>

FormGenerDoc::FormGenerDoc(QWidget* parent) : QWidget(parent), m_libelle(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Génération de document"));
  m_libelle->setAlignment(Qt::AlignCenter);
  m_libelle->setText(QStringLiteral("La génération de documents arrive avec une prochaine version de Brennix."));
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(m_libelle);
  resize(Twips::VersPixels(7000), Twips::VersPixels(5000));
}

void FormGenerDoc::RendreModele(bool) {
  m_rendus << QStringLiteral("%1 %2 %3").arg(m_nomModele).arg(m_numSoc).arg(m_numContact);
}
