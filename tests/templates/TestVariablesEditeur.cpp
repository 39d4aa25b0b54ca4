// The variable list of the template editor: the search over the full
// catalogue and the insertion into each of the three editors.

#include "CompteCatalogue.h"
#include "EnvironnementTest.h"
#include "FauxHoteEditeurHtml.h"
#include "NomCas.h"
#include "core/Principale.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CatalogueVariables.h"
#include "templates/EditeurModeles.h"
#include "templates/FormNewModeles.h"
#include "templates/NomsModeles.h"
#include "templates/VariablesEditeur.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A heading is stored with a leading tab, which mid(1) drops to leave the bare title.
QStringList Entetes(const QStringList& liste) {
  QStringList titres;
  for (const QString& item : liste)
    if (CatalogueVariables::EstEntete(item)) titres << item.mid(1);
  return titres;
}

// Headings and blanks have an empty token, so only variables remain, in list order.
QStringList Jetons(const QStringList& liste) {
  QStringList jetons;
  for (const QString& item : liste)
    if (!CatalogueVariables::Jeton(item).isEmpty()) jetons << CatalogueVariables::Jeton(item);
  return jetons;
}

// The expected blanks are twice the headings, because each group kept is laid out as heading,
// blank, variables, blank.
struct CasRecherche {
  const char* recherche;
  int entetes;
  int variables;
  int vides;
};

// googletest finds this overload through the argument's type and prints the search text in its
// messages instead of the raw bytes of the struct.
void PrintTo(const CasRecherche& cas, std::ostream* flux) { *flux << '"' << cas.recherche << '"'; }

class Recherche : public testing::TestWithParam<CasRecherche> {};

TEST_P(Recherche, CompteDesItems) {
  const CasRecherche& cas = GetParam();
  const QStringList liste = VariablesEditeur::Rechercher(CatalogueVariables::ListeComplete(), QString::fromUtf8(cas.recherche));
  const Compte c = Compter(liste);
  EXPECT_EQ(c.entetes, cas.entetes) << cas.recherche;
  EXPECT_EQ(c.variables, cas.variables) << cas.recherche;
  EXPECT_EQ(c.vides, cas.vides) << cas.recherche;
  // No two blanks in a row and no group left without a variable.
  for (qsizetype i = 0; i + 1 < liste.size(); ++i) EXPECT_FALSE(liste[i].isEmpty() && liste[i + 1].isEmpty()) << i;
  // Tokens holding one of the hidden words must stay out of every result, including that of the
  // empty search.
  for (const QString& jeton : Jetons(liste))
    for (const QString& mot : VariablesEditeur::MotsCaches) EXPECT_FALSE(jeton.contains(mot)) << jeton.toStdString();
}

// The sums of these counts return in the window test below: 8 + 113 + 16 = 137 items for the empty
// search and 2 + 5 + 4 = 11 for "nom". A change to the catalogue has to be carried to both places.
INSTANTIATE_TEST_SUITE_P(VariablesEditeur, Recherche,
                         testing::Values(CasRecherche{"", 8, 113, 16}, CasRecherche{"nom", 2, 5, 4},
                                         CasRecherche{"NOM", 2, 5, 4}, CasRecherche{"cv", 0, 0, 0},
                                         CasRecherche{"zzz", 0, 0, 0}, CasRecherche{"candidat", 2, 2, 4},
                                         CasRecherche{"Raison", 1, 1, 2}),
                         NomCas());

TEST(VariablesEditeur, GroupesDeLaRechercheVide) {
  const QStringList liste = VariablesEditeur::Rechercher(CatalogueVariables::ListeComplete(), QString());
  EXPECT_EQ(Entetes(liste), (QStringList{"MISE EN PAGE", "DESTINATAIRE ET CONTACT", "MES COORDONNEES", "CANDIDAT",
                                         "EVENEMENTS - RDV", "AFFECTATIONS CANDIDATS - MISSIONS", "ELEMENTS FINANCIERS",
                                         "DONNEES CROISEES"}));
  // The result opens on a heading and closes on a blank, with no stray blank in front.
  EXPECT_TRUE(liste.first().startsWith(u'\t'));
  EXPECT_TRUE(liste.last().isEmpty());
  const QStringList jetons = Jetons(liste);
  EXPECT_FALSE(jetons.contains(QStringLiteral("#naf#")));  // only in the short list
  EXPECT_FALSE(jetons.contains(QStringLiteral("#Article1#")));
}

TEST(VariablesEditeur, CandidatEnMinusculesGardeSesDeuxVariables) {
  const QStringList liste = VariablesEditeur::Rechercher(CatalogueVariables::ListeComplete(), QStringLiteral("candidat"));
  // Two groups of four items: heading, blank, one variable, blank.
  ASSERT_EQ(liste.size(), 8);
  QStringList libelles;
  for (const QString& item : liste)
    if (!CatalogueVariables::Jeton(item).isEmpty()) libelles << item.left(item.indexOf(u'\t')).trimmed();
  // An item is its label, a tab, then its token, so the text before the tab is what gets compared.
  EXPECT_EQ(libelles, (QStringList{"Photographie du candidat", "Origine de la candidature"}));
}

// Comparing the whole lists, not just their sizes, shows that case changes neither the items nor
// their order.
TEST(VariablesEditeur, NomEnCapitalesOuNonDonneLesMemesItems) {
  const QStringList& complete = CatalogueVariables::ListeComplete();
  const QStringList petites = VariablesEditeur::Rechercher(complete, QStringLiteral("nom"));
  EXPECT_EQ(petites, VariablesEditeur::Rechercher(complete, QStringLiteral("NOM")));
  EXPECT_EQ(Entetes(petites), (QStringList{"DESTINATAIRE ET CONTACT", "MES COORDONNEES"}));
}

// The removal rule on a small list: empty groups in a row, an empty first
// group and an empty last group all go.
TEST(VariablesEditeur, GroupesVidesRetires) {
  // Searching "alpha" keeps A and D and drops B and C with their blanks. The double blank after
  // Alpha becomes one, and a closing blank follows Alpha bis although the catalogue ends on that
  // variable. "gamma" removes the first and last groups, and "delta" leaves an empty list, not a
  // lone blank.
  const QStringList catalogue{"\tA", "", "Alpha\t#alpha#", "", "\tB", "", "Beta\t#beta#", "", "\tC", "", "Gamma\t#gamma#",
                              "", "\tD", "", "Alpha bis\t#alpha2#"};
  EXPECT_EQ(VariablesEditeur::Rechercher(catalogue, QStringLiteral("alpha")),
            (QStringList{"\tA", "", "Alpha\t#alpha#", "", "\tD", "", "Alpha bis\t#alpha2#", ""}));
  EXPECT_EQ(VariablesEditeur::Rechercher(catalogue, QStringLiteral("gamma")), (QStringList{"\tC", "", "Gamma\t#gamma#", ""}));
  EXPECT_TRUE(VariablesEditeur::Rechercher(catalogue, QStringLiteral("delta")).isEmpty());
}

// A view that keeps the SMS text only.
class VueSms : public VueEditeurModeles {
 public:
  // Public so that a test can set the text beforehand and read it afterwards without going through
  // the view's methods.
  QString sms;
  QString Nom() override { return {}; }
  void DefinirNom(const QString&) override {}
  QString Sujet() override { return {}; }
  void DefinirSujet(const QString&) override {}
  void AfficherSujet(bool) override {}
  QString TexteSms() override { return sms; }
  void DefinirTexteSms(const QString& texte) override { sms = texte; }
  void AfficherConversion(bool) override {}
  void CocherOption(int) override {}
  void AfficherArbre(const QList<GroupeModeles>&) override {}
  void SelectionnerNoeud(const QString&) override {}
  int OptionCochee() override { return -1; }
  void Disposer(int) override {}
  void FocusSujet() override {}
  void FocusNom() override {}
  void Sablier(bool) override {}
};

// A surface over a real document.
class SurfaceDocument : public FausseSurfaceTx {
 public:
  // The surface owns the document. Document() lends out its address, so the surface has to outlive
  // any use of that pointer.
  DocumentTx document;
  DocumentTx* Document() override { return &document; }
};

// Searches the short list once completed, because tokens such as #Article1# are absent from the
// full catalogue. The match is exact, case included, and an unknown token gives an empty string.
QString Item(const char* jeton) {
  for (const QString& item : CatalogueVariables::CompleterListe(CatalogueVariables::ListeCourte()))
    if (CatalogueVariables::Jeton(item) == QLatin1String(jeton)) return item;
  return QString();
}

TEST(VariablesEditeur, EnteteEtBlancNInserentRien) {
  FauxHoteEditeurHtml hote;
  SurfaceDocument tx;
  VueSms vue;
  vue.sms = QStringLiteral("Bonjour");
  // Two items by three editors makes six calls. Each must return false and leave the page, the
  // document and the SMS text as they were, without even a script call to the page.
  for (const QString& item : {QStringLiteral("\tMISE EN PAGE"), QString()}) {
    for (int type : {TypesEditeur::Html, TypesEditeur::TraitementTexte, TypesEditeur::Sms})
      EXPECT_FALSE(VariablesEditeur::Inserer(item, type, hote, tx, vue));
  }
  EXPECT_EQ(hote.document, EditeurHtml::PageVide);
  EXPECT_TRUE(tx.document.Champs().empty());
  EXPECT_EQ(vue.sms, QStringLiteral("Bonjour"));
  EXPECT_TRUE(hote.appels.isEmpty());
}

TEST(VariablesEditeur, PageRecoitLeJetonEtUnBlanc) {
  FauxHoteEditeurHtml hote;
  SurfaceDocument tx;
  VueSms vue;
  // Item() gives an empty string for a token it can't find, and an empty item inserts nothing.
  // Checking it first separates a gap in the catalogue from a fault in the insertion.
  ASSERT_FALSE(Item("#Article1#").isEmpty());
  EXPECT_TRUE(VariablesEditeur::Inserer(Item("#Article1#"), TypesEditeur::Html, hote, tx, vue));
  // The space after the token is part of the insertion, so that text typed next doesn't stick to
  // it.
  EXPECT_EQ(hote.document, QStringLiteral("<html><head><title></title></head><body>#Article1# </body></html>"));
  EXPECT_EQ(hote.appels, QStringList{QStringLiteral("InsertVar()")});
}

TEST(VariablesEditeur, TraitementTexteRecoitUnChampEnMinuscules) {
  FauxHoteEditeurHtml hote;
  SurfaceDocument tx;
  VueSms vue;
  tx.document.SetText(QStringLiteral("Cher "));
  // Sets the insertion point before the first call; the text expected below shows the fields
  // landing after "Cher ".
  tx.document.SetSelStart(-1);
  ASSERT_TRUE(VariablesEditeur::Inserer(Item("#nom#"), TypesEditeur::TraitementTexte, hote, tx, vue));
  ASSERT_TRUE(VariablesEditeur::Inserer(Item("#-SautDePage-#"), TypesEditeur::TraitementTexte, hote, tx, vue));
  const std::vector<DocumentTx::Champ>& champs = tx.document.Champs();
  ASSERT_EQ(champs.size(), 2u);
  EXPECT_EQ(champs[0].nom, QStringLiteral("nom"));
  // The field name is the token without its # signs and in lower case: "#-SautDePage-#" becomes
  // "-sautdepage-".
  EXPECT_EQ(champs[1].nom, QStringLiteral("-sautdepage-"));
  // Each field is followed by a space, and the second one lands after the first one's space, so an
  // insertion leaves the caret ready for the next.
  EXPECT_EQ(tx.document.Text(), QStringLiteral("Cher [nom] [-sautdepage-] "));
}

// The window tests need a database in place before FormNewModeles is built, which the plain tests
// above do without.
class VariablesFenetre : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
  }
};

TEST_F(VariablesFenetre, SmsAjouteEnFinMemeAvecLeCurseurAilleurs) {
  // The window takes ownership of both fakes, so the test reaches the controls through findChild
  // and keeps no pointer to the fakes.
  FormNewModeles fenetre(std::make_unique<FauxHoteEditeurHtml>(), std::make_unique<FausseSurfaceTx>());
  fenetre.show();
  // The SMS editor has to be chosen before the insertion, since the current editor type decides
  // where a variable goes.
  fenetre.findChild<QAbstractButton*>(QStringLiteral("TypesDeModeles_4"))->click();
  ASSERT_EQ(fenetre.TypeEditeur(), TypesEditeur::Sms);
  auto* sms = fenetre.findChild<QPlainTextEdit*>(QStringLiteral("SmsEditor"));
  sms->setPlainText(QStringLiteral("Bonjour , à bientôt"));
  QTextCursor curseur = sms->textCursor();
  // Position 8 is just after "Bonjour " and before the comma. An insertion at the caret would land
  // there, so the expected text proves that the token is appended.
  curseur.setPosition(8);
  sms->setTextCursor(curseur);
  auto* liste = fenetre.findChild<QListWidget*>(QString::fromLatin1(NomsModeles::FormNewModeles::ListeVariables));
  const QList<QListWidgetItem*> trouves = liste->findItems(QStringLiteral("Prénom destinataire"), Qt::MatchStartsWith);
  // Exactly one match is required, so first() below is valid and the label is not ambiguous.
  ASSERT_EQ(trouves.size(), 1);
  // The signal is emitted directly, which runs the window's handler without depending on where the
  // item is drawn or whether it is scrolled into view.
  Q_EMIT liste->itemDoubleClicked(trouves.first());
  EXPECT_EQ(sms->toPlainText(), QStringLiteral("Bonjour , à bientôt#prenom# "));
  // The counter follows the insertion: 19 characters already there plus 9 for "#prenom# " with its
  // space make 28.
  EXPECT_EQ(fenetre.findChild<QLabel*>(QStringLiteral("lblSmsCounter"))->text(),
            QStringLiteral("28 Caractères - 1 SMS (160 car. = 1 SMS)"));
}

// The window: the list of the load holds the short list and the per-line
// variables; the first keystroke replaces it with the filtered catalogue,
// and the clearing picture gives the filtered catalogue of an empty search.
TEST_F(VariablesFenetre, RechercheEtEffacement) {
  FormNewModeles fenetre(std::make_unique<FauxHoteEditeurHtml>(), std::make_unique<FausseSurfaceTx>());
  fenetre.show();
  auto* liste = fenetre.findChild<QListWidget*>(QString::fromLatin1(NomsModeles::FormNewModeles::ListeVariables));
  auto* recherche = fenetre.findChild<QLineEdit*>(QStringLiteral("RechercheVar"));
  ASSERT_EQ(liste->count(), 136);
  // Keys arrive one by one, so the list is filtered again after each letter. The mixed case must
  // give the same 11 items as "nom".
  QTest::keyClicks(recherche, QStringLiteral("NoM"));
  EXPECT_EQ(liste->count(), 11);
  auto* effacer = fenetre.findChild<QLabel*>(QStringLiteral("Image4"));
  ASSERT_NE(effacer, nullptr);
  QTest::mouseClick(effacer, Qt::LeftButton);
  EXPECT_TRUE(recherche->text().isEmpty());
  // 137 is the count of the empty search, not the 136 of the load: clearing doesn't bring the
  // first list back, and the per-line variables are gone with it.
  EXPECT_EQ(liste->count(), 137);
  EXPECT_TRUE(liste->findItems(QStringLiteral("#Article1#"), Qt::MatchContains).isEmpty());
}

}  // namespace
