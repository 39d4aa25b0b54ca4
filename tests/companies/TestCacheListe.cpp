// The cache file of the company tree: written after a rebuild from the
// database, read back in fast mode.

#include "ListeTest.h"
#include "companies/ArbreSocietes.h"
#include "companies/CacheListe.h"
#include "companies/ReglesListe.h"
#include "core/Arbres.h"
#include "core/Fichiers.h"
#include "core/Principale.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace ReglesListe;

namespace {

// A file that cannot be opened gives "<absent>" rather than an empty string, so a missing cache is
// not mistaken for an empty one.
QString Lire(const QString& chemin) {
  QFile fichier(chemin);
  return fichier.open(QIODevice::ReadOnly) ? Fichiers::DecoderTexte(fichier.readAll()) : QStringLiteral("<absent>");
}

// Key, text, image and colour of every node, depth first.
QStringList Details(const QTreeWidget& arbre) {
  QStringList lignes;
  // The iterator takes a non-const tree, hence the cast; the loop only reads the nodes.
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&arbre)); *it; ++it) {
    const QTreeWidgetItem& n = **it;
    lignes << QStringLiteral("%1|%2|%3|%4").arg(Arbres::Cle(n), n.text(0)).arg(Arbres::Image(n)).arg(Arbres::CouleurTexte(n));
  }
  return lignes;
}

}  // namespace

// The tests share one cycle: Construire() fills the tree, from the database with ModeRapide off
// and from the cache file with it on, and the first way also leaves the file behind. Cache() gives
// the path of a file in the PJ folder.
class CacheListeTest : public ListeTest {
 protected:
  void ModeRapide(int coche) { Principale::Perso.DefinirCoche(QStringLiteral("ModeRapide"), coche); }
};

TEST_F(CacheListeTest, LArbreEcritSeRelitIdentique) {
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"), {{"NomContact", "DUPONT"}});
  Societe(QStringLiteral("Dupont, Durand et fils"), QStringLiteral("Client"));
  // 250 prospects are too many for a line each: the group gets a single placeholder whose text
  // carries the count.
  Societes(250, QStringLiteral("PRO"), QStringLiteral("Prospect"));
  Construire();
  EXPECT_EQ(Compteur(), QStringLiteral(" 252 occurrences"));
  // Fields are parent key, number of children, key, text, image and colour. CLIENT has 2 children,
  // PROSPECT 1, its placeholder. The text is not quoted, so the commas in "Dupont, Durand et fils"
  // must come back intact when the line is split again.
  EXPECT_EQ(Lire(Cache(QStringLiteral("Cache- 1.txt"))),
            QStringLiteral(",2,CLIENT,CLIENT,6,33023\r\n"
                           ",1,PROSPECT,PROSPECT,6,14514005\r\n"
                           "CLIENT,0,s1,ACME - DUPONT,2,0\r\n"
                           "CLIENT,0,s2,Dupont, Durand et fils,2,0\r\n"
                           "PROSPECT,0,sPROSPECT, 250 Contacts,2,0\r\n"
                           "\r\n"));
  const QStringList construit = Details(*ecran->Liste());

  // The cache is trusted: the database is no longer read.
  EXPECT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
  // From here the file is the one source; the category list is emptied too, so its entries below
  // can only come from the reading.
  ModeRapide(1);
  ecran->ListeCategories()->clear();
  // Counted from the file, the total differs from the 252 above: two groups and two companies
  // count one each, the placeholder 250, which makes 254.
  Construire();
  EXPECT_EQ(Details(*ecran->Liste()), construit);
  // A placeholder counts its companies, every other line one.
  EXPECT_EQ(Compteur(), QStringLiteral(" 254 occurrences"));
  // CONTACTS PRIVES joins the categories although the file has no line for it.
  EXPECT_EQ(ecran->Etat().ListeCategories, (QStringList{"CLIENT", "PROSPECT", "CONTACTS PRIVES"}));
  EXPECT_EQ(ecran->ListeCategories()->count(), 3);
}

TEST_F(CacheListeTest, UnFichierParRegroupement) {
  const qint64 acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"), {{"Pays", "France"}});
  Contact(acme, QStringLiteral("Dupont"));
  const struct {
    const char* regroupement;
    int sousCat;
    const char* fichier;
  } cas[] = {
      {"Categorie", 0, "Cache- 1.txt"}, {"Categorie", 1, "Cache- 1SC.txt"}, {"Societe", 0, "Cache- 2.txt"},
      {"Nom", 0, "Cache- 3.txt"},       {"Pays", 0, "Cache- 0.txt"},
  };
  for (const auto& c : cas) {
    // Emptying the cache first makes the count of one file below prove that this grouping wrote
    // its own file and no other.
    Fichiers::ViderCache();
    // Set on each pass, so the 1 of the "Cache- 1SC.txt" row does not carry over to the rows after
    // it.
    Principale::Perso.DefinirCoche(QStringLiteral("SousCat"), c.sousCat);
    Construire(QString::fromUtf8(c.regroupement));
    EXPECT_TRUE(QFileInfo::exists(Cache(QString::fromUtf8(c.fichier)))) << c.fichier;
    EXPECT_EQ(QDir(Principale::Chemin + QStringLiteral("/PJ")).entryList(QDir::Files).size(), 1) << c.fichier;
  }
  Fichiers::ViderCache();
  // Grouping by region has no cache file: the folder stays empty after the build.
  Construire(QStringLiteral("Région"));
  EXPECT_TRUE(QDir(Principale::Chemin + QStringLiteral("/PJ")).entryList(QDir::Files).isEmpty());
}

TEST_F(CacheListeTest, NiLuNiEcritAvecRechercheFiltreGroupeOuvertOuVueRestreinte) {
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Construire();
  const QString fichier = Cache(QStringLiteral("Cache- 1.txt"));
  ASSERT_TRUE(QFileInfo::exists(fichier));
  ModeRapide(1);
  Societe(QStringLiteral("BETA"), QStringLiteral("Client"));

  // Plants a file whose VIEUX group is not in the database. One build then proves both halves:
  // VIEUX missing from the tree means the file was not read, VIEUX still in the file means it was
  // not overwritten.
  const auto sansCache = [&](const char* cas) {
    QFile::remove(fichier);
    Fichiers::EcrireFichier(fichier, QStringLiteral(",0,VIEUX,VIEUX,6,0\r\n"), 0);
    Construire();
    EXPECT_FALSE(Noeud(QStringLiteral("VIEUX"))) << cas;
    EXPECT_TRUE(Lire(fichier).startsWith(QStringLiteral(",0,VIEUX"))) << cas;
  };
  ecran->Recherche()->setText(QStringLiteral("ACME"));
  sansCache("recherche");
  // Each condition is undone before the next is set, so a refusal has one possible cause.
  ecran->Recherche()->clear();
  Principale::Filtre = QStringLiteral("Ville IS NULL");
  sansCache("filtre");
  Principale::Filtre.clear();
  ecran->DefinirGroupeOuvert(QStringLiteral("CLIENT"));
  sansCache("groupe ouvert");
  ecran->DefinirGroupeOuvert(QString());
  // A workstation that does not see every company neither reads the tree
  // of one that does nor leaves its own to the others.
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;0;1");
  // Counting from zero, field 12 of the rights is the one set to 0.
  sansCache("sans droit 12");

  // The counter-check: with no restriction left, the same planted file is read, so the refusals
  // above did not come from a bad file.
  Principale::Droits.clear();
  Construire();
  EXPECT_TRUE(Noeud(QStringLiteral("VIEUX")));
}

TEST_F(CacheListeTest, LeTexteSArreteApresLaLigneQuiPasseLaLimite) {
  QTreeWidget controle;
  ArbreSocietes arbre(controle);
  arbre.Ajouter(QString(), QStringLiteral("CLIENT"), QStringLiteral("CLIENT"));
  // 4000 lines of about 44 characters each are enough to pass the limit.
  for (int i = 0; i < 4000; ++i)
    arbre.Ajouter(QStringLiteral("CLIENT"), CleSociete(i), QStringLiteral("SOCIÉTÉ %1 - CONTACT").arg(i, 6, 10, QChar(u'0')));
  const QString texte = CacheListe::Texte(arbre, ParCategorie);
  ASSERT_TRUE(texte.endsWith(QStringLiteral("\r\n")));
  // Start of the last line. The search begins before the final line end: in "ab\r\ncd\r\n", of
  // size 8, it starts at 5, finds the line end at 2 and gives 4. The text up to there fits the
  // limit, and the last line takes it over.
  const qsizetype derniere = texte.lastIndexOf(QStringLiteral("\r\n"), texte.size() - 3) + 2;
  EXPECT_GT(texte.size(), CacheListe::kTailleMax);
  EXPECT_LE(derniere, CacheListe::kTailleMax);
}

// The group's own line is still written, with its child count of 1; only the child is left out. By
// letter, the children of the unknown region group are dropped as well.
TEST_F(CacheListeTest, LesEnfantsDesContactsPrivesNeSontJamaisEcrits) {
  QTreeWidget controle;
  ArbreSocietes arbre(controle);
  for (const QString& groupe : {kContactsPrives, kRegionInconnue, QStringLiteral("A")}) {
    arbre.Ajouter(QString(), groupe, groupe);
    arbre.Ajouter(groupe, u's' + groupe, QStringLiteral("ENFANT"));
  }
  EXPECT_EQ(CacheListe::Texte(arbre, ParCategorie), QStringLiteral(",1,CONTACTS PRIVES,CONTACTS PRIVES,,0\r\n"
                                                                   ",1, N.C., N.C.,,0\r\n"
                                                                   " N.C.,0,s N.C.,ENFANT,,0\r\n"
                                                                   ",1,A,A,,0\r\n"
                                                                   "A,0,sA,ENFANT,,0\r\n"));
  EXPECT_EQ(CacheListe::Texte(arbre, ParLettre), QStringLiteral(",1,CONTACTS PRIVES,CONTACTS PRIVES,,0\r\n"
                                                                ",1, N.C., N.C.,,0\r\n"
                                                                ",1,A,A,,0\r\n"
                                                                "A,0,sA,ENFANT,,0\r\n"));
}

// Skipped here are a line whose parent is unknown, one with too few fields and a second use of key
// s2, where the first text wins. The lines after them are still read.
TEST_F(CacheListeTest, LesLignesIllisiblesSontSautees) {
  ModeRapide(1);
  Fichiers::EcrireFichier(Cache(QStringLiteral("Cache- 1.txt")),
                          QStringLiteral(",2,CLIENT,CLIENT,6,33023\r\n"
                                         "INCONNU,0,s9,ORPHELINE,2,0\r\n"
                                         "CLIENT,0,s1\r\n"
                                         "CLIENT,0,s2,ACME,2,0\r\n"
                                         "CLIENT,0,s2,DOUBLON,2,0\r\n"
                                         ",1,CANDIDATS,CANDIDATS,6,14514005\r\n"
                                         "CANDIDATS,0,sCANDIDATS, 300 Contacts,,0\r\n"
                                         ",0,2012 SALON,2012 SALON,6,14514005\r\n"),
                          0);
  Construire();
  // CANDIDATS is not among the nodes, yet it counts below: CLIENT, s2, CANDIDATS, its placeholder
  // and 2012 SALON make 5.
  EXPECT_EQ(Noeuds(), (QStringList{"CLIENT|CLIENT", "  s2|ACME", "2012 SALON|2012 SALON"}));
  EXPECT_EQ(Couleur(QStringLiteral("CLIENT")), kOrangeClient);
  // Colour 0 in the file means that the node has no colour of its own, reported as -1.
  EXPECT_EQ(Couleur(QStringLiteral("s2")), -1);
  // The candidates' placeholder counts one; a text with a leading number
  // is no category.
  EXPECT_EQ(Compteur(), QStringLiteral(" 5 occurrences"));
  EXPECT_EQ(ecran->Etat().ListeCategories, (QStringList{"CLIENT", "CANDIDATS", "CONTACTS PRIVES"}));
}

// With no company in the database the build yields no node, and then no file is created.
TEST_F(CacheListeTest, UnArbreVideNEcritRien) {
  Construire();
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("Cache- 1.txt"))));
}
