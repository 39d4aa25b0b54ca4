// The reading of a pasted text into the assistant's manual panel.

#include "EnvironnementTest.h"
#include "import/FormAssistImportSoc.h"
#include "import/LectureCollage.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

// Pins the paste format on literal records. Sixteen source fields give fourteen pairs of box name
// and value, because the ninth and tenth (FAX, MOB) are dropped: the e-mail, source field 11,
// therefore lands at index 8. The second record, AUTRE, leaves no trace in the result.
TEST(LectureCollage, LePremierEnregistrementChampParChamp) {
  const auto seize = LectureCollage::ChampsDepuisAnalyse(
      QStringLiteral("ACME;DUPONT;Jean;Directeur;1 rue;75011;PARIS;0102030405;FAX;MOB;j@acme.fr;www.acme.fr;123;Négoce;4690Z;SARL\r\n"
                     "AUTRE;;;;;;;;;;;;;;;\r\n"));
  // ASSERT rather than EXPECT, since the lines below dereference the result and an empty one must
  // stop the test here.
  ASSERT_TRUE(seize);
  ASSERT_EQ(seize->size(), 14);
  EXPECT_EQ(seize->at(0), (std::pair{QStringLiteral("RaisonSociale"), QStringLiteral("ACME")}));
  EXPECT_EQ(seize->at(7), (std::pair{QStringLiteral("Telephone"), QStringLiteral("0102030405")}));
  EXPECT_EQ(seize->at(8), (std::pair{QStringLiteral("Email"), QStringLiteral("j@acme.fr")})) << "fax and mobile have no box";
  EXPECT_EQ(seize->at(13), (std::pair{QStringLiteral("StatutJuridique"), QStringLiteral("SARL")}));
  // A listing's record of 13 fields empties the three boxes it lacks.
  const auto treize = LectureCollage::ChampsDepuisAnalyse(QStringLiteral("ACME;;;;;;;;;;;;\r\n"));
  ASSERT_TRUE(treize);
  // Twelve semicolons make 13 fields, so the source ends at the Siret. Free1, Naf and
  // StatutJuridique, at indexes 11 to 13, have nothing behind them; index 12 checks that the pair
  // is still present with an empty value rather than left out.
  EXPECT_EQ(treize->at(12), (std::pair{QStringLiteral("Naf"), QString()}));
  EXPECT_FALSE(LectureCollage::ChampsDepuisAnalyse(QStringLiteral("a;b;c;d;e;f;g;h;i;j;k\r\n"))) << "11 fields";
  EXPECT_FALSE(LectureCollage::ChampsDepuisAnalyse(QString()));
  EXPECT_FALSE(LectureCollage::Lire(QStringLiteral("abcdef")));
}

namespace {
class CollageTest : public EnvironnementTest {};
}  // namespace

// Runs the same reading through the real widget: setting the text of TexteAction is enough to fill
// the boxes, with no button pressed. The values are checked straight after the call, so the
// filling has to happen before setPlainText returns.
TEST_F(CollageTest, UneSignatureColleeRemplitLesBoites) {
  std::unique_ptr<QWidget> assistant(NouvelAssistantCreation());
  // Boxes are found by object name, so renaming a widget in the form breaks this test even if the
  // panel still works.
  auto boite = [&](const char* nom) { return assistant->findChild<QLineEdit*>(QString::fromLatin1(nom)); };
  const char* const boites[] = {"RaisonSociale", "Nom",     "Prenom", "Fonction", "Adresse1", "CP",  "Ville",
                                "Telephone",     "Email",   "SiteWeb", "Siret",   "Free1",    "Naf", "StatutJuridique"};
  // The marker "ancien" tells a box that was written, even with an empty string, from one that was
  // left alone. Starting from empty boxes, the two would look the same.
  for (const char* nom : boites) boite(nom)->setText(QStringLiteral("ancien"));
  auto* texte = assistant->findChild<QPlainTextEdit*>(QStringLiteral("TexteAction"));
  texte->setPlainText(QStringLiteral("abcdef"));
  EXPECT_EQ(boite("Siret")->text(), QStringLiteral("ancien")) << "six characters change nothing";
  texte->setPlainText(QStringLiteral("Jean Dupont\nDirecteur commercial\nL'Atelier Réuni SARL\n12 rue de la Paix\n75011 Paris\n"
                                     "Tél : 01 23 45 67 89\njean.dupont@atelier-reuni.fr\n"));
  EXPECT_EQ(boite("Email")->text(), QStringLiteral("jean.dupont@atelier-reuni.fr"));
  EXPECT_EQ(boite("CP")->text(), QStringLiteral("75011"));
  EXPECT_FALSE(boite("RaisonSociale")->text().isEmpty());
  for (const char* nom : boites) EXPECT_NE(boite(nom)->text(), QStringLiteral("ancien")) << nom << ": every box is written";
  EXPECT_TRUE(assistant->findChild<QRadioButton*>(QStringLiteral("SourceCV_1"))->isChecked()) << "a company name selects manual entry";
}
