#pragma once
// A launcher for tests: it starts nothing and records the documents handed
// to the desktop's opener.

#include "core/Lanceur.h"

#include <QStringList>

class OuverturesTest : public Lanceur {
 public:
  bool Demarrer(const Commande&) override { return true; }
  bool OuvrirAvecBureau(const QString& document) override {
    documents << document;
    return true;
  }
  QStringList documents;
};
