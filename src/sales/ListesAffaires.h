#pragma once
// The deal lists (ChargerListesAffaires) without a widget: the three
// branches, or the search list, as the records of ArbreAffaires, with the
// state filter, the grouping, the start date and the user whose documents
// branch 1 shows. Every value of a query is bound; every row is read before
// any node is built.

#include "sales/ArbreAffaires.h"

#include <QDate>
#include <QString>
#include <optional>

class Base;

namespace ListesAffaires {

// The state filter: the entries of the menu "Toutes", "En cours",
// "Gagnées", "Perdues".
enum class Filtre { Toutes = 0, EnCours = 1, Gagnees = 2, Perdues = 3 };
// The grouping: the entries 0 to 3 of the sort menu.
enum class Tri { Categories = 0, Date = 1, Articles = 2, Utilisateurs = 3 };

inline const QString kIntitule = QStringLiteral("Opportunités d'affaires");

struct Criteres {
  Filtre filtre = Filtre::Toutes;
  Tri tri = Tri::Categories;
  QString recherche;           // not empty: the search list
  QString dateDeb;             // dd/mm/yyyy
  QString utilisateurFiltre;   // "Tous": every user
  QString login;               // the current user
  bool voitAutrui = true;      // right 12
  QDate aujourdhui;
};

struct Resultat {
  ArbreAffaires::Arbre arbre;
  // The pane's caption when it changes (more than ten nodes).
  std::optional<QString> intitule;
  // The text to show once when the database could not serve a branch
  // (another workstation holds it, a share that does not answer).
  QString message;
};

// Node texts. Padded(x, n): x then blanks, cut to n characters.
QString Padded(const QString& texte, int largeur);
// "dd mmm" cut to its first six characters ("05 janv." gives "05 jan").
QString Jour(const QDate& date);
// The group of the grouping "Date": "(" + days from the first of the
// company's creation month to the first of this month, right-aligned in
// three characters (only the last three of a longer number) + "j) " +
// "mmm yyyy".
QString GroupeDate(const QDate& creation, const QDate& aujourdhui);

// The indexes the lists and the detection need, made when missing.
void PreparerIndex(Base& base);

// ChargerListesAffaires.
Resultat Charger(Base& base, const Criteres& criteres);

// The caption after a rebuild or a cache load: "Opportunités d'affaires (n)"
// with n = the node count less soustraire, when the tree holds more than ten
// nodes; nothing otherwise (the caption stays).
std::optional<QString> Intitule(int nombreNoeuds, int soustraire = 4);

}  // namespace ListesAffaires
