#include "settings/FormParametres.h"

#include "core/Fenetres.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QVBoxLayout>

FormParametres::FormParametres(QWidget* parent) : QWidget(parent), m_libelle(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Paramètres"));
  m_libelle->setObjectName(QStringLiteral("LibellePage"));
  QFont police = m_libelle->font();
  police.setPointSizeF(12);
  police.setBold(true);
  m_libelle->setFont(police);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(m_libelle);
  disposition->addStretch(1);
  resize(Twips::VersPixels(9000), Twips::VersPixels(7000));
}

QString FormParametres::LibellePage(int page) {
  switch (page) {
    case 5:
      return QStringLiteral("Téléphonie");
    case 8:
      return QStringLiteral("Base de données");
    case 10:
      return QStringLiteral("Analyse des e-mails");
    default:
      return QString();
  }
}

void FormParametres::AfficherParam(int page) {
  m_page = page;
  m_libelle->setText(LibellePage(page));
  show();
}

void EnregistrerFenetresParametres() {
  Fenetres::Enregistrer(QStringLiteral("FormParametres"), [] { return new FormParametres; });
}
