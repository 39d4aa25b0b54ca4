#pragma once
// Compaction of a database file in place, while other workstations hold it
// open and write to it.
//
// The file is never renamed nor copied byte-wise (a process holding it open
// would keep the unlinked file and lose its later writes): a compacted
// snapshot is written by SQLite into "s.mdb" of the temporary folder, then
// copied back page by page into the live file through SQLite's backup, in
// one write transaction of the live file, which shrinks at its commit. A
// write by anyone between the snapshot and the copy-back starts it again.

#include <QString>
#include <functional>

namespace Ferlune {

inline constexpr int kTentatives = 3;

struct Reglages {
  // Where the snapshot is written ("s.mdb" of the temporary folder).
  QString copie;
  // Tests: called between the snapshot and the copy-back of each attempt.
  std::function<void()> entreCopies;
};

// True when the file was compacted and its integrity check answered "ok";
// false with *raison otherwise (the file as it was, or as the others left
// it). The snapshot is deleted in every case.
bool Compacter(const QString& fichier, const Reglages& reglages, QString* raison = nullptr);

}  // namespace Ferlune
