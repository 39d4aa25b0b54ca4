// The Outlook contact import: 5,000 items (two per company, so 2,500 new
// companies) into an empty journal, beside the raw baseline of the same two
// look-ups and at most two inserts per item through sqlite3, prepared once,
// one transaction per item; and the clean-up of weak duplicates over 50,000
// contacts beside the raw GROUP BY Email over the Contacts(Email) index.

#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "ContactsAExporter.h"
#include "core/ServicesDossiers.h"
#include "events/EcrivainJournal.h"
#include "events/ModEvenements.h"
#include "platform/outlook/PasserelleOutlook.h"
#include "platform/outlook/OutlookMemoire.h"
#include "sync/ExportContactsOutlook.h"
#include "sync/ImportContactsOutlook.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Holds three pairs of benchmarks: the import and the clean-up each have a direct sqlite3
// counterpart on the same database file, and the export has a handwritten loop over the same kind
// of in-memory Outlook. Each pair shares a world built at first use, and the program's side must
// activate that world's database before calling OuvrirBase. The imported rows and the in-memory
// Outlook are renewed with the clock stopped, while the clean-up is repeated without a reset.
constexpr int kElements = 5000;
constexpr int kContactsNettoyage = 50000;

// Dividing by two pairs the items up: 0 and 1 belong to company 0, 4998 and 4999 to company 2499.
// The person's names carry the full index, so no two items are the same contact.
QList<Outlook::Contact> Elements() {
  QList<Outlook::Contact> elements;
  for (int i = 0; i < kElements; ++i) {
    Outlook::Contact c;
    c.classeMessages = QStringLiteral("IPM.Contact");
    c.creation = QDateTime(QDate(2019, 4, 2), QTime(15, 20));
    // A single arg call fills every %1 in its string, so item 7 is named "Prénom7 Nom7". The
    // telephone ends in the index modulo 100, padded to two digits: item 7 gets "01 43 55 07", and
    // so does item 107.
    c.proprietes = {{QStringLiteral("CompanyName"), QStringLiteral("Société « n°%1 » d'Éloïse").arg(i / 2)},
                    {QStringLiteral("FullName"), QStringLiteral("Prénom%1 Nom%1").arg(i)},
                    {QStringLiteral("LastName"), QStringLiteral("Nom%1").arg(i)},
                    {QStringLiteral("FirstName"), QStringLiteral("Prénom%1").arg(i)},
                    {QStringLiteral("Email1Address"), QStringLiteral("contact%1@societe%2.fr").arg(i).arg(i / 2)},
                    {QStringLiteral("BusinessAddressStreet"), QStringLiteral("%1 rue de l'Église").arg(i)},
                    {QStringLiteral("BusinessAddressCity"), QStringLiteral("Paris")},
                    {QStringLiteral("BusinessTelephoneNumber"), QStringLiteral("01 43 55 %1").arg(i % 100, 2, 10, QChar(u'0'))},
                    {QStringLiteral("Body"), QStringLiteral("Client depuis 2005")}};
    elements << c;
  }
  return elements;
}

struct MondeImport {
  BaseTemporaire base{[](Base&) {}};
  QList<Outlook::Contact> elements = Elements();
  MondeImport() {
    AssurerApplication();
    // The readers of event types and texts and the event journal are installed here, once for the
    // process and ahead of the first import.
    DefinirLecteurTypeEvenement([](const QString& detail) { return TypeEvenement(detail); });
    DefinirLecteursTexteEvenement({NettoyerDetail, InterpreterDuree, TrouverSocieteDansTexte});
    EnregistrerJournalEvenements();
  }
  // Goes through OuvrirBase, so the world's database must be active when this is called, or
  // another one would be emptied.
  void Vider() {
    const std::shared_ptr<Base> b = OuvrirBase();
    (void)b->Executer(QStringLiteral("DELETE FROM Societes"));
    (void)b->Executer(QStringLiteral("DELETE FROM Contacts"));
    (void)b->Executer(QStringLiteral("DELETE FROM Evenements"));
  }
};

MondeImport& Import() {
  static MondeImport monde;
  return monde;
}

void BM_ImportContactsOutlook(benchmark::State& state) {
  MondeImport& monde = Import();
  monde.base.Activer();
  for (auto _ : state) {
    state.PauseTiming();
    // Without this, the second pass would find the companies and contacts of the first and have
    // nothing to insert.
    monde.Vider();
    const std::shared_ptr<Base> base = OuvrirBase();
    state.ResumeTiming();
    ImportContactsOutlook::Importer(*base, monde.elements, nullptr);
  }
  // Read after the loop, so it checks what the last pass left: 5,000 items at two per company must
  // give 2,500 companies.
  const qint64 societes = OuvrirBase()->Valeur(QStringLiteral("SELECT count(*) FROM Societes")).valeur.toLongLong();
  if (societes != kElements / 2) state.SkipWithError("import incomplet");
}

void BM_Brut_ImportContactsOutlook(benchmark::State& state) {
  MondeImport& monde = Import();
  monde.base.Activer();
  // The program's connection is closed before the raw handle opens the same file, so the two do
  // not hold it together.
  FermerConnexion();
  sqlite3* c = nullptr;
  sqlite3_open(monde.base.Fichier().toUtf8().constData(), &c);
  // Two look-ups and two insertions, prepared once outside the timing. Each must be reset after
  // its step, because SQLite refuses new bindings on a statement that is still on a row.
  sqlite3_stmt *societe = nullptr, *contact = nullptr, *nouvelleSociete = nullptr, *nouveauContact = nullptr;
  sqlite3_prepare_v2(c, "SELECT Num FROM Societes WHERE RaisonSociale = ? LIMIT 1", -1, &societe, nullptr);
  sqlite3_prepare_v2(c, "SELECT 1 FROM Contacts WHERE Nom = ? AND Prenom = ? LIMIT 1", -1, &contact, nullptr);
  sqlite3_prepare_v2(c, "INSERT INTO Societes (RaisonSociale, Adresse1, Ville, Telephone, Email, NomContact, Remarques) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &nouvelleSociete, nullptr);
  sqlite3_prepare_v2(c, "INSERT INTO Contacts (NumSoc, Prenom, Nom, Telephone, Email) VALUES (?, ?, ?, ?, ?)", -1,
                     &nouveauContact, nullptr);
  // The UTF-8 bytes die when the lambda returns, so SQLITE_TRANSIENT is needed to make SQLite take
  // its own copy. Parameter numbers start at 1.
  const auto lier = [](sqlite3_stmt* r, int i, const QString& t) {
    const QByteArray o = t.toUtf8();
    sqlite3_bind_text(r, i, o.constData(), int(o.size()), SQLITE_TRANSIENT);
  };
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3_exec(c, "DELETE FROM Societes; DELETE FROM Contacts; DELETE FROM Evenements;", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    for (const Outlook::Contact& e : monde.elements) {
      // One transaction per item means 5,000 commits in each pass.
      sqlite3_exec(c, "BEGIN", nullptr, nullptr, nullptr);
      // The key comes from the import's own function, so both sides group the items into companies
      // in the same way, and its cost is timed here too.
      const QString cle = ImportContactsOutlook::CleSociete(e);
      lier(societe, 1, cle);
      sqlite3_int64 num = 0;
      // The first item of a company takes the insertion branch and the second finds the row: item
      // 0 inserts company 0, item 1 reads its number back.
      if (sqlite3_step(societe) == SQLITE_ROW) {
        num = sqlite3_column_int64(societe, 0);
      } else {
        lier(nouvelleSociete, 1, cle);
        lier(nouvelleSociete, 2, e.Propriete(QStringLiteral("BusinessAddressStreet")));
        lier(nouvelleSociete, 3, e.Propriete(QStringLiteral("BusinessAddressCity")));
        lier(nouvelleSociete, 4, e.Propriete(QStringLiteral("BusinessTelephoneNumber")));
        lier(nouvelleSociete, 5, e.Propriete(QStringLiteral("Email1Address")));
        lier(nouvelleSociete, 6, e.Propriete(QStringLiteral("FullName")));
        lier(nouvelleSociete, 7, e.Propriete(QStringLiteral("Body")));
        sqlite3_step(nouvelleSociete);
        sqlite3_reset(nouvelleSociete);
        // Must be read before the contact is inserted, since that insertion would change the last
        // row id.
        num = sqlite3_last_insert_rowid(c);
      }
      sqlite3_reset(societe);
      lier(contact, 1, e.Propriete(QStringLiteral("LastName")));
      lier(contact, 2, e.Propriete(QStringLiteral("FirstName")));
      // The search is by last and first name alone, without the company. All the names differ and
      // the table starts empty, so each item ends in an insertion.
      if (sqlite3_step(contact) != SQLITE_ROW) {
        sqlite3_bind_int64(nouveauContact, 1, num);
        lier(nouveauContact, 2, e.Propriete(QStringLiteral("FirstName")));
        lier(nouveauContact, 3, e.Propriete(QStringLiteral("LastName")));
        lier(nouveauContact, 4, e.Propriete(QStringLiteral("BusinessTelephoneNumber")));
        lier(nouveauContact, 5, e.Propriete(QStringLiteral("Email1Address")));
        sqlite3_step(nouveauContact);
        sqlite3_reset(nouveauContact);
      }
      // Both look-ups are reset before the COMMIT, because a statement left on a row would keep
      // its read open beyond it.
      sqlite3_reset(contact);
      sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
    }
  }
  // Statements are finalized first, since sqlite3_close refuses to close a connection that still
  // has some.
  for (sqlite3_stmt* r : {societe, contact, nouvelleSociete, nouveauContact}) sqlite3_finalize(r);
  sqlite3_close(c);
}

struct MondeNettoyage {
  BaseTemporaire base{[](Base& b) {
    (void)b.Executer(QStringLiteral(
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                         "INSERT INTO Contacts (NumSoc, Nom, Prenom, Email, Fonction, Telephone) SELECT i % 900, 'Nom' || i, "
                         "'Prénom' || i, 'adresse' || (i % 45000) || '@x.fr', '', '' FROM n"),
                     {kContactsNettoyage});
  }};
  MondeNettoyage() { AssurerApplication(); }
};

MondeNettoyage& Nettoyage() {
  static MondeNettoyage monde;
  return monde;
}

void BM_NettoyerDoublonsEmail(benchmark::State& state) {
  MondeNettoyage& monde = Nettoyage();
  monde.base.Activer();
  const std::shared_ptr<Base> base = OuvrirBase();
  // Nothing is refilled between passes: each one starts from the rows the previous one left.
  for (auto _ : state) ImportContactsOutlook::NettoyerDoublonsEmail(*base);
}

void BM_Brut_GroupByEmail(benchmark::State& state) {
  MondeNettoyage& monde = Nettoyage();
  sqlite3* c = nullptr;
  // Opened read-only by file path, so this case needs neither the activation nor the program's
  // connection.
  sqlite3_open_v2(monde.base.Fichier().toUtf8().constData(), &c, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* r = nullptr;
  // Sorting on the count forces SQLite to finish all the groups before it returns the first row.
  sqlite3_prepare_v2(c, "SELECT Email, count(*) AS n FROM Contacts GROUP BY Email ORDER BY n DESC", -1, &r, nullptr);
  for (auto _ : state) {
    // Counts the addresses held by more than one contact, which is 5,000 on the rows as first
    // filled. The reset after the loop lets the next pass run the query from the start.
    int doubles = 0;
    while (sqlite3_step(r) == SQLITE_ROW) doubles += sqlite3_column_int(r, 1) > 1;
    sqlite3_reset(r);
    benchmark::DoNotOptimize(doubles);
  }
  sqlite3_finalize(r);
  sqlite3_close(c);
}

}  // namespace

BENCHMARK(BM_ImportContactsOutlook)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Brut_ImportContactsOutlook)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NettoyerDoublonsEmail)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Brut_GroupByEmail)->Unit(benchmark::kMillisecond)->Iterations(5);

namespace {

constexpr int kContactsExport = 5000;

// 5,000 contacts of 500 companies in five categories, none exported yet:
// every iteration exports them into a new in-memory Outlook.
struct MondeExport {
  BaseTemporaire base{[](Base& b) { RemplirContactsAExporter(b, kContactsExport); }};
  MondeExport() { AssurerApplication(); }
};

MondeExport& Export() {
  static MondeExport monde;
  return monde;
}

void BM_ExportContactsOutlook(benchmark::State& state) {
  MondeExport& monde = Export();
  monde.base.Activer();
  const std::shared_ptr<Base> base = OuvrirBase();
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass needs an empty Outlook, otherwise the contacts of the previous one would be found
    // there. It is built with the clock stopped, but destroyed at the end of the pass while the
    // clock runs, as in the raw case.
    Outlook::OutlookMemoire outlook;
    state.ResumeTiming();
    ExporterContactsOutlook(*base, outlook, QStringLiteral("jdupont"), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
  }
}

// The same layer calls, by hand: per category one sub-folder look-up and
// creation; per contact one search in its folder, one in every sub-folder,
// one creation of the same properties.
void BM_Brut_ExportContactsOutlook_AppelsCouche(benchmark::State& state) {
  MondeExport& monde = Export();
  struct Ligne {
    QString categorie;
    Outlook::Contact contact;
  };
  // All the rows are read before the loop, so the raw figure covers the Outlook calls and no SQL.
  QList<Ligne> lignes;
  {
    sqlite3* c = nullptr;
    sqlite3_open_v2(monde.base.Fichier().toUtf8().constData(), &c, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* r = nullptr;
    // Ordering by category keeps its contacts together, and the loop below relies on this to
    // create each sub-folder once.
    sqlite3_prepare_v2(c,
                       "SELECT upper(s.Categorie), c.Nom, c.Prenom, c.Email, c.Fonction, c.Telephone, s.RaisonSociale, "
                       "s.Adresse1, s.CP, s.Ville, s.Telephone FROM Societes s JOIN Contacts c ON c.NumSoc = s.Num "
                       "ORDER BY s.Categorie, s.RaisonSociale, c.Num",
                       -1, &r, nullptr);
    // Copies the text at once, because SQLite's pointer is valid only until the next step. A NULL
    // column gives a null string.
    const auto texte = [r](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(r, i))); };
    while (sqlite3_step(r) == SQLITE_ROW) {
      Ligne l;
      l.categorie = texte(0);
      const char* noms[] = {"LastName", "FirstName", "Email1Address", "JobTitle", "BusinessTelephoneNumber", "CompanyName",
                            "BusinessAddressStreet", "BusinessAddressPostalCode", "BusinessAddressCity",
                            "Business2TelephoneNumber"};
      // Column 0 is the category, so property i takes column i + 1: LastName reads column 1 and
      // Business2TelephoneNumber column 10. Changing the SELECT list means changing this array in
      // the same order.
      for (int i = 0; i < 10; ++i) l.contact.proprietes.insert(QString::fromLatin1(noms[i]), texte(i + 1));
      lignes << l;
    }
    sqlite3_finalize(r);
    sqlite3_close(c);
  }
  for (auto _ : state) {
    state.PauseTiming();
    Outlook::OutlookMemoire outlook;
    state.ResumeTiming();
    const Outlook::Dossier racine = outlook.DossierContacts().Valeur();
    QString categorie;
    Outlook::Dossier dossier;
    for (const Ligne& l : lignes) {
      // The remembered category starts out empty, so the first named one already creates its
      // folder; later contacts reuse it until the name changes.
      if (l.categorie != categorie) {
        categorie = l.categorie;
        dossier = outlook.CreerSousDossier(racine, categorie).Valeur();
      }
      const QString nom = l.contact.Propriete(QStringLiteral("LastName"));
      const QString prenom = l.contact.Propriete(QStringLiteral("FirstName"));
      const QString email = l.contact.Propriete(QStringLiteral("Email1Address"));
      if (outlook.ChercherContact(dossier, nom, prenom, email).EstValeur()) continue;
      // Asked again for every contact, since sub-folders are added as the loop advances.
      const auto sous = outlook.SousDossiers(racine);
      bool trouve = false;
      // The condition inside assigns trouve as it tests, so the search stops at the first
      // sub-folder holding the contact, and only a contact found in none is created.
      for (const Outlook::Dossier& d : sous.Valeur())
        if ((trouve = outlook.ChercherContact(d, nom, prenom, email).EstValeur())) break;
      if (!trouve) outlook.CreerContact(dossier, l.contact);
    }
  }
}

}  // namespace

BENCHMARK(BM_ExportContactsOutlook)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Brut_ExportContactsOutlook_AppelsCouche)->Unit(benchmark::kMillisecond)->Iterations(3);
