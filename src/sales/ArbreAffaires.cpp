/*
 * Keeps the tree in two hashes: the nodes by key, and the ordered child keys of each parent, with
 * the roots under the empty key. Ajouter and Retirer must change both together, since the walk of
 * Noeuds follows the child lists and looks each node up by key. That walk goes depth first, so its
 * list can be added again in order to another tree.
 */
#include "sales/ArbreAffaires.h"

namespace ArbreAffaires {

QString CleAffaire(qint64 numSoc) { return QStringLiteral("s") + QString::number(numSoc); }

std::optional<qint64> NumeroAffaire(const QString& cle) {
  if (cle.size() < 2 || cle[0] != u's') return std::nullopt;
  // Checked by hand because toLongLong would also accept a sign or blanks, as in "s-5".
  for (qsizetype i = 1; i < cle.size(); ++i)
    if (cle[i] < u'0' || cle[i] > u'9') return std::nullopt;
  bool ok = false;
  const qint64 num = cle.mid(1).toLongLong(&ok);
  // Digits alone can still overflow 64 bits; such a key gives nullopt.
  return ok ? std::optional<qint64>(num) : std::nullopt;
}

bool Arbre::Ajouter(const Noeud& noeud) {
  if (noeud.cle.isEmpty() || m_index.contains(noeud.cle)) return false;
  if (!noeud.parent.isEmpty() && !m_index.contains(noeud.parent)) return false;
  m_index.insert(noeud.cle, noeud);
  m_enfants[noeud.parent].append(noeud.cle);
  return true;
}

bool Arbre::Retirer(const QString& cle) {
  const auto trouve = m_index.constFind(cle);
  if (trouve == m_index.constEnd()) return false;
  // Copied now, since the removals below change the hash the iterator points into.
  const QString parent = trouve->parent;
  // value() returns a copy of the child list, so the recursive calls can shorten the stored one
  // during the loop.
  for (const QString& enfant : m_enfants.value(cle)) Retirer(enfant);
  m_enfants.remove(cle);
  m_enfants[parent].removeOne(cle);
  m_index.remove(cle);
  return true;
}

Noeud* Arbre::Trouver(const QString& cle) {
  const auto trouve = m_index.find(cle);
  return trouve == m_index.end() ? nullptr : &*trouve;
}

const Noeud* Arbre::Trouver(const QString& cle) const {
  const auto trouve = m_index.constFind(cle);
  return trouve == m_index.constEnd() ? nullptr : &*trouve;
}

int Arbre::NombreEnfants(const QString& cle) const { return int(m_enfants.value(cle).size()); }

void Arbre::AjouterSous(const QString& cle, QList<Noeud>& sortie) const {
  for (const QString& enfant : m_enfants.value(cle)) {
    sortie.append(m_index.value(enfant));
    AjouterSous(enfant, sortie);
  }
}

QList<Noeud> Arbre::Noeuds() const {
  QList<Noeud> noeuds;
  AjouterSous(QString(), noeuds);
  return noeuds;
}

void Arbre::Vider() {
  m_index.clear();
  m_enfants.clear();
}

bool Arbre::Deplacer(qint64 numSoc, const QString& cleParent) {
  const Noeud* noeud = Trouver(CleAffaire(numSoc));
  if (!noeud || !Contient(cleParent)) return false;
  // The fields are copied out first because Retirer destroys the node the pointer refers to.
  Noeud deplace;
  deplace.parent = cleParent;
  deplace.cle = noeud->cle;
  deplace.texte = noeud->texte;
  deplace.image = noeud->image;
  Retirer(deplace.cle);
  return Ajouter(deplace);
}

}  // namespace ArbreAffaires
