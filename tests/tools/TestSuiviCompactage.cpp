// What the compaction window shows while the compaction program writes its
// copy: a stub that grows the copy to half then full size, then removes it.

#include "EnvironnementTest.h"
#include "tools/SuiviCompactage.h"

#include <QFile>

namespace {

using controlebx::SuiviCompactage;

TEST(TailleCompactage, MillionsEntiersArrondisVersLeBas) {
  const std::pair<qint64, const char*> cas[] = {{12500000, " 12 Mo"}, {999999, " 0 Mo"}, {0, " 0 Mo"},
                                                {1000000, " 1 Mo"}, {4000000000LL, " 4000 Mo"}};
  for (const auto& [octets, texte] : cas) EXPECT_EQ(SuiviCompactage::TexteTaille(octets), QString::fromLatin1(texte));
}

class SuiviTest : public EnvironnementTest {
 protected:
  void Ecrire(const QString& chemin, qint64 octets) {
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(QByteArray(octets, 'x'));
  }
};

TEST_F(SuiviTest, LaBarreSuitLaCopieEtLesBoutonsSeCachentPendantLeTravail) {
  const QString base = Dossier(QStringLiteral("base l'été")) + QStringLiteral("/Brennix.dat");
  const QString copie = Dossier(QStringLiteral("temp")) + QStringLiteral("/s.mdb");
  Ecrire(base, 12500000);
  Ecrire(copie, 10);  // left by an earlier run
  SuiviCompactage suivi(base, copie, 381);
  suivi.Ouvrir();
  EXPECT_FALSE(QFile::exists(copie));
  EXPECT_EQ(suivi.Taille(), QStringLiteral(" 12 Mo"));
  EXPECT_EQ(suivi.DateModif(), QFileInfo(base).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  suivi.Tick();
  EXPECT_TRUE(suivi.BoutonsVisibles());

  Ecrire(copie, 12500000 / 2);
  suivi.Tick();
  EXPECT_FALSE(suivi.BoutonsVisibles());
  EXPECT_EQ(suivi.LargeurBarre(), 190);
  EXPECT_EQ(suivi.Progression(), QStringLiteral("Progression."));
  Ecrire(copie, 13000000);
  suivi.Tick();
  EXPECT_GT(suivi.LargeurBarre(), 381);
  // Nine dots, then "Progression" again.
  for (int i = 0; i < 7; ++i) suivi.Tick();
  EXPECT_EQ(suivi.Progression(), QStringLiteral("Progression........."));
  suivi.Tick();
  EXPECT_EQ(suivi.Progression(), QStringLiteral("Progression"));
  QFile::remove(copie);
  suivi.Tick();
  EXPECT_TRUE(suivi.BoutonsVisibles());
}

}  // namespace
