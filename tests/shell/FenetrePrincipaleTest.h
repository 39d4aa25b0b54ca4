#pragma once
// The main window of a started interactive instance, in its normal state at
// a size of the test's choice, with the pointer and clicks of a user on its
// menu band.

#include "DemarrageTest.h"
#include "Souris.h"
#include "core/Principale.h"
#include "shell/BandeauMenu.h"
#include "shell/FenetrePrincipale.h"
#include "shell/ImageBande.h"
#include "platform/Twips.h"

#include <QDynamicPropertyChangeEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>

class FenetrePrincipaleTest : public DemarrageTest {
 protected:
  void SetUp() override {
    DemarrageTest::SetUp();
    Demarrer();
  }

  FenetrePrincipale& F() { return Fenetre(); }
  BandeauMenu& Bande() { return Fenetre().Bandeau(); }
  ImageBande* Icone(int index) { return Bande().IconeMenu(index); }

  // The window in its normal state, of that outer size in twips.
  void Taille(int largeur, int hauteur) {
    F().showNormal();
    F().resize(Twips::VersPixels(largeur), Twips::VersPixels(hauteur - FenetrePrincipale::CadreFenetre));
    QCoreApplication::processEvents();
  }

  // The pointer over an icon, y pixels below its top.
  void Pointer(int index, int y = 10) { Souris::Deplacer(Icone(index), QPoint(10, y)); }
  // A user's click: the pointer comes over the icon, then presses and releases.
  void Cliquer(int index, int y = 10) {
    Pointer(index, y);
    Souris::Cliquer(Icone(index), QPoint(10, y));
  }
  // The lower part of an icon begins 600 twips below its top.
  static constexpr int kBas = 44;

  void Masque(const QString& masque) {
    Principale::Perso.DefinirTexte(QStringLiteral("ChoixMenus"), masque);
    F().AfficherMenu();
  }

  // Name of the child screen in front of the others.
  QString Devant() {
    const QList<QMdiSubWindow*> enfants = F().ZoneEcrans()->subWindowList(QMdiArea::StackingOrder);
    return enfants.isEmpty() ? QString() : enfants.last()->widget()->objectName();
  }
};

// Counts the changes of a browser's address, a dynamic property "url".
// The home screen as the main window sees it: it counts the times it is
// asked to load its page anew.
class AccueilDouble : public QWidget {
  Q_OBJECT

 public:
  int rechargements = 0;

 public Q_SLOTS:
  void RechargerPage() { ++rechargements; }
};
