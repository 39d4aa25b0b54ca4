// The print-out of the calendar's views: the page's lines from the week's
// slots, the month's day texts and the planning's records (escaped data,
// balanced markup), the screen's print on a real journal through the print
// layer's recording engine, the file's name and bytes, the page never ready,
// and the page read by the real engine.

#include "ApercuTemoin.h"
#include "JournalTest.h"
#include "agenda/FormNewCal.h"
#include "agenda/ImpressionCalendrier.h"
#include "core/Chemins.h"
#include "core/Horloge.h"
#include "core/PageImprimee.h"
#include "core/Principale.h"
#include "platform/Environnement.h"
#include "platform/FichiersVerrouilles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using Calendrier::DonneesImpression;
using Calendrier::PageImpression;
using Calendrier::Vue;

// The last line of the page, which also closes the html element. Its date and login repeat what
// Donnees sets below and what ImpressionEcranTest fixes through the clock and its login, so the
// three must change together.
const QString kPied = QStringLiteral("<hr><font face='Arial' size=1>Edité le 11/03/2026 depuis Brennix par martin</font></html>");

// Fills just the view, the login and the day that the footer needs. The legend, the day names and
// the contents stay at their defaults, and each test sets the ones its view prints.
DonneesImpression Donnees(Vue vue) {
  DonneesImpression d;
  d.vue = vue;
  d.login = QStringLiteral("martin");
  d.aujourdhui = QDate(2026, 3, 11);
  return d;
}

// The tags that are opened and not closed, or closed without being opened,
// in the order met: empty when the markup is balanced.
QStringList TagsDesequilibres(const QString& page) {
  // Group 1 holds the slash of a closing tag and group 2 the name; attributes are swallowed up to
  // the next '>'. Data that reached the page unescaped, such as "<b>", would count as a tag here,
  // so the balance check also guards the escaping.
  static const QRegularExpression tag(QStringLiteral("<(/?)([a-zA-Z]+)[^>]*>"));
  QStringList pile, fautes;
  for (auto m = tag.globalMatch(page); m.hasNext();) {
    const QRegularExpressionMatch t = m.next();
    // The page mixes cases, as in <TD> closed by </td>, so names are compared in lower case.
    const QString nom = t.captured(2).toLower();
    // These two elements have no closing tag and would otherwise stay on the stack for good.
    if (nom == u"br" || nom == u"hr") continue;
    if (t.captured(1).isEmpty()) {
      pile << nom;
    } else if (!pile.isEmpty() && pile.last() == nom) {
      // A closing tag removes an opening one only when it matches the top of the stack. With
      // <b><i></b></i>, </b> meets i and is noted as wrong, </i> removes i, and b is left: the
      // result is "</b>", "b".
      pile.removeLast();
    } else {
      fautes << QStringLiteral("</") + nom + u'>';
    }
  }
  // Wrong closings come first, then the tags still open, so an empty list means that neither kind
  // was met.
  return fautes + pile;
}

// The cells of the page's row of an hour ("09:00"), the hour's cell left out.
QStringList CellulesDeLHeure(const QStringList& page, const QString& heure) {
  // Stops at the first row whose hour cell matches; the '>' required before the hour ties the
  // match to the start of a cell's content.
  for (const QString& ligne : page) {
    if (!ligne.contains(u'>' + heure + QStringLiteral("</td>"))) continue;
    // Keeps all that follows the hour's cell, that is, the seven day cells and the row's closing
    // tag.
    QString reste = ligne.section(heure + QStringLiteral("</td>"), 1);
    reste.chop(QStringLiteral("</tr>").size());
    // The text ends with </td>, so the split leaves an empty last part, which is skipped. A blank
    // day is not lost that way, because its part still holds its opening tags.
    QStringList cellules = reste.split(QStringLiteral("</td>"), Qt::SkipEmptyParts);
    // The split removed the closing tags; they are put back so that a cell compares with the whole
    // markup expected.
    for (QString& c : cellules) c += QStringLiteral("</td>");
    return cellules;
  }
  // An hour that is not on the page gives no cells, which is why callers check for seven cells or
  // read with value().
  return {};
}

// Compares the whole page line by line, so a change of markup, spacing or letter case in the week
// view shows up here first.
TEST(ImpressionCalendrier, UneSemaineVideDonneTitreEnteteEtVingtTroisRangees) {
  DonneesImpression d = Donnees(Vue::Semaine);
  d.legende = QStringLiteral("Semaine du 09 mars au 15 mars 2026");
  const char* const noms[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
  for (int j = 0; j < 7; ++j) {
    d.nomsJours[j] = QString::fromLatin1(noms[j]);
    // Two digits with a leading zero: j = 0 gives "09 mars" and j = 6 gives "15 mars", the same
    // bounds as the legend.
    d.datesJours[j] = QStringLiteral("%1 mars").arg(9 + j, 2, 10, QLatin1Char('0'));
  }
  const QStringList page = PageImpression(d);

  QStringList attendu = {QStringLiteral("<html>"),
                         QStringLiteral("<font face='Arial' size=5><b>Calendrier - Semaine du 09 mars au 15 mars 2026</b></font><hr>"),
                         QStringLiteral("<table border=1 bordercolor=#C0C0C0 width=100%>")};
  QString entete = QStringLiteral("<tr BGCOLOR=#E0E0E0><td align=center width=8%><FONT SIZE=2>Jours/Heures</FONT></td>");
  // Monday to Friday take 14% each and the two weekend days 10%; with the 8% of the hour column
  // that makes 98%.
  for (int j = 0; j < 7; ++j)
    entete += QStringLiteral("<td align=center width=%1%><FONT SIZE=2><b>%2</b><br>%3</FONT></td>")
                  .arg(j < 5 ? 14 : 10)
                  .arg(d.nomsJours[j], d.datesJours[j]);
  attendu << entete + QStringLiteral("</tr>");
  // What follows the hour in an empty row: five plain cells, then two with the weekend's
  // background. It is the same for full and half hours, as only the start of the row differs.
  const QString semaine = QStringLiteral("<TD><FONT SIZE=1></FONT></td>").repeated(5) +
                          QStringLiteral("<TD bgcolor=#eeeeee><FONT SIZE=1></FONT></td>").repeated(2) + QStringLiteral("</tr>");
  // Twelve full hours from 08:00 to 19:00, and a half hour after each but the last, give 12 + 11 =
  // 23 rows.
  for (int h = 8; h <= 19; ++h) {
    attendu << QStringLiteral("<tr bgcolor=#EEEEEE><td>%1:00</td>").arg(h, 2, 10, QLatin1Char('0')) + semaine;
    if (h < 19) attendu << QStringLiteral("<tr><td>%1:30</td>").arg(h, 2, 10, QLatin1Char('0')) + semaine;
  }
  attendu << QStringLiteral("</table>") << kPied;
  EXPECT_EQ(page, attendu);
  // Three opening lines, the header, the 23 rows, then the end of the table and the footer: 29
  // lines.
  EXPECT_EQ(page.size(), 3 + 1 + 23 + 2);
  EXPECT_EQ(TagsDesequilibres(page.join(QString())), QStringList());
}

// Rows 4 and 5 of Monday (09:00 and 09:15) and 6 and 7 (09:30 and 09:45).
struct CasSemaine {
  // Shown by SCOPED_TRACE when a case fails, as the cases share the same assertions.
  const char* nom;
  QStringList lignes;  // rows 4 to 7
  // Expected Monday cell of the 09:00 row, drawn from the quarters in rows 4 and 5.
  QString cellule0900;
  // Expected Monday cell of the 09:30 row, drawn from rows 6 and 7.
  QString cellule0930;
};

// Each printed half hour joins two quarter-hour slots. A slot holds either a record, with its
// fields separated by semicolons, or the mark "o" where an earlier entry goes on, or nothing.
TEST(ImpressionCalendrier, LesCasesDeLaSemaineDonnentLeursCellules) {
  // Left open on purpose: the cases append their text and then the closing part, whereas the blank
  // cell is complete.
  const QString gris = QStringLiteral("<TD bgcolor=#D0D0D0><FONT SIZE=1>");
  const QString blanc = QStringLiteral("<TD><FONT SIZE=1></FONT></td>");
  const QString fin = QStringLiteral("</FONT></td>");
  // The 30-minute entry fills rows 4 and 5, so 09:30 stays blank. The 60-minute one also marks
  // rows 6 and 7, which turns 09:30 grey without text. The last case has a mark in row 6 alone,
  // and the cell stays blank: one "o" of the two is not enough.
  const QList<CasSemaine> cas = {
      {"30 minutes avec une société",
       {QStringLiteral("ACME;Rendez-vous / Entretien;09/03/2026 09:00; 30;Visite chez ACME; 5; 1"), QStringLiteral("o"), {}, {}},
       gris + QStringLiteral("ACME<br>Rendez-vous / Entretien") + fin, blanc},
      {"60 minutes : la demi-heure suivante grisée et vide",
       {QStringLiteral("ACME;Réunion;09/03/2026 09:00; 60;Point; 5; 1"), QStringLiteral("o"), QStringLiteral("o"), QStringLiteral("o")},
       gris + QStringLiteral("ACME<br>Réunion") + fin, gris + fin},
      {"deux entrées dans la même demi-heure",
       {QStringLiteral("ACME;Réunion;09/03/2026 09:00; 15;Point; 5; 1"), QStringLiteral("Bâtir & Cie;Contact téléphonique;09/03/2026 09:15; 15;Appel; 6; 2"),
        {}, {}},
       gris + QStringLiteral("ACME<br>Réunion<br>Bâtir &amp; Cie<br>Contact téléphonique") + fin, blanc},
      {"sans société : les 30 premiers caractères du texte",
       {QStringLiteral(";Divers;09/03/2026 09:00; 30;Préparer le salon de l'habitat de printemps 2026; 5; "), QStringLiteral("o"), {}, {}},
       gris + QStringLiteral("Préparer le salon de l'habitat<br>Divers") + fin, blanc},
      {"PARTICULIER retiré",
       {QStringLiteral("PARTICULIER Dupond;Divers;09/03/2026 09:00; 30;Visite; 5; 3"), QStringLiteral("o"), {}, {}},
       gris + QStringLiteral("Dupond<br>Divers") + fin, blanc},
      {"les données échappées, le balisage gardé",
       {QStringLiteral("<b>Kiosque</b>;Divers;09/03/2026 09:00; 30;x; 5; 3"), QStringLiteral("o"), {}, {}},
       gris + QStringLiteral("&lt;b&gt;Kiosque&lt;/b&gt;<br>Divers") + fin, blanc},
      {"une seule marque de suite ne grise pas", {{}, {}, QStringLiteral("o"), {}}, blanc, blanc},
  };
  for (const CasSemaine& c : cas) {
    SCOPED_TRACE(c.nom);
    DonneesImpression d = Donnees(Vue::Semaine);
    // Day 0 is Monday, and row 4 is 09:00 because the rows count quarters from 08:00. The data is
    // rebuilt for each case, so no slot is carried over.
    for (int r = 0; r < c.lignes.size(); ++r) d.cases[0][4 + r].texte = c.lignes.at(r);
    const QStringList page = PageImpression(d);
    const QStringList a9h = CellulesDeLHeure(page, QStringLiteral("09:00"));
    const QStringList a9h30 = CellulesDeLHeure(page, QStringLiteral("09:30"));
    // Fatal checks, because at() on a shorter list would stop the whole program instead of failing
    // the test.
    ASSERT_EQ(a9h.size(), 7);
    ASSERT_EQ(a9h30.size(), 7);
    EXPECT_EQ(a9h.at(0), c.cellule0900);
    EXPECT_EQ(a9h30.at(0), c.cellule0930);
    // Tuesday has no slot filled, so Monday's entry must not spill into the next column.
    EXPECT_EQ(a9h.at(1), blanc);
    EXPECT_EQ(TagsDesequilibres(page.join(QString())), QStringList());
  }
}

// 1 June 2026 is a Monday, so no cell precedes it and the 30 days fill four rows and two cells.
// The table keeps six rows even so, the last one with empty cells.
TEST(ImpressionCalendrier, UnMoisQuiCommenceUnLundiDonneSixRangees) {
  DonneesImpression d = Donnees(Vue::Mois);
  d.legende = QStringLiteral("juin 2026");
  d.consultee = QDate(2026, 6, 15);
  const char* const noms[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
  for (int j = 0; j < 7; ++j) d.nomsJours[j] = QString::fromLatin1(noms[j]);
  d.textesLignes = QStringList(200);
  // The day's text arrives with <br> after each entry. Those breaks must survive as markup, while
  // the <b> and the & inside an entry are escaped.
  d.textesLignes[0] = QStringLiteral("ACME - Réunion<br>L'Atelier <b> & fils - Divers<br>");
  const QStringList page = PageImpression(d);
  ASSERT_EQ(page.size(), 3 + 1 + 6 + 2);
  // The end of the expected row is taken from the page itself, so this compares the Monday and
  // Tuesday cells; the next check covers how the row closes.
  EXPECT_EQ(page.at(3), QStringLiteral("<tr BGCOLOR=#E0E0E0><td align=center width=14%><FONT SIZE=2><b>Lundi</b></FONT></td>") +
                            QStringLiteral("<td align=center width=14%><FONT SIZE=2><b>Mardi</b></FONT></td>") + QString() +
                            page.at(3).section(QStringLiteral("Mardi</b></FONT></td>"), 1));
  EXPECT_TRUE(page.at(3).endsWith(QStringLiteral("<b>Dimanche</b></FONT></td></tr>")));
  // A day without text gets three filler lines in place of the inner grey table.
  const QString vide = QStringLiteral("<br>&nbsp;<br>&nbsp;<br>&nbsp;</td>");
  // The 1st shows its text in the grey table, and the 2nd, with no text, shows the filler.
  EXPECT_TRUE(page.at(4).startsWith(QStringLiteral("<tr><td valign=top>1<table width=100%><tr bgcolor=#D0D0D0><td><font size=1>"
                                                   "ACME - Réunion<br>L'Atelier &lt;b&gt; &amp; fils - Divers<br></font></td></tr></table></td>"
                                                   "<td valign=top>2") + vide))
      << page.at(4).toStdString();
  // 30 days: the fourth row ends on Sunday 28, the fifth holds 29 and 30, the sixth nothing.
  EXPECT_TRUE(page.at(7).endsWith(QStringLiteral("<td valign=top>28") + vide + QStringLiteral("</tr>")));
  EXPECT_EQ(page.at(8), QStringLiteral("<tr><td valign=top>29") + vide + QStringLiteral("<td valign=top>30") + vide +
                            QStringLiteral("<td></td>").repeated(5) + QStringLiteral("</tr>"));
  EXPECT_EQ(page.at(9), QStringLiteral("<tr>") + QStringLiteral("<td></td>").repeated(7) + QStringLiteral("</tr>"));
  EXPECT_EQ(TagsDesequilibres(page.join(QString())), QStringList());
}

// With Monday as first column, a month starting on Sunday leaves six empty cells. 6 + 31 = 37
// cells, and five rows hold 35, so two days fall in the sixth row.
TEST(ImpressionCalendrier, UnMoisDecaleLaisseLesCellulesAvantLePremier) {
  DonneesImpression d = Donnees(Vue::Mois);
  d.consultee = QDate(2026, 3, 11);  // the 1st is a Sunday
  d.textesLignes = QStringList(200);
  const QStringList page = PageImpression(d);
  // The <br> after the 1 belongs to the check: without it, a cell starting with 10 would match
  // too.
  EXPECT_TRUE(page.at(4).startsWith(QStringLiteral("<tr>") + QStringLiteral("<td></td>").repeated(6) + QStringLiteral("<td valign=top>1<br>")));
  EXPECT_EQ(page.at(9).count(QStringLiteral("<td valign=top>")), 2);  // 30 and 31
}

// Three sets of records: none, more than the page takes, and a list with a gap. The header and the
// footer are printed in all three.
TEST(ImpressionCalendrier, LePlanningSArreteALaPremiereCaseVideOuApresDeuxCents) {
  const QString entete = QStringLiteral(
      "<tr BGCOLOR=#E0E0E0><td align=center width=14%><FONT SIZE=2><b>Société</b></FONT></td>"
      "<td align=center width=14%><FONT SIZE=2><b>Durée</b></FONT></td>"
      "<td align=center width=14%><FONT SIZE=2><b>Date début</b></FONT></td>"
      "<td align=center width=14%><FONT SIZE=2><b>Date fin</b></FONT></td></tr>");
  DonneesImpression vide = Donnees(Vue::Planning);
  vide.textesLignes = QStringList(200);
  vide.legende = QStringLiteral("Du 01 mars au 01 avr. 2026");
  EXPECT_EQ(PageImpression(vide),
            QStringList({QStringLiteral("<html>"),
                         QStringLiteral("<font face='Arial' size=5><b>Calendrier - Du 01 mars au 01 avr. 2026</b></font><hr>"),
                         QStringLiteral("<table border=1 bordercolor=#C0C0C0 width=100%>"), entete, QStringLiteral("</table>"), kPied}));

  DonneesImpression plein = Donnees(Vue::Planning);
  // 250 records, more than the 200 the page accepts, so that the limit and not the end of the list
  // stops the rows.
  for (int i = 0; i < 250; ++i)
    plein.textesLignes << QStringLiteral("Société %1 & fils;09/03/2026 09:00;12/03/2026 09:00;3").arg(i);
  const QStringList page = PageImpression(plein);
  ASSERT_EQ(page.size(), 4 + 200 + 2);
  // A record holds company, start, end and duration, but the duration is printed second. The dates
  // lose their time of day.
  EXPECT_EQ(page.at(4), QStringLiteral("<tr><td width=14%><FONT SIZE=2>Société 0 &amp; fils</FONT></td><td width=14%><FONT SIZE=2>3</FONT></td>"
                                       "<td width=14%><FONT SIZE=2>09/03/2026</FONT></td><td width=14%><FONT SIZE=2>12/03/2026</FONT></td></tr>"));
  EXPECT_TRUE(page.at(203).contains(QStringLiteral("Société 199 ")));

  DonneesImpression coupe = Donnees(Vue::Planning);
  coupe.textesLignes = QStringList(200);
  coupe.textesLignes[0] = QStringLiteral("ACME;09/03/2026 09:00;10/03/2026 09:00;1");
  // Record 1 is empty, so reading stops there and this one is not printed: the page has a single
  // row.
  coupe.textesLignes[2] = QStringLiteral("Jamais lue;09/03/2026 09:00;10/03/2026 09:00;1");
  EXPECT_EQ(PageImpression(coupe).size(), 4 + 1 + 2);
  EXPECT_EQ(TagsDesequilibres(page.join(QString())), QStringList());
}

// The login is data like the rest: its angle brackets are escaped, while the apostrophe is kept as
// it is.
TEST(ImpressionCalendrier, LePiedNommeLeJourEtLUtilisateurEchappe) {
  DonneesImpression d = Donnees(Vue::Planning);
  d.login = QStringLiteral("o'brien<x>");
  EXPECT_EQ(PageImpression(d).last(),
            QStringLiteral("<hr><font face='Arial' size=1>Edité le 11/03/2026 depuis Brennix par o'brien&lt;x&gt;</font></html>"));
}

// The files of the temporary folder.
class PageImprimeeTest : public EnvironnementTest {
 protected:
  // The lock tester and the settings are shared by the whole program. Without this reset, a later
  // test would still see files as held, or a waiting time of zero.
  void TearDown() override {
    FichiersVerrouilles::DefinirTesteur(nullptr);
    PageImprimee::Reglages::Courants() = PageImprimee::Reglages();
    EnvironnementTest::TearDown();
  }
  QString Temp(const QString& nom) const { return Chemins::FichierTemporaire(nom); }
  // Leaves an old copy under the given name, for ChoisirFichier to delete or to find held.
  void Creer(const QString& nom) {
    QFile f(Temp(nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ancienne copie");
  }
};

// Names are tried in order: a held copy leads to the next name, and a free one is deleted and
// chosen. The third name is the last resort, returned even when it is held too.
TEST_F(PageImprimeeTest, UneCopieTenueParUnAutreProgrammeEnvoieAuNomSuivant) {
  struct Cas {
    QStringList presents, tenus;
    QString choisi;
  };
  const QList<Cas> cas = {
      {{}, {}, QStringLiteral("Brennix.html")},
      {{QStringLiteral("Brennix.html")}, {}, QStringLiteral("Brennix.html")},
      {{QStringLiteral("Brennix.html")}, {QStringLiteral("Brennix.html")}, QStringLiteral("Brennix2.html")},
      {{QStringLiteral("Brennix.html"), QStringLiteral("Brennix2.html")}, {QStringLiteral("Brennix.html")}, QStringLiteral("Brennix2.html")},
      {{QStringLiteral("Brennix.html"), QStringLiteral("Brennix2.html"), QStringLiteral("Brennix3.html")},
       {QStringLiteral("Brennix.html"), QStringLiteral("Brennix2.html")}, QStringLiteral("Brennix3.html")},
      {{QStringLiteral("Brennix.html"), QStringLiteral("Brennix2.html"), QStringLiteral("Brennix3.html")},
       {QStringLiteral("Brennix.html"), QStringLiteral("Brennix2.html"), QStringLiteral("Brennix3.html")}, QStringLiteral("Brennix3.html")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.presents.join(u',').toStdString() + " / " + c.tenus.join(u',').toStdString());
    // The cases share one folder, so what the previous one left behind is removed first.
    for (const QString& nom : {QStringLiteral("Brennix.html"), QStringLiteral("Brennix2.html"), QStringLiteral("Brennix3.html")})
      QFile::remove(Temp(nom));
    for (const QString& nom : c.presents) Creer(nom);
    QStringList tenus;
    for (const QString& nom : c.tenus) tenus << Temp(nom);
    // Stands in for the real lock check: a path counts as held when it is in the list, which the
    // lambda keeps as its own copy.
    FichiersVerrouilles::DefinirTesteur([tenus](const QString& chemin) { return tenus.contains(chemin); });
    EXPECT_EQ(PageImprimee::ChoisirFichier(), Temp(c.choisi));
    // The copies that could be deleted are gone up to the chosen one; the held ones stay.
    for (const QString& nom : c.tenus) EXPECT_TRUE(QFile::exists(Temp(nom)));
    // In the last case the chosen file is itself held and stays in place, so its absence is not
    // expected there.
    if (!c.tenus.contains(c.choisi)) {
      EXPECT_FALSE(QFile::exists(Temp(c.choisi)));
    }
  }
}

TEST_F(PageImprimeeTest, LaPageSEcritEnWindows1252AvecDesReferencesHorsAscii) {
  const QString chemin = Temp(QStringLiteral("page.html"));
  ASSERT_TRUE(PageImprimee::Ecrire(chemin, {QStringLiteral("<html>"), QStringLiteral("Société € Łódź 😀")}));
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Characters beyond ASCII become decimal references, even é and €, which Windows-1252 could
  // hold. The emoji, two UTF-16 units in a QString, must give the single reference 128512. Each
  // line ends with CR LF.
  EXPECT_EQ(f.readAll(), QByteArray("<html>\r\nSoci&#233;t&#233; &#8364; &#321;&#243;d&#378; &#128512;\r\n"));
}

TEST_F(PageImprimeeTest, UnDossierTemporaireAbsentDonneUnMessageEtAucunApercu) {
  ApercuTemoin apercu;
  const QByteArray ancien = qgetenv("TEMP");
  // Points the temporary folder at a path that does not exist, so the write fails before any
  // preview can open.
  qputenv("TEMP", QFile::encodeName(Racine() + QStringLiteral("/absent")));
  const QString fichier = PageImprimee::Imprimer({QStringLiteral("<html></html>")}, nullptr);
  // Put back at once, since the expected message below is built by hand from the root, "/absent/"
  // and just the last part of the private folder's name.
  qputenv("TEMP", ancien);
  EXPECT_TRUE(fichier.isEmpty());
  EXPECT_EQ(reponses->Textes(), QStringList{PageImprimee::kMessageEcriture + Racine() + QStringLiteral("/absent/") +
                                            QFileInfo(Chemins::NomDossierTemporairePrive()).fileName() +
                                            QStringLiteral("/Brennix.html")});
  EXPECT_EQ(apercu.Apercus(), 0);
}

// With no waiting time and an engine that does not report the page as ready, the file is written
// and handed to the engine, but no preview opens. The path is still returned, unlike after a
// failed write.
TEST_F(PageImprimeeTest, UnePageJamaisPreteDonneLeMessageEtResteEcrite) {
  PageImprimee::Reglages::Courants().delaiMs = 0;
  ApercuTemoin apercu(false);
  const QString fichier = PageImprimee::Imprimer({QStringLiteral("<html>"), QStringLiteral("</html>")}, nullptr);
  EXPECT_EQ(fichier, Temp(QStringLiteral("Brennix.html")));
  EXPECT_EQ(apercu.Fichiers(), QStringList{fichier});
  EXPECT_EQ(apercu.Apercus(), 0);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Problème durant la constitution du fichier à imprimer")});
  EXPECT_EQ(reponses->Questions().value(0).style, 0);
  EXPECT_TRUE(QFile::exists(fichier));
}

// Goes from the records to a PDF and back to text, to check that the real engine decodes the
// references and the escaped characters as meant.
TEST_F(PageImprimeeTest, LeMoteurReelLitLaPageCommeElleEstEcrite) {
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
  DonneesImpression d = Donnees(Vue::Planning);
  d.legende = QStringLiteral("Du 01 mars au 01 avr. 2026");
  // The empty second entry ends the planning, so the table has one row.
  d.textesLignes = {QStringLiteral("Bâtir <Sud> & Fils;09/03/2026 09:00;12/03/2026 09:00;3"), QString()};
  const QString fichier = Temp(QStringLiteral("Brennix.html"));
  ASSERT_TRUE(PageImprimee::Ecrire(fichier, PageImpression(d)));
  QPrinter imprimante;
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = Temp(QStringLiteral("page.pdf"));
  imprimante.setOutputFileName(pdf);
  ASSERT_TRUE(ImpressionHtml::ImprimerFichier(fichier, imprimante));
  QProcess lecture;
  lecture.start(pdftotext, {pdf, QStringLiteral("-")});
  ASSERT_TRUE(lecture.waitForFinished(20000));
  // Line breaks and runs of spaces become single spaces, so a sentence that wraps in the PDF can
  // still be found.
  const QString texte = QString::fromUtf8(lecture.readAllStandardOutput()).simplified();
  // The texts are in their readable form: "<Sud> &" must come out as typed, not as the escaped
  // markup.
  for (const QString& attendu : {QStringLiteral("Calendrier - Du 01 mars au 01 avr. 2026"), QStringLiteral("Société"), QStringLiteral("Durée"),
                                 QStringLiteral("Date début"), QStringLiteral("Bâtir <Sud> & Fils"), QStringLiteral("09/03/2026"),
                                 QStringLiteral("Edité le 11/03/2026 depuis Brennix par martin")})
    EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString() << " in " << texte.toStdString();
}

// The screen's print on a real journal, the clock on Wednesday 11 March 2026.
class ImpressionEcranTest : public JournalTest {
 protected:
  ImpressionEcranTest() : JournalTest(QStringLiteral("martin")) {}
  void SetUp() override {
    JournalTest::SetUp();
    // The fixed day decides the week and month shown on opening as well as the date in the footer.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    Principale::Droits.clear();
    Principale::ListeUtilisateurs = {QStringLiteral("martin")};
    // The name holds an ampersand and angle brackets, so the screen tests also cover escaping from
    // the database to the page.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (1, 'ACME & Fils <SA>')")));
  }
  // Adds a journal line for company 1 and martin. The screen takes its slots when it is built, so
  // a test calls this before creating it, unless it wants the slots out of date.
  qint64 Action(const QString& date, const QString& detail) {
    return AjouterLigne(1, date, QStringLiteral("2026-03-01 08:00:00"), QStringLiteral("martin"), detail);
  }
  // Clicks print and returns the lines of the new file. If the click did not hand over exactly one
  // file, a marker line comes back, so that an earlier page cannot be mistaken for the new one.
  QStringList Imprimer(FormNewCal& ecran) {
    const int avant = int(apercu.Fichiers().size());
    ecran.ImageImprimer_Click();
    if (apercu.Fichiers().size() != avant + 1) return {QStringLiteral("<aucun fichier>")};
    return ApercuTemoin::Lignes(apercu.Fichiers().last());
  }
  ApercuTemoin apercu;
};

TEST_F(ImpressionEcranTest, LaSemaineImprimeeEstCelleDeLEcran) {
  Action(QStringLiteral("2026-03-09 09:00:00"), QStringLiteral("Rendez-vous chez le client pendant 30 minutes"));
  FormNewCal ecran;
  // The 30 minutes read from the detail cover 09:00 and 09:15, so row 5 must hold the mark before
  // the print is worth checking.
  ASSERT_EQ(ecran.CasesSemaine()[0][5].texte, QStringLiteral("o"));
  const QStringList page = Imprimer(ecran);
  ASSERT_EQ(page.size(), 29);
  EXPECT_EQ(page.at(1), QStringLiteral("<font face='Arial' size=5><b>Calendrier - Semaine du 09 mars au 15 mars 2026</b></font><hr>"));
  EXPECT_TRUE(page.at(3).contains(QStringLiteral("<b>Lundi</b><br>09 mars</FONT></td>"))) << page.at(3).toStdString();
  const QStringList a9h = CellulesDeLHeure(page, QStringLiteral("09:00"));
  ASSERT_EQ(a9h.size(), 7);
  // The week shows a company name cut to 14 characters, "ACME & Fils <S". The cut comes before the
  // escaping, otherwise it could fall inside a reference such as &lt;.
  EXPECT_EQ(a9h.at(0), QStringLiteral("<TD bgcolor=#D0D0D0><FONT SIZE=1>ACME &amp; Fils &lt;S<br>Rendez-vous / Entretien</FONT></td>"));
  EXPECT_EQ(CellulesDeLHeure(page, QStringLiteral("09:30")).value(0), QStringLiteral("<TD><FONT SIZE=1></FONT></td>"));
  EXPECT_EQ(page.last(), kPied);
  EXPECT_EQ(apercu.Apercus(), 1);
  EXPECT_EQ(apercu.Fichiers(), QStringList{Chemins::FichierTemporaire(QStringLiteral("Brennix.html"))});
}

// The action is added once the screen is already drawn, so the first print lacks it. Setting the
// mark makes the next print redraw the slots first, and the print then clears the mark.
TEST_F(ImpressionEcranTest, DesCadresModifiesSontRetracesAvantLImpression) {
  FormNewCal ecran;
  Action(QStringLiteral("2026-03-10 14:00:00"), QStringLiteral("Réunion de chantier"));
  // Without the mark the slots of the last drawing are printed.
  EXPECT_EQ(CellulesDeLHeure(Imprimer(ecran), QStringLiteral("14:00")).value(1), QStringLiteral("<TD><FONT SIZE=1></FONT></td>"));
  ecran.DefinirCadresModifies(true);
  const QStringList page = Imprimer(ecran);
  EXPECT_FALSE(ecran.CadresModifies());
  EXPECT_TRUE(CellulesDeLHeure(page, QStringLiteral("14:00")).value(1).startsWith(QStringLiteral("<TD bgcolor=#D0D0D0><FONT SIZE=1>ACME")));
}

TEST_F(ImpressionEcranTest, LeMoisEtLePlanningImprimesSontCeuxDeLEcran) {
  Action(QStringLiteral("2026-03-10 14:00:00"), QStringLiteral("Réunion de chantier"));
  FormNewCal ecran;
  ecran.Image9_Click();
  ASSERT_EQ(ecran.ModeVue(), Vue::Mois);
  const QStringList mois = Imprimer(ecran);
  // The same offset as in the page test: 1 March 2026 is a Sunday, the seventh column.
  EXPECT_EQ(ecran.DecalageMois(), 6);
  ASSERT_EQ(mois.size(), 12);
  EXPECT_EQ(mois.at(1), QStringLiteral("<font face='Arial' size=5><b>Calendrier - mars 2026</b></font><hr>"));
  EXPECT_TRUE(mois.at(3).startsWith(QStringLiteral("<tr BGCOLOR=#E0E0E0><td align=center width=14%><FONT SIZE=2><b>Lundi</b></FONT></td>")));
  EXPECT_TRUE(mois.at(6).contains(QStringLiteral("<td valign=top>10<table width=100%><tr bgcolor=#D0D0D0><td><font size=1>ACME &amp; Fils ")))
      << mois.at(6).toStdString();

  ecran.LabelFree_Click(9);
  ASSERT_EQ(ecran.ModeVue(), Vue::Planning);
  const QStringList planning = Imprimer(ecran);
  // The title is compared with the label on the screen, so the printed period must be the one the
  // user sees.
  EXPECT_EQ(planning.at(1), QStringLiteral("<font face='Arial' size=5><b>Calendrier - ") + ecran.LabelJour(8)->text() +
                                QStringLiteral("</b></font><hr>"));
  // The user's planned action is the planning's one row.
  ASSERT_EQ(planning.size(), 4 + 1 + 2);
  // The planning prints the company's full name, where the week cuts it.
  EXPECT_TRUE(planning.at(4).startsWith(QStringLiteral("<tr><td width=14%><FONT SIZE=2>ACME &amp; Fils &lt;SA&gt;</FONT></td>")))
      << planning.at(4).toStdString();
  EXPECT_TRUE(planning.at(4).contains(QStringLiteral("<td width=14%><FONT SIZE=2>10/03/2026</FONT></td>")));
}

}  // namespace
