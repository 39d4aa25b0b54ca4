// Telephone numbers: FormaterNumero on a million mixed inputs against a loop
// doing only its cleaning removals; the caller look-up on 100,000 contacts and
// 100,000 companies against the two raw suffix-LIKE count queries that its
// pre-selection stands for.

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "core/ModTelephone.h"
#include "core/RechercheAppelant.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

namespace {

const QLocale kFrancais(QLocale::French, QLocale::France);

// A number in one of the notations users and imports write.
QString Numero(std::mt19937& hasard) {
  const int n = int(hasard() % 100000000);
  const QString chiffres = QStringLiteral("%1").arg(n, 8, 10, QChar(u'0'));
  const QString paires = chiffres.left(2) + u' ' + chiffres.mid(2, 2) + u' ' + chiffres.mid(4, 2) + u' ' + chiffres.mid(6);
  switch (hasard() % 8) {
    case 0: return QStringLiteral("01") + chiffres;
    case 1: return QStringLiteral("06 ") + paires;
    case 2: return QStringLiteral("+33 1 ") + paires;
    case 3: return QStringLiteral("+33(0)6 ") + paires;
    case 4: return QStringLiteral("04.") + QString(paires).replace(u' ', u'.');
    case 5: return QStringLiteral("+41 22 ") + chiffres.left(3) + u' ' + chiffres.mid(3, 2) + u' ' + chiffres.mid(5, 2);
    case 6: return QStringLiteral("+44 20 ") + chiffres.left(4) + u' ' + chiffres.mid(4);
    default: return QStringLiteral("02-") + QString(paires).replace(u' ', u'-');
  }
}

const QStringList& Entrees() {
  static const QStringList entrees = [] {
    std::mt19937 hasard(46);
    QStringList liste;
    liste.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) liste << Numero(hasard);
    return liste;
  }();
  return entrees;
}

void BM_NettoyageSeul_1M(benchmark::State& etat) {
  for (auto _ : etat) {
    for (const QString& entree : Entrees()) {
      QString n = entree;
      n.remove(u' ').remove(u'.').remove(u'-').remove(QStringLiteral("(0)")).remove(u'(').remove(u')');
      n.replace(u'+', QStringLiteral("00"));
      benchmark::DoNotOptimize(n);
    }
  }
}

void BM_FormaterNumero_1M(benchmark::State& etat) {
  for (auto _ : etat) {
    for (const QString& entree : Entrees())
      benchmark::DoNotOptimize(FormaterNumero(entree, FormeNumero::Affichage, QString(), kFrancais));
  }
}

// 100,000 companies and 100,000 contacts in their own folder.
class Annuaire {
 public:
  Annuaire() {
    const QString fichier = m_dossier.path() + QStringLiteral("/Brennix.dat");
    Schema::CreerBaseVide(fichier);
    auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    std::mt19937 hasard(4646);
    Transaction transaction(*base);
    for (int i = 0; i < 100000; ++i) {
      (void)base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Telephone, Fax) VALUES (?, ?, ?)"),
                     {QStringLiteral("Société %1").arg(i), Numero(hasard), Numero(hasard)});
      const QString telephone = Numero(hasard);
      if (i % 1000 == 0) m_cherches << telephone;
      (void)base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Telephone, Mobile) VALUES (?, 'X', ?, ?)"),
                     {i + 1, telephone, Numero(hasard)});
    }
    (void)transaction.Valider();
  }
  QString Dossier() const { return m_dossier.path(); }
  QString Fichier() const { return m_dossier.path() + QStringLiteral("/Brennix.dat"); }
  const QStringList& Cherches() const { return m_cherches; }

 private:
  QTemporaryDir m_dossier;
  QStringList m_cherches;
};

Annuaire& LAnnuaire() {
  static Annuaire annuaire;
  return annuaire;
}

// The shared connection points at the directory while a benchmark runs.
class SurLAnnuaire {
 public:
  SurLAnnuaire() : m_chemin(Principale::Chemin) {
    FermerBase();
    Principale::Chemin = LAnnuaire().Dossier();
  }
  ~SurLAnnuaire() {
    FermerBase();
    Principale::Chemin = m_chemin;
  }

 private:
  QString m_chemin;
};

template <typename Recherche>
void MesurerRecherches(benchmark::State& etat, Recherche recherche) {
  std::vector<double> durees;
  for (auto _ : etat) {
    for (const QString& numero : LAnnuaire().Cherches()) {
      QElapsedTimer chrono;
      chrono.start();
      recherche(numero);
      durees.push_back(chrono.nsecsElapsed() / 1e6);
    }
  }
  std::sort(durees.begin(), durees.end());
  etat.counters["p95_ms"] = durees.at(size_t(durees.size() * 0.95));
  etat.counters["mediane_ms"] = durees.at(durees.size() / 2);
}

void BM_RechercherAppelant_100k(benchmark::State& etat) {
  LAnnuaire();
  SurLAnnuaire sur;
  MesurerRecherches(etat, [](const QString& numero) {
    benchmark::DoNotOptimize(RechercherAppelant(numero, QString(), kFrancais));
  });
}

void BM_DeuxComptagesLikeBruts_100k(benchmark::State& etat) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(LAnnuaire().Fichier()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* requetes[2] = {};
  const char* sql[2] = {
      "SELECT count(*) FROM Contacts WHERE Telephone LIKE ?1 OR Telephone LIKE ?2 OR Mobile LIKE ?1 OR Mobile LIKE ?2",
      "SELECT count(*) FROM Societes WHERE Telephone LIKE ?1 OR Telephone LIKE ?2 OR Fax LIKE ?1 OR Fax LIKE ?2"};
  for (int k = 0; k < 2; ++k) sqlite3_prepare_v2(db, sql[k], -1, &requetes[k], nullptr);
  MesurerRecherches(etat, [&](const QString& numero) {
    const QString fin = FormaterNumero(numero, FormeNumero::Comparaison, QString(), kFrancais).right(4);
    const QByteArray a = ("%" + fin).toUtf8();
    const QByteArray b = QString(u'%' + fin.left(2) + u' ' + fin.right(2)).toUtf8();
    for (sqlite3_stmt* r : requetes) {
      sqlite3_bind_text(r, 1, a.constData(), int(a.size()), SQLITE_STATIC);
      sqlite3_bind_text(r, 2, b.constData(), int(b.size()), SQLITE_STATIC);
      sqlite3_step(r);
      benchmark::DoNotOptimize(sqlite3_column_int(r, 0));
      sqlite3_reset(r);
    }
  });
  for (sqlite3_stmt* r : requetes) sqlite3_finalize(r);
  sqlite3_close(db);
}

BENCHMARK(BM_NettoyageSeul_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormaterNumero_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeuxComptagesLikeBruts_100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RechercherAppelant_100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
