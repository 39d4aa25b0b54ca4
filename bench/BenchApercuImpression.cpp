// The print preview: a page change (the click and the repaint of the page
// picture) beside painting the same page with the paginator into a QImage
// of the same size; the pagination count of an opening with many page
// changes; and printing 20 pages to PDF from the preview (opening,
// dialog, run) beside the paginator's own QPdfWriter loop.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "FauxImprimantes.h"
#include "core/Fenetres.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CibleFusionTx.h"
#include "templates/MiseEnPageTx.h"
#include "templates/NomsModeles.h"
#include "templates/frmPrintPreview.h"

#include <QAbstractButton>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <benchmark/benchmark.h>

namespace {

// A letter of that many pages, a page break before each, full of text.
void Pages(DocumentTx& document, int pages) {
  // Fills the document through one cursor: 40 lines a page, so 20 pages make 800 blocks, each text
  // naming its page and line.
  QTextCursor curseur(document.Document());
  for (int p = 1; p <= pages; ++p) {
    for (int l = 0; l < 40; ++l) {
      QTextBlockFormat format;
      // Only the first block of a page carries the break; the 39 others keep the default policy
      // and follow on.
      if (l == 0) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      if (p > 1 || l > 0) curseur.insertBlock(format);
      curseur.insertText(QStringLiteral("Page %1, ligne %2 : l'offre « été » de L'Atelier de Zoé & Fils.").arg(p).arg(l));
    }
  }
}

// State shared by the four benches below: the application, the fake printers, the registered
// preview form and the 20-page letter, built once so that none of it is timed.
struct Monde {
  Monde() {
    // Qt reads this variable when the application object is created, so it must be set before
    // AssurerApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    imprimantes = std::make_shared<FauxImprimantes>();
    // The PDF goes to the temporary folder, which QTemporaryDir deletes with its content when this
    // object is destroyed.
    imprimantes->pdf = dossier.filePath(QStringLiteral("apercu.pdf"));
    imprimantes->reponse = FauxImprimantes::Choix(imprimantes->defaut.nom);
    Imprimantes::DefinirFournisseur(imprimantes);
    // Ouvrir casts whatever is opened under this name to frmPrintPreview without a check, so name
    // and factory must stay paired.
    Fenetres::Enregistrer(NomsModeles::frmPrintPreview::Nom, [] { return new frmPrintPreview; });
    Pages(document, 20);
  }
  frmPrintPreview* Ouvrir() {
    auto* apercu = static_cast<frmPrintPreview*>(Fenetres::AuPremierPlan(NomsModeles::frmPrintPreview::Nom));
    apercu->ShowPreview(document, QStringLiteral("Relance"));
    return apercu;
  }
  QTemporaryDir dossier;
  std::shared_ptr<FauxImprimantes> imprimantes;
  DocumentTx document;
};

Monde& LeMonde() {
  static Monde& monde = Banc::Garder<Monde>();
  return monde;
}

void BM_ApercuChangementDePage(benchmark::State& etat) {
  frmPrintPreview* apercu = LeMonde().Ouvrir();
  QWidget* image = apercu->PagePicture();
  QImage cible(image->size(), QImage::Format_ARGB32_Premultiplied);
  auto* suivante = apercu->findChild<QAbstractButton*>(QStringLiteral("btnNext"));
  auto* precedente = apercu->findChild<QAbstractButton*>(QStringLiteral("btnPrevious"));
  // Next and previous alternate, so the preview goes one page on and one page back, and no number
  // of iterations can run it past page 20.
  bool avancer = true;
  for (auto _ : etat) {
    (avancer ? suivante : precedente)->click();
    avancer = !avancer;
    // render() paints at once into the image. A click alone may leave the repaint queued in the
    // event loop, outside the measure.
    image->render(&cible);
    benchmark::DoNotOptimize(cible.bits());
  }
  etat.counters["mises_en_page"] = apercu->MisesEnPage();
  etat.counters["pixels"] = image->width() * image->height();
  // The picture and the buttons belong to the form, so the counters are read before it is
  // unloaded.
  Fenetres::Decharger(NomsModeles::frmPrintPreview::Nom);
}
BENCHMARK(BM_ApercuChangementDePage)->Unit(benchmark::kMillisecond);

void BM_Brut_PeindrePageImage(benchmark::State& etat) {
  // The form is opened just to learn the size of its picture, then unloaded before the timed loop.
  frmPrintPreview* apercu = LeMonde().Ouvrir();
  const QSize taille = apercu->PagePicture()->size();
  Fenetres::Decharger(NomsModeles::frmPrintPreview::Nom);
  // The pagination is done once here, so the loop times painting alone.
  const std::unique_ptr<MiseEnPageTx> pages = TxMod::NouvelleMiseEnPage(LeMonde().document);
  QImage cible(taille, QImage::Format_ARGB32_Premultiplied);
  // The preview's scale: the page fitted to the picture, points to pixels.
  const double echelle = double(taille.width()) * 15 / LeMonde().document.PageWidth * 20 / 15;
  int page = 1;
  for (auto _ : etat) {
    cible.fill(Qt::white);
    // The painter is new in each pass, so the scale set below starts from identity instead of
    // multiplying with that of the pass before.
    QPainter peintre(&cible);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setRenderHint(QPainter::TextAntialiasing);
    peintre.scale(echelle, echelle);
    pages->PeindrePage(peintre, page);
    // Page numbers start at 0 here: 1 - page gives 1, 0, 1, which is the second page and the first
    // in turn.
    page = 1 - page;
    benchmark::DoNotOptimize(cible.bits());
  }
  etat.counters["pixels"] = taille.width() * taille.height();
}
BENCHMARK(BM_Brut_PeindrePageImage)->Unit(benchmark::kMillisecond);

void BM_ApercuImprimer20PagesPdf(benchmark::State& etat) {
  for (auto _ : etat) {
    frmPrintPreview* apercu = LeMonde().Ouvrir();
    apercu->btnPrint_Click();
    // Runs the events the click has queued within the same iteration, so their cost is counted
    // here and doesn't pile up.
    QCoreApplication::processEvents();
  }
  etat.counters["pages"] = TxMod::CurrentPages(LeMonde().document);
}
BENCHMARK(BM_ApercuImprimer20PagesPdf)->Unit(benchmark::kMillisecond);

void BM_Brut_MiseEnPagePdfWriter20Pages(benchmark::State& etat) {
  const QString fichier = LeMonde().dossier.filePath(QStringLiteral("brut.pdf"));
  for (auto _ : etat) {
    // Paginated anew in each pass, unlike in BM_Brut_PeindrePageImage, so the layout is part of
    // this time.
    const std::unique_ptr<MiseEnPageTx> pages = TxMod::NouvelleMiseEnPage(LeMonde().document);
    QPdfWriter pdf(fichier);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter peintre(&pdf);
    // Pages are painted in points, 72 to the inch. At a resolution of 1200 the factor is 1200 /
    // 72, about 16.67.
    const double echelle = pdf.resolution() / 72.0;
    peintre.scale(echelle, echelle);
    for (int page = 0; page < pages->CurrentPages(); ++page) {
      // A QPdfWriter starts with its first page open, so a new one is asked for from the second
      // page on; otherwise the file would begin with a blank sheet.
      if (page > 0) pdf.newPage();
      pages->PeindrePage(peintre, page);
    }
    peintre.end();
  }
}
BENCHMARK(BM_Brut_MiseEnPagePdfWriter20Pages)->Unit(benchmark::kMillisecond);

}  // namespace
