#pragma once
// The company proposals of the action editor: each entry is a text and a
// company number (-1 on the separator line). The prefix searches walk the
// folded-key indexes of the names, so a key typed costs the same on a large
// file as on a small one.

#include <QList>
#include <QString>
#include <optional>

class Base;

struct PropositionSociete {
  QString texte;
  qint64 num = -1;
  bool operator==(const PropositionSociete&) const = default;
};

namespace PropositionsSocietes {

// 64 hyphen-minus characters.
QString Separateur();

// The card's company first (when its number is above 0), then, for a
// searched name, the separator and the companies whose name or main contact
// begins with it, by name.
QList<PropositionSociete> PourCarteEtNom(Base& base, qint64 numCarte, const QString& nomCarte, const QString& nomRecherche);

// What typing in the company box lists: the companies whose name begins
// with the text as typed, blanks included; nullopt when the text holds only
// blanks (the list then keeps its entries).
std::optional<QList<PropositionSociete>> PourSaisie(Base& base, const QString& saisie);

// The name of a company; nullopt when the row is gone.
std::optional<QString> RaisonSociale(Base& base, qint64 num);

}  // namespace PropositionsSocietes
