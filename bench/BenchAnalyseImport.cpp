// The analysis of a file named for import, which the user waits on: a
// 100 MB CR LF file beside a 2 KB file of its first 28 lines (only the head
// is read), the copy of a 20 MB file in LF alone beside a raw QFile read and
// write of the same bytes, and the recognition of 250 columns beside the
// normalising and splitting of the same preview.

#include "core/TraitementChaines.h"
#include "import/AnalyseFichier.h"
#include "import/LectureLignes.h"
#include "import/ReconnaissanceChamp.h"
#include "Banc.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QByteArray Ligne(int i) {
  return "Soci\xe9t\xe9 " + QByteArray::number(i) + ";12 rue des Lilas;69002;Lyon;04 72 10 20 " +
         QByteArray::number(i % 90 + 10) + ";M.;Dupr\xe9;Claire;c" + QByteArray::number(i) + "@acme.fr";
}

struct Fichiers {
  QTemporaryDir dossier;
  QString grand = dossier.filePath(QStringLiteral("grand.csv"));
  QString petit = dossier.filePath(QStringLiteral("petit.csv"));
  QString lf = dossier.filePath(QStringLiteral("liste.csv"));
  Fichiers() {
    QFile g(grand), p(petit), l(lf);
    g.open(QIODevice::WriteOnly);
    p.open(QIODevice::WriteOnly);
    l.open(QIODevice::WriteOnly);
    const QByteArray entete = "Raison sociale;Adresse;Code postal;Ville;T\xe9l\xe9phone;Civilit\xe9;Nom;Pr\xe9nom;Email";
    g.write(entete + "\r\n");
    p.write(entete + "\r\n");
    l.write(entete + "\n");
    QByteArray bloc;
    for (int i = 0; g.size() < 100LL * 1024 * 1024; ++i) {
      bloc = Ligne(i) + "\r\n";
      g.write(bloc);
      if (i < 27) p.write(bloc);
      if (l.size() < 20LL * 1024 * 1024) l.write(Ligne(i) + "\n");
    }
  }
};

Fichiers& LesFichiers() { return Banc::Garder<Fichiers>(); }

void Analyser(benchmark::State& state, const QString& chemin) {
  for (auto _ : state) {
    Reprise::EtatReprise etat;
    etat.Fic = chemin;
    const QString erreur = Reprise::AnalyseFichier().Analyser(etat);
    benchmark::DoNotOptimize(erreur);
    benchmark::DoNotOptimize(etat.Mappage);
  }
}

void BM_AnalyseFichier_100Mo(benchmark::State& state) { Analyser(state, LesFichiers().grand); }
BENCHMARK(BM_AnalyseFichier_100Mo)->Unit(benchmark::kMicrosecond);

// Baseline: the 2 KB file of the same first 28 lines.
void BM_AnalyseFichier_2Ko(benchmark::State& state) { Analyser(state, LesFichiers().petit); }
BENCHMARK(BM_AnalyseFichier_2Ko)->Unit(benchmark::kMicrosecond);

// A file whose lines end in LF alone is read in place, its head only.
void BM_AnalyseFichier_LF_20Mo(benchmark::State& state) { Analyser(state, LesFichiers().lf); }
BENCHMARK(BM_AnalyseFichier_LF_20Mo)->Unit(benchmark::kMicrosecond);

// A preview of 27 lines of 250 columns of mixed cells.
QStringList Apercu250() {
  const QStringList cellules{QStringLiteral("Société Lilas SARL"), QStringLiteral("12 rue des Lilas"),
                             QStringLiteral("69002"), QStringLiteral("Claire"), QStringLiteral("06 12 34 56 78"),
                             QStringLiteral("c.dupre@acme.fr"), QStringLiteral("Directeur commercial")};
  QStringList lignes;
  QStringList entete;
  for (int c = 0; c < 250; ++c) entete << QStringLiteral("Colonne %1").arg(c);
  lignes << entete.join(u';');
  for (int l = 0; l < 26; ++l) {
    QStringList ligne;
    for (int c = 0; c < 250; ++c) ligne << cellules.at((c + l) % cellules.size());
    lignes << ligne.join(u';');
  }
  return lignes;
}

void BM_Reconnaitre250Colonnes(benchmark::State& state) {
  const QStringList lignes = Apercu250();
  QList<QStringList> cellules;
  for (const QString& ligne : lignes) cellules << ligne.split(u';');
  for (auto _ : state) {
    for (int c = 0; c < 250; ++c) {
      QString echantillon;
      for (const QStringList& ligne : cellules) echantillon += ligne.at(c) + u';';
      benchmark::DoNotOptimize(Reprise::ReconnaitreChamp(echantillon));
    }
  }
}
BENCHMARK(BM_Reconnaitre250Colonnes)->Unit(benchmark::kMicrosecond);

// Baseline: the same preview normalised and split into its words, line by line.
void BM_Reconnaitre250Colonnes_NormaliserEtDecouper(benchmark::State& state) {
  const QStringList lignes = Apercu250();
  for (auto _ : state) {
    for (const QString& ligne : lignes) {
      QString texte = ligne;
      texte.replace(u';', u' ');
      benchmark::DoNotOptimize(TraitementChaines::NormaliserTexte(texte).split(u' '));
    }
  }
}
BENCHMARK(BM_Reconnaitre250Colonnes_NormaliserEtDecouper)->Unit(benchmark::kMicrosecond);

}  // namespace
