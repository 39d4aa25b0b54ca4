// The print preview: its layout and zoom rules, the page buttons, the
// printer labels, and print runs into real PDF files read back with
// pdfinfo and pdftotext, with the history entry they leave in a real
// journal. Printers are played by FauxImprimantes.

#include "EnvironnementTest.h"
#include "EcranTemoin.h"
#include "FauxImprimantes.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/ApercuImpression.h"
#include "templates/NomsModeles.h"
#include "templates/SortiesDocument.h"
#include "templates/frmPrintPreview.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using namespace ApercuImpression;

// A4 in twips, 1440 to the inch: 210 mm / 25.4 x 1440 gives 11906 and 297 mm gives 16838. The
// layout and zoom expectations below are worked out from these two sides.
const QSize kA4(11906, 16838);

// --- Rules without a window ------------------------------------------------------

Fenetre FenetreDe(int largeur, int hauteur) {
  // The inner width equals the outer one, so window borders take nothing from the sums. The sizes
  // of the bar and the cancel button are fixed here because the expectations use them: 2700 is
  // half of 5400, while 600 and 480 are taken off the height.
  Fenetre f;
  f.largeur = largeur;
  f.largeurInterieure = largeur;
  f.hauteurInterieure = hauteur;
  f.largeurBarre = 5400;
  f.hauteurBarre = 600;
  f.hauteurAnnuler = 480;
  return f;
}

TEST(ApercuImpressionRegles, UnePageA4PortraitGardeSesProportionsEtEstCentreeEnLargeur) {
  const Disposition d = Disposer(FenetreDe(12000, 9000), kA4, QSize(10, 10));
  // The page area starts right of the 3500-wide panel and keeps 120 on the right; below it go the
  // bar's 600 and a gap of 300. For 12000 x 9000 that makes 8380 x 8100.
  EXPECT_EQ(d.zonePage, QRect(3500, 0, 12000 - 3500 - 120, 9000 - 600 - 300));
  EXPECT_EQ(d.page.top(), 100);
  EXPECT_EQ(d.page.height(), d.zonePage.height() - 200);
  // The height leads: 8100 less 100 above and below gives 7900, hence a width of about 5586 by the
  // A4 ratio. The QSize(10, 10) passed in must not survive, as the window has room for a computed
  // size.
  EXPECT_NEAR(double(d.page.width()) / d.page.height(), 210.0 / 297.0, 0.001);
  // Twice the left edge plus the width gives back the area's width when centred; the tolerance of
  // 1 absorbs the halving of an odd remainder.
  EXPECT_NEAR(d.page.left() * 2 + d.page.width(), d.zonePage.width(), 1);
  EXPECT_EQ(d.panneau, QRect(0, 0, 3500, 9000 - 120));
  // The bar is centred on everything right of the panel, without the 120 margin of the page area:
  // 3500 + 4250 - 2700 = 5050.
  EXPECT_EQ(d.barre, QPoint(3500 + (12000 - 3500) / 2 - 2700, 9000 - 600));
  EXPECT_EQ(d.hautAnnuler, 9000 - 480 - 240);
}

TEST(ApercuImpressionRegles, UnePagePaysageEstLimiteeParLaLargeurEtCentreeEnHauteur) {
  // On its side the page would need a width of about 11173 to fill the height of 7900, but only
  // 8180 is free. The width therefore leads, the height comes to about 5784, and the spare height
  // is shared above and below.
  const Disposition d = Disposer(FenetreDe(12000, 9000), kA4.transposed(), QSize(10, 10));
  EXPECT_EQ(d.page.left(), 100);
  EXPECT_EQ(d.page.width(), d.zonePage.width() - 200);
  EXPECT_NEAR(double(d.page.height()) / d.page.width(), 210.0 / 297.0, 0.001);
  EXPECT_NEAR(d.page.top() * 2 + d.page.height(), d.zonePage.height(), 1);
}

TEST(ApercuImpressionRegles, UneFenetrePlusPetiteQueSesPanneauxGardeLaTailleDeLaPage) {
  struct Cas {
    int largeur, hauteur;
  };
  // The first two windows are narrower than the panel, the third is too low for the 900 kept under
  // the page, and the last has no size at all. Plain subtraction would give negative sides, so the
  // areas stop at 0 and the page keeps the size handed in as third argument.
  for (const Cas c : {Cas{2000, 500}, Cas{3000, 9000}, Cas{12000, 700}, Cas{0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.largeur << " x " << c.hauteur);
    const Disposition d = Disposer(FenetreDe(c.largeur, c.hauteur), kA4, QSize(4000, 5000));
    EXPECT_EQ(d.page.size(), QSize(4000, 5000));
    EXPECT_GE(d.zonePage.width(), 0);
    EXPECT_GE(d.zonePage.height(), 0);
    EXPECT_GE(d.panneau.height(), 0);
  }
  // No printer page at all: nothing divides by zero.
  EXPECT_EQ(Disposer(FenetreDe(12000, 9000), QSize(0, 0), QSize(7, 9)).page.size(), QSize(7, 9));
}

TEST(ApercuImpressionRegles, LeZoomSAjusteALaLargeurOuALaHauteur) {
  struct Cas {
    QSize image;
    std::optional<int> zoom;
  };
  // Each zoom is the image's side over the paper's, as a rounded percentage: 8000 x 5000 gives 67
  // by the width and 29.7, so 30, by the height. The smaller height zoom wins as it is; otherwise
  // the width zoom applies, and below 10 it yields no value.
  const Cas cas[] = {
      {QSize(5585, 7900), 47},   // the width fits the height
      {QSize(8000, 5000), 30},   // zH < zW: by the height, no lower bound
      {QSize(500, 2000), {}},    // zW 4 < 10, zH 12 >= zW: blank
      {QSize(1000, 200), 1},     // zH 1 < zW 8: no lower bound in this branch
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.image.width() << " x " << c.image.height());
    EXPECT_EQ(AjusterZoom(c.image, kA4), c.zoom);
  }
  // A paper without size has no ratio to compute, so the result is empty rather than a number.
  EXPECT_EQ(AjusterZoom(QSize(100, 100), QSize(0, 0)), std::nullopt);
}

TEST(ApercuImpressionRegles, LesBoutonsDePageSuiventLaPageCourante) {
  struct Cas {
    int page, pages;
    bool suivante, precedente;
    const char* libelle;
  };
  // Pages count from 1: next needs page < pages and previous needs page > 1, so a single page
  // disables both. The 12 of 105 case checks that numbers of several digits go whole into the
  // label.
  for (const Cas c : {Cas{1, 1, false, false, "Page 1 sur 1"}, Cas{1, 3, true, false, "Page 1 sur 3"},
                      Cas{2, 3, true, true, "Page 2 sur 3"}, Cas{3, 3, false, true, "Page 3 sur 3"},
                      Cas{12, 105, true, true, "Page 12 sur 105"}}) {
    const Navigation n = MajNavigation(c.page, c.pages);
    EXPECT_EQ(n.suivante, c.suivante) << c.libelle;
    EXPECT_EQ(n.precedente, c.precedente) << c.libelle;
    EXPECT_EQ(n.libelle, QString::fromLatin1(c.libelle));
  }
}

TEST(ApercuImpressionRegles, LesFormatsDePapierOntLeurNom) {
  struct Cas {
    int code;
    const char* nom;
  };
  // A code without a name here comes back as its decimal text, zero and negative ones included.
  // Code 5 is such a case, although NomPapierEnService below does name it.
  for (const Cas c : {Cas{1, "Letter US"}, Cas{8, "A3"}, Cas{9, "A4"}, Cas{11, "A5"}, Cas{27, "Env. DL"},
                      Cas{70, "A6"}, Cas{5, "5"}, Cas{0, "0"}, Cas{-3, "-3"}})
    EXPECT_EQ(Imprimantes::NomFormatPapier(c.code), QString::fromLatin1(c.nom));
  // The preview names the paper in use: a queue that names none prints on
  // Qt's page for it, never shown as a bare code.
  for (const int code : {0, -3}) {
    ReglagesImprimante sansPapier;
    sansPapier.formatPapier = code;
    const QString nom = Imprimantes::NomPapierEnService(sansPapier);
    EXPECT_FALSE(nom.isEmpty());
    EXPECT_NE(nom, QString::number(code));
  }
  // The same code 5 that NomFormatPapier leaves as "5" gets a real name here, because this is the
  // text the preview shows; code 9 reads the same in both.
  ReglagesImprimante legal;
  legal.formatPapier = 5;
  EXPECT_EQ(Imprimantes::NomPapierEnService(legal), QStringLiteral("Legal"));
  legal.formatPapier = 9;
  EXPECT_EQ(Imprimantes::NomPapierEnService(legal), QStringLiteral("A4"));
  // The second argument is the orientation: 1 keeps the upright sides and 2 swaps them, the same 2
  // that the preview labels as Paysage.
  EXPECT_EQ(Imprimantes::TaillePapier(9, 1), QSize(11906, 16838));
  EXPECT_EQ(Imprimantes::TaillePapier(9, 2), QSize(16838, 11906));
}

TEST(ApercuImpressionRegles, LeTexteDuJournalNommeLeDestinataireEtLeModele) {
  EXPECT_EQ(TexteImpression(QStringLiteral("Jean Martin"), QStringLiteral("Relance")),
            QStringLiteral("Impression courrier postal à Jean Martin\r\nModele : Relance"));
  // Without a model name the second line stays, ending in its colon and space, so the entry keeps
  // its two-line form.
  EXPECT_EQ(TexteImpression(QStringLiteral("ACME"), QString()),
            QStringLiteral("Impression courrier postal à ACME\r\nModele : "));
}

// --- The window, printers and print runs ---------------------------------------------

QString Sortie(const QString& programme, const QString& pdf) {
  // The final "-" makes pdftotext write to standard output instead of a file beside the PDF. If
  // the program cannot start or exceeds 30 seconds, its bracketed name is returned, which shows up
  // in the failing comparison.
  QProcess p;
  p.start(programme, {pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000)) return QStringLiteral("<%1>").arg(programme);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives -1 when pdfinfo does not finish or prints no page count, a value that cannot be mistaken
// for an expected number of pages.
int PagesPdf(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  if (!p.waitForFinished(30000)) return -1;
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Plays the company card: the preview's code finds the current company and contact through the
// boxes' object names, so those names are the contract to keep. The line edits are children of the
// card and die with it.
class CarteSociete : public QWidget {
 public:
  CarteSociete() {
    for (const char* nom : {"Num", "NumContact", "RaisonSociale", "NomContact"})
      (new QLineEdit(this))->setObjectName(QString::fromLatin1(nom));
    MontrerDansLeModele(this, QStringLiteral("FormProspect"));
  }
  // A number of 0 empties the Num box instead of writing "0": that is how a test says that no
  // company is on screen. NumContact is left untouched, hence empty.
  void Montrer(qint64 num, const QString& societe, const QString& contact) {
    findChild<QLineEdit*>(QStringLiteral("Num"))->setText(num ? QString::number(num) : QString());
    findChild<QLineEdit*>(QStringLiteral("RaisonSociale"))->setText(societe);
    findChild<QLineEdit*>(QStringLiteral("NomContact"))->setText(contact);
  }
};

// Each test runs with its own database, two companies, a fixed clock and fake printers that print
// into one PDF in the test's folder. A test opens the preview through Ouvrir, sets the fake
// dialog's answer, clicks, then reads the PDF, the Evenements rows and the recorded messages.
class ApercuImpressionTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Horloge::Fixer(QDateTime(QDate(2026, 12, 19), QTime(10, 30)));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    base = OuvrirBase();
    ASSERT_TRUE(base);
    imprimantes = std::make_shared<FauxImprimantes>();
    imprimantes->pdf = Racine() + QStringLiteral("/sortie.pdf");
    // The provider is installed before a preview opens, since the opening already reads the
    // default printer. The fixture keeps its own pointer to the fake, so tests can change its
    // answers afterwards.
    Imprimantes::DefinirFournisseur(imprimantes);
    Fenetres::Enregistrer(NomsModeles::frmPrintPreview::Nom, [] { return new frmPrintPreview; });
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new CarteSociete; });
    // The companies are inserted first because the card needs acme's number. zenith has no
    // contact, which makes its company name the only possible addressee.
    acme = Societe(QStringLiteral("ACME l'Éclair"), QStringLiteral("Jean Martin"));
    zenith = Societe(QStringLiteral("Zénith & Fils"), QString());
    Carte()->Montrer(acme, QStringLiteral("ACME l'Éclair"), QStringLiteral("Jean Martin"));
  }
  void TearDown() override {
    // Windows go first, while the database and the printers they may use still exist. The provider
    // and the clock are shared by the whole process and must be put back, or the next test would
    // inherit them.
    Fenetres::DechargerTout();
    Imprimantes::DefinirFournisseur(nullptr);
    Horloge::Liberer();
    base.reset();
    EnvironnementTest::TearDown();
  }

  // The number must be read straight after the insert, as it is that of the last row added. EXPECT
  // is used because ASSERT cannot leave a function that returns a value.
  qint64 Societe(const QString& nom, const QString& contact) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, NomContact) VALUES (?, ?)"),
                               {nom, contact}));
    return base->DernierNum();
  }
  // The static cast holds only because SetUp registers FormProspect with a factory that makes a
  // CarteSociete; another factory under that name would make it invalid.
  CarteSociete* Carte() { return static_cast<CarteSociete*>(Fenetres::AuPremierPlan(QStringLiteral("FormProspect"))); }

  // A document of exactly that many pages, "Texte de la page n" on each.
  static void Pages(DocumentTx& document, int pages) {
    QTextCursor curseur(document.Document());
    for (int p = 1; p <= pages; ++p) {
      // An empty document already holds one block, which becomes page 1. Each later page adds a
      // block that forces a break before itself, so 3 pages are 3 blocks; the document passed in
      // must be empty.
      if (p > 1) {
        QTextBlockFormat saut;
        saut.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        curseur.insertBlock(saut);
      }
      curseur.insertText(QStringLiteral("Texte de la page %1").arg(p));
    }
  }

  // Opens the preview by the call that documents go through, not by building the window. The
  // document is passed by address and must outlive the preview's use of it; an invalid numSoc
  // means the document names no company, so the card's one counts.
  frmPrintPreview* Ouvrir(DocumentTx& document, const QString& titre, const QVariant& numSoc = QVariant()) {
    DocumentGenere etat;
    etat.document = &document;
    etat.titreApercu = titre;
    etat.numSoc = numSoc;
    SortiesDocument::AfficherApercu(etat);
    return qobject_cast<frmPrintPreview*>(Fenetres::Instance(NomsModeles::frmPrintPreview::Nom));
  }
  template <class T = QWidget>
  static T* Enfant(QWidget* w, const char* nom) {
    // Gives null when no child of that type bears the name. Libelle and Actif use the result
    // directly, so they are only for controls known to exist.
    return w->findChild<T*>(QString::fromLatin1(nom));
  }
  static QString Libelle(QWidget* w, const char* nom) { return Enfant<QLabel>(w, nom)->text(); }
  static bool Actif(QWidget* w, const char* nom) { return Enfant(w, nom)->isEnabled(); }
  // Rows come back as "NumSoc|Detail" in order of creation, so one comparison checks both the
  // company and the text. A query that fails to open gives an empty list.
  QStringList Evenements() {
    QStringList lignes;
    Enregistrements rs = base->OuvrirEnregistrements(QStringLiteral("SELECT NumSoc, Detail FROM Evenements ORDER BY Num"));
    for (; rs.EstOuvert() && !rs.EstFin(); rs.Suivant())
      lignes << QString::number(rs.Entier(QStringLiteral("NumSoc"))) + u'|' + rs.Texte(QStringLiteral("Detail"));
    return lignes;
  }
  // The unloading of a preview finishes in the event queue, so a test must call this before it
  // checks that a QPointer has gone null. Several rounds are run because one event may post
  // another.
  static void Laisser() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  std::shared_ptr<Base> base;
  std::shared_ptr<FauxImprimantes> imprimantes;
  qint64 acme = 0;
  qint64 zenith = 0;
};

TEST_F(ApercuImpressionTest, LApercuMontreLImprimanteParDefautEtLaPremierePage) {
  DocumentTx document;
  Pages(document, 3);
  frmPrintPreview* apercu = Ouvrir(document, QStringLiteral("Relance"));
  ASSERT_TRUE(apercu);
  EXPECT_TRUE(apercu->isVisible());
  // The title given to the document does not become the window's title, which stays a single
  // space; "Relance" serves as the model name in the history entry.
  EXPECT_EQ(apercu->windowTitle(), QStringLiteral(" "));
  EXPECT_EQ(Libelle(apercu, "lblPrinterEnCours"), QStringLiteral("Imprimante sélectionnée :"));
  EXPECT_EQ(Libelle(apercu, "Label1"), QStringLiteral("Format papier imprimante :"));
  EXPECT_EQ(Libelle(apercu, "lblPrinter"), QStringLiteral("Bureau d'accueil"));
  EXPECT_EQ(Libelle(apercu, "lblFormatPapier"), QStringLiteral("A4"));
  EXPECT_EQ(Libelle(apercu, "lblOrient"), QStringLiteral("Orientation : Portrait"));
  EXPECT_EQ(Libelle(apercu, "lblPage"), QStringLiteral("Page 1 sur 3"));
  EXPECT_FALSE(Actif(apercu, "btnPrevious"));
  EXPECT_TRUE(Actif(apercu, "btnNext"));
  for (const char* bouton : {"btnPrint", "btnClose", "cmdPrintOpt"}) EXPECT_TRUE(Enfant(apercu, bouton)) << bouton;
}

TEST_F(ApercuImpressionTest, LesPagesSeSuiventEtLeCurseurDuDocumentVaAuDebutDeLaPage) {
  DocumentTx document;
  Pages(document, 3);
  frmPrintPreview* apercu = Ouvrir(document, QString());
  Enfant<QAbstractButton>(apercu, "btnNext")->click();
  EXPECT_EQ(Libelle(apercu, "lblPage"), QStringLiteral("Page 2 sur 3"));
  EXPECT_TRUE(Actif(apercu, "btnNext"));
  EXPECT_TRUE(Actif(apercu, "btnPrevious"));
  // The expected position is searched in the text rather than written as a number, so it holds
  // whatever the length of page 1. A zero selection length shows that the caret moved without
  // selecting.
  EXPECT_EQ(document.SelStart(), document.Text().indexOf(QStringLiteral("Texte de la page 2")));
  EXPECT_EQ(document.SelLength(), 0);
  Enfant<QAbstractButton>(apercu, "btnNext")->click();
  EXPECT_EQ(Libelle(apercu, "lblPage"), QStringLiteral("Page 3 sur 3"));
  EXPECT_FALSE(Actif(apercu, "btnNext"));
  Enfant<QAbstractButton>(apercu, "btnPrevious")->click();
  EXPECT_EQ(apercu->PageCourante(), 2);
  // Page changes and repaints paint from the one layout of the opening.
  apercu->PagePicture()->repaint();
  EXPECT_EQ(apercu->MisesEnPage(), 1);
}

TEST_F(ApercuImpressionTest, UnePageSeuleUnPapierInconnuEtUnDocumentPaysage) {
  // The paper is set before the opening because the labels are filled then.
  imprimantes->defaut.formatPapier = 5;
  DocumentTx document;
  Pages(document, 1);
  // Swapping the sides is all it takes to make the document landscape. The preview has to pass
  // that on to the current printer, hence the orientation of 2 checked at the end.
  std::swap(document.PageWidth, document.PageHeight);
  frmPrintPreview* apercu = Ouvrir(document, QString());
  EXPECT_EQ(Libelle(apercu, "lblPage"), QStringLiteral("Page 1 sur 1"));
  EXPECT_FALSE(Actif(apercu, "btnNext"));
  EXPECT_FALSE(Actif(apercu, "btnPrevious"));
  EXPECT_EQ(Libelle(apercu, "lblFormatPapier"), QStringLiteral("Legal"));
  EXPECT_EQ(Libelle(apercu, "lblOrient"), QStringLiteral("Orientation : Paysage"));
  EXPECT_EQ(Imprimantes::Courante().orientation, 2);
}

TEST_F(ApercuImpressionTest, ImprimerToutesLesPagesJournaliseChezLeContactEtRendLeZoom) {
  DocumentTx document;
  Pages(document, 3);
  // An unusual zoom, neither 100 nor a likely fitted value, so that the check at the end can tell
  // a restored zoom from one left behind by the display or the print run.
  document.PrintZoom = 80;
  QPointer<frmPrintPreview> apercu = Ouvrir(document, QStringLiteral("Relance"));
  // Forces the painting now, so the preview has really drawn the page before the print run starts.
  apercu->PagePicture()->repaint();
  imprimantes->reponse = FauxImprimantes::Choix(QStringLiteral("Bureau d'accueil"));
  Enfant<QAbstractButton>(apercu, "btnPrint")->click();
  // The range offered by the print dialog must match the document: from 1 to its 3 pages.
  EXPECT_EQ(imprimantes->minVu, 1);
  EXPECT_EQ(imprimantes->maxVu, 3);
  EXPECT_EQ(PagesPdf(imprimantes->pdf), 3) << "no blank page after the last";
  EXPECT_EQ(Evenements(), QStringList{QString::number(acme) +
                                      QStringLiteral("|Impression courrier postal à Jean Martin\r\nModele : Relance")});
  Laisser();
  EXPECT_TRUE(apercu.isNull()) << "the preview unloads after printing";
  EXPECT_EQ(document.PrintZoom, 80);
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(ApercuImpressionTest, UnePlageDePagesNImprimeQueCesPages) {
  DocumentTx document;
  Pages(document, 3);
  frmPrintPreview* apercu = Ouvrir(document, QStringLiteral("Relance"));
  // The pair is the first and last page, both included: {2, 3} prints two pages. The printer is
  // another than the default, to check that the dialog's choice is the one opened.
  imprimantes->reponse = FauxImprimantes::Choix(QStringLiteral("Laser Compta"), std::pair{2, 3});
  Enfant<QAbstractButton>(apercu, "btnPrint")->click();
  EXPECT_EQ(PagesPdf(imprimantes->pdf), 2);
  const QString texte = Sortie(QStringLiteral("pdftotext"), imprimantes->pdf).trimmed();
  EXPECT_TRUE(texte.startsWith(QStringLiteral("Texte de la page 2"))) << texte.toStdString();
  EXPECT_FALSE(texte.contains(QStringLiteral("page 1")));
  EXPECT_EQ(imprimantes->imprimanteOuverte, QStringLiteral("Laser Compta"));
}

TEST_F(ApercuImpressionTest, LeNomVientDeLaSocieteSansContactEtDeLaSocieteDuDocument) {
  struct Cas {
    const char* nom;
    QVariant numSocDocument;
    QString contactEcran;
    qint64 societe;
    QString destinataire;
  };
  // The contact's name is used when the card shows the company concerned, else the company's name.
  // In the second case the card shows ACME, so "Zénith & Fils" can only come from the database; in
  // the third the number is a text, which must still match the card's company.
  const Cas cas[] = {
      {"screen's company without contact", QVariant(), QString(), acme, QStringLiteral("ACME l'Éclair")},
      {"the document's company, another one", zenith, QStringLiteral("Jean Martin"), zenith,
       QStringLiteral("Zénith & Fils")},
      {"the document's company is the screen's", QString::number(acme), QStringLiteral("Jean Martin"), acme,
       QStringLiteral("Jean Martin")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each case expects exactly one entry, so those of the previous case are removed first.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    Carte()->Montrer(acme, QStringLiteral("ACME l'Éclair"), c.contactEcran);
    DocumentTx document;
    Pages(document, 1);
    frmPrintPreview* apercu = Ouvrir(document, QStringLiteral("Offre"), c.numSocDocument);
    imprimantes->reponse = FauxImprimantes::Choix(QStringLiteral("Bureau d'accueil"));
    Enfant<QAbstractButton>(apercu, "btnPrint")->click();
    EXPECT_EQ(Evenements(), QStringList{QString::number(c.societe) + QStringLiteral("|Impression courrier postal à ") +
                                        c.destinataire + QStringLiteral("\r\nModele : Offre")});
    // Lets the printed preview unload while its document, local to this turn of the loop, is still
    // alive.
    Laisser();
  }
  // What the user typed in the quick-entry box is left alone (no box is used).
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(ApercuImpressionTest, SansSocieteNulleParUnePrintRienNEstJournaliseEtRienNEstDit) {
  // With an empty Num box and no company given by the document there is no one to attach an entry
  // to. Printing must still happen, and the absence of an entry must not raise a message.
  Carte()->Montrer(0, QString(), QString());
  DocumentTx document;
  Pages(document, 1);
  frmPrintPreview* apercu = Ouvrir(document, QStringLiteral("Offre"));
  imprimantes->reponse = FauxImprimantes::Choix(QStringLiteral("Bureau d'accueil"));
  Enfant<QAbstractButton>(apercu, "btnPrint")->click();
  EXPECT_EQ(PagesPdf(imprimantes->pdf), 1);
  EXPECT_TRUE(Evenements().isEmpty());
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(ApercuImpressionTest, UnDialogueAnnuleNImprimeRienEtLaisseLApercuOuvert) {
  DocumentTx document;
  Pages(document, 2);
  document.PrintZoom = 80;
  QPointer<frmPrintPreview> apercu = Ouvrir(document, QStringLiteral("Relance"));
  // An empty answer is how the fake dialog plays a cancel. The count of dialogs checked below
  // proves that the click got as far as the dialog, so the missing PDF is due to the cancel.
  imprimantes->reponse.reset();
  Enfant<QAbstractButton>(apercu, "btnPrint")->click();
  Laisser();
  EXPECT_EQ(imprimantes->dialogues, 1);
  EXPECT_FALSE(QFile::exists(imprimantes->pdf));
  EXPECT_TRUE(Evenements().isEmpty());
  ASSERT_FALSE(apercu.isNull());
  EXPECT_TRUE(apercu->isVisible());
  Enfant<QAbstractButton>(apercu, "btnClose")->click();
  Laisser();
  EXPECT_TRUE(apercu.isNull());
  EXPECT_EQ(document.PrintZoom, 80);
}

TEST_F(ApercuImpressionTest, UneImpressionQuiEchoueNEstPasJournalisee) {
  DocumentTx document;
  Pages(document, 2);
  QPointer<frmPrintPreview> apercu = Ouvrir(document, QStringLiteral("Relance"));
  // The folders do not exist, so the PDF cannot be written. The path is changed after the opening,
  // since it matters only when printing starts.
  imprimantes->pdf = Racine() + QStringLiteral("/absent/dossier/sortie.pdf");
  imprimantes->reponse = FauxImprimantes::Choix(QStringLiteral("Bureau d'accueil"));
  Enfant<QAbstractButton>(apercu, "btnPrint")->click();
  Laisser();
  EXPECT_TRUE(Evenements().isEmpty());
  // A failure shows one message, logs the name of the handler and leaves the preview open for
  // another try; the history must not claim a letter that was not printed.
  EXPECT_EQ(reponses->Textes(),
            QStringList{QStringLiteral("L'impression n'a pas abouti : le document n'a pas été imprimé en entier.")});
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("frmPrintPreview.btnPrint_Click")));
  EXPECT_FALSE(apercu.isNull());
}

TEST_F(ApercuImpressionTest, LImprimanteSeChoisitParSonNomEnCapitalesLaDerniereGagne) {
  // "pdf" and "PDF" differ only by case, so the "Pdf" answered by the dialog matches both. The
  // search does not stop at the first match, hence the last, "PDF", is kept with the spelling of
  // the list.
  imprimantes->noms = {QStringLiteral("pdf"), QStringLiteral("Bureau d'accueil"), QStringLiteral("PDF")};
  DocumentTx document;
  Pages(document, 1);
  frmPrintPreview* apercu = Ouvrir(document, QString());
  imprimantes->reponse = FauxImprimantes::Choix(QStringLiteral("Pdf"));
  imprimantes->reponse->reglages.orientation = 2;
  imprimantes->reponse->reglages.formatPapier = 11;
  Enfant<QAbstractButton>(apercu, "cmdPrintOpt")->click();
  EXPECT_EQ(Imprimantes::Courante().nom, QStringLiteral("PDF"));
  // Once a printer is chosen by hand, the current settings no longer follow the default printer.
  EXPECT_FALSE(Imprimantes::Courante().suitDefaut);
  EXPECT_EQ(Libelle(apercu, "lblPrinter"), QStringLiteral("PDF"));
  EXPECT_EQ(Libelle(apercu, "lblFormatPapier"), QStringLiteral("A5"));
  EXPECT_EQ(Libelle(apercu, "lblOrient"), QStringLiteral("Orientation : Paysage"));
  // A name no printer bears leaves the current one.
  imprimantes->reponse = FauxImprimantes::Choix(QStringLiteral("Inconnue"));
  Enfant<QAbstractButton>(apercu, "cmdPrintOpt")->click();
  EXPECT_EQ(Imprimantes::Courante().nom, QStringLiteral("PDF"));
}

TEST_F(ApercuImpressionTest, LaFinDuDocumentFermeLApercu) {
  // Held by pointer so that it can be destroyed before the preview, which must then close by
  // itself instead of painting from a document that is gone.
  auto document = std::make_unique<DocumentTx>();
  Pages(*document, 2);
  QPointer<frmPrintPreview> apercu = Ouvrir(*document, QStringLiteral("Relance"));
  ASSERT_FALSE(apercu.isNull());
  document.reset();
  Laisser();
  EXPECT_TRUE(apercu.isNull());
}

TEST_F(ApercuImpressionTest, SansImprimanteLesLibellesSontVides) {
  imprimantes->noms.clear();
  // Emptying the list is not enough: the default settings still name a printer and must be blanked
  // too.
  imprimantes->defaut = ReglagesImprimante();
  DocumentTx document;
  Pages(document, 1);
  frmPrintPreview* apercu = Ouvrir(document, QString());
  for (const char* nom : {"lblPrinter", "lblFormatPapier", "lblOrient"}) EXPECT_TRUE(Libelle(apercu, nom).isEmpty()) << nom;
  // No printer page and a tiny window together leave no size to compute from. Nothing is asserted
  // after the repaint: reaching the end of the test is the check.
  apercu->resize(200, 100);
  apercu->PagePicture()->repaint();
}

}  // namespace
