// The company tree on 100,000 and 300,000 companies (two contacts each):
// built by category and by first letter, against raw SQLite C API code
// running the same statements and reading the same columns; and search
// rounds of the search box, one of each kind.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "companies/FormProspect.h"
#include "companies/RequetesListe.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/CleRecherche.h"
#include "core/OrdreFrancais.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "reporting/FiltreSocietes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <algorithm>
#include <random>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

constexpr int kSocietes = 100000;
constexpr int kSocietes300k = 300000;
constexpr int kContactsParSociete = 2;
// 85% of the companies in twelve large categories, the rest in 300 small
// ones of 50.
constexpr int kPetitesCategories = 300;
constexpr int kParPetiteCategorie = 50;

const char* const kGrandesCategories[] = {"Client", "Prospect", "Prospect chaud", "Prospect froid", "Fournisseur",
                                          "Partenaire", "Ancien client", "Revendeur", "Presse", "Salon 2024",
                                          "Administration", "Association"};
const char* const kNoms[] = {"Martin",  "Bernard", "Dubois", "Thomas",  "Robert",  "Richard", "Petit",
                             "Durand",  "Leroy",   "Moreau", "Simon",   "Laurent", "Lefebvre", "Michel",
                             "Garcia",  "David",   "Bertrand", "Roux",  "Vincent", "Fournier", "Morel",
                             "Girard",  "André",   "Lefèvre", "Mercier", "Dupont", "Lambert", "Bonnet",
                             "François", "Martinez", "Legrand", "Garnier", "Faure", "Rousseau", "Blanc",
                             "Guérin",  "Muller",  "Henry",  "Roussel", "Nicolas", "Perrin",  "Morin",
                             "Mathieu", "Clément", "Gauthier", "Dumont", "Lopez",  "Fontaine", "Chevalier",
                             "Robin",   "Zimmer",  "Yvon",   "Kieffer", "Joly",   "Étienne", "Quentin",
                             "Ollivier", "Weber",  "Xavier"};
const char* const kActivites[] = {"Menuiserie", "Boulangerie", "Transports", "Conseil", "Imprimerie", "Garage",
                                  "Plomberie", "Architectes", "Électricité", "Pharmacie", "Librairie", "Hôtel"};
const char* const kPrenoms[] = {"Jean", "Marie", "Pierre", "Anne", "Michel", "Sophie", "Paul", "Claire",
                                "Hélène", "Luc", "Isabelle", "Éric", "Nathalie", "François", "Julie"};

void Remplir(Base& base, int societes) {
  std::mt19937 hasard(20260302);
  auto choix = [&](auto& tableau) { return QString::fromUtf8(tableau[hasard() % std::size(tableau)]); };
  Transaction transaction(base);
  bool ok = true;
  for (int i = 0; i < societes; ++i) {
    QString categorie;
    if (i < kPetitesCategories * kParPetiteCategorie)
      categorie = QStringLiteral("Salon %1").arg(i / kParPetiteCategorie + 1);
    else
      categorie = choix(kGrandesCategories);
    const QString nom = i % 50 == 0 ? QStringLiteral("%1 %2").arg(i % 1000).arg(choix(kActivites))
                                     : choix(kActivites) + u' ' + choix(kNoms) + u' ' + QString::number(i);
    const QString contact = choix(kNoms).toUpper();
    ok &= base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie, NomContact, CP, Pays, Ville, "
                                 "Telephone, Fax) VALUES (?, ?, ?, ?, ?, 'France', 'Paris', ?, ?)"),
                  {i + 1, nom, categorie, contact, QStringLiteral("%1").arg(1000 + (i * 37) % 95000, 5, 10, QChar(u'0')),
                   QStringLiteral("01 %1").arg(i, 8, 10, QChar(u'0')), QStringLiteral("02 %1").arg(i, 8, 10, QChar(u'0'))});
    for (int k = 0; k < kContactsParSociete; ++k) {
      const QString nomContact = k == 0 ? contact : choix(kNoms);
      const QString prenom = choix(kPrenoms);
      ok &= base.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Fonction, Email, Telephone, Mobile) "
                                   "VALUES (?, ?, ?, 'Gérant', ?, ?, ?)"),
                    {i + 1, nomContact, prenom,
                     QStringLiteral("c%1@societe%2.fr").arg(i * 2 + k).arg(i),
                     QStringLiteral("03 %1").arg(i * 2 + k, 8, 10, QChar(u'0')),
                     QStringLiteral("06 %1").arg(i * 2 + k, 8, 10, QChar(u'0'))});
    }
  }
  if (!ok || !transaction.Valider()) std::abort();
}

// The application, the folders and the filled database, made before
// anything is timed.
class Monde {
 public:
  explicit Monde(int societes) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char* variable : {"TEMP", "APPDATA", "ALLUSERSPROFILE"}) qputenv(variable, QFile::encodeName(m_dossier.path()));
    AssurerApplication();
    FermerConnexion();  // another bench of the run may have left its database shared
    Principale::Chemin = m_dossier.path();
    QDir().mkpath(Principale::Chemin + QStringLiteral("/PJ"));
    const QString fichier = Principale::Chemin + QStringLiteral("/Brennix.dat");
    Schema::CreerBaseVide(fichier);
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    Remplir(*OuvrirBase(), societes);
    m_ecran = std::make_unique<FormProspect>();
  }
  // Its database made the shared one again, after another bench's.
  FormProspect& Ecran() {
    Activer();
    return *m_ecran;
  }
  void Activer() const {
    if (Principale::Chemin == m_dossier.path()) return;
    FermerConnexion();
    Principale::Chemin = m_dossier.path();
  }
  QString Fichier() const { return m_dossier.path() + QStringLiteral("/Brennix.dat"); }

 private:
  QTemporaryDir m_dossier;
  std::unique_ptr<FormProspect> m_ecran;
};

Monde& LeMonde(int societes = kSocietes) {
  if (societes == kSocietes300k) {
    static Monde& grand = Banc::Garder<Monde>(kSocietes300k);
    return grand;
  }
  static Monde& monde = Banc::Garder<Monde>(kSocietes);
  return monde;
}

void Arbre(benchmark::State& state, const char* regroupement, int societes = kSocietes) {
  FormProspect& ecran = LeMonde(societes).Ecran();
  ecran.Recherche()->clear();
  ecran.DefinirRegroupement(QString::fromUtf8(regroupement));
  for (auto _ : state) ecran.InitListe();
  state.counters["noeuds"] = ecran.NombreNoeuds();
}

// A raw connection on the world's file, with the page cache the program's
// connections keep.
sqlite3* OuvrirBrut(int societes) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(LeMonde(societes).Fichier()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
  return db;
}

// Every row of a result read as a list shows it (the number, each column's
// bytes), the statement finalized; answers the number of rows.
qint64 LireLignes(sqlite3_stmt* requete) {
  qint64 lignes = 0;
  while (sqlite3_step(requete) == SQLITE_ROW) {
    qint64 total = sqlite3_column_int64(requete, 0);
    for (int c = 1; c < sqlite3_column_count(requete); ++c) total += sqlite3_column_bytes(requete, c);
    benchmark::DoNotOptimize(total);
    ++lignes;
  }
  sqlite3_finalize(requete);
  return lignes;
}

// The same statements as the tree, through the C API (with the program's
// sort order, which they name): the count, the heavy groups taken from it,
// then the companies outside them. With a filter the tree counts no groups
// and reads every company the filter keeps: so does this.
void Brut(benchmark::State& state, int mode, int societes = kSocietes, const QString& filtre = QString()) {
  sqlite3* db = OuvrirBrut(societes);
  auto texte = [](sqlite3_stmt* r, int c) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(r, c)), sqlite3_column_bytes(r, c));
  };
  qint64 lignes = 0;
  for (auto _ : state) {
    RequetesListe::Contexte contexte;
    contexte.mode = mode;
    contexte.conditionFiltre = filtre;
    sqlite3_stmt* requete = nullptr;
    if (filtre.isEmpty()) {
      const QByteArray groupes = RequetesListe::Groupes(contexte).sql.toUtf8();
      sqlite3_prepare_v2(db, groupes.constData(), -1, &requete, nullptr);
      while (sqlite3_step(requete) == SQLITE_ROW) {
        const QString valeur = texte(requete, 0);
        const bool chiffre = mode == 2 && !valeur.isEmpty() && valeur.at(0).isDigit();
        if (sqlite3_column_int64(requete, 1) > 200 && !chiffre) contexte.valeursLourdes << valeur;
      }
      sqlite3_finalize(requete);
    }
    const Requete societes = RequetesListe::Societes(contexte);
    const QByteArray sql = societes.sql.toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &requete, nullptr);
    std::vector<QByteArray> valeurs;
    for (const QVariant& valeur : societes.parametres) valeurs.push_back(valeur.toString().toUtf8());
    for (size_t i = 0; i < valeurs.size(); ++i)
      sqlite3_bind_text(requete, int(i + 1), valeurs[i].constData(), int(valeurs[i].size()), SQLITE_STATIC);
    lignes = 0;
    while (sqlite3_step(requete) == SQLITE_ROW) {
      qint64 total = sqlite3_column_int64(requete, 0);
      for (int c = 1; c < sqlite3_column_count(requete); ++c) total += texte(requete, c).size();
      benchmark::DoNotOptimize(total);
      ++lignes;
    }
    sqlite3_finalize(requete);
  }
  sqlite3_close(db);
  state.counters["lignes"] = double(lignes);
}

void Arbre_Categorie(benchmark::State& state) { Arbre(state, "Categorie"); }

// The tree rebuilt with a filter of the filter screen (a category and the
// start of the postcode, no event criterion), beside the raw statements
// with the same condition.
QString FiltreCategorieEtCP() {
  FiltreSocietes::Criteres criteres;
  criteres.categorie = QStringLiteral("Client");
  criteres.departement = QStringLiteral("7");
  return FiltreSocietes::Construire(*OuvrirBase(), criteres).condition;
}
void Arbre_Filtre(benchmark::State& state) {
  LeMonde();
  Principale::Filtre = FiltreCategorieEtCP();
  Arbre(state, "Categorie");
  Principale::Filtre.clear();
}
void Brut_Filtre(benchmark::State& state) {
  LeMonde();
  Brut(state, 1, kSocietes, FiltreCategorieEtCP());
}
void Brut_Categorie(benchmark::State& state) { Brut(state, 1); }
void Arbre_Lettre(benchmark::State& state) { Arbre(state, "Societe"); }
void Brut_Lettre(benchmark::State& state) { Brut(state, 2); }

// One search of the box: the text resolved, then the tree of what it found.
void Recherche(benchmark::State& state, const char* texte, bool repetee, int societes = kSocietes) {
  FormProspect& ecran = LeMonde(societes).Ecran();
  ecran.DefinirRegroupement(QStringLiteral("Categorie"));
  ecran.Recherche()->setText(QString::fromUtf8(texte));
  for (auto _ : state) {
    if (!repetee) {
      state.PauseTiming();
      // A text found by no indexed search, so that the next round is not a
      // repeated one; unlike a text of fewer than 3 letters, it reads no
      // table whole (a profile of the run then shows the timed round).
      ecran.Recherche()->setText(QStringLiteral("--@--"));
      ecran.InitListe();
      ecran.Recherche()->setText(QString::fromUtf8(texte));
      state.ResumeTiming();
    }
    ecran.InitListe();
  }
  state.counters["noeuds"] = ecran.NombreNoeuds();
}

void Recherche_DebutDeNom(benchmark::State& state) { Recherche(state, "Menuiserie Dupont 1", false); }
void Recherche_Email(benchmark::State& state) { Recherche(state, "c8484@societe4242.fr", false); }
void Recherche_Telephone(benchmark::State& state) { Recherche(state, "03 00 00 84 84", false); }
void Recherche_Numero(benchmark::State& state) { Recherche(state, "4242", false); }
void Recherche_NomDeContact(benchmark::State& state) { Recherche(state, "Kieffer", false); }
void Recherche_Repetee(benchmark::State& state) { Recherche(state, "Dupont 12", true); }
// Nothing begins with it: the part of a name.
void Recherche_Contient(benchmark::State& state) { Recherche(state, "upont 12", false); }

// The statements a contact-name search runs before its tree shows, through
// the C API: the companies of the contacts, then what the groups of a large
// result read of them (number, category, owner).
void Brut_NomDeContact(benchmark::State& state, const char* texte, int societes) {
  sqlite3* db = OuvrirBrut(societes);
  const Requete resolution = RequetesListe::SocietesParDebutDeNomDeContact(QString::fromUtf8(texte));
  const QByteArray sqlResolution = resolution.sql.toUtf8();
  std::vector<QByteArray> valeurs;
  for (const QVariant& valeur : resolution.parametres) valeurs.push_back(valeur.toString().toUtf8());
  qint64 lignes = 0;
  for (auto _ : state) {
    sqlite3_stmt* requete = nullptr;
    sqlite3_prepare_v2(db, sqlResolution.constData(), -1, &requete, nullptr);
    for (size_t i = 0; i < valeurs.size(); ++i)
      sqlite3_bind_text(requete, int(i + 1), valeurs[i].constData(), int(valeurs[i].size()), SQLITE_STATIC);
    // The statement of the groups takes the numbers each once, in order.
    std::vector<qint64> trouves;
    while (sqlite3_step(requete) == SQLITE_ROW) trouves.push_back(sqlite3_column_int64(requete, 0));
    sqlite3_finalize(requete);
    std::sort(trouves.begin(), trouves.end());
    trouves.erase(std::unique(trouves.begin(), trouves.end()), trouves.end());
    QByteArray nums("[");
    for (const qint64 num : trouves) nums += QByteArray::number(num) + ',';
    if (nums.endsWith(',')) nums.chop(1);
    nums += ']';
    const QByteArray sql = RequetesListe::RechercheSansTextes(QString(), true).sql.toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &requete, nullptr);
    sqlite3_bind_text(requete, 1, nums.constData(), int(nums.size()), SQLITE_STATIC);
    lignes = LireLignes(requete);
  }
  sqlite3_close(db);
  state.counters["lignes"] = double(lignes);
}
void Brut_NomDeContact_300k(benchmark::State& state) { Brut_NomDeContact(state, "Kieffer", kSocietes300k); }

// What a contains search shows, through the C API in one statement: the
// companies whose folded name or parent company holds the text (the trigram
// index read once for both columns, each company's key checked) or whose
// Siret it is, with the columns of the tree in its order. Each round is
// timed after a pause as long as the one before the timed round of the
// search box (its no-result round waits half a second), so that both start
// from the same cold caches.
void Brut_Contient(benchmark::State& state, const char* texte, int societes) {
  sqlite3* db = OuvrirBrut(societes);
  const char* const sql =
      "SELECT Num, RaisonSociale, NomContact, Categorie, Proprietaire FROM Societes WHERE "
      "(Num IN (SELECT rowid FROM SocietesNoms WHERE SocietesNoms MATCH ?1 AND (Nom LIKE ?2 OR MaisonMere LIKE ?2)) "
      "OR Siret = ?3) AND (Categorie IS NULL OR Categorie <> 'DELETED') "
      "ORDER BY Categorie COLLATE FRANCAIS, RaisonSociale COLLATE FRANCAIS, Num";
  const QString cle = CleRecherche::Replier(QString::fromUtf8(texte));
  const QByteArray phrase = (u'"' + cle + u'"').toUtf8();
  const QByteArray motif = (u'%' + cle + u'%').toUtf8();
  qint64 lignes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QThread::msleep(550);
    state.ResumeTiming();
    sqlite3_stmt* requete = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &requete, nullptr);
    sqlite3_bind_text(requete, 1, phrase.constData(), int(phrase.size()), SQLITE_STATIC);
    sqlite3_bind_text(requete, 2, motif.constData(), int(motif.size()), SQLITE_STATIC);
    sqlite3_bind_text(requete, 3, texte, -1, SQLITE_STATIC);
    lignes = LireLignes(requete);
  }
  sqlite3_close(db);
  state.counters["lignes"] = double(lignes);
}
void Brut_Contient_300k(benchmark::State& state) { Brut_Contient(state, "upont 12", kSocietes300k); }

void Arbre_Categorie_300k(benchmark::State& state) { Arbre(state, "Categorie", kSocietes300k); }
void Brut_Categorie_300k(benchmark::State& state) { Brut(state, 1, kSocietes300k); }
void Arbre_Lettre_300k(benchmark::State& state) { Arbre(state, "Societe", kSocietes300k); }
void Brut_Lettre_300k(benchmark::State& state) { Brut(state, 2, kSocietes300k); }
void Recherche_DebutDeNom_300k(benchmark::State& state) { Recherche(state, "Menuiserie Dupont 1", false, kSocietes300k); }
void Recherche_Email_300k(benchmark::State& state) { Recherche(state, "c8484@societe4242.fr", false, kSocietes300k); }
void Recherche_Telephone_300k(benchmark::State& state) { Recherche(state, "03 00 00 84 84", false, kSocietes300k); }
void Recherche_Numero_300k(benchmark::State& state) { Recherche(state, "4242", false, kSocietes300k); }
// About 10,000 companies have a contact of that name.
void Recherche_NomDeContact_300k(benchmark::State& state) { Recherche(state, "Kieffer", false, kSocietes300k); }
void Recherche_Repetee_300k(benchmark::State& state) { Recherche(state, "Dupont 12", true, kSocietes300k); }
void Recherche_Contient_300k(benchmark::State& state) { Recherche(state, "upont 12", false, kSocietes300k); }

}  // namespace

BENCHMARK(Brut_Categorie)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Arbre_Categorie)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Brut_Filtre)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Arbre_Filtre)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Brut_Lettre)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Arbre_Lettre)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Recherche_DebutDeNom)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Recherche_Email)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Recherche_Telephone)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Recherche_Numero)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Recherche_NomDeContact)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Recherche_Repetee)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Recherche_Contient)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Brut_Categorie_300k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Arbre_Categorie_300k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Brut_Lettre_300k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Arbre_Lettre_300k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Recherche_DebutDeNom_300k)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Recherche_Email_300k)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Recherche_Telephone_300k)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Recherche_Numero_300k)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Recherche_NomDeContact_300k)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Brut_NomDeContact_300k)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Recherche_Repetee_300k)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Recherche_Contient_300k)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Brut_Contient_300k)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
