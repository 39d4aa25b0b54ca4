#pragma once
// Values read from JSON: dictionaries keyed by text (members in the order
// read), ordered lists, texts, exact decimal numbers, Booleans, the null value
// and the empty value (the value that holds nothing, as a missing member or a
// misspelt null reads). Dictionaries and lists are shared, like the objects
// they stand for: copying a value copies the reference.

#include "core/Decimal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <variant>

class DictionnaireJson;
class ListeJson;

class ValeurJson {
 public:
  enum class Genre { Vide, Nul, Booleen, Nombre, Texte, Dictionnaire, Liste };

  ValeurJson() = default;  // the empty value
  static ValeurJson Nul();
  explicit ValeurJson(bool booleen) : m_valeur(booleen) {}
  explicit ValeurJson(const Decimal& nombre) : m_valeur(nombre) {}
  explicit ValeurJson(const QString& texte) : m_valeur(texte) {}
  ValeurJson(const char*) = delete;
  explicit ValeurJson(std::shared_ptr<DictionnaireJson> dictionnaire);
  explicit ValeurJson(std::shared_ptr<ListeJson> liste);

  Genre Type() const { return Genre(m_valeur.index()); }
  bool EstVide() const { return Type() == Genre::Vide; }
  bool EstNul() const { return Type() == Genre::Nul; }
  // A dictionary or a list.
  bool EstObjet() const { return Type() == Genre::Dictionnaire || Type() == Genre::Liste; }

  bool Booleen() const;
  Decimal Nombre() const;
  QString Texte() const;  // the text of a text value, empty otherwise
  std::shared_ptr<DictionnaireJson> Dictionnaire() const;
  std::shared_ptr<ListeJson> Liste() const;

  // Same kind and same content; dictionaries and lists compare by content.
  friend bool operator==(const ValeurJson& a, const ValeurJson& b);

 private:
  struct MarqueNul {
    friend bool operator==(MarqueNul, MarqueNul) { return true; }
  };
  std::variant<std::monostate, MarqueNul, bool, Decimal, QString, std::shared_ptr<DictionnaireJson>,
               std::shared_ptr<ListeJson>>
      m_valeur;
};

// Text keys compared exactly; members in the order added.
class DictionnaireJson {
 public:
  // False, and nothing changes, when the key is there already.
  bool Ajouter(const QString& cle, const ValeurJson& valeur);
  bool Contient(const QString& cle) const { return m_index.contains(cle); }
  // The member's value; the empty value for a missing key.
  ValeurJson Valeur(const QString& cle) const;
  qsizetype Nombre() const { return m_cles.size(); }
  const QStringList& Cles() const { return m_cles; }
  const QList<ValeurJson>& Valeurs() const { return m_valeurs; }

 private:
  QStringList m_cles;
  QList<ValeurJson> m_valeurs;
  QHash<QString, qsizetype> m_index;
};

class ListeJson {
 public:
  void Ajouter(const ValeurJson& valeur) { m_elements.append(valeur); }
  qsizetype Nombre() const { return m_elements.size(); }
  // Counted from 0.
  const ValeurJson& Element(qsizetype i) const { return m_elements.at(i); }
  const QList<ValeurJson>& Elements() const { return m_elements; }

 private:
  QList<ValeurJson> m_elements;
};
