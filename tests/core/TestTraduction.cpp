/*
 * Checks the translation table read from a text file of "source|translation" lines, and the
 * functions that use it. TraduireForm loads the file and then translates the texts of a window;
 * Traduire and TraduireInverse look up single texts in what has been loaded and return the trimmed
 * input when nothing matches. The loaded table is shared by the whole process, so the fixture
 * resets it around each test. A test therefore writes the file, loads it through a window, and
 * then asks for translations.
 */
#include "EnvironnementTest.h"
#include "core/Fichiers.h"
#include "core/Traduction.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The fixture has the same name as the namespace under test, so the leading :: is needed in the
// tests to reach the namespace. The reset comes both before and after, so that no table passes
// from one test to another, whichever runs first.
class Traduction : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ::Traduction::Reinitialiser();
  }
  void TearDown() override {
    ::Traduction::Reinitialiser();
    EnvironnementTest::TearDown();
  }

  // Writes one table line per entry, with no line end after the last. The ASSERT leaves this
  // helper but does not stop the test that called it.
  void EcrireTable(const QStringList& lignes) {
    QDir().mkpath(QFileInfo(::Traduction::CheminFichier()).absolutePath());
    ASSERT_TRUE(Fichiers::EcrireFichier(::Traduction::CheminFichier(), lignes.join(QStringLiteral("\r\n")), 0));
  }

  // Loads the table the way the program does: the first window that asks.
  void Charger() {
    // The window has no texts of its own: it serves to trigger the loading and is gone when the
    // method returns.
    QWidget fenetre;
    TraduireForm(&fenetre);
  }
};

TEST_F(Traduction, LeFichierEstCeluiDuDossierDesProgrammes) {
  EXPECT_EQ(::Traduction::CheminFichier(), Racine() + QStringLiteral("/programmes/Brennix/translation.txt"));
}

TEST_F(Traduction, SansFichierLesFenetresGardentLeursTextesEtTraduireEnleveLesBlancs) {
  QWidget fenetre;
  fenetre.setWindowTitle(QStringLiteral(" Sociétés "));
  auto* libelle = new QLabel(QStringLiteral("  Nom  "), &fenetre);
  // With no file there is no table, and the window is left alone, blanks included. Traduire trims
  // its argument even then.
  TraduireForm(&fenetre);
  EXPECT_EQ(libelle->text(), QStringLiteral("  Nom  "));
  EXPECT_EQ(fenetre.windowTitle(), QStringLiteral(" Sociétés "));
  // Only blanks are trimmed; tabs and line ends stay.
  EXPECT_EQ(Traduire(QStringLiteral("  Bonjour ")), QStringLiteral("Bonjour"));
  EXPECT_EQ(Traduire(QStringLiteral("\tBonjour\r\n")), QStringLiteral("\tBonjour\r\n"));
  EXPECT_EQ(TraduireInverse(QStringLiteral(" Hello ")), QStringLiteral("Hello"));
}

// Traduire does not load the table itself. The same word comes back unchanged before the first
// window and translated after it.
TEST_F(Traduction, AvantLeChargementTraduireNeConsultePasLeFichier) {
  EcrireTable({QStringLiteral("entête"), QStringLiteral("Bonjour|Hello")});
  EXPECT_EQ(Traduire(QStringLiteral("Bonjour")), QStringLiteral("Bonjour"));
  Charger();
  EXPECT_EQ(Traduire(QStringLiteral("Bonjour")), QStringLiteral("Hello"));
}

TEST_F(Traduction, RecherchesDansLaTable) {
  EcrireTable({
      QStringLiteral("Oui|Yes"),               // first line: never used forward
      QStringLiteral("  Sociétés | Companies "),  // only the line's outer blanks dropped
      QStringLiteral("Bonjour|Hello|World"),
      QStringLiteral("Vide|"),
      QStringLiteral("sans barre"),
      QStringLiteral("Non|No"),
      QStringLiteral("Fin|End"),
  });
  Charger();
  struct Cas {
    QString texte;
    QString traduit;
  };
  // The lookup trims the text asked for, but not the sources in the table. The line "Sociétés |
  // Companies" has a source ending in a blank, which a trimmed text cannot equal, so the word
  // comes back untranslated. "Vide|" does match, and its translation is the empty string.
  const Cas cas[] = {
      {QStringLiteral("Oui"), QStringLiteral("Oui")},
      {QStringLiteral("Sociétés "), QStringLiteral("Sociétés")},  // the source is "Sociétés "
      {QStringLiteral("Bonjour"), QStringLiteral("Hello")},  // cut at the "|"
      {QStringLiteral("Vide"), QString()},
      {QStringLiteral("sans barre"), QStringLiteral("sans barre")},
      {QStringLiteral("  Non  "), QStringLiteral("No")},
      {QStringLiteral("non"), QStringLiteral("non")},  // case counts
      {QStringLiteral("Fin"), QStringLiteral("End")},
      {QStringLiteral("Absent"), QStringLiteral("Absent")},
  };
  for (const Cas& c : cas) EXPECT_EQ(Traduire(c.texte), c.traduit) << qPrintable(c.texte);

  // The reverse lookup follows other rules at the two ends of the table: the first line is found
  // here though it is not used forward, and the last pair is found forward but not here.
  EXPECT_EQ(TraduireInverse(QStringLiteral("No")), QStringLiteral("Non"));
  EXPECT_EQ(TraduireInverse(QStringLiteral(" Yes ")), QStringLiteral("Oui"));
  // The last pair is followed by no "||".
  EXPECT_EQ(TraduireInverse(QStringLiteral("End")), QStringLiteral("End"));
  EXPECT_EQ(TraduireInverse(QStringLiteral("no")), QStringLiteral("no"));
  EXPECT_EQ(TraduireInverse(QStringLiteral("sans barre")), QStringLiteral("sans barre"));
}

// Counterpart of the previous test: "Oui|Yes" has no forward effect as the first line and works as
// the second. The first line of a file thus serves as a heading.
TEST_F(Traduction, LaMemePaireEnDeuxiemeLigneSApplique) {
  EcrireTable({QStringLiteral("Titre|Title"), QStringLiteral("Oui|Yes")});
  Charger();
  EXPECT_EQ(Traduire(QStringLiteral("Oui")), QStringLiteral("Yes"));
  EXPECT_EQ(Traduire(QStringLiteral("Titre")), QStringLiteral("Titre"));
}

// A heading without a bar must still use up the first place; otherwise "Oui|Yes" would become the
// first pair and stop working.
TEST_F(Traduction, UnePremiereLigneSansBarreGardeSaPlace) {
  EcrireTable({QStringLiteral("Anglais"), QStringLiteral("Oui|Yes")});
  Charger();
  EXPECT_EQ(Traduire(QStringLiteral("Oui")), QStringLiteral("Yes"));
  EXPECT_EQ(Traduire(QStringLiteral("Anglais")), QStringLiteral("Anglais"));
}

TEST_F(Traduction, LaTableSeConstruitAvecDesBarresDoubles) {
  // Each line is trimmed and put after a "||", and a single "|" closes the table, even an empty
  // one. A line without a bar adds its "||" but no text, hence the four bars in a row in the last
  // case.
  EXPECT_EQ(TableTraduction::DepuisLignes({QStringLiteral(" a|b "), QStringLiteral("c|d")}).Texte(),
            QStringLiteral("||a|b||c|d|"));
  EXPECT_EQ(TableTraduction::DepuisLignes({}).Texte(), QStringLiteral("|"));
  EXPECT_EQ(TableTraduction::DepuisLignes({QStringLiteral("Langue : anglais"), QStringLiteral("c|d")}).Texte(),
            QStringLiteral("||||c|d|"));
}

TEST_F(Traduction, UnFichierVideChargeUneTableSansPaire) {
  EcrireTable({});
  // Makes sure that the file exists with a length of exactly zero, whatever the writer put in it.
  QFile::resize(::Traduction::CheminFichier(), 0);
  QWidget fenetre;
  auto* libelle = new QLabel(QStringLiteral(" Nom "), &fenetre);
  TraduireForm(&fenetre);
  // Loaded: the window loses the blanks around its texts.
  EXPECT_EQ(libelle->text(), QStringLiteral("Nom"));
  // Loaded once: a pair written later waits for the next start.
  EcrireTable({QStringLiteral("entête"), QStringLiteral("Nom|Name")});
  TraduireForm(&fenetre);
  EXPECT_EQ(libelle->text(), QStringLiteral("Nom"));
}

// A missing file is not remembered as a finished loading: the next window tries again. After a
// successful loading, even of an empty file, the table is no longer read again.
TEST_F(Traduction, UnFichierApparuApresUnPremierEssaiEstLuParLaFenetreSuivante) {
  Charger();
  EcrireTable({QStringLiteral("entête"), QStringLiteral("Nom|Name")});
  Charger();
  EXPECT_EQ(Traduire(QStringLiteral("Nom")), QStringLiteral("Name"));
}

TEST_F(Traduction, TraduireFormTraduitLibellesTextesEtTitre) {
  EcrireTable({QStringLiteral("entête"), QStringLiteral("Sociétés|Companies"), QStringLiteral("Valider|OK"),
               QStringLiteral("Paris|Paris (FR)")});
  QWidget fenetre;
  fenetre.setWindowTitle(QStringLiteral("Sociétés"));
  auto* libelle = new QLabel(QStringLiteral(" Sociétés "), &fenetre);
  auto* bouton = new QPushButton(QStringLiteral("Valider"), &fenetre);
  auto* liste = new QLineEdit(QStringLiteral("Paris"), &fenetre);
  liste->setObjectName(QStringLiteral("ListeVilles"));
  auto* minuscule = new QLineEdit(QStringLiteral("Paris"), &fenetre);
  // The two fields differ in the case of the first letter of their names. "ListeVilles" keeps its
  // content and "listeVilles" is translated, so the name test is case-sensitive.
  minuscule->setObjectName(QStringLiteral("listeVilles"));
  auto* image = new QLabel(&fenetre);
  // Setting a text on a QLabel discards its pixmap, so a label that shows an image must be left
  // alone; the last check verifies this.
  image->setPixmap(QPixmap(4, 4));

  TraduireForm(&fenetre);

  EXPECT_EQ(fenetre.windowTitle(), QStringLiteral("Companies"));
  EXPECT_EQ(libelle->text(), QStringLiteral("Companies"));
  EXPECT_EQ(bouton->text(), QStringLiteral("OK"));
  EXPECT_EQ(liste->text(), QStringLiteral("Paris"));
  EXPECT_EQ(minuscule->text(), QStringLiteral("Paris (FR)"));
  EXPECT_FALSE(image->pixmap().isNull());
}

// The message box used in tests records both the text as passed, trailing blank included, and its
// translation. The table has to be loaded first, since showing a message is not what loads it
// here.
TEST_F(Traduction, LaBoiteDesTestsNoteLeTexteTraduit) {
  EcrireTable({QStringLiteral("entête"), QStringLiteral("Supprimer ?|Delete?")});
  Charger();
  AfficherMessage(QStringLiteral("Supprimer ? "), 1);
  // Fatal, because the checks below read the first entry of the list.
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().at(0).texte, QStringLiteral("Supprimer ? "));
  EXPECT_EQ(reponses->Questions().at(0).traduit, QStringLiteral("Delete?"));
}

}  // namespace
