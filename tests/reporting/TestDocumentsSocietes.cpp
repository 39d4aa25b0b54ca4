// The company list and the company dossier over a real database.

#include "ImpressionTest.h"
#include "core/Principale.h"
#include "reporting/ModImpression.h"
#include "reporting/PagesSocietes.h"

namespace {

// Prints the company list and the company dossier from a real database and compares the lines of
// the written page. The list takes a free SQL condition, which SelectionListeSocietes turns into a
// full request; the dossier takes a company number and gathers its contacts, finance documents and
// events. Both pages go through the fixture's preview, so its counts tell whether a page was
// shown. The helper below takes the company names out of the list's rows, in page order.
QStringList Societes(const QStringList& page) {
  QStringList noms;
  // Cutting a row at the cell tag gives the row tag as piece 0, the category as piece 1 and the
  // name as piece 2, which then ends at its </td>. A row starting with L'Atelier and ATELIER
  // yields "ATELIER". Other lines do not have the white row's start and are passed over.
  for (const QString& ligne : page)
    if (ligne.startsWith(QStringLiteral("<tr BGCOLOR=#FFFFFF><td><FONT SIZE=2>")))
      noms << ligne.section(QStringLiteral("<td><FONT SIZE=2>"), 2, 2).section(QStringLiteral("</td>"), 0, 0);
  return noms;
}

// Counted in the dossier to see how many page breaks it holds.
const QString kSaut = QStringLiteral("<DIV STYLE=\"PAGE-BREAK-BEFORE:always\"></DIV>");

}  // namespace

using DocumentsSocietesTest = ImpressionTest;

TEST_F(DocumentsSocietesTest, LaListeDesSocietesSelonLaClause) {
  Societe(QStringLiteral("ACME"), {{"Categorie", "Client"}, {"Ville", "Lyon"}, {"CP", "69001"}, {"Adresse1", "1 rue d'Arc"}});
  Societe(QStringLiteral("PRIVE 1"), {{"Categorie", "Contacts PRIVES"}, {"Ville", "Lyon"}});
  Societe(QStringLiteral("PRIVE 2"), {{"Categorie", "contacts prives"}, {"Ville", "Paris"}});
  Societe(QStringLiteral("ATELIER"), {{"Categorie", "L'Atelier"}, {"Ville", "Paris"}});
  struct Cas {
    const char* nom;
    QString clause;
    QStringList societes;
  };
  // A lone "where", in any case, lists everyone but the private contacts, whatever the case of
  // their category. An empty clause lists them too, and so does a real condition that matches
  // them: the exclusion is not added to it. The word "where" before a condition is optional. The
  // names are expected in the order of insertion, not of the alphabet.
  const QList<Cas> cas{
      {"where seul", QStringLiteral("where"), {"ACME", "ATELIER"}},
      {"WHERE seul", QStringLiteral(" WHERE "), {"ACME", "ATELIER"}},
      {"aucune", QString(), {"ACME", "PRIVE 1", "PRIVE 2", "ATELIER"}},
      {"catégorie à apostrophe", QStringLiteral(" where categorie = 'L''Atelier' "), {"ATELIER"}},
      {"condition nue", QStringLiteral("Ville = 'Lyon'"), {"ACME", "PRIVE 1"}},
      {"condition et ou", QStringLiteral("where Ville = 'Paris' or 1 = 1"), {"ACME", "PRIVE 1", "PRIVE 2", "ATELIER"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_TRUE(ImprimerListeSocietes(QStringLiteral("Sociétés affichées "), c.clause));
    // The list has its own file name; the dossier writes TempQuorvel.html, as the action list
    // does.
    EXPECT_TRUE(apercu->Fichiers().last().endsWith(QStringLiteral("/Brennix.html")));
    const QStringList page = DernierePage();
    EXPECT_EQ(Societes(page), c.societes);
    EXPECT_EQ(page.mid(0, 4), (QStringList{"<html>", "<font face='Arial' size=5><b>Liste des sociétés</b><hr>",
                                           "<font face='Arial' size=2>Sociétés affichées </font><br>", "<table>"}));
  }
  // The title goes into the page as text, so its & and < must be escaped.
  ASSERT_TRUE(ImprimerListeSocietes(QStringLiteral("Sociétés de la catégorie L'Atelier & <co>"), QStringLiteral("Ville = 'Paris'")));
  const QStringList page = DernierePage();
  EXPECT_TRUE(page.contains(QStringLiteral("<font face='Arial' size=2>Sociétés de la catégorie L'Atelier &amp; &lt;co&gt;</font><br>")));
  // Missing values keep their empty cells, so the columns stay aligned; the town still has the
  // break and the space that would follow an address and a postcode.
  EXPECT_TRUE(page.contains(QStringLiteral("<tr BGCOLOR=#FFFFFF><td><FONT SIZE=2>L'Atelier</td><td><FONT SIZE=2>ATELIER</td>"
                                           "<td><FONT SIZE=2></td><td><FONT SIZE=2><br> Paris</td><td><FONT SIZE=2></td>"
                                           "<td><FONT SIZE=2></td></tr>")));
  EXPECT_EQ(page.last(), QStringLiteral("<hr><font face='Arial' size=1> Edité le 11/03/2026 depuis Brennix par martin</FONT></html>"));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(DocumentsSocietesTest, UneListeSansSocieteEstUnePageVideEtUneClauseFautiveUnMessage) {
  // Finding nobody is a success: the page is empty but still previewed. A condition the database
  // refuses returns false with one message, and the preview count stays at 1.
  ASSERT_TRUE(ImprimerListeSocietes(QStringLiteral("Rien"), QStringLiteral("Ville = 'Nulle part'")));
  EXPECT_EQ(DernierePage(), QStringList());
  EXPECT_EQ(apercu->Apercus(), 1);
  EXPECT_FALSE(ImprimerListeSocietes(QStringLiteral("Faute"), QStringLiteral("where Colonne = 1")));
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().first().texte, QStringLiteral("Problème durant la constitution du fichier à imprimer"));
  EXPECT_EQ(apercu->Apercus(), 1);
}

TEST_F(DocumentsSocietesTest, LeDossierDUneSociete) {
  // These two public values must be set before printing, since the dossier takes texts from them:
  // the firm's name goes into the contact line and LibelleFree0 becomes a heading. The company's
  // Free1 is filled as well.
  Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("Ma Firme"));
  Principale::Public.DefinirTexte(QStringLiteral("LibelleFree0"), QStringLiteral("Domaine d'activité"));
  const qint64 num = Societe(QStringLiteral("L'ORÉAL & <Fils>"),
                             {{"Categorie", "Client"}, {"Ville", "Lyon"}, {"CP", "69001"}, {"Adresse1", "1 rue d'Arc"},
                              {"Telephone", "0478123456"}, {"Free1", "Chimie"}, {"NomContact", "Mme Durand"}});
  Inserer(QStringLiteral("Contacts"), {{"NumSoc", num}, {"Nom", "Durand"}, {"Prenom", "Anne"}, {"Mobile", "0612345678"}});
  Inserer(QStringLiteral("Finance"), {{"NumSoc", num}, {"TypeDocument", "Facture"}, {"DateCreation", "2026-02-01 00:00:00"},
                                      {"Article1", "Licence"}, {"TotalHT", 100.5}, {"TotalTTC", 120.6}, {"MontantRegle", 0}});
  Evenement(num, QStringLiteral("2026-03-02 10:00:00"), QStringLiteral("Visite\r\n<b>notée</b>"));
  ASSERT_TRUE(ImprimerDossierSociete(int(num)));
  EXPECT_TRUE(apercu->Fichiers().last().endsWith(QStringLiteral("/TempQuorvel.html")));
  const QStringList page = DernierePage();
  // The cover is pushed down by 21 breaks held in a single line, so the name is the fourth line of
  // the page.
  EXPECT_EQ(page.mid(0, 4), (QStringList{"<html>", "<font face='Arial' size=2>Imprimé depuis Brennix le 11/03/2026 par martin</font>",
                                         QStringLiteral("<br>").repeated(21),
                                         "<font face='Arial' size=7 color=#AAAAAA><p align=Right><b>L'ORÉAL &amp; &lt;Fils&gt;</b><hr>"}));
  EXPECT_TRUE(page.contains(QStringLiteral("<font face='Arial' size=2>-   Contact principal désigné Ma Firme :")));
  // No contact was designated for the firm, so that line says "Aucun"; Mme Durand comes from the
  // company's own NomContact.
  EXPECT_TRUE(page.contains(QStringLiteral("Aucun<br>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Mme Durand")));
  EXPECT_TRUE(page.contains(QStringLiteral("<BLOCKQUOTE dir=ltr style=\"MARGIN-RIGHT:100px\">")));
  EXPECT_TRUE(page.contains(QStringLiteral("<br><font face='Arial' size=2>Téléphone : +33(0)4 78 12 34 56</font><br>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<font face='Arial' size=2><b>Domaine d'activité</b></font><br>")));
  // The contact's three missing fields stay as empty cells, and the mobile number gets the same
  // international form as the telephone: 0612345678 becomes +33(0)6 12 34 56 78.
  EXPECT_TRUE(page.contains(QStringLiteral("<tr BGCOLOR=#FFFFFF><td><FONT SIZE=2>Durand</td><td><FONT SIZE=2>Anne</td>"
                                           "<td><FONT SIZE=2></td><td><FONT SIZE=2></td><td><FONT SIZE=2></td>"
                                           "<td><FONT SIZE=2>+33(0)6 12 34 56 78</td></tr>")));
  // Amounts take a decimal comma without trailing zeros, 100.5 giving "100,5", and the date loses
  // its midnight time.
  EXPECT_TRUE(page.contains(QStringLiteral("<tr BGCOLOR=#FFFFFF><td><FONT SIZE=2>01/02/2026</td><td><FONT SIZE=2>Facture</td>"
                                           "<td><FONT SIZE=2>Licence</td><td><FONT SIZE=2>100,5</td><td><FONT SIZE=2>120,6</td>"
                                           "<td><FONT SIZE=2>0</td></tr>")));
  // Unlike the action list, the dossier keeps the event's line break as a <br>; the tags typed in
  // the text are escaped.
  EXPECT_TRUE(page.contains(QStringLiteral("<tr BGCOLOR=#FFFFFF><td valign=top><FONT SIZE=2>02/03/2026 10:00:00</td>"
                                           "<td valign=top><FONT SIZE=2>martin</td><td><FONT SIZE=2><u>Rendez-vous / Entretien </u><br>"
                                           "<FONT SIZE=1>Visite<br>&lt;b&gt;notée&lt;/b&gt;</td></tr>")));
  EXPECT_EQ(page.last(), QStringLiteral("<hr><font face='Arial' size=1> Edité le  11/03/2026  depuis Brennix par  martin</FONT></html>"));
}

TEST_F(DocumentsSocietesTest, LeJournalDuDossierSelonLeNombreDEvenements) {
  struct Cas {
    int evenements;
    int sauts;
    bool abrege;
  };
  // 6 x 20 = 120 characters, long enough for the cut at 70 to show.
  const QString texte = QStringLiteral("Appel ").repeated(20);
  // Both sides of the two thresholds: from 4 events on there is a second page break, and above 20
  // the texts are shortened.
  for (const Cas& c : {Cas{3, 1, false}, {4, 2, false}, {20, 2, false}, {21, 2, true}}) {
    SCOPED_TRACE(c.evenements);
    // A new company for each case, so that its dossier holds just that number of events.
    const qint64 num = Societe(QStringLiteral("SOC %1").arg(c.evenements));
    // The day is padded to two digits, from 01 to at most 21, which keeps the dates valid in
    // February.
    for (int i = 0; i < c.evenements; ++i)
      Evenement(num, QStringLiteral("2026-02-%1 10:00:00").arg(i + 1, 2, 10, QLatin1Char('0')), texte);
    ASSERT_TRUE(ImprimerDossierSociete(int(num)));
    const QStringList page = DernierePage();
    EXPECT_EQ(page.count(kSaut), c.sauts);
    // Looks at the event of 1 February, present in the four cases. When shortened, the text keeps
    // its first 70 characters followed by "..." and loses the smaller font tag as well.
    const QString ligne = QStringLiteral("<tr BGCOLOR=#FFFFFF><td valign=top><FONT SIZE=2>01/02/2026 10:00:00</td>"
                                         "<td valign=top><FONT SIZE=2>martin</td><td><FONT SIZE=2><u>Contact téléphonique </u><br>") +
                          (c.abrege ? texte.left(70) + QStringLiteral("...") : QStringLiteral("<FONT SIZE=1>") + texte) +
                          QStringLiteral("</td></tr>");
    EXPECT_TRUE(page.contains(ligne)) << page.join(u'\n').toStdString();
  }
  // No town: no address block, the other lines stay.
  const qint64 sansVille = Societe(QStringLiteral("SANS VILLE"), {{"Adresse1", "1 rue"}, {"Siret", "123"}});
  ASSERT_TRUE(ImprimerDossierSociete(int(sansVille)));
  const QStringList page = DernierePage();
  EXPECT_FALSE(page.join(u'\n').contains(QStringLiteral("BLOCKQUOTE")));
  EXPECT_TRUE(page.contains(QStringLiteral("<font face='Arial' size=2>Siret : 123</font><br><br>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Aucun contact")));
  EXPECT_TRUE(page.contains(QStringLiteral("Aucun élément financier")));
  // An unknown number: an empty page, previewed, no message.
  const int apercus = apercu->Apercus();
  ASSERT_TRUE(ImprimerDossierSociete(99999));
  EXPECT_EQ(DernierePage(), QStringList());
  EXPECT_EQ(apercu->Apercus(), apercus + 1);
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

// The clause is trimmed first, and "where" is removed when it stands as a word of its own.
// "whereville = 1" shows that the first five letters are not enough: it is kept whole as a
// condition.
TEST(SelectionListeSocietes, LaClauseDevientUneCondition) {
  struct Cas {
    const char* clause;
    const char* sql;
    int parametres;
  };
  // The brackets hold a condition with "or" together as one. The line feed before the closing
  // bracket matters when the clause ends in an SQL comment: without it the bracket would be part
  // of that comment. The lone "where" binds the excluded category as its one value and compares it
  // without regard to case; a typed condition keeps its own literals, so it has none to bind.
  for (const Cas& c : {Cas{"", "SELECT * FROM Societes", 0},
                       {"  where  ", "SELECT * FROM Societes WHERE Categorie <> ? COLLATE NOCASE", 1},
                       {"Where", "SELECT * FROM Societes WHERE Categorie <> ? COLLATE NOCASE", 1},
                       {" where Ville = 'Lyon' ", "SELECT * FROM Societes WHERE (Ville = 'Lyon'\n)", 0},
                       {"Ville = 'Lyon'", "SELECT * FROM Societes WHERE (Ville = 'Lyon'\n)", 0},
                       {"whereville = 1", "SELECT * FROM Societes WHERE (whereville = 1\n)", 0}}) {
    SCOPED_TRACE(c.clause);
    const SelectionSocietes selection = SelectionListeSocietes(QString::fromUtf8(c.clause));
    EXPECT_EQ(selection.sql, QString::fromUtf8(c.sql));
    EXPECT_EQ(selection.parametres.size(), c.parametres);
  }
}
