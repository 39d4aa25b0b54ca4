// ControleBX's compaction window offscreen: the database shown, the
// workstations that have it open (real processes), the progress of a stub
// compaction program that grows the copy on the test's word, and one run of
// the real compaction program started by the window's button.

#include "EnvironnementTest.h"
#include "OutilsFenetres.h"
#include "core/Base.h"
#include "core/Fichiers.h"
#include "core/PresenceBase.h"
#include "core/Principale.h"
#include "core/ReglagesInstallation.h"
#include "core/Schema.h"
#include "remote/BoutonDNL.h"
#include "tools/FormCompacter.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace {

using controlebx::FormCompacter;

// Drives a FormCompacter directly, without the main window. The fixture opens it on a given path
// and stops Timer1, so a test that calls Timer1_Timer() by hand knows which tick caused a change.
// The child processes are paced by the tests: the stub waits for marker files in its folder, and
// the workstation helpers print a line when ready and end when written to. What the window says is
// collected in reponses, where an empty list means that no message has come yet.
class FenetreCompactage : public EnvironnementTest {
 protected:
  // ReadWrite creates a missing file but keeps an existing one, and resize() then sets the exact
  // length. Only the size matters to the callers, not the content.
  static void Taille(const QString& chemin, qint64 octets) {
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
    ASSERT_TRUE(fichier.resize(octets));
  }
  // The window as the main window opens it, its timer stopped: the test
  // makes each tick.
  std::unique_ptr<FormCompacter> Ouvrir(const QString& base) {
    auto fenetre = std::make_unique<FormCompacter>(base);
    // The unique_ptr owns the window here. With WA_DeleteOnClose left on, a close would delete it
    // a second time.
    fenetre->setAttribute(Qt::WA_DeleteOnClose, false);
    // Nothing else here shows the window, so the exposure wait below relies on Form_Load() doing
    // it.
    fenetre->Form_Load();
    fenetre->Timer1()->stop();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    return fenetre;
  }
  static bool BoutonsVisibles(const FormCompacter& fenetre) {
    return fenetre.BoutonDNL1()->isVisible() && fenetre.BoutonDNL2()->isVisible();
  }
  // This is not the negation of BoutonsVisibles(): with one button shown and the other hidden both
  // return false, so a half-switched state fails whichever check a test makes.
  static bool BoutonsCaches(const FormCompacter& fenetre) {
    return !fenetre.BoutonDNL1()->isVisible() && !fenetre.BoutonDNL2()->isVisible();
  }
  // A stub of the compaction program: notes its arguments, tells half the
  // work done, all of it once the file "plein" exists, then ends once "fin"
  // exists, the database cut to `apres` bytes (ten seconds at most each).
  QString ProgrammeFactice(qint64 apres) {
    const QString dossier = Dossier(QStringLiteral("factice"));
    // The script's name holds a space and an accent, so the window has to launch it as one unsplit
    // path. Only the folder is pasted between the single quotes of d='%1', where an apostrophe
    // would end the shell string early.
    const QString script = dossier + QStringLiteral("/compacter l'été");
    QFile fichier(script);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    // The first line of arguments.txt is the argument count and the second is the first argument,
    // so a path split at its spaces would show as a count above 1. Progress is told as "liberation
    // done total": 5 10 is half, 10 10 is all. Each loop makes 200 polls of 0.05 s, hence the ten
    // seconds.
    fichier.write(QStringLiteral(
                      "#!/bin/sh\n"
                      "d='%1'\n"
                      "printf '%s\\n' \"$#\" \"$1\" > \"$d/arguments.txt\"\n"
                      "echo liberation 5 10\n"
                      "n=0; while [ ! -e \"$d/plein\" ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done\n"
                      "echo liberation 10 10\n"
                      "n=0; while [ ! -e \"$d/fin\" ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done\n"
                      "truncate -s %2 \"$1\"\n")
                      .arg(dossier)
                      .arg(apres)
                      .toUtf8());
    // Closing flushes the text and gives up the write handle; Linux refuses to execute a file that
    // is still open for writing.
    fichier.close();
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
  }
  // The stub tests only that the file exists, so creating it empty is the whole signal.
  static void Signaler(const QString& fichier) {
    QFile signal(fichier);
    ASSERT_TRUE(signal.open(QIODevice::WriteOnly));
  }
};

// Follows one run in order: idle, started, half done, full, ended, closed. Each phase is held by
// the stub until the test creates the next marker file, so the checks in between do not race with
// the program.
TEST_F(FenetreCompactage, LaBarreSuitLeProgrammeLanceParLeBoutonEtSaFinEstDite) {
  const QString base = Dossier(QStringLiteral("Mes documents/base « partagée »")) + QStringLiteral("/Brennix.dat");
  // 12,500,000 bytes must read " 12 Mo", and the 7,000,000 left by the stub " 7 Mo". Both figures
  // fit a cut to whole millions as well as a rounding in units of 1,048,576 (11.92 and 6.68), so
  // this test does not tell the two apart.
  Taille(base, 12500000);
  const QString copie = Temporaire(QStringLiteral("s.mdb"));
  Taille(copie, 10);  // left by an earlier run
  ReglagesInstallation::Forcer(ReglagesInstallation::kProgrammeCompactage, ProgrammeFactice(7000000));

  auto fenetre = Ouvrir(base);
  EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Maintenance"));
  // Opening the window is enough to remove the stale copy; no tick has run yet.
  EXPECT_FALSE(QFile::exists(copie));
  EXPECT_EQ(fenetre->Taille()->text(), QStringLiteral(" 12 Mo"));
  EXPECT_EQ(fenetre->DateModif()->text(),
            QFileInfo(base).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  EXPECT_EQ(fenetre->BaseActuelle()->toolTip(), base);
  // 381 is the full width of the bar. At 5 of 10 the filled part is 381 * 5 / 10 = 190.5, cut to
  // the 190 awaited below.
  EXPECT_EQ(fenetre->Shape1()->width(), 381);
  // A snapshot an older program left: the window stays idle.
  Taille(copie, 10);
  fenetre->Timer1_Timer();
  EXPECT_TRUE(BoutonsVisibles(*fenetre));

  Cliquer(fenetre->BoutonDNL1());
  const QString dossier = Dossier(QStringLiteral("factice"));
  EXPECT_TRUE(BoutonsCaches(*fenetre));
  QFile arguments(dossier + QStringLiteral("/arguments.txt"));
  // The shell creates the file empty before printf fills it, so the wait is for a size above zero
  // rather than for existence.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(arguments).size() > 0; }, 5000));
  ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(arguments.readAll()), QStringLiteral("1\n") + base + u'\n');
  ASSERT_TRUE(QTest::qWaitFor([&] { return fenetre->Image1()->width() == 190; }, 10000));
  // A tick in the middle of the run must neither move the bar nor bring the buttons back.
  fenetre->Timer1_Timer();
  EXPECT_TRUE(BoutonsCaches(*fenetre));
  EXPECT_EQ(fenetre->Image1()->width(), 190);
  Signaler(dossier + QStringLiteral("/plein"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fenetre->Image1()->width() == 381; }, 10000));
  // Nine dots at most, then "Progression" again.
  while (fenetre->Progression()->text() != QStringLiteral("Progression.........")) fenetre->Timer1_Timer();
  // The loop above has no bound of its own: it counts on the ticks passing through exactly nine
  // dots. This one more tick wraps the text round.
  fenetre->Timer1_Timer();
  EXPECT_EQ(fenetre->Progression()->text(), QStringLiteral("Progression"));
  EXPECT_TRUE(BoutonsCaches(*fenetre));
  // A full bar is not the end. The stub is still waiting for "fin", and only its exit may bring
  // the message and the buttons.
  EXPECT_TRUE(reponses->Textes().isEmpty());

  Signaler(dossier + QStringLiteral("/fin"));
  // The end is said at once, with the size read again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !reponses->Textes().isEmpty(); }, 10000));
  EXPECT_EQ(reponses->Textes(), QStringList{QString::fromUtf8(
                                    "Compactage terminé : la base a été optimisée et contrôlée. Taille : 12 Mo avant, 7 Mo maintenant.")});
  EXPECT_TRUE(BoutonsVisibles(*fenetre));
  EXPECT_EQ(fenetre->Taille()->text(), QStringLiteral(" 7 Mo"));
  EXPECT_EQ(fenetre->Progression()->text(), QString::fromUtf8("Compactage terminé"));
  // A tick after the end must not announce it a second time.
  fenetre->Timer1_Timer();
  EXPECT_EQ(reponses->Textes().size(), 1);

  // "Fermer": the window goes, its timer with it.
  QPointer<FormCompacter> garde(fenetre.get());
  fenetre->setAttribute(Qt::WA_DeleteOnClose, true);
  fenetre->Timer1()->start();
  Cliquer(fenetre->BoutonDNL2());
  // The window now deletes itself on closing, so the unique_ptr has to let go of it. Deletion on
  // close is deferred to the event loop, which the wait below runs; the QPointer turns null once
  // the object is gone.
  fenetre.release();
  QTest::qWaitFor([&] { return !garde; }, 2000);
  EXPECT_FALSE(garde);
}

TEST_F(FenetreCompactage, LesPostesConnectesSontListesEtUneEntreeMorteRetireeAuTic) {
  ASSERT_TRUE(NouvelleBase());
  const QString base = Principale::Chemin + QStringLiteral("/Brennix.dat");
  const auto poste = [&](QProcess& processus, const QString& nom, const QString& utilisateur) {
    processus.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_poste"),
                    {Principale::Chemin, nom, utilisateur, QStringLiteral("fermer")});
    // The helper prints "pret" when it is ready. Waiting for that line keeps the window from being
    // opened before the workstation is in place.
    return processus.waitForReadyRead(30000) && processus.readLine().trimmed() == "pret";
  };
  QProcess accueil, compta;
  ASSERT_TRUE(poste(accueil, QStringLiteral("ACCUEIL"), QStringLiteral("Zoé d'Arcy")));
  ASSERT_TRUE(poste(compta, QStringLiteral("COMPTA"), QStringLiteral("jdupont")));
  // An entry whose heartbeat stopped four minutes ago, and a live one that
  // missed two beats (170 s).
  const QString dossier = PresenceBase::Dossier(base);
  const auto entree = [&](const QString& nom, const QString& ligne, int age) {
    const QString chemin = dossier + u'/' + nom;
    ASSERT_TRUE(Fichiers::EcrireFichier(chemin, ligne, 0));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
    // The date is set back last, because writing the text afterwards would make the entry fresh
    // again.
    ASSERT_TRUE(fichier.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
  };
  entree(QStringLiteral("VIEUX-12.txt"), QStringLiteral("VIEUX parti"), 240);
  // 240 s must count as dead and 170 s as alive, so the limit lies between them. This entry goes
  // on ageing with the clock while the test runs. Its double space must survive in the list, its
  // trailing space must not.
  entree(QStringLiteral("LENT-13.txt"), QStringLiteral("LENT  encore là "), 170);
  const QStringList annexes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
  // These are the names SQLite gives its side files. Their 3 bytes are compared again at the end,
  // to see that watching the database left them untouched.
  for (const QString& annexe : annexes) Taille(base + annexe, 3);

  auto fenetre = Ouvrir(base);
  const auto lignes = [&] {
    QStringList liste;
    for (int i = 0; i < fenetre->ListeUtils()->count(); ++i) liste << fenetre->ListeUtils()->item(i)->text();
    return liste;
  };
  const QStringList vivants{QStringLiteral("ACCUEIL Zoé d'Arcy"), QStringLiteral("COMPTA jdupont"),
                            QStringLiteral("LENT  encore là")};
  EXPECT_EQ(lignes(), vivants);
  EXPECT_FALSE(QFile::exists(dossier + QStringLiteral("/VIEUX-12.txt")));
  // Selected by the user, a line stays selected across ticks that change nothing.
  fenetre->ListeUtils()->setCurrentRow(1);
  fenetre->Timer1_Timer();
  EXPECT_EQ(fenetre->ListeUtils()->currentRow(), 1);

  // The first dead entry was removed on opening; this one appears afterwards, so only the tick can
  // remove it.
  entree(QStringLiteral("VIEUX-14.txt"), QStringLiteral("VIEUX reparti"), 240);
  fenetre->Timer1_Timer();
  EXPECT_EQ(lignes(), vivants);
  EXPECT_FALSE(QFile::exists(dossier + QStringLiteral("/VIEUX-14.txt")));
  EXPECT_TRUE(QFile::exists(dossier + QStringLiteral("/LENT-13.txt")));

  // A newline on its input ends the helper. The next tick must then drop its line and keep the
  // others in order.
  accueil.write("\n");
  ASSERT_TRUE(accueil.waitForFinished(30000));
  fenetre->Timer1_Timer();
  EXPECT_EQ(lignes(), (QStringList{QStringLiteral("COMPTA jdupont"), QStringLiteral("LENT  encore là")}));
  for (const QString& annexe : annexes) EXPECT_EQ(QFileInfo(base + annexe).size(), 3) << qPrintable(annexe);
  compta.write("\n");
  ASSERT_TRUE(compta.waitForFinished(30000));
}

TEST_F(FenetreCompactage, LeVraiProgrammeCompacteSansPerdreLesLignesEcritesPendant) {
  // 4,000 events of 1 kB, 40 % deleted: free pages to give back.
  const QString base = Dossier(QStringLiteral("base d'équipe")) + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(Schema::CreerBaseVide(base));
  {
    auto ecriture = Base::Ouvrir(base, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(ecriture);
    // One transaction around the 4,000 inserts, since SQLite would otherwise commit each of them
    // separately.
    Transaction t(*ecriture);
    for (int i = 0; i < 4000; ++i)
      ASSERT_TRUE(ecriture->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, Utilisateur, Detail) VALUES (?, 'jd', ?)"),
                                     {i, QString(1000, QChar(u'a' + i % 26))}));
    ASSERT_TRUE(t.Valider());
    // NumSoc runs from 0 to 3999, so this deletes 1,600 rows and leaves the 2,400 counted at the
    // end.
    ASSERT_TRUE(ecriture->Executer(QStringLiteral("DELETE FROM Evenements WHERE NumSoc < 1600")));
  }
  // Measured once the block above has closed its connection, with the freed pages still in the
  // file.
  const qint64 avant = QFileInfo(base).size();

  auto fenetre = Ouvrir(base);
  // A workstation writing while the program runs.
  QProcess ecrivain;
  ecrivain.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_ecrivain"), {base, QStringLiteral("40"), QStringLiteral("POSTE-2")});
  ASSERT_TRUE(ecrivain.waitForStarted(10000));
  Cliquer(fenetre->BoutonDNL1());
  ASSERT_TRUE(ecrivain.waitForFinished(60000));
  EXPECT_EQ(ecrivain.exitCode(), 0) << ecrivain.readAllStandardError().constData();
  // The writes never hold it off: it ends, says so, and the file is smaller.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !reponses->Textes().isEmpty(); }, 60000));
  EXPECT_TRUE(reponses->Textes().last().startsWith(QString::fromUtf8("Compactage terminé"))) << qPrintable(reponses->Textes().last());
  // About 40 % of the content was deleted, so some 60 % should remain. The limit of 70 % leaves
  // room for the writer's rows and for partly filled pages.
  EXPECT_LT(QFileInfo(base).size(), avant * 7 / 10);
  EXPECT_TRUE(BoutonsVisibles(*fenetre));
  auto lecture = Base::Ouvrir(base, ModeOuverture::LectureSeule);
  ASSERT_TRUE(lecture);
  EXPECT_EQ(lecture->Valeur(QStringLiteral("PRAGMA integrity_check")).valeur.toString(), QStringLiteral("ok"));
  // The two counts separate the sources: 2,400 rows that were there before, and the 40 that
  // POSTE-2 added during the run.
  EXPECT_EQ(lecture->Valeur(QStringLiteral("SELECT count(*) FROM Evenements WHERE Utilisateur = 'jd'")).valeur.toInt(), 2400);
  EXPECT_EQ(lecture->Valeur(QStringLiteral("SELECT count(*) FROM Evenements WHERE Utilisateur = 'POSTE-2'")).valeur.toInt(), 40);
}

}  // namespace
