// The document generation screen over a real database: its openers (as the
// company card and the financial screens write it), the rendering of each
// kind of template, and what is done with the document (filing, the word
// processor, mail, preview, printing). The HTML page is played by a host of
// our own; the word-processor surface, the files, the office suite and the
// composer are the real ones.

#include "ChampsEcritsTx.h"
#include "EcranTemoin.h"
#include "EnvironnementTest.h"
#include "FauxHoteEditeurHtml.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Lanceur.h"
#include "core/Principale.h"
#include "mail/FormEnvoiMail.h"
#include "platform/Environnement.h"
#include "platform/traitementtexte/ConvertisseurBureautique.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CibleFusionTx.h"
#include "templates/FormGenerDoc.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/PagesModeles.h"
#include "templates/ImpressionTx.h"
#include "templates/ModelesManager.h"
#include "templates/NomsModeles.h"
#include "templates/frmPrintPreview.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Records what the program asks to start or open and launches nothing. It answers true, so callers
// go on as if the launch had worked.
class LanceurEnregistreur : public Lanceur {
 public:
  bool Demarrer(const Commande& commande) override {
    demarres << commande;
    return true;
  }
  bool OuvrirAvecBureau(const QString& document) override {
    ouverts << document;
    return true;
  }
  QList<Commande> demarres;
  QStringList ouverts;
};

// A print dialog without a window: it notes what it was given, answers from its fields and directs
// the printer to a PDF file that the test can read back.
class DialogueScripte : public DialogueImprimante {
 public:
  explicit DialogueScripte(const QString& pdf) : m_imprimante(QPrinter::HighResolution) {
    m_imprimante.setOutputFormat(QPrinter::PdfFormat);
    m_imprimante.setOutputFileName(pdf);
  }
  bool ShowPrinter() override {
    ++montre;
    // Taken before the answer overwrites the page range, in the order Copies, FromPage, ToPage,
    // Min, Max; the printing test compares in that order.
    vuAvant = {Copies, FromPage, ToPage, Min, Max};
    drapeaux = Flags;
    // A cancelled dialog leaves the page range as the caller set it.
    if (annuler) return false;
    FromPage = pageDebut;
    ToPage = pageFin;
    return true;
  }
  QPrinter& Imprimante() override { return m_imprimante; }

  bool annuler = false;
  int pageDebut = 1;
  int pageFin = 1;
  int montre = 0;
  QList<int> vuAvant;
  qint32 drapeaux = 0;

 private:
  QPrinter m_imprimante;
};

// The company card reduced to the four boxes that other screens look up by object name.
class CarteSociete : public QWidget {
 public:
  CarteSociete() {
    for (const char* nom : {"Num", "NumContact", "RaisonSociale", "NomContact"})
      (new QLineEdit(this))->setObjectName(QString::fromLatin1(nom));
    MontrerDansLeModele(this, QStringLiteral("FormProspect"));
  }
};

// Depends on the pdftotext tool, with "-" sending the text to standard output. If the tool is
// absent or takes over 30 seconds, a marker comes back, so a search for the expected text fails
// visibly.
QString TextePdf(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000)) return QStringLiteral("<pdftotext>");
  return QString::fromUtf8(p.readAllStandardOutput());
}

// An unreadable file and an empty one both give an empty array, so check existence separately
// where that matters.
QByteArray Octets(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FormGenerDocTest : public EnvironnementTest {
 protected:
  // Everything a test can touch is replaced before any window is created: the database, the clock,
  // the launcher, two companies, then the window factories. The screens are created later, on
  // first use.
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    // The generated names contain the date, for example "Lettre_20261219.pdf", so the clock must
    // not move.
    Horloge::Fixer(QDateTime(QDate(2026, 12, 19), QTime(10, 30)));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    base = OuvrirBase();
    ASSERT_TRUE(base);
    lanceur = std::make_shared<LanceurEnregistreur>();
    DefinirLanceur(lanceur);
    acme = Societe(QStringLiteral("ACME l'Éclair"), QStringLiteral("Paris"));
    zenith = Societe(QStringLiteral("Zénith & Fils"), QStringLiteral("Lyon"));
    // Runs each time the screen is loaded, and hote then refers to the page host of the latest
    // one. The waiting step is cut to 1 ms to keep the rendering quick.
    Fenetres::Enregistrer(NomsModeles::FormGenerDoc::Nom, [this] {
      auto h = std::make_unique<FauxHoteEditeurHtml>();
      hote = h.get();
      auto* f = new FormGenerDoc(std::move(h));
      f->Logique().AttenteParTourMs = 1;
      return f;
    });
    Fenetres::Enregistrer(NomsModeles::frmPrintPreview::Nom, [] { return new frmPrintPreview; });
    Fenetres::Enregistrer(QStringLiteral("FormEnvoiMail"), [] { return new FormEnvoiMail; });
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new CarteSociete; });
  }
  // The windows are unloaded first, while the database, the launcher and the clock they use are
  // still in place.
  void TearDown() override {
    Fenetres::DechargerTout();
    DefinirLanceur(nullptr);
    Horloge::Liberer();
    base.reset();
    EnvironnementTest::TearDown();
  }

  // Returns the number of the new row, read right after the insertion. The values are bound, so
  // the apostrophe in "ACME l'Éclair" needs no escaping; EXPECT is used because ASSERT cannot
  // return from a function with a result.
  qint64 Societe(const QString& nom, const QString& ville) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Ville) VALUES (?, ?)"), {nom, ville}));
    return base->DernierNum();
  }
  // An invoice of the given company with a fixed date; its reference is what the merged text
  // shows.
  qint64 Facture(qint64 societe, const QString& reference) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, DateCreation, TypeDocument, Reference) "
                                              "VALUES (?, '2026-12-01 00:00:00', 'Facture', ?)"),
                               {societe, reference}));
    return base->DernierNum();
  }
  // Writes the text with its [name] parts as real fields and stores the document as RTF. The kind
  // is 4 unless the test asks for another word-processor kind, such as 5.
  static void ModeleTx(const QString& nom, const QString& texte, qint16 type = 4) {
    DocumentTx d;
    EcrireAvecChamps(d, texte);
    ASSERT_TRUE(SaveModele(nom, type, QString(), QString::fromUtf8(d.SaveToMemoryBuffer(Tx::FormatRtf).value())));
  }

  // Loads the screen through its factory if needed and brings it to the front. The cast is
  // unchecked: it relies on the factory registered under this name returning a FormGenerDoc.
  FormGenerDoc* Ecran() { return static_cast<FormGenerDoc*>(Fenetres::AuPremierPlan(NomsModeles::FormGenerDoc::Nom)); }
  QWidget* Carte() { return Fenetres::AuPremierPlan(QStringLiteral("FormProspect")); }
  template <class T = QWidget>
  T* Enfant(const QString& nom) {
    // Null when no child has both this name and this type, and most callers use the result
    // directly.
    return Ecran()->findChild<T*>(nom);
  }
  QString Texte() { return Ecran()->Document().Text(); }
  QString NomFichier() { return Enfant<QLineEdit>(QStringLiteral("txtNomFichier"))->text(); }
  QString Libelle(const QString& nom) { return Enfant<QLabel>(nom)->text(); }
  // Looks at the widget's own hidden flag; isVisible() would also depend on its parents being
  // shown.
  bool Visible(const QString& nom) { return !Enfant(nom)->isHidden(); }
  // The opener's turn ends: the next write starts another opening.
  static void FinDuTour() { QCoreApplication::processEvents(); }

  // The openers, as the screens that own them give the state.
  void OuvrirDepuisFinance(qint64 societe, qint64 document, const QString& modele) {
    namespace G = NomsModeles::FormGenerDoc;
    // The screen must be loaded before it is called by name. The state then goes in one call and
    // the rendering is a second one, both before the events run, so they belong to the same
    // opening.
    Ecran();
    Fenetres::Appeler(G::Nom, G::PreparerGeneration,
                      QVariantMap{{G::NumSoc, societe}, {G::NumContact, -1}, {G::NumFinance, int(document)}, {G::NomModeleChoisi, modele}});
    Fenetres::Appeler(G::Nom, G::RendreModele, false);
    FinDuTour();
  }
  void OuvrirDepuisDetailFinance(qint64 societe, qint64 document, const QString& suffixe, const QString& modele) {
    namespace G = NomsModeles::FormGenerDoc;
    // Same sequence as above, but with a file-name suffix and no contact: what the map leaves out
    // takes its default value.
    Ecran();
    Fenetres::Appeler(G::Nom, G::PreparerGeneration,
                      QVariantMap{{G::SuffixeNomFichier, suffixe}, {G::NumSoc, societe}, {G::NumFinance, int(document)},
                                  {G::NomModeleChoisi, modele}});
    Fenetres::Appeler(G::Nom, G::RendreModele, false);
    FinDuTour();
  }
  // Generpj of the card: the company and contact boxes, as texts.
  void OuvrirDepuisCarte(qint64 societe, const QString& contact, const QString& nomContact) {
    // The three boxes are written one by one within a single turn of the event loop. Processing
    // events between them would make the next write start another opening and lose the earlier
    // values.
    QWidget* e = Ecran();
    BoitesEcrans::Ecrire(e, NomsModeles::FormGenerDoc::NumSoc, QString::number(societe));
    BoitesEcrans::Ecrire(e, NomsModeles::FormGenerDoc::NumContact, contact);
    BoitesEcrans::Ecrire(e, NomsModeles::FormGenerDoc::NomContact, nomContact);
    FinDuTour();
  }
  // The name must match exactly one entry. Emitting the signal does not select anything, so the
  // current item is set first; the list must already contain the template, hence the calls to
  // ChargerListeModeles in the tests.
  void Cliquer(const QString& modele) {
    auto* liste = Enfant<QListWidget>(QStringLiteral("ListeModelesGen"));
    const QList<QListWidgetItem*> trouves = liste->findItems(modele, Qt::MatchExactly);
    ASSERT_EQ(trouves.size(), 1) << modele.toStdString();
    liste->setCurrentItem(trouves.first());
    Q_EMIT liste->itemClicked(trouves.first());
    FinDuTour();
  }
  // Opens the screen for a company without a contact, then picks the template, as a user coming
  // from the card would.
  void Rendre(const QString& modele, qint64 societe) {
    OuvrirDepuisCarte(societe, QString(), QString());
    Cliquer(modele);
  }
  QString Dossier(qint64 societe) const { return Chemins::DossierSociete(societe); }

  std::shared_ptr<Base> base;
  std::shared_ptr<LanceurEnregistreur> lanceur;
  // Not owned, and valid only while the screen that holds the host is loaded.
  FauxHoteEditeurHtml* hote = nullptr;
  qint64 acme = 0;
  qint64 zenith = 0;
};

// --- The proposed name and the list ----------------------------------------------

TEST(NomFichierPropose, SelonLeNomChoisi) {
  const QDate jour(2026, 12, 19);
  struct Cas {
    const char* choisi;
    const char* modele;
    const char* suffixe;
    const char* attendu;
  };
  // In general the name is the template, a blank and the suffix, so an empty suffix leaves a
  // trailing blank. The exact name "Mon CV" has its own form: "Dupont/Jean?" loses the characters
  // a file name cannot hold and the date follows, giving "CV DupontJean 20261219". In lower case
  // the general rule applies, and an empty choice uses the template's own name.
  const Cas cas[] = {
      {"Organigramme", "Organigramme", "", "Organigramme "},
      {"Mon CV", "Mon CV", "Dupont/Jean?", "CV DupontJean 20261219"},
      {"mon cv", "mon cv", "2026", "mon cv 2026"},
      {"Facture", "Facture", "20261201_Facture_FC-12_Quorvel", "Facture 20261201_Facture_FC-12_Quorvel"},
      {"", "Brut", "x", "Brut x"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(NomFichierPropose(QString::fromUtf8(c.choisi), QString::fromUtf8(c.modele), QString::fromUtf8(c.suffixe), jour),
              QString::fromUtf8(c.attendu))
        << c.choisi;
}

TEST_F(FormGenerDocTest, LaListeNeMontreQueLesDocumentsHtmlPuisTraitementTexte) {
  // The screen is loaded before any template exists, which is why the list is still empty until
  // the reset button is clicked.
  Ecran();
  ModeleTx(QStringLiteral("Lettre"), QStringLiteral("x"));
  ModeleTx(QStringLiteral("Avoir"), QStringLiteral("x"), 5);
  ASSERT_TRUE(SaveModele(QStringLiteral("Zèbre"), 1, QString(), QStringLiteral("<p>z</p>")));
  ASSERT_TRUE(SaveModele(QStringLiteral("Affiche"), 2, QString(), QStringLiteral("<p>a</p>")));
  for (const qint16 type : {0, 3, 6}) ASSERT_TRUE(SaveModele(QStringLiteral("Autre %1").arg(type), type, QString(), QStringLiteral("x")));
  auto* liste = Enfant<QListWidget>(QStringLiteral("ListeModelesGen"));
  QStringList noms;
  for (int i = 0; i < liste->count(); ++i) noms << liste->item(i)->text();
  EXPECT_TRUE(noms.isEmpty()) << "filled once, at loading";
  Enfant<QAbstractButton>(QStringLiteral("Reinitialiser"))->click();
  noms.clear();
  for (int i = 0; i < liste->count(); ++i) noms << liste->item(i)->text();
  // HTML documents come before word-processor ones although they were saved after them, and the
  // order is not alphabetical, since "Zèbre" precedes "Affiche". Kinds 0, 3 and 6 do not appear.
  EXPECT_EQ(noms, (QStringList{QStringLiteral("Zèbre"), QStringLiteral("Affiche"), QStringLiteral("Lettre"), QStringLiteral("Avoir")}));
}

// --- Rendering ----------------------------------------------------------------------

TEST_F(FormGenerDocTest, UnModeleTraitementTexteEstFusionneDansLeDocument) {
  ModeleTx(QStringLiteral("Lettre"), QStringLiteral("Bonjour [raisonsociale] à [ville]"));
  // The list was filled when the screen loaded, so a template saved since then has to be fetched
  // before it can be clicked.
  Ecran()->ChargerListeModeles();
  Rendre(QStringLiteral("Lettre"), acme);
  EXPECT_EQ(Texte(), QStringLiteral("Bonjour ACME l'Éclair à Paris"));
  // The code is 1 for a document held by the word processor and filed as PDF, 0 for a form kept in
  // the HTML view, and -1 while nothing has been rendered.
  EXPECT_EQ(Ecran()->TypeDocGenere(), 1);
  EXPECT_EQ(Libelle(QStringLiteral("lblNomModele")), QStringLiteral("Lettre"));
  EXPECT_EQ(NomFichier(), QStringLiteral("Lettre "));
  EXPECT_EQ(Libelle(QStringLiteral("Label7")), QStringLiteral("Enregistre le document au format PDF."));
  EXPECT_FALSE(Visible(QStringLiteral("CKEditor")));
  for (const char* nom : {"ImgSavePdf", "ImgSendByMail", "lblSendByMail", "lblSendDetail"})
    EXPECT_TRUE(Visible(QString::fromLatin1(nom))) << nom;
  EXPECT_EQ(Libelle(QStringLiteral("lbSelsoc")), QStringLiteral("ACME l'Éclair"));
}

TEST_F(FormGenerDocTest, UnDocumentHtmlSansFormulaireVaDansLeTraitementDeTexteEtLaPage) {
  // The header has "unicode" in both cases on purpose: the lower-case charset must be rewritten
  // and "a=Unicode" must survive.
  ASSERT_TRUE(SaveModele(QStringLiteral("Note"), 1, QString(),
                         QStringLiteral("<html><head><meta charset=unicode><meta name=x content=\"a=Unicode\"></head>"
                                        "<body><p>Pour #raisonsociale#</p></body></html>")));
  Ecran()->ChargerListeModeles();
  Rendre(QStringLiteral("Note"), zenith);
  EXPECT_EQ(Ecran()->TypeDocGenere(), 1);
  const QString fusionne = Ecran()->Logique().ContenuFusionne();
  EXPECT_TRUE(fusionne.contains(QStringLiteral("charset=windows-1252"))) << fusionne.toStdString();
  EXPECT_TRUE(fusionne.contains(QStringLiteral("a=Unicode"))) << "the replacement is case-sensitive";
  // Values are escaped when merged into HTML, so "&" becomes "&amp;" here and reads as a plain "&"
  // once the word processor has loaded the page.
  EXPECT_TRUE(fusionne.contains(QStringLiteral("Pour Zénith &amp; Fils")));
  EXPECT_TRUE(Texte().contains(QStringLiteral("Pour Zénith & Fils")));
  EXPECT_TRUE(Ecran()->Navigations().last().endsWith(QStringLiteral("editor.html")));
  EXPECT_EQ(hote->document, fusionne) << "the editing page holds the same HTML";
  for (const char* nom : {"ImgSavePdf", "ImgSendByMail", "lblSendByMail", "lblSendDetail"})
    EXPECT_TRUE(Visible(QString::fromLatin1(nom))) << nom;
  EXPECT_EQ(Libelle(QStringLiteral("Label7")), QStringLiteral("Enregistre le document au format PDF."));
}

// The input element is what keeps this document in the HTML view, where the PDF and mail commands
// are hidden because the document is saved as HTML.
TEST_F(FormGenerDocTest, UnFormulaireSAfficheDansLaVueHtmlAvecSesSautsDePage) {
  ASSERT_TRUE(SaveModele(QStringLiteral("Questionnaire"), 2, QString(),
                         QStringLiteral("<p>#raisonsociale#</p><input type=text name=q>#-SautDePage-#<p>Page 2</p>")));
  ModeleTx(QStringLiteral("Lettre"), QStringLiteral("Lettre pour [raisonsociale]"));
  Ecran()->ChargerListeModeles();
  Rendre(QStringLiteral("Questionnaire"), acme);
  EXPECT_EQ(Ecran()->TypeDocGenere(), 0);
  EXPECT_TRUE(Visible(QStringLiteral("CKEditor")));
  for (const char* nom : {"ImgSavePdf", "ImgSendByMail", "lblSendByMail", "lblSendDetail"})
    EXPECT_FALSE(Visible(QString::fromLatin1(nom))) << nom;
  EXPECT_EQ(Libelle(QStringLiteral("Label7")), QStringLiteral("Enregistre le document au format HTML."));
  const QString dhtml = Chemins::FichierTemporaire(QStringLiteral("DHTML.html"));
  EXPECT_EQ(Ecran()->Navigations().last(), dhtml);
  EXPECT_TRUE(QFile::exists(dhtml));
  const QString email = QString::fromUtf8(Octets(Chemins::FichierTemporaire(QStringLiteral("email.html"))));
  // The page-break mark is replaced by a block with a print style, and no trace of the mark may
  // remain in the written page.
  EXPECT_TRUE(email.contains(QStringLiteral("<DIV STYLE=\"PAGE-BREAK-BEFORE: always\"></DIV>"))) << email.toStdString();
  EXPECT_FALSE(email.contains(QStringLiteral("#-SautDePage-#")));
  EXPECT_TRUE(email.contains(QStringLiteral("ACME l'Éclair")));
  EXPECT_TRUE(Texte().contains(QStringLiteral("ACME l'Éclair"))) << "the word processor holds the merged HTML too";

  // Going from a form to a word-processor template must undo the changes to the screen: the HTML
  // view is hidden and the PDF command returns.
  Cliquer(QStringLiteral("Lettre"));
  EXPECT_EQ(Ecran()->TypeDocGenere(), 1);
  EXPECT_FALSE(Visible(QStringLiteral("CKEditor")));
  EXPECT_TRUE(Visible(QStringLiteral("ImgSavePdf")));
}

TEST_F(FormGenerDocTest, LesAutresGenresNeChangentQueLeLibelleEtLeNom) {
  ModeleTx(QStringLiteral("Lettre"), QStringLiteral("Lettre pour [raisonsociale]"));
  for (const qint16 type : {0, 3, 6}) ASSERT_TRUE(SaveModele(QStringLiteral("Genre %1").arg(type), type, QString(), QStringLiteral("<p>x</p>")));
  Ecran()->ChargerListeModeles();
  Rendre(QStringLiteral("Lettre"), acme);
  for (const qint16 type : {0, 3, 6}) {
    const QString nom = QStringLiteral("Genre %1").arg(type);
    // These kinds are not in the list, so they are chosen through the logic object instead of a
    // click.
    Ecran()->Logique().ChoisirModele(nom);
    Ecran()->RendreModele(false);
    EXPECT_EQ(Libelle(QStringLiteral("lblNomModele")), nom);
    EXPECT_EQ(NomFichier(), nom + u' ');
    // The text and the document type are still those of the letter rendered before the loop.
    EXPECT_EQ(Texte(), QStringLiteral("Lettre pour ACME l'Éclair"));
    EXPECT_EQ(Ecran()->TypeDocGenere(), 1);
  }
}

TEST_F(FormGenerDocTest, UnNomVideRendDeNouveauLeModeleSousLeNomBrut) {
  // With no template rendered yet, an empty choice has nothing to fall back on and gives the
  // message.
  Ecran()->RendreModele(false);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Pas de modele sélectionné...")});
  ModeleTx(QStringLiteral("Lettre"), QStringLiteral("Pour [ville]"));
  Ecran()->ChargerListeModeles();
  Rendre(QStringLiteral("Lettre"), zenith);
  // After a rendering, an empty choice merges the last template again, but labels it "Brut" on the
  // screen and in the file name.
  Ecran()->Logique().ChoisirModele(QString());
  Ecran()->RendreModele(false);
  EXPECT_EQ(Libelle(QStringLiteral("lblNomModele")), QStringLiteral("Brut"));
  EXPECT_EQ(NomFichier(), QStringLiteral("Brut "));
  EXPECT_EQ(Texte(), QStringLiteral("Pour Lyon"));
  EXPECT_EQ(ChargerModele(QStringLiteral("Lettre"))->NomModele(), QStringLiteral("Lettre")) << "the stored row keeps its name";

  // An unknown name gives the message again and leaves the previous label and text in place.
  Ecran()->Logique().ChoisirModele(QStringLiteral("Inconnu"));
  Ecran()->RendreModele(false);
  EXPECT_EQ(reponses->Textes().size(), 2);
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Pas de modele sélectionné..."));
  EXPECT_EQ(Libelle(QStringLiteral("lblNomModele")), QStringLiteral("Brut"));
  EXPECT_EQ(Texte(), QStringLiteral("Pour Lyon"));
}

// --- The openers ----------------------------------------------------------------------

TEST_F(FormGenerDocTest, ChaqueOuvertureRepartDeLEtatParDefaut) {
  // "(TotalTTC)" is in parentheses, not in square brackets, so it must come through the merge as
  // ordinary text.
  ModeleTx(QStringLiteral("Relance"), QStringLiteral("Facture [Reference] de [raisonsociale] (TotalTTC)"));
  Ecran()->ChargerListeModeles();
  const qint64 factureAcme = Facture(acme, QStringLiteral("FC-ACME"));
  // This invoice is never passed to an opener. It is there to show which one is merged when the
  // screen is opened without a document number.
  Facture(zenith, QStringLiteral("FC-ZENITH"));

  OuvrirDepuisDetailFinance(acme, factureAcme, QStringLiteral("20261201_Facture_FC-7_Quorvel"), QStringLiteral("Relance"));
  EXPECT_EQ(Texte(), QStringLiteral("Facture FC-ACME de ACME l'Éclair (TotalTTC)"));
  EXPECT_EQ(NomFichier(), QStringLiteral("Relance 20261201_Facture_FC-7_Quorvel"));

  // The card opens the screen for another company and names no document.
  OuvrirDepuisCarte(zenith, QStringLiteral("0"), QStringLiteral("Jean Dupont"));
  // The number and the suffix given by the previous opener must not survive into this opening.
  EXPECT_EQ(Ecran()->NumFinance(), 0);
  EXPECT_TRUE(Ecran()->SuffixeNomFichier().isEmpty());
  EXPECT_TRUE(Texte().isEmpty()) << "the previous company's document is not shown";
  EXPECT_EQ(Libelle(QStringLiteral("lbSelsoc")), QStringLiteral("Zénith & Fils"));
  EXPECT_EQ(Libelle(QStringLiteral("lblSelcontact")), QStringLiteral("Jean Dupont"));
  Cliquer(QStringLiteral("Relance"));
  // No document was named, yet the reference is FC-ZENITH: the merge took the invoice of the
  // company shown, not the one of the earlier opening.
  EXPECT_EQ(Texte(), QStringLiteral("Facture FC-ZENITH de Zénith & Fils (TotalTTC)"));
  EXPECT_EQ(NomFichier(), QStringLiteral("Relance "));

  OuvrirDepuisFinance(acme, factureAcme, QStringLiteral("Relance"));
  // The financial opener passes -1 explicitly, and the contact name left by the card has been
  // cleared.
  EXPECT_EQ(Ecran()->NumContact().toInt(), -1);
  EXPECT_EQ(Texte(), QStringLiteral("Facture FC-ACME de ACME l'Éclair (TotalTTC)"));
  EXPECT_TRUE(Libelle(QStringLiteral("lblSelcontact")).isEmpty()) << "this opener names no contact";
}

TEST_F(FormGenerDocTest, GenerpjMontreLaListeEtUnDocumentVide) {
  ModeleTx(QStringLiteral("Lettre"), QStringLiteral("Pour [ville]"));
  Ecran()->ChargerListeModeles();
  Rendre(QStringLiteral("Lettre"), acme);
  ASSERT_FALSE(Texte().isEmpty());
  // Opening from the card chooses no template, so the old text goes, the list stays filled, and
  // the type returns to -1. Filing in that state must not even create the company folder.
  OuvrirDepuisCarte(zenith, QString(), QString());
  EXPECT_TRUE(Texte().isEmpty());
  EXPECT_EQ(Enfant<QListWidget>(QStringLiteral("ListeModelesGen"))->count(), 1);
  EXPECT_EQ(Ecran()->TypeDocGenere(), -1);
  Ecran()->AssocierEnPj();
  EXPECT_FALSE(QDir(Dossier(zenith)).exists()) << "nothing rendered, nothing filed";
}

// --- Filing -------------------------------------------------------------------------------

TEST_F(FormGenerDocTest, UnNomVideClasseLePdfSousLeNomDuModele) {
  ModeleTx(QStringLiteral("Lettre"), QStringLiteral("Bonjour [raisonsociale]"));
  Ecran()->ChargerListeModeles();
  Rendre(QStringLiteral("Lettre"), acme);
  // With an empty box the file takes the template name, an underscore and the date of the fixed
  // clock, instead of the proposed name.
  Enfant<QLineEdit>(QStringLiteral("txtNomFichier"))->clear();
  Ecran()->AssocierEnPj();
  const QString pdf = Dossier(acme) + QStringLiteral("/Lettre_20261219.pdf");
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_TRUE(TextePdf(pdf).contains(QStringLiteral("Bonjour ACME l'Éclair")));
  EXPECT_EQ(lanceur->ouverts, QStringList{pdf});

  // A typed name is trimmed and cannot leave the company folder.
  Enfant<QLineEdit>(QStringLiteral("txtNomFichier"))->setText(QStringLiteral("  ../../Devis: Zoé  "));
  Ecran()->AssocierEnPj();
  // "  ../../Devis: Zoé  " loses its outer blanks, its slashes and its colon. The four dots remain
  // as ordinary characters of a file name, so the file stays in the company folder.
  EXPECT_TRUE(QFile::exists(Dossier(acme) + QStringLiteral("/....Devis Zoé.pdf")));
}

TEST_F(FormGenerDocTest, UnFichierExistantEtNonLeLaissentIntact) {
  ModeleTx(QStringLiteral("Lettre"), QStringLiteral("Nouveau texte"));
  // This HTML template has a form element, so it is filed as .html, while the letter becomes a
  // PDF; both paths must ask before replacing a file.
  ASSERT_TRUE(SaveModele(QStringLiteral("Sondage"), 1, QString(), QStringLiteral("<p>Réponse</p><input name=a>")));
  Ecran()->ChargerListeModeles();
  struct Cas {
    const char* modele;
    const char* extension;
  };
  for (const Cas& c : {Cas{"Lettre", ".pdf"}, Cas{"Sondage", ".html"}}) {
    Rendre(QString::fromLatin1(c.modele), acme);
    // The proposed "Lettre " is trimmed before the extension is added, giving "Lettre.pdf".
    const QString fichier = Dossier(acme) + u'/' + NomFichier().trimmed() + QString::fromLatin1(c.extension);
    ASSERT_TRUE(QDir().mkpath(Dossier(acme)));
    {
      // The inner block closes the file, so its content is on disk before the filing looks at it.
      QFile f(fichier);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("ancien");
    }
    // The answer 7 refuses the replacement and the old bytes must still be there; further down, 6
    // accepts it. The answer has to be queued before the command that asks the question.
    reponses->Prevoir(7);
    Ecran()->AssocierEnPj();
    EXPECT_EQ(Octets(fichier), QByteArray("ancien")) << c.modele;
    EXPECT_EQ(reponses->Textes().last(),
              QStringLiteral("Un fichier portant le même nom existe déjà.\r\nSouhaitez-vous le remplacer?"));
    reponses->Prevoir(6);
    Ecran()->AssocierEnPj();
    EXPECT_NE(Octets(fichier), QByteArray("ancien")) << c.modele;
  }
  const QByteArray html = Octets(Dossier(acme) + QStringLiteral("/Sondage.html"));
  // The HTML file begins with the UTF-8 byte order mark.
  EXPECT_TRUE(html.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(QString::fromUtf8(html).contains(QStringLiteral("<p>Réponse</p>")));
  EXPECT_EQ(lanceur->ouverts.size(), 1) << "only the PDF is opened";
}

TEST_F(FormGenerDocTest, SansSocieteRienNEstClasse) {
  ModeleTx(QStringLiteral("Lettre"), QStringLiteral("Texte"));
  Ecran()->ChargerListeModeles();
  for (const QString& numSoc : {QStringLiteral("0"), QStringLiteral("-1"), QString(), QStringLiteral("abc")}) {
    // A normal rendering comes first, so that a document exists and the unusable company number is
    // the only reason for filing nothing.
    Rendre(QStringLiteral("Lettre"), acme);
    BoitesEcrans::Ecrire(Ecran(), NomsModeles::FormGenerDoc::NumSoc, numSoc);
    FinDuTour();
    Ecran()->Logique().RendreModele();
    Ecran()->AssocierEnPj();
    Ecran()->OuvrirDansWord();
    // PDF filing, the word processor and HTML saving are each tried, since each could create the
    // company folder.
    SortiesDocument::SaveAsHtml(Ecran()->EtatDocument());
    // The folder that would have been created is "S" followed by the number, under PJ.
    EXPECT_FALSE(QDir(Principale::Chemin + QStringLiteral("/PJ")).exists(QStringLiteral("S") + numSoc)) << numSoc.toStdString();
  }
  EXPECT_TRUE(lanceur->ouverts.isEmpty());
  EXPECT_TRUE(lanceur->demarres.isEmpty());
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

// The document filed as DOCX by the office suite reads back with the merged
// text once the suite turns it into a PDF; the heading of the template list
// runs the same command.
TEST_F(FormGenerDocTest, LeDocxOuvertDansLeTraitementDeTexteGardeLeTexteFusionne) {
  // The test needs a real office suite and stops here when none is found.
  ASSERT_FALSE(ConvertisseurBureautique::Programme().isEmpty()) << "the office suite is needed";
  ModeleTx(QStringLiteral("Courrier"), QStringLiteral("Madame, Monsieur de [raisonsociale], à [ville]"));
  Ecran()->ChargerListeModeles();
  Rendre(QStringLiteral("Courrier"), zenith);
  // The heading is a label, so the mouse event is built by hand and sent straight to it; the
  // release is enough to run the command.
  QMouseEvent clic(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Enfant(QStringLiteral("Label5_0")), &clic);
  const QString docx = Dossier(zenith) + QStringLiteral("/Courrier.docx");
  ASSERT_TRUE(QFile::exists(docx));
  ASSERT_FALSE(lanceur->demarres.isEmpty());
  // The document may be passed to a program as an argument or handed to the desktop; either way it
  // must be the filed DOCX.
  EXPECT_TRUE(lanceur->demarres.last().arguments.contains(docx) || lanceur->ouverts.contains(docx));
  QTemporaryDir sortie;
  // Converted into a separate temporary folder, so the PDF that is read comes from the DOCX itself
  // and not from an earlier filing.
  const auto pdf = ConvertisseurBureautique::Convertir(docx, QStringLiteral("pdf"), sortie.path());
  ASSERT_TRUE(pdf.reussi) << pdf.erreur.toStdString();
  EXPECT_TRUE(TextePdf(pdf.fichier).contains(QStringLiteral("Madame, Monsieur de Zénith & Fils, à Lyon")));
}

// --- Mail ------------------------------------------------------------------------------------

TEST_F(FormGenerDocTest, LEnvoiJointLePdfAuComposeurAvecLaSocieteEtLeContactDeLEcran) {
  ModeleTx(QStringLiteral("Offre"), QStringLiteral("Offre pour [raisonsociale]"));
  Ecran()->ChargerListeModeles();
  const QString depot = Chemins::DossierPiecesAEnvoyer();
  ASSERT_TRUE(QDir().mkpath(depot));
  {
    // A leftover from an interrupted sending, placed in the staging folder to check that it is not
    // attached to the next message.
    QFile ancien(depot + QStringLiteral("/Ancienne offre.pdf"));
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write("%PDF interrompu");
  }
  struct Cas {
    const char* contactCarte;
    const char* contactEcran;
    const char* attendu;
  };
  // Each row gives the contact of the card, the one of the screen and the one expected in the
  // composer. The screen's value wins when it is set, even "-1" against a card holding 12; "0"
  // counts as not set and falls back to the card's 12; with both empty the result is -1.
  const Cas cas[] = {{"12", "-1", "-1"}, {"", "33", "33"}, {"12", "0", "12"}, {"", "", "-1"}};
  for (const Cas& c : cas) {
    // The composer of the previous case is unloaded so that its boxes cannot supply the expected
    // values.
    Fenetres::Decharger(QStringLiteral("FormEnvoiMail"));
    BoitesEcrans::Ecrire(Carte(), QStringLiteral("NumContact"), QString::fromLatin1(c.contactCarte));
    OuvrirDepuisCarte(acme, QString::fromLatin1(c.contactEcran), QString());
    Cliquer(QStringLiteral("Offre"));
    Ecran()->envoyerparemail();
    QWidget* composeur = Fenetres::Instance(QStringLiteral("FormEnvoiMail"));
    ASSERT_TRUE(composeur);
    EXPECT_TRUE(composeur->isVisible());
    EXPECT_EQ(BoitesEcrans::Lire(composeur, QStringLiteral("NumSoc")), QString::number(acme));
    EXPECT_EQ(BoitesEcrans::Lire(composeur, QStringLiteral("NumContact")), QString::fromLatin1(c.attendu)) << c.contactCarte << "/" << c.contactEcran;
  }
  // The staging folder ends up empty: the new PDF has moved to the mail folder and the old one is
  // gone.
  EXPECT_TRUE(QDir(depot).entryList(QDir::Files).isEmpty());
  const QStringList pieces = QDir(Chemins::DossierPiecesMail()).entryList(QDir::Files);
  EXPECT_FALSE(pieces.contains(QStringLiteral("Ancienne offre.pdf"))) << "a stale staged PDF never travels";
  // The proposed name "Offre " keeps its blank: the staged name is not trimmed.
  EXPECT_TRUE(pieces.contains(QStringLiteral("Offre .pdf"))) << pieces.join(u'|').toStdString();
  EXPECT_TRUE(TextePdf(Chemins::DossierPiecesMail() + QStringLiteral("/Offre .pdf")).contains(QStringLiteral("pour ACME l'Éclair")));
  auto* liste = Fenetres::Instance(QStringLiteral("FormEnvoiMail"))->findChild<QListWidget*>(QStringLiteral("File1"));
  ASSERT_TRUE(liste);
  // The attachment list of the composer shows as many entries as there are files in the mail
  // folder.
  EXPECT_EQ(liste->count(), pieces.size());
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(FormGenerDocTest, UnPdfQuiNePeutEtreEcritEstSignaleEtRienNEstEnvoye) {
  ModeleTx(QStringLiteral("Offre"), QStringLiteral("Offre"));
  Ecran()->ChargerListeModeles();
  Rendre(QStringLiteral("Offre"), acme);
  // A folder of the staged name stands where the PDF must go.
  ASSERT_TRUE(QDir().mkpath(Chemins::DossierPiecesAEnvoyer() + QStringLiteral("/Offre.pdf")));
  // Without this the staged name would be "Offre .pdf", with the blank of the proposed name, and
  // the folder would not be in the way.
  Enfant<QLineEdit>(QStringLiteral("txtNomFichier"))->setText(QStringLiteral("Offre"));
  Ecran()->envoyerparemail();
  EXPECT_EQ(reponses->Textes(),
            QStringList{QStringLiteral("Le document n'a pas pu être converti en PDF : il n'a pas été joint à un message.")});
  // The composer is not even loaded when the conversion fails, so no message can leave without its
  // attachment; the user gets one message and the log names the command.
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormEnvoiMail")));
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("FormGenerDoc.EnvoyerParMail")));
}

// --- Preview, printing, the template editor -----------------------------------------------

TEST_F(FormGenerDocTest, LApercuMontreLeDocumentDuTraitementDeTexteSousLeNomDuModele) {
  ModeleTx(QStringLiteral("Sondage"), QStringLiteral("Réponse de [raisonsociale]"));
  Ecran()->ChargerListeModeles();
  Rendre(QStringLiteral("Sondage"), acme);
  Ecran()->AfficherApercu();
  auto* apercu = qobject_cast<frmPrintPreview*>(Fenetres::Instance(NomsModeles::frmPrintPreview::Nom));
  ASSERT_TRUE(apercu);
  EXPECT_TRUE(apercu->isVisible());
  EXPECT_EQ(apercu->Titre(), QStringLiteral("Sondage"));
  // The addresses are compared: the preview shows the screen's own document, not a copy.
  EXPECT_EQ(apercu->DocumentMontre(), &Ecran()->Document());
  EXPECT_EQ(apercu->NombrePages(), 1);
}

TEST_F(FormGenerDocTest, LImpressionSuitLeDialogueEtSonAnnulationNImprimeRien) {
  QString texte;
  // 160 lines are enough to fill at least three pages, which the page range chosen below requires;
  // the ASSERT confirms it.
  for (int i = 0; i < 160; ++i) texte += QStringLiteral("Ligne %1 pour [raisonsociale]\n").arg(i);
  ModeleTx(QStringLiteral("Long"), texte);
  Ecran()->ChargerListeModeles();
  Rendre(QStringLiteral("Long"), acme);
  const int pages = TxMod::CurrentPages(Ecran()->Document());
  ASSERT_GE(pages, 3);

  const QString annule = Racine() + QStringLiteral("/annule.pdf");
  auto dialogue = std::make_unique<DialogueScripte>(annule);
  // Kept to read the results after the dialog has been handed to the screen, and usable until
  // another dialog replaces it.
  DialogueScripte* d = dialogue.get();
  d->annuler = true;
  Ecran()->DefinirDialogueImprimante(std::move(dialogue));
  Ecran()->ImprimerDocument();
  EXPECT_EQ(d->montre, 1);
  // One copy, from page 1 to the last one, within limits of 1 and the last page: that is what the
  // dialog must be offered before the user changes it.
  EXPECT_EQ(d->vuAvant, (QList<int>{1, 1, pages, 1, pages}));
  EXPECT_EQ(d->drapeaux, 0x140004);
  EXPECT_FALSE(QFile::exists(annule));
  // A cancelled print is written once to the log, while the user sees no message and no file is
  // produced.
  EXPECT_EQ(JournalErreurs().count(QStringLiteral("FormNewModeles.Impression sans Aperçu")), 1);
  EXPECT_TRUE(reponses->Textes().isEmpty());

  const QString imprime = Racine() + QStringLiteral("/imprime.pdf");
  auto accepte = std::make_unique<DialogueScripte>(imprime);
  accepte->pageDebut = 2;
  accepte->pageFin = 3;
  Ecran()->DefinirDialogueImprimante(std::move(accepte));
  Ecran()->ImprimerDocument();
  const QString sortie = TextePdf(imprime);
  // pdftotext ends each page with a form feed, so two of them mean two printed pages. "Ligne 0"
  // belongs to page 1 and must be missing.
  EXPECT_EQ(sortie.count(u'\f'), 2) << "pages 2 and 3";
  EXPECT_FALSE(sortie.contains(QStringLiteral("Ligne 0 pour")));
}

TEST_F(FormGenerDocTest, ModifierLeModeleOuvreLEditeurSurLaSocieteEtFermeLEcran) {
  // A bare widget with two boxes is enough here: the test looks at the company and contact written
  // into the editor, not at the editor itself.
  Fenetres::Enregistrer(NomsModeles::FormNewModeles::Nom, [] {
    auto* editeur = new QWidget;
    for (const char* nom : {"NumSoc", "NumContact"}) (new QLineEdit(editeur))->setObjectName(QString::fromLatin1(nom));
    return editeur;
  });
  OuvrirDepuisCarte(acme, QStringLiteral("7"), QStringLiteral("Zoé"));
  Enfant<QAbstractButton>(QStringLiteral("MEF"))->click();
  QWidget* editeur = Fenetres::Instance(NomsModeles::FormNewModeles::Nom);
  ASSERT_TRUE(editeur);
  EXPECT_EQ(BoitesEcrans::Lire(editeur, QStringLiteral("NumSoc")), QString::number(acme));
  EXPECT_EQ(BoitesEcrans::Lire(editeur, QStringLiteral("NumContact")), QStringLiteral("7"));
  EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("8"));
  // The screen closes once events are processed, not during the click, so its button is not
  // destroyed while its own signal is being handled.
  FinDuTour();
  EXPECT_FALSE(Fenetres::EstChargee(NomsModeles::FormGenerDoc::Nom));
}

TEST_F(FormGenerDocTest, UneFenetreTresPetiteDonneDesTaillesNulles) {
  // Smaller than the margins of the layout, so a size computed by subtraction would come out
  // negative; it must stop at 0.
  Ecran()->resize(40, 30);
  for (const char* nom : {"NouveauCadre3", "ListeModelesGen", "CadreTx", "CKEditor", "CadreBleu3"}) {
    const QWidget* w = Enfant(QString::fromLatin1(nom));
    ASSERT_TRUE(w) << nom;
    EXPECT_GE(w->width(), 0) << nom;
    EXPECT_GE(w->height(), 0) << nom;
  }
  // Two sizes are checked for exactly 0, to show that the limit was really reached at this window
  // size.
  EXPECT_EQ(Enfant(QStringLiteral("NouveauCadre3"))->height(), 0);
  EXPECT_EQ(Enfant(QStringLiteral("CadreTx"))->width(), 0);
}

}  // namespace

namespace {

// With the real web view: an HTML document without form elements reaches the
// program's editing page once it has loaded.
TEST_F(FormGenerDocTest, LaPageDEditionReelleRecoitLeHtmlFusionne) {
  PreparerMoteurWeb();
  // Takes the place of the factory from SetUp so that the screen builds its own web host. The
  // pointer hote is therefore not set in this test.
  Fenetres::Enregistrer(NomsModeles::FormGenerDoc::Nom, [] { return new FormGenerDoc; });
  ASSERT_TRUE(SaveModele(QStringLiteral("Note"), 1, QString(), QStringLiteral("<p>Note pour #raisonsociale#</p>")));
  Ecran()->ChargerListeModeles();
  // Checks that the screen really uses the web view before relying on its loading calls.
  auto* web = dynamic_cast<HoteEditeurHtmlWeb*>(&Ecran()->Hote());
  ASSERT_TRUE(web);
  // A first load warms the engine up; the rendering then waits for its own.
  web->Naviguer(QUrl::fromLocalFile(PagesModeles::Chemin(QStringLiteral("editor.html"))));
  ASSERT_TRUE(web->AttendrePage(30000));
  Rendre(QStringLiteral("Note"), zenith);
  EXPECT_TRUE(web->Pret());
  // Read back from the page itself, so this shows that the merged HTML arrived in the editor, with
  // the "&" of the company name still escaped.
  EXPECT_TRUE(Ecran()->CkGetHtml().contains(QStringLiteral("Note pour Zénith &amp; Fils"))) << Ecran()->CkGetHtml().toStdString();
  EXPECT_EQ(Ecran()->TypeDocGenere(), 1);
}

}  // namespace
// One call gives an opening its state: the values given are taken as given
// (quotes, « », ; and % kept), the others start anew at each opening.
TEST_F(FormGenerDocTest, LEtatDUneOuvertureVientDUnSeulAppel) {
  namespace G = NomsModeles::FormGenerDoc;
  // An apostrophe, quotes, a semicolon and a percent sign, any of which could be altered if the
  // values were passed as text to be parsed.
  const QString suffixe = QStringLiteral("20260303_L'Atelier « Réuni » ; 100 %");
  // The first case gives every value. The second gives the company number as text and only a
  // template name besides, so it must read 13 and find the others back at 0 or empty, although the
  // same screen has just held the values of the first case.
  const struct {
    QVariantMap etat;
    qint64 numSoc;
    qint64 numContact;
    QString nomContact;
    int numFinance;
    QString suffixe;
  } cas[] = {
      {{{G::NumSoc, 12}, {G::NumContact, 17}, {G::NomContact, QStringLiteral("Jean O'Neil")}, {G::NumFinance, 432},
        {G::SuffixeNomFichier, suffixe}, {G::NomModeleChoisi, QStringLiteral("Devis")}},
       12, 17, QStringLiteral("Jean O'Neil"), 432, suffixe},
      {{{G::NumSoc, QStringLiteral("13")}, {G::NomModeleChoisi, QStringLiteral("Organigramme")}}, 13, 0, QString(), 0, QString()},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.numSoc);
    FormGenerDoc* e = Ecran();
    ASSERT_TRUE(Fenetres::Appeler(G::Nom, G::PreparerGeneration, c.etat));
    // The state is read back as properties under the same names that serve as keys of the map.
    EXPECT_EQ(e->property(G::NumSoc).toLongLong(), c.numSoc);
    EXPECT_EQ(e->property(G::NumContact).toLongLong(), c.numContact);
    EXPECT_EQ(e->property(G::NomContact).toString(), c.nomContact);
    EXPECT_EQ(e->property(G::NumFinance).toInt(), c.numFinance);
    EXPECT_EQ(e->property(G::SuffixeNomFichier).toString(), c.suffixe);
    EXPECT_EQ(e->property(G::NomModeleChoisi), c.etat.value(QString::fromLatin1(G::NomModeleChoisi)));
    // Ends this opening, so that the next case starts from the default state instead of adding to
    // this one.
    FinDuTour();
  }
}
