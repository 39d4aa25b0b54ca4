// Holds a lock on a database file until its standard input closes, as
// another program or workstation would. Prints "verrouille" once it holds it.
// usage: outil_verrou <fichier> [attente|lecture|wal]
//   (no mode)  an exclusive lock, as a program that opened the file exclusively,
//              refused at once when another connection is reading
//   attente    the same lock, taken once a read of another connection ends
//   lecture    a read lock: a read transaction left open
//   wal        the file switched to WAL and kept open in that mode

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: outil_verrou <fichier> [attente|lecture|wal]\n");
    return 2;
  }
  const char* mode = argc == 3 ? argv[2] : "";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 3;
  if (std::strcmp(mode, "attente") == 0) sqlite3_busy_timeout(db, 10000);
  const char* sql =
      "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS Verrou (x INTEGER);"
      "INSERT INTO Verrou VALUES (1);";
  if (std::strcmp(mode, "lecture") == 0) sql = "BEGIN; SELECT count(*) FROM sqlite_master;";
  if (std::strcmp(mode, "wal") == 0) sql = "PRAGMA journal_mode=WAL; SELECT count(*) FROM sqlite_master;";
  char* erreur = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &erreur) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", erreur ? erreur : "?");
    return 4;
  }
  std::printf("verrouille\n");
  std::fflush(stdout);
  std::string ligne;
  while (std::getline(std::cin, ligne)) {
  }
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return 0;
}
