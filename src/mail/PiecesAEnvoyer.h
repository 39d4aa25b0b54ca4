#pragma once
// The documents other screens stage for the composer: files put in the
// staging folder (Chemins::DossierPiecesAEnvoyer) move into the composer's
// attachment folder (Chemins::DossierPiecesMail), one by one.

#include <QString>
#include <QStringList>

namespace PiecesAEnvoyer {

// Moves every file of depot into destination (created when missing),
// listing depot again after each move, and answers the names the files took.
// A name the destination already holds takes " (2)", " (3)"... before its
// extension; a file that cannot be moved at all stays in depot and is not
// tried again, so the loop always ends.
QStringList Deplacer(const QString& depot, const QString& destination);

}  // namespace PiecesAEnvoyer
