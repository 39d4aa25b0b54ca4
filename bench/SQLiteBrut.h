#pragma once
// Raw SQLite for the baselines, with every return code checked: the first
// failure is kept, and Arreter ends the bench with it (SkipWithError), so
// that a baseline whose statement does not run never passes for a fast one.
// The connection knows the functions the schema's indexes and triggers call
// (CleRecherche) and the collation of the lists (FRANCAIS), as every
// connection of the program does.

#include "core/CleRecherche.h"
#include "core/OrdreFrancais.h"

#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "ControleSQLite.h"
#include <string>
#include <vector>

class SQLiteBrut {
 public:
  explicit SQLiteBrut(const QString& fichier, int drapeaux = SQLITE_OPEN_READONLY) {
    if (!Verifier(sqlite3_open_v2(QFile::encodeName(fichier).constData(), &m_db, drapeaux, nullptr), "ouverture"))
      return;
    if (!CleRecherche::Declarer(m_db)) Echec("CleRecherche");
    if (!OrdreFrancais::Declarer(m_db)) Echec("FRANCAIS");
    sqlite3_busy_timeout(m_db, 10000);
  }
  ~SQLiteBrut() {
    for (sqlite3_stmt* requete : m_requetes) sqlite3_finalize(requete);
    sqlite3_close(m_db);
  }
  SQLiteBrut(const SQLiteBrut&) = delete;
  SQLiteBrut& operator=(const SQLiteBrut&) = delete;

  sqlite3* Db() const { return m_db; }
  bool Ok() const { return m_erreur.empty(); }

  bool Executer(const char* sql) { return Ok() && Verifier(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), sql); }

  // Finalised with the connection; nullptr (and the failure kept) when the
  // engine refuses the statement.
  sqlite3_stmt* Preparer(const char* sql) {
    sqlite3_stmt* requete = nullptr;
    if (!Ok() || !Verifier(sqlite3_prepare_v2(m_db, sql, -1, &requete, nullptr), sql)) return nullptr;
    m_requetes.push_back(requete);
    return requete;
  }
  bool Lier(int code) { return Verifier(code, "liaison"); }
  bool LierTexte(sqlite3_stmt* r, int i, const QByteArray& texte) {
    return Lier(sqlite3_bind_text(r, i, texte.constData(), int(texte.size()), SQLITE_TRANSIENT));
  }
  // SQLITE_ROW or SQLITE_DONE; anything else is kept as the failure (and
  // answered as SQLITE_DONE, so that loops end).
  int Pas(sqlite3_stmt* requete) {
    if (!requete || !Ok()) return SQLITE_DONE;
    const int code = sqlite3_step(requete);
    if (code == SQLITE_ROW || code == SQLITE_DONE) return code;
    Verifier(code, sqlite3_sql(requete));
    return SQLITE_DONE;
  }
  // Runs the statement to its end; false when it failed.
  bool Finir(sqlite3_stmt* requete) {
    while (Pas(requete) == SQLITE_ROW) {
    }
    return Ok() && Verifier(sqlite3_reset(requete), "reset");
  }
  bool Reprendre(sqlite3_stmt* requete) { return requete && Verifier(sqlite3_reset(requete), "reset"); }

  // Ends the bench when a call failed; true then.
  bool Arreter(benchmark::State& etat) const {
    if (Ok()) return false;
    etat.SkipWithError(m_erreur.c_str());
    return true;
  }

 private:
  bool Verifier(int code, const char* quoi) {
    if (code == SQLITE_OK) return true;
    if (m_erreur.empty())
      m_erreur = std::string("SQLite ") + quoi + " : " + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
    return false;
  }
  void Echec(const char* quoi) {
    if (m_erreur.empty()) m_erreur = std::string("SQLite : ") + quoi + " non déclarée";
  }

  sqlite3* m_db = nullptr;
  std::vector<sqlite3_stmt*> m_requetes;
  std::string m_erreur;
};
