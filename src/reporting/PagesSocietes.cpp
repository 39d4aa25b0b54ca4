/*
 * Composes the SQL that selects companies and builds two HTML pages from rows already read: a
 * table of companies and the full file of one company. SelectionListeSocietes runs nothing; it
 * returns the query text with the values to bind. PageDossierSociete appends its sections in print
 * order, from the cover to the journal and the footer, and small helpers format the telephone
 * numbers, the table rows and the multi-line texts. Values read with Html go into the markup as
 * they are, while those read with Texte are escaped here first.
 */
#include "reporting/PagesSocietes.h"

#include "core/ModTelephone.h"
#include "core/PageImprimee.h"
#include "core/Traduction.h"
#include "events/ModEvenements.h"

using PageImprimee::Echapper;

namespace {

// Bound as a value in the query below, where NOCASE ignores the case of ASCII letters only.
const QString kPrives = QStringLiteral("Contacts PRIVES");

// An empty block whose style makes the printer start a new page before it, so whatever is appended
// next opens that page.
QString SautDePage() { return QStringLiteral("<DIV STYLE=\"PAGE-BREAK-BEFORE:always\"></DIV>"); }

// Formats the raw text and escapes the result; escaping first would hand FormaterNumero character
// references instead of the number.
QString Telephone(const Rangee& rangee, const QString& champ) {
  return Echapper(FormaterNumero(rangee.Texte(champ), FormeNumero::Affichage));
}

// The order matters: escaping comes before the break tags, which must stay tags, and CR LF before
// LF alone, which would otherwise leave the CR behind.
QString TexteLignes(const QString& texte) {
  QString html = Echapper(texte);
  html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  html.replace(u'\n', QStringLiteral("<br>"));
  return html;
}

// A header row of translated labels, as the contacts and finance tables
// write it.
QString EnteteTraduit(std::initializer_list<const char*> libelles) {
  // The labels are narrow literals with accents, such as "Prénom", hence fromUtf8 before the
  // translation. The joining text closes one cell and opens the next, so two labels need one
  // joint, and the outer strings open the first cell and close the last.
  QStringList cellules;
  for (const char* libelle : libelles) cellules << Echapper(Libelle(QString::fromUtf8(libelle)));
  return QStringLiteral("<tr BGCOLOR=#FFFFFF><td><FONT SIZE=2><b>") +
         cellules.join(QStringLiteral("</td><td><FONT SIZE=2><b>")) + QStringLiteral("</td></tr>");
}

// Cells are inserted as they are: the caller must pass HTML that is already escaped. An empty
// value still gets its cell, which keeps the columns aligned with the header.
QString LigneCellules(const QStringList& cellules) {
  return QStringLiteral("<tr BGCOLOR=#FFFFFF><td><FONT SIZE=2>") + cellules.join(QStringLiteral("</td><td><FONT SIZE=2>")) +
         QStringLiteral("</td></tr>");
}

}  // namespace

// Accepts a condition with or without its leading "where", in any case. An empty clause selects
// every company, and "where" alone every company outside the private category.
SelectionSocietes SelectionListeSocietes(const QString& clause) {
  static const QString kSelect = QStringLiteral("SELECT * FROM Societes");
  QString condition = clause.trimmed();
  static const QString kWhere = QStringLiteral("where");
  // Must come before the prefix test below, which reads the character after "where" and would run
  // past the end of the text if there were none. A company whose Categorie is NULL is left out
  // too, because SQL doesn't count NULL as different from a value.
  if (condition.compare(kWhere, Qt::CaseInsensitive) == 0)
    return {kSelect + QStringLiteral(" WHERE Categorie <> ? COLLATE NOCASE"), {kPrives}};
  // Removes "where" only as a whole word: "WHERE CP = 1" becomes "CP = 1" and "where(CP = 1)"
  // becomes "(CP = 1)", but a name such as "where_x" or "whereabouts" stays whole.
  if (condition.startsWith(kWhere, Qt::CaseInsensitive) && !condition.at(kWhere.size()).isLetterOrNumber() &&
      condition.at(kWhere.size()) != u'_')
    condition = condition.mid(kWhere.size()).trimmed();
  if (condition.isEmpty()) return {kSelect, {}};
  // The line break before the parenthesis ends a trailing SQL comment: with "Ville = 'Lyon' --
  // note" on the same line, the closing parenthesis would be part of the comment.
  return {kSelect + QStringLiteral(" WHERE (") + condition + QStringLiteral("\n)"), {}};
}

// Returns an empty list, without even the html tag, when there is no company to show.
QStringList PageListeSocietes(const QString& titre, const Rangees& societes, const ContextePage& contexte) {
  QStringList page;
  if (societes.isEmpty()) return page;
  page << QStringLiteral("<html>") << QStringLiteral("<font face='Arial' size=5><b>Liste des sociétés</b><hr>");
  // The title is escaped here, so it must be passed as plain text. A blank one leaves no line.
  if (!titre.trimmed().isEmpty()) page << QStringLiteral("<font face='Arial' size=2>") + Echapper(titre) + QStringLiteral("</font><br>");
  page << QStringLiteral("<table>")
       << QStringLiteral("<tr BGCOLOR=#EEEEEE><td><FONT SIZE=2><b>Catégorie</td><td><FONT SIZE=2><b>Raison sociale</td>"
                         "<td><FONT SIZE=2><b>Contact principal</td><td><FONT SIZE=2><b>Adresse</td>"
                         "<td><FONT SIZE=2><b>Téléphone</td><td><FONT SIZE=2><b>E-mail</td></tr>");
  // The address is limited to its first line, the postcode and the town, and the telephone number
  // is shown without the formatting used in the company file.
  for (const Rangee& s : societes)
    page << QStringLiteral("<tr BGCOLOR=#FFFFFF><td><FONT SIZE=2>") + s.Html(QStringLiteral("Categorie")) + QStringLiteral("</td>") +
                QStringLiteral("<td><FONT SIZE=2>") + s.Html(QStringLiteral("RaisonSociale")) + QStringLiteral("</td>") +
                QStringLiteral("<td><FONT SIZE=2>") + s.Html(QStringLiteral("NomContact")) + QStringLiteral("</td>") +
                QStringLiteral("<td><FONT SIZE=2>") + s.Html(QStringLiteral("Adresse1")) + QStringLiteral("<br>") +
                s.Html(QStringLiteral("CP")) + u' ' + s.Html(QStringLiteral("Ville")) + QStringLiteral("</td>") +
                QStringLiteral("<td><FONT SIZE=2>") + s.Html(QStringLiteral("Telephone")) + QStringLiteral("</td>") +
                QStringLiteral("<td><FONT SIZE=2>") + s.Html(QStringLiteral("Email")) + QStringLiteral("</td></tr>");
  page << QStringLiteral("</table>")
       << QStringLiteral("<hr><font face='Arial' size=1> Edité le ") + contexte.Jour() + QStringLiteral(" depuis Brennix par ") +
              Echapper(contexte.utilisateur) + QStringLiteral("</FONT></html>");
  return page;
}

// The name, the user and the main contact are turned into HTML once and reused in several
// sections, so they must not be escaped again there.
QStringList PageDossierSociete(const DossierSociete& dossier, const ContextePage& contexte) {
  QStringList page;
  const Rangee& s = dossier.societe;
  const QString nom = s.Html(QStringLiteral("RaisonSociale"));
  const QString utilisateur = Echapper(contexte.utilisateur);
  // Cover page.
  page << QStringLiteral("<html>")
       << QStringLiteral("<font face='Arial' size=2>Imprimé depuis ") + Echapper(contexte.legende) + QStringLiteral(" le ") +
              contexte.Jour() + QStringLiteral(" par ") + utilisateur + QStringLiteral("</font>")
       << QStringLiteral("<br>").repeated(21)
       << QStringLiteral("<font face='Arial' size=7 color=#AAAAAA><p align=Right><b>") + nom + QStringLiteral("</b><hr>")
       << QStringLiteral("<font face='Arial' size=4 color=#000000><p align=Right><b>Dossier société</b></p></p></font></font>")
       << QStringLiteral("<br>").repeated(9) << QStringLiteral("<font face='Arial' size=3><b>Intervenants</b></font><br><br>");
  const QString proprietaire = s.Html(QStringLiteral("Proprietaire"));
  page << QStringLiteral("<font face='Arial' size=2>-   Contact principal désigné ") + Echapper(dossier.raisonSocialeFirme) +
              QStringLiteral(" :")
       << (proprietaire.isEmpty() ? QStringLiteral("Aucun") : proprietaire) + QStringLiteral("<br>");
  // "Aucun" replaces an empty contact on the cover only; the line under the contacts table then
  // stays blank after its label.
  const QString contact = s.Html(QStringLiteral("NomContact"));
  page << QStringLiteral("<font face='Arial' size=2>-   Contact principal désigné ") + nom + QStringLiteral(" : ")
       << (contact.isEmpty() ? QStringLiteral("Aucun") : contact) << SautDePage();

  // Identity.
  page << QStringLiteral("<font face='Arial' size=5 ><b>") + nom + QStringLiteral("</b>")
       << QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<FONT SIZE=2><b>") + Echapper(Libelle(QStringLiteral("Catégorie : "))) +
              QStringLiteral("</b>") + s.Html(QStringLiteral("Categorie")) + QStringLiteral("</font><hr>")
       << QStringLiteral("<table>")
       << QStringLiteral("<tr BGCOLOR=#FFFFFF><td><FONT SIZE=2><b>Adresse et coordonnées</td>"
                         "<td><FONT SIZE=2><b>Informations personnalisées</td><td><FONT SIZE=2><b>Informations activité</td>")
       << QStringLiteral("<tr BGCOLOR=#FFFFFF><td>");
  // The town decides for the whole address block: without it, the street, the postcode and the
  // country are left out as well. Telephone, fax and the rest are written in either case.
  if (!s.Texte(QStringLiteral("Ville")).isEmpty())
    page << QStringLiteral("<BLOCKQUOTE dir=ltr style=\"MARGIN-RIGHT:100px\">")
         << QStringLiteral("<font face='Arial' size=2>") + s.Html(QStringLiteral("Adresse1")) + QStringLiteral("<br>") +
                s.Html(QStringLiteral("Adresse2")) + QStringLiteral("<br>") + s.Html(QStringLiteral("CP")) + u' ' +
                s.Html(QStringLiteral("Ville")) + QStringLiteral("<br><br>Pays : ") + s.Html(QStringLiteral("Pays")) +
                QStringLiteral("<br>")
         << QStringLiteral("</BLOCKQUOTE>");
  page << QStringLiteral("<br><font face='Arial' size=2>Téléphone : ") + Telephone(s, QStringLiteral("Telephone")) +
              QStringLiteral("</font><br>")
       << QStringLiteral("<font face='Arial' size=2>Fax : ") + Telephone(s, QStringLiteral("Fax")) + QStringLiteral("</font><br>")
       << QStringLiteral("<font face='Arial' size=2>Siret : ") + s.Html(QStringLiteral("Siret")) + QStringLiteral("</font><br><br>")
       << QStringLiteral("<font face='Arial' size=2>Email principal : ") + s.Html(QStringLiteral("Email")) +
              QStringLiteral("</font><br><br>")
       << QStringLiteral("<font face='Arial' size=2>Site internet : ") + s.Html(QStringLiteral("SiteWeb")) + QStringLiteral("</font>")
       << QStringLiteral("</td><td>");
  // Labels are numbered from 0 and fields from 1: n = 0 pairs the first label with Free1, n = 5
  // the sixth with Free6, which has no break after it. value() gives an empty label when the list
  // is too short.
  for (int n = 0; n < 6; ++n) {
    page << QStringLiteral("<font face='Arial' size=2><b>") + Echapper(dossier.libellesLibres.value(n)) +
                QStringLiteral("</b></font><br>")
         << QStringLiteral("<font face='Arial' size=2>") + s.Html(QStringLiteral("Free%1").arg(n + 1)) +
                (n < 5 ? QStringLiteral("</font><br>") : QStringLiteral("</font>"));
  }
  page << QStringLiteral("</td><td>")
       << QStringLiteral("<font face='Arial' size=2>Code activité : ") + s.Html(QStringLiteral("APE")) + QStringLiteral("<br>")
       << QStringLiteral("<font face='Arial' size=2>") + s.Html(QStringLiteral("Free1")) + QStringLiteral("<br>")
       << QStringLiteral("<font face='Arial' size=2>Chiffre d'affaire : ") + s.Html(QStringLiteral("CA")) + QStringLiteral("<br>")
       << QStringLiteral("<font face='Arial' size=2>Effectif : ") + s.Html(QStringLiteral("Effectif")) + QStringLiteral("<br>")
       << QStringLiteral("<font face='Arial' size=2>Maison mère : ") + s.Html(QStringLiteral("MaisonMere")) + QStringLiteral("<br>")
       << QStringLiteral("</td></tr></table><br><hr>") << QStringLiteral("<br><br><br>");

  // Contacts.
  page << QString() << QStringLiteral("<font face='Arial' size=4><b>Contacts référencés pour ") + nom + QStringLiteral("</b><hr>");
  // Without contact rows, the main contact isn't repeated here, although the cover has shown it.
  if (dossier.contacts.isEmpty()) {
    page << QStringLiteral("Aucun contact");
  } else {
    // These six labels match the six cells of each row below by position only, so a column must be
    // changed in both places.
    page << QStringLiteral("<table>") << EnteteTraduit({"Nom", "Prénom", "Fonction", "Email", "Téléphone", "Mobile"});
    for (const Rangee& c : dossier.contacts)
      page << LigneCellules({c.Html(QStringLiteral("Nom")), c.Html(QStringLiteral("Prenom")), c.Html(QStringLiteral("Fonction")),
                             c.Html(QStringLiteral("Email")), Telephone(c, QStringLiteral("Telephone")),
                             Telephone(c, QStringLiteral("Mobile"))});
    page << QStringLiteral("</table><br>")
         << QStringLiteral("<FONT SIZE=2><b>") + Echapper(Libelle(QStringLiteral("Contact principal : "))) + QStringLiteral("</b>") +
                contact + QStringLiteral("</font><br>");
  }

  // Financial documents.
  page << QStringLiteral("<br><br><br><br>") << QString() << QStringLiteral("<font face='Arial' size=4><b>Eléments financiers </b><hr>");
  if (dossier.finances.isEmpty()) {
    page << QStringLiteral("Aucun élément financier");
  } else {
    // The same pairing by position holds here. Amounts are shown row by row and nothing is added
    // up.
    page << QStringLiteral("<table>")
         << EnteteTraduit({"Date", "Elément", "Premier article", "Total HT", "Total TTC", "Total réglé"});
    for (const Rangee& f : dossier.finances)
      page << LigneCellules({f.Html(QStringLiteral("DateCreation")), f.Html(QStringLiteral("TypeDocument")),
                             f.Html(QStringLiteral("Article1")), f.Html(QStringLiteral("TotalHT")), f.Html(QStringLiteral("TotalTTC")),
                             f.Html(QStringLiteral("MontantRegle"))});
    page << QStringLiteral("</table><br>");
  }

  // Journal: a page of its own beyond three events; beyond twenty, each
  // event shows its type and the start of its text.
  page << QStringLiteral("<br><br>");
  const Rangees& evenements = dossier.evenements;
  // Unlike the contacts and the finances, an empty journal leaves out its heading and has no
  // message.
  if (!evenements.isEmpty()) {
    if (evenements.size() > 3) page << SautDePage();
    page << QStringLiteral("<br><font face='Arial' size=4><b>Suivi et évènements</b><hr>") << QStringLiteral("<table>")
         << QStringLiteral("<tr BGCOLOR=#FFFFFF><td><FONT SIZE=2><b>Date</td><td><FONT SIZE=2><b>Utilisateur</td>"
                           "<td><FONT SIZE=2><b>Détail</td></tr>");
    // Decided once for the whole journal: 20 events are all printed in full, 21 are all shortened.
    const bool abrege = evenements.size() > 20;
    for (const Rangee& e : evenements) {
      const QString detail = e.Texte(QStringLiteral("Detail"));
      // Cut to 70 characters before escaping, so that no character reference is split. The dots
      // are added whatever the length, and line breaks in the short form aren't turned into tags.
      const QString texte = abrege ? QString(Echapper(detail.left(70)) + QStringLiteral("..."))
                                   : QString(QStringLiteral("<FONT SIZE=1>") + TexteLignes(detail));
      // The type is worked out from the complete text, so shortening doesn't change it.
      page << QStringLiteral("<tr BGCOLOR=#FFFFFF><td valign=top><FONT SIZE=2>") + e.Html(QStringLiteral("DateEvenement")) +
                  QStringLiteral("</td><td valign=top><FONT SIZE=2>") + e.Html(QStringLiteral("Utilisateur")) +
                  QStringLiteral("</td><td><FONT SIZE=2><u>") + Echapper(TypeEvenement(detail)) + QStringLiteral(" </u><br>") +
                  texte + QStringLiteral("</td></tr>");
    }
    page << QStringLiteral("</table>");
  }
  // The user's name was escaped at the top of the function, while the legend is escaped here.
  page << QStringLiteral("<hr><font face='Arial' size=1> ") + Libelle(QStringLiteral("Edité le ")) + u' ' + contexte.Jour() + u' ' +
              Libelle(QStringLiteral(" depuis ")) + Echapper(contexte.legende) + Libelle(QStringLiteral(" par ")) + u' ' +
              utilisateur + QStringLiteral("</FONT></html>");
  return page;
}
