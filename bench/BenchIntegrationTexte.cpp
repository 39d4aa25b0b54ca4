// The integration of a 50,000-record text file into a database of 50,000
// companies and 80,000 contacts, beside raw SQLite C API code that runs the
// same look-ups and inserts in a plain loop with the same transactions (no
// event pump, no report). Also: the time per record at 1,000 and at 50,000
// companies, the number of commits (counted by a commit hook) and the
// lateness of a repeating timer while the run goes on.

#include "ApplicationBanc.h"
#include "core/Base.h"
#include "core/Schema.h"
#include "import/EtatReprise.h"
#include "import/IntegrationTexte.h"
#include "import/LignesVierges.h"
#include "companies/FormProspect.h"
#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "import/FenetresImport.h"
#include "import/FormRepriseCSV.h"
#include "import/NomsImport.h"
#include "Banc.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

// Two groups of benches share this code. The first copies a template database from Modele and
// integrates a file from FichierTexte by calling the integration directly in Integrer; the second
// drives the real import screen through a button click inside a MondeEcran. Each group has a raw
// SQLite counterpart, and both raw loops write their company and contact rows through
// InsertionBrute. Every iteration starts from a new copy of a database, prepared and checked while
// the timer is paused. Statements must be finalized before their connection is released, and the
// connection before a Copie deletes its folder.
constexpr int kEnregistrements = 50000;

// A database of societes companies "SOC <i>" (CP 75001), each with one or
// two contacts (80,000 for 50,000 companies), made once per size.
QString Modele(int societes) {
  // Static, so the templates last until the program ends and are built once per size; the size is
  // part of the file name, which keeps the 1,000 and 50,000 company versions apart.
  static QTemporaryDir dossier;
  const QString chemin = dossier.path() + QStringLiteral("/modele-%1.dat").arg(societes);
  if (QFile::exists(chemin)) return chemin;
  Schema::CreerBaseVide(chemin);
  sqlite3* db = nullptr;
  sqlite3_open(chemin.toUtf8().constData(), &db);
  // One transaction around all the inserts; otherwise SQLite would commit, and sync the file,
  // after each row.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *societe, *contact;
  sqlite3_prepare_v2(db, "INSERT INTO Societes (RaisonSociale, CP, Categorie, DtMAJ) VALUES (?1, '75001', 'ANCIENNE', '2020-01-01 00:00:00')",
                     -1, &societe, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO Contacts (NumSoc, Nom, Prenom, Email) VALUES (?1, ?2, 'Paul', ?3)", -1, &contact, nullptr);
  // Eight contacts for five companies: 50,000 companies give 80,000 contacts, 1,000 give 1,600.
  // The product stays well inside an int at these sizes.
  const int contacts = societes * 8 / 5;
  for (int i = 0; i < societes; ++i) {
    const QByteArray nom = QByteArrayLiteral("SOC ") + QByteArray::number(i);
    sqlite3_bind_text(societe, 1, nom.constData(), int(nom.size()), SQLITE_TRANSIENT);
    sqlite3_step(societe);
    sqlite3_reset(societe);
  }
  for (int i = 0; i < contacts; ++i) {
    const QByteArray nom = QByteArrayLiteral("Ancien") + QByteArray::number(i);
    const QByteArray email = nom + QByteArrayLiteral("@ancien.fr");
    // Relies on company i having received number i + 1. After one contact per company the modulo
    // starts again: with 1,000 companies, contact 1000 goes to company 1 and contact 1599 to
    // company 600.
    sqlite3_bind_int64(contact, 1, i % societes + 1);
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

// Records: every other one names an existing company, the others a new one;
// each with a new contact.
QString FichierTexte(int enregistrements, int societes) {
  // Both counts are in the file name because the modulo below makes the content depend on the
  // number of companies as well as on the number of records.
  static QTemporaryDir dossier;
  const QString chemin = dossier.path() + QStringLiteral("/liste-%1-%2.csv").arg(enregistrements).arg(societes);
  if (QFile::exists(chemin)) return chemin;
  QFile fichier(chemin);
  fichier.open(QIODevice::WriteOnly);
  fichier.write("Societe;CP;Nom;Prenom;Email\r\n");
  for (int i = 0; i < enregistrements; ++i) {
    // The modulo keeps the names inside the template. With 1,000 companies, record 2000 gives 1000
    // % 1000, so "Soc 0" comes back, and 5,000 records name each company two or three times. With
    // 50,000 companies nothing wraps and each name comes up once.
    const QByteArray societe = i % 2 == 0 ? QByteArrayLiteral("Soc ") + QByteArray::number((i / 2) % societes)
                                          : QByteArrayLiteral("Nouvelle ") + QByteArray::number(i);
    fichier.write(societe + ";75001;Durand" + QByteArray::number(i) + ";Marie;m.durand" + QByteArray::number(i) +
                  "@exemple.fr\r\n");
  }
  return chemin;
}

Reprise::EtatReprise Etat(const QString& fichier) {
  Reprise::EtatReprise etat;
  // Same order as the header written by FichierTexte; a column added there needs its field here
  // and a new NbCols.
  const char* champs[] = {"RAISONSOCIALE", "CP", "NOM", "PRENOM", "EMAIL CONTACT"};
  for (int i = 0; i < 5; ++i) etat.ChampColonne[static_cast<size_t>(i)] = QString::fromLatin1(champs[i]);
  etat.NbCols = QStringLiteral("5");
  etat.EnteteCols = QStringLiteral("Oui");
  etat.Categorie = QStringLiteral("salon");
  etat.Fic = fichier;
  return etat;
}

// The folder must be declared before the path built from it. Destroying the object deletes the
// database file, so the connection has to be released first.
struct Copie {
  QTemporaryDir dossier;
  QString chemin = dossier.path() + QStringLiteral("/Brennix.dat");
  explicit Copie(const QString& modele) { QFile::copy(modele, chemin); }
};

int CompterCommit(void* compte) {
  ++*static_cast<int*>(compte);
  // Zero lets the commit go ahead; any other value would make SQLite turn it into a rollback.
  return 0;
}

// One run of the integration; its commits and the timer's worst lateness.
void Integrer(benchmark::State& state, int societes, int enregistrements) {
  const QString modele = Modele(societes);
  const QString fichier = FichierTexte(enregistrements, societes);
  int commits = 0;
  // Not reset between iterations, so it keeps the worst lateness of them all, while commits and
  // dureeMs describe the last iteration.
  qint64 retardMax = 0;
  qint64 dureeMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto copie = std::make_unique<Copie>(modele);
    std::shared_ptr<Base> base = Base::Ouvrir(copie->chemin, ModeOuverture::LectureEcriture);
    Reprise::EtatReprise etat = Etat(fichier);
    commits = 0;
    // Set after the database is opened, so commits made by the opening are not counted. The hook
    // holds the address of a local variable and is taken off before the connection goes.
    sqlite3_commit_hook(base->Poignee(), CompterCommit, &commits);
    QElapsedTimer depuis;
    QTimer minuterie;
    minuterie.setInterval(20);
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
      // restart returns the time since the previous tick and begins the next measure. A tick that
      // comes 65 ms after the last one is 45 ms late; an early one gives a negative value, which
      // the maximum ignores.
      retardMax = std::max(retardMax, depuis.restart() - 20);
    });
    Reprise::ReglagesIntegration reglages;
    reglages.utilisateur = QStringLiteral("marc");
    // The timer can fire only when events are processed, so its lateness shows how long the
    // integration goes between two calls of this function.
    reglages.pomper = [] { QCoreApplication::processEvents(); };
    QElapsedTimer run;
    state.ResumeTiming();
    run.start();
    // Started just before the timer, so the first tick is measured from a valid origin.
    depuis.start();
    minuterie.start();
    const Reprise::ResultatIntegration r = Reprise::IntegrerTexte(*base, etat, reglages);
    minuterie.stop();
    dureeMs = run.elapsed();
    state.PauseTiming();
    if (r.traites != enregistrements) state.SkipWithError("not every record was integrated");
    // Removes the hook while the connection still exists; the order of the next two releases then
    // lets the file close before its folder is deleted.
    sqlite3_commit_hook(base->Poignee(), nullptr, nullptr);
    base.reset();
    copie.reset();
    state.ResumeTiming();
  }
  state.counters["enregistrements"] = enregistrements;
  state.counters["commits"] = commits;
  // The allowance is one commit per 500 records, one per 250 ms of run and one for the end. A run
  // of 50,000 records in 10,000 ms may make 100 + 40 + 1 = 141.
  state.counters["commits_permis"] = enregistrements / 500 + dureeMs / 250 + 1;
  state.counters["retard_minuterie_ms"] = double(retardMax);
  // Milliseconds times 1,000 are microseconds: 10,000 ms for 50,000 records is 200 per record. The
  // conversion to double comes first, so the fraction survives.
  state.counters["us_par_enregistrement"] = double(dureeMs) * 1000.0 / enregistrements;
}

void BM_IntegrerTexte_50000(benchmark::State& state) { Integrer(state, 50000, kEnregistrements); }
BENCHMARK(BM_IntegrerTexte_50000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The time per record at 1,000 and at 50,000 companies (a missing index
// shows as a growing ratio).
void BM_IntegrerTexte_5000_Dans1000(benchmark::State& state) { Integrer(state, 1000, 5000); }
// Same number of records as the next bench, so the two values of us_par_enregistrement can be
// compared directly.
BENCHMARK(BM_IntegrerTexte_5000_Dans1000)->Unit(benchmark::kMillisecond)->Iterations(2);
void BM_IntegrerTexte_5000_Dans50000(benchmark::State& state) { Integrer(state, 50000, 5000); }
BENCHMARK(BM_IntegrerTexte_5000_Dans50000)->Unit(benchmark::kMillisecond)->Iterations(2);

// A blank-row insert of the raw baseline: every column of the table but
// its key (and a contact's company), as the import's blanking writes them.
struct InsertionBrute {
  // The struct has no destructor: whoever creates it finalizes this statement, before the
  // connection closes.
  sqlite3_stmt* requete = nullptr;
  // Position i here, entry i of vierges and parameter i + 1 of the statement all stand for the
  // same column; the three must grow together.
  QStringList noms;
  QList<QByteArray> vierges;  // empty: the number 0

  // Prepares one INSERT that names every column, so a single statement serves every row. sautees
  // is passed on to ColonnesVierges, and enPlus puts back by name columns which that call left
  // out.
  InsertionBrute(sqlite3* db, Base& base, const QString& table, int sautees, const QStringList& enPlus) {
    for (const LignesVierges::Colonne& c : LignesVierges::ColonnesVierges(base, table, sautees)) {
      noms << c.nom;
      // A text blank is kept as its UTF-8 bytes; for any other type a null array marks the number
      // 0.
      vierges << (c.vierge.typeId() == QMetaType::QString ? c.vierge.toString().toUtf8() : QByteArray());
    }
    noms << enPlus;
    for (int i = 0; i < enPlus.size(); ++i) vierges << QByteArray();
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, noms.join(u','), QStringList(noms.size(), QStringLiteral("?")).join(u','));
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &requete, nullptr);
  }
  // The row with the given texts in place of the blanks.
  void Inserer(const QHash<QString, QByteArray>& textes, sqlite3_int64 numSoc = 0) {
    for (int i = 0; i < noms.size(); ++i) {
      const auto texte = textes.constFind(noms.at(i));
      // Tested before the texts and the blanks, so the company number is bound as an integer. A
      // table whose list has no such column simply ignores the argument.
      if (noms.at(i) == u"NumSoc") sqlite3_bind_int64(requete, i + 1, numSoc);
      else if (texte != textes.cend()) sqlite3_bind_text(requete, i + 1, texte->constData(), int(texte->size()), SQLITE_TRANSIENT);
      else if (vierges.at(i).isNull()) sqlite3_bind_int(requete, i + 1, 0);
      else sqlite3_bind_text(requete, i + 1, vierges.at(i).constData(), int(vierges.at(i).size()), SQLITE_STATIC);
    }
    sqlite3_step(requete);
    // Makes the statement ready for the next row. Bindings survive a reset, which is harmless
    // because every parameter is bound again on each call.
    sqlite3_reset(requete);
  }
};

// Baseline: per record the company look-up, then a company, its contact and
// its event, or the contact look-up, a contact and an event; rows blanked
// as the import's; a savepoint per record, transactions of 500 records.
void BM_IntegrerTexte_50000_SQLiteBrut(benchmark::State& state) {
  const QString modele = Modele(50000);
  QFile lecture(FichierTexte(kEnregistrements, 50000));
  lecture.open(QIODevice::ReadOnly);
  QList<QByteArrayList> lignes;
  // Skips the header. The records are read and split before the loop, so this baseline times only
  // the database work and the little preparation around it.
  lecture.readLine();
  while (!lecture.atEnd()) lignes << lecture.readLine().trimmed().split(';');
  for (auto _ : state) {
    state.PauseTiming();
    auto copie = std::make_unique<Copie>(modele);
    std::shared_ptr<Base> base = Base::Ouvrir(copie->chemin, ModeOuverture::LectureEcriture);
    sqlite3* db = base->Poignee();
    sqlite3_stmt *societe, *contact, *evenement;
    // A company stored without a postal code also matches, whatever code the record carries.
    sqlite3_prepare_v2(db, "SELECT Num FROM Societes WHERE RaisonSociale = ?1 AND (CP = ?2 OR CP = ?2 OR CP = '') LIMIT 1", -1,
                       &societe, nullptr);
    // The unary plus keeps SQLite from using an index on Nom or Prenom, which leaves Email as the
    // only term of the three that can drive an index search.
    sqlite3_prepare_v2(db, "SELECT Num, NumSoc FROM Contacts WHERE Email = ?1 AND +Nom = ?2 AND +Prenom = ?3 ORDER BY Num LIMIT 1", -1,
                       &contact, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, DtMAJ) "
                           "VALUES (?1, '2026-12-17 10:00:00', '2026-12-17 10:00:00', 'System', ?2, '2026-12-17 10:00:00')",
                       -1, &evenement, nullptr);
    InsertionBrute nouvelle(db, *base, QStringLiteral("Societes"), 1, {});
    // Two columns are skipped for contacts, the key and the company; NumSoc is then added back by
    // name so that Inserer can bind it.
    InsertionBrute personne(db, *base, QStringLiteral("Contacts"), 2, {QStringLiteral("NumSoc")});
    const QByteArray maintenant = QByteArrayLiteral("2026-12-17 10:00:00");
    state.ResumeTiming();
    // Counts the records in the open transaction; 0 means that none is open and the next record
    // must begin one.
    int dansTransaction = 0;
    for (const QByteArrayList& l : lignes) {
      if (dansTransaction == 0) sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      sqlite3_exec(db, "SAVEPOINT niveau1", nullptr, nullptr, nullptr);
      // The template stores its names in capitals, so "Soc 12" has to become "SOC 12" for the
      // equality test to find it.
      const QByteArray cle = l.at(0).toUpper();
      sqlite3_bind_text(societe, 1, cle.constData(), int(cle.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(societe, 2, l.at(1).constData(), int(l.at(1).size()), SQLITE_TRANSIENT);
      // The column is read before the reset, after which the row is no longer available. -1 stands
      // for a company that was not found, and leads to the insert.
      sqlite3_int64 num = sqlite3_step(societe) == SQLITE_ROW ? sqlite3_column_int64(societe, 0) : -1;
      sqlite3_reset(societe);
      if (num < 0) {
        nouvelle.Inserer({{QStringLiteral("RaisonSociale"), cle}, {QStringLiteral("CP"), l.at(1)},
                          {QStringLiteral("NomContact"), l.at(2) + ' ' + l.at(3)}, {QStringLiteral("Email"), l.at(4)},
                          {QStringLiteral("Categorie"), QByteArrayLiteral("SALON")},
                          {QStringLiteral("DateCreation"), QByteArrayLiteral("2026-12-17 00:00:00")},
                          {QStringLiteral("SiteWeb"), QByteArrayLiteral("www.exemple.fr")}, {QStringLiteral("DtMAJ"), maintenant}});
        // Must be read before the contact is inserted, since that insert would replace the last
        // row number of the connection.
        num = sqlite3_last_insert_rowid(db);
      } else {
        sqlite3_bind_text(contact, 1, l.at(4).constData(), int(l.at(4).size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(contact, 2, l.at(2).constData(), int(l.at(2).size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(contact, 3, l.at(3).constData(), int(l.at(3).size()), SQLITE_TRANSIENT);
        // Only the cost of the search counts: the result is not read. The addresses of the file
        // end in @exemple.fr and those of the template in @ancien.fr, so the contact is inserted
        // in either case.
        sqlite3_step(contact);
        sqlite3_reset(contact);
      }
      personne.Inserer({{QStringLiteral("Nom"), l.at(2)}, {QStringLiteral("Prenom"), l.at(3)}, {QStringLiteral("Email"), l.at(4)},
                        {QStringLiteral("DtMAJ"), maintenant}},
                       num);
      // The raw record is joined again and cut to its first 300 bytes.
      const QByteArray detail = QByteArrayLiteral("Création du contact par intégration CSV. (marc)\r\nDonnées brutes :\r\n") +
                                l.join(';').left(300);
      sqlite3_bind_int64(evenement, 1, num);
      sqlite3_bind_text(evenement, 2, detail.constData(), int(detail.size()), SQLITE_TRANSIENT);
      sqlite3_step(evenement);
      sqlite3_reset(evenement);
      // Releasing a savepoint inside a BEGIN block does not write a commit; the work stays pending
      // until the COMMIT below.
      sqlite3_exec(db, "RELEASE niveau1", nullptr, nullptr, nullptr);
      // 50,000 records make exactly 100 transactions. The counter is then back at 0, and the
      // COMMIT after the loop serves only a record count that is not a multiple of 500.
      if (++dansTransaction == 500) {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        dansTransaction = 0;
      }
    }
    if (dansTransaction > 0) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    // SQLite wants every statement finalized before its connection closes, including the two owned
    // by the insertion structs.
    for (sqlite3_stmt* s : {societe, contact, evenement, nouvelle.requete, personne.requete}) sqlite3_finalize(s);
    base.reset();
    copie.reset();
    state.ResumeTiming();
  }
  state.counters["enregistrements"] = lignes.size();
}
BENCHMARK(BM_IntegrerTexte_50000_SQLiteBrut)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The import screen's run of a 50,000-row file of 8 columns (about 5.8 MB,
// UTF-8 without BOM, LF line ends: what the office suite writes), from the
// click on "Intégrer" to the message "traitement terminé", into an empty
// database with the companies screen loaded (its tree is rebuilt at the end,
// as in the program): 50,000 companies, contacts and history events. Beside
// it, raw C API code that reads the same file and writes the same rows (every
// column blanked as the import's, the same values) into the same schema in
// one transaction.
namespace {

// Both the generated file and the final count of companies are held to this number, because every
// generated name is different and the database starts empty.
constexpr int kLignesEcran = 50000;

// Writes the file once, in the static folder, and returns the same path to both screen benches, so
// they read identical bytes.
QString FichierHuitColonnes() {
  static QTemporaryDir dossier;
  const QString chemin = dossier.path() + QStringLiteral("/salon-50000.csv");
  if (QFile::exists(chemin)) return chemin;
  QFile fichier(chemin);
  fichier.open(QIODevice::WriteOnly);
  QString texte = QStringLiteral("Raison sociale;Adresse;CP;Ville;Téléphone;Nom;Prénom;Email\n");
  const QStringList villes{QStringLiteral("Besançon"), QStringLiteral("Saint-Étienne"), QStringLiteral("Nîmes"),
                           QStringLiteral("L'Haÿ-les-Roses"), QStringLiteral("Orléans")};
  const QStringList prenoms{QStringLiteral("Hélène"), QStringLiteral("François"), QStringLiteral("Zoé"),
                            QStringLiteral("Jérôme"), QStringLiteral("Anaïs")};
  for (int i = 0; i < kLignesEcran; ++i) {
    // %1 appears three times and takes the same number each time. Record 12345 gives n°12345, 146
    // rue de l'Église, 22345, Besançon, 01 25 2345, Lefèvre12345 and Hélène; the number keeps
    // names and addresses unique.
    texte += QStringLiteral("Établissements Lefèvre-Dubois n°%1;%2 rue de l'Église;%3;%4;01 %5 %6;Lefèvre%1;%7;"
                            "h.lefevre%1@lefevre-dubois.fr\n")
                 .arg(i)
                 .arg(i % 200 + 1)
                 .arg(10000 + i % 80000, 5, 10, QChar(u'0'))
                 .arg(villes.at(i % villes.size()))
                 .arg(i % 90 + 10)
                 .arg(i % 10000, 4, 10, QChar(u'0'))
                 .arg(prenoms.at(i % prenoms.size()));
  }
  fichier.write(texte.toUtf8());
  return chemin;
}

// Notes the moment the run says it is over.
class FinDuTraitement : public Repondeur {
 public:
  // Has to be started by the bench just before the click, as Repondre reads it when the final
  // message arrives.
  QElapsedTimer depuisLeClic;
  qint64 finMs = -1;
  QStringList textes;
  // Answers Ok at once, so that no message waits for a user, and keeps each text for the check
  // after the run. Only the first end message sets the time.
  int Repondre(const QString& texte, int) override {
    textes << texte;
    if (texte == u"traitement terminé" && finMs < 0) finMs = depuisLeClic.elapsed();
    return Reponse::Ok;
  }
};

// The folders of the program and the empty database every run starts from.
class MondeEcran {
 public:
  MondeEcran() {
    // The platform and the folders are put into the environment before the application is created,
    // because Qt reads the platform choice at that moment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char* variable : {"TEMP", "APPDATA", "ALLUSERSPROFILE"}) qputenv(variable, QFile::encodeName(m_dossier.path()));
    AssurerApplication();
    Schema::CreerBaseVide(Modele());
    // Registration is skipped for windows that are already known, so this constructor can follow
    // other code that registered them.
    if (!Fenetres::EstEnregistree(QString::fromLatin1(NomsSocietes::FormProspect::Nom))) EnregistrerFenetresSocietes();
    if (!Fenetres::EstEnregistree(QString::fromLatin1(NomsImport::FormRepriseCSV::Nom))) EnregistrerFenetresImport();
  }
  QString Modele() const { return m_dossier.path() + QStringLiteral("/vide.dat"); }
  // A fresh copy of the empty database, made the shared one.
  QString NouvelleBase() {
    // The shared connection is closed before the folder changes, so the next use of the shared
    // database does not continue on the previous run's file.
    FermerConnexion();
    // A new number for each run: QFile::copy refuses to overwrite, so reusing a folder would leave
    // the earlier data in place. Creating PJ also creates the run folder the copy needs.
    const QString dossier = m_dossier.path() + QStringLiteral("/run%1").arg(++m_runs);
    QDir().mkpath(dossier + QStringLiteral("/PJ"));
    QFile::copy(Modele(), dossier + QStringLiteral("/Brennix.dat"));
    Principale::Chemin = dossier;
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    return dossier + QStringLiteral("/Brennix.dat");
  }

 private:
  QTemporaryDir m_dossier;
  int m_runs = 0;
};

// Both screen benches get the same object, so the run numbers go on from one to the other and
// their folders never collide.
MondeEcran& LeMondeEcran() {
  static MondeEcran& monde = Banc::Garder<MondeEcran>();
  return monde;
}

void BM_IntegrerTexte_50000_Ecran(benchmark::State& state) {
  MondeEcran& monde = LeMondeEcran();
  const QString fichier = FichierHuitColonnes();
  qint64 finMs = -1;
  int societes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    monde.NouvelleBase();
    auto fin = std::make_shared<FinDuTraitement>();
    // Installed before any window is loaded, so messages shown during the preparation are recorded
    // as well and would fail the comparison after the run.
    DefinirRepondeur(fin);
    Fenetres::Charger(QString::fromLatin1(NomsSocietes::FormProspect::Nom));
    auto* ecran = qobject_cast<FormRepriseCSV*>(Fenetres::AuPremierPlan(QString::fromLatin1(NomsImport::FormRepriseCSV::Nom)));
    // The path must be in its field before the analysis is called, since the call itself takes no
    // argument.
    ecran->findChild<QLineEdit*>(QString::fromLatin1(NomsImport::FormRepriseCSV::Fic))->setText(fichier);
    ecran->AnalyseFichierCSV();
    ecran->findChild<QLineEdit*>(QString::fromLatin1(NomsImport::FormRepriseCSV::Categorie))->setText(QStringLiteral("Salon 2026"));
    auto* integrer = ecran->findChild<QPushButton*>(QStringLiteral("Intégrer"));
    // Handles what loading and analysis left in the event queue, so that it is not charged to the
    // timed click.
    QCoreApplication::processEvents();
    state.ResumeTiming();
    fin->depuisLeClic.start();
    // click runs the connected slots before it returns, and the bench depends on this: the end
    // time and the messages are read immediately afterwards.
    integrer->click();
    state.PauseTiming();
    finMs = fin->finMs;
    // The run must have shown exactly one message, the final one. Anything else stops the bench,
    // with all the texts joined in the error.
    if (fin->textes != QStringList{QStringLiteral("traitement terminé")})
      state.SkipWithError(QString(QStringLiteral("the run did not end as it should: ") + fin->textes.join(u'|')).toStdString().c_str());
    // Counted through the shared connection, before the windows are unloaded and that connection
    // is closed.
    societes = OuvrirBase()->Valeur(QStringLiteral("SELECT count(*) FROM Societes")).valeur.toInt();
    if (societes != kLignesEcran) state.SkipWithError("not every record was integrated");
    // The windows go first, then the events their closing left behind, and only then the message
    // handler and the connection they may still need.
    Fenetres::DechargerTout();
    QCoreApplication::processEvents();
    DefinirRepondeur(nullptr);
    FermerConnexion();
    state.ResumeTiming();
  }
  state.counters["enregistrements"] = kLignesEcran;
  state.counters["societes"] = societes;
  // The time from the click to the final message. The benchmark's own figure covers the whole
  // click, including what still runs after that message.
  state.counters["clic_a_termine_ms"] = double(finMs);
}
BENCHMARK(BM_IntegrerTexte_50000_Ecran)->Unit(benchmark::kMillisecond)->Iterations(1);

// Raw baseline of the screen's run: the file read and split, then per row a
// company, its contact and its history event written by prepared inserts,
// every row in one transaction.
void BM_IntegrerTexte_50000_Ecran_SQLiteBrut(benchmark::State& state) {
  MondeEcran& monde = LeMondeEcran();
  const QString fichier = FichierHuitColonnes();
  for (auto _ : state) {
    state.PauseTiming();
    // NouvelleBase has just closed the shared connection, so the bench works alone on this file
    // through its own Base.
    const QString chemin = monde.NouvelleBase();
    std::shared_ptr<Base> base = Base::Ouvrir(chemin, ModeOuverture::LectureEcriture);
    sqlite3* db = base->Poignee();
    sqlite3_stmt* evenement = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, DtMAJ) "
                           "VALUES (?1, '2026-12-17 10:00:00', '2026-12-17 10:00:00', 'System', ?2, '2026-12-17 10:00:00')",
                       -1, &evenement, nullptr);
    InsertionBrute nouvelle(db, *base, QStringLiteral("Societes"), 1, {});
    InsertionBrute personne(db, *base, QStringLiteral("Contacts"), 2, {QStringLiteral("NumSoc")});
    const QByteArray maintenant = QByteArrayLiteral("2026-12-17 10:00:00");
    state.ResumeTiming();
    // Reading and splitting the file are inside the timed part here, because the screen's run also
    // has to read it.
    QFile lecture(fichier);
    lecture.open(QIODevice::ReadOnly);
    lecture.readLine();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int lignes = 0;
    while (!lecture.atEnd()) {
      // trimmed removes the line end, which would otherwise stay attached to the email in the last
      // column.
      const QByteArray ligne = lecture.readLine().trimmed();
      const QByteArrayList l = ligne.split(';');
      const QByteArray cle = l.at(0).toUpper();
      const QByteArray contact = l.at(5) + ' ' + l.at(6);
      nouvelle.Inserer({{QStringLiteral("RaisonSociale"), cle}, {QStringLiteral("Adresse1"), l.at(1)},
                        {QStringLiteral("CP"), l.at(2)}, {QStringLiteral("Ville"), l.at(3)},
                        {QStringLiteral("Telephone"), l.at(4)}, {QStringLiteral("NomContact"), contact},
                        {QStringLiteral("Email"), l.at(7)}, {QStringLiteral("Categorie"), QByteArrayLiteral("SALON 2026")},
                        {QStringLiteral("DateCreation"), QByteArrayLiteral("2026-12-17 00:00:00")},
                        {QStringLiteral("SiteWeb"), QByteArrayLiteral("www.lefevre-dubois.fr")},
                        {QStringLiteral("DtMAJ"), maintenant}});
      // Taken before the contact insert changes it; the contact and the event are both tied to
      // this number.
      const sqlite3_int64 num = sqlite3_last_insert_rowid(db);
      personne.Inserer({{QStringLiteral("Nom"), l.at(5)}, {QStringLiteral("Prenom"), l.at(6)}, {QStringLiteral("Email"), l.at(7)},
                        {QStringLiteral("Telephone"), l.at(4)}, {QStringLiteral("DtMAJ"), maintenant}},
                       num);
      const QByteArray detail =
          QByteArrayLiteral("Création du contact par intégration CSV. (jdupont)\r\nDonnées brutes :\r\n") + ligne.left(300);
      sqlite3_bind_int64(evenement, 1, num);
      sqlite3_bind_text(evenement, 2, detail.constData(), int(detail.size()), SQLITE_TRANSIENT);
      sqlite3_step(evenement);
      sqlite3_reset(evenement);
      ++lignes;
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    for (sqlite3_stmt* s : {evenement, nouvelle.requete, personne.requete}) sqlite3_finalize(s);
    // Checked on the bench's own connection after the commit and before it is released.
    if (base->Valeur(QStringLiteral("SELECT count(*) FROM Societes")).valeur.toInt() != kLignesEcran)
      state.SkipWithError("not every row was written");
    base.reset();
    FermerConnexion();
    state.ResumeTiming();
    state.counters["enregistrements"] = lignes;
  }
}
BENCHMARK(BM_IntegrerTexte_50000_Ecran_SQLiteBrut)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
