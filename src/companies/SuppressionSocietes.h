#pragma once
// Deleting companies. Each company's own category decides what happens to
// it: from an ordinary category it goes to the trash with a history entry;
// from the trash, or marked "DELETED", it is deleted for good (its data first
// written to the deletion log), or only marked "DELETED" in synchronised
// mode unless it is marked already.

#include "core/Base.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace SuppressionSocietes {

inline const QString kDeleted = QStringLiteral("DELETED");

enum class Sort { Corbeille, Retrait, Marquage };

// A selected company that has a row, as read before the run.
struct Societe {
  qint64 num = 0;
  QString raisonSociale;
  QString categorie;
};

// A category from which "Supprimer" deletes for good: the trash (case
// ignored) or "DELETED".
bool EstDefinitive(const QString& categorie);
Sort SortDe(const QString& categorie, bool modeSynchro);

// The selected companies that have a row, in selection order, each once;
// nothing when the read fails.
std::optional<QList<Societe>> Lire(Base& base, const QList<qint64>& numeros);

struct Demande {
  QList<Societe> societes;
  // A multi-selection: each contact record of the log begins "Contact : ".
  bool multiple = false;
  bool modeSynchro = false;
  QString utilisateur;
  QDateTime maintenant;
};

struct Resultat {
  // The companies dealt with and what happened to each, in order; a company
  // whose row went meanwhile is left out. The category is the one the run
  // read.
  QList<std::pair<Societe, Sort>> traitees;
  // The deletion log's text of the companies deleted for good.
  QString texteLog;
  bool definitive = false;

  bool Contient(Sort sort) const;
};

// The whole run in one transaction, each company's category read again
// inside it (a company that reached the trash since it was read is left
// alone); nothing (and no row changed) when a statement failed.
std::optional<Resultat> Supprimer(Base& base, const Demande& demande);

// The deletion log beside the database.
QString FichierLog(const QString& chemin);

}  // namespace SuppressionSocietes
