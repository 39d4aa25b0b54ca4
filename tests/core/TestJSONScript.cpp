// Scripts written in JSON: commands, variables, template calls, failures.

#include "EnvironnementTest.h"
#include "ImpressionQt.h"
#include "core/BoiteSaisie.h"
#include "core/cJSONScript.h"

#include <gtest/gtest.h>

namespace {

// The test framework builds a new fixture for each test, so variables set in the interpreter last
// from one Eval to the next inside a test and never reach another test. The base class supplies
// the record of message boxes; this class adds the one for input boxes.
class JSONScriptTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    saisies = RepondeurSaisieScripte::Installer();
  }
  // Undone in the reverse order of SetUp: the input responder is removed before the base
  // environment is taken down.
  void TearDown() override {
    DefinirRepondeurSaisie(nullptr);
    EnvironnementTest::TearDown();
  }

  // An EXPECT is used because the ASSERT macros cannot be used in a function that returns a value;
  // after a failed script the output is therefore still returned and compared.
  QString Sortie(const QString& script) {
    const ResultatScript resultat = script_.Eval(script);
    EXPECT_TRUE(resultat.Reussi()) << qPrintable(script) << " : " << qPrintable(resultat.description);
    return resultat.sortie;
  }

  cJSONScript script_;
  std::shared_ptr<RepondeurSaisieScripte> saisies;
};

// "eq" and the cases of a switch ignore letter case, but "gt" follows character codes: B (66) is
// not greater than a (97). A variable set to an empty text counts as missing and gives the
// default. An unknown command becomes a template call with its name in capitals and the values of
// its object, without their names, joined by commas. A bare text is passed as the argument,
// whereas the bare number in {'date':1} gives none.
TEST_F(JSONScriptTest, Commandes) {
  const struct {
    QString script;
    QString sortie;
  } cas[] = {
      {QStringLiteral("['a',{'return':'b'},null]"), QStringLiteral("abnull")},
      {QStringLiteral("[{'set':{'name':'x','Value':'1'}},{'get':{'name':'x','default':'none'}}]"), QStringLiteral("1")},
      {QStringLiteral("[{'get':{'name':'y','default':'none'}}]"), QStringLiteral("none")},
      {QStringLiteral("[{'set':{'name':'v','Value':''}},{'get':{'name':'v','default':'vide'}}]"), QStringLiteral("vide")},
      {QStringLiteral("[{'if':{'Value1':'B','Value2':'a','type':'gt','true':'yes','false':'no'}}]"), QStringLiteral("no")},
      {QStringLiteral("[{'if':{'Value1':'B','Value2':'b','type':'EQ','true':'yes','false':'no'}}]"), QStringLiteral("yes")},
      {QStringLiteral("[{'if':{'Value1':'a','Value2':'a','type':'lte','true':'yes','false':'no'}}]"), QStringLiteral("yes")},
      {QStringLiteral("[{'if':{'Value1':'a','Value2':'b','type':'gte','true':'yes','false':'no'}}]"), QStringLiteral("no")},
      {QStringLiteral("[{'if':{'Value1':'a','Value2':'b','type':'lt','true':'yes'}}]"), QStringLiteral("yes")},
      {QStringLiteral("[{'if':{'Value1':'a','Value2':'a','type':'ne','true':'yes','false':'no'}}]"), QStringLiteral("no")},
      {QStringLiteral("[{'switch':{'default':'?','case':'Two','items':[{'case':'one','return':'1'},"
                      "{'case':'two','return':'2'}]}}]"),
       QStringLiteral("2")},
      {QStringLiteral("[{'switch':{'default':'?','case':'trois','items':[{'case':null},{'case':'one','return':'1'}]}}]"),
       QStringLiteral("?")},
      {QStringLiteral("[{'switch':{'default':{'return':'d'},'case':2,'items':{}}}]"), QStringLiteral("d")},
      {QStringLiteral("[{'nom':{'a':'x','b':'y'}}]"), QStringLiteral("<%NOM(x,y)%>")},
      {QStringLiteral("[{'Adresse':'ville'},{'date':1}]"), QStringLiteral("<%ADRESSE(ville)%><%DATE()%>")},
      {QStringLiteral("[{'RETURN':'b','Return':'c'}]"), QStringLiteral("bc")},
      // Numbers: run, a decimal point; given as they are, the regional comma.
      {QStringLiteral("[[1.5, true, false, null]]"), QStringLiteral("1.5truefalsenull")},
      {QStringLiteral("[{'return':1.5}]"), QStringLiteral("1,5")},
      {QStringLiteral("[{'prix':{'ht':12.5}}]"), QStringLiteral("<%PRIX(12,5)%>")},
      {QStringLiteral("{}"), QString()},
      {QStringLiteral("[]"), QString()},
  };
  for (const auto& c : cas) EXPECT_EQ(Sortie(c.script), c.sortie) << qPrintable(c.script);
}

// The value to store may itself be a command, which is run first. Variable names are
// case-sensitive, unlike command names: 'Ville' does not find 'ville'.
TEST_F(JSONScriptTest, LesVariablesDurentAutantQueLInstance) {
  Sortie(QStringLiteral("[{'set':{'name':'ville','Value':{'return':'Lyon'}}}]"));
  EXPECT_EQ(Sortie(QStringLiteral("[{'get':{'name':'ville'}}]")), QStringLiteral("Lyon"));
  EXPECT_EQ(Sortie(QStringLiteral("[{'get':{'name':'Ville','default':'?'}}]")), QStringLiteral("?"));
}

// Only one answer is planned, so the first input gives Paris and the second adds nothing to the
// output; neither does the alert. The list given as its message is run and joined into "Bonjour".
TEST_F(JSONScriptTest, AlerteEtSaisiePassentParLesBoites) {
  saisies->Prevoir(QStringLiteral("Paris"));
  EXPECT_EQ(Sortie(QStringLiteral("[{'alert':{'message':['Bon', 'jour']}},"
                                  "{'input':{'prompt':'Ville ?','title':'Adresse','default':{'return':'Lyon'}}},"
                                  "{'input':{'prompt':'Encore ?'}}]")),
            QStringLiteral("Paris"));
  // The sizes are asserted before any indexing, since reading an absent question would go out of
  // range.
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions()[0].texte, QStringLiteral("Bonjour"));
  EXPECT_EQ(reponses->Questions()[0].style, 0);
  ASSERT_EQ(saisies->Questions().size(), 2);
  EXPECT_EQ(saisies->Questions()[0].invite, QStringLiteral("Ville ?"));
  EXPECT_EQ(saisies->Questions()[0].titre, QStringLiteral("Adresse"));
  EXPECT_EQ(saisies->Questions()[0].defaut, QStringLiteral("Lyon"));
  EXPECT_EQ(saisies->Questions()[1].titre, QString());
}

// Too much nesting is not a failed run: the error sentence is the output, so Sortie still sees a
// success. The JSON reader accepts these 45 levels, so the limit comes from the script. Running
// the 41 levels twice on one instance would fail if the first run left its level count raised.
TEST_F(JSONScriptTest, ImbricationLimiteeAQuaranteEtUnAppels) {
  const QString quaranteCinq = QString(45, u'[') + QStringLiteral("'a'") + QString(45, u']');
  EXPECT_EQ(Sortie(quaranteCinq), QStringLiteral("ERROR: Nesting level exceeded."));
  const QString quarante = QString(41, u'[') + QStringLiteral("'a'") + QString(41, u']');
  EXPECT_EQ(Sortie(quarante), QStringLiteral("a"));
  // The level comes back after each call.
  EXPECT_EQ(Sortie(quarante), QStringLiteral("a"));
}

// A failure discards the output already produced: the 'a' before the faulty call is lost. The
// outer list refuses a bare number or boolean, though a list inside it accepts them, and a
// non-empty object cannot be the root.
TEST_F(JSONScriptTest, ErreursDExecution) {
  const struct {
    QString script;
    int erreur;
  } cas[] = {
      {QStringLiteral("{'a':1}"), cJSONScript::ErreurObjetRequis},
      {QStringLiteral("[1]"), cJSONScript::ErreurObjetRequis},
      {QStringLiteral("[true]"), cJSONScript::ErreurObjetRequis},
      {QStringLiteral("[{'alert':'x'}]"), cJSONScript::ErreurObjetRequis},
      {QStringLiteral("[{'switch':{'case':'a'}}]"), cJSONScript::ErreurObjetRequis},
      {QStringLiteral("[{'switch':{'case':'a','items':['a']}}]"), cJSONScript::ErreurObjetRequis},
      {QStringLiteral("[{'return':{'a':1}}]"), cJSONScript::ErreurTypeIncompatible},
      {QStringLiteral("[{'return':null}]"), cJSONScript::ErreurNullIncorrect},
      {QStringLiteral("['a', [{'nom':{'a':['x']}}]]"), cJSONScript::ErreurTypeIncompatible},
  };
  for (const auto& c : cas) {
    const ResultatScript resultat = script_.Eval(c.script);
    EXPECT_EQ(resultat.erreur, c.erreur) << qPrintable(c.script);
    EXPECT_FALSE(resultat.description.isEmpty());
    EXPECT_EQ(resultat.sortie, QString());
  }
  // Execution errors reach the caller only through the result; no box is shown, unlike reading
  // errors.
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

// An unreadable text is reported in a box and then counts as a successful run with no output.
// Nothing of the partial list is run, not even the 'a' before the bad word, which starts at
// position 7.
TEST_F(JSONScriptTest, ScriptIlliblesMontreLErreurDeLecture) {
  EXPECT_EQ(Sortie(QStringLiteral("pas du JSON")), QString());
  EXPECT_EQ(Sortie(QStringLiteral("['a', tru]")), QString());
  EXPECT_EQ(reponses->Textes(),
            QStringList({QStringLiteral("Invalid JSON"), QStringLiteral("Invalid Boolean at position 7 : tru]\r\n")}));
  EXPECT_EQ(reponses->Questions()[0].style, 0);
}

// This entry takes a value already read. An empty value gives no text, whereas a JSON null in a
// list gives "null".
TEST_F(JSONScriptTest, ExecCommandSurUneValeur) {
  ValeurJson valeur(QStringLiteral("texte"));
  EXPECT_EQ(script_.ExecCommand(valeur).sortie, QStringLiteral("texte"));
  EXPECT_EQ(script_.ExecCommand(ValeurJson()).sortie, QString());
  EXPECT_EQ(script_.ExecCommand(ValeurJson(*Decimal::Lire(u"-0.25"))).sortie, QStringLiteral("-0.25"));
}

}  // namespace
