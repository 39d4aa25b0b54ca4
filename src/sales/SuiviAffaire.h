#pragma once
// The deal's follow-up entries: the cleaning of an event text for display and
// matching, and the done mark of a planned task.

#include <QDate>
#include <QString>

class Base;

namespace SuiviAffaire {

// An event text as the follow-up shows it; every search is exact, letter
// case included. A received mail ("Sujet :") keeps the text after its
// subject line and before the quoted message (a line beginning with ">");
// the text is cut before "De :", then before "[cid", "cid:" and "(OTL";
// runs of line breaks shrink (three passes of CR LF CR LF to CR LF: six
// become one, nine two) and every "_" goes.
QString NettoyerTexteSuivi(const QString& texte);

// The line the done mark appends: "Tâche exécutée par " + login + " le " +
// the day (dd/mm/yyyy).
QString LigneRealise(const QString& login, const QDate& jour);
// "Marquer comme réalisé": appends that line (after CR LF) to the event's
// text through the journal writer; the event keeps its dates. False when
// nothing was written (no right to write events, no such event).
bool MarquerRealise(Base& base, qint64 numEvenement);

}  // namespace SuiviAffaire
