// The template editor window over a real database, with a page host and a
// word-processor surface that play their part.

#include "TemoinPrincipale.h"
#include "ApercuTemoin.h"
#include "EnvironnementTest.h"
#include "FauxHoteEditeurHtml.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "platform/Twips.h"
#include "templates/EditeurModeles.h"
#include "templates/FormNewModeles.h"
#include "templates/HoteDocument.h"
#include "templates/ModelesManager.h"
#include "templates/NomsModeles.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Wording expected in full when the editor's content cannot be read; the comparison is exact, so a
// change to the window's message must be made here too.
const QString kIllisible =
    QStringLiteral("Le contenu de l'éditeur n'a pas pu être lu : le modèle enregistré n'a pas été modifié.");

// Shared ground for the window tests. A test adds its rows with Ajouter, opens the window with
// Ouvrir, acts through widgets found by object name or through the window's own methods, then
// checks the outcome in the widgets, in the two doubles and in the database. Rows go in before
// Ouvrir, since the tests count on the tree being filled at opening. Answers to message boxes are
// queued with reponses->Prevoir before the action that asks the question.
class FormNewModelesTest : public EnvironnementTest {
 protected:
  // The base set-up runs first, then each test gets a new database. The user name set here is the
  // one NouveauNomAjouteUneLigne expects to find in the Utilisateur column of a saved row.
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  }
  // The window is destroyed before the base class takes the environment down, so its destructor
  // still runs with that environment in place.
  void TearDown() override {
    fenetre.reset();
    EnvironnementTest::TearDown();
  }

  // The raw pointers are taken before the moves, because h and s are empty afterwards. show()
  // matters as well: Qt reports a child widget as visible only once its window is shown, and
  // several tests rely on isVisible().
  void Ouvrir() {
    auto h = std::make_unique<FauxHoteEditeurHtml>();
    auto s = std::make_unique<FausseSurfaceTx>();
    hote = h.get();
    surface = s.get();
    fenetre = std::make_unique<FormNewModeles>(std::move(h), std::move(s));
    fenetre->show();
  }

  // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on and
  // may report further failures caused by the missing row.
  static void Ajouter(const QString& nom, qint16 type, const QString& sujet, const QString& contenu) {
    ASSERT_TRUE(SaveModele(nom, type, sujet, contenu));
  }

  QTreeWidget* Arbre() { return fenetre->findChild<QTreeWidget*>(QStringLiteral("ListeModeles")); }
  QLineEdit* Boite(const QString& nom) { return fenetre->findChild<QLineEdit*>(nom); }

  // Finds a template by its text and leaves group headings out: a match must have a parent and no
  // children. Returns nullptr when nothing matches, which some tests use to see whether a name is
  // in the tree. Tests look the node up afresh each time instead of keeping the pointer across
  // saves.
  QTreeWidgetItem* Feuille(const QString& texte) {
    for (QTreeWidgetItemIterator it(Arbre()); *it; ++it)
      if ((*it)->text(0) == texte && (*it)->childCount() == 0 && (*it)->parent()) return *it;
    return nullptr;
  }
  // Emits the signal directly instead of simulating the mouse, so the tree does not change its
  // current item by itself. Where a test checks currentItem() after this call, it is checking what
  // the window's own code did.
  void Cliquer(const QString& texte) {
    QTreeWidgetItem* noeud = Feuille(texte);
    ASSERT_NE(noeud, nullptr) << texte.toStdString();
    Q_EMIT Arbre()->itemClicked(noeud, 0);
  }
  // The index is the suffix of the option button's name, not the TypeModele number stored in the
  // table: button 4 brings up the SMS editor, while SMS templates are stored as type 6.
  void CocherType(int index) {
    auto* bouton = fenetre->findChild<QAbstractButton*>(QStringLiteral("TypesDeModeles_%1").arg(index));
    ASSERT_NE(bouton, nullptr);
    bouton->click();
  }

  // The column name is pasted into the SQL because a placeholder can stand only for a value; the
  // template name is bound, so names with apostrophes such as "Relance d'été" work. A missing row
  // gives "<absent>", which keeps it distinct from a row whose column is empty.
  QString Stocke(const QString& nom, const char* colonne) {
    auto base = OuvrirBase();
    const ValeurLue lu = base->Valeur(QStringLiteral("SELECT %1 FROM Modeles WHERE NomModele = ?").arg(QLatin1String(colonne)), {nom});
    return lu.Trouvee() ? lu.valeur.toString() : QStringLiteral("<absent>");
  }
  // Counts the whole table, so a test can tell a row added from a row updated.
  int Lignes() {
    auto base = OuvrirBase();
    return base->Valeur(QStringLiteral("SELECT count(*) FROM Modeles")).valeur.toInt();
  }

  std::unique_ptr<FormNewModeles> fenetre;
  // Both doubles belong to fenetre once Ouvrir has run. These pointers only observe them and
  // dangle as soon as the window is reset, so use them only while it is open.
  FauxHoteEditeurHtml* hote = nullptr;
  FausseSurfaceTx* surface = nullptr;
};

// Four stored types, 1, 2, 4 and 5, share the "Documents" group. A number outside 0 to 6 gives an
// empty name and raises one message, checked on both sides of the range with 7 and -1.
TEST(EditeurModelesRegles, NomTypeModele) {
  const struct {
    int type;
    QString groupe;
  } cas[] = {{0, QStringLiteral("E-mails")},           {1, QStringLiteral("Documents")}, {2, QStringLiteral("Documents")},
             {3, QStringLiteral("Support de phoning")}, {4, QStringLiteral("Documents")}, {5, QStringLiteral("Documents")},
             {6, QStringLiteral("SMS")},               {7, QString()},                   {-1, QString()}};
  // A plain TEST has no fixture to install the scripted responder, so it is installed here and
  // removed at the end of the test.
  auto reponses = RepondeurScripte::Installer();
  for (const auto& c : cas) {
    const qsizetype avant = reponses->Questions().size();
    EXPECT_EQ(NomTypeModele(c.type), c.groupe) << c.type;
    // The difference from the count taken before the call isolates the messages of this one case:
    // 0 for a known type, 1 for an unknown one.
    EXPECT_EQ(reponses->Questions().size() - avant, c.groupe.isEmpty() ? 1 : 0) << c.type;
  }
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Type de modele inconnu"));
  DefinirRepondeur(nullptr);
}

// The SMS count is the length divided by 160 and rounded up: 160 gives 1, 161 gives 2, 320 still
// gives 2 and 321 gives 3. An accented letter counts as one character. A line break counts as two
// whether it is stored as LF or CR LF, so 10 + 2 + 10 makes 22 in both of the last cases.
TEST(EditeurModelesRegles, CompteurSms) {
  const struct {
    QString texte;
    QString legende;
  } cas[] = {{QString(), QStringLiteral("0 Caractères - 0 SMS (160 car. = 1 SMS)")},
             {QString(160, u'a'), QStringLiteral("160 Caractères - 1 SMS (160 car. = 1 SMS)")},
             {QString(161, u'a'), QStringLiteral("161 Caractères - 2 SMS (160 car. = 1 SMS)")},
             {QString(320, u'é'), QStringLiteral("320 Caractères - 2 SMS (160 car. = 1 SMS)")},
             {QString(321, u'a'), QStringLiteral("321 Caractères - 3 SMS (160 car. = 1 SMS)")},
             {QString(480, u'a'), QStringLiteral("480 Caractères - 3 SMS (160 car. = 1 SMS)")},
             {QString(10, u'a') + u'\n' + QString(10, u'b'), QStringLiteral("22 Caractères - 1 SMS (160 car. = 1 SMS)")},
             {QString(10, u'a') + QStringLiteral("\r\n") + QString(10, u'b'), QStringLiteral("22 Caractères - 1 SMS (160 car. = 1 SMS)")}};
  for (const auto& c : cas) EXPECT_EQ(CompteurSms(c.texte), c.legende) << c.texte.size();
}

// No window is needed: the decision is taken on the result of LireArbreModeles alone. The tree is
// read again after the tenth insert, since the first result cannot know about it.
TEST_F(FormNewModelesTest, OnzeNoeudsRemontentDixNon) {
  // One group and 9 templates are 10 nodes; a tenth template makes 11.
  for (int i = 0; i < 9; ++i) Ajouter(QStringLiteral("Relance n°%1").arg(i), 0, QStringLiteral("s"), QString());
  EXPECT_FALSE(ArbreARemonter(LireArbreModeles()));
  Ajouter(QStringLiteral("Relance n°9"), 0, QStringLiteral("s"), QString());
  EXPECT_TRUE(ArbreARemonter(LireArbreModeles()));
}

// With no rows the window still holds a template, so callers can use ModeleCourant() without a
// null check. Current and original are the same object at this point, and the host shows the blank
// page.
TEST_F(FormNewModelesTest, TableVideArbreVide) {
  Ouvrir();
  EXPECT_EQ(Arbre()->topLevelItemCount(), 0);
  ASSERT_NE(fenetre->Logique().ModeleCourant(), nullptr);
  EXPECT_EQ(fenetre->Logique().ModeleCourant(), fenetre->Logique().ModeleOrigine());
  EXPECT_EQ(hote->document, EditeurHtml::PageVide);
}

// Rows go in out of order on purpose. Under "Documents" the stored type sorts first and the name
// second, which is why "A quatre" (type 4) comes after "Lettre d'accueil" (type 2). Within type 1
// neither case nor accents push a name to the end: Eau, école, Étude.
TEST_F(FormNewModelesTest, DocumentsSousUnSeulNoeudTypeParType) {
  Ajouter(QStringLiteral("Z cinq"), 5, QString(), QString());
  Ajouter(QStringLiteral("Étude"), 1, QString(), QString());
  Ajouter(QStringLiteral("Eau"), 1, QString(), QString());
  Ajouter(QStringLiteral("école"), 1, QString(), QString());
  Ajouter(QStringLiteral("A quatre"), 4, QString(), QString());
  Ajouter(QStringLiteral("Lettre d'accueil"), 2, QString(), QString());
  Ajouter(QStringLiteral("Relance"), 0, QStringLiteral("Sujet"), QString());
  Ajouter(QStringLiteral("Script"), 3, QString(), QString());
  Ajouter(QStringLiteral("Rappel"), 6, QString(), QString());
  Ouvrir();
  // Each group is flattened to one string with its children, so a single comparison covers the
  // order of the groups, the order inside them and any stray node.
  QStringList vu;
  for (int g = 0; g < Arbre()->topLevelItemCount(); ++g) {
    QTreeWidgetItem* groupe = Arbre()->topLevelItem(g);
    EXPECT_TRUE(groupe->isExpanded());
    EXPECT_TRUE(groupe->font(0).bold());
    EXPECT_EQ(groupe->foreground(0).color(), QColor(238, 96, 0));
    QStringList enfants;
    for (int i = 0; i < groupe->childCount(); ++i) {
      enfants << groupe->child(i)->text(0);
      EXPECT_EQ(groupe->child(i)->foreground(0).color(), QColor(51, 85, 170));
    }
    vu << groupe->text(0) + QStringLiteral(": ") + enfants.join(QStringLiteral(", "));
  }
  EXPECT_EQ(vu, (QStringList{QStringLiteral("E-mails: Relance"),
                             QStringLiteral("Documents: Eau, école, Étude, Lettre d'accueil, A quatre, Z cinq"),
                             QStringLiteral("Support de phoning: Script"), QStringLiteral("SMS: Rappel")}));
}

// Validating under a changed name inserts a second row and leaves the first untouched, content
// included; it is not a rename. The new row carries the name of the current user.
TEST_F(FormNewModelesTest, NouveauNomAjouteUneLigne) {
  Ajouter(QStringLiteral("Relance"), 0, QStringLiteral("Votre devis"), QStringLiteral("<html><body>un</body></html>"));
  Ouvrir();
  Cliquer(QStringLiteral("Relance"));
  EXPECT_EQ(Boite(QStringLiteral("Modele"))->text(), QStringLiteral("Relance"));
  EXPECT_EQ(hote->document, QStringLiteral("<html><body>un</body></html>"));
  Boite(QStringLiteral("Modele"))->setText(QStringLiteral("Relance d'été"));
  // Writing to the host's document plays the part of the user typing in the page; Valider has to
  // read it back from there.
  hote->document = QStringLiteral("<html><body>deux</body></html>");
  fenetre->Valider();
  EXPECT_EQ(Lignes(), 2);
  EXPECT_EQ(Stocke(QStringLiteral("Relance"), "Contenu"), QStringLiteral("<html><body>un</body></html>"));
  EXPECT_EQ(Stocke(QStringLiteral("Relance d'été"), "Contenu"), QStringLiteral("<html><body>deux</body></html>"));
  EXPECT_EQ(Stocke(QStringLiteral("Relance d'été"), "Utilisateur"), QStringLiteral("jdupont"));
  EXPECT_NE(Feuille(QStringLiteral("Relance d'été")), nullptr);
  EXPECT_NE(Feuille(QStringLiteral("Relance")), nullptr);
  // The template in the editor is now the new row: deleting it keeps the old one.
  reponses->Prevoir(Reponse::Oui);
  fenetre->DeleteModele();
  // Only the absence of the row is tested here, so any column would do.
  EXPECT_EQ(Stocke(QStringLiteral("Relance d'été"), "Num"), QStringLiteral("<absent>"));
  EXPECT_EQ(Lignes(), 1);
}

// Answering Non while leaving a modified template drops the edit: the stored content stays as it
// was and the clicked template is loaded in its place.
TEST_F(FormNewModelesTest, NonAbandonneLesModifications) {
  Ajouter(QStringLiteral("Relance"), 0, QStringLiteral("Votre devis"), QStringLiteral("<p>un</p>"));
  Ajouter(QStringLiteral("Bienvenue"), 0, QStringLiteral("Bonjour"), QStringLiteral("<p>b</p>"));
  Ouvrir();
  Cliquer(QStringLiteral("Relance"));
  hote->document = QStringLiteral("<p>changé</p>");
  reponses->Prevoir(Reponse::Non);
  Cliquer(QStringLiteral("Bienvenue"));
  // Comparing the whole list also proves that the question came up once only, and stopping here on
  // a mismatch protects the call to first() below.
  ASSERT_EQ(reponses->Textes(), QStringList{QStringLiteral("Modèle modifié. Sauver les modifications ?")});
  EXPECT_EQ(reponses->Questions().first().style, 3);
  EXPECT_EQ(Stocke(QStringLiteral("Relance"), "Contenu"), QStringLiteral("<p>un</p>"));
  EXPECT_EQ(fenetre->Logique().ModeleCourant()->NomModele(), QStringLiteral("Bienvenue"));
  EXPECT_EQ(hote->document, QStringLiteral("<p>b</p>"));
}

// Same path as the previous test with the answer Oui: the edit is written to the row being left,
// and the move to the clicked template still goes ahead.
TEST_F(FormNewModelesTest, OuiEnregistreAvantDePartir) {
  Ajouter(QStringLiteral("Relance"), 0, QStringLiteral("Votre devis"), QStringLiteral("<p>un</p>"));
  Ajouter(QStringLiteral("Bienvenue"), 0, QStringLiteral("Bonjour"), QStringLiteral("<p>b</p>"));
  Ouvrir();
  Cliquer(QStringLiteral("Relance"));
  hote->document = QStringLiteral("<p>changé</p>");
  reponses->Prevoir(Reponse::Oui);
  Cliquer(QStringLiteral("Bienvenue"));
  EXPECT_EQ(Stocke(QStringLiteral("Relance"), "Contenu"), QStringLiteral("<p>changé</p>"));
  EXPECT_EQ(fenetre->Logique().ModeleCourant()->NomModele(), QStringLiteral("Bienvenue"));
}

// Annuler keeps the user on the template, but not everything typed survives. The name box goes
// back to "Relance", while the edited page is kept. The tree selection, the type index and the
// checked option button must all still agree with the template being edited.
TEST_F(FormNewModelesTest, AnnulerRestaureLeNomEtLeNoeud) {
  Ajouter(QStringLiteral("Relance"), 0, QStringLiteral("Votre devis"), QStringLiteral("<p>un</p>"));
  Ajouter(QStringLiteral("Bienvenue"), 0, QStringLiteral("Bonjour"), QStringLiteral("<p>b</p>"));
  Ouvrir();
  Cliquer(QStringLiteral("Relance"));
  hote->document = QStringLiteral("<p>changé</p>");
  Boite(QStringLiteral("Modele"))->setText(QStringLiteral("autre nom"));
  reponses->Prevoir(Reponse::Annuler);
  Cliquer(QStringLiteral("Bienvenue"));
  EXPECT_EQ(Boite(QStringLiteral("Modele"))->text(), QStringLiteral("Relance"));
  EXPECT_EQ(Arbre()->currentItem(), Feuille(QStringLiteral("Relance")));
  EXPECT_EQ(fenetre->Logique().ModeleCourant()->NomModele(), QStringLiteral("Relance"));
  EXPECT_EQ(hote->document, QStringLiteral("<p>changé</p>"));
  EXPECT_EQ(fenetre->Logique().IndexType(), 0);
  EXPECT_EQ(fenetre->findChild<QAbstractButton*>(QStringLiteral("TypesDeModeles_0"))->isChecked(), true);
}

// An e-mail with an empty subject and a changed page holds the user in place, both on a click in
// the tree and on Nouveau_Click. It does so without a message, so no answer is queued here.
TEST_F(FormNewModelesTest, EmailSansSujetNePeutEtreQuitte) {
  Ajouter(QStringLiteral("Relance"), 0, QString(), QStringLiteral("<p>un</p>"));
  Ajouter(QStringLiteral("Bienvenue"), 0, QStringLiteral("Bonjour"), QStringLiteral("<p>b</p>"));
  Ouvrir();
  Cliquer(QStringLiteral("Relance"));
  hote->document = QStringLiteral("<p>changé</p>");
  Cliquer(QStringLiteral("Bienvenue"));
  fenetre->Nouveau_Click();
  EXPECT_TRUE(reponses->Questions().isEmpty());
  EXPECT_EQ(fenetre->Logique().ModeleCourant()->NomModele(), QStringLiteral("Relance"));
  // Undoing the change lets it go.
  hote->document = QStringLiteral("<p>un</p>");
  Cliquer(QStringLiteral("Bienvenue"));
  EXPECT_EQ(fenetre->Logique().ModeleCourant()->NomModele(), QStringLiteral("Bienvenue"));
}

// Types 1 and 2 are both edited in the page, 4 and 5 both in the word processor, so the editor in
// use does not tell which number to store. Saving has to bring back the exact type the row was
// loaded with.
TEST_F(FormNewModelesTest, LaVarianteDuTypeEstGardee) {
  const struct {
    qint16 type;
    QString contenu;
  } cas[] = {{1, QStringLiteral("<p>h</p>")}, {2, QStringLiteral("<p>h</p>")}, {4, QStringLiteral("{\\rtf1 a}")},
             {5, QStringLiteral("{\\rtf1 a}")}};
  for (const auto& c : cas) Ajouter(QStringLiteral("Type %1").arg(c.type), c.type, QStringLiteral("s"), c.contenu);
  Ouvrir();
  for (const auto& c : cas) {
    const QString nom = QStringLiteral("Type %1").arg(c.type);
    Cliquer(nom);
    EXPECT_EQ(fenetre->TypeEditeur(), c.type >= 4 ? TypesEditeur::TraitementTexte : TypesEditeur::Html) << c.type;
    // The edit must go to the double that matches the open editor; a change made to the other one
    // would not reach the saved content.
    if (c.type >= 4)
      surface->rtf = QStringLiteral("{\\rtf1 changé}");
    else
      hote->document = QStringLiteral("<p>changé</p>");
    fenetre->Valider();
    EXPECT_EQ(Stocke(nom, "TypeModele").toInt(), c.type);
    EXPECT_TRUE(Stocke(nom, "Contenu").contains(QStringLiteral("changé"))) << c.type;
  }
  // Each change is saved before the next click, so no leave question may appear over the whole
  // loop.
  EXPECT_TRUE(reponses->Questions().isEmpty()) << reponses->Textes().join(u'|').toStdString();
}

// When the editor cannot be read, saving must stop with a message instead of writing an empty or
// partial text over the row. Both editors are covered: first the word processor, whose read is
// made to fail, then the page, whose GetXHTML() call is made unavailable.
TEST_F(FormNewModelesTest, UnDocumentIllisibleNEcrasePasLaLigne) {
  Ajouter(QStringLiteral("Courrier"), 4, QStringLiteral("s"), QStringLiteral("{\\rtf1 original}"));
  Ajouter(QStringLiteral("Relance"), 0, QStringLiteral("s"), QStringLiteral("<p>original</p>"));
  Ouvrir();
  Cliquer(QStringLiteral("Courrier"));
  surface->lectureEnEchec = true;
  fenetre->Valider();
  EXPECT_EQ(Stocke(QStringLiteral("Courrier"), "Contenu"), QStringLiteral("{\\rtf1 original}"));
  EXPECT_EQ(reponses->Textes(), QStringList{kIllisible});

  // Reading works again before the click, so that leaving "Courrier" is an ordinary move. The
  // final count of 2 messages confirms it: one for each failed save and none for the click.
  surface->lectureEnEchec = false;
  Cliquer(QStringLiteral("Relance"));
  hote->absentes.insert(QStringLiteral("GetXHTML()"));
  fenetre->Valider();
  EXPECT_EQ(Stocke(QStringLiteral("Relance"), "Contenu"), QStringLiteral("<p>original</p>"));
  EXPECT_EQ(reponses->Textes().size(), 2);
}

// Pins the order and the limits of the checks. With both boxes empty the subject is asked for
// first. With a name and no subject the save goes through and the name is stored as the subject.
// With a subject and no name it is refused, so the table still holds one row at the end.
TEST_F(FormNewModelesTest, ControlesAvantEnregistrement) {
  Ouvrir();
  fenetre->Valider();
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Veuillez saisir un sujet")});
  Boite(QStringLiteral("Modele"))->setText(QStringLiteral("Offre « été »"));
  fenetre->Valider();
  EXPECT_EQ(Stocke(QStringLiteral("Offre « été »"), "Sujet"), QStringLiteral("Offre « été »"));
  Boite(QStringLiteral("Modele"))->clear();
  Boite(QStringLiteral("Sujet"))->setText(QStringLiteral("Un sujet"));
  fenetre->Valider();
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Veuillez saisir un nom de modèle"));
  EXPECT_EQ(Lignes(), 1);
}

// Deleting a template that has no row yet gives the error text and no confirmation. Once saved,
// the same template can be deleted after a Oui, and the tree loses the group along with its last
// template.
TEST_F(FormNewModelesTest, SuppressionDUnNouveauModele) {
  Ouvrir();
  fenetre->DeleteModele();
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Erreur lors de la supression du message...")});
  Boite(QStringLiteral("Modele"))->setText(QStringLiteral("Éphémère"));
  Boite(QStringLiteral("Sujet"))->setText(QStringLiteral("s"));
  fenetre->Valider();
  ASSERT_EQ(Lignes(), 1);
  reponses->Prevoir(Reponse::Oui);
  fenetre->DeleteModele();
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Etes vous sûr de vouloir supprimer le modèle Éphémère?"));
  EXPECT_EQ(Lignes(), 0);
  EXPECT_EQ(Arbre()->topLevelItemCount(), 0);
}

TEST_F(FormNewModelesTest, SmsSeulAvecLeTypeSms) {
  Ouvrir();
  // The markup must vanish and the entity must be decoded on the way to plain text, while the
  // #prenom# field stays as it is. The result is 28 characters long, the figure the counter shows
  // below.
  hote->document = QStringLiteral("<html><body>Bonjour #prenom# &amp; à bientôt</body></html>");
  CocherType(4);
  EXPECT_EQ(fenetre->TypeEditeur(), TypesEditeur::Sms);
  auto* sms = fenetre->findChild<QPlainTextEdit*>(QStringLiteral("SmsEditor"));
  EXPECT_TRUE(sms->isVisible());
  EXPECT_TRUE(fenetre->findChild<QLabel*>(QStringLiteral("lblSmsCounter"))->isVisible());
  // The page, the subject line, the image links and the word processor's bars have no use in an
  // SMS and must all be hidden together.
  for (const char* nom : {"CKEditor", "Sujet", "LabelSujet", "CadreSujet", "lblInsImg", "lblInsImgUrl", "TBMenuTx", "TbTX", "MyTX"})
    EXPECT_FALSE(fenetre->findChild<QWidget*>(QString::fromLatin1(nom))->isVisible())
        << nom << fenetre->findChild<QWidget*>(QString::fromLatin1(nom))->metaObject()->className();
  EXPECT_EQ(sms->toPlainText(), QStringLiteral("Bonjour #prenom# & à bientôt"));
  EXPECT_EQ(fenetre->findChild<QLabel*>(QStringLiteral("lblSmsCounter"))->text(),
            QStringLiteral("28 Caractères - 1 SMS (160 car. = 1 SMS)"));
  // Back to the page: the text enters as text.
  sms->setPlainText(QStringLiteral("<b>1 < 2</b>\nfin"));
  CocherType(0);
  // On the way back the characters < and > are escaped, so a typed <b> stays visible text and does
  // not turn into bold. The line break becomes <br>, and the whole is wrapped in a full page with
  // an empty title.
  EXPECT_EQ(hote->document, QStringLiteral("<html><head><title></title></head><body>&lt;b&gt;1 &lt; 2&lt;/b&gt;<br>fin</body></html>"));
}

TEST_F(FormNewModelesTest, TraitementTexteImprimeParLaBarreSeulement) {
  Ouvrir();
  CocherType(1);
  EXPECT_EQ(fenetre->TypeEditeur(), TypesEditeur::TraitementTexte);
  for (const char* nom : {"TBMenuTx", "TbTX", "MyTX"})
    EXPECT_TRUE(fenetre->findChild<QWidget*>(QString::fromLatin1(nom))->isVisible()) << nom;
  for (const char* nom : {"CKEditor", "SmsEditor", "Sujet"})
    EXPECT_FALSE(fenetre->findChild<QWidget*>(QString::fromLatin1(nom))->isVisible()) << nom;
  auto* barre = fenetre->findChild<QToolBar*>(QStringLiteral("TbTX"));
  // The layout disables the menu's printing and hides the tool bar's
  // printing buttons, the other buttons shown.
  for (const char* cle : {"Print", "PrintPreview"}) {
    QAction* bouton = barre->findChild<QAction*>(QString::fromLatin1(cle));
    EXPECT_FALSE(bouton->isVisible()) << cle;
    // Qt may have no widget for a hidden action, or have one that is hidden; either is accepted.
    const QWidget* dessin = barre->widgetForAction(bouton);
    EXPECT_TRUE(dessin == nullptr || dessin->isHidden()) << cle;
  }
  // The drawn button is checked, not its action: an action can count as visible while its button
  // is not shown, for instance when the tool bar has no room for it.
  for (const char* cle : {"Cut", "Find", "MarginsPaper", "PageBorders"}) {
    QWidget* bouton = barre->widgetForAction(barre->findChild<QAction*>(QString::fromLatin1(cle)));
    ASSERT_NE(bouton, nullptr) << cle;
    EXPECT_TRUE(bouton->isVisible()) << cle;
  }
  QMenu* fichier = fenetre->MenuDe(QStringLiteral("Fichier"));
  EXPECT_FALSE(fichier->findChild<QAction*>(QStringLiteral("mPrint"))->isEnabled());
  EXPECT_FALSE(fichier->findChild<QAction*>(QStringLiteral("mPPreview"))->isEnabled());
  EXPECT_TRUE(fichier->findChild<QAction*>(QStringLiteral("mImport"))->isEnabled());
}

// In HTML mode the preview shows the editing page as the user left it,
// through previsu.html in UTF-8; the word processor's preview is not asked.
TEST_F(FormNewModelesTest, LApercuEnModeHtmlMontreLaPageDeLEditeur) {
  // Put in place before the window opens, so it is there to record the preview file and the
  // preview request.
  ApercuTemoin apercu;
  Ouvrir();
  CocherType(0);
  ASSERT_FALSE(fenetre->findChild<QWidget*>(QStringLiteral("MyTX"))->isVisible());
  // The text goes beyond Latin-1 on purpose: a file written in a local 8-bit encoding would lose
  // the Japanese characters and fail the check below.
  hote->document = QStringLiteral("<html><head><title></title></head><body><p>Offre d'été – 東京</p></body></html>");
  fenetre->AfficherApercu();
  ASSERT_EQ(apercu.Fichiers(), QStringList{HoteDocument::FichierPrevisu()});
  QFile page(HoteDocument::FichierPrevisu());
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("Offre d'été – 東京")));
  // The file is recorded as soon as AfficherApercu returns, but the preview is counted only after
  // pending events have run.
  QCoreApplication::processEvents();
  EXPECT_EQ(apercu.Apercus(), 1);
  EXPECT_FALSE(Fenetres::FormChargee(QStringLiteral("frmPrintPreview")));
}

// Choosing an option that keeps the same editor must not reload it, or the text typed would be
// lost. The empty surface shows that nothing was passed on to the word processor either.
TEST_F(FormNewModelesTest, LaMemeOptionNeFaitRien) {
  Ouvrir();
  hote->document = QStringLiteral("<p>tapé</p>");
  CocherType(0);
  CocherType(2);  // Phoning keeps the page and what it shows
  EXPECT_EQ(fenetre->TypeEditeur(), TypesEditeur::Html);
  EXPECT_EQ(hote->document, QStringLiteral("<p>tapé</p>"));
  EXPECT_TRUE(surface->rtf.isEmpty());
}

// Layout needs at least 5000 twips of width and 3000 of height, both limits included. At 15 twips
// to the pixel, 199 pixels fall just short and 200 are enough; the width of 9000 is ample, so
// height alone decides in the two resizes.
TEST_F(FormNewModelesTest, UneFenetreTropBasseNEstPasReorganisee) {
  Ouvrir();
  auto* cadre = fenetre->findChild<QWidget*>(QStringLiteral("CadreListe"));
  const QRect avant = cadre->geometry();
  // 199 pixels are 2985 twips.
  fenetre->resize(Twips::VersPixels(9000), 199);
  EXPECT_EQ(cadre->geometry(), avant);
  fenetre->resize(Twips::VersPixels(9000), Twips::VersPixels(3000));
  EXPECT_NE(cadre->geometry(), avant);
  EXPECT_FALSE(FormNewModeles::DoitReorganiser(5000, 2999));
  EXPECT_FALSE(FormNewModeles::DoitReorganiser(4999, 3000));
  EXPECT_TRUE(FormNewModeles::DoitReorganiser(5000, 3000));
}

TEST_F(FormNewModelesTest, PriseLaTailleDeLaFenetrePrincipale) {
  const struct {
    int hauteurTwips;
    int attendue;  // pixels
  } cas[] = {{9000, 600 - 22 - Twips::VersPixels(400)}, {4995, Twips::VersPixels(12615)}};
  for (const auto& c : cas) {
    Fenetres::Reinitialiser();
    Fenetres::Enregistrer(QStringLiteral("Principale"), [] {
      return new TemoinPrincipale(22);
    });
    // The main window has to be loaded and sized before Ouvrir, because the editor takes its size
    // from it on opening.
    QWidget* principale = Fenetres::Charger(QStringLiteral("Principale"));
    principale->resize(1300, Twips::VersPixels(c.hauteurTwips));
    Ouvrir();
    EXPECT_EQ(fenetre->width(), 1300);
    EXPECT_EQ(fenetre->height(), c.attendue) << c.hauteurTwips;
    // The editor goes before the registry is cleared, and the next turn starts with no form left
    // from this one.
    fenetre.reset();
    Fenetres::Reinitialiser();
  }
}

// Captions must match exactly: "fichier" in lower case, an empty caption and "Mef" open nothing.
TEST_F(FormNewModelesTest, ShowMenu) {
  Ouvrir();
  for (const QString& legende : {QStringLiteral("fichier"), QString(), QStringLiteral("Mef")}) {
    fenetre->ShowMenu(legende);
    EXPECT_EQ(fenetre->MenuOuvert(), nullptr) << legende.toStdString();
  }
  fenetre->ShowMenu(QStringLiteral("Mise en Forme"));
  ASSERT_NE(fenetre->MenuOuvert(), nullptr);
  EXPECT_EQ(fenetre->MenuOuvert()->objectName(), QStringLiteral("mMEF"));
  auto* barre = fenetre->findChild<QToolBar*>(QStringLiteral("TBMenuTx"));
  // Index 4 is the fifth button, the one for "Mise en Forme". Its menu is expected at the button's
  // left edge and just under the bar, in the window's coordinates, hence the mapping of the bar's
  // origin.
  const QWidget* cinquieme = barre->widgetForAction(barre->actions().at(4));
  QPoint position;
  fenetre->MenuDe(QStringLiteral("Mise en Forme"), &position);
  const QPoint origine = barre->mapTo(fenetre.get(), QPoint(0, 0));
  EXPECT_EQ(position, QPoint(origine.x() + cinquieme->x(), origine.y() + barre->height()));
  // Closes the popup so that none is still open when the window is destroyed.
  fenetre->MenuOuvert()->hide();
}

// Evidence opens the named group and closes others, but "SMS", the last group in the tree, is
// still open after each of the three calls. Hence two groups after "E-mails", and "SMS" alone
// after a name that matches nothing.
TEST_F(FormNewModelesTest, Evidence) {
  Ajouter(QStringLiteral("Relance"), 0, QStringLiteral("s"), QString());
  Ajouter(QStringLiteral("Lettre"), 4, QStringLiteral("s"), QString());
  Ajouter(QStringLiteral("Script"), 3, QStringLiteral("s"), QString());
  Ajouter(QStringLiteral("Rappel"), 6, QStringLiteral("s"), QString());
  Ouvrir();
  auto ouverts = [this] {
    QStringList liste;
    for (int g = 0; g < Arbre()->topLevelItemCount(); ++g)
      if (Arbre()->topLevelItem(g)->isExpanded()) liste << Arbre()->topLevelItem(g)->text(0);
    return liste;
  };
  fenetre->Evidence(QStringLiteral("SMS"));
  EXPECT_EQ(ouverts(), QStringList{QStringLiteral("SMS")});
  fenetre->Evidence(QStringLiteral("E-mails"));
  EXPECT_EQ(ouverts(), (QStringList{QStringLiteral("E-mails"), QStringLiteral("SMS")}));
  fenetre->Evidence(QStringLiteral("Rien"));
  EXPECT_EQ(ouverts(), QStringList{QStringLiteral("SMS")});
}

// "Relance" comes after "Bienvenue" in the tree, so a selection that merely fell on the first
// template would fail here.
TEST_F(FormNewModelesTest, SelectModeleRendLeModeleCourantDeLArbre) {
  Ajouter(QStringLiteral("Relance"), 0, QStringLiteral("s"), QString());
  Ajouter(QStringLiteral("Bienvenue"), 0, QStringLiteral("s"), QString());
  Ouvrir();
  fenetre->SelectModele(QStringLiteral("Relance"));
  EXPECT_EQ(Arbre()->currentItem(), Feuille(QStringLiteral("Relance")));
}

// The composer names the template to edit or to create through the editor's
// own method: a known name selects its template, a new one waits in Modele.
TEST_F(FormNewModelesTest, NommerModeleChoisitLeModeleOuPrepareLeNouveau) {
  Ajouter(QStringLiteral("Relance"), 0, QStringLiteral("s"), QString());
  Ajouter(QStringLiteral("Bienvenue"), 0, QStringLiteral("s"), QString());
  Ouvrir();
  // Starts from the other template, so that finding "Relance" selected afterwards can only come
  // from NommerModele.
  fenetre->SelectModele(QStringLiteral("Bienvenue"));
  fenetre->NommerModele(QStringLiteral("Relance"));
  EXPECT_EQ(Arbre()->currentItem(), Feuille(QStringLiteral("Relance")));
  EXPECT_EQ(Boite(QString::fromLatin1(NomsModeles::FormNewModeles::Modele))->text(),
            QStringLiteral("Relance"));
  fenetre->NommerModele(QStringLiteral("Relance d'été « 2 »"));
  EXPECT_EQ(Boite(QString::fromLatin1(NomsModeles::FormNewModeles::Modele))->text(),
            QStringLiteral("Relance d'été « 2 »"));
}

}  // namespace
