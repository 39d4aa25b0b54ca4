// Telvane's two costs of every phone request, each beside its raw baseline
// in the same run: the entity conversion of a 200 KB answer page against one
// scan-and-copy of the same text, and a connection to a 1 GB database with
// its first query against sqlite3_open_v2 and the same query.

#include "Banc.h"
#include "core/Base.h"
#include "core/Schema.h"
#include "remote/FormRemote.h"
#include "remote/ModSysteme.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// A page as the list builders write it: rows of accented names, links and
// apostrophes, up to 200 KB.
const QString& PageReponse() {
  static const QString page = []() -> QString {
    const QString ligne = QStringLiteral(
        "<tr><td><a href=\"dnlclimain.php?page=140503123456019&req=reqsoc&num=%1\">Société Générale d'Île-de-France"
        "</a></td><td>Rendez-vous à Besançon, très intéressé ; « prévoir » l’œuvre à 5 €</td></tr>\r\n");
    QString texte = QStringLiteral("<html><head><meta charset=unicode></head><body><table>");
    for (int i = 0; texte.size() < 200 * 1024; ++i) texte += ligne.arg(i);
    return texte + QStringLiteral("</table></body></html>");
  }();
  return page;
}

void BM_EncoderEntitesPage200Ko(benchmark::State& etat) {
  const QString& page = PageReponse();
  for (auto _ : etat) benchmark::DoNotOptimize(remote::EncoderEntites(page));
  etat.SetBytesProcessed(etat.iterations() * page.size() * 2);
}
BENCHMARK(BM_EncoderEntitesPage200Ko);

void BM_BrutParcoursCopiePage200Ko(benchmark::State& etat) {
  const QString& page = PageReponse();
  for (auto _ : etat) {
    QString copie;
    copie.reserve(page.size());
    for (const QChar c : page) copie.append(c.isNull() ? QChar(u' ') : c);
    benchmark::DoNotOptimize(copie);
  }
  etat.SetBytesProcessed(etat.iterations() * page.size() * 2);
}
BENCHMARK(BM_BrutParcoursCopiePage200Ko);

// A database of the current schema grown to 1 GB by links of 10 KB, with
// a few users: the query every request's first step makes.
class GrandeBase {
 public:
  GrandeBase() {
    Schema::CreerBaseVide(Fichier());
    sqlite3* db = nullptr;
    sqlite3_open_v2(Fichier().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db,
                 "BEGIN;"
                 "INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Droits, Parametres) VALUES "
                 "('jdupont', 'POSTE-1', 'Jean Dupont', '1;1;1;1;1;1', 'MonEmail=jd@exemple.fr'),"
                 "('Systeme', '', '', '', 'EmailSociete=contact@firme.fr');"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 104858) "
                 "INSERT INTO Liens (TitreLien, Lien) SELECT 'lien ' || i, hex(randomblob(5120)) FROM n;"
                 "COMMIT;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  QString Dossier() const { return m_dossier.path(); }
  QString Fichier() const { return m_dossier.path() + QStringLiteral("/Brennix.dat"); }

 private:
  QTemporaryDir m_dossier;
};

// One database for both benches of the pair.
const GrandeBase& Monde() {
  static const GrandeBase& monde = Banc::Garder<GrandeBase>();
  return monde;
}

const char* const kPremiereRequete = "SELECT * FROM Utilisateurs WHERE UserName <> 'Systeme'";

void BM_OuvrirBaseTelvanePremiereRequete1Go(benchmark::State& etat) {
  const GrandeBase& monde = Monde();
  remote::FormRemote::Instance().DefinirChemin(monde.Dossier());
  for (auto _ : etat) {
    const auto base = remote::OuvrirBase();
    if (!base) {
      etat.SkipWithError("ouverture impossible");
      break;
    }
    Enregistrements lignes = base->OuvrirEnregistrements(QString::fromLatin1(kPremiereRequete));
    benchmark::DoNotOptimize(lignes.Texte(QStringLiteral("Utilisateur")));
  }
}
BENCHMARK(BM_OuvrirBaseTelvanePremiereRequete1Go)->Unit(benchmark::kMicrosecond);

void BM_BrutSqliteOpenPremiereRequete1Go(benchmark::State& etat) {
  const GrandeBase& monde = Monde();
  const QByteArray fichier = monde.Fichier().toUtf8();
  for (auto _ : etat) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(fichier.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* requete = nullptr;
    sqlite3_prepare_v2(db, kPremiereRequete, -1, &requete, nullptr);
    if (sqlite3_step(requete) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(requete, 2));
    sqlite3_finalize(requete);
    sqlite3_close(db);
  }
}
BENCHMARK(BM_BrutSqliteOpenPremiereRequete1Go)->Unit(benchmark::kMicrosecond);

}  // namespace
