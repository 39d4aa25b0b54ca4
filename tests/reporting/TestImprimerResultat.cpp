// The result page of a query over a real database: headers, break rows,
// cells, totals, the chart, the count, the footer, the error line, the
// titles that steer it, the company links and the owner restriction.

#include "ImpressionTest.h"
#include "core/Formats.h"
#include "core/PageImprimee.h"
#include "core/Principale.h"
#include "core/RequeteUtilisateur.h"
#include "reporting/ActionsCochees.h"
#include "reporting/ModImpression.h"
#include "reporting/PageResultat.h"

#include <QFile>

namespace {

// Matches whole page lines, not substrings: an entry counts when it equals the given text exactly.
// Cells can therefore be counted without picking up longer lines that contain the same markup.
qsizetype Compter(const QStringList& lignes, const QString& ligne) { return lignes.count(ligne); }

}  // namespace

// Adds two helpers to the printing fixture: one seeds a company with its invoice, the other cuts
// the totals row out of a printed page. The tests below run a query through the page writer and
// compare the resulting lines.
class ImprimerResultatTest : public ImpressionTest {
 protected:
  // A company with one invoice of that amount.
  void Facture(const QString& nom, const QString& categorie, const QString& date, double totalHT) {
    // The company goes in first because its number is the invoice's NumSoc, which the tests use to
    // join the two tables.
    const qint64 num = Societe(nom, {{"Categorie", categorie}});
    Inserer(QStringLiteral("Finance"),
            {{"NumSoc", num}, {"TypeDocument", "Facture"}, {"DateCreation", date}, {"TotalHT", totalHT}});
  }
  // The totals row's cells.
  static QStringList Totaux(const QStringList& page) {
    // Works backwards from the line that closes the table: the nearest plain <tr> line before it
    // opens the totals row. The header row cannot be mistaken for it, since its tag carries a
    // BGCOLOR attribute. The slice leaves out both the opening and the closing line.
    const qsizetype fin = page.indexOf(QStringLiteral("</tr></table>"));
    const qsizetype debut = page.lastIndexOf(QStringLiteral("<tr>"), fin);
    return page.mid(debut + 1, fin - debut - 1);
  }
};

// Follows one page from its first line to its footer. Two companies share a category and a third
// has another, so the same data shows both a break that covers several rows and a change of break.
TEST_F(ImprimerResultatTest, EntetesRupturesCellulesEtTotaux) {
  Facture(QStringLiteral("ACME"), QStringLiteral("Client"), QStringLiteral("2026-03-05 14:30:00"), 2.5);
  Facture(QStringLiteral("BETA"), QStringLiteral("Client"), QStringLiteral("2026-03-06 00:00:00"), 2.5);
  Facture(QStringLiteral("GAMMA"), QStringLiteral("prospect"), QStringLiteral("2026-03-07 00:00:00"), 10.5);
  // The alias rupture turns the first column into break rows, and sorting on it keeps equal
  // categories together. Without the sort, the same category could come up again later and print a
  // second break row.
  const QString chemin = ImprimerResultat(
      QStringLiteral("Essai"),
      QStringLiteral("SELECT s.Categorie as rupture, s.RaisonSociale, f.DateCreation, f.TotalHT FROM Finance f "
                     "JOIN Societes s ON s.Num = f.NumSoc ORDER BY 1, 2"));
  ASSERT_FALSE(chemin.isEmpty());
  EXPECT_TRUE(chemin.endsWith(QStringLiteral("/TempQuorvel.html")));
  EXPECT_EQ(apercu->Apercus(), 1);
  // The page is read back as a list of lines, so the checks below depend on how the writer cuts
  // its lines as well as on the markup.
  const QStringList page = DernierePage();
  // The break column keeps its place in the header row but with an empty title, so the headers
  // still line up with the four cells of each row.
  EXPECT_EQ(page.mid(0, 9), (QStringList{"<html><body>", "<font face='Arial' size=5><b>Essai</b><hr>",
                                         "<table bgcolor=#D0D0D0 cellpadding=0 cellspacing=1>", "<tr BGCOLOR=#EEEEEE>",
                                         "<td><FONT SIZE=2><b></td>", "<td><FONT SIZE=2><b>Raisonsociale</td>",
                                         "<td><FONT SIZE=2><b>Date Creation</td>", "<td><FONT SIZE=2><b>Total Ht</td>", "</tr>"}));
  // The break row spans all four columns of this query. The break text is expected in capitals,
  // although the stored categories are Client and prospect.
  const QString rupture = QStringLiteral(
      "<td colspan='4' style=\"BORDER-BOTTOM: grey 1pt solid;\"><FONT SIZE=2 color=#606060><br>&nbsp;%1</td></tr>");
  // ACME and BETA are both Client, so one break row must serve the two of them. A count of 2 would
  // mean the break is printed for each row instead of at each change.
  EXPECT_EQ(Compter(page, rupture.arg(QStringLiteral("CLIENT"))), 1);
  EXPECT_EQ(Compter(page, rupture.arg(QStringLiteral("PROSPECT"))), 1);
  // In the data rows the break column leaves an empty cell, one for each of the three invoices.
  EXPECT_EQ(Compter(page, QStringLiteral("<td></td>")), 3);
  // The time is printed when there is one. The BETA invoice, stored at midnight, shows its date
  // alone in the next check.
  EXPECT_TRUE(page.contains(QStringLiteral("<td><FONT SIZE=2>05/03/2026 14:30:00</td>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<td><FONT SIZE=2>06/03/2026</td>")));
  EXPECT_EQ(Compter(page, QStringLiteral("<td align=right><FONT SIZE=2>2,50</td>")), 2);
  EXPECT_TRUE(page.contains(QStringLiteral("<td align=right><FONT SIZE=2>10,50</td>")));
  // 2,5 + 2,5 rounds to 2 then 4; + 10,5 gives 14,5, rounded to 14.
  EXPECT_EQ(Totaux(page), (QStringList{"<td><FONT SIZE=2></td>", "<td><FONT SIZE=2></td>", "<td><FONT SIZE=2></td>",
                                       "<td align=right><FONT SIZE=2><b>14</b></td>"}));
  EXPECT_TRUE(page.contains(QStringLiteral("<font face='Arial' size=2>Nombre d'occurrences : 3</font><br><hr>")));
  EXPECT_EQ(page.mid(page.size() - 2),
            (QStringList{"<font face='Arial' size=1> Edité le  11/03/2026  depuis Brennix par  martin</FONT></html>", "<br>"}));
  // No chart for four columns.
  EXPECT_FALSE(page.contains(QStringLiteral("<table cellspacing=5 bgcolor=#f0f0f0>")));
}

// The running total is rounded to a whole number after each row, and a half goes to the even
// neighbour, so the result can differ from the rounded sum. The cases also fix which columns get
// no total at all.
TEST_F(ImprimerResultatTest, LesTotauxArrondisAChaqueAddition) {
  struct Cas {
    const char* nom;
    QString requete;
    QString total;
  };
  const QString vide = QStringLiteral("<td><FONT SIZE=2></td>");
  // For 10,50 twice: 10.5 rounds to 10, then 10 + 10.5 = 20.5 rounds to 20, not 21. The plain sum
  // is a single row of 26 and stays 26. The same sum under the alias S is no longer treated as
  // money and its cell is empty, as it is for plain decimals and for totals of zero or below.
  const QList<Cas> cas{
      {"entiers", QStringLiteral("SELECT 3 AS N UNION ALL SELECT 4"), QStringLiteral("<td align=right><FONT SIZE=2><b>7</b></td>")},
      {"monnaie 2,5", QStringLiteral("SELECT TotalHT FROM Finance WHERE TotalHT = 2.5"),
       QStringLiteral("<td align=right><FONT SIZE=2><b>4</b></td>")},
      {"monnaie 10,50", QStringLiteral("SELECT TotalHT FROM Finance WHERE TotalHT = 10.5"),
       QStringLiteral("<td align=right><FONT SIZE=2><b>20</b></td>")},
      {"somme de monnaie", QStringLiteral("SELECT sum(TotalHT) FROM Finance"), QStringLiteral("<td align=right><FONT SIZE=2><b>26</b></td>")},
      {"somme renommée", QStringLiteral("SELECT sum(TotalHT) AS S FROM Finance"), vide},
      {"réels", QStringLiteral("SELECT 2.5 AS R UNION ALL SELECT 2.5"), vide},
      {"zéro", QStringLiteral("SELECT 0 AS N"), vide},
      {"négatif", QStringLiteral("SELECT -5 AS N"), vide},
  };
  // Each amount is stored twice so that the WHERE on one amount gives two rows, enough to show the
  // rounding at the second addition.
  for (double montant : {2.5, 2.5, 10.5, 10.5})
    Inserer(QStringLiteral("Finance"), {{"NumSoc", 1}, {"TypeDocument", "Facture"}, {"TotalHT", montant}});
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_FALSE(ImprimerResultat(QStringLiteral("Totaux"), c.requete).isEmpty());
    // These queries have one column, so the totals row must hold exactly one cell.
    EXPECT_EQ(Totaux(DernierePage()), QStringList{c.total});
  }
}

// Covers the bar chart drawn for two-column results: its place in the page, the length and colour
// of the bars, the percentages, and what happens with values that are left out of the total.
TEST_F(ImprimerResultatTest, LeGraphiqueDesResultatsADeuxColonnes) {
  for (const auto& [nom, effectif] : {std::pair{"ALPHA", 40}, {"BRAVO", 20}, {"CHARLIE", 10}})
    Societe(QString::fromLatin1(nom), {{"Effectif", effectif}, {"CA", effectif * 1.5}});
  ASSERT_FALSE(ImprimerResultat(QStringLiteral("Effectifs"),
                                QStringLiteral("SELECT Ville, Effectif FROM Societes ORDER BY Effectif DESC")).isEmpty());
  // Ville is empty: the rows are told apart by their bars.
  QStringList page = DernierePage();
  // The chart is found by its table tag, whose colour and spacing differ from those of the result
  // table. The lines around it are then checked by their distance from this index.
  const qsizetype debut = page.indexOf(QStringLiteral("<table cellspacing=5 bgcolor=#f0f0f0>"));
  ASSERT_GE(debut, 0);
  EXPECT_EQ(page.at(debut - 1), QStringLiteral("<html><font face=arial color=#606060>"));
  EXPECT_EQ(page.at(debut + 1), QStringLiteral("<tr><td><b>Ville</b></td><td><b>Valeur</b></td></tr>"));
  struct Barre {
    QString couleur;
    int points;
    QString pourcent;
  };
  // The total is 70 and the largest value 40. A bar has one dot plus up to 50 in proportion to the
  // largest: 40 gives 51, 20 gives 25 + 1 = 26, and 10 gives 12.5, cut to 12, + 1 = 13.
  // Percentages drop their decimals: 20 / 70 is 28.57 and prints 28.
  const QList<Barre> attendues{{"#ee6060", 51, "57"}, {"#60ee60", 26, "28"}, {"#60ee60", 13, "14"}};
  // Skips the table tag and the heading row; from here the index moves through the bars line by
  // line.
  qsizetype i = debut + 2;
  for (const Barre& barre : attendues) {
    SCOPED_TRACE(barre.points);
    ASSERT_LT(i, page.size());
    EXPECT_EQ(page.at(i++), QStringLiteral("<tr><td ></td><td><span style=\"color:%1;background:%1;\">").arg(barre.couleur));
    // Each dot is a line of its own in the page, so the length of a bar is the number of
    // consecutive lines that hold a single dot.
    int points = 0;
    while (i < page.size() && page.at(i) == u".") ++points, ++i;
    EXPECT_EQ(points, barre.points);
    EXPECT_EQ(page.at(i++), QStringLiteral("</span><small>&nbsp;(%1%)</small>").arg(barre.pourcent));
    EXPECT_EQ(page.at(i++), QStringLiteral("</td></tr>"));
  }
  EXPECT_EQ(page.mid(i, 2), (QStringList{"</table>", "</html>"}));

  // Decimals that are not money are not totalled: bars of one dot, 0 %.
  ASSERT_FALSE(ImprimerResultat(QStringLiteral("CA"), QStringLiteral("SELECT RaisonSociale, CA FROM Societes")).isEmpty());
  page = DernierePage();
  EXPECT_EQ(page.count(QStringLiteral("<tr><td >ALPHA</td><td><span style=\"color:#60ee60;background:#60ee60;\">")), 1);
  // CA holds 60, 30 and 15 as decimals. With nothing counted in the total, each of the three bars
  // falls back to its single starting dot, which makes three dots in the whole page.
  EXPECT_EQ(page.count(QStringLiteral(".")), 3);
  EXPECT_EQ(page.count(QStringLiteral("</span><small>&nbsp;(0%)</small>")), 3);

  // A decimal far above the counted whole numbers (not counted itself) gets
  // the full bar of the largest, not a page of billions of dots.
  ASSERT_FALSE(ImprimerResultat(QStringLiteral("Extrêmes"),
                                QStringLiteral("SELECT 'A', 1 UNION ALL SELECT 'B', 1e300 UNION ALL SELECT 'C', 0.5 "
                                               "UNION ALL SELECT 'D', 1000000.5"))
                   .isEmpty());
  page = DernierePage();
  // B and D exceed the largest counted value, which is the 1 of row A. Both must stop at 51 dots,
  // the length that row A itself gets.
  for (const char* ligne : {"B", "D"}) {
    SCOPED_TRACE(ligne);
    const qsizetype debut =
        page.indexOf(QStringLiteral("<tr><td >%1</td><td><span style=\"color:#60ee60;background:#60ee60;\">").arg(ligne));
    ASSERT_GE(debut, 0);
    int points = 0;
    for (qsizetype k = debut + 1; k < page.size() && page.at(k) == u"."; ++k) ++points;
    EXPECT_EQ(points, 51);
  }
  // In row order: A is the largest counted value and has 51 dots, B is capped at 51, C is half of
  // A with 25 + 1 = 26, and D is capped at 51.
  EXPECT_EQ(page.count(QStringLiteral(".")), 51 + 51 + 26 + 51);
}

// Tests both sides of the limits: 49 rows still get a chart and 50 do not, a single row has
// nothing to compare, and a third column rules the chart out even with few rows.
TEST_F(ImprimerResultatTest, PasDeGraphiqueHorsDeDeuxAQuaranteNeufLignesADeuxColonnes) {
  struct Cas {
    const char* nom;
    int societes;
    QString requete;
    bool graphique;
  };
  const QList<Cas> cas{{"49 lignes", 49, QStringLiteral("SELECT RaisonSociale, Effectif FROM Societes"), true},
                       {"50 lignes", 50, QStringLiteral("SELECT RaisonSociale, Effectif FROM Societes"), false},
                       {"1 ligne", 1, QStringLiteral("SELECT RaisonSociale, Effectif FROM Societes"), false},
                       {"3 colonnes", 3, QStringLiteral("SELECT RaisonSociale, Effectif, CP FROM Societes"), false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The table is emptied before each case because the number of rows decides the outcome;
    // companies left from the case before would shift it.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    for (int i = 0; i < c.societes; ++i) Societe(QStringLiteral("S%1").arg(i), {{"Effectif", i + 1}});
    ASSERT_FALSE(ImprimerResultat(QStringLiteral("Graphique"), c.requete).isEmpty());
    EXPECT_EQ(DernierePage().contains(QStringLiteral("<table cellspacing=5 bgcolor=#f0f0f0>")), c.graphique);
  }
}

// An empty result and a failed query both still produce a file and open a preview. The empty one
// keeps its full layout with a count of 0, while the failed one is reduced to the error line.
TEST_F(ImprimerResultatTest, ResultatVideEtRequeteFautive) {
  ASSERT_FALSE(ImprimerResultat(QStringLiteral("Vide"), QStringLiteral("SELECT RaisonSociale FROM Societes")).isEmpty());
  QStringList page = DernierePage();
  EXPECT_TRUE(page.contains(QStringLiteral("<font face='Arial' size=2>Nombre d'occurrences : 0</font><br><hr>")));
  EXPECT_EQ(Totaux(page), QStringList{"<td><FONT SIZE=2></td>"});

  ASSERT_FALSE(ImprimerResultat(QStringLiteral("Erreur"), QStringLiteral("Select x from TableAbsente")).isEmpty());
  // The user reads what failed in French; the engine's words go to the log.
  EXPECT_EQ(DernierePage(), QStringList{QStringLiteral("<br>la table « TableAbsente » n'existe pas")});
  // One preview for the empty result and one for the error page. The failure is told through the
  // page itself, so no question may have been put to the user.
  EXPECT_EQ(apercu->Apercus(), 2);
  EXPECT_TRUE(reponses->Questions().isEmpty());
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("no such table: TableAbsente")));
}

// The word reporting in the title, in upper or lower case and at any position, keeps the preview
// closed. The file is still written and its path returned, which is why the page is read here from
// that path.
TEST_F(ImprimerResultatTest, UnTitreReportingNOuvrePasDApercu) {
  Societe(QStringLiteral("ACME"));
  for (const char* titre : {"Reporting. Clients", "REPORTING", "Mon reporting"}) {
    SCOPED_TRACE(titre);
    const QString chemin = ImprimerResultat(QString::fromUtf8(titre), QStringLiteral("SELECT RaisonSociale FROM Societes"));
    ASSERT_FALSE(chemin.isEmpty());
    EXPECT_TRUE(ApercuTemoin::Lignes(chemin).contains(QStringLiteral("<td><FONT SIZE=2><A Href=\"#ACME\">ACME</A></td>")));
  }
  EXPECT_TRUE(apercu->Fichiers().isEmpty());
  EXPECT_EQ(apercu->Apercus(), 0);
}

// A title with "Nombre d'actions" shows only the events whose type is ticked, recognised here from
// the wording of their detail. With no type ticked, no event is shown.
TEST_F(ImprimerResultatTest, NombreDActionsNeMontreQueLesTypesCoches) {
  const qint64 acme = Societe(QStringLiteral("ACME"));
  Evenement(acme, QStringLiteral("2026-03-02 10:00:00"), QStringLiteral("Visite du site de Lyon"));
  Evenement(acme, QStringLiteral("2026-03-03 10:00:00"), QStringLiteral("Appel de M. Durand"));
  Evenement(acme, QStringLiteral("2026-03-04 10:00:00"), QStringLiteral("Devis n° 12 envoyé"));
  const QString requete = QStringLiteral("SELECT Detail FROM Evenements ORDER BY DateEvenement");
  struct Cas {
    const char* nom;
    QStringList cochees;
    QStringList montrees;
  };
  const QList<Cas> cas{{"aucune", {}, {}},
                       {"rendez-vous", {"Rendez-vous / Entretien"}, {"Visite du site de Lyon"}},
                       {"deux", {"Contact téléphonique", "Bon de commande / Devis"}, {"Appel de M. Durand", "Devis n° 12 envoyé"}}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The callback captures the case by value, so it holds its own copy of the ticked types and
    // does not depend on the loop variable once installed.
    ActionsCochees::Definir([c] { return c.cochees; });
    ASSERT_FALSE(ImprimerResultat(QStringLiteral("Nombre d'actions de mars"), requete).isEmpty());
    const QStringList page = DernierePage();
    QStringList montrees;
    // Keeps only the data cells: header cells contain <b>, and the rule and the empty totals cell
    // are excluded by their exact text. The cell's opening markup is 17 characters long and </td>
    // is 5, so the slice leaves the bare detail.
    for (const QString& ligne : page)
      if (ligne.startsWith(QStringLiteral("<td><FONT SIZE=2>")) && !ligne.contains(QStringLiteral("<b>")) && ligne != u"<td><FONT SIZE=2><hr></td>" &&
          ligne != u"<td><FONT SIZE=2></td>")
        montrees << ligne.mid(17, ligne.size() - 17 - 5);
    EXPECT_EQ(montrees, c.montrees);
    // The count covers the rows the query returned, not those shown, so it stays at 3 even when
    // every event is hidden.
    EXPECT_TRUE(page.contains(QStringLiteral("<font face='Arial' size=2>Nombre d'occurrences : 3</font><br><hr>")));
  }
  // The same title without the exact case filters nothing.
  ActionsCochees::Definir(nullptr);
  ASSERT_FALSE(ImprimerResultat(QStringLiteral("nombre d'Actions"), requete).isEmpty());
  EXPECT_TRUE(DernierePage().contains(QStringLiteral("<td><FONT SIZE=2>Appel de M. Durand</td>")));
}

// The company name holds an apostrophe, an accent, an ampersand and angle brackets. It must be
// escaped as HTML in the visible text and percent-encoded in the link, and the link must lead back
// to the exact name.
TEST_F(ImprimerResultatTest, UnNomDeSocieteResteDuTexteEtSonLienLeRetrouve) {
  const QString nom = QStringLiteral("L'ORÉAL & <Fils>");
  Societe(nom, {{"Telephone", "0478123456"}, {"Remarques", "ligne 1\r\nligne 2 <b>"}});
  ASSERT_FALSE(ImprimerResultat(QStringLiteral("Liens"), QStringLiteral("SELECT RaisonSociale, Telephone, Remarques FROM Societes")).isEmpty());
  const QStringList page = DernierePage();
  const QString cellule = QStringLiteral("<td><FONT SIZE=2><A Href=\"#L%27OR%C3%89AL%20%26%20%3CFils%3E\">L'ORÉAL &amp; &lt;Fils&gt;</A></td>");
  ASSERT_TRUE(page.contains(cellule)) << page.join(u'\n').toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("<td><FONT SIZE=2>04 78 12 34 56</td>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<td><FONT SIZE=2>ligne 1<br>ligne 2 &lt;b&gt;</td>")));
  // Takes the text between the first pair of double quotes, that is the link target with its
  // leading #, and checks that decoding it restores the stored name.
  const QString lien = cellule.section(u'"', 1, 1);
  EXPECT_EQ(SocieteDuLien(lien), nom);
  // The file holds only ASCII, every other character as a reference.
  QFile fichier(apercu->Fichiers().last());
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  // The raw bytes are checked because the lines compared above already show É as a character. In
  // the file it must be the reference &#201;, and lines must end with CR LF.
  const QByteArray octets = fichier.readAll();
  EXPECT_TRUE(octets.contains("L'OR&#201;AL &amp; &lt;Fils&gt;"));
  EXPECT_TRUE(std::all_of(octets.cbegin(), octets.cend(), [](char c) { return uchar(c) < 0x80; }));
  EXPECT_TRUE(octets.contains("</tr>\r\n"));
}

// A user of the service VENTES reads only the companies DroitModifSociete
// accepts, whatever the query's text, and the restriction is gone after.
TEST_F(ImprimerResultatTest, LUtilisateurDUnServiceNeLitQueSesSocietes) {
  // paul and d'Estaing share the service VENTES, while luc belongs to ACHATS. The apostrophe in
  // d'Estaing checks that a user name holding a quote does not break the restriction.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (Utilisateur, Parametres) VALUES "
                                            "('paul', 'MonService=VENTES'), ('luc', 'MonService=ACHATS'), "
                                            "('d''Estaing', 'MonService=VENTES')")));
  Principale::Perso.DefinirTexte(QStringLiteral("MonService"), QStringLiteral("VENTES"));
  for (const auto& [nom, proprietaire] : {std::pair{"SANS PROPRIETAIRE", ""}, {"DE MARTIN", "martin"}, {"DE PAUL", "paul"},
                                          {"DE LUC", "luc"}, {"D'ESTAING SA", "d'Estaing"}}) {
    const qint64 num = Societe(QString::fromUtf8(nom), {{"Proprietaire", QString::fromUtf8(proprietaire)}});
    Evenement(num, QStringLiteral("2026-03-02 10:00:00"), QStringLiteral("Visite"));
  }
  // Readable companies are those with no owner, those of the current user martin, and those whose
  // owner is in the same service. The one owned by luc is the only one that must stay hidden.
  const QStringList visibles{"SANS PROPRIETAIRE", "DE MARTIN", "DE PAUL", "D'ESTAING SA"};
  // Each query would defeat a restriction made by editing its text: a subquery in the select list,
  // the word where inside a string, and an OR, after which an added AND would bind to the last
  // condition alone.
  const QStringList requetes{
      QStringLiteral("select RaisonSociale from Societes order by 1"),
      QStringLiteral("select e.Detail, (select s.RaisonSociale from Societes s where s.Num = e.NumSoc) as Nom from Evenements e"),
      QStringLiteral("select RaisonSociale, 'nowhere' as Note from Societes"),
      QStringLiteral("select RaisonSociale from Societes where Proprietaire <> 'd''Estaing' or Proprietaire is null order by 1"),
  };
  for (const QString& requete : requetes) {
    SCOPED_TRACE(requete.toStdString());
    ASSERT_FALSE(ImprimerResultat(QStringLiteral("Sociétés"), requete).isEmpty());
    const QString page = DernierePage().join(u'\n');
    EXPECT_FALSE(page.contains(QStringLiteral("DE LUC"))) << page.toStdString();
    // A page that starts with <br> is the error page. Without this check, a query that failed
    // outright would also pass the test that DE LUC is absent.
    EXPECT_FALSE(page.startsWith(QStringLiteral("<br>"))) << page.toStdString();
    // The last query itself excludes the companies of d'Estaing, so that name is not expected
    // there.
    for (const QString& nom : visibles)
      if (!requete.contains(QStringLiteral("<> 'd''Estaing'")) || nom != u"D'ESTAING SA")
        EXPECT_TRUE(page.contains(nom)) << nom.toStdString();
  }
  // After the queries the full table must be readable again, with all five companies, and no
  // temporary table, view or trigger may remain on the connection.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).valeur.toInt(), 5);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master")).valeur.toInt(), 0);
}

// A heading splits a name at its inner capitals and lowers the rest, so TotalHT gives Total Ht,
// but RaisonSociale stays one word. The marker rupture is removed wherever it stands, which leaves
// Categorie_ from Categorie_rupture.
TEST(EnteteColonne, LesNomsDeColonnes) {
  struct Cas {
    const char* nom;
    const char* entete;
  };
  for (const Cas& c : {Cas{"RaisonSociale", "Raisonsociale"}, {"DateCreation", "Date Creation"}, {"TotalHT", "Total Ht"},
                       {"rupture", ""}, {"Categorie_rupture", "Categorie_"}, {"nom-contact", "Nom-Contact"}}) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(EnteteColonne(QString::fromUtf8(c.nom)), QString::fromUtf8(c.entete));
  }
}

// The report screen's rows, read by the user-SQL runner, give the same page;
// money columns are known by their names there.
TEST_F(ImprimerResultatTest, LesLignesDuneRequeteUtilisateur) {
  Facture(QStringLiteral("L'ORÉAL & <Fils>"), QStringLiteral("Client"), QStringLiteral("2026-03-05 00:00:00"), 10.5);
  Facture(QStringLiteral("BETA"), QStringLiteral("Client"), QStringLiteral("2026-03-06 00:00:00"), 10.5);
  const RequeteUtilisateur requetes;
  // Grouping by company with one invoice each makes the sum equal to the amount. Two rows with two
  // money columns therefore give four cells of 10,50, and each column totals 10, then 20.5 rounded
  // to 20.
  const ResultatRequete lu = requetes.Executer(
      {.texte = QStringLiteral("select s.RaisonSociale, f.TotalHT, sum(f.TotalHT) from Finance f, Societes s "
                               "where s.Num = f.NumSoc group by 1 order by 1")});
  ASSERT_TRUE(lu.Reussie()) << lu.message.toStdString();
  const QString chemin = ImprimerResultat(QStringLiteral("Reporting. Factures"), lu);
  ASSERT_FALSE(chemin.isEmpty());
  const QStringList page = ApercuTemoin::Lignes(chemin);
  EXPECT_TRUE(page.contains(QStringLiteral("<td><FONT SIZE=2><A Href=\"#L%27OR%C3%89AL%20%26%20%3CFils%3E\">L'ORÉAL &amp; &lt;Fils&gt;</A></td>")));
  EXPECT_EQ(page.count(QStringLiteral("<td align=right><FONT SIZE=2>10,50</td>")), 4);
  EXPECT_EQ(Totaux(page), (QStringList{"<td><FONT SIZE=2></td>", "<td align=right><FONT SIZE=2><b>20</b></td>",
                                       "<td align=right><FONT SIZE=2><b>20</b></td>"}));
  EXPECT_EQ(apercu->Apercus(), 0);

  const ResultatRequete refusee = requetes.Executer({.texte = QStringLiteral("select x from TableAbsente")});
  ASSERT_FALSE(refusee.Reussie());
  // This title does not contain reporting, so the refused query opens a preview, the only one in
  // this test. The message is escaped before it goes into the page.
  ASSERT_FALSE(ImprimerResultat(QStringLiteral("Liste"), refusee).isEmpty());
  EXPECT_EQ(DernierePage(), QStringList{QStringLiteral("<br>") + PageImprimee::Echapper(refusee.message)});
  EXPECT_EQ(apercu->Apercus(), 1);
}

// The page's own reading of stored dates gives what the formats of core give.
TEST(TexteValeur, LesDatesStockeesCommeLesFormats) {
  // Mixes valid dates with near misses: a day or month that does not exist, hour 24, a T
  // separator, letters in place of digits. Both functions must agree on each one, so a change to
  // one has to be made in the other.
  for (const char* texte : {"2024-03-05 14:30:00", "2024-03-05 00:00:00", "2024-03-05", "1899-12-30 14:30:00", "1899-12-30",
                            "2024-02-30 10:00:00", "2024-02-29 23:59:59", "2024-03-05T14:30:00", "2024-13-01", "2024-03-05 24:00:00",
                            "0099-01-01", "abcd-ef-gh", "2024-03-0a"}) {
    SCOPED_TRACE(texte);
    EXPECT_EQ(TexteValeur(QString::fromLatin1(texte)), Formats::TexteDateJet(QString::fromLatin1(texte)));
  }
  EXPECT_EQ(TexteValeur(QStringLiteral("2024-03-05 14:30:00")), QStringLiteral("05/03/2024 14:30:00"));
  EXPECT_EQ(TexteValeur(2.5), QStringLiteral("2,5"));
  EXPECT_EQ(TexteValeur(QVariant()), QString());
}

// The page writes most cells from the engine's UTF-8 text: for every kind of
// stored value (accents, characters beyond the first plane, bytes that are
// not UTF-8, a byte-order mark, line ends, markup, stored dates of every
// shape, numbers, blobs, NULL) its bytes are those of the same rows given as
// values, the way the report screen gives them.
TEST_F(ImprimerResultatTest, LesTextesDuMoteurDonnentLaPageDesValeurs) {
  // The columns have no declared type, so SQLite stores each value with the type it was given:
  // numbers stay numbers, blobs stay blobs, and text is not converted.
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TABLE Bazar (Num INTEGER PRIMARY KEY, RaisonSociale, Telephone, Texte, Effectif)")));
  // These are SQL expressions, not plain strings. The casts build text that is not valid UTF-8,
  // such as a lone lead byte (C3), an encoded surrogate (EDA080), an overlong form (C0AF) and a
  // code above the Unicode range (F4908080). The unquoted 0478123456 is stored as the integer
  // 478123456, unlike its quoted twin.
  const char* const valeurs[] = {
      "'ACME'", "'L''ORÉAL & <Fils>'", "'Société « Dupré » d''Anaïs'", "'emoji 😀 €'", "'ü'", "'2026-03-05 14:30:00'",
      "'2026-03-06 00:00:00'", "'2026-03-06'", "'1899-12-30'", "'1850-01-01'", "'2026-02-30'", "'2026-13-01 00:00:00'",
      "'2026-03-05 25:00:00'", "'2026-03-05T14:30:00'", "'2026-03-05 14:30:00 '", "'abcd-efghij'", "'abcé-12345'", "'éé-03-05xx'",
      "'SOCIÉTÉ-1234'", "'ligne 1' || char(13) || char(10) || 'ligne 2 <b>'", "'a' || char(10) || 'b' || char(13) || 'c'",
      "'nul' || char(0) || 'x'", "NULL", "''", "42", "-17", "3.5", "1e300", "X'00FF41'", "X''", "CAST(X'C3' AS TEXT)",
      "CAST(X'EDA080' AS TEXT)", "CAST(X'EFBBBF41' AS TEXT)", "CAST(X'EFBFBE' AS TEXT)", "CAST(X'F4908080' AS TEXT)",
      "CAST(X'C0AF' AS TEXT)", "'04 78 12 34 56'", "'+33612345678'", "'~a-b.c_d e%f/g'", "'&amp;'",
      "'0478123456'", "'0212345678'", "'0078123456'", "'047812345a'", "'047812345'", "'04781234567'", "'1478123456'",
      "0478123456", "'04781234\t6'"};
  int num = 0;
  // The same value goes into all four columns, so each one is tried as a company link, as a
  // telephone number, as plain text and under Effectif.
  for (const char* valeur : valeurs)
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Bazar VALUES (%1, %2, %2, %2, %2)").arg(++num).arg(QString::fromUtf8(valeur))));
  // Both pages get the same fixed date, user and place, so the footer cannot cause a difference in
  // the comparison.
  const OptionsResultat options{{QDate(2026, 3, 11), QStringLiteral("martin"), QStringLiteral("Brennix")}, {}};
  // The second query sends values through the break row as well. Starting after number 20, it
  // covers line ends, a NUL character, NULL, numbers, blobs, malformed text and telephone numbers.
  for (const QString& sql : {QStringLiteral("SELECT RaisonSociale, Telephone, Texte, Effectif FROM Bazar ORDER BY Num"),
                             QStringLiteral("SELECT Texte as rupture, Effectif, Texte FROM Bazar WHERE Num > 20 ORDER BY Num")}) {
    SCOPED_TRACE(sql.toStdString());
    SourceRequete requete(*base, sql, {});
    const QByteArray page = PageResultat(QStringLiteral("Bazar"), requete, options);
    // Reads the same SQL a second time, now as values. The column names are carried over too,
    // because the page decides from them which column is a break, a company link or a telephone
    // number.
    Enregistrements lues = base->OuvrirEnregistrements(sql);
    QStringList noms;
    for (int i = 0; i < lues.NombreChamps(); ++i) noms << lues.NomChamp(i);
    QList<QVariantList> lignes;
    for (; !lues.EstFin(); lues.Suivant()) {
      QVariantList ligne;
      for (int i = 0; i < noms.size(); ++i) ligne << lues.Champ(i);
      lignes << ligne;
    }
    SourceLignes donnees(noms, lignes);
    // The comparison is byte for byte, so any difference between the two ways of writing a cell
    // shows up here, whatever the value.
    EXPECT_EQ(page, PageResultat(QStringLiteral("Bazar"), donnees, options));
    EXPECT_TRUE(std::all_of(page.cbegin(), page.cend(), [](char c) { return uchar(c) < 0x80; }));
  }
  // A national number of ten digits is grouped by two, as the formatter writes it.
  SourceRequete numeros(*base, QStringLiteral("SELECT Telephone FROM Bazar WHERE Telephone = '0478123456'"), {});
  EXPECT_TRUE(PageResultat(QStringLiteral("Bazar"), numeros, options).contains("<td><FONT SIZE=2>04 78 12 34 56</td>"));
  SourceRequete requete(*base, QStringLiteral("SELECT RaisonSociale, Texte, Num FROM Bazar ORDER BY Num"), {});
  const QByteArray page = PageResultat(QStringLiteral("Bazar"), requete, options);
  // Equal pages could still both be wrong, so some cells are spelled out. The emoji is one
  // reference, 128512, not two surrogate halves. A line feed becomes <br> while a lone carriage
  // return stays as it is, and a malformed byte gives the replacement character 65533. In links, a
  // percent sign becomes %25 while ~ - . _ are left alone.
  for (const char* cellule : {"<td><FONT SIZE=2>emoji &#128512; &#8364;</td>", "<td><FONT SIZE=2>05/03/2026 14:30:00</td>",
                              "<td><FONT SIZE=2>06/03/2026</td>", "<td><FONT SIZE=2>ligne 1<br>ligne 2 &lt;b&gt;</td>",
                              "<td><FONT SIZE=2>a<br>b\rc</td>", "<td><FONT SIZE=2>&#65533;</td>", "<td><FONT SIZE=2>-17</td>",
                              "<A Href=\"#Soci%C3%A9t%C3%A9%20%C2%AB%20Dupr%C3%A9%20%C2%BB%20d%27Ana%C3%AFs\">Soci&#233;t&#233; &#171; "
                              "Dupr&#233; &#187; d'Ana&#239;s</A>",
                              "<A Href=\"#~a-b.c_d%20e%25f%2Fg\">~a-b.c_d e%f/g</A>"})
    EXPECT_TRUE(page.contains(cellule)) << cellule;
}
