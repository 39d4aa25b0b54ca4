// What the compaction window shows while the compaction program writes its
// copy: a stub that grows the copy to half then full size, then removes it.

#include "EnvironnementTest.h"
#include "tools/SuiviCompactage.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

using controlebx::SuiviCompactage;

// Sizes count millions of bytes (10^6, not 2^20) and the fraction is dropped: 12500000 gives 12
// and 999999 gives 0. The leading space is part of the expected text. The 4000000000 case does not
// fit in a signed 32-bit integer, so the count must stay 64-bit throughout.
TEST(TailleCompactage, MillionsEntiersArrondisVersLeBas) {
  const std::pair<qint64, const char*> cas[] = {{12500000, " 12 Mo"}, {999999, " 0 Mo"}, {0, " 0 Mo"},
                                                {1000000, " 1 Mo"}, {4000000000LL, " 4000 Mo"}};
  for (const auto& [octets, texte] : cas) EXPECT_EQ(SuiviCompactage::TexteTaille(octets), QString::fromLatin1(texte));
}

class SuiviTest : public EnvironnementTest {
 protected:
  // WriteOnly empties an existing file, so a second call sets the size afresh instead of adding to
  // it. The file is flushed and closed on return, so its size on disk can be read at once. A
  // failed ASSERT leaves only this helper, not the calling test.
  void Ecrire(const QString& chemin, qint64 octets) {
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(QByteArray(octets, 'x'));
  }
};

// A program of the test's own: half the work, the test's go, then the end
// each case names. The bar and the buttons follow the process; a snapshot
// left by an older program changes nothing.
TEST_F(SuiviTest, LaBarreSuitLeProgrammeEtSaFinEstDite) {
  const QString base = Dossier(QStringLiteral("base l'été")) + QStringLiteral("/Brennix.dat");
  const QString copie = Dossier(QStringLiteral("temp")) + QStringLiteral("/s.mdb");
  const QString feu = Dossier(QStringLiteral("temp")) + QStringLiteral("/feu");
  const QString programme = Dossier(QStringLiteral("temp")) + QStringLiteral("/compacteur");
  const struct {
    const char* fin;
    const char* message;
  } cas[] = {
      {"exit 0", "Compactage terminé : la base a été optimisée et contrôlée. Taille : 12 Mo avant, 6 Mo maintenant."},
      {"echo 'la base est endommagée' >&2; exit 1", "Le compactage a échoué : la base est endommagée."},
  };
  for (const auto& c : cas) {
    Ecrire(base, 12500000);
    Ecrire(copie, 10);  // left by an earlier program
    // The previous case created this file. If it stayed, the script would not pause at half and
    // the checks made there would race with its end.
    QFile::remove(feu);
    {
      // The inner block closes the script before it is launched: its text must be on disk, and
      // Linux refuses to execute a file still open for writing.
      QFile script(programme);
      ASSERT_TRUE(script.open(QIODevice::WriteOnly));
      // The path of feu sits between single quotes in the shell text, so it must not contain an
      // apostrophe.
      script.write(QByteArray("#!/bin/sh\necho liberation 5 10\nwhile [ ! -e '") + QFile::encodeName(feu) +
                   "' ]; do sleep 0.05; done\ntruncate -s 6000000 \"$1\"\n" + c.fin + "\n");
      script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    SuiviCompactage suivi(base, copie, 381);
    suivi.Ouvrir();
    EXPECT_FALSE(QFile::exists(copie));
    EXPECT_EQ(suivi.Taille(), QStringLiteral(" 12 Mo"));
    EXPECT_EQ(suivi.DateModif(), QFileInfo(base).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    EXPECT_FALSE(suivi.Tick());
    EXPECT_TRUE(suivi.BoutonsVisibles());
    // A copy that appears with no program running must leave the buttons visible.
    Ecrire(copie, 10);
    EXPECT_FALSE(suivi.Tick());
    EXPECT_TRUE(suivi.BoutonsVisibles());

    ASSERT_TRUE(suivi.Lancer(programme));
    // qWaitFor keeps the event loop turning until the script's first line is read. The script then
    // blocks on feu, so the state holds still for the checks below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return suivi.Suivi()->Avancement() > 0; }, 10000));
    EXPECT_FALSE(suivi.Tick());
    EXPECT_FALSE(suivi.BoutonsVisibles());
    // 5 of 10 over the 381 given to the constructor is 190.5, cut to 190.
    EXPECT_EQ(suivi.LargeurBarre(), 190);
    // One dot: the two ticks before the launch do not count.
    EXPECT_EQ(suivi.Progression(), QStringLiteral("Progression."));
    // Nine dots, then "Progression" again.
    for (int i = 0; i < 8; ++i) suivi.Tick();
    EXPECT_EQ(suivi.Progression(), QStringLiteral("Progression........."));
    suivi.Tick();
    EXPECT_EQ(suivi.Progression(), QStringLiteral("Progression"));
    QFile(feu).open(QIODevice::WriteOnly);
    ASSERT_TRUE(suivi.Suivi()->Attendre(10000));
    // The end is reported by a single Tick; the next one, below, returns false again.
    EXPECT_TRUE(suivi.Tick());
    EXPECT_TRUE(suivi.BoutonsVisibles());
    EXPECT_EQ(suivi.Fin(), QString::fromUtf8(c.message));
    // The failing case also shows 6 Mo, since its script resizes the file before it exits with 1.
    EXPECT_EQ(suivi.Taille(), QStringLiteral(" 6 Mo"));
    EXPECT_FALSE(suivi.Tick());
  }
}

}  // namespace

namespace {

class LancementCompactage : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
  }
  // The environment belongs to the whole process, so the variable set by the test would otherwise
  // reach later ones.
  void TearDown() override {
    qunsetenv("ProgramFiles(x86)");
    EnvironnementTest::TearDown();
  }
  QString Programme(const QString& dossier) {
    const QString chemin = Dossier(dossier) + QStringLiteral("/ferlune");
    QFile fichier(chemin);
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("#!/bin/sh\n");
    fichier.close();
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return chemin;
  }
};

// Programs are added from the lowest priority up, so each new result proves that the newcomer wins
// over the one already there.
TEST_F(LancementCompactage, LeProgrammeEstChercheDansLOrdreDesDossiers) {
  const QString ici = Dossier(QStringLiteral("bin"));
  qputenv("ProgramFiles(x86)", QFile::encodeName(Dossier(QStringLiteral("programmes86"))));
  // None anywhere.
  EXPECT_TRUE(controlebx::ProgrammeCompactage(ici).isEmpty());
  // Only under ProgramFiles(x86)/DunlithV5: that copy.
  const QString dunlith86 = Programme(QStringLiteral("programmes86/DunlithV5"));
  EXPECT_EQ(controlebx::ProgrammeCompactage(ici), dunlith86);
  // ProgramFiles/Brennix comes before it, the program's own folder first.
  const QString brennix = Programme(QStringLiteral("programmes/Brennix"));
  EXPECT_EQ(controlebx::ProgrammeCompactage(ici), brennix);
  EXPECT_EQ(controlebx::ProgrammeCompactage(Dossier(QStringLiteral("programmes/Brennix"))), brennix);
}

}  // namespace
