/*
 * Compares, byte for byte, what the error log, the debug log and the journal append to their
 * files. The clock and the application name are fixed first, because both enter the file names or
 * the records. Errors and debug traces go to one file per day and kind in the log folder, while
 * the journal goes to PJ/Log.txt under Principale::Chemin, so a journal test must set that path
 * before writing. The last test runs two processes on one journal to check that no line is lost or
 * mixed.
 */
#include "Octets.h"
#include "commun/EcrivainsSimultanes.h"
#include "commun/EnvironnementTest.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/Principale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Logs;

namespace {

class LogsTest : public EnvironnementTest {
 protected:
  // The application name belongs to the whole process, so the old one is saved here for TearDown
  // to put back.
  void SetUp() override {
    EnvironnementTest::SetUp();
    m_nomProgramme = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Brennix"));
    Horloge::Fixer(QDateTime(QDate(2024, 3, 5), QTime(14, 2, 9)));
  }
  void TearDown() override {
    QCoreApplication::setApplicationName(m_nomProgramme);
    EnvironnementTest::TearDown();
  }

  QString Journal() { return Principale::Chemin + QStringLiteral("/PJ/Log.txt"); }

 private:
  QString m_nomProgramme;
};

}  // namespace

TEST_F(LogsTest, LaPremiereErreurDuJourCreeLeLogDuJour) {
  // The folder must be absent at this point, or the test would not show that the first error
  // creates it.
  ASSERT_FALSE(QFileInfo::exists(FichierLog(QString())));
  LogErreur(QStringLiteral("FormNewModeles.TxReplaceOldFields"), -2147217900, QStringLiteral("Opération refusée"));
  LogErreur(QStringLiteral("Fonctionnel.VerifierAlertes"), 0, QStringLiteral("Aucune"));

  // The file name puts the month first (03-05) but the record the day first (05/03). The literal
  // is split after \xA9 because a hexadecimal escape would also swallow the following e.
  EXPECT_EQ(LireOctets(FichierLog(QStringLiteral("Brennix_03-05-2024_error.log"))),
            QByteArray("Error in FormNewModeles.TxReplaceOldFields\r\n"
                       "  -2147217900, Op\xC3\xA9ration refus\xC3\xA9""e\r\n"
                       "  05/03/2024 14:02:09\r\n"
                       "\r\n"
                       "Error in Fonctionnel.VerifierAlertes\r\n"
                       "  0, Aucune\r\n"
                       "  05/03/2024 14:02:09\r\n"
                       "\r\n"));

  // One second past midnight is enough to start a new file.
  Horloge::Fixer(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 1)));
  LogErreur(QStringLiteral("Principale.Timer1_Timer"), 5, QStringLiteral("Argument incorrect"));
  EXPECT_EQ(LireOctets(FichierLog(QStringLiteral("Brennix_03-06-2024_error.log"))),
            QByteArray("Error in Principale.Timer1_Timer\r\n  5, Argument incorrect\r\n  06/03/2024 00:00:01\r\n\r\n"));
}

TEST_F(LogsTest, UnDossierDeLogVideEstUtiliseTelQuel) {
  QDir().mkpath(FichierLog(QString()));
  LogDebug(QStringLiteral("SyncGCal"), QStringLiteral("Start"), QString());
  EXPECT_EQ(QDir(FichierLog(QString())).entryList(QDir::Files), QStringList{QStringLiteral("Brennix_03-05-2024_debug.log")});
  // An empty detail leaves an empty second line: the record ends with two empty lines.
  EXPECT_EQ(LireOctets(FichierLog(QStringLiteral("Brennix_03-05-2024_debug.log"))),
            QByteArray("05/03/2024 14:02:09 ; Debug SyncGCal - Start:\r\n\r\n\r\n"));
}

// Nothing is trimmed: the blank after id=12 and the inner line break stay, and two line ends close
// the record.
TEST_F(LogsTest, LeDetailDuDebugEstEcritTelQuel) {
  LogDebug(QStringLiteral("EvoyerSMTP"), QStringLiteral("Réponse"), QStringLiteral("250 OK\r\n  id=12 "));
  EXPECT_EQ(LireOctets(FichierLog(QStringLiteral("Brennix_03-05-2024_debug.log"))),
            QByteArray("05/03/2024 14:02:09 ; Debug EvoyerSMTP - R\xC3\xA9ponse:\r\n250 OK\r\n  id=12 \r\n\r\n"));
}

// The user is read again at each write, and an empty one leaves two blanks before the colon.
TEST_F(LogsTest, LeJournalEstAjouteDansLeDossierPJ) {
  Principale::Chemin = Dossier(QStringLiteral("base"));
  Dossier(QStringLiteral("base/PJ"));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Hélène"));
  EcrireJournal(QStringLiteral("Suppression de la société DUPONT (12)"));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QString());
  EcrireJournal(QStringLiteral("Vider la base"));
  EXPECT_EQ(LireOctets(Journal()), QByteArray("05/03/2024 14:02:09 H\xC3\xA9l\xC3\xA8ne : Suppression de la soci\xC3\xA9t\xC3\xA9 DUPONT (12)\r\n"
                                              "05/03/2024 14:02:09  : Vider la base\r\n"));
}

// Unlike the log folder, PJ is never created by the write: the entry is dropped without a message.
TEST_F(LogsTest, SansDossierPJLeJournalNEstPasEcrit) {
  Principale::Chemin = Dossier(QStringLiteral("base"));
  EcrireJournal(QStringLiteral("Suppression"));
  EXPECT_FALSE(QFileInfo::exists(Principale::Chemin + QStringLiteral("/PJ")));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(LogsTest, DeuxProcessusQuiAjoutentEnMemeTempsNePerdentAucuneLigne) {
  Principale::Chemin = Dossier(QStringLiteral("base"));
  Dossier(QStringLiteral("base/PJ"));
  constexpr int kLignes = 1000;
  EcrivainsSimultanes ecrivains;
  const QString programme = QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_journal");
  ASSERT_TRUE(ecrivains.Demarrer(programme, {{Principale::Chemin, QString::number(kLignes), QStringLiteral("A")},
                                             {Principale::Chemin, QString::number(kLignes), QStringLiteral("B")}}));
  ASSERT_TRUE(ecrivains.LacherEtAttendre());

  const QList<QByteArray> lignes = LireOctets(Journal()).split('\n');
  ASSERT_EQ(lignes.size(), 2 * kLignes + 1);  // the last line end leaves an empty piece
  EXPECT_TRUE(lignes.last().isEmpty());
  QSet<QByteArray> vues;
  // The loop leaves out the empty last piece. Each record ends with 300 copies of its writer's
  // letter, so a record cut or mixed with the other process changes either the word count or that
  // run.
  for (qsizetype i = 0; i + 1 < lignes.size(); ++i) {
    const QByteArray& ligne = lignes.at(i);
    const QList<QByteArray> mots = ligne.split(' ');
    // "05/03/2024 14:02:09 A : ligne 12 AAA...A\r"
    ASSERT_EQ(mots.size(), 7) << ligne.constData();
    const QByteArray utilisateur = mots.at(2);
    EXPECT_EQ(mots.at(6), QByteArray(300, utilisateur.at(0)) + '\r') << ligne.constData();
    vues.insert(utilisateur + ' ' + mots.at(5));
  }
  // There are already exactly 2000 lines, so 2000 distinct pairs of writer and number mean that
  // none is missing or doubled.
  EXPECT_EQ(vues.size(), 2 * kLignes);
}
