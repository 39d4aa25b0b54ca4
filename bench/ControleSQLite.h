#pragma once
// Every call of the raw SQLite C API in the baselines has its return code
// checked: included after <sqlite3.h>, these macros route the calls through
// Controle, which keeps the first failure of the bench that runs. The run's
// report (bench/Main.cpp) marks that bench as failed with it, so that a
// baseline whose statement never ran cannot pass for a fast one. A raw
// connection also gets the functions the schema's indexes and triggers call
// (CleRecherche) and the lists' collation (FRANCAIS), as the program's
// connections do.

#include "core/CleRecherche.h"
#include "core/OrdreFrancais.h"

#include <sqlite3.h>
#include <string>

namespace Controle {

inline std::string& Echec() {
  static std::string echec;
  return echec;
}

// The failure kept since the last call, emptied.
inline std::string Prendre() {
  std::string echec;
  echec.swap(Echec());
  return echec;
}

inline int Noter(int code, sqlite3* db, const char* quoi) {
  if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE && Echec().empty())
    Echec() = std::string("SQLite brut, ") + (quoi ? quoi : "") + " : " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  return code;
}

// db is read once the opening has written it (the arguments of a call are
// evaluated in no set order).
inline int Ouvrir(int code, sqlite3** connexion, const char* quoi) {
  sqlite3* db = *connexion;
  Noter(code, db, quoi);
  if (code == SQLITE_OK && !(CleRecherche::Declarer(db) && OrdreFrancais::Declarer(db)))
    Noter(SQLITE_ERROR, db, "fonctions de la base");
  return code;
}

inline int Pas(sqlite3_stmt* requete) {
  if (!requete) return Noter(SQLITE_MISUSE, nullptr, "requête non préparée");
  return Noter(::sqlite3_step(requete), sqlite3_db_handle(requete), sqlite3_sql(requete));
}

}  // namespace Controle

#define sqlite3_open_v2(fichier, db, ...) \
  Controle::Ouvrir(::sqlite3_open_v2(fichier, db, __VA_ARGS__), db, "ouverture")
#define sqlite3_open(fichier, db) Controle::Ouvrir(::sqlite3_open(fichier, db), db, "ouverture")
#define sqlite3_prepare_v2(db, sql, ...) Controle::Noter(::sqlite3_prepare_v2(db, sql, __VA_ARGS__), db, sql)
#define sqlite3_exec(db, sql, ...) Controle::Noter(::sqlite3_exec(db, sql, __VA_ARGS__), db, sql)
#define sqlite3_step(requete) Controle::Pas(requete)
#define sqlite3_reset(requete) Controle::Noter(::sqlite3_reset(requete), sqlite3_db_handle(requete), "reset")
#define sqlite3_bind_text(requete, ...) \
  Controle::Noter(::sqlite3_bind_text(requete, __VA_ARGS__), sqlite3_db_handle(requete), "liaison")
#define sqlite3_bind_text16(requete, ...) \
  Controle::Noter(::sqlite3_bind_text16(requete, __VA_ARGS__), sqlite3_db_handle(requete), "liaison")
#define sqlite3_bind_int(requete, ...) \
  Controle::Noter(::sqlite3_bind_int(requete, __VA_ARGS__), sqlite3_db_handle(requete), "liaison")
#define sqlite3_bind_int64(requete, ...) \
  Controle::Noter(::sqlite3_bind_int64(requete, __VA_ARGS__), sqlite3_db_handle(requete), "liaison")
#define sqlite3_bind_double(requete, ...) \
  Controle::Noter(::sqlite3_bind_double(requete, __VA_ARGS__), sqlite3_db_handle(requete), "liaison")
