#include "shell/FenetrePrincipale.h"

#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "shell/Alertes.h"
#include "shell/Demarrage.h"
#include "shell/Minuterie.h"
#include "shell/PageDemarrage.h"

#include <QCloseEvent>
#include <QStatusBar>
#include <QTimer>

FenetrePrincipale::FenetrePrincipale(QWidget* parent)
    : QMainWindow(parent), m_minuterie(std::make_unique<CycleMinuterie>(*this)), m_timer1(new QTimer(this)) {
  setWindowTitle(QStringLiteral("Brennix"));
  resize(1024, 700);
  if (QWidget* basDePage = Fenetres::Charger(QStringLiteral("FormBasDePage"))) {
    statusBar()->addWidget(basDePage, 1);
    basDePage->show();
  }
  m_timer1->setInterval(1000);
  connect(m_timer1, &QTimer::timeout, this, [this] { m_minuterie->Tic(); });
  m_timer1->start();
}

// What is left when the window object goes: the worker windows and the
// connection.
FenetrePrincipale::~FenetrePrincipale() {
  for (const char* nom : {"FormPopMenu", "FormRecupMails", "FormBasDePage"}) Fenetres::Decharger(QString::fromLatin1(nom));
  if (BasePartagee) BasePartagee->Fermer();
}

// The icon bar and the picture menu come with the main window's layout.
void FenetrePrincipale::IconeMenu_MouseMove(int, int, int, int, int) {}
void FenetrePrincipale::AfficherMenu() {}
void FenetrePrincipale::VerifierAlertes() { Alertes::VerifierAlertes(); }
void FenetrePrincipale::GenererMonitorScreen() { PageDemarrage::GenererMonitorScreen(); }

void FenetrePrincipale::changeEvent(QEvent* evenement) {
  if (evenement->type() == QEvent::ActivationChange && isActiveWindow()) Demarrage::ActiverPrincipale(*this);
  QMainWindow::changeEvent(evenement);
}

void FenetrePrincipale::closeEvent(QCloseEvent* evenement) {
  const bool interactive = Principale::LigneDeCommande.isEmpty();
  if (Principale::Terminer != 1) {
    for (const char* nom : {"FormPopMenu", "FormAccueil", "MenuSysteme", "MenuSysteme2"})
      Fenetres::Decharger(QString::fromLatin1(nom));
    Principale::Terminer = 1;
    hide();
    if (interactive) EnregistrerParametres();
    EnregPartage.Fermer();
    if (BasePartagee) BasePartagee->Fermer();
    if (BaseDAO) BaseDAO->Fermer();
    BasePartagee.reset();
    BaseDAO.reset();
  } else {
    if (interactive) EnregistrerParametres();
    for (const char* nom :
         {"FormPopMenu", "FormFiltre", "Accueil", "FormProspect", "FormRecupMails", "FormContact", "FormBasDePage"})
      Fenetres::Decharger(QString::fromLatin1(nom));
  }
  // The screens are windows of their own until the main window lays them
  // out as its children: they go with it.
  for (const char* nom : {"FormProspect", "FormListeActions", "FormAccueil", "FormMessagerie"})
    Fenetres::Decharger(QString::fromLatin1(nom));
  evenement->accept();
}
