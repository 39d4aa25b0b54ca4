#pragma once
// What the inbox changes in the database, without widgets: read marks,
// delete and restore, the association with a company, and the top
// correspondents. Each change is one statement on one row by its number,
// values bound; a failing one leaves the row as it was.

#include <QList>
#include <QString>

class Base;

namespace Messagerie {

// Appends "(user)" to Vu unless it holds it already. False when nothing was
// written.
bool MarquerLu(Base& base, qint64 num, const QString& utilisateur);
// Type 'DELETED' / '' (restore).
bool Supprimer(Base& base, qint64 num);
bool Restaurer(Base& base, qint64 num);

struct Association {
  enum class Issue { Associee, Aucune, Plusieurs, Echec };
  Issue issue = Issue::Aucune;
  qint64 numSoc = 0;
};
// The company named nom: the first exact match (case ignored), else the
// only one whose name contains it (wildcards in nom taken literally). With
// one found, the message gets its number and "Ajout manuel <nom>", and the
// company's journal a note of contenu (the selected message's content, its
// "'" made blanks, one blank after); both in one transaction.
Association Associer(Base& base, qint64 num, const QString& nom, const QString& contenu);

struct Correspondant {
  qint64 numSoc = 0;
  QString texte;  // "1  ACME (12)"
};
// The ten companies with most messages, every message counted.
QList<Correspondant> TopEchanges(Base& base);

}  // namespace Messagerie
