#include "companies/FormProspect.h"

#include "core/Fenetres.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

FormProspect::FormProspect(QWidget* parent)
    : QWidget(parent), m_liste(new QTreeWidget(this)), m_recherche(new QLineEdit(this)), m_nbContacts(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Sociétés"));
  m_liste->setObjectName(QStringLiteral("Liste"));
  m_liste->setHeaderHidden(true);
  m_recherche->setObjectName(QStringLiteral("Recherche"));
  m_nbContacts->setObjectName(QStringLiteral("NbContacts"));
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(m_recherche);
  disposition->addWidget(m_liste, 1);
  disposition->addWidget(m_nbContacts);
}

void FormProspect::InitListe() {}
void FormProspect::InitSuivi() {}
void FormProspect::ViderListeSuivi() {}

int FormProspect::NombreNoeuds() const {
  int total = 0;
  for (QTreeWidgetItemIterator it(m_liste); *it; ++it) ++total;
  return total;
}

void EnregistrerFenetresSocietes() {
  Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new FormProspect; });
}
