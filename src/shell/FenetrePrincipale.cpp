#include "shell/FenetrePrincipale.h"

#include "core/Fenetres.h"

#include <QStatusBar>

FenetrePrincipale::FenetrePrincipale(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Brennix"));
  resize(1024, 700);
  if (QWidget* basDePage = Fenetres::Charger(QStringLiteral("FormBasDePage"))) {
    statusBar()->addWidget(basDePage, 1);
    basDePage->show();
  }
}
