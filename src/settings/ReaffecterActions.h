#pragma once
// Handing one user name's events (and, for the whole history, companies)
// over to another name: how the events follow a user whose name changed.

#include <QString>

class Base;

namespace ReaffecterActions {

enum class Portee {
  // Every event of the old name and every company it owns.
  Tout,
  // Only the future actions of the old name; companies keep their owner.
  ActionsFutures,
};

inline const QString kNomsRequis = QStringLiteral("Veuillez indiquer l'ancien et le nouveau nom.");
inline const QString kEffectuees = QStringLiteral("Affectations effectuées");

// The empty text when the two names can be used, otherwise the refusal.
QString Verifier(const QString& ancien, const QString& nouveau);
// The questions, as the user reads them.
QString Question(Portee portee, const QString& ancien, const QString& nouveau);
// The line written to the journal of the database folder.
QString LigneJournal(Portee portee);
// Writes the change in one transaction through the journal writer; the
// empty text on success, otherwise what to tell the user.
QString Reaffecter(Base& base, Portee portee, const QString& ancien, const QString& nouveau);

}  // namespace ReaffecterActions
