/*
 * Turns the register's pages into data by searching for fixed markers, without parsing the HTML as
 * a tree. AdresseRecherche builds the address to ask, LireResultats walks the lines of the result
 * table, and TexteJuridique reduces a company page to label and value lines. Names and details
 * pass through TexteHtml; links are returned as written, for the caller to resolve.
 */
#include "import/RegistreSocietes.h"

#include "core/Systeme.h"
#include "core/TraitementChaines.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace RegistreSocietes {

namespace {

// Compared character for character: a page whose table tag differs in one attribute has no result
// table.
const QString kDebutTable = QStringLiteral(
    "<table align=\"center\" border=\"0\" cellpadding=\"2\" cellspacing=\"2\" width=\"100%\">");
const QString kLibelles = QStringLiteral(
    "Activité,Catégorie,Siège social,Forme juridique,SIRET,Immatriculation,Gérant,Président,PDG,Administrateur");

// The test is containment in the whole list, so part of a label passes too. The length bound keeps
// out short lines and above all empty ones, since an empty text is contained in any text.
bool EstLibelle(const QString& ligne) { return ligne.size() > 4 && kLibelles.contains(ligne); }

// Each run of blanks of even length disappears, of odd length becomes one.
QString BlancsParPaires(const QString& texte) {
  QString resultat;
  resultat.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size();) {
    if (texte.at(i) != u' ') {
      resultat += texte.at(i++);
      continue;
    }
    qsizetype fin = i;
    while (fin < texte.size() && texte.at(fin) == u' ') ++fin;
    if ((fin - i) % 2 != 0) resultat += u' ';
    i = fin;
  }
  return resultat;
}

}  // namespace

QString Requete(const QString& recherche) {
  return TraitementChaines::NormaliserTexte(recherche).toLower().replace(u' ', QStringLiteral("%20"));
}

QString AdresseRecherche(const QString& base, const QString& recherche) {
  // The path brings its own "/", so base has to come without one at its end, as
  // RechercheRegistre::Base gives it.
  return base + QStringLiteral("/cgi-bin/mainsrch?champ=") + Requete(recherche);
}

// The text of an HTML fragment's characters: the character references
// (&amp; &lt; &gt; &quot; &apos; &nbsp;, numeric ones) and the accented
// letters' names that the program's decoder knows.
QString TexteHtml(const QString& html) {
  QString texte = Systeme::DecoderEntites(html);
  static const QRegularExpression kReference(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,6});"));
  QString resultat;
  qsizetype depuis = 0;
  for (auto it = kReference.globalMatch(texte); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString nom = m.captured(1);
    QString remplacement;
    if (nom.startsWith(u'#')) {
      bool ok = false;
      // "#233" and "#xE9" both give 233, the letter é; the bound below is the last Unicode code
      // point.
      const uint code = nom.at(1).toLower() == u'x' ? nom.mid(2).toUInt(&ok, 16) : nom.mid(1).toUInt(&ok, 10);
      if (ok && code > 0 && code <= 0x10FFFF) {
        const char32_t c = code;
        remplacement = QString::fromUcs4(&c, 1);
      }
    } else {
      static const QHash<QString, QString> kNoms = {{QStringLiteral("amp"), QStringLiteral("&")},
                                                    {QStringLiteral("lt"), QStringLiteral("<")},
                                                    {QStringLiteral("gt"), QStringLiteral(">")},
                                                    {QStringLiteral("quot"), QStringLiteral("\"")},
                                                    {QStringLiteral("apos"), QStringLiteral("'")},
                                                    {QStringLiteral("nbsp"), QStringLiteral(" ")}};
      remplacement = kNoms.value(nom);
    }
    // An unknown name stays as written: depuis does not move, so the next copy takes it along.
    // Replaced text is not scanned again, so this loop undoes one level of escaping only.
    if (remplacement.isEmpty()) continue;
    resultat += QStringView(texte).mid(depuis, m.capturedStart() - depuis);
    resultat += remplacement;
    depuis = m.capturedEnd();
  }
  resultat += QStringView(texte).mid(depuis);
  return resultat;
}

Resultats LireResultats(const QString& page) {
  Resultats r;
  const qsizetype debut = page.indexOf(kDebutTable);
  if (debut < 0) return r;
  r.tableTrouvee = true;
  QString table = page.mid(debut);
  const qsizetype fin = table.indexOf(QStringLiteral("</table>"));
  if (fin < 0) return r;
  table = table.left(fin + 1);
  table.remove(u'\t');
  // A page written with CR LF is read as one with LF.
  table.remove(u'\r');
  const QStringList lignes = table.split(u'\n');
  for (qsizetype i = 0; i < lignes.size(); ++i) {
    const QString& ligne = lignes.at(i);
    const qsizetype gras = ligne.indexOf(QStringLiteral("<b>"));
    if (gras < 0) continue;
    const qsizetype finNom = ligne.indexOf(u'<', gras + 3);
    const qsizetype href = ligne.indexOf(QStringLiteral("href="));
    const qsizetype finLien = href < 0 ? -1 : ligne.indexOf(u'"', href + 6);
    // The detail stands three lines below the name and must hold a "(". When a part is missing,
    // the results read so far are kept, and interrompue makes RechercheRegistre leave the launch
    // node in place.
    if (finNom < 0 || finLien < 0 || i + 3 >= lignes.size() || !lignes.at(i + 3).contains(u'(')) {
      r.interrompue = true;
      return r;
    }
    const QString& detail = lignes.at(i + 3);
    const qsizetype ouvrante = detail.indexOf(u'(');
    const qsizetype fermante = detail.indexOf(u')');
    r.resultats.append({TexteHtml(ligne.mid(gras + 3, finNom - gras - 3)), ligne.mid(href + 6, finLien - href - 6),
                        TexteHtml(detail.left(ouvrante) + (fermante < 0 ? detail : detail.mid(fermante + 1)))});
  }
  return r;
}

QString TexteJuridique(const QString& page, const QString& titre) {
  QString texte = page;
  // Either marker may be missing: the text then keeps that end of the page.
  if (const qsizetype debut = texte.indexOf(QStringLiteral("Renseignements juridiques")); debut >= 0) texte = texte.mid(debut);
  if (const qsizetype fin = texte.indexOf(QStringLiteral("cartographie_gratuite_des_dirigeants")); fin >= 0)
    texte = texte.left(fin + 1);
  texte.remove(u'\t');
  // The page's own line ends are read as LF: the HTML reading drops the CR LF
  // of a page that has line breaks, and would glue its lines together.
  texte.remove(u'\r');
  texte = Systeme::HtmlVersTexte(texte);
  texte = BlancsParPaires(texte);
  texte.replace(QStringLiteral(" \n"), QStringLiteral("\n"));
  // The line breaks come as CR LF: each line is read without its CR.
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Each pass halves a run of line ends, so five bring up to 32 down to one; a label's value then
  // stands right on the next line.
  for (int passe = 0; passe < 5; ++passe) texte.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
  texte.replace(QStringLiteral("\n\r\n"), QStringLiteral("\n"));
  const QStringList lignes = texte.split(u'\n');

  QString nom = titre;
  if (nom.size() > 20 && nom.count(u'"') >= 2) {
    const qsizetype premier = nom.indexOf(u'"');
    // In the title Fiche de "ABC" à Paris, 22 characters long, the quotes stand at 9 and 13, so
    // the 3 characters from 10 on are taken: ABC. A title of 20 characters or fewer is kept whole.
    nom = nom.mid(premier + 1, nom.indexOf(u'"', premier + 1) - premier - 1);
  }
  QString resultat = nom + QStringLiteral("\r\n");
  // A label on the last line has no value and is left out; a page without labels gives the name
  // alone.
  for (qsizetype i = 0; i + 1 < lignes.size(); ++i)
    if (EstLibelle(lignes.at(i))) resultat += lignes.at(i) + QStringLiteral("\r\n") + lignes.at(i + 1) + QStringLiteral("\r\n");
  return resultat;
}

}  // namespace RegistreSocietes
