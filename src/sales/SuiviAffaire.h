#pragma once
// The deal's follow-up entries: the cleaning of an event text for display and
// matching, and the done mark of a planned task.

#include <QColor>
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

// The event of a follow-up node: the number after the key's first
// character (blanks passed over), 0 when there is none.
qint64 NumeroNoeud(const QString& cle);

// The quick entry's live preview: the date, the time and the type the text
// gives, and the login; nothing below two characters; grey (10 - length) x
// 25 up to ten characters, black beyond.
struct Apercu {
  QString texte;
  QColor couleur = Qt::black;
};
Apercu ApercuSaisie(const QString& texte, const QString& login);

// "Supprimer" of the follow-up menu: the event service asks and deletes;
// the analysis reruns whatever the answer.
void SupprimerEvenement(qint64 numEvenement, qint64 numSoc);
// The quick entry (Enter or its button): one event of the company from the
// text, through the event service.
void AjouterSaisie(const QString& texte, qint64 numSoc);

}  // namespace SuiviAffaire
