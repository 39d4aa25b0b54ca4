#pragma once
// The database both contact-export benches start from: 500 companies in
// five categories and the given number of contacts spread over them, with
// accents and apostrophes, none exported yet.

#include "core/Base.h"

inline void RemplirContactsAExporter(Base& b, int contacts) {
  (void)b.Executer(QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
      "INSERT INTO Societes (Num, RaisonSociale, Categorie, Proprietaire, DateCreation, DtMAJ, Adresse1, CP, "
      "Ville, Telephone) SELECT i, 'Société n°' || i || ' d''Éloïse', 'Catégorie ' || (i % 5), '', "
      "'2026-03-01 00:00:00', '2026-03-01 00:00:00', i || ' rue de l''Église', '75011', 'Paris', "
      "'01 43 55 66 77' FROM n"));
  (void)b.Executer(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO Contacts (NumSoc, Nom, Prenom, Email, Fonction, Telephone) SELECT 1 + i % 500, "
                       "'L''Hermite' || i, 'Zoé' || i, 'contact' || i || '@x.fr', 'Gérant', '06 11 22 33 44' FROM n"),
                   {contacts});
}
