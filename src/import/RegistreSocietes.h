#pragma once
// What the company-register look-up reads in the register's pages: the
// query of a search text, the results of a search page (name, link, detail
// line), and the legal details of a company page as the text the quick
// creation assistant analyses. Plain functions on texts; no network here.

#include <QList>
#include <QString>

namespace RegistreSocietes {

// The search text normalised, in lower case, each blank written "%20":
// "Société Générale" gives "societe%20generale".
QString Requete(const QString& recherche);
// The search page's address on the register of base address base.
QString AdresseRecherche(const QString& base, const QString& recherche);

struct Resultat {
  QString nom, lien, detail;
};
struct Resultats {
  QList<Resultat> resultats;
  // The page held the result table: the search ran (its launch node goes).
  bool tableTrouvee = false;
  // A result line could not be read: the search stops there, the results
  // before it stay, and so does the launch node.
  bool interrompue = false;
};
// Every result of the table is kept, however many there are.
Resultats LireResultats(const QString& page);

// The legal details of a company page: the title (the name between its
// quotes when a long title holds them), then each label line and the line
// that follows it.
QString TexteJuridique(const QString& page, const QString& titre);

}  // namespace RegistreSocietes
