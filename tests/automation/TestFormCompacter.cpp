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

// Tests the dialog from the inside out: the size text, the model alone, then the whole window. The
// model tests call Ouvrir, Compacter and Tic by hand, so the state can be read between two ticks;
// the window test lets the dialog follow the program by itself and waits for its message. The
// choice of compaction program and the loaded windows outlive a single test, so the teardown
// resets both.
QString U(const char* texte) { return QString::fromUtf8(texte); }

// Replaces the file with octets bytes of 'x', since WriteOnly truncates what was there. A failed
// ASSERT ends only this helper: the test is marked failed but goes on.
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
    // An empty path withdraws the test's own choice; left in place, it would decide the program
    // for the next test in this process.
    ModeleCompacter::DefinirProgramme(QString());
    Fenetres::DechargerTout();
    EnvironnementTest::TearDown();
  }
  QString copie;
};

// A megabyte is 1,000,000 bytes here and the remainder is cut off: 12345678 gives 12, and 999999
// gives 0, not 1. The leading space is part of the text.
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
  // A second process registers as another workstation. Its "pret" line is awaited before Ouvrir,
  // or the users could be read before its entry exists.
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
    // setFileTime needs an open file, and the date is set after the content because a later write
    // would make the entry look fresh again.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-240), QFileDevice::FileModificationTime));
  }
  modele.Tic();
  EXPECT_EQ(modele.utilisateurs.size(), 2);
  EXPECT_FALSE(QFileInfo::exists(vieille));
  poste.write("\n");
  ASSERT_TRUE(poste.waitForFinished(30000));
  const QStringList annexes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
  // SQLite may need such files to recover a database, so clearing stale entries must not reach
  // them: three bytes each before the ticks, three bytes after.
  for (const QString& annexe : annexes) Ecrire(modele.base + annexe, 3);
  modele.Tic();
  modele.Tic();
  EXPECT_EQ(modele.utilisateurs, QStringList{QStringLiteral("POSTE-1 jdupont")});
  for (const QString& annexe : annexes) EXPECT_EQ(QFileInfo(modele.base + annexe).size(), 3) << qPrintable(annexe);

  // "QuorvelDB.dat" present: that file is the one shown.
  Ecrire(Principale::Chemin + QStringLiteral("/QuorvelDB.dat"), 12345678);
  // Brennix.dat is still in the folder, so this shows which name wins. The model is reused, and
  // has to replace both its path and its size.
  modele.Ouvrir(Principale::Chemin, copie);
  EXPECT_EQ(modele.base, Principale::Chemin + QStringLiteral("/QuorvelDB.dat"));
  EXPECT_EQ(modele.taille, QStringLiteral(" 12 Mo"));
}

// A compaction program of the test's own writes its progress, waits for the
// test's go, and ends as each case says: the dialog follows the process, not
// a file, and says what happened.
TEST_F(CompacterTest, LeDialogueSuitLeProgrammeEtDitCommentIlAFini) {
  const QString dossier = Dossier(QStringLiteral("grande"));
  const QString fichier = dossier + QStringLiteral("/Brennix.dat");
  const struct {
    const char* nom;
    const char* fin;  // the script's last lines
    bool reussi;
    const char* message;
  } cas[] = {
      {"réussi", "echo liberation 10 10\necho controle\nexit 0", true, "Compactage terminé : la base a été optimisée et contrôlée. Taille : 10 Mo avant, 6 Mo maintenant."},
      {"échec dit", "echo 'le disque est plein' >&2\nexit 1", false, "Le compactage a échoué : le disque est plein."},
      {"échec muet", "exit 3", false, "Le compactage a échoué : code de sortie 3."},
      {"tué", "kill -9 $$", false,
       "Le compactage s'est arrêté avant la fin (programme interrompu). La base reste entière : l'étape en cours a été annulée."},
  };
  for (const auto& c : cas) {
    // Back to 10 Mo, since the script of the previous case cut the file to 6. The content is no
    // database; the sizes are what counts here.
    Ecrire(fichier, 10000000);
    const QString feu = dossier + QStringLiteral("/feu");
    // The go signal of the previous case would let the script run on without stopping halfway.
    QFile::remove(feu);
    const QString programme = dossier + QStringLiteral("/compacteur");
    {
      // The block closes the script before it is started: Linux can refuse to run a file that is
      // still open for writing.
      QFile script(programme);
      ASSERT_TRUE(script.open(QIODevice::WriteOnly));
      // The script reports 0 then 5 of 10, waits for the file feu, cuts the file given as $1 to
      // 6,000,000 bytes, then runs the case's own ending. The failing cases therefore end at 6 Mo
      // too.
      script.write(QByteArray("#!/bin/sh\necho liberation 0 10\necho liberation 5 10\nwhile [ ! -e \"") + QFile::encodeName(feu) +
                   "\" ]; do sleep 0.05; done\ntruncate -s 6000000 \"$1\"\n" + QByteArray(c.fin) + "\n");
      script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ModeleCompacter modele;
    modele.Ouvrir(dossier, copie);
    EXPECT_EQ(modele.taille, QStringLiteral(" 10 Mo"));
    QString message;
    ASSERT_TRUE(modele.Compacter(programme, &message)) << qPrintable(message);
    EXPECT_FALSE(modele.boutonsVisibles);
    // Half of the pages given back: half the bar; the dots go on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return modele.Suivi()->Avancement() >= 0.5; }, 10000)) << c.nom;
    for (int tic = 1; tic <= 10; ++tic) {
      // Tic returns false as long as the program runs. Tick 1 shows one dot, tick 9 nine, and tick
      // 10 starts again with none.
      EXPECT_FALSE(modele.Tic());
      EXPECT_FALSE(modele.boutonsVisibles);
      EXPECT_EQ(modele.progression, tic < 10 ? QStringLiteral("Progression") + QString(tic, u'.') : QStringLiteral("Progression"));
    }
    // The width follows the reported pages, not the ticks: after ten ticks it still stands at 5/10
    // of the difference between the two widths.
    EXPECT_EQ(modele.largeurBarre, (ModeleCompacter::kLargeurCadre - ModeleCompacter::kLargeurInitiale) / 2);
    // A snapshot an older program left meanwhile changes nothing.
    Ecrire(copie, 10);
    QFile(feu).open(QIODevice::WriteOnly);
    ASSERT_TRUE(modele.Suivi()->Attendre(10000)) << c.nom;
    // The first tick after the program's end returns true and the next one false, so a caller can
    // tell from the return value when to give the message, once.
    EXPECT_TRUE(modele.Tic()) << c.nom;
    EXPECT_TRUE(modele.boutonsVisibles);
    EXPECT_EQ(modele.reussi, c.reussi) << c.nom;
    EXPECT_EQ(modele.fin, U(c.message)) << c.nom;
    EXPECT_EQ(modele.largeurBarre, c.reussi ? 5700 : ModeleCompacter::kLargeurInitiale) << c.nom;
    EXPECT_EQ(modele.progression, c.reussi ? U("Compactage terminé") : U("Échec du compactage")) << c.nom;
    // The size and date read again.
    EXPECT_EQ(modele.taille, QStringLiteral(" 6 Mo")) << c.nom;
    // Said once.
    EXPECT_FALSE(modele.Tic());
    EXPECT_TRUE(modele.boutonsVisibles);
    QFile::remove(copie);
  }
}

TEST_F(CompacterTest, LaFenetreLanceLeProgrammeSurUneBaseAuDossierAvecDesBlancs) {
  // Spaces, an accent and an apostrophe: the path has to reach the program whole, as one argument.
  Principale::Chemin = Dossier(U("Base commune d'été"));
  const QString fichier = Principale::Chemin + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(Schema::CreerBaseVide(fichier));
  {
    auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base);
    // One transaction for the 3000 inserts spares a commit per row. The delete that follows
    // removes NumSoc 0 to 1499, half of the rows, which leaves enough free pages for the file to
    // fall below 7/10 of its size.
    Transaction t(*base);
    for (int i = 0; i < 3000; ++i)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, Detail) VALUES (?, ?)"), {i, QString(1000, u'z')}));
    ASSERT_TRUE(t.Valider());
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements WHERE NumSoc < 1500")));
  }
  // Taken after the delete and once the connection is closed, so the later drop is the
  // compaction's own work.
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
  // A program that cannot be found leaves the dialog as it was: the button is still there to try
  // again, and the bar keeps its starting width.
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
  // The refusal above is already recorded, so the wait below looks for one message more than this
  // count.
  const qsizetype dits = reponses->Textes().size();
  QTest::mouseClick(dialogue->BoutonDNL1(), Qt::LeftButton);
  EXPECT_EQ(dialogue->Modele().largeurBarre, ModeleCompacter::kLargeurLancee);
  EXPECT_FALSE(dialogue->BoutonDNL1()->isVisible());
  // Its end is shown as soon as the program ends.
  ASSERT_TRUE(QTest::qWaitFor([&] { return reponses->Textes().size() > dits; }, 60000));
  EXPECT_LT(QFileInfo(fichier).size(), avant * 7 / 10);
  EXPECT_TRUE(reponses->Textes().last().startsWith(U("Compactage terminé"))) << qPrintable(reponses->Textes().last());
  EXPECT_TRUE(reponses->Textes().last().endsWith(ModeleCompacter::TexteTaille(QFileInfo(fichier).size()) + U(" maintenant.")))
      << qPrintable(reponses->Textes().last());
  EXPECT_EQ(dialogue->Label1(3)->text(), U("Compactage terminé"));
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
  // Blanks around the setting are dropped, those inside the path stay. Nothing in this test
  // creates the file, and Programme gives its path all the same.
  ReglagesInstallation::Forcer(ReglagesInstallation::kProgrammeCompactage, QStringLiteral("  ") + choisi + u' ');
  EXPECT_EQ(ModeleCompacter::Programme(), choisi);
  ModeleCompacter::DefinirProgramme(QStringLiteral(BRENNIX_FERLUNE));
  EXPECT_EQ(ModeleCompacter::Programme(), QStringLiteral(BRENNIX_FERLUNE));
  // Both choices are cleared, as either one left would hide the program beside the executable.
  ModeleCompacter::DefinirProgramme(QString());
  ReglagesInstallation::Forcer(ReglagesInstallation::kProgrammeCompactage, QString());
  EXPECT_EQ(ModeleCompacter::Programme(), beside);
}

}  // namespace
