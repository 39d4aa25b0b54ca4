/*
 * Checks the window helpers: whether a window is visible, its opacity, opening a screen once,
 * resizing pictures to the screen ratio, and counting running programs by title. The window tests
 * work on real widgets in this process. The program tests start helper processes that record
 * themselves in a registry kept in a temporary runtime directory, then compare the counts with the
 * entries left there.
 */
#include "EnvironnementTest.h"
#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "platform/RegistreProcessus.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {

using Fenetres::AjusterControles;
using Fenetres::AppliquerTransparence;
using Fenetres::FenetreExiste;
using Fenetres::FormChargee;
using Fenetres::NbFenetres;
using Fenetres::RendreTransparent;

class OutilsFenetres : public EnvironnementTest {};

TEST_F(OutilsFenetres, FormChargeeVeutLeNomExactEtUneFenetreVisible) {
  Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new QWidget; });
  EXPECT_FALSE(FormChargee(QStringLiteral("FormProspect")));
  Fenetres::Charger(QStringLiteral("FormProspect"));
  EXPECT_FALSE(FormChargee(QStringLiteral("FormProspect")));  // loaded, hidden
  Fenetres::AuPremierPlan(QStringLiteral("FormProspect"));
  EXPECT_TRUE(FormChargee(QStringLiteral("FormProspect")));
  // The same letters in another case do not match, although the window is visible.
  EXPECT_FALSE(FormChargee(QStringLiteral("formprospect")));

  // A window outside the registry answers by its object name.
  QWidget boite;
  boite.setObjectName(QStringLiteral("FormMsgBox"));
  EXPECT_FALSE(FormChargee(QStringLiteral("FormMsgBox")));
  boite.show();
  EXPECT_TRUE(FormChargee(QStringLiteral("FormMsgBox")));
}

TEST_F(OutilsFenetres, TransparenceDesFenetresSuperposees) {
  QWidget fenetre;
  fenetre.show();
  // Not layered yet: nothing changes.
  AppliquerTransparence(&fenetre, 100);
  EXPECT_DOUBLE_EQ(fenetre.windowOpacity(), 1.0);

  RendreTransparent(&fenetre, 128);
  EXPECT_TRUE(Fenetres::EstSuperposee(&fenetre));
  // An alpha of 128 out of 255 is an opacity of about 0.502; the tolerance allows for rounding.
  EXPECT_NEAR(fenetre.windowOpacity(), 128 / 255.0, 0.01);
  // Alpha 0 leaves an opacity already given as it was, through either function. Only the freshly
  // layered window further down takes 0 as invisible.
  AppliquerTransparence(&fenetre, 0);
  EXPECT_NEAR(fenetre.windowOpacity(), 128 / 255.0, 0.01);
  RendreTransparent(&fenetre, 0);
  EXPECT_NEAR(fenetre.windowOpacity(), 128 / 255.0, 0.01);
  AppliquerTransparence(&fenetre, 255);
  EXPECT_DOUBLE_EQ(fenetre.windowOpacity(), 1.0);

  // Freshly layered with 0: not drawn until a later alpha.
  QWidget fondu;
  fondu.show();
  RendreTransparent(&fondu, 0);
  EXPECT_DOUBLE_EQ(fondu.windowOpacity(), 0.0);
  AppliquerTransparence(&fondu, 64);
  EXPECT_NEAR(fondu.windowOpacity(), 64 / 255.0, 0.01);

  RendreTransparent(nullptr, 10);  // no window: nothing, no failure
}

// The template editor is opened as every screen is: loaded once, brought to
// the front.
TEST_F(OutilsFenetres, OuvrirModelesMontreLEditeurDeModeles) {
  Fenetres::AuPremierPlan(QStringLiteral("FormNewModeles"));  // not registered: nothing
  int chargements = 0;
  Fenetres::Enregistrer(QStringLiteral("FormNewModeles"), [&] {
    ++chargements;
    return new QWidget;
  });
  // The first call loads and shows the editor; the second must find the same one, hence a single
  // run of the factory.
  Fenetres::AuPremierPlan(QStringLiteral("FormNewModeles"));
  Fenetres::AuPremierPlan(QStringLiteral("FormNewModeles"));
  EXPECT_TRUE(FormChargee(QStringLiteral("FormNewModeles")));
  EXPECT_EQ(chargements, 1);
}

// A main window that hosts the template editor in a child window, as the
// program's does.
class CadreMdi : public Fenetres::CadreEcrans {
 public:
  QMdiArea zone;
  bool Heberge(const QString& nom) const override { return nom == u"FormNewModeles"; }
  // Returns the sub-window that QMdiArea wraps around the screen. That envelope, not the screen
  // itself, is what Avancer receives and raises.
  QWidget* Accueillir(const QString&, QWidget* ecran) override { return zone.addSubWindow(ecran); }
  void Avancer(QWidget* enveloppe) override { enveloppe->raise(); }
};

TEST_F(OutilsFenetres, OuvrirModelesMontreLEditeurDansLaFenetrePrincipale) {
  CadreMdi cadre;
  cadre.zone.resize(800, 600);
  cadre.zone.show();
  // The frame must be set before the screen is opened, for the screen to be placed inside it.
  Fenetres::DefinirCadre(&cadre);
  Fenetres::Enregistrer(QStringLiteral("FormNewModeles"), [] { return new QWidget; });
  Fenetres::AuPremierPlan(QStringLiteral("FormNewModeles"));
  QWidget* editeur = Fenetres::Instance(QStringLiteral("FormNewModeles"));
  ASSERT_TRUE(editeur);
  // A widget in a sub-window is visible only if the sub-window is shown too, so this checks both.
  EXPECT_TRUE(editeur->isVisible()) << "its child window stayed hidden";
  EXPECT_TRUE(FormChargee(QStringLiteral("FormNewModeles")));
  // Screens are unloaded while the frame still stands, then the pointer is cleared, because cadre
  // is a local object that dies at the end of the test.
  Fenetres::DechargerTout();
  Fenetres::DefinirCadre(nullptr);
}

class AjusterControlesTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    // The start-up writes the ratio in French; the default locale is not
    // French here, so the reading must name its own.
    QLocale::setDefault(QLocale::c());
    // The labels are children of forme, which deletes them. They stand for the three cases: a
    // picture not stretched yet, one already stretching, and a plain text.
    image = new QLabel(&forme);
    image->setPixmap(QPixmap(80, 56));
    image->setGeometry(10, 20, 80, 56);
    etiree = new QLabel(&forme);
    etiree->setPixmap(QPixmap(10, 10));
    etiree->setScaledContents(true);
    etiree->setGeometry(100, 20, 40, 40);
    libelle = new QLabel(QStringLiteral("Nom"), &forme);
    libelle->setGeometry(10, 100, 80, 20);
  }
  void TearDown() override {
    // The default locale belongs to the whole process and would carry over into later tests.
    QLocale::setDefault(QLocale::c());
    EnvironnementTest::TearDown();
  }

  QWidget forme;
  QLabel* image = nullptr;
  QLabel* etiree = nullptr;
  QLabel* libelle = nullptr;
};

TEST_F(AjusterControlesTest, RapportUnNeToucheARien) {
  EXPECT_TRUE(AjusterControles(&forme));
  EXPECT_EQ(image->geometry(), QRect(10, 20, 80, 56));
  EXPECT_FALSE(image->hasScaledContents());
}

TEST_F(AjusterControlesTest, AuRapportUnVingtCinqLesImagesGrandissentEtSEtirent) {
  // The ratio has a decimal comma: 80 by 56 times 1.25 gives 100 by 70. The position stays at 10,
  // 20.
  Principale::RatioDPI = QStringLiteral("1,25");
  EXPECT_TRUE(AjusterControles(&forme));
  EXPECT_EQ(image->geometry(), QRect(10, 20, 100, 70));
  EXPECT_TRUE(image->hasScaledContents());
  // A label that already stretches its picture and a label without one are both left alone.
  EXPECT_EQ(etiree->geometry(), QRect(100, 20, 40, 40));
  EXPECT_EQ(libelle->geometry(), QRect(10, 100, 80, 20));
  // Already stretching: a second call changes nothing.
  EXPECT_TRUE(AjusterControles(&forme));
  EXPECT_EQ(image->geometry(), QRect(10, 20, 100, 70));
}

TEST_F(AjusterControlesTest, UnRapportIlisibleEchoueSansRienToucher) {
  Principale::RatioDPI = QStringLiteral("grand");
  // The ratio is read before any label is touched, so a failure leaves the form whole.
  EXPECT_FALSE(AjusterControles(&forme));
  EXPECT_EQ(image->geometry(), QRect(10, 20, 80, 56));
  EXPECT_FALSE(image->hasScaledContents());
}

// Other programs, really running, each recorded under a title.
class ProgrammesEnCours : public EnvironnementTest {
 protected:
  // Points the runtime directory at an empty temporary one, keeping the former value, so that
  // programs running on the machine do not enter the counts. The base set-up comes first.
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(m_execution.isValid());
    m_ancienneExecution = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_execution.path()));
  }
  // The helpers are killed and waited for while the temporary directory is still in use; only then
  // is the environment put back.
  void TearDown() override {
    for (auto& programme : m_programmes) {
      programme->kill();
      programme->waitForFinished();
    }
    qputenv("XDG_RUNTIME_DIR", m_ancienneExecution);
    EnvironnementTest::TearDown();
  }

  // Starts a helper under the given title and waits for its "pret" line, so the caller can count
  // it at once. The process stays owned by m_programmes; the pointer returned remains valid when
  // the vector grows, as the vector moves only the owners.
  QProcess* Lancer(const QString& titre) {
    auto programme = std::make_unique<QProcess>();
    programme->start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_inscrit"), {QStringLiteral("Brennix"), titre});
    EXPECT_TRUE(programme->waitForStarted());
    EXPECT_TRUE(programme->waitForReadyRead());
    EXPECT_EQ(programme->readLine().trimmed(), QByteArray("pret"));
    m_programmes.push_back(std::move(programme));
    return m_programmes.back().get();
  }

  qsizetype EntreesEnregistrees() const {
    return QDir(RegistreProcessus::Dossier()).entryList(QDir::Files).size();
  }

 private:
  QTemporaryDir m_execution;
  QByteArray m_ancienneExecution;
  std::vector<std::unique_ptr<QProcess>> m_programmes;
};

TEST_F(ProgrammesEnCours, NbFenetresCompteLesProgrammesVivantsEtOublieUnProgrammeTue) {
  EXPECT_EQ(NbFenetres(QStringLiteral("Brennix")), 0);
  QProcess* premier = Lancer(QStringLiteral("Brennix"));
  Lancer(QStringLiteral("Brennix"));
  Lancer(QStringLiteral("Brennix - Société Générale"));
  // The title must be equal, not merely begin alike, so the third program is not counted.
  EXPECT_EQ(NbFenetres(QStringLiteral("Brennix")), 2);
  EXPECT_EQ(NbFenetres(QStringLiteral("brennix")), 0);

  premier->kill();
  // kill only sends the signal; without the wait the program could still be alive when counted.
  premier->waitForFinished();
  EXPECT_EQ(NbFenetres(QStringLiteral("Brennix")), 1);
  // The dead entry is gone from the registry, not only skipped.
  EXPECT_EQ(EntreesEnregistrees(), 2);
}

TEST_F(ProgrammesEnCours, UnProgrammeQuiSeTermineSEfface) {
  QProcess* programme = Lancer(QStringLiteral("Brennix"));
  EXPECT_EQ(NbFenetres(QStringLiteral("Brennix")), 1);
  // The end of its input makes the helper finish by itself, unlike a kill, so it can remove its
  // own entry.
  programme->closeWriteChannel();
  ASSERT_TRUE(programme->waitForFinished());
  EXPECT_EQ(programme->exitCode(), 0);
  // Looked at before NbFenetres, which clears dead entries and would hide one the helper had left
  // behind.
  EXPECT_EQ(EntreesEnregistrees(), 0);
  EXPECT_EQ(NbFenetres(QStringLiteral("Brennix")), 0);
}

TEST_F(ProgrammesEnCours, FenetreExisteCompareLesClesNormalisees) {
  EXPECT_FALSE(FenetreExiste(QString()));  // no title at all
  Lancer(QStringLiteral("DUNLITH - SOCIÉTÉ GÉNÉRALE (Paris)"));
  // Case and accents are dropped on both sides, and the text may stand anywhere in the title.
  EXPECT_TRUE(FenetreExiste(QStringLiteral("societe generale")));
  // An empty text is found in any title, but needs at least one program, as the first check of the
  // test shows.
  EXPECT_TRUE(FenetreExiste(QString()));
  EXPECT_FALSE(FenetreExiste(QStringLiteral("Lyon")));
}

TEST_F(ProgrammesEnCours, LeTitreEstLuSurDeuxCentCinquanteQuatreCaracteres) {
  const QString titre = QString(254, u'a');
  // The title has 257 characters. Only the first 254 count, so the full run of "a" matches and one
  // letter more does not.
  Lancer(titre + QStringLiteral("bcd"));
  EXPECT_EQ(NbFenetres(titre), 1);
  EXPECT_EQ(NbFenetres(titre + u'b'), 0);
}

TEST_F(ProgrammesEnCours, LeProgrammeSInscritLuiMemeEtSeRetire) {
  {
    // Needs a name of its own: the entry lasts as long as this object and is removed at the end of
    // the block.
    const RegistreProcessus::Inscription inscription(QStringLiteral("Telvane"), QStringLiteral("Telvane"));
    EXPECT_EQ(NbFenetres(QStringLiteral("Telvane")), 1);
    // A second record for the same program replaces the title.
    RegistreProcessus::Inscrire(QStringLiteral("Telvane"), QStringLiteral("Telvane - connecté"));
    // The entry now has another title, so the old one no longer matches, while the search by
    // normalised text finds the new one.
    EXPECT_EQ(NbFenetres(QStringLiteral("Telvane")), 0);
    EXPECT_TRUE(FenetreExiste(QStringLiteral("connecte")));
  }
  EXPECT_EQ(EntreesEnregistrees(), 0);
}

}  // namespace
