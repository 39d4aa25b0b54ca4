// The lenient JSON reader: results, and the exact lines of its error text.

#include "ImpressionQt.h"
#include "core/JSON.h"

#include <gtest/gtest.h>

namespace {

using Genre = ValeurJson::Genre;

// The result of the reading is dereferenced unchecked, so pass only text that is a valid number
// with a decimal point. Starting from text rather than a double keeps digits such as those of
// 12345678901234567890123456789, which a double would round.
ValeurJson Nombre(const char* texte) { return ValeurJson(*Decimal::Lire(QString::fromLatin1(texte))); }
ValeurJson Texte(const char16_t* texte) { return ValeurJson(QString::fromUtf16(texte)); }

ValeurJson Liste(std::initializer_list<ValeurJson> elements) {
  auto liste = std::make_shared<ListeJson>();
  for (const ValeurJson& element : elements) liste->Ajouter(element);
  return ValeurJson(liste);
}

// Keys are stored as given, with no decoding and no blanks removed, so an expected table must
// already hold the key as the reader leaves it: "firstname" for 'first name'.
ValeurJson Dictionnaire(std::initializer_list<std::pair<QString, ValeurJson>> membres) {
  auto dictionnaire = std::make_shared<DictionnaireJson>();
  for (const auto& [cle, valeur] : membres) dictionnaire->Ajouter(cle, valeur);
  return ValeurJson(dictionnaire);
}

const QString a = QStringLiteral("a");
const QString b = QStringLiteral("b");

// The last field is the whole error text, line ends included; an empty string means that the
// reading must be clean.
struct Cas {
  QString json;
  ValeurJson attendu;
  QString erreurs;
};

// The error text is kept apart from the returned value and starts afresh at each reading, so it
// must be fetched before the next call to AnalyserJson. The equality has to compare contents,
// since the expected lists and dictionaries are built separately from those read.
void Verifier(const Cas& c) {
  const ValeurJson lu = JSON::AnalyserJson(c.json);
  EXPECT_TRUE(lu == c.attendu) << qPrintable(c.json);
  EXPECT_EQ(JSON::LireErreursJson(), c.erreurs) << qPrintable(c.json);
}

// A blank separates items as a comma does, a lone slash or an outer parenthesis is skipped, and an
// unknown escape keeps its letter: \x gives x. Numbers hold 28 decimals, so the 29 decimals ending
// in 6785 come back ending in 678, a tie that is not rounded up.
TEST(AnalyserJson, LecturesPropresEtTolerantes) {
  const Cas cas[] = {
      {QStringLiteral("{'a':1,'b':[true,null,'x']}"),
       Dictionnaire({{a, Nombre("1")}, {b, Liste({ValeurJson(true), ValeurJson::Nul(), Texte(u"x")})}}), QString()},
      {QStringLiteral("{a:1 b:2}"), Dictionnaire({{a, Nombre("1")}, {b, Nombre("2")}}), QString()},
      {QStringLiteral("{'first name':'x'}"), Dictionnaire({{QStringLiteral("firstname"), Texte(u"x")}}), QString()},
      {QStringLiteral("{\"a:b\":'c:d'}"), Dictionnaire({{QStringLiteral("a:b"), Texte(u"c:d")}}), QString()},
      {QStringLiteral("// une remarque\r\n{'a':1}"), Dictionnaire({{a, Nombre("1")}}), QString()},
      {QStringLiteral("/* bloc\r\n sur deux lignes */ [ / 1 ]"), Liste({Nombre("1")}), QString()},
      {QStringLiteral("(\t[1 2,3] )"), Liste({Nombre("1"), Nombre("2"), Nombre("3")}), QString()},
      {QStringLiteral("[-1.5e3, .25, +7, 12345678901234567890123456789]"),
       Liste({Nombre("-1500"), Nombre("0.25"), Nombre("7"), Nombre("12345678901234567890123456789")}), QString()},
      {QStringLiteral("[0.12345678901234567890123456785]"), Liste({Nombre("0.1234567890123456789012345678")}),
       QString()},
      {QStringLiteral("{'a':'\\u00e9\\x'}"), Dictionnaire({{a, Texte(u"éx")}}), QString()},
      {QStringLiteral("['\\\"\\\\\\/\\b\\f\\n\\r\\t\\'', \"it's\"]"),
       Liste({Texte(u"\"\\/\b\f\n\r\t'"), Texte(u"it's")}), QString()},
      {QStringLiteral("[{}, [], '']"),
       Liste({Dictionnaire({}), Liste({}), Texte(u"")}), QString()},
  };
  for (const Cas& c : cas) Verifier(c);
}

// An error still returns what was read before it. Unclosed levels are reported from the inside
// out, so {"a":[1,2 names the bracket before the brace. These messages quote at most the last 20
// characters of the text, hence "4, 5, 6, 7, 8, 9, 10", while positions count from 1. "Invalid
// JSON" alone carries no line end.
TEST(AnalyserJson, ErreursEtResultatsPartiels) {
  const Cas cas[] = {
      // A cut text keeps what was read, its last number included.
      {QStringLiteral("[1"), Liste({Nombre("1")}), QStringLiteral("Missing ']': [1\r\n")},
      {QStringLiteral("{\"a\":[1,2"), Dictionnaire({{a, Liste({Nombre("1"), Nombre("2")})}}),
       QStringLiteral("Missing ']': {\"a\":[1,2\r\nMissing '}': {\"a\":[1,2\r\n")},
      {QStringLiteral("{'a':-1.5"), Dictionnaire({{a, Nombre("-1.5")}}), QStringLiteral("Missing '}': {'a':-1.5\r\n")},
      {QStringLiteral("[tru]"), Liste({ValeurJson(false)}), QStringLiteral("Invalid Boolean at position 2 : tru]\r\n")},
      {QStringLiteral("[nul, 1]"), Liste({ValeurJson()}),
       QStringLiteral("Invalid null Value at position 2 : nul, 1]\r\n")},
      // In an object a misspelt word does not end the reading.
      {QStringLiteral("{a:nul, b:1}"),
       Dictionnaire({{a, ValeurJson()}, {QStringLiteral("nul,b"), Nombre("1")}}),
       QStringLiteral("Invalid null Value at position 4 : nul, b:1}\r\n")},
      {QStringLiteral("{'a':1,'a':2}"), Dictionnaire({{a, Nombre("1")}}),
       QStringLiteral("Cette clé est déjà associée à un élément de cette collection: a\r\n")},
      {QStringLiteral("{a:}"), Dictionnaire({}), QStringLiteral("Type incompatible: a\r\n")},
      {QStringLiteral("[1-2]"), Liste({}), QStringLiteral("Type incompatible: ]\r\n")},
      {QStringLiteral("[1, 1e40, 2]"), Liste({Nombre("1")}), QStringLiteral("Dépassement de capacité: , 2]\r\n")},
      {QStringLiteral("{\"a\" 1}"), Dictionnaire({{a, Nombre("1")}}), QStringLiteral("Invalid Key at position 6 : a\r\n")},
      {QStringLiteral("{'a':1,"), Dictionnaire({{a, Nombre("1")}, {QString(), ValeurJson()}}),
       QStringLiteral("Missing '}': {'a':1,\r\n")},
      // A comma before the brace makes the brace a key.
      {QStringLiteral("{'a':1,}"), Dictionnaire({{a, Nombre("1")}, {QStringLiteral("}"), ValeurJson()}}),
       QStringLiteral("Missing '}': {'a':1,}\r\n")},
      // A string without its closing quote is kept, without an error of its own.
      {QStringLiteral("{'a':'abc"), Dictionnaire({{a, Texte(u"abc")}}), QStringLiteral("Missing '}': {'a':'abc\r\n")},
      {QStringLiteral("['\\u41']"), Liste({Texte(u"A")}), QStringLiteral("Missing ']': ['\\u41']\r\n")},
      {QStringLiteral("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10"),
       Liste({Nombre("1"), Nombre("2"), Nombre("3"), Nombre("4"), Nombre("5"), Nombre("6"), Nombre("7"),
              Nombre("8"), Nombre("9"), Nombre("10")}),
       QStringLiteral("Missing ']': 4, 5, 6, 7, 8, 9, 10\r\n")},
      {QStringLiteral("abc"), ValeurJson(), QStringLiteral("Invalid JSON")},
      {QStringLiteral("  // rien\r\n"), ValeurJson(), QStringLiteral("Invalid JSON")},
      {QString(), ValeurJson(), QStringLiteral("Invalid JSON")},
  };
  for (const Cas& c : cas) Verifier(c);
}

// Keys are decoded as values are: escapes in quotes, blanks still dropped.
TEST(AnalyserJson, ClesDecodeesCommeLesValeurs) {
  const Cas cas[] = {
      {QStringLiteral("{\"caf\\u00e9\":1}"), Dictionnaire({{QStringLiteral("café"), Nombre("1")}}), QString()},
      {QStringLiteral("{\"foo\\u0000bar\":42}"),
       Dictionnaire({{QString::fromUtf16(u"foo\0bar", 7), Nombre("42")}}), QString()},
      {QStringLiteral("{\"a\\\"b\":1}"), Dictionnaire({{QStringLiteral("a\"b"), Nombre("1")}}), QString()},
      {QStringLiteral("{'l\\'x':1}"), Dictionnaire({{QStringLiteral("l'x"), Nombre("1")}}), QString()},
      {QStringLiteral("{\"a\\\\\":1, \"\\/\\n\":2}"),
       Dictionnaire({{QStringLiteral("a\\"), Nombre("1")}, {QStringLiteral("/\n"), Nombre("2")}}), QString()},
      {QStringLiteral("{\"first name\":1}"), Dictionnaire({{QStringLiteral("firstname"), Nombre("1")}}), QString()},
      {QStringLiteral("{\"caf\\u00e9\":1, \"café\":2}"), Dictionnaire({{QStringLiteral("café"), Nombre("1")}}),
       QStringLiteral("Cette clé est déjà associée à un élément de cette collection: café\r\n")},
  };
  for (const Cas& c : cas) Verifier(c);
}

// The first reading leaves an error behind, so the second one shows that a clean text wipes it.
TEST(AnalyserJson, ChaqueLectureRepartDUnTexteDErreursVide) {
  JSON::AnalyserJson(QStringLiteral("[tru]"));
  EXPECT_FALSE(JSON::LireErreursJson().isEmpty());
  JSON::AnalyserJson(QStringLiteral("[true]"));
  EXPECT_EQ(JSON::LireErreursJson(), QString());
}

// The point is read as the decimal mark whatever the locale; a comma appears only when the caller
// asks Texte for one.
TEST(AnalyserJson, NombresSansReglagesRegionaux) {
  const ValeurJson lu = JSON::AnalyserJson(QStringLiteral("{'a':1.5}"));
  const Decimal nombre = lu.Dictionnaire()->Valeur(a).Nombre();
  EXPECT_EQ(nombre.Texte(u','), QStringLiteral("1,5"));
  EXPECT_DOUBLE_EQ(nombre.VersDouble(), 1.5);
}

// The limit keeps hostile-looking depth from exhausting the stack: reading stops at the 1001st
// bracket and still returns a list. It leaves a single line, not one missing bracket for each open
// level.
TEST(AnalyserJson, ImbricationTropProfondeArreteLaLecture) {
  const QString profond = QString(100000, u'[');
  const ValeurJson lu = JSON::AnalyserJson(profond);
  EXPECT_EQ(lu.Type(), Genre::Liste);
  EXPECT_EQ(JSON::LireErreursJson(), QStringLiteral("Imbrication trop profonde à la position 1001\r\n"));
  // 45 levels read normally.
  const ValeurJson moyen = JSON::AnalyserJson(QString(45, u'[') + QString(45, u']'));
  EXPECT_EQ(JSON::LireErreursJson(), QString());
  EXPECT_EQ(moyen.Type(), Genre::Liste);
}

}  // namespace

namespace {

TEST(EcrireJson, GardeLOrdreDesMembresEtEchappeCeQuIlFaut) {
  const ValeurJson objet = Dictionnaire({{QStringLiteral("z"), Texte(u"dernier ajouté d'abord")},
                                         {a, Liste({Nombre("1.5"), ValeurJson(true), ValeurJson::Nul(), ValeurJson()})},
                                         {QStringLiteral("t\"x"), Texte(u"\"\\\t\r\n\u0001/é«»")}});
  const QString texte = JSON::EcrireJson(objet);
  EXPECT_EQ(texte, QStringLiteral("{\"z\":\"dernier ajouté d'abord\",\"a\":[1.5,true,null,null],"
                                  "\"t\\\"x\":\"\\\"\\\\\\t\\r\\n\\u0001/é«»\"}"));
  // Read back, every value is what was written (the empty value reads as null).
  const auto relu = JSON::AnalyserJson(texte).Dictionnaire();
  // A null pointer must stop the test here, because the next lines dereference it.
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->Cles(), (QStringList{"z", "a", "t\"x"}));
  EXPECT_EQ(relu->Valeur(QStringLiteral("t\"x")).Texte(), QString::fromUtf16(u"\"\\\t\r\n\u0001/é«»"));
  EXPECT_EQ(JSON::EcrireJson(Dictionnaire({})), QStringLiteral("{}"));
}

}  // namespace
