#pragma once
// Merging two companies that stand for the same firm: the journal, the
// contacts and the financial documents of the absorbed company go to the
// survivor, the absorbed company's row goes (or is marked "DELETED" in
// synchronised mode), and its attachment files are copied to the survivor.

#include "core/Base.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace FusionSocietes {

struct Couple {
  qint64 survivante = 0;
  qint64 absorbee = 0;
};

// The two companies of a selection: the older by creation date survives
// (an empty date counts as the oldest; equal dates, the lower number).
// Nothing when they are not two different companies with a row each, or
// when the read fails.
std::optional<Couple> CoupleSelection(Base& base, qint64 premiere, qint64 seconde);

// The company named nom that absorbs absorbee: the first of that name other
// than absorbee itself. Survivor 0 when only absorbee bears the name;
// nothing when no company does.
std::optional<qint64> SurvivanteParNom(Base& base, const QString& nom, qint64 absorbee);

// The row changes, in one transaction; false (nothing changed) when a
// statement failed or absorbee has no row.
bool Fusionner(Base& base, const Couple& couple, bool modeSynchro, const QDateTime& maintenant);

// The attachment folder of a company under the database folder.
QString DossierPiecesJointes(const QString& chemin, qint64 num);
// Copies the files lying directly in the absorbed company's folder into the
// survivor's, created when missing; a file of the same name is replaced.
void CopierPiecesJointes(const QString& chemin, const Couple& couple);

}  // namespace FusionSocietes
