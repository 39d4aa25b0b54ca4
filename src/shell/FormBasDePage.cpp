#include "shell/FormBasDePage.h"

#include "core/Principale.h"

#include <QHBoxLayout>
#include <QLineEdit>

FormBasDePage::FormBasDePage(QWidget* parent) : QWidget(parent), m_infoSysteme(new QLineEdit(this)) {
  m_infoSysteme->setObjectName(QStringLiteral("InfoSysteme"));
  m_infoSysteme->setReadOnly(true);
  m_infoSysteme->setFrame(false);
  auto* disposition = new QHBoxLayout(this);
  disposition->setContentsMargins(4, 2, 4, 2);
  disposition->addWidget(m_infoSysteme);
}

QString FormBasDePage::InfoSysteme() const { return m_infoSysteme->text(); }

void FormBasDePage::AfficherInfo(const QString& texte) {
  if (Principale::EstInstanceAuto()) return;
  m_infoSysteme->setText(texte);
  m_infoSysteme->repaint();
}
