// The integration driven from the import screen in a real offscreen window:
// a file analysed, a category typed, a click on "Intégrer", the report; the
// missing category; the progress bar; a stop clicked during a long run.

#include "../shell/Souris.h"
#include "ClasseurDesClients.h"
#include "FichiersSuite.h"
#include "JournalTest.h"
#include "core/Ansi.h"
#include "core/Fenetres.h"
#include "import/FenetresImport.h"
#include "import/FormRepriseCSV.h"
#include "import/NomsImport.h"
#include "platform/traitementtexte/ConvertisseurBureautique.h"

#include <QApplication>
#include <QPointer>
#include <QToolButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

namespace N = NomsImport::FormRepriseCSV;

// Fixture for tests that drive the import screen by its name in Fenetres. Ouvrir leaves a screen
// with its file analysed and its category typed; a click on "Intégrer" then runs the whole
// integration before it returns, so a test can read the report, the messages kept in reponses and
// the database on the very next line.
class FormIntegrationTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    // Must come before Ouvrir: Fenetres builds the screen from its name, and this registers the
    // import screens.
    EnregistrerFenetresImport();
  }
  void TearDown() override {
    // The screens are unloaded while the base fixture is still up, so none of them outlives what
    // JournalTest::TearDown takes away.
    Fenetres::DechargerTout();
    JournalTest::TearDown();
  }
  // Follows the user's order: the file name goes into its box first because the analysis takes its
  // file from the screen, and the category is typed once the analysis is done. The screen belongs
  // to Fenetres; a test must not delete it.
  FormRepriseCSV* Ouvrir(const QString& fichier, const QString& categorie) {
    auto* ecran = qobject_cast<FormRepriseCSV*>(Fenetres::AuPremierPlan(QLatin1String(N::Nom)));
    Boite(ecran, N::Fic)->setText(fichier);
    ecran->AnalyseFichierCSV();
    Boite(ecran, N::Categorie)->setText(categorie);
    return ecran;
  }
  static QLineEdit* Boite(QWidget* ecran, const char* nom) { return ecran->findChild<QLineEdit*>(QLatin1String(nom)); }
  template <typename T>
  static T* Controle(QWidget* ecran, const char* nom) {
    // The names are read as UTF-8 because several controls have accents, such as "Intégrer". Read
    // as Latin-1, the two bytes of "é" would become two characters and findChild would return
    // null.
    return ecran->findChild<T*>(QString::fromUtf8(nom));
  }
  static void Cliquer(QWidget* controle) { Souris::Cliquer(controle, controle->rect().center()); }
  // Writes the text in the encoding of Ansi::Encoder, not in UTF-8. The QFile closes as the
  // function returns, so the content is on disk before the screen analyses the path.
  QString Fichier(const QString& nom, const QString& texte) {
    const QString chemin = Dossier(QStringLiteral("Données")) + u'/' + nom;
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Ansi::Encoder(texte));
    return chemin;
  }
  static QString Lignes(int nombre) {
    QString texte = QStringLiteral("Raison sociale;Nom;Prénom;Email;Ville\r\n");
    for (int i = 1; i <= nombre; ++i)
      texte += QStringLiteral("Société n°%1;Durand%1;Paul;p.durand@societe%1.fr;Paris\r\n").arg(i);
    return texte;
  }
  // The qualified name is needed because Lignes(int) above hides an inherited Lignes. Rows are
  // joined with "#", so a query that gives one value can be compared with it directly; the columns
  // of a row come separated by "|".
  std::string Un(const QString& sql) { return BaseTest::Lignes(sql).join(u'#').toStdString(); }
};

}  // namespace

TEST_F(FormIntegrationTest, UnFichierIntegreDepuisLEcran) {
  // Four data rows chosen for their differences: an apostrophe and an accented capital, guillemets
  // with a missing mail, a row of separators alone, and a company with neither contact name nor
  // city.
  const QString chemin = Fichier(QStringLiteral("salon.csv"),
                                 QStringLiteral("Raison sociale;Nom;Prénom;Email;Ville\r\n"
                                                "L'Atelier d'Émile;Durand;Paul;paul@atelier.fr;Paris\r\n"
                                                "« Les Jardins »;Martin;Zoé;;Lyon\r\n"
                                                ";;;;\r\n"
                                                "Café de l'Été;;;contact@cafe-ete.fr;\r\n"));
  FormRepriseCSV* ecran = Ouvrir(chemin, QStringLiteral("Salon d'été"));
  // Stops here if the first header was not recognised, as the report and the counts below depend
  // on that mapping.
  ASSERT_EQ(ecran->Etat().ChampColonne[0], QStringLiteral("RAISONSOCIALE"));
  auto* integrer = Controle<QPushButton>(ecran, "Intégrer");
  auto* interrompre = Controle<QPushButton>(ecran, "Interrompre");
  Cliquer(integrer);

  EXPECT_EQ(reponses->Textes(), QStringList({QStringLiteral("traitement terminé")}));
  // A report line holds the row number, the first 30 characters of the row and the outcome, which
  // is why the second one is cut at "Ly" and the fourth at "contact@cafe-e". The row of bare
  // separators keeps its number but has no outcome.
  EXPECT_EQ(Controle<QPlainTextEdit>(ecran, "CompteRendu")->toPlainText().toStdString(),
            "1 L'Atelier d'Émile;Durand;Paul; Société créée. Contact créé.\n"
            "2 « Les Jardins »;Martin;Zoé;;Ly Société créée. Contact créé.\n"
            "3\n"
            "4 Café de l'Été;;;contact@cafe-e Société créée. Contact créé.\n");
  // A run that reaches its end hides both buttons and empties the file box, while the category
  // stays. A stopped run leaves the button and the file in place, as the stop test checks.
  EXPECT_TRUE(integrer->isHidden());
  EXPECT_TRUE(interrompre->isHidden());
  EXPECT_TRUE(Boite(ecran, N::Fic)->text().isEmpty());
  // The category is rewritten in capitals, without accents and with the apostrophe turned into a
  // space: "Salon d'été" becomes "SALON D ETE". The query on Societes below must use that form.
  EXPECT_EQ(Boite(ecran, N::Categorie)->text(), QStringLiteral("SALON D ETE"));
  // The counter includes the empty row, so it shows 4 where the database gains 3 companies. Its
  // text starts with a space, which a reader of the number has to trim.
  EXPECT_EQ(Controle<QLabel>(ecran, "Label1")->text(), QStringLiteral(" 4"));
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes WHERE Categorie = 'SALON D ETE'")), "3");
  // The row has no first or last name, and the company gets the word "Contact" in their place. The
  // pattern CAFE% matches because the company name is stored without its accent.
  EXPECT_EQ(Un(QStringLiteral("SELECT NomContact FROM Societes WHERE RaisonSociale LIKE 'CAFE%'")), "Contact");
}

TEST_F(FormIntegrationTest, SansCategorieLaListeSOuvreEtRienNEstIntegre) {
  // A company already present supplies one existing category, and it is the 1 that the final count
  // must still find.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Categorie) VALUES ('X', 'CLIENTS')")));
  FormRepriseCSV* ecran = Ouvrir(Fichier(QStringLiteral("a.csv"), Lignes(3)), QString());
  Cliquer(Controle<QPushButton>(ecran, "Intégrer"));
  EXPECT_EQ(reponses->Textes(), QStringList({QStringLiteral(
                                    "Veuillez sélectionner une catégorie existante ou en saisir une nouvelle afin d'y "
                                    "rattacher les profils qui seront intégrés")}));
  // The refusal guides the user: the list of categories opens and the focus goes to the empty box.
  // "Interrompre" stays hidden because no run began.
  EXPECT_TRUE(Controle<QListWidget>(ecran, "ListeCategories")->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Boite(ecran, N::Categorie));
  EXPECT_TRUE(Controle<QPushButton>(ecran, "Interrompre")->isHidden());
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), "1");
}

TEST_F(FormIntegrationTest, LaBarreDeProgressionVaJusquAuBout) {
  FormRepriseCSV* ecran = Ouvrir(Fichier(QStringLiteral("b.csv"), Lignes(2000)), QStringLiteral("B"));
  auto* barre = Controle<QProgressBar>(ecran, "ProgressBar1");
  QList<int> valeurs;
  // Connected after the analysis and before the click, so the list holds the values of the run. Qt
  // emits valueChanged when the value really differs, so each entry is a visible step of the bar.
  QObject::connect(barre, &QProgressBar::valueChanged, [&](int v) { valeurs << v; });
  Cliquer(Controle<QPushButton>(ecran, "Intégrer"));
  ASSERT_FALSE(valeurs.isEmpty());
  EXPECT_GT(valeurs.size(), 10) << "the bar moves during the run";
  EXPECT_EQ(valeurs.back(), 100);
  // The bar may skip values but must not go back; together with the last value of 100 this
  // describes one continuous pass over the 2000 rows.
  EXPECT_TRUE(std::is_sorted(valeurs.begin(), valeurs.end()));
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), "2000");
}

// A click on "Interrompre" during a long run, and a second click on
// "Intégrer" meanwhile, which starts nothing.
TEST_F(FormIntegrationTest, UnArretCliquePendantUnLongTraitement) {
  // The file has to be long enough for the timer to see 10000 rows done while many are still to
  // come; with a short one the run could end before the stop is clicked.
  FormRepriseCSV* ecran = Ouvrir(Fichier(QStringLiteral("c.csv"), Lignes(50000)), QStringLiteral("C"));
  auto* integrer = Controle<QPushButton>(ecran, "Intégrer");
  auto* interrompre = Controle<QPushButton>(ecran, "Interrompre");
  auto* label1 = Controle<QLabel>(ecran, "Label1");
  // The timer can fire during the run because the run lets events through; its handler therefore
  // executes inside the click on "Intégrer" made further down.
  QTimer minuterie;
  minuterie.setInterval(5);
  bool clique = false;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    // The flag makes the handler act a single time, although the timer keeps firing. The label is
    // trimmed for its leading space, and a text that is not a number counts as 0, so the handler
    // simply waits.
    if (clique || label1->text().trimmed().toInt() < 10000) return;
    clique = true;
    EXPECT_TRUE(interrompre->isVisible());
    // This click lands while the first run is still on the stack. It must not start a second run
    // inside it: the single message and the company count checked below would both show one.
    Cliquer(integrer);
    Cliquer(interrompre);
  });
  minuterie.start();
  Cliquer(integrer);
  minuterie.stop();
  // Without this check, a run that ended before the handler acted would give a confusing failure
  // on the message rather than the real reason.
  ASSERT_TRUE(clique);
  ASSERT_EQ(reponses->Textes().size(), 1);
  const QString message = reponses->Textes().front();
  EXPECT_TRUE(message.startsWith(QStringLiteral("traitement interrompu,  "))) << message.toStdString();
  // The text has two spaces after the comma, and section counts the empty field between them.
  // Splitting "traitement interrompu,  12000 ..." gives "traitement", "interrompu,", an empty
  // field and "12000", so the number is field 3.
  const int integres = message.section(u' ', 3, 3).toInt();
  // The lower bound is the count at which the stop was clicked; the upper one proves that the run
  // did not go on to the end.
  EXPECT_GE(integres, 10000);
  EXPECT_LT(integres, 50000);
  // The number told to the user must be exactly what the database holds, whatever row the stop
  // fell on.
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), std::to_string(integres));
  // A stop must not fall in the middle of a row: a company written without its contact or without
  // its event would be counted here.
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes s WHERE NOT EXISTS (SELECT 1 FROM Contacts c WHERE c.NumSoc = s.Num) "
                              "OR NOT EXISTS (SELECT 1 FROM Evenements e WHERE e.NumSoc = s.Num)")),
            "0");
  // The run stopped: the buttons and the file stay for the user.
  EXPECT_TRUE(integrer->isVisible());
  EXPECT_FALSE(Boite(ecran, N::Fic)->text().isEmpty());
  EXPECT_TRUE(Controle<QPlainTextEdit>(ecran, "CompteRendu")->toPlainText().isEmpty());
  // The stop was that run's: a new file integrates whole.
  Boite(ecran, N::Fic)->setText(Fichier(QStringLiteral("d.csv"), QStringLiteral("Raison sociale;Nom;Prénom;Email;Ville\r\n"
                                                                                "Acme;Roy;Léa;lea@acme.fr;Lyon\r\n"
                                                                                "Bolt;Ney;Zoé;zoe@bolt.fr;Nice\r\n"
                                                                                "Cime;Gay;Max;max@cime.fr;Pau\r\n")));
  // The new file has to be analysed before the click, as in Ouvrir. The category is not typed
  // again because the stopped run left it in its box.
  ecran->AnalyseFichierCSV();
  Cliquer(integrer);
  EXPECT_EQ(reponses->Textes().back(), QStringLiteral("traitement terminé"));
  // The second run adds to what the stopped one had kept, hence the three rows on top of the
  // earlier number.
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), std::to_string(integres + 3));
}

// A real workbook made by the suite, analysed and integrated from the screen:
// no message at the end, the report of its rows, the companies written.
TEST_F(FormIntegrationTest, UnClasseurIntegreDepuisLEcran) {
  const QString xlsx = ClasseurDesClients(Dossier(QStringLiteral("Classeur")), QStringLiteral("xlsx"));
  ASSERT_FALSE(xlsx.isEmpty()) << "LibreOffice n'a pas écrit le classeur";
  FormRepriseCSV* ecran = Ouvrir(xlsx, QStringLiteral("Salon"));
  // Rows of the sheet are numbered from 1, so 1 means that the headers are on the top row. The
  // workbook with a title above its headers gives 2.
  ASSERT_EQ(ecran->Etat().LigneEnteteExcel, 1);
  Cliquer(Controle<QPushButton>(ecran, "Intégrer"));
  // The CSV runs end with "traitement terminé"; a workbook ends without a message, so the report
  // is what shows the result.
  EXPECT_TRUE(reponses->Textes().isEmpty());
  const std::string compteRendu = Controle<QPlainTextEdit>(ecran, "CompteRendu")->toPlainText().toStdString();
  // Compares the first line alone; the whole report is printed on failure. The row is again cut at
  // 30 characters, but the outcome here is the single word "Créé".
  EXPECT_EQ(compteRendu.substr(0, compteRendu.find('\n')), "1 L'Atelier « Dupré »;Dupré;Zoé; Créé") << compteRendu;
  // The inner SELECT sorts by Num so that group_concat receives the rows in their order of
  // creation. The company name loses its guillemets, apostrophe and accent, whereas the contact
  // names below keep theirs.
  EXPECT_EQ(Un(QStringLiteral("SELECT group_concat(RaisonSociale, '|') FROM (SELECT RaisonSociale FROM Societes ORDER BY Num)")),
            "L ATELIER DUPRE|BOULANGERIE DU MARCHE");
  EXPECT_EQ(Un(QStringLiteral("SELECT group_concat(Nom, '|') FROM (SELECT Nom FROM Contacts ORDER BY Num)")), "Dupré|Le Goff");
  EXPECT_TRUE(Boite(ecran, N::Fic)->text().isEmpty());
}

namespace {

// The sheet of clients as a user's office suite holds it: accented and
// foreign letters, French amounts, a name with "Maître".
QList<LigneSuite> FeuilleDesClients() {
  // The column order matters to the test that uses it: it reads positions 0, 3 and 5 as company,
  // mail and amount. The amounts cover a plain one, one with a space between thousands and an
  // empty one.
  return {LigneDeTextes({QStringLiteral("Raison sociale"), QStringLiteral("Nom"), QStringLiteral("Prénom"),
                         QStringLiteral("Email"), QStringLiteral("Ville"), QStringLiteral("CA")}),
          LigneDeTextes({QStringLiteral("Garage Müller SARL"), QStringLiteral("Lefèvre"), QStringLiteral("Hélène"),
                         QStringLiteral("helene@garage-muller.de"), QStringLiteral("Straßburg"), QStringLiteral("980000,50")}),
          LigneDeTextes({QStringLiteral("Technologie Côte d'Or"), QStringLiteral("Østergård"), QStringLiteral("Åsa"),
                         QStringLiteral("asa@tco.fr"), QStringLiteral("Dijon"), QStringLiteral("12 345,67")}),
          LigneDeTextes({QStringLiteral("Étude Maître Dubois"), QStringLiteral("Dubois"), QStringLiteral("Zoé"),
                         QStringLiteral("zoe@etude-dubois.fr"), QStringLiteral("Lyon"), QString()})};
}

}  // namespace

// The same sheet written by the office suite as CSV (UTF-8 with LF line
// ends, the same with the byte order mark a spreadsheet's "CSV UTF-8" puts,
// Windows-1252) and as workbooks (.ods, .xlsx, .xls, .xlsm): each analysed
// and integrated from the screen gives the same rows, and no file is written
// beside it.
TEST_F(FormIntegrationTest, LesFichiersEcritsParLaSuiteSIntegrentTousPareil) {
  // The suite writes every file of this test, so its absence is reported at once instead of as a
  // series of failed conversions.
  ASSERT_FALSE(ConvertisseurBureautique::Programme().isEmpty()) << "LibreOffice est requis";
  // All the formats are converted from this one source, so a difference in the integrated rows
  // comes from the format and not from the data.
  const QString source = Dossier(QStringLiteral("Source")) + QStringLiteral("/clients.fods");
  ASSERT_TRUE(EcrireFeuilleSuite(source, FeuilleDesClients()));
  struct Cas {
    const char* nom;
    const char* format;
    const char* extension;
    bool bom;
    bool lf;  // its CR LF made LF alone, as web address books write
    bool classeur;
  };
  // The CSV rows differ in the third number of their filter, 76 for UTF-8 and 1 for Windows-1252;
  // the encoding check in the loop looks for that number. The BOM and LF variants are ordinary
  // UTF-8 exports altered after the conversion.
  const Cas cas[] = {
      {"csv UTF-8", "csv:Text - txt - csv (StarCalc):59,34,76,1", "csv", false, false, false},
      {"csv UTF-8 BOM", "csv:Text - txt - csv (StarCalc):59,34,76,1", "csv", true, false, false},
      {"csv UTF-8 LF", "csv:Text - txt - csv (StarCalc):59,34,76,1", "csv", false, true, false},
      {"csv Windows-1252", "csv:Text - txt - csv (StarCalc):59,34,1,1", "csv", false, false, false},
      {"ods", "ods", "ods", false, false, true},
      {"xlsx", "xlsx", "xlsx", false, false, true},
      {"xls", "xls:MS Excel 97", "xls", false, false, true},
      {"xlsm", "xlsm:Calc MS Excel 2007 VBA XML", "xlsm", false, false, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each format starts from empty tables, since the queries below compare every company and
    // every contact present.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
    // Each case has a folder of its own, "csv UTF-8 BOM" giving Fichiers/csv-UTF-8-BOM. The check
    // for extra files at the end of the loop relies on it.
    const QString dossier = Dossier(QStringLiteral("Fichiers/") + QString::fromUtf8(c.nom).replace(u' ', u'-'));
    const QString fichier =
        ConvertirParLaSuite(source, QString::fromUtf8(c.format), dossier, QString::fromUtf8(c.extension));
    ASSERT_FALSE(fichier.isEmpty());
    if (c.bom || c.lf) {
      // The file is read whole and closed before it is opened again for writing. This QFile goes
      // out of scope before Ouvrir, so the altered bytes are written out by the time the screen
      // reads them.
      QFile f(fichier);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      QByteArray octets = f.readAll();
      f.close();
      if (c.lf) octets.replace("\r\n", "\n");
      if (c.bom) octets.prepend("\xEF\xBB\xBF");
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(octets);
    }
    FormRepriseCSV* ecran = Ouvrir(fichier, QStringLiteral("Clients"));
    ASSERT_EQ(ecran->Etat().ChampColonne[0], QStringLiteral("RAISONSOCIALE"));
    ASSERT_EQ(ecran->Etat().ChampColonne[3], QStringLiteral("EMAIL"));
    // A workbook has no text line or encoding to check. For a CSV the quotes are removed first,
    // since the export may put them round a field; a byte order mark left at the start would make
    // the comparison fail.
    if (!c.classeur) {
      EXPECT_EQ(QString(ecran->Etat().PremiereLigne).remove(u'"'), QStringLiteral("Raison sociale;Nom;Prénom;Email;Ville;CA"));
      EXPECT_EQ(Controle<QComboBox>(ecran, "Encodage")->currentText(),
                QString::fromUtf8(c.format).contains(u",34,1,") ? QStringLiteral("Windows-1252") : QStringLiteral("UTF-8"));
    }
    // The amount column, mapped by hand when the recognition left it.
    if (ecran->Etat().ChampColonne[5] != u"CA") {
      // The state is offered read-only, so the cast reaches the screen's own object. It must stay
      // a reference: the mapping written into a copy would not be seen by the integration.
      auto& etat = const_cast<Reprise::EtatReprise&>(ecran->Etat());
      etat.ChampColonne[5] = QStringLiteral("CA");
    }
    Cliquer(Controle<QPushButton>(ecran, "Intégrer"));
    // Amounts are stored in thousands: 980000,50 becomes 980.0005, 12 345,67 becomes 12.34567 and
    // the empty cell 0.0. Company names lose their accents and apostrophes.
    EXPECT_EQ(Un(QStringLiteral("SELECT group_concat(RaisonSociale || ':' || CA, '|') FROM "
                                "(SELECT RaisonSociale, CA FROM Societes ORDER BY Num)")),
              "GARAGE MULLER SARL:980.0005|TECHNOLOGIE COTE D OR:12.34567|ETUDE MAITRE DUBOIS:0.0");
    // Contact names keep their letters as typed, Ø and Å included, and this must hold for the
    // Windows-1252 file as well as for the UTF-8 ones.
    EXPECT_EQ(Un(QStringLiteral("SELECT group_concat(Nom || ' ' || Prenom, '|') FROM (SELECT Nom, Prenom FROM Contacts "
                                "ORDER BY Num)")),
              "Lefèvre Hélène|Østergård Åsa|Dubois Zoé");
    // The folder must hold the converted file and nothing else, so a working copy left beside it
    // by the analysis or the integration would fail here.
    EXPECT_EQ(QDir(dossier).entryList(QDir::Files), QStringList{QFileInfo(fichier).fileName()});
    // The next format gets a new screen, with no mapping or encoding carried over from this one.
    Fenetres::DechargerTout();
  }
}

// A title merged over the first row above the headers, and a header cell
// merged over two columns: every column is counted and mapped.
TEST_F(FormIntegrationTest, UnClasseurAvecDesCellulesFusionneesGardeToutesSesColonnes) {
  ASSERT_FALSE(ConvertisseurBureautique::Programme().isEmpty()) << "LibreOffice est requis";
  const QString source = Dossier(QStringLiteral("Source")) + QStringLiteral("/fusion.fods");
  QList<LigneSuite> lignes;
  // One cell spread over nine columns, the full width of the table: 1 for the company, 2 for the
  // merged address and 6 for the rest.
  lignes << LigneSuite{{QStringLiteral("Liste des clients au 1er mars"), 9}};
  LigneSuite entete = LigneDeTextes({QStringLiteral("Raison sociale")});
  entete << CelluleSuite{QStringLiteral("Adresse"), 2};
  entete << LigneDeTextes({QStringLiteral("CP"), QStringLiteral("Ville"), QStringLiteral("Nom"), QStringLiteral("Prénom"),
                           QStringLiteral("Email"), QStringLiteral("Téléphone")});
  lignes << entete;
  lignes << LigneDeTextes({QStringLiteral("Boulangerie Roy"), QStringLiteral("3 rue Neuve"), QStringLiteral("Bât. B"),
                           QStringLiteral("69002"), QStringLiteral("Lyon"), QStringLiteral("Roy"), QStringLiteral("Léa"),
                           QStringLiteral("lea@boulangerie-roy.fr"), QStringLiteral("04 72 10 20 30")});
  ASSERT_TRUE(EcrireFeuilleSuite(source, lignes));
  const QString xlsx = ConvertirParLaSuite(source, QStringLiteral("xlsx"), Dossier(QStringLiteral("Fusion")),
                                           QStringLiteral("xlsx"));
  ASSERT_FALSE(xlsx.isEmpty());
  FormRepriseCSV* ecran = Ouvrir(xlsx, QStringLiteral("Clients"));
  // The title takes row 1, so the headers must be found on row 2 even though the title covers
  // every column.
  EXPECT_EQ(ecran->Etat().LigneEnteteExcel, 2);
  EXPECT_EQ(Boite(ecran, N::NbCols)->text(), QStringLiteral("10"));
  EXPECT_TRUE(Boite(ecran, N::NbCols)->isEnabled()) << "the count of a workbook can be changed";
  // The merged "Adresse" takes positions 1 and 2, which puts CP at 3 and Email at 7. If the merged
  // cell counted once, Email would be found at 6 and the values would shift against their headers.
  EXPECT_EQ(ecran->Etat().ChampColonne[7], QStringLiteral("EMAIL"));
  Cliquer(Controle<QPushButton>(ecran, "Intégrer"));
  EXPECT_EQ(Un(QStringLiteral("SELECT RaisonSociale, Email, Ville FROM Societes")),
            "BOULANGERIE ROY|lea@boulangerie-roy.fr|Lyon");
}

namespace {

// A main window of the test's own at a known place, for the screens that
// centre on it.
class CadreTest : public QWidget, public Fenetres::CadreEcrans {
 public:
  // Refuses to host any screen, and Accueillir hands the screen back untouched, so screens stay
  // windows of their own and this one serves as the place to centre on.
  bool Heberge(const QString&) const override { return false; }
  QWidget* Accueillir(const QString&, QWidget* ecran) override { return ecran; }
  void Avancer(QWidget*) override {}
};

}  // namespace

// After an integration the screen takes a new file and integrates it; closed,
// it is unloaded and opens again fresh, centred on the main window at its
// first opening; its boxes and lists fit in its default size.
TEST_F(FormIntegrationTest, LEcranSeReutiliseSeDechargeEtSeCentre) {
  CadreTest cadre;
  cadre.setGeometry(100, 80, 1600, 900);
  cadre.show();
  Fenetres::DefinirCadre(&cadre);
  // Takes the frame away when the test ends, even when an ASSERT returns early. It is declared
  // after cadre and so destroyed before it: Fenetres does not keep a pointer to a window that is
  // gone.
  struct Retrait {
    ~Retrait() { Fenetres::DefinirCadre(nullptr); }
  } retrait;

  FormRepriseCSV* ecran = Ouvrir(Fichier(QStringLiteral("premier.csv"), Lignes(2)), QStringLiteral("A"));
  const QRect principale = cadre.frameGeometry();
  const QRect fenetre = ecran->frameGeometry();
  // Two pixels of tolerance leave room for the rounding of half sizes.
  EXPECT_NEAR(fenetre.center().x(), principale.center().x(), 2);
  EXPECT_NEAR(fenetre.center().y(), principale.center().y(), 2);
  // The category boxes show a category name; the captions are there.
  EXPECT_GE(Boite(ecran, N::Categorie)->width(), Boite(ecran, N::Categorie)->fontMetrics().horizontalAdvance(
                                                     QStringLiteral("CLIENTS EXCEL FR")));
  QStringList legendes;
  for (const QLabel* l : ecran->findChildren<QLabel*>()) legendes << l->text();
  EXPECT_TRUE(legendes.contains(QStringLiteral("Correspondance pour le champ : ")));
  // The Yes/No list opens inside the window.
  Cliquer(Controle<QToolButton>(ecran, "Image4"));
  auto* entete = Controle<QListWidget>(ecran, "ListeEntete");
  ASSERT_TRUE(entete->isVisible());
  // The sizes are printed on failure, to show how far the list goes past the right edge.
  EXPECT_TRUE(ecran->rect().contains(entete->geometry())) << entete->geometry().x() << " " << ecran->width();
  Cliquer(Controle<QToolButton>(ecran, "Image4"));

  auto* integrer = Controle<QPushButton>(ecran, "Intégrer");
  Cliquer(integrer);
  EXPECT_TRUE(integrer->isHidden());
  // A new file: "Intégrer" is offered again and integrates it.
  Boite(ecran, N::Fic)->setText(Fichier(QStringLiteral("second.csv"), QStringLiteral("Raison sociale;Nom;Prénom;Email\r\n"
                                                                                      "Zénith;Roy;Léa;lea@zenith.fr\r\n")));
  ecran->AnalyseFichierCSV();
  Boite(ecran, N::Categorie)->setText(QStringLiteral("B"));
  // The finished run had hidden the button, so it is the analysis of the new file that brings it
  // back.
  ASSERT_TRUE(integrer->isVisible());
  Cliquer(integrer);
  EXPECT_EQ(reponses->Textes(), QStringList({QStringLiteral("traitement terminé"), QStringLiteral("traitement terminé")}));
  // Two companies from the first file and one from the second; the second run neither repeats nor
  // replaces the first.
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), "3");

  // Closing unloads it; the next opening is a fresh screen.
  const QPointer<FormRepriseCSV> ancien(ecran);
  ecran->close();
  EXPECT_FALSE(Fenetres::EstChargee(QLatin1String(N::Nom)));
  // The screen is deleted by a deferred event, which normally waits for a return to the event
  // loop. The test sends it by hand so that the destruction can be checked here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ancien.isNull());
  // The same name now builds another screen. Its empty report proves it, since the old one had
  // integrated two files.
  auto* nouveau = qobject_cast<FormRepriseCSV*>(Fenetres::AuPremierPlan(QLatin1String(N::Nom)));
  ASSERT_NE(nouveau, nullptr);
  EXPECT_TRUE(Controle<QPlainTextEdit>(nouveau, "CompteRendu")->toPlainText().isEmpty());
}
