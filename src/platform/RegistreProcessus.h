#pragma once
// Which programs run on this workstation, and under which window title.
//
// Each running program records itself (program, title, process id) as one
// small file in a folder of the user's runtime folder; reading the registry
// drops the entries of processes that have ended, however they ended. This
// stands in for the walk over the desktop's top-level windows: counting the
// instances of a program is counting the entries that carry its title.

#include <QList>
#include <QString>

namespace RegistreProcessus {

struct Entree {
  QString programme;
  QString titre;
  qint64 pid = 0;
};

// Folder of the entries, created on demand.
QString Dossier();

// Records this process under programme with its window title; a second call
// for the same programme replaces the title. False when the entry cannot be
// written.
bool Inscrire(const QString& programme, const QString& titre);
// Removes this process's entry for programme; nothing when there is none.
void Desinscrire(const QString& programme);

// Entries of the processes still running, in no particular order; entries
// of ended processes are deleted on the way.
QList<Entree> Entrees();

// Keeps a process recorded for its lifetime.
class Inscription {
 public:
  Inscription(QString programme, const QString& titre);
  ~Inscription();
  Inscription(const Inscription&) = delete;
  Inscription& operator=(const Inscription&) = delete;

 private:
  QString m_programme;
};

}  // namespace RegistreProcessus
