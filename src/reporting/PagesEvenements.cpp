/*
 * Turns event rows already read into HTML, returned as a list of lines: a user's actions for a day
 * or a week, a weekly report with counters, and the sheet of one event. PeriodeDesActions works
 * out the dates, as a start and an excluded end. PageActions drops the recruitment entries and
 * hands each remaining row to one of two writers according to the mode; both append to the same
 * list. The report writer also carries the last day written and the counters from row to row, so
 * the rows must come in date order.
 */
#include "reporting/PagesEvenements.h"

#include "core/Dates.h"
#include "core/ModTelephone.h"
#include "core/PageImprimee.h"
#include "core/TraitementChaines.h"
#include "core/Traduction.h"
#include "events/ModEvenements.h"

using PageImprimee::Echapper;

namespace {

// Goes into the markup without Echapper, so it must hold no character that HTML treats specially.
const QString kSansSociete = QStringLiteral("Société/contact non précisé");

// Escapes first, otherwise the break tags added afterwards would be escaped too. CR LF is replaced
// before LF alone so that no stray CR is left: "a", CR LF, "b", LF, "c" gives three lines and two
// breaks.
QString TexteLignes(const QString& texte) {
  QString html = Echapper(texte);
  html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  html.replace(u'\n', QStringLiteral("<br>"));
  return html;
}

// Entries of the sibling recruitment product, never listed.
bool EstEntreeRecrutement(const QString& detail) {
  // Case-sensitive searches that match anywhere in the text; "Création cand" is a cut word, so it
  // matches whatever ending follows.
  return detail.contains(QStringLiteral("Création cand")) || detail.contains(QStringLiteral("Ajout lettre")) ||
         detail.contains(QStringLiteral("Référence interne"));
}

// Only a null SocNum means that no company was found; a number of 0 still counts as a company.
bool ASociete(const Rangee& e) { return !e.Valeur(QStringLiteral("SocNum")).isNull(); }

// Planned means dated after its own creation; equal dates are not planned. The values are compared
// as text, so the result follows time only when both are written year first in the same form:
// "2024-05-02 09:00" comes after "2024-05-01 17:00".
bool EstPlanifie(const Rangee& e) {
  return e.Valeur(QStringLiteral("DateEvenement")).toString() > e.Valeur(QStringLiteral("DateCreationEvt")).toString();
}

// Leaves its font tag open for the caller to close. An empty SocAdresse2 still gives its break,
// hence two breaks in a row.
QString Adresse(const Rangee& e) {
  return QStringLiteral("<font face='Arial' size=1>") + e.Html(QStringLiteral("SocAdresse1")) + QStringLiteral("<br>") +
         e.Html(QStringLiteral("SocAdresse2")) + QStringLiteral("<br>") + e.Html(QStringLiteral("SocCP")) + u' ' +
         e.Html(QStringLiteral("SocVille"));
}

// Also closes the table cell that the caller opened, so a caller must not write its own closing td
// after it. The number is formatted from the raw text and escaped last.
QString TelephoneSociete(const Rangee& e) {
  return QStringLiteral("<FONT SIZE=2><b>") + Echapper(Libelle(QStringLiteral("Tél: "))) + QStringLiteral("</b>") +
         Echapper(FormaterNumero(e.Texte(QStringLiteral("SocTelephone")), FormeNumero::Affichage)) + QStringLiteral("</font></td>");
}

// Writes three table rows for one event: a blank one, a title across the four columns, then the
// date, company, text and remark cells. A planned event has a bold title; another one is marked
// "(Information)" and gets no status.
void EcrireEvenementListe(QStringList& page, const Rangee& e) {
  const QString detail = e.Texte(QStringLiteral("Detail"));
  const QString type = Echapper(TypeEvenement(detail));
  const bool planifie = EstPlanifie(e);
  const bool societe = ASociete(e);
  // Already HTML in both cases, so it must not be escaped again where it is used below.
  const QString nom = societe ? e.Html(QStringLiteral("SocRaisonSociale")) : kSansSociete;
  page << QStringLiteral("<tr><TD COLSPAN=4>&nbsp;</TD></tr>")
       << (planifie ? QString(QStringLiteral("<tr><TD COLSPAN=4><FONT COLOR=#C0C0C0><b><u>") + type + QStringLiteral(" - ") + nom +
                                  QStringLiteral("</u></b></font></td></tr>"))
                    : QString(QStringLiteral("<tr><TD COLSPAN=4><FONT COLOR=#C0C0C0><u>") + type + QStringLiteral(" (Information) - ") +
                              nom + QStringLiteral("</u></font></td></tr>")))
       << QStringLiteral("<tr>")
       << QStringLiteral("<td valign=top><FONT SIZE=2>") + e.Html(QStringLiteral("DateEvenement")) + QStringLiteral("</font></td>")
       << QStringLiteral("<td valign=top><FONT SIZE=2>") + nom + QStringLiteral("<br></font>");
  // The company cell is still open here. TelephoneSociete closes it in the first case, the
  // explicit closing tag in the second.
  if (societe)
    page << Adresse(e) + QStringLiteral("</font><br>") << TelephoneSociete(e);
  else
    page << QStringLiteral("</td>");
  // The cleaned text is what the reader sees, while the status test below searches the raw one.
  page << QStringLiteral("<td valign=top><FONT SIZE=2>") + TexteLignes(NettoyerDetail(detail)) + QStringLiteral("</font></td>");
  if (!planifie)
    page << QStringLiteral("<td><FONT SIZE=2>&nbsp;</td></tr>");
  else if (detail.contains(QStringLiteral("Tâche exécutée")))
    page << QStringLiteral("<td valign=top><FONT SIZE=2>Tâche réalisée</td></tr>");
  else
    page << QStringLiteral("<td valign=top><FONT SIZE=2>A faire</td></tr>");
}

// Totals of one weekly report: EcrireEvenementRapport raises them and PageActions prints them
// under the table.
struct Compteurs {
  int telephone = 0;
  int rendezVous = 0;
  int devis = 0;
};

// Writes one report row, preceded by a grey day row when the day differs from that of the previous
// event. The first ten characters of the date are taken as the day and the rest as the time:
// "02/05/2024 09:30" gives "02/05/2024" and " 09:30". Both references are updated for the next
// call.
void EcrireEvenementRapport(QStringList& page, const Rangee& e, QString& dernierJour, Compteurs& compteurs) {
  const QString detail = e.Texte(QStringLiteral("Detail"));
  const QString type = TypeEvenement(detail);
  const QString date = e.Texte(QStringLiteral("DateEvenement"));
  if (date.left(10) != dernierJour) {
    dernierJour = date.left(10);
    page << QStringLiteral("<tr BGCOLOR=#EEEEEE><TD COLSPAN=4>") + Echapper(dernierJour) + QStringLiteral("</td></tr>");
  }
  // "exécuté" also matches "exécutée". An event dated exactly at its creation counts as done
  // whatever its text says.
  const bool realise = detail.contains(QStringLiteral("exécuté")) ||
                       e.Valeur(QStringLiteral("DateCreationEvt")).toString() == e.Valeur(QStringLiteral("DateEvenement")).toString();
  // The text is cut to 100 characters before it is escaped, so the cut can't fall inside a
  // character reference. Without a company the type isn't shown, but it is still counted below.
  page << QStringLiteral("<tr>") << QStringLiteral("<td valign=top><FONT SIZE=2>") + Echapper(date.mid(10)) + QStringLiteral("</font></td>")
       << (ASociete(e) ? QString(QStringLiteral("<td valign=top><FONT SIZE=2>") + e.Html(QStringLiteral("SocRaisonSociale")) +
                                     QStringLiteral(" - ") + Echapper(type) + QStringLiteral("</font><br></td>"))
                       : QString(QStringLiteral("<td valign=top><FONT SIZE=2>") + kSansSociete + QStringLiteral("</font><br></td>")))
       << QStringLiteral("<td><FONT SIZE=2>") + Echapper(NettoyerDetail(detail).left(100)) + QStringLiteral("</td>")
       << (realise ? QStringLiteral("<td valign=top><FONT SIZE=2>Réalisé</font></td></tr>")
                   : QStringLiteral("<td valign=top><FONT SIZE=2>A faire</font></td></tr>"));
  // The unescaped type is compared with the translated labels, so counting relies on TypeEvenement
  // giving exactly the text that Libelle gives. An event of another type is listed without being
  // counted.
  if (type == Libelle(QStringLiteral("Contact téléphonique"))) ++compteurs.telephone;
  if (type == Libelle(QStringLiteral("Rendez-vous / Entretien"))) ++compteurs.rendezVous;
  if (type == Libelle(QStringLiteral("Bon de commande / Devis"))) ++compteurs.devis;
}

// Writes nothing at all, not even the heading, when there are no tasks.
void EcrireTachesSansDate(QStringList& page, const Rangees& taches) {
  if (taches.isEmpty()) return;
  page << QStringLiteral("<br><br><font face='Arial' size=3><b>Liste des tâches à réaliser sans date précise</b></font><hr>")
       << QStringLiteral("<br><table width=100%>") << QStringLiteral("<tr BGCOLOR=#EEEEEE>")
       << QStringLiteral("<td><FONT SIZE=2>Société</td>") << QStringLiteral("<td><FONT SIZE=2>Adresse</td>")
       << QStringLiteral("<td><FONT SIZE=2>Détail action</td>") << QStringLiteral("<td><FONT SIZE=2>Mes remarques</td>")
       << QStringLiteral("</tr>");
  for (const Rangee& t : taches) {
    QString adresse = Adresse(t);
    // Closes the gap left by an empty second address line: street, break, break, postcode becomes
    // street, break, postcode.
    adresse.replace(QStringLiteral("<br><br>"), QStringLiteral("<br>"));
    page << QStringLiteral("<tr>")
         << QStringLiteral("<td valign=top><FONT SIZE=2>") + (ASociete(t) ? t.Html(QStringLiteral("SocRaisonSociale")) : kSansSociete) +
                QStringLiteral("</font></td>")
         << QStringLiteral("<td valign=top><FONT SIZE=2>");
    // As in the dated list, TelephoneSociete closes the cell when there is a company.
    if (ASociete(t)) page << adresse + QStringLiteral("</font><br>") << TelephoneSociete(t);
    else page << QStringLiteral("</td>");
    page << QStringLiteral("<td valign=top><FONT SIZE=2>") + TexteLignes(t.Texte(QStringLiteral("Detail"))) + QStringLiteral("</font></td>")
         << QStringLiteral("<td><FONT SIZE=2>&nbsp;</td></tr>");
  }
  page << QStringLiteral("</table>");
}

// An invalid QDate stands for "not a date", which PeriodeDesActions tests with isValid. The text
// must pass EstUneDate and then be read by LireDate; a time of day is dropped.
QDate JourDuTexte(const QString& texte) {
  if (!TraitementChaines::EstUneDate(texte)) return QDate();
  const std::optional<QDateTime> lu = Dates::LireDate(texte.trimmed());
  return lu ? lu->date() : QDate();
}

}  // namespace

PeriodeActions PeriodeDesActions(int mode, const QString& date, const QDate& aujourdhui) {
  const QDate jour = JourDuTexte(date);
  if (mode == ModeActions::Semaine || mode == ModeActions::Rapport) {
    const QDate reference = jour.isValid() ? jour : aujourdhui;
    // Weekday counted from Sunday (1) to Saturday (7): the Monday of the week
    // that runs from Sunday to Saturday.
    const int joursemaine = reference.dayOfWeek() % 7 + 1;
    // Wednesday 15/05/2024 counts as 4, so 2 days are taken off and the week starts on Monday 13.
    // Sunday 19/05/2024 counts as 1, so a day is added and it starts on Monday 20.
    const QDate debut = reference.addDays(2 - joursemaine);
    return {debut, debut.addDays(7)};
  }
  // A mode other than the four named ones, such as 3, also ends here and is treated like the day.
  const QDate debut = jour.isValid() ? jour : (mode == ModeActions::Lendemain ? aujourdhui.addDays(1) : aujourdhui);
  return {debut, debut.addDays(1)};
}

QStringList PageActions(const ListeActions& liste, const ContextePage& contexte) {
  QStringList page;
  // The weekly report shares the week's title; only its rows and its counters differ.
  const bool semaine = liste.mode == ModeActions::Semaine || liste.mode == ModeActions::Rapport;
  // The end is excluded, so the title shows the day before it: a period from 13/05/2024 to
  // 20/05/2024 reads "13/05/2024 au 19/05/2024".
  const QString debut = liste.periode.debut.toString(QStringLiteral("dd/MM/yyyy"));
  page << QStringLiteral("<html><font face='Arial'><font face='Arial' size=5><b>") +
              (semaine ? QString(QStringLiteral("Semaine du ") + debut + QStringLiteral(" au ") +
                                 liste.periode.fin.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")))
                       : QString(QStringLiteral("Liste des actions de la journée du ") + debut)) +
              QStringLiteral("</b></font><br>")
       << QStringLiteral("<font face='Arial' size=2>Concernant ") + Echapper(liste.utilisateur) + QStringLiteral("</font><hr>");
  if (liste.evenements.isEmpty()) {
    page << QStringLiteral("<font face='Arial' size=2><br><br><br>Aucune action enregistrée</font>");
  } else {
    page << QStringLiteral("<table width=100%>") << QStringLiteral("<tr BGCOLOR=#EEEEEE>")
         << QStringLiteral("<td><FONT SIZE=2>Date - Heure</td>") << QStringLiteral("<td><FONT SIZE=2>Société - Contact</td>")
         << QStringLiteral("<td><FONT SIZE=2>Détail action</td>") << QStringLiteral("<td><FONT SIZE=2>Remarques</td>")
         << QStringLiteral("</tr>");
    // Declared outside the loop because they carry over from one event to the next. The empty day
    // makes the first dated event write its day row.
    QString dernierJour;
    Compteurs compteurs;
    for (const Rangee& e : liste.evenements) {
      // Skipped before either writer is called, so such an entry adds neither a day row nor a
      // count.
      if (EstEntreeRecrutement(e.Texte(QStringLiteral("Detail")))) continue;
      if (liste.mode == ModeActions::Rapport)
        EcrireEvenementRapport(page, e, dernierJour, compteurs);
      else
        EcrireEvenementListe(page, e);
    }
    page << QStringLiteral("</table>");
    if (liste.mode == ModeActions::Rapport)
      page << QStringLiteral("<hr>")
           << QStringLiteral("<br>Nombre d'échanges téléphoniques : ") + QString::number(compteurs.telephone)
           << QStringLiteral("<br>Nombre de rendez-vous et entretiens : ") + QString::number(compteurs.rendezVous)
           << QStringLiteral("<br>Nombre de propositions commerciales : ") + QString::number(compteurs.devis);
    page << QStringLiteral("<hr><font face='Arial' size=1> ") + Libelle(QStringLiteral("Edité le ")) + u' ' + contexte.Jour() +
                u' ' + Libelle(QStringLiteral(" depuis Brennix par ")) + u' ' + Echapper(contexte.utilisateur) +
                QStringLiteral("</FONT></font></html>");
  }
  // The week modes ignore tachesSansDate, even when it is filled.
  if (liste.mode == ModeActions::Jour || liste.mode == ModeActions::Lendemain) EcrireTachesSansDate(page, liste.tachesSansDate);
  return page;
}

// The event and the company come as two separate rows, so the company's fields are read here
// without the "Soc" prefix of the action list. The text is shown whole, without NettoyerDetail.
QStringList PageEvenement(const Rangee& e, const Rangee& s, const ContextePage& contexte) {
  const QString detail = e.Texte(QStringLiteral("Detail"));
  // The duration is worked out from the event's text. When none is found, the sheet leaves the
  // number blank before "mn".
  const std::optional<int> duree = InterpreterDuree(detail);
  QStringList page;
  page << QStringLiteral("<html>")
       << QStringLiteral("<font face='Arial' size=5><b>") + Echapper(TypeEvenement(detail)) + QStringLiteral("</b><FONT SIZE=2> le ") +
              e.Html(QStringLiteral("DateEvenement")) + QStringLiteral("</font><hr>")
       << QStringLiteral("<table width=100%>") << QStringLiteral("<tr BGCOLOR=#EEEEEE>")
       << QStringLiteral("<td><FONT SIZE=2><b>Concernant la société/le contact</td>")
       << QStringLiteral("<td><FONT SIZE=2><b>Evènement</td></tr>") << QStringLiteral("<tr>") << QStringLiteral("<td>")
       << QString()
       << QStringLiteral("<font face='Arial' size=3><b>") + s.Html(QStringLiteral("RaisonSociale")) +
              QStringLiteral("&nbsp;&nbsp;</b><br>")
       << QStringLiteral("<font face='Arial' size=2>") + s.Html(QStringLiteral("Adresse1")) + QStringLiteral("<br>") +
              s.Html(QStringLiteral("Adresse2")) + QStringLiteral("<br>") + s.Html(QStringLiteral("CP")) + u' ' +
              s.Html(QStringLiteral("Ville")) + QStringLiteral("<br><br></font>")
       << QStringLiteral("<FONT SIZE=2><b>") + Echapper(Libelle(QStringLiteral("Catégorie : "))) + QStringLiteral("</b>") +
              s.Html(QStringLiteral("Categorie")) + QStringLiteral("</font><br>")
       << QStringLiteral("<FONT SIZE=2><b>") + Echapper(Libelle(QStringLiteral("Contact principal : "))) + QStringLiteral("</b>") +
              s.Html(QStringLiteral("NomContact")) + QStringLiteral("</font><br>")
       << QStringLiteral("<FONT SIZE=2><b>E-mail : </b>") + s.Html(QStringLiteral("Email")) + QStringLiteral("</font><br>")
       << QStringLiteral("<FONT SIZE=2><b>") + Echapper(Libelle(QStringLiteral("Téléphone : "))) + QStringLiteral("</b>") +
              Echapper(FormaterNumero(s.Texte(QStringLiteral("Telephone")), FormeNumero::Affichage)) + QStringLiteral("</font>")
       << QStringLiteral("</td>") << QStringLiteral("<td>")
       << QStringLiteral("<FONT SIZE=2><b>Evènement affecté à :</b>") + e.Html(QStringLiteral("Utilisateur")) +
              QStringLiteral("</font><br><br>")
       << QStringLiteral("<FONT SIZE=2><b>Date de saisie :</b>") + e.Html(QStringLiteral("DateCreationEvt")) +
              QStringLiteral("</font><br><br>")
       << QStringLiteral("<FONT SIZE=2><b>Date de l'évènement :</b>") + e.Html(QStringLiteral("DateEvenement")) +
              QStringLiteral("</font><br><br>")
       << QStringLiteral("<FONT SIZE=2><b>Durée calculée estimée :</b>") + (duree ? QString::number(*duree) : QString()) +
              QStringLiteral(" mn</font> ")
       << QStringLiteral("</td></tr></table>")
       << QStringLiteral("<hr><FONT SIZE=3><br>") + TexteLignes(detail) + QStringLiteral("</font><br><br>")
       << QStringLiteral("<hr><font face='Arial' size=1> ") + Libelle(QStringLiteral("Edité le ")) + u' ' + contexte.Jour() + u' ' +
              Libelle(QStringLiteral(" depuis ")) + Echapper(contexte.legende) + QStringLiteral("  par ") +
              Echapper(contexte.utilisateur) + QStringLiteral("</FONT></html>");
  return page;
}
