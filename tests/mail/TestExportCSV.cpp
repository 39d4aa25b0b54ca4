// Export of a list to the spreadsheet, with the telephone numbers formatted.

#include "EnvironnementTest.h"
#include "core/Ansi.h"
#include "core/BaseDonnees.h"
#include "core/ExportCSV.h"
#include "LanceurTest.h"
#include "core/Principale.h"
#include "mail/FormRecupMails.h"
#include "core/ModTelephone.h"
#include "core/RequeteUtilisateur.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Each test starts with two contacts of company 1: Dupont, whose values exercise the number format
// and the quoting, and Martin, whose optional columns are NULL. The launcher is replaced by a
// recorder, so a file the export opens ends up in ouvertures->documents instead of starting a
// program. A test runs ExporterCSV, then compares the file on disk, the recorded openings and the
// messages collected by reponses.
class ExportTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    EnregistrerFenetresMail();
    ouvertures = std::make_shared<LanceurTest>();
    DefinirLanceur(ouvertures);
    ASSERT_TRUE(NouvelleBase());
    // The remark holds both a semicolon and a CRLF, so it can only survive the export between
    // quotes.
    ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral(
        "INSERT INTO Contacts (NumSoc, Nom, Telephone, Mobile, Remarques) VALUES "
        "(1, 'Dupont', '0033123456789', '0612345678', 'un; deux\r\ntrois'), (1, 'Martin', NULL, NULL, NULL)")));
  }
  void TearDown() override {
    // The launcher set in SetUp is shared by the whole program, so it is cleared before the base
    // fixture is taken down; otherwise a later test could still record into this one's list.
    DefinirLanceur(nullptr);
    EnvironnementTest::TearDown();
  }
  // The default is the name the export tries first; the test of the second name passes
  // Brennix2.csv instead.
  QString Fichier(const char* nom = "Brennix.csv") const { return Temporaire(QLatin1String(nom)); }
  // The text after the byte-order mark every file begins with.
  static QString Lire(const QString& fichier) {
    QFile f(fichier);
    // The marks in angle brackets keep a missing file and a file without its byte-order mark apart
    // from an empty export, which gives an empty string.
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<absent>");
    const QByteArray octets = f.readAll();
    if (octets.isEmpty()) return QString();  // a failed export leaves the file empty
    if (!octets.startsWith("\xEF\xBB\xBF")) return QStringLiteral("<sans BOM>");
    return QString::fromUtf8(octets.mid(3));
  }
  std::shared_ptr<LanceurTest> ouvertures;
};

TEST_F(ExportTest, EcritLEnteteEtLesLignesSelonLeursRegles) {
  // Num and NumSoc are selected but must not appear in the file. The telephone 0033123456789
  // becomes 01 23 45 67 89 while the mobile number stays as stored. A semicolon follows each
  // value, the last one included, so Martin with three NULLs gives "Martin;;;;".
  ExporterCSV(QStringLiteral("SELECT Num, NumSoc, Nom, Telephone, Mobile, Remarques FROM Contacts ORDER BY Num"));
  EXPECT_EQ(Lire(Fichier()), QStringLiteral("Nom;Telephone;Mobile;Remarques;\r\n"
                                            "Dupont;01 23 45 67 89;0612345678;\"un; deux\r\ntrois\";\r\n"
                                            "Martin;;;;\r\n"));
  EXPECT_EQ(ouvertures->documents, QStringList{Fichier()});
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

// Python's csv module, a reader of its own, gives back every value as
// written: line breaks of any kind, ";", quotes and characters beyond any
// code page.
TEST_F(ExportTest, UnLecteurCSVStandardRelitChaqueValeur) {
  // The two contacts of the fixture would shift the rows, which are compared with valeurs by
  // position.
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("DELETE FROM Contacts")));
  const QStringList valeurs{QStringLiteral("\"Le\" Bon"), QStringLiteral("seul\nLF"), QStringLiteral("seul\rCR"),
                            QStringLiteral("a \"b\" c"), QStringLiteral("L'Étoile; bis"), QStringLiteral("\""),
                            QStringLiteral("fin\r\n\n"), QStringLiteral("Pizza 🍕 Roma"),
                            QStringLiteral("Nom;avec;points-virgules")};
  // The value is bound as a parameter, so its quotes need no escaping in the SQL. The insertion
  // order must stay that of valeurs, because the export sorts by Num.
  for (const QString& valeur : valeurs)
    ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("INSERT INTO Contacts (Nom, Remarques) VALUES (?, 'x')"), {valeur}));
  ExporterCSV(QStringLiteral("SELECT Nom, Remarques FROM Contacts ORDER BY Num"));

  QProcess python;
  // newline='' stops Python from translating the line breaks inside quoted fields, and utf-8-sig
  // drops the byte-order mark. The rows come back as JSON, whose escapes carry line breaks and the
  // emoji through the pipe unchanged.
  python.start(QStringLiteral("python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import csv, json, sys\n"
                               "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                               "    print(json.dumps([r for r in csv.reader(f, delimiter=';')]))\n"),
                Fichier()});
  // This also fails when python3 cannot be started, so the test needs it on the machine.
  ASSERT_TRUE(python.waitForFinished(20000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QJsonArray lignes = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
  const QStringList& attendus = valeurs;
  // The header line accounts for the extra row.
  ASSERT_EQ(lignes.size(), attendus.size() + 1);
  // The semicolon that ends each line makes the reader see a third, empty field after the two
  // columns.
  EXPECT_EQ(lignes[0].toArray(), QJsonArray({QStringLiteral("Nom"), QStringLiteral("Remarques"), QString()}));
  for (qsizetype i = 0; i < attendus.size(); ++i)
    EXPECT_EQ(lignes[i + 1].toArray(), QJsonArray({attendus[i], QStringLiteral("x"), QString()})) << i;
}

TEST_F(ExportTest, SansLeDroitRienNEstEcrit) {
  // The sixth right is 0 here; that alone must make the export stop with a message, before any
  // file is created or opened.
  Principale::Droits = QStringLiteral("1;1;1;1;1;0;1;1;1;1;1;1;1;1;");
  ExporterCSV(QStringLiteral("SELECT * FROM Contacts"));
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Vous n'avez pas les habilitations pour exporter ce contenu")});
  EXPECT_FALSE(QFile::exists(Fichier()));
  EXPECT_TRUE(ouvertures->documents.isEmpty());
}

TEST_F(ExportTest, UnResultatVideDonneUnFichierVideOuvert) {
  // No contact has this number. The file is still created and opened, but holds neither header nor
  // byte-order mark; had it not been created, Lire would give "<absent>".
  ExporterCSV(QStringLiteral("SELECT * FROM Contacts WHERE Num = -1"));
  EXPECT_EQ(Lire(Fichier()), QString());
  EXPECT_EQ(ouvertures->documents.size(), 1);
}

TEST_F(ExportTest, SeulesLesClesDonnentDesLignesVides) {
  // Both columns are left out of the export, so the header and the two contacts each shrink to a
  // bare line break, three in all.
  ExporterCSV(QStringLiteral("SELECT Num, NumSoc FROM Contacts"));
  EXPECT_EQ(Lire(Fichier()), QStringLiteral("\r\n\r\n\r\n"));
}

TEST_F(ExportTest, LeSecondNomServiQuandLePremierEstPris) {
  // A folder of that name is created, which a file cannot overwrite, so the export has to fall
  // back to the second name.
  QDir().mkpath(Fichier());  // a Brennix.csv that cannot be replaced
  ExporterCSV(QStringLiteral("SELECT Nom FROM Contacts WHERE Nom = 'Martin'"));
  EXPECT_EQ(Lire(Fichier("Brennix2.csv")), QStringLiteral("Nom;\r\nMartin;\r\n"));
}

TEST_F(ExportTest, UneRequeteFausseEstSignalee) {
  ExporterCSV(QStringLiteral("SELECT Absente FROM Contacts"));
  ASSERT_EQ(reponses->Questions().size(), 1);
  // Only the start is compared, since the rest is the text of the database error.
  EXPECT_TRUE(reponses->Textes().at(0).startsWith(QStringLiteral("La liste ne peut pas être exportée : ")));
  EXPECT_TRUE(ouvertures->documents.isEmpty());
}

// A user's report exported: its rows from the read-only runner, the
// parameter bound with the export's defaults, the same file rules.
TEST_F(ExportTest, UnRapportEstExporteParLeLecteurDesRequetesUtilisateur) {
  // The first three fields go into the request; fichier is the text then expected in the file, and
  // an empty message means that no message may appear.
  struct Cas {
    QString texte;
    QString param;
    QString libelle;
    QString fichier;
    QString message;
  };
  // The apostrophe in "d'u" must simply match nothing instead of breaking the query, and "dup"
  // finds Dupont whatever the case. With an empty parameter the label decides: "Mois" still finds
  // Dupont, "Mois et département" finds no one, and no label at all gives an error. The cases
  // share one Brennix.csv, so a refused request must also leave it empty, even after a case that
  // wrote a row.
  const QList<Cas> cas{
      {"select Nom, Telephone from Contacts where Nom like '*parametre*'", "d'u", "",
       "", ""},
      {"select Nom, Telephone from contacts where Nom like '*parametre*'", "dup", "",
       "Nom;Telephone;\r\nDupont;01 23 45 67 89;\r\n", ""},
      {"select Nom from Contacts where Num = parametre", "", "Mois et département", "", ""},
      {"select Nom from Contacts where Num = parametre", "", "Mois", "Nom;\r\nDupont;\r\n", ""},
      {"select Nom from Contacts where Num = parametre", "", "", "", "Erreur dans la requête, vérifiez le paramètre saisi"},
      {"delete from Contacts", "", "", "", "Requête non autorisée"},
      {"select 1; drop table Contacts", "", "", "", "Requête non autorisée"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    // The recorder keeps the messages of the earlier cases, so only those after this mark belong
    // to the current one.
    const qsizetype vus = reponses->Textes().size();
    DemandeRequete demande;
    demande.texte = c.texte;
    demande.param = c.param;
    demande.libelle = c.libelle;
    ExporterCSV(demande);
    EXPECT_EQ(Lire(Fichier()), c.fichier);
    EXPECT_EQ(reponses->Textes().mid(vus), c.message.isEmpty() ? QStringList() : QStringList{c.message});
  }
  // Both contacts are still there, so neither the delete nor the drop reached the table.
  EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT count(*) FROM Contacts")).valeur.toInt(), 2);

  Principale::Droits = QStringLiteral("1;1;1;1;1;0;1;1;1;1;1;1;1;1;");
  // The loop left a file behind, which would hide whether the refused export writes one.
  QFile::remove(Fichier());
  const qsizetype vus = reponses->Textes().size();
  DemandeRequete demande;
  demande.texte = QStringLiteral("select Nom from Contacts");
  ExporterCSV(demande);
  EXPECT_EQ(reponses->Textes().mid(vus), QStringList{QStringLiteral("Vous n'avez pas les habilitations pour exporter ce contenu")});
  EXPECT_FALSE(QFile::exists(Fichier()));
}

TEST(FormaterNumero, FormeDAffichageDesExports) {
  struct Cas {
    const char* numero;
    const char* attendu;
  };
  // The French prefix 0033 is replaced by a leading zero, which is not doubled when the number
  // already has one: 00330612345678 gives 06 12 34 56 78. Other country codes, of two or three
  // digits here, give the form +44(0). A number as short as 123 comes back unchanged.
  const Cas cas[] = {
      {"0033123456789", "01 23 45 67 89"}, {"00330612345678", "06 12 34 56 78"}, {"0612345678", "06 12 34 56 78"},
      {"0044 20 7123 4567", "+44(0)20 7123 4567"}, {"00213 21 12 34 56", "+213(0)21 12 34 56"}, {"123", "123"},
      {"", ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(FormaterNumero(QString::fromLatin1(c.numero), 5, 0), QString::fromLatin1(c.attendu)) << c.numero;
}

}  // namespace
