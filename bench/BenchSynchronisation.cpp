// The merge of another copy: 10,000 companies, 30,000 contacts and 100,000
// events into a destination of the same size holding other companies, so
// that every row is looked up and copied; beside a raw baseline in the same
// run doing the same look-ups and inserts, one transaction per company. The
// pass lets window events through once per company, as its window does.

#include "Banc.h"
#include "SQLiteBrut.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Schema.h"
#include "events/EcrivainJournal.h"
#include "sync/FusionCopie.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSocietes = 10000;
constexpr int kContactsParSociete = 3;
constexpr int kEvenementsParSociete = 10;
// Written day first here, while the raw baseline spells the same day as 2026-11-15 in its
// selection; the two must change together.
const QString kDepuis = QStringLiteral("15/11/2026");

// Both files get the same numbering and contents but another name prefix: company 7 is "Source « 7
// » d'Armor" in one and "Destination « 7 » d'Armor" in the other. Looking up a source company by
// name therefore finds nothing in the destination. A failure at any step ends the process, since
// the figures would be meaningless.
void Remplir(const QString& fichier, const QString& prefixe) {
  if (!Schema::CreerBaseVide(fichier)) qFatal("base");
  auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
  Transaction t(*base);
  const QString societes = QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
      "INSERT INTO Societes (RaisonSociale, CP, Ville, Telephone, Email, Categorie) "
      "SELECT printf('%2 « %d » d''Armor', i), printf('%05d', 29000 + i % 900), 'Brest', '02 98 00 00 00', "
      "printf('contact@societe%d.fr', i), 'Client' FROM n").arg(kSocietes).arg(prefixe);
  // The integer division shares the rows out: with 3 contacts per company, i = 0, 1 and 2 go to
  // company 1, and i = 29,999 goes to company 10,000. This relies on the companies having been
  // numbered from 1 in an empty table. The events below are shared out the same way, ten at a
  // time.
  const QString contacts = QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
      "INSERT INTO Contacts (NumSoc, Nom, Prenom, Email, Telephone) "
      "SELECT i / %2 + 1, printf('Le Gall %d', i), 'Zoé', printf('c%d@societe.fr', i), '06 12 34 56 78' FROM n")
                               .arg(kSocietes * kContactsParSociete).arg(kContactsParSociete);
  const QString evenements = QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
      "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
      "SELECT i / %2 + 1, printf('2026-12-%02d %02d:%02d:00', 1 + i % 28, 8 + i % 10, i % 60), '2026-11-30 08:00:00', 'jd', "
      "printf('Appel n° %d « relance » de l''agence', i) FROM n")
                                 .arg(kSocietes * kEvenementsParSociete).arg(kEvenementsParSociete);
  // The tests stop at the first statement that fails, and the process ends before anything is
  // committed.
  if (!base->Executer(societes) || !base->Executer(contacts) || !base->Executer(evenements)) qFatal("remplissage");
  if (!t.Valider()) qFatal("validation");
}

class MondeSynchronisation {
 public:
  // The two filled files are made once and then kept as they are; the passes write to a copy of
  // the second one.
  MondeSynchronisation() {
    EnregistrerJournalEvenements();
    Remplir(Source(), QStringLiteral("Source"));
    Remplir(Modele(), QStringLiteral("Destination"));
  }
  QString Source() const { return m_dossier.path() + QStringLiteral("/source/Brennix.dat"); }
  QString Modele() const { return m_dossier.path() + QStringLiteral("/modele/Brennix.dat"); }
  QString Destination() const { return m_dossier.path() + QStringLiteral("/destination.dat"); }
  // The destination as it was before any pass.
  void Remettre() const {
    // The removal must come first because QFile::copy refuses to overwrite. On the first pass
    // there is nothing to remove, which is why the result is ignored. Without this reset, a second
    // pass would find the companies of the first already there and copy far less.
    QFile::remove(Destination());
    if (!QFile::copy(Modele(), Destination())) qFatal("copie");
  }

 private:
  QTemporaryDir m_dossier;
};

MondeSynchronisation& Monde() {
  static MondeSynchronisation& monde = Banc::Garder<MondeSynchronisation>();
  return monde;
}

void BM_FusionCopie(benchmark::State& etat) {
  // The program's own connection is closed before the destination file is removed and replaced.
  FermerConnexion();
  FusionCopie::Suivi suivi;
  int tours = 0;
  // Called by the merge as it advances. It counts the calls and lets pending Qt events run, so the
  // cost of doing so is part of the measured time.
  suivi.avancement = [&tours](const QString&) {
    ++tours;
    QCoreApplication::processEvents();
  };
  FusionCopie::Bilan bilan;
  for (auto _ : etat) {
    // Copying the destination file back is left out of the timing. The call count is reset here
    // too, so the counter below describes one pass and not the sum of three.
    etat.PauseTiming();
    Monde().Remettre();
    tours = 0;
    etat.ResumeTiming();
    bilan = FusionCopie::Fusionner(Monde().Source(), Monde().Destination(), kDepuis, suivi);
    // Marks the benchmark as failed, so a merge that stopped early cannot pass for a fast one.
    if (bilan.issue != FusionCopie::Issue::Terminee) etat.SkipWithError("passe");
  }
  etat.counters["societes"] = bilan.societesAjoutees;
  etat.counters["contacts"] = bilan.contactsAjoutes;
  etat.counters["evenements"] = bilan.evenementsAjoutes;
  etat.counters["evenements_fenetre"] = tours;
}
BENCHMARK(BM_FusionCopie)->Unit(benchmark::kMillisecond)->Iterations(3);

// The columns of a table but its key, distant number, company and change
// date, joined for a statement.
QByteArray Colonnes(SQLiteBrut& brut, const char* table, int& nombre) {
  // A table name cannot be bound as a parameter, so it is joined to the text; the callers pass
  // literals. Column 1 of each row of the answer is a column's name.
  sqlite3_stmt* info = brut.Preparer(QByteArray(QByteArray("PRAGMA table_info(") + table + ")").constData());
  QByteArrayList noms;
  while (brut.Pas(info) == SQLITE_ROW) {
    const QByteArray nom = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
    // Num is left out so that the destination gives its own key. NumSoc and DtMAJ are left out
    // because Lier binds them with new values. The rest stay in table order, on which the fixed
    // column positions further down depend.
    if (nom != "Num" && nom != "NumDist" && nom != "NumSoc" && nom != "DtMAJ") noms << nom;
  }
  nombre = int(noms.size());
  return noms.join(", ");
}

// Reads rows of a table and writes them into the other file, every column
// bound from the row read, then the company and the change date.
struct CopieBrute {
  sqlite3_stmt* lecture = nullptr;
  sqlite3_stmt* insertion = nullptr;
  int colonnes = 0;

  // The source's column list serves for both files, so they must have the same columns. The
  // condition is pasted after WHERE and may therefore end with an ORDER BY.
  CopieBrute(SQLiteBrut& source, SQLiteBrut& destination, const char* table, const char* condition, bool avecSociete) {
    const QByteArray liste = Colonnes(source, table, colonnes);
    lecture = source.Preparer(QByteArray("SELECT Num, " + liste + " FROM " + table + " WHERE " + condition).constData());
    QByteArray marques;
    // One mark per copied column, one for the change date and, when asked, one for the company: 3
    // columns with a company give "?,?,?,?,?".
    for (int i = 0; i < colonnes + (avecSociete ? 2 : 1); ++i) marques += i ? ",?" : "?";
    insertion = destination.Preparer(QByteArray("INSERT INTO " + QByteArray(table) + " (" + liste + (avecSociete ? ", NumSoc" : "") +
                                                ", DtMAJ) VALUES (" + marques + ")")
                                         .constData());
  }
  // Must be called while the read statement stands on a row, and with the same avecSociete as the
  // constructor, or the last parameters are misplaced. Read column 0 is Num, so data column i + 1
  // goes to parameter i + 1 and the old key is not copied.
  void Lier(qint64 numSoc, bool avecSociete) {
    for (int i = 0; i < colonnes; ++i) sqlite3_bind_value(insertion, i + 1, sqlite3_column_value(lecture, i + 1));
    if (avecSociete) sqlite3_bind_int64(insertion, colonnes + 1, numSoc);
    sqlite3_bind_text(insertion, colonnes + (avecSociete ? 2 : 1), "2026-12-20 10:00:00", -1, SQLITE_STATIC);
  }
};

// Turns SQL NULL into an empty text, so callers get a valid pointer. It belongs to the statement
// and holds until the next step or reset.
const char* Colonne(sqlite3_stmt* r, int i) {
  const unsigned char* t = sqlite3_column_text(r, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}

void BM_BrutFusionCopie(benchmark::State& etat) {
  FermerConnexion();
  for (auto _ : etat) {
    etat.PauseTiming();
    Monde().Remettre();
    etat.ResumeTiming();
    // Both connections are opened after the timing resumes, so opening and preparing count in each
    // pass, as they do for a merge that is given two paths. Being local to the loop body, they are
    // gone before the next pass replaces the file.
    SQLiteBrut src(Monde().Source());
    SQLiteBrut dst(Monde().Destination(), SQLITE_OPEN_READWRITE);
    sqlite3_stmt* selection =
        src.Preparer("SELECT Num FROM Societes WHERE Num IN (SELECT NumSoc FROM Evenements WHERE DateEvenement >= ?) ORDER BY Num");
    CopieBrute societe(src, dst, "Societes", "Num = ?", false);
    CopieBrute contact(src, dst, "Contacts", "NumSoc = ? ORDER BY Num", true);
    CopieBrute evenement(src, dst, "Evenements", "NumSoc = ? AND DateEvenement >= ? ORDER BY Num", true);
    // These rows are copied without a look-up. Remplir puts nothing in this table, so the cost
    // here is one empty read per company.
    CopieBrute document(src, dst, "Finance", "NumSoc = ? ORDER BY Num", true);
    sqlite3_stmt* chercheSociete = dst.Preparer("SELECT Num FROM Societes WHERE RaisonSociale = ? AND CP = ? ORDER BY Num LIMIT 1");
    sqlite3_stmt* chercheContact = dst.Preparer("SELECT Num FROM Contacts WHERE NumSoc = ? AND Nom = ? AND Email = ? ORDER BY Num LIMIT 1");
    sqlite3_stmt* chercheEvenement =
        dst.Preparer("SELECT Num FROM Evenements WHERE NumSoc = ? AND DateEvenement = ? AND Detail = ? ORDER BY Num LIMIT 1");
    src.LierTexte(selection, 1, "2026-11-15 00:00:00");
    // The numbers are all collected before the copying starts, so the selection is finished when
    // the first transaction opens.
    QList<qint64> nums;
    while (src.Pas(selection) == SQLITE_ROW) nums << sqlite3_column_int64(selection, 0);
    // These positions follow the table's column order after Num, as do the bare 1 and 7 for
    // contacts and 1 and 4 for events. A column added earlier in a table shifts them, and the
    // look-ups would then compare the wrong values.
    const int iRaison = 1, iCP = 5;  // RaisonSociale, CP after Num in the companies' list
    for (const qint64 num : nums) {
      sqlite3_bind_int64(societe.lecture, 1, num);
      // Leaves before BEGIN, so no transaction stays open when the row is missing.
      if (src.Pas(societe.lecture) != SQLITE_ROW) continue;
      src.LierTexte(chercheSociete, 1, Colonne(societe.lecture, iRaison));
      src.LierTexte(chercheSociete, 2, Colonne(societe.lecture, iCP));
      const bool trouvee = dst.Pas(chercheSociete) == SQLITE_ROW;
      // The key has to be read before the look-up is reset on the next line, since the row is lost
      // then.
      qint64 numDestination = trouvee ? sqlite3_column_int64(chercheSociete, 0) : 0;
      dst.Reprendre(chercheSociete);
      // One transaction per company; IMMEDIATE takes the write lock at once and not at the first
      // insert.
      dst.Executer("BEGIN IMMEDIATE");
      if (!trouvee) {
        // The insert binds its values from the company row still held by the read statement, which
        // is why that one is reset only afterwards. The new key must be taken before any contact
        // is inserted, because each insert replaces the last row id.
        societe.Lier(0, false);
        dst.Finir(societe.insertion);
        numDestination = sqlite3_last_insert_rowid(dst.Db());
      }
      src.Reprendre(societe.lecture);
      sqlite3_bind_int64(contact.lecture, 1, num);
      while (src.Pas(contact.lecture) == SQLITE_ROW) {
        sqlite3_bind_int64(chercheContact, 1, numDestination);
        dst.LierTexte(chercheContact, 2, Colonne(contact.lecture, 1));
        dst.LierTexte(chercheContact, 3, Colonne(contact.lecture, 7));
        const bool existe = dst.Pas(chercheContact) == SQLITE_ROW;
        dst.Reprendre(chercheContact);
        // A contact already present is skipped; the look-up was reset just before, so it is ready
        // for the next row on both paths.
        if (existe) continue;
        contact.Lier(numDestination, true);
        dst.Finir(contact.insertion);
      }
      src.Reprendre(contact.lecture);
      sqlite3_bind_int64(evenement.lecture, 1, num);
      // Fifteen days earlier than the date that selects the companies: a company chosen for a
      // recent event also brings its slightly older ones.
      src.LierTexte(evenement.lecture, 2, "2026-10-31 00:00:00");
      while (src.Pas(evenement.lecture) == SQLITE_ROW) {
        sqlite3_bind_int64(chercheEvenement, 1, numDestination);
        dst.LierTexte(chercheEvenement, 2, Colonne(evenement.lecture, 1));
        dst.LierTexte(chercheEvenement, 3, Colonne(evenement.lecture, 4));
        const bool existe = dst.Pas(chercheEvenement) == SQLITE_ROW;
        dst.Reprendre(chercheEvenement);
        if (existe) continue;
        // The event is attached to the company's number in the destination, which differs from the
        // source's when the company was just inserted.
        evenement.Lier(numDestination, true);
        dst.Finir(evenement.insertion);
      }
      src.Reprendre(evenement.lecture);
      sqlite3_bind_int64(document.lecture, 1, num);
      while (src.Pas(document.lecture) == SQLITE_ROW) {
        document.Lier(numDestination, true);
        dst.Finir(document.insertion);
      }
      src.Reprendre(document.lecture);
      dst.Executer("COMMIT");
    }
    if (src.Arreter(etat) || dst.Arreter(etat)) break;
  }
}
BENCHMARK(BM_BrutFusionCopie)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
