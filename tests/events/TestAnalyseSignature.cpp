// The sender's details read from an e-mail signature.

#include "ImpressionQt.h"
#include "core/NumerosTelephone.h"
#include "events/AnalyseSignature.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The order is that of the fields in the text returned by AnalyserSignature. The enum is unscoped
// so that its values serve directly as list indexes; a new field must be placed at its real
// position, and the count of 12 in Champs changed with it.
enum Champ { Nom, Prenom, Fonction, Societe, Adresse, CodePostal, Ville, Telephone, Fax, Mobile, Email, Site };

// Splits without dropping empty parts, so a ";" left inside a value shows up as a thirteenth
// field. The check is an EXPECT because gtest's ASSERT macros need a void function; a list of the
// wrong size can therefore still reach the caller.
QStringList Champs(const QString& texte) {
  const QStringList champs = AnalyserSignature(texte).split(u';');
  EXPECT_EQ(champs.size(), 12) << texte.toStdString();
  return champs;
}

// The number formatter is set through a free function and outlives a test. It is emptied before
// each test, so numbers come back as written, and again afterwards, so that the lambda of the last
// test does not stay installed.
class SignatureTest : public ::testing::Test {
 protected:
  void SetUp() override { DefinirFormateurNumeros({}); }
  void TearDown() override { DefinirFormateurNumeros({}); }
};

struct Attendu {
  Champ champ;
  const char16_t* valeur;
};

// A text with only the fields that its rule is about; the other fields are not compared.
struct Cas {
  const char16_t* texte;
  // An initializer_list does not own its elements. They live as long as the table because it is
  // brace-initialised in place, so do not return a Cas from a function or keep a copy beyond the
  // table.
  std::initializer_list<Attendu> attendus;
};

}  // namespace

TEST_F(SignatureTest, TexteVideDonneDouzeChampsVides) {
  // Eleven separators make twelve empty fields, so an empty text splits like any other.
  EXPECT_EQ(AnalyserSignature(QString()), QStringLiteral(";;;;;;;;;;;"));
}

// Case is handled field by field: the company goes to upper case, the e-mail address to lower
// case, and the first name and job title stay as written. There is no www line, so the site is
// built from the domain of the e-mail address.
TEST_F(SignatureTest, SignatureComplete) {
  const QStringList f = Champs(QStringLiteral(
      "Bonjour,\r\n\r\nMerci pour votre offre.\r\n\r\nCordialement,\r\n\r\nJean DUPONT\r\nDirecteur commercial\r\n"
      "Dupont Conseil SARL\r\n12 rue de la Paix\r\n75001 Paris\r\nTél : 01 23 45 67 89\r\nFax : 01 23 45 67 90\r\n"
      "Mobile : 06 12 34 56 78\r\n<Jean.Dupont@Dupont-Conseil.fr>\r\n"));
  const QStringList attendu = {QStringLiteral("DUPONT"),
                               QStringLiteral("Jean"),
                               QStringLiteral("Directeur commercial"),
                               QStringLiteral("DUPONT CONSEIL SARL"),
                               QStringLiteral("12 rue de la Paix"),
                               QStringLiteral("75001"),
                               QStringLiteral("Paris"),
                               QStringLiteral("01 23 45 67 89"),
                               QStringLiteral("01 23 45 67 90"),
                               QStringLiteral("06 12 34 56 78"),
                               QStringLiteral("jean.dupont@dupont-conseil.fr"),
                               QStringLiteral("www.dupont-conseil.fr")};
  EXPECT_EQ(f, attendu);
}

// "Particulier" plus the surname replaces a labelled company that is refused, such as the one of
// 33 characters; without a company line the field stays empty. Spellings matter in this table:
// "jdupont" is cut into "J." and "Dupont", while "bruno" stays whole.
TEST_F(SignatureTest, CasDesRegles) {
  // Several rows work in pairs. A 06 line fills both Mobile and Telephone, a 07 line only
  // Telephone. "+33 0 1 23 45 67 89" is rewritten as 01 23 45 67 89 behind "Tél :" but ignored
  // when alone on its line. Ten digits in a row are a number, fourteen are not. "Prénom : Claire"
  // gives no first name, whereas a bare label takes the next line.
  const Cas cas[] = {
      // Private person, or a company name too long to be one.
      {u"Bonjour\r\nJean DUPONT\r\nSociété\r\nPerso\r\n", {{Societe, u"Particulier DUPONT"}}},
      {u"Bonjour\r\nJean DUPONT\r\nSociété\r\nLes Etablissements Reunis De Lyon\r\n",
       {{Societe, u"Particulier DUPONT"}}},
      {u"Bonjour\r\nJean DUPONT\r\n", {{Societe, u""}, {Nom, u"DUPONT"}, {Prenom, u"Jean"}}},
      // Only an e-mail address: the surname, with the initial of the first name
      // when the second letter allows it.
      {u"Merci\r\njdupont@dupont-sa.fr", {{Nom, u"Dupont"}, {Prenom, u"J."}, {Site, u"www.dupont-sa.fr"}}},
      {u"Merci\r\nbruno@dupont-sa.fr", {{Nom, u"Bruno"}, {Prenom, u""}}},
      // Common surnames keep their first letters.
      {u"Merci\r\nschmidt@dupont-sa.fr", {{Nom, u"Schmidt"}, {Prenom, u""}}},
      {u"Merci\r\nsmith@dupont-sa.fr", {{Nom, u"Smith"}, {Prenom, u""}}},
      {u"Merci\r\nnguyen@dupont-sa.fr", {{Nom, u"Nguyen"}, {Prenom, u""}}},
      {u"Merci\r\npfeiffer@dupont-sa.fr", {{Nom, u"Pfeiffer"}, {Prenom, u""}}},
      {u"Merci\r\nstephan@dupont-sa.fr", {{Nom, u"Stephan"}, {Prenom, u""}}},
      // Four-digit postcodes in a Belgian text, five in a French one.
      {u"Bonjour\r\nPierre Martin\r\n15 avenue Louise\r\n1000 Bruxelles\r\nBelgique\r\n",
       {{Adresse, u"15 avenue Louise"}, {CodePostal, u"1000"}, {Ville, u"Bruxelles"}, {Nom, u"Martin"}}},
      {u"Bonjour\r\n15 avenue Foch\r\n75001 Paris\r\n", {{CodePostal, u"75001"}, {Ville, u"Paris"}}},
      {u"Bonjour\r\n15 avenue Foch\r\nBâtiment B\r\n75001 Paris\r\n", {{CodePostal, u"75001"}, {Ville, u"Paris"}}},
      // Numbers inside a long line, mobile lines.
      {u"Bonjour\r\nJoignable au 01 23 45 67 89 poste 12 le matin\r\n",
       {{Telephone, u"01 23 45 67 89 poste"}}},
      {u"Bonjour\r\n06 12 34 56 78\r\n", {{Mobile, u"06 12 34 56 78"}, {Telephone, u"06 12 34 56 78"}}},
      {u"Bonjour\r\n0612345678\r\n", {{Mobile, u"0612345678"}}},
      {u"Bonjour\r\n07 12 34 56 78\r\n", {{Mobile, u""}, {Telephone, u"07 12 34 56 78"}}},
      {u"Bonjour\r\nTéléphone\r\n01 23 45 67 89\r\n", {{Telephone, u"01 23 45 67 89"}}},
      {u"Bonjour\r\nBureau : 01 23 45 67 89\r\n", {{Telephone, u"01 23 45 67 89"}}},
      {u"Bonjour\r\nTél : +33 0 1 23 45 67 89\r\n", {{Telephone, u"01 23 45 67 89"}}},
      {u"Bonjour\r\n+33 0 1 23 45 67 89\r\n", {{Telephone, u""}}},
      // A fax line is not a telephone line, though it begins with TEL.
      {u"Bonjour\r\nTélécopie : 01 23 45 67 90\r\n", {{Telephone, u""}, {Fax, u"01 23 45 67 90"}}},
      // A number without blanks at the start of its line; a SIRET is not one.
      {u"Bonjour\r\n0123456789\r\n", {{Telephone, u"0123456789"}}},
      {u"Bonjour\r\n12345678900012\r\n", {{Telephone, u""}}},
      // Civility lines and labels.
      {u"Bonjour\r\nMadame Claire Martin\r\n", {{Nom, u"Martin"}, {Prenom, u"Claire"}}},
      {u"Nom : Martin\r\nPrénom : Claire\r\n", {{Nom, u"Martin"}, {Prenom, u""}}},
      {u"Bonjour\r\nFonction : Gérant\r\n", {{Fonction, u"Gérant"}}},
      {u"Bonjour\r\nwww.dupont.fr/contact\r\n", {{Site, u"www.dupont.fr"}}},
      // The address between angle brackets, in lower case.
      {u"Bonjour\r\nEnvoyé par <Jean.Martin@Martin-SA.fr>\r\n", {{Email, u"jean.martin@martin-sa.fr"}}},
      {u"Bonjour\r\njean@Martin-SA\r\n", {{Email, u""}}},
      // First name and surname the wrong way round.
      {u"Bonjour\r\nNom\r\nJean\r\nPrénom\r\nDupont\r\n", {{Nom, u"Dupont"}, {Prenom, u"Jean"}}},
  };
  for (const Cas& c : cas) {
    const QString texte = QString::fromUtf16(c.texte);
    const QStringList f = Champs(texte);
    // Champs has already recorded the failure. Going on would let at() run past the end of a short
    // list, and skipping keeps the remaining cases running.
    if (f.size() != 12) continue;
    // The message gives the field as its enum value, for example 7 for Telephone.
    for (const Attendu& a : c.attendus)
      EXPECT_EQ(f.at(a.champ), QString::fromUtf16(a.valeur)) << texte.toStdString() << " champ " << a.champ;
  }
}

TEST_F(SignatureTest, CitationApresLeCinquantiemeCaractereIgnoree) {
  // The opening line has 59 characters, which puts "De :" at offset 76, past the fiftieth.
  // Shortening that line could move the marker below the limit and change what is tested.
  const QString reponse = QStringLiteral(
      "Bonjour, voici ma réponse à votre message de mardi dernier.\r\nPierre Martin\r\n"
      "De : Jean DUPONT\r\n12 rue de la Paix\r\n75001 Paris\r\njdupont@dupont-sa.fr");
  const QStringList f = Champs(reponse);
  // The name comes from above the marker. The quoted name, street and e-mail address all lie below
  // it and must leave no trace.
  EXPECT_EQ(f.at(Nom), QStringLiteral("Martin"));
  EXPECT_EQ(f.at(Adresse), QString());
  EXPECT_EQ(f.at(Email), QString());
}

// An address list separated by ";" used to shift every later field.
TEST_F(SignatureTest, PointVirguleNeDecalePasLesChamps) {
  // Only the first address of the list is kept. Champs checks the count of twelve, and the site
  // read afterwards shows that the later fields have not moved.
  const QStringList f = Champs(QStringLiteral("Bonjour\r\nPierre Martin\r\na@martin-sa.fr;b@y.fr\r\nwww.martin-sa.fr\r\n"));
  EXPECT_EQ(f.at(Email), QStringLiteral("a@martin-sa.fr"));
  EXPECT_EQ(f.at(Site), QStringLiteral("www.martin-sa.fr"));
  // Inside a company name the semicolon is removed and the words on both sides are kept.
  const QStringList g = Champs(QStringLiteral("Bonjour\r\nPierre Martin\r\nSociété\r\nMartin; Fils et Cie\r\n"));
  EXPECT_EQ(g.at(Societe), QStringLiteral("MARTIN FILS ET CIE"));
}

TEST_F(SignatureTest, TelephoneEtMobileAuFormatEnregistre) {
  DefinirFormateurNumeros([](const QString& numero, int mode) {
    return QStringLiteral("[%1:%2]").arg(mode).arg(numero);
  });
  const QStringList f = Champs(QStringLiteral("Bonjour\r\nTél : 01 23 45 67 89\r\nFax : 01 23 45 67 90\r\nPortable : 06 12 34 56 78\r\n"));
  EXPECT_EQ(f.at(Telephone), QStringLiteral("[1:01 23 45 67 89]"));
  EXPECT_EQ(f.at(Mobile), QStringLiteral("[1:06 12 34 56 78]"));
  // The fax number comes back without brackets: the formatter applies to the telephone and mobile
  // fields, not to this one.
  EXPECT_EQ(f.at(Fax), QStringLiteral("01 23 45 67 90"));
}
