// The statistics screen on 100,000 companies, 1,000,000 events and 50,000
// financial documents: its full opening (every block but the activity, which
// waits for a click) against the same statements stepped through the raw
// SQLite C API; one refresh of the series; and the map repainted with its 299
// dots against the same ellipses drawn by a bare QPainter.

#include "ApplicationBanc.h"
#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "core/Horloge.h"
#include "reporting/ChiffresCles.h"
#include "reporting/FormStats.h"
#include "reporting/GraphiquesStats.h"
#include "reporting/Periodes.h"
#include "reporting/Repartition.h"
#include "reporting/SerieMensuelle.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <sqlite3.h>

namespace {

// Compares the statistics screen and its map with the bare SQLite and QPainter work behind them.
// Monde supplies the base to the benchmarks that read one, and also sets the platform, the user
// list and the clock, so it must run before a screen is made or a date is read. EnoncesOuverture
// takes its statements from the SerieMensuelle, Repartition and ChiffresCles builders rather than
// from copied SQL, and the raw opening steps through them. The two map benchmarks need no base and
// draw the dots of Points299.
BaseTemporaire& Monde() {
  return Banc::Garder<BaseTemporaire>([](Base& base) {
    // Qt reads this variable when the application is created, so it has to be set first; offscreen
    // lets the widgets run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    (void)base.Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Categorie, CP, Ville, Proprietaire, DateCreation, DateClient) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "SELECT i, 'SOCIÉTÉ ' || i || ' d''Azur', CASE i % 3 WHEN 0 THEN 'Clients' ELSE 'Prospects' END, "
        "printf('%02d%03d', 1 + i % 95, i % 1000), 'Ville ' || (i % 500), CASE i % 2 WHEN 0 THEN 'martin' ELSE 'paul' END, "
        "datetime('2024-06-01', (i % 700) || ' days'), CASE i % 3 WHEN 0 THEN datetime('2025-01-01', (i % 440) || ' days') END "
        "FROM n"));
    (void)base.Executer(QStringLiteral(
        "INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
        "SELECT 1 + i % 100000, datetime('2025-01-01', (i % 440) || ' days'), CASE i % 2 WHEN 0 THEN 'martin' ELSE 'paul' END, "
        "CASE i % 3 WHEN 0 THEN 'Appel ' || i ELSE 'Visite ' || i END FROM n"));
    (void)base.Executer(QStringLiteral(
        "INSERT INTO Finance (NumSoc, TypeDocument, Etat, DateCreation, TotalHT, TotalTTC, MontantRegle, Article1, Montant1, "
        "Quantite1, Utilisateur) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
        "SELECT 1 + (i * 7) % 100000, CASE i % 4 WHEN 0 THEN 'Devis' ELSE 'Facture' END, CASE i % 10 WHEN 0 THEN 'Annulée' "
        "ELSE 'Envoyée' END, datetime('2025-01-01', (i % 440) || ' days'), 100 + i % 900, 120 + i % 1080, CASE i % 2 WHEN 0 "
        "THEN 0 ELSE 120 + i % 1080 END, 'Article ' || (i % 40), 100 + i % 900, 1, CASE i % 2 WHEN 0 THEN 'martin' ELSE 'paul' END "
        "FROM n"));
    Principale::ListeUtilisateurs = {QStringLiteral("martin"), QStringLiteral("paul")};
    (void)Principale::Public.DefinirTexte(QStringLiteral("PremierMois"), QStringLiteral("1"));
    // A fixed day keeps the periods the same whenever the bench is run. The event dates go from
    // 2025-01-01 to 439 days later, 2026-03-16, so they reach right up to it.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 0)));
  });
}

struct Enonce {
  QByteArray sql;
  QVariantList parametres;
};

// The statements of the opening, in its order.
QList<Enonce> EnoncesOuverture() {
  // The clock is read once, so that all the statements share one moment.
  const QDateTime maintenant = Horloge::Maintenant();
  const QDate aujourdhui = maintenant.date();
  const QDate glissante = Periodes::DebutAnneeGlissante(aujourdhui);
  const QDate exercice = Periodes::DebutExercice(1, aujourdhui);
  QList<Enonce> enonces;
  const SerieMensuelle::Requete produits = SerieMensuelle::RequeteProduits(maintenant);
  enonces.append({produits.sql.toUtf8(), produits.parametres});
  const SerieMensuelle::Requete serie = SerieMensuelle::RequeteSerie(0, glissante, maintenant, {});
  enonces.append({serie.sql.toUtf8(), serie.parametres});
  enonces.append({Repartition::RequetePoints().toUtf8(), {}});
  // The figures are taken in this order, not by rising number, and one for which RequeteChiffre
  // gives no statement is left out.
  for (int i : {1, 6, 2, 7, 0, 5, 3, 8})
    if (const std::optional<ChiffresCles::Requete> chiffre = ChiffresCles::RequeteChiffre(i, glissante, exercice))
      enonces.append({chiffre->sql.toUtf8(), chiffre->parametres});
  enonces.append({ChiffresCles::RequeteArticles().toUtf8(), {}});
  const ChiffresCles::Requete clients = ChiffresCles::RequeteClients(maintenant);
  enonces.append({clients.sql.toUtf8(), clients.parametres});
  return enonces;
}

void Brut_OuvertureStatistiques(benchmark::State& etat) {
  const BaseTemporaire& monde = Monde();
  SQLiteBrut brut(monde.Fichier());
  std::vector<std::pair<sqlite3_stmt*, QVariantList>> requetes;
  // Prepared once, before the loop, so the passes time binding, stepping and reading but not the
  // parsing of the SQL.
  for (const Enonce& enonce : EnoncesOuverture()) requetes.emplace_back(brut.Preparer(enonce.sql.constData()), enonce.parametres);
  qint64 lignes = 0;
  for (auto _ : etat) {
    lignes = 0;
    for (auto& [requete, parametres] : requetes) {
      // SQLite numbers its parameters from 1 and the list starts at 0, hence i + 1. A QString is
      // bound as UTF-8 text and any other type as a double, so a whole number such as 5 goes in as
      // 5.0, which SQLite compares as equal to 5.
      for (int i = 0; i < parametres.size(); ++i) {
        const QVariant& valeur = parametres.at(i);
        if (valeur.typeId() == QMetaType::QString) brut.LierTexte(requete, i + 1, valeur.toString().toUtf8());
        else brut.Lier(sqlite3_bind_double(requete, i + 1, valeur.toDouble()));
      }
      while (brut.Pas(requete) == SQLITE_ROW) {
        // Asking for each column as text makes SQLite fetch and convert the value, which stepping
        // alone would not do.
        for (int c = 0; c < sqlite3_column_count(requete); ++c) benchmark::DoNotOptimize(sqlite3_column_text(requete, c));
        ++lignes;
      }
      // SQLite refuses new bindings on a statement that has been stepped and not reset, so each
      // one is put back before the next pass.
      if (!brut.Reprendre(requete) || brut.Arreter(etat)) return;
    }
  }
  etat.counters["lignes"] = double(lignes);
}

void FormStats_Ouverture(benchmark::State& etat) {
  Monde().Activer();
  qsizetype points = 0;
  for (auto _ : etat) {
    // A new screen for each pass, built and destroyed within the timed part.
    auto ecran = std::make_unique<FormStats>();
    // The blocks are read once the screen is made, as soon as the event
    // loop runs: these events run them to their end.
    QCoreApplication::processEvents();
    if (ecran->CalculEnCours()) etat.SkipWithError("ouverture inachevée");
    points = ecran->Carte()->Points().size();
  }
  etat.counters["points"] = double(points);
}

void FormStats_RafraichirSeries(benchmark::State& etat) {
  Monde().Activer();
  FormStats ecran;
  for (auto _ : etat) ecran.Rafraichir_Click(1);
}

QList<Repartition::Point> Points299() {
  QList<std::pair<QString, QString>> lignes;
  for (int i = 0; i < 400; ++i)
    lignes.append({QStringLiteral("%1%200").arg(1 + i % 95, 2, 10, QChar(u'0')).arg(i % 10),
                   i % 3 == 0 ? QStringLiteral("Clients") : QStringLiteral("Prospects")});
  // The fixed seed gives the same draw at each call, so both map benchmarks paint the same dots.
  std::mt19937 hasard(42);
  return Repartition::Points(lignes, hasard);
}

void Brut_Ellipses299(benchmark::State& etat) {
  AssurerApplication();
  const QList<Repartition::Point> points = Points299();
  QImage image(480, 416, QImage::Format_ARGB32_Premultiplied);
  // Scale from the units of the map's frame to the 480 pixels of the image; a dot is 75 units
  // wide, so 75 * e pixels.
  const double e = 480 / CarteStats::kLargeurCadre;
  for (auto _ : etat) {
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.fillRect(image.rect(), Qt::white);
    for (const Repartition::Point& point : points) {
      peintre.setPen(Repartition::Bordure(point.client));
      peintre.setBrush(Repartition::Remplissage(point.client));
      peintre.drawEllipse(QRectF(point.gauche * e, point.haut * e, 75 * e, 75 * e));
    }
  }
  etat.counters["points"] = double(points.size());
}

void CarteStats_Repeindre299(benchmark::State& etat) {
  AssurerApplication();
  CarteStats carte;
  carte.resize(480, 416);
  // Set before the loop, so that only painting is timed; render draws the widget into the image
  // without showing it.
  carte.DefinirPoints(Points299());
  QImage image(480, 416, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : etat) carte.render(&image);
  etat.counters["points"] = double(carte.Points().size());
}

}  // namespace

BENCHMARK(Brut_OuvertureStatistiques)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(FormStats_Ouverture)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(FormStats_RafraichirSeries)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Brut_Ellipses299)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(CarteStats_Repeindre299)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
