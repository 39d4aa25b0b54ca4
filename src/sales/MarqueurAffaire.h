#pragma once
// The deal marker of a company: the first line of Societes.Remarques. The
// rest of the column is the user's own remark (typed on the card, brought by
// an import) and every marker write keeps it. A first line is a marker line
// when it is "AFFAIRE", "NPAFF", "Ne correspond pas à une affaire" or begins
// with "Affaire" (the outcomes). The lists test the marker through the same
// rule written as SQL (MarqueurAffaire::Sql).

#include <QString>

class Base;

namespace MarqueurAffaire {

inline const QString kSuivie = QStringLiteral("AFFAIRE");
inline const QString kPasUneAffaire = QStringLiteral("NPAFF");
inline const QString kNeCorrespondPas = QStringLiteral("Ne correspond pas à une affaire");
inline const QString kGagnee = QStringLiteral("Affaire gagnée");
inline const QString kReportee = QStringLiteral("Affaire reportée");
inline const QString kPerdue = QStringLiteral("Affaire perdue");

bool EstLigneMarqueur(const QString& ligne);

// The marker of a remark: its first line when that is a marker line, else "".
QString Marqueur(const QString& remarques);
// The user's remark below the marker: the whole text when it has no marker.
QString Remarque(const QString& remarques);

// The remark with its marker replaced: a marker line is replaced, a remark
// without one gets the marker and CR LF in front; "" removes the marker line
// and keeps the rest ("" when nothing is left).
QString AvecMarqueur(const QString& remarques, const QString& marqueur);

// Marqueur as one SQL expression over the column (a NULL column stays NULL,
// so that "<> 'NPAFF'" still leaves such rows out, as it did on the whole
// column).
QString Sql(const QString& colonne = QStringLiteral("Remarques"));

// Writes the company's marker and DtMAJ, the row read and written in one
// transaction (inside the caller's when one is open). False when the company
// does not exist or the write failed; nothing is written then.
bool Ecrire(Base& base, qint64 numSoc, const QString& marqueur);

}  // namespace MarqueurAffaire
