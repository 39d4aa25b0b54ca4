#pragma once
// The month calendar of the agenda panel and its undated tasks, apart from
// the widgets: where each day of the month is drawn, which days are bold
// (open planned actions of the login, "Tous" ones, recurring events) and
// which hold done actions, their cache file per login and month in the
// temporary folder, and the login's open undated tasks.

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Base;

namespace Agenda {

// The pause after the month's queries (milliseconds); tests set it to 0.
struct ReglagesCalendrier {
  int pauseMs = 200;
  static ReglagesCalendrier& Courants();
};

// Day d of the month is drawn in cell d + DecalageMois (cells 0 to 41, six
// rows of Monday to Sunday): a month starting on a Monday starts in cell 7,
// on a Tuesday in cell 1, on a Sunday in cell 6.
int DecalageMois(const QDate& premierJour);

// Whether the day list (" 5 12 05 ") names day d: " d " or " 0d ".
bool JourDansListe(const QString& liste, int jour);
// The list without any entry of day d, in either form.
QString RetirerJour(QString liste, int jour);

// "CacheCal" + the login's key + month + "-" + year + ".txt" in the
// temporary folder ("CacheCalVENDEUR B3-2026.txt").
QString FichierCacheCal(const QString& login, const QDate& jour);
// Removes every month's cache file of the login: a change of the journal
// may touch any month.
void OublierCachesCal(const QString& login);
// From now on every change of the journal forgets the login's cache files,
// whether the agenda panel is loaded or not, so that the panel never opens
// on the bold days of a month as they were before a write. Once per program.
void SuivreLeJournal();

struct JoursDuMois {
  QString gras;
  QString realises;
};

// The bold and done days of the month of jour for the login: from the cache
// file unless forced or missing; else from the journal and the recurrence
// lines, the file then rewritten. A failure while reading the open days
// stops there, without a file.
JoursDuMois CalculJoursGras(const QString& login, const QDate& jour, bool forcer, bool modeRapide,
                            const QStringList& recurrents);

// Writes the two lists, each followed by CR LF, in place of the file.
void EcrireCacheCal(const QString& fichier, const JoursDuMois& jours);

// Whether the login has a planned row on that day (done ones count).
bool JourAUnePlanifiee(Base& base, const QString& login, const QDate& jour);

struct Cellule {
  QString texte;
  QColor couleur{128, 128, 128};
  bool gras = false;
  QColor fond{255, 255, 255};
};
// The 42 cells of the month of the shown day; *jourCourantGras raised when
// the shown day's text is black.
QList<Cellule> Grille(const QDate& jourAffiche, const JoursDuMois& jours, bool* jourCourantGras);

// An item of the undated-task list: "company label (10 characters) - type"
// and the event number.
struct TacheSansDate {
  QString texte;
  qint64 num = 0;
};
QList<TacheSansDate> TachesSansDate(Base& base, const QString& login, const QDateTime& maintenant);
// Height of the undated-task frame, in twips, for that many items.
inline int HauteurCadreTaches(int nombre) { return nombre * 180 + 800; }

}  // namespace Agenda
