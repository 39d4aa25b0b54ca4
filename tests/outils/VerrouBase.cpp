// Holds an exclusive lock on a database file until its standard input
// closes, as another program that opened the file exclusively would.
// Prints "verrouille" once the lock is held.

#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: outil_verrou <fichier>\n");
    return 2;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 3;
  const char* sql =
      "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS Verrou (x INTEGER);"
      "INSERT INTO Verrou VALUES (1);";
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
