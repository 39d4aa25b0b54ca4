#include "core/DeclenchementProcessus.h"

namespace {
QList<AppelProcessus>& Appels() {
  static QList<AppelProcessus> appels;
  return appels;
}
}  // namespace

void DeclencherProcessus(int declencheur, const QString& texte) {
  Appels().append({declencheur, texte, NumSocProcessus});
}

const QList<AppelProcessus>& AppelsProcessus() { return Appels(); }
void OublierAppelsProcessus() { Appels().clear(); }
