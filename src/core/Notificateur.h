#pragma once
// The one notifier of changes. Writers (the journal writer, the Finance
// writer, the company save, the settings save) emit its signals after a
// write; screens subscribe and refresh themselves. Screens never emit these
// for their own state.

#include <QDate>
#include <QObject>

class Notificateur : public QObject {
  Q_OBJECT
public:
  static Notificateur& Instance();

Q_SIGNALS:
  // The journal of company numSoc changed (an entry added, changed, deleted).
  void EvenementsModifies(int numSoc);
  // The company's own row or its contacts changed; 0 when a bulk write
  // (an import) changed many companies at once.
  void SocieteModifiee(int numSoc);
  // A financial document of the company was written or deleted.
  void FinanceModifiee(int numSoc);
  // The shared or personal settings were saved.
  void ParametresModifies();
  // A line of free text planned an event of company numSoc (a date ahead):
  // the main window may show the agenda beside the company screen.
  void EvenementPlanifie(int numSoc);
  // Another program (the remote-access server, this workstation's background
  // round) changed the journal and said so in the change signal beside the
  // database: the event's company (-1 when unknown), the event (-1 when
  // unknown) and its day (invalid when unknown). The views that show the
  // journal refresh as after EvenementsModifies; the agenda panel only for
  // its own day, or when the day is unknown.
  void JournalSignale(int numSoc, int numEvt, const QDate& jour);

private:
  Notificateur() = default;
};
