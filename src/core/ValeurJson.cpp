/*
 * Holds a JSON value as one of several alternatives and gives typed access to it. An accessor
 * asked for another kind answers false, a default Decimal, an empty text or a null pointer instead
 * of failing. Dictionaries and lists are held by shared pointer, so copies of a value see the same
 * content.
 */
#include "core/ValeurJson.h"

ValeurJson ValeurJson::Nul() {
  ValeurJson valeur;
  valeur.m_valeur = MarqueNul();
  return valeur;
}

ValeurJson::ValeurJson(std::shared_ptr<DictionnaireJson> dictionnaire) : m_valeur(std::move(dictionnaire)) {}

ValeurJson::ValeurJson(std::shared_ptr<ListeJson> liste) : m_valeur(std::move(liste)) {}

bool ValeurJson::Booleen() const {
  const bool* booleen = std::get_if<bool>(&m_valeur);
  return booleen && *booleen;
}

Decimal ValeurJson::Nombre() const {
  const Decimal* nombre = std::get_if<Decimal>(&m_valeur);
  return nombre ? *nombre : Decimal();
}

QString ValeurJson::Texte() const {
  const QString* texte = std::get_if<QString>(&m_valeur);
  return texte ? *texte : QString();
}

std::shared_ptr<DictionnaireJson> ValeurJson::Dictionnaire() const {
  const auto* dictionnaire = std::get_if<std::shared_ptr<DictionnaireJson>>(&m_valeur);
  return dictionnaire ? *dictionnaire : nullptr;
}

std::shared_ptr<ListeJson> ValeurJson::Liste() const {
  const auto* liste = std::get_if<std::shared_ptr<ListeJson>>(&m_valeur);
  return liste ? *liste : nullptr;
}

bool operator==(const ValeurJson& a, const ValeurJson& b) {
  if (a.Type() != b.Type()) return false;
  switch (a.Type()) {
    case ValeurJson::Genre::Dictionnaire: {
      // Assumes the pointer held is not null.
      const auto& da = *a.Dictionnaire();
      const auto& db = *b.Dictionnaire();
      // Keys are compared in insertion order: the same pairs added in another order are not equal.
      return da.Cles() == db.Cles() && da.Valeurs() == db.Valeurs();
    }
    case ValeurJson::Genre::Liste:
      return a.Liste()->Elements() == b.Liste()->Elements();
    default:
      return a.m_valeur == b.m_valeur;
  }
}

bool DictionnaireJson::Ajouter(const QString& cle, const ValeurJson& valeur) {
  // The first value of a duplicate key stays; the caller learns of it by false.
  if (m_index.contains(cle)) return false;
  // The size before appending is the new entry's position; index, keys and values must grow
  // together.
  m_index.insert(cle, m_cles.size());
  m_cles.append(cle);
  m_valeurs.append(valeur);
  return true;
}

ValeurJson DictionnaireJson::Valeur(const QString& cle) const {
  const auto position = m_index.constFind(cle);
  return position == m_index.cend() ? ValeurJson() : m_valeurs.at(*position);
}
