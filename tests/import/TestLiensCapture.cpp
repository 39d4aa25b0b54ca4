// The capture browser's link lists: which rows of Liens the card's company
// and contact can fill, and the address a clicked line opens.

#include "import/LiensCapture.h"

#include <gtest/gtest.h>

using LiensCapture::Carte;
using LiensCapture::Lien;

namespace {

// The fully filled card that the cases start from; each variant copies it and changes only the
// fields it is about. The values are positional, so they must follow the order of the members of
// Carte.
Carte Acme() {
  return {QStringLiteral("ACME & Fils"), QStringLiteral("Jo Martin"), QStringLiteral("10.0.0.7"),
          QStringLiteral("12 rue de l'Église"), QStringLiteral("69002"), QStringLiteral("Lyon"),
          QStringLiteral("www.acme.fr")};
}

// Builds a list line as the lists hold it: title, fifty spaces, address. The first test expects
// this exact text from Charger and the second hands it to the address functions, so both sides of
// the format are tied to this one helper.
QString Ligne(const QString& titre, const QString& adresse) { return titre + QString(50, u' ') + adresse; }

}  // namespace

// A link is listed when the card can fill a placeholder that counts. For the company, #ip#, #cp#
// and #raisonsociale# count in either case of letters, but #ville# alone does not. For the
// contact, #nom# counts in lower case only, and #prenom# alone does not.
TEST(LiensCapture, LesLiensListesSelonLaCarte) {
  struct Cas {
    const char* nom;
    QString lien;
    Carte carte;
    bool societe;
    bool contact;
  };
  Carte sansIp = Acme();
  sansIp.ip.clear();
  Carte unePremiereLettre = Acme();
  // A first word of one letter is too short: "J Martin" keeps the #nom# link out, where "Jo
  // Martin" lets it in.
  unePremiereLettre.nomContact = QStringLiteral("J Martin");
  Carte unMot = Acme();
  // The padding checks that outer spaces do not pass for a separator; this is still a single word,
  // and #nom# needs two.
  unMot.nomContact = QStringLiteral("  Martin  ");
  Carte sansSite = Acme();
  sansSite.siteWeb.clear();
  const Cas cas[] = {
      {"#ip# en minuscules est listé", QStringLiteral("http://x/?q=#ip#"), Acme(), true, false},
      {"#IP# sans adresse IP", QStringLiteral("http://x/?q=#IP#"), sansIp, false, false},
      {"#ville# seul", QStringLiteral("http://x/?v=#ville#"), Acme(), false, false},
      {"#prenom# seul", QStringLiteral("http://x/?p=#prenom#"), Acme(), false, false},
      {"sans mot-clé", QStringLiteral("http://x/"), Acme(), false, false},
      {"#cp#", QStringLiteral("http://x/?cp=#cp#&v=#ville#"), Acme(), true, false},
      {"#domaine# sans site", QStringLiteral("http://x/?d=#domaine#"), sansSite, false, false},
      {"#raisonsociale#", QStringLiteral("http://x/?s=#RAISONSOCIALE#"), Acme(), true, false},
      {"#nom# avec « Jo Martin »", QStringLiteral("http://x/?n=#nom#+#prenom#"), Acme(), false, true},
      {"#nom# avec « J Martin »", QStringLiteral("http://x/?n=#nom#"), unePremiereLettre, false, false},
      {"#nom# avec un seul mot", QStringLiteral("http://x/?n=#nom#"), unMot, false, false},
      // "#NOM#" is no contact placeholder: a company link without any of its own.
      {"#NOM# en capitales", QStringLiteral("http://x/?n=#NOM#"), Acme(), false, false},
  };
  for (const Cas& c : cas) {
    // One link per call, so each list can hold at most that line, and comparing whole lists also
    // catches a link placed in the wrong one.
    const auto listes = LiensCapture::Charger({Lien{QStringLiteral("Titre"), c.lien}}, c.carte);
    EXPECT_EQ(listes.societe, c.societe ? QStringList{Ligne(QStringLiteral("Titre"), c.lien)} : QStringList{}) << c.nom;
    EXPECT_EQ(listes.contact, c.contact ? QStringList{Ligne(QStringLiteral("Titre"), c.lien)} : QStringList{}) << c.nom;
  }
  // No company on the card: both lists stay empty.
  Carte vide = Acme();
  vide.raisonSociale.clear();
  // With the full card the first link would go to the company list and the second to the contact
  // list, so the empty results can only come from the cleared company name.
  const auto listes = LiensCapture::Charger({{QStringLiteral("T"), QStringLiteral("http://x/#cp#")},
                                             {QStringLiteral("T"), QStringLiteral("http://x/#nom#")}}, vide);
  EXPECT_TRUE(listes.societe.isEmpty());
  EXPECT_TRUE(listes.contact.isEmpty());
}

// Starts from a displayed line, not from a link: the address has to be cut out of the text before
// its placeholders are filled. The field contact selects which of the two functions does the work.
TEST(LiensCapture, LAdresseOuverteDUneLigne) {
  struct Cas {
    const char* nom;
    QString ligne;
    Carte carte;
    bool contact;
    std::string adresse;
  };
  Carte sansWww = Acme();
  sansWww.siteWeb = QStringLiteral("acme.fr");
  Carte https = Acme();
  https.siteWeb = QStringLiteral("https://www.acme.fr/contact");
  Carte piegee = Acme();
  // Characters that would alter the query: in #cp# they come out percent-encoded, & as %26, = as
  // %3D, # as %23 and ? as %3F. The town is simplified instead, to lower case without accent or
  // hyphen, with + for the space.
  piegee.cp = QStringLiteral("69&x=1#?");
  piegee.ville = QStringLiteral("Saint-Étienne");
  // 49 + 6 = 55 characters, longer than the padding. The expected address drops the first 49
  // characters of the line, so "FIN555" and the fifty spaces, turned into +, stay in front of the
  // link. With a short title only spaces remain there, and they vanish.
  const QString titre55 = QString(49, u'T') + QStringLiteral("FIN555");
  // The two contact rows belong together: #nom# alone already gives the whole name, jo+martin, so
  // in "#nom#+#prenom#" the second placeholder adds nothing and the + left at the end is removed.
  const Cas cas[] = {
      {"#ip# listé mais pas rempli", Ligne(QStringLiteral("IP"), QStringLiteral("http://x/?q=#ip#")), Acme(), false,
       "http://x/?q=#ip#"},
      {"#IP# rempli", Ligne(QStringLiteral("IP"), QStringLiteral("http://x/?q=#IP#")), Acme(), false, "http://x/?q=10.0.0.7"},
      {"#domaine# de www.acme.fr", Ligne(QStringLiteral("D"), QStringLiteral("http://x/?d=#domaine#")), Acme(), false,
       "http://x/?d=acme.fr"},
      {"#domaine# de acme.fr", Ligne(QStringLiteral("D"), QStringLiteral("http://x/?d=#domaine#")), sansWww, false,
       "http://x/?d=acme.fr"},
      {"#siteweb# en https", Ligne(QStringLiteral("S"), QStringLiteral("http://#siteweb#")), https, false,
       "http://www.acme.fr/contact"},
      {"#domaine# en https", Ligne(QStringLiteral("S"), QStringLiteral("http://x/?d=#domaine#")), https, false,
       "http://x/?d=acme.fr"},
      {"valeurs encodées", Ligne(QStringLiteral("C"), QStringLiteral("http://x/?cp=#cp#&v=#ville#")), piegee, false,
       "http://x/?cp=69%26x%3D1%23%3F&v=saint+etienne"},
      {"rue et raison sociale normalisées",
       Ligne(QStringLiteral("R"), QStringLiteral("http://x/?r=#rue#&s=#raisonsociale#")), Acme(), false,
       "http://x/?r=12+rue+de+l+eglise&s=acme+fils"},
      {"titre de 55 caractères", Ligne(titre55, QStringLiteral("http://x/?cp=#cp#")), Acme(), false,
       "FIN555" + std::string(50, '+') + "http://x/?cp=69002"},
      {"contact : nom et prénom sans + final", Ligne(QStringLiteral("N"), QStringLiteral("http://x/?n=#nom#+#prenom#")),
       Acme(), true, "http://x/?n=jo+martin"},
      {"contact : #raisonsociale#", Ligne(QStringLiteral("N"), QStringLiteral("http://x/?n=#nom#&s=#raisonsociale#")),
       Acme(), true, "http://x/?n=jo+martin&s=acme+fils"},
  };
  for (const Cas& c : cas) {
    const QString adresse =
        c.contact ? LiensCapture::AdresseContact(c.ligne, c.carte) : LiensCapture::AdresseSociete(c.ligne, c.carte);
    // Compared as std::string, so a failure prints both addresses as readable text.
    EXPECT_EQ(adresse.toStdString(), c.adresse) << c.nom;
  }
}
