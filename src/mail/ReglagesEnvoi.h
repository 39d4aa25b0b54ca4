#pragma once
// Values of the SMTP channel that the settings store does not hold yet: the
// CA file that checks the server's certificate (a site with its own CA, the
// tests' peers) and the time limits of the exchanges. They start with the
// values a fresh process uses.

#include <QString>

struct ReglagesEnvoi {
  // CA certificates in PEM; empty: the system's store.
  QString fichierAutorites;
  int delaiConnexionMs = 30000;
  int delaiReponseS = 60;
  int delaiLenteurS = 60;

  static ReglagesEnvoi& Courants();
};
