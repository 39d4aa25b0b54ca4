// The integration of a workbook's sheet on a real database, over sheets of
// cells held in memory (the reader itself is tested on real workbooks):
// where reading starts and ends, the keys, the companies, contacts, events
// and finance rows of the rows, the faults the run guards against.

#include "ClasseurDesClients.h"
#include "JournalTest.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "import/EtatReprise.h"
#include "import/IntegrationClasseur.h"
#include "platform/traitementtexte/ConvertisseurBureautique.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

using Reprise::IssueIntegration;
using Reprise::ResultatIntegration;

namespace {

// A sheet made of rows held in memory, addressed as a spreadsheet is: row 1 and column 1 come
// first. Anything outside the rows given reads as an empty text, because the integration keeps
// asking for rows past the last used one before it stops.
class FeuilleMemoire : public Reprise::FeuilleLue {
 public:
  explicit FeuilleMemoire(QList<QStringList> lignes) : m_lignes(std::move(lignes)) {}
  QString Cellule(int ligne, int colonne) const override {
    // The guard covers both ends, since QList::at() requires a valid index. With two rows, row 3
    // gives an empty text, just like a blank row of a real sheet.
    if (ligne < 1 || ligne > m_lignes.size()) return QString();
    // value() gives an empty text past the end of a row, so a case may write rows shorter than the
    // header.
    return m_lignes.at(ligne - 1).value(colonne - 1);
  }
  int DerniereLigne() const override { return static_cast<int>(m_lignes.size()); }

 private:
  QList<QStringList> m_lignes;
};

class IntegrationClasseurTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("amélie"));
  }
  // The sheet's first row holds the headers; champs maps its columns.
  ResultatIntegration Integrer(const QStringList& champs, const QList<QStringList>& donnees, bool forceMAJ = false,
                               bool doublons = false, int entete = 1, bool finance = false) {
    // Builds the state that a column mapping leaves, then integrates the sheet with it.
    // ChampColonne[i] names the field of sheet column i + 1, and NbCols is held as text.
    Reprise::EtatReprise etat;
    for (int i = 0; i < champs.size(); ++i) etat.ChampColonne[static_cast<size_t>(i)] = champs.at(i);
    etat.NbCols = QString::number(champs.size());
    etat.LigneEnteteExcel = static_cast<short>(entete);
    etat.Categorie = QStringLiteral("salon");
    etat.FichierFinance = finance;
    QList<QStringList> lignes;
    // The header row is repeated so that the data starts just below row entete. With entete at 3,
    // rows 1 to 3 hold headers and the first data row is row 4.
    for (int i = 0; i < entete; ++i) lignes << champs;
    lignes << donnees;
    Reprise::ReglagesIntegration reglages;
    reglages.forceMAJ = forceMAJ;
    reglages.autoriserDoublons = doublons;
    reglages.utilisateur = QStringLiteral("amélie");
    reglages.pomper = pomper;
    reglages.patienter = [this] { ++patienter; };
    // The run works on the member and not on the local state, so that a pomper callback can raise
    // Interruption in the state being integrated.
    m_etat = etat;
    return Reprise::IntegrerFeuille(*base, m_etat, reglages, FeuilleMemoire(lignes));
  }
  std::vector<std::string> Toutes(const QString& sql) {
    std::vector<std::string> lignes;
    for (const QString& l : Lignes(sql)) lignes.push_back(l.toStdString());
    return lignes;
  }
  // Joins the rows with '#', so a query expected to give one row fails visibly when it gives two.
  std::string Un(const QString& sql) { return Lignes(sql).join(u'#').toStdString(); }
  // Counts the report's lines by their CR LF. It stands for the number of rows read, blank ones
  // included, because a row read leaves one line in the report.
  static int NombreLignes(const QString& compteRendu) { return static_cast<int>(compteRendu.count(QStringLiteral("\r\n"))); }

  std::function<void()> pomper;
  int patienter = 0;
  Reprise::EtatReprise m_etat;
};

// These 31 characters exceed the 30 of a short row by themselves, so the rows that start with this
// name do not count towards the ten short rows that end the reading.
const QString kLong = QStringLiteral("une raison sociale assez longue");

}  // namespace

TEST_F(IntegrationClasseurTest, OuLaLectureCommenceEtFinit) {
  // Headers on row 3: rows 1 to 3 are never read.
  {
    // Reading a header row as data would add a company called RAISONSOCIALE, which group_concat
    // would show beside ACME.
    ResultatIntegration r = Integrer({"RAISONSOCIALE", "NOM"}, {{QStringLiteral("Acme"), QStringLiteral("Durand")}}, false, false, 3);
    EXPECT_EQ(Un(QStringLiteral("SELECT group_concat(RaisonSociale) FROM Societes")), "ACME");
    // Its one row is short too ("Acme;Durand;"): ten rows in all.
    EXPECT_EQ(NombreLignes(r.compteRendu), 10);
  }
  // Data on rows 2 to 6, four columns: ten short rows follow, 15 report lines.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
  QList<QStringList> cinq;
  // The long name keeps these five rows from being short. The ten blank rows after them are, which
  // gives 5 + 10 = 15 report lines. The report numbers data rows from 1 and quotes the first 30
  // characters of the row.
  for (int i = 1; i <= 5; ++i) cinq << QStringList{kLong + QString::number(i), QStringLiteral("Durand"), QStringLiteral("Paris"), QString()};
  ResultatIntegration r = Integrer({"RAISONSOCIALE", "NOM", "VILLE", "FAX"}, cinq);
  EXPECT_EQ(NombreLignes(r.compteRendu), 15);
  EXPECT_TRUE(r.compteRendu.startsWith(QStringLiteral("1 une raison sociale assez longu Créé\r\n")));
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), "5");
  // A narrow sheet: ten short rows end the reading even when data follows.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
  QList<QStringList> etroites;
  // "ACME1;PARIS;" has 12 characters, so the rows are short although they are filled. The ten that
  // are read are still integrated; the last four of the fourteen are not reached.
  for (int i = 1; i <= 14; ++i) etroites << QStringList{QStringLiteral("ACME%1").arg(i), QStringLiteral("PARIS")};
  r = Integrer({"RAISONSOCIALE", "VILLE"}, etroites);
  EXPECT_EQ(NombreLignes(r.compteRendu), 10);
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), "10");
  // A wide sheet stops ten rows past its last used row.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
  // With 40 columns, a blank row is 40 separators long and so is not short. The limit on short
  // rows cannot end this reading, and the last used row has to: it is row 2, so rows 2 to 12 are
  // read, which makes 11 lines.
  QStringList large(40);
  large[0] = QStringLiteral("Large");
  QStringList champs(40, QString());
  champs[0] = QStringLiteral("RAISONSOCIALE");
  r = Integrer(champs, {large});
  EXPECT_EQ(NombreLignes(r.compteRendu), 11);
}

TEST_F(IntegrationClasseurTest, TrenteCaracteresFontUneLigneCourte) {
  // 29 characters and the separator: 30, short; 30 and the separator: 31.
  const QString trente = QString(29, u'A');
  const QString trenteEtUn = QString(30, u'B');
  QList<QStringList> lignes;
  // Nine short rows, a long one, then a tenth short row. The reading ends there, after 11 rows,
  // which shows that a long row does not restart the count of short ones.
  for (int i = 0; i < 9; ++i) lignes << QStringList{trente};
  lignes << QStringList{trenteEtUn} << QStringList{trente};
  const ResultatIntegration r = Integrer({"RAISONSOCIALE"}, lignes);
  EXPECT_EQ(NombreLignes(r.compteRendu), 11);
  // Each short row tells the window to ask the user to wait.
  EXPECT_EQ(patienter, 10);
}

// Two rows without a company name. The first takes its key from the part of the public provider's
// address before the @, with the dot turned into a blank; the second becomes "Particulier"
// followed by the contact's name in capitals.
TEST_F(IntegrationClasseurTest, LesClesEtLesColonnesDUneSocieteCreee) {
  const ResultatIntegration r = Integrer(
      {"RAISONSOCIALE", "EMAIL", "NOMCONTACT", "CP VILLE", "CA", "DATECREATION", "DATECLIENT", "ADRESSE1"},
      {{QString(), QStringLiteral("jean.dupont@gmail.com"), QString(), QStringLiteral("75011 Paris"), QStringLiteral("1 250,5"),
        QStringLiteral("45292"), QStringLiteral("1500"), QStringLiteral("Dupont; Fils")},
       {QString(), QString(), QStringLiteral("Dupont"), QString(), QString(), QString(), QString(), QString()}});
  // CA is stored in thousands: "1 250,5" reads as 1250.5 and becomes 1.2505. Serial 45292 is 1
  // January 2024, while 1500 is not taken as a date and leaves NULL. The city keeps the blank that
  // followed the postcode, and a missing creation date becomes the day of the test clock.
  EXPECT_EQ(Toutes(QStringLiteral("SELECT RaisonSociale, CP, Ville, CA, DateCreation, quote(DateClient), Adresse1, NomContact, "
                                  "Categorie FROM Societes ORDER BY Num")),
            std::vector<std::string>({"JEAN DUPONT|75011| Paris|1.2505|2024-01-01 00:00:00|NULL|Dupont; Fils||SALON",
                                      "Particulier DUPONT|||0|2026-12-17 00:00:00|NULL||Dupont|SALON"}));
  // The contact of a company known only by its name is named after it.
  EXPECT_EQ(Toutes(QStringLiteral("SELECT NumSoc, Nom FROM Contacts ORDER BY Num")),
            std::vector<std::string>({"1|Jean Dupont", "2|Dupont"}));
  // Every creation event has its creation date.
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Evenements WHERE DateCreationEvt IS NULL OR DateCreationEvt = ''")), "0");
  EXPECT_EQ(Un(QStringLiteral("SELECT DateEvenement, DateCreationEvt, Utilisateur FROM Evenements WHERE NumSoc = 1")),
            "2026-12-17 00:00:00|2026-12-17 00:00:00|System");
  // The quoted part is cut at 30 characters, here just after the blank that follows 75011. The
  // status brings its own blank, hence two in a row.
  EXPECT_TRUE(r.compteRendu.startsWith(QStringLiteral("1 ;jean.dupont@gmail.com;;75011  Créé\r\n")));
}

TEST_F(IntegrationClasseurTest, LesEvenementsDesRemarques) {
  // The apostrophe of a remark is stored as a blank and the detail ends with CR LF. Creating a
  // company also writes an event under the user System, which the query leaves out.
  Integrer({"RAISONSOCIALE", "REMARQUES", "DATE EVENEMENT"},
           {{QStringLiteral("Acme"), QStringLiteral("l'appel"), QStringLiteral("45292")},
            {QStringLiteral("Beta"), QStringLiteral("visite"), QString()}});
  EXPECT_EQ(Toutes(QStringLiteral("SELECT NumSoc, DateEvenement, Utilisateur, Detail FROM Evenements WHERE Utilisateur <> 'System' "
                                  "ORDER BY Num")),
            std::vector<std::string>({"1|2024-01-01 00:00:00|Reprise|l appel\r\n", "1|2024-01-01 00:00:00|Reprise|l appel\r\n",
                                      "2|1899-12-30 00:00:00|Reprise|visite\r\n"}));
}

TEST_F(IntegrationClasseurTest, UneLigneFinanciereUneFois) {
  // The second pass integrates the same row again and must find both the company and the finance
  // row it wrote before. Unlike CA, the amount is not divided: "1 234,50" is stored as 1234.5. The
  // empty article becomes "Mvmt".
  for (int fois = 0; fois < 2; ++fois)
    Integrer({"RAISONSOCIALE", "TOTALTTC", "ARTICLE"}, {{QStringLiteral("Acme"), QStringLiteral("1 234,50"), QString()}}, false,
             false, 1, true);
  EXPECT_EQ(Toutes(QStringLiteral("SELECT NumSoc, TypeDocument, Article1, TotalTTC, Quantite1, Utilisateur FROM Finance")),
            std::vector<std::string>({"1|Divers|Mvmt|1234.5|1|amélie"}));
}

// Under ForceMAJ a row not taken updates the company it names, and fills
// its contact, never another company's.
TEST_F(IntegrationClasseurTest, UneLigneNonRetenueNeToucheQuASaSociete) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, CP, Ville) VALUES ('AUTRE', '', 'Lyon')")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email, Service) VALUES (1, 'Durand', 'p@x.fr', '')")));
  // The row's address and name match the contact of AUTRE, but the company it names does not
  // exist. The contact's service must stay empty, and "Inconnue" must not be created either.
  Integrer({"RAISONSOCIALE", "EMAIL", "NOM", "SERVICE"},
           {{QStringLiteral("Inconnue"), QStringLiteral("p@x.fr"), QStringLiteral("Durand"), QStringLiteral("Achats")}}, true);
  EXPECT_EQ(Toutes(QStringLiteral("SELECT NumSoc, Nom, Service FROM Contacts")), std::vector<std::string>({"1|Durand|"}));
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), "1");
}

TEST_F(IntegrationClasseurTest, UnArretCompteLesContactsIntegres) {
  QList<QStringList> lignes;
  // The long name matters here too: with short rows the reading would end after ten of them,
  // before the 12 contacts expected at the stop.
  for (int i = 1; i <= 30; ++i) lignes << QStringList{kLong + QString::number(i), QStringLiteral("Durand%1").arg(i)};
  int pompes = 0;
  pomper = [&] {
    if (++pompes == 3) m_etat.Interruption = true;
  };
  // Transactions of 6 rows: two of them before the stop.
  const auto r = [&] {
    // The run is set up here because Integrer offers no way to choose the transaction size. The
    // state is copied into m_etat before the run, since the callback above raises the flag there
    // and not in the local copy.
    Reprise::EtatReprise e;
    for (int i = 0; i < 2; ++i) e.ChampColonne[static_cast<size_t>(i)] = i == 0 ? QStringLiteral("RAISONSOCIALE") : QStringLiteral("NOM");
    e.NbCols = QStringLiteral("2");
    e.LigneEnteteExcel = 1;
    e.Categorie = QStringLiteral("salon");
    m_etat = e;
    Reprise::ReglagesIntegration reglages;
    reglages.enregistrementsParTransaction = 6;
    reglages.pomper = pomper;
    QList<QStringList> feuille{{QStringLiteral("RAISONSOCIALE"), QStringLiteral("NOM")}};
    feuille << lignes;
    return Reprise::IntegrerFeuille(*base, m_etat, reglages, FeuilleMemoire(feuille));
  }();
  EXPECT_EQ(r.issue, IssueIntegration::Interrompue);
  // The third call of pomper comes once two transactions are done, so the message and the table
  // must both give 2 x 6 = 12 contacts.
  EXPECT_EQ(r.message.toStdString(), "traitement interrompu,  12 contacts intégrés");
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Contacts")), "12");
}

TEST_F(IntegrationClasseurTest, UnClasseurIllisibleNEcritRien) {
  const QString faux = Dossier(QStringLiteral("c")) + QStringLiteral("/faux.xlsx");
  QFile f(faux);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Plain text under a workbook's extension: the content must be what makes the reading fail, not
  // a missing file.
  f.write("pas un classeur");
  f.close();
  Reprise::EtatReprise etat;
  etat.Fic = faux;
  etat.Categorie = QStringLiteral("x");
  etat.NbCols = QStringLiteral("2");
  const ResultatIntegration r = Reprise::IntegrerClasseur(*base, etat, {});
  EXPECT_EQ(r.issue, IssueIntegration::FichierIllisible);
  EXPECT_EQ(r.message.toStdString(),
            "CRM Brennix ne parvient pas à lire le fichier. Vérifiez si vous pouvez l'enregistrer au format CSV.");
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), "0");
}

// A real .xls written by the office suite from a CSV text, integrated from
// its file: the companies and contacts of its rows (a first contact's
// columns go through NomPropre, its e-mail address keeps its case).
TEST_F(IntegrationClasseurTest, UnVraiClasseurXlsEstIntegre) {
  // The test fails, rather than being skipped, on a machine without LibreOffice, because the
  // workbook is written by that program.
  ASSERT_FALSE(ConvertisseurBureautique::Programme().isEmpty()) << "LibreOffice est introuvable";
  const QString xls = ClasseurDesClients(Dossier(QStringLiteral("xls")), QStringLiteral("xls:MS Excel 97"));
  ASSERT_FALSE(xls.isEmpty()) << "LibreOffice n'a pas écrit le classeur";

  Reprise::EtatReprise etat;
  const QStringList champs{"RAISONSOCIALE", "NOM", "PRENOM", "EMAIL", "VILLE"};
  for (int i = 0; i < champs.size(); ++i) etat.ChampColonne[static_cast<size_t>(i)] = champs.at(i);
  etat.NbCols = QString::number(champs.size());
  etat.LigneEnteteExcel = 1;
  etat.Categorie = QStringLiteral("salon");
  etat.Fic = xls;
  Reprise::ReglagesIntegration reglages;
  reglages.utilisateur = QStringLiteral("amélie");
  const ResultatIntegration r = Reprise::IntegrerClasseur(*base, etat, reglages);
  EXPECT_NE(r.issue, IssueIntegration::FichierIllisible) << r.message.toStdString();
  // The report quotes the cells as read, with their accents and quotation marks. The stored key
  // below is normalised: capitals without accents, the apostrophe turned into a blank, and the
  // quotation marks gone without leaving a double blank.
  EXPECT_TRUE(r.compteRendu.startsWith(QStringLiteral("1 L'Atelier « Dupré »;Dupré;Zoé; Créé\r\n"))) << r.compteRendu.toStdString();
  EXPECT_EQ(Toutes(QStringLiteral("SELECT RaisonSociale, Ville, Categorie FROM Societes ORDER BY Num")),
            std::vector<std::string>({"L ATELIER DUPRE|Lyon|SALON", "BOULANGERIE DU MARCHE|Rennes|SALON"}));
  EXPECT_EQ(Toutes(QStringLiteral("SELECT NumSoc, Nom, Prenom, Email FROM Contacts ORDER BY Num")),
            std::vector<std::string>({"1|Dupré|Zoé|zoe@atelier-dupre.fr", "2|Le Goff|Anne|anne@boulangerie.fr"}));
}
