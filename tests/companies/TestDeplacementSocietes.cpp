// Moving companies to another category from the company menu.

#include "CommandesTest.h"
#include "TemoinProcessus.h"
#include "core/DeclenchementProcessus.h"
#include "companies/CommandesListe.h"
#include "companies/ExecutionCommande.h"
#include "core/Fichiers.h"
#include "core/Principale.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

using namespace CommandesListe;

// Moves companies to another category through the two menu handlers, MenuCatItem_Click for a
// category that exists and MenuNewCat_Click for one typed in, and checks the rows, the history and
// the tree afterwards. A test inserts its companies, builds the screen and shows a card or sets a
// selection. It scripts its answers before it calls the handler, since the questions come up
// during that call. Where nothing may be written, Instantane() is taken before and compared after.
// The looping tests delete their companies at the end of a turn, so that the next case starts with
// its own pair.
class DeplacementTest : public CommandesTest {};

TEST_F(DeplacementTest, LaSocieteDeLaCarteVaDansUneCategorieExistante) {
  struct Cas {
    const char* categorie;
    const char* proprietaire;
  };
  // ACME starts out owned by mmartin. The move to CONTACTS PRIVES has to hand it to jdupont, the
  // user named in the history; the move to PROSPECT has to leave the owner as it was.
  const Cas cas[] = {{"CONTACTS PRIVES", "jdupont"}, {"PROSPECT", "mmartin"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.categorie);
    const qint64 acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"), {{"Proprietaire", "mmartin"}});
    Societe(QStringLiteral("BETA"), QStringLiteral("Prospect"));
    Construire();
    Montrer(acme);
    // Drops the calls recorded during the set-up, so that the size of 1 asserted below counts only
    // what the click set off.
    OublierAppelsProcessus();

    MenuCatItem_Click(*ecran, ItemCategorie(QString::fromLatin1(c.categorie)));

    EXPECT_EQ(Categorie(acme), QString::fromLatin1(c.categorie));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT DtMAJ FROM Societes WHERE Num = ?"), {acme}).toString(), maintenantBase);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT Proprietaire FROM Societes WHERE Num = ?"), {acme}).toString(),
              QString::fromLatin1(c.proprietaire));
    // The old category is quoted as it was stored and the new one as the menu gives it. The second
    // case reads "Changement catégorie : Client > PROSPECT Par jdupont".
    EXPECT_EQ(Historique(acme),
              QStringList{QStringLiteral("Changement catégorie : Client > %1 Par jdupont").arg(c.categorie)});
    // The event belongs to 'Systeme' although its text names jdupont, and its three dates must all
    // equal the moment of the move. A date left out would bring the count to 0.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT count(*) FROM Evenements WHERE NumSoc = ? AND Utilisateur = 'Systeme' "
                                    "AND DateEvenement = ? AND DateCreationEvt = ? AND DtMAJ = ?"),
                     {acme, maintenantBase, maintenantBase, maintenantBase})
                  .toInt(),
              1);
    // An assertion that stops the test, because first() may not be called on an empty list.
    ASSERT_EQ(AppelsProcessus().size(), 1);
    EXPECT_EQ(AppelsProcessus().first().declencheur, 3);
    EXPECT_EQ(AppelsProcessus().first().texte, QString());
    EXPECT_EQ(AppelsProcessus().first().numSoc, acme);
    EXPECT_EQ(ecran->Categorie()->text(), QString::fromLatin1(c.categorie));
    // The tree shows the company in its new group, opened.
    ASSERT_NE(Noeud(QString::fromLatin1(c.categorie)), nullptr);
    EXPECT_TRUE(Noeud(QString::fromLatin1(c.categorie))->isExpanded());
    // A group is found under its category name and a company under "s" followed by its Num.
    // Comparing the parent pointer shows that the company hangs below the new group itself, not
    // below another one with the same caption.
    EXPECT_EQ(Noeud(QStringLiteral("s%1").arg(acme))->parent(), Noeud(QString::fromLatin1(c.categorie)));
    // Both tables are emptied, as the next case inserts ACME and BETA again and expects a single
    // history line.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
  }
}

// With a selection set, the move covers the selected companies and not just the one on the card.
// Each has to keep its own former category in its history, so that category must be read before
// the row is overwritten.
TEST_F(DeplacementTest, UneSelectionEcritLAncienneCategorieDeChaqueSociete) {
  const qint64 a = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  const qint64 b = Societe(QStringLiteral("BETA"), QStringLiteral("Prospect"));
  const qint64 c = Societe(QStringLiteral("GAMMA"), QStringLiteral("Fournisseur"));
  // DELTA shares ACME's category but is not selected. It would show up a move that went by
  // category instead of by number.
  const qint64 autre = Societe(QStringLiteral("DELTA"), QStringLiteral("Client"));
  Construire();
  Montrer(a);
  // A number that names no company and a part that is not a number are passed over.
  ecran->DefinirSelectionMultiple(QStringLiteral("%1 %2 999 1;DROP %3 ").arg(a).arg(b).arg(c));

  MenuCatItem_Click(*ecran, ItemCategorie(QStringLiteral("FOURNISSEUR")));

  for (const qint64 num : {a, b, c}) EXPECT_EQ(Categorie(num), QStringLiteral("FOURNISSEUR"));
  EXPECT_EQ(Categorie(autre), QStringLiteral("Client"));
  EXPECT_EQ(Historique(a), QStringList{"Changement catégorie : Client > FOURNISSEUR Par jdupont"});
  EXPECT_EQ(Historique(b), QStringList{"Changement catégorie : Prospect > FOURNISSEUR Par jdupont"});
  // Fournisseur and FOURNISSEUR differ in case alone, and the change is still written and
  // recorded.
  EXPECT_EQ(Historique(c), QStringList{"Changement catégorie : Fournisseur > FOURNISSEUR Par jdupont"});
  // Counted over the whole table: one event for each of the three companies moved, none for the
  // number 999 and none for DELTA.
  EXPECT_EQ(Valeur(QStringLiteral("SELECT count(*) FROM Evenements")).toInt(), 3);
  // A move by selection triggers no process, unlike the move of the single card in the test above.
  EXPECT_TRUE(AppelsProcessus().isEmpty());
  EXPECT_EQ(ecran->SelectionMultiple().isEmpty(), false);
}

// The typed name is stored in a plain form: capitals, no accents, and a space for the apostrophe.
// "Clients d'été" thus becomes "CLIENTS D ETE", and this form must be the one found in the rows,
// the history, the tree and the pick list.
TEST_F(DeplacementTest, UneNouvelleCategorieEstNormalisee) {
  const qint64 a = Societe(QStringLiteral("ACME"), QStringLiteral("Client"), {{"Proprietaire", "mmartin"}});
  const qint64 b = Societe(QStringLiteral("BETA"), QStringLiteral("Prospect"));
  Construire();
  Montrer(a);
  Selectionner({a, b});
  saisies->Prevoir(QStringLiteral("Clients d'été"));

  MenuNewCat_Click(*ecran);

  ASSERT_EQ(saisies->Questions().size(), 1);
  EXPECT_EQ(saisies->Questions().first().invite, QStringLiteral("Nom de la nouvelle catégorie"));
  EXPECT_EQ(saisies->Questions().first().titre, QString());
  // The question proposes the present category of ACME, the company on the card, although BETA in
  // the same selection has another one.
  EXPECT_EQ(saisies->Questions().first().defaut, QStringLiteral("Client"));
  EXPECT_EQ(Categorie(a), QStringLiteral("CLIENTS D ETE"));
  EXPECT_EQ(Categorie(b), QStringLiteral("CLIENTS D ETE"));
  EXPECT_EQ(Valeur(QStringLiteral("SELECT Proprietaire FROM Societes WHERE Num = ?"), {a}).toString(), "mmartin");
  EXPECT_EQ(Historique(b), QStringList{"Changement catégorie : Prospect > CLIENTS D ETE Par jdupont"});
  EXPECT_TRUE(AppelsProcessus().isEmpty());
  ASSERT_NE(Noeud(QStringLiteral("CLIENTS D ETE")), nullptr);
  EXPECT_TRUE(Noeud(QStringLiteral("CLIENTS D ETE"))->isExpanded());
  // Two companies were moved, but the pick list may gain the new name only once.
  EXPECT_EQ(ecran->ListeCategories()->findItems(QStringLiteral("CLIENTS D ETE"), Qt::MatchExactly).size(), 1);
}

// No input is scripted, so the question for the name goes unanswered. The handler must then leave
// both the data and the journal alone.
TEST_F(DeplacementTest, UneNouvelleCategorieAnnuleeNeChangeRien) {
  const qint64 a = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Construire();
  Montrer(a);
  const QStringList avant = Instantane();

  MenuNewCat_Click(*ecran);

  EXPECT_EQ(Instantane(), avant);
  EXPECT_EQ(Journal(), QStringLiteral("<absent>"));
}

// The tree grouped otherwise is rebuilt from the database, not from the
// stale cache, and keeps its nodes.
TEST_F(DeplacementTest, UneNouvelleCategorieHorsDuRegroupementParCategorieGardeLArbre) {
  const qint64 a = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Construire(QStringLiteral("Societe"));
  // Taken before the move: in a tree grouped by company, a change of category must not alter the
  // nodes.
  const QStringList arbre = Noeuds();
  Montrer(a);
  const QString cache = Fichiers::FichierCacheListe(2);
  ASSERT_TRUE(Fichiers::EcrireFichier(cache, QStringLiteral("A"), 0));
  saisies->Prevoir(QStringLiteral("Partenaires"));

  MenuNewCat_Click(*ecran);

  EXPECT_EQ(Categorie(a), QStringLiteral("PARTENAIRES"));
  EXPECT_NE(LireTexte(cache), QStringLiteral("A"));
  EXPECT_EQ(Noeuds(), arbre);
}

TEST_F(DeplacementTest, UneNouvelleCategorieCacheeParLeFiltreRameneLArbreComplet) {
  const qint64 a = Societe(QStringLiteral("ACME"), QStringLiteral("Client"), {{"Pays", "France"}});
  Societe(QStringLiteral("BETA"), QStringLiteral("Prospect"), {{"Pays", "Belgique"}});
  // The filter is a shared global and has to be set before Construire(), which lists the companies
  // through it. ACME is in France and therefore drops out of the tree, as the next assertion makes
  // sure.
  Principale::Filtre = QStringLiteral(" where Pays = 'Belgique'");
  Construire();
  ASSERT_EQ(Noeud(QStringLiteral("CLIENT")), nullptr);
  Montrer(a);
  ecran->Recherche()->setText(QStringLiteral("BET"));
  saisies->Prevoir(QStringLiteral("Partenaires"));

  MenuNewCat_Click(*ecran);

  EXPECT_TRUE(Principale::Filtre.isEmpty());
  EXPECT_TRUE(ecran->Recherche()->text().isEmpty());
  // A node is written as key|caption, with two spaces before a company. The literal s2 counts on
  // BETA, the second row inserted, having Num 2. Its presence next to ACME shows that the whole
  // tree is back, not just the new group.
  EXPECT_EQ(Noeuds(), (QStringList{"PARTENAIRES|PARTENAIRES", QStringLiteral("  s%1|ACME").arg(a), "PROSPECT|PROSPECT",
                                   "  s2|BETA"}));
}

// A move of several companies is all or nothing, whichever of the two handlers runs it.
TEST_F(DeplacementTest, UnEchecEnCoursDeRouteLaisseLaBaseIntacte) {
  struct Cas {
    const char* nom;
    bool nouvelle;
  };
  for (const Cas& c : {Cas{"catégorie existante", false}, Cas{"nouvelle catégorie", true}}) {
    SCOPED_TRACE(c.nom);
    const qint64 a = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
    const qint64 b = Societe(QStringLiteral("BETA"), QStringLiteral("Prospect"));
    Construire();
    Montrer(a);
    Selectionner({a, b});
    const QStringList avant = Instantane();
    // The failure hook below counts in this variable. Its && stops before ++updates for other
    // statements, so the count rises on UPDATE Societes alone and the hook answers true on the
    // second one.
    int updates = 0;
    // The second company's update fails, after the first company was moved.
    ExecutionCommande::DefinirPanne([&](const QString& sql) { return sql.startsWith("UPDATE Societes") && ++updates == 2; });
    reponses->Prevoir(1);
    saisies->Prevoir(QStringLiteral("Partenaires"));

    if (c.nouvelle)
      MenuNewCat_Click(*ecran);
    else
      MenuCatItem_Click(*ecran, ItemCategorie(QStringLiteral("PROSPECT")));

    // Two updates tried means that the first one had gone through and that nothing was attempted
    // after the failure. The equal snapshot on the next line then shows that the first one was
    // undone.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(Instantane(), avant);
    EXPECT_EQ(reponses->Textes(),
              QStringList{"Problème lors du changement de catégorie : aucune société n'a été modifiée."});
    EXPECT_TRUE(AppelsProcessus().isEmpty());
    // The hook refers to updates, which ends with this turn of the loop, so it has to be taken out
    // before then.
    ExecutionCommande::DefinirPanne({});
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    // A new responder starts with no texts, so the next case can compare the whole list with its
    // one message.
    reponses = RepondeurScripte::Installer();
  }
}
