// The import screen in a real offscreen window reached through the registry:
// its field list from the database, the analysis shown in its boxes, the
// message of a file that cannot be read.

#include "../shell/Souris.h"
#include "EnvironnementTest.h"
#include "core/BaseDonnees.h"
#include "core/Ansi.h"
#include "core/Fenetres.h"
#include "import/FenetresImport.h"
#include "import/FormRepriseCSV.h"
#include "import/NomsImport.h"

#include <QFile>
#include <QCheckBox>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

namespace N = NomsImport::FormRepriseCSV;

// Drives the CSV import screen the way a user does: a test starts on a new database, opens the
// registered window, writes a small file, puts its path in the Fic box, then calls the registered
// analysis or clicks a control. Results are read back from the named controls, or from Etat() for
// what the boxes do not show. Messages are collected in reponses, so a test can check their text
// as well as their absence. The file chooser is static and the windows live in the registry, so
// both outlast a test body and are undone in TearDown.
class FormRepriseCSVTest : public EnvironnementTest {
 protected:
  // The order matters: the screen takes its field list from the database, and Ouvrir() can only
  // find a window by name once it is registered. If the database cannot be made, the ASSERT leaves
  // SetUp and googletest skips the test body, though TearDown still runs.
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    EnregistrerFenetresImport();
  }
  void TearDown() override {
    // A test may have stored a lambda that captures its own locals by reference; left in this
    // static, it would point at dead variables when the next test clicks Parcourir.
    FormRepriseCSV::s_choixFichier = nullptr;
    Fenetres::DechargerTout();
    EnvironnementTest::TearDown();
  }
  QWidget* Ouvrir() { return Fenetres::AuPremierPlan(QLatin1String(N::Nom)); }
  // Single-line boxes are tried first, then multi-line ones, so callers need not know which kind a
  // name refers to. The name must belong to one of the two, since the second lookup is used
  // unchecked.
  static QString Texte(QWidget* ecran, const char* boite) {
    if (auto* ligne = ecran->findChild<QLineEdit*>(QLatin1String(boite))) return ligne->text();
    return ecran->findChild<QPlainTextEdit*>(QLatin1String(boite))->toPlainText();
  }
  static QStringList Elements(QWidget* ecran, const char* liste) {
    QStringList elements;
    auto* l = ecran->findChild<QListWidget*>(QLatin1String(liste));
    for (int i = 0; i < l->count(); ++i) elements << l->item(i)->text();
    return elements;
  }
  // Returns null when no descendant has both this name and this class. Without a template argument
  // any widget class matches, which is enough for checking visibility or clicking.
  template <typename T = QWidget>
  static T* Controle(QWidget* ecran, const char* nom) {
    return ecran->findChild<T*>(QString::fromUtf8(nom));
  }
  static void Cliquer(QWidget* controle) { Souris::Cliquer(controle, controle->rect().center()); }
  // A click on an item of a list, at the item's place.
  static void CliquerElement(QListWidget* liste, int ligne) {
    // visualItemRect() answers in viewport coordinates, so the click goes to the viewport and not
    // to the list widget, whose frame would shift the point.
    Souris::Cliquer(liste->viewport(), liste->visualItemRect(liste->item(ligne)).center());
  }
  // The user types the text into a box, replacing what it held.
  static void Taper(QLineEdit* boite, const QString& texte) {
    // Going through key events makes the box emit textEdited, which setText() does not do. With
    // everything selected, one Backspace empties the box; each character then travels as the text
    // of an event whose key code is 0. An empty text just clears the box.
    boite->selectAll();
    QKeyEvent effacer(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(boite, &effacer);
    for (QChar c : texte) {
      QKeyEvent touche(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(boite, &touche);
    }
  }
  QString Fichier(const QString& nom, const QString& texte) {
    // The content is encoded by Ansi::Encoder, so accented headers reach the analysis as ANSI
    // bytes. The QFile closes when the function returns, which flushes the data before the caller
    // uses the path.
    const QString chemin = Dossier(QStringLiteral("Données")) + u'/' + nom;
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Ansi::Encoder(texte));
    return chemin;
  }
};

}  // namespace

TEST_F(FormRepriseCSVTest, LEcranOuvertOffreLesChampsDeLaBase) {
  QWidget* ecran = Ouvrir();
  ASSERT_TRUE(qobject_cast<FormRepriseCSV*>(ecran));
  EXPECT_EQ(ecran->windowTitle(), QStringLiteral("Reprise des données depuis un fichier Excel ou texte"));
  const QStringList champs = Elements(ecran, N::ListeChamps);
  ASSERT_FALSE(champs.isEmpty());
  EXPECT_EQ(champs.front(), QStringLiteral("RaisonSociale"));
  EXPECT_TRUE(champs.contains(QStringLiteral("Free1 (Domaine d'activité)")));
  // The mapping lines align their two parts with spaces, which only works in a fixed-pitch font.
  EXPECT_TRUE(QFontInfo(ecran->findChild<QListWidget*>(QLatin1String(N::Mappage))->font()).fixedPitch());
  for (const char* boite : N::Boites) EXPECT_TRUE(Fenetres::OffreBoite(ecran, boite)) << boite;
}

TEST_F(FormRepriseCSVTest, LAnalyseRemplitLesBoites) {
  QWidget* ecran = Ouvrir();
  // Four named columns, one data row holding quotes and accents, then a row of separators with no
  // values.
  const QString chemin = Fichier(QStringLiteral("Clients d'été.csv"),
                                 QStringLiteral("Société;Code postal;Ville;Email\r\nL'Été « à côté »;69002;Lyon;a@b.fr\r\n;;;\r\n"));
  ecran->findChild<QLineEdit*>(QLatin1String(N::Fic))->setText(chemin);
  ASSERT_TRUE(Fenetres::Appeler(QLatin1String(N::Nom), N::AnalyseFichierCSV));
  EXPECT_EQ(Texte(ecran, N::SepCols), QStringLiteral("Point-Virgule"));
  // The box shows the index of the last column, counted from 0, not the number of columns: 4
  // columns give 3.
  EXPECT_EQ(Texte(ecran, N::NbCols), QStringLiteral("3"));
  EXPECT_EQ(Texte(ecran, N::EnteteCols), QStringLiteral("Oui"));
  // The category comes from the file name without its extension, in capitals, with accents removed
  // and the apostrophe turned into a space.
  EXPECT_EQ(Texte(ecran, N::Categorie), QStringLiteral("CLIENTS D ETE"));
  // Preview cells are 12 characters wide: RAISONSOCIALE has 13 and loses its last letter, while CP
  // is padded with 10 spaces.
  EXPECT_EQ(Texte(ecran, N::Previsu).section(u'\n', 0, 0),
            QStringLiteral("RAISONSOCIAL|CP          |VILLE       |EMAIL       |"));
  // The header label is padded to 28 characters before the field key, so the 7 letters of
  // "Société" are followed by 21 spaces. Only the first four lines are compared because empty
  // lines follow the columns.
  EXPECT_EQ(Elements(ecran, N::Mappage).mid(0, 4),
            (QStringList{QStringLiteral("Société                     RAISONSOCIALE"),
                         QStringLiteral("Code postal                 CP"), QStringLiteral("Ville                       VILLE"),
                         QStringLiteral("Email                       EMAIL")}));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(FormRepriseCSVTest, UnFichierAbsentEstSignaleEtRienNeChange) {
  QWidget* ecran = Ouvrir();
  const QString bon = Fichier(QStringLiteral("bon.csv"), QStringLiteral("Nom;Prénom;Email\r\nRoy;Léa;l@a.fr\r\n"));
  auto* fic = ecran->findChild<QLineEdit*>(QLatin1String(N::Fic));
  fic->setText(bon);
  Fenetres::Appeler(QLatin1String(N::Nom), N::AnalyseFichierCSV);
  // Kept from the good file, to prove below that the failed analysis leaves the earlier result in
  // place.
  const QStringList mappage = Elements(ecran, N::Mappage);
  const QString absent = Racine() + QStringLiteral("/absent.csv");
  fic->setText(absent);
  Fenetres::Appeler(QLatin1String(N::Nom), N::AnalyseFichierCSV);
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().front().texte,
            QStringLiteral("Le fichier « %1 » est introuvable ou ne peut pas être lu.").arg(absent));
  EXPECT_EQ(reponses->Questions().front().style, 0);
  // The unreadable path stays in the box, while the mapping and the category still describe
  // bon.csv: the category is BON, not ABSENT.
  EXPECT_EQ(fic->text(), absent);
  EXPECT_EQ(Elements(ecran, N::Mappage), mappage);
  EXPECT_EQ(Texte(ecran, N::Categorie), QStringLiteral("BON"));
}

TEST_F(FormRepriseCSVTest, LeSurvolMontreLeChampEtLaListeLeChange) {
  QWidget* ecran = Ouvrir();
  ecran->findChild<QLineEdit*>(QLatin1String(N::Fic))
      ->setText(Fichier(QStringLiteral("survol.csv"), QStringLiteral("Zorglub;Nom;Ville\r\na;b;c\r\n")));
  Fenetres::Appeler(QLatin1String(N::Nom), N::AnalyseFichierCSV);
  auto* mappage = Controle<QListWidget>(ecran, N::Mappage);
  auto* cadre = Controle(ecran, "Frame1");
  auto* champs = Controle<QListWidget>(ecran, N::ListeChamps);
  ASSERT_EQ(mappage->count(), 3 + 5);
  // The row height gives the hover points used below. With rows of 14 pixels, y = 14 + 3 = 17
  // falls in row 1, y = 5 * 14 + 3 = 73 in row 5, the third empty line, and y = 2 * 14 + 3 = 31 in
  // row 2.
  const int ligne = mappage->visualItemRect(mappage->item(1)).height();
  // At 96 dpi one pixel is 15 twips, so 210 / 15 = 14.
  ASSERT_EQ(ligne, 14);  // 210 twips

  // Over the line of the Nom column: the overlay shows its key.
  Souris::Deplacer(mappage->viewport(), QPoint(20, ligne + 3));
  EXPECT_TRUE(cadre->isVisible());
  EXPECT_EQ(Controle<QLabel>(ecran, "Label2")->text(), QStringLiteral("NOM"));
  // Over one of the 5 empty lines: no overlay.
  Souris::Deplacer(mappage->viewport(), QPoint(20, 5 * ligne + 3));
  EXPECT_FALSE(cadre->isVisible());

  // Over the first column, the field list opened from the overlay's button.
  Souris::Deplacer(mappage->viewport(), QPoint(20, 3));
  ASSERT_TRUE(cadre->isVisible());
  // "Zorglub" matched no field, so the overlay appears for this column but has no key to show.
  EXPECT_EQ(Controle<QLabel>(ecran, "Label2")->text(), QString());
  Cliquer(Controle<QToolButton>(ecran, "Image1"));
  ASSERT_TRUE(champs->isVisible());
  // While the list is open the overlay stays on its column.
  Souris::Deplacer(mappage->viewport(), QPoint(20, 2 * ligne + 3));
  const QList<QListWidgetItem*> libre = champs->findItems(QStringLiteral("Free1 (Domaine d'activité)"), Qt::MatchExactly);
  ASSERT_EQ(libre.size(), 1);
  // The mouse was last over row 2, yet the choice must land on column 0, where the list was
  // opened; the check of ChampColonne[0] below depends on that.
  CliquerElement(champs, champs->row(libre.front()));
  EXPECT_FALSE(champs->isVisible());
  auto* reprise = qobject_cast<FormRepriseCSV*>(ecran);
  EXPECT_EQ(reprise->Etat().ChampColonne[0], QStringLiteral("FREE1"));
  // Two header keywords only: the labels are the column numbers.
  EXPECT_EQ(mappage->item(0)->text(), QStringLiteral("Colonne 0").leftJustified(28) + QStringLiteral("FREE1"));
  // Rewriting the line must not leave it selected.
  EXPECT_EQ(mappage->currentRow(), -1);

  // A click on the list closes the field list.
  Cliquer(Controle<QToolButton>(ecran, "Image1"));
  ASSERT_TRUE(champs->isVisible());
  Souris::Cliquer(mappage->viewport(), QPoint(20, 3));
  EXPECT_FALSE(champs->isVisible());
}

TEST_F(FormRepriseCSVTest, ParcourirChoisitLeFichierEtLAnalyse) {
  QWidget* ecran = Ouvrir();
  auto* fic = Controle<QLineEdit>(ecran, N::Fic);
  QString choisi;
  int dialogues = 0;
  // Stands in for the file dialog. Both locals are captured by reference, so assigning choisi
  // later changes what the next dialog returns, and dialogues counts how often the screen asked.
  FormRepriseCSV::s_choixFichier = [&] {
    ++dialogues;
    return choisi;
  };
  // Cancelled: nothing changes.
  fic->setText(QStringLiteral("/avant.csv"));
  Cliquer(Controle<QPushButton>(ecran, "Parcourir"));
  EXPECT_EQ(dialogues, 1);
  EXPECT_EQ(fic->text(), QStringLiteral("/avant.csv"));
  EXPECT_TRUE(reponses->Questions().isEmpty());

  choisi = Fichier(QStringLiteral("choisi.csv"), QStringLiteral("Nom;Prénom;Email\r\nRoy;Léa;l@a.fr\r\n"));
  Cliquer(Controle<QPushButton>(ecran, "Parcourir"));
  EXPECT_EQ(fic->text(), choisi);
  // Nothing called the analysis explicitly here: a filled header box shows that choosing a file
  // also analyses it.
  EXPECT_EQ(Texte(ecran, N::EnteteCols), QStringLiteral("Oui"));

  // A path holding "RepriseCSV" is analysed without a dialog.
  const QString reprise = Fichier(QStringLiteral("RepriseCSV.txt"), QStringLiteral("Société;Ville\r\nAcme;Lyon\r\n"));
  fic->setText(reprise);
  Cliquer(Controle<QPushButton>(ecran, "Parcourir"));
  // Still 2, from the two earlier clicks; this third click did not ask for a file.
  EXPECT_EQ(dialogues, 2);
  EXPECT_EQ(Elements(ecran, N::Mappage).front(), QStringLiteral("Colonne 0").leftJustified(28) + QStringLiteral("RAISONSOCIALE"));
}

TEST_F(FormRepriseCSVTest, LeSeparateurTapeEtRemapper) {
  QWidget* ecran = Ouvrir();
  Controle<QLineEdit>(ecran, N::Fic)
      ->setText(Fichier(QStringLiteral("barres.csv"), QStringLiteral("Nom|Prénom|Email;x\r\nRoy|Léa|l@a.fr;y\r\n")));
  // Split on the semicolon, this file has two columns, "Nom|Prénom|Email" and "x", hence the last
  // index 1 checked after the refusal.
  Fenetres::Appeler(QLatin1String(N::Nom), N::AnalyseFichierCSV);
  auto* valide = Controle<QPushButton>(ecran, "ValideSP");
  EXPECT_FALSE(valide->isVisible());
  auto* sep = Controle<QLineEdit>(ecran, N::SepCols);
  // Two characters are not a valid separator. Typing alone reveals the button; clicking it then
  // gives the message, keeps the button visible and leaves the earlier split untouched.
  Taper(sep, QStringLiteral("||"));
  EXPECT_TRUE(valide->isVisible());
  Cliquer(valide);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Veuillez saisir le caractère de séparation.")});
  EXPECT_TRUE(valide->isVisible());
  EXPECT_EQ(Texte(ecran, N::NbCols), QStringLiteral("1"));

  Taper(sep, QStringLiteral("|"));
  Cliquer(valide);
  EXPECT_FALSE(valide->isVisible());
  auto* reprise = qobject_cast<FormRepriseCSV*>(ecran);
  EXPECT_EQ(reprise->Etat().Separateur, QStringLiteral("|"));
  // Split on the bar, the header gives "Nom", "Prénom" and "Email;x": three columns, last index 2.
  EXPECT_EQ(Texte(ecran, N::NbCols), QStringLiteral("2"));
  EXPECT_EQ(Texte(ecran, N::SepCols), QStringLiteral("|"));
}

TEST_F(FormRepriseCSVTest, LEnteteLesCategoriesEtLesOptions) {
  // Four rows but three different categories, as "SALON D'ÉTÉ" is inserted twice; the list must
  // offer it once.
  const std::shared_ptr<Base> base = OuvrirBase();
  for (const char* categorie : {"SALON D'ÉTÉ", "CLIENTS", "SALON D'ÉTÉ", "ÀUTRES"})
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Categorie) VALUES ('x', ?)"),
                               {QString::fromUtf8(categorie)}));
  QWidget* ecran = Ouvrir();
  Cliquer(Controle<QToolButton>(ecran, "Image4"));
  auto* entete = Controle<QListWidget>(ecran, "ListeEntete");
  ASSERT_TRUE(entete->isVisible());
  CliquerElement(entete, 1);
  EXPECT_EQ(Texte(ecran, N::EnteteCols), QStringLiteral("Non"));
  EXPECT_FALSE(entete->isVisible());
  // Changing the header answer reveals the same validation button as typing a separator does.
  EXPECT_TRUE(Controle(ecran, "ValideSP")->isVisible());
  EXPECT_TRUE(qobject_cast<FormRepriseCSV*>(ecran)->Etat().EnteteModifiee);

  Cliquer(Controle<QToolButton>(ecran, "Image2"));
  auto* categories = Controle<QListWidget>(ecran, "ListeCategories");
  ASSERT_TRUE(categories->isVisible());
  QStringList noms;
  for (int i = 0; i < categories->count(); ++i) noms << categories->item(i)->text();
  EXPECT_EQ(noms.size(), 3);
  EXPECT_TRUE(noms.contains(QStringLiteral("SALON D'ÉTÉ")));
  // The row is looked up by text because the order of the categories is not part of what this test
  // fixes.
  CliquerElement(categories, noms.indexOf(QStringLiteral("CLIENTS")));
  EXPECT_EQ(Texte(ecran, N::Categorie), QStringLiteral("CLIENTS"));
  EXPECT_FALSE(categories->isVisible());

  auto* force = Controle<QCheckBox>(ecran, "ForceMAJ");
  EXPECT_FALSE(force->isVisible());
  Cliquer(Controle(ecran, "Options"));
  EXPECT_TRUE(force->isVisible());
  EXPECT_TRUE(Controle(ecran, "AutoriserDoublons")->isVisible());
  Cliquer(Controle<QToolButton>(ecran, "Image3"));
  EXPECT_FALSE(force->isVisible());
}

TEST_F(FormRepriseCSVTest, UnFichierDePlusDe251ColonnesLeDitUneFois) {
  QWidget* ecran = Ouvrir();
  QStringList entete, ligne;
  // Columns are numbered 0 to 259. The column box still reports the true last index, 259, while
  // the mapping list stops at column 250 and the message appears a single time.
  for (int i = 0; i < 260; ++i) {
    entete << QStringLiteral("Colonne%1").arg(i);
    ligne << QString::number(i);
  }
  Controle<QLineEdit>(ecran, N::Fic)
      ->setText(Fichier(QStringLiteral("large.csv"), entete.join(u';') + QStringLiteral("\r\n") + ligne.join(u';') +
                                                         QStringLiteral("\r\n")));
  Fenetres::Appeler(QLatin1String(N::Nom), N::AnalyseFichierCSV);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Seules les 250 premières colonnes sont prises en compte.")});
  EXPECT_EQ(Texte(ecran, N::NbCols), QStringLiteral("259"));
  // Columns 0 to 250 are shown, then the 5 empty lines.
  EXPECT_EQ(Elements(ecran, N::Mappage).size(), 251 + 5);
}
