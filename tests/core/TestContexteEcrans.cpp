// The context model: a screen's boxes copied into its part as they change,
// and emptied when the screen goes away.

#include "EnvironnementTest.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/MiroirBoites.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A small screen: a line, a text, an editable list and a caption.
struct Ecran : QWidget {
  Ecran() {
    num->setObjectName(QStringLiteral("Num"));
    remarques->setObjectName(QStringLiteral("Remarques"));
    pays->setObjectName(QStringLiteral("Pays"));
    pays->setEditable(true);
    pays->addItems({QStringLiteral("France"), QStringLiteral("Côte d'Ivoire")});
    titre->setObjectName(QStringLiteral("Titre"));
    titre->setText(QStringLiteral("« Société »"));
  }
  QLineEdit* num = new QLineEdit(QStringLiteral("12"), this);
  QPlainTextEdit* remarques = new QPlainTextEdit(this);
  QComboBox* pays = new QComboBox(this);
  QLabel* titre = new QLabel(this);
};

QStringList Noms(const EtatAffiche& etat) {
  QStringList noms;
  for (const ChampAffiche& champ : etat.Champs()) noms << champ.nom;
  return noms;
}

class ContexteEcransTest : public EnvironnementTest {};

TEST_F(ContexteEcransTest, LesBoitesSuiventCeQueLEcranMontre) {
  SocieteAffichee& societe = Contexte::Societe();
  EXPECT_FALSE(societe.Charge());
  {
    Ecran ecran;
    MiroirBoites::Relier(&ecran, societe);
    EXPECT_TRUE(societe.Charge());
    EXPECT_EQ(societe.Num(), 12);
    // The combo box counts once, by its own name; a caption is no box.
    EXPECT_EQ(Noms(societe), (QStringList{QStringLiteral("Num"), QStringLiteral("Remarques"), QStringLiteral("Pays")}));
    EXPECT_EQ(societe.Pays(), QStringLiteral("France"));

    ecran.num->setText(QStringLiteral("40"));
    ecran.remarques->setPlainText(QStringLiteral("l'«\u00a0ancien\u00a0» client;\r\nŒuvre"));
    ecran.pays->setCurrentIndex(1);
    EXPECT_TRUE(societe.Montre(40));
    EXPECT_FALSE(societe.Montre(12));
    // As the box reads itself (a text edit gives plain blanks).
    EXPECT_EQ(societe.Texte(QStringLiteral("Remarques")), ecran.remarques->toPlainText());
    EXPECT_TRUE(societe.Texte(QStringLiteral("Remarques")).endsWith(QStringLiteral("client;\nŒuvre")));
    EXPECT_EQ(societe.Pays(), QStringLiteral("Côte d'Ivoire"));

    // What the user types goes in too.
    ecran.num->clear();
    QTest::keyClicks(ecran.num, QStringLiteral("7"));
    EXPECT_EQ(societe.Num(), 7);
  }
  // The screen is gone: nothing is shown any more.
  EXPECT_FALSE(societe.Charge());
  EXPECT_EQ(societe.Num(), 0);
  EXPECT_TRUE(societe.Champs().isEmpty());
  EXPECT_FALSE(societe.Montre(7));
}

TEST_F(ContexteEcransTest, UnEcranDechargeNeMontrePlusRienAvantMemeDEtreDetruit) {
  // Unloading hides the screen at once and deletes it only back in the event
  // loop; a caller waiting for it to go (a loop on processEvents) must
  // already read "not loaded", and the boxes of the leaving screen write
  // nothing more.
  DocumentFinanceAffiche& finance = Contexte::Finance();
  QPointer<Ecran> ecran;
  Fenetres::Enregistrer(QStringLiteral("EcranDeTest"), [&ecran, &finance] {
    ecran = new Ecran;
    MiroirBoites::Relier(ecran, finance);
    return ecran.data();
  });
  ASSERT_TRUE(Fenetres::AuPremierPlan(QStringLiteral("EcranDeTest")));
  EXPECT_TRUE(finance.Charge());
  Fenetres::Decharger(QStringLiteral("EcranDeTest"));
  ASSERT_FALSE(ecran.isNull());
  EXPECT_FALSE(finance.Charge());
  ecran->num->setText(QStringLiteral("250"));
  EXPECT_TRUE(finance.Champs().isEmpty());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ecran.isNull());
  EXPECT_FALSE(finance.Charge());
}

TEST_F(ContexteEcransTest, UnEcranQuiPartApresSonSuccesseurLuiLaisseSonEtat) {
  ActionEditee& action = Contexte::Action();
  auto ancien = std::make_unique<Ecran>();
  MiroirBoites::Relier(ancien.get(), action);
  Ecran nouveau;
  nouveau.num->setText(QStringLiteral("99"));
  MiroirBoites::Relier(&nouveau, action);
  // The old one's boxes no longer write, and its end empties nothing.
  ancien->num->setText(QStringLiteral("1"));
  EXPECT_EQ(action.Texte(QStringLiteral("Num")), QStringLiteral("99"));
  ancien.reset();
  EXPECT_TRUE(action.Charge());
  EXPECT_EQ(action.Texte(QStringLiteral("Num")), QStringLiteral("99"));
}

TEST_F(ContexteEcransTest, BoitesConstruitesPlusTardEtLibelles) {
  DocumentFinanceAffiche& finance = Contexte::Finance();
  Ecran ecran;
  MiroirBoites::Relier(&ecran, finance);
  auto* remise = new QLineEdit(QStringLiteral("5"), &ecran);
  remise->setObjectName(QStringLiteral("Remise"));
  EXPECT_EQ(finance.Remise(), QString());
  // Relier again adds the new box once; its changes are copied.
  MiroirBoites::Relier(&ecran, finance);
  MiroirBoites::Relier(&ecran, finance);
  EXPECT_EQ(Noms(finance).count(QStringLiteral("Remise")), 1);
  remise->setText(QStringLiteral("7,5"));
  EXPECT_EQ(finance.Remise(), QStringLiteral("7,5"));
  // A caption is read by name but is not among the boxes.
  finance.DefinirLibelle(QStringLiteral("Resume0"), QStringLiteral("ACME"));
  EXPECT_EQ(finance.Texte(QStringLiteral("Resume0")), QStringLiteral("ACME"));
  EXPECT_FALSE(Noms(finance).contains(QStringLiteral("Resume0")));
}

TEST_F(ContexteEcransTest, ReinitialiserLaisseLaPartDUnEcranVivant) {
  Ecran ecran;
  MiroirBoites::Relier(&ecran, Contexte::Societe());
  Contexte::Action().DefinirCharge(true);
  Contexte::Action().Definir(QStringLiteral("JourJ"), QStringLiteral("01/02/2027"));
  Contexte::Processus().contactCourant = 5;
  Contexte::Parametres().monNom = QStringLiteral("Dupont");
  ContexteEcrans::Reinitialiser();
  EXPECT_EQ(Contexte::Societe().Num(), 12);
  EXPECT_FALSE(Contexte::Action().Charge());
  EXPECT_EQ(Contexte::Action().JourJ(), QString());
  EXPECT_EQ(Contexte::Processus().contactCourant, 0);
  EXPECT_EQ(Contexte::Parametres().monNom, QString());
}

}  // namespace
