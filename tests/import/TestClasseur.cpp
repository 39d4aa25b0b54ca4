// Reading workbooks through the office suite: the forms of the values the
// suite writes, the CSV it writes, and real .xlsx and .xls files made by the
// suite itself from a CSV text (typed cells come from its own detection).

#include "EnvironnementTest.h"
#include "core/Chemins.h"
#include "import/AnalyseFichier.h"
#include "import/LectureFeuille.h"
#include "platform/traitementtexte/Classeur.h"
#include "platform/traitementtexte/ConvertisseurBureautique.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Numbers come out with a decimal comma, and from 1E+15 upwards in exponent form. Percentages are
// divided by 100. Dates become day serials: 01/01/2024 is 45292, and 15 March is 74 days later,
// 45366. A time adds its fraction of a day, so 18:00 gives 0,75. A date that does not exist, such
// as 30 February, stays as text.
TEST(ValeurClasseur, LesFormesQueLaSuiteEcrit) {
  const std::pair<const char*, const char*> cas[] = {
      {"-5", "-5"},
      {"1234.5", "1234,5"},
      {"0.1", "0,1"},
      {"1.23456789012346E+017", "1,23456789012346E+17"},
      {"1500000000000000", "1,5E+15"},
      {"1000000000000000", "1E+15"},
      {"999999999999999", "999999999999999"},
      {"0.00001", "1E-05"},
      {"50%", "0,5"},
      {"12.5%", "0,125"},
      {"03/15/2024", "45366"},
      {"01/01/2024", "45292"},
      {"03/15/2024 12:00:00", "45366,5"},
      {"2024-03-15", "45366"},
      {"2024-03-15 18:00:00", "45366,75"},
      {"12:00:00 PM", "0,5"},
      {"06:00:00 AM", "0,25"},
      {"12:00:00 AM", "0"},
      {"TRUE", "Vrai"},
      {"FALSE", "Faux"},
      {"", ""},
      {"02/30/2024", "02/30/2024"},
      {"abc", "abc"},
  };
  for (const auto& [brut, attendu] : cas)
    EXPECT_EQ(Classeur::Valeur(QString::fromUtf8(brut)), QString::fromUtf8(attendu)) << brut;
}

// A line break inside quotes belongs to the cell, so five line breaks make only four rows. Doubled
// quotes become one, outer blanks are trimmed, and numbers and booleans go through the same
// conversion as single values.
TEST(ValeurClasseur, LeCsvDeLaSuite) {
  const QList<QStringList> lignes = Classeur::LireCsv(QStringLiteral(
      "\"Nom\";\"Note\";\"Total\"\n\"  L'été « x »  \";\"a\nb\";1234.5\n\"dit \"\"oui\"\"\";;TRUE\n\"#N/A\";\"\";\n"));
  ASSERT_EQ(lignes.size(), 4);
  EXPECT_EQ(lignes.at(0), (QStringList{QStringLiteral("Nom"), QStringLiteral("Note"), QStringLiteral("Total")}));
  EXPECT_EQ(lignes.at(1), (QStringList{QStringLiteral("L'été « x »"), QStringLiteral("a\nb"), QStringLiteral("1234,5")}));
  EXPECT_EQ(lignes.at(2), (QStringList{QStringLiteral("dit \"oui\""), QString(), QStringLiteral("Vrai")}));
  // The separator at the end of the row still opens a third, empty cell, and the final line break
  // adds no fifth row.
  EXPECT_EQ(lignes.at(3), (QStringList{QStringLiteral("#N/A"), QString(), QString()}));
}

// Workbooks made by the suite from a CSV text, in a folder of the suite run.
class ClasseurTest : public EnvironnementTest {
 protected:
  // Held in static members because starting the suite is slow: the two workbooks are made once and
  // then shared by the tests, which must not modify them.
  static inline QTemporaryDir* s_dossier = nullptr;
  static inline QString s_xlsx, s_xls;

  // Runs the suite once and waits for it. True means only that it ended with code 0, so the
  // callers also check that the expected file exists.
  static bool Lancer(const QStringList& arguments) {
    QProcess suite;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    suite.setProcessEnvironment(environnement);
    suite.setProcessChannelMode(QProcess::MergedChannels);
    // A profile of its own keeps this run apart from an office suite already open on the machine,
    // which could otherwise take over the request or hold the lock of the profile.
    const QString profil = QUrl::fromLocalFile(s_dossier->filePath(QStringLiteral("profil"))).toString();
    suite.start(ConvertisseurBureautique::Programme(),
                QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("-env:UserInstallation=") + profil} +
                    arguments);
    // The wait is limited to two minutes. After that the process is killed and waited for again,
    // so that the QProcess object is not destroyed while its program still runs.
    if (!suite.waitForFinished(120000)) {
      suite.kill();
      suite.waitForFinished();
      return false;
    }
    return suite.exitCode() == 0;
  }

  // The files form a chain: the CSV text gives the .xlsx, and that one gives the .xls. Both
  // workbooks therefore hold the same cells, and one set of expected values serves for the two
  // formats.
  static void SetUpTestSuite() {
    s_dossier = new QTemporaryDir;
    const QString csv = s_dossier->filePath(QStringLiteral("clients.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "Liste des clients;;;;;\n"
        "Raison sociale;Email;Date client;CA;Actif;Note\n"
        "L'Atelier \xc2\xab Dupr\xc3\xa9 \xc2\xbb;zoe@atelier.fr;03/15/2024;1234.5;TRUE;\"un\ndeux\"\n"
        "Boulangerie du March\xc3\xa9;;01/01/2024;-5;FALSE;\n");
    // Closing writes out the buffered bytes; without it the suite could read an incomplete file.
    f.close();
    ASSERT_FALSE(ConvertisseurBureautique::Programme().isEmpty()) << "LibreOffice est introuvable";
    ASSERT_TRUE(Lancer({QStringLiteral("--infilter=CSV:59,34,76,1"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                        QStringLiteral("--outdir"), s_dossier->path(), csv}));
    s_xlsx = s_dossier->filePath(QStringLiteral("clients.xlsx"));
    ASSERT_TRUE(QFile::exists(s_xlsx));
    // The .xls goes to its own subfolder, away from the CSV and the .xlsx.
    const QString dossierXls = s_dossier->filePath(QStringLiteral("xls"));
    ASSERT_TRUE(Lancer({QStringLiteral("--convert-to"), QStringLiteral("xls:MS Excel 97"), QStringLiteral("--outdir"),
                        dossierXls, s_xlsx}));
    s_xls = dossierXls + QStringLiteral("/clients.xls");
    ASSERT_TRUE(QFile::exists(s_xls));
  }
  // Deleting the object also removes the folder with the workbooks and the suite's profile.
  static void TearDownTestSuite() {
    delete s_dossier;
    s_dossier = nullptr;
  }
};

}  // namespace

// Rows and columns are counted from 1. The sheet has four rows although the CSV text has five
// lines, as the note "un\ndeux" spans two of them. Row 0 and cells beyond the end give an empty
// text instead of an error.
TEST_F(ClasseurTest, LesCellulesDesDeuxFormats) {
  for (const QString& fichier : {s_xlsx, s_xls}) {
    // The folder is listed before opening, to be compared at the end of the loop.
    const QStringList avant = QDir(QFileInfo(fichier).path()).entryList(QDir::Files);
    Classeur classeur;
    ASSERT_TRUE(classeur.Ouvrir(fichier)) << fichier.toStdString();
    EXPECT_EQ(classeur.DerniereLigne(), 4);
    EXPECT_EQ(classeur.Cellule(1, 1), QStringLiteral("Liste des clients"));
    EXPECT_EQ(classeur.Cellule(1, 2), QString());
    EXPECT_EQ(classeur.Cellule(3, 1), QStringLiteral("L'Atelier « Dupré »"));
    EXPECT_EQ(classeur.Cellule(3, 3), QStringLiteral("45366"));  // a date cell gives its serial number
    EXPECT_EQ(classeur.Cellule(3, 4), QStringLiteral("1234,5"));
    EXPECT_EQ(classeur.Cellule(3, 5), QStringLiteral("Vrai"));
    EXPECT_EQ(classeur.Cellule(3, 6), QStringLiteral("un\ndeux"));
    EXPECT_EQ(classeur.Cellule(4, 4), QStringLiteral("-5"));
    EXPECT_EQ(classeur.Cellule(4, 5), QStringLiteral("Faux"));
    EXPECT_EQ(classeur.Cellule(4, 6), QString());
    EXPECT_EQ(classeur.Cellule(99, 99), QString());
    EXPECT_EQ(classeur.Cellule(0, 1), QString());
    // Nothing was written beside the workbook.
    EXPECT_EQ(QDir(QFileInfo(fichier).path()).entryList(QDir::Files), avant);
  }
}

// The false workbook starts with the signature of a ZIP archive, as a real .xlsx does, so looking
// at the first bytes is not enough to refuse it.
TEST_F(ClasseurTest, UnFichierQuiNEstPasUnClasseurNeSOuvrePas) {
  const QString faux = s_dossier->filePath(QStringLiteral("faux.xlsx"));
  QFile f(faux);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("PK\x03\x04") + " ceci n'est pas un classeur");
  f.close();
  Classeur classeur;
  EXPECT_FALSE(classeur.Ouvrir(faux));
  EXPECT_FALSE(classeur.Ouvrir(s_dossier->filePath(QStringLiteral("absent.xlsx"))));
  EXPECT_EQ(classeur.Cellule(1, 1), QString());

  Reprise::EtatReprise etat;
  etat.Fic = faux;
  // The analysis reports the failure through the text it returns, and leaves the preview empty.
  EXPECT_EQ(Reprise::AnalyseFichier(Reprise::LireFeuilleExcel).Analyser(etat), Reprise::MessageClasseurIllisible());
  EXPECT_TRUE(etat.Previsu.isEmpty());
}

TEST_F(ClasseurTest, LAnalyseDUnClasseurTrouveSesEntetes) {
  // A company cache is put in place beforehand, because the analysis must delete it: the check
  // below would prove nothing if the file had never existed.
  QFile cache(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")));
  ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
  cache.write("ACME\r\n");
  cache.close();
  Reprise::EtatReprise etat;
  etat.Fic = s_xlsx;
  // An empty text is the sign of success. The assertion stops the test here, since the fields of
  // the state mean nothing after a failure.
  ASSERT_EQ(Reprise::AnalyseFichier(Reprise::LireFeuilleExcel).Analyser(etat), QString());
  EXPECT_FALSE(QFile::exists(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt"))));
  EXPECT_EQ(etat.LigneEnteteExcel, 2);
  // Row 1 holds a title alone: the columns are counted from the header row.
  EXPECT_EQ(etat.NbCols, QStringLiteral("7"));
  // ChampColonne is indexed from 0, unlike the cells of the workbook: index 0 is the first column.
  EXPECT_EQ(etat.ChampColonne[0], QStringLiteral("RAISONSOCIALE"));
  EXPECT_EQ(etat.ChampColonne[1], QStringLiteral("EMAIL"));
  EXPECT_TRUE(etat.Previsu.contains(QStringLiteral("RAISONSOCIALE = Raison sociale\r\n")));
  EXPECT_FALSE(etat.ReglagesTexte);
  EXPECT_EQ(etat.Separateur, QStringLiteral(";"));
}

TEST_F(ClasseurTest, UnMemeFichierInchangeNEstConvertiQuUneFois) {
  // A private copy is used because its path has not been opened by another test, and because it is
  // replaced further down.
  const QString copie = Dossier(QStringLiteral("Classeurs")) + QStringLiteral("/copie.xlsx");
  ASSERT_TRUE(QFile::copy(s_xlsx, copie));
  // The counter is shared by all the workbooks of the program, so only its increase since this
  // point is compared.
  const int avant = Classeur::s_conversions;
  Classeur premier, second;
  ASSERT_TRUE(premier.Ouvrir(copie));
  // A second object opens the same path without a new conversion, so the result is kept outside
  // the objects.
  ASSERT_TRUE(second.Ouvrir(copie));
  EXPECT_EQ(Classeur::s_conversions, avant + 1);
  EXPECT_EQ(second.Cellule(3, 4), QStringLiteral("1234,5"));
  // Replaced by another workbook: read again.
  ASSERT_TRUE(QFile::remove(copie));
  // QFile::copy does not overwrite, hence the removal just before. The path is the same but the
  // content is now the .xls, so the kept result must not be served again.
  ASSERT_TRUE(QFile::copy(s_xls, copie));
  ASSERT_TRUE(second.Ouvrir(copie));
  EXPECT_EQ(Classeur::s_conversions, avant + 2);
}
