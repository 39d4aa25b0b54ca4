#pragma once
// A workstation on which the main program starts: the system services are
// recorded instead of acting, the screens are registered and the main window
// is created through the registry, as the program does.

#include "EnvironnementTest.h"

#include <QStringList>

class FenetrePrincipale;

class DemarrageTest : public EnvironnementTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  FenetrePrincipale& Fenetre();
  // Runs the load handler of the main window.
  void Demarrer(const QString& ligneDeCommande = QString());
  QString ProduitDossier() const { return Racine() + QStringLiteral("/appdata/Brennix"); }
  QString Trace() const;

  qreal densite = 96;
  int instances = 1;
  QStringList lances;  // "program arg arg"
  int finsDeProcessus = 0;
  int pauses = 0;  // milliseconds the user-interface thread would have waited
};
