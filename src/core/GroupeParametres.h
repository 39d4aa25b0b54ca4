#pragma once
// A group of named settings fields, as the main window holds them: each field
// a text or a check value (0 off, 1 on, 2 undetermined), found by its name
// whatever its case, and walked in the group's order.

#include <QHash>
#include <QList>
#include <QString>

enum class GenreChamp { Texte, Coche };

struct ChampParametre {
  QString nom;
  GenreChamp genre = GenreChamp::Texte;
  QString texte;
  int coche = 0;
};

struct DefinitionChamp {
  const char* nom;
  GenreChamp genre;
  const char* valeurTexte = "";  // design value of a text field
  int valeurCoche = 0;           // design value of a check field
};

class GroupeParametres {
 public:
  GroupeParametres() = default;
  explicit GroupeParametres(std::initializer_list<DefinitionChamp> definitions);

  // nullptr when the group has no field of that name.
  ChampParametre* Champ(const QString& nom);
  const ChampParametre* Champ(const QString& nom) const;
  const QList<ChampParametre>& Champs() const { return m_champs; }

  QString Texte(const QString& nom) const;
  int Coche(const QString& nom) const;
  bool DefinirTexte(const QString& nom, const QString& texte);
  bool DefinirCoche(const QString& nom, int valeur);

  // Every field back to its design value.
  void Reinitialiser();

 private:
  QList<DefinitionChamp> m_definitions;
  QList<ChampParametre> m_champs;
  QHash<QString, int> m_index;  // lower-case name -> position
};
