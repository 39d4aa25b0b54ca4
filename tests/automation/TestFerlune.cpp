// The compaction program on real database files with free pages, while
// another connection holds the file open and other processes write to it;
// killed at points all along its work; and failing on a read-only or full
// file system, each time saying why and leaving the file whole.

#include "EnvironnementTest.h"
#include "Compactage.h"
#include "core/Base.h"
#include "core/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString U(const char* texte) { return QString::fromUtf8(texte); }

ino_t Inode(const QString& fichier) {
  struct stat etat {};
  ::stat(QFile::encodeName(fichier).constData(), &etat);
  return etat.st_ino;
}

QByteArray Empreinte(const QString& fichier) {
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class FerluneTest : public EnvironnementTest {
 protected:
  // A database of the current schema, lignes events of 1 kB, 40 % of them
  // deleted: free pages a compaction gives back. ancienne: made as before
  // the compaction freed pages in place (auto_vacuum NONE).
  QString BaseTrouee(const QString& dossier, bool ancienne = false, int lignes = 4000) {
    const QString fichier = Dossier(dossier) + QStringLiteral("/Brennix.dat");
    EXPECT_TRUE(Schema::CreerBaseVide(fichier));
    auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    EXPECT_TRUE(base);
    if (ancienne) EXPECT_TRUE(base->Executer(QStringLiteral("PRAGMA auto_vacuum = NONE")) && base->Executer(QStringLiteral("VACUUM")));
    {
      Transaction t(*base);
      for (int i = 0; i < lignes; ++i)
        EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, Utilisateur, Detail) VALUES (?, 'jd', ?)"),
                                   {i, QString(1000, QChar(u'a' + i % 26))}));
      EXPECT_TRUE(t.Valider());
    }
    // Whole pages freed (the first 40 % of the rows, as a purge of old rows
    // does), which the moves fill with the pages from the end of the file.
    EXPECT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements WHERE NumSoc < ?"), {lignes * 2 / 5}));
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
  static QString Controle(const QString& fichier) {
    auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    if (!base) return QStringLiteral("ouverture impossible");
    return base->Valeur(QStringLiteral("PRAGMA integrity_check")).valeur.toString();
  }
  struct Sortie {
    int code = -1;
    QString erreur;
  };
  // The program itself, in a mount namespace of its own when preparation
  // (shell commands run first, $BASE naming the file) is given.
  static Sortie Lancer(const QString& fichier, const QString& preparation = QString()) {
    QProcess programme;
    if (preparation.isEmpty()) {
      programme.start(QStringLiteral(BRENNIX_FERLUNE), {fichier});
    } else {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("BASE"), fichier);
      env.insert(QStringLiteral("FERLUNE"), QStringLiteral(BRENNIX_FERLUNE));
      programme.setProcessEnvironment(env);
      programme.start(QStringLiteral("unshare"),
                      {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                       preparation + QStringLiteral(" && \"$FERLUNE\" \"$BASE\"")});
    }
    Sortie sortie;
    if (!programme.waitForFinished(120000)) return sortie;
    sortie.code = programme.exitCode();
    sortie.erreur = QString::fromUtf8(programme.readAllStandardError()).trimmed();
    return sortie;
  }
};

TEST_F(FerluneTest, CompacteEnPlaceSansRienPerdreDUnAutrePoste) {
  const struct {
    const char* dossier;
    bool ancienne;
  } cas[] = {{"base", false}, {"Base commune d'été", false}, {"ancienne", true}};
  for (const auto& c : cas) {
    const QString fichier = BaseTrouee(U(c.dossier), c.ancienne);
    auto gardien = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(gardien);
    const int pagesAvant = Entier(*gardien, "PRAGMA page_count");
    const qint64 tailleAvant = QFileInfo(fichier).size();
    const ino_t inode = Inode(fichier);

    Ferlune::Reglages reglages;
    reglages.pagesParPas = 100;
    reglages.dureePasMs = 1;  // steps stay small: many of them
    QStringList phases;
    int pas = 0;
    // Another workstation saves 30 rows after the first step (after the
    // one-time rewrite, which leaves no free page).
    reglages.avancement = [&](const QString& phase, qint64 fait, qint64 total) {
      if (phases.isEmpty() || phases.last() != phase) phases << phase;
      EXPECT_LE(fait, total);
      if (phase == u"liberation" && (fait > 0 || c.ancienne) && pas++ == 0) EXPECT_TRUE(Ecrire(fichier, 30, QStringLiteral("pendant")));
    };
    QString raison;
    ASSERT_TRUE(Ferlune::Compacter(fichier, reglages, &raison)) << qPrintable(raison);
    QStringList attendues{QStringLiteral("liberation"), QStringLiteral("controle")};
    if (c.ancienne) attendues.prepend(QStringLiteral("conversion"));
    EXPECT_EQ(phases, attendues) << c.dossier;
    EXPECT_GE(pas, c.ancienne ? 1 : 5) << c.dossier;
    // The idle holder reads on: every row, the smaller file, the same file.
    EXPECT_EQ(Entier(*gardien, "SELECT count(*) FROM Evenements"), 2400 + 30) << c.dossier;
    EXPECT_EQ(Entier(*gardien, "SELECT count(*) FROM Evenements WHERE Utilisateur = 'pendant'"), 30);
    EXPECT_LT(Entier(*gardien, "PRAGMA page_count"), pagesAvant * 7 / 10) << c.dossier;
    EXPECT_EQ(Entier(*gardien, "PRAGMA freelist_count"), 0) << c.dossier;
    EXPECT_EQ(Entier(*gardien, "PRAGMA auto_vacuum"), 2) << c.dossier;
    EXPECT_EQ(gardien->Valeur(QStringLiteral("PRAGMA integrity_check")).valeur.toString(), QStringLiteral("ok"));
    EXPECT_LT(QFileInfo(fichier).size(), tailleAvant * 7 / 10);
    EXPECT_EQ(Inode(fichier), inode) << "rien n'a été renommé sur la base";
    EXPECT_FALSE(QFileInfo::exists(fichier + QStringLiteral("-journal")));
    // And it writes on.
    EXPECT_TRUE(gardien->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, Detail) VALUES (1, 'après')")));
    EXPECT_TRUE(Ecrire(fichier, 5, QStringLiteral("apres")));
    EXPECT_EQ(Entier(*gardien, "SELECT count(*) FROM Evenements"), 2400 + 30 + 1 + 5);
  }
}

// A workstation that saves all the time neither holds the compaction off
// (it used to restart at every write) nor is refused by it.
TEST_F(FerluneTest, UnEcrivainContinuNEmpecheRienEtNEstJamaisRefuse) {
  const QString fichier = BaseTrouee(QStringLiteral("base"), false, 12000);
  QProcess continu;
  continu.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_ecrivain"), {fichier, QStringLiteral("400"), QStringLiteral("continu")});
  ASSERT_TRUE(continu.waitForStarted());
  Ferlune::Reglages reglages;
  reglages.pagesParPas = 100;
  reglages.dureePasMs = 5;
  int pas = 0;
  reglages.avancement = [&](const QString&, qint64, qint64) { ++pas; };
  QString raison;
  EXPECT_TRUE(Ferlune::Compacter(fichier, reglages, &raison)) << qPrintable(raison);
  ASSERT_TRUE(continu.waitForFinished(120000));
  EXPECT_EQ(continu.exitCode(), 0) << continu.readAllStandardError().constData();
  EXPECT_GT(pas, 5);
  auto base = Base::Ouvrir(fichier, ModeOuverture::LectureSeule);
  ASSERT_TRUE(base);
  EXPECT_EQ(Entier(*base, "SELECT count(*) FROM Evenements WHERE Utilisateur = 'continu'"), 400);
  EXPECT_EQ(Entier(*base, "SELECT count(*) FROM Evenements"), 7200 + 400);
  EXPECT_EQ(base->Valeur(QStringLiteral("PRAGMA integrity_check")).valeur.toString(), QStringLiteral("ok"));
}

// The program killed at ten points of its work, the one-time rewrite
// included: the file is whole each time, with every row, and a later run
// ends the work.
TEST_F(FerluneTest, TueATousLesPointsLaBaseResteEntiere) {
  const QString modele = BaseTrouee(QStringLiteral("modele"), true, 12000);
  const QString mesure = Dossier(QStringLiteral("mesure")) + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(QFile::copy(modele, mesure));
  QElapsedTimer chrono;
  chrono.start();
  ASSERT_EQ(Lancer(mesure).code, 0);
  const qint64 duree = qMax<qint64>(chrono.elapsed(), 20);
  int interrompus = 0;
  for (int k = 1; k <= 10; ++k) {
    const QString fichier = Dossier(QStringLiteral("tue%1").arg(k)) + QStringLiteral("/Brennix.dat");
    // A kill that comes after the end (on a busy machine a run can be
    // quicker than the one measured) is tried again earlier, on a fresh copy.
    bool interrompu = false;
    qint64 attente = duree * k / 11;
    for (int essai = 0; essai < 4 && !interrompu; ++essai, attente /= 2) {
      QFile::remove(fichier + QStringLiteral("-journal"));
      QFile::remove(fichier);
      ASSERT_TRUE(QFile::copy(modele, fichier));
      QProcess programme;
      programme.start(QStringLiteral(BRENNIX_FERLUNE), {fichier});
      ASSERT_TRUE(programme.waitForStarted());
      QThread::msleep(attente);
      programme.kill();
      ASSERT_TRUE(programme.waitForFinished(30000));
      interrompu = programme.exitStatus() == QProcess::CrashExit;
    }
    if (interrompu) ++interrompus;
    // The next opener rolls back the step under way.
    EXPECT_EQ(Controle(fichier), QStringLiteral("ok")) << k;
    auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base);
    EXPECT_EQ(Entier(*base, "SELECT count(*) FROM Evenements"), 7200) << k;
    base.reset();
    EXPECT_EQ(Lancer(fichier).code, 0) << k;
    EXPECT_EQ(Controle(fichier), QStringLiteral("ok")) << k;
  }
  EXPECT_GE(interrompus, 5);
}

TEST_F(FerluneTest, LeProgrammeRendSonCodeEtDitPourquoi) {
  const QString fichier = BaseTrouee(U("Base commune d'été"));
  const qint64 avant = QFileInfo(fichier).size();
  const QString notes = Dossier(QStringLiteral("autre")) + QStringLiteral("/notes.txt");
  {
    QFile f(notes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ceci n'est pas une base de données\n");
  }
  // A base whose pages in the middle were overwritten: its check fails.
  const QString abimee = BaseTrouee(QStringLiteral("abimee"));
  {
    QFile f(abimee);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(f.size() / 2));
    f.write(QByteArray(8 * 4096, '\xff'));
  }
  const struct {
    const char* nom;
    QStringList arguments;
    int code;
    const char* raison;
  } cas[] = {
      {"une base abîmée", {abimee}, 1, "endommagée"},
      {"la base", {fichier}, 0, ""},
      {"sans argument", {}, 2, ""},
      {"un fichier absent", {fichier + QStringLiteral(".absent")}, 1, "la base est introuvable : "},
      {"pas une base", {notes}, 1, "ce fichier n'est pas une base de données"},
  };
  for (const auto& c : cas) {
    QProcess programme;
    programme.start(QStringLiteral(BRENNIX_FERLUNE), c.arguments);
    ASSERT_TRUE(programme.waitForFinished(60000)) << c.nom;
    EXPECT_EQ(programme.exitCode(), c.code) << c.nom;
    EXPECT_TRUE(QString::fromUtf8(programme.readAllStandardError()).contains(U(c.raison))) << c.nom;
  }
  EXPECT_LT(QFileInfo(fichier).size(), avant * 7 / 10);
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("notes.txt"))) << qPrintable(JournalErreurs());
  QFile relu(notes);
  ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
  EXPECT_EQ(relu.readAll(), QByteArray("ceci n'est pas une base de données\n"));
}

// On a file system that refuses to write, or that is full, the program
// says why in French before anything is lost, and leaves no journal. Each
// case runs in a mount namespace of its own, on a small file system of its
// own, checked there after the run.
TEST_F(FerluneTest, LectureSeuleEtDisquePleinSontDitsEtLaBaseResteEntiere) {
  const QString ancienne = BaseTrouee(QStringLiteral("ancienne"), true);
  const QString nouvelle = BaseTrouee(QStringLiteral("nouvelle"), false);
  const qint64 taille = QFileInfo(ancienne).size();
  const struct {
    const char* nom;
    QString modele;
    QString preparation;
    const char* raison;
    bool intacte;  // not a byte changed is checked (a full disk may come after steps that committed)
  } cas[] = {
      {"lecture seule", ancienne,
       QStringLiteral("mount -t tmpfs -o size=64m none \"$DOSSIER\" && cp \"$MODELE\" \"$BASE\" && mount -o remount,ro \"$DOSSIER\""),
       "la base n'accepte pas d'écriture (lecture seule)", true},
      {"pas la place de la première optimisation", ancienne,
       QStringLiteral("mount -t tmpfs -o size=%1 none \"$DOSSIER\" && cp \"$MODELE\" \"$BASE\"").arg(taille + taille / 2),
       "espace disque insuffisant", true},
      {"disque plein pendant la libération", nouvelle,
       QStringLiteral("mount -t tmpfs -o size=%1 none \"$DOSSIER\" && cp \"$MODELE\" \"$BASE\" && "
                      "{ dd if=/dev/zero of=\"$DOSSIER/remplissage\" bs=4096 2>/dev/null; true; }")
           .arg(taille + 65536),
       "le disque est plein", false},
  };
  for (const auto& c : cas) {
    const QString dossier = Dossier(U(c.nom));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DOSSIER"), dossier);
    env.insert(QStringLiteral("MODELE"), c.modele);
    env.insert(QStringLiteral("BASE"), dossier + QStringLiteral("/Brennix.dat"));
    env.insert(QStringLiteral("FERLUNE"), QStringLiteral(BRENNIX_FERLUNE));
    QProcess shell;
    shell.setProcessEnvironment(env);
    // The run, then what it left: its code, the files of the folder, whether
    // the file is byte for byte the same, and a second run once the disk has
    // room again (it checks the file's integrity).
    shell.start(QStringLiteral("unshare"),
                {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                 c.preparation + QStringLiteral(" && A=$(sha256sum < \"$BASE\") && { \"$FERLUNE\" \"$BASE\"; echo \"code=$?\"; } && "
                                                "ls \"$DOSSIER\" && B=$(sha256sum < \"$BASE\") && { [ \"$A\" = \"$B\" ] && echo intacte; true; } && "
                                                "rm -f \"$DOSSIER/remplissage\" && mount -o remount,rw \"$DOSSIER\" && mount -o remount,size=64m \"$DOSSIER\" && "
                                                "{ \"$FERLUNE\" \"$BASE\"; echo \"ensuite=$?\"; }")});
    ASSERT_TRUE(shell.waitForFinished(120000)) << c.nom;
    const QString sortie = QString::fromUtf8(shell.readAllStandardOutput());
    const QString erreur = QString::fromUtf8(shell.readAllStandardError());
    EXPECT_TRUE(sortie.contains(QStringLiteral("code=1"))) << c.nom << " : " << qPrintable(sortie + erreur);
    EXPECT_TRUE(erreur.contains(U(c.raison))) << c.nom << " : " << qPrintable(erreur);
    EXPECT_FALSE(sortie.contains(QStringLiteral("-journal"))) << c.nom << " : " << qPrintable(sortie);
    if (c.intacte) EXPECT_TRUE(sortie.contains(QStringLiteral("intacte"))) << c.nom << " : " << qPrintable(sortie);
    EXPECT_TRUE(sortie.contains(QStringLiteral("ensuite=0"))) << c.nom << " : " << qPrintable(sortie + erreur);
  }
}

}  // namespace
