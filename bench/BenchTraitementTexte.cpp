// The word-processor layer against raw Qt doing the least of the same work:
// - filling 60 variables into a two-page letter with 40 fields and a header
//   and footer, against 60 QString::replace over the same text;
// - reading and writing back a 30 KB RTF template, against setting and
//   getting the same text as plain text;
// - reading a 1 MB RTF holding a 500 KB PNG, against decoding its hex.

#include "ApplicationBanc.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/ChampsFusionTx.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <benchmark/benchmark.h>
#include <random>

namespace {

void Application() { AssurerApplication(); }

constexpr int kChamps = 40;
constexpr int kNoms = 60;

void Champ(DocumentTx& d, QTextCursor& c, const QString& nom) {
  d.DefinirCurseur(c);
  d.FieldInsert(QLatin1Char('[') + nom + QLatin1Char(']'));
  d.SetFieldData(nom);
  c = d.Curseur();
  c.setCharFormat(Tx::SansChamp(c.charFormat()));
}

// Two pages: 50 paragraphs of about 90 characters, 40 fields of 40
// variables; a header and a footer with a field each.
QByteArray Lettre() {
  DocumentTx d;
  QTextCursor c(d.Document());
  QTextCharFormat format;
  format.setFontPointSize(11);
  for (int p = 0; p < 50; ++p) {
    if (p) c.insertBlock();
    c.insertText(QStringLiteral("Paragraphe %1 : nous avons le plaisir de vous adresser notre proposition, ").arg(p),
                 format);
    if (p < kChamps) {
      Champ(d, c, QStringLiteral("var%1").arg(p));
      c.insertText(QStringLiteral(" et la suite."), format);
    }
  }
  for (const int partie : {int(Tx::Entete), int(Tx::PiedDePage)}) {
    d.HeaderFooter(partie, true);
    d.HeaderFooterActivate(partie);
    QTextCursor e(d.Document(partie));
    e.insertText(QStringLiteral("Société — "));
    Champ(d, e, QStringLiteral("var0"));
  }
  d.HeaderFooterActivate(Tx::PartiePrincipale);
  return *d.SaveToMemoryBuffer(Tx::FormatRtf);
}

void RemplirChamps(benchmark::State& etat) {
  Application();
  const QByteArray rtf = Lettre();
  DocumentTx d;
  for (auto _ : etat) {
    etat.PauseTiming();
    d.LoadFromMemory(rtf, Tx::FormatRtf, false);
    etat.ResumeTiming();
    for (int k = 0; k < kNoms; ++k) ModelesManager::MergeField(d, QStringLiteral("var%1").arg(k), QStringLiteral("Valeur %1").arg(k));
    benchmark::DoNotOptimize(d.Champs().size());
  }
}
BENCHMARK(RemplirChamps)->Unit(benchmark::kMillisecond);

void RemplirChampsBrut(benchmark::State& etat) {
  Application();
  DocumentTx d;
  d.LoadFromMemory(Lettre(), Tx::FormatRtf, false);
  const QString texte = d.Text();
  for (auto _ : etat) {
    QString copie = texte;
    for (int k = 0; k < kNoms; ++k)
      copie.replace(QStringLiteral("[var%1]").arg(k), QStringLiteral("Valeur %1").arg(k));
    benchmark::DoNotOptimize(copie);
  }
}
BENCHMARK(RemplirChampsBrut)->Unit(benchmark::kMillisecond);

// A template of about 30 KB of RTF: formatted paragraphs, a few fields.
QByteArray Modele30Ko() {
  DocumentTx d;
  QTextCursor c(d.Document());
  int p = 0;
  while (d.SaveToMemoryBuffer(Tx::FormatRtf)->size() < 30 * 1024) {
    for (int k = 0; k < 10; ++k, ++p) {
      if (p) c.insertBlock();
      QTextCharFormat gras;
      gras.setFontWeight(QFont::Bold);
      gras.setFontPointSize(11);
      c.insertText(QStringLiteral("Article %1 : ").arg(p), gras);
      QTextCharFormat normal;
      normal.setFontPointSize(11);
      c.insertText(QStringLiteral("conditions générales de vente, délais de livraison et garanties, "), normal);
      if (p % 5 == 0) Champ(d, c, QStringLiteral("var%1").arg(p));
    }
  }
  return *d.SaveToMemoryBuffer(Tx::FormatRtf);
}

void RtfLireEcrire(benchmark::State& etat) {
  Application();
  const QByteArray rtf = Modele30Ko();
  for (auto _ : etat) {
    DocumentTx d;
    d.LoadFromMemory(rtf, Tx::FormatRtf, false);
    benchmark::DoNotOptimize(d.SaveToMemoryBuffer(Tx::FormatRtf));
  }
  etat.counters["octets"] = rtf.size();
}
BENCHMARK(RtfLireEcrire)->Unit(benchmark::kMillisecond);

void RtfLireEcrireBrut(benchmark::State& etat) {
  Application();
  DocumentTx modele;
  modele.LoadFromMemory(Modele30Ko(), Tx::FormatRtf, false);
  const QString texte = modele.Text();
  for (auto _ : etat) {
    QTextDocument d;
    d.setPlainText(texte);
    benchmark::DoNotOptimize(d.toPlainText());
  }
}
BENCHMARK(RtfLireEcrireBrut)->Unit(benchmark::kMillisecond);

// A PNG of about 500 KB (noise does not compress) in a 1 MB RTF.
QByteArray RtfAvecImage(QByteArray* hexa) {
  QImage image(420, 400, QImage::Format_RGB32);
  std::mt19937 hasard(7);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, hasard() & 0xFFFFFF);
  QByteArray png;
  QBuffer tampon(&png);
  tampon.open(QIODevice::WriteOnly);
  image.save(&tampon, "PNG");
  DocumentTx d;
  QTextCursor c(d.Document());
  c.insertText(QStringLiteral("Notre plaquette : "));
  DocumentTx::InsererImage(c, png);
  if (hexa) *hexa = png.toHex();
  return *d.SaveToMemoryBuffer(Tx::FormatRtf);
}

void RtfLireImage(benchmark::State& etat) {
  Application();
  const QByteArray rtf = RtfAvecImage(nullptr);
  for (auto _ : etat) {
    DocumentTx d;
    d.LoadFromMemory(rtf, Tx::FormatRtf, false);
    benchmark::DoNotOptimize(d.Text());
  }
  etat.counters["octets"] = rtf.size();
}
BENCHMARK(RtfLireImage)->Unit(benchmark::kMillisecond);

void RtfLireImageBrut(benchmark::State& etat) {
  Application();
  QByteArray hexa;
  RtfAvecImage(&hexa);
  for (auto _ : etat) benchmark::DoNotOptimize(QByteArray::fromHex(hexa));
}
BENCHMARK(RtfLireImageBrut)->Unit(benchmark::kMillisecond);

}  // namespace
