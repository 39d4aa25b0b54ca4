// A screen that unloads itself from its own click: the registry forgets it at
// once and deletes it only once the click has been delivered, on real
// offscreen windows.

#include "EnvironnementTest.h"
#include "core/Fenetres.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QString kNom = QStringLiteral("FormEssai");

// A screen whose button unloads it on release and then still reads its own
// members, as the program's screens do after their unload call.
class EcranQuiSeDecharge : public QWidget {
 public:
  EcranQuiSeDecharge() {
    bouton = new QPushButton(QStringLiteral("Fermer"), this);
    bouton->setGeometry(10, 10, 80, 24);
    resize(200, 100);
    connect(bouton, &QPushButton::released, this, [this] {
      Fenetres::Decharger(kNom);
      ++clics;
      texteApres = bouton->text();
      visibleApres = isVisible();
      rechargee = Fenetres::Charger(kNom);
    });
  }
  QPushButton* bouton;
  int clics = 0;
  QString texteApres;
  bool visibleApres = true;
  QPointer<QWidget> rechargee;
};

void Cliquer(QWidget* cible) {
  const QPointF centre = QRectF(cible->rect()).center();
  QMouseEvent appui(QEvent::MouseButtonPress, centre, cible->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(cible, &appui);
  QMouseEvent relache(QEvent::MouseButtonRelease, centre, cible->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(cible, &relache);
}

// A frame that hosts every screen in a child window of its own.
class CadreEssai : public Fenetres::CadreEcrans {
 public:
  bool Heberge(const QString&) const override { return true; }
  QWidget* Accueillir(const QString&, QWidget* ecran) override {
    auto* enveloppe = new QWidget(&fond);
    auto* disposition = new QVBoxLayout(enveloppe);
    disposition->addWidget(ecran);
    return enveloppe;
  }
  void Avancer(QWidget* enveloppe) override { enveloppe->raise(); }
  QWidget fond;
};

class RegistreFenetresTest : public EnvironnementTest {
 protected:
  void TearDown() override {
    Fenetres::DefinirCadre(nullptr);
    EnvironnementTest::TearDown();
  }
};

TEST_F(RegistreFenetresTest, UnEcranSeDechargeDeSonPropreClicSansEtreDetruitPendantLeClic) {
  int fabriques = 0;
  Fenetres::Enregistrer(kNom, [&] {
    ++fabriques;
    return new EcranQuiSeDecharge;
  });
  QPointer<EcranQuiSeDecharge> ecran = static_cast<EcranQuiSeDecharge*>(Fenetres::AuPremierPlan(kNom));
  ASSERT_TRUE(ecran);
  Cliquer(ecran->bouton);

  // The click ran to its end on a live screen, hidden and out of the registry.
  ASSERT_FALSE(ecran.isNull());
  EXPECT_EQ(ecran->clics, 1);
  EXPECT_EQ(ecran->texteApres, QStringLiteral("Fermer"));
  EXPECT_FALSE(ecran->visibleApres);
  EXPECT_FALSE(Fenetres::FormChargee(kNom));
  // The load asked for inside the click made a fresh instance.
  EXPECT_EQ(fabriques, 2);
  ASSERT_FALSE(ecran->rechargee.isNull());
  EXPECT_NE(ecran->rechargee.data(), ecran.data());
  EXPECT_EQ(Fenetres::Instance(kNom), ecran->rechargee.data());

  const QPointer<QWidget> nouvelle = ecran->rechargee;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ecran.isNull()) << "deleted once the click is over";
  EXPECT_FALSE(nouvelle.isNull()) << "the fresh instance stays";
  EXPECT_EQ(Fenetres::Instance(kNom), nouvelle.data());
}

TEST_F(RegistreFenetresTest, LaFenetreEnfantDuCadreSuitLEcranQuiSeDecharge) {
  CadreEssai cadre;
  Fenetres::DefinirCadre(&cadre);
  Fenetres::Enregistrer(kNom, [] { return new EcranQuiSeDecharge; });
  QPointer<EcranQuiSeDecharge> ecran = static_cast<EcranQuiSeDecharge*>(Fenetres::AuPremierPlan(kNom));
  QPointer<QWidget> enveloppe = Fenetres::Enveloppe(kNom);
  ASSERT_TRUE(ecran && enveloppe && enveloppe.data() != ecran.data());
  cadre.fond.show();
  Cliquer(ecran->bouton);
  ASSERT_FALSE(enveloppe.isNull());
  EXPECT_TRUE(enveloppe->isHidden());
  EXPECT_EQ(ecran->clics, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(enveloppe.isNull());
  EXPECT_TRUE(ecran.isNull());
  // The screen loaded again inside the click has a child window of its own.
  EXPECT_TRUE(Fenetres::Enveloppe(kNom));
}

TEST_F(RegistreFenetresTest, UnDechargementHorsDeTouteBoucleAttendLesSuppressionsDifferees) {
  Fenetres::Enregistrer(kNom, [] { return new QWidget; });
  QPointer<QWidget> ecran = Fenetres::AuPremierPlan(kNom);
  Fenetres::Decharger(kNom);
  ASSERT_FALSE(ecran.isNull());
  EXPECT_TRUE(ecran->isHidden());
  EXPECT_FALSE(Fenetres::EstChargee(kNom));
  Fenetres::Decharger(kNom);  // no longer loaded: nothing
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ecran.isNull());
}

// Windows made outside the registry (message boxes, previews) answer by
// their object name while they are on screen, and only windows do.
TEST_F(RegistreFenetresTest, UneFenetreHorsRegistreRepondParSonNomTantQuElleEstMontree) {
  const QString nom = QStringLiteral("BoiteHorsRegistre");
  QWidget boite;
  boite.setObjectName(nom);
  EXPECT_FALSE(Fenetres::FormChargee(nom)) << "never shown";
  boite.show();
  EXPECT_TRUE(Fenetres::FormChargee(nom));
  boite.hide();
  EXPECT_FALSE(Fenetres::FormChargee(nom)) << "hidden again";
  boite.show();
  boite.setObjectName(QStringLiteral("AutreNom"));
  EXPECT_FALSE(Fenetres::FormChargee(nom)) << "renamed on screen";
  EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("AutreNom")));

  QWidget fenetre;
  auto* enfant = new QWidget(&fenetre);
  enfant->setObjectName(nom);
  enfant->setAttribute(Qt::WA_NativeWindow);
  fenetre.show();
  ASSERT_TRUE(enfant->isVisible());
  EXPECT_FALSE(Fenetres::FormChargee(nom)) << "a child of a window is not a window";
  enfant->setWindowFlags(Qt::Window);
  enfant->show();
  EXPECT_TRUE(Fenetres::FormChargee(nom)) << "the same widget made a window of its own";
}

}  // namespace
