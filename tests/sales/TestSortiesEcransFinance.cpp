// The output of the editor and of the documents screen, offscreen, on a real
// database file: the direct print on a print server of the test's own, the
// own-firm question, the template the preview shows, the PDF handed to the
// composer, the Word copy opened through LibreOffice, the template menus and
// the period print of invoices.

#include "EnvironnementTest.h"
#include "LanceurTest.h"
#include "PairCups.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoiteSaisie.h"
#include "core/BoitesEcrans.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "core/SortiesTx.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "sales/FenetresVentes.h"
#include "sales/FormDetailFinance.h"
#include "sales/FormFinance.h"
#include "sales/NomsVentes.h"
#include "sales/SortiesFinance.h"
#include "companies/FormContact.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"
#include "templates/FenetresModeles.h"
#include "templates/NomsModeles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QThread>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The clock is frozen here in SetUp, so a date that an output takes from the clock is fixed in
// advance: the period print must offer 03/03/2026 as its start date. The Word copy test sets
// another date of its own.
const QDateTime kMaintenant(QDate(2026, 3, 3), QTime(10, 0));

// Takes the place of the company card under the name FormProspect. The screens under test write
// the chosen contact and the company to show into it, and the tests read them back through the
// NumContact box and the affiches list. Box and slot names must therefore match what the screens
// look for.
class FausseCarte : public QWidget {
  Q_OBJECT
 public:
  FausseCarte() { (new QLineEdit(this))->setObjectName(QStringLiteral("NumContact")); }
 public Q_SLOTS:
  void AfficherItem(int num) { affiches << num; }
  void DefinirContact(int num) { findChild<QLineEdit*>(QStringLiteral("NumContact"))->setText(QString::number(num)); }
 public:
  QList<int> affiches;
};

// The composer: records what it is handed; pjToSend moves the staged files
// into its attachment folder as the real one does.
class FauxComposeur : public QWidget {
  Q_OBJECT
 public:
  // The boxes are found by object name, both by Adresser and by the tests' BoitesEcrans::Lire, so
  // a renamed box breaks both. Their parent is the composer, which deletes them.
  FauxComposeur() {
    for (const char* nom : {"Destinataire", "NumSoc", "NumContact"})
      (new QLineEdit(this))->setObjectName(QString::fromLatin1(nom));
  }
  QStringList pieces;
  QStringList modeles;
  int appelsPj = 0;
 public Q_SLOTS:
  // The folder is listed once before the loop, so moving files out of it does not disturb the
  // walk. Because the files are moved and not copied, the tests can demand an empty staging folder
  // afterwards and look for the PDF in the mail folder.
  void pjToSend() {
    ++appelsPj;
    const QDir depot(Chemins::DossierPiecesAEnvoyer());
    QDir().mkpath(Chemins::DossierPiecesMail());
    for (const QString& nom : depot.entryList(QDir::Files)) {
      pieces << nom;
      QFile::rename(depot.filePath(nom), QDir(Chemins::DossierPiecesMail()).filePath(nom));
    }
  }
  void AfficherModele(const QString& nom) { modeles << nom; }
  // As the real one: "" leaves the contact box as it is.
  void Adresser(const QString& numSoc, const QString& numContact, const QString& destinataire) {
    // A real number replaces the contact box; the other two boxes are overwritten even by an empty
    // text.
    if (!numContact.isEmpty()) findChild<QLineEdit*>(QStringLiteral("NumContact"))->setText(numContact);
    findChild<QLineEdit*>(QStringLiteral("NumSoc"))->setText(numSoc);
    findChild<QLineEdit*>(QStringLiteral("Destinataire"))->setText(destinataire);
  }
};

// Records the programs started and the documents opened, starting nothing.
class LanceurEnregistreur : public Lanceur {
 public:
  // Returns true so that the caller carries on as after a successful start. Program and arguments
  // are joined with spaces into one string, which lets a test check just the end of the line, such
  // as the document's path.
  bool Demarrer(const Commande& commande) override {
    ouvertures << commande.programme + u' ' + commande.arguments.join(u' ');
    return true;
  }
  // Written with the same shape as a started command, so both ways of opening a document land in
  // one list and a test need not know which one was taken.
  bool OuvrirAvecBureau(const QString& document) override {
    ouvertures << QStringLiteral("xdg-open ") + document;
    return true;
  }
  QStringList ouvertures;
};

// The final "-" sends the text to standard output instead of a file, and -layout keeps the columns
// of a line together. If the tool cannot start or finds no text the result is an empty string, so
// a test looking for a phrase fails on that phrase.
QString TexteDuPdf(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the count from the line of pdfinfo that starts with "Pages:". The prefix is six characters
// long, so mid(6) leaves padding and digits, and trimming gives for example 2. Without such a line
// the result is -1, which cannot be mistaken for a page count.
int PagesDuPdf(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  p.waitForFinished(30000);
  for (const QString& ligne : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
    if (ligne.startsWith(QStringLiteral("Pages:"))) return ligne.mid(6).trimmed().toInt();
  return -1;
}

// An HTML invoice template of two pages: the firm, the company block, the
// nine lines and the totals, then the terms on the second page.
QString ModeleFactureHtml() {
  QString lignes;
  // One arg call replaces each %1 in the row, so i = 3 yields #Article3#, #Quantite3#, #Montant3#
  // and #PUHT3#. Rows whose article is empty in the document stay in the template too.
  for (int i = 1; i <= 9; ++i)
    lignes += QStringLiteral("<tr><td>#Article%1#</td><td>#Quantite%1#</td><td>#Montant%1#</td><td>#PUHT%1#</td></tr>").arg(i);
  QString conditions;
  // These 45 paragraphs are what carries the document onto its second page. The print and PDF
  // tests expect exactly 2 pages, so changing their number or length can break those tests.
  for (int i = 0; i < 45; ++i) conditions += QStringLiteral("<p>Conditions générales, article %1.</p>").arg(i + 1);
  // Both texts are passed to a single arg call, which fills %1 and %2 in one pass; text inserted
  // for the first is not searched for the second marker.
  return QStringLiteral("<html><body><h2>Quorvel SARL</h2><p>#RaisonSociale#</p><p>Facture #Numero#</p>"
                        "<table>%1</table><p>Total TTC : #TotalTTC#</p>%2</body></html>")
      .arg(lignes, conditions);
}

// Common ground of the tests: a new database with two companies and two contacts, a frozen clock,
// scripted answers for message and input boxes, a launcher that starts nothing, and fake windows
// registered under the real names. Derived fixtures add the finance screen and the period
// questions.
class SortiesEcransTest : public EnvironnementTest {
 protected:
  // A failed ASSERT here ends SetUp and gtest then skips the test body, so the tests can use base
  // and carte without checking them.
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    // No print server unless the test starts its own.
    qputenv("CUPS_SERVER", (Racine() + QStringLiteral("/aucun-serveur.sock")).toLocal8Bit());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    // With these two values filled in, printing does not stop on the question about the firm's own
    // details. QuestionDesInformationsDeLaSociete empties them again to provoke it.
    Principale::Public.DefinirTexte(QStringLiteral("Detail"), QStringLiteral("Quorvel SARL"));
    Principale::Public.DefinirTexte(QStringLiteral("Adresse1"), QStringLiteral("2 quai de l'Odet"));
    Principale::Droits.clear();
    Horloge::Fixer(kMaintenant);
    saisies = RepondeurSaisieScripte::Installer();
    // Kept as a member as well as handed to DefinirLanceur, so a test can read the recorded
    // openings from the same object the program writes to.
    lanceur = std::make_shared<LanceurEnregistreur>();
    DefinirLanceur(lanceur);
    base = OuvrirBase();
    ASSERT_TRUE(base);
    // Company 12 has a full address and an e-mail. Company 13 has neither street nor e-mail, and
    // its name contains a phone number after "Tél", which the period test needs in order to see
    // that the name is printed whole.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville, Email) VALUES "
        "(12, 'Kerbrat & Fils', '3 rue de l''Église', '29000', 'Quimper', 'contact@kerbrat.fr'), "
        "(13, 'DUPONT SA Tél 01 02 03 04 05', NULL, '69001', 'Lyon', NULL)")));
    // The two contacts of company 12 give the editor's PDF menu its two entries. The apostrophe in
    // O'Neil also puts the search by name in LiensDuPanneau to the test.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Contacts (Num, NumSoc, Nom, Prenom, Email) VALUES (70, 12, 'Le Goff', 'Anaïs', 'anais@kerbrat.fr'), "
        "(71, 12, 'O''Neil', 'Jean', 'jean@kerbrat.fr')")));
    EnregistrerFenetresVentes();
    EnregistrerFenetresModeles();
    EnregistrerFenetresParametres();
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new FausseCarte; });
    Fenetres::Enregistrer(QStringLiteral("FormEnvoiMail"), [] { return new FauxComposeur; });
    Fenetres::Enregistrer(QStringLiteral("FormContact"), [] { return new FormContact; });
    // The card is loaded at once because it serves as the context object of the connection below:
    // the connection ends when the card is destroyed. The cast relies on the registration of
    // FormProspect made just above.
    carte = static_cast<FausseCarte*>(Fenetres::Charger(QStringLiteral("FormProspect")));
    // The company's finance views learn of a saved document from the writer.
    QObject::connect(&Notificateur::Instance(), &Notificateur::FinanceModifiee, carte,
                     [this](int numSoc) { financesModifiees << numSoc; });
  }
  // The recording launcher is withdrawn before the common teardown, so it does not remain
  // installed for the next test.
  void TearDown() override {
    DefinirLanceur(nullptr);
    EnvironnementTest::TearDown();
  }

  // A failed ASSERT in a void helper returns from the helper alone; the test goes on and will then
  // fail further down for want of the template.
  void Modele(const QString& nom, const QString& contenu, int type) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, Contenu, TypeModele) VALUES (?, ?, ?)"),
                               {nom, contenu, type}));
  }
  // Inserts a document straight into the table, without the editor. The amounts agree with each
  // other: 2 x 150.5 = 301 before tax, 20 % of it is 60.2, and the total is 361.2. num is the key
  // and numero the printed number; 0 stands for a document not yet numbered.
  qint64 Facture(qint64 num, qint64 numSoc, int numero, const QString& date, const QString& type = QStringLiteral("Facture"),
                 const QString& article = QStringLiteral("Conseil")) {
    // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in functions that
    // return void.
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Finance (Num, NumSoc, TypeDocument, Numero, DateCreation, Article1, Quantite1, Montant1, "
                       "TVA1, TotalHT, TotalTVA, TotalTTC, Devise, Utilisateur, Reference) "
                       "VALUES (?, ?, ?, ?, ?, ?, 2, 150.5, 20, 301, 60.2, 361.2, 'EUR', 'jdupont', 'CMD-7')"),
        {num, numSoc, type, numero, date, article}));
    return num;
  }
  // Writing the key into the Num box is what makes the editor load the document. Without a number
  // the box is left alone, which gives a blank document when the editor has just been opened. A
  // test that needs a freshly loaded editor must unload the window first.
  FormDetailFinance* Editeur(qint64 num = 0) {
    auto* e = static_cast<FormDetailFinance*>(Fenetres::AuPremierPlan(NomsVentes::FormDetailFinance::Nom));
    if (num > 0) e->Boite(QStringLiteral("Num"))->setText(QString::number(num));
    return e;
  }
  // Gives null as long as nothing has opened the composer; several tests use this to show that a
  // refused or failed output stops before the e-mail.
  FauxComposeur* Composeur() { return static_cast<FauxComposeur*>(Fenetres::Instance(QStringLiteral("FormEnvoiMail"))); }
  // Ordered by key, so the last element is the latest line of the journal. Tests whose action also
  // saves the document look at that last line instead of the whole list.
  QStringList Evenements() {
    QStringList d;
    Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("SELECT Detail FROM Evenements ORDER BY Num"));
    for (; !e.EstFin(); e.Suivant()) d << e.Texte(QStringLiteral("Detail"));
    return d;
  }
  // Holds the texts shown since the current responder was installed, not since the last action; a
  // test with several steps has to count from a starting index or install a new responder.
  QStringList Messages() {
    QStringList m;
    for (const auto& q : reponses->Questions()) m << q.texte;
    return m;
  }
  // Called only by tests that expect a reachable printer, and before they print. In the others
  // CUPS_SERVER points to a socket that does not exist, which leads to the "no printer" message.
  void DemarrerServeur() {
    ASSERT_TRUE(serveur.Demarrer()) << serveur.Erreur().toStdString();
  }

  std::shared_ptr<Base> base;
  std::shared_ptr<RepondeurSaisieScripte> saisies;
  std::shared_ptr<LanceurEnregistreur> lanceur;
  FausseCarte* carte = nullptr;
  // Company numbers announced by the FinanceModifiee signal, in order. One entry equal to 12 shows
  // that the document was saved once for that company.
  QList<int> financesModifiees;
  PairCups serveur;
};

// Follows one print from end to end: the page count of the editor's merged text must equal that of
// the PDF made by the print queue, the job is named after the type and key, and the journal line
// gives the key 430 followed by the invoice number 57.
TEST_F(SortiesEcransTest, ImpressionDirecteSurLaFilePdf) {
  DemarrerServeur();
  Modele(QStringLiteral("Facture"), ModeleFactureHtml(), 1);
  Facture(430, 12, 57, QStringLiteral("2026-03-03 00:00:00"));
  FormDetailFinance* e = Editeur(430);
  e->Imprimer_Click();
  const QStringList travaux = serveur.AttendreTravaux(1);
  ASSERT_EQ(travaux.size(), 1);
  const int pages = SortiesTx::Pages(e->MyTX());
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(PagesDuPdf(travaux.first()), pages);
  EXPECT_TRUE(QFileInfo(travaux.first()).fileName().startsWith(QStringLiteral("Facture_430"))) << travaux.first().toStdString();
  EXPECT_EQ(Evenements(), QStringList{QStringLiteral("Impression élément financier No 430 57")});
  // No dialog and no message.
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
}

// No template suits the document and the user declines to make one: no page
// reaches the printer and no print is written in the journal; the preview
// and the PDF by e-mail stop the same way.
TEST_F(SortiesEcransTest, SansModeleAnnuleRienNEstImprimeNiJournalise) {
  // The server runs although no job is expected: an empty list then shows that nothing was sent,
  // and not merely that there was nowhere to send it.
  DemarrerServeur();
  Facture(430, 12, 57, QStringLiteral("2026-03-03 00:00:00"));
  FormDetailFinance* e = Editeur(430);
  // Answers the template question by declining; the last check confirms that the window for
  // creating templates was not opened.
  reponses->Prevoir(2);
  e->Imprimer_Click();
  EXPECT_EQ(Messages(), QStringList{SortiesFinance::AucunModeleAdapte});
  EXPECT_TRUE(serveur.AttendreTravaux(1, 3000).isEmpty());
  EXPECT_TRUE(Evenements().isEmpty());
  EXPECT_FALSE(Fenetres::EstChargee(NomsModeles::FormNewModeles::Nom));
}

// Printing a document that has no key yet saves it first: the Num box is filled afterwards and the
// company is notified once. The document is a quote while the one template present is named
// Facture, and a job is still expected.
TEST_F(SortiesEcransTest, ImpressionDUnDocumentJamaisEnregistre) {
  DemarrerServeur();
  Modele(QStringLiteral("Facture"), QStringLiteral("<p>Devis pour #RaisonSociale#</p>"), 1);
  FormDetailFinance* e = Editeur();
  e->Boite(QStringLiteral("TypeDocument"))->setText(QStringLiteral("Devis"));
  e->Boite(QStringLiteral("Soc"))->setText(QStringLiteral("Kerbrat & Fils"));
  e->Boite(QStringLiteral("NumSoc"))->setText(QStringLiteral("12"));
  e->Boite(QStringLiteral("Article1"))->setText(QStringLiteral("Audit"));
  e->Boite(QStringLiteral("Quantite1"))->setText(QStringLiteral("1"));
  e->Boite(QStringLiteral("Montant1"))->setText(QStringLiteral("100"));
  // The boxes were filled by code and not typed in, so the totals are brought up to date by an
  // explicit call before the print.
  e->CalculerTotaux();
  e->Imprimer_Click();
  const QString num = e->Boite(QStringLiteral("Num"))->text();
  ASSERT_FALSE(num.isEmpty());
  EXPECT_EQ(serveur.AttendreTravaux(1).size(), 1);
  EXPECT_EQ(financesModifiees, QList<int>{12});
  const QStringList ev = Evenements();
  ASSERT_FALSE(ev.isEmpty());
  // The line ends with a space: the key is there, but the place of the document number stays empty
  // because this quote has none.
  EXPECT_EQ(ev.last(), QStringLiteral("Impression élément financier No ") + num + u' ');
}

// Goes through the question about missing firm details with both answers. No print server is
// started, so the "no printer" message serves as the sign that printing was really attempted.
TEST_F(SortiesEcransTest, QuestionDesInformationsDeLaSociete) {
  Modele(QStringLiteral("Facture"), QStringLiteral("<p>#Numero#</p>"), 1);
  Facture(430, 12, 57, QStringLiteral("2026-03-03 00:00:00"));
  Principale::Public.DefinirTexte(QStringLiteral("Detail"), QString());
  Principale::Public.DefinirTexte(QStringLiteral("Adresse1"), QString());
  struct Cas {
    const char* raisonSociale;
    int reponse;
    QStringList focus;
  };
  // In the first row all the details are missing, so the settings window gives focus to three
  // boxes. In the second the name is known and RaisonSociale drops out of the list. In the third
  // the user declines, and no settings window may appear.
  const Cas cas[] = {{"", 1, {"Adresse1", "RaisonSociale", "Siret"}},
                     {"Quorvel SARL", 1, {"Adresse1", "Siret"}},
                     {"", 2, {}}};
  for (const Cas& c : cas) {
    // Without this the window opened by the previous row would still be there: its focus list
    // would mix with the new one, and the third row would find a window where it expects none.
    Fenetres::Decharger(NomsParametres::FormParametres::Nom);
    Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QString::fromUtf8(c.raisonSociale));
    reponses->Prevoir(c.reponse);
    // The messages pile up over the rows, so the question of this row is the one at the index
    // noted here. The ASSERT_GT that follows guards that access.
    const int avant = int(reponses->Questions().size());
    Editeur(430)->Imprimer_Click();
    ASSERT_GT(reponses->Questions().size(), avant);
    EXPECT_EQ(reponses->Questions().at(avant).texte,
              QStringLiteral("Afin que votre document soit complet, certaines informations concernant votre société doivent "
                             "être renseignées.\r\nSouhaitez-vous les saisir maintenant ?"));
    auto* parametres = static_cast<FormParametres*>(Fenetres::Instance(NomsParametres::FormParametres::Nom));
    if (c.reponse == 1) {
      ASSERT_TRUE(parametres);
      EXPECT_EQ(parametres->Page(), 0);
      EXPECT_EQ(parametres->FocusDonnes(), c.focus) << c.raisonSociale;
      // Exactly one more message: accepting opens the settings and gives up the print, so the
      // missing printer is not reached.
      EXPECT_EQ(reponses->Questions().size(), avant + 1);
    } else {
      EXPECT_FALSE(parametres);
      // Cancel prints: here the workstation has no printer, and says so.
      EXPECT_EQ(reponses->Questions().last().texte, SortiesFinance::AucuneImprimante);
    }
  }
  EXPECT_TRUE(Evenements().isEmpty());
}

// The template is named "facture" in lower case while the document type is "Facture", so the match
// must ignore case. The merged text holds the new article, but the table keeps "Conseil", unlike
// the first print of a document that has no key yet.
TEST_F(SortiesEcransTest, ImpressionDirecteSansEnregistrerLesChangements) {
  // An HTML template merges the editor's fields; the print saves nothing.
  Modele(QStringLiteral("facture"), QStringLiteral("<p>Article : #Article1#</p>"), 1);
  Facture(430, 12, 57, QStringLiteral("2026-03-03 00:00:00"));
  FormDetailFinance* e = Editeur(430);
  e->Boite(QStringLiteral("Article1"))->setText(QStringLiteral("Formation"));
  e->Imprimer_Click();
  EXPECT_TRUE(e->MyTX().Text().contains(QStringLiteral("Formation"))) << e->MyTX().Text().toStdString();
  EXPECT_EQ(Messages(), QStringList{SortiesFinance::AucuneImprimante});
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Article1 FROM Finance WHERE Num = 430")).valeur.toString(),
            QStringLiteral("Conseil"));
  EXPECT_TRUE(Evenements().isEmpty());
}

// Unlike the direct print, the preview saves the pending change first: "Formation" must be found
// both in the shown text and in the table, the editor no longer counts as modified, and the
// company is notified once.
TEST_F(SortiesEcransTest, ApercuEnregistrePuisMontreLeDocument) {
  Modele(QStringLiteral("Devis"), QStringLiteral("<p>Devis #Numero# : #Article1#</p>"), 2);
  Facture(431, 12, 0, QStringLiteral("2026-03-03 00:00:00"), QStringLiteral("Devis"));
  FormDetailFinance* e = Editeur(431);
  e->Boite(QStringLiteral("Article1"))->setText(QStringLiteral("Formation"));
  e->MenuImprimerElement_Click();
  EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("frmPrintPreview")));
  EXPECT_EQ(Fenetres::LirePropriete(QStringLiteral("frmPrintPreview"), "NumSoc").toLongLong(), 12)
      << "a print from the preview is journaled for the document's company";
  EXPECT_TRUE(e->MyTX().Text().contains(QStringLiteral("Formation")));
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Article1 FROM Finance WHERE Num = 431")).valeur.toString(),
            QStringLiteral("Formation"));
  EXPECT_FALSE(e->Modifie());
  EXPECT_EQ(financesModifiees, QList<int>{12});
}

// Declining to create a template does not keep the preview window from opening; it comes up with
// an empty text. Only the first message is compared.
TEST_F(SortiesEcransTest, SansModeleLaQuestionPuisLApercuVide) {
  Facture(431, 12, 0, QStringLiteral("2026-03-03 00:00:00"), QStringLiteral("Devis"));
  reponses->Prevoir(2);
  FormDetailFinance* e = Editeur(431);
  e->MenuImprimerElement_Click();
  ASSERT_FALSE(Messages().isEmpty());
  EXPECT_EQ(Messages().first(), SortiesFinance::AucunModeleAdapte);
  EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("frmPrintPreview")));
  EXPECT_TRUE(e->MyTX().Text().isEmpty());
}

TEST_F(SortiesEcransTest, PdfParMailAuSecondContact) {
  Modele(QStringLiteral("Facture"), ModeleFactureHtml(), 1);
  Facture(430, 12, 57, QStringLiteral("2026-03-03 00:00:00"));
  const QDir depot(Chemins::DossierPiecesAEnvoyer());
  QDir().mkpath(depot.path());
  // A file left over from an earlier sending. The composer must receive the new PDF alone, so the
  // staging folder has to be cleared before the PDF is put there.
  QFile ancien(depot.filePath(QStringLiteral("ancien.pdf")));
  ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
  ancien.close();
  FormDetailFinance* e = Editeur(430);
  ASSERT_EQ(e->MenuEnvoyerPDF()->actions().size(), 2);
  // The second entry is used so that a mix-up with the first contact would show: the card must
  // hold the number found at the same index in NumerosContacts.
  e->MenuEnvoyerPDF()->actions().at(1)->trigger();
  EXPECT_EQ(BoitesEcrans::Lire(carte, QStringLiteral("NumContact")), QString::number(e->NumerosContacts().at(1)));
  FauxComposeur* c = Composeur();
  ASSERT_TRUE(c);
  // The name is made of the date 20260303, the type, the number as FC-57 and the start of the
  // firm's name, Quorvel.
  EXPECT_EQ(c->pieces, QStringList{QStringLiteral("20260303_Facture_FC-57_Quorvel.pdf")});
  EXPECT_EQ(BoitesEcrans::Lire(c, QStringLiteral("Destinataire")), e->MenuEnvoyerPDF()->actions().at(1)->text());
  EXPECT_EQ(BoitesEcrans::Lire(c, QStringLiteral("NumSoc")), QStringLiteral("12"));
  EXPECT_TRUE(depot.entryList(QDir::Files).isEmpty());
  const QString pdf = QDir(Chemins::DossierPiecesMail()).filePath(c->pieces.first());
  EXPECT_EQ(PagesDuPdf(pdf), 2);
  const QString texte = TexteDuPdf(pdf);
  EXPECT_TRUE(texte.contains(QStringLiteral("Facture 57"))) << texte.left(400).toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Kerbrat & Fils")));
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
}

TEST_F(SortiesEcransTest, PdfEnEchecNiComposeurNiSilence) {
  Modele(QStringLiteral("Facture"), QStringLiteral("<p>#Numero#</p>"), 1);
  Facture(430, 12, 57, QStringLiteral("2026-03-03 00:00:00"));
  FormDetailFinance* e = Editeur(430);
  // Takes away the component that makes the PDF, once the editor is open. The failure must then be
  // told to the user and written to the error journal, and the composer must stay closed.
  SortiesTx::Definir({});
  e->MenuEnvoyerPDF()->actions().at(0)->trigger();
  EXPECT_EQ(Messages(), QStringList{SortiesFinance::EchecPdf});
  EXPECT_FALSE(Composeur());
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("FormDetailFinance.MenuEnvoiItemPDF")));
}

// The conversion hands over to the generator window through its properties. This document has
// number 0, so its file name carries Ref-12-432, company then key, in place of a number such as
// FC-57; the space in the type is dropped.
TEST_F(SortiesEcransTest, ConversionPdfParLeGenerateur) {
  Modele(QStringLiteral("Proposition commerciale"), QStringLiteral("<p>Proposition #Article1#</p>"), 1);
  Facture(432, 12, 0, QStringLiteral("2026-03-03 00:00:00"), QStringLiteral("Proposition commerciale"));
  Editeur(432)->MenuConvertirPDF_Click();
  QWidget* generateur = Fenetres::Instance(QStringLiteral("FormGenerDoc"));
  ASSERT_TRUE(generateur);
  EXPECT_TRUE(generateur->isVisible());
  EXPECT_EQ(Fenetres::LirePropriete(generateur, "NumFinance").toInt(), 432);
  EXPECT_EQ(Fenetres::LirePropriete(generateur, "NomModeleChoisi").toString(), QStringLiteral("Proposition commerciale"));
  EXPECT_EQ(Fenetres::LirePropriete(generateur, "SuffixeNomFichier").toString(),
            QStringLiteral("20260303_Propositioncommerciale_Ref-12-432_Quorvel"));
}

// Opened and sent or converted before the editor's first tick: the
// outputs carry the computed line amounts, the VAT and the totals in the
// display pattern.
TEST_F(SortiesEcransTest, SortiesDesLOuvertureAvecLesMontantsCalcules) {
  Modele(QStringLiteral("Facture"), QStringLiteral("<p>Ligne HT #PUHT1# TTC #TTC1#</p><p>TVA #TVA#</p>"), 1);
  // Inserted directly because the helper's fixed amounts stay below a thousand. Here 2 x 1607.18 =
  // 3214.36, the VAT of 20 % is 642.872, rounded to 642.87, and the total is 3857.23, which shows
  // the grouping of thousands.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Finance (Num, NumSoc, TypeDocument, Numero, DateCreation, Article1, Quantite1, Montant1, TVA1, TotalHT, "
      "TotalTVA, TotalTTC, Devise) VALUES (440, 12, 'Facture', 58, '2026-03-03 00:00:00', 'Audit', 2, 1607.18, 20, "
      "3214.36, 642.87, 3857.23, 'EUR')")));
  FormDetailFinance* e = Editeur(440);
  ASSERT_EQ(e->MenuEnvoyerPDF()->actions().size(), 2);
  e->MenuEnvoyerPDF()->actions().at(0)->trigger();
  FauxComposeur* c = Composeur();
  ASSERT_TRUE(c);
  ASSERT_EQ(c->pieces.size(), 1);
  QString texte = TexteDuPdf(QDir(Chemins::DossierPiecesMail()).filePath(c->pieces.first()));
  // The plain, no-break and narrow no-break spaces are removed, since both the grouping of
  // thousands and the layout of the extracted text can bring them in. "3 214,36 EUR" is then
  // compared as "3214,36EUR".
  for (QChar blanc : {QChar(u' '), QChar(0x00A0), QChar(0x202F)}) texte.remove(blanc);
  EXPECT_TRUE(texte.contains(QStringLiteral("LigneHT3214,36EURTTC3857,23EUR"))) << qPrintable(texte);
  EXPECT_TRUE(texte.contains(QStringLiteral("TVA642,87EUR"))) << qPrintable(texte);

  // The credit note made at once: its journal line reads the total as shown.
  Fenetres::Decharger(NomsVentes::FormDetailFinance::Nom);
  // The window was unloaded just before, so the credit note is made from a newly loaded editor and
  // not from one whose amounts the PDF has already brought up to date.
  Editeur(440)->MenuCreerAvoir_Click();
  ASSERT_FALSE(Evenements().isEmpty());
  EXPECT_EQ(Evenements().last(), QStringLiteral("Saisie élément financier :\r\nAvoir 3 857,23 EUR TTC"));
}

class EcranFinanceTest : public SortiesEcransTest {
 protected:
  // The screen with the document clicked in its list.
  FormFinance* Ecran(qint64 num) {
    auto* f = static_cast<FormFinance*>(Fenetres::AuPremierPlan(NomsVentes::FormFinance::Nom));
    // The list must be filled before the search. Each node keeps its key in the user data of its
    // first column, "s" and the document number, so 430 is looked up as "s430" at every depth of
    // the tree. If no node matches, the screen comes back with nothing clicked and no failure.
    f->ChargerListe();
    for (QTreeWidgetItem* n : f->findChild<QTreeWidget*>(QStringLiteral("ListeFin"))->findItems(
             QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
      if (n->data(0, Qt::UserRole).toString() == QStringLiteral("s%1").arg(num)) f->ListeFin_NodeClick(n);
    return f;
  }
};

// Sends the selected invoice from the finance screen. The node is searched by hand here so that
// its absence fails the test at once.
TEST_F(EcranFinanceTest, PdfParMailDepuisLaListe) {
  Modele(QStringLiteral("Facture"), ModeleFactureHtml(), 1);
  Modele(QStringLiteral("Relance"), QStringLiteral("Votre facture #Article1#"), 0);
  Facture(430, 12, 57, QStringLiteral("2026-03-03 00:00:00"));
  FormFinance* f = static_cast<FormFinance*>(Fenetres::AuPremierPlan(NomsVentes::FormFinance::Nom));
  f->ChargerListe();
  QTreeWidgetItem* noeud = nullptr;
  for (QTreeWidgetItem* n : f->findChild<QTreeWidget*>(QStringLiteral("ListeFin"))->findItems(
           QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
    if (n->data(0, Qt::UserRole).toString() == u"s430") noeud = n;
  ASSERT_TRUE(noeud);
  f->ListeFin_NodeClick(noeud);
  f->tbsendpdf_Click();
  // Only Relance, stored with type 0, is offered for the message; the Facture template, stored
  // with type 1, serves for the PDF itself and stays out of this menu.
  ASSERT_EQ(f->MenuModelesMailsPDF()->actions().size(), 1);
  EXPECT_EQ(f->MenuModelesMailsPDF()->actions().first()->text(), QStringLiteral("Relance"));
  f->ModeleMailItemPdf_Click(0);
  FauxComposeur* c = Composeur();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->pieces, QStringList{QStringLiteral("20260303_Facture_FC-57_Quorvel.pdf")});
  // From the list the mail goes to the company's own address in angle brackets, not to one of its
  // contacts.
  EXPECT_EQ(BoitesEcrans::Lire(c, QStringLiteral("Destinataire")), QStringLiteral("<contact@kerbrat.fr>"));
  EXPECT_TRUE(QDir(Chemins::DossierPiecesAEnvoyer()).entryList(QDir::Files).isEmpty());
}

// An invoice with number 0 is refused with a message before a file is staged or the composer is
// opened.
TEST_F(EcranFinanceTest, FactureSansNumeroNiFichierNiComposeur) {
  Modele(QStringLiteral("Facture"), QStringLiteral("<p>x</p>"), 1);
  Facture(430, 12, 0, QStringLiteral("2026-03-03 00:00:00"));
  FormFinance* f = Ecran(430);
  f->ModeleMailItemPdf_Click(0);
  EXPECT_EQ(Messages(), QStringList{SortiesFinance::NumeroFactureInvalide});
  EXPECT_FALSE(Composeur());
  EXPECT_TRUE(QDir(Chemins::DossierPiecesAEnvoyer()).entryList(QDir::Files).isEmpty());
}

TEST_F(EcranFinanceTest, MenusDesModelesEtPlaceholders) {
  Modele(QStringLiteral("Facture"), QStringLiteral("<p>x</p>"), 1);
  Facture(430, 12, 57, QStringLiteral("2026-03-03 00:00:00"));
  FormFinance* f = Ecran(430);
  f->ToolCV_Click(1);
  ASSERT_EQ(f->MenuModelesMails()->actions().size(), 1);
  // With no mail template the menu still has one entry, a placeholder. Choosing it opens the
  // composer, which receives the placeholder's text as the template name.
  EXPECT_EQ(f->MenuModelesMails()->actions().first()->text(), SortiesFinance::SansModeleMail);
  f->ModeleMailItem_Click(0);
  ASSERT_TRUE(Composeur());
  EXPECT_EQ(Composeur()->modeles, QStringList{SortiesFinance::SansModeleMail});
  EXPECT_EQ(BoitesEcrans::Lire(Composeur(), QStringLiteral("Destinataire")), QStringLiteral("<contact@kerbrat.fr>"));
  Modele(QStringLiteral("Lettre financière"), QStringLiteral("Total #TotalHT#"), 1);
  Modele(QStringLiteral("Mail financier"), QStringLiteral("#Article1#"), 0);
  f->ToolCV_Click(6);
  // The letter menu takes the template of type 1 that has field markers; "Mail financier", of type
  // 0, is not in first place.
  EXPECT_EQ(f->MenuModeles()->actions().first()->text(), QStringLiteral("Lettre financière"));
  // Filled once a kind has a template: later templates show at the next load.
  Modele(QStringLiteral("Autre lettre"), QStringLiteral("#TotalTTC#"), 1);
  f->ToolCV_Click(6);
  EXPECT_EQ(f->MenuModeles()->actions().size(), 1);
  f->ZoomFitPageH_Click();
  EXPECT_EQ(f->Zoom(), 1);
  f->ZoomFitPageW_Click();
  EXPECT_EQ(f->Zoom(), 2);
}

// Checks the Word copy from its file name to its contents. The clock is set to 5 March 2024 and
// the invoice dates from 20 January, so Facture_20240305 shows that the name takes the day of the
// copy and not the invoice date.
TEST_F(EcranFinanceTest, CopieWordRemplaceeSurQuestionEtLueParLibreOffice) {
  Horloge::Fixer(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  Modele(QStringLiteral("Facture"), QStringLiteral("<p>Facture #Numero#</p><p>Total TTC : #TotalTTC#</p>"), 1);
  Facture(430, 12, 57, QStringLiteral("2024-01-20 00:00:00"));
  FormFinance* f = Ecran(430);
  ASSERT_TRUE(f->OuvrirDansWord()) << JournalErreurs().toStdString();
  // The copy goes into the company's own folder, S followed by its number.
  const QString docx = Principale::Chemin + QStringLiteral("/PJ/S12/Facture_20240305.docx");
  ASSERT_TRUE(QFileInfo::exists(docx));
  EXPECT_EQ(lanceur->ouvertures.size(), 1);
  EXPECT_TRUE(lanceur->ouvertures.first().endsWith(docx)) << lanceur->ouvertures.first().toStdString();
  // The second save asks; "Non" keeps the file and opens nothing.
  reponses->Prevoir(7);
  EXPECT_FALSE(f->OuvrirDansWord());
  EXPECT_EQ(Messages(), QStringList{SortiesFinance::QuestionRemplacement});
  EXPECT_EQ(lanceur->ouvertures.size(), 1);
  // LibreOffice reads the copy back.
  const QString sortie = Dossier(QStringLiteral("conversion"));
  // A profile folder of its own keeps this run apart from a LibreOffice already open for the same
  // user, which could otherwise take over the request. The PDF gets the base name of the document,
  // which is how the next step finds it.
  QProcess soffice;
  soffice.start(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://") + Dossier(QStringLiteral("profil")),
                                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                            QStringLiteral("--outdir"), sortie, docx});
  ASSERT_TRUE(soffice.waitForFinished(120000));
  const QString texte = TexteDuPdf(sortie + QStringLiteral("/Facture_20240305.pdf"));
  EXPECT_TRUE(texte.contains(QStringLiteral("Facture 57"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("361,20"))) << texte.toStdString();
  // Without a company nothing is written.
  f->findChild<QLineEdit*>(QStringLiteral("NumSoc"))->setText(QStringLiteral("0"));
  // The message count stays at 1: without a company the copy stops before it asks about replacing
  // the file.
  EXPECT_FALSE(f->OuvrirDansWord());
  EXPECT_EQ(Messages().size(), 1);
}

TEST_F(EcranFinanceTest, LiensDuPanneau) {
  Modele(QStringLiteral("Facture"), QStringLiteral("<p>x</p>"), 1);
  Facture(430, 12, 57, QStringLiteral("2026-03-03 00:00:00"));
  FormFinance* f = static_cast<FormFinance*>(Fenetres::AuPremierPlan(NomsVentes::FormFinance::Nom));
  f->ChargerListe();
  for (QTreeWidgetItem* n : f->findChild<QTreeWidget*>(QStringLiteral("ListeFin"))->findItems(
           QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
    if (n->data(0, Qt::UserRole).toString() == u"s430") f->ListeFin_NodeClick(n);
  // The label is set by hand, since the inserted invoice names no contact. The click has to find
  // contact 71 from the displayed name, apostrophe included, within company 12.
  f->findChild<QLabel*>(QStringLiteral("NomContact"))->setText(QStringLiteral("Jean O'Neil"));
  f->NomContact_Click();
  QWidget* fiche = Fenetres::Instance(QStringLiteral("FormContact"));
  ASSERT_TRUE(fiche);
  EXPECT_EQ(BoitesEcrans::Lire(fiche, QStringLiteral("Num")), QStringLiteral("71"));
  EXPECT_EQ(BoitesEcrans::Lire(fiche, QStringLiteral("NumSoc")), QStringLiteral("12"));
  // The card shows the contact itself, not only its numbers.
  EXPECT_EQ(BoitesEcrans::Lire(fiche, QStringLiteral("Nom")), QStringLiteral("O'Neil"));
  EXPECT_EQ(BoitesEcrans::Lire(fiche, QStringLiteral("Prenom")), QStringLiteral("Jean"));
  // Shows the company on the card and changes the current screen. The new document opened next
  // must start with the name, number and address of the same company.
  f->RaisonSociale_Click();
  EXPECT_EQ(carte->affiches.last(), 12);
  EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("1"));
  f->NouveauProspect_Click();
  auto* e = static_cast<FormDetailFinance*>(Fenetres::Instance(NomsVentes::FormDetailFinance::Nom));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Boite(QStringLiteral("Soc"))->text(), QStringLiteral("Kerbrat & Fils"));
  EXPECT_EQ(e->Boite(QStringLiteral("NumSoc"))->text(), QStringLiteral("12"));
  EXPECT_TRUE(e->Boite(QStringLiteral("DetailSoc"))->text().startsWith(QStringLiteral("3 rue de l'Église\r\n29000 Quimper")));
}

class PeriodeTest : public SortiesEcransTest {
 protected:
  // Queues the two answers in the order in which the screen asks: start date first, then end date.
  void Periode(const QString& debut, const QString& fin) {
    saisies->Prevoir(debut);
    saisies->Prevoir(fin);
  }
};

// Invoices 501 and 503 lie on the first and last day with a time of day, so both ends of the
// period must be included whole: 31 March at 17:00 still counts. 504 and 505 are other types of
// document and 506 falls on the day after; none of these may be printed.
TEST_F(PeriodeTest, TroisFacturesTroisTravauxDansLOrdre) {
  DemarrerServeur();
  Modele(QStringLiteral("Facture"), QStringLiteral("<p>FACTURE-#Numero# pour #Soc#</p><p>Total #TotalTTC#</p>"), 1);
  Facture(501, 12, 61, QStringLiteral("2026-03-01 08:00:00"));
  Facture(502, 13, 62, QStringLiteral("2026-03-15 00:00:00"));
  Facture(503, 13, 63, QStringLiteral("2026-03-31 17:00:00"));
  Facture(504, 12, 0, QStringLiteral("2026-03-10 00:00:00"), QStringLiteral("Facture pro format"));
  Facture(505, 12, 0, QStringLiteral("2026-03-11 00:00:00"), QStringLiteral("Avoir"));
  Facture(506, 12, 64, QStringLiteral("2026-04-01 00:00:00"));
  FormDetailFinance* e = Editeur(501);
  Periode(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
  e->MenuImprimerToutesFactures_Click();
  EXPECT_EQ(saisies->Questions().at(0).invite, QStringLiteral("Date de début"));
  EXPECT_EQ(saisies->Questions().at(0).defaut, QStringLiteral("03/03/2026"));
  EXPECT_EQ(saisies->Questions().at(1).invite, QStringLiteral("date de fin"));
  const QStringList travaux = serveur.AttendreTravaux(3);
  ASSERT_EQ(travaux.size(), 3);
  // For i = 0, 1, 2 the expected names start with Facture_61, Facture_62 and Facture_63, which
  // checks the order as well as the number of jobs.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(QFileInfo(travaux.at(i)).fileName().startsWith(QStringLiteral("Facture_6%1").arg(i + 1))) << travaux.at(i).toStdString();
  // The last page printed: the whole name, "Tél" included, its letters as entities.
  QFile page(Temporaire(QStringLiteral("Brennix.html")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  EXPECT_TRUE(html.contains(QStringLiteral("DUPONT SA T&eacute;l 01 02 03 04 05"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("FACTURE-&nbsp;63")));
  EXPECT_TRUE(html.endsWith(QStringLiteral("\r\n")));
  // The editor is used to load the invoices one after another and stays on the last one printed,
  // not on 501 where it began.
  EXPECT_EQ(e->Boite(QStringLiteral("Num"))->text(), QStringLiteral("503"));
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
}

// One row for each way the period print can end without printing. Two empty answers end it without
// a message; the row without a template and the April row, which has no invoice, have messages of
// their own.
TEST_F(PeriodeTest, RefusEtMessages) {
  Facture(501, 12, 61, QStringLiteral("2026-03-01 08:00:00"));
  struct Cas {
    const char* debut;
    const char* fin;
    bool modele;
    QStringList messages;
  };
  const Cas cas[] = {
      {"abc", "31/03/2026", true, {SortiesFinance::DateIncorrecte}},
      {"01/03/2026", "abc", true, {SortiesFinance::DateIncorrecte}},
      {"", "", true, {}},
      {"01/03/2026", "31/03/2026", false, {SortiesFinance::ProblemeImpression}},
      {"01/04/2026", "30/04/2026", true, {SortiesFinance::PasDeFacture}},
      // No printer at all: said, nothing printed.
      {"01/03/2026", "31/03/2026", true, {SortiesFinance::AucuneImprimante}},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Modeles")));
    if (c.modele) Modele(QStringLiteral("Facture"), QStringLiteral("<p>#Numero#</p>"), 1);
    // New responders for each row: Messages() then holds only what this row caused, and an end
    // date left unread after a bad start date does not become the next row's first answer.
    reponses = RepondeurScripte::Installer();
    saisies = RepondeurSaisieScripte::Installer();
    Periode(QString::fromLatin1(c.debut), QString::fromLatin1(c.fin));
    Editeur(501)->MenuImprimerToutesFactures_Click();
    EXPECT_EQ(Messages(), c.messages) << c.debut << " " << c.fin;
  }
}

// With unsaved typing in the editor, the period print asks before anything else. Declining leaves
// the typed article in place, and the date questions are not reached.
TEST_F(PeriodeTest, EditeurModifieDemandeDAbord) {
  Modele(QStringLiteral("Facture"), QStringLiteral("<p>#Numero#</p>"), 1);
  Facture(501, 12, 61, QStringLiteral("2026-03-01 08:00:00"));
  FormDetailFinance* e = Editeur(501);
  EXPECT_FALSE(e->Modifie());
  QLineEdit* article = e->Boite(QStringLiteral("Article1"));
  article->setText(QStringLiteral("Formation"));
  // setText does not emit textEdited, which Qt keeps for changes made by the user, so the signal
  // is sent by hand to imitate typing.
  Q_EMIT article->textEdited(article->text());
  ASSERT_TRUE(e->Modifie());
  reponses->Prevoir(2);
  e->MenuImprimerToutesFactures_Click();
  EXPECT_EQ(Messages(), QStringList{SortiesFinance::EditeurModifie});
  EXPECT_TRUE(saisies->Questions().isEmpty());
  EXPECT_EQ(article->text(), QStringLiteral("Formation"));
}

}  // namespace

#include "TestSortiesEcransFinance.moc"
