// A report of 100,000 companies with every column shown on the report
// screen (the run stepped on its thread, the first page of rows and the
// count of all of them), against raw SQLite C API code stepping the same
// statement, keeping the same first page, and showing it in a browser of
// the same kind. The resident memory after the run is given as a counter.

#include "ApplicationBanc.h"
#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "core/RequeteUtilisateur.h"
#include "reporting/FormReporting.h"
#include "reporting/PageRapport.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const char* const kRapport = "select * from Societes";

double MemoireResidenteMo() {
  QFile statut(QStringLiteral("/proc/self/status"));
  if (!statut.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& ligne : statut.readAll().split('\n'))
    if (ligne.startsWith("VmRSS:")) return ligne.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

struct MondeResultat {
  BaseTemporaire base{[](Base& b) {
    if (!b.Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville, Pays, Telephone, Fax, Email, Categorie, "
        "Proprietaire, Effectif, CA, APE, Free1, Free2, Remarques, NomContact) WITH RECURSIVE n(i) AS (SELECT 1 UNION "
        "ALL SELECT i + 1 FROM n WHERE i < 100000) SELECT i, 'SOCIÉTÉ ' || i || ' & Cie', i || ' rue de la Paix', "
        "75000 + i % 900, 'Paris', 'France', '01 23 45 ' || (i % 100), '01 98 76 54 32', 'contact' || i || "
        "'@exemple.fr', 'Clients', 'jdupont', i % 500, i * 10, '62.01Z', 'Libre ' || i, 'Autre', 'Remarque « n° ' || i || "
        "' »', 'M. Dupont' FROM n")))
      qFatal("%s", qPrintable(b.DerniereErreur().description));
  }};
  FormReporting ecran;
  QTextBrowser navigateur;
};

MondeResultat& Monde() {
  AssurerApplication();
  return Banc::Garder<MondeResultat>();
}

void Brut_RapportPremierePage100k(benchmark::State& etat) {
  MondeResultat& monde = Monde();
  // Shown as the screen's browser is, at the same size.
  monde.navigateur.resize(1400, 700);
  monde.navigateur.show();
  qint64 total = 0;
  for (auto _ : etat) {
    SQLiteBrut brut(monde.base.Fichier());
    sqlite3_stmt* requete = brut.Preparer(kRapport);
    ResultatRequete page;
    page.etat = ResultatRequete::Etat::Lignes;
    const int colonnes = sqlite3_column_count(requete);
    for (int c = 0; c < colonnes; ++c) {
      page.colonnes << QString::fromUtf8(sqlite3_column_name(requete, c));
      page.tablesOrigine << QString::fromUtf8(sqlite3_column_table_name(requete, c));
      page.champsOrigine << QString::fromUtf8(sqlite3_column_origin_name(requete, c));
    }
    total = 0;
    while (brut.Pas(requete) == SQLITE_ROW) {
      if (total++ >= FormReporting::kLignesParPage) continue;
      QVariantList ligne;
      ligne.reserve(colonnes);
      for (int c = 0; c < colonnes; ++c) ligne << ValeursBase::Lire(requete, c);
      page.lignes << std::move(ligne);
    }
    if (brut.Arreter(etat)) return;
    page.total = total;
    monde.navigateur.setHtml(QString::fromUtf8(PageRapport::Contenu(QStringLiteral("Reporting. Sociétés"), page)));
  }
  etat.counters["lignes"] = double(total);
  etat.counters["rss_Mo"] = MemoireResidenteMo();
}

void FormReporting_RapportPremierePage100k(benchmark::State& etat) {
  MondeResultat& monde = Monde();
  monde.base.Activer();
  monde.ecran.show();
  monde.ecran.findChild<QLineEdit*>(QStringLiteral("TitreReq"))->setText(QStringLiteral("Sociétés"));
  monde.ecran.findChild<QPlainTextEdit*>(QStringLiteral("Requete"))->setPlainText(QString::fromLatin1(kRapport));
  if (!monde.ecran.EcranCharge()) return etat.SkipWithError("écran non chargé");
  for (auto _ : etat) monde.ecran.ExecuterRequete();
  etat.counters["rss_Mo"] = MemoireResidenteMo();
}

}  // namespace

BENCHMARK(Brut_RapportPremierePage100k)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(FormReporting_RapportPremierePage100k)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
