// The maintenance run's steps, the recent-events duplicate pass and the
// backup on 100,000 companies, 200,000 contacts and 1,000,000 events, each
// beside its raw baseline in the same run: the same SELECTs and UPDATEs in
// one transaction, an ordered scan, a VACUUM INTO of the same file.

#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "automation/ModMaintenance.h"
#include "core/Horloge.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

// kContacts has to stay twice this number: the contacts are dealt two to a company, and one more
// would name a company that does not exist.
constexpr int kSocietes = 100000;
constexpr int kContacts = 200000;
constexpr int kEvenements = 1000000;

// The data the benches share, filled once by the lambda given to m_base. Each value follows from
// the row's number by remainders, and the Remettre functions below write the same remainders again
// in SQL. A rule changed here has to change there too, or the later runs would start from other
// data than the first.
class MondeMaintenance {
 public:
  MondeMaintenance()
      : m_base([](::Base& base) {
          // The name decides the legal form: company 3 is "SARL Lambert 3", company 4 is "Dupont 4
          // SA", company 5 has a name with no form in it. About a third of the companies falls in
          // each case.
          for (int s = 1; s <= kSocietes; ++s) {
            const QString nom = s % 3 == 0 ? QStringLiteral("SARL Lambert %1").arg(s)
                                : s % 3 == 1 ? QStringLiteral("Dupont %1 SA").arg(s)
                                             : QStringLiteral("Société « %1 »").arg(s);
            // The blanks are spread so that no company lacks both telephone and e-mail: the first
            // is empty when s % 4 is 0, the second when it is 1. That makes 50,000 companies to
            // complete. A failed insertion ends the program, since times on half-filled tables
            // would mean nothing.
            if (!base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Telephone, Email, NomContact, SiteWeb) "
                                              "VALUES (?, ?, ?, ?, ?, ?)"),
                               {s, nom, s % 4 == 0 ? QString() : QStringLiteral("01 23 45 67 89"),
                                s % 4 == 1 ? QString() : QStringLiteral("contact@societe%1.fr").arg(s),
                                s % 5 == 0 ? QString() : QStringLiteral("Dupont"), s % 2 == 0 ? QString() : QStringLiteral("www.x.fr")}))
              qFatal("societe");
          }
          for (int c = 1; c <= kContacts; ++c) {
            // Even contacts carry the whole name in Nom and no first name; odd ones have the two
            // already apart. RemettreTitres tells them apart by the parity of Num, so it counts on
            // Num following this loop from 1.
            const bool unChamp = c % 2 == 0;
            // The company is (c - 1) / 2 + 1: contacts 1 and 2 go to company 1, contacts 199,999
            // and 200,000 to company 100,000.
            if (!base.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Telephone, Email, Titre, Fonction, Remarques) "
                                              "VALUES (?, ?, ?, ?, ?, '', ?, ?)"),
                               {(c - 1) / 2 + 1, unChamp ? QStringLiteral("Jean Dupont") : QStringLiteral("Lefèvre"),
                                unChamp ? QString() : QStringLiteral("Marie"), QStringLiteral("06 12 34 56 %1").arg(c % 100),
                                QStringLiteral("jean.dupont@societe%1.fr").arg((c - 1) / 2 + 1),
                                c % 7 == 0 ? QStringLiteral("Directrice commerciale") : QString(),
                                c % 11 == 0 ? QStringLiteral("Mme; rappeler") : QString()}))
              qFatal("contact");
          }
          const QDateTime depart(QDate(2025, 1, 1), QTime(8, 0));
          // One event a minute, the first at 08:01 on 1 January 2025, the last at 18:40 on 26
          // November 2026. The dates are all different, which fixes how many events a window of
          // days holds.
          for (int e = 1; e <= kEvenements; ++e) {
            const QString date = Horloge::TexteBase(depart.addSecs(qint64(e) * 60));
            // Both dates get the same text, and RemettreEvenements relies on it to restore one
            // from the other. A company comes back every 100,000 events, that is every 100,000
            // minutes, so no company has two events within the same thirty days.
            if (!base.Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                              "VALUES (?, ?, ?, 'jd', ?)"),
                               {e % kSocietes + 1, date, date, QStringLiteral("Appel n° %1 « relance »").arg(e % 1000)}))
              qFatal("evenement");
          }
        }) {}
  const BaseTemporaire& Donnees() const { return m_base; }

 private:
  BaseTemporaire m_base;
};

MondeMaintenance& Monde() {
  // Built at the first call and not at program start, so that a run that uses none of these
  // benches does not pay for the filling. Later calls get the same world, with whatever the
  // benches before them left in it.
  static MondeMaintenance& monde = Banc::Garder<MondeMaintenance>();
  return monde;
}

// The titles again as before the step, outside the measured time.
void RemettreTitres() {
  // A connection of its own, closed at the end of the function, before the measured side opens or
  // uses the database again.
  SQLiteBrut brut(Monde().Donnees().Fichier(), SQLITE_OPEN_READWRITE);
  brut.Executer("UPDATE Contacts SET Titre = '', Nom = CASE WHEN Num % 2 = 0 THEN 'Jean Dupont' ELSE 'Lefèvre' END, "
                "Prenom = CASE WHEN Num % 2 = 0 THEN '' ELSE 'Marie' END");
}

// One run of a step per iteration, on the data remettre puts back first
// (outside the measured time, the shared connection closed meanwhile).
void MesurerEtape(benchmark::State& etat, const std::function<void()>& remettre, bool (*etape)(::Base&)) {
  Monde().Donnees().Activer();
  for (auto _ : etat) {
    etat.PauseTiming();
    // Repeated at each iteration, because the OuvrirBase below opens the shared connection again
    // for the step.
    FermerConnexion();
    remettre();
    // Opened while the clock is stopped, so that the time is that of the step on a connection
    // already there.
    auto base = OuvrirBase();
    etat.ResumeTiming();
    if (!etape(*base)) etat.SkipWithError("étape");
  }
}

// The raw side of a step: the world put back, a raw connection opened and
// its statements prepared outside the measured time (preparer), then the
// body the preparer gave back, timed in one write transaction.
using CorpsBrut = std::function<void()>;
// The preparer works in two stages: called with the clock stopped, it prepares the statements and
// returns a closure; the closure alone then runs in the timed transaction. The closures keep a
// reference to brut, so they must not outlive the iteration that made it.
void MesurerBrut(benchmark::State& etat, const std::function<void()>& remettre,
                 const std::function<CorpsBrut(SQLiteBrut&)>& preparer) {
  Monde().Donnees().Activer();
  // Once is enough here: nothing in the loop opens the shared connection again.
  FermerConnexion();
  for (auto _ : etat) {
    etat.PauseTiming();
    remettre();
    // Opened after remettre has finished with its own connection, and new at each iteration, so
    // the statements are prepared again each time too.
    SQLiteBrut brut(Monde().Donnees().Fichier(), SQLITE_OPEN_READWRITE);
    const CorpsBrut corps = preparer(brut);
    etat.ResumeTiming();
    // The write lock is taken at once, and all the updates share one commit. Without a transaction
    // SQLite would commit after every UPDATE, and the commits would outweigh the work being
    // compared.
    brut.Executer("BEGIN IMMEDIATE");
    corps();
    // Kept inside the measured time, as the commit is part of what the writes cost.
    brut.Executer("COMMIT");
    if (brut.Arreter(etat)) break;
  }
}

// The companies as the world made them, so that each run of the step and
// of its baseline completes the same 50,000 companies and sets the same
// legal forms, outside the measured time.
void RemettreSocietes() {
  SQLiteBrut brut(Monde().Donnees().Fichier(), SQLITE_OPEN_READWRITE);
  brut.Executer("UPDATE Societes SET StatutJuridique = NULL, "
                "Telephone = CASE WHEN Num % 4 = 0 THEN '' ELSE '01 23 45 67 89' END, "
                "Email = CASE WHEN Num % 4 = 1 THEN '' ELSE printf('contact@societe%d.fr', Num) END, "
                "NomContact = CASE WHEN Num % 5 = 0 THEN '' ELSE 'Dupont' END");
}

void BM_ConsoliderSocietes(benchmark::State& etat) { MesurerEtape(etat, RemettreSocietes, ModMaintenance::ConsoliderSocietes); }
// The count is fixed because the library would otherwise choose it from the measured time alone,
// while the put-back, which is not measured, runs as many times as the step.
BENCHMARK(BM_ConsoliderSocietes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BrutConsoliderSocietes(benchmark::State& etat) {
  Monde().Donnees().Activer();
  FermerConnexion();
  // Unlike MesurerBrut, this bench keeps one connection and its statements for all the iterations,
  // while RemettreSocietes writes through a second one. Nothing may therefore stay open here
  // between two iterations.
  SQLiteBrut brut(Monde().Donnees().Fichier(), SQLITE_OPEN_READWRITE);
  // Each row holds the form to store and the two patterns that lead to it. A form with a single
  // pattern repeats it, since the UPDATE has two places to fill. The rows run in order, so a later
  // form would overwrite an earlier one on a name that fits both.
  const char* formes[][3] = {{"SARL", "SARL %", "% SARL"}, {"SAS", "SAS %", "% SAS"},   {"EURL", "EURL %", "% EURL"},
                             {"INC", "INC %", "% INC"},    {"CORP", "CORP %", "% CORP"}, {"PART", "PARTICULIER %", "PARTICULIER %"},
                             {"SA", "% SA", "% SA"}};
  // A pattern that begins with % cannot be looked up in an index, so each of the seven forms reads
  // through all the companies.
  sqlite3_stmt* forme = brut.Preparer(
      "UPDATE Societes SET StatutJuridique = ?, DtMAJ = '2026-12-17 10:00:00' WHERE RaisonSociale LIKE ? OR RaisonSociale LIKE ?");
  // The companies found here are updated while this query is still being walked. The update leaves
  // Num alone, and Num is the order of the walk, so a company already passed does not come back.
  sqlite3_stmt* vides = brut.Preparer("SELECT Num, Telephone, Email, NomContact FROM Societes WHERE Telephone = '' OR Email = '' ORDER BY Num");
  sqlite3_stmt* contacts = brut.Preparer("SELECT Nom, Prenom, Telephone, Email FROM Contacts WHERE NumSoc = ? AND Telephone <> '' ORDER BY Num");
  sqlite3_stmt* completer = brut.Preparer("UPDATE Societes SET Telephone = ?, Email = ?, NomContact = ? WHERE Num = ?");
  for (auto _ : etat) {
    etat.PauseTiming();
    RemettreSocietes();
    etat.ResumeTiming();
    brut.Executer("BEGIN IMMEDIATE");
    for (const auto& f : formes) {
      brut.LierTexte(forme, 1, f[0]);
      brut.LierTexte(forme, 2, f[1]);
      brut.LierTexte(forme, 3, f[2]);
      brut.Finir(forme);
    }
    while (brut.Pas(vides) == SQLITE_ROW) {
      const qint64 num = sqlite3_column_int64(vides, 0);
      sqlite3_bind_int64(contacts, 1, num);
      // Declared inside the loop so that a company starts empty and cannot inherit the values of
      // the one before it.
      QByteArray telephone, email;
      // No stop at the first row: each contact overwrites the previous one and the last by Num
      // wins. Company 1 thus takes the telephone of contact 2, "06 12 34 56 2".
      while (brut.Pas(contacts) == SQLITE_ROW) {
        // The text is copied into the QByteArray because SQLite's pointer is no longer valid after
        // the next step of the statement.
        telephone = reinterpret_cast<const char*>(sqlite3_column_text(contacts, 2));
        email = reinterpret_cast<const char*>(sqlite3_column_text(contacts, 3));
      }
      // SQLite refuses a new binding on a statement that has been stepped and not reset, so this
      // has to come before the next company's number is bound.
      brut.Reprendre(contacts);
      brut.LierTexte(completer, 1, telephone);
      brut.LierTexte(completer, 2, email);
      brut.LierTexte(completer, 3, "Dupont");
      sqlite3_bind_int64(completer, 4, num);
      brut.Finir(completer);
    }
    // Rewound before the commit, so that this connection holds no read open when RemettreSocietes
    // writes at the next iteration.
    brut.Reprendre(vides);
    brut.Executer("COMMIT");
  }
  brut.Arreter(etat);
}
BENCHMARK(BM_BrutConsoliderSocietes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MajTitresContacts(benchmark::State& etat) { MesurerEtape(etat, RemettreTitres, ModMaintenance::MajTitresContacts); }
BENCHMARK(BM_MajTitresContacts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BrutMajTitresContacts(benchmark::State& etat) {
  MesurerBrut(etat, RemettreTitres, [](SQLiteBrut& brut) -> CorpsBrut {
    // Every contact of the world passes this filter: the odd ones by their first name, the even
    // ones by the space in "Jean Dupont". The run therefore makes 200,000 updates.
    sqlite3_stmt* selection = brut.Preparer(
        "SELECT Num, Titre, Nom, Prenom, Fonction, Remarques FROM Contacts WHERE Prenom <> '' OR Nom LIKE '% %' ORDER BY Num");
    sqlite3_stmt* ecriture = brut.Preparer("UPDATE Contacts SET Titre = ?, Nom = ?, Prenom = ?, DtMAJ = ? WHERE Num = ?");
    // The statement pointers are captured by value, since the variables that hold them are gone
    // once the preparer has returned.
    return [&brut, selection, ecriture] {
      while (brut.Pas(selection) == SQLITE_ROW) {
        const QString nom = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(selection, 2)));
        // "Jean Dupont" gives two words, so Nom becomes "Dupont" and Prenom "Jean". "Lefèvre"
        // gives one: it stays as Nom, and Prenom keeps the "Marie" read from the row. Words after
        // the second would be dropped, but the world has no such name.
        const QStringList mots = nom.split(u' ', Qt::SkipEmptyParts);
        // The same title for everyone: the baseline pays for writing a title, not for working one
        // out from the first name.
        brut.LierTexte(ecriture, 1, "M.");
        brut.LierTexte(ecriture, 2, mots.value(mots.size() > 1 ? 1 : 0).toUtf8());
        brut.LierTexte(ecriture, 3, mots.size() > 1 ? mots.at(0).toUtf8()
                                                    : QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(selection, 3))));
        brut.LierTexte(ecriture, 4, "2026-12-17 10:00:00");
        sqlite3_bind_int64(ecriture, 5, sqlite3_column_int64(selection, 0));
        brut.Finir(ecriture);
      }
    };
  });
}
BENCHMARK(BM_BrutMajTitresContacts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DoublonsEvenementsRecents(benchmark::State& etat) {
  Monde().Donnees().Activer();
  // Thirty days back from the last events of the world: 43,200 of them.
  Horloge::Fixer(QDateTime(QDate(2025, 1, 1), QTime(8, 0)).addSecs(qint64(kEvenements) * 60));
  // Opened after the clock has been fixed, and kept for all the iterations, so that opening it is
  // not measured.
  auto base = OuvrirBase();
  int marques = 0;
  for (auto _ : etat) marques = ModMaintenance::MarquerEvenementsRecentsEnDouble(*base);
  // The result of the last iteration, not a sum over all of them.
  etat.counters["marques"] = marques;
  Horloge::Liberer();
}
// No fixed count here: nothing is put back between two iterations, so the library can choose how
// many it needs.
BENCHMARK(BM_DoublonsEvenementsRecents)->Unit(benchmark::kMillisecond);

void BM_BrutParcoursOrdonneRecents(benchmark::State& etat) {
  Monde().Donnees().Activer();
  SQLiteBrut brut(Monde().Donnees().Fichier());
  // The same instant as the clock of BM_DoublonsEvenementsRecents; the two must change together
  // for both to cover the same events.
  const QDateTime fin = QDateTime(QDate(2025, 1, 1), QTime(8, 0)).addSecs(qint64(kEvenements) * 60);
  // Detail comes twice in the order: the second key, byte by byte, separates texts that the
  // column's own collation would hold equal. Num settles what is left, so the order is total.
  sqlite3_stmt* selection = brut.Preparer(
      "SELECT Num, DateEvenement, NumSoc, Detail FROM Evenements WHERE DateEvenement > ? "
      "ORDER BY DateEvenement, NumSoc, Detail, Detail COLLATE BINARY, Num");
  // The bound is 18:40 on 27 October 2026, itself left out by the strict comparison. The
  // comparison is on text, which works because the year comes first and the fields have a fixed
  // width. Bound once: a binding survives the reset at the end of each scan.
  brut.LierTexte(selection, 1, Horloge::TexteBase(fin.addDays(-30)).toUtf8());
  qint64 lignes = 0;
  for (auto _ : etat) {
    // Back to zero at each scan, so that the counter gives the rows of one scan whatever the
    // number of iterations.
    lignes = 0;
    while (brut.Pas(selection) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(selection, 3));
      ++lignes;
    }
    brut.Reprendre(selection);
  }
  etat.counters["lignes"] = double(lignes);
  brut.Arreter(etat);
}
BENCHMARK(BM_BrutParcoursOrdonneRecents)->Unit(benchmark::kMillisecond);

void BM_SauvegarderBase(benchmark::State& etat) {
  Monde().Donnees().Activer();
  auto base = OuvrirBase();
  for (auto _ : etat)
    if (!ModMaintenance::SauvegarderBase(*base)) etat.SkipWithError("sauvegarde");
}
BENCHMARK(BM_SauvegarderBase)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BrutVacuumInto(benchmark::State& etat) {
  Monde().Donnees().Activer();
  // Beside the database, so that the copy is written to the same disk as the file it is read from.
  const QString copie = QFileInfo(Monde().Donnees().Fichier()).absolutePath() + QStringLiteral("/brut.dat");
  SQLiteBrut brut(Monde().Donnees().Fichier());
  sqlite3_stmt* vacuum = brut.Preparer("VACUUM INTO ?");
  for (auto _ : etat) {
    etat.PauseTiming();
    // VACUUM INTO refuses a target that exists and is not empty, so the copy of the previous
    // iteration has to go first.
    QFile::remove(copie);
    etat.ResumeTiming();
    brut.LierTexte(vacuum, 1, QFile::encodeName(copie));
    brut.Finir(vacuum);
  }
  // Removes the copy of the last iteration, which the loop leaves behind.
  QFile::remove(copie);
  brut.Arreter(etat);
}
BENCHMARK(BM_BrutVacuumInto)->Unit(benchmark::kMillisecond)->Iterations(3);

// Names from e-mail addresses: every contact's "jean.dupont@" read again as
// Jean DUPONT, the names put back before each run.
void BM_CreerNomsContacts(benchmark::State& etat) { MesurerEtape(etat, RemettreTitres, ModMaintenance::CreerNomsContacts); }
BENCHMARK(BM_CreerNomsContacts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BrutCreerNomsContacts(benchmark::State& etat) {
  MesurerBrut(etat, RemettreTitres, [](SQLiteBrut& brut) -> CorpsBrut {
    // Every contact has an address, so all 200,000 are read and written.
    sqlite3_stmt* selection = brut.Preparer("SELECT Num, Nom, Prenom, Email FROM Contacts WHERE Email <> '' ORDER BY Num");
    sqlite3_stmt* ecriture = brut.Preparer("UPDATE Contacts SET Prenom = ?, Nom = ? WHERE Num = ?");
    return [&brut, selection, ecriture] {
      while (brut.Pas(selection) == SQLITE_ROW) {
        const QString email = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(selection, 3)));
        const QStringList morceaux = email.left(email.indexOf(u'@')).split(u'.');
        // Anything but exactly two pieces leaves the contact as it is: "contact" has one,
        // "jean.de.dupont" three.
        if (morceaux.size() != 2) continue;
        const QString prenom = morceaux.at(0).left(1).toUpper() + morceaux.at(0).mid(1).toLower();
        brut.LierTexte(ecriture, 1, prenom.toUtf8());
        brut.LierTexte(ecriture, 2, morceaux.at(1).toUpper().toUtf8());
        sqlite3_bind_int64(ecriture, 3, sqlite3_column_int64(selection, 0));
        brut.Finir(ecriture);
      }
    };
  });
}
BENCHMARK(BM_BrutCreerNomsContacts)->Unit(benchmark::kMillisecond)->Iterations(3);

// Web sites from the contacts' addresses: the 50,000 companies without one.
void RemettreSites() {
  SQLiteBrut brut(Monde().Donnees().Fichier(), SQLITE_OPEN_READWRITE);
  brut.Executer("UPDATE Societes SET SiteWeb = CASE WHEN Num % 2 = 0 THEN '' ELSE 'www.x.fr' END");
}

void BM_CreerUrlSocietes(benchmark::State& etat) { MesurerEtape(etat, RemettreSites, ModMaintenance::CreerUrlSocietes); }
BENCHMARK(BM_CreerUrlSocietes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BrutCreerUrlSocietes(benchmark::State& etat) {
  MesurerBrut(etat, RemettreSites, [](SQLiteBrut& brut) -> CorpsBrut {
    sqlite3_stmt* societes = brut.Preparer("SELECT Num FROM Societes WHERE SiteWeb = '' ORDER BY Num");
    // Taken in the order of Num, so the first contact with a usable address decides.
    sqlite3_stmt* emails = brut.Preparer("SELECT Email FROM Contacts WHERE NumSoc = ? AND Email <> '' ORDER BY Num");
    sqlite3_stmt* ecriture = brut.Preparer("UPDATE Societes SET SiteWeb = ? WHERE Num = ?");
    return [&brut, societes, emails, ecriture] {
      while (brut.Pas(societes) == SQLITE_ROW) {
        const qint64 num = sqlite3_column_int64(societes, 0);
        sqlite3_bind_int64(emails, 1, num);
        QByteArray site;
        while (site.isEmpty() && brut.Pas(emails) == SQLITE_ROW) {
          const QByteArray adresse = reinterpret_cast<const char*>(sqlite3_column_text(emails, 0));
          const QByteArray domaine = adresse.mid(adresse.indexOf('@') + 1);
          // The domain of a public mail service says nothing about the company, so the search goes
          // on to the next contact.
          if (domaine != "gmail.com" && domaine != "orange.fr" && domaine != "free.fr") site = "www." + domaine;
        }
        // The loop above usually leaves this query half read. The reset also has to come before
        // the continue, or the next company's number could not be bound.
        brut.Reprendre(emails);
        if (site.isEmpty()) continue;
        brut.LierTexte(ecriture, 1, site);
        sqlite3_bind_int64(ecriture, 2, num);
        brut.Finir(ecriture);
      }
    };
  });
}
BENCHMARK(BM_BrutCreerUrlSocietes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Undated tasks: 10,000 events of the world made tasks "2030-01-01" again
// before each run; the small tables' clean-up after them.
void RemettreTaches() {
  SQLiteBrut brut(Monde().Donnees().Fichier(), SQLITE_OPEN_READWRITE);
  brut.Executer("UPDATE Evenements SET DateEvenement = '2030-01-01 00:00:00' WHERE Num % 100 = 0");
}
void RemettreEvenements() {
  SQLiteBrut brut(Monde().Donnees().Fichier(), SQLITE_OPEN_READWRITE);
  // Works because the constructor gave the two dates the same text. The remainder must be the one
  // of RemettreTaches.
  brut.Executer("UPDATE Evenements SET DateEvenement = DateCreationEvt WHERE Num % 100 = 0");
}

void BM_NettoyerTachesEtTables(benchmark::State& etat) {
  MesurerEtape(etat, RemettreTaches, ModMaintenance::NettoyerTachesEtTables);
  // The last iteration leaves the shared connection open. It is closed before the dates are put
  // back for the benches that follow.
  FermerConnexion();
  RemettreEvenements();
}
BENCHMARK(BM_NettoyerTachesEtTables)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BrutNettoyerTachesEtTables(benchmark::State& etat) {
  // Ninety days before the current clock, not before a fixed date: how many of the 10,000 tasks
  // are old enough depends on when the bench runs. The body refers to this variable, which
  // outlives the call to MesurerBrut.
  const QByteArray limite = Horloge::TexteBase(Horloge::Maintenant().addSecs(-90LL * 24 * 3600)).toUtf8();
  MesurerBrut(etat, RemettreTaches, [&limite](SQLiteBrut& brut) -> CorpsBrut {
    sqlite3_stmt* taches = brut.Preparer("SELECT Num, DateCreationEvt FROM Evenements WHERE DateEvenement = '2030-01-01 00:00:00' "
                                         "AND DateCreationEvt < ? ORDER BY Num");
    // Run once for each task for its cost alone; the number it finds is not used.
    sqlite3_stmt* societe = brut.Preparer("SELECT coalesce(NumSoc, 0) FROM Evenements WHERE Num = ?");
    sqlite3_stmt* datation = brut.Preparer("UPDATE Evenements SET DateEvenement = ?, DtMAJ = ? WHERE Num = ?");
    sqlite3_stmt* noms[] = {brut.Preparer("SELECT Num, NomReq FROM Requetes ORDER BY NomReq, Num"),
                            brut.Preparer("SELECT Num, Description FROM Processus ORDER BY Description, Num"),
                            brut.Preparer("SELECT Num, NomModele FROM Modeles ORDER BY NomModele, Num"),
                            brut.Preparer("SELECT Num, ComputerName, UserName FROM Utilisateurs ORDER BY ComputerName, UserName, Num")};
    return [&brut, &limite, taches, societe, datation, noms] {
      brut.LierTexte(taches, 1, limite);
      while (brut.Pas(taches) == SQLITE_ROW) {
        const qint64 num = sqlite3_column_int64(taches, 0);
        sqlite3_bind_int64(societe, 1, num);
        brut.Finir(societe);
        // An old task goes back to the day it was created: event 100 returns to 09:40 on 1 January
        // 2025. The text is bound while its row is still current, before the next step of taches.
        brut.LierTexte(datation, 1, reinterpret_cast<const char*>(sqlite3_column_text(taches, 1)));
        brut.LierTexte(datation, 2, "2026-12-17 10:00:00");
        sqlite3_bind_int64(datation, 3, num);
        brut.Finir(datation);
      }
      brut.Executer("DELETE FROM Requetes WHERE ContenuReq = ''");
      // The four sorted lists are run for what they cost; nothing here looks at their rows.
      for (sqlite3_stmt* nom : noms) brut.Finir(nom);
      brut.Executer("DELETE FROM Utilisateurs WHERE Utilisateur = 'DELETED'");
    };
  });
  RemettreEvenements();
}
BENCHMARK(BM_BrutNettoyerTachesEtTables)->Unit(benchmark::kMillisecond)->Iterations(3);

// Contacts of a company made from its contact name: the contacts of the
// first 10,000 companies set aside (8,000 of them have a contact name), the
// recreated ones removed before each run, everything put back at the end.
void RemettreSansContacts() {
  SQLiteBrut brut(Monde().Donnees().Fichier(), SQLITE_OPEN_READWRITE);
  // To be called after EcarterContacts and not before: the original contacts then have negative
  // company numbers and escape this range. Without that step, the 20,000 originals themselves
  // would be deleted.
  brut.Executer("DELETE FROM Contacts WHERE NumSoc BETWEEN 1 AND 10000");
}
void EcarterContacts() {
  SQLiteBrut brut(Monde().Donnees().Fichier(), SQLITE_OPEN_READWRITE);
  // Changing the sign hides the contacts from their company without losing them: contacts 13 and
  // 14 pass from company 7 to -7. The rows keep their Num, on which RemettreTitres depends.
  brut.Executer("UPDATE Contacts SET NumSoc = -NumSoc WHERE NumSoc BETWEEN 1 AND 10000");
}
void RendreContacts() {
  // The recreated contacts go first. Once the signs are turned back, the originals are in the same
  // range and the deletion would take them too.
  RemettreSansContacts();
  SQLiteBrut brut(Monde().Donnees().Fichier(), SQLITE_OPEN_READWRITE);
  brut.Executer("UPDATE Contacts SET NumSoc = -NumSoc WHERE NumSoc < 0");
}

void BM_RecreerContactsSocietes(benchmark::State& etat) {
  Monde().Donnees().Activer();
  FermerConnexion();
  // Done once, before the measuring loop: each iteration then just removes the contacts that the
  // previous one created.
  EcarterContacts();
  MesurerEtape(etat, RemettreSansContacts, ModMaintenance::RecreerContactsSocietes);
  FermerConnexion();
  RendreContacts();
}
BENCHMARK(BM_RecreerContactsSocietes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BrutRecreerContactsSocietes(benchmark::State& etat) {
  Monde().Donnees().Activer();
  FermerConnexion();
  EcarterContacts();
  MesurerBrut(etat, RemettreSansContacts, [](SQLiteBrut& brut) -> CorpsBrut {
    // The insertions go into the table that NOT EXISTS looks at, but each one concerns the company
    // being read, which the walk by Num does not visit again.
    sqlite3_stmt* societes = brut.Preparer(
        "SELECT s.Num, s.NomContact, s.Telephone, s.Email FROM Societes s WHERE s.NomContact <> '' AND "
        "NOT EXISTS (SELECT 1 FROM Contacts c WHERE c.NumSoc = s.Num) ORDER BY s.Num");
    sqlite3_stmt* insertion = brut.Preparer("INSERT INTO Contacts (NumSoc, Nom, Prenom, Fonction, Telephone, Mobile, Email, "
                                            "Remarques, DtMAJ) VALUES (?, ?, '', '', ?, '', ?, '', '2026-12-17 10:00:00')");
    return [&brut, societes, insertion] {
      while (brut.Pas(societes) == SQLITE_ROW) {
        // The four columns match the four places of the INSERT in order: Num to NumSoc, NomContact
        // to Nom, then telephone and e-mail. Binding the value itself keeps its type and avoids a
        // conversion to text.
        for (int i = 0; i < 4; ++i) sqlite3_bind_value(insertion, i + 1, sqlite3_column_value(societes, i));
        brut.Finir(insertion);
      }
    };
  });
  RendreContacts();
}
BENCHMARK(BM_BrutRecreerContactsSocietes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
