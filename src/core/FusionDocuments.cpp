#include "core/FusionDocuments.h"

namespace FusionDocuments {

namespace {
Fusion& Html() {
  static Fusion fusion;
  return fusion;
}
Fusion& Rtf() {
  static Fusion fusion;
  return fusion;
}
}  // namespace

void DefinirFusionHtml(Fusion fusion) { Html() = std::move(fusion); }
void DefinirFusionRtf(Fusion fusion) { Rtf() = std::move(fusion); }

QString FusionnerHtml(const QString& html, qint32 numSoc, qint32 numContact, qint32 numFinance) {
  return Html() ? Html()(html, numSoc, numContact, numFinance) : html;
}

QString FusionnerRtf(const QString& rtf, qint32 numSoc, qint32 numContact, qint32 numFinance) {
  return Rtf() ? Rtf()(rtf, numSoc, numContact, numFinance) : rtf;
}

}  // namespace FusionDocuments
