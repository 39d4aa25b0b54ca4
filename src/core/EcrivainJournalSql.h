#pragma once
// The SQL of the journal's writes, shared by every program that installs a
// journal writer (the main program's events folder, Telvane): each program
// says how an entry's calendar copies go before its row, and whether the
// database is in synchronised mode, where a deleted row stays marked
// "DELETED" so that the other workstations learn of it.

#include "core/JournalEvenements.h"

#include <functional>

namespace JournalEvenements {

struct ReglesEcriture {
  // Called for each entry before its row goes (not for Retrait::SansCopies);
  // nothing: the program has no copies to remove.
  std::function<void(qint64 num)> supprimerCopies;
  std::function<bool()> modeSynchronise;
};

// The adding, changing and deleting operations; the free-text ones are left
// empty for the installing program to give.
Operations OperationsSql(ReglesEcriture regles);

}  // namespace JournalEvenements
