#pragma once
// What the Google calendar's real code leaves where a test of its callers
// can read it, with no Google server: every test points the Google hosts at
// a port of 127.0.0.1 that refuses at once (EnvironnementTest).
// - a run started writes its "Start" debug record;
// - a deletion of an event asks to delete its Google copy for every user who
//   serves one of its links: LierEvenement gives the event such a link, and
//   since no server answers the link turns pending (Deleted).

#include "core/Base.h"
#include "core/Chemins.h"
#include "sync/TableSyncGCal.h"
#include "core/Fichiers.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace TemoinGoogle {

inline int RunsDemarres() {
  int runs = 0;
  const QDir dossier(Chemins::FichierTemporaire(QStringLiteral("BXLog")));
  for (const QString& nom : dossier.entryList({QStringLiteral("*_debug.log")}, QDir::Files)) {
    QFile fichier(dossier.filePath(nom));
    if (!fichier.open(QIODevice::ReadOnly)) continue;
    const QStringList lignes = Fichiers::DecoderTexte(fichier.readAll()).split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i + 1 < lignes.size(); ++i)
      if (lignes.at(i).endsWith(QStringLiteral("Debug SyncGCal - SyncGCal:")) && lignes.at(i + 1) == u"Start") ++runs;
  }
  return runs;
}

inline void LierEvenement(Base& base, qint64 num) {
  ASSERT_TRUE(CreerTableSyncGCal());
  ASSERT_TRUE(base.Executer(QStringLiteral("INSERT INTO SyncGCal (AgendaId, EventId, NumEvt, DtMaj) VALUES "
                                           "('agenda-des-tests', ?, ?, '2026-12-01 10:00:00')"),
                            {QStringLiteral("copie%1").arg(num), QString::number(num)}));
  if (base.Valeur(QStringLiteral("SELECT count(*) FROM Utilisateurs WHERE Utilisateur = 'Google'")).valeur.toInt() > 0) return;
  ASSERT_TRUE(base.Executer(
      QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Droits, Parametres) VALUES "
                     "('google', 'POSTE-G', 'Google', '', ?)"),
      {QStringLiteral("UseGoogleAccount=1\r\nAgendaId=agenda-des-tests\r\n"
                      "GTokenAccess=jeton-des-tests;;;;;;31/12/2099 00:00:00;;;Bearer;;;")}));
}

inline bool LienEnAttente(Base& base, qint64 num) {
  return base.Valeur(QStringLiteral("SELECT Deleted FROM SyncGCal WHERE NumEvt = ?"), {QString::number(num)}).valeur.toInt() == 1;
}

}  // namespace TemoinGoogle
