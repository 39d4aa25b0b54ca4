#pragma once
// The saved reports, rows of Requetes, as the report screen lists, saves and
// deletes them. No widgets: the screen turns the nodes into its tree and
// writes ListeRapports.txt from it.

#include <QList>
#include <QString>
#include <optional>

class Base;

namespace Rapports {

struct Rapport {
  QString nom;
  QString categorie;
  QString contenu;
};

// The reports the screen lists, by category then name; the rows whose text
// holds "cv" or "ao" anywhere (any case, 'Bao' included) belong to a sibling
// product and are left out. A base without Requetes is migrated first
// (MigrationV3 without confirmation) and then lists every row. nullopt when
// the rows cannot be read.
std::optional<QList<Rapport>> Lire(Base& base);

inline constexpr qint64 kCouleurCategorie = 0xCC5533;  // blue, as 0x00BBGGRR
inline constexpr int kImageCategorie = 2;

struct Noeud {
  QString parent;  // the category's key; empty for a category
  QString cle;     // the category's name, or "a" + the report's index
  QString texte;
  int image = 0;
  qint64 couleur = -1;  // -1: the system's colour
  QString contenu;      // the report's text (empty for a category)
};

// The tree's nodes in order: each category followed by its reports. The
// index of a report counts every listed row; a row without category takes
// an index but gets no node (as the former screen did).
QList<Noeud> Noeuds(const QList<Rapport>& rapports);

// 3 for a company filter (from societes where, no parametre), 4 for a
// chart-ready report (count, sum or avg and at most two columns), else 1.
int Icone(const QString& texte);

// The category a text is saved under: the first word after " from "
// (else from the 6th character), in NomPropre form, at most 30 characters.
QString CategorieDuTexte(const QString& texte);

enum class Sauvegarde { Faite, TitreVide, TitreTropLong, Echec };
inline constexpr int kLongueurTitre = 50;
inline constexpr int kLongueurCategorie = 30;

// Saves the text under the title: the first row of that name is updated
// (its Num kept), else a row is added. The text is not checked here.
Sauvegarde Sauver(Base& base, const QString& titre, const QString& texte);

// Deletes every row of that name; false when the base refused.
bool Supprimer(Base& base, const QString& titre);

// The text of the first row of that name; nullopt when there is none.
std::optional<QString> Texte(Base& base, const QString& nom);

}  // namespace Rapports
