#pragma once
// The rules of the automatic processes as table Processus stores them, read
// without a database: the task list's slots, the trigger tests, the dates
// of the task events and the texts the engine writes into the journal.
//
// Task list (Subordonne): slots of four fields "delay;task;parameter;second|".
// The editor writes eleven, so splitting on "|" gives twelve items, the last
// one empty; a list without a final "|" loses its last slot.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace RegleProcessus {

// The task kinds (index of a slot's task in ListeTaches()).
enum Tache : int {
  AlerteUtilisateur = 0,
  AlerteTous = 1,
  RappelUtilisateur = 2,
  TacheRappel = 3,
  EnvoiMail = 4,
  ChangementCategorie = 5,
  Impression = 6,
};

// The seven task labels, item n for kind n.
const QStringList& ListeTaches();

struct Case {
  double delai = 0;  // the leading number of the slot
  int tache = -1;    // the second field's leading number, rounded
  QString parametre;
  // The fourth field, when the slot has one.
  std::optional<QString> second;
};

// The slots of a task list: every item of the split but the last.
QList<Case> Cases(const QString& subordonne);
// The largest leading number over every item of the split (0 at least).
double DelaiMaximal(const QString& subordonne);
// The run test: the delays of the first four slots add up to more than -1,
// or the trigger is 0 or 4.
bool DoitTourner(int declencheur, const QString& subordonne);
// A day count: rounded half away from zero (1.5 gives 2).
int Jours(double delai);

// What the trigger tests look at beside the rule's Param.
struct Declenchement {
  int declencheur = 0;
  // The text the context carries (mail subject, template, document type).
  QString parametre;
  // The typed text (trigger 6).
  QString texte;
  // The company screen is loaded in this instance, and the category its
  // card shows.
  bool prospectCharge = false;
  QString categorieCarte;
};
// Whether a rule whose Param is param passes the trigger's test.
bool Passe(const Declenchement& d, const QString& param);

// The delay in days of a slot once the week-end rule (kinds 2 and 3 when
// "Samedi et dimanche chômés" is set) and the trigger-4 shift are applied.
int DelaiEffectif(const Case& c, int declencheur, const QString& paramRegle, bool weekEndChome, const QDate& aujourdhui);

// The log event of a rule's run, numbered num.
QString TexteJournal(qint64 num, const QString& description, const QString& libelleDeclencheur,
                     const QString& parametre, double delaiMaximal, const QString& initiateur, qint64 numContact);
// The task event of a slot of kinds 2 to 6 of the run numbered num.
QString TexteTache(qint64 num, const Case& c, qint64 numContact);

// The first line of a log event of this description, compared as the
// duplicate test does: "Processus automatique (PRC" digits ") " description,
// letters case-blind.
bool EstJournalDe(const QString& detail, const QString& description);

// What an executable task event holds, or nothing when the text is not
// one: written by "Systeme", its first line exactly "Processus (PRC" digits
// ") (TRC" 4, 5 or 6 ")", its second line starting with the label of that
// same kind, and no "Tâche exécutée" in it.
struct TacheExecutable {
  int tache = -1;
  // The text after the label and its ":" up to the line end.
  QString parametre;
  // The contact named by a "Destinataire : " line, 0 when none.
  qint64 numContact = 0;
};
std::optional<TacheExecutable> LireTache(const QString& utilisateur, const QString& detail);

// "13/03/2026 10:15:00", the date and time of the result lines and of the
// trace.
QString DateHeure(const QDateTime& instant);

}  // namespace RegleProcessus
