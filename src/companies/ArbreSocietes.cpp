#include "companies/ArbreSocietes.h"

#include "companies/ReglesListe.h"
#include "core/Arbres.h"
#include "core/OrdreFrancais.h"

#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>

ArbreSocietes::ArbreSocietes(QTreeWidget& controle, const QList<QIcon>& images)
    : m_controle(controle), m_images(images) {
  Arbres::DefinirImages(m_controle, m_images);
  m_depliage = QObject::connect(&m_controle, &QTreeWidget::itemExpanded, &m_controle, [this](QTreeWidgetItem* noeud) {
    if (noeud) Developper(*noeud);
  });
}

ArbreSocietes::~ArbreSocietes() { QObject::disconnect(m_depliage); }

QTreeWidgetItem* ArbreSocietes::Creer(const QString& cle, const QString& texte, int image) const {
  // Its text set alone: no list of texts made and freed for every node.
  auto* noeud = new QTreeWidgetItem;
  noeud->setText(0, texte);
  Arbres::DefinirCle(*noeud, cle);
  DefinirImage(*noeud, image);
  return noeud;
}

// A build adds the leaves of a group one after the other: the group found
// last is asked first.
QTreeWidgetItem* ArbreSocietes::Parent(const QString& cleParent) const {
  if (m_dernierParent && cleParent == m_cleDernierParent) return m_dernierParent;
  QTreeWidgetItem* parent = m_index.value(cleParent);
  if (parent) {
    m_cleDernierParent = cleParent;
    m_dernierParent = parent;
  }
  return parent;
}

bool ArbreSocietes::Existe(const QString& cle) const {
  if (m_index.contains(cle)) return true;
  if (PeutAttendreSansIndex(cle)) IndexerAttentes();
  return m_attenteDe.contains(cle);
}

void ArbreSocietes::IndexerAttentes() const {
  if (m_nonIndexes.isEmpty()) return;
  for (QTreeWidgetItem* parent : std::as_const(m_nonIndexes)) {
    const auto attentes = m_attentes.constFind(parent);
    if (attentes == m_attentes.cend()) continue;
    for (const Attente& attente : attentes.value()) m_attenteDe.insert(attente.cle, parent);
  }
  m_nonIndexes.clear();
  m_attentesNonIndexees = 0;
  m_initialesNonIndexees = 0;
}

bool ArbreSocietes::PeutAttendreSansIndex(const QString& cle) const {
  return !cle.isEmpty() && (m_initialesNonIndexees >> (cle.at(0).unicode() % 64) & 1) != 0;
}

bool ArbreSocietes::OublierNonIndexes(QTreeWidgetItem* parent) const {
  if (m_nonIndexes.isEmpty() || !m_nonIndexes.removeOne(parent)) return false;
  m_attentesNonIndexees -= m_attentes.value(parent).size();
  if (m_nonIndexes.isEmpty()) m_initialesNonIndexees = 0;
  return true;
}

QTreeWidgetItem* ArbreSocietes::Ajouter(const QString& cleParent, const QString& cle, const QString& texte, int image) {
  if (PeutAttendreSansIndex(cle)) IndexerAttentes();
  if (m_attenteDe.contains(cle)) return nullptr;
  QTreeWidgetItem* parent = nullptr;
  if (!cleParent.isEmpty()) {
    parent = Parent(cleParent);
    if (!parent) return nullptr;
  }
  // The key's place, found once: taken, or kept for the new node.
  QTreeWidgetItem*& place = m_index[cle];
  if (place) return nullptr;
  QTreeWidgetItem* noeud = Creer(cle, texte, image);
  place = noeud;
  if (parent)
    parent->addChild(noeud);
  else if (m_suspendu)
    m_racinesEnAttente.append(noeud);
  else
    m_controle.addTopLevelItem(noeud);
  m_ordre.push_back(noeud);
  return noeud;
}

bool ArbreSocietes::AjouterPlusTard(const QString& cleParent, const QString& cle, const QString& texte, int image,
                                    qint64 fond) {
  if (m_index.contains(cle)) return false;
  QTreeWidgetItem* parent = Parent(cleParent);
  if (!parent) return false;
  if (PeutAttendreSansIndex(cle)) IndexerAttentes();
  QTreeWidgetItem*& place = m_attenteDe[cle];
  if (place) return false;
  place = parent;
  QList<Attente>& attentes = m_attentes[parent];
  if (attentes.isEmpty()) parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  attentes.append({cle, texte, image, fond});
  return true;
}

bool ArbreSocietes::AjouterSansTexte(const QString& cleParent, const QString& cle, int image, qint64 fond) {
  if (!AjouterPlusTard(cleParent, cle, QString(), image, fond)) return false;
  m_aCompleter.insert(m_attenteDe.value(cle));
  return true;
}

bool ArbreSocietes::AjouterSansTextes(const QString& cleParent, QList<Attente> attentes) {
  QTreeWidgetItem* parent = Parent(cleParent);
  if (!parent) return false;
  if (attentes.isEmpty()) return true;
  QList<Attente>& liste = m_attentes[parent];
  if (liste.isEmpty()) parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  // The whole list of the parent waits for the index: the leaves it
  // already has there leave it.
  const auto noter = [this](const Attente& attente) {
    if (!attente.cle.isEmpty()) m_initialesNonIndexees |= quint64(1) << (attente.cle.at(0).unicode() % 64);
  };
  if (!m_nonIndexes.contains(parent)) {
    for (const Attente& attente : std::as_const(liste)) {
      m_attenteDe.remove(attente.cle);
      noter(attente);
    }
    m_attentesNonIndexees += liste.size();
    m_nonIndexes.append(parent);
  }
  for (const Attente& attente : std::as_const(attentes)) noter(attente);
  m_attentesNonIndexees += attentes.size();
  if (liste.isEmpty()) liste = std::move(attentes);
  else liste.append(std::move(attentes));
  m_aCompleter.insert(parent);
  return true;
}

bool ArbreSocietes::AEnfants(const QTreeWidgetItem& noeud) const {
  return noeud.childCount() > 0 || m_attentes.contains(const_cast<QTreeWidgetItem*>(&noeud));
}

void ArbreSocietes::Developper(QTreeWidgetItem& noeud) const {
  const auto trouve = m_attentes.find(&noeud);
  if (trouve == m_attentes.end()) return;
  const bool nonIndexes = OublierNonIndexes(&noeud);
  QList<Attente> attentes = std::move(trouve.value());
  m_attentes.erase(trouve);
  if (m_aCompleter.contains(&noeud)) {
    const QList<Attente> avant = attentes;  // shared until the completion changes it
    if (!m_completion || !m_completion(attentes)) {
      // Still to be read: nothing is made.
      m_attentes.insert(&noeud, avant);
      if (nonIndexes) {
        m_nonIndexes.append(&noeud);
        m_attentesNonIndexees += avant.size();
      }
      noeud.setExpanded(false);
      return;
    }
    m_aCompleter.remove(&noeud);
    // The leaves the completion took out are gone.
    QSet<QString> gardees;
    for (const Attente& attente : std::as_const(attentes)) gardees.insert(attente.cle);
    for (const Attente& attente : avant)
      if (!gardees.contains(attente.cle)) m_attenteDe.remove(attente.cle);
  }
  QList<QTreeWidgetItem*> feuilles;
  feuilles.reserve(attentes.size());
  for (const Attente& attente : attentes) {
    QTreeWidgetItem* feuille = Creer(attente.cle, attente.texte, attente.image);
    if (attente.fond >= 0) DefinirCouleurFond(*feuille, attente.fond);
    m_attenteDe.remove(attente.cle);
    m_index.insert(attente.cle, feuille);
    feuilles.append(feuille);
  }
  noeud.setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  noeud.addChildren(feuilles);
  RefaireOrdre(Racines());
}

void ArbreSocietes::DevelopperTout() {
  while (!m_attentes.isEmpty()) Developper(*m_attentes.begin().key());
}

QList<QTreeWidgetItem*> ArbreSocietes::Racines() const {
  QList<QTreeWidgetItem*> racines;
  for (int i = 0; i < m_controle.topLevelItemCount(); ++i) racines.append(m_controle.topLevelItem(i));
  return racines + m_racinesEnAttente;
}

QTreeWidgetItem* ArbreSocietes::Noeud(const QString& cle) const {
  // A key is a made node's or a waiting leaf's, never both.
  if (QTreeWidgetItem* noeud = m_index.value(cle)) return noeud;
  if (PeutAttendreSansIndex(cle)) IndexerAttentes();
  if (QTreeWidgetItem* parent = m_attenteDe.value(cle)) Developper(*parent);
  return m_index.value(cle);
}

void ArbreSocietes::Oublier(QTreeWidgetItem* noeud) {
  m_dernierParent = nullptr;
  QSet<QTreeWidgetItem*> partants;
  QList<QTreeWidgetItem*> aVoir{noeud};
  while (!aVoir.isEmpty()) {
    QTreeWidgetItem* n = aVoir.takeLast();
    partants.insert(n);
    m_index.remove(Cle(*n));
    OublierNonIndexes(n);
    for (const Attente& attente : m_attentes.take(n)) m_attenteDe.remove(attente.cle);
    m_aCompleter.remove(n);
    for (int i = 0; i < n->childCount(); ++i) aVoir.append(n->child(i));
  }
  std::erase_if(m_ordre, [&](QTreeWidgetItem* n) { return partants.contains(n); });
}

void ArbreSocietes::Supprimer(const QString& cle) {
  if (!m_index.contains(cle) && PeutAttendreSansIndex(cle)) IndexerAttentes();
  if (QTreeWidgetItem* parent = m_attenteDe.take(cle)) {
    QList<Attente>& attentes = m_attentes[parent];
    attentes.removeIf([&](const Attente& attente) { return attente.cle == cle; });
    if (attentes.isEmpty()) {
      m_attentes.remove(parent);
      m_aCompleter.remove(parent);
      parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
    return;
  }
  QTreeWidgetItem* noeud = m_index.value(cle);
  if (!noeud) return;
  Oublier(noeud);
  m_racinesEnAttente.removeOne(noeud);
  delete noeud;
}

void ArbreSocietes::Vider() {
  m_dernierParent = nullptr;
  m_index.clear();
  m_ordre.clear();
  m_attentes.clear();
  m_attenteDe.clear();
  m_aCompleter.clear();
  m_nonIndexes.clear();
  m_attentesNonIndexees = 0;
  m_initialesNonIndexees = 0;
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
  DevelopperTout();
  m_controle.expandAll();
}

void ArbreSocietes::Deplier(const QString& cle) {
  Reprendre();
  if (QTreeWidgetItem* noeud = Noeud(cle)) {
    Developper(*noeud);
    noeud->setExpanded(true);
  }
}

namespace {

// Groups bear the group picture; leaves (companies, contacts, the
// placeholder of a heavy group) do not.
bool EstFeuille(const QTreeWidgetItem& noeud) {
  return noeud.data(0, Arbres::RoleImage).toInt() != ReglesListe::kImageGroupe;
}

bool EstSansValeur(const QTreeWidgetItem& noeud) {
  const QString cle = Arbres::Cle(noeud);
  return cle == ReglesListe::kSansValeur || cle == ReglesListe::kRegionInconnue;
}

struct Triable {
  QTreeWidgetItem* noeud;
  QByteArray texte;
  int rang;  // 0: N.C., 1: other groups, 2: leaves
};

void Detacher(QTreeWidgetItem* parent, QTreeWidget& controle, QList<QTreeWidgetItem*>& enfants) {
  enfants = parent ? parent->takeChildren() : QList<QTreeWidgetItem*>();
  if (!parent) {
    while (controle.topLevelItemCount() > 0) enfants.append(controle.takeTopLevelItem(0));
  }
}

}  // namespace

bool ArbreSocietes::TrierEnfants(QList<QTreeWidgetItem*>& enfants, bool groupes, bool feuilles) const {
  std::vector<Triable> triables;
  triables.reserve(enfants.size());
  for (QTreeWidgetItem* enfant : std::as_const(enfants)) {
    const int rang = EstFeuille(*enfant) ? 2 : EstSansValeur(*enfant) ? 0 : 1;
    triables.push_back({enfant, enfant->text(0).toUtf8(), rang});
  }
  const auto avant = [&](const Triable& a, const Triable& b) {
    const bool feuilleA = a.rang == 2, feuilleB = b.rang == 2;
    if (feuilleA != feuilleB) return feuilleB;
    if (!(feuilleA ? feuilles : groupes)) return false;
    if (a.rang != b.rang) return a.rang < b.rang;
    return OrdreFrancais::Comparer(a.texte.constData(), int(a.texte.size()), b.texte.constData(),
                                   int(b.texte.size())) < 0;
  };
  // The rows of a build mostly come in this order already: a stable sort
  // would leave them as they are.
  if (std::is_sorted(triables.begin(), triables.end(), avant)) return false;
  std::stable_sort(triables.begin(), triables.end(), avant);
  enfants.clear();
  for (const Triable& t : triables) enfants.append(t.noeud);
  return true;
}

// Waiting nodes are leaves: they go in the French order of their texts, as
// TrierEnfants puts the leaves it is given.
void ArbreSocietes::TrierAttentes(QList<Attente>& attentes) const {
  std::vector<std::pair<QByteArray, Attente*>> triables;
  triables.reserve(attentes.size());
  for (Attente& attente : attentes) triables.emplace_back(attente.texte.toUtf8(), &attente);
  const auto avant = [](const auto& a, const auto& b) {
    return OrdreFrancais::Comparer(a.first.constData(), int(a.first.size()), b.first.constData(),
                                   int(b.first.size())) < 0;
  };
  if (std::is_sorted(triables.begin(), triables.end(), avant)) return;
  std::stable_sort(triables.begin(), triables.end(), avant);
  QList<Attente> rangees;
  rangees.reserve(attentes.size());
  for (auto& t : triables) rangees.append(std::move(*t.second));
  attentes = std::move(rangees);
}

void ArbreSocietes::RefaireOrdre(const QList<QTreeWidgetItem*>& racines, const Rangement& ranger) const {
  m_ordre.clear();
  std::vector<QTreeWidgetItem*> feuillesVues;
  std::vector<QTreeWidgetItem*> aVoir(racines.rbegin(), racines.rend());
  while (!aVoir.empty()) {
    QTreeWidgetItem* noeud = aVoir.back();
    aVoir.pop_back();
    // By what it holds, since the marks of the symbols change the pictures.
    (EstFeuille(*noeud) && !AEnfants(*noeud) ? feuillesVues : m_ordre).push_back(noeud);
    if (noeud->childCount() == 0) continue;
    if (ranger) {
      QList<QTreeWidgetItem*> enfants;
      enfants.reserve(noeud->childCount());
      for (int i = 0; i < noeud->childCount(); ++i) enfants.append(noeud->child(i));
      // Taken out and put back only when their order changes.
      if (ranger(enfants)) {
        noeud->takeChildren();
        noeud->addChildren(enfants);
      }
    }
    for (int i = noeud->childCount() - 1; i >= 0; --i) aVoir.push_back(noeud->child(i));
  }
  m_ordre.insert(m_ordre.end(), feuillesVues.begin(), feuillesVues.end());
}

void ArbreSocietes::Trier(bool groupes, bool feuilles) {
  if (feuilles) {
    for (auto it = m_attentes.begin(); it != m_attentes.end(); ++it)
      if (!m_aCompleter.contains(it.key())) TrierAttentes(it.value());
  }
  const Vue vue = EtatVue();
  const bool suspendu = m_suspendu;
  QList<QTreeWidgetItem*> racines;
  Detacher(nullptr, m_controle, racines);
  racines += m_racinesEnAttente;
  m_racinesEnAttente.clear();
  const Rangement ranger = [&](QList<QTreeWidgetItem*>& enfants) { return TrierEnfants(enfants, groupes, feuilles); };
  ranger(racines);
  RefaireOrdre(racines, ranger);
  if (suspendu) m_racinesEnAttente = racines;
  else m_controle.addTopLevelItems(racines);
  RetablirVue(vue);
}

ArbreSocietes::Vue ArbreSocietes::EtatVue() const {
  Vue vue;
  // Read from the view itself, which a caller may have emptied directly.
  // A node without children shows nothing expanded: its state is not asked
  // (the view's answer costs a search of the node among its brothers).
  for (QTreeWidgetItemIterator it(&m_controle); *it; ++it) {
    if (AEnfants(**it) && (*it)->isExpanded()) vue.deplies << Cle(**it);
  }
  if (QTreeWidgetItem* courant = m_controle.currentItem()) vue.courant = Cle(*courant);
  return vue;
}

void ArbreSocietes::RetablirVue(const Vue& vue) {
  if (m_suspendu) return;
  for (const QString& cle : vue.deplies) {
    if (QTreeWidgetItem* noeud = Noeud(cle)) {
      Developper(*noeud);
      noeud->setExpanded(true);
    }
  }
  if (QTreeWidgetItem* courant = Noeud(vue.courant)) m_controle.setCurrentItem(courant);
}

QString ArbreSocietes::Cle(const QTreeWidgetItem& noeud) { return Arbres::Cle(noeud); }

void ArbreSocietes::DefinirImage(QTreeWidgetItem& noeud, int image) const {
  if (image < 1 || image > m_images.size()) return;
  // The symbols set again the picture most nodes already bear.
  if (noeud.data(0, Arbres::RoleImage) == QVariant(image)) return;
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
