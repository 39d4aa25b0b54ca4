#include "core/DeclenchementProcessus.h"

#include "core/AppelsProvisoires.h"

namespace {
QList<AppelProcessus>& Appels() {
  static QList<AppelProcessus> appels;
  return appels;
}
}  // namespace

void DeclencherProcessus(int declencheur, const QString& texte) {
  Appels().append({declencheur, texte, NumSocProcessus});
  AppelsProvisoires::Noter(QStringLiteral("DeclencherProcessus %1 %2").arg(declencheur).arg(NumSocProcessus));
}

const QList<AppelProcessus>& AppelsProcessus() { return Appels(); }
void OublierAppelsProcessus() { Appels().clear(); }
