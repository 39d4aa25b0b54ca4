#pragma once
// A thread other than the window's never uses the shared connection (one
// connection serves one thread at a time): while an object of this class
// lives on a thread, OuvrirBase there returns the connection it was given,
// or nullptr when that one does not answer, and never asks the user
// anything.

#include "core/Base.h"

#include <memory>

class ConnexionDuFil {
 public:
  explicit ConnexionDuFil(std::shared_ptr<Base> base);
  ~ConnexionDuFil();
  ConnexionDuFil(const ConnexionDuFil&) = delete;
  ConnexionDuFil& operator=(const ConnexionDuFil&) = delete;

 private:
  std::shared_ptr<Base> m_precedente;
};
