/*
 * Guesses a column's field in steps, from the header down to the cells. ReconnaitreChamp turns the
 * header cell into a key and tries it against the synonym rows, where a match ends the work.
 * Otherwise header keywords give a provisional answer, Compter counts telling words over the
 * sample, and Decision weighs those counts against the number of words; what it decides replaces
 * the provisional answer. ReglesTardives has the last word when the counts decide nothing.
 */
#include "import/ReconnaissanceChamp.h"

#include "core/Principale.h"
#include "core/Systeme.h"
#include "core/TraitementChaines.h"

namespace Reprise {

namespace {

using TraitementChaines::NormaliserTexte;

// What the words of a column hold, word by word.
struct Comptes {
  int civilite = 0, prenom = 0, fonction = 0, zone = 0, boitePostale = 0, rue = 0, web = 0, cedex = 0, email = 0,
      deuxChiffres = 0, codePostal = 0, formeJuridique = 0;
};

bool ParmiMots(QStringView mot, std::initializer_list<QStringView> mots) {
  for (QStringView m : mots)
    if (mot == m) return true;
  return false;
}

// The tests are independent, so one word may raise several counts; the order of the tests in
// Decision settles which one wins.
Comptes Compter(const QStringList& mots, const QSet<QString>& prenoms) {
  Comptes c;
  // A header whose first word contains NUM switches off the postal code count, so a column of
  // reference numbers such as 10250 is not taken for postal codes.
  const bool numero = mots.front().contains(u"NUM");
  // The last piece of the split is left out, in step with the caller's n, which is the number of
  // pieces less one.
  for (qsizetype i = 0; i + 1 < mots.size(); ++i) {
    const QString& mot = mots.at(i);
    if (ParmiMots(mot, {u"MONSIEUR", u"M", u"MR", u"MME", u"MLLE", u"MLE", u"MADAME"})) ++c.civilite;
    if (mot.size() > 3 && TraitementChaines::EstPrenomCle(mot, prenoms)) ++c.prenom;
    if (TraitementChaines::EstFonctionCle(mot)) ++c.fonction;
    if (ParmiMots(mot, {u"ZI", u"ZA", u"PA", u"ZAC", u"IMMEUBLE"})) ++c.zone;
    if (mot == u"BP") ++c.boitePostale;
    if (ParmiMots(mot, {u"RUE", u"BD", u"CHEMIN", u"ALLEE", u"AVENUE", u"BOULEVARD"})) ++c.rue;
    if (mot == u"WWW") ++c.web;
    if (mot == u"CEDEX") ++c.cedex;
    if (mot == u"ARO") ++c.email;
    const double valeur = TraitementChaines::NombreEnTete(mot);
    if (valeur > 0 && mot.size() == 2) ++c.deuxChiffres;
    // Five characters, above 1000 and ending in 0: 75010 counts, 75011 does not.
    if (valeur > 1000 && mot.size() == 5 && mot.back() == u'0' && !numero) ++c.codePostal;
    if (ParmiMots(mot, {u"SARL", u"SAS", u"SA"}) || (valeur > 0 && valeur < 10 && mot.size() > 2)) ++c.formeJuridique;
  }
  return c;
}

// Step 7: the counts against the number of words.
QString Decision(const Comptes& c, double n, const QString& encadree) {
  // The bounds are strict and tried in this order, so the stronger share of first names has to
  // come first. With n = 30, more than 20 of them give PRENOM, 7 to 20 give NOMCONTACT, and 6 go
  // on to the next tests.
  if (c.prenom > n / 1.5) return QStringLiteral("PRENOM");
  if (c.prenom > n / 5) return QStringLiteral("NOMCONTACT");
  if (c.civilite > n / 2) return QStringLiteral("TITRE");
  if (c.fonction > n / 6) return QStringLiteral("FONCTION");
  if (c.codePostal > n / 2) return QStringLiteral("CP");
  if (c.email > n / 6) {
    if (encadree.contains(u" EMAIL CONTACT ") || encadree.contains(u" EMAILCONTACT "))
      return QStringLiteral("EMAIL CONTACT");
    return QStringLiteral("EMAIL");
  }
  if (c.deuxChiffres > 0.8 * n) {
    if (encadree.contains(u" LIGNE DIRECTE ") || encadree.contains(u" LIGNEDIRECTE "))
      return QStringLiteral("LIGNE DIRECTE");
    return QStringLiteral("TELEPHONE");
  }
  // Below 20 words a single hit is enough.
  if (c.formeJuridique > n / 20) return QStringLiteral("RAISONSOCIALE");
  if (c.rue > n / 8) return QStringLiteral("ADRESSE1");
  if (c.zone > n / 5) return QStringLiteral("ADRESSE0");
  if (c.boitePostale > n / 5) return QStringLiteral("ADRESSE2");
  if (c.web > n / 4) return QStringLiteral("SITEWEB");
  // With n = 40, 6 CEDEX are needed; more than 8 postal codes beside them make the column CP
  // VILLE, otherwise it is VILLE.
  if (c.cedex > n / 8) return c.codePostal > n / 5 ? QStringLiteral("CP VILLE") : QStringLiteral("VILLE");
  // A code in every two or three words suggests that the town stands beside it: with n = 30, 11 to
  // 14 codes. From 16 on, the CP test above has already answered.
  if (n / 3 < c.codePostal && c.codePostal < n / 2) return QStringLiteral("CP VILLE");
  return QString();
}

// Step 8: the header's late rules.
QString ReglesTardives(QString resultat, const QString& cle) {
  // Later lines overwrite earlier ones, so their order is a priority: "PRENOM ENTREPRISE" becomes
  // RAISONSOCIALE, then PRENOM.
  if (resultat.isEmpty()) {
    if (cle.startsWith(u"TEL")) resultat = QStringLiteral("TELEPHONE");
    if (cle.startsWith(u"FAX")) resultat = QStringLiteral("FAX");
    if (cle.contains(u"ENTREPRISE")) resultat = QStringLiteral("RAISONSOCIALE");
    if (cle.contains(u"TTC")) resultat = QStringLiteral("TotalTTC");
    if (cle.contains(u"HT")) resultat = QStringLiteral("TotalHT");
    if (cle.contains(u"ARTICLE")) resultat = QStringLiteral("Article");
    if (cle.contains(u"CORRESPONDANT")) resultat = QStringLiteral("NOMCONTACT");
    if (cle.contains(u"PRENOM")) resultat = QStringLiteral("PRENOM");
  }
  // Unlike the block above, this also replaces a result of step 5.
  if (cle.contains(u"LIBELLE")) resultat = QStringLiteral("FREE1");
  if (cle == u"CODE NAF") resultat = QStringLiteral("APE");
  return resultat;
}

QString PremierElement(const QString& ligne) { return ligne.section(u';', 0, 0); }

// The rows split once, for the exact pass.
const QList<QStringList>& Elements() {
  static const QList<QStringList> elements = [] {
    QList<QStringList> e;
    for (const QString& ligne : Correspondances()) e << ligne.split(u';');
    return e;
  }();
  return elements;
}

}  // namespace

const QStringList& Correspondances() {
  // Order decides between rows that share a synonym: FIRSTNAME stands under NOMCONTACT and under
  // PRENOM, and the former comes first. A field may have several rows, as CA and SITEWEB do. A
  // row's first element is the answer and is itself matched as a synonym.
  static const QStringList lignes{
      QStringLiteral("RAISONSOCIALE;SOCIETE;COMPANY;AGENCE;SIGLE;COMPANY;RAISON SOCIALE;ENTREPRISE;NOM "
                     "ENTREPRISE;SOCIETES;INSTITUTION"),
      QStringLiteral("STATUTJURIDIQUE;STATUT;FORME;JURIDIQUE;FORME JURIDIQUE"),
      QStringLiteral("ADRESSE1;ADRESSE;ADDRESS;RUE;STREET;RUEBUREAU;ADR1;ADRESSE COMPACTEE;ADRESSE 1"),
      QStringLiteral("ADRESSE2;ADRESSE2;ADR2;BP;ADRESSE 2"),
      QStringLiteral("CP;CP;CODE POSTAL;ZIP CODE;ZIP;POSTAL CODE;POSTCODE;CODEPOSTALBUREAU;CODEPOST"),
      QStringLiteral("VILLE;CITY;VILLEBUREAU;VILLE;COMMUNE POSTALE"),
      QStringLiteral("PAYS;COUNTRY;STATE;PAYSBUREAU"),
      QStringLiteral("APE;NAF;NAFCOD2008;CODE NAF,CODE ACTIVITE,CODE_ACTIVITE"),
      QStringLiteral("SIRET;SIREN;RCS"),
      QStringLiteral("MAISONMERE;FILIALE"),
      QStringLiteral("EMAIL;ADRESSE ELECTRONIQUE;E-MAIL;MAIL;ADRESSE MAIL;ADRESSE EMAIL;DE;ADRESSE DE "
                     "MESSAGERIE;COURRIEL;ADRESSEDEMESSAGERIE;INETADDR"),
      QStringLiteral("TELEPHONE;TEL;PHONE;DOMICILE;BUREAU;PROFESSIONNEL;TELEPHONEMOBILE"),
      QStringLiteral("FAX;NTELECOPIE;TELECOPIE"),
      QStringLiteral("SITEWEB;PAGE WEB;SITE INTERNET;SITE WEB PERSONNEL;SITE WEB PROFESSIONNEL;SITE WEB;WWW"),
      QStringLiteral("CA;CHIFFRE D AFFAIRE;CHIFFRE DAFFAIRE"),
      QStringLiteral("CATEGORIE;CATEGORIES;STATUS"),
      QStringLiteral("DATECREATION;CREATION DATE"),
      QStringLiteral("DATECLIENT;DATE CLIENT"),
      QStringLiteral("DATE EVENEMENT;DATEEVT;DATE"),
      QStringLiteral("NOMCONTACT;NOM;FIRSTNAME;CONTACT;NOM DU CONTACT"),
      QStringLiteral("NOM;SURNAME;FAMILY NAME;NAME;SECOND;SURNOM;MR;DE NOM;DIRNAME2"),
      QStringLiteral("PRENOM;FIRSTNAME;PREMIER;DIRNAME1;PRENOMS"),
      QStringLiteral("MOBILE;PORTABLE;TELEPHONE MOBILE;TELEPHONE PORTABLE;TEL MOBILE;CELULAIRE;CELULAR;CELLULAIRE"),
      QStringLiteral("FONCTION;FUNCTION;TITRE1;DIRFONCT"),
      QStringLiteral("TITRE;TITRE"),
      QStringLiteral("FREE1;PERSO 1;UTILISATEUR 1;SAVOIRFAIRE;ACTIVITE;DOMAINE ACTIVITE;SECTEUR;LIBELLE NAF"),
      QStringLiteral("FREE2;PERSO 2;UTILISATEUR 2"),
      QStringLiteral("FREE3;PERSO 3;UTILISATEUR 3"),
      QStringLiteral("FREE4;PERSO 4;UTILISATEUR 4"),
      QStringLiteral("FREE5;PERSO 5;UTILISATEUR 5"),
      QStringLiteral("FREE6;PERSO 6;UTILISATEUR 6"),
      QStringLiteral("REMARQUES;NOTES;DIVERS;COMMENTAIRES;COMMENTAIRE;OBJET;CORPS;DESCRIPTION"),
      QStringLiteral("EFFECTIF;EFFECTIF TOTAL;EFF"),
      QStringLiteral("CA;CHIFFRE AFFAIRE;CHIFAFF"),
      QStringLiteral("SITEWEB;WEB;SITE WEB;URL"),
      QStringLiteral("MAISONMERE;MAISON MERE;HIERARCHIQUE"),
      QStringLiteral("IP;IP"),
      QStringLiteral("PROPRIETAIRE;UTILISATEUR;ATTRIBUE"),
      QStringLiteral("DATEEVENEMENT;DATE EVENEMENT"),
      QStringLiteral("DETAIL;DETAIL"),
      QStringLiteral("DATECREATIONEVT;DATECREATIONEVT"),
  };
  return lignes;
}

const QSet<QString>& PrenomsConnus() {
  static const QSet<QString> prenoms = [] {
    QSet<QString> p;
    for (QStringView prenom : Principale::Prenoms) p.insert(prenom.toString());
    return p;
  }();
  return prenoms;
}

QString ReconnaitreChamp(const QString& echantillon, const QSet<QString>& prenoms) {
  // Step 1: the header key; a comma of the header cell ends as the letter E.
  QString cle = QString(echantillon).replace(u',', u'é');
  cle = cle.section(u';', 0, 0);
  // "TEL (BUREAU)" is read as "TEL".
  if (const qsizetype parenthese = cle.indexOf(u'('); parenthese >= 0) cle = cle.left(parenthese).trimmed();
  cle = NormaliserTexte(Systeme::DecoderEntites(cle));

  // Steps 2 and 3: the key itself, then the key as one element of a row.
  if (cle == u"NOM") return QStringLiteral("NOM");
  const QStringList& lignes = Correspondances();
  for (qsizetype r = 0; r < lignes.size(); ++r)
    if (Elements().at(r).contains(cle)) return Elements().at(r).front();

  // Step 4: the key inside a row, once its digits 1 to 3 are dropped.
  if (cle.size() > 3) {
    // "ADRESSE 3" becomes "ADRESSE", found first in the ADRESSE1 row. The length is tested before
    // the digits go, so "TEL 2" passes as well; shorter keys could turn up inside unrelated words.
    // The key stays without these digits in the steps below.
    cle.remove(u'1').remove(u'2').remove(u'3');
    cle = cle.trimmed();
    for (const QString& ligne : lignes)
      if (ligne.contains(cle)) return PremierElement(ligne);
  }

  // Step 5: keywords of the header.
  const QString encadree = u' ' + cle + u' ';
  QString resultat;
  if (cle.contains(u"SOCIETE")) resultat = QStringLiteral("RAISONSOCIALE");
  // The blanks around the key make this match whole words only: "CA ANNUEL" gives CA below,
  // "CALCUL" does not.
  if (resultat.isEmpty() && encadree.contains(u" APE ")) resultat = QStringLiteral("APE");
  if (resultat.isEmpty() && encadree.contains(u" EFFECTIF ")) resultat = QStringLiteral("EFFECTIF");
  if (resultat.isEmpty() && encadree.contains(u" CA ")) resultat = QStringLiteral("CA");
  if (resultat.isEmpty() && encadree.contains(u" CAHT ")) resultat = QStringLiteral("CA");
  // There is no test for an empty resultat here: in "NOM CONTACT SOCIETE" the contact replaces the
  // RAISONSOCIALE set above.
  for (QStringView mot : {u" NOMCONTACT ", u" NOM CONTACT ", u" CONTACTPRINCIPAL ", u" CONTACT PRINCIPAL "})
    if (encadree.contains(mot)) resultat = QStringLiteral("NOMCONTACT");
  if (resultat.isEmpty() && encadree.contains(u" SERVICE ")) resultat = QStringLiteral("SERVICE");

  // Step 6: the words of the cells.
  QString texte = echantillon;
  // "@" becomes a word of its own, so that Compter can still see an address after normalising.
  texte.replace(u';', u' ').replace(QStringLiteral("@"), QStringLiteral(" ARO ")).replace(QStringLiteral("  "), QStringLiteral(" "));
  const QStringList mots = NormaliserTexte(texte).split(u' ');
  const qsizetype n = mots.size() - 1;
  // With fewer than eight words the cells are not weighed: the keyword answer stands, and step 8
  // is skipped too.
  if (n < 8) return resultat;

  // Steps 7 and 8.
  const QString decision = Decision(Compter(mots, prenoms), static_cast<double>(n), encadree);
  if (!decision.isEmpty()) return decision;
  return ReglesTardives(resultat, cle);
}

}  // namespace Reprise
