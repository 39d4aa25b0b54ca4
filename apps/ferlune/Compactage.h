#pragma once
// Compaction of a database file in place, while other workstations hold it
// open and write to it.
//
// Nothing is copied nor renamed over the live file (a process holding it
// open would keep an unlinked file and lose its later writes): SQLite frees
// the file's empty pages itself, a few hundred at a time, each step one
// short write transaction of the live file whose commit truncates it. A
// writer waits at most for one step; between two steps the file is left to
// the others long enough for any of them still waiting to get in, so a
// steady writer is never refused and never holds the compaction off. A file
// not yet able to free its pages so (auto_vacuum other than INCREMENTAL) is
// rewritten once by SQLite's own VACUUM, which sets it. Every step is
// journalled by SQLite: a kill at any point leaves the file whole (the next
// opener rolls back the step under way). The file's integrity is checked at
// the end.

#include <QString>
#include <functional>

namespace Ferlune {

struct Reglages {
  // Pages freed by one step at the start; then adjusted so that a step
  // lasts about dureePasMs.
  int pagesParPas = 256;
  int dureePasMs = 250;
  // The rest between two steps: longer than the longest sleep of a
  // waiting writer's busy handler (100 ms), so that it gets the file.
  int pauseMs = 120;
  // Folder where SQLite writes the temporary copy of the one-time VACUUM
  // (its free space is checked first).
  QString dossierTemporaire;
  // Told at each phase: "conversion" (the one-time VACUUM), "liberation"
  // with the pages freed so far and the pages to free, "controle".
  std::function<void(const QString& phase, qint64 fait, qint64 total)> avancement;
};

// True when the file was compacted and its integrity check answered "ok";
// false with *raison, a French sentence, otherwise. What a failed step
// began is rolled back by SQLite; the steps committed before stay (the file
// is whole and smaller).
bool Compacter(const QString& fichier, const Reglages& reglages, QString* raison = nullptr);

}  // namespace Ferlune
