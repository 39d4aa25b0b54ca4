// One run of the financial-document computation over nine filled lines,
// against the raw work of reading and writing the same 45 numbers.

#include "core/Formats.h"
#include "sales/CalculTotaux.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

EtatFinance NeufLignes() {
  EtatFinance etat;
  for (int i = 1; i <= 9; ++i) {
    const QString n = QString::number(i);
    etat.Definir(u"Article" + n, QStringLiteral("Article %1").arg(i));
    etat.Definir(u"Quantite" + n, QStringLiteral("%1,5").arg(i));
    etat.Definir(u"Montant" + n, QStringLiteral("%1 234,56").arg(i));
    etat.Definir(u"TVA" + n, i % 2 ? QStringLiteral("20") : QStringLiteral("5,5"));
  }
  etat.Definir(QStringLiteral("Pourcentage"), QStringLiteral("10"));
  return etat;
}

void BM_CalculTotaux9Lignes(benchmark::State& etat) {
  ReglagesCalcul reglages;
  reglages.utilisateur = QStringLiteral("jdupont");
  // A fixed date, so that the result doesn't depend on the day of the run.
  reglages.aujourdhui = QDate(2026, 12, 19);
  const EtatFinance depart = NeufLignes();
  for (auto _ : etat) {
    // The computation writes into the state it is given, so each pass starts from a fresh copy;
    // otherwise the second would work on the results of the first. The copy is part of the time.
    EtatFinance champs = depart;
    CalculTotaux(champs, reglages);
    benchmark::DoNotOptimize(champs.Ecritures());
  }
}

// Raw: 45 field texts parsed as numbers and written back with the line
// pattern, nothing else.
void BM_Brut45Nombres(benchmark::State& etat) {
  QStringList textes;
  for (int i = 0; i < 45; ++i) textes << QStringLiteral("%1 234,56").arg(i);
  for (auto _ : etat) {
    QStringList sorties;
    // Taken by value, because the two edits below change the text and the next pass needs it as it
    // was.
    for (QString texte : textes) {
      texte.remove(u' ');
      texte.replace(u',', u'.');
      sorties << Formats::Nombre(texte.toDouble(), QStringLiteral("# ##0.00"));
    }
    benchmark::DoNotOptimize(sorties);
  }
}

}  // namespace

BENCHMARK(BM_CalculTotaux9Lignes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Brut45Nombres)->Unit(benchmark::kMicrosecond);

// The article history over 50,000 documents against the bare union query,
// and the save of one new invoice.
#include "BaseTemporaire.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "sales/DocumentFinance.h"
#include "sales/SaisieFinance.h"

#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

constexpr int kDocuments = 50000;

// Filled at the first call and shared by the three benches below. Documents lie 10 minutes apart
// going back from now, so 50,000 of them cover about 347 days.
BaseTemporaire& Documents() {
  static BaseTemporaire documents([](Base& base) {
    (void)base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (1, 'ACME')"));
    const QDateTime maintenant = QDateTime::currentDateTime();
    // The names repeat on purpose: 700 articles, 90 fees and one "Conseil". As 50 divides 700,
    // each article keeps a single amount, which leaves 791 distinct pairs in the filled columns.
    for (int i = 0; i < kDocuments; ++i) {
      (void)base.Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, Article1, Montant1, Article2, "
                                   "Montant2, Article3, Montant3) VALUES (1, 'Devis', ?, ?, ?, ?, ?, ?, ?)"),
                    {Horloge::TexteBase(maintenant.addSecs(-qint64(i) * 600)), QStringLiteral("Article %1").arg(i % 700),
                     double(i % 50), QStringLiteral("Frais %1").arg(i % 90), 12.5, QStringLiteral("Conseil"), 100.0});
    }
  });
  return documents;
}

void BM_Historique50000Documents(benchmark::State& etat) {
  // Forces the fill before the loop, so it isn't timed.
  Documents();
  auto base = Base::Ouvrir(Documents().Fichier(), ModeOuverture::LectureSeule);
  const QDateTime maintenant = QDateTime::currentDateTime();
  for (auto _ : etat) benchmark::DoNotOptimize(SaisieFinance::HistoriqueArticles(*base, QStringLiteral("/nulle/part"), maintenant));
}

void BM_BrutUnion50000Documents(benchmark::State& etat) {
  sqlite3* base = nullptr;
  sqlite3_open_v2(Documents().Fichier().toUtf8().constData(), &base, SQLITE_OPEN_READONLY, nullptr);
  QStringList parties;
  // One SELECT for each of the five article columns. They all use ?1, so a single binding serves
  // the five, and UNION removes the pairs that repeat.
  for (int i = 1; i <= 5; ++i)
    parties << QStringLiteral("SELECT Article%1 AS a, Montant%1 AS m FROM Finance WHERE DateCreation > ?1").arg(i);
  const QByteArray sql = (parties.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY a COLLATE NOCASE, m")).toUtf8();
  sqlite3_stmt* requete = nullptr;
  sqlite3_prepare_v2(base, sql.constData(), -1, &requete, nullptr);
  // 100 days at 144 documents a day keep about 14,400 of the 50,000. The array must live as long
  // as the loop, since SQLITE_STATIC makes SQLite read it in place.
  const QByteArray limite = Horloge::TexteBase(QDateTime::currentDateTime().addDays(-100)).toUtf8();
  for (auto _ : etat) {
    sqlite3_bind_text(requete, 1, limite.constData(), -1, SQLITE_STATIC);
    int lignes = 0;
    while (sqlite3_step(requete) == SQLITE_ROW) ++lignes;
    sqlite3_reset(requete);
    benchmark::DoNotOptimize(lignes);
  }
  sqlite3_finalize(requete);
  sqlite3_close(base);
}

void BM_EnregistrerFacture(benchmark::State& etat) {
  Documents().Activer();
  // Held in a variable so that it lasts for the whole loop; the responder is taken off again at
  // the end.
  const auto reponses = RepondeurScripte::Installer();
  for (auto _ : etat) {
    // A new state in each pass, so each save is that of a new invoice and not the update of the
    // one before.
    EtatFinance document;
    document.Definir(QStringLiteral("TypeDocument"), QStringLiteral("Facture"));
    document.Definir(QStringLiteral("Soc"), QStringLiteral("ACME"));
    document.Definir(QStringLiteral("Article1"), QStringLiteral("Conseil"));
    document.Definir(QStringLiteral("Montant1"), QStringLiteral("100"));
    document.Definir(QStringLiteral("TotalTTC"), QStringLiteral("120,00"));
    benchmark::DoNotOptimize(DocumentFinance::EnregistrerElementFinancier(document).resultat);
  }
  DefinirRepondeur(nullptr);
  // Closes the connection opened on this database, so that nothing run later goes on using it.
  FermerConnexion();
}

}  // namespace

BENCHMARK(BM_Historique50000Documents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrutUnion50000Documents)->Unit(benchmark::kMillisecond);
// Registered last, and benches run in that order: the invoices it adds come after the two readings
// of the same table.
BENCHMARK(BM_EnregistrerFacture)->Unit(benchmark::kMillisecond);
