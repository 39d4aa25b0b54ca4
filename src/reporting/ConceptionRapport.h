#pragma once
// The report designer without its widgets: one or two tables, their ticked
// fields, one condition with its operator and placeholder, a break field and
// the count by value make the SQL text of the report; a saved text is read
// back into the same choices.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Base;

namespace ConceptionRapport {

// The tables the pick list offers, in its order.
QStringList TablesProposees();
// The operator buttons' captions, Condition(0) to Condition(7).
QStringList Operateurs();
// What the condition writes for a button: "Contient" is "Like", "ne contient
// pas" "not Like", the others their caption.
QString OperateurDuBouton(int index);

struct Choix {
  QString table1, table2;
  QStringList cochesT1, cochesT2;  // ticked fields, in list order
  QString champCond;               // "Table.Champ" when picked from the list
  QString libCond;                 // the operator as written
  QString champRupture;
  bool comptage = false;
};

// The placeholder the condition field takes: parametre for Num, Nb, Tot;
// #parametre# for Date, DtMAJ; 'parametre' otherwise.
QString FormeParametre(const QString& champ);
// The join clauses of the two tables, each at most once.
QString Jointures(const QString& table1, const QString& table2);
// The text of the choices; "Select " alone when no field is ticked and no
// break is set (nothing to show).
QString ConstruireRequete(const Choix& choix);
// Whether Comptage may be ticked for that text.
bool ComptagePermis(const QString& texte);
// The criterion label of a condition field: "date" read "Date ", upper
// case, then the operator.
QString LibelleCritere(const QString& champCond, const QString& libCond);

// A table's name as the base spells it, and its fields; nullopt when the
// base has no such table (case ignored), which the screen tells as "Cette
// table n'est pas accessible sur cette base".
struct Table {
  QString nom;
  QStringList champs;
};
std::optional<Table> LireTable(Base& base, const QString& nom);

// A saved text read back.
struct Relecture {
  QString table1, table2;
  bool toutCoche = false;
  QStringList motsChamps;  // the words of the field part, upper case
  int bouton = -1;         // the operator button set, -1 for none
  QString libCond;
  QString champCond;       // lower case, as the former screen did
  bool conception = false;  // the designer can show the text
};
Relecture Relire(const QString& texte);

}  // namespace ConceptionRapport
