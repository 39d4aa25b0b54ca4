/*
 * Lists the mail templates, reads the chosen one and makes the subject and body of a mail from it.
 * NomsModeles supplies the sorted names that LignesListe can lay out under headings, and
 * EstLigneModele tells a name from a heading. ContactAFusionner settles on a contact number as
 * text, the form in which Sujet and Corps take one before handing the merge to the caller's
 * Fusion. The signature and reply functions only assemble HTML.
 */
#include "mail/ModelesComposeur.h"

#include "core/Base.h"

#include <QRegularExpression>

namespace ModelesComposeur {

// A name that starts with a two-character piece and a one-character piece is grouped by its third:
// "AB - Relance client" gives "Relance". "AB -" has no third piece and stays in the group before
// it. Other names are grouped by their first word.
QString MotDeGroupe(const QString& nom, const QString& precedent) {
  const QStringList morceaux = nom.split(u' ');
  if (morceaux.size() >= 2 && morceaux.at(0).size() == 2 && morceaux.at(1).size() == 1)
    return morceaux.size() >= 3 ? morceaux.at(2) : precedent;
  return morceaux.first();
}

QStringList LignesListe(const QStringList& noms) {
  QStringList lignes;
  const bool groupes = noms.size() > SeuilGroupes;
  QString groupe;
  for (const QString& nom : noms) {
    const QString mot = MotDeGroupe(nom, groupe);
    // Only the heading in force is compared, so the names must arrive sorted; a word that returns
    // after another one gets a second heading.
    if (groupes && mot.compare(groupe, Qt::CaseInsensitive) != 0) {
      lignes << mot.toUpper();
      groupe = mot;
    }
    // Retrait must begin with the three blanks that EstLigneModele looks for. A heading cannot be
    // mistaken for a name, as its word was cut at blanks and holds none.
    lignes << Retrait + nom;
  }
  return lignes;
}

bool EstLigneModele(const QString& ligne) { return ligne.startsWith(QStringLiteral("   ")); }

QStringList NomsModeles(Base& base) {
  QStringList noms;
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT NomModele FROM Modeles WHERE TypeModele = '0' ORDER BY NomModele COLLATE NOCASE"));
  for (; !lignes.EstFin(); lignes.Suivant()) noms << lignes.Texte(0);
  return noms;
}

std::optional<Modele> LireModele(Base& base, const QString& nom, bool* echec) {
  QString cle = nom;
  cle.remove(QStringLiteral("\r\n"));
  Enregistrements ligne = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Sujet, Contenu FROM Modeles WHERE NomModele = ?"), {cle});
  // Set before the return below, because a failed read and an unknown name both give nothing; this
  // flag lets the caller tell them apart.
  if (echec) *echec = !ligne.EstOuvert() || ligne.Erreur().EstErreur();
  if (!ligne.EstOuvert() || ligne.EstFin()) return std::nullopt;
  return Modele{ligne.Texte(0), ligne.Texte(1)};
}

QString PremiereAdresse(const QString& destinataire) {
  static const QRegularExpression adresse(QStringLiteral("[^\\s<>,;\"']+@[^\\s<>,;\"']+"));
  const QRegularExpressionMatch trouvee = adresse.match(destinataire);
  return trouvee.hasMatch() ? trouvee.captured(0) : QString();
}

QString ContactAFusionner(Base& base, const QString& contactOuvreur, const QString& contactCarte,
                          const QString& destinataire, const QString& numSoc) {
  const QString aucun = QStringLiteral("-1");
  if (Numero(contactOuvreur) > 0) return contactOuvreur.trimmed();
  const QString email = PremiereAdresse(destinataire);
  if (email.isEmpty()) return aucun;
  const qint32 societe = Numero(numSoc);
  // The addressee's own contact, in the company of the mail when it has one.
  const QString filtre = societe > 0 ? QStringLiteral(" AND NumSoc = ?") : QString();
  QVariantList valeurs{email};
  // Added under the same condition as the filter, so that the values match the question marks in
  // number and order. Among contacts sharing the address, the lowest Num wins.
  if (societe > 0) valeurs << societe;
  const ValeurLue adresse = base.Valeur(
      QStringLiteral("SELECT Num FROM Contacts WHERE trim(Email) = ? COLLATE NOCASE") + filtre + QStringLiteral(" ORDER BY Num LIMIT 1"),
      valeurs);
  if (adresse.Trouvee()) return QString::number(adresse.valeur.toLongLong());
  // The card's contact only when the mail goes to that contact.
  const qint32 carte = Numero(contactCarte);
  if (carte <= 0) return aucun;
  const ValeurLue emailCarte = base.Valeur(QStringLiteral("SELECT trim(Email) FROM Contacts WHERE Num = ?"), {carte});
  // This matters chiefly when the company filter above left out the card's contact although its
  // address is the addressee's.
  if (emailCarte.Trouvee() && emailCarte.valeur.toString().compare(email, Qt::CaseInsensitive) == 0) return QString::number(carte);
  return aucun;
}

// Text that is no number gives 0 and "-1" stays -1, so the tests for a value above 0 treat both as
// none.
qint32 Numero(const QString& boite) { return boite.trimmed().toInt(); }

QString Sujet(const QString& sujetActuel, const QString& objetFax, const QString& numSoc, const QString& numContact,
              const QString& sujetModele, const Fusion& fusion) {
  // The fax subject is kept as a prefix and nothing is merged: "Fax 12" and "Relance" give "Fax
  // 12:Relance". The test for an empty objetFax is needed because every text starts with an empty
  // one.
  if (!sujetActuel.isEmpty() && !objetFax.isEmpty() && sujetActuel.startsWith(objetFax))
    return objetFax + u':' + sujetModele;
  if (numSoc.isEmpty()) return sujetModele;
  return fusion(sujetModele, Numero(numSoc), Numero(numContact));
}

QString Corps(const QString& contenu, const QString& numSoc, const QString& numContact, const Fusion& fusion) {
  QString page = contenu;
  // Done before the merge, so the merged values are not touched by the replacement.
  page.replace(QStringLiteral("=unicode"), QStringLiteral("=windows-1252"));
  return fusion(page, Numero(numSoc), Numero(numContact));
}

QString AvecSignature(const QString& html, const QString& signature) {
  QString resultat = html;
  // The signature goes just before the closing tag; HTML without a lower-case "</body>" comes back
  // unchanged.
  resultat.replace(QStringLiteral("</body>"), signature + QStringLiteral("\r\n</body>"));
  return resultat;
}

QString EnteteReponse(const QString& emetteur, const QString& destinataire, const QString& sujet) {
  return QStringLiteral("<FONT face='Arial' color='#000000' size=2><br><br><br><hr><B>De : </B>") +
         emetteur.toHtmlEscaped() + QStringLiteral("<br><B>A : </B>") + destinataire.toHtmlEscaped() +
         QStringLiteral("<br><B>Objet : </B>") + sujet.toHtmlEscaped() + QStringLiteral("</font><br><br>");
}

QString PageReponse(const QString& entete, const QString& contenu) {
  QString cite = contenu;
  // HTML shows a line end as a mere blank, so each CR LF has to become a tag to keep the quoted
  // lines apart.
  cite.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  return QStringLiteral("<HTML>") + entete + QStringLiteral("<br><FONT face='Arial' color='#113355' size=2>") + cite +
         QStringLiteral("</FONT></HTML>");
}

}  // namespace ModelesComposeur
