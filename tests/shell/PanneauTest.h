#pragma once
// The quick panel over a started main window, with the screens it reaches
// that other parts build replaced by small doubles that record what they are
// given.

#include "FenetrePrincipaleTest.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "core/PagesModeles.h"
#include "shell/FormPopMenu.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTreeWidget>

// A screen of another part: its boxes are line edits of the given names, its
// slots record their calls.
class EcranDouble : public QWidget {
  Q_OBJECT

 public:
  explicit EcranDouble(const QStringList& boites) {
    for (const QString& nom : boites) {
      auto* boite = new QLineEdit(this);
      boite->setObjectName(nom);
    }
    resize(300, 200);
  }
  QString Boite(const QString& nom) const { return findChild<QLineEdit*>(nom)->text(); }
  QStringList appels;

 public Q_SLOTS:
  void TypeMail() { appels << QStringLiteral("TypeMail"); }
  void TypePhone() { appels << QStringLiteral("TypePhone"); }
  void TypeAdr() { appels << QStringLiteral("TypeAdr"); }
  void RendreModele(bool drapeau) { appels << QStringLiteral("RendreModele %1").arg(drapeau); }
  void AfficherItem(int num) { appels << QStringLiteral("AfficherItem %1").arg(num); }
  void InitListe() { appels << QStringLiteral("InitListe"); }
  // The generator's choice of a template writes its state as the real one.
  void ChoisirModele(int numSoc, int numContact, const QString& nom) {
    setProperty("NumSoc", numSoc);
    setProperty("NumContact", numContact);
    setProperty("NomModeleChoisi", nom);
  }
  // The composer shows a page in its message view as the real one does.
  bool MontrerMessage(const QString& html) { return PagesModeles::MontrerDansVueMessage(findChild<QWidget*>(QStringLiteral("HTMLED")), html); }
};

// The capture screen: records each navigation and its header.
class NavigateurDouble : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  QStringList navigations;

 public Q_SLOTS:
  void Naviguer(const QString& adresse, const QString& entete) { navigations << adresse + u'|' + entete; }
};

class PanneauTest : public FenetrePrincipaleTest {
 protected:
  void SetUp() override {
    FenetrePrincipaleTest::SetUp();
    Taille(24000, 13000);
    Masque(QStringLiteral("1111111111"));
    // The home screen of the start-up would share the shadow.
    Fenetres::Decharger(QStringLiteral("FormAccueil"));
    base = OuvrirBase();
    ASSERT_TRUE(base);
  }

  template <typename T = EcranDouble>
  T* Double(const QString& nom) { return qobject_cast<T*>(Fenetres::Instance(nom)); }
  void Doubler(const QString& nom, const QStringList& boites = {}) {
    Fenetres::Enregistrer(nom, [boites] { return new EcranDouble(boites); });
  }

  FormPopMenu* P() { return qobject_cast<FormPopMenu*>(Fenetres::Instance(QStringLiteral("FormPopMenu"))); }
  FormPopMenu* Ouvrir(int page) {
    Fenetres::Charger(QStringLiteral("FormPopMenu"))->setProperty("NumMenu", QString::number(page));
    return P();
  }
  // Runs what the handlers left for after their return (the panel's unloading).
  static void Laisser() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  bool PanneauCharge() { return Fenetres::EstChargee(QStringLiteral("FormPopMenu")); }

  static QTreeWidgetItem* Noeud(QTreeWidget* arbre, const QString& cle) {
    for (QTreeWidgetItemIterator it(arbre); *it; ++it) {
      if (Arbres::Cle(**it) == cle) return *it;
    }
    return nullptr;
  }
  static int Alpha(const QWidget* fenetre) { return qRound(fenetre->windowOpacity() * 255); }

  std::shared_ptr<Base> base;
};
