// The settings dialog reached from the keyboard (every page label and every
// action drawn as a link takes the focus with Tab and runs with Enter, the
// arrows walk the page list) and laid out so that the hands meet what the
// eyes see: whole label rows clickable, boxes that do not move when a
// warning line comes and goes, a CA box wide enough for a path, values
// between their caption and unit, the cloud picture shown on hover only.

#include "ParametresTest.h"
#include "core/Fenetres.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace N = NomsParametres::FormParametres;

class ClavierEtMiseEnPageTest : public ParametresTest {
 protected:
  void SetUp() override {
    ParametresTest::SetUp();
    EnregistrerFenetresParametres();
  }
  FormParametres* Ouvrir(int page) {
    Fenetres::AuPremierPlan(QString::fromLatin1(N::Nom));
    Fenetres::Appeler(QString::fromLatin1(N::Nom), N::AfficherParam, page);
    auto* dialogue = qobject_cast<FormParametres*>(Fenetres::Instance(QString::fromLatin1(N::Nom)));
    if (dialogue) dialogue->activateWindow();
    return dialogue;
  }
  template <typename T = QWidget>
  static T* Controle(QWidget* dialogue, const char* nom) {
    T* controle = dialogue->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_TRUE(controle) << nom;
    return controle;
  }
  // Where the widget stands in the dialog.
  static QPoint Place(QWidget* dialogue, QWidget* controle) { return controle->mapTo(dialogue, QPoint(0, 0)); }
};

TEST_F(ClavierEtMiseEnPageTest, LesPagesEtLesLiensSAtteignentEtSeLancentAuClavier) {
  FormParametres* dialogue = Ouvrir(0);
  ASSERT_TRUE(dialogue);
  for (const char* nom :
       {"Parametre0", "Parametre8", "Parametre16", "InsererLogo", "ContenuListeFree", "tester", "testerEnvoi",
        "TestEmail4", "Label5_38", "ChoisirAutoritesMail", "Image12", "Label10", "Label14", "Label12", "Compacter",
        "Label5_50", "Label20", "Label13", "SynchroNow", "Image13", "Label25_1", "Label23", "Label26", "Label15",
        "Label17", "Label5_48", "Label5_87", "Label5_88", "Label5_77", "Label5_40", "SupprimerUtilisateur"}) {
    EXPECT_EQ(Controle(dialogue, nom)->focusPolicy(), Qt::StrongFocus) << nom;
  }
  // The arrows walk the page list shown, top to bottom, selecting.
  QWidget* premiere = Controle(dialogue, "Parametre0");
  premiere->setFocus();
  QTest::keyClick(premiere, Qt::Key_Down);
  EXPECT_EQ(dialogue->Page(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(dialogue->Page(), 5);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(dialogue->Page(), 1);
  EXPECT_EQ(QApplication::focusWidget(), Controle(dialogue, "Parametre1"));
  // Enter on a page label opens it; on a link, runs it.
  QTest::keyClick(Controle(dialogue, "Parametre14"), Qt::Key_Return);
  EXPECT_EQ(dialogue->Page(), 14);
  dialogue->AfficherParam(4);
  reponses->Prevoir(Reponse::Annuler);
  QTest::keyClick(Controle(dialogue, "Label5_38"), Qt::Key_Enter);
  ASSERT_FALSE(reponses->Textes().isEmpty());
  EXPECT_TRUE(reponses->Textes().last().startsWith(QStringLiteral("Confirmez-vous la réinitialisation")));
}

TEST_F(ClavierEtMiseEnPageTest, LaMiseEnPageTientCeQuElleMontre) {
  FormParametres* dialogue = Ouvrir(0);
  ASSERT_TRUE(dialogue);
  // A click at the far end of a label's row selects its page.
  auto* libelle = Controle(dialogue, "Parametre5");
  const QWidget* colonne = Controle(dialogue, "ColonnePages");
  EXPECT_GE(libelle->x() + libelle->width(), colonne->width() - 10);
  QTest::mouseClick(libelle, Qt::LeftButton, {}, QPoint(libelle->width() - 3, libelle->height() / 2));
  EXPECT_EQ(dialogue->Page(), 5);

  // The mail page: the CA box shows a path; ticking the TLS boxes does not
  // move the boxes under their warning line.
  dialogue->AfficherParam(4);
  EXPECT_GE(Controle(dialogue, "AutoritesMail")->width(), 150);
  const struct {
    const char* coche;
    const char* dessous;
  } cas[] = {{"Pop3SSL", "CodeUtilisateur"}, {"UseSSL", "CodeUtilisateurOut"}, {"Pop3SSL", "MotDePasse"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.coche);
    auto* coche = Controle<QCheckBox>(dialogue, c.coche);
    QWidget* dessous = Controle(dialogue, c.dessous);
    for (int fois = 0; fois < 2; ++fois) {
      const QPoint avant = Place(dialogue, dessous);
      QTest::mouseClick(coche, Qt::LeftButton, {}, QPoint(8, coche->height() / 2));
      QApplication::processEvents();
      EXPECT_EQ(Place(dialogue, dessous), avant);
    }
  }

  // Page 19: "Fréquence : [15] mn", "Profondeur : [30] jours".
  dialogue->AfficherParam(19);
  for (const auto& [boite, unite] : {std::pair{"FrequenceSynchro", "mn"}, std::pair{"Profondeur", "jours"}}) {
    QWidget* valeur = Controle(dialogue, boite);
    const QLabel* etiquette = nullptr;
    for (const QLabel* l : dialogue->Cadre(19)->findChildren<QLabel*>())
      if (l->text() == QString::fromLatin1(unite)) etiquette = l;
    ASSERT_TRUE(etiquette) << unite;
    EXPECT_LT(Place(dialogue, valeur).x(), Place(dialogue, const_cast<QLabel*>(etiquette)).x()) << boite;
    EXPECT_LT(qAbs(Place(dialogue, valeur).y() - Place(dialogue, const_cast<QLabel*>(etiquette)).y()), valeur->height());
  }

  // The database page: the cloud shows while the pointer is on its picture.
  dialogue->AfficherParam(8);
  QWidget* cloud = Controle(dialogue, "Cloud");
  EXPECT_FALSE(cloud->isVisible());
  QTest::mouseMove(Controle(dialogue, "Image3"));
  EXPECT_TRUE(cloud->isVisible());
  QTest::mouseMove(dialogue->Cadre(8), QPoint(5, 5));
  EXPECT_FALSE(cloud->isVisible());
}

// Every page's boxes and links lie inside its frame. With BRENNIX_CAPTURES
// naming a folder, each page is also saved there as a picture, for a look
// at it on a real screen.
TEST_F(ClavierEtMiseEnPageTest, ChaquePageTientDansSonCadre) {
  FormParametres* dialogue = Ouvrir(0);
  ASSERT_TRUE(dialogue);
  const QString captures = qEnvironmentVariable("BRENNIX_CAPTURES");
  for (int page = 0; page < FormParametres::NombrePages; ++page) {
    dialogue->AfficherParam(page);
    if (dialogue->Page() != page) continue;
    QApplication::processEvents();
    QWidget* cadre = dialogue->Cadre(page);
    for (QWidget* enfant : cadre->findChildren<QWidget*>()) {
      if (!enfant->isVisible() || enfant->parentWidget() != cadre) continue;
      EXPECT_TRUE(cadre->rect().contains(enfant->geometry())) << page << " " << enfant->objectName().toStdString();
    }
    if (!captures.isEmpty())
      dialogue->grab().save(captures + QStringLiteral("/page-%1.png").arg(page, 2, 10, QLatin1Char('0')));
  }
}

}  // namespace
