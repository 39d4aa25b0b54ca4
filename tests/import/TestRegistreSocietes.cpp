// What the company-register look-up reads in the register's pages: the
// query, the results of a search page, the legal details of a company page.

#include "import/RegistreSocietes.h"

#include <gtest/gtest.h>

using RegistreSocietes::Resultats;

namespace {

// Opens the result table in the pages built by Page. Each case made with it expects tableTrouvee
// to be true, and the one page written without a table expects false.
const QString kTable = QStringLiteral(
    "<table align=\"center\" border=\"0\" cellpadding=\"2\" cellspacing=\"2\" width=\"100%\">");

// A search page of results, each as the register writes it: the bold name
// and its link, two lines, then the detail line.
QString Page(const QStringList& resultats, bool fermee = true) {
  // With fermee false the page stops right after the last result, with neither the closing table
  // tag nor the end of the document.
  QString page = QStringLiteral("<html><body><p>Recherche</p>\n") + kTable + u'\n';
  for (const QString& r : resultats) page += r;
  if (fermee) page += QStringLiteral("</table>\n<p>fin</p></body></html>");
  return page;
}

// The place of the line breaks matters: the detail stands alone on the third line after the one
// holding the name and the link, as the last piece of the result.
QString Resultat(const QString& nom, const QString& lien, const QString& detail) {
  // The three values go in with a single arg call, so a percent sign inside a name or a link is
  // not taken for a later placeholder.
  return QStringLiteral("<tr><td>\t<b>%1</b> <a href=\"%2\">fiche</a>\n<br>\n<i>\n%3\n").arg(nom, lien, detail);
}

}  // namespace

TEST(RegistreSocietes, LaRequete) {
  // Capitals and accents go, and a blank is written %20.
  EXPECT_EQ(RegistreSocietes::Requete(QStringLiteral("Société Générale")).toStdString(), "societe%20generale");
  // The ampersand and the blanks on both sides of it shrink to one %20, not three.
  EXPECT_EQ(RegistreSocietes::Requete(QStringLiteral("Dupont & Fils")).toStdString(), "dupont%20fils");
  // An apostrophe separates words like a blank does: "L'Atelier" is searched as "l atelier".
  EXPECT_EQ(RegistreSocietes::AdresseRecherche(QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("L'Atelier")).toStdString(),
            "http://127.0.0.1:8080/cgi-bin/mainsrch?champ=l%20atelier");
}

// Reading stops at the first result that lacks a piece it needs, and keeps the results already
// read. In "detail sans parenthese", ACME is kept, BETA is lost and interrompue is true. A table
// that is never closed is another matter: its result is not returned, yet interrompue stays false.
TEST(RegistreSocietes, LesResultatsDUnePageDeRecherche) {
  struct Cas {
    const char* nom;
    QString page;
    bool table, interrompue;
    // The parenthesised part is cut out of the detail, but the blanks around it stay: "Lyon
    // (69003) - Commerce de gros" gives "Lyon", two blanks, then "- Commerce de gros". Entities
    // are decoded, except that a double quote comes out as a single one.
    std::vector<std::string> attendus;  // nom|lien|detail
  } cas[] = {
      {"deux resultats",
       Page({Resultat(QStringLiteral("ACME SARL"), QStringLiteral("/x/acme-123.html"), QStringLiteral("Lyon (69003) - Commerce de gros")),
             Resultat(QStringLiteral("L'ÉCOLE « DU BOIS »"), QStringLiteral("/x/ecole-9.html"), QStringLiteral("Paris (75011) Formation"))}),
       true, false,
       {"ACME SARL|/x/acme-123.html|Lyon  - Commerce de gros", "L'ÉCOLE « DU BOIS »|/x/ecole-9.html|Paris  Formation"}},
      {"entites", Page({Resultat(QStringLiteral("DUPONT &amp; FILS"), QStringLiteral("/x/d.html"),
                                 QStringLiteral("Lyon (69003) Caf&eacute; &#233;t&#xE9; &quot;bio&quot;"))}),
       true, false, {"DUPONT & FILS|/x/d.html|Lyon  Café été 'bio'"}},
      {"sans table", QStringLiteral("<html>aucun résultat</html>"), false, false, {}},
      {"table sans resultat", Page({}), true, false, {}},
      {"table non fermee", Page({Resultat(QStringLiteral("ACME"), QStringLiteral("/a"), QStringLiteral("Lyon (1)"))}, false), true,
       false, {}},
      {"detail sans parenthese",
       Page({Resultat(QStringLiteral("ACME"), QStringLiteral("/a"), QStringLiteral("Lyon (1) x")),
             Resultat(QStringLiteral("BETA"), QStringLiteral("/b"), QStringLiteral("Lyon sans code"))}),
       true, true, {"ACME|/a|Lyon  x"}},
      {"lien sans guillemet fermant",
       Page({QStringLiteral("<b>ACME</b> <a href=\"/a>fiche</a>\n\n\nLyon (1)\n")}), true, true, {}},
  };
  for (const Cas& c : cas) {
    const Resultats r = RegistreSocietes::LireResultats(c.page);
    EXPECT_EQ(r.tableTrouvee, c.table) << c.nom;
    EXPECT_EQ(r.interrompue, c.interrompue) << c.nom;
    // Joining the three fields lets one comparison check the number of results, their order and
    // their contents.
    std::vector<std::string> lus;
    for (const auto& resultat : r.resultats) lus.push_back(QString(resultat.nom + u'|' + resultat.lien + u'|' + resultat.detail).toStdString());
    EXPECT_EQ(lus, c.attendus) << c.nom;
  }
  // Every result is kept, the twelfth and the last ones too.
  QStringList nombreux;
  // The detail needs its "(1)": without a parenthesis the first result would interrupt the
  // reading.
  for (int i = 0; i < 14; ++i) nombreux << Resultat(QStringLiteral("S%1").arg(i), QStringLiteral("/s%1").arg(i), QStringLiteral("x (1)"));
  const Resultats r = RegistreSocietes::LireResultats(Page(nombreux));
  // An assertion that stops the test, since at(11) and last() below need those elements to exist.
  ASSERT_EQ(r.resultats.size(), 14);
  EXPECT_EQ(r.resultats.at(11).lien, QStringLiteral("/s11"));
  EXPECT_EQ(r.resultats.last().nom, QStringLiteral("S13"));
  EXPECT_FALSE(r.interrompue);
}

TEST(RegistreSocietes, LesRenseignementsJuridiques) {
  // "Forme juridique" is placed before the heading as well, to show that labels outside the block
  // do not count. Inside it the label comes twice, and both values are expected, in page order.
  // PDG and its value are expected nowhere in the text.
  const QString page = QStringLiteral(
      "<html><body><p>Menu</p><p>Forme juridique</p><p>ignoré avant le bloc</p>"
      "<h2>Renseignements juridiques</h2><table>"
      "<tr><td>Forme juridique</td></tr><tr><td>SARL</td></tr>"
      "<tr><td>Siège social</td></tr><tr><td>12 rue de l'Église 69002 Lyon</td></tr>"
      "<tr><td>PDG</td></tr><tr><td>Jean Dupont</td></tr>"
      "<tr><td>Forme  juridique</td></tr><tr><td>SAS</td></tr>"
      "<tr><td>SIRET</td></tr><tr><td>123 456 789 00012</td></tr>"
      "</table><a href=\"/cartographie_gratuite_des_dirigeants/x\">carte</a><p>Activité</p></body></html>");
  // From this long title only the quoted part, ACME SARL, is kept as the first line. Each line of
  // the result, the last one included, ends with CR LF.
  const std::string texte =
      RegistreSocietes::TexteJuridique(page, QStringLiteral("Fiche de la société \"ACME SARL\" à Lyon")).toStdString();
  EXPECT_EQ(texte,
            "ACME SARL\r\n"
            "Forme juridique\r\nSARL\r\n"
            "Siège social\r\n12 rue de l'Église 69002 Lyon\r\n"
            // The page's blanks are collapsed by the HTML reading first: a
            // label written with two blanks stays a label.
            "Forme juridique\r\nSAS\r\n"
            "SIRET\r\n123 456 789 00012\r\n");
  // A short title keeps its quotes; a page without its markers is taken
  // whole; a label on the last line adds nothing.
  EXPECT_EQ(RegistreSocietes::TexteJuridique(QStringLiteral("Activité"), QStringLiteral("\"ACME\"")).toStdString(),
            "\"ACME\"\r\n");
}

TEST(RegistreSocietes, UnePageEnCRLFSeLitCommeEnLF) {
  const QString lf = QStringLiteral(
      "<html>\n<body>\n<h2>Renseignements juridiques</h2>\n<table>\n<tr><td>Activité</td>\n<td>Conseil</td></tr>\n"
      "<tr><td>Gérant</td>\n<td>Zoé D'Arcy</td></tr>\n</table>\n<p>cartographie_gratuite_des_dirigeants</p>\n</body>\n</html>\n");
  QString crlf = lf;
  // The text holds bare line feeds only, so this replacement cannot double a carriage return. It
  // changes the copy and leaves lf as it was.
  crlf.replace(u'\n', QStringLiteral("\r\n"));
  const QString titre = QStringLiteral("L'Atelier « Dupré »");
  EXPECT_EQ(RegistreSocietes::TexteJuridique(crlf, titre).toStdString(), RegistreSocietes::TexteJuridique(lf, titre).toStdString());
  // The comparison above would also pass if both readings were wrong in the same way, so the exact
  // text is checked too.
  EXPECT_EQ(RegistreSocietes::TexteJuridique(lf, titre).toStdString(),
            "L'Atelier « Dupré »\r\nActivité\r\nConseil\r\nGérant\r\nZoé D'Arcy\r\n");

  QString recherche = Page({Resultat(QStringLiteral("ACME SARL"), QStringLiteral("/x/acme-123.html"),
                                     QStringLiteral("Lyon (69003) - Commerce de gros"))});
  // The detail is found by its line; a carriage return left at its end would make the exact
  // comparison below fail.
  recherche.replace(u'\n', QStringLiteral("\r\n"));
  const Resultats r = RegistreSocietes::LireResultats(recherche);
  ASSERT_EQ(r.resultats.size(), 1);
  EXPECT_EQ(r.resultats.at(0).detail.toStdString(), "Lyon  - Commerce de gros");
  EXPECT_EQ(r.resultats.at(0).lien.toStdString(), "/x/acme-123.html");
}
