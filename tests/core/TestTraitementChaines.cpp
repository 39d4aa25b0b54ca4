/*
 * Table-driven checks of the text helpers: search keys, capitalisation, dates, first names, job
 * titles, companies read from mail addresses, month and day names, civilities and leading numbers.
 * Most tests walk a local array of inputs and expected results and print the input when a row
 * fails, so a new case is one more row. The normaliser gets closer attention: fixed rows, its
 * length limits, then a comparison on pseudo-random texts with a step-by-step model written here.
 * The date test pins the shared clock and releases it at its end, so that the fixed time does not
 * leak into later tests.
 */
#include "EnvironnementTest.h"
#include "ImpressionQt.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

using namespace TraitementChaines;

namespace {

// Qt compares a null and an empty QString as equal, so a row that expects QString() accepts either
// one from the function.
struct CasTexte {
  QString entree;
  QString attendu;
};

struct CasBooleen {
  QString entree;
  bool attendu;
};

TEST(NormaliserTexte, CasDuTableau) {
  // Separators become blanks before runs shrink: in "1/2 + 3 = 4,5%" the slash and the plus are
  // kept, " = " becomes three blanks and then one, the comma one blank, and the blank left by the
  // percent sign is trimmed.
  const CasTexte cas[] = {
      {QStringLiteral("l'Île-de-France (Sud)"), QStringLiteral("L ILE DE FRANCE SUD")},
      {QStringLiteral("Cœur"), QStringLiteral("COEUR")},
      {QStringLiteral("ŒUVRE"), QStringLiteral("OEUVRE")},
      {QStringLiteral("Dupont & Fils, S.A."), QStringLiteral("DUPONT FILS S A")},
      {QStringLiteral("éèêëàâïûôç"), QStringLiteral("EEEEAAIUOC")},
      {QStringLiteral("ÉÈÊËÀÂÏÛÔÇ"), QStringLiteral("EEEEAAIUOC")},
      // Every accented letter folds as the company search folds it.
      {QStringLiteral("Où çà Üxîy ñ"), QStringLiteral("OU CA UXIY N")},
      {QStringLiteral("Garage Müller SARL"), QStringLiteral("GARAGE MULLER SARL")},
      {QStringLiteral("Maître Jürgen Öztürk"), QStringLiteral("MAITRE JURGEN OZTURK")},
      {QStringLiteral("Großstraße 5"), QStringLiteral("GROSSSTRASSE 5")},
      {QStringLiteral("Ålesund Ærø Søren"), QStringLiteral("ALESUND AERO SOREN")},
      {QStringLiteral("Łódź Nguyễn Đức Kraków"), QStringLiteral("LODZ NGUYEN DUC KRAKOW")},
      {QStringLiteral("ÄÖÜäöüÎÅØåø"), QStringLiteral("AOUAOUIAOAO")},
      // Letters outside the Latin script and symbols stay blanks.
      {QStringLiteral("Café ☕ Ωmega"), QStringLiteral("CAFE MEGA")},
      {QStringLiteral("Société Générale"), QStringLiteral("SOCIETE GENERALE")},
      {QStringLiteral("1/2 + 3 = 4,5%"), QStringLiteral("1/2 + 3 4 5")},
      {QStringLiteral("\t a \r\n b "), QStringLiteral("A B")},
      {QStringLiteral("  a  "), QStringLiteral("A")},
      {QStringLiteral("...---"), QString()},
      {QString(), QString()},
  };
  for (const CasTexte& c : cas) EXPECT_EQ(NormaliserTexte(c.entree), c.attendu) << qPrintable(c.entree);
}

// Five passes that halve pairs cannot shrink a run without limit: 32 blanks go 16, 8, 4, 2, 1, but
// 33 go 17, 9, 5, 3, 2. These rows pin both sides of each threshold, so a helper that collapsed
// runs fully would fail here.
TEST(NormaliserTexte, LesSuitesDeBlancsSeReduisentCommeCinqPassesParPaires) {
  const struct {
    int blancs;
    QString separateur;
  } cas[] = {{1, QStringLiteral(" ")}, {32, QStringLiteral(" ")}, {33, QStringLiteral("  ")},
             {40, QStringLiteral("  ")}, {64, QStringLiteral("  ")}, {65, QStringLiteral("   ")}};
  for (const auto& c : cas) {
    // The run is made of hyphens, which the normaliser turns into blanks; sitting between two
    // words, it is out of reach of the trimming.
    EXPECT_EQ(NormaliserTexte(QStringLiteral("un") + QString(c.blancs, u'-') + QStringLiteral("deux")),
              QStringLiteral("UN") + c.separateur + QStringLiteral("DEUX"))
        << c.blancs;
  }
}

TEST(NormaliserTexte, RetourChariotMarqueLaPhraseAuDelaDeCinquanteCaracteres) {
  // The text is 29 + 2 + 29 = 60 characters long, over the limit of 50. The carriage return gives
  // two blanks, a point and a blank, the line feed one more blank, and the passes leave one blank
  // on each side of the point.
  const QString ligne = QString(29, u'a');
  EXPECT_EQ(NormaliserTexte(ligne + QStringLiteral("\r\n") + ligne),
            QString(29, u'A') + QStringLiteral(" . ") + QString(29, u'A'));
  // Here 24 + 2 + 24 is exactly 50, which is not over the limit, so the line end is an ordinary
  // run of blanks.
  const QString courte = QString(24, u'a');
  EXPECT_EQ(NormaliserTexte(courte + QStringLiteral("\r\n") + courte), QString(24, u'A') + u' ' + QString(24, u'A'));
  // Each œ counts twice in the length: 49 characters fold to 52.
  const QString oe = QString(23, u'a') + QStringLiteral("œœœ");
  EXPECT_EQ(NormaliserTexte(oe + u'\r' + QString(22, u'a')),
            QString(23, u'A') + QStringLiteral("OEOEOE . ") + QString(22, u'A'));
  // A carriage return at the start leaves the mark after trimming.
  EXPECT_EQ(NormaliserTexte(u'\r' + QString(60, u'b')), QStringLiteral(". ") + QString(60, u'B'));
}

TEST(NormaliserTexte, GardeLesTrenteMillePremiersCaracteres) {
  // The b's start at position 30,000, so a single B in the key would mean that the cut came too
  // late.
  EXPECT_EQ(NormaliserTexte(QString(30000, u'a') + QString(1000, u'b')), QString(30000, u'A'));
}

// The key as the rule reads, step by step: each character upper-cased and
// folded to the base letter of its decomposition (Ø Ł Đ Ħ by hand), kept or
// made a blank (Œ Æ ß give two letters, a carriage return marks the phrase
// of a text over fifty folded characters), the blanks' runs halved five
// times in pairs, the ends trimmed.
QString CleDeReference(const QString& texte) {
  // The cut comes before the folding, so a text with double letters can still give a key longer
  // than 30,000 characters.
  const QString source = texte.left(30000);
  const QString doubles = QStringLiteral("ŒœÆæßẞ");
  qsizetype longueur = source.size();
  // Adds one for each letter that will be written as two. The total must be known before the main
  // loop, because a carriage return at the very start already depends on the length of the whole
  // text.
  for (QChar c : source) longueur += doubles.contains(c);
  QString cle;
  for (QChar c : source) {
    if (doubles.contains(c)) {
      cle += c == u'Œ' || c == u'œ' ? QStringLiteral("OE") : c == u'Æ' || c == u'æ' ? QStringLiteral("AE") : QStringLiteral("SS");
      continue;
    }
    // QChar::toUpper maps one character to one character, which is why ß is handled before this
    // point. The original c is kept, since the carriage return is tested on it further down.
    QChar m = c.toUpper();
    // Unicode gives these barred letters no canonical decomposition, so the general branch below
    // would leave them as they are and they would end up as blanks.
    if (m == u'Ø') m = u'O';
    else if (m == u'Ł') m = u'L';
    else if (m == u'Đ' || m == u'Ð') m = u'D';
    else if (m == u'Ħ') m = u'H';
    else if (m.unicode() >= 0xC0) {
      // In canonical decomposition É becomes E followed by a combining accent, and the first
      // character is the base letter. A base outside ASCII, such as Greek omega, is not taken
      // over, so the character falls through to a blank.
      const QString d = QString(m).normalized(QString::NormalizationForm_D);
      if (!d.isEmpty() && d.front().unicode() < 0x80) m = d.front();
    }
    // The kept set is tested after the folding, so an accented letter passes as its plain capital.
    // The slash and the plus are the two signs that survive.
    const bool garde = (m >= u'A' && m <= u'Z') || (m >= u'0' && m <= u'9') || m == u'/' || m == u'+';
    if (garde) cle += m;
    else if (c == u'\r' && longueur > 50) cle += QStringLiteral("  . ");
    else cle += u' ';
  }
  // QString::replace does not rescan what it has just written, so one pass turns a run of n blanks
  // into n / 2 rounded up: 5 become 3, not 1. The number of passes is therefore part of the
  // result.
  for (int passe = 0; passe < 5; ++passe) cle.replace(QStringLiteral("  "), QStringLiteral(" "));
  while (cle.startsWith(u' ')) cle.remove(0, 1);
  while (cle.endsWith(u' ')) cle.chop(1);
  return cle;
}

// Random texts over letters, folded and unfolded accents, Œ, characters whose
// capital lies outside Latin-1 or inside it from above (ÿ, ı, ſ), surrogate
// pairs, NUL, line ends and runs of blanks, short and long (the phrase mark
// and the 30,000-character cut).
TEST(NormaliserTexte, DonneLaCleDeLaRegleSurDesTextesAuHasard) {
  // Characters are drawn one UTF-16 unit at a time, so either half of the emoji's surrogate pair
  // can also turn up alone.
  const QString alphabet = QStringLiteral("aZ09/+-'.,;éÉèÊëàÂïÛôçÇœŒßÿıſāĀ€«»\u00a0\t\r\n     ") + QChar(u'\0') +
                           QString::fromUtf8("😀") + QStringLiteral("ÑüÜÆøØłŁđĐẞÅåÎΩжễ");
  // The seed is fixed and the standard defines this generator's output, so the trial number in a
  // failure message is enough to find the same text again.
  std::mt19937 hasard(60);
  // The lengths crowd around 50 and 30,000, where the rule changes. There are 14 of them and the
  // style below changes every 3 trials; as 14 and 3 share no factor, 300 trials meet each length
  // in both styles.
  const int longueurs[] = {0, 1, 2, 20, 49, 50, 51, 52, 200, 5000, 29999, 30000, 30001, 40000};
  for (int essai = 0; essai < 300; ++essai) {
    const int longueur = longueurs[essai % std::size(longueurs)];
    QString texte;
    texte.reserve(longueur);
    // Some texts are mostly plain letters, as mail is, others mostly messy.
    const bool courant = essai % 3 == 0;
    // The chosen length is a minimum: a run of up to 79 blanks can be added at 49 characters and
    // bring the text to 128.
    while (texte.size() < longueur) {
      // One draw serves for several choices: its remainder picks the branch and its quotient picks
      // the character, so adding or reordering branches changes the texts produced.
      const unsigned tirage = hasard();
      if (courant && tirage % 8 != 0)
        texte += QChar(u'a' + tirage / 8 % 26);
      else if (tirage % 17 == 0)
        texte += QString(int(tirage / 17 % 80), u' ');
      else
        texte += alphabet.at(qsizetype(tirage / 17 % unsigned(alphabet.size())));
    }
    // An assertion rather than an expectation, so the loop stops at the first differing text
    // instead of printing up to 300 long ones.
    ASSERT_EQ(NormaliserTexte(texte), CleDeReference(texte)) << "essai " << essai;
  }
}

TEST(NomPropre, MajusculeApresBlancEtTrait) {
  // A capital follows the start, a blank or a hyphen, but not an apostrophe, hence D'artagnan.
  // Outer blanks are kept, unlike in NormaliserTexte.
  const CasTexte cas[] = {
      {QStringLiteral("JEAN-PIERRE d'ARTAGNAN"), QStringLiteral("Jean-Pierre D'artagnan")},
      {QStringLiteral("  éric  "), QStringLiteral("  Éric  ")},
      {QString(), QString()},
  };
  for (const CasTexte& c : cas) EXPECT_EQ(NomPropre(c.entree), c.attendu) << qPrintable(c.entree);
}

TEST(Initiales, PremieresLettresDesDeuxPremiersMots) {
  // A single word gives its first two letters, or one if it has no more. The hyphen separates
  // words, so Anne-Marie Léger gives AM and not AL.
  const CasTexte cas[] = {
      {QStringLiteral("Jean Dupont"), QStringLiteral("JD")},   {QStringLiteral("dupont"), QStringLiteral("DU")},
      {QStringLiteral("é"), QStringLiteral("E")},              {QStringLiteral("Anne-Marie Léger"), QStringLiteral("AM")},
      {QString(), QString()},
  };
  for (const CasTexte& c : cas) EXPECT_EQ(Initiales(c.entree), c.attendu) << qPrintable(c.entree);
}

TEST(EstUneDate, DatesFrancaisesEtHeuresAvecSecondes) {
  // The clock is pinned before the first call so that the results cannot vary with the day on
  // which the tests run.
  Horloge::Fixer(QDateTime(QDate(2024, 5, 12), QTime(9, 0)));
  // The calendar is checked, not just the shape: 31/04 fails because April has 30 days. A time
  // alone counts when it has seconds, so 10:00:00 passes and 10:00 does not.
  const CasBooleen cas[] = {
      {QStringLiteral("07/03/2024"), true},   {QStringLiteral(" 7-3-24 "), true},
      {QStringLiteral("31/04/2024"), false},  {QStringLiteral("13/13/2024"), false},
      {QStringLiteral("7 mars 2024"), true},  {QStringLiteral("jeudi 7 mars 2024 14:30"), true},
      {QStringLiteral("10:00:00"), true},     {QStringLiteral("10:00"), false},
      {QStringLiteral("25:00:00"), false},    {QStringLiteral("Dupont SA"), false},
      {QStringLiteral("12345678"), false},    {QString(), false},
  };
  for (const CasBooleen& c : cas) EXPECT_EQ(EstUneDate(c.entree), c.attendu) << qPrintable(c.entree);
  Horloge::Liberer();
}

TEST(EstPrenomFeminin, CasDuTableau) {
  // The ending does not settle the answer: Florence and Maxence share theirs, as do Fabienne and
  // Étienne. In a compound the first part weighs more, as Marie-Claire and Jean-Marie show.
  const CasBooleen cas[] = {
      {QStringLiteral("Marie-Claire"), true}, {QStringLiteral("Florence"), true},
      {QStringLiteral("Fabienne"), true},     {QStringLiteral("Gladys"), true},
      {QStringLiteral("Jean-Marie"), false},  {QStringLiteral("Maxence"), false},
      {QStringLiteral("Étienne"), false},     {QStringLiteral("Manon"), false},
      {QStringLiteral("William"), false},     {QStringLiteral("Antoine"), false},
      {QStringLiteral("Jeanne"), false},      {QStringLiteral("Paul"), false},
      // A single blank occurs in the list of female names.
      {QString(), true},
  };
  for (const CasBooleen& c : cas) EXPECT_EQ(EstPrenomFeminin(c.entree), c.attendu) << qPrintable(c.entree);
}

TEST(EstFonction, TitresEtMonsieur) {
  // The civility wins over the title: Directeur alone is a function, Monsieur le Directeur is a
  // person.
  const CasBooleen cas[] = {
      {QStringLiteral("Assistante commerciale"), true}, {QStringLiteral("Chargée de mission"), true},
      {QStringLiteral("Responsable achats"), true},     {QStringLiteral("Déléguée médicale"), true},
      {QStringLiteral("Directeur"), true},              {QStringLiteral("Monsieur le Directeur"), false},
      {QStringLiteral("Jean Dupont"), false},           {QStringLiteral("Fleuriste"), true},
  };
  for (const CasBooleen& c : cas) EXPECT_EQ(EstFonction(c.entree), c.attendu) << qPrintable(c.entree);
}

TEST(EstPrenom, ListeEtNomsComposes) {
  // The surrounding words matter: Li is refused alone but accepted in Li Wang. Case does not, as
  // JEAN and yvonne dupont both pass.
  const CasBooleen cas[] = {
      {QStringLiteral("Jean-Pierre Martin"), true}, {QStringLiteral("Li Wang"), true},
      {QStringLiteral("Anne-Marie"), false},         {QStringLiteral("Li"), false},
      // The list entry JERÔME keeps its accent; the key is JEROME.
      {QStringLiteral("Jérôme"), false},             {QStringLiteral("zoé"), false},
      {QStringLiteral("yvonne dupont"), true},      {QStringLiteral("Agathe"), true},
      {QStringLiteral("Joelle"), true},             {QStringLiteral("Marie-Hélène"), true},
      {QStringLiteral("JEAN"), true},               {QStringLiteral("Dupont"), false},
  };
  for (const CasBooleen& c : cas) EXPECT_EQ(EstPrenom(c.entree), c.attendu) << qPrintable(c.entree);
}

TEST(EstPrenom, ListeDesPrenomsDeLaFenetre) {
  // The size and three positions are pinned together, so an entry added in one place and removed
  // in another can still be noticed.
  EXPECT_EQ(Principale::Prenoms.size(), 276u);
  EXPECT_EQ(Principale::Prenoms[0], u"AGATHE");
  EXPECT_EQ(Principale::Prenoms[140], u"JOELLE");
  EXPECT_EQ(Principale::Prenoms[275], u"YVONNE");
  // Checks the first letters only: the 140 entries before JOELLE must start with J or an earlier
  // letter, in whatever order among themselves.
  for (int i = 0; i < 140; ++i) EXPECT_LE(Principale::Prenoms[i].at(0), u'J') << i;
  EXPECT_EQ(Principale::FAI.size(), 194);
}

TEST(SocieteDepuisEmail, DomaineSansSonDernierLibelle) {
  // The last label goes, then dots and hyphens become blanks. A mail provider's domain gives no
  // company, but wanadoo.co.uk loses just "uk", and the remaining "wanadoo.co" is not recognised
  // as a provider.
  const CasTexte cas[] = {
      {QStringLiteral("contact@dupont-freres.fr"), QStringLiteral("DUPONT FRERES")},
      {QStringLiteral("jean@orange.fr"), QString()},
      {QStringLiteral("jean@club-internet.fr"), QString()},
      {QStringLiteral("jean@wanadoo.co.uk"), QStringLiteral("WANADOO CO")},
      {QStringLiteral("j@mail.dupont.fr"), QStringLiteral("MAIL DUPONT")},
      {QStringLiteral("jean.dupont@localhost"), QString()},
      {QStringLiteral("pas une adresse"), QString()},
      {QStringLiteral("a@.fr"), QString()},
  };
  for (const CasTexte& c : cas) EXPECT_EQ(SocieteDepuisEmail(c.entree), c.attendu) << qPrintable(c.entree);
}

TEST(NumeroMois, NomOuDebutDuNomLeDernierGagne) {
  // JUI begins both JUIN and JUILLET, and the later month wins, hence 7. MA is too short, lower
  // case is not recognised, and AOUTS fails because the text must be the start of the name, not
  // the reverse.
  const struct {
    QString texte;
    short mois;
  } cas[] = {{QStringLiteral("JUI"), 7},       {QStringLiteral("MAR"), 3},     {QStringLiteral("MA"), 0},
             {QStringLiteral("mars"), 0},      {QStringLiteral("JANVIER"), 1}, {QStringLiteral(" DEC "), 12},
             {QStringLiteral("AOUTS"), 0},     {QString(), 0}};
  for (const auto& c : cas) EXPECT_EQ(NumeroMois(c.texte), c.mois) << qPrintable(c.texte);
}

TEST(EstNomDeJour, NomOuPluriel) {
  // Days count from Sunday as 1 to Saturday as 7, and 0 means no day. One plural s is accepted,
  // two are not, nor is the abbreviation JEU.
  const struct {
    QString texte;
    short jour;
  } cas[] = {{QStringLiteral("Lundis"), 2}, {QStringLiteral("dimanche"), 1}, {QStringLiteral("JEU"), 0},
             {QStringLiteral("samedi"), 7}, {QStringLiteral("lundiss"), 0},  {QString(), 0}};
  for (const auto& c : cas) EXPECT_EQ(EstNomDeJour(c.texte), c.jour) << qPrintable(c.texte);
}

TEST(CommenceParChiffre, PremierCaractere) {
  // The last row is an Arabic-Indic three, which Unicode classes as a digit; the expected answer
  // limits the rule to 0 to 9.
  const CasBooleen cas[] = {{QStringLiteral("12 rue"), true}, {QStringLiteral("rue"), false}, {QString(), false},
                            {QStringLiteral("٣"), false}};
  for (const CasBooleen& c : cas) EXPECT_EQ(CommenceParChiffre(c.entree), c.attendu) << qPrintable(c.entree);
}

TEST(Civilites, DevelopperEtAbreger) {
  // What follows the semicolon is ignored, and an unknown title gives an empty text.
  const CasTexte developpe[] = {
      {QStringLiteral("M."), QStringLiteral("Monsieur")},        {QStringLiteral("Mlle;Dupont"), QStringLiteral("Mademoiselle")},
      {QStringLiteral("Prof"), QString()},                       {QStringLiteral("me"), QStringLiteral("Maître")},
      {QStringLiteral("Pdt"), QStringLiteral("Président")},      {QStringLiteral("Sgt"), QStringLiteral("Sergeant")},
  };
  for (const CasTexte& c : developpe) EXPECT_EQ(DevelopperTitre(c.entree), c.attendu) << qPrintable(c.entree);
  // Unlike the expansion above, a title without a short form comes back unchanged, as Professeur
  // does.
  const CasTexte abrege[] = {
      {QStringLiteral("madame"), QStringLiteral("Mme")},     {QStringLiteral("Professeur"), QStringLiteral("Professeur")},
      {QStringLiteral("Maitre"), QStringLiteral("Me")},
      // Î folds to I: its key MAITRE is the civility.
      {QStringLiteral("Maître"), QStringLiteral("Me")},      {QStringLiteral("MONSIEUR"), QStringLiteral("M.")},
      {QStringLiteral(" mademoiselle "), QStringLiteral("Mlle")},
  };
  for (const CasTexte& c : abrege) EXPECT_EQ(AbregerTitre(c.entree), c.attendu) << qPrintable(c.entree);
}

}  // namespace

TEST(ValeurEnTete, LitLeNombreDuDebut) {
  struct Cas {
    const char* texte;
    double valeur;
  };
  // Reading stops at the first character that cannot continue the number, so "2.5.1" gives 2.5. A
  // text without a leading number gives 0, which a caller cannot tell from a written 0.
  const Cas cas[] = {{"12;7;", 12}, {"  5 jours", 5}, {"-1;3", -1}, {"2.5.1", 2.5}, {"jamais", 0}, {"", 0}, {"+7", 7}};
  for (const Cas& c : cas) EXPECT_DOUBLE_EQ(TraitementChaines::ValeurEnTete(QString::fromLatin1(c.texte)), c.valeur) << c.texte;
}
