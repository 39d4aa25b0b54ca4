#pragma once

#include <QString>

class Enregistrements;

// One contact of the company shown, as its card (CarteSociete) draws it.
struct ContactCarte {
  qint64 num = 0;
  QString titre, nom, prenom, fonction, service, email, telephone, mobile;
  // First name and name joined by a blank, either alone when the other is empty.
  QString NomAffiche() const;
  // Function, e-mail, telephone and mobile, one a line.
  QString Detail() const;
  // The contact of a row of Contacts (or of a query with its column names).
  static ContactCarte Lire(const Enregistrements& ligne);
};
