#pragma once
// What the screens hand the automatic processes: a recording engine put at
// core's hook in place of the real one (whose rows tests/automation reads),
// so that a screen's test reads the trigger and the context its caller gave,
// in the order of the calls; each call is noted among the stand-ins' calls
// too ("DeclencherProcessus <trigger> <company>").

#include "AppelsTemoins.h"
#include "core/DeclenchementProcessus.h"

#include <QList>
#include <QString>

// A trigger raised, with the context it was raised in.
struct AppelProcessus {
  int declencheur = 0;
  QString texte;
  qint64 numSoc = 0;
  qint64 numContact = -1;
  QString parametre;
};

inline QList<AppelProcessus>& AppelsProcessusNotes() {
  static QList<AppelProcessus> appels;
  return appels;
}

// The triggers raised since the last OublierAppelsProcessus.
inline const QList<AppelProcessus>& AppelsProcessus() { return AppelsProcessusNotes(); }

// Forgets them, and puts the recording engine at the hook.
inline void OublierAppelsProcessus() {
  AppelsProcessusNotes().clear();
  DefinirMoteurProcessus([](int declencheur, const QString& texte, const ContexteDeclenchement& contexte) {
    AppelsProcessusNotes().append({declencheur, texte, contexte.numSoc, contexte.numContact, contexte.parametre});
    AppelsTemoins::Noter(QStringLiteral("DeclencherProcessus %1 %2").arg(declencheur).arg(contexte.numSoc));
  });
}
