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

#include "core/Lanceur.h"

namespace {

class LanceurNote : public Lanceur {
 public:
  bool Demarrer(const Commande& commande) override {
    commandes << commande;
    return true;
  }
  bool OuvrirAvecBureau(const QString&) override { return true; }
  QList<Commande> commandes;
};

class LancementCompactage : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    lanceur = std::make_shared<LanceurNote>();
    DefinirLanceur(lanceur);
  }
  void TearDown() override {
    DefinirLanceur(nullptr);
    qunsetenv("ProgramFiles(x86)");
    EnvironnementTest::TearDown();
  }
  QString Programme(const QString& dossier) {
    const QString chemin = Dossier(dossier) + QStringLiteral("/ferlune");
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("#!/bin/sh\n");
    fichier.close();
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return chemin;
  }
  std::shared_ptr<LanceurNote> lanceur;
};

TEST_F(LancementCompactage, LeProgrammeTrouveEstLanceAvecLeCheminEnUnSeulArgument) {
  const QString base = Dossier(QStringLiteral("Mes documents/base l'été")) + QStringLiteral("/Brennix.dat");
  const QString ici = Dossier(QStringLiteral("bin"));
  qputenv("ProgramFiles(x86)", QFile::encodeName(Dossier(QStringLiteral("programmes86"))));
  // None anywhere: nothing is started.
  EXPECT_FALSE(controlebx::LancerCompactage(base, ici));
  EXPECT_TRUE(lanceur->commandes.isEmpty());
  // Only under ProgramFiles(x86)/DunlithV5: that copy, the path one argument.
  const QString dunlith86 = Programme(QStringLiteral("programmes86/DunlithV5"));
  ASSERT_TRUE(controlebx::LancerCompactage(base, ici));
  ASSERT_EQ(lanceur->commandes.size(), 1);
  EXPECT_EQ(lanceur->commandes.at(0), (Commande{dunlith86, {base}}));
  // ProgramFiles/Brennix comes before it, the program's own folder first.
  const QString brennix = Programme(QStringLiteral("programmes/Brennix"));
  EXPECT_EQ(controlebx::ProgrammeCompactage(ici), brennix);
  EXPECT_EQ(controlebx::ProgrammeCompactage(Dossier(QStringLiteral("programmes/Brennix"))), brennix);
}

}  // namespace
