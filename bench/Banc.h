#pragma once
// What a bench run keeps from one bench to the next: the worlds built once
// per run (databases of many rows, screens), each made on first use and
// destroyed by main in the reverse order, before the application object,
// so that no widget outlives it. Between two benches main puts back the
// process-wide state a bench may change (the fixed clock, the shared
// connection): each bench sets its own.

#include <functional>
#include <utility>
#include <vector>

class PairCups;

namespace Banc {

// The print server of the run, started by main before any bench, so that
// the printer list, read once by the process, is that of the server; null
// when it did not start (Erreur says why).
PairCups* ServeurImpression();

std::vector<std::function<void()>>& Destructions();

// The world of type T for the whole run, built from arguments the first time.
template <typename T, typename... Arguments>
T& Garder(Arguments&&... arguments) {
  auto* monde = new T(std::forward<Arguments>(arguments)...);
  Destructions().push_back([monde] { delete monde; });
  return *monde;
}

// Destroys the worlds, last made first.
void Detruire();

// The state every bench starts from: the real clock, no shared connection.
void Remettre();

}  // namespace Banc
