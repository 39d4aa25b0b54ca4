// The line recognisers of captured text and the cleaning that feeds them.

#include "ImpressionQt.h"
#include "events/ExtracteursLignes.h"
#include "events/NettoyageContenu.h"

#include <gtest/gtest.h>

using namespace AnalyseDesContenus;

namespace {

// A row pairs the text given to a function with the text it must return, and an empty expected
// text means that the line is refused. Both pointers aim at string literals, which live as long as
// the program, so rows can be copied freely. QString compares a null string equal to an empty one,
// so these tables do not tell the two apart.
struct Cas {
  const char16_t* entree;
  const char16_t* attendu;
};

// Runs one recogniser over a whole table. EXPECT_EQ lets the loop go on after a failing row, and
// the input is streamed because a failure is reported at this shared line, not at the row that
// caused it.
template <typename F>
void Verifier(F extraire, std::initializer_list<Cas> cas) {
  for (const Cas& c : cas) {
    const QString entree = QString::fromUtf16(c.entree);
    EXPECT_EQ(extraire(entree), QString::fromUtf16(c.attendu)) << entree.toStdString();
  }
}

struct CasBooleen {
  const char16_t* entree;
  bool attendu;
};

// Same loop for the yes/no tests, whose expected value is a bool instead of a text.
template <typename F>
void VerifierBooleen(F test, std::initializer_list<CasBooleen> cas) {
  for (const CasBooleen& c : cas) {
    const QString entree = QString::fromUtf16(c.entree);
    EXPECT_EQ(test(entree), c.attendu) << entree.toStdString();
  }
}

}  // namespace

// Blanks, tabs and line breaks are skipped even between digits, so "01 23 45 67 89" reads as
// 0123456789, that is 123456789. Reading stops at the first character that cannot continue the
// number, and a text with no number in front gives 0.
TEST(NombreEnTete, LitCommeLesReglesDeTexteLibre) {
  struct CasNombre {
    const char16_t* texte;
    double valeur;
  };
  // E and D both introduce an exponent: "1E3 X" is 1000 and "2D2" is 200. In "15 EUROS" the E has
  // no digits after it, so the value stays 15.
  const CasNombre cas[] = {
      {u"01 23 45 67 89", 123456789}, {u"75001 PARIS", 75001}, {u"15H", 15},     {u"1ER", 1},
      {u"PARIS", 0},                  {u"", 0},                {u" \t\n12", 12}, {u"1\n2", 12},
      {u"-3.5X", -3.5},               {u"12.50", 12.5},        {u"1E3 X", 1000}, {u"2D2", 200},
      {u"15 EUROS", 15},              {u"+33 1", 331},         {u".5", 0.5},     {u"-", 0},
  };
  for (const CasNombre& c : cas) {
    EXPECT_DOUBLE_EQ(NombreEnTete(c.texte), c.valeur) << QString::fromUtf16(c.texte).toStdString();
  }
}

// The result is the number without what surrounds it: a label in front, a second number after FAX
// and the RIEN that NettoyerContenu appends are all left out. Dashes come back as blanks. Too few
// digits, a word between the digits or a leading FAX give an empty text.
TEST(ExtraireTelephone, CasDuTexteCapture) {
  Verifier(ExtraireTelephone, {
                                  {u"01 23 45 67 89", u"01 23 45 67 89"},
                                  {u"TEL 01 23 45 67 89", u"01 23 45 67 89"},
                                  {u"FAX 01 23 45 67 89", u""},
                                  {u"01 23 45 67 89 FAX 01 23 45 67 90", u"01 23 45 67 89"},
                                  {u"0123456789", u"0123456789"},
                                  {u"12345", u""},
                                  {u"+33 1 23 45 67 89", u"+33 1 23 45 67 89"},
                                  {u"01 23 45", u""},
                                  {u"01-23-45-67-89", u"01 23 45 67 89"},
                                  {u"01 23 45 67 89  RIEN", u"01 23 45 67 89"},
                                  {u"MOBILE 06 12 34 56 78", u"06 12 34 56 78"},
                                  {u"01 23 DUPONT 45", u""},
                                  {u"", u""},
                              });
}

// The value alone does not decide. "2000 ANS" is refused and "3000 PERSONNES" kept, yet 01000 and
// 02100 pass although they are worth 1000 and 2100, while 00999 fails. The code needs a town after
// it: none, a single letter or a name of 31 characters gives an empty text.
TEST(ExtraireCPVille, CodesPostauxEtVilles) {
  Verifier(ExtraireCPVille, {
                                {u"75001 PARIS", u"75001 PARIS"},
                                {u"75 008 PARIS", u"75 008 PARIS"},
                                {u"2000 ANS", u""},
                                {u"3000 PERSONNES", u"3000 PERSONNES"},
                                // Ain and Aisne: the leading zero makes the value small.
                                {u"01000 BOURG EN BRESSE", u"01000 BOURG EN BRESSE"},
                                {u"02100 SAINT QUENTIN", u"02100 SAINT QUENTIN"},
                                {u"00999 NULLE PART", u""},
                                {u"75001", u""},
                                {u"75001 X", u""},
                                {u"75001 UNE VILLE AU NOM BIEN TROP LONG", u""},
                            });
}

// An accepted line comes back untouched, outer blanks included. A street word may open the line or
// follow a number, but "12 RUE" has no name after it and "LA RUE DE LA PAIX" opens with another
// word, so both are refused.
TEST(ExtraireAdresse, LignesDeRue) {
  Verifier(ExtraireAdresse, {
                                {u"12 RUE DE LA PAIX", u"12 RUE DE LA PAIX"},
                                {u"AVENUE FOCH PARIS", u"AVENUE FOCH PARIS"},
                                {u"12 RUE", u""},
                                {u"  3 BD DES ITALIENS ", u"  3 BD DES ITALIENS "},
                                {u"LA RUE DE LA PAIX", u""},
                            });
}

// A leading number is dropped and a hyphen becomes a blank. Lines that ExtraireAdresse and
// ExtraireCPVille accept in their own tables, such as "12 RUE DE LA PAIX" and "75001 PARIS", must
// be refused here, or one line would be read twice. The last row is 53 characters long.
TEST(ExtraireRaisonSociale, NomsDeSociete) {
  Verifier(ExtraireRaisonSociale, {
                                      {u"1 DUPONT SA", u"DUPONT SA"},
                                      {u"12 DUPONT", u"DUPONT"},
                                      {u"HORAIRES D OUVERTURE", u""},
                                      {u"WWW.DUPONT.FR", u""},
                                      {u"12 RUE DE LA PAIX", u""},
                                      {u"75001 PARIS", u""},
                                      {u"AB", u""},
                                      {u"DUPONT-MOREAU ET FILS", u"DUPONT MOREAU ET FILS"},
                                      {u"UNE LIGNE DE PLUS DE CINQUANTE CARACTERES DE LONG ICI", u""},
                                  });
}

// The given name may stand at either end, and each word of the result gets one capital. It is not
// enough by itself: "JEAN" alone is refused, and so is a six-word line that ends in JEAN.
TEST(ExtraireNomContact, PrenomEnTeteOuEnFin) {
  Verifier(ExtraireNomContact, {
                                   {u"JEAN-PIERRE DURAND", u"Jean Pierre Durand"},
                                   {u"DURAND JEAN", u"Durand Jean"},
                                   {u"JEAN", u""},
                                   {u"DUPONT ET ASSOCIES", u""},
                                   {u"LES ETABLISSEMENTS DUPONT DE NEMOURS JEAN", u""},
                               });
}

// The first word decides, and it must agree with EstMotDeFonction: GERANT is refused there too.
TEST(ExtraireFonction, MotDeFonctionEnTete) {
  Verifier(ExtraireFonction, {
                                 {u"DIRECTEUR COMMERCIAL", u"Directeur Commercial"},
                                 {u"CHARGEE D AFFAIRES", u"Chargee D Affaires"},
                                 {u"ASSISTANTE-DE DIRECTION", u"Assistante De Direction"},
                                 {u"GERANT", u""},
                                 {u"", u""},
                             });
}

// With two addresses on a line the last one is returned, in lower case. A site needs its WWW
// prefix; its path is kept and the words around it are dropped.
TEST(ExtraireEmailEtSite, DernierMotAdresse) {
  Verifier(ExtraireEmail, {{u"EMAIL CONTACT@DUPONT.FR", u"contact@dupont.fr"},
                           {u"A@B.FR ET C@D.FR", u"c@d.fr"},
                           {u"CONTACT@DUPONT", u""}});
  Verifier(ExtraireSiteWeb, {{u"VOIR WWW.DUPONT.FR/CONTACT ICI", u"www.dupont.fr/contact"}, {u"DUPONT.FR", u""}});
}

TEST(TestsDeMots, TableDesCas) {
  // An inner blank makes a text non-numeric, while a leading plus sign is accepted.
  VerifierBooleen(EstNumerique, {{u"", false}, {u"+33", true}, {u"01 23", false}, {u"0123", true}});
  VerifierBooleen(EmailValide, {{u"a@b.c", true},
                                {u"Jean.Dupont@Exemple.FR", true},
                                {u"@b.c", false},
                                {u"a@bc", false},
                                {u"a.b@cd", false},
                                {u"a @b.c", false},
                                {u"a@b@c.d", false},
                                {u"a@b.c@d", true}});
  VerifierBooleen(EstMotDeFonction, {{u"DIRECTEUR", true},
                                     {u"PRESIDENT", true},
                                     {u"ASSISTANTE", true},
                                     {u"DIRECTRICE", true},
                                     {u"JURISTE", true},
                                     {u"PDG", true},
                                     {u"DG", false},
                                     {u"GERANT", false},
                                     {u"Responsable", true}});
  // Case and a final dot are ignored, but the word must match whole: "rue" passes and "RUES" does
  // not.
  VerifierBooleen(EstTypeDeVoie, {{u"Av.", true}, {u"rue", true}, {u"", false}, {u"ZA ZAC", true}, {u"RUES", false}});
}

// RC marks a line break in the cleaned text. One is inserted before a telephone number, a postal
// code or an amount, but not before the number that follows BP or CEDEX. A non-empty text ends
// with two blanks and RIEN; an empty one stays empty.
TEST(NettoyerContenu, CasDuNettoyage) {
  Verifier(NettoyerContenu, {
                                {u"", u""},
                                {u"X", u"X  RIEN"},
                                {u"TELEPHONE : 01 23 45 67 89", u" RC 01 23 45 67 89  RIEN"},
                                {u"Prix 12.50 euros", u"PRIX RC 12 50 EUROS  RIEN"},
                                {u"SARL S.A.S. Dupont", u"SARL SAS DUPONT  RIEN"},
                                {u"Dupont B.P. 12", u"DUPONT BP 12  RIEN"},
                                {u"DuPont DuZoo", u"DU RC PONT DUZOO  RIEN"},
                                {u"jean(at)dupont.fr", u"JEAN@DUPONT.FR  RIEN"},
                                {u"jean[arobase]dupont.fr", u"JEAN@DUPONT.FR  RIEN"},
                                {u"12 rue de la Paix 75001 Paris", u"12 RUE DE LA PAIX RC 75001 PARIS  RIEN"},
                                {u"Bureau CEDEX 9 Paris", u"BUREAU CEDEX 9 PARIS  RIEN"},
                            });
}

// In the first text the digit of "AB1" is the third character and stays attached, while the digits
// of "ref12" start at the fifteenth and are split off.
TEST(NettoyerContenu, LettreCollee) {
  // From the sixth character on only, and never within ten characters of an "@".
  EXPECT_EQ(NettoyerContenu(QStringLiteral("AB1 Dupont ref12")), QStringLiteral("AB1 DUPONT REF RC 12  RIEN"));
  // The 2 is the fourteenth character, far enough along to be split, so here it is the "@" right
  // after it that keeps the address whole.
  EXPECT_EQ(NettoyerContenu(QStringLiteral("Ecrire a jean2@x.fr")), QStringLiteral("ECRIRE A JEAN2@X.FR  RIEN"));
}

TEST(NettoyerContenu, FinitToujoursParRien) {
  // Three line breaks and one telephone number must give four RC marks. The breaks before "12" and
  // "75001" already separate those numbers, so no second mark is added there.
  const QString texte = QStringLiteral("Société Dupont\r\nTél. : 01 23 45 67 89\r\n12, rue de l'Église\r\n75001 Paris");
  const QString nettoye = NettoyerContenu(texte);
  EXPECT_TRUE(nettoye.endsWith(QStringLiteral(" RIEN")));
  EXPECT_FALSE(nettoye.contains(u'\r'));
  EXPECT_EQ(nettoye, QStringLiteral("SOCIETE DUPONT RC TEL RC 01 23 45 67 89 RC 12 RUE DE L EGLISE RC 75001 PARIS  RIEN"));
}
