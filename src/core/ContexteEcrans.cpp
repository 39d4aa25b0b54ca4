/*
 * Keeps each screen's boxes as an ordered list with a hash from name to position, and its captions
 * in a separate hash. Boxes are appended or cleared all together, never removed singly, so the
 * positions in the hash stay right.
 */
#include "core/ContexteEcrans.h"

// A box hides a caption of the same name.
QString EtatAffiche::Texte(const QString& nom) const {
  const auto trouve = m_index.constFind(nom);
  return trouve == m_index.constEnd() ? m_libelles.value(nom) : m_champs.at(*trouve).texte;
}

void EtatAffiche::Definir(const QString& nom, const QString& texte) {
  const auto trouve = m_index.constFind(nom);
  if (trouve != m_index.constEnd()) {
    m_champs[*trouve].texte = texte;
    return;
  }
  // The size before the append is the new box's position, so this line must come first.
  m_index.insert(nom, m_champs.size());
  m_champs.append({nom, texte});
}

void EtatAffiche::Vider() {
  m_charge = false;
  m_champs.clear();
  m_index.clear();
  m_libelles.clear();
  m_proprietaire = nullptr;
}

ContexteEcrans& ContexteEcrans::Instance() {
  static ContexteEcrans contexte;
  return contexte;
}

void ContexteEcrans::Reinitialiser() {
  ContexteEcrans& c = Instance();
  // A part a live screen keeps stays its own.
  for (EtatAffiche* etat : {static_cast<EtatAffiche*>(&c.societe), static_cast<EtatAffiche*>(&c.action),
                            static_cast<EtatAffiche*>(&c.finance), static_cast<EtatAffiche*>(&c.campagne),
                            static_cast<EtatAffiche*>(&c.modele)})
    if (!etat->Proprietaire()) etat->Vider();
  c.processus = ContexteProcessus{};
  c.parametres = EtatParametres{};
}
