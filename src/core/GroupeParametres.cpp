/*
 * Builds a list of settings fields from their definitions and finds them through a hash from
 * lower-cased name to list position. The definitions are kept, and a reset rebuilds both list and
 * index from them. Reads and writes look the field up first, then check its kind.
 */
#include "core/GroupeParametres.h"

GroupeParametres::GroupeParametres(std::initializer_list<DefinitionChamp> definitions) : m_definitions(definitions) {
  Reinitialiser();
}

// Pointers obtained earlier from Champ dangle after this. Of two names differing only in case,
// both stay in the list but the index keeps the later one.
void GroupeParametres::Reinitialiser() {
  m_champs.clear();
  m_index.clear();
  for (const DefinitionChamp& d : std::as_const(m_definitions)) {
    ChampParametre champ;
    champ.nom = QString::fromUtf8(d.nom);
    champ.genre = d.genre;
    champ.texte = QString::fromUtf8(d.valeurTexte);
    champ.coche = d.valeurCoche;
    m_index.insert(champ.nom.toLower(), int(m_champs.size()));
    m_champs.append(champ);
  }
}

ChampParametre* GroupeParametres::Champ(const QString& nom) {
  const auto it = m_index.constFind(nom.toLower());
  return it == m_index.cend() ? nullptr : &m_champs[it.value()];
}

const ChampParametre* GroupeParametres::Champ(const QString& nom) const {
  return const_cast<GroupeParametres*>(this)->Champ(nom);
}

// A check field reads as its number, so 2 gives "2".
QString GroupeParametres::Texte(const QString& nom) const {
  const ChampParametre* champ = Champ(nom);
  if (!champ) return QString();
  return champ->genre == GenreChamp::Texte ? champ->texte : QString::number(champ->coche);
}

// 0 can also mean an unknown name or a text field.
int GroupeParametres::Coche(const QString& nom) const {
  const ChampParametre* champ = Champ(nom);
  return champ && champ->genre == GenreChamp::Coche ? champ->coche : 0;
}

bool GroupeParametres::DefinirTexte(const QString& nom, const QString& texte) {
  ChampParametre* champ = Champ(nom);
  if (!champ || champ->genre != GenreChamp::Texte) return false;
  champ->texte = texte;
  return true;
}

bool GroupeParametres::DefinirCoche(const QString& nom, int valeur) {
  ChampParametre* champ = Champ(nom);
  if (!champ || champ->genre != GenreChamp::Coche) return false;
  champ->coche = valeur;
  return true;
}
