// The follow-up tree of a company with 10,000 events on a file database:
// the default load (the model of nodes, then the tree drawn from it), and
// the whole journal of a company with 5,000 events, beside raw SQLite C API
// code reading the same rows.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "core/Base.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "events/ChargeurSuivi.h"
#include "events/PanneauSuivi.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

// These numbers go into NumSoc alone; no company row is inserted. The benchmark names at the end
// carry the event counts as text, so a new count here needs new names there.
constexpr int kGrosseSociete = 1;
constexpr int kEvenementsGrosse = 10000;
constexpr int kMoyenneSociete = 2;
constexpr int kEvenementsMoyenne = 5000;

// The draw takes its index modulo std::size, so an entry can be added freely, but that changes
// which text each event gets and makes the figures differ from those of earlier runs. The entries
// mix one, two and three lines, CRLF breaks and accents.
const char* const kTextes[] = {
    "Appeler M. Lefèvre pour le devis\r\nrappel demandé avant jeudi",
    "Envoi E-mail à contact@atelier.fr : proposition commerciale\r\nPJ=devis.pdf",
    "Réunion de chantier avec l'architecte\r\nprévoir les plans\r\nCampagne de printemps (CPG4)",
    "Facture n° 2026-117 réglée par virement",
    "RDV chez le client à 14h30, démonstration du logiciel de gestion et présentation de l'offre complète",
    "Note : le standard ne répond pas, laisser un message",
};

class Monde {
 public:
  // The platform variable has to be set before the application is created, because Qt reads it at
  // that moment. The panel comes last: a widget needs the application.
  Monde() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    m_fichier = m_dossier.path() + QStringLiteral("/Suivi.dat");
    Schema::CreerBaseVide(m_fichier);
    m_base = Base::Ouvrir(m_fichier, ModeOuverture::LectureEcriture);
    // The fixed seed gives the same sequence on every machine and run, so the rows stay comparable
    // from one run to the next. An extra draw inside the loop would shift all the rows after it.
    std::mt19937 hasard(20261217);
    // One transaction holds all 15,000 inserts; without it SQLite would commit, and sync to disk,
    // once per row.
    Transaction transaction(*m_base);
    for (auto [societe, nombre] : {std::pair{kGrosseSociete, kEvenementsGrosse}, std::pair{kMoyenneSociete, kEvenementsMoyenne}}) {
      QDateTime date(QDate(2020, 1, 1), QTime(9, 0));
      for (int i = 0; i < nombre; ++i) {
        // Steps go from 1 to 30 hours, 15.5 on average, so the 10,000 events of the first company
        // cover about 155,000 hours, more than 17 years from 2020. The second company starts again
        // from the same first date.
        date = date.addSecs(3600 * (1 + hasard() % 30));
        const QString texte = QString::fromUtf8(kTextes[hasard() % std::size(kTextes)]);
        (void)m_base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {societe, date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          date.addDays(-(hasard() % 3)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          i % 3 ? QStringLiteral("marc") : QStringLiteral("léa"), texte});
      }
    }
    (void)transaction.Valider();
    // The callbacks give constant answers, empty texts and false, because the benchmarks hand the
    // panel its nodes directly through AfficherNoeuds.
    m_panneau = std::make_unique<PanneauSuivi>(SocieteSuivie{[] { return QString(); }, [] { return QString(); },
                                                             [] { return QString(); }, [] { return false; }, [](bool) {}});
    m_panneau->resize(500, 900);
  }
  Base& LaBase() { return *m_base; }
  PanneauSuivi& Panneau() { return *m_panneau; }
  QString Fichier() const { return m_fichier; }

 private:
  // Declared first and so destroyed last: the panel and this object's share of the database are
  // released before the folder is deleted.
  QTemporaryDir m_dossier;
  QString m_fichier;
  std::shared_ptr<Base> m_base;
  std::unique_ptr<PanneauSuivi> m_panneau;
};

// The data is built on the first call, whichever benchmark makes it. Callers therefore ask for it
// before their timed loop, or the 15,000 inserts would count in the first iteration.
Monde& LeMonde() {
  static Monde& monde = Banc::Garder<Monde>();
  return monde;
}

// The width is the same for all the runs, so work that depends on it does not vary between
// benchmarks.
ChargeurSuivi::Entrees Entrees(int societe, bool antechrono, bool tout) {
  ChargeurSuivi::Entrees entrees;
  entrees.numSoc = societe;
  entrees.antechrono = antechrono;
  entrees.toutCharger = tout;
  entrees.largeurTwips = 7000;
  return entrees;
}

// A new loader is made in each iteration, so nothing held in one can shorten the next load. The
// counter shows the size of the last model.
void Modele(benchmark::State& etat, int societe, bool antechrono, bool tout) {
  Base& base = LeMonde().LaBase();
  int noeuds = 0;
  for (auto _ : etat) {
    ChargeurSuivi chargeur;
    noeuds = int(chargeur.Charger(base, Entrees(societe, antechrono, tout)).noeuds.size());
  }
  etat.counters["noeuds"] = noeuds;
}

// The time covers loading as well as drawing; subtracting the figure of Modele with the same
// arguments leaves roughly the cost of the drawing.
void Affichage(benchmark::State& etat, int societe, bool antechrono, bool tout) {
  Monde& monde = LeMonde();
  for (auto _ : etat) {
    ChargeurSuivi chargeur;
    monde.Panneau().AfficherNoeuds(chargeur.Charger(monde.LaBase(), Entrees(societe, antechrono, tout)));
  }
  // Counts top-level items alone, so it can be lower than the counter of Modele when nodes have
  // children.
  etat.counters["noeuds"] = monde.Panneau().ListeSuivi()->topLevelItemCount();
}

// The same rows through the C API, each column read, no node made.
void Brut(benchmark::State& etat, int societe, const char* ordre) {
  // Makes sure the file exists and is filled before it is opened, and keeps that work out of the
  // loop.
  LeMonde();
  sqlite3* db = nullptr;
  sqlite3_open_v2(LeMonde().Fichier().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  // The order is pasted in as SQL text because a bound parameter cannot stand for ORDER BY terms.
  // It can also carry a LIMIT, as the window benchmark does.
  const QByteArray sql = QByteArray("SELECT Num, DateEvenement, DateCreationEvt, Utilisateur, Detail FROM Evenements "
                                    "WHERE NumSoc = ? ORDER BY ") + ordre;
  qint64 octets = 0;
  for (auto _ : etat) {
    // Preparing and finalizing inside the loop makes the baseline pay for compiling its statement
    // on each pass.
    sqlite3_stmt* requete = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &requete, nullptr);
    sqlite3_bind_int(requete, 1, societe);
    while (sqlite3_step(requete) == SQLITE_ROW) {
      for (int c = 1; c < 5; ++c)
        octets += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, c))).size();
      // The sum mixes UTF-16 lengths with row numbers, so it is no byte count; it exists to give
      // the reads a result the compiler must keep.
      octets += sqlite3_column_int(requete, 0);
    }
    sqlite3_finalize(requete);
  }
  benchmark::DoNotOptimize(octets);
  sqlite3_close(db);
}

BENCHMARK_CAPTURE(Modele, parDefaut_10000, kGrosseSociete, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Affichage, parDefaut_10000, kGrosseSociete, false, false)->Unit(benchmark::kMillisecond);
// Reads the 32 latest rows out of 10,000, the raw counterpart of the default load.
BENCHMARK_CAPTURE(Brut, fenetre_10000, kGrosseSociete, "DateEvenement DESC, Num DESC LIMIT 32")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Modele, recentsDabord_10000, kGrosseSociete, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Affichage, recentsDabord_10000, kGrosseSociete, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Modele, toutCharger_5000, kMoyenneSociete, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Affichage, toutCharger_5000, kMoyenneSociete, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Brut, tout_5000, kMoyenneSociete, "DateEvenement, Num")->Unit(benchmark::kMillisecond);

}  // namespace
