#pragma once
// The rules of the company card, without its window: who may consult a
// company, the typing of the changed boxes into their columns, the UPDATE of
// the changed columns alone, and whether what was typed is saved before
// another company is shown.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

class Base;

namespace FicheSociete {

// The tree's rule, so that the card refuses what the tree does not list.
bool PeutConsulter(const QString& proprietaire, const QString& categorie);

// The value of a box for a column of that declared type (INT..., REAL, or a
// date by its column name): nothing when empty, the number or date, or the
// text with CR LF line ends. nullopt, with the message for the user in
// erreur, when the text is not of the column's type.
std::optional<QVariant> ValeurColonne(const QString& type, const QString& colonne, const QString& texte,
                                      const QString& libelle, QString* erreur);

// A box changed by the user: its column, its text, the label the user sees.
struct Modification {
  QString colonne;
  QString texte;
  QString libelle;
};

struct Resultat {
  bool ok = false;
  // For the user, when it failed.
  QString message;
  // The column whose text was refused, for the focus.
  QString colonne;
};

// Writes the changed columns of company num (columns the table lacks are
// left out) and DtMAJ; writes nothing when one of them is refused.
Resultat Enregistrer(Base& base, qint64 num, const QList<Modification>& modifications);

// The web links of the card: title and address.
QList<QPair<QString, QString>> LiensInternet(Base& base);

// What becomes of the changes of the company shown (montree) before another
// one is shown: nothing to do, save them, or forget them since the company
// was deleted meanwhile.
// Garder: the database cannot be read; what was typed stays on the card and
// the card stays on its company (erreur says why).
enum class Avant { Rien, Enregistrer, Oublier, Garder };
Avant AvantDAfficher(Base& base, bool modifiee, qint64 montree, QString* erreur = nullptr);

}  // namespace FicheSociete
