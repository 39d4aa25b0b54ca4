#pragma once
// The supposed deals (DetecterAffairesSupposees) without a widget: companies
// created since the start date whose journal shows about as much activity as
// an average new company, with no financial document since that date, no
// outcome and no rejection, added under "AFFAIRES SUPPOSEES" of the deal
// tree. The two counts of every candidate come from one grouped query.

#include "sales/ArbreAffaires.h"
#include "sales/ListesAffaires.h"

#include <QDate>
#include <QString>
#include <optional>

class Base;

namespace DetectionAffaires {

// The constants of a search.
struct Moyenne {
  qint64 nbSoc = 0;  // companies created after the start date, "Candidats" left out
  qint64 nbEvt = 0;  // events created after the start date
  qint64 a = 0;      // nbEvt / nbSoc rounded, a half to the even neighbour
};

// The window of activity: A / 2 < nbE < 3 A.
bool DansLaFenetre(qint64 nbE, qint64 a);
// The picture of a company's node: 8 to 11 by its activity, 11 for a word
// of interest with more than one event.
int Image(qint64 nbE, qint64 nbI, qint64 a);
// The group of a company by the grouping.
QString Groupe(ListesAffaires::Tri tri, const QString& categorie, const QString& proprietaire, const QDate& creation,
               const QDate& aujourdhui);

struct Resultat {
  bool termine = false;  // false: stopped on message, nothing added, the cache untouched
  QString message;
  Moyenne moyenne;
  std::optional<QString> intitule;
  int ajoutees = 0;  // company nodes added
};

// Removes the "Lancer la recherche..." node and fills the branch. On an
// unreadable start date, no company created after it, or a failing query,
// the message says why and nothing is added.
Resultat Detecter(Base& base, ArbreAffaires::Arbre& arbre, const QString& dateDeb, ListesAffaires::Tri tri,
                  const QDate& aujourdhui);

}  // namespace DetectionAffaires
