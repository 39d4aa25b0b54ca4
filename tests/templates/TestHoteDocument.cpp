// The document screen's editor host over a real database: the guard of the
// editing page, its failures, the import of a file into the document, the
// HTML preview through the HTML print layer (a recording engine), and the
// hand-over to the template editor with a preview open.

#include "ApercuTemoin.h"
#include "ChampsEcritsTx.h"
#include "EnvironnementTest.h"
#include "FauxHoteEditeurHtml.h"
#include "FauxImprimantes.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/ImpressionHtml.h"
#include "core/Principale.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CadreTraitementTexte.h"
#include "templates/DocumentModeleTx.h"
#include "templates/FormGenerDoc.h"
#include "templates/HoteDocument.h"
#include "templates/ModelesManager.h"
#include "templates/NomsModeles.h"
#include "templates/frmPrintPreview.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Each test opens a fresh database with one company in it and drives the real document screen,
// whose web editor is a fake that the test can steer. Fenetres builds the screens on demand from
// the factories registered in SetUp, so Ecran() and Apercu() look windows up instead of keeping
// them. A test usually renders a template with Rendre, runs one operation, then reads the fake
// page, the recording engine, the error log and the messages gathered in reponses. The pointer
// hote is set by the screen's factory, so Ecran() must have run before a test touches it.
class HoteDocumentTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs with a null
    // base.
    ASSERT_TRUE(NouvelleBase());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    base = OuvrirBase();
    ASSERT_TRUE(base);
    // The name has a ligature, accents and an apostrophe, so a merge or a file that mishandles any
    // of them shows up in the tests. It is bound as a parameter and needs no SQL quoting.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES (?)"),
                               {QStringLiteral("Œuvres d'Été")}));
    // Read straight after the INSERT, because Rendre types this number in the screen and the tests
    // expect it back from the preview and the template editor.
    societe = base->DernierNum();
    Imprimantes::DefinirFournisseur(std::make_shared<FauxImprimantes>());
    moteur = std::make_unique<ApercuTemoin>();
    // The raw pointer is taken before the move, after which the screen owns the host. The factory
    // captures this, so it must not run once the fixture is gone; a screen built again would
    // replace hote with its own new fake.
    Fenetres::Enregistrer(NomsModeles::FormGenerDoc::Nom, [this] {
      auto h = std::make_unique<FauxHoteEditeurHtml>();
      hote = h.get();
      auto* f = new FormGenerDoc(std::move(h));
      f->Logique().AttenteParTourMs = 1;
      return f;
    });
    Fenetres::Enregistrer(NomsModeles::frmPrintPreview::Nom, [] { return new frmPrintPreview; });
  }
  void TearDown() override {
    // Windows go first, while the engine, the printers and the database they may use still exist.
    // The base handle is then released before the parent class cleans up.
    Fenetres::DechargerTout();
    moteur.reset();
    Imprimantes::DefinirFournisseur(nullptr);
    base.reset();
    EnvironnementTest::TearDown();
  }

  // The cast is unchecked; it holds because the factory registered under this name builds a
  // FormGenerDoc.
  FormGenerDoc* Ecran() { return static_cast<FormGenerDoc*>(Fenetres::AuPremierPlan(NomsModeles::FormGenerDoc::Nom)); }
  // Null when no preview window is loaded, which the HTML preview test uses to tell the two kinds
  // of preview apart.
  frmPrintPreview* Apercu() {
    return qobject_cast<frmPrintPreview*>(Fenetres::Instance(NomsModeles::frmPrintPreview::Nom));
  }
  // Handling one event can queue another, so three passes let a short chain finish. It does not
  // wait for timers that are still running.
  static void Laisser() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // A template rendered for the company, chosen in the list or not.
  void Rendre(const QString& modele, bool dansLaListe) {
    FormGenerDoc* e = Ecran();
    // The company comes first, since the fields of the template are filled from it.
    BoitesEcrans::Ecrire(e, NomsModeles::FormGenerDoc::NumSoc, QString::number(societe));
    Laisser();
    if (dansLaListe) {
      e->ChargerListeModeles();
      auto* liste = e->findChild<QListWidget*>(QStringLiteral("ListeModelesGen"));
      const QList<QListWidgetItem*> trouves = liste->findItems(modele, Qt::MatchExactly);
      // A failed ASSERT in this helper leaves only the helper; the calling test goes on.
      ASSERT_EQ(trouves.size(), 1);
      liste->setCurrentItem(trouves.first());
      // setCurrentItem does not emit itemClicked, so the user's click has to be played by hand.
      Q_EMIT liste->itemClicked(trouves.first());
    } else {
      // The template name is given without touching the list, so no list item is current. The
      // preview then has no title to take.
      e->setProperty(NomsModeles::FormGenerDoc::NomModeleChoisi, modele);
      e->RendreModele(false);
    }
    Laisser();
  }
  // Builds a word-processor template: a scratch document turns the text with its [field] marks
  // into RTF, stored with type 4. The HTML templates in these tests are stored with type 0 or 1.
  static void ModeleTx(const QString& nom, const QString& texte) {
    DocumentTx d;
    EcrireAvecChamps(d, texte);
    ASSERT_TRUE(SaveModele(nom, 4, QString(), QString::fromUtf8(d.SaveToMemoryBuffer(Tx::FormatRtf).value())));
  }
  // An unreadable file gives an empty array, so the comparison in the test fails with a plain
  // difference.
  static QByteArray Octets(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  std::shared_ptr<Base> base;
  qint64 societe = 0;
  // Not owned. It dangles as soon as the screen is unloaded.
  FauxHoteEditeurHtml* hote = nullptr;
  std::unique_ptr<ApercuTemoin> moteur;
};

TEST_F(HoteDocumentTest, CkSetHtmlRemplitLaPageDEditionMemeEnChargementMaisPasUneAutrePage) {
  struct Cas {
    const char* adresse;
    bool pret;  // ready state 4
    bool tente;
  };
  // The write is tried when the page is ready or when its address is the editing page in any
  // letter case. So EDITOR.html still loading is tried and fails, about:blank still loading is
  // ignored without a trace, and both ready pages are filled.
  for (const Cas c : {Cas{"file:///opt/brennix/EDITOR.html", false, true}, Cas{"about:blank", false, false},
                      Cas{"about:blank", true, true}, Cas{"file:///opt/brennix/editor.html", true, true}}) {
    SCOPED_TRACE(testing::Message() << c.adresse << " " << c.pret);
    Ecran();
    hote->adresse = QString::fromLatin1(c.adresse);
    hote->pret = c.pret;
    // The same screen and fake serve every case, so the page is emptied again before each one.
    hote->document = EditeurHtml::PageVide;
    // The log keeps growing from case to case; only a rise in the count belongs to this call.
    const int avant = JournalErreurs().count(QStringLiteral("FromModele.CkSetHtml"));
    Ecran()->CkSetHtml(QStringLiteral("<p>Chère cliente</p>"));
    const bool rempli = hote->document == QStringLiteral("<p>Chère cliente</p>");
    const bool journalise = JournalErreurs().count(QStringLiteral("FromModele.CkSetHtml")) > avant;
    // Still loading, the page cannot take it yet: the attempt is logged.
    EXPECT_EQ(rempli || journalise, c.tente);
    EXPECT_EQ(rempli, c.tente && c.pret);
  }
}

TEST_F(HoteDocumentTest, CkGetHtmlSansLElementDeContenuRendUnTexteVideEtUnSeulRecord) {
  Ecran();
  // A name placed in absentes is one the fake page does not have. The read must then end in an
  // empty string and a single log record, not in an exception.
  hote->absentes.insert(EditeurHtml::ElementContenu);
  EXPECT_EQ(Ecran()->CkGetHtml(), QString());
  EXPECT_EQ(JournalErreurs().count(QStringLiteral("FromModele.CkGetHtml")), 1);
}

TEST_F(HoteDocumentTest, LImportDUnFichierSelonSonChemin) {
  const QString rtf = Racine() + QStringLiteral("/lettre d'été.rtf");
  {
    DocumentTx source;
    source.SetText(QStringLiteral("Texte importé"));
    ASSERT_GT(source.Save(rtf, Tx::FormatRtf), 0);
  }
  const QString docx = Racine() + QStringLiteral("/abime.docx");
  {
    // The inner block closes the file, so its bytes are on disk before the import opens it.
    QFile f(docx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes begin like a ZIP archive, the container of a docx, but nothing valid follows. The
    // blank after \x04 also ends the escape: the c of "ceci" is a hexadecimal digit and would be
    // read into it.
    f.write("PK\x03\x04 ceci n'est pas un document");
  }
  struct Cas {
    const char* nom;
    std::optional<QString> choisi;  // the dialog's answer; nothing: cancelled
    QString texte;                  // the document afterwards
    QString message;
    bool journal;
  };
  const QString avant = QStringLiteral("Avant l'import");
  const Cas cas[] = {
      {"cancelled dialog", std::nullopt, avant, QString(), false},
      {"path between double quotes", u'"' + rtf + u'"', QStringLiteral("Texte importé"), QString(), false},
      {"unknown type", Racine() + QStringLiteral("/a.odt"), avant, QStringLiteral("Type de fichier inconnu."), false},
      {"corrupt docx", docx, avant, QStringLiteral("Erreur lors de l'ouverture du fichier.\r\n"), true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Messages add up over the cases, so mid(dejaDit) below keeps those of this case alone.
    const qsizetype dejaDit = reponses->Textes().size();
    CadreTraitementTexte& cadre = Ecran()->TraitementTexte();
    // A successful import replaces the text, so each case starts again from a known one.
    Ecran()->Document().SetText(avant);
    // Takes the place of the file dialog, which is asked because OuvrirFichier receives an empty
    // path. The captured case lives in the array cas, which outlasts the call.
    cadre.Operations().ChoisirFichier = [&c] { return c.choisi; };
    const int journal = JournalErreurs().count(QStringLiteral("FormModeles.TxOpenFile"));
    cadre.Operations().OuvrirFichier(QString());
    EXPECT_EQ(Ecran()->Document().Text().trimmed(), c.texte);
    const QStringList dits = reponses->Textes().mid(dejaDit);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(dits.isEmpty());
    } else {
      ASSERT_EQ(dits.size(), 1);
      EXPECT_TRUE(dits.first().startsWith(c.message)) << dits.first().toStdString();
      // The cause follows the message.
      if (c.journal) {
        EXPECT_GT(dits.first().size(), c.message.size());
      }
    }
    EXPECT_EQ(JournalErreurs().count(QStringLiteral("FormModeles.TxOpenFile")) > journal, c.journal);
    // The wait cursor must be gone on every way out: cancelled, imported, refused or failed.
    EXPECT_NE(cadre.cursor().shape(), Qt::WaitCursor);
  }
}

TEST_F(HoteDocumentTest, LApercuHtmlEcritLaPageEnUtf8EtLaMontreUneFoisChargee) {
  // The text mixes a ligature, a dash, Japanese and the euro sign, which no single-byte character
  // set can hold together.
  ASSERT_TRUE(SaveModele(QStringLiteral("Enquête"), 1, QString(),
                         QStringLiteral("<p>Œuvre – 東京 € pour #raisonsociale#</p><input name=a>")));
  Rendre(QStringLiteral("Enquête"), true);
  // isHidden looks at the widget's own state, so the check does not depend on whether its window
  // is on screen.
  ASSERT_FALSE(Ecran()->findChild<QWidget*>(QStringLiteral("CKEditor"))->isHidden()) << "HTML mode";
  // What the page holds as the user left it.
  hote->document = QStringLiteral("<html><head><title></title></head><body><p>Œuvre – 東京 € pour Œuvres d'Été</p></body></html>");
  const QString html = Ecran()->CkGetHtml();
  ASSERT_TRUE(html.contains(QStringLiteral("東京"))) << html.toStdString();
  Ecran()->AfficherApercu();
  const QString fichier = HoteDocument::FichierPrevisu();
  EXPECT_EQ(moteur->Fichiers(), QStringList{fichier});
  const QByteArray octets = Octets(fichier);
  EXPECT_EQ(octets, ImpressionHtml::PageUtf8(html));
  EXPECT_TRUE(octets.contains("<meta charset=\"utf-8\">"));
  EXPECT_TRUE(QString::fromUtf8(octets).contains(QStringLiteral("Œuvre – 東京 €")));
  // AfficherApercu only starts the load. The preview is counted once events have run, hence 0 here
  // and 1 after Laisser().
  EXPECT_EQ(moteur->Apercus(), 0) << "shown from the event loop";
  Laisser();
  EXPECT_EQ(moteur->Apercus(), 1);
  EXPECT_EQ(moteur->Vivants(), 0);
  EXPECT_FALSE(Apercu()) << "not the word-processor preview";
}

TEST_F(HoteDocumentTest, UnePageJamaisPreteNeMontreRienEtNeDitRien) {
  ASSERT_TRUE(SaveModele(QStringLiteral("Enquête"), 1, QString(), QStringLiteral("<p>Texte</p><input name=a>")));
  Rendre(QStringLiteral("Enquête"), true);
  // The engine now never reports the page as ready, so only the time limit can end the preview.
  moteur->DefinirPret(false);
  QElapsedTimer temps;
  temps.start();
  Ecran()->AfficherApercu();
  while (moteur->Vivants() > 0 && temps.elapsed() < 8000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // The bound sits 100 ms under the 5 s limit to allow for timer precision. The 8000 ms in the
  // loop only keeps the test from hanging if the page is never given up.
  EXPECT_GE(temps.elapsed(), 4900);
  EXPECT_EQ(moteur->Vivants(), 0) << "given up after 5 s";
  EXPECT_EQ(moteur->Apercus(), 0);
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(HoteDocumentTest, SansModeleChoisiDansLaListeLApercuNAPasDeTitre) {
  ModeleTx(QStringLiteral("Relance"), QStringLiteral("Madame, [raisonsociale]"));
  Rendre(QStringLiteral("Relance"), false);
  Ecran()->AfficherApercu();
  ASSERT_TRUE(Apercu());
  EXPECT_EQ(Apercu()->Titre(), QString());
  // The addresses are compared: the preview shows the screen's own document and not a copy, which
  // is why it cannot outlive the screen.
  EXPECT_EQ(Apercu()->DocumentMontre(), &Ecran()->Document());
  EXPECT_EQ(Apercu()->NumSoc().toString(), QString::number(societe)) << "journaled for the document's company";
  EXPECT_TRUE(moteur->Fichiers().isEmpty());
}

TEST_F(HoteDocumentTest, QuitterPourLEditeurDeModelesFermeLApercuOuvert) {
  // Only the two boxes are provided, found by their object names. They are children of the widget
  // and are deleted with it.
  Fenetres::Enregistrer(NomsModeles::FormNewModeles::Nom, [] {
    auto* editeur = new QWidget;
    for (const char* nom : {"NumSoc", "NumContact"}) (new QLineEdit(editeur))->setObjectName(QString::fromLatin1(nom));
    return editeur;
  });
  ModeleTx(QStringLiteral("Relance"), QStringLiteral("Madame, [raisonsociale]"));
  Rendre(QStringLiteral("Relance"), true);
  Ecran()->Document().PrintZoom = 80;
  Ecran()->AfficherApercu();
  // A QPointer becomes null when the window is destroyed, so it can be tested after the screen has
  // gone.
  QPointer<frmPrintPreview> apercu = Apercu();
  ASSERT_FALSE(apercu.isNull());
  EXPECT_EQ(apercu->Titre(), QStringLiteral("Relance"));
  // Forces a drawing now, so the preview has really used the document before the document
  // disappears.
  apercu->PagePicture()->repaint();
  Ecran()->findChild<QAbstractButton*>(QStringLiteral("MEF"))->click();
  Laisser();
  EXPECT_FALSE(Fenetres::EstChargee(NomsModeles::FormGenerDoc::Nom));
  EXPECT_TRUE(apercu.isNull()) << "the preview of a document that is gone closes";
  EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("8"));
  const QWidget* editeur = Fenetres::Instance(NomsModeles::FormNewModeles::Nom);
  ASSERT_TRUE(editeur);
  EXPECT_EQ(BoitesEcrans::Lire(editeur, NomsModeles::FormNewModeles::NumSoc), QString::number(societe));
}

}  // namespace

namespace {

// When the page cannot give its content, the preview falls back on the merged template:
// #raisonsociale# has become the company name and the input tag is still there.
TEST_F(HoteDocumentTest, UnFormulaireSansPageDEditionEstApercuDansSaVersionFusionnee) {
  ASSERT_TRUE(SaveModele(QStringLiteral("Enquête"), 1, QString(),
                         QStringLiteral("<p>Réponse de #raisonsociale#</p><input name=a>")));
  Rendre(QStringLiteral("Enquête"), true);
  hote->absentes.insert(QStringLiteral("GetXHTML()"));
  Ecran()->AfficherApercu();
  const QString page = QString::fromUtf8(Octets(HoteDocument::FichierPrevisu()));
  EXPECT_TRUE(page.contains(QStringLiteral("Réponse de Œuvres d'Été"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("<input name=a>")));
}

}  // namespace
