#pragma once
// Moving companies to another category: each company's row gets the new
// category and its change date, and its journal a history entry naming the
// category it left.

#include "core/Base.h"
#include "core/JournalEvenements.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace DeplacementSocietes {

struct Demande {
  QList<qint64> numeros;
  QString categorie;
  // The owner becomes the current user (a move to the private contacts).
  bool changerProprietaire = false;
  QString utilisateur;
  QDateTime maintenant;
};

// The text of the history entry.
QString TexteHistorique(const QString& ancienne, const QString& nouvelle, const QString& utilisateur);
// The history entry of company numSoc, by the system, dated quand.
JournalEvenements::Entree EntreeHistorique(qint64 numSoc, const QString& quand, const QString& texte);

// Moves every company of the request that has a row, in one transaction;
// numbers without a row are passed over. The numbers moved, in order, or
// nothing when a statement failed (then no row changed).
std::optional<QList<qint64>> Deplacer(Base& base, const Demande& demande);

}  // namespace DeplacementSocietes
