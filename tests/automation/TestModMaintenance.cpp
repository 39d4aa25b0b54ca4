// Upkeep of the background run: company-name cache, change signal, purge.

#include "EnvironnementTest.h"
#include "automation/ModMaintenance.h"
#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "core/TraceProcessus.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Checks EcrireCacheSocietes, PurgerMessages and VerifierMajBase on a new database, with the clock
// frozen at this instant. A typical test writes rows or files of a chosen age, runs one of the
// three, then reads back the tables, the files or the trace. The change signal is watched through
// the shared Notificateur, so a test that connects a lambda to it disconnects it before its own
// locals go. Several file dates are written out in full in the tests, so moving this constant
// means moving them too.
const QDateTime kMaintenant(QDate(2026, 12, 17), QTime(10, 0, 0));

class MaintenanceTest : public EnvironnementTest {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs without its database. A
  // test that needs another moment calls Horloge::Fixer again itself.
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Horloge::Fixer(kMaintenant);
  }

  // The age of a file is faked through its modification time, which Qt sets only on an open file.
  // ReadWrite keeps the content, where WriteOnly alone would empty it. A failed assertion leaves
  // this helper but not the test that called it.
  static void Dater(const QString& fichier, const QDateTime& quand) {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(quand, QFileDevice::FileModificationTime));
  }

  QString Cache() const { return Temporaire(QStringLiteral("CacheSoc.txt")); }
  QString Signal() const { return Principale::Chemin + QStringLiteral("/maj.txt"); }
};

// A company without category (NULL) is left out, as the private contacts,
// the private persons and the two-letter names are; the names come in the
// order the screens list them.
TEST_F(MaintenanceTest, LeCacheDesSocietesListeLesNomsRetenus) {
  // Eight of the twelve rows are kept. ALPHA stands there twice, under two categories, and must
  // come out twice; 'N.C.' counts as a category. The CR LF inside the last name must become one
  // space, or that company would take two lines of the cache.
  ASSERT_TRUE(OuvrirBase()->Executer(QString::fromUtf8(
      "INSERT INTO Societes (RaisonSociale, Categorie) VALUES ('ZETA', 'CLIENTS'), ('Particuliers Martin', 'X'), "
      "('AB', 'CLIENTS'), ('PRIVE', 'contacts prives'), ('SANS CATEGORIE', NULL), ('ALPHA', 'PROSPECTS'), "
      "('ALPHA', 'CLIENTS'), ('MIDI', 'N.C.'), ('Fabre', 'X'), ('Éclair', 'X'), ('Dupont', 'X'), "
      "('Deux' || char(13) || char(10) || 'lignes', 'X')")));
  EcrireCacheSocietes();
  // Éclair is expected between Dupont and Fabre: a plain comparison of character codes would put
  // it after ZETA.
  EXPECT_EQ(Fichiers::LireFichier(Cache()),
            QString::fromUtf8("ALPHA\r\nALPHA\r\nDeux lignes\r\nDupont\r\nÉclair\r\nFabre\r\nMIDI\r\nZETA\r\n"));
  // The raw bytes are read because LireFichier gives back one line break fewer than the file
  // holds: the file ends with an empty line that the comparison above cannot show.
  QFile brut(Cache());
  ASSERT_TRUE(brut.open(QIODevice::ReadOnly));
  EXPECT_TRUE(brut.readAll().endsWith("ZETA\r\n\r\n"));
  EXPECT_TRUE(Fichiers::LireFichier(TraceProcessus::Fichier()).endsWith(QStringLiteral("17/12/2026 10:00:00 : Fichier Cache Societes")));
}

TEST_F(MaintenanceTest, UnCacheRecentEstGardeUnCacheAncienRefait) {
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Categorie) VALUES ('ACME', 'X')")));
  // The marker text is no company name, so finding it afterwards proves that the file was not
  // rewritten.
  Fichiers::EcrireFichier(Cache(), QStringLiteral("ANCIEN"), 0);
  // Exactly three days before the frozen clock: the cache still counts as recent.
  Dater(Cache(), QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
  EcrireCacheSocietes();
  EXPECT_EQ(Fichiers::LireFichier(Cache()), QStringLiteral("ANCIEN"));
  // A cache left alone writes no trace line either, so the trace file does not even exist.
  EXPECT_FALSE(QFile::exists(TraceProcessus::Fichier()));

  // The clock moves, not the file: on 18 December at 10:00 the cache is four days old and is
  // rebuilt from the table.
  Horloge::Fixer(kMaintenant.addDays(1));
  EcrireCacheSocietes();
  EXPECT_EQ(Fichiers::LireFichier(Cache()), QStringLiteral("ACME\r\n"));
}

// Ten days is past the age at which a cache is rebuilt, but the table has no company to list. The
// old list is then kept rather than replaced by an empty one.
TEST_F(MaintenanceTest, SansSocieteRetenueLAncienCacheReste) {
  Fichiers::EcrireFichier(Cache(), QStringLiteral("ANCIEN"), 0);
  Dater(Cache(), kMaintenant.addDays(-10));
  EcrireCacheSocietes();
  EXPECT_EQ(Fichiers::LireFichier(Cache()), QStringLiteral("ANCIEN"));
}

TEST_F(MaintenanceTest, LaPurgeSuitLesDureesDeConservation) {
  struct Cas {
    const char* type;
    qint64 secondes;  // age; negative: in the future
    const char* expediteur;
    bool garde;
  };
  const qint64 jour = 86400;
  // The limits are bracketed by type: 5 days for SPAM, between 14 and 16 for NEWS, between 29 and
  // 31 for the rest. An empty sender condemns a message one hour old while a NULL sender does not,
  // and a date 25 hours ahead is deleted where 23 hours ahead is kept.
  const Cas cas[] = {
      {"SPAM", 5 * jour - 3600, "a@b.fr", true},  {"SPAM", 5 * jour + 60, "a@b.fr", false},
      {"NEWS", 14 * jour, "a@b.fr", true},        {"NEWS", 16 * jour, "a@b.fr", false},
      {"", 29 * jour, "a@b.fr", true},            {"", 31 * jour, "a@b.fr", false},
      {"", 3600, "", false},                      {"", 3600, nullptr, true},
      {"", -25 * 3600, "a@b.fr", false},          {"", -23 * 3600, "a@b.fr", true},
  };
  auto base = OuvrirBase();
  // The subject is the key by which each case is found again, so it must be unique. The two cases
  // of 3600 seconds differ only by the last letter: the empty sender is a non-null pointer and
  // gives "a", the null one gives "n".
  auto sujetDe = [](const Cas& c) { return QStringLiteral("%1 %2 %3").arg(c.type).arg(c.secondes).arg(c.expediteur ? "a" : "n"); };
  for (const Cas& c : cas) {
    // The age is subtracted, so -25 * 3600 gives 18 December at 11:00. An invalid QVariant stands
    // for SQL NULL, which the purge must tell from an empty text.
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Messages (Type, DateHeure, EmailExpediteur, EmailDestinataire, Sujet) VALUES (?, ?, ?, ?, ?)"),
        {QString::fromLatin1(c.type), Horloge::TexteBase(kMaintenant.addSecs(-c.secondes)),
         c.expediteur ? QVariant(QString::fromLatin1(c.expediteur)) : QVariant(),
         c.expediteur ? QVariant(QString()) : QVariant(), sujetDe(c)}));
  }
  // A SPAM row with no date has no age to compare: in SQL a comparison with NULL is not true, and
  // the row is expected to stay.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Messages (Type, Sujet, EmailExpediteur) VALUES ('SPAM', 'sans date', 'x')")));
  PurgerMessages();
  for (const Cas& c : cas) {
    const QString sujet = sujetDe(c);
    EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT count(*) FROM Messages WHERE Sujet = ?"), {sujet}).valeur.toInt(),
              c.garde ? 1 : 0)
        << qPrintable(sujet);
  }
  EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT count(*) FROM Messages WHERE Sujet = 'sans date'")).valeur.toInt(), 1);
}

// The age of a file is counted in calendar days, not in hours. The one of 12 December 00:01 is
// over 5 times 24 hours old but 17 - 12 = 5, so it stays; the one of 11 December 23:59 gives 6 and
// goes.
TEST_F(MaintenanceTest, LaPurgeEffaceLesFichiersDePlusDeCinqJours) {
  const QString dossier = Dossier(QStringLiteral("base/PJ/Emails"));
  const QString recent = dossier + QStringLiteral("/EMail1.eml");
  const QString ancien = dossier + QStringLiteral("/EMail2.eml");
  Fichiers::EcrireFichier(recent, QStringLiteral("x"), 0);
  Fichiers::EcrireFichier(ancien, QStringLiteral("x"), 0);
  Dater(recent, QDateTime(QDate(2026, 12, 12), QTime(0, 1)));
  Dater(ancien, QDateTime(QDate(2026, 12, 11), QTime(23, 59)));
  PurgerMessages();
  EXPECT_TRUE(QFile::exists(recent));
  EXPECT_FALSE(QFile::exists(ancien));
}

TEST_F(MaintenanceTest, LaPurgeNeTouchePasAuxLignesGardees) {
  auto base = OuvrirBase();
  // One row has an update date and the other has none, so a purge that stamped or cleared DtMAJ on
  // the rows it keeps would show in either case.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Messages (Type, DateHeure, EmailExpediteur, EmailDestinataire, DtMAJ) "
                                            "VALUES ('', ?, 'a@b.fr', '', '2026-12-01 08:00:00'), ('', ?, 'a@b.fr', '', NULL)"),
                             {Horloge::TexteBase(kMaintenant.addDays(-2)), Horloge::TexteBase(kMaintenant.addDays(-3))}));
  PurgerMessages();
  // group_concat skips NULL values, hence the coalesce: without it the second row would vanish
  // from the result instead of reading "nul".
  EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT group_concat(coalesce(DtMAJ, 'nul'), ';') FROM Messages")).valeur.toString(),
            QStringLiteral("2026-12-01 08:00:00;nul"));
}

// Hidden files are the dot files here: the purge leaves them.
TEST_F(MaintenanceTest, LaPurgeGardeLesFichiersCaches) {
  const QString dossier = Dossier(QStringLiteral("base/PJ/Emails"));
  const QString cache = dossier + QStringLiteral("/.index");
  Fichiers::EcrireFichier(cache, QStringLiteral("x"), 0);
  // Forty days is far beyond the limit for files, so nothing but the leading dot can explain that
  // this one survives.
  Dater(cache, kMaintenant.addDays(-40));
  PurgerMessages();
  EXPECT_TRUE(QFile::exists(cache));
}

// A missing message folder is not an error: the six-day-old SPAM row is deleted all the same, the
// folder is not created and the error log stays empty.
TEST_F(MaintenanceTest, SansDossierDesMessagesLaPurgeFinitApresLesSuppressions) {
  QDir(Principale::Chemin + QStringLiteral("/PJ/Emails")).removeRecursively();
  auto base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Messages (Type, DateHeure, EmailExpediteur) VALUES ('SPAM', ?, 'a@b.fr')"),
                             {Horloge::TexteBase(kMaintenant.addDays(-6))}));
  PurgerMessages();
  EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT count(*) FROM Messages")).valeur.toInt(), 0);
  EXPECT_FALSE(QDir(Principale::Chemin + QStringLiteral("/PJ/Emails")).exists());
  EXPECT_EQ(JournalErreurs(), QString());
}

// The first deletion that fails ends the purge: what the earlier ones
// deleted stays deleted, the files wait for the next start-up.
TEST_F(MaintenanceTest, UneSuppressionRefuseeArreteLaPurge) {
  const QString dossier = Dossier(QStringLiteral("base/PJ/Emails"));
  const QString ancien = dossier + QStringLiteral("/EMail1.eml");
  Fichiers::EcrireFichier(ancien, QStringLiteral("x"), 0);
  Dater(ancien, kMaintenant.addDays(-10));
  auto base = OuvrirBase();
  // One row for each of two deletions: 'vieux' falls under the age limit, 'futur' under the limit
  // for dates ahead.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Messages (Sujet, Type, DateHeure, EmailExpediteur) VALUES "
                                            "('vieux', '', ?, 'a@b.fr'), ('futur', '', ?, 'a@b.fr')"),
                             {Horloge::TexteBase(kMaintenant.addDays(-40)), Horloge::TexteBase(kMaintenant.addDays(3))}));
  // RAISE(ABORT) undoes the statement that fired the trigger and leaves the earlier ones standing,
  // so the purge meets a real refusal halfway through.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "CREATE TRIGGER Refus BEFORE DELETE ON Messages WHEN OLD.Sujet = 'futur' BEGIN SELECT RAISE(ABORT, 'refus'); END")));
  PurgerMessages();
  // With 'vieux' gone and 'futur' still there, the deletion by age must have run before the
  // refused one.
  EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT group_concat(Sujet) FROM Messages")).valeur.toString(), QStringLiteral("futur"));
  EXPECT_TRUE(QFile::exists(ancien));
}

TEST_F(MaintenanceTest, UnSignalDHierEstEffaceSansRienAnnoncer) {
  QList<int> annonces;
  // The slot takes just the company; Qt lets a slot ignore the later arguments of a signal. It
  // writes to a local variable, so the connection must not outlive the test.
  QObject::connect(&Notificateur::Instance(), &Notificateur::JournalSignale, &Notificateur::Instance(),
                   [&annonces](int numSoc) { annonces << numSoc; });
  Fichiers::EcrireFichier(Signal(), QStringLiteral("42;12;"), 0);
  Dater(Signal(), kMaintenant.addDays(-1));
  VerifierMajBase();
  EXPECT_FALSE(QFile::exists(Signal()));
  EXPECT_TRUE(annonces.isEmpty());
  QObject::disconnect(&Notificateur::Instance(), &Notificateur::JournalSignale, &Notificateur::Instance(), nullptr);
}

// The server's change is told with every field of its signal: the
// company (-1 for none), the event and its day; the views that show it
// refresh themselves, the agenda panel only for its day
// (tests/agenda/TestVuesQuiSuivent.cpp). A company named is also told as a
// changed company, so that a category the background round changed shows.
TEST_F(MaintenanceTest, LeSignalDuJourAnnonceTousSesChamps) {
  struct Cas {
    const char* contenu;
    int societe;
    int evenement;
    QDate jour;
    QList<int> societesModifiees;
  };
  // Fields are read leniently. An event that is empty or not a number becomes -1, and 12.6 rounds
  // to 13. The day may be in French or ISO form, and 31/02/2026, which does not exist, gives an
  // invalid QDate. A company of 0 or "abc" is told to the journal as -1 but to SocieteModifiee as
  // 0; a written -1 raises no SocieteModifiee.
  const Cas cas[] = {{"42;7;17/12/2026 15:00:00", 42, 7, QDate(2026, 12, 17), {42}},
                     {"-1;8;18/12/2026", -1, 8, QDate(2026, 12, 18), {}},
                     {"-1;9;", -1, 9, QDate(), {}},
                     {"0;-1;", -1, -1, QDate(), {0}},
                     {"17;;", 17, -1, QDate(), {17}},
                     {"5;12.6;2026-12-20 08:00:00", 5, 13, QDate(2026, 12, 20), {5}},
                     {"5;3;31/02/2026", 5, 3, QDate(), {5}},
                     {"abc;x;hier", -1, -1, QDate(), {0}}};
  for (const Cas& c : cas) {
    QList<std::tuple<int, int, QDate>> annonces;
    QList<int> societes;
    QObject::connect(&Notificateur::Instance(), &Notificateur::JournalSignale, &Notificateur::Instance(),
                     [&annonces](int numSoc, int numEvt, const QDate& jour) { annonces.append({numSoc, numEvt, jour}); });
    QObject::connect(&Notificateur::Instance(), &Notificateur::SocieteModifiee, &Notificateur::Instance(),
                     [&societes](int numSoc) { societes << numSoc; });
    Fichiers::EcrireFichier(Signal(), QString::fromUtf8(c.contenu), 0);
    VerifierMajBase();
    // Both lambdas are removed before the first ASSERT of the round: a failed one returns at once,
    // and the shared object would keep references to lists that are gone.
    QObject::disconnect(&Notificateur::Instance(), &Notificateur::JournalSignale, &Notificateur::Instance(), nullptr);
    QObject::disconnect(&Notificateur::Instance(), &Notificateur::SocieteModifiee, &Notificateur::Instance(), nullptr);
    // Checked with ASSERT because the lines below read element 0.
    ASSERT_EQ(annonces.size(), 1) << c.contenu;
    EXPECT_EQ(std::get<0>(annonces.at(0)), c.societe) << c.contenu;
    EXPECT_EQ(std::get<1>(annonces.at(0)), c.evenement) << c.contenu;
    EXPECT_EQ(std::get<2>(annonces.at(0)), c.jour) << c.contenu;
    EXPECT_EQ(societes, c.societesModifiees) << c.contenu;
    EXPECT_FALSE(QFile::exists(Signal())) << c.contenu;
  }
}

// The signal is written by the server in the code page of the files beside
// the database; its accented date text does not disturb the fields before it.
TEST_F(MaintenanceTest, UnSignalEnPageDeCodeEstLu) {
  QList<int> annonces;
  QObject::connect(&Notificateur::Instance(), &Notificateur::JournalSignale, &Notificateur::Instance(),
                   [&annonces](int numSoc) { annonces << numSoc; });
  QFile f(Signal());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The bytes are written raw, e9 for é and e0 for à, which are not valid UTF-8 here. The literal
  // is cut after \xe9 because a hexadecimal escape takes every hex digit that follows, and the
  // "ce" of "cembre" would be swallowed.
  f.write("42;5120;17 d\xe9" "cembre 2026 \xe0 15:00\r\n");
  f.close();
  VerifierMajBase();
  QObject::disconnect(&Notificateur::Instance(), &Notificateur::JournalSignale, &Notificateur::Instance(), nullptr);
  EXPECT_EQ(annonces, QList<int>{42});
  EXPECT_FALSE(QFile::exists(Signal()));
}

// A file its writer still holds cannot be deleted: it is handled again at
// the next tick, then deleted.
TEST_F(MaintenanceTest, UnSignalQuiNePeutEtreEffaceEstReluAuTicSuivant) {
  QList<int> annonces;
  QObject::connect(&Notificateur::Instance(), &Notificateur::JournalSignale, &Notificateur::Instance(),
                   [&annonces](int numSoc) { annonces << numSoc; });
  Fichiers::EcrireFichier(Signal(), QStringLiteral("7;12;"), 0);
  // This replacement reports failure without touching the file, which reproduces a held file on
  // any system.
  ModMaintenance::DefinirSuppressionSignal([](const QString&) { return false; });
  VerifierMajBase();
  EXPECT_TRUE(QFile::exists(Signal()));
  // Passing nullptr brings the real deletion back: the second tick removes the file.
  ModMaintenance::DefinirSuppressionSignal(nullptr);
  VerifierMajBase();
  QObject::disconnect(&Notificateur::Instance(), &Notificateur::JournalSignale, &Notificateur::Instance(), nullptr);
  // Announcing the same company twice is the accepted price of not losing a signal.
  EXPECT_EQ(annonces, (QList<int>{7, 7}));
  EXPECT_FALSE(QFile::exists(Signal()));
}

// Once a second with no signal: no database work, the screens' connection
// stays as it is.
TEST_F(MaintenanceTest, SansSignalLeSondageNeToucheARien) {
  // Holding the pointer keeps the old connection alive, so a connection opened meanwhile could not
  // reuse its address and pass the comparison below.
  const std::shared_ptr<Base> avant = OuvrirBase();
  ASSERT_NE(avant, nullptr);
  QList<int> annonces;
  QObject::connect(&Notificateur::Instance(), &Notificateur::JournalSignale, &Notificateur::Instance(),
                   [&annonces](int numSoc) { annonces << numSoc; });
  for (int i = 0; i < 3; ++i) VerifierMajBase();
  QObject::disconnect(&Notificateur::Instance(), &Notificateur::JournalSignale, &Notificateur::Instance(), nullptr);
  EXPECT_EQ(BaseEnCours(), avant);
  EXPECT_TRUE(avant->EstOuverte());
  EXPECT_TRUE(annonces.isEmpty());
}

}  // namespace
