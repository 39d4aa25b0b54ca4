// The company tree rebuilt from a real database, in every grouping.

#include "ListeTest.h"
#include "VerrouExterne.h"
#include "companies/ReglesListe.h"
#include "core/Arbres.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "shell/Accueil.h"
#include "shell/FormBasDePage.h"

#include <QApplication>
#include <QFrame>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ReglesListe;

namespace {

// Extra column values for a company, in the form Societe() takes as its last argument: the key is
// the column name. The literals go through fromUtf8 so that accented text keeps its letters.
QVariantMap AvecContact(const char* nom) { return {{QStringLiteral("NomContact"), QString::fromUtf8(nom)}}; }
QVariantMap Proprietaire(const char* login) { return {{QStringLiteral("Proprietaire"), QString::fromUtf8(login)}}; }

}  // namespace

// The tests share one path: Societe() or Contact() inserts rows, Construire() rebuilds the tree
// for a grouping, and Noeuds() returns it flat, two spaces per level, then key|text. A company's
// key is "s" and its number, and numbers follow the order of insertion: "s4" is the fourth company
// the test inserts. Reordering the insertions in a test therefore changes its expected keys.
class ListeSocietesTest : public ListeTest {};

// Seven companies go in and five come out. NULL and empty categories share the group N.C., while
// the "Candidats" and "DELETED" rows are neither shown nor counted, which gives the 5 occurrences.
TEST_F(ListeSocietesTest, CategoriesAvecLeursCouleursEtLeurListe) {
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"), AvecContact("DUPONT"));
  Societe(QStringLiteral("BETA"), QStringLiteral("Prospect"));
  Societe(QStringLiteral("GAMMA"), QStringLiteral("Clients Privés"));
  Societe(QStringLiteral("DELTA"), QVariant());
  Societe(QStringLiteral("EPSILON"), QString());
  Societe(QStringLiteral("ZETA"), QStringLiteral("Candidats"));
  Societe(QStringLiteral("ETA"), QStringLiteral("DELETED"));
  Construire();

  // A group's key and text are its category in capitals without accents, so "Clients Privés" is
  // looked up as CLIENTS PRIVES. The numbers s6 and s7 are missing because their categories are
  // left out.
  EXPECT_EQ(Noeuds(), (QStringList{
                          "N.C.|N.C.",
                          "  s4|DELTA",
                          "  s5|EPSILON",
                          "CLIENT|CLIENT",
                          "  s1|ACME - DUPONT",
                          "CLIENTS PRIVES|CLIENTS PRIVES",
                          "  s3|GAMMA",
                          "PROSPECT|PROSPECT",
                          "  s2|BETA",
                      }));
  EXPECT_EQ(Couleur(QStringLiteral("CLIENT")), kOrangeClient);
  EXPECT_EQ(Couleur(QStringLiteral("CLIENTS PRIVES")), kVertPrive);
  EXPECT_EQ(Couleur(QStringLiteral("PROSPECT")), kBleu);
  // Colours belong to the groups: a company leaf answers -1.
  EXPECT_EQ(Couleur(QStringLiteral("s1")), -1);
  EXPECT_EQ(Arbres::Image(*Noeud(QStringLiteral("CLIENT"))), kImageGroupe);
  EXPECT_EQ(Arbres::Image(*Noeud(QStringLiteral("s1"))), kImageFeuille);
  EXPECT_TRUE(Noeud(QStringLiteral("CLIENT"))->isExpanded());
  EXPECT_EQ(Compteur(), QStringLiteral(" 5 occurrences"));
  EXPECT_EQ(ecran->ModeListe(), ParCategorie);

  // CONTACTS PRIVES closes the list although no company here has that category. Four categories
  // found and this one make 5 entries; the menu adds a separator and the new-category action,
  // which puts the latter at index 6 of 7.
  const QStringList categories{"N.C.", "CLIENT", "CLIENTS PRIVES", "PROSPECT", "CONTACTS PRIVES"};
  EXPECT_EQ(ecran->Etat().ListeCategories, categories);
  ASSERT_EQ(ecran->ListeCategories()->count(), 5);
  EXPECT_EQ(ecran->ListeCategories()->item(4)->text(), kContactsPrives);
  // The categories, then a separator and "Nouvelle catégorie".
  ASSERT_EQ(ecran->MenuCatItem()->actions().size(), 7);
  EXPECT_EQ(ecran->MenuCatItem()->actions().at(1)->text(), QStringLiteral("CLIENT"));
  EXPECT_EQ(ecran->MenuCatItem()->actions().at(6)->objectName(), QStringLiteral("MenuNewCat"));
  EXPECT_FALSE(ecran->FrameBaseVide()->isVisibleTo(ecran.get()));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

// A search shows the categories the tree already showed: the list and the
// menu stay as they are; any change, in the base or made to the widgets
// from outside, gives them whole again.
TEST_F(ListeSocietesTest, LesCategoriesNeSontRefaitesQueLorsquEllesChangent) {
  const qint64 acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Societe(QStringLiteral("L'ÉTÉ À CÔTÉ"), QStringLiteral("Clients d'été « 2027 »"));
  Construire();
  // Flattens the list and the menu into one sequence, with "|" between them, so that a single
  // comparison covers both. A separator has no useful text and is written "---".
  auto montrees = [&] {
    QStringList textes;
    for (int i = 0; i < ecran->ListeCategories()->count(); ++i) textes << ecran->ListeCategories()->item(i)->text();
    textes << QStringLiteral("|");
    for (QAction* action : ecran->MenuCatItem()->actions())
      textes << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return textes;
  };
  const QStringList avant = montrees();
  ASSERT_EQ(avant, (QStringList{"CLIENT", "CLIENTS D ETE 2027", "CONTACTS PRIVES", "|", "CLIENT", "CLIENTS D ETE 2027",
                                "CONTACTS PRIVES", "---", "Nouvelle catégorie"}));
  // The action pointers are kept as well as the texts: a menu made again with the same categories
  // would show equal texts, and only the pointers can tell the difference.
  const QList<QAction*> actionsAvant = ecran->MenuCatItem()->actions();

  // "acm" is found in ACME and not in the other company's name, so the categories on offer must
  // not shrink to those of the search result.
  ecran->Recherche()->setText(QStringLiteral("acm"));
  ecran->InitListe();
  EXPECT_EQ(montrees(), avant);
  EXPECT_EQ(ecran->MenuCatItem()->actions(), actionsAvant) << "the same categories: the menu is not made again";

  // An empty attendues means that the expectation of the case before still holds. The order of the
  // cases matters: the first changes the base for good, and the three after it only disturb the
  // widgets, so they must all return to the lists of the first.
  const struct {
    const char* cas;
    std::function<void()> changer;
    QStringList attendues;
  } cas[] = {
      {"a category renamed in the base",
       [&] {
         // ACME was the only company in Client, so CLIENT disappears and PROSPECT takes its place
         // in alphabetical order, after CLIENTS D ETE 2027.
         ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET Categorie = 'Prospect' WHERE Num = ?"), {acme}));
         Construire();
       },
       {"CLIENTS D ETE 2027", "PROSPECT", "CONTACTS PRIVES", "|", "CLIENTS D ETE 2027", "PROSPECT", "CONTACTS PRIVES",
        "---", "Nouvelle catégorie"}},
      {"an entry of the list taken out", [&] { delete ecran->ListeCategories()->takeItem(0); }, {}},
      {"an entry of the list renamed", [&] { ecran->ListeCategories()->item(1)->setText(QStringLiteral("AUTRE")); }, {}},
      {"the menu's last entry taken out",
       [&] { ecran->MenuCatItem()->removeAction(ecran->MenuCatItem()->actions().last()); }, {}},
  };
  QStringList attendues = avant;
  for (const auto& c : cas) {
    // Each case starts from a full build with no search, then makes its change, then rebuilds
    // under a search. The widgets are disturbed after Construire(), so the InitListe() below is
    // what has to restore them.
    ecran->Recherche()->clear();
    Construire();
    c.changer();
    if (!c.attendues.isEmpty()) attendues = c.attendues;
    ecran->Recherche()->setText(QStringLiteral("cot"));
    ecran->InitListe();
    EXPECT_EQ(montrees(), attendues) << c.cas;
  }
}

// Other screens (the import assistant) get the categories and empty the
// search through the screen's own methods.
TEST_F(ListeSocietesTest, LesCategoriesEtLaRechercheParLesMethodesDeLEcran) {
  Societe(QStringLiteral("L'ÉTÉ À CÔTÉ"), QStringLiteral("Clients d'été « 2027 »"));
  Societe(QStringLiteral("BETA"), QStringLiteral("Prospect"));
  Construire();
  // The entry is added straight to the widget, with no rebuild after it, so Categories() passes
  // only if it reports what the list holds now and not what the last build found.
  ecran->ListeCategories()->addItem(QStringLiteral("NOUVELLE"));
  QStringList attendues;
  for (int i = 0; i < ecran->ListeCategories()->count(); ++i) attendues << ecran->ListeCategories()->item(i)->text();
  ASSERT_GE(attendues.size(), 3);
  EXPECT_EQ(ecran->Categories(), attendues);
  ecran->Recherche()->setText(QStringLiteral("l'été"));
  ecran->ViderRecherche();
  EXPECT_TRUE(ecran->Recherche()->text().isEmpty());
}

TEST_F(ListeSocietesTest, LesNomsAccentuesSontRangesParmiLeursLettres) {
  for (const char* nom : {"Zèbre", "Étude", "eau", "École", "Œuvre"}) Societe(QString::fromUtf8(nom), QStringLiteral("Client"));
  Societe(QStringLiteral("Alpha"), QStringLiteral("Électriciens"));
  Societe(QStringLiteral("Beta"), QStringLiteral("Fournisseur"));
  Construire();
  // Case and accents are set aside when sorting: eau, École, Étude. A plain sort by character code
  // would put Zèbre before all of them. Œuvre sorts as if written with OE, between Étude and
  // Zèbre, and the group ELECTRICIENS stands between CLIENT and FOURNISSEUR.
  EXPECT_EQ(Noeuds(), (QStringList{"CLIENT|CLIENT", "  s3|eau", "  s4|École", "  s2|Étude", "  s5|Œuvre", "  s1|Zèbre",
                                   "ELECTRICIENS|ELECTRICIENS", "  s6|Alpha", "FOURNISSEUR|FOURNISSEUR", "  s7|Beta"}));
  // In this grouping the leaf text is the company, " - " and the contact's name, so a company
  // without a contact ends in " - ". The groups A and B take the first four entries, and E starts
  // at index 4 with the accented names in it.
  Construire(QStringLiteral("Societe"));
  EXPECT_EQ(Noeuds().mid(0, 4), (QStringList{"A|A", "  s6|Alpha - ", "B|B", "  s7|Beta - "}));
  EXPECT_EQ(Noeuds().mid(4, 4), (QStringList{"E|E", "  s3|eau - ", "  s4|École - ", "  s2|Étude - "}));
}

TEST_F(ListeSocietesTest, LEcranMontrePourLaPremiereFoisConstruitSonArbre) {
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  EnregistrerFenetresSocietes();
  // Bringing the registered screen to the front shows it for the first time, and that is enough to
  // build the tree: one group and one company make 2 nodes.
  auto* societes = qobject_cast<FormProspect*>(Fenetres::AuPremierPlan(QStringLiteral("FormProspect")));
  ASSERT_TRUE(societes);
  EXPECT_EQ(societes->NombreNoeuds(), 2);
  // BETA is in the base before the screen is hidden and shown again, so a rebuild on every show
  // would give 3 nodes. The count stays at 2 because only the first show builds.
  Societe(QStringLiteral("BETA"), QStringLiteral("Client"));
  societes->hide();
  societes->show();
  EXPECT_EQ(societes->NombreNoeuds(), 2);
}

TEST_F(ListeSocietesTest, UneCategorieNumeriqueEstRenommee) {
  // The clock is fixed because the renaming stamps DtMAJ, which is compared to the second below.
  Horloge::Fixer(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
  Societe(QStringLiteral("SALON SA"), QStringLiteral("2012"));
  Construire();
  // A category made only of digits gets an N in front, in the tree and in the stored row alike.
  // Building the tree can therefore write to the base.
  EXPECT_EQ(Noeuds(), (QStringList{"N2012|N2012", "  s1|SALON SA"}));
  Enregistrements ligne = base->OuvrirEnregistrements(QStringLiteral("SELECT Categorie, DtMAJ FROM Societes"));
  EXPECT_EQ(ligne.Texte(QStringLiteral("Categorie")), QStringLiteral("N2012"));
  EXPECT_EQ(ligne.Texte(QStringLiteral("DtMAJ")), QStringLiteral("2026-03-02 09:30:00"));
}

TEST_F(ListeSocietesTest, SousCategoriesSousLeurPremierMot) {
  // With this option on, the first word of a category becomes a parent group and the full category
  // a group beneath it. "2012 Salon" gets no parent, since its first word is a number, and holds
  // its company directly.
  Principale::Perso.DefinirCoche(QStringLiteral("SousCat"), 1);
  Societe(QStringLiteral("A1"), QStringLiteral("Prospect chaud"));
  Societe(QStringLiteral("A2"), QStringLiteral("Prospect froid"));
  Societe(QStringLiteral("A3"), QStringLiteral("2012 Salon"));
  Societe(QStringLiteral("A4"), QStringLiteral("Client privé"));
  Construire();
  EXPECT_EQ(Noeuds(), (QStringList{
                          "2012 SALON|2012 SALON",
                          "  s3|A3",
                          "CLIENT|CLIENT",
                          "  CLIENT PRIVE|CLIENT PRIVE",
                          "    s4|A4",
                          "PROSPECT|PROSPECT",
                          "  PROSPECT CHAUD|PROSPECT CHAUD",
                          "    s1|A1",
                          "  PROSPECT FROID|PROSPECT FROID",
                          "    s2|A2",
                      }));
  // Each level is coloured by its own name: the parent CLIENT is orange while CLIENT PRIVE below
  // it is green. The list of categories takes the full names only, so the parents CLIENT and
  // PROSPECT are not in it.
  EXPECT_EQ(Couleur(QStringLiteral("CLIENT")), kOrangeClient);
  EXPECT_EQ(Couleur(QStringLiteral("CLIENT PRIVE")), kVertPrive);
  EXPECT_EQ(ecran->Etat().ListeCategories,
            (QStringList{"2012 SALON", "CLIENT PRIVE", "PROSPECT CHAUD", "PROSPECT FROID", "CONTACTS PRIVES"}));
}

TEST_F(ListeSocietesTest, UnGroupeDePlusDe200SocietesNAQuUnRemplacant) {
  // The two groups stand on either side of the limit: 200 companies are still listed one by one,
  // 201 are replaced by a single leaf whose key is "s" and the group's name. The counter adds up
  // companies and not nodes: 200 + 201 = 401.
  Societes(200, QStringLiteral("CLI"), QStringLiteral("Client"));
  Societes(201, QStringLiteral("PRO"), QStringLiteral("Prospect"));
  Construire();
  const QTreeWidgetItem* prospect = Noeud(QStringLiteral("PROSPECT"));
  ASSERT_TRUE(prospect);
  ASSERT_EQ(prospect->childCount(), 1);
  EXPECT_EQ(Arbres::Cle(*prospect->child(0)), QStringLiteral("sPROSPECT"));
  EXPECT_EQ(prospect->child(0)->text(0), QStringLiteral(" 201 Contacts"));
  EXPECT_EQ(Arbres::Image(*prospect->child(0)), kImageFeuille);
  EXPECT_EQ(Noeud(QStringLiteral("CLIENT"))->childCount(), 200);
  EXPECT_EQ(Principale::Texte(QStringLiteral("CategoriesLourdes")), QStringLiteral("'PROSPECT'"));
  EXPECT_EQ(Compteur(), QStringLiteral(" 401 occurrences"));
  // 200 companies and more make a tree that opens collapsed.
  EXPECT_FALSE(Noeud(QStringLiteral("CLIENT"))->isExpanded());

  ecran->DefinirGroupeOuvert(QStringLiteral("PROSPECT"));
  ecran->Categorie()->setText(QStringLiteral("Prospect"));
  Construire();
  EXPECT_EQ(Noeud(QStringLiteral("PROSPECT"))->childCount(), 201);
  EXPECT_FALSE(Noeud(QStringLiteral("sPROSPECT")));
  EXPECT_TRUE(Noeud(QStringLiteral("PROSPECT"))->isExpanded());
  EXPECT_FALSE(Noeud(QStringLiteral("CLIENT"))->isExpanded());
  EXPECT_EQ(Principale::Texte(QStringLiteral("CategoriesLourdes")), QString());
}

TEST_F(ListeSocietesTest, LesSocietesSansCategorieLourdesNeSontPasRemplies) {
  // Neither kind of row passes the limit alone: 150 empty categories and 60 NULL ones. Together
  // they make 210 in N.C., so the limit has to be applied to the merged group and not to each
  // stored value. ACME, inserted last, is number 211.
  Societes(150, QStringLiteral("SANS"), QString());
  Transaction transaction(*base);
  for (int i = 0; i < 60; ++i) Societe(QStringLiteral("NUL%1").arg(i), QVariant());
  EXPECT_TRUE(transaction.Valider());
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Construire();
  EXPECT_EQ(Noeuds(), (QStringList{"N.C.|N.C.", "  sN.C.| 210 Contacts", "CLIENT|CLIENT", "  s211|ACME"}));
}

TEST_F(ListeSocietesTest, PremiereLettreDuNom) {
  // "acier" comes before "Acme" because case is ignored and "i" precedes "m". "3 Suisses" has no
  // initial letter and goes to N.C., and the "Candidats" company gives no B group at all.
  Societe(QStringLiteral("Acme"), QStringLiteral("Client"), AvecContact("DUPONT"));
  Societe(QStringLiteral("acier"), QStringLiteral("Client"));
  Societe(QStringLiteral("3 Suisses"), QStringLiteral("Client"));
  Societe(QStringLiteral("Beta"), QStringLiteral("Candidats"));
  Construire(QStringLiteral("Societe"));
  EXPECT_EQ(ecran->ModeListe(), ParLettre);
  // The letter groups come from the count; the no-value group is made by
  // the first company that has no letter.
  // The no-value group comes first in every grouping.
  EXPECT_EQ(Noeuds(), (QStringList{"N.C.|N.C.", "  s3|3 Suisses - ", "A|A", "  s2|acier - ", "  s1|Acme - DUPONT"}));
  EXPECT_EQ(Couleur(QStringLiteral("A")), kBleu);
}

TEST_F(ListeSocietesTest, PremiereLettreLourde) {
  // The limit of 200 holds for letters too: 201 names in Z become one leaf with the key "sZ". They
  // take the numbers 1 to 201, hence s202 for Acme.
  Societes(201, QStringLiteral("Z"), QStringLiteral("Client"));
  Societe(QStringLiteral("Acme"), QStringLiteral("Client"));
  Construire(QStringLiteral("Societe"));
  EXPECT_EQ(Noeuds(), (QStringList{"A|A", "  s202|Acme - ", "Z|Z", "  sZ| 201 Contacts"}));
}

TEST_F(ListeSocietesTest, ContactsParPremiereLettreDuNom) {
  const qint64 acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  const qint64 dupont = Contact(acme, QStringLiteral("Dupont"), QStringLiteral("Jean"), {{"Fonction", "Gérant"}});
  const qint64 durand = Contact(acme, QStringLiteral("durand"), QStringLiteral("Anne"));
  const qint64 martin = Contact(acme, QStringLiteral("Martin"), QString());
  Construire(QStringLiteral("Nom"));
  // A contact's key joins the company's number and the contact's own, since one company can give
  // several leaves.
  const QString s = QStringLiteral("s%1 %2");
  // The leaf text is the name, a space, the first name, two spaces and the function. Missing parts
  // leave their spaces behind: "Martin" with neither ends in three. The counter gives contacts
  // here, 3 for a single company.
  EXPECT_EQ(Noeuds(), (QStringList{"D|D", "  " + s.arg(acme).arg(dupont) + "|Dupont Jean  Gérant",
                                   "  " + s.arg(acme).arg(durand) + "|durand Anne  ", "M|M",
                                   "  " + s.arg(acme).arg(martin) + "|Martin   "}));
  EXPECT_EQ(Compteur(), QStringLiteral(" 3 occurrences"));
}

// Every grouping sorts its groups and its leaves the French way, case and
// accents aside: one run per group, whatever the raw values it gathers.
TEST_F(ListeSocietesTest, ChaqueRegroupementSuitLOrdreFrancais) {
  // The same two categories are written in five ways: client, CLIENT and Client on one side, empty
  // and NULL on the other. Sorted on the stored values, the companies of a group would come in
  // several runs; the expected tree has each group once, with its names in a single order.
  const qint64 etienne = Societe(QStringLiteral("Étienne SA"), QStringLiteral("client"));
  const qint64 vide = Societe(QStringLiteral("Zèbre"), QStringLiteral(""));
  const qint64 nul = Societe(QStringLiteral("Abeille"), QVariant());
  const qint64 deplacee = Societe(QStringLiteral("Bois d'Arc"), QStringLiteral("CLIENT"));
  const qint64 autre = Societe(QStringLiteral("atelier"), QStringLiteral("Client"));
  const qint64 rien = Societe(QStringLiteral("Ébène"), QVariant());
  Construire();
  EXPECT_EQ(Noeuds(), (QStringList{"N.C.|N.C.", "  " + CleSociete(nul) + "|Abeille", "  " + CleSociete(rien) + "|Ébène",
                                   "  " + CleSociete(vide) + "|Zèbre", "CLIENT|CLIENT",
                                   "  " + CleSociete(autre) + "|atelier", "  " + CleSociete(deplacee) + "|Bois d'Arc",
                                   "  " + CleSociete(etienne) + "|Étienne SA"}));

  // VINCENT and Vincent are equal once case is ignored, so the first name decides: Cécile comes
  // before Théo although Théo was inserted first. ÉTIENNE is filed under E.
  const qint64 v1 = Contact(etienne, QStringLiteral("VINCENT"), QStringLiteral("Théo"));
  const qint64 v2 = Contact(etienne, QStringLiteral("Vincent"), QStringLiteral("Cécile"));
  const qint64 e1 = Contact(vide, QStringLiteral("ÉTIENNE"), QStringLiteral("Marc"));
  const qint64 a1 = Contact(vide, QStringLiteral("Arnaud"), QStringLiteral("Zoé"));
  Construire(QStringLiteral("Nom"));
  const QString s = QStringLiteral("  s%1 %2|");
  EXPECT_EQ(Noeuds(), (QStringList{"A|A", s.arg(vide).arg(a1) + "Arnaud Zoé  ", "E|E", s.arg(vide).arg(e1) + "ÉTIENNE Marc  ",
                                   "V|V", s.arg(etienne).arg(v2) + "Vincent Cécile  ",
                                   s.arg(etienne).arg(v1) + "VINCENT Théo  "}));

  // The first pair names its type and the other braces take it from there; without it the list
  // would have no type to deduce.
  for (const auto& [cp, ville] : {std::pair{"69001", "Lyon"}, {"13001", "Marseille"}, {"75001", "Paris"}, {"33000", "Bordeaux"}})
    Societe(QString::fromUtf8(ville), QStringLiteral("Prospect"), {{"CP", cp}, {"Pays", "France"}});
  // Same region, written with and without its country: one run of names.
  Societe(QStringLiteral("Villeurbanne"), QStringLiteral("Prospect"), {{"CP", "69100"}});
  Construire(QStringLiteral("Région"));
  QTreeWidgetItem* rhone = Noeud(QStringLiteral("RHÔNE-ALPES"));
  ASSERT_TRUE(rhone);
  ASSERT_EQ(rhone->childCount(), 2);
  EXPECT_TRUE(rhone->child(0)->text(0).startsWith(QStringLiteral("Lyon")));
  EXPECT_TRUE(rhone->child(1)->text(0).startsWith(QStringLiteral("Villeurbanne")));
  QStringList groupes;
  // A line that does not start with a space is a group. A group whose own label starts with a
  // space, such as the " N.C." of the regions, would be taken for a leaf here. The "N.C." expected
  // below holds the companies inserted earlier, which have neither postcode nor country.
  for (const QString& noeud : Noeuds()) {
    if (!noeud.startsWith(u' ')) groupes << noeud.section(u'|', 1);
  }
  EXPECT_EQ(groupes, (QStringList{"N.C.", "AQUITAINE", "ILE-DE-FRANCE", "PROVENCE-ALPES-CÔTE D'AZUR", "RHÔNE-ALPES"}));
}

// A rebuild (after a contact card closed, a company moved) keeps the nodes
// the user expanded and the current node, in a tree too big to expand whole.
TEST_F(ListeSocietesTest, UneReconstructionGardeLesNoeudsDepliesEtLaSelection) {
  // Two groups of 150 stay below the limit of 200 per group, so their companies are real leaves,
  // yet the 301 companies together are too many for the tree to open by itself. A group found open
  // after the rebuild can then only be one that was open before it.
  Societes(150, QStringLiteral("CLI"), QStringLiteral("Client"));
  Societes(150, QStringLiteral("PRO"), QStringLiteral("Prospect"));
  const qint64 beta = Societe(QStringLiteral("BETA"), QStringLiteral("Fournisseur"));
  Construire();
  ASSERT_GE(ecran->Arbre().Nombre(), 200);
  ASSERT_FALSE(Noeud(QStringLiteral("PROSPECT"))->isExpanded());
  Noeud(QStringLiteral("PROSPECT"))->setExpanded(true);
  ecran->Liste()->setCurrentItem(Noeud(CleSociete(beta)));
  ecran->InitListe();
  EXPECT_TRUE(Noeud(QStringLiteral("PROSPECT"))->isExpanded());
  EXPECT_FALSE(Noeud(QStringLiteral("CLIENT"))->isExpanded());
  ASSERT_TRUE(ecran->Liste()->currentItem());
  EXPECT_EQ(Arbres::Cle(*ecran->Liste()->currentItem()), CleSociete(beta));

  // Moved into a category written another way, the company takes its place
  // among the others, not the top of the group.
  EXPECT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET Categorie = 'prospect' WHERE Num = ?"), {beta}));
  // "prospect" and "Prospect" make the same group, so it grows to 151. BETA is first because B
  // sorts before the PRO names, and the group is still open from the earlier expansion.
  ecran->InitListe();
  QTreeWidgetItem* prospects = Noeud(QStringLiteral("PROSPECT"));
  ASSERT_EQ(prospects->childCount(), 151);
  EXPECT_EQ(prospects->child(0)->text(0), QStringLiteral("BETA"));
  EXPECT_TRUE(prospects->child(1)->text(0).startsWith(QStringLiteral("PRO")));
  EXPECT_TRUE(prospects->isExpanded());
}

TEST_F(ListeSocietesTest, RegionsDeFranceEtPaysEtrangersEnGras) {
  // Each row takes a different way to its group. 2A004 gives CORSE; 7500, one digit short, falls
  // back to FRANCE; 99000 belongs to no region and gives " N.C."; a foreign country is its own
  // group whatever its postcode; 69001 without a country is treated as French.
  Societe(QStringLiteral("AJACCIO"), QStringLiteral("Client"), {{"Pays", "France"}, {"CP", "2A004"}});
  Societe(QStringLiteral("PARIS"), QStringLiteral("Client"), {{"Pays", "France"}, {"CP", "7500"}});
  Societe(QStringLiteral("NULLE PART"), QStringLiteral("Client"), {{"Pays", "France"}, {"CP", "99000"}});
  Societe(QStringLiteral("BRUXELLES"), QStringLiteral("Client"), {{"Pays", "Belgique"}, {"CP", "1000"}});
  Societe(QStringLiteral("LYON"), QStringLiteral("Client"), {{"CP", "69001"}});
  Construire(QStringLiteral("Région"));
  // Regions and countries in the French order, the unknown region first.
  EXPECT_EQ(Noeuds(), (QStringList{" N.C.| N.C.", "  s3|NULLE PART - ", "BELGIQUE|BELGIQUE", "  s4|BRUXELLES - ",
                                   "CORSE|CORSE", "  s1|AJACCIO - ", "FRANCE|FRANCE", "  s2|PARIS - ",
                                   "RHÔNE-ALPES|RHÔNE-ALPES", "  s5|LYON - "}));
  // Bold marks a foreign country. FRANCE is a country label as well but stays plain, like the
  // regions.
  EXPECT_TRUE(Arbres::EstGras(*Noeud(QStringLiteral("BELGIQUE"))));
  EXPECT_FALSE(Arbres::EstGras(*Noeud(QStringLiteral("CORSE"))));
  EXPECT_FALSE(Arbres::EstGras(*Noeud(QStringLiteral("FRANCE"))));
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("Cache- 4.txt"))));
}

TEST_F(ListeSocietesTest, ColonnesDeLaListeDeTri) {
  // Both companies share a headcount and a day, but not a time of day: midnight and 10:30 must
  // still fall into one group. GAMMA has none of the three columns filled and goes to N.C. each
  // time.
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"),
          {{"Effectif", 50}, {"NomContact", "Dupont"}, {"DateCreation", "2024-01-15 00:00:00"}});
  Societe(QStringLiteral("BETA"), QStringLiteral("Client"),
          {{"Effectif", 50}, {"NomContact", "martin"}, {"DateCreation", "2024-01-15 10:30:00"}});
  Societe(QStringLiteral("GAMMA"), QStringLiteral("Client"));
  const struct {
    const char* colonne;
    QStringList arbre;
  } cas[] = {
      {"Effectif", {"N.C.|N.C.", "  s3|GAMMA - ", "Effectif 50|Effectif 50", "  s1|ACME - Dupont", "  s2|BETA - martin"}},
      {"NomContact", {"N.C.|N.C.", "  s3|GAMMA - ", "DUPONT|DUPONT", "  s1|ACME - Dupont", "MARTIN|MARTIN",
                      "  s2|BETA - martin"}},
      // A date column groups by day, shown as the day.
      {"DateCreation", {"N.C.|N.C.", "  s3|GAMMA - ", "DateCreation 15/01/2024|15/01/2024", "  s1|ACME - Dupont",
                        "  s2|BETA - martin"}},
  };
  // The kind of column shapes the group. A number carries the column name in key and text,
  // "Effectif 50"; a text is put in capitals, DUPONT; a date has the column name in its key but
  // only the day in its text.
  for (const auto& c : cas) {
    Construire(QString::fromUtf8(c.colonne));
    EXPECT_EQ(ecran->ModeListe(), ParColonne);
    EXPECT_EQ(Noeuds(), c.arbre) << c.colonne;
  }
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(ListeSocietesTest, UneColonneInconnueNEntrePasDansLeSQL) {
  // The grouping asked for is not the name of a column. The build answers with the message, and
  // the company is still in the base afterwards.
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Construire(QStringLiteral("Categorie); DELETE FROM Societes; --"));
  EXPECT_EQ(reponses->Textes(), QStringList{"Combinaison de recherche trop complexe"});
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Societes")).valeur.toInt(), 1);
}

TEST_F(ListeSocietesTest, ContactsPrivesEtDroitsDeConsultation) {
  // Both spellings fall into CONTACTS PRIVES, but only the one owned by jdupont, the user in this
  // test, is shown. SIENNE is hidden and still counted, so the counter says 4 for three leaves.
  Societe(QStringLiteral("MIENNE"), QStringLiteral("Contacts privés"), Proprietaire("jdupont"));
  Societe(QStringLiteral("SIENNE"), QStringLiteral("CONTACTS PRIVES"), Proprietaire("mmartin"));
  Societe(QStringLiteral("AUTRE"), QStringLiteral("Client"), Proprietaire("mmartin"));
  Societe(QStringLiteral("COMMUNE"), QStringLiteral("Client"));
  Construire();
  EXPECT_EQ(Noeuds(), (QStringList{"CLIENT|CLIENT", "  s3|AUTRE", "  s4|COMMUNE", "CONTACTS PRIVES|CONTACTS PRIVES",
                                   "  s1|MIENNE"}));
  EXPECT_EQ(Compteur(), QStringLiteral(" 4 occurrences"));

  // Without right 12, someone else's companies are counted but not shown.
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;0;1");
  Construire();
  // Rights are numbered from zero: the 0 is the thirteenth value, right 12. AUTRE, owned by
  // mmartin, leaves the tree, while COMMUNE stays because it has no owner. The counter does not
  // move.
  EXPECT_EQ(Noeuds(), (QStringList{"CLIENT|CLIENT", "  s4|COMMUNE", "CONTACTS PRIVES|CONTACTS PRIVES", "  s1|MIENNE"}));
  EXPECT_EQ(Compteur(), QStringLiteral(" 4 occurrences"));
}

TEST_F(ListeSocietesTest, SansDroit13LesSocietesDUnAutreServiceSontOmises) {
  // An owner's service is read from the parameters text of that user's row; the current user's own
  // comes from Perso. The two are compared to decide what is shown.
  EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (Utilisateur, Parametres) VALUES (?, ?), (?, ?)"),
                 {QStringLiteral("mmartin"), QStringLiteral("MonService=ACHATS\r\n"), QStringLiteral("pdurand"),
                  QStringLiteral("MonService=VENTES\r\n")}));
  Principale::Perso.DefinirTexte(QStringLiteral("MonService"), QStringLiteral("VENTES"));
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;0");
  Societe(QStringLiteral("ACHATS SA"), QStringLiteral("Client"), Proprietaire("mmartin"));
  Societe(QStringLiteral("VENTES SA"), QStringLiteral("Client"), Proprietaire("pdurand"));
  Societe(QStringLiteral("COMMUNE"), QStringLiteral("Client"));
  Construire();
  // ACHATS SA belongs to another service and is left out of the count as well, 2 instead of 3.
  // That differs from right 12, which hides companies but keeps them counted. A company without an
  // owner belongs to no other service and stays.
  EXPECT_EQ(Noeuds(), (QStringList{"CLIENT|CLIENT", "  s3|COMMUNE", "  s2|VENTES SA"}));
  EXPECT_EQ(Compteur(), QStringLiteral(" 2 occurrences"));
}

TEST_F(ListeSocietesTest, LaCorbeilleEstOteeMaisComptee) {
  Societe(QStringLiteral("JETEE"), QStringLiteral("Corbeille Trash"));
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Construire();
  // The trash is missing from the tree only: its company is still counted, and its category is
  // still offered in the list. Once its display is switched on, the next build shows the group in
  // grey.
  EXPECT_EQ(Noeuds(), (QStringList{"CLIENT|CLIENT", "  s2|ACME"}));
  EXPECT_EQ(Compteur(), QStringLiteral(" 2 occurrences"));
  EXPECT_TRUE(ecran->Etat().ListeCategories.contains(QStringLiteral("CORBEILLE TRASH")));

  ecran->DefinirAfficherCorbeille(1);
  Construire();
  EXPECT_EQ(Couleur(QStringLiteral("CORBEILLE TRASH")), kGrisCorbeille);
}

TEST_F(ListeSocietesTest, FiltreAvecOuSansWhereEtFiltreFautif) {
  Societe(QStringLiteral("PARIS SA"), QStringLiteral("Client"), {{"Ville", "Paris"}});
  Societe(QStringLiteral("LYON SA"), QStringLiteral("Client"), {{"Ville", "Lyon"}});
  Societe(QStringLiteral("EFFACEE"), QStringLiteral("DELETED"), {{"Ville", "Paris"}});
  // The filter is accepted with or without its "where". The form with OR checks how it is joined
  // to the other conditions: AND binds tighter than OR, so a filter added without parentheses
  // would let the DELETED company, also in Paris, back into the tree.
  for (const char* filtre : {"Ville = 'Paris'", " where Ville = 'Paris'", "Ville = 'Paris' OR Ville = 'Paris'"}) {
    Principale::Filtre = QString::fromUtf8(filtre);
    for (const char* regroupement : {"Categorie", "Societe", "Région", "Ville"}) {
      Construire(QString::fromUtf8(regroupement));
      // Two nodes are one group and PARIS SA, in every grouping.
      EXPECT_EQ(ecran->Arbre().Nombre(), 2) << filtre << " / " << regroupement;
      EXPECT_TRUE(Noeud(QStringLiteral("s1"))) << filtre << " / " << regroupement;
    }
  }
  EXPECT_TRUE(ecran->MarqueurFiltre()->isVisibleTo(ecran.get()));
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("Cache- 1.txt"))));
  EXPECT_TRUE(reponses->Questions().isEmpty());

  // Two separate equals signs are a syntax error in SQLite, so the query itself fails and the user
  // gets the message.
  Principale::Filtre = QStringLiteral("Ville = = 'Paris'");
  Construire();
  EXPECT_EQ(reponses->Textes(), QStringList{"Combinaison de recherche trop complexe"});

  Principale::Filtre.clear();
  Construire();
  EXPECT_FALSE(ecran->MarqueurFiltre()->isVisibleTo(ecran.get()));
}

TEST_F(ListeSocietesTest, UneBaseOccupeeNEstPasUnFiltreFautif) {
  Societe(QStringLiteral("PARIS SA"), QStringLiteral("Client"), {{"Ville", "Paris"}});
  const QString filtre = QStringLiteral("Ville = 'Paris'");
  for (const QString& f : {filtre, QString()}) {
    SCOPED_TRACE(f.toStdString());
    // A new responder for each pass, so that the count of one message below concerns this pass
    // alone.
    reponses = RepondeurScripte::Installer();
    Principale::Filtre = f;
    {
      // The lock lasts until the closing brace. The build inside the block meets a busy base; the
      // one after it finds the base free again.
      VerrouExterne autre(Principale::Chemin + QStringLiteral("/Brennix.dat"));
      ASSERT_TRUE(autre.Pret());
      Construire();
    }
    ASSERT_EQ(reponses->Textes().size(), 1);
    EXPECT_TRUE(reponses->Textes().at(0).startsWith(QStringLiteral("La base de données ne peut pas être lue pour le moment")))
        << qPrintable(reponses->Textes().at(0));
    EXPECT_EQ(Principale::Filtre, f) << "the user's filter is kept";

    // The same build now succeeds without anything being entered again, and the message count
    // still stands at 1.
    Construire();
    EXPECT_TRUE(Noeud(QStringLiteral("s1")));
    EXPECT_EQ(reponses->Textes().size(), 1);
  }
}

TEST_F(ListeSocietesTest, UnAutrePosteEnregistrePendantUneLongueReconstruction) {
  constexpr int kSocietes = 2500;
  Societes(kSocietes, QStringLiteral("Société "), QStringLiteral("Client"));
  const QString fichier = Principale::Chemin + QStringLiteral("/Brennix.dat");
  // -1 means that the writer has not run. It is also the value left if the timer never catches the
  // build at work, so the 0 expected at the end proves both that the writer ran during the build
  // and that it succeeded.
  int code = -1;
  QByteArray erreur;
  QTimer temoin;
  temoin.setInterval(0);
  QObject::connect(&temoin, &QTimer::timeout, [&] {
    // Window events run while the tree is being built.
    if (ecran->Etat().NbOccurrences < 1000 || code != -1) return;
    // The timer is stopped before the process starts, so a single writer runs. The wait then
    // blocks this thread with the rebuild suspended halfway beneath it: the other process has to
    // get its write through at that point, which a lock held by the rebuild would prevent.
    temoin.stop();
    QProcess ecrivain;
    ecrivain.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_ecrivain"),
                   {fichier, QStringLiteral("1"), QStringLiteral("poste2")});
    ecrivain.waitForFinished(30000);
    code = ecrivain.exitCode();
    erreur = ecrivain.readAllStandardError();
  });
  temoin.start();
  Construire(QStringLiteral("Région"));
  EXPECT_EQ(code, 0) << erreur.constData();
  // Both sides must come out whole: the other station's event is stored, and the build still
  // counts all 2500 companies without a message.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Evenements WHERE Utilisateur = 'poste2'")).valeur.toInt(), 1);
  EXPECT_EQ(Compteur(), QStringLiteral(" %1 occurrences").arg(kSocietes));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(ListeSocietesTest, LaSocieteDeLaCarteEstSurFondGris) {
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  const qint64 beta = Societe(QStringLiteral("BETA"), QStringLiteral("Client"));
  // The card's company is set before the build, which is when the background is painted. Its
  // neighbour has no brush at all, not a white one.
  ecran->DefinirNum(QString::number(beta));
  Construire();
  EXPECT_EQ(Noeud(QStringLiteral("s2"))->background(0).color(), QColor(238, 238, 238));
  EXPECT_EQ(Noeud(QStringLiteral("s1"))->background(0).style(), Qt::NoBrush);
}

TEST_F(ListeSocietesTest, BaseVideLaisseLeCadreDeBaseVide) {
  // Even with no company, the list of categories still offers CONTACTS PRIVES.
  Construire();
  EXPECT_EQ(Compteur(), QStringLiteral(" 0 occurrences"));
  EXPECT_TRUE(ecran->FrameBaseVide()->isVisibleTo(ecran.get()));
  EXPECT_EQ(ecran->Etat().ListeCategories, QStringList{kContactsPrives});
}

// The texts a label was painted with (repainted at once while the rebuild
// runs).
class TextesPeints : public QObject {
 public:
  // The label is only watched, not owned. Qt drops the filter by itself when either object is
  // destroyed.
  void Suivre(QLabel* libelle) { libelle->installEventFilter(this); }
  // Records the text at the moment of painting, so a text set and replaced before any repaint
  // leaves no trace. Returning false lets the label paint as usual. The cast holds because
  // Suivre() accepts nothing but labels.
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (evenement->type() == QEvent::Paint) textes << static_cast<QLabel*>(objet)->text();
    return false;
  }
  QStringList textes;
};

// Every 1000 companies the count shows: on the splash while it is open,
// else under the tree.
TEST_F(ListeSocietesTest, LaProgressionSAfficheToutesLes1000Societes) {
  // Ten categories of 100 reach exactly 1000, the first step of the progress count, while each
  // group stays below the limit of 200.
  for (int i = 0; i < 10; ++i) Societes(100, QStringLiteral("SOC"), QStringLiteral("Client %1").arg(i));
  // A hidden label gets no paint event, so without this line nothing would be recorded.
  ecran->show();
  TextesPeints compteur;
  compteur.Suivre(ecran->NbContacts());
  Construire();
  EXPECT_TRUE(compteur.textes.contains(QStringLiteral("1000")));
  EXPECT_EQ(Compteur(), QStringLiteral(" 1000 occurrences"));

  // The splash is registered and opened only now, after a first build that had to use the label
  // under the tree.
  Fenetres::Enregistrer(QStringLiteral("Accueil"), [] { return new Accueil; });
  auto* splash = static_cast<Accueil*>(Fenetres::AuPremierPlan(QStringLiteral("Accueil")));
  TextesPeints accueil;
  // All the labels of the splash are followed, so the test does not depend on which of them shows
  // the progress. The texts of the first build are cleared, otherwise the check that 1000 is
  // absent would fail on them.
  for (QLabel* libelle : splash->findChildren<QLabel*>()) accueil.Suivre(libelle);
  compteur.textes.clear();
  Construire();
  EXPECT_FALSE(compteur.textes.contains(QStringLiteral("1000")));
  EXPECT_TRUE(accueil.textes.contains(QStringLiteral("Chargement des sociétés 1000")));
  EXPECT_TRUE(accueil.textes.contains(QStringLiteral("Chargement des données (4c)")));
  EXPECT_EQ(splash->Info(), QStringLiteral("Chargement des données (4d)"));
}

TEST_F(ListeSocietesTest, RienDuToutDansLInstanceAuto) {
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  // In this instance the build changes nothing: no nodes, an empty counter, no search result, and
  // a mode still at ParCategorie although the grouping by company name was asked for.
  Principale::LigneDeCommande = QStringLiteral("Auto");
  ecran->Recherche()->setText(QStringLiteral("zzz"));
  Construire(QStringLiteral("Societe"));
  EXPECT_EQ(ecran->Arbre().Nombre(), 0);
  EXPECT_EQ(Compteur(), QString());
  EXPECT_EQ(ecran->ModeListe(), ParCategorie);
  EXPECT_EQ(ecran->ResultatRecherche(), QString());
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("Cache- 2.txt"))));
}

// The category count is timed: a slow one switches fast mode on.
TEST_F(ListeSocietesTest, UnComptageLentPasseEnModeRapide) {
  // The footer must be registered for the message about fast mode to have a window to go to; it is
  // read back below from its InfoSysteme property.
  Fenetres::Enregistrer(QStringLiteral("FormBasDePage"), [] { return new FormBasDePage; });
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Horloge::Fixer(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
  // SQLite calls the handler about once per instruction of its virtual machine, and each call
  // moves the fixed clock on by 5 seconds, so a query seems slow without any real wait. Returning
  // 0 lets the query go on; another value would interrupt it.
  sqlite3_progress_handler(
      base->Poignee(), 1,
      [](void*) {
        Horloge::Fixer(Horloge::Maintenant().addSecs(5));
        return 0;
      },
      nullptr);
  Construire();
  // Removed as soon as the build is over, so that later queries no longer move the clock.
  sqlite3_progress_handler(base->Poignee(), 0, nullptr, nullptr);
  EXPECT_EQ(Principale::Coche(QStringLiteral("ModeRapide")), 1);
  QWidget* basDePage = Fenetres::Instance(QStringLiteral("FormBasDePage"));
  ASSERT_TRUE(basDePage);
  EXPECT_EQ(basDePage->property("InfoSysteme").toString(), QStringLiteral("Mode optimisé (Auto)"));
}

TEST_F(ListeSocietesTest, UneReconstructionDemandeePendantUneAutreEstFaiteApres) {
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  int appels = 0;
  bool enCoursPendantLAppel = false;
  // A timer of zero fires at the first events handled, which is while Construire() is running. The
  // tree still has no nodes just after the inner InitListe(), which shows that this call came back
  // without building.
  QTimer::singleShot(0, ecran.get(), [&] {
    ++appels;
    ecran->DefinirRegroupement(QStringLiteral("Societe"));
    ecran->InitListe();
    enCoursPendantLAppel = ecran->Arbre().Nombre() == 0;
  });
  Construire();
  EXPECT_EQ(appels, 1);
  // The call made during the rebuild returned at once; the tree was built
  // again afterwards, for the grouping it asked for.
  EXPECT_TRUE(enCoursPendantLAppel);
  EXPECT_EQ(ecran->ModeListe(), ParLettre);
  EXPECT_EQ(Noeuds(), (QStringList{"A|A", "  s1|ACME - "}));
}

// A card dropped on the tree: its contact is written; a card the database
// refuses gives the message and leaves nothing.
TEST_F(ListeSocietesTest, UneCarteDeposeeSurLArbre) {
  const QString chemin = Racine() + QStringLiteral("/carte.vcf");
  QFile carte(chemin);
  ASSERT_TRUE(carte.open(QIODevice::WriteOnly));
  // Accents, apostrophes and guillemets in the card check that the values reach the base
  // unchanged. The file is closed before the drop so that its content is written out when the
  // screen reads it.
  carte.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Hélène D'Arcy\r\nORG:L'Atelier « Dupré »\r\nEMAIL:h@atelier.fr\r\nEND:VCARD\r\n");
  carte.close();
  // A drop is played as two events, since a widget has to accept the drag before it gets the drop.
  // They go to the viewport, where Qt delivers the mouse and drag events of a scrolling view.
  // sendEvent() returns once the event is handled, so the local data lives long enough.
  const auto deposer = [&] {
    QMimeData donnees;
    donnees.setUrls({QUrl::fromLocalFile(chemin)});
    QWidget* zone = ecran->Liste()->viewport();
    QDragEnterEvent entree(QPoint(5, 5), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &entree);
    QDropEvent depot(QPointF(5, 5), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &depot);
  };
  // The refusal strikes the contact and not the company. ABORT undoes only the statement that
  // failed, so finding no company and no event afterwards means that the import undid its other
  // writes too.
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TRIGGER RefusContact BEFORE INSERT ON Contacts BEGIN "
                                            "SELECT RAISE(ABORT, 'refus du test'); END")));
  deposer();
  EXPECT_EQ(reponses->Textes(), QStringList{"Erreur lors de l'import de cette carte de visite"});
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Societes")).valeur.toInt(), 0);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Evenements")).valeur.toInt(), 0);
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP TRIGGER RefusContact")));
  // The same card goes through once the trigger is gone. The new company gets a category of its
  // own for dropped cards, and the full name of the card is split into first name and name.
  deposer();
  EXPECT_EQ(reponses->Textes().size(), 1) << "no second message";
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Categorie FROM Societes")).valeur.toString(), QStringLiteral("DRAG AND DROP VCARD"));
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Prenom || ' ' || Nom FROM Contacts")).valeur.toString(), QStringLiteral("Hélène D'Arcy"));
}
