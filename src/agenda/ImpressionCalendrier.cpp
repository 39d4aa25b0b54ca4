/*
 * Turns the data copied from the calendar screen into an HTML page, held as a list of strings.
 * PageImpression writes the title, the opened table and the footer, and between them hands the
 * page to one row writer chosen by the view. The row writers append whole table rows to that same
 * list, so the order of the calls is the order of the page. Texts coming from the data go through
 * Echapper before they are joined to the markup.
 */
#include "agenda/ImpressionCalendrier.h"

#include "core/PageImprimee.h"

namespace Calendrier {

namespace {

using PageImprimee::Echapper;

const QString kBr = QStringLiteral("<br>");
const QString kTable = QStringLiteral("<table border=1 bordercolor=#C0C0C0 width=100%>");

// A slot text of a single character counts as empty, just as a null one does.
bool Remplie(const QString& texte) { return texte.size() >= 2; }

// Writes a header row, then 23 half-hour rows from 08:00 to 19:00, with the days as columns.
void LignesSemaine(const DonneesImpression& donnees, QStringList& page) {
  QString entete = QStringLiteral("<tr BGCOLOR=#E0E0E0><td align=center width=8%><FONT SIZE=2>Jours/Heures</FONT></td>");
  // The first five days take 14% and the last two 10%; with the hour column that makes 8 + 70 + 20
  // = 98%.
  for (int d = 0; d < 7; ++d)
    entete += (d < 5 ? QStringLiteral("<td align=center width=14%><FONT SIZE=2><b>") : QStringLiteral("<td align=center width=10%><FONT SIZE=2><b>")) +
              Echapper(donnees.nomsJours[d]) + QStringLiteral("</b><br>") + Echapper(donnees.datesJours[d]) + QStringLiteral("</FONT></td>");
  page << entete + QStringLiteral("</tr>");

  // Slots are quarter hours counted from 08:00, and a row joins slots i and i + 1. For i = 6 the
  // hour is 8 + 6 / 4 = 9 and 6 % 4 is not 0, so the row is 09:30 and holds the slots of 09:30 and
  // 09:45. The last row reads slot 45.
  for (int i = 0; i <= 44; i += 2) {
    const QString heure = QStringLiteral("%1").arg(8 + i / 4, 2, 10, QLatin1Char('0'));
    QString ligne = i % 4 == 0 ? QStringLiteral("<tr bgcolor=#EEEEEE><td>") + heure + QStringLiteral(":00</td>")
                               : QStringLiteral("<tr><td>") + heure + QStringLiteral(":30</td>");
    for (int d = 1; d <= 7; ++d) {
      const QString& a = donnees.cases[d - 1][i].texte;
      const QString& b = donnees.cases[d - 1][i + 1].texte;
      // One filled slot of the two is enough to shade the cell; otherwise the last two days keep a
      // light grey of their own.
      if (a.size() + b.size() >= 2)
        ligne += QStringLiteral("<TD bgcolor=#D0D0D0><FONT SIZE=1>");
      else
        ligne += d >= 6 ? QStringLiteral("<TD bgcolor=#eeeeee><FONT SIZE=1>") : QStringLiteral("<TD><FONT SIZE=1>");
      if (Remplie(a)) ligne += TexteEntreeImpression(a);
      // The break goes in only when both quarter hours have text, so a lone entry gets no blank
      // line above it.
      if (Remplie(b)) ligne += (Remplie(a) ? kBr : QString()) + TexteEntreeImpression(b);
      ligne += QStringLiteral("</FONT></td>");
    }
    page << ligne + QStringLiteral("</tr>");
  }
}

// A day's text of the month: the names and types of its events, each ended
// by the drawing's own "<br>".
QString TexteJour(const QString& texte) {
  // The split comes before the escaping, otherwise the breaks themselves would be escaped and
  // printed as text.
  QStringList morceaux = texte.split(kBr);
  for (QString& morceau : morceaux) morceau = Echapper(morceau);
  return morceaux.join(kBr);
}

void LignesMois(const DonneesImpression& donnees, QStringList& page) {
  QString entete = QStringLiteral("<tr BGCOLOR=#E0E0E0>");
  for (int d = 0; d < 7; ++d)
    entete += QStringLiteral("<td align=center width=14%><FONT SIZE=2><b>") + Echapper(donnees.nomsJours[d]) + QStringLiteral("</b></FONT></td>");
  page << entete + QStringLiteral("</tr>");

  const int annee = donnees.consultee.year();
  const int mois = donnees.consultee.month();
  // Starts at or below 1 so that the first lands in its own column: with an offset of 2, the first
  // row runs -1, 0, 1, 2 and so on.
  int jour = 1 - DecalageMois(QDate(annee, mois, 1));
  // Six rows give 42 cells, enough for the longest case of 6 leading blanks and 31 days.
  for (int rangee = 0; rangee < 6; ++rangee) {
    QString ligne = QStringLiteral("<tr>");
    for (int d = 0; d < 7; ++d, ++jour) {
      // Day numbers below 1 or past the month's end make an invalid date and print as blank cells;
      // the loop header still advances jour after the continue.
      if (!QDate(annee, mois, jour).isValid()) {
        ligne += QStringLiteral("<td></td>");
        continue;
      }
      ligne += QStringLiteral("<td valign=top>") + QString::number(jour);
      // value() gives an empty text for a day beyond the end of the list, so a short list prints
      // blank days.
      const QString texte = donnees.textesLignes.value(jour - 1);
      if (!texte.isEmpty())
        ligne += QStringLiteral("<table width=100%><tr bgcolor=#D0D0D0><td><font size=1>") + TexteJour(texte) +
                 QStringLiteral("</font></td></tr></table>");
      else
        ligne += QStringLiteral("<br>&nbsp;<br>&nbsp;<br>&nbsp;");
      ligne += QStringLiteral("</td>");
    }
    page << ligne + QStringLiteral("</tr>");
  }
}

void LignesPlanning(const DonneesImpression& donnees, QStringList& page) {
  page << QStringLiteral(
      "<tr BGCOLOR=#E0E0E0><td align=center width=14%><FONT SIZE=2><b>Société</b></FONT></td>"
      "<td align=center width=14%><FONT SIZE=2><b>Durée</b></FONT></td>"
      "<td align=center width=14%><FONT SIZE=2><b>Date début</b></FONT></td>"
      "<td align=center width=14%><FONT SIZE=2><b>Date fin</b></FONT></td></tr>");
  const auto cellule = [](const QString& texte) -> QString {
    return QStringLiteral("<td width=14%><FONT SIZE=2>") + Echapper(texte) + QStringLiteral("</FONT></td>");
  };
  // Start and end are "DD/MM/YYYY HH:MM": the day alone is printed.
  const auto jour = [](const QString& instant) -> QString { return instant.trimmed().section(u' ', 0, 0); };
  // Stops at the row limit, at the end of the list or at the first empty record, whichever comes
  // first.
  for (int i = 0; i < kLignesImpressionMax && i < donnees.textesLignes.size(); ++i) {
    const QString& enregistrement = donnees.textesLignes.at(i);
    if (enregistrement.isEmpty()) break;
    const QStringList champs = enregistrement.split(u';');
    // The columns do not follow the record's order: field 3, the duration, is printed before the
    // start and end in fields 1 and 2. A missing field gives an empty cell.
    page << QStringLiteral("<tr>") + cellule(champs.value(0)) + cellule(champs.value(3)) + cellule(jour(champs.value(1))) +
                cellule(jour(champs.value(2))) + QStringLiteral("</tr>");
  }
}

}  // namespace

QString TexteEntreeImpression(const QString& enregistrement) {
  const QStringList champs = enregistrement.split(u';');
  QString titre = champs.value(0);
  if (titre.isEmpty()) titre = champs.value(4).left(30);
  // Done after the cut to 30 characters, so a text that starts with this 12-character word keeps
  // at most 18.
  titre.remove(QStringLiteral("PARTICULIER "));
  QString texte = Echapper(titre) + kBr + Echapper(champs.value(1));
  if (texte.startsWith(QStringLiteral("\r\n"))) texte.remove(0, 2);
  return texte;
}

QStringList PageImpression(const DonneesImpression& donnees) {
  QStringList page;
  page << QStringLiteral("<html>");
  page << QStringLiteral("<font face='Arial' size=5><b>Calendrier - ") + Echapper(donnees.legende) + QStringLiteral("</b></font><hr>");
  page << kTable;
  // There is no default case: a new view needs its own here, or its table prints without rows.
  switch (donnees.vue) {
    case Vue::Semaine:
      LignesSemaine(donnees, page);
      break;
    case Vue::Mois:
      LignesMois(donnees, page);
      break;
    case Vue::Planning:
      LignesPlanning(donnees, page);
      break;
  }
  page << QStringLiteral("</table>");
  page << QStringLiteral("<hr><font face='Arial' size=1>Edité le ") + donnees.aujourdhui.toString(QStringLiteral("dd/MM/yyyy")) +
              QStringLiteral(" depuis Brennix par ") + Echapper(donnees.login) + QStringLiteral("</font></html>");
  return page;
}

}  // namespace Calendrier
