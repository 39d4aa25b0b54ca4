#include "companies/ArbreSocietes.h"

#include "core/Arbres.h"

#include <QSet>
#include <QTreeWidget>
#include <algorithm>

ArbreSocietes::ArbreSocietes(QTreeWidget& controle, const QList<QIcon>& images)
    : m_controle(controle), m_images(images) {
  Arbres::DefinirImages(m_controle, m_images);
}

QTreeWidgetItem* ArbreSocietes::Ajouter(const QString& cleParent, const QString& cle, const QString& texte, int image) {
  if (m_index.contains(cle)) return nullptr;
  QTreeWidgetItem* parent = nullptr;
  if (!cleParent.isEmpty()) {
    parent = m_index.value(cleParent);
    if (!parent) return nullptr;
  }
  auto* noeud = new QTreeWidgetItem(QStringList{texte});
  Arbres::DefinirCle(*noeud, cle);
  DefinirImage(*noeud, image);
  if (parent)
    parent->addChild(noeud);
  else if (m_suspendu)
    m_racinesEnAttente.append(noeud);
  else
    m_controle.addTopLevelItem(noeud);
  m_index.insert(cle, noeud);
  m_ordre.push_back(noeud);
  return noeud;
}

QTreeWidgetItem* ArbreSocietes::Noeud(const QString& cle) const { return m_index.value(cle); }

void ArbreSocietes::Oublier(QTreeWidgetItem* noeud) {
  QSet<QTreeWidgetItem*> partants;
  QList<QTreeWidgetItem*> aVoir{noeud};
  while (!aVoir.isEmpty()) {
    QTreeWidgetItem* n = aVoir.takeLast();
    partants.insert(n);
    m_index.remove(Cle(*n));
    for (int i = 0; i < n->childCount(); ++i) aVoir.append(n->child(i));
  }
  std::erase_if(m_ordre, [&](QTreeWidgetItem* n) { return partants.contains(n); });
}

void ArbreSocietes::Supprimer(const QString& cle) {
  QTreeWidgetItem* noeud = m_index.value(cle);
  if (!noeud) return;
  Oublier(noeud);
  m_racinesEnAttente.removeOne(noeud);
  delete noeud;
}

void ArbreSocietes::Vider() {
  m_index.clear();
  m_ordre.clear();
  qDeleteAll(m_racinesEnAttente);
  m_racinesEnAttente.clear();
  m_controle.clear();
}

void ArbreSocietes::Suspendre() {
  if (m_suspendu) return;
  m_suspendu = true;
  m_controle.setUpdatesEnabled(false);
}

void ArbreSocietes::Reprendre() {
  if (!m_suspendu) return;
  m_suspendu = false;
  if (!m_racinesEnAttente.isEmpty()) m_controle.addTopLevelItems(m_racinesEnAttente);
  m_racinesEnAttente.clear();
  m_controle.setUpdatesEnabled(true);
}

void ArbreSocietes::DeplierTout() {
  Reprendre();
  m_controle.expandAll();
}

void ArbreSocietes::Deplier(const QString& cle) {
  Reprendre();
  if (QTreeWidgetItem* noeud = m_index.value(cle)) noeud->setExpanded(true);
}

QString ArbreSocietes::Cle(const QTreeWidgetItem& noeud) { return Arbres::Cle(noeud); }

void ArbreSocietes::DefinirImage(QTreeWidgetItem& noeud, int image) const {
  if (image < 1 || image > m_images.size()) return;
  noeud.setData(0, Arbres::RoleImage, image);
  noeud.setIcon(0, m_images.at(image - 1));
}

void ArbreSocietes::DefinirCouleurTexte(QTreeWidgetItem& noeud, qint64 couleur) {
  Arbres::DefinirCouleurTexte(noeud, couleur);
}

void ArbreSocietes::DefinirCouleurFond(QTreeWidgetItem& noeud, qint64 couleur) {
  noeud.setBackground(0, QColor(int(couleur & 0xFF), int(couleur >> 8 & 0xFF), int(couleur >> 16 & 0xFF)));
}

void ArbreSocietes::DefinirGras(QTreeWidgetItem& noeud, bool gras) { Arbres::DefinirGras(noeud, gras); }
