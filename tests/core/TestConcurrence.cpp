// Two workstations writing into the same database file at once.

#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/Schema.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

class Concurrence : public EnvironnementTest {};

TEST_F(Concurrence, DeuxProcessusEcriventSansRienPerdre) {
  const QString fichier = Dossier(QStringLiteral("partage")) + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(Schema::CreerBaseVide(fichier));
  constexpr int kLignes = 400;

  QProcess premier, second;
  const QString outil = QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_ecrivain");
  premier.start(outil, {fichier, QString::number(kLignes), QStringLiteral("poste1")});
  second.start(outil, {fichier, QString::number(kLignes), QStringLiteral("poste2")});
  ASSERT_TRUE(premier.waitForFinished(60000));
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(premier.exitCode(), 0) << premier.readAllStandardError().constData();
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();

  auto base = Base::Ouvrir(fichier, ModeOuverture::LectureSeule);
  ASSERT_TRUE(base);
  for (const char* poste : {"poste1", "poste2"}) {
    EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(DISTINCT NumSoc) FROM Evenements WHERE Utilisateur = ?"),
                           {QString::fromLatin1(poste)}).valeur
                  .toInt(),
              kLignes)
        << poste;
  }
}

}  // namespace
