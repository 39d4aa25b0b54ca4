/*
 * Shows a word-processor document page by page at the current printer's paper size, and prints it.
 * ShowPreview lays the document out into m_pages; navigation and printer options then change
 * m_page or the shared printer settings without a new layout. PlacerPage and the zoom fitting rely
 * on AllerPage having filled m_pageLargeur and m_pageHauteur. Sizes travel in twips to
 * ApercuImpression, which computes the placement, the zoom and the navigation state. Closing,
 * whether by the button, after a complete run or on the document's destruction, passes through
 * closeEvent and then deletes the window.
 */
#include "templates/frmPrintPreview.h"

#include "core/Fenetres.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "events/ModEvenements.h"
#include "platform/Twips.h"
#include "templates/ApercuImpression.h"
#include "templates/CibleFusionTx.h"
#include "templates/ControlesModeles.h"
#include "templates/FournisseurImprimantes.h"
#include "templates/MiseEnPageTx.h"
#include "templates/NomsModeles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

namespace {

using ControlesModeles::Placer;

constexpr int kPortrait = 1;
constexpr int kPaysage = 2;
// A point is 20 twips, a pixel 15.
constexpr double kPixelsParPoint = 20.0 / Twips::ParPixel;
constexpr int kErreur = 0;

// picPage1: the current page, painted by the preview.
class ImagePage : public QWidget {
 public:
  ImagePage(frmPrintPreview& apercu, QWidget* parent) : QWidget(parent), m_apercu(apercu) {
    // Qt leaves the background of this widget unerased, so PeindrePage must cover it entirely; its
    // white fill does so even when no page can be drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    m_apercu.PeindrePage(peintre);
  }

 private:
  // Held without ownership: the widget is a descendant of the preview and is destroyed with it.
  frmPrintPreview& m_apercu;
};

// A double click on the printer's name shows the printer again.
class DoubleClic : public QObject {
 public:
  DoubleClic(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (evenement->type() == QEvent::MouseButtonDblClick) m_action();
    // The double click is observed, not consumed: the base filter returns false, so the label
    // still receives the event.
    return QObject::eventFilter(objet, evenement);
  }

 private:
  std::function<void()> m_action;
};

}  // namespace

frmPrintPreview::frmPrintPreview(QWidget* parent) : QWidget(parent) {
  setObjectName(NomsModeles::frmPrintPreview::Nom);
  setWindowTitle(QStringLiteral(" "));
  // Unloading (Annuler, the end of a print run, the document's end) destroys
  // the window; the registry then forgets it.
  setAttribute(Qt::WA_DeleteOnClose);
  // The child widgets must exist before any resize event is delivered, because PlacerPage
  // dereferences them unchecked.
  Construire();
  // Form_Load: 80 % of the screen's width, 90 % of its height, centred.
  if (const QScreen* ecran = QApplication::primaryScreen()) {
    const QRect zone = ecran->availableGeometry();
    // Multiplying before dividing keeps the integer arithmetic exact to the pixel: an available
    // area of 1920 x 1040 gives a window of 1536 x 936.
    const QSize taille(zone.width() * 8 / 10, zone.height() * 9 / 10);
    setGeometry(QRect(zone.center() - QPoint(taille.width() / 2, taille.height() / 2), taille));
  }
}

// Defined here because the header only forward-declares MiseEnPageTx, and the unique_ptr needs the
// complete type to delete it.
frmPrintPreview::~frmPrintPreview() = default;

// Creates the widgets and connects the buttons; it runs once, from the constructor. Positions are
// in twips, so 240, 240, 3000, 480 is a button at pixel 16, 16 measuring 200 x 32. Qt parents own
// everything allocated here.
void frmPrintPreview::Construire() {
  setStyleSheet(QStringLiteral("QFrame#picMain { background: rgb(128, 128, 128); }"));
  m_frame2 = new QFrame(this);
  m_frame2->setObjectName(QStringLiteral("Frame2"));
  const auto bouton = [](QWidget* parent, const char* nom, const char* texte) {
    auto* b = new QPushButton(QString::fromUtf8(texte), parent);
    b->setObjectName(QString::fromLatin1(nom));
    return b;
  };
  const auto etiquette = [](QWidget* parent, const char* nom, const char* texte = "") {
    auto* l = new QLabel(QString::fromUtf8(texte), parent);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
  };
  QPushButton* imprimer = bouton(m_frame2, "btnPrint", "Imprimer");
  Placer(imprimer, 240, 240, 3000, 480);
  QPushButton* options = bouton(m_frame2, "cmdPrintOpt", "Options d'impression");
  Placer(options, 240, 840, 3000, 480);
  m_btnClose = bouton(m_frame2, "btnClose", "Annuler");
  // The top given here is provisional: PlacerPage moves the button vertically at each layout and
  // keeps its left edge and its size.
  Placer(m_btnClose, 240, 1440, 3000, 480);
  Placer(etiquette(m_frame2, "lblPrinterEnCours", "Imprimante sélectionnée :"), 240, 1680, 3000, 300);
  m_lblPrinter = etiquette(m_frame2, "lblPrinter");
  QFont gras = m_lblPrinter->font();
  gras.setBold(true);
  m_lblPrinter->setFont(gras);
  m_lblPrinter->setWordWrap(true);
  Placer(m_lblPrinter, 240, 1980, 3000, 540);
  Placer(etiquette(m_frame2, "Label1", "Format papier imprimante :"), 240, 2640, 3000, 300);
  m_lblFormatPapier = etiquette(m_frame2, "lblFormatPapier");
  m_lblFormatPapier->setFont(gras);
  Placer(m_lblFormatPapier, 240, 2940, 3000, 300);
  m_lblOrient = etiquette(m_frame2, "lblOrient");
  Placer(m_lblOrient, 240, 3360, 3000, 300);
  // The filter is a child of the label it watches, so it needs no separate cleanup.
  m_lblPrinter->installEventFilter(new DoubleClic(m_lblPrinter, [this] { AfficherImprimante(); }));

  m_picMain = new QFrame(this);
  m_picMain->setObjectName(QStringLiteral("picMain"));
  m_picPage1 = new ImagePage(*this, m_picMain);
  m_picPage1->setObjectName(QStringLiteral("picPage1"));

  // Created after picMain, so this sibling is stacked above it and the navigation bar stays
  // visible where the two overlap.
  m_frame1 = new QFrame(this);
  m_frame1->setObjectName(QStringLiteral("Frame1"));
  Placer(m_frame1, 0, 0, 5400, 600);
  m_btnPrevious = bouton(m_frame1, "btnPrevious", "Page prec.");
  Placer(m_btnPrevious, 0, 60, 1500, 480);
  m_lblPage = etiquette(m_frame1, "lblPage");
  m_lblPage->setAlignment(Qt::AlignCenter);
  Placer(m_lblPage, 1560, 150, 2280, 300);
  m_btnNext = bouton(m_frame1, "btnNext", "Page suiv.");
  Placer(m_btnNext, 3900, 60, 1500, 480);

  connect(imprimer, &QPushButton::clicked, this, &frmPrintPreview::btnPrint_Click);
  connect(options, &QPushButton::clicked, this, &frmPrintPreview::cmdPrintOpt_Click);
  connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
  connect(m_btnNext, &QPushButton::clicked, this, &frmPrintPreview::btnNext_Click);
  connect(m_btnPrevious, &QPushButton::clicked, this, &frmPrintPreview::btnPrevious_Click);
}

// Overload for callers that hold the document as a plain QObject. A null pointer or an object of
// another type is ignored, and the preview stays as it was.
void frmPrintPreview::ShowPreview(QObject* document, const QString& titre) {
  if (auto* tx = qobject_cast<DocumentTx*>(document)) ShowPreview(*tx, titre);
}

void frmPrintPreview::ShowPreview(DocumentTx& document, const QString& titre) {
  // A preview already open on another document gives it its zoom back.
  if (m_document && m_document != &document) m_document->PrintZoom = m_zoomSauve;
  // Without this, the destruction of the previously shown document would still close the preview
  // of the new one.
  disconnect(m_surveillance);
  m_document = &document;
  m_surveillance = connect(&document, &QObject::destroyed, this, &frmPrintPreview::DocumentDetruit);
  m_titre = titre;
  // The company is emptied at each opening, so a caller that knows it must set NumSoc after
  // ShowPreview, not before.
  m_numSoc = QVariant(QString());
  m_page = 1;
  m_zoomSauve = document.PrintZoom;
  m_pages = TxMod::NouvelleMiseEnPage(document);
  ++m_misesEnPage;
  Imprimantes::SuivreDefaut(true);
  // The comparison is strict, so a square page counts as portrait. The result goes into the shared
  // printer settings, and must be there before AllerPage asks for the paper size in that
  // orientation.
  const bool paysage = document.PageWidth > document.PageHeight;
  Imprimantes::Courante().orientation = paysage ? kPaysage : kPortrait;
  AllerPage();
  RafraichirPage();
  MajNavigation();
  AfficherImprimante();
  // The window may already be open behind others, so showing it is not enough to bring it to the
  // front.
  show();
  raise();
  activateWindow();
}

int frmPrintPreview::NombrePages() const { return m_document && m_pages ? m_pages->CurrentPages() : 0; }

// Reads the paper size again from the current printer settings at each call, since a dialog may
// have changed them. The dimensions are stored before the early return, so PlacerPage has current
// values even without a document.
void frmPrintPreview::AllerPage() {
  const ReglagesImprimante& imprimante = Imprimantes::Courante();
  const QSize papier = Imprimantes::TaillePapier(imprimante.formatPapier, imprimante.orientation);
  m_pageLargeur = papier.width();
  m_pageHauteur = papier.height();
  if (!m_document || !m_pages) return;
  // A paper Qt does not know: the document's own page.
  if (papier.isEmpty()) {
    m_pageLargeur = qRound(m_document->PageWidth);
    m_pageHauteur = qRound(m_document->PageHeight);
  }
  // The caller's caret goes to the start of the page shown.
  if (m_document->PartieActive() == Tx::PartiePrincipale) {
    // m_page counts from 1, while the layout counts its pages from 0. When another part of the
    // document is active, the caret and selection are left alone.
    m_document->SetSelStart(m_pages->PositionDebutPage(m_page - 1));
    m_document->SetSelLength(0);
  }
}

// Called for each paint event of picPage1, and by callers that want the page in a picture. The
// page stays blank when there is no document or no zoom fits.
void frmPrintPreview::PeindrePage(QPainter& peintre) {
  peintre.fillRect(QRect(QPoint(0, 0), m_picPage1->size()), Qt::white);
  AllerPage();
  if (!m_document || !m_pages) return;
  const QSize image(Twips::DepuisPixels(m_picPage1->width()), Twips::DepuisPixels(m_picPage1->height()));
  const std::optional<int> zoom = ApercuImpression::AjusterZoom(image, QSize(m_pageLargeur, m_pageHauteur));
  if (!zoom) return;
  // The fitted zoom is stored in the caller's document, which is why m_zoomSauve was taken
  // beforehand in ShowPreview.
  m_document->PrintZoom = *zoom;
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.setRenderHint(QPainter::TextAntialiasing);
  // Converts layout points to pixels at the fitted zoom: at 60 % the factor is 0.6 x 20 / 15 =
  // 0.8, so a page 595 points wide covers 476 pixels.
  const double echelle = *zoom / 100.0 * kPixelsParPoint;
  peintre.scale(echelle, echelle);
  m_pages->PeindrePage(peintre, m_page - 1);
}

// Measures the window and its fixed-size parts in twips, then applies the computed arrangement. It
// uses the paper size last stored by AllerPage, which is 0 x 0 until a document has been shown.
void frmPrintPreview::PlacerPage() {
  ApercuImpression::Fenetre fenetre;
  fenetre.largeur = Twips::DepuisPixels(width());
  fenetre.largeurInterieure = Twips::DepuisPixels(width());
  fenetre.hauteurInterieure = Twips::DepuisPixels(height());
  fenetre.largeurBarre = Twips::DepuisPixels(m_frame1->width());
  fenetre.hauteurBarre = Twips::DepuisPixels(m_frame1->height());
  fenetre.hauteurAnnuler = Twips::DepuisPixels(m_btnClose->height());
  const QSize actuelle(Twips::DepuisPixels(m_picPage1->width()), Twips::DepuisPixels(m_picPage1->height()));
  const ApercuImpression::Disposition d =
      ApercuImpression::Disposer(fenetre, QSize(m_pageLargeur, m_pageHauteur), actuelle);
  const auto placer = [](QWidget* w, const QRect& r) { Placer(w, r.x(), r.y(), r.width(), r.height()); };
  placer(m_frame2, d.panneau);
  placer(m_picMain, d.zonePage);
  // The bar and the cancel button are only moved, because their sizes are inputs to the
  // computation above.
  m_frame1->move(Twips::VersPixels(d.barre.x()), Twips::VersPixels(d.barre.y()));
  m_btnClose->move(m_btnClose->x(), Twips::VersPixels(d.hautAnnuler));
  placer(m_picPage1, d.page);
}

// The repaint goes to the page first, as the paint does, so that the caller
// sees its caret move at once.
void frmPrintPreview::RafraichirPage() {
  AllerPage();
  // update() merely queues the paint, so the page is drawn after PlacerPage has given it its final
  // size.
  m_picPage1->update();
  PlacerPage();
}

void frmPrintPreview::MajNavigation() {
  const ApercuImpression::Navigation n = ApercuImpression::MajNavigation(m_page, NombrePages());
  m_btnNext->setEnabled(n.suivante);
  m_btnPrevious->setEnabled(n.precedente);
  m_lblPage->setText(n.libelle);
}

void frmPrintPreview::AfficherImprimante() {
  const ReglagesImprimante& imprimante = Imprimantes::Courante();
  // No printer installed: nothing to name.
  const bool aucune = imprimante.nom.isEmpty();
  m_lblPrinter->setText(imprimante.nom);
  m_lblFormatPapier->setText(aucune ? QString() : Imprimantes::NomPapierEnService(imprimante));
  m_lblOrient->setText(aucune ? QString() : ApercuImpression::LibelleOrientation(imprimante.orientation));
}

void frmPrintPreview::btnNext_Click() {
  ++m_page;
  MajNavigation();
  RafraichirPage();
}

void frmPrintPreview::btnPrevious_Click() {
  // Held at 1 because this public slot can also be called directly, while the button is disabled.
  m_page = std::max(m_page - 1, 1);
  MajNavigation();
  RafraichirPage();
}

void frmPrintPreview::cmdPrintOpt_Click() {
  Imprimantes::SuivreDefaut(false);
  const std::optional<ChoixImpression> choix = Imprimantes::Fournisseur().DialogueOptions(this, Imprimantes::Courante());
  // A cancel keeps the printer, its settings and the current page.
  if (!choix) return;
  // The printer is switched only when the name differs, letter case ignored, and before Appliquer
  // so that the chosen options land on the new printer.
  if (Imprimantes::Courante().nom.toUpper() != choix->nomImprimante.toUpper())
    Imprimantes::ChoisirParNom(choix->nomImprimante);
  Imprimantes::Appliquer(*choix, false);
  m_page = 1;
  AllerPage();
  RafraichirPage();
  MajNavigation();
  AfficherImprimante();
}

void frmPrintPreview::btnPrint_Click() {
  if (!m_document || !m_pages) return;
  const int pages = NombrePages();
  Imprimantes::SuivreDefaut(false);
  const std::optional<ChoixImpression> choix =
      Imprimantes::Fournisseur().DialoguePages(this, Imprimantes::Courante(), 1, pages);
  // A cancel prints nothing and leaves the preview open.
  if (!choix) return;
  if (Imprimantes::Courante().nom.toUpper() != choix->nomImprimante.toUpper())
    Imprimantes::ChoisirParNom(choix->nomImprimante);
  Imprimantes::Appliquer(*choix, true);
  int de = 1;
  int a = pages;
  if (choix->pagesChoisies) {
    // Brings the chosen range inside the document, with the end never before the start. Out of 10
    // pages, a request for 8 to 3 prints page 8 alone, and 12 to 20 prints page 10.
    de = std::clamp(choix->dePage, 1, pages);
    a = std::clamp(choix->aPage, de, pages);
  }
  // The fitted zoom is replaced by full size for the run. If the preview stays open, the next
  // paint stores the fitted zoom again.
  m_document->PrintZoom = 100;
  bool imprime = false;
  {
    // The inner block destroys the QPrinter before the outcome is reported or journaled.
    const std::unique_ptr<QPrinter> imprimante = Imprimantes::Fournisseur().Ouvrir(Imprimantes::Courante(), m_titre);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A null printer counts as a failed run, and the wait cursor is restored either way before a
    // message can appear.
    imprime = imprimante && ApercuImpression::ImprimerPages(*m_pages, *imprimante, de, a);
    QApplication::restoreOverrideCursor();
  }
  // Only a whole run is journaled; a failed one leaves the preview open.
  if (!imprime) {
    Logs::LogErreur(QStringLiteral("frmPrintPreview.btnPrint_Click"), kErreur,
                    QStringLiteral("L'imprimante %1 n'a pas imprimé le document.").arg(Imprimantes::Courante().nom));
    AfficherMessage(QStringLiteral("L'impression n'a pas abouti : le document n'a pas été imprimé en entier."), 0);
    return;
  }
  JournaliserImpression();
  close();
}

// The card is read at print time, not when the preview opened. Without a recipient the run simply
// leaves no history entry.
void frmPrintPreview::JournaliserImpression() {
  const std::optional<ApercuImpression::Destinataire> destinataire =
      ApercuImpression::DestinataireImpression(m_numSoc, ApercuImpression::LireCarte());
  if (!destinataire) return;
  AjouterEvenement(ApercuImpression::TexteImpression(destinataire->nom, m_titre), destinataire->numSoc, QString());
}

// By the time destroyed is emitted, the guarded pointer is already null, so closeEvent does not
// touch the document. The layout is dropped first so that no later paint uses it.
void frmPrintPreview::DocumentDetruit() {
  m_pages.reset();
  close();
}

void frmPrintPreview::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  PlacerPage();
  m_picPage1->update();
}

void frmPrintPreview::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  // This event comes both on gaining and on losing activation; only the gain refreshes the labels,
  // as the settings may have changed elsewhere meanwhile.
  if (evenement->type() == QEvent::ActivationChange && isActiveWindow()) AfficherImprimante();
}

void frmPrintPreview::closeEvent(QCloseEvent* evenement) {
  if (m_document) m_document->PrintZoom = m_zoomSauve;
  // Deletion follows the close later, through the event loop; disconnecting keeps a document
  // destroyed in between from calling close again.
  disconnect(m_surveillance);
  QWidget::closeEvent(evenement);
}
