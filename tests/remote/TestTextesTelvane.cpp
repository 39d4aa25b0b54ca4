// Telvane's own text routines: names, first names, telephone numbers, the
// entity conversion of its pages and the session identifier.

#include "core/TraitementChaines.h"
#include "remote/FormRemote.h"
#include "remote/ModFonctionnel.h"
#include "remote/ModSysteme.h"

#include <QFile>
#include <QSet>
#include <QTime>
#include <gtest/gtest.h>

namespace {

// Checks the text routines through tables of input and expected result, each pair decoded from
// UTF-8 by T so that accents compare as characters. The tables pin exact output, including for
// empty, short and unconvertible texts. The entity conversion is run again at shifting positions
// in a longer page, and the session identifier is tested first with a fixed time and draw, then
// with real ones.
QString T(const char* texte) { return QString::fromUtf8(texte); }

// Only a blank starts a new word. The hyphen in SAINT-ETIENNE, the apostrophe in o'BRIEN and the
// tab before FILS do not, so the letter after them goes to lower case. Repeated and leading blanks
// are kept.
TEST(TextesTelvane, NomPropreNeCommenceUnMotQuApresUnBlanc) {
  const std::pair<const char*, const char*> cas[] = {
      {"SAINT-ETIENNE DU ROUVRAY", "Saint-etienne Du Rouvray"},
      {"  ab", "  Ab"},
      {"", ""},
      {"L'ÉTÉ À PARIS", "L'été À Paris"},
      {"o'BRIEN  et\tFILS", "O'brien  Et\tfils"},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(remote::NomPropre(T(texte)), T(attendu)) << texte;
}

TEST(TextesTelvane, TraduireRendLeTexteTel) {
  for (const char* texte : {"", "  Société  ", "Démarrer"}) EXPECT_EQ(remote::Traduire(T(texte)), T(texte));
}

// Case and accents do not count, so Hélène and xavier match. A leading blank leaves an empty first
// word, hence false for "  Jean". "Hélène Dupont", 13 characters, passes, while "ALEXANDRE
// DUPONTELL", 19 characters, is refused.
TEST(TextesTelvane, EstPrenomCoupeAuBlancPuisAuTiretEtBorneLaLongueur) {
  const std::pair<const char*, bool> cas[] = {
      {"Jean-Pierre", true},  {"JEANNOT", true},     {"MARIE", true},          {"Joseph", true},
      {"xavier", true},       {"YVONNE", true},      {"AARON", true},          {"Ginette", true},
      {"Hélène Dupont", true}, {"François", true},   {"Marie-Claire", true},   {"Jo", false},
      {"ABCDEFGHIJKLMNOPQRS", false}, {"ALEXANDRE DUPONTELL", false}, {"123456", false}, {"Dupont", false},
      {"", false},            {"JEAN", true},        {"  Jean", false},
  };
  for (const auto& [mot, attendu] : cas) EXPECT_EQ(remote::EstPrenom(T(mot)), attendu) << mot;
}

// The table pins what the rules return, which is not always common usage: an empty text and
// William give true, Jeanne and Marion false. A caller that needs "unknown" must test for the
// empty text itself.
TEST(TextesTelvane, EstPrenomFemininParLaListeLesTerminaisonsEtMarie) {
  const std::pair<const char*, bool> cas[] = {
      {"Monique", true},  {"Marie-Claire", true}, {"Camille", true}, {"William", true}, {"", true},
      {"Antoine", false}, {"Etienne", false},     {"Jeanne", false}, {"Marion", false}, {"Gladys", true},
      {"Sophie", true},   {"Paul", false},        {"Céline", true},  {"Éric", false},
  };
  for (const auto& [prenom, attendu] : cas) EXPECT_EQ(remote::EstPrenomFeminin(T(prenom)), attendu) << prenom;
}

// The list as it is stored, one name a line (tests/remote/prenoms.txt).
TEST(TextesTelvane, LaListeDesPrenomsEstCelleDuProgrammeDansSonOrdre) {
  // The file is read as raw bytes and split on line feeds alone, so it must be stored without
  // carriage returns or every name would differ. Empty parts are skipped, which allows a final
  // line end.
  QFile fichier(QStringLiteral(BRENNIX_DOSSIER_TESTS_REMOTE "/prenoms.txt"));
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  const QStringList attendus = QString::fromUtf8(fichier.readAll()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(attendus.size(), 483);
  // The comparison is on order as well as content, so inserting a name in prenoms.txt and in the
  // program at different places fails.
  EXPECT_EQ(remote::PrenomsConnus(), attendus);
  EXPECT_EQ(remote::FormRemote::Instance().Prenoms, attendus);
  const qsizetype gilles = attendus.indexOf(QStringLiteral("GILLES"));
  EXPECT_EQ(attendus.at(gilles + 1), QStringLiteral("GINETTE"));
  EXPECT_EQ(attendus.at(gilles + 2), QStringLiteral("GISELE"));
  // Thirteen entries carry an accent or a hyphen: no prepared word equals
  // them, every other entry is its own key.
  int horsCle = 0;
  for (const QString& nom : attendus) {
    if (TraitementChaines::NormaliserTexte(nom) != nom) ++horsCle;
  }
  EXPECT_EQ(horsCle, 13);
}

TEST(TextesTelvane, FormaterNumeroDonneLesFormesAppelableEtAffichee) {
  struct Cas {
    const char* tape;
    const char* mode4;
    const char* mode5;
  };
  // Mode 4 gives the digits to dial, mode 5 the form to show. French numbers lose 33 and regain a
  // 0; other countries get 00 or a plus sign. For +39 the typed 0 is dropped: 02 1234 5678 becomes
  // 0039212345678. A prefix counts only at the start, so the 0033 inside 01 00 33 45 67 is left
  // alone, whereas a leading 0212 is read as country code 212. Short entries such as 1.2.3 come
  // back as typed.
  const Cas cas[] = {
      {"+33 1 23 45 67 89", "0123456789", "01 23 45 67 89"},
      {"+41 21 234 56 78", "0041212345678", "+41(0)21 234 56 78"},
      {"+44 20 1234 5678", "00442012345678", "+44(0)20 1234 5678"},
      {"+39 02 1234 5678", "0039212345678", "+39212 34 56 78"},
      {"00 212 6 12 34 56 78", "00212612345678", "+212(0)612 34 56 78"},
      {"01.23.45.67.89", "0123456789", "01 23 45 67 89"},
      {"01 00 33 45 67", "0100334567", "01 00 33 45 67"},
      {"330123456789", "0123456789", "01 23 45 67 89"},
      {"+49 30 123 456 789", "004930123456789", "+49(0)30 123 456 789"},
      {"(0)6-12-34-56-78", "0612345678", "06 12 34 56 78"},
      {"0212345678", "00212345678", "+212(0) 34 56 78"},
      {"08 00 12 34 56", "0800123456", "08 00 12 34 56"},
      {"12345", "12345", "12345"},
      {"1.2.3", "1.2.3", "1.2.3"},
      {"", "", ""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(remote::FormaterNumero(T(c.tape), 4, T("Suisse")), T(c.mode4)) << c.tape;
    EXPECT_EQ(remote::FormaterNumero(T(c.tape), 5, QString()), T(c.mode5)) << c.tape;
  }
}

TEST(TextesTelvane, EncoderEntitesSuitSaTableEtLaisseLeReste) {
  // Some letters become entities, others are reduced to a plain letter (î, ô, ñ, ç, ï), and
  // capitals, ü and dashes pass through. The reduction comes before the charset check, so
  // "unïcôde" completes the declaration; é becomes an entity and does not. The literals are cut
  // after an escape followed by c or d because C++ would read those letters as more hexadecimal
  // digits.
  const std::pair<const char*, const char*> cas[] = {
      {"Très élevé à 5 €", "Tr&egrave;s &eacute;lev&eacute; &agrave; 5 Eur"},
      {"L'été", "L&acute;&eacute;t&eacute;"},
      {"l’œuvre « île » ô ñ ç ë û ù ê â ï", "l&acute;oeuvre &laquo; ile &raquo; o n c &euml; &ucirc; &ugrave; &ecirc; &acirc; i"},
      {"ÉTÉ À Ü ü – —", "ÉTÉ À Ü ü – —"},
      {"<meta charset=unicode>", "<meta charset=iso-8859-1>"},
      // The letters simplified first may complete the declaration.
      {"charset=un\xC3\xAF" "c\xC3\xB4" "de", "charset=iso-8859-1"},
      {"\xC3\xA7harset=unicodé", "charset=unicod&eacute;"},
      {"charset=unicod", "charset=unicod"},
      {"", ""},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(remote::EncoderEntites(T(texte)), T(attendu)) << texte;
  // Built from a QChar, as a NUL inside a C string would end the text early. The conversion turns
  // it into a blank.
  const QString avecNul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
  EXPECT_EQ(remote::EncoderEntites(avecNul), QStringLiteral("a b"));
}

// A page is looked at eight characters at a time: every character to
// convert, and the charset declaration, wherever it falls in a block or
// across two.
TEST(TextesTelvane, EncoderEntitesConvertitAToutePlaceDansUnLongTexte) {
  const std::pair<const char*, const char*> cas[] = {
      {"é", "&eacute;"},
      {"'", "&acute;"},
      {"« »", "&laquo; &raquo;"},
      {"€", "Eur"},
      {"charset=unicode", "charset=iso-8859-1"},
      {"\xC3\xA7harset=unicode", "charset=iso-8859-1"},
      {"ch", "ch"},
      {"c", "c"},
      {"ÉÜ–", "ÉÜ–"},
  };
  // The prefix is 28 characters long, so the text starts in the middle of a block at shift 0 and
  // at a block's edge at shift 4. It also holds two c's that do not begin a declaration.
  const QString avant = QStringLiteral("<td bgcolor=#FFFFFF>abcdefgh");
  for (const auto& [texte, attendu] : cas) {
    // Eighteen shifts cover more than two whole blocks, so each case meets every position within a
    // block.
    for (int decalage = 0; decalage <= 17; ++decalage) {
      const QString remplissage(decalage, u'x');
      const QString page = avant + remplissage + T(texte) + remplissage + QStringLiteral("</td>");
      EXPECT_EQ(remote::EncoderEntites(page), avant + remplissage + T(attendu) + remplissage + QStringLiteral("</td>"))
          << texte << " après " << decalage;
    }
  }
  // The last character of the text, and a 'c' that ends it.
  EXPECT_EQ(remote::EncoderEntites(QString(40, u'a') + QStringLiteral("é")), QString(40, u'a') + QStringLiteral("&eacute;"));
  // Forty letters fill five blocks exactly, which leaves this c alone in the tail with nothing
  // after it to compare with the declaration.
  EXPECT_EQ(remote::EncoderEntites(QString(40, u'a') + QStringLiteral("c")), QString(40, u'a') + QStringLiteral("c"));
}

TEST(IdentifiantSession, HeurePuisSixChiffresPuisLaSommeDesNeufPremiers) {
  struct Cas {
    QTime heure;
    quint32 tirage;
    const char* attendu;
  };
  // For 14:05:03 and 123456, the first nine digits are 140503123 and add up to 19, written 019.
  // Small draws are padded to six digits: 42 gives 000042, whose 4 and 2 lie beyond the ninth
  // digit and leave the sum at 9.
  const Cas cas[] = {
      {QTime(14, 5, 3), 123456, "140503123456019"},
      {QTime(0, 0, 0), 0, "000000000000000"},
      {QTime(23, 59, 59), 999999, "235959999999060"},
      {QTime(9, 0, 0), 42, "090000000042009"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(remote::NouvelIdSession(c.heure, [&] { return c.tirage; }), QString::fromLatin1(c.attendu));
}

// The size is asserted before the digits are read, so id.at never goes past the end. Characters 6
// to 11 are the draw; they are compared apart from the time, which could make identifiers differ
// by itself.
TEST(IdentifiantSession, LeVraiTirageDonneQuinzeChiffresVerifiesEtVaries) {
  QSet<QString> aleas;
  for (int i = 0; i < 50; ++i) {
    const QString id = remote::NouvelIdSession();
    ASSERT_EQ(id.size(), 15) << qPrintable(id);
    int somme = 0;
    for (int j = 0; j < 15; ++j) ASSERT_TRUE(id.at(j).isDigit()) << qPrintable(id);
    for (int j = 0; j < 9; ++j) somme += id.at(j).digitValue();
    EXPECT_EQ(id.right(3).toInt(), somme) << qPrintable(id);
    aleas.insert(id.mid(6, 6));
  }
  // Fifty draws of a million values: repeats are rare, a constant is a fault.
  EXPECT_GT(aleas.size(), 45);
}

}  // namespace
