#pragma once
// The merge of another copy of the database file: one pass adds to the
// destination the companies, contacts, events and financial documents of
// the source it lacks. Rows are found by natural keys, as the two copies
// number their rows each on its own; a row already in the destination is
// never changed and nothing is deleted. No widget here: the window
// (FormSynchronisation) is thin over this.
//
// - Both files are opened through the access layer without ever creating
//   one; each must hold the program's tables.
// - Rows are copied by column name: the columns both tables have, less Num
//   (the destination numbers its rows) and NumDist; NumSoc becomes the
//   destination company and DtMAJ the time of the copy. So copies of
//   different versions never shift a value into another column.
// - Key columns compare without regard to case, a missing value equal to an
//   empty text; every value is bound.
// - Each company goes with its contacts, events and documents in one
//   transaction on the destination: whole or not at all. The source is read
//   a company at a time and no read lock is held on it while the
//   destination is written or window events run.
// - Task events still to execute are not copied (the source's copy executes
//   them); events go through the journal writer, documents through the
//   Finance writer.

#include <QString>
#include <functional>

namespace FusionCopie {

// What the pass tells its caller while it works.
struct Suivi {
  // "Synchronisation  n/ total" before each company; the window shows it and
  // lets its events through there (so that "Stopper" can be clicked).
  std::function<void(const QString&)> avancement;
  // Asked after each company: true ends the pass there.
  std::function<bool()> interrompre;
};

enum class Issue {
  Terminee,
  Interrompue,  // stopped after a whole company
  Refusee,      // a copy could not be opened or is no database of the program: nothing written
  Endommagee,   // the destination failed its integrity check after the pass
};

struct Bilan {
  Issue issue = Issue::Terminee;
  // The user's message for Refusee and Endommagee.
  QString message;
  int total = 0;  // source companies selected
  int tours = 0;  // companies walked
  int societesAjoutees = 0;
  int contactsAjoutes = 0;
  int evenementsAjoutes = 0;
  int documentsAjoutes = 0;
  // Companies left out because their look-up or their write failed.
  int societesEchouees = 0;
};

// "Synchronisation ", a blank, the counter and the total, each number with
// one leading blank: "Synchronisation  0/ 12".
QString TexteAvancement(int compteur, int total);

// One pass from source into destination. depuis is the since-text: when it
// reads as a date, only the companies with an event on or after that day
// are taken, and their events from 15 days before it; otherwise every
// company, with its contacts and documents but no event.
Bilan Fusionner(const QString& source, const QString& destination, const QString& depuis, const Suivi& suivi = {});

// Tests: called once the source companies are counted, before they are
// read (another workstation adding companies there meanwhile).
void DefinirApresComptage(std::function<void()> crochet);

}  // namespace FusionCopie
