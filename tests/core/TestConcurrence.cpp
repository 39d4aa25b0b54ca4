// Two workstations writing into the same database file at once.

#include "EnvironnementTest.h"
#include "VerrouExterne.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Principale.h"
#include "core/Schema.h"

#include <QFile>

#include <QFileInfo>
#include <QProcess>
#include <sqlite3.h>
#include <gtest/gtest.h>

namespace {

// The other workstation is a real process or a VerrouExterne on the same file. The helpers judge
// the outcome from a separate read-only connection or from the raw bytes, not from what the
// writing connection believes.
class Concurrence : public EnvironnementTest {
 protected:
  QString NouveauFichier() {
    const QString fichier = Dossier(QStringLiteral("partage")) + QStringLiteral("/Brennix.dat");
    EXPECT_TRUE(Schema::CreerBaseVide(fichier));
    return fichier;
  }
  // True only when the opening, the insert and the commit all succeed. The order of the &&
  // matters: without an open transaction the INSERT is not attempted, so it cannot be written on
  // its own.
  static bool Ecrire(Base& base, const QString& detail) {
    Transaction transaction(base);
    return transaction.EstOuverte() &&
           base.Executer(QStringLiteral("INSERT INTO Evenements (Detail) VALUES (?)"), {detail}) &&
           transaction.Valider();
  }
  // An unreadable file gives -1, which no test can mistake for an empty table.
  static int Lignes(const QString& fichier) {
    auto lecture = Base::Ouvrir(fichier, ModeOuverture::LectureSeule);
    return lecture ? lecture->Valeur(QStringLiteral("SELECT count(*) FROM Evenements")).valeur.toInt() : -1;
  }
  // The journal mode written in the file itself: WAL marks the header.
  static bool EnteteWAL(const QString& fichier) {
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Twenty bytes reach past offset 18, where SQLite keeps the write version of the format: 2
    // means WAL, 1 the classic journal. A shorter file counts as not WAL.
    const QByteArray entete = f.read(20);
    return entete.size() == 20 && entete.at(18) == 2;
  }
};

TEST_F(Concurrence, DeuxProcessusEcriventSansRienPerdre) {
  const QString fichier = Dossier(QStringLiteral("partage")) + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(Schema::CreerBaseVide(fichier));
  constexpr int kLignes = 400;

  QProcess premier, second;
  const QString outil = QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_ecrivain");
  // Both processes are started before either is waited for; waiting after the first start would
  // run them one after the other and test no contention.
  premier.start(outil, {fichier, QString::number(kLignes), QStringLiteral("poste1")});
  second.start(outil, {fichier, QString::number(kLignes), QStringLiteral("poste2")});
  ASSERT_TRUE(premier.waitForFinished(60000));
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(premier.exitCode(), 0) << premier.readAllStandardError().constData();
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();

  auto base = Base::Ouvrir(fichier, ModeOuverture::LectureSeule);
  ASSERT_TRUE(base);
  for (const char* poste : {"poste1", "poste2"}) {
    // Counted per workstation, so a loss on one side cannot be hidden by extra rows on the other.
    // DISTINCT keeps a row written twice from making up for a missing one.
    EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(DISTINCT NumSoc) FROM Evenements WHERE Utilisateur = ?"),
                           {QString::fromLatin1(poste)}).valeur
                  .toInt(),
              kLignes)
        << poste;
  }
}

TEST_F(Concurrence, UnCommitRefuseFinitLaTransactionEtLaSuivanteSEcrit) {
  const QString fichier = NouveauFichier();
  auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
  ASSERT_TRUE(base);
  {
    // Another workstation keeps reading past the busy timeout: the COMMIT
    // cannot take the file.
    VerrouExterne lecteur(fichier, QStringLiteral("lecture"));
    // Without the lock really held, the COMMIT would succeed and the refusals below would mean
    // nothing.
    ASSERT_TRUE(lecteur.Pret());
    EXPECT_FALSE(Ecrire(*base, QStringLiteral("refusée")));
    EXPECT_EQ(base->DerniereErreur().genre, GenreErreur::EnUsage);
    EXPECT_EQ(base->Profondeur(), 0) << "the transaction is over, not left open";
    // Profondeur is the class's own count; this asks SQLite itself whether a transaction is still
    // open.
    EXPECT_TRUE(sqlite3_get_autocommit(base->Poignee()));
    // Nor a savepoint that would report success and write nothing.
    EXPECT_FALSE(Ecrire(*base, QStringLiteral("encore refusée")));
    EXPECT_EQ(base->Profondeur(), 0);
  }
  // The reader went away with the block above, and the same connection must write again without
  // being reopened.
  ASSERT_TRUE(Ecrire(*base, QStringLiteral("écrite"))) << qPrintable(base->DerniereErreur().description);
  base->Fermer();
  // One row: neither of the two refused writes reached the file.
  EXPECT_EQ(Lignes(fichier), 1);
  auto relue = Base::Ouvrir(fichier, ModeOuverture::LectureSeule);
  EXPECT_EQ(relue->Valeur(QStringLiteral("SELECT Detail FROM Evenements")).valeur.toString(), QStringLiteral("écrite"));
}

TEST_F(Concurrence, UnFichierLaisseEnWALEstRemisAuJournalClassique) {
  const QString fichier = NouveauFichier();
  {
    VerrouExterne autre(fichier, QStringLiteral("wal"));
    ASSERT_TRUE(autre.Pret());
  }
  // A guard on the setup: with a file already in the classic journal, the rest would pass without
  // converting anything.
  ASSERT_TRUE(EnteteWAL(fichier)) << "the other workstation left the file in WAL";
  auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
  ASSERT_TRUE(base);
  EXPECT_EQ(base->ModeJournal(), QStringLiteral("delete"));
  EXPECT_FALSE(base->EstLectureSeule());
  EXPECT_TRUE(Ecrire(*base, QStringLiteral("ligne")));
  base->Fermer();
  // Read after the close, to see that the change of mode is in the file and not just in the
  // connection.
  EXPECT_FALSE(EnteteWAL(fichier));
  EXPECT_EQ(Lignes(fichier), 1);
}

TEST_F(Concurrence, UnFichierTenuEnWALParUnAutrePosteSOuvreEnLectureSeule) {
  const QString fichier = NouveauFichier();
  // OuvrirBase receives no path; this folder is what leads it to the file under test.
  Principale::Chemin = QFileInfo(fichier).absolutePath();
  VerrouExterne autre(fichier, QStringLiteral("wal"));
  ASSERT_TRUE(autre.Pret());

  auto base = OuvrirBase();
  ASSERT_TRUE(base);
  EXPECT_TRUE(base->EstLectureSeule());
  EXPECT_TRUE(base->JournalPartageImpossible());
  // The four rows come with a newly created base, so reading them needs no earlier write.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Requetes")).valeur.toInt(), 4) << "it still reads";
  EXPECT_FALSE(base->Executer(QStringLiteral("INSERT INTO Evenements (Detail) VALUES ('x')")));
  EXPECT_EQ(base->DerniereErreur().genre, GenreErreur::LectureSeule);
  // The user is told once, and the text names both the file and its read-only state.
  ASSERT_EQ(reponses->Textes().size(), 1);
  EXPECT_TRUE(reponses->Textes().at(0).contains(fichier)) << qPrintable(reponses->Textes().at(0));
  EXPECT_TRUE(reponses->Textes().at(0).contains(QStringLiteral("lecture seule")));

  // Once the other workstation lets it go, the next connection writes.
  FermerConnexion();
  autre.Liberer();
  auto ensuite = OuvrirBase();
  ASSERT_TRUE(ensuite);
  EXPECT_FALSE(ensuite->EstLectureSeule());
  EXPECT_TRUE(Ecrire(*ensuite, QStringLiteral("ligne")));
  // Still the single message from the first opening: a connection that can write adds none.
  EXPECT_EQ(reponses->Textes().size(), 1);
}

}  // namespace
