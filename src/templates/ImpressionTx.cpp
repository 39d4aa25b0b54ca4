/*
 * Shows the system print dialog over a printer object and paints a range of a document's pages on
 * a printer. The dialog class loads its public fields into its printer, runs the dialog and writes
 * the answer back on acceptance. PrintDoc lays the document out afresh, so the page range is
 * checked against that layout before a painter is opened.
 */
#include "templates/ImpressionTx.h"

#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CibleFusionTx.h"
#include "templates/MiseEnPageTx.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {
constexpr double kTwipsParPoint = 20.0;
constexpr qint32 kSansSelection = 0x4;
constexpr qint32 kSansFichier = 0x100000;
}  // namespace

DialogueImprimanteQt::DialogueImprimanteQt(QWidget* parent)
    : m_parent(parent), m_imprimante(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

DialogueImprimanteQt::~DialogueImprimanteQt() = default;

bool DialogueImprimanteQt::ShowPrinter() {
  m_imprimante->setCopyCount(Copies);
  m_imprimante->setFromTo(FromPage, ToPage);
  QPrintDialog dialogue(m_imprimante.get(), m_parent);
  dialogue.setMinMax(Min, Max);
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange |
                                                      QAbstractPrintDialog::PrintShowPageSize |
                                                      QAbstractPrintDialog::PrintCollateCopies;
  // A set flag removes an option: with DrapeauxImpression (0x140004) neither selection nor print
  // to file is offered.
  if (!(Flags & kSansSelection)) options |= QAbstractPrintDialog::PrintSelection;
  if (!(Flags & kSansFichier)) options |= QAbstractPrintDialog::PrintToFile;
  dialogue.setOptions(options);
  // Nothing is written back on a cancel, so the caller's copies and range stand.
  if (dialogue.exec() != QDialog::Accepted) return false;
  Copies = m_imprimante->copyCount();
  // Any choice other than a page range gives the whole span, Min to Max.
  const bool plage = m_imprimante->printRange() == QPrinter::PageRange;
  FromPage = plage ? m_imprimante->fromPage() : Min;
  ToPage = plage ? m_imprimante->toPage() : Max;
  return true;
}

namespace ImpressionTx {

bool PrintDoc(const DocumentTx& document, QPrinter& imprimante, const QString& nomDocument, int premiere,
              int derniere, int copies) {
  const MiseEnPageTx pages = TxMod::MiseEnPage(document);
  // From 1-based to 0-based, kept inside the layout: pages 2 to 9 of a 5-page document give 1 to
  // 4.
  const int debut = std::max(premiere, 1) - 1;
  const int fin = std::min(derniere, pages.CurrentPages()) - 1;
  // An empty range counts as success and starts no print job.
  if (fin < debut) return true;
  imprimante.setDocName(nomDocument);
  imprimante.setFullPage(true);
  imprimante.setPageSize(QPageSize(QSizeF(document.PageWidth / kTwipsParPoint, document.PageHeight / kTwipsParPoint),
                                   QPageSize::Point, QString(), QPageSize::FuzzyMatch));
  imprimante.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter peintre;
  if (!peintre.begin(&imprimante)) return false;
  // PeindrePage draws in points, 72 to the inch; at 600 dpi the scale is 8.33.
  const double echelle = imprimante.resolution() / 72.0;
  peintre.scale(echelle, echelle);
  // A printer that makes its copies itself gets the pages once.
  imprimante.setCopyCount(std::max(copies, 1));
  const int passes = imprimante.supportsMultipleCopies() ? 1 : std::max(copies, 1);
  bool premierePage = true;
  for (int copie = 0; copie < passes; ++copie)
    for (int page = debut; page <= fin; ++page) {
      // begin() already opened the first sheet, so a new one is asked for before each later page,
      // the first page of a further copy included.
      if (!premierePage) imprimante.newPage();
      premierePage = false;
      pages.PeindrePage(peintre, page);
    }
  return peintre.end();
}

}  // namespace ImpressionTx
