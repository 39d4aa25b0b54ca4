// The capture browser's work on its pages and its list: the page handler on a
// 1 MB page text beside the content analysis alone on the same text; 100 new
// identities appended to a list of 5,000 beside the same 100 to an empty list;
// 200 selected identities integrated beside the same look-ups and inserts in a
// plain loop of SQLite statements.

#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "events/AnalyseContenu.h"
#include "import/CaptureIdentites.h"

#include <QListWidget>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

const QString kAdresse = QStringLiteral("https://www.annuaire-pro.fr/recherche?q=plombier");

// About 1 MB of a directory page's innerText, LF line ends as the engine gives them.
const QString& PageUnMo() {
  // Built on the first call and kept for the life of the process, so later calls hand out a
  // reference to the same text.
  static const QString page = [] {
    QString texte = QStringLiteral("Résultats de la recherche\n");
    // The size is counted in UTF-16 units, and the loop stops after the block that crosses
    // 1,048,576. The first arg() fills every %1 with i; the second writes i % 90 + 10, which stays
    // between 10 and 99, so the phone number keeps its length (i = 1 gives 11, i = 90 gives 10).
    for (int i = 1; texte.size() < 1024 * 1024; ++i)
      texte += QStringLiteral("Établissements Dupont-Lefèvre & Fils %1\n%1 rue de l'Église\n75008 Paris\n"
                              "Tél. : 01 23 45 67 %2\ncontact%1@dupont-lefevre.fr\nJean-Pierre Martin\n"
                              "Directeur commercial\n")
                   .arg(i)
                   .arg(i % 90 + 10, 2, 10, QChar(u'0'));
    return texte;
  }();
  return page;
}

// Both steps of the page handler are timed: TextePage puts the address and the page together, then
// Identites works on the result.
void BM_Capture_PageUnMo(benchmark::State& etat) {
  for (auto _ : etat)
    benchmark::DoNotOptimize(CaptureIdentites::Identites(CaptureIdentites::TextePage(kAdresse, PageUnMo())));
}
BENCHMARK(BM_Capture_PageUnMo)->Unit(benchmark::kMillisecond);

// The text is put together before the loop, so that only AnalyserContenu is inside the measure.
void BM_Capture_PageUnMo_AnalyseSeule(benchmark::State& etat) {
  QString texte = kAdresse + QStringLiteral("\r\n") + PageUnMo();
  texte.replace(u'\n', QStringLiteral("\r\n"));
  for (auto _ : etat) benchmark::DoNotOptimize(AnalyseDesContenus::AnalyserContenu(texte));
}
BENCHMARK(BM_Capture_PageUnMo_AnalyseSeule)->Unit(benchmark::kMillisecond);

// One line of 14 fields separated by semicolons for each number from debut to debut + nombre - 1.
// Counted from 0, the name is field 0, the surname 1, the first name 2, the street 4, the postcode
// 5, the town 6, the phone 7, the e-mail 10 and the site 11. The raw loop further down reads the
// fields by these positions, so a change of order here must be made there too.
QStringList Identites(int debut, int nombre) {
  QStringList lignes;
  for (int i = debut; i < debut + nombre; ++i)
    lignes << QStringLiteral("SOCIETE %1;MARTIN;Jean;;%1 RUE DE LA PAIX;75008;PARIS;01 23 45 67 89;;;j%1@societe%1.fr;"
                             "www.societe%1.fr;;")
                  .arg(i);
  return lignes;
}

// 100 identities appended to List3 already holding deja lines.
void AjouterCent(benchmark::State& etat, int deja) {
  // Qt wants its application object to exist before the first widget is made.
  AssurerApplication();
  const QStringList anciennes = Identites(0, deja);
  // The numbers start where the old ones end (5000 to 5099 after 0 to 4999), so no new line
  // repeats an old one.
  const QStringList nouvelles = Identites(deja, 100);
  // Both objects are declared outside the loop so that those of the round before are destroyed by
  // the assignments made while the timer is paused.
  std::unique_ptr<QListWidget> liste;
  std::unique_ptr<CaptureIdentites::ListeIdentites> connues;
  for (auto _ : etat) {
    // The list of the round before is emptied and filled again outside the
    // measure: only the appending is timed.
    etat.PauseTiming();
    liste = std::make_unique<QListWidget>();
    connues = std::make_unique<CaptureIdentites::ListeIdentites>();
    liste->addItems(connues->Nouvelles(anciennes));
    etat.ResumeTiming();
    // The same connues object has already been given the old lines, so this call deals with the
    // 100 new ones in the presence of the deja earlier ones.
    liste->addItems(connues->Nouvelles(nouvelles));
    benchmark::DoNotOptimize(liste->count());
  }
}
void BM_List3_CentSurCinqMille(benchmark::State& etat) { AjouterCent(etat, 5000); }
void BM_List3_CentSurVide(benchmark::State& etat) { AjouterCent(etat, 0); }
BENCHMARK(BM_List3_CentSurCinqMille)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_List3_CentSurVide)->Unit(benchmark::kMicrosecond);

// A base of 10,000 companies, and 200 identities of which 50 name one of them.
BaseTemporaire& BaseSocietes() {
  // One base serves both integration benchmarks and is filled only once. What a round adds to it
  // therefore has to be undone by Vider before the next.
  static BaseTemporaire base([](Base& b) {
    for (int i = 0; i < 10000; ++i)
      static_cast<void>(b.Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Adresse1, Telephone, CP, Ville, Categorie) "
                                                  "VALUES (?, '', '', '', '', 'CLIENT')"),
                                   {QStringLiteral("CONNUE %1").arg(i)}));
  });
  return base;
}

QStringList DeuxCents() {
  QStringList lignes = Identites(20000, 150);
  // The names run from CONNUE 0 to CONNUE 343 in steps of 7, all within the 10,000 companies of
  // the base. The 150 others are named SOCIETE and match none of them.
  for (int i = 0; i < 50; ++i)
    lignes << QStringLiteral("CONNUE %1;DURAND;Marie;;3 RUE X;69002;LYON;04;;;m%1@connue.fr;;;").arg(i * 7);
  return lignes;
}

void Vider(Base& base) {
  static_cast<void>(base.Executer(QStringLiteral("DELETE FROM Evenements")));
  static_cast<void>(base.Executer(QStringLiteral("DELETE FROM Contacts")));
  // The companies the base was filled with carry the category CLIENT, and this is what tells them
  // from those added by a round. The raw loop inserts its own under another category so that they
  // go here.
  static_cast<void>(base.Executer(QStringLiteral("DELETE FROM Societes WHERE Categorie <> 'CLIENT'")));
  // The companies that stay get their empty fields back, so that each round finds the same blanks
  // to fill.
  static_cast<void>(base.Executer(QStringLiteral("UPDATE Societes SET Adresse1 = '', Telephone = '', CP = ''")));
}

void BM_Capture_IntegrerDeuxCents(benchmark::State& etat) {
  BaseSocietes().Activer();
  const QStringList lignes = DeuxCents();
  for (auto _ : etat) {
    etat.PauseTiming();
    // Each round starts on a newly opened connection, and neither the opening nor the emptying is
    // timed.
    FermerConnexion();
    auto base = OuvrirBase();
    Vider(*base);
    etat.ResumeTiming();
    for (const QString& ligne : lignes) benchmark::DoNotOptimize(CaptureIdentites::IntegrerIdentite(*base, ligne));
  }
}
BENCHMARK(BM_Capture_IntegrerDeuxCents)->Unit(benchmark::kMillisecond);

// The same statements on a raw connection: per identity a transaction, the
// look-up by name, then either the company, its contact and its event, or
// the contact look-up, the contact and the company's update.
void BM_Capture_IntegrerDeuxCents_BoucleBrute(benchmark::State& etat) {
  BaseSocietes().Activer();
  const QStringList lignes = DeuxCents();
  for (auto _ : etat) {
    etat.PauseTiming();
    FermerConnexion();
    {
      // The inner block lets go of the handle before FermerConnexion is called, and the raw
      // connection is opened only after that.
      auto base = OuvrirBase();
      Vider(*base);
    }
    FermerConnexion();
    sqlite3* db = nullptr;
    sqlite3_open(BaseSocietes().Fichier().toUtf8().constData(), &db);
    // The six statements are prepared while the timer is paused, so the loop measures their
    // execution and not their compilation.
    sqlite3_stmt *cherche, *societe, *contact, *evenement, *contactConnu, *maj;
    // NOCASE ignores case for ASCII letters only. Should several companies share the name, the
    // lowest Num is taken.
    sqlite3_prepare_v2(db, "SELECT Num FROM Societes WHERE RaisonSociale = ? COLLATE NOCASE ORDER BY Num LIMIT 1", -1, &cherche, nullptr);
    // The name is bound once as ?1 and goes into both Remarques and RaisonSociale.
    sqlite3_prepare_v2(db, "INSERT INTO Societes (Free1, Free2, Free3, Free4, Remarques, RaisonSociale, Adresse1, Adresse2, "
                       "Telephone, CP, Ville, Pays, Email, Fax, SiteWeb, Effectif, CA, Categorie, NomContact, DateCreation, "
                       "Proprietaire, DtMAJ) VALUES ('', '', '', '', ?1, ?1, ?2, '', ?3, ?4, ?5, 'FRANCE', ?6, '', ?7, 0, 0, "
                       "'CAPTURE SUR INTERNET', ?8, '2026-01-01', '', '2026-01-01 10:00:00')", -1, &societe, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Contacts (NumSoc, Prenom, Nom, Telephone, Mobile, Email, Fonction, Remarques, DtMAJ) "
                       "VALUES (?, ?, ?, ?, '', ?, '', '', '2026-01-01 10:00:00')", -1, &contact, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Evenements (NumSoc, Detail, DateEvenement, DateCreationEvt, Utilisateur, DtMAJ) "
                       "VALUES (?, 'Création société par saisie simplifiée :', '2026-01-01 10:00:00', "
                       "'2026-01-01 10:00:00', 'System', '2026-01-01 10:00:00')", -1, &evenement, nullptr);
    sqlite3_prepare_v2(db, "SELECT Num FROM Contacts WHERE Email = ? LIMIT 1", -1, &contactConnu, nullptr);
    // The address is written only where it is still empty, whereas DtMAJ changes in either case.
    sqlite3_prepare_v2(db, "UPDATE Societes SET Adresse1 = CASE WHEN Adresse1 = '' THEN ?1 ELSE Adresse1 END, "
                       "DtMAJ = '2026-01-01 10:00:00' WHERE Num = ?2", -1, &maj, nullptr);
    const auto texte = [](sqlite3_stmt* s, int i, const QString& v) {
      const QByteArray o = v.toUtf8();
      // The UTF-8 bytes die with this call, so SQLITE_TRANSIENT makes SQLite take its own copy.
      sqlite3_bind_text(s, i, o.constData(), int(o.size()), SQLITE_TRANSIENT);
    };
    const auto executer = [](sqlite3_stmt* s) {
      sqlite3_step(s);
      // Without the reset the statement could not be bound again for the next identity.
      sqlite3_reset(s);
    };
    const auto ajouterContact = [&](sqlite3_int64 numSoc, const QStringList& c) {
      sqlite3_bind_int64(contact, 1, numSoc);
      // The order is crossed on purpose of the columns: Prenom takes field 2 and Nom takes field
      // 1.
      texte(contact, 2, c.at(2));
      texte(contact, 3, c.at(1));
      texte(contact, 4, c.at(7));
      texte(contact, 5, c.at(10));
      executer(contact);
    };
    etat.ResumeTiming();
    for (const QString& ligne : lignes) {
      // split keeps empty parts, so the positions hold even where a field such as number 3 is
      // blank.
      const QStringList c = ligne.split(u';');
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      texte(cherche, 1, c.at(0));
      const bool trouvee = sqlite3_step(cherche) == SQLITE_ROW;
      // The column has to be read before the reset, which ends the row.
      const sqlite3_int64 num = trouvee ? sqlite3_column_int64(cherche, 0) : 0;
      sqlite3_reset(cherche);
      if (!trouvee) {
        texte(societe, 1, c.at(0));
        texte(societe, 2, c.at(4));
        texte(societe, 3, c.at(7));
        texte(societe, 4, c.at(5));
        texte(societe, 5, c.at(6));
        texte(societe, 6, c.at(10));
        texte(societe, 7, c.at(11));
        texte(societe, 8, c.at(1) + u' ' + c.at(2));
        executer(societe);
        // Read at once, because the insert of the contact would replace it with its own row
        // number.
        const sqlite3_int64 nouvelle = sqlite3_last_insert_rowid(db);
        ajouterContact(nouvelle, c);
        sqlite3_bind_int64(evenement, 1, nouvelle);
        executer(evenement);
      } else {
        texte(contactConnu, 1, c.at(10));
        // Vider has emptied Contacts and the 50 addresses differ, so in this data the look-up
        // finds nothing and the contact is inserted.
        const bool connu = sqlite3_step(contactConnu) == SQLITE_ROW;
        sqlite3_reset(contactConnu);
        if (!connu) ajouterContact(num, c);
        texte(maj, 1, c.at(4));
        sqlite3_bind_int64(maj, 2, num);
        executer(maj);
      }
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    etat.PauseTiming();
    // The statements are finalized first, since sqlite3_close refuses to close a connection that
    // still has some.
    for (sqlite3_stmt* s : {cherche, societe, contact, evenement, contactConnu, maj}) sqlite3_finalize(s);
    sqlite3_close(db);
    // The timer must be running again here, because the next round begins by pausing it.
    etat.ResumeTiming();
  }
}
BENCHMARK(BM_Capture_IntegrerDeuxCents_BoucleBrute)->Unit(benchmark::kMillisecond);

}  // namespace
