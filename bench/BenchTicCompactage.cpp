// A tick of ControleBX's compaction window with twenty workstations in the
// presence folder (the list read and pruned, the copy looked at, the
// window's labels, bar and list refreshed), beside a raw baseline in the
// same run: the same folder listed with QDir and each entry's line read.

#include "ApplicationBanc.h"
#include "Banc.h"
#include "core/Fichiers.h"
#include "core/PresenceBase.h"
#include "tools/FormCompacter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// A database file with twenty live entries beside it, and a compaction
// part-way (a copy of half its size), so that the tick does all its work.
struct PosteCompactage {
  QTemporaryDir dossier;
  QString base;
  QString copie;
  PosteCompactage() {
    base = dossier.path() + QStringLiteral("/Brennix.dat");
    copie = dossier.path() + QStringLiteral("/s.mdb");
    QFile fichier(base);
    if (fichier.open(QIODevice::WriteOnly)) fichier.resize(20000000);
    fichier.close();
    QFile moitie(copie);
    if (moitie.open(QIODevice::WriteOnly)) moitie.resize(10000000);
    QDir().mkpath(PresenceBase::Dossier(base));
    for (int i = 0; i < 20; ++i)
      Fichiers::EcrireFichier(PresenceBase::Dossier(base) + QStringLiteral("/POSTE-%1-%2.txt").arg(i).arg(4000 + i),
                              QStringLiteral("POSTE-%1 Zoé d'Arcy %1").arg(i), 0);
  }
};

void BM_TicFenetreCompactage(benchmark::State& etat) {
  AssurerApplication();
  auto& poste = Banc::Garder<PosteCompactage>();
  controlebx::FormCompacter fenetre(poste.base, poste.copie);
  fenetre.setAttribute(Qt::WA_DeleteOnClose, false);
  // The opening deletes a copy left by an earlier run: it is made again.
  fenetre.Form_Load();
  fenetre.Timer1()->stop();
  QFile moitie(poste.copie);
  if (moitie.open(QIODevice::WriteOnly)) moitie.resize(10000000);
  moitie.close();
  for (auto _ : etat) {
    fenetre.Timer1_Timer();
    benchmark::DoNotOptimize(fenetre.Suivi().LargeurBarre());
  }
  if (fenetre.Suivi().Utilisateurs().size() != 20) etat.SkipWithError("vingt postes attendus");
  fenetre.close();
}
BENCHMARK(BM_TicFenetreCompactage)->Unit(benchmark::kMillisecond);

void BM_TicFenetreCompactage_BrutListeQDir(benchmark::State& etat) {
  auto& poste = Banc::Garder<PosteCompactage>();
  const QString dossier = PresenceBase::Dossier(poste.base);
  for (auto _ : etat) {
    QStringList lignes;
    const QFileInfoList entrees = QDir(dossier).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QFileInfo& entree : entrees) {
      QFile fichier(entree.absoluteFilePath());
      if (fichier.open(QIODevice::ReadOnly)) lignes << QString::fromLatin1(fichier.readLine()).trimmed();
    }
    benchmark::DoNotOptimize(lignes);
  }
}
BENCHMARK(BM_TicFenetreCompactage_BrutListeQDir)->Unit(benchmark::kMillisecond);

}  // namespace
