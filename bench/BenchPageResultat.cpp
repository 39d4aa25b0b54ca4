// The result page of the prints: a query of 10,000 rows × 8 columns read and
// written as the page's bytes (SourceRequete, PageResultat, the file's
// encoding) against a raw sqlite3_step + sqlite3_column_text loop over the
// same query; and the print layer's reading of a 1,000-row page (setHtml and
// the layout of its pages) against reading it as plain text.

#include "ApplicationBanc.h"
#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "core/Base.h"
#include "core/PageImprimee.h"
#include "reporting/PageResultat.h"
#include "reporting/SourceResultat.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const char* const kRequete =
    "SELECT RaisonSociale, Adresse1, CP, Ville, Telephone, Email, Effectif, DateCreation FROM Societes ORDER BY Num";
const char* const kRequete1000 =
    "SELECT RaisonSociale, Adresse1, CP, Ville, Telephone, Email, Effectif, DateCreation FROM Societes WHERE Num <= 1000 ORDER BY Num";

// Each row is derived from its number: row 1 has postcode 69001, telephone 0478110001 and creation
// date 2 January 2025. The ampersand, the angle brackets and the accents give the page characters
// that HTML must escape or the encoding must convert.
BaseTemporaire& Monde() {
  return Banc::Garder<BaseTemporaire>([](Base& base) {
    (void)base.Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville, Telephone, Email, Effectif, DateCreation) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
        "SELECT i, 'SOCIÉTÉ ' || i || ' & L''Atelier <Fils>', i || ' rue de l''Église', 69000 + i % 900, 'Lyon', "
        "'04781' || (10000 + i), 'contact' || i || '@exemple.fr', i % 250, "
        "datetime('2025-01-01', (i % 365) || ' days') FROM n"));
  });
}

// Runs the whole path from query to page bytes. The date, user and company are constants, so these
// inputs don't change with the day or the workstation.
QByteArray Page(Base& base, const char* requete) {
  SourceRequete source(base, QString::fromUtf8(requete), {});
  OptionsResultat options{{QDate(2026, 3, 11), QStringLiteral("martin"), QStringLiteral("Brennix")}, {}};
  return PageResultat(QStringLiteral("Reporting. Sociétés"), source, options);
}

void Brut_LectureResultat10k(benchmark::State& etat) {
  const BaseTemporaire& monde = Monde();
  SQLiteBrut brut(monde.Fichier());
  sqlite3_stmt* requete = brut.Preparer(kRequete);
  qint64 octets = 0;
  for (auto _ : etat) {
    // Cleared at each pass so that the counter reports one reading of the result, not the sum of
    // all passes.
    octets = 0;
    const int colonnes = sqlite3_column_count(requete);
    while (brut.Pas(requete) == SQLITE_ROW)
      for (int c = 0; c < colonnes; ++c) {
        // The text must be asked for before its size: this call converts the integer Effectif to
        // text, and sqlite3_column_bytes then gives the length of that text.
        benchmark::DoNotOptimize(sqlite3_column_text(requete, c));
        octets += sqlite3_column_bytes(requete, c);
      }
    // One prepared statement serves every pass, so it is rewound here before the next.
    if (!brut.Reprendre(requete) || brut.Arreter(etat)) return;
  }
  etat.counters["octets"] = double(octets);
}
BENCHMARK(Brut_LectureResultat10k)->Unit(benchmark::kMillisecond);

void BM_PageResultat10k(benchmark::State& etat) {
  const BaseTemporaire& monde = Monde();
  // The base is opened before the loop, so the measure holds the query and the page but not the
  // opening.
  std::shared_ptr<Base> base = Base::Ouvrir(monde.Fichier(), ModeOuverture::LectureSeule);
  if (!base) {
    etat.SkipWithError("base");
    return;
  }
  qsizetype taille = 0;
  for (auto _ : etat) {
    const QByteArray octets = Page(*base, kRequete);
    taille = octets.size();
    benchmark::DoNotOptimize(octets.constData());
  }
  // This is the size of the whole page, markup included, whereas the raw loop's counter of the
  // same name adds up cell contents only.
  etat.counters["octets"] = double(taille);
}
BENCHMARK(BM_PageResultat10k)->Unit(benchmark::kMillisecond);

// The preview's reading of the page: the HTML parsed and laid out in pages.
void Brut_TexteSimple1000(benchmark::State& etat) {
  AssurerApplication();
  const BaseTemporaire& monde = Monde();
  std::shared_ptr<Base> base = Base::Ouvrir(monde.Fichier(), ModeOuverture::LectureSeule);
  // The page is made once, outside the measure. Its HTML source then serves as literal text, so
  // tags are laid out as ordinary characters.
  const QString texte = QString::fromLatin1(Page(*base, kRequete1000));
  for (auto _ : etat) {
    QTextDocument document;
    document.setPlainText(texte);
    document.setPageSize(QSizeF(794, 1123));
    // Asking for the page count forces the layout to finish; without it the document could be
    // destroyed before being fully laid out.
    benchmark::DoNotOptimize(document.pageCount());
  }
}
BENCHMARK(Brut_TexteSimple1000)->Unit(benchmark::kMillisecond);

void BM_ApercuResultat1000(benchmark::State& etat) {
  AssurerApplication();
  const BaseTemporaire& monde = Monde();
  std::shared_ptr<Base> base = Base::Ouvrir(monde.Fichier(), ModeOuverture::LectureSeule);
  const QString html = QString::fromLatin1(Page(*base, kRequete1000));
  int pages = 0;
  for (auto _ : etat) {
    QTextDocument document;
    document.setHtml(html);
    // Without a page size the document would be one endless page and the count would say nothing
    // about pagination.
    document.setPageSize(QSizeF(794, 1123));
    pages = document.pageCount();
    benchmark::DoNotOptimize(pages);
  }
  // The count comes from the last pass; each pass builds a new document from the same HTML.
  etat.counters["pages"] = pages;
}
BENCHMARK(BM_ApercuResultat1000)->Unit(benchmark::kMillisecond);

}  // namespace
