// What Telvane makes of the relay's replies, the rhythm of its polling, the
// access code, and the relay's answer form as a browser would send it.

#include "remote/BoucleInterrogation.h"
#include "remote/FormRemote.h"
#include "remote/FormulaireRelais.h"
#include "remote/LecteurReponse.h"

#include <gtest/gtest.h>

namespace {

using remote::BoucleInterrogation;
using remote::FormRemote;
using remote::ReponseRelais;

// A fixed day handed to LireReponseRelais in place of the clock. It lies in 2026 while the dated
// calendar requests below say 15/03/2024, so a date read from the text and one filled in by
// default can't be mistaken for each other.
const QDate kAujourdhui(2026, 3, 11);

TEST(ReponseRelais, LeTexteDuRelaisDonneSonGenreSonUtilisateurEtSaRequete) {
  using G = ReponseRelais::Genre;
  struct Cas {
    const char* reponse;
    G genre;
    const char* utilisateur;
    const char* requete;
    // Rows that are not requests leave this as a null QDate, which the loop doesn't compare.
    QDate date;
  };
  // The words "empty", "online" and "wakeup" decide the kind when no request is present, even
  // behind a prefix as in "relais: online". After "x util name:" they are plain text of the
  // request. A reqcal followed by a date takes that date, one followed by nothing takes today, and
  // one followed by other text becomes DateIllisible.
  const Cas cas[] = {
      {"", G::Inactive, "", "", {}},
      {"empty", G::Inactive, "", "", {}},
      {"x util Dupont: reqsoc 42 empty", G::Requete, "Dupont", "reqsoc 42 empty", kAujourdhui},
      {"online", G::EnLigne, "", "", {}},
      {"status wakeup", G::Reveil, "", "", {}},
      {"relais: online", G::EnLigne, "", "", {}},
      // The phone's own text after its user may hold any word.
      {"x util Dupont: reqsoc online", G::Requete, "Dupont", "reqsoc online", kAujourdhui},
      {"x util Dupont: addevt|Réunion online demain|Dupont|ACME", G::Requete, "Dupont",
       "addevt|Réunion online demain|Dupont|ACME", kAujourdhui},
      {"x util Dupont: addevt|wakeup à 7 h|Dupont|ACME", G::Requete, "Dupont", "addevt|wakeup à 7 h|Dupont|ACME",
       kAujourdhui},
      {"maj|Dupont: majevt|Dupont|12|15/03/2024|online", G::Requete, "Dupont",
       "majevt|Dupont|12|15/03/2024|online", kAujourdhui},
      {"x util Dupont: addevt|Bonjour à M. Martin|Dupont|ACME", G::Requete, "Dupont",
       "addevt|Bonjour à M. Martin|Dupont|ACME", kAujourdhui},
      {"Bonjour Dupont", G::Requete, "Dupont", "Bonjour Dupont", kAujourdhui},
      {"Bonjour Jean-Pierre Martin", G::Requete, "Jean-Pierre Martin", "Bonjour Jean-Pierre Martin", kAujourdhui},
      {"x util Dupont: reqact", G::Requete, "Dupont", "reqact", kAujourdhui},
      {"texte avant x util  Jean Dupont : reqsoc12", G::Requete, "Jean Dupont", "reqsoc12", kAujourdhui},
      {"x util Dupont: reqcal|15/03/2024", G::Requete, "Dupont", "reqcal|15/03/2024", QDate(2024, 3, 15)},
      {"x util Dupont: reqcal", G::Requete, "Dupont", "reqcal", kAujourdhui},
      {"x util Dupont: reqcal|pas une date", G::DateIllisible, "Dupont", "", {}},
      // The user is the one the relay names, never the phone's text.
      {"x util Dupont: majevt|Martin|12|15/03/2024", G::Requete, "Dupont", "majevt|Martin|12|15/03/2024", kAujourdhui},
      {"maj|Dupont: majevt|12|Martin|ACME|15/03/2024|||texte", G::Requete, "Dupont",
       "majevt|12|Martin|ACME|15/03/2024|||texte", kAujourdhui},
      // "reqcal" is a code only where a request's code stands.
      {"x util Dupont: addevt|Rappeler Durand, noter reqcal dans le CR|Dupont|ACME", G::Requete, "Dupont",
       "addevt|Rappeler Durand, noter reqcal dans le CR|Dupont|ACME", kAujourdhui},
      {"maj|Dupont: majevt|12|Dupont|ACME|15/03/2024|||voir reqcal|demain", G::Requete, "Dupont",
       "majevt|12|Dupont|ACME|15/03/2024|||voir reqcal|demain", kAujourdhui},
      {"x util Dupont: Bonjour Martin", G::Requete, "Dupont", "Bonjour Martin", kAujourdhui},
  };
  for (const Cas& c : cas) {
    // The literals are UTF-8, so accented rows such as "Réunion" must be converted with fromUtf8
    // both here and in the expected values.
    const ReponseRelais lue = remote::LireReponseRelais(QString::fromUtf8(c.reponse), kAujourdhui);
    EXPECT_EQ(lue.genre, c.genre) << c.reponse;
    // Two kinds carry a user worth comparing: a request, and a calendar request with an unreadable
    // date, which still says who asked.
    if (c.genre != G::Requete && c.genre != G::DateIllisible) continue;
    EXPECT_EQ(lue.utilisateur, QString::fromUtf8(c.utilisateur)) << c.reponse;
    // For DateIllisible the check stops at the user; the blank request and null date in its row
    // are fillers, not expectations.
    if (c.genre != G::Requete) continue;
    EXPECT_EQ(lue.requete, QString::fromUtf8(c.requete)) << c.reponse;
    EXPECT_EQ(lue.dateRequete, c.date) << c.reponse;
  }
}

TEST(CodeAccesTelvane, LesCodesDesDeuxDerniersCaracteresSurQuatreChiffres) {
  // The expected codes put the last character's decimal code first, then that of the one before,
  // and keep four digits. For "Dupont", t is 116 and n is 110, so 116110 is cut to 1161. For
  // "Zoé", é counts as its Unicode value 233, not as its UTF-8 bytes, and o as 111, which gives
  // 2331. An empty address gives an empty code.
  const std::pair<const char*, const char*> cas[] = {
      {"https://relais/dnlclimain.php?page=1&util=Dupont", "1161"},
      {"https://relais/dnlclimain.php?page=1&util=system", "1091"},
      {"https://relais/dnlclimain.php?page=1&util=Dupond", "1001"},
      {"https://relais/dnlclimain.php?page=1&util=Zoé", "2331"},
      {"", ""},
  };
  for (const auto& [url, code] : cas) EXPECT_EQ(remote::CodeAcces(QString::fromUtf8(url)), QString::fromUtf8(code)) << url;
}

// FormRemote is a single instance shared by the whole test program, and the idle counter lives in
// it. Resetting it on both sides of a test keeps one test's count out of the next one's
// thresholds.
class RythmeTelvane : public ::testing::Test {
 protected:
  void SetUp() override { FormRemote::Instance().Reinitialiser(); }
  void TearDown() override { FormRemote::Instance().Reinitialiser(); }

  // Ticks that each end as a completed idle poll, as many as asked.
  void TicksInactifs(BoucleInterrogation& boucle, int nombre) {
    for (int i = 0; i < nombre; ++i) {
      // ASSERT_TRUE leaves this helper alone, not the test that called it. It fails if an earlier
      // tick is still open, so callers must have closed theirs first.
      ASSERT_TRUE(boucle.DebuterTick());
      boucle.FinirTick(BoucleInterrogation::Fin::Complete);
    }
  }
  // Intervals in milliseconds, in the order the loop hands them to its callback; 0 is what
  // stopping sends. The callback writes here by reference, and the fixture outlives the loops,
  // which are local to the tests.
  QList<int> intervalles;
};

// Each completed idle tick adds one to the counter, and the interval follows it: 1000 ms up to 60,
// 2000 ms from 61, 5000 ms from 501. Comparing the whole list, not its last value, also proves
// that the callback stays silent while the interval is the same.
TEST_F(RythmeTelvane, LIntervalleSAllongeAvecLInactiviteEtNeChangeQuAvecTempo) {
  FormRemote& etat = FormRemote::Instance();
  BoucleInterrogation boucle(etat, [&](int ms) { intervalles << ms; });
  boucle.Demarrer();
  EXPECT_EQ(intervalles, QList<int>{1000});
  TicksInactifs(boucle, 60);
  EXPECT_EQ(etat.DelayLastReq(), 60);
  EXPECT_EQ(intervalles, QList<int>{1000});
  // The 61st tick is the first past the limit, so the change happens here and not at 60.
  TicksInactifs(boucle, 1);
  EXPECT_EQ(intervalles, (QList<int>{1000, 2000}));
  // 61 + 440 = 501, the first count that gives 5000 ms.
  TicksInactifs(boucle, 440);
  EXPECT_EQ(etat.DelayLastReq(), 501);
  EXPECT_EQ(intervalles, (QList<int>{1000, 2000, 5000}));
  // 501 + 1600 would be 2101; the counter stops at 2000 and the interval stays as it was.
  TicksInactifs(boucle, 1600);
  EXPECT_EQ(etat.DelayLastReq(), 2000);
  EXPECT_EQ(intervalles, (QList<int>{1000, 2000, 5000}));
  // A request served: back to one second.
  etat.DefinirDelayLastReq(0);
  // No tick has run since the counter was set to 0: the setter itself makes the running loop
  // choose its interval again.
  EXPECT_EQ(intervalles.last(), 1000);
  boucle.Arreter();
  EXPECT_EQ(intervalles.last(), 0);
  // Stopped, the counter changes nothing.
  intervalles.clear();
  // 100 lies in the 2000 ms range, so a loop still running would have reported an interval here.
  etat.DefinirDelayLastReq(100);
  EXPECT_TRUE(intervalles.isEmpty());
}

struct CasReveil {
  const char* nom;
  // Value of the idle counter just before the wake-up; it decides how long the one-second rhythm
  // lasts.
  int compteur;
  QList<int> apresLeTick;  // intervals set from the wake-up to the tick's end
  int ticksAvantRetour;    // idle ticks after which the interval changes again (-1: never)
  // Compared when ticksAvantRetour is zero or more; the other rows put 0 as a filler.
  int intervalleRetour;
};

class ReveilTelvane : public RythmeTelvane, public ::testing::WithParamInterface<CasReveil> {};

TEST_P(ReveilTelvane, LeReveilInterrogeChaqueSecondeLeTempsQueDitLeCompteur) {
  const CasReveil& cas = GetParam();
  FormRemote& etat = FormRemote::Instance();
  BoucleInterrogation boucle(etat, [&](int ms) { intervalles << ms; });
  boucle.Demarrer();
  // Setting the counter on a running loop may itself report an interval, so the list is cleared
  // afterwards to leave just what the wake-up causes.
  etat.DefinirDelayLastReq(cas.compteur);
  intervalles.clear();
  ASSERT_TRUE(boucle.DebuterTick());
  // The wake-up comes between the start and the end of a tick, as it does when the relay's reply
  // to that poll asks for it. The tick then still ends as complete and adds one to the counter.
  boucle.Reveiller();
  boucle.FinirTick(BoucleInterrogation::Fin::Complete);
  EXPECT_EQ(intervalles, cas.apresLeTick);
  intervalles.clear();
  int ticks = 0;
  // The bound ends the loop for the rows where the interval stays put. 2100 ticks are enough to
  // bring any of the starting counts to the cap of 2000.
  while (intervalles.isEmpty() && ticks < 2100) {
    TicksInactifs(boucle, 1);
    ++ticks;
  }
  if (cas.ticksAvantRetour < 0) {
    EXPECT_TRUE(intervalles.isEmpty());
  } else {
    EXPECT_EQ(ticks, cas.ticksAvantRetour);
    // value(0) gives 0 on an empty list where at(0) would assert, so a missing change shows up as
    // a plain failed comparison.
    EXPECT_EQ(intervalles.value(0), cas.intervalleRetour);
  }
}

// From 100, the waking tick makes 101 and 400 more reach 501, where 5000 ms is due. From 800, the
// same tick ends at 801 and already brings 5000 ms back. At 2000 the counter is at its cap and no
// longer moves, so one second stays. The first field becomes part of the test's name, so it must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cas, ReveilTelvane,
    ::testing::Values(CasReveil{"entre61et500", 100, {1000}, 400, 5000},
                      CasReveil{"entre501et1999", 800, {1000, 5000}, -1, 0},
                      CasReveil{"a2000", 2000, {1000}, -1, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(RythmeTelvane, LesTicksNeSeChevauchentPasEtLIndicateurDitLaFin) {
  BoucleInterrogation boucle(FormRemote::Instance(), [](int) {});
  boucle.Demarrer();
  ASSERT_TRUE(boucle.DebuterTick());
  EXPECT_EQ(boucle.Indicateur(), BoucleInterrogation::kGris);
  // The first tick is still open, so a second one is refused; FinirTick below closes the first.
  EXPECT_FALSE(boucle.DebuterTick());
  boucle.FinirTick(BoucleInterrogation::Fin::Erreur);
  EXPECT_EQ(boucle.Indicateur(), BoucleInterrogation::kOrange);
  // A tick that ends in error or is interrupted leaves the idle counter alone; a complete one
  // raises it to 1. Failed polls therefore don't slow the rhythm down.
  EXPECT_EQ(FormRemote::Instance().DelayLastReq(), 0);
  ASSERT_TRUE(boucle.DebuterTick());
  boucle.FinirTick(BoucleInterrogation::Fin::Interrompue);
  EXPECT_EQ(boucle.Indicateur(), BoucleInterrogation::kGris);
  EXPECT_EQ(FormRemote::Instance().DelayLastReq(), 0);
  ASSERT_TRUE(boucle.DebuterTick());
  boucle.FinirTick(BoucleInterrogation::Fin::Complete);
  EXPECT_EQ(boucle.Indicateur(), BoucleInterrogation::kVert);
  EXPECT_EQ(FormRemote::Instance().DelayLastReq(), 1);
}

// The page is full of near misses: a search form with its own OK button, a commented-out form
// holding a Reponse field, upper-case tags, unquoted attributes, an unchecked box and a second
// submit button. The form wanted is the one posting to dnlserwrite.php.
const QString kPageRelais = QStringLiteral(
    "<html><head><META http-equiv=Content-Type content='text/html; charset=iso-8859-1'></head><body>"
    "<form name=recherche action=cherche.php><input name=q><input type=submit name=OK value=Chercher></form>"
    "<!-- <form action=faux.php><textarea name=Reponse></textarea></form> -->"
    "<FORM method=post action=\"dnlserwrite.php?page=140503123456019&amp;v=2\">"
    "<input type=hidden name=session value=\"a b&amp;c\"><TEXTAREA name=Reponse>ancienne</TEXTAREA>"
    "<input type=checkbox name=garder><input type=checkbox name=archiver checked>"
    "<select name=mode><option value=1>un<option value=2 selected>deux</select>"
    "<input type=submit name=Annuler value=Annuler><input type=submit name=OK value=OK></FORM></body></html>");

TEST(FormulaireRelaisTelvane, LeFormulaireDeLaReponseEstEnvoyeCommeUnNavigateur) {
  const QUrl page(QStringLiteral("https://relais.exemple/web/dnlserwrite.php?page=140503123456019"));
  const auto formulaire = remote::TrouverFormulaire(kPageRelais, page);
  ASSERT_TRUE(formulaire);
  EXPECT_EQ(formulaire->methode, QStringLiteral("POST"));
  // The relative action is resolved against the page's folder, /web/, and "&amp;" in the attribute
  // is read as "&" before the address is built.
  EXPECT_EQ(formulaire->action,
            QUrl(QStringLiteral("https://relais.exemple/web/dnlserwrite.php?page=140503123456019&v=2")));
  EXPECT_EQ(remote::CharsetDeLaPage(QByteArray(), kPageRelais.toLatin1()), QStringLiteral("ISO-8859-1"));
  const QString reponse = QStringLiteral("<b>É – l'été & Q2Q</b>\r\nfin");
  // Fields go out in page order. The unchecked box and the Annuler button are left out, a checked
  // box without a value sends "on", and the answer replaces "ancienne". É exists in ISO-8859-1 and
  // becomes %C9; the dash doesn't, so it is sent as the reference &#8211;, itself percent-encoded.
  EXPECT_EQ(remote::CorpsFormulaire(*formulaire, QStringLiteral("Reponse"), reponse, QStringLiteral("ISO-8859-1")),
            QByteArray("session=a+b%26c&Reponse=%3Cb%3E%C9+%26%238211%3B+l%27%E9t%E9+%26+Q2Q%3C%2Fb%3E%0D%0Afin"
                       "&archiver=on&mode=2&OK=OK"));
  EXPECT_EQ(remote::CorpsFormulaire(*formulaire, QStringLiteral("Reponse"), QStringLiteral("É–"),
                                    QStringLiteral("UTF-8")),
            QByteArray("session=a+b%26c&Reponse=%C3%89%E2%80%93&archiver=on&mode=2&OK=OK"));
  // Windows-1252 has single bytes for both characters, 80 and 96, so no numeric reference is
  // needed.
  EXPECT_EQ(remote::CorpsFormulaire(*formulaire, QStringLiteral("Reponse"), QStringLiteral("€–"),
                                    QStringLiteral("windows-1252")),
            QByteArray("session=a+b%26c&Reponse=%80%96&archiver=on&mode=2&OK=OK"));
}

// The form's defaults as a browser reads them: every named reference of
// HTML5, the numeric ones, and the legacy names written without ";" except
// where an attribute's value goes on with a letter, a digit or "=".
TEST(FormulaireRelaisTelvane, LesReferencesDesValeursParDefautSontDecodeesCommeParUnNavigateur) {
  const QUrl adresse(QStringLiteral("https://relais.exemple/"));
  // Left, the attribute as written in the page; right, the value expected. "&eacute" before a
  // space is decoded, while "&copy" before "=" and "&eacute" before "x" stay as written. Zero and
  // a lone surrogate both turn into U+FFFD.
  const std::pair<const char*, const char*> cas[] = {
      {"s&eacute;cret", "sécret"},
      {"&NotEqualTilde;&fjlig;", "\u2242\u0338fj"},
      {"&hearts;&Uuml;&oelig;&euro;&hellip;", "♥Üœ€…"},
      {"&#233;&#xE9;&#XE9;&#x1F600;", "ééé😀"},
      {"caf&eacute noir", "café noir"},
      {"a&copy=1&b", "a&copy=1&b"},
      {"&eacutex", "&eacutex"},
      {"&inconnu; &amp; &", "&inconnu; & &"},
      {"&#0;&#xD800;", "\uFFFD\uFFFD"},
  };
  for (const auto& [ecrit, lu] : cas) {
    // The hidden field comes first so that it is champs.at(0). The text area and the OK button
    // have to be there too, or TrouverFormulaire returns nothing.
    const QString page = QStringLiteral("<form method=post action=x><input type=hidden name=v value=\"") +
                         QString::fromUtf8(ecrit) +
                         QStringLiteral("\"><textarea name=Reponse></textarea><input type=submit name=OK value=OK></form>");
    const auto formulaire = remote::TrouverFormulaire(page, adresse);
    ASSERT_TRUE(formulaire) << ecrit;
    ASSERT_FALSE(formulaire->champs.isEmpty());
    EXPECT_EQ(formulaire->champs.at(0).second, QString::fromUtf8(lu)) << ecrit;
  }
  // A text area's text: the legacy name is decoded before a letter too.
  const auto zone = remote::TrouverFormulaire(
      QStringLiteral("<form><textarea name=Reponse>caf&eacute;&eacutex</textarea><input type=submit name=OK></form>"), adresse);
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->champs.at(0).second, QStringLiteral("cafééx"));
}

TEST(FormulaireRelaisTelvane, LeJeuDeCaracteresEstCeluiQueLaPageDeclare) {
  struct Cas {
    const char* entete;
    const char* corps;
    const char* charset;
  };
  // The header's charset wins over the page's own, the meta tag serves when the header names none,
  // and ISO-8859-1 is the fallback. Names come back in upper case however they were written.
  const Cas cas[] = {
      {"text/html; charset=UTF-8", "<meta charset=iso-8859-1>", "UTF-8"},
      {"text/html", "<html><head><meta charset=\"utf-8\"></head>", "UTF-8"},
      {"", "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">", "WINDOWS-1252"},
      {"", "<html><body>rien</body></html>", "ISO-8859-1"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(remote::CharsetDeLaPage(c.entete, c.corps), QString::fromLatin1(c.charset)) << c.corps;
}

TEST(FormulaireRelaisTelvane, UnePageSansChampReponseOuSansBoutonOKNeDonneRien) {
  const QUrl page(QStringLiteral("https://relais.exemple/"));
  EXPECT_FALSE(remote::TrouverFormulaire(QStringLiteral("<form><input name=q><input type=submit name=OK></form>"), page));
  EXPECT_FALSE(remote::TrouverFormulaire(QStringLiteral("<form><textarea name=Reponse></textarea></form>"), page));
  // Neither the text area nor the form is closed here, and there is no button: cut-off input must
  // give an empty result too.
  EXPECT_FALSE(remote::TrouverFormulaire(QStringLiteral("<form><textarea name=Reponse>"), page));
  EXPECT_FALSE(remote::TrouverFormulaire(QString(), page));
}

}  // namespace
