// A 5 MB vCard file of one card with a large PHOTO (folded base64), read by
// the import's reader, beside a raw read and line split of the same bytes.

#include "import/LecteurVCard.h"

#include <QByteArray>
#include <QList>
#include <benchmark/benchmark.h>

namespace {

const QByteArray& GrandeCarte() {
  static const QByteArray carte = [] {
    QByteArray c = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Hélène D'Arcy\r\nORG:Société du Port\r\nEMAIL:h@port.fr\r\n";
    QByteArray photo;
    for (int i = 0; photo.size() < 5 * 1024 * 1024; ++i) photo += char(i * 7 % 251);
    const QByteArray base64 = photo.toBase64();
    c += "PHOTO;ENCODING=b;TYPE=JPEG:" + base64.left(47) + "\r\n";
    for (qsizetype i = 47; i < base64.size(); i += 74) c += " " + base64.mid(i, 74) + "\r\n";
    c += "TEL;TYPE=CELL:06 12 34 56 78\r\nEND:VCARD\r\n";
    return c;
  }();
  return carte;
}

void BM_LireVCard_5Mo(benchmark::State& state) {
  const QByteArray& carte = GrandeCarte();
  for (auto _ : state) benchmark::DoNotOptimize(Reprise::LireVCard(carte));
  state.SetBytesProcessed(state.iterations() * carte.size());
}
BENCHMARK(BM_LireVCard_5Mo)->Unit(benchmark::kMillisecond);

void BM_LireVCard_5Mo_LectureBrute(benchmark::State& state) {
  const QByteArray& carte = GrandeCarte();
  for (auto _ : state) {
    const QString texte = QString::fromUtf8(carte);
    benchmark::DoNotOptimize(texte.split(QStringLiteral("\r\n")));
  }
  state.SetBytesProcessed(state.iterations() * carte.size());
}
BENCHMARK(BM_LireVCard_5Mo_LectureBrute)->Unit(benchmark::kMillisecond);

}  // namespace
