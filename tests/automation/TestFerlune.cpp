// The compaction program on real database files with free pages, while
// another connection holds the file open and other processes write to it.

#include "EnvironnementTest.h"
#include "Compactage.h"
#include "core/Base.h"
#include "core/Chemins.h"
#include "core/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString U(const char* texte) { return QString::fromUtf8(texte); }

ino_t Inode(const QString& fichier) {
  struct stat etat {};
  ::stat(QFile::encodeName(fichier).constData(), &etat);
  return etat.st_ino;
}

class FerluneTest : public EnvironnementTest {
 protected:
  // A database of the current schema, 4,000 events of 1 kB, 40 % of them
  // deleted: free pages a compaction gives back.
  QString BaseTrouee(const QString& dossier) {
    const QString fichier = Dossier(dossier) + QStringLiteral("/Brennix.dat");
    EXPECT_TRUE(Schema::CreerBaseVide(fichier));
    auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    EXPECT_TRUE(base);
    {
      Transaction t(*base);
      for (int i = 0; i < 4000; ++i)
        EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, Utilisateur, Detail) VALUES (?, 'jd', ?)"),
                                   {i, QString(1000, QChar(u'a' + i % 26))}));
      EXPECT_TRUE(t.Valider());
    }
    EXPECT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements WHERE NumSoc % 5 < 2")));
    return fichier;
  }
  static bool Ecrire(const QString& fichier, int lignes, const QString& poste) {
    QProcess ecrivain;
    ecrivain.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_ecrivain"), {fichier, QString::number(lignes), poste});
    return ecrivain.waitForFinished(60000) && ecrivain.exitCode() == 0;
  }
  static int Entier(Base& base, const char* sql) {
    const ValeurLue lue = base.Valeur(QString::fromLatin1(sql));
    EXPECT_FALSE(lue.Echec()) << sql << " : " << qPrintable(lue.erreur.description);
    return lue.valeur.toInt();
  }
  Ferlune::Reglages Reglages() const {
    Ferlune::Reglages r;
    r.copie = Chemins::FichierTemporaire(QStringLiteral("s.mdb"));
    return r;
  }
};

TEST_F(FerluneTest, CompacteEnPlaceSansRienPerdreDUnAutrePoste) {
  for (const char* dossier : {"base", "Base commune d'été"}) {
    const QString fichier = BaseTrouee(U(dossier));
    auto gardien = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(gardien);
    const int pagesAvant = Entier(*gardien, "PRAGMA page_count");
    const qint64 tailleAvant = QFileInfo(fichier).size();
    const ino_t inode = Inode(fichier);

    Ferlune::Reglages reglages = Reglages();
    int tentatives = 0;
    bool copieVue = false;
    // Another workstation saves 30 rows between the first snapshot and its
    // copy-back.
    reglages.entreCopies = [&] {
      copieVue = copieVue || QFileInfo::exists(reglages.copie);
      if (tentatives++ == 0) EXPECT_TRUE(Ecrire(fichier, 30, QStringLiteral("pendant")));
    };
    QString raison;
    ASSERT_TRUE(Ferlune::Compacter(fichier, reglages, &raison)) << qPrintable(raison) << qPrintable(reglages.copie);
    EXPECT_EQ(tentatives, 2) << dossier;
    EXPECT_TRUE(copieVue);
    EXPECT_FALSE(QFileInfo::exists(reglages.copie));
    // The idle holder reads on: every row, the smaller file, the same file.
    EXPECT_EQ(Entier(*gardien, "SELECT count(*) FROM Evenements"), 2400 + 30) << dossier;
    EXPECT_EQ(Entier(*gardien, "SELECT count(*) FROM Evenements WHERE Utilisateur = 'pendant'"), 30);
    EXPECT_LT(Entier(*gardien, "PRAGMA page_count"), pagesAvant * 7 / 10) << dossier;
    EXPECT_EQ(gardien->Valeur(QStringLiteral("PRAGMA integrity_check")).valeur.toString(), QStringLiteral("ok"));
    EXPECT_LT(QFileInfo(fichier).size(), tailleAvant * 7 / 10);
    EXPECT_EQ(Inode(fichier), inode) << "rien n'a été renommé sur la base";
    // And it writes on.
    EXPECT_TRUE(gardien->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, Detail) VALUES (1, 'après')")));
    EXPECT_TRUE(Ecrire(fichier, 5, QStringLiteral("apres")));
    EXPECT_EQ(Entier(*gardien, "SELECT count(*) FROM Evenements"), 2400 + 30 + 1 + 5);
  }
}

TEST_F(FerluneTest, UneBaseQuiChangeAChaqueTentativeResteIntacte) {
  const QString fichier = BaseTrouee(QStringLiteral("base"));
  auto gardien = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
  ASSERT_TRUE(gardien);
  const int pagesAvant = Entier(*gardien, "PRAGMA page_count");
  Ferlune::Reglages reglages = Reglages();
  int tentatives = 0;
  reglages.entreCopies = [&] { EXPECT_TRUE(Ecrire(fichier, 1, QStringLiteral("t%1").arg(++tentatives))); };
  QString raison;
  EXPECT_FALSE(Ferlune::Compacter(fichier, reglages, &raison));
  EXPECT_EQ(tentatives, Ferlune::kTentatives) << qPrintable(raison);
  EXPECT_FALSE(raison.isEmpty());
  EXPECT_EQ(Entier(*gardien, "SELECT count(*) FROM Evenements"), 2400 + 3);
  // Each copy-back begun was rolled back whole.
  EXPECT_EQ(gardien->Valeur(QStringLiteral("PRAGMA integrity_check")).valeur.toString(), QStringLiteral("ok"));
  EXPECT_GE(Entier(*gardien, "PRAGMA page_count"), pagesAvant);
  EXPECT_FALSE(QFileInfo::exists(reglages.copie));
}

TEST_F(FerluneTest, LeProgrammeRendSonCodeEtNoteSesEchecs) {
  const QString fichier = BaseTrouee(U("Base commune d'été"));
  const QString ferlune = QStringLiteral(BRENNIX_FERLUNE);
  const qint64 avant = QFileInfo(fichier).size();
  const struct {
    const char* nom;
    QStringList arguments;
    int code;
  } cas[] = {
      {"la base", {fichier}, 0},
      {"sans argument", {}, 2},
      {"un fichier absent", {fichier + QStringLiteral(".absent")}, 1},
      {"pas une base", {Dossier(QStringLiteral("autre")) + QStringLiteral("/notes.txt")}, 1},
  };
  QFile notes(Dossier(QStringLiteral("autre")) + QStringLiteral("/notes.txt"));
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("ceci n'est pas une base de données\n");
  notes.close();
  for (const auto& c : cas) {
    QProcess programme;
    programme.start(ferlune, c.arguments);
    ASSERT_TRUE(programme.waitForFinished(60000)) << c.nom;
    EXPECT_EQ(programme.exitCode(), c.code) << c.nom;
  }
  EXPECT_LT(QFileInfo(fichier).size(), avant * 7 / 10);
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("notes.txt"))) << qPrintable(JournalErreurs());
  QFile relu(notes.fileName());
  ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
  EXPECT_EQ(relu.readAll(), QByteArray("ceci n'est pas une base de données\n"));
}

}  // namespace
