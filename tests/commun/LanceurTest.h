#pragma once
// Starts nothing: records the documents the program asks the desktop to open.

#include "core/Lanceur.h"

#include <QStringList>

class LanceurTest : public Lanceur {
 public:
  bool Demarrer(const Commande&) override { return true; }
  bool OuvrirAvecBureau(const QString& document) override {
    documents << document;
    return true;
  }
  QStringList documents;
};
