// The template store: rows of Modeles by name.

#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Principale.h"
#include "templates/Modele.h"
#include "templates/ModelesManager.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each test starts on a fresh database with jdupont as the current user and the shared connection
// at hand in base. The ASSERT checks in SetUp matter: when one fails, googletest skips the test
// body, so no test runs on a null base.
class ModelesTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    // This setting is where SaveModele takes the owner it writes in the row, so a test changes it
    // to act as another user.
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    base = OuvrirBase();
    ASSERT_TRUE(base);
  }

  // Counts the whole table whatever the name, so it reveals a duplicate row as well as a lost one.
  int Lignes() { return base->Valeur(QStringLiteral("SELECT count(*) FROM Modeles")).valeur.toInt(); }

  // Joins the text of every file found in BXLog, with no filter on the date. A missing folder or a
  // file that won't open adds nothing, so an empty result can also mean that nothing could be
  // read.
  QString ErreursDuJour() {
    QString texte;
    for (const QFileInfo& f : QDir(Temporaire(QStringLiteral("BXLog"))).entryInfoList(QDir::Files)) {
      QFile fichier(f.filePath());
      if (fichier.open(QIODevice::ReadOnly)) texte += QString::fromUtf8(fichier.readAll());
    }
    return texte;
  }

  std::shared_ptr<Base> base;
};

// The name is the key: a second save under "Relance" rewrites type, subject, content and owner in
// the same row, and asks the user nothing.
TEST_F(ModelesTest, UnNomUneLigne) {
  ASSERT_TRUE(SaveModele(QStringLiteral("Relance"), 0, QStringLiteral("Sujet 1"), QStringLiteral("<p>un</p>")));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("mmartin"));
  ASSERT_TRUE(SaveModele(QStringLiteral("Relance"), 1, QStringLiteral("Sujet 2"), QStringLiteral("<p>deux</p>")));
  EXPECT_EQ(Lignes(), 1);
  const std::unique_ptr<Modele> modele = ChargerModele(QStringLiteral("Relance"));
  ASSERT_TRUE(modele);
  EXPECT_EQ(modele->TypeModele(), 1);
  EXPECT_EQ(modele->Sujet(), QStringLiteral("Sujet 2"));
  EXPECT_EQ(modele->Contenu(), QStringLiteral("<p>deux</p>"));
  EXPECT_EQ(modele->Utilisateur(), QStringLiteral("mmartin"));
  EXPECT_GT(modele->Num(), 0);
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(ModelesTest, NomEtSujetCoupesALAjout) {
  const QString sujet(300, u's');
  // The name has 51 characters: 49 n, then é, then X. A cut at 50 must keep the é and drop the X;
  // a cut counted in UTF-8 bytes would split the é, which fills bytes 50 and 51.
  const QString nom = QString(49, u'n') + QStringLiteral("éX");
  ASSERT_TRUE(SaveModele(nom, 0, sujet, QString()));
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT length(Sujet) FROM Modeles")).valeur.toInt(), 250);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT NomModele FROM Modeles")).valeur.toString(), nom.left(50));
  // An existing row takes the subject whole.
  ASSERT_TRUE(SaveModele(nom.left(50), 0, sujet, QString()));
  // The second save uses the name already cut to 50, so it finds the row and updates it: the
  // subject goes from 250 to the full 300 characters and the count stays at 1.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT length(Sujet) FROM Modeles")).valeur.toInt(), 300);
  EXPECT_EQ(Lignes(), 1);
}

// Types 0 to 3 give an HTML document and 4 and 5 a word processor one. The values 6 and -1 check
// both sides of the range, where the answer is an empty string.
TEST_F(ModelesTest, GenreDeDocument) {
  const struct {
    qint16 type;
    const char* genre;
  } cas[] = {{0, "HtmlDocument"}, {1, "HtmlDocument"}, {2, "HtmlDocument"}, {3, "HtmlDocument"},
             {4, "TxDocument"},   {5, "TxDocument"},   {6, ""},             {-1, ""}};
  for (const auto& c : cas) {
    Modele modele;
    modele.DefinirTypeModele(c.type);
    EXPECT_EQ(modele.GetDocType(), QString::fromLatin1(c.genre)) << c.type;
  }
}

TEST_F(ModelesTest, ProprietaireAbsent) {
  // Plain SQL puts the NULL owner and subject in place, since SaveModele would fill in the current
  // user.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu, Utilisateur) "
                                            "VALUES ('Sans', 6, NULL, 'Bonjour', NULL), ('Avec', 6, '', '', 'mmartin')")));
  EXPECT_EQ(ChargerModele(QStringLiteral("Sans"))->Utilisateur(), QStringLiteral("System"));
  EXPECT_EQ(ChargerModele(QStringLiteral("Avec"))->Utilisateur(), QStringLiteral("mmartin"));
  // An unknown name gives a null pointer and no message, so callers have to test the result.
  EXPECT_EQ(ChargerModele(QStringLiteral("Inconnu")), nullptr);
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(ModelesTest, GuillemetsEtApostrophes) {
  // Quotes, an SQL condition and a comment mark must come back as plain text. Each name goes
  // through both the write and the lookup by name.
  for (const QString& nom : {QStringLiteral("L'offre \"Printemps\""), QStringLiteral("x' OR '1'='1"),
                             QStringLiteral("Modèle ; -- fin")}) {
    Modele modele;
    modele.DefinirNomModele(nom);
    modele.DefinirTypeModele(4);
    modele.DefinirSujet(nom);
    modele.DefinirContenu(QStringLiteral("{\\rtf1 ") + nom + u'}');
    int enregistre = 0;
    QObject::connect(&modele, &Modele::Saved, [&enregistre] { ++enregistre; });
    ASSERT_TRUE(modele.Save()) << nom.toStdString();
    // Saved is emitted once for a successful save, neither zero times nor twice.
    EXPECT_EQ(enregistre, 1);
    const std::unique_ptr<Modele> relu = ChargerModele(nom);
    ASSERT_TRUE(relu) << nom.toStdString();
    EXPECT_EQ(relu->NomModele(), nom);
    EXPECT_EQ(relu->Sujet(), nom);
    EXPECT_EQ(relu->Contenu(), modele.Contenu());
  }
  // Three names, three rows: no name matched another's row or altered the table.
  EXPECT_EQ(Lignes(), 3);
}

TEST_F(ModelesTest, EchecDEnregistrement) {
  ASSERT_TRUE(SaveModele(QStringLiteral("Relance"), 0, QStringLiteral("avant"), QStringLiteral("avant")));
  // Another workstation's view of the file: a read-only connection.
  FermerConnexion();
  // The fixture holds its own shared pointer, which would keep the Base object alive after
  // FermerConnexion. From here on base is null, so Lignes() can't be called in this test.
  base.reset();
  auto lectureSeule = Base::Ouvrir(Principale::Chemin + QStringLiteral("/Brennix.dat"), ModeOuverture::LectureSeule);
  ASSERT_TRUE(lectureSeule);
  DefinirConnexion(lectureSeule);
  Modele modele;
  // The name is that of the stored row, so the save has existing content to overwrite and the last
  // check can tell whether it did.
  modele.DefinirNomModele(QStringLiteral("Relance"));
  modele.DefinirContenu(QStringLiteral("après"));
  int enregistre = 0;
  QObject::connect(&modele, &Modele::Saved, [&enregistre] { ++enregistre; });
  // A failed save shows in four ways: false is returned, Saved stays silent, the user gets one
  // message, and the log names SaveModele.
  EXPECT_FALSE(modele.Save());
  EXPECT_EQ(enregistre, 0);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Erreur lors de l'enregistrement du Modele")});
  EXPECT_EQ(reponses->Questions().first().style, 0);
  EXPECT_TRUE(ErreursDuJour().contains(QStringLiteral("SaveModele")));
  // Reading still works over the read-only connection and finds the earlier content untouched.
  EXPECT_EQ(ChargerModele(QStringLiteral("Relance"))->Contenu(), QStringLiteral("avant"));
}

}  // namespace
