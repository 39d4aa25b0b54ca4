/*
 * Checks that a QTreeWidget written to a text file in the temporary folder can be rebuilt from it.
 * Most tests build nodes in one tree, save it, load the file into a second tree and compare both
 * through a flat text description. Others write the bytes by hand to show what the loader accepts,
 * drops or cuts off. Both trees must have the same image list before nodes are made or loaded,
 * since the file stores image numbers and not pictures.
 */
#include "Octets.h"
#include "commun/EnvironnementTest.h"
#include "core/Arbres.h"
#include "core/FichierArbre.h"

#include <QPixmap>
#include <QTreeWidget>

using namespace Arbres;

namespace {

class FichierArbreTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    // Image numbers count from 1 in this list and 0 means no image, so with two icons the valid
    // values are 0, 1 and 2.
    for (QTreeWidget* arbre : {&source, &copie}) DefinirImages(*arbre, {Icone(Qt::red), Icone(Qt::blue)});
  }

  static QIcon Icone(Qt::GlobalColor couleur) {
    QPixmap image(16, 16);
    image.fill(couleur);
    return QIcon(image);
  }

  // Adds a node to source, under parent or at the top when parent is null; Qt then owns it. The
  // default colour of -1 stands for the system colour, which the file cannot give back, so a test
  // comparing both trees directly must pass a colour.
  QTreeWidgetItem* Noeud(QTreeWidgetItem* parent, const QString& cle, const QString& texte, int image = 0,
                         qint64 couleur = -1, bool gras = false) {
    auto* noeud = new QTreeWidgetItem(QStringList{texte});
    DefinirCle(*noeud, cle);
    DefinirImage(source, *noeud, image);
    DefinirCouleurTexte(*noeud, couleur);
    DefinirGras(*noeud, gras);
    if (parent) {
      parent->addChild(noeud);
    } else {
      source.addTopLevelItem(noeud);
    }
    return noeud;
  }

  QString Fichier(const QString& nom) { return Temporaire(nom); }

  QTreeWidget source;
  QTreeWidget copie;
};

// Every node of the tree, depth first: key, text, image, colour, bold, and
// "+" for an expanded node.
QStringList Contenu(const QTreeWidget& arbre) {
  // Depth shows as two spaces per level, so two trees with the same nodes under different parents
  // give different lists.
  QStringList lignes;
  // A std::function is needed because the lambda calls itself by name, which an auto variable does
  // not allow.
  std::function<void(const QTreeWidgetItem&, int)> decrire = [&](const QTreeWidgetItem& noeud, int niveau) {
    lignes << QString(2 * niveau, u' ') +
                  QStringList{Cle(noeud), noeud.text(0), QString::number(Image(noeud)),
                              QString::number(CouleurTexte(noeud)), EstGras(noeud) ? QStringLiteral("gras") : QString(),
                              noeud.isExpanded() ? QStringLiteral("+") : QString()}
                      .join(u'|');
    for (int i = 0; i < noeud.childCount(); ++i) decrire(*noeud.child(i), niveau + 1);
  };
  for (int i = 0; i < arbre.topLevelItemCount(); ++i) decrire(*arbre.topLevelItem(i), 0);
  return lignes;
}

}  // namespace

TEST_F(FichierArbreTest, UnArbreRevientInchange) {
  // Keys and texts hold the characters the format itself uses: commas, quotes at the start or
  // inside, and a line break within a field.
  QTreeWidgetItem* societe = Noeud(nullptr, QStringLiteral("S12"), QStringLiteral("Société Générale, Paris"), 1, 0x0000FF, true);
  QTreeWidgetItem* contact = Noeud(societe, QStringLiteral("C1"), QStringLiteral("Dupont, Jean \"le grand\""), 2, 0x00C000);
  Noeud(contact, QStringLiteral("E1"), QStringLiteral("\"Devis\" n°12, à relancer"), 0, 0);
  Noeud(societe, QStringLiteral("clé, avec virgule"), QStringLiteral("Première ligne\r\nseconde ligne"), 0, 0x123456);
  Noeud(societe, QStringLiteral("\"guillemets\""), QStringLiteral("ni virgule ni guillemet en tête: \"x\""), 0, 0);
  Noeud(nullptr, QStringLiteral("a,b"), QStringLiteral("Œuvre à 5 €, ça coûte"), 2, 0xFFFFFF, true);
  source.expandAll();

  ASSERT_TRUE(SauverArbre(source, QStringLiteral("ListeAff.txt")));
  ChargerArbre(copie, QStringLiteral("ListeAff.txt"));

  QStringList attendu = Contenu(source);
  for (QString& ligne : attendu) {
    if (ligne.endsWith(u'+')) ligne.chop(1);  // loaded nodes are collapsed
  }
  EXPECT_EQ(Contenu(copie), attendu);
  // The number alone could match with a wrong picture; the red pixel shows that image 1 is the
  // first icon of the list.
  EXPECT_EQ(copie.topLevelItem(0)->icon(0).pixmap(16).toImage().pixel(0, 0), QColor(Qt::red).rgb());
}

TEST_F(FichierArbreTest, FormatDuFichier) {
  QTreeWidgetItem* racine = Noeud(nullptr, QStringLiteral("R"), QStringLiteral("Société"), 1, 255, true);
  Noeud(racine, QStringLiteral("e1"), QStringLiteral("Enfant 1"));  // system colour
  Noeud(racine, QStringLiteral("e2"), QStringLiteral("Dupont, fils"), 0, 0x00FF00);

  ASSERT_TRUE(SauverArbre(source, QStringLiteral("ListeMails.txt")));
  // Fields are parent key, number of children, key, text, image, colour and bold. A parent is
  // written before its children, quotes appear only where the text needs them, and a blank line
  // closes the file. Colours are decimal: 0x00FF00 gives 65280.
  EXPECT_EQ(LireOctets(Fichier(QStringLiteral("ListeMails.txt"))),
            QByteArray(",2,R,Soci\xC3\xA9t\xC3\xA9,1,255,1\r\n"
                       "R,0,e1,Enfant 1,0,0,0\r\n"
                       "R,0,e2,\"Dupont, fils\",0,65280,0\r\n"
                       "\r\n"));

  ChargerArbre(copie, QStringLiteral("ListeMails.txt"));
  EXPECT_EQ(Contenu(copie), (QStringList{QStringLiteral("R|Société|1|255|gras|"),
                                         QStringLiteral("  e1|Enfant 1|0|0||"),  // the system colour comes back black
                                         QStringLiteral("  e2|Dupont, fils|0|65280||")}));
}

TEST_F(FichierArbreTest, LesLignesInvalidesEtLeursDescendantsSontIgnores) {
  // A dropped line takes its descendants along: o2 goes with o1, and i1 with i, whose image 3
  // exceeds the two icons. A blank line does not stop the reading, as b follows it. Numbers are
  // read loosely, " 25 5x" giving 255, but text keeps its spaces. The last line has seven fields
  // and is still dropped, as no line end follows. The split in "\xE9""e" keeps the e out of the
  // hexadecimal escape.
  EcrireOctets(Fichier(QStringLiteral("ListeRapports.txt")),
               ",1,a,Racine A,0,0,0\r\n"
               "a,0,a1,Enfant de A,0,255,1\r\n"
               "x,1,o1,Parent inconnu,0,0,0\r\n"
               "o1,0,o2,Orphelin,0,0,0\r\n"
               ",0,a,Cl\xE9 d\xE9j\xE0 prise,0,0,0\r\n"
               ",1,i,Image hors de la liste,3,0,0\r\n"
               "i,0,i1,Sous une image hors de la liste,0,0,0\r\n"
               ",0,c,Six champs,0,0\r\n"
               ",0,h,Huit champs,0,0,0,0\r\n"
               "\r\n"
               "sans virgule\r\n"
               ",0,b, 12 , 2 ,  25 5x,1\r\n"
               ",0,d,Derni\xE8re ligne coup\xE9""e,0,0,0");
  // Loading replaces the content, so this old node must be gone afterwards.
  copie.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("ancien")}));

  ChargerArbre(copie, QStringLiteral("ListeRapports.txt"));
  EXPECT_EQ(Contenu(copie), (QStringList{QStringLiteral("a|Racine A|0|0||"), QStringLiteral("  a1|Enfant de A|0|255|gras|"),
                                         QStringLiteral("b| 12 |2|255|gras|")}));
}

TEST_F(FichierArbreTest, LesEnfantsDUnNoeudSansCleReviennentALaRacine) {
  // A child names its parent by key, and an empty parent key means the top level. Message is
  // therefore saved like a root and comes back beside Dossier, not under it.
  QTreeWidgetItem* sansCle = Noeud(nullptr, QString(), QStringLiteral("Dossier"));
  Noeud(sansCle, QStringLiteral("m1"), QStringLiteral("Message"));
  ASSERT_TRUE(SauverArbre(source, QStringLiteral("/TreeView.txt")));
  ChargerArbre(copie, QStringLiteral("/TreeView.txt"));
  EXPECT_EQ(Contenu(copie), (QStringList{QStringLiteral("|Dossier|0|0||"), QStringLiteral("m1|Message|0|0||")}));
}

TEST_F(FichierArbreTest, ArbreVideEtFichierAbsent) {
  ASSERT_TRUE(SauverArbre(source, QStringLiteral("vide.txt")));
  EXPECT_EQ(LireOctets(Fichier(QStringLiteral("vide.txt"))), QByteArray("\r\n"));

  copie.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("ancien")}));
  copie.show();
  ChargerArbre(copie, QStringLiteral("vide.txt"));
  EXPECT_EQ(copie.topLevelItemCount(), 0);

  copie.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("ancien")}));
  // A missing file still empties the tree, and must leave it visible with painting enabled, as a
  // completed load does.
  ChargerArbre(copie, QStringLiteral("absent.txt"));
  EXPECT_EQ(copie.topLevelItemCount(), 0);
  EXPECT_TRUE(copie.isVisible());
  EXPECT_TRUE(copie.updatesEnabled());
  // A tree that is not shown is not shown by loading it.
  ChargerArbre(source, QStringLiteral("absent.txt"));
  EXPECT_FALSE(source.isVisible());
}

TEST_F(FichierArbreTest, SeulsLesDeuxCentMillePremiersOctetsSontLus) {
  QByteArray contenu;
  for (int i = 0; i < 2100; ++i) {
    QByteArray ligne = ",0,k" + QByteArray::number(10000 + i) + ",";
    // The start is 4 + 5 + 1 = 10 bytes and the end 8, leaving 81 for the text. Numbering from
    // 10000 keeps five digits throughout, so the length never varies.
    ligne += QByteArray(99 - ligne.size() - 8, 'x') + ",0,0,0\r\n";  // every line 99 bytes long
    contenu += ligne;
  }
  ASSERT_EQ(contenu.size(), 2100 * 99);
  EcrireOctets(Fichier(QStringLiteral("gros.txt")), contenu);

  ChargerArbre(copie, QStringLiteral("gros.txt"));
  // 200000 bytes hold 2020 whole lines and the start of the next one, which is dropped.
  ASSERT_EQ(copie.topLevelItemCount(), 2020);
  EXPECT_EQ(Cle(*copie.topLevelItem(2019)), QStringLiteral("k12019"));
}

TEST_F(FichierArbreTest, UnDossierTemporaireAbsentFaitEchouerLaSauvegarde) {
  // Set after SetUp, so the save must read TEMP when it is called; the folder named here is not
  // created.
  qputenv("TEMP", QFile::encodeName(Racine() + QStringLiteral("/absent")));
  Noeud(nullptr, QStringLiteral("a"), QStringLiteral("A"));
  EXPECT_FALSE(SauverArbre(source, QStringLiteral("ListeAff.txt")));
}
