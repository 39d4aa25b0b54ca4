// Telephone numbers: FormaterNumero on a million mixed inputs against a loop
// doing only its cleaning removals; the caller look-up on 100,000 contacts and
// 100,000 companies against the two raw suffix-LIKE count queries that its
// pre-selection stands for.

#include "Banc.h"
#include "SQLiteBrut.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "core/ModTelephone.h"
#include "core/RechercheAppelant.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

// Times two pairs of benchmarks, each setting the program's own telephone code beside a plainer
// baseline. Numero draws the numbers both for the in-memory list that the formatting pair walks
// and for the database that Annuaire fills, with fixed seeds so that runs see the same data. The
// look-up pair searches for the numbers Annuaire set aside, through MesurerRecherches, which times
// them one by one. The raw look-up opens the database file directly, while the other needs
// SurLAnnuaire alive to point the shared path at it.
const QLocale kFrancais(QLocale::French, QLocale::France);

// A number in one of the notations users and imports write.
QString Numero(std::mt19937& hasard) {
  // Two draws make a number: eight digits padded with zeros, then the notation. With n = 1234567,
  // chiffres is 01234567 and paires is 01 23 45 67, so case 3 gives +33(0)6 01 23 45 67.
  const int n = int(hasard() % 100000000);
  const QString chiffres = QStringLiteral("%1").arg(n, 8, 10, QChar(u'0'));
  const QString paires = chiffres.left(2) + u' ' + chiffres.mid(2, 2) + u' ' + chiffres.mid(4, 2) + u' ' + chiffres.mid(6);
  switch (hasard() % 8) {
    case 0: return QStringLiteral("01") + chiffres;
    case 1: return QStringLiteral("06 ") + paires;
    case 2: return QStringLiteral("+33 1 ") + paires;
    case 3: return QStringLiteral("+33(0)6 ") + paires;
    case 4: return QStringLiteral("04.") + QString(paires).replace(u' ', u'.');
    case 5: return QStringLiteral("+41 22 ") + chiffres.left(3) + u' ' + chiffres.mid(3, 2) + u' ' + chiffres.mid(5, 2);
    case 6: return QStringLiteral("+44 20 ") + chiffres.left(4) + u' ' + chiffres.mid(4);
    default: return QStringLiteral("02-") + QString(paires).replace(u' ', u'-');
  }
}

const QStringList& Entrees() {
  static const QStringList entrees = [] {
    std::mt19937 hasard(46);
    QStringList liste;
    liste.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) liste << Numero(hasard);
    return liste;
  }();
  return entrees;
}

void BM_NettoyageSeul_1M(benchmark::State& etat) {
  for (auto _ : etat) {
    for (const QString& entree : Entrees()) {
      QString n = entree;
      // The (0) goes before the single parentheses, or its zero would stay among the digits:
      // +33(0)6 01 23 45 67 becomes +33601234567, then 0033601234567.
      n.remove(u' ').remove(u'.').remove(u'-').remove(QStringLiteral("(0)")).remove(u'(').remove(u')');
      n.replace(u'+', QStringLiteral("00"));
      benchmark::DoNotOptimize(n);
    }
  }
}

void BM_FormaterNumero_1M(benchmark::State& etat) {
  for (auto _ : etat) {
    for (const QString& entree : Entrees())
      benchmark::DoNotOptimize(FormaterNumero(entree, FormeNumero::Affichage, QString(), kFrancais));
  }
}

// 100,000 companies and 100,000 contacts in their own folder.
class Annuaire {
 public:
  Annuaire() {
    const QString fichier = m_dossier.path() + QStringLiteral("/Brennix.dat");
    Schema::CreerBaseVide(fichier);
    auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    std::mt19937 hasard(4646);
    // One transaction holds the 200,000 inserts, so that SQLite does not commit them one by one.
    Transaction transaction(*base);
    for (int i = 0; i < 100000; ++i) {
      (void)base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Telephone, Fax) VALUES (?, ?, ?)"),
                     {QStringLiteral("Société %1").arg(i), Numero(hasard), Numero(hasard)});
      const QString telephone = Numero(hasard);
      // Keeps the telephones drawn at i = 0, 1000 and so on up to 99000, which makes 100 numbers
      // to look for.
      if (i % 1000 == 0) m_cherches << telephone;
      (void)base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Telephone, Mobile) VALUES (?, 'X', ?, ?)"),
                     {i + 1, telephone, Numero(hasard)});
    }
    (void)transaction.Valider();
  }
  QString Dossier() const { return m_dossier.path(); }
  QString Fichier() const { return m_dossier.path() + QStringLiteral("/Brennix.dat"); }
  const QStringList& Cherches() const { return m_cherches; }

 private:
  // QTemporaryDir deletes the folder and the database in it when destroyed, so an Annuaire has to
  // outlive the connections opened on its file.
  QTemporaryDir m_dossier;
  QStringList m_cherches;
};

Annuaire& LAnnuaire() {
  static Annuaire& annuaire = Banc::Garder<Annuaire>();
  return annuaire;
}

// The shared connection points at the directory while a benchmark runs.
class SurLAnnuaire {
 public:
  // The old path is saved before it is replaced. FermerBase comes ahead of the path change here
  // and in the destructor, so that a connection opened under one path is not carried over to the
  // other.
  SurLAnnuaire() : m_chemin(Principale::Chemin) {
    FermerBase();
    Principale::Chemin = LAnnuaire().Dossier();
  }
  ~SurLAnnuaire() {
    FermerBase();
    Principale::Chemin = m_chemin;
  }

 private:
  QString m_chemin;
};

// Reports milliseconds. The single pass registered below gives 100 durations, so once sorted p95
// is index 95 and the median index 50. At least one number is needed: without durations, at()
// throws.
template <typename Recherche>
void MesurerRecherches(benchmark::State& etat, Recherche recherche) {
  std::vector<double> durees;
  for (auto _ : etat) {
    for (const QString& numero : LAnnuaire().Cherches()) {
      QElapsedTimer chrono;
      chrono.start();
      recherche(numero);
      durees.push_back(chrono.nsecsElapsed() / 1e6);
    }
  }
  std::sort(durees.begin(), durees.end());
  etat.counters["p95_ms"] = durees.at(size_t(durees.size() * 0.95));
  etat.counters["mediane_ms"] = durees.at(durees.size() / 2);
}

void BM_RechercherAppelant_100k(benchmark::State& etat) {
  LAnnuaire();
  SurLAnnuaire sur;
  MesurerRecherches(etat, [](const QString& numero) {
    benchmark::DoNotOptimize(RechercherAppelant(numero, QString(), kFrancais));
  });
}

// Baseline: the same two statements on the same indexes of the numbers'
// last four digits, prepared once on a raw connection, and the same
// comparison of the numbers they give.
void BM_RechercherAppelant_SQLiteBrut_100k(benchmark::State& etat) {
  SQLiteBrut brut(LAnnuaire().Fichier());
  // ?1 and ?3 take the last four digits, such as 4567, and ?2 the same digits in pairs, 45 67. The
  // substr tests accept a stored number ending in either form.
  const auto preselection = [](const char* cle, const char* table, const char* premiere, const char* seconde) {
    const auto finit = [](const char* colonne) {
      return QStringLiteral("(%1 = ?3 AND (substr(%2, -4) = ?1 OR substr(%2, -5) = ?2))")
          .arg(Schema::FinNumero(QString::fromLatin1(colonne)), QString::fromLatin1(colonne));
    };
    // A single arg call fills the six places at once, so a percent sign inside an inserted
    // expression is not taken for another place.
    return QStringLiteral("SELECT %1, %3, %4 FROM %2 WHERE %5 OR %6")
        .arg(QLatin1String(cle), QLatin1String(table), QLatin1String(premiere), QLatin1String(seconde),
             finit(premiere), finit(seconde))
        .toUtf8();
  };
  sqlite3_stmt* requetes[2] = {
      brut.Preparer(preselection("NumSoc", "Contacts", "Telephone", "Mobile").constData()),
      brut.Preparer(preselection("Num", "Societes", "Telephone", "Fax").constData())};
  const auto international = [](const unsigned char* texte) {
    return FormaterNumero(QString::fromUtf8(reinterpret_cast<const char*>(texte)), FormeNumero::Comparaison, QString(),
                          kFrancais);
  };
  qsizetype trouves = 0;
  MesurerRecherches(etat, [&](const QString& numero) {
    // Normalised inside the timed call, because a look-up starts from the number as it was
    // written.
    const QString cherche = FormaterNumero(numero, FormeNumero::Comparaison, QString(), kFrancais);
    const QString fin = cherche.right(4);
    const QByteArray a = fin.toUtf8();
    const QByteArray b = QString(fin.left(2) + u' ' + fin.right(2)).toUtf8();
    QString resultat;
    for (sqlite3_stmt* r : requetes) {
      if (!r) return;
      brut.LierTexte(r, 1, a);
      brut.LierTexte(r, 2, b);
      brut.LierTexte(r, 3, a);
      // Four digits only narrow the rows down: different numbers can share them, so both stored
      // numbers are compared in full before the key in column 0 is kept.
      while (brut.Pas(r) == SQLITE_ROW)
        if (international(sqlite3_column_text(r, 1)) == cherche || international(sqlite3_column_text(r, 2)) == cherche)
          resultat += QString::number(sqlite3_column_int64(r, 0)) + u',';
      brut.Reprendre(r);
    }
    // Counts the searches that matched at least one row; a total of zero turns the run into an
    // error below.
    trouves += resultat.isEmpty() ? 0 : 1;
  });
  if (brut.Arreter(etat)) return;
  if (trouves == 0) etat.SkipWithError("la recherche brute n'a trouvé aucun appelant");
}

BENCHMARK(BM_NettoyageSeul_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormaterNumero_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RechercherAppelant_SQLiteBrut_100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RechercherAppelant_100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
