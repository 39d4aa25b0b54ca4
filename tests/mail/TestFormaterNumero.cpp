// Telephone numbers brought to one international form and written for each use.

#include "ImpressionQt.h"
#include "core/ModTelephone.h"

#include <gtest/gtest.h>

namespace {

const QLocale kFrancais(QLocale::French, QLocale::France);

struct Cas {
  const char* numero;
  const char* pays;  // the company card's country box
  // Modes 0 to 5; nullptr where the case says nothing of that mode.
  const char* formes[6];
};

QString Texte(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TEST(FormaterNumero, TableDesFormes) {
  const Cas cas[] = {
      // The worked examples, France.
      {"06 12 34 56 78", "France",
       {"+33(0)6 12 34 56 78", "0033612345678", "0033612345678", "0033612345678", "0612345678", "06 12 34 56 78"}},
      {"+33 (0)1 23 45 67 89", "",
       {"+33(0)1 23 45 67 89", "0033123456789", "0033123456789", "0033123456789", "0123456789", "01 23 45 67 89"}},
      {"33 6 12 34 56 78", "france",
       {"+33(0)6 12 34 56 78", "0033612345678", "0033612345678", "0033612345678", "0612345678", "06 12 34 56 78"}},
      {"+41 22 123 45 67", "",
       {"+41(0)22 123 45 67", "0041221234567", "0041221234567", "0041221234567", "0041221234567", "+41(0)22 123 45 67"}},
      {"+44 20 7123 4567", "",
       {"+44(0)20 7123 4567", "00442071234567", "00442071234567", "00442071234567", "00442071234567",
        "+44(0)20 7123 4567"}},
      {"+49 30 123 456 789", "",
       {"+49(0)30 123 456 789", "004930123456789", "004930123456789", "004930123456789", "004930123456789",
        "+49(0)30 123 456 789"}},
      {"04 123 45 67", "Belgique",
       {"+32(0)41 23 45 67", "003241234567", "003241234567", "003241234567", "041234567", "+32(0)41 23 45 67"}},
      // Already in display form: the same results, and mode 0 gives itself back.
      {"+33(0)6 12 34 56 78", "",
       {"+33(0)6 12 34 56 78", "0033612345678", nullptr, nullptr, "0612345678", "06 12 34 56 78"}},
      // A French number starting with 02 12 is taken as Moroccan.
      {"02 12 34 56 78", "", {"+212(0) 34 56 78", "00212345678", nullptr, nullptr, nullptr, nullptr}},
      {"212 34 56 78", "", {nullptr, "00212345678", nullptr, nullptr, nullptr, nullptr}},
      {"352 12 34 56", "", {nullptr, "00352123456", nullptr, nullptr, nullptr, nullptr}},
      // Italy keeps the digits after its prefix in one head.
      {"06 12 34 56 78", "Italie", {"+39612 34 56 78", "0039612345678", nullptr, nullptr, "0039612345678", nullptr}},
      // Only a prefix at the start is converted.
      {"01 23 00 34 56", "", {"+33(0)1 23 00 34 56", "0033123003456", nullptr, nullptr, nullptr, "01 23 00 34 56"}},
      // Brussels and New York are not Moroccan when the company is there.
      {"02 123 45 67", "Belgique", {"+32(0)21 23 45 67", "003221234567", nullptr, nullptr, "021234567", nullptr}},
      {"212 555 0123", "USA", {"+12125 55 01 23", "0012125550123", nullptr, nullptr, "0012125550123", nullptr}},
      {"212 555 0123", "", {nullptr, "002125550123", nullptr, nullptr, nullptr, nullptr}},
      // A trailing blank in the country box does not turn Spain into France.
      {"912 34 56 78", "Espagne ", {nullptr, "0034912345678", nullptr, nullptr, "0912345678", nullptr}},
      // An unknown country is France; a fragment of the code list gives no prefix.
      {"06 12 34 56 78", "Atlantide", {nullptr, "0033612345678", nullptr, nullptr, nullptr, nullptr}},
      {"06 12 34 56 78", "R", {nullptr, "612345678", nullptr, nullptr, nullptr, nullptr}},
      // Letters end the number; a label before it is not part of it.
      {"01 23 45 67 89 poste 12", "", {"+33(0)1 23 45 67 89", "0033123456789", nullptr, nullptr, nullptr, nullptr}},
      {"Tél : 01 23 45 67 89", "", {nullptr, "0033123456789", nullptr, nullptr, nullptr, nullptr}},
      // Nothing to dial: six blanks or dashes.
      {"      ", "", {"", "", "", "", "", ""}},
      {"------", "", {"", "", "", "", "", ""}},
      // Shorter than its pattern: the international digits.
      {"00 41 -", "R", {"0041", "0041", nullptr, nullptr, nullptr, "0041"}},
  };
  for (const Cas& c : cas) {
    for (int mode = 0; mode < 6; ++mode) {
      if (!c.formes[mode]) continue;
      EXPECT_EQ(FormaterNumero(Texte(c.numero), mode, Texte(c.pays), kFrancais), Texte(c.formes[mode]))
          << c.numero << " / " << c.pays << " / mode " << mode;
    }
  }
}

TEST(FormaterNumero, TexteCourtEtModesInconnus) {
  for (int mode : {-1, 0, 1, 4, 5, 6, 99}) EXPECT_EQ(FormaterNumero(QStringLiteral("112"), mode, QString(), kFrancais), QStringLiteral("112"));
  for (int mode : {-1, 6, 7}) EXPECT_EQ(FormaterNumero(QStringLiteral("0612345678"), mode, QString(), kFrancais), QString());
  const QString numero = QStringLiteral("06.12.34.56.78");
  EXPECT_EQ(FormaterNumero(numero, 1, QString(), kFrancais), FormaterNumero(numero, 2, QString(), kFrancais));
  EXPECT_EQ(FormaterNumero(numero, 1, QString(), kFrancais), FormaterNumero(numero, 3, QString(), kFrancais));
  const QString affiche = FormaterNumero(numero, 0, QString(), kFrancais);
  EXPECT_EQ(FormaterNumero(affiche, 0, QString(), kFrancais), affiche);
}

TEST(FormaterNumero, PaysDeLaLangueDuSysteme) {
  // An empty country box takes the country of the system language.
  EXPECT_EQ(FormaterNumero(QStringLiteral("030 1234567"), 1, QString(), QLocale(QLocale::German, QLocale::Germany)),
            QStringLiteral("0049301234567"));
  EXPECT_EQ(FormaterNumero(QStringLiteral("030 1234567"), 1, QStringLiteral("France"), QLocale(QLocale::German, QLocale::Germany)),
            QStringLiteral("0033301234567"));
  EXPECT_EQ(FormaterNumero(QStringLiteral("030 1234567"), 1, QString(), QLocale(QLocale::Japanese, QLocale::Japan)),
            QStringLiteral("0033301234567"));
  const struct {
    QLocale langue;
    const char* pays;
  } langues[] = {
      {QLocale(QLocale::French, QLocale::France), "FR"},      {QLocale(QLocale::French, QLocale::Switzerland), "CH"},
      {QLocale(QLocale::German, QLocale::Switzerland), "CH"}, {QLocale(QLocale::German, QLocale::Germany), "DE"},
      {QLocale(QLocale::English, QLocale::Canada), "CA"},     {QLocale(QLocale::Arabic, QLocale::Morocco), "MO"},
      {QLocale(QLocale::Spanish, QLocale::Spain), "ES"},      {QLocale(QLocale::Japanese, QLocale::Japan), ""},
      {QLocale(QLocale::Chinese, QLocale::HongKong), "CN"},   {QLocale(QLocale::English, QLocale::UnitedStates), "US"},
  };
  for (const auto& l : langues) EXPECT_EQ(PaysDeLaLangue(l.langue), Texte(l.pays)) << l.langue.name().toStdString();
  EXPECT_EQ(PaysParDefaut(), PaysDeLaLangue(QLocale::system()));
}

// The language of the environment, read by a fresh process.
TEST(FormaterNumero, PaysDeLEnvironnementSansPaysAffiche) {
  const QByteArray avant = qgetenv("LC_ALL");
  const struct {
    const char* langue;
    const char* attendu;
  } cas[] = {{"de_DE.UTF-8", "0049301234567"}, {"fr_CH.UTF-8", "0041301234567"}, {"ja_JP.UTF-8", "0033301234567"}};
  for (const auto& c : cas) {
    qputenv("LC_ALL", c.langue);
    EXPECT_EXIT(std::exit(FormaterNumero(QStringLiteral("030 1234567"), 1) == QString::fromLatin1(c.attendu) ? 0 : 1),
                ::testing::ExitedWithCode(0), "")
        << c.langue;
  }
  qputenv("LC_ALL", avant);
}

// The formatter of many numbers writes what FormaterNumero writes, for the
// numbers it writes at once and for those it leaves to the rules.
TEST(FormaterNumero, LeFormateurDUnePageCommeLesRegles) {
  const char* const numeros[] = {"0478123456", "0612345678", "0212345678", "0012345678", "4781234567", "047812345",
                                 "04781234567", "04 78 12 34 56", "047812345a", "+33478123456", "0033478123",
                                 "0٤78123456", "0999999999", "0100000000", ""};
  const QLocale anglais(QLocale::English, QLocale::UnitedStates);
  for (const char* pays : {"", "France", "Belgique", "Suisse", "USA"})
    for (int mode = 0; mode <= 6; ++mode)
      for (const QLocale& langue : {kFrancais, anglais}) {
        const FormateurDeNumeros formateur(mode, Texte(pays), langue);
        for (const char* numero : numeros) {
          SCOPED_TRACE(std::string(numero) + " " + pays + " " + std::to_string(mode) + " " + langue.name().toStdString());
          EXPECT_EQ(formateur.Formater(Texte(numero)), FormaterNumero(Texte(numero), mode, Texte(pays), langue));
        }
      }
  EXPECT_EQ(FormateurDeNumeros(FormeNumero::Exportation, QString(), kFrancais).Formater(QStringLiteral("0478123456")),
            QStringLiteral("04 78 12 34 56"));
}
