// The reader of workbooks on typed cells: each workbook written by an
// independent writer (dates with a format, a date-time, a time, booleans, a
// formula with its cached value, an error, a rich text, a merged range, a
// hidden first sheet, a line break) and its .xls copy made by the suite, and
// a 1904-epoch workbook; the files are made by the fixture step of the run.
// Also: the workbook analysis when the suite is missing.

#include "EnvironnementTest.h"
#include "core/MessageBox.h"
#include "import/EtatReprise.h"
#include "import/LectureFeuille.h"
#include "platform/traitementtexte/Classeur.h"
#include "platform/traitementtexte/ConvertisseurBureautique.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kDossier = QStringLiteral(BRENNIX_CLASSEURS_TYPES);

// The workbook and its .xls copy.
QStringList DeuxFormats(const char* nom) {
  return {kDossier + u'/' + QLatin1String(nom) + QStringLiteral(".xlsx"),
          kDossier + QStringLiteral("/xls/") + QLatin1String(nom) + QStringLiteral(".xls")};
}

struct Cas {
  int ligne, colonne;
  const char* attendu;
  // What the .xls copy gives when it differs.
  const char* attenduXls = nullptr;
};

void Verifier(const char* nom, std::initializer_list<Cas> cas) {
  for (const QString& fichier : DeuxFormats(nom)) {
    ASSERT_TRUE(QFile::exists(fichier)) << fichier.toStdString();
    Classeur classeur;
    ASSERT_TRUE(classeur.Ouvrir(fichier)) << fichier.toStdString();
    const bool xls = fichier.endsWith(QStringLiteral(".xls"));
    for (const Cas& c : cas)
      EXPECT_EQ(classeur.Cellule(c.ligne, c.colonne).toStdString(), xls && c.attenduXls ? c.attenduXls : c.attendu)
          << fichier.toStdString() << " (" << c.ligne << ", " << c.colonne << ")";
  }
}

}  // namespace

TEST(ClasseursTypes, LesCellulesTypees) {
  Verifier("types", {
                        {1, 1, "Raison sociale"},
                        {1, 5, "Booléen"},
                        {2, 1, "L'Atelier « Dupré »"},
                        {2, 2, "45292"},        // a date with its format: its serial
                        {2, 3, "45292,5"},      // noon that day
                        {2, 4, "0,25"},         // a time alone
                        // The suite's .xls copy holds a boolean as the number
                        // 1 or 0 (with a boolean format), and the values are
                        // read as stored.
                        {2, 5, "Vrai", "1"},
                        {2, 6, "1234,5"},
                        {2, 7, "2469"},         // the formula's value
                        {2, 8, "#N/A"},         // an error keeps its text
                        {2, 9, "Dupré & Fils"}, // a rich text, without its runs
                        {2, 10, "0612345678"},  // a text keeps its 0
                        {2, 11, "612345678"},
                        {2, 12, "1E+15"},
                        {2, 13, "x"},
                        {2, 14, "un\ndeux"},
                        {3, 1, "Cellules fusionnées"},
                        {3, 2, ""},             // the rest of a merged range is empty
                        {3, 5, "Faux", "0"},
                        {4, 1, ""},
                    });
}

TEST(ClasseursTypes, LaPremiereFeuilleEstLueMemeCachee) {
  Verifier("cachee", {{1, 1, "Feuille cachée"}, {2, 1, ""}});
}

TEST(ClasseursTypes, UnClasseurDeLEpoque1904DonneLesMemesDates) {
  Verifier("1904", {{1, 1, "Epoque 1904"}, {1, 2, "45292"}, {1, 3, "45292,5"}});
}

namespace {

class SuiteAbsente : public EnvironnementTest {
 protected:
  void TearDown() override {
    ConvertisseurBureautique::s_programme.reset();
    EnvironnementTest::TearDown();
  }
};

}  // namespace

// Without the suite a workbook cannot be read: the analysis says so and
// shows nothing.
TEST_F(SuiteAbsente, LeClasseurNePeutPasEtreLu) {
  ConvertisseurBureautique::s_programme = QString();
  Classeur classeur;
  EXPECT_FALSE(classeur.Ouvrir(DeuxFormats("types").front()));
  Reprise::EtatReprise etat;
  etat.Fic = DeuxFormats("types").front();
  const QString message = Reprise::LireFeuilleExcel(etat);
  EXPECT_EQ(message.toStdString(),
            "CRM Brennix ne parvient pas à lire le fichier. Vérifiez si vous pouvez l'enregistrer au format CSV.");
  EXPECT_TRUE(etat.Previsu.isEmpty());
}
