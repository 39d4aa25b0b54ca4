// The inbox: its list of 500 received messages, 31 days of sent-mail notes
// and 5 days of calls, beside the raw walk of the same three queries; its
// opening from a 3,000-node cache; one tick of its refresh timer, beside the
// trace file's time and last line read from its end.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "core/BaseDonnees.h"
#include "core/Arbres.h"
#include "core/FichierArbre.h"
#include "core/Horloge.h"
#include "core/TraceProcessus.h"
#include "mail/CycleMessagerie.h"
#include "mail/FormMessagerie.h"
#include "mail/ListeMessagerie.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

// The raw queries below have their dates written out from this one: 8 February is 31 days before,
// 6 March 5 days before, 12 March the day after. Changing it means changing them.
const QDateTime kMaintenant(QDate(2026, 3, 11), QTime(10, 0));

// The filling is laid out backwards from kMaintenant, so that the rows fall inside the periods the
// list asks for.
void Remplir(Base& base) {
  for (int i = 0; i < 40; ++i)
    (void)base.Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES (?)"),
                        {QStringLiteral("Société n°%1, d'Armor").arg(i)});
  // More messages than the 500 of the list, so that the limit has an effect. They are 25 minutes
  // apart, going back about ten days. i % 41 gives 0 for some, a number that is none of the 40
  // companies. Nine in ten have a body of 4,000 characters, which gives the reading of whole rows
  // its weight.
  for (int i = 0; i < 600; ++i) {
    (void)base.Executer(
        QStringLiteral("INSERT INTO Messages (NumSoc, DateHeure, Sujet, Contenu, Type, nomExpediteur, EmailExpediteur, "
                       "EmailDestinataire, ResultatMAJ, Vu) VALUES (?, ?, ?, ?, ?, ?, ?, 'marie@brennix.test', ?, ?)"),
        {i % 41, Horloge::TexteBase(kMaintenant.addSecs(-1500 * i)), QStringLiteral("Devis n°%1, relance").arg(i),
         i % 10 == 0 ? QStringLiteral("Appel de 06 12 34 56 78") : QString(4000, u'x'),
         i % 7 == 0 ? QStringLiteral("NEWS") : QString(), QStringLiteral("Jean Martin %1").arg(i),
         QStringLiteral("jean%1@acme.fr").arg(i), i % 3 == 0 ? QStringLiteral("Ajout evt. ACME") : QString(),
         i % 2 ? QStringLiteral("(Marie)") : QString()});
  }
  // 310 events, ten a day: the first four of each of the last five days are calls, 20 in all, and
  // the other 290 are sent-mail notes. The texts begin as the LIKE patterns of the raw queries
  // expect.
  for (int jour = 0; jour < 31; ++jour)
    for (int k = 0; k < 10; ++k)
      (void)base.Executer(
          QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES (?, ?, ?, 'Marie', ?)"),
          {k % 41, Horloge::TexteBase(kMaintenant.addDays(-jour).addSecs(-600 * k)),
           Horloge::TexteBase(kMaintenant.addDays(-jour).addSecs(-600 * k)),
           jour < 5 && k < 4 ? QStringLiteral("Appel téléphonique vers 0612345678 durée 2 min")
                             : QStringLiteral("Envoi E-mail à Jean Martin <jean@acme.fr>\r\nObjet : devis")});
}

// What the benches of the inbox share: a filled database, a temporary folder and one window, whose
// tree is filled again and again.
struct MondeMessagerie {
  MondeMessagerie() : base(Remplir) {
    // Set before the application is created, since Qt chooses its platform at that moment;
    // "offscreen" lets the window exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TEMP", temp.path().toLocal8Bit());
    AssurerApplication();
    Horloge::Fixer(kMaintenant);
    base.Activer();
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Marie"));
    Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("marie@brennix.test"));
    // Created last, once the clock, the database, the user and the mailbox are all in place for
    // it.
    fenetre = std::make_unique<FormMessagerie>();
  }
  BaseTemporaire base;
  QTemporaryDir temp;
  // Declared last and so destroyed first: the window goes before the folder and the database.
  std::unique_ptr<FormMessagerie> fenetre;
};

MondeMessagerie& LeMonde() {
  // Its own clock and database at each bench, whatever ran before.
  Horloge::Fixer(kMaintenant);
  static MondeMessagerie& monde = Banc::Garder<MondeMessagerie>();
  // Repeated at each call, because the constructor, which also does it, runs once.
  monde.base.Activer();
  return monde;
}

void BM_ChargerListe(benchmark::State& etat) {
  MondeMessagerie& monde = LeMonde();
  for (auto _ : etat) monde.fenetre->ChargerListe(0);
  int noeuds = 0;
  // Goes through the whole tree, groups and children alike, and after the loop, so that the count
  // is not measured.
  for (QTreeWidgetItemIterator it(monde.fenetre->findChild<QTreeWidget*>()); *it; ++it) ++noeuds;
  etat.counters["noeuds"] = noeuds;
}
BENCHMARK(BM_ChargerListe)->Unit(benchmark::kMillisecond);

// Baseline: the three queries walked with the raw C API, every column read.
void BM_ChargerListe_SQLiteBrut(benchmark::State& etat) {
  MondeMessagerie& monde = LeMonde();
  sqlite3* base = nullptr;
  // A separate connection, opened for reading and outside the loop: the time covers the queries
  // and not the opening.
  sqlite3_open_v2(monde.base.Fichier().toUtf8().constData(), &base, SQLITE_OPEN_READONLY, nullptr);
  const char* requetes[] = {
      "SELECT * FROM Messages WHERE EmailDestinataire IN ('marie@brennix.test', '') ORDER BY DateHeure DESC LIMIT 500",
      "SELECT * FROM Evenements WHERE DateEvenement > '2026-02-08 10:00:00' AND DateEvenement < '2026-03-12 10:00:00' "
      "AND Utilisateur = 'Marie' AND Detail LIKE 'Envoi E-mail%' ORDER BY DateEvenement DESC",
      "SELECT * FROM Evenements WHERE DateEvenement > '2026-03-06 10:00:00' AND DateEvenement < '2026-03-12 10:00:00' "
      "AND Utilisateur = 'Marie' AND Detail LIKE 'Appel téléphonique vers%' ORDER BY DateEvenement DESC"};
  for (auto _ : etat) {
    qsizetype total = 0;
    for (const char* sql : requetes) {
      sqlite3_stmt* requete = nullptr;
      // Prepared again at each iteration, so that the compilation of the three queries is part of
      // the time.
      sqlite3_prepare_v2(base, sql, -1, &requete, nullptr);
      while (sqlite3_step(requete) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(requete); ++c)
          total += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, c))).size();
      // Has to come before the sqlite3_close below, which refuses to close a connection that still
      // has statements.
      sqlite3_finalize(requete);
    }
    // The sum of the lengths gives the conversions a visible result, so that the compiler cannot
    // drop them. A NULL column adds 0.
    benchmark::DoNotOptimize(total);
  }
  sqlite3_close(base);
}
BENCHMARK(BM_ChargerListe_SQLiteBrut)->Unit(benchmark::kMillisecond);

// A cache file of 3,000 nodes, loaded into a tree.
void BM_OuvrirDepuisCache(benchmark::State& etat) {
  // Called for its effects: the application must exist before the first widget is created.
  LeMonde();
  QTreeWidget source;
  // Twelve empty icons, so that the number 8 given to the nodes below is a valid index.
  Arbres::DefinirImages(source, QList<QIcon>(12));
  auto* dossier = new QTreeWidgetItem(&source, QStringList{QStringLiteral("Messages reçus")});
  Arbres::DefinirCle(*dossier, QStringLiteral("Messages reçus"));
  // Starts at 1 because the folder is itself a node: 2,999 children and their parent make 3,000.
  for (int i = 1; i < 3000; ++i) {
    auto* noeud = new QTreeWidgetItem(dossier, QStringList{QStringLiteral("09:12 Martin, Jean - ACME n°%1").arg(i)});
    Arbres::DefinirCle(*noeud, QStringLiteral("s%1").arg(i));
    Arbres::DefinirImage(source, *noeud, 8);
  }
  Arbres::SauverArbre(source, QStringLiteral("BancCache.txt"));
  QTreeWidget arbre;
  Arbres::DefinirImages(arbre, QList<QIcon>(12));
  // The same tree is loaded each time, so from the second iteration the time includes dealing with
  // the nodes already there.
  for (auto _ : etat) Arbres::ChargerArbre(arbre, QStringLiteral("BancCache.txt"));
  int noeuds = 0;
  for (QTreeWidgetItemIterator it(&arbre); *it; ++it) ++noeuds;
  // Taken after the last load: if loading added to the tree instead of refilling it, the counter
  // would show a multiple of 3,000.
  etat.counters["noeuds"] = noeuds;
}
BENCHMARK(BM_OuvrirDepuisCache)->Unit(benchmark::kMillisecond);

// A trace of 20,000 lines.
void EcrireTrace() {
  QString trace;
  for (int i = 0; i < 20000; ++i) trace += QStringLiteral("11/03/2026 09:59:00 : Message n°%1 de Jean Martin\r\n").arg(i);
  // No line break at the end, so that what follows the last '\n' is this line and not an empty
  // one.
  trace += QStringLiteral("11/03/2026 10:00:00 : Fin");
  TraceProcessus::Ecrire(trace, 0);
}

// One timer tick over a trace of 20,000 lines: its last line, its time.
void BM_TopMinuteur(benchmark::State& etat) {
  MondeMessagerie& monde = LeMonde();
  EcrireTrace();
  // A first tick outside the measured time, so that the loop measures ticks on a trace that has
  // not changed since the last one.
  monde.fenetre->Timer1_Timer();
  for (auto _ : etat) monde.fenetre->Timer1_Timer();
}
BENCHMARK(BM_TopMinuteur)->Unit(benchmark::kMicrosecond);

// Baseline: what the tick learns by the most direct means: the file's time,
// and its last line read from the end of the file.
void BM_TopMinuteur_FinDeFichier(benchmark::State& etat) {
  LeMonde();
  EcrireTrace();
  for (auto _ : etat) {
    // Made anew in each iteration, because a QFileInfo keeps what it has read and would not ask
    // the disk for the time again.
    const QFileInfo info(TraceProcessus::Fichier());
    QFile fichier(info.absoluteFilePath());
    if (!fichier.open(QIODevice::ReadOnly)) return etat.SkipWithError("la trace ne s'ouvre pas");
    // Never before the start: a file shorter than 4,096 bytes is read whole.
    fichier.seek(std::max<qint64>(0, fichier.size() - 4096));
    const QByteArray fin = fichier.read(4096);
    benchmark::DoNotOptimize(info.lastModified());
    // With no line break in the block, lastIndexOf gives -1 and the whole block is kept. A last
    // line longer than 4,096 bytes would lose its beginning.
    benchmark::DoNotOptimize(fin.mid(fin.lastIndexOf('\n') + 1));
  }
}
BENCHMARK(BM_TopMinuteur_FinDeFichier)->Unit(benchmark::kMicrosecond);


}  // namespace

namespace {

// The list alone, without the tree: its three queries and its nodes.
void BM_ConstruireListe(benchmark::State& etat) {
  LeMonde();
  // Filled after LeMonde has set the user and the mailbox, and outside the loop. The name and the
  // time are those the window works with, so that the difference from BM_ChargerListe is mostly
  // the cost of the tree.
  Messagerie::Criteres criteres;
  criteres.utilisateur = QStringLiteral("Marie");
  criteres.boites = Messagerie::BoitesUtilisateur();
  criteres.maintenant = kMaintenant;
  auto base = OuvrirBase();
  for (auto _ : etat) benchmark::DoNotOptimize(Messagerie::Construire(*base, criteres).noeuds.size());
}
BENCHMARK(BM_ConstruireListe)->Unit(benchmark::kMillisecond);

}  // namespace
