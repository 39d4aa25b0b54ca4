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
#include "core/HoteEditeurHtmlWeb.h"
#include "templates/FenetresModeles.h"
#include "templates/FormNewModeles.h"
#include "templates/NomsModeles.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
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

// Opened from a composer that the inbox opened, the editor stays in front
// once the composer's going has given the activation back to the inbox.
TEST_F(ComposeurVersModelesTest, LEditeurRevientDevantLaMessagerie) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu, Utilisateur) "
                                            "VALUES ('Relance', 0, 'Relance', '<p>Bonjour</p>', NULL)")));
  QWidget messagerie;
  messagerie.setObjectName(QStringLiteral("FormMessagerie"));
  messagerie.resize(600, 400);
  messagerie.show();
  auto* composeur = qobject_cast<FormEnvoiMail*>(Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom));
  ASSERT_TRUE(composeur);
  composeur->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("Relance"));
  QTest::mouseClick(composeur->findChild<QWidget*>(QStringLiteral("MEF13")), Qt::LeftButton);
  // What the window manager does once the composer has gone.
  messagerie.activateWindow();
  QApplication::processEvents();
  QWidget* editeur = Fenetres::Instance(NomsModeles::FormNewModeles::Nom);
  ASSERT_TRUE(editeur);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == editeur->window(); }, 3000))
      << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : std::string("none"));
}

// The editor opened from the composer shows the template itself, subject and
// body, once its editing page has loaded; "Enregistrer" pressed before or
// after the page is ready writes the template back as it is, never an empty
// editor over it.
TEST_F(ComposeurVersModelesTest, LeModeleOuvertDepuisLeComposeurNEstJamaisVide) {
  const QString nom = QStringLiteral("Relance devis");
  const QString contenu = QStringLiteral("<html><head><title></title></head><body><p>Bonjour #prenom#, "
                                         "où en est notre devis d'été ?</p></body></html>");
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu, Utilisateur) "
                                            "VALUES (?, 0, ?, ?, NULL)"),
                             {nom, QStringLiteral("Relance pour #raisonsociale#"), contenu}));
  const auto stocke = [this] {
    return base->Valeur(QStringLiteral("SELECT Sujet || '|' || Contenu FROM Modeles WHERE NomModele = 'Relance devis'"))
        .valeur.toString();
  };
  const QString avant = stocke();
  for (const bool attendre : {false, true}) {
    auto* composeur = qobject_cast<FormEnvoiMail*>(Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom));
    ASSERT_TRUE(composeur);
    composeur->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(nom);
    QTest::mouseClick(composeur->findChild<QWidget*>(QStringLiteral("MEF13")), Qt::LeftButton);
    auto* editeur = qobject_cast<FormNewModeles*>(Fenetres::Instance(NomsModeles::FormNewModeles::Nom));
    ASSERT_TRUE(editeur);
    EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("Sujet"))->text(), QStringLiteral("Relance pour #raisonsociale#"));
    if (attendre) {
      auto* web = dynamic_cast<HoteEditeurHtmlWeb*>(&editeur->Hote());
      ASSERT_TRUE(web);
      ASSERT_TRUE(web->AttendrePage(30000));
      EXPECT_TRUE(QTest::qWaitFor([&] { return editeur->CkGetHtml() == contenu; }, 30000)) << editeur->CkGetHtml().toStdString();
    }
    QWidget* enregistrer = nullptr;
    for (QWidget* w : editeur->findChildren<QWidget*>())
      if (w->property("text").toString() == u"Enregistrer" && w->isVisible()) enregistrer = w;
    ASSERT_TRUE(enregistrer);
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(stocke(), avant) << (attendre ? "after the page loaded" : "before the page loaded");
    Fenetres::Decharger(NomsModeles::FormNewModeles::Nom);
  }
}

// The editor waits for its page's answers with the events going on: a
// screen unloaded meanwhile (here by a timer) is still there when the wait
// returns to the handler that asked, and goes afterwards.
TEST_F(ComposeurVersModelesTest, UnEcranDechargePendantLAttenteDeSaPageVitJusquALaFinDeLAttente) {
  auto* editeur = qobject_cast<FormNewModeles*>(Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom));
  ASSERT_TRUE(editeur);
  auto* web = dynamic_cast<HoteEditeurHtmlWeb*>(&editeur->Hote());
  ASSERT_TRUE(web);
  ASSERT_TRUE(web->AttendrePage(30000));
  const QPointer<FormNewModeles> vivant(editeur);
  // As in the program: the read is a handler of the running event loop.
  bool vivantApresLecture = false;
  QEventLoop programme;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [] { Fenetres::Decharger(NomsModeles::FormNewModeles::Nom); });
    editeur->CkGetHtml();
    vivantApresLecture = !vivant.isNull();
    programme.quit();
  });
  programme.exec();
  EXPECT_TRUE(vivantApresLecture) << "deleted under the handler that was waiting";
  EXPECT_FALSE(Fenetres::EstChargee(NomsModeles::FormNewModeles::Nom));
  EXPECT_TRUE(QTest::qWaitFor([&] { return vivant.isNull(); }, 3000)) << "never deleted";
}

}  // namespace
