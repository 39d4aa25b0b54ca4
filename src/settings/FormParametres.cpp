#include "settings/FormParametres.h"

#include "core/Fenetres.h"
#include "platform/Twips.h"
#include "settings/NomsParametres.h"

#include <QLabel>
#include <QLineEdit>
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
  // The e-mail box of the identity page, which other screens give the focus
  // to; the pages are not built yet.
  auto* monEmail = new QLineEdit(this);
  monEmail->setObjectName(NomsParametres::FormParametres::MonEmail);
  monEmail->hide();
  resize(Twips::VersPixels(9000), Twips::VersPixels(7000));
}

QString FormParametres::LibellePage(int page) {
  switch (page) {
    case 0:
      return QStringLiteral("Identité société");
    case 1:
      return QStringLiteral("Identité personnelle");
    case 3:
      return QStringLiteral("Champs personnalisables");
    case 7:
      return QStringLiteral("Actions programmées");
    case 9:
      return QStringLiteral("Paramètres e-mails");
    case 11:
      return QStringLiteral("A propos");
    case 13:
      return QStringLiteral("Agendas externes");
    case 14:
      return QStringLiteral("Système");
    case 15:
      return QStringLiteral("Liens Internet");
    case 16:
      return QStringLiteral("Utilisateurs");
    case 20:
      return QStringLiteral("Synchronisation");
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
  Fenetres::Enregistrer(NomsParametres::FormParametres::Nom, [] { return new FormParametres; });
}
