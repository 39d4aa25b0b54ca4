#include "shell/Accueil.h"

#include "core/Principale.h"

#include <QLabel>
#include <QVBoxLayout>

Accueil::Accueil(QWidget* parent) : QWidget(parent, Qt::SplashScreen), m_info(new QLabel(this)) {
  setWindowTitle(QStringLiteral("CRM Brennix"));
  auto* titre = new QLabel(QStringLiteral("CRM Brennix"), this);
  QFont police = titre->font();
  police.setPointSize(20);
  police.setBold(true);
  titre->setFont(police);
  m_info->setObjectName(QStringLiteral("Info"));
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(titre, 0, Qt::AlignCenter);
  disposition->addWidget(m_info, 0, Qt::AlignCenter);
  resize(420, 200);
}

void Accueil::setVisible(bool visible) { QWidget::setVisible(visible && !Principale::EstInstanceAuto()); }

QString Accueil::Info() const { return m_info->text(); }

void Accueil::DefinirInfo(const QString& texte) {
  m_info->setText(texte);
  m_info->repaint();
}
