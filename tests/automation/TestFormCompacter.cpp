// The compaction dialog: its model over real files (the database, the
// presence entries of two processes, the snapshot), and the window offscreen
// clicked as a user does, starting the real compaction program.

#include "EnvironnementTest.h"
#include "automation/FormCompacter.h"
#include "automation/FormProcessus.h"
#include "automation/ModeleCompacter.h"
#include "automation/NomsAutomation.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/PresenceBase.h"
#include "core/Principale.h"
#include "core/ReglagesInstallation.h"
#include "core/Schema.h"
#include "platform/Twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString U(const char* texte) { return QString::fromUtf8(texte); }

void Ecrire(const QString& chemin, qint64 octets) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(int(octets), 'x'));
}

class CompacterTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    reponses = RepondeurScripte::Installer();
    copie = Chemins::FichierTemporaire(QStringLiteral("s.mdb"));
  }
  void TearDown() override {
    ModeleCompacter::DefinirProgramme(QString());
    Fenetres::DechargerTout();
    EnvironnementTest::TearDown();
  }
  QString copie;
};

TEST(TailleCompactage, MegaOctetsEntiers) {
  const struct {
    qint64 octets;
    const char* texte;
  } cas[] = {{12345678, " 12 Mo"}, {999999, " 0 Mo"}, {0, " 0 Mo"}, {48000000, " 48 Mo"}, {1000000, " 1 Mo"}};
  for (const auto& c : cas) EXPECT_EQ(ModeleCompacter::TexteTaille(c.octets), QString::fromLatin1(c.texte)) << c.octets;
}

TEST_F(CompacterTest, OuvertureUtilisateursEtFichiersDeSQLite) {
  // A leftover snapshot, SQLite's own side file, and the other name of the database.
  Ecrire(copie, 10);
  ModeleCompacter modele;
  ASSERT_TRUE(OuvrirBase());
  QProcess poste;
  poste.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_poste"),
              {Principale::Chemin, QStringLiteral("ACCUEIL"), U("zoé"), QStringLiteral("fermer")});
  ASSERT_TRUE(poste.waitForReadyRead(30000));
  ASSERT_EQ(poste.readLine().trimmed(), QByteArray("pret"));
  modele.Ouvrir(Principale::Chemin, copie);
  EXPECT_FALSE(QFileInfo::exists(copie));
  EXPECT_EQ(modele.base, Principale::Chemin + QStringLiteral("/Brennix.dat"));
  EXPECT_EQ(modele.utilisateurs, (QStringList{U("ACCUEIL zoé"), QStringLiteral("POSTE-1 jdupont")}));
  EXPECT_FALSE(modele.dateModif.isEmpty());
  // An entry whose heartbeat is four minutes old goes at the next tick.
  const QString vieille = PresenceBase::Dossier(modele.base) + QStringLiteral("/VIEUX-1.txt");
  Ecrire(vieille, 4);
  {
    QFile f(vieille);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-240), QFileDevice::FileModificationTime));
  }
  modele.Tic();
  EXPECT_EQ(modele.utilisateurs.size(), 2);
  EXPECT_FALSE(QFileInfo::exists(vieille));
  poste.write("\n");
  ASSERT_TRUE(poste.waitForFinished(30000));
  const QStringList annexes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
  for (const QString& annexe : annexes) Ecrire(modele.base + annexe, 3);
  modele.Tic();
  modele.Tic();
  EXPECT_EQ(modele.utilisateurs, QStringList{QStringLiteral("POSTE-1 jdupont")});
  for (const QString& annexe : annexes) EXPECT_EQ(QFileInfo(modele.base + annexe).size(), 3) << qPrintable(annexe);

  // "QuorvelDB.dat" present: that file is the one shown.
  Ecrire(Principale::Chemin + QStringLiteral("/QuorvelDB.dat"), 12345678);
  modele.Ouvrir(Principale::Chemin, copie);
  EXPECT_EQ(modele.base, Principale::Chemin + QStringLiteral("/QuorvelDB.dat"));
  EXPECT_EQ(modele.taille, QStringLiteral(" 12 Mo"));
}

TEST_F(CompacterTest, LaBarreLesPointsEtLesBoutonsSuiventLInstantane) {
  const QString dossier = Dossier(QStringLiteral("grande"));
  Ecrire(dossier + QStringLiteral("/Brennix.dat"), 10000000);
  ModeleCompacter modele;
  modele.Ouvrir(dossier, copie);
  EXPECT_EQ(modele.taille, QStringLiteral(" 10 Mo"));
  modele.largeurBarre = ModeleCompacter::kLargeurLancee;
  Ecrire(copie, 1000000);
  for (int tic = 1; tic <= 10; ++tic) {
    modele.Tic();
    EXPECT_FALSE(modele.boutonsVisibles);
    EXPECT_EQ(modele.progression, tic < 10 ? QStringLiteral("Progression") + QString(tic, u'.') : QStringLiteral("Progression")) << tic;
  }
  EXPECT_EQ(modele.largeurBarre, 571);
  Ecrire(copie, 6000000);
  modele.Tic();
  EXPECT_EQ(modele.largeurBarre, 3429);
  // The program ends: the snapshot goes, the database is smaller.
  QFile::remove(copie);
  Ecrire(dossier + QStringLiteral("/Brennix.dat"), 6000000);
  modele.Tic();
  EXPECT_TRUE(modele.boutonsVisibles);
  EXPECT_EQ(modele.largeurBarre, 5700);
  EXPECT_EQ(modele.taille, QStringLiteral(" 6 Mo"));
  // A bar left at 100 twips or less stays.
  modele.largeurBarre = 90;
  modele.Tic();
  EXPECT_EQ(modele.largeurBarre, 90);
}

TEST_F(CompacterTest, LaFenetreLanceLeProgrammeSurUneBaseAuDossierAvecDesBlancs) {
  Principale::Chemin = Dossier(U("Base commune d'été"));
  const QString fichier = Principale::Chemin + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(Schema::CreerBaseVide(fichier));
  {
    auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base);
    Transaction t(*base);
    for (int i = 0; i < 3000; ++i)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, Detail) VALUES (?, ?)"), {i, QString(1000, u'z')}));
    ASSERT_TRUE(t.Valider());
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements WHERE NumSoc % 2 = 0")));
  }
  const qint64 avant = QFileInfo(fichier).size();
  EnregistrerFenetresAutomation();
  auto* dialogue = qobject_cast<FormCompacter*>(Fenetres::Charger(NomsAutomation::FormCompacter::Nom));
  ASSERT_NE(dialogue, nullptr);
  EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Maintenance"));
  EXPECT_TRUE(dialogue->Timer1()->isActive());
  EXPECT_EQ(dialogue->BaseActuelle()->toolTip(), fichier);
  EXPECT_EQ(dialogue->Label1(2)->text(), U("Denière modification :"));

  // No program where the setting points.
  ModeleCompacter::DefinirProgramme(Racine() + QStringLiteral("/absent/ferlune"));
  QTest::mouseClick(dialogue->BoutonDNL1(), Qt::LeftButton);
  ASSERT_FALSE(reponses->Textes().isEmpty());
  EXPECT_EQ(reponses->Textes().last(),
            QStringLiteral("Impossible de lancer le compactage : programme introuvable (") + Racine() + QStringLiteral("/absent/ferlune)"));
  EXPECT_TRUE(dialogue->BoutonDNL1()->isVisible());
  EXPECT_EQ(dialogue->Image1()->width(), Twips::VersPixels(ModeleCompacter::kLargeurInitiale));

  // The real program.
  ModeleCompacter::DefinirProgramme(QStringLiteral(BRENNIX_FERLUNE));
  QTest::mouseClick(dialogue->BoutonDNL3(), Qt::LeftButton);
  EXPECT_FALSE(BaseEnCours());
  QTest::mouseClick(dialogue->BoutonDNL1(), Qt::LeftButton);
  EXPECT_EQ(dialogue->Modele().largeurBarre, ModeleCompacter::kLargeurLancee);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    dialogue->Timer1_Timer();
    return QFileInfo(fichier).size() < avant * 7 / 10 && !QFileInfo::exists(copie);
  }, 30000));
  dialogue->Timer1_Timer();
  EXPECT_EQ(dialogue->Image1()->width(), Twips::VersPixels(5700));
  EXPECT_TRUE(dialogue->BoutonDNL2()->isVisible());
  EXPECT_EQ(dialogue->Taille()->text(), ModeleCompacter::TexteTaille(QFileInfo(fichier).size()));
  QTest::mouseClick(dialogue->BoutonDNL2(), Qt::LeftButton);
  EXPECT_FALSE(Fenetres::EstChargee(NomsAutomation::FormCompacter::Nom));
}

}  // namespace

namespace {

// The compaction program set for the installation (installation.txt, read
// by ControleBX too) comes before ferlune beside the program; a test's own
// choice comes before both.
TEST_F(CompacterTest, LeProgrammeDeLInstallationPasseAvantCeluiDuDossier) {
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/ferlune");
  EXPECT_EQ(ModeleCompacter::Programme(), beside);
  const QString choisi = Racine() + QStringLiteral("/Programmes de l'équipe/ferlune");
  ReglagesInstallation::Forcer(ReglagesInstallation::kProgrammeCompactage, QStringLiteral("  ") + choisi + u' ');
  EXPECT_EQ(ModeleCompacter::Programme(), choisi);
  ModeleCompacter::DefinirProgramme(QStringLiteral(BRENNIX_FERLUNE));
  EXPECT_EQ(ModeleCompacter::Programme(), QStringLiteral(BRENNIX_FERLUNE));
  ModeleCompacter::DefinirProgramme(QString());
  ReglagesInstallation::Forcer(ReglagesInstallation::kProgrammeCompactage, QString());
  EXPECT_EQ(ModeleCompacter::Programme(), beside);
}

}  // namespace
