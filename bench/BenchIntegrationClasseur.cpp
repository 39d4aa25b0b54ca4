// A 50,000-row sheet (its conversion apart: the cells held in memory, as the
// reader gives them) integrated into the database of 50,000 companies and
// 80,000 contacts, beside the text integration of the same data and mapping
// in the same run; and the rows the run reads, against the used rows + 10.

#include "core/Base.h"
#include "core/Schema.h"
#include "import/EtatReprise.h"
#include "import/IntegrationClasseur.h"
#include "import/IntegrationTexte.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Builds a template database once and gives every timed run its own copy, so the sheet route and
// the text route start from the same companies and contacts. Both take their records from Lignes
// and their column mapping from Etat; one hands them over as cells through FeuilleMemoire, the
// other as a semicolon-separated file named in the state. Copying, opening and closing happen
// while the timer is paused. FeuilleMemoire also counts its reads by row, which feeds the counters
// of the sheet run.
constexpr int kLignes = 50000;

// The folder is static, so the file outlives the call and later calls return it at the exists
// test. Copie duplicates it, which leaves the template itself unchanged.
QString Modele() {
  static QTemporaryDir dossier;
  const QString chemin = dossier.path() + QStringLiteral("/modele.dat");
  if (QFile::exists(chemin)) return chemin;
  Schema::CreerBaseVide(chemin);
  sqlite3* db = nullptr;
  sqlite3_open(chemin.toUtf8().constData(), &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *societe, *contact;
  sqlite3_prepare_v2(db, "INSERT INTO Societes (RaisonSociale, CP) VALUES (?1, '75001')", -1, &societe, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO Contacts (NumSoc, Nom, Prenom, Email) VALUES (?1, ?2, 'Paul', ?3)", -1, &contact, nullptr);
  for (int i = 0; i < 50000; ++i) {
    const QByteArray nom = "SOC " + QByteArray::number(i);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, since nom is gone at the end
    // of each round.
    sqlite3_bind_text(societe, 1, nom.constData(), int(nom.size()), SQLITE_TRANSIENT);
    sqlite3_step(societe);
    sqlite3_reset(societe);
  }
  for (int i = 0; i < 80000; ++i) {
    const QByteArray nom = "Ancien" + QByteArray::number(i), email = nom + "@ancien.fr";
    // Relies on company i having received number i + 1. The modulo wraps, so contact 49999 goes to
    // company 50000 and contact 50000 to company 1; companies 1 to 30000 end up with two contacts.
    sqlite3_bind_int64(contact, 1, i % 50000 + 1);
    sqlite3_bind_text(contact, 2, nom.constData(), int(nom.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(contact, 3, email.constData(), int(email.size()), SQLITE_TRANSIENT);
    sqlite3_step(contact);
    sqlite3_reset(contact);
  }
  sqlite3_finalize(societe);
  sqlite3_finalize(contact);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return chemin;
}

// The first entry is the header. Even records name a company of the template in another letter
// case, odd ones a new name: record 4 gives "Soc 2", record 5 "Nouvelle 5".
QList<QStringList> Lignes() {
  QList<QStringList> lignes{{QStringLiteral("Societe"), QStringLiteral("CP"), QStringLiteral("Nom"), QStringLiteral("Prenom"),
                             QStringLiteral("Email")}};
  for (int i = 0; i < kLignes; ++i)
    lignes << QStringList{i % 2 == 0 ? QStringLiteral("Soc %1").arg(i / 2) : QStringLiteral("Nouvelle %1").arg(i),
                          QStringLiteral("75001"), QStringLiteral("Durand%1").arg(i), QStringLiteral("Marie"),
                          QStringLiteral("m.durand%1@exemple.fr").arg(i)};
  return lignes;
}

class FeuilleMemoire : public Reprise::FeuilleLue {
 public:
  explicit FeuilleMemoire(QList<QStringList> lignes) : m_lignes(std::move(lignes)) {}
  QString Cellule(int ligne, int colonne) const override {
    // Counted before the range test, so reads below the last row show up too. The map is mutable
    // because Cellule is const.
    ++lues[ligne];
    // Rows and columns are numbered from 1; a position outside the sheet gives an empty string.
    return ligne >= 1 && ligne <= m_lignes.size() ? m_lignes.at(ligne - 1).value(colonne - 1) : QString();
  }
  int DerniereLigne() const override { return static_cast<int>(m_lignes.size()); }
  mutable QHash<int, int> lues;

 private:
  QList<QStringList> m_lignes;
};

Reprise::EtatReprise Etat() {
  Reprise::EtatReprise etat;
  // The order must match the columns of Lignes: index 0 is the company name, index 4 the email.
  const char* champs[] = {"RAISONSOCIALE", "CP", "NOM", "PRENOM", "EMAIL"};
  for (int i = 0; i < 5; ++i) etat.ChampColonne[static_cast<size_t>(i)] = QString::fromLatin1(champs[i]);
  etat.NbCols = QStringLiteral("5");
  etat.EnteteCols = QStringLiteral("Oui");
  etat.LigneEnteteExcel = 1;
  etat.Categorie = QStringLiteral("salon");
  return etat;
}

// chemin is built from dossier, so dossier must stay declared first. The folder goes with the
// object, so the database is closed before the copy is released.
struct Copie {
  QTemporaryDir dossier;
  QString chemin = dossier.path() + QStringLiteral("/Brennix.dat");
  Copie() { QFile::copy(Modele(), chemin); }
};

Reprise::ReglagesIntegration Reglages() {
  Reprise::ReglagesIntegration r;
  r.utilisateur = QStringLiteral("marc");
  r.pomper = [] { QCoreApplication::processEvents(); };
  return r;
}

void BM_IntegrerFeuille_50000(benchmark::State& state) {
  const FeuilleMemoire feuille(Lignes());
  for (auto _ : state) {
    state.PauseTiming();
    auto copie = std::make_unique<Copie>();
    std::shared_ptr<Base> base = Base::Ouvrir(copie->chemin, ModeOuverture::LectureEcriture);
    Reprise::EtatReprise etat = Etat();
    feuille.lues.clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(Reprise::IntegrerFeuille(*base, etat, Reglages(), feuille));
    state.PauseTiming();
    base.reset();
    copie.reset();
    state.ResumeTiming();
  }
  // The map holds one key per row, so its size is the number of distinct rows asked for, however
  // many cells were read. With the header the next figure is 50,001 + 10 = 50,011.
  state.counters["lignes_lues"] = feuille.lues.size();
  state.counters["lignes_utilisees_plus_10"] = feuille.DerniereLigne() + 10;
}
BENCHMARK(BM_IntegrerFeuille_50000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same data as a CSV file, same mapping, through the text integration.
void BM_IntegrerFeuille_50000_CommeCSV(benchmark::State& state) {
  QTemporaryDir dossier;
  const QString fichier = dossier.path() + QStringLiteral("/liste.csv");
  QFile csv(fichier);
  csv.open(QIODevice::WriteOnly);
  // Latin-1 loses nothing here, as the generated texts are plain ASCII.
  for (const QStringList& l : Lignes()) csv.write((l.join(u';') + QStringLiteral("\r\n")).toLatin1());
  csv.close();
  for (auto _ : state) {
    state.PauseTiming();
    auto copie = std::make_unique<Copie>();
    std::shared_ptr<Base> base = Base::Ouvrir(copie->chemin, ModeOuverture::LectureEcriture);
    Reprise::EtatReprise etat = Etat();
    etat.Fic = fichier;
    state.ResumeTiming();
    benchmark::DoNotOptimize(Reprise::IntegrerTexte(*base, etat, Reglages()));
    state.PauseTiming();
    base.reset();
    copie.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_IntegrerFeuille_50000_CommeCSV)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
