// The deal lists over 5,000 companies and 20,000 financial documents, the
// supposed-deal detection over 2,000 candidates and 200,000 events, and the
// tree loaded from its cache: each beside raw SQLite walking the same
// queries in the same run.

#include "ApplicationBanc.h"
#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "core/ServicesDossiers.h"
#include "core/TraitementChaines.h"
#include "events/ModEvenements.h"
#include "sales/AnalyseAffaire.h"
#include "sales/ArbreAffairesVue.h"
#include "sales/SuiviAffaire.h"
#include "sales/SuiviAffaireVue.h"
#include "sales/CacheAffaires.h"
#include "core/Chemins.h"
#include "sales/DetailAffaire.h"
#include "sales/DetectionAffaires.h"
#include "sales/ListesAffaires.h"
#include "sales/MarqueurAffaire.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// Times reading, analysing and displaying deals against raw SQLite loops over the same data. Three
// seeded worlds feed the benches: the deal lists with their documents and events, one company with
// a long journal, and one company with many documents and files. Each is built at its first use
// and kept behind a static reference, so the seeding stays out of the timed loops. A bench that
// goes through OuvrirBase first makes its world the active one, whereas the raw ones open the
// world's file by its path.
constexpr int kAvecDocuments = 3000;
constexpr int kCandidats = 2000;
constexpr int kDocuments = 20000;
constexpr int kEvenements = 200000;
// Read with the same i % 4 as kEtats, so type and state go in fixed pairs: "Devis" has an empty
// state, "Facture" has "Réglé". The two arrays must keep four entries each.
const char* const kTypes[] = {"Devis", "Proposition commerciale", "Bon de commande", "Facture"};
const char* const kEtats[] = {"", "Accepté", "Refusé", "Réglé"};

class MondeAffaires {
 public:
  MondeAffaires()
      : m_base([](Base& base) {
          // Companies 1 to 3,000 will get the documents and 3,001 to 5,000 the events, so the two
          // groups never overlap. Creation dates run from 1 September to 9 December 2026, after
          // the criteria's start and before their fixed today. Every seventh company has a remark
          // opening with the deal marker on its own line.
          for (int i = 1; i <= kAvecDocuments + kCandidats; ++i) {
            const QDate creation = QDate(2026, 9, 1).addDays(i % 100);
            (void)base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie, DateCreation, Remarques, "
                                               "Proprietaire) VALUES (?, ?, ?, ?, ?, 'jdupont')"),
                                {i, QStringLiteral("Société « %1 » d'Anaïs").arg(i), QStringLiteral("Catégorie %1").arg(i % 12),
                                 creation.toString(QStringLiteral("yyyy-MM-dd 08:00:00")),
                                 i % 7 == 0 ? QStringLiteral("AFFAIRE\r\nà suivre") : QString()});
          }
          // Documents go round the first 3,000 companies: 20,000 = 6 x 3,000 + 2,000, so companies
          // 1 to 2,000 have seven and 2,001 to 3,000 have six.
          for (int i = 0; i < kDocuments; ++i)
            (void)base.Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, Etat, Utilisateur, "
                                               "Article1) VALUES (?, ?, ?, ?, 'jdupont', ?)"),
                                {1 + i % kAvecDocuments, QString::fromUtf8(kTypes[i % 4]),
                                 QDate(2026, 9, 2).addDays(i % 100).toString(QStringLiteral("yyyy-MM-dd 09:00:00")),
                                 QString::fromUtf8(kEtats[i % 4]), QStringLiteral("Article %1").arg(i % 30)});
          // 7919 shares no factor with 2,000, so each run of 2,000 values of i visits every
          // candidate once and each ends up with 100 events, scattered through the table rather
          // than stored side by side. The largest product, 199,999 x 7919 = 1,583,792,081, still
          // fits a 32-bit int; many more events would overflow it. One detail in 97 holds the
          // request wording that the grouped count looks for.
          for (int i = 0; i < kEvenements; ++i)
            (void)base.Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                               "Detail) VALUES (?, ?, ?, 'jdupont', ?)"),
                                {kAvecDocuments + 1 + (i * 7919) % kCandidats, QStringLiteral("2026-11-10 10:00:00"),
                                 QStringLiteral("2026-11-10 10:00:00"),
                                 i % 97 == 0 ? QStringLiteral("Pourriez-vous rappeler ?") : QStringLiteral("Appel n°%1").arg(i)});
        }) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    m_base.Activer();
    // Day first: this is 1 August 2026, the same start the raw list queries bind as "2026-08-01
    // 00:00:00". Change both or the two benches stop covering the same period.
    criteres.dateDeb = QStringLiteral("01/08/2026");
    criteres.utilisateurFiltre = QStringLiteral("Tous");
    criteres.login = QStringLiteral("jdupont");
    // A fixed day instead of the clock's, so that results do not drift with the date of the run.
    criteres.aujourdhui = QDate(2026, 12, 17);
    ArbreAffairesVue::Preparer(arbre);
  }
  QString Fichier() const { return m_base.Fichier(); }
  // Several worlds live in one process and OuvrirBase takes no argument, so a bench calls this
  // before opening; otherwise it could read the base of the bench that ran before.
  void Activer() const { m_base.Activer(); }

  ListesAffaires::Criteres criteres;
  QTreeWidget arbre;

 private:
  BaseTemporaire m_base;
};

// The static reference is bound at the first call only. Google Benchmark may call a bench function
// several times while it settles the iteration count, and the seeding must not be repeated each
// time.
MondeAffaires& LeMonde() {
  static MondeAffaires& monde = Banc::Garder<MondeAffaires>();
  return monde;
}

void Listes_Reconstruction(benchmark::State& etat) {
  MondeAffaires& monde = LeMonde();
  monde.Activer();
  int noeuds = 0;
  for (auto _ : etat) {
    // Opened inside the loop, so the cost of getting a connection is part of each measured
    // rebuild.
    auto base = OuvrirBase();
    noeuds = ListesAffaires::Charger(*base, monde.criteres).arbre.Nombre();
  }
  etat.counters["noeuds"] = noeuds;
}

// The two branch queries of the lists, every column of every row read.
void Brut_ListesRequetes(benchmark::State& etat) {
  SQLiteBrut brut(LeMonde().Fichier());
  // The marker expression takes the place of %1, so the raw query filters with the SQL that
  // MarqueurAffaire supplies. The IS NOT NULL in the subquery matters: with one NULL in its list,
  // NOT IN is never true and the branch would return no row.
  const QByteArray branche2 =
      QStringLiteral("SELECT Num, RaisonSociale, Categorie, DateCreation, Remarques FROM Societes WHERE DateCreation > ? AND %1 "
                     "LIKE 'Affaire%' AND Num NOT IN (SELECT NumSoc FROM Finance WHERE DateCreation >= ? AND NumSoc IS NOT "
                     "NULL) ORDER BY Categorie")
          .arg(MarqueurAffaire::Sql())
          .toUtf8();
  sqlite3_stmt* r1 = brut.Preparer(
      "SELECT Finance.Num, Article1, TypeDocument, Finance.DateCreation, Etat, RaisonSociale, TotalTTC, Categorie, NumSoc, "
      "Finance.Utilisateur, Remarques FROM Finance JOIN Societes ON Finance.NumSoc = Societes.Num WHERE (TypeDocument LIKE "
      "'Proposition%' OR TypeDocument LIKE 'Devis%' OR TypeDocument LIKE 'bon de%') AND Finance.DateCreation > ? ORDER BY "
      "Finance.DateCreation DESC, Finance.Num DESC");
  sqlite3_stmt* r2 = brut.Preparer(branche2.constData());
  const QByteArray debut("2026-08-01 00:00:00");
  qint64 octets = 0;
  for (auto _ : etat) {
    for (sqlite3_stmt* r : {r1, r2}) {
      brut.LierTexte(r, 1, debut);
      // Only the second query has a second parameter, the date inside its subquery.
      if (r == r2) brut.LierTexte(r, 2, debut);
      // Each column is converted to a QString, so the baseline pays for decoding too. A NULL
      // column gives a null pointer, which fromUtf8 turns into an empty string adding 0. The sum
      // counts UTF-16 units: "Société" adds 7, though it takes 9 bytes in UTF-8.
      while (brut.Pas(r) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(r); ++c)
          octets += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(r, c))).size();
      // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
      // has to come before the next pass binds the dates again.
      brut.Reprendre(r);
    }
    if (brut.Arreter(etat)) return;
  }
  benchmark::DoNotOptimize(octets);
}

void Detection_2000(benchmark::State& etat) {
  MondeAffaires& monde = LeMonde();
  monde.Activer();
  int ajoutees = 0;
  for (auto _ : etat) {
    // A new tree for each pass, holding just the root of the supposed deals, so that nothing added
    // by one detection is already there for the next.
    ArbreAffaires::Arbre arbre;
    arbre.Ajouter({QString(), ArbreAffaires::kRacineSupposees, ArbreAffaires::kRacineSupposees, 3, ArbreAffaires::kBleu, false, true});
    auto base = OuvrirBase();
    ajoutees = DetectionAffaires::Detecter(*base, arbre, monde.criteres.dateDeb, ListesAffaires::Tri::Categories,
                                           monde.criteres.aujourdhui)
                   .ajoutees;
  }
  etat.counters["listees"] = ajoutees;
}

// One grouped count of every company's events, the query the detection
// cannot do without.
void Brut_ComptesGroupes(benchmark::State& etat) {
  SQLiteBrut brut(LeMonde().Fichier());
  // The seeded details never start with PRC, so the first sum counts all 100 events of a
  // candidate. LIKE ignores ASCII case, which lets '%pourriez-vous%' match the seeded
  // "Pourriez-vous"; 2,062 events match in all, and one pass adds 200,000 + 2,062 to the total.
  sqlite3_stmt* r = brut.Preparer(
      "SELECT NumSoc, sum(CASE WHEN Detail NOT LIKE 'PRC%' THEN 1 ELSE 0 END), sum(CASE WHEN Detail LIKE '%intéressé%' OR "
      "Detail LIKE '%pouvez-vous%' OR Detail LIKE '%pourriez-vous%' OR Detail LIKE '%pourriez vous%' THEN 1 ELSE 0 END) "
      "FROM Evenements GROUP BY NumSoc");
  qint64 total = 0;
  for (auto _ : etat) {
    while (brut.Pas(r) == SQLITE_ROW) total += sqlite3_column_int64(r, 1) + sqlite3_column_int64(r, 2);
    brut.Reprendre(r);
    if (brut.Arreter(etat)) return;
  }
  benchmark::DoNotOptimize(total);
}

// The opening's two ways: a rebuild shown in the tree, and the cache.
void Ouverture_Reconstruction(benchmark::State& etat) {
  MondeAffaires& monde = LeMonde();
  monde.Activer();
  for (auto _ : etat) {
    auto base = OuvrirBase();
    // The same widget is used for every pass, so from the second one on the display starts from
    // the tree left by the pass before, not from an empty one.
    ArbreAffairesVue::Afficher(ListesAffaires::Charger(*base, monde.criteres).arbre, monde.arbre);
  }
}

void Ouverture_Cache(benchmark::State& etat) {
  MondeAffaires& monde = LeMonde();
  monde.Activer();
  auto base = OuvrirBase();
  // One full rebuild before the timing gives the cache something to store: Ecrire takes its
  // content from the widget, not from the list data.
  ArbreAffairesVue::Afficher(ListesAffaires::Charger(*base, monde.criteres).arbre, monde.arbre);
  if (!CacheAffaires::Ecrire(monde.arbre)) {
    etat.SkipWithError("cache non écrit");
    return;
  }
  // A second tree, apart from the one that was saved, so that what it shows can only come from the
  // cache.
  QTreeWidget relu;
  ArbreAffairesVue::Preparer(relu);
  for (auto _ : etat) CacheAffaires::Charger(relu);
  // Counts the top-level items alone, without their children, so it is not comparable with the
  // node count of Listes_Reconstruction.
  etat.counters["noeuds"] = relu.topLevelItemCount();
}

// One company with 3,000 events for the stage-progress analysis.
constexpr int kSocieteAnalyse = 1;
constexpr int kEvenementsAnalyse = 3000;

class MondeAnalyse {
 public:
  MondeAnalyse()
      : m_base([](Base& base) {
          // Five shapes of journal entry taken in turn, 600 of each: a call, a received e-mail
          // with a quoted line, an amount, a reminder and a status note. The number appended below
          // makes every detail different.
          const char* const textes[] = {"Appel vers le client pour la présentation du produit service",
                                        "Réception E-mail de M. Petit Sujet : Devis\r\nNous validons votre proposition\r\n> cité",
                                        "Saisie élément financier : Devis 1 200,00 EUR", "Rappeler « Mme Dupré » lundi 14h",
                                        "Indication : Affaire reportée"};
          // One event an hour from 1 January 2026 at 9:00, so 3,000 of them cover about 125 days,
          // into early May. All fall between the analysis start date and its fixed today.
          for (int i = 0; i < kEvenementsAnalyse; ++i) {
            const QString date = QDateTime(QDate(2026, 1, 1), QTime(9, 0)).addSecs(i * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            (void)base.Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                               "VALUES (?, ?, ?, 'jdupont', ?)"),
                                {kSocieteAnalyse, date, date, QString(QString::fromUtf8(textes[i % 5]) + QStringLiteral(" n°%1").arg(i))});
          }
        }) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    EtapesVente::InitEtapes(EtapesVente::TexteParDefaut(), bande);
    // The node texts carry the event type, as in the program.
    DefinirLecteurTypeEvenement([](const QString& detail) { return TypeEvenement(detail); });
    // The batch reader is set beside the single one, so both ways of asking for a type lead to the
    // same module.
    DefinirLecteurTypesEvenement([](const QStringList& details) { return TypesEvenement(details); });
    // The size is set here because Analyse_3000 derives its tree width from the viewport of this
    // widget.
    arbre.resize(400, 600);
    arbre.show();
  }
  QString Fichier() const { return m_base.Fichier(); }
  void Activer() const { m_base.Activer(); }
  EtapesVente::Bande bande;
  QTreeWidget arbre;

 private:
  BaseTemporaire m_base;
};

MondeAnalyse& LeMondeAnalyse() {
  static MondeAnalyse& monde = Banc::Garder<MondeAnalyse>();
  return monde;
}

// A whole run: the journal read, analysed, and the tree filled while hidden.
void Analyse_3000(benchmark::State& etat) {
  MondeAnalyse& monde = LeMondeAnalyse();
  monde.Activer();
  int noeuds = 0;
  for (auto _ : etat) {
    auto base = OuvrirBase();
    AnalyseAffaire::Donnees d;
    d.bande = monde.bande;
    d.dateDebut = QStringLiteral("01/01/2026");
    d.aujourdhui = QDate(2026, 12, 17);
    d.largeurArbre = monde.arbre.viewport()->width() * 15;
    // A failed read becomes an empty journal and the bench carries on, so a node count far below
    // the usual one is the sign that nothing was read.
    d.evenements = AnalyseAffaire::LireJournal(*base, kSocieteAnalyse).value_or(QList<AnalyseAffaire::Evenement>{});
    const AnalyseAffaire::Resultat r = AnalyseAffaire::Analyser(d);
    SuiviAffaireVue::Remplir(r, monde.arbre);
    noeuds = int(r.noeuds.size());
  }
  etat.counters["noeuds"] = noeuds;
}

// The analysis alone, the journal read.
void AnalyseSeule_3000(benchmark::State& etat) {
  MondeAnalyse& monde = LeMondeAnalyse();
  monde.Activer();
  for (auto _ : etat) {
    // Opening and reading the journal stay inside the loop as in Analyse_3000; the gap between the
    // two benches is mainly the filling of the tree.
    auto base = OuvrirBase();
    AnalyseAffaire::Donnees d;
    d.bande = monde.bande;
    d.dateDebut = QStringLiteral("01/01/2026");
    d.aujourdhui = QDate(2026, 12, 17);
    // A constant in place of the measured viewport: 400 x 15, where 400 is the width given to the
    // world's tree.
    d.largeurArbre = 6000;
    d.evenements = AnalyseAffaire::LireJournal(*base, kSocieteAnalyse).value_or(QList<AnalyseAffaire::Evenement>{});
    benchmark::DoNotOptimize(AnalyseAffaire::Analyser(d).noeuds.size());
  }
}

// The baseline: the query, then the cleaning and the key of every event.
void Brut_Analyse_3000(benchmark::State& etat) {
  SQLiteBrut brut(LeMondeAnalyse().Fichier());
  sqlite3_stmt* r = brut.Preparer(
      "SELECT Num, DateEvenement, DateCreationEvt, Utilisateur, Detail FROM Evenements WHERE NumSoc = ? ORDER BY DateEvenement, Num");
  qint64 total = 0;
  for (auto _ : etat) {
    brut.Lier(sqlite3_bind_int(r, 1, kSocieteAnalyse));
    while (brut.Pas(r) == SQLITE_ROW) {
      const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(r, 4)));
      // The detail is cleaned first, then cut to 300 characters, then normalised, so a long e-mail
      // costs its full cleaning but only a bounded key.
      total += TraitementChaines::NormaliserTexte(SuiviAffaire::NettoyerTexteSuivi(detail).left(300)).size();
    }
    brut.Reprendre(r);
    if (brut.Arreter(etat)) return;
  }
  benchmark::DoNotOptimize(total);
}

// One company with 500 financial documents and a folder of 1,000 files.
constexpr int kSocieteDetail = 7;

class MondeDetail {
 public:
  MondeDetail()
      : m_base([](Base& base) {
          (void)base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, NomContact, DateCreation) VALUES "
                                             "(?, 'L''Atelier « Dupré »', 'Jean Dupont', '2016-01-10 08:00:00')"),
                              {kSocieteDetail});
          // One document a day from 1 January 2016 to 14 May 2017, with the types in turn. The
          // cut-off date written into the raw baseline depends on this count and on this order of
          // types.
          for (int i = 0; i < 500; ++i)
            (void)base.Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, Etat, Article1, "
                                               "Utilisateur) VALUES (?, ?, ?, ?, 'Audit', 'jdupont')"),
                                {kSocieteDetail, QString::fromUtf8(kTypes[i % 4]),
                                 QDate(2016, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd 10:00:00")),
                                 QString::fromUtf8(kEtats[i % 4])});
        }) {
    m_base.Activer();
    const QString dossier = Chemins::DossierSociete(kSocieteDetail);
    QDir().mkpath(dossier);
    for (int i = 0; i < 1000; ++i) {
      // Numbers are padded to four digits, 0000 to 0999, so sorting by name gives the numeric
      // order. Sizes run from 100 to 1,099 bytes.
      QFile f(dossier + QStringLiteral("/Document d'affaire n°%1.pdf").arg(i, 4, 10, QChar(u'0')));
      if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(100 + i, 'x'));
    }
  }
  QString Fichier() const { return m_base.Fichier(); }
  void Activer() const { m_base.Activer(); }

 private:
  BaseTemporaire m_base;
};

MondeDetail& LeMondeDetail() {
  static MondeDetail& monde = Banc::Garder<MondeDetail>();
  return monde;
}

void AfficherAffaire_500_1000(benchmark::State& etat) {
  MondeDetail& monde = LeMondeDetail();
  monde.Activer();
  int lignes = 0;
  for (auto _ : etat) {
    auto base = OuvrirBase();
    const DetailAffaire::Detail d = DetailAffaire::Lire(*base, kSocieteDetail);
    lignes = int(d.finances.size() + d.documents.size());
  }
  etat.counters["lignes"] = lignes;
}

// The same queries through the C API, and the folder listed with its dates and sizes.
void Brut_AfficherAffaire_500_1000(benchmark::State& etat) {
  MondeDetail& monde = LeMondeDetail();
  SQLiteBrut brut(monde.Fichier());
  sqlite3_stmt* societe = brut.Preparer("SELECT RaisonSociale, NomContact, Adresse1, CP, Ville, Telephone, Email, Categorie, "
                                        "Remarques, DateClient, DateCreation FROM Societes WHERE Num = ?");
  sqlite3_stmt* document = brut.Preparer("SELECT Num, DateCreation, Etat, Article1, Utilisateur FROM Finance WHERE NumSoc = ? "
                                         "AND TypeDocument NOT LIKE 'Fact%' ORDER BY DateCreation DESC, Num DESC LIMIT 1");
  sqlite3_stmt* finances = brut.Preparer("SELECT Num, DateCreation, TypeDocument, Etat FROM Finance WHERE NumSoc = ? AND DateCreation > ?");
  const QString dossier = Chemins::DossierSociete(kSocieteDetail);
  qint64 total = 0;
  for (auto _ : etat) {
    for (sqlite3_stmt* r : {societe, document, finances}) {
      brut.Lier(sqlite3_bind_int(r, 1, kSocieteDetail));
      // The last document, i = 499, is a "Facture" and is left out by NOT LIKE 'Fact%'; the newest
      // that remains is i = 498, of 13 May 2017, and 20 days earlier is 23 April. The documents
      // being at 10:00, that day's own still passes, which leaves i = 478 to 499, 22 rows. The
      // date is written by hand and must follow any change to the seeding.
      if (r == finances) brut.LierTexte(r, 2, QByteArray("2017-04-23 00:00:00"));  // the newest deal document less 20 days
      while (brut.Pas(r) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(r); ++c)
          total += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(r, c))).size();
      brut.Reprendre(r);
    }
    // Size and date are both used, so the baseline has to fetch each file's metadata and not just
    // its name.
    for (const QFileInfo& info : QDir(dossier).entryInfoList(QDir::Files, QDir::Name))
      total += info.size() + info.lastModified().date().day();
    if (brut.Arreter(etat)) return;
  }
  benchmark::DoNotOptimize(total);
}

// Google Benchmark runs these in the order of registration by default, so the three worlds are
// built one after the other as their first bench comes up: company detail, analysis, then deal
// lists.
BENCHMARK(AfficherAffaire_500_1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Brut_AfficherAffaire_500_1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Analyse_3000)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalyseSeule_3000)->Unit(benchmark::kMillisecond);
BENCHMARK(Brut_Analyse_3000)->Unit(benchmark::kMillisecond);
BENCHMARK(Listes_Reconstruction)->Unit(benchmark::kMillisecond);
BENCHMARK(Brut_ListesRequetes)->Unit(benchmark::kMillisecond);
BENCHMARK(Detection_2000)->Unit(benchmark::kMillisecond);
BENCHMARK(Brut_ComptesGroupes)->Unit(benchmark::kMillisecond);
BENCHMARK(Ouverture_Reconstruction)->Unit(benchmark::kMillisecond);
BENCHMARK(Ouverture_Cache)->Unit(benchmark::kMillisecond);

}  // namespace
