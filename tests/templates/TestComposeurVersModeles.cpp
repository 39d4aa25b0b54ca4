// "Modifier le modèle" of the mail composer: the composer goes and the
// template editor stays, in front inside the main window, on that template.

#include "BaseTest.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "mail/FormEnvoiMail.h"
#include "mail/FormRecupMails.h"
#include "mail/MiseEnFormeComposeur.h"
#include "mail/NomsMail.h"
#include "templates/FenetresModeles.h"
#include "templates/NomsModeles.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The main window's frame: the template editor lives in a child window.
class CadreMdi : public Fenetres::CadreEcrans {
 public:
  QMdiArea zone;
  bool Heberge(const QString& nom) const override { return nom == QLatin1String(NomsModeles::FormNewModeles::Nom); }
  QWidget* Accueillir(const QString&, QWidget* ecran) override { return zone.addSubWindow(ecran); }
  void Avancer(QWidget* enveloppe) override { enveloppe->raise(); }
};

class ComposeurVersModelesTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    Fenetres::Reinitialiser();
    zone.zone.resize(1200, 800);
    zone.zone.show();
    Fenetres::DefinirCadre(&zone);
    EnregistrerFenetresMail();
    EnregistrerFenetresModeles();
    Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1");
  }
  void TearDown() override {
    Fenetres::DechargerTout();
    Fenetres::DefinirCadre(nullptr);
    Principale::Droits.clear();
    BaseTest::TearDown();
  }
  CadreMdi zone;
};

TEST_F(ComposeurVersModelesTest, LEditeurSOuvreDevantSurLeModeleDuComposeur) {
  const QString nom = QStringLiteral("Relance d'Hélène « Œuvre »");
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu, Utilisateur) "
                                            "VALUES (?, 0, ?, '<p>Bonjour</p>', NULL)"),
                             {nom, QStringLiteral("Suivi de l'Œuvre")}));
  auto* composeur = qobject_cast<FormEnvoiMail*>(Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom));
  ASSERT_TRUE(composeur);
  composeur->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(nom);
  composeur->MEF_Click(MiseEnFormeComposeur::ModifierModele);
  QApplication::processEvents();
  EXPECT_FALSE(Fenetres::EstChargee(NomsMail::FormEnvoiMail::Nom));
  QWidget* editeur = Fenetres::Instance(NomsModeles::FormNewModeles::Nom);
  ASSERT_TRUE(editeur);
  EXPECT_TRUE(Fenetres::FormChargee(NomsModeles::FormNewModeles::Nom)) << "no template editor stays";
  EXPECT_EQ(BoitesEcrans::Lire(editeur, QString::fromLatin1(NomsModeles::FormNewModeles::Modele)), nom);
}

}  // namespace
