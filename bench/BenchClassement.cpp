// Filing of received mail: MAJbaseCourrier over 1,000 unfiled messages
// against 100,000 companies and 300,000 contacts (800 senders known by
// their address, 100 new senders of a known domain, 100 unknown senders at
// a mail provider), against the raw baseline "the exact-address indexed
// SELECT + one INSERT per row, one commit each". The retention purge of
// 200,000 messages against its three raw DELETE statements.

#include "Banc.h"
#include "BaseTemporaire.h"
#include "automation/ModMaintenance.h"
#include "core/DeclenchementProcessus.h"
#include "core/Horloge.h"
#include "mail/ClasseurCourrier.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

constexpr int kSocietes = 100000;
constexpr int kContactsParSociete = 3;
constexpr int kMessages = 1000;
// The address book takes the contact numbers 1 to 300,000, so a contact from 300,001 on was added
// by the filing. Rembobiner and the counter contacts_ajoutes both rely on this.
constexpr qint64 kPremierContactAjoute = qint64(kSocietes) * kContactsParSociete + 1;

QString Expediteur(int i) {
  const int societe = 1 + (i * 97) % kSocietes;
  if (i % 10 == 8) return QStringLiteral("nouveau%1@soc%2.fr").arg(i).arg(societe);
  if (i % 10 == 9) return QStringLiteral("particulier%1@gmail.com").arg(i);
  return QStringLiteral("c%1@soc%2.fr").arg(i % kContactsParSociete).arg(societe);
}

void RemplirCarnet(Base& base) {
  for (int s = 1; s <= kSocietes; ++s) {
    (void)base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (?, ?)"),
                        {s, QStringLiteral("SOC%1").arg(s)});
    // These addresses must keep the form that Expediteur builds, or the known senders would no
    // longer be found.
    for (int c = 0; c < kContactsParSociete; ++c)
      (void)base.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email) VALUES (?, ?, ?)"),
                          {s, QStringLiteral("Nom%1").arg(c), QStringLiteral("c%1@soc%2.fr").arg(c).arg(s)});
  }
  for (int i = 0; i < kMessages; ++i)
    (void)base.Executer(QStringLiteral("INSERT INTO Messages (nomExpediteur, EmailExpediteur, Type, Sujet, Contenu, "
                                       "DateHeure, MajBase) VALUES (?, ?, '', 'Devis', ?, '2026-03-10 09:30:00', 0)"),
                        {QStringLiteral("Jean Client"), Expediteur(i),
                         QStringLiteral("Bonjour,\r\nmerci pour le devis.\r\n\r\nJean Client\r\nTél. 01 40 50 60 70")});
}

BaseTemporaire& Carnet() {
  // Filled on the first call and shared by the filing and its raw baseline, which is why each
  // round of either begins with Rembobiner.
  static BaseTemporaire& carnet = Banc::Garder<BaseTemporaire>(RemplirCarnet);
  return carnet;
}

// Back to 1,000 unfiled messages and the address book as filled.
void Rembobiner(const BaseTemporaire& carnet) {
  auto base = Base::Ouvrir(carnet.Fichier(), ModeOuverture::LectureEcriture);
  (void)base->Executer(QStringLiteral("DELETE FROM Evenements"));
  (void)base->Executer(QStringLiteral("DELETE FROM Contacts WHERE Num >= ?"), {kPremierContactAjoute});
  (void)base->Executer(QStringLiteral("UPDATE Messages SET MajBase = 0, NumSoc = NULL, ResultatMAJ = NULL"));
}

void BM_MAJbaseCourrier_1000(benchmark::State& etat) {
  BaseTemporaire& carnet = Carnet();
  // The clock is held at noon on the day after the messages' date, the same moment the raw insert
  // writes as DtMAJ. It stays fixed until Liberer is called at the end.
  Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(12, 0)));
  for (auto _ : etat) {
    etat.PauseTiming();
    Rembobiner(carnet);
    carnet.Activer();
    etat.ResumeTiming();
    ClasseurCourrier().MAJbaseCourrier();
  }
  // What the last round filed, to read beside the time.
  auto base = Base::Ouvrir(carnet.Fichier(), ModeOuverture::LectureSeule);
  // Since every round starts from the rewound base, these counts are those of one round and not a
  // sum over all of them.
  etat.counters["entrees"] = base->Valeur(QStringLiteral("SELECT count(*) FROM Evenements")).valeur.toDouble();
  etat.counters["contacts_ajoutes"] =
      base->Valeur(QStringLiteral("SELECT count(*) FROM Contacts WHERE Num >= ?"), {kPremierContactAjoute}).valeur.toDouble();
  Horloge::Liberer();
  etat.SetItemsProcessed(etat.iterations() * kMessages);
}

void BM_Brut_SelectEtInsert_1000(benchmark::State& etat) {
  BaseTemporaire& carnet = Carnet();
  sqlite3* db = nullptr;
  sqlite3_open(carnet.Fichier().toUtf8().constData(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  // Rembobiner writes to the same file through another connection, so a lock met here is waited
  // for, up to 10 seconds, rather than failing at once.
  sqlite3_busy_timeout(db, 10000);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT c.NumSoc, c.Num FROM Contacts c WHERE c.Email = ? LIMIT 1", -1, &select, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, DtMAJ) "
                     "VALUES (?, '2026-03-10 09:30:00', '2026-03-10 09:30:00', 'Systeme', 'Réception', "
                     "'2026-03-11 12:00:00')",
                     -1, &insert, nullptr);
  // The addresses are converted before the measure, and the vector keeps their bytes alive while
  // SQLite reads them through SQLITE_STATIC.
  std::vector<QByteArray> expediteurs;
  for (int i = 0; i < kMessages; ++i) expediteurs.push_back(Expediteur(i).toUtf8());
  for (auto _ : etat) {
    etat.PauseTiming();
    Rembobiner(carnet);
    etat.ResumeTiming();
    for (const QByteArray& adresse : expediteurs) {
      sqlite3_bind_text(select, 1, adresse.constData(), int(adresse.size()), SQLITE_STATIC);
      // A sender missing from Contacts gives -1 and its event is still inserted, so every message
      // costs one look-up and one insert. This is the case for the 200 messages whose i ends in 8
      // or 9.
      const qint64 societe = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int64(select, 0) : -1;
      sqlite3_reset(select);
      sqlite3_bind_int64(insert, 1, societe);
      // No BEGIN was issued, so each insert is a transaction of its own.
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
  }
  sqlite3_finalize(select);
  sqlite3_finalize(insert);
  sqlite3_close(db);
  etat.SetItemsProcessed(etat.iterations() * kMessages);
}

// 200,000 messages over 40 days, a third of them SPAM or NEWS: about half go.
constexpr int kMessagesPurge = 200000;
const QDateTime kMaintenantPurge(QDate(2026, 12, 17), QTime(10, 0));

void RemplirMessages(const QString& fichier) {
  auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
  (void)base->Executer(QStringLiteral("DELETE FROM Messages"));
  // A single transaction for all the rows spares a commit for each of the 200,000 inserts.
  Transaction t(*base);
  for (int i = 0; i < kMessagesPurge; ++i) {
    // The types take turns, and the age is i % 40 days plus i % 86400 seconds. Thus i = 45 is a
    // SPAM aged 5 days and 45 seconds, just past the five-day limit of the raw DELETE. No date
    // lies in the future.
    const char* type = i % 3 == 0 ? "SPAM" : i % 3 == 1 ? "NEWS" : "";
    (void)base->Executer(QStringLiteral("INSERT INTO Messages (Type, DateHeure, EmailExpediteur, EmailDestinataire) "
                                        "VALUES (?, ?, 'a@b.fr', 'moi@brennix.test')"),
                         {QLatin1String(type), Horloge::TexteBase(kMaintenantPurge.addSecs(-qint64(i % 40) * 86400 - i % 86400))});
  }
  (void)t.Valider();
}

BaseTemporaire& BasePurge() {
  // Nothing is filled in here, because RemplirMessages writes the messages anew before each round.
  static BaseTemporaire& purge = Banc::Garder<BaseTemporaire>([](Base&) {});
  return purge;
}

void BM_PurgerMessages_200000(benchmark::State& etat) {
  BaseTemporaire& purge = BasePurge();
  // The ages were counted back from this same moment, so the purge finds the same messages to
  // delete whatever the real date.
  Horloge::Fixer(kMaintenantPurge);
  for (auto _ : etat) {
    etat.PauseTiming();
    RemplirMessages(purge.Fichier());
    purge.Activer();
    etat.ResumeTiming();
    PurgerMessages();
  }
  Horloge::Liberer();
}

void BM_Brut_TroisDelete_200000(benchmark::State& etat) {
  BaseTemporaire& purge = BasePurge();
  // The limits are written by the same function as the stored dates, because SQL compares them as
  // text.
  const QByteArray cinq = Horloge::TexteBase(kMaintenantPurge.addDays(-5)).toUtf8();
  const QByteArray quinze = Horloge::TexteBase(kMaintenantPurge.addDays(-15)).toUtf8();
  const QByteArray trente = Horloge::TexteBase(kMaintenantPurge.addDays(-30)).toUtf8();
  const QByteArray demain = Horloge::TexteBase(kMaintenantPurge.addDays(1)).toUtf8();
  for (auto _ : etat) {
    etat.PauseTiming();
    RemplirMessages(purge.Fichier());
    FermerConnexion();
    etat.ResumeTiming();
    // Opening and closing the connection are part of the measure.
    sqlite3* db = nullptr;
    sqlite3_open(purge.Fichier().toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // An empty date sorts before any limit and would be deleted as too old, hence the first
    // condition.
    const QByteArray a = "DELETE FROM Messages WHERE DateHeure <> '' AND ((Type = 'SPAM' AND DateHeure < '" + cinq +
                         "') OR (Type = 'NEWS' AND DateHeure < '" + quinze + "') OR DateHeure < '" + trente + "')";
    const QByteArray c = "DELETE FROM Messages WHERE DateHeure > '" + demain + "'";
    sqlite3_exec(db, a.constData(), nullptr, nullptr, nullptr);
    // This statement and the next match no row of this data, where both addresses are filled and
    // no date is later than tomorrow; what they cost is the search.
    sqlite3_exec(db, "DELETE FROM Messages WHERE EmailExpediteur = '' AND EmailDestinataire = ''", nullptr, nullptr, nullptr);
    sqlite3_exec(db, c.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
}

}  // namespace

// The number of rounds is fixed because the library would otherwise choose it from the timed part
// alone, and repeat the long untimed preparation accordingly.
BENCHMARK(BM_MAJbaseCourrier_1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Brut_SelectEtInsert_1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PurgerMessages_200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Brut_TroisDelete_200000)->Unit(benchmark::kMillisecond)->Iterations(3);
