#pragma once
// What the maintenance steps share: a selection read whole before any write
// (so that no read lock is held while writing), writes committed in batches
// of ModMaintenance::kLot rows, and the notices of the run.

#include "automation/ModMaintenance.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class Base;

namespace ModMaintenance::Lots {

using Ligne = QVariantList;

// Every row of the selection, or nothing when it could not be read whole.
std::optional<QList<Ligne>> Lire(Base& base, const QString& sql, const QVariantList& parametres = {});

// Runs ecrire(i) for i in [0, nombre), in transactions of at most kLot
// calls; stops at the first false (that batch is rolled back, the earlier
// ones stay) and answers false.
bool Ecrire(Base& base, qsizetype nombre, const std::function<bool(qsizetype)>& ecrire);

// A notice of the run: to the splash screen while it is loaded, else to the
// bottom bar. The suivi (tests) receives each; the screen is repainted with
// one at most every 100 ms unless force.
void Annoncer(const QString& texte, bool force = true);

// A text column's value: NULL is not empty.
inline bool EstVide(const QVariant& valeur) { return !valeur.isNull() && valeur.toString().isEmpty(); }

}  // namespace ModMaintenance::Lots
