#pragma once
// The financial documents list, without a window: the one query of a load,
// the search and user filters applied to its rows, and the groups by
// document type with their header texts, document lines, colours and
// totals, ready for the tree and the totals list to show.

#include "core/Base.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ListeFinance {

// One document as the load reads it.
struct Ligne {
  QString article1;
  QString reference;
  QVariant numero;  // Null when the document has no number
  qint64 num = 0;
  QString typeDocument;
  QString dateCreation;  // as stored, "YYYY-MM-DD HH:MM:SS"
  QString etat;
  QString raisonSociale;
  QVariant totalTTC;  // Null adds nothing to its group's total
  QString utilisateur;
};

// The state filters of the menu, by index (3 is the separator).
inline constexpr int kNombreFiltresEtat = 7;
// The caption of a state filter; empty for the separator.
QString LibelleFiltreEtat(int index);
// The SQL condition it adds to the query (" and (...)"), nullopt for the
// separator or an index out of range. Null states and paid amounts count as
// empty and 0.
std::optional<QString> ConditionFiltreEtat(int index);

struct Filtres {
  QString dateDeb;     // as typed, "DD/MM/YYYY"
  QString filtreEtat;  // one of the conditions above, or empty
  QString recherche;
  QString filtreUtil;  // a user, "Tous" or empty
  // Right 12: the user may see other users' documents. Without it only the
  // user's own documents are listed, whatever FiltreUtil holds.
  bool consultationAutrui = true;
  QString utilisateur;  // the current user
};

// Reads the documents created on or after the start date, in the order of
// the tree: types side by side whatever their case and accents (the first
// row of a type comes first), newest first inside a type. nullopt and
// *erreur when the query fails (an unreadable start date included).
std::optional<QList<Ligne>> LireLignes(Base& base, const Filtres& filtres, QString* erreur);

// True when the row passes the search and user filters.
bool Correspond(const Ligne& ligne, const Filtres& filtres);

struct Document {
  qint64 num = 0;
  QString cle;   // "s" + Num
  QString texte;
  QColor couleur;  // invalid: the tree's own colour
};

struct Groupe {
  QString cle;    // the type of its first document, as stored
  QString texte;  // the type in capitals, followed by " (n)" when its total is above 0
  QList<Document> documents;
  double total = 0;
};

struct Resultat {
  QList<Groupe> groupes;
  QStringList totaux;  // "TOTAUX" first, then one line per type whose total is above 0
  QList<qint64> numeros;  // ListeNumeros, in the tree's order
  int NombreNoeuds() const;
};

// The header text of documents without a type.
inline const QString kSansType = QStringLiteral("(sans type)");
inline const QColor kCouleurEntete{85, 119, 221};
inline const QColor kRouge{221, 16, 16};
inline const QColor kVert{0, 204, 16};
inline const QColor kGris{192, 192, 192};

// Groups the matching rows (in the order LireLignes gives). formatMontant is
// Principale::FormatMontant ("0.00").
Resultat Construire(const QList<Ligne>& lignes, const Filtres& filtres, const QString& formatMontant);

// The text of a document node: "DD MMM" cut to 6, the amount right-aligned in
// 10 characters (never cut), the company cut to 19.
QString TexteDocument(const Ligne& ligne, const QString& formatMontant);
QColor CouleurDocument(const QString& type, const QString& etat);

// The user filter the list really applies.
QString FiltreUtilEffectif(const Filtres& filtres);

// The export and print query over the listed numbers, oldest first; the
// numbers go as one bound JSON array.
struct RequeteExport {
  QString sql;
  QVariantList parametres;
};
std::optional<RequeteExport> RequeteDesNumeros(const QList<qint64>& numeros);

// What FiltreUtil holds after a reset or at opening.
QString FiltreUtilInitial(bool consultationAutrui, const QString& utilisateur);
// The names the user pick list offers.
QStringList UtilisateursProposes(bool consultationAutrui, const QStringList& listeUtilisateurs,
                                 const QString& utilisateur);

}  // namespace ListeFinance
