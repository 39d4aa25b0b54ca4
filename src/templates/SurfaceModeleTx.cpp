#include "templates/SurfaceModeleTx.h"

#include <QLabel>

SurfaceModeleTxProvisoire::SurfaceModeleTxProvisoire(QWidget* parent) {
  auto* etiquette = new QLabel(parent);
  etiquette->setObjectName(QStringLiteral("MyTX"));
  etiquette->setAlignment(Qt::AlignCenter);
  etiquette->setWordWrap(true);
  etiquette->setStyleSheet(QStringLiteral("background: rgb(201, 201, 201);"));
  etiquette->setText(QStringLiteral("Document du traitement de texte"));
  m_widget = etiquette;
}

bool SurfaceModeleTxProvisoire::TxloadTx(const QString& rtf) {
  m_rtf = rtf;
  return true;
}

void SurfaceModeleTxProvisoire::TxClearTX() {
  m_rtf.clear();
  m_texte.clear();
}
