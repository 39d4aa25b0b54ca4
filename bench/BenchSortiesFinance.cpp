// The output of financial documents: the PDF of a 2-page invoice prepared
// from its template (target 300 ms and at most 2 x the raw QPdfWriter
// painting of the same laid-out document); the period print of 50 invoices
// to the PDF queue of a print server of the bench's own (target 1.5 x the
// raw loop printing the same 50 HTML files with QPrinter); the staging
// folder emptied with one listing, beside removing the known names.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "PairCups.h"
#include "core/BoiteSaisie.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/SortiesTx.h"
#include "sales/FenetresVentes.h"
#include "sales/FormDetailFinance.h"
#include "sales/SortiesFinance.h"
#include "templates/FenetresModeles.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// Times three kinds of output, each beside a bare Qt loop: writing one invoice as PDF, printing a
// month of invoices, and emptying a folder. Remplir puts a company, the template made by
// ModeleFacture and the invoices into a temporary base, and Monde opens the finance screen on the
// first of them. Where a benchmark drives the screen step by step, the order is to set Num,
// compute the totals, prepare the document, then write or read it. The folder benchmarks use
// neither base nor screen.
QString ModeleFacture() {
  QString lignes;
  // The nine rows use the numbers 1 to 9 of the Article, Quantite and Montant columns that Remplir
  // fills. arg replaces each %1 of the row at once, so row 3 asks for #Article3#, #Quantite3# and
  // so on.
  for (int i = 1; i <= 9; ++i)
    lignes += QStringLiteral("<tr><td>#Article%1#</td><td>#Quantite%1#</td><td>#Montant%1#</td><td>#PUHT%1#</td><td>#TTC%1#</td></tr>").arg(i);
  QString conditions;
  for (int i = 1; i <= 45; ++i) conditions += QStringLiteral("<p>Article %1 des conditions générales de vente.</p>").arg(i);
  return QStringLiteral("<html><body><h2>Quorvel SARL</h2><p>#Soc#<br>#DetailSoc#</p><h1>Facture FC-#Numero#</h1>"
                        "<table border=1>%1</table><p>Total TTC : #TotalTTC#</p>%2</body></html>")
      .arg(lignes, conditions);
}

void Remplir(Base& base, int factures) {
  (void)base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville) VALUES "
                                     "(12, 'L''Atelier d''Anaïs', '3 rue de l''Église', '29000', 'Quimper')"));
  (void)base.Executer(QStringLiteral("INSERT INTO Modeles (NomModele, Contenu, TypeModele) VALUES ('Facture', ?, 1)"),
                      {ModeleFacture()});
  // Invoice f gets Num 430 + f and Numero 57 + f, so 50 invoices run from 430 to 479. Columns,
  // marks and values grow together and must keep the same order: 2 values, then 3 for each of the
  // 9 lines, 29 in all, TVA being a literal 20.
  for (int f = 0; f < factures; ++f) {
    QString colonnes, valeurs;
    QVariantList p{qint64(430 + f), 57 + f};
    for (int i = 1; i <= 9; ++i) {
      colonnes += QStringLiteral(", Article%1, Quantite%1, Montant%1, TVA%1").arg(i);
      valeurs += QStringLiteral(", ?, ?, ?, 20");
      p << QStringLiteral("Prestation n° %1").arg(i) << i << 45.5 * i;
    }
    (void)base.Executer(QStringLiteral("INSERT INTO Finance (Num, NumSoc, TypeDocument, Numero, DateCreation, Devise%1) "
                                       "VALUES (?, 12, 'Facture', ?, '2026-03-03 10:00:00', 'EUR'%2)")
                            .arg(colonnes, valeurs),
                        p);
  }
}

struct Monde {
  explicit Monde(int factures) : base([factures](Base& b) { Remplir(b, factures); }) {
    AssurerApplication();
    base.Activer();
    EnregistrerFenetresVentes();
    EnregistrerFenetresModeles();
    editeur = static_cast<FormDetailFinance*>(Fenetres::Charger(QStringLiteral("FormDetailFinance")));
    editeur->show();
    editeur->Boite(QStringLiteral("Num"))->setText(QStringLiteral("430"));
    editeur->CalculerTotaux();
  }
  // The destructor body runs before the members are destroyed, so the windows are unloaded while
  // the base is still there.
  ~Monde() { Fenetres::DechargerTout(); }
  BaseTemporaire base;
  FormDetailFinance* editeur = nullptr;
  QTemporaryDir dossier;
};

// The raw baseline: the same laid-out document painted page by page.
bool PeindrePdf(QTextDocument& document, const QString& fichier) {
  QPdfWriter pdf(fichier);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  QPainter peintre(&pdf);
  // Lays the text out at the resolution of the PDF; with the screen's metrics it would come out
  // far too small.
  document.documentLayout()->setPaintDevice(&pdf);
  const QRectF page(QPointF(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size());
  document.setPageSize(page.size());
  // The document is one tall strip cut by page height. With a height of 1000, page i = 1 covers
  // 1000 to 2000 and is moved up by 1000, and drawContents gets that band as its clip. save and
  // restore keep the shifts from adding up.
  for (int i = 0; i < document.pageCount(); ++i) {
    if (i > 0) pdf.newPage();
    peintre.save();
    peintre.translate(0, -i * page.height());
    document.drawContents(&peintre, page.translated(0, i * page.height()));
    peintre.restore();
  }
  return peintre.end();
}

void BM_PdfFactureDeuxPages(benchmark::State& etat) {
  Monde monde(1);
  const QString fichier = monde.dossier.filePath(QStringLiteral("20260303_Facture_FC-57_Quorvel.pdf"));
  for (auto _ : etat) {
    // Preparing the document is timed here, whereas the raw benchmark does it once before its loop
    // and times only the copy and the painting.
    monde.editeur->PreparerDocument();
    if (!monde.editeur->EnregistrerPdf(fichier)) etat.SkipWithError("PDF non écrit");
  }
  etat.counters["pages"] = SortiesTx::Pages(monde.editeur->MyTX());
}
BENCHMARK(BM_PdfFactureDeuxPages)->Unit(benchmark::kMillisecond);

void BM_PdfFactureDeuxPagesBrut(benchmark::State& etat) {
  Monde monde(1);
  monde.editeur->PreparerDocument();
  const QString fichier = monde.dossier.filePath(QStringLiteral("brut.pdf"));
  for (auto _ : etat) {
    // Painted from a copy, because PeindrePdf changes the paint device and the page size of the
    // document it is given.
    std::unique_ptr<QTextDocument> copie(monde.editeur->MyTX().Document()->clone());
    if (!PeindrePdf(*copie, fichier)) etat.SkipWithError("PDF non écrit");
  }
}
BENCHMARK(BM_PdfFactureDeuxPagesBrut)->Unit(benchmark::kMillisecond);

PairCups& Serveur() {
  PairCups* serveur = Banc::ServeurImpression();
  if (!serveur) qFatal("Le serveur d'impression du banc n'a pas démarré");
  return *serveur;
}

void BM_ImpressionPeriode50Factures(benchmark::State& etat) {
  Serveur();
  Monde monde(50);
  auto messages = RepondeurScripte::Installer();
  for (auto _ : etat) {
    // A new set of answers for each pass, as the menu needs the two bounds of the period. The
    // invoices are all dated 3 March 2026 and so fall between them.
    auto saisies = RepondeurSaisieScripte::Installer();
    saisies->Prevoir(QStringLiteral("01/03/2026"));
    saisies->Prevoir(QStringLiteral("31/03/2026"));
    monde.editeur->MenuImprimerToutesFactures_Click();
  }
  // A message box means that the run left its normal path, so even one makes the measure void.
  if (!messages->Questions().isEmpty()) etat.SkipWithError(qPrintable(messages->Questions().first().texte));
}
BENCHMARK(BM_ImpressionPeriode50Factures)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImpressionPeriode50FacturesBrut(benchmark::State& etat) {
  Serveur();
  Monde monde(50);
  // The same 50 pages, merged once beforehand.
  QStringList fichiers;
  for (int i = 0; i < 50; ++i) {
    monde.editeur->Boite(QStringLiteral("Num"))->setText(QString::number(430 + i));
    monde.editeur->CalculerTotaux();
    monde.editeur->PreparerDocument();
    const QString f = monde.dossier.filePath(QStringLiteral("f%1.html").arg(i));
    QFile page(f);
    (void)page.open(QIODevice::WriteOnly);
    page.write(monde.editeur->MyTX().SaveToMemoryBuffer(Tx::FormatHtml).value_or(QByteArray()));
    fichiers << f;
  }
  for (auto _ : etat) {
    QPrinter imprimante(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    for (const QString& f : fichiers) {
      QFile page(f);
      (void)page.open(QIODevice::ReadOnly);
      QTextDocument document;
      document.setHtml(QString::fromUtf8(page.readAll()));
      document.print(&imprimante);
    }
  }
}
BENCHMARK(BM_ImpressionPeriode50FacturesBrut)->Unit(benchmark::kMillisecond)->Iterations(3);

void Deposer(const QDir& dossier, int n) {
  for (int i = 0; i < n; ++i) {
    QFile f(dossier.filePath(QStringLiteral("p%1.pdf").arg(i)));
    (void)f.open(QIODevice::WriteOnly);
  }
}

void BM_ViderDossierDeDepot(benchmark::State& etat) {
  QTemporaryDir racine;
  const QDir depot(racine.filePath(QStringLiteral("PjToSend")));
  // QDir only holds a path, so the folder must be made before Deposer can write in it.
  QDir().mkpath(depot.path());
  for (auto _ : etat) {
    etat.PauseTiming();
    Deposer(depot, 20);
    etat.ResumeTiming();
    if (!SortiesFinance::ViderDossier(depot.path())) etat.SkipWithError("dossier non vidé");
  }
}
BENCHMARK(BM_ViderDossierDeDepot)->Unit(benchmark::kMicrosecond);

void BM_ViderDossierDeDepotBrut(benchmark::State& etat) {
  QTemporaryDir racine;
  const QDir depot(racine.filePath(QStringLiteral("PjToSend")));
  QDir().mkpath(depot.path());
  for (auto _ : etat) {
    etat.PauseTiming();
    Deposer(depot, 20);
    etat.ResumeTiming();
    // The names are known from Deposer, p0.pdf to p19.pdf, so no listing is needed.
    for (int i = 0; i < 20; ++i) QFile::remove(depot.filePath(QStringLiteral("p%1.pdf").arg(i)));
  }
}
BENCHMARK(BM_ViderDossierDeDepotBrut)->Unit(benchmark::kMicrosecond);

}  // namespace
