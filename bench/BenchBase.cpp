// The access layer against raw SQLite C API code doing the same work:
// 100,000 companies inserted in one transaction, then read back.

#include "Banc.h"
#include "SQLiteBrut.h"
#include "core/Base.h"
#include "core/Schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

// Sets the rows written, the item counts reported and the number of rows that Brut_Lecture
// demands, so the three stay in step.
constexpr int kSocietes = 100000;

// Filled by position in Societes(), in the same order as the columns of kInsertion; a field moved
// here must move there and in both insertion loops.
struct Societe {
  QString raisonSociale, adresse, cp, ville, email, telephone, categorie, dateCreation;
};

// Built at the first call and then shared, so the layer and the raw code insert the very same
// strings.
const std::vector<Societe>& Societes() {
  static const std::vector<Societe> societes = [] {
    std::vector<Societe> liste;
    liste.reserve(kSocietes);
    for (int i = 0; i < kSocietes; ++i) {
      // Row 1234 gets "34 rue de la Paix" (1234 % 200), code 75334 (75000 + 334) and a telephone
      // ending in 34.
      liste.push_back({QStringLiteral("SOCIÉTÉ NUMÉRO %1").arg(i), QStringLiteral("%1 rue de la Paix").arg(i % 200),
                       QStringLiteral("%1").arg(75000 + i % 900), QStringLiteral("PARIS"),
                       QStringLiteral("contact%1@exemple.fr").arg(i), QStringLiteral("01 23 45 %1").arg(i % 100, 2, 10, QChar(u'0')),
                       QStringLiteral("PROSPECTS"), QStringLiteral("2026-12-19 10:00:00")});
    }
    return liste;
  }();
  return societes;
}

const char* const kInsertion =
    "INSERT INTO Societes (RaisonSociale, Adresse1, CP, Ville, Email, Telephone, Categorie, DateCreation) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
// Brut_Lecture reads these columns by position, 0 to 5, and Couche_Lecture by name; a change of
// order here breaks the first without an error.
const char* const kLecture = "SELECT Num, RaisonSociale, CP, Ville, Email, Telephone FROM Societes";

// An empty database of the current schema, copied fresh for every run.
class Modele {
 public:
  Modele() {
    m_vide = m_dossier.path() + QStringLiteral("/vide.dat");
    Schema::CreerBaseVide(m_vide);
  }
  QString Copie(const QString& nom) const {
    const QString fichier = m_dossier.path() + u'/' + nom;
    // A journal left beside an earlier copy of the same name would be taken by SQLite as belonging
    // to the new file.
    for (const char* suffixe : {"", "-wal", "-shm"}) QFile::remove(fichier + QString::fromLatin1(suffixe));
    // QFile::copy refuses to overwrite an existing target, so the removal has to come first.
    QFile::copy(m_vide, fichier);
    return fichier;
  }
  // Fills the file at the first call and then just returns its path. Both reading benches share
  // it, so neither may change its rows.
  QString Remplie() {
    if (m_remplie.isEmpty()) {
      m_remplie = Copie(QStringLiteral("remplie.dat"));
      auto base = Base::Ouvrir(m_remplie, ModeOuverture::LectureEcriture);
      // One transaction for the 100,000 rows; with a commit for each row, the preparation would
      // take far longer.
      Transaction t(*base);
      bool ok = true;
      for (const Societe& s : Societes())
        ok &= base->Executer(QString::fromLatin1(kInsertion),
                             {s.raisonSociale, s.adresse, s.cp, s.ville, s.email, s.telephone, s.categorie, s.dateCreation});
      // When an insert has failed, the commit isn't attempted. Stopping the program keeps a
      // half-filled file from being measured.
      if (!ok || !t.Valider()) std::abort();
    }
    return m_remplie;
  }

 private:
  QTemporaryDir m_dossier;
  QString m_vide;
  QString m_remplie;
};

Modele& LeModele() {
  static Modele& modele = Banc::Garder<Modele>();
  return modele;
}

// Builds the input rows and the filled file before anything is timed.
void Preparer() {
  // The first bench to run pays for both steps before its loop; later calls find them done.
  Societes();
  LeModele().Remplie();
}

// The raw connection, with the journal the layer uses on every connection.
void OuvrirBrut(SQLiteBrut& brut) { brut.Executer("PRAGMA journal_mode=DELETE"); }

void Couche_Insertion(benchmark::State& state) {
  Preparer();
  for (auto _ : state) {
    // Copying the empty file is left out of the time; opening, inserting, committing and closing
    // are in it.
    state.PauseTiming();
    const QString fichier = LeModele().Copie(QStringLiteral("couche.dat"));
    state.ResumeTiming();
    auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    Transaction transaction(*base);
    // Converted once here rather than for each row.
    const QString sql = QString::fromLatin1(kInsertion);
    bool ok = true;
    for (const Societe& s : Societes())
      ok &= base->Executer(sql, {s.raisonSociale, s.adresse, s.cp, s.ville, s.email, s.telephone, s.categorie, s.dateCreation});
    if (!ok || !transaction.Valider()) std::abort();
    base->Fermer();
  }
  // Turns the time into rows per second: 5 iterations count as 500,000 items.
  state.SetItemsProcessed(state.iterations() * kSocietes);
}

void Brut_Insertion(benchmark::State& state) {
  Preparer();
  for (auto _ : state) {
    state.PauseTiming();
    const QString fichier = LeModele().Copie(QStringLiteral("brut.dat"));
    state.ResumeTiming();
    SQLiteBrut brut(fichier, SQLITE_OPEN_READWRITE);
    OuvrirBrut(brut);
    // Takes the write lock at once instead of at the first INSERT.
    brut.Executer("BEGIN IMMEDIATE");
    sqlite3_stmt* requete = brut.Preparer(kInsertion);
    for (const Societe& s : Societes()) {
      // SQLITE_STATIC tells SQLite not to copy the texts, so these arrays must outlive the step.
      // They live to the end of the loop body, after Finir.
      const QByteArray valeurs[] = {s.raisonSociale.toUtf8(), s.adresse.toUtf8(),   s.cp.toUtf8(),
                                    s.ville.toUtf8(),         s.email.toUtf8(),     s.telephone.toUtf8(),
                                    s.categorie.toUtf8(),     s.dateCreation.toUtf8()};
      // Parameters are numbered from 1 and the array from 0. The test on requete skips the binding
      // when the statement could not be prepared.
      for (int i = 0; i < 8 && requete; ++i)
        brut.Lier(sqlite3_bind_text(requete, i + 1, valeurs[i].constData(), int(valeurs[i].size()), SQLITE_STATIC));
      if (!brut.Finir(requete)) break;
    }
    brut.Executer("COMMIT");
    if (brut.Arreter(state)) return;
  }
  state.SetItemsProcessed(state.iterations() * kSocietes);
}

void Couche_Lecture(benchmark::State& state) {
  Preparer();
  const QString fichier = LeModele().Remplie();
  auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
  for (auto _ : state) {
    // The same sum as in Brut_Lecture, the number plus five text lengths, so that both have to
    // fetch and convert all six columns.
    qint64 total = 0;
    for (Enregistrements e = base->OuvrirEnregistrements(QString::fromLatin1(kLecture)); !e.EstFin(); e.Suivant()) {
      total += e.Champ(QStringLiteral("Num")).toLongLong();
      total += e.Champ(QStringLiteral("RaisonSociale")).toString().size();
      total += e.Champ(QStringLiteral("CP")).toString().size();
      total += e.Champ(QStringLiteral("Ville")).toString().size();
      total += e.Champ(QStringLiteral("Email")).toString().size();
      total += e.Champ(QStringLiteral("Telephone")).toString().size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kSocietes);
}

void Brut_Lecture(benchmark::State& state) {
  Preparer();
  SQLiteBrut brut(LeModele().Remplie(), SQLITE_OPEN_READWRITE);
  OuvrirBrut(brut);
  // Builds a QString from the UTF-8 bytes and the length SQLite gives, so the raw side also pays
  // for the conversion to UTF-16.
  auto texte = [](sqlite3_stmt* r, int c) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(r, c)), sqlite3_column_bytes(r, c));
  };
  sqlite3_stmt* requete = brut.Preparer(kLecture);
  for (auto _ : state) {
    qint64 total = 0;
    qint64 lignes = 0;
    while (brut.Pas(requete) == SQLITE_ROW) {
      total += sqlite3_column_int64(requete, 0);
      for (int c = 1; c <= 5; ++c) total += texte(requete, c).size();
      ++lignes;
    }
    // The statement is prepared once for all iterations, so it must be rewound here for the next
    // one to start at the first row.
    brut.Reprendre(requete);
    if (brut.Arreter(state)) return;
    // The loop above stops at whatever code is not SQLITE_ROW. The count tells a full read from
    // one cut short, which would look fast.
    if (lignes != kSocietes) return state.SkipWithError("la lecture brute n'a pas lu toutes les sociétés");
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kSocietes);
}

}  // namespace

// Fixed counts give both sides equal work: 5 iterations repeated 3 times, 1.5 million rows for
// each insertion bench.
BENCHMARK(Brut_Insertion)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Couche_Insertion)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Brut_Lecture)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Couche_Lecture)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
