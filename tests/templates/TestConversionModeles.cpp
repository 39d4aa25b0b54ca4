// Conversion of the old HTML document templates into word-processor
// templates: the token rule, the replacement in a document, and the command
// of the editor window over a real database and a real document.

#include "EnvironnementTest.h"
#include "FauxHoteEditeurHtml.h"
#include "NomCas.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Principale.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CadreTraitementTexte.h"
#include "templates/ConversionModeles.h"
#include "templates/EditeurModeles.h"
#include "templates/FormNewModeles.h"
#include "templates/ModelesManager.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A token with its # marks and the field name expected from it. Both are UTF-8 bytes, decoded in
// the test, because some names carry accents.
struct CasNom {
  const char* jeton;
  const char* nom;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasNom. It makes a failing case print its token instead of raw bytes.
void PrintTo(const CasNom& cas, std::ostream* flux) { *flux << '"' << cas.jeton << '"'; }

class NomsDeChamps : public testing::TestWithParam<CasNom> {};

TEST_P(NomsDeChamps, DepuisLeJeton) {
  EXPECT_EQ(ConversionModeles::NomChamp(QString::fromUtf8(GetParam().jeton)), QString::fromUtf8(GetParam().nom));
}

// The cases fix four rules: the # marks go, the name is lower-cased, some old names gain "cv"
// whatever their case ("#SiTuAtIoN#" gives "situationcv"), and a name that already ends in it is
// not given a second one ("#SituationCV#" gives the same). Accents and apostrophes pass through
// unchanged.
INSTANTIATE_TEST_SUITE_P(ConversionModeles, NomsDeChamps,
                         testing::Values(CasNom{"#nom#", "nom"}, CasNom{"#NbEnfantsCV#", "nbenfantscv"},
                                         CasNom{"#SITUATION#", "situationcv"}, CasNom{"#situation#", "situationcv"},
                                         CasNom{"#SiTuAtIoN#", "situationcv"}, CasNom{"#SituationCV#", "situationcv"},
                                         CasNom{"#StatutJuridique#", "statutjuridiquecv"},
                                         CasNom{"#nbenfants#", "nbenfantscv"},
                                         CasNom{"#Fiabilitéd'intégration#", "fiabilitéd'intégration"}),
                         NomCas());

// Keeps the order of Champs() and its repeats, so a comparison also checks how many times a field
// occurs.
std::vector<QString> NomsDesChamps(const DocumentTx& document) {
  std::vector<QString> noms;
  for (const DocumentTx::Champ& champ : document.Champs()) noms.push_back(champ.nom);
  return noms;
}

// A text before conversion, the field names expected in order, and the text expected afterwards,
// where a field reads as its name in square brackets.
struct CasDocument {
  const char* texte;
  std::vector<const char*> champs;
  const char* resultat;
};

void PrintTo(const CasDocument& cas, std::ostream* flux) { *flux << '"' << cas.texte << '"'; }

// The environment fixture is already a GoogleTest class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Remplacement : public EnvironnementTest, public testing::WithParamInterface<CasDocument> {};

// The replacement works in place on the document. Names and text are compared separately, because
// a literal "[nom]" typed in the text would look the same as a real field.
TEST_P(Remplacement, JetonsDuDocument) {
  const CasDocument& cas = GetParam();
  DocumentTx document;
  document.SetText(QString::fromUtf8(cas.texte));
  ConversionModeles::TxReplaceOldFields(document);
  std::vector<QString> attendus;
  for (const char* nom : cas.champs) attendus.push_back(QString::fromUtf8(nom));
  EXPECT_EQ(NomsDesChamps(document), attendus) << cas.texte;
  EXPECT_EQ(document.Text(), QString::fromUtf8(cas.resultat));
}

// What stays plain text matters as much as what converts: the page-break mark, a name with a
// space, "#n0m#" and the one-letter "#x#" are left alone, while "#a,b#" and "#ô1#" become fields.
// A digit or a comma therefore does not settle the question by itself.
INSTANTIATE_TEST_SUITE_P(
    ConversionModeles, Remplacement,
    testing::Values(
        CasDocument{"Aucun champ ici, 100 % à l'heure.", {}, "Aucun champ ici, 100 % à l'heure."},
        CasDocument{"#nom# et #nom#\nencore #nom#", {"nom", "nom", "nom"}, "[nom] et [nom]\nencore [nom]"},
        CasDocument{"#-SautDePage-# #nom 2# #n0m# #x#", {}, "#-SautDePage-# #nom 2# #n0m# #x#"},
        CasDocument{"#SITUATION#, #Situation# #SituationCV#", {"situationcv", "situationcv", "situationcv"},
                    "[situationcv], [situationcv] [situationcv]"},
        CasDocument{"Note : #Fiabilitéd'intégration#.", {"fiabilitéd'intégration"}, "Note : [fiabilitéd'intégration]."},
        CasDocument{"#Nom# puis #nom#", {"nom", "nom"}, "[nom] puis [nom]"},
        CasDocument{"#a,b# #ô1#", {"a,b", "ô1"}, "[a,b] [ô1]"}),
                         NomCas());

class Conversion : public EnvironnementTest {
 protected:
  // The user name is set here because the first conversion test expects it in the converted row.
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("mlefèvre"));
  }
  // The window goes first, while the environment it works with still exists. Its HTML host goes
  // with it, so hote must not be used afterwards.
  void TearDown() override {
    fenetre.reset();
    EnvironnementTest::TearDown();
  }

  // The raw pointer is taken before ownership moves to the window. The window has to be shown,
  // since isVisible() on its labels is false while a parent is hidden.
  void Ouvrir() {
    auto h = std::make_unique<FauxHoteEditeurHtml>();
    hote = h.get();
    fenetre = std::make_unique<FormNewModeles>(std::move(h));
    fenetre->show();
  }
  // Emits the click signal for the first child node with this name; top-level nodes are skipped,
  // so a heading of the same name cannot be taken for a template. A missing name records a failure
  // but does not stop the calling test.
  void Choisir(const QString& nom) {
    auto* arbre = fenetre->findChild<QTreeWidget*>(QStringLiteral("ListeModeles"));
    for (QTreeWidgetItemIterator it(arbre); *it; ++it)
      if ((*it)->text(0) == nom && (*it)->parent()) {
        Q_EMIT arbre->itemClicked(*it, 0);
        return;
      }
    ADD_FAILURE() << "pas de nœud " << nom.toStdString();
  }
  QLabel* Etiquette(const char* nom) { return fenetre->findChild<QLabel*>(QString::fromLatin1(nom)); }
  // The label must be showing before it is clicked. A failed ASSERT leaves this helper only, and
  // the test that called it goes on.
  void Convertir() {
    ASSERT_TRUE(Etiquette("lblUpgradeModel")->isVisible());
    QTest::mouseClick(Etiquette("lblUpgradeModel"), Qt::LeftButton);
  }
  // Reads the table itself rather than the tree of the window. The order is by row number, so the
  // expected lists also say that the converted template keeps the earlier row and its backup the
  // later one.
  QStringList Noms() {
    QStringList noms;
    auto base = OuvrirBase();
    Enregistrements rs = base->OuvrirEnregistrements(QStringLiteral("SELECT NomModele FROM Modeles ORDER BY Num"));
    for (; !rs.EstFin(); rs.Suivant()) noms << rs.Texte(QStringLiteral("NomModele"));
    return noms;
  }
  std::unique_ptr<Modele> Ligne(const QString& nom) { return ChargerModele(nom); }
  // The live document in the window, to be compared with Ligne(), which reads what was stored.
  DocumentTx& Document() { return fenetre->TraitementTexte().Document(); }

  // Not owned: it points into the window and is set by Ouvrir().
  FauxHoteEditeurHtml* hote = nullptr;
  std::unique_ptr<FormNewModeles> fenetre;
};

// Three field tokens in mixed case and one page-break mark, so a conversion must give exactly
// three fields and leave the mark as text.
const QString kPage = QStringLiteral(
    "<html><head><title></title></head><body><p>Bonjour #Prenom# #nom#,</p><p>Situation : #SITUATION#</p>"
    "<p>#-SautDePage-#</p></body></html>");

TEST_F(Conversion, DevientTraitementTexteAvecSauvegarde) {
  ASSERT_TRUE(SaveModele(QStringLiteral("Lettre d'accueil"), TypesModele::DocumentHtml, QStringLiteral("Accueil"), kPage));
  Ouvrir();
  Choisir(QStringLiteral("Lettre d'accueil"));
  ASSERT_TRUE(Etiquette("ImgUpgradeModel")->isVisible());
  // What the author changed in the page goes into the conversion only.
  hote->document.replace(QStringLiteral("Bonjour"), QStringLiteral("Chère"));
  // The page now says "Chère" while the stored row still says "Bonjour", which lets the checks
  // below tell the edited page from the saved one.
  Convertir();

  EXPECT_TRUE(reponses->Textes().isEmpty()) << reponses->Textes().join(u'|').toStdString();
  EXPECT_EQ(Noms(), (QStringList{"Lettre d'accueil", "Lettre d'accueil (sav)"}));
  const std::unique_ptr<Modele> sauvegarde = Ligne(QStringLiteral("Lettre d'accueil (sav)"));
  EXPECT_EQ(sauvegarde->TypeModele(), TypesModele::DocumentHtml);
  // The backup is the row as it was stored, without the unsaved edit.
  EXPECT_EQ(sauvegarde->Contenu(), kPage);
  EXPECT_EQ(sauvegarde->Sujet(), QStringLiteral("Accueil"));
  const std::unique_ptr<Modele> converti = Ligne(QStringLiteral("Lettre d'accueil"));
  EXPECT_EQ(converti->TypeModele(), TypesModele::DocumentTx);
  EXPECT_EQ(converti->Sujet(), QStringLiteral("Accueil"));
  EXPECT_EQ(converti->Utilisateur(), QStringLiteral("mlefèvre"));
  // The stored content is RTF, where a merge field shows up as a MERGEFIELD instruction with the
  // new name.
  EXPECT_TRUE(converti->Contenu().contains(QStringLiteral("MERGEFIELD nom")));
  EXPECT_TRUE(converti->Contenu().contains(QStringLiteral("MERGEFIELD situationcv")));
  EXPECT_TRUE(Document().Text().startsWith(QStringLiteral("Chère [prenom] [nom],")));

  EXPECT_EQ(NomsDesChamps(Document()), (std::vector<QString>{"prenom", "nom", "situationcv"}));
  EXPECT_TRUE(Document().Text().contains(QStringLiteral("#-SautDePage-#")));
  EXPECT_EQ(fenetre->TypeEditeur(), TypesEditeur::TraitementTexte);
  EXPECT_FALSE(Etiquette("lblUpgradeModel")->isVisible());
  EXPECT_FALSE(Etiquette("ImgUpgradeModel")->isVisible());
  // The conversion has already saved its result, so the window must not consider the template
  // changed.
  EXPECT_FALSE(fenetre->Logique().ModeleModifie());
  // Both rows in the tree.
  auto* arbre = fenetre->findChild<QTreeWidget*>(QStringLiteral("ListeModeles"));
  // The search has to be recursive because templates are child nodes in the tree.
  EXPECT_EQ(arbre->findItems(QStringLiteral("Lettre d'accueil (sav)"), Qt::MatchExactly | Qt::MatchRecursive).size(), 1);

  // The converted template has no row number until it is chosen again.
  QTest::mouseClick(Etiquette("lblSuppr"), Qt::LeftButton);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Erreur lors de la supression du message...")});
  // The refused deletion leaves both the template and its backup in the table.
  EXPECT_EQ(Noms().size(), 2);
}

// A row that already bears the backup name is overwritten, even one of another kind: the SMS text
// gives way to the old page and its type, and the table still has two rows.
TEST_F(Conversion, SauvegardeExistanteRemplacee) {
  ASSERT_TRUE(SaveModele(QStringLiteral("Relance"), TypesModele::DocumentHtml2, QString(), kPage));
  ASSERT_TRUE(SaveModele(QStringLiteral("Relance (sav)"), TypesModele::Sms, QString(), QStringLiteral("ancien texte")));
  Ouvrir();
  Choisir(QStringLiteral("Relance"));
  Convertir();
  EXPECT_EQ(Noms(), (QStringList{"Relance", "Relance (sav)"}));
  EXPECT_EQ(Ligne(QStringLiteral("Relance (sav)"))->TypeModele(), TypesModele::DocumentHtml2);
  EXPECT_EQ(Ligne(QStringLiteral("Relance (sav)"))->Contenu(), kPage);
  EXPECT_EQ(Ligne(QStringLiteral("Relance"))->TypeModele(), TypesModele::DocumentTx);
}

// Long names: the backup name always fits the column and is never the old
// name; converting again finds the same backup row.
TEST_F(Conversion, NomsLongsSansDoublon) {
  const QString cinquante = QStringLiteral("Proposition commerciale détaillée de l'année 2027.");
  const QString quarante_sept = QStringLiteral("Proposition commerciale détaillée pour l'été 27");
  const QString deja = QStringLiteral("Proposition commerciale détaillée l'été 2027 (sav)");
  // The lengths are premises of the test. The suffix " (sav)" takes 6 characters, so a name of 50
  // or 47 must be cut to fit 50, and the third name already ends with the suffix.
  ASSERT_EQ(cinquante.size(), 50);
  ASSERT_EQ(quarante_sept.size(), 47);
  ASSERT_EQ(deja.size(), 50);
  for (const QString& nom : {cinquante, quarante_sept, deja})
    ASSERT_TRUE(SaveModele(nom, TypesModele::DocumentHtml, QString(), kPage));
  Ouvrir();
  for (const QString& nom : {cinquante, quarante_sept, deja}) {
    Choisir(nom);
    Convertir();
    EXPECT_EQ(Ligne(nom)->TypeModele(), TypesModele::DocumentTx) << nom.toStdString();
  }
  // The 47-character one once more, as an old template again.
  ASSERT_TRUE(SaveModele(quarante_sept, TypesModele::DocumentHtml, QString(), kPage));
  // The list is loaded again so that the window sees the row as an HTML template before it is
  // chosen.
  fenetre->Logique().ChargerListeModeles();
  Choisir(quarante_sept);
  Convertir();

  const QStringList noms = Noms();
  // Three templates and three backups make 6; a seventh row would mean that the repeated
  // conversion had created a new backup.
  EXPECT_EQ(noms.size(), 6) << noms.join(u'|').toStdString();
  EXPECT_EQ(QSet<QString>(noms.begin(), noms.end()).size(), noms.size()) << noms.join(u'|').toStdString();
  // 44 characters kept plus 6 for the suffix make 50.
  EXPECT_TRUE(noms.contains(cinquante.left(44) + QStringLiteral(" (sav)")));
  EXPECT_TRUE(noms.contains(quarante_sept.left(44) + QStringLiteral(" (sav)")));
  // Keeping 44 here would rebuild the very name being converted and the backup would overwrite it,
  // so one more character is dropped: 43 + 6 = 49.
  EXPECT_TRUE(noms.contains(deja.left(43) + QStringLiteral(" (sav)")));
  for (const QString& nom : noms) EXPECT_LE(nom.size(), 50);
  EXPECT_TRUE(reponses->Textes().isEmpty()) << reponses->Textes().join(u'|').toStdString();
}

TEST_F(Conversion, PageIlliseeRienNeChange) {
  ASSERT_TRUE(SaveModele(QStringLiteral("Devis"), TypesModele::DocumentHtml, QString(), kPage));
  Ouvrir();
  Choisir(QStringLiteral("Devis"));
  // Set after the template is chosen, so that it is the reading of the page during the conversion
  // that fails.
  hote->absentes.insert(QStringLiteral("GetXHTML()"));
  Convertir();
  EXPECT_EQ(reponses->Textes(), QStringList{ConversionModeles::MessageErreur});
  // No backup row is left behind by the failed conversion, and the window stays in the HTML
  // editor.
  EXPECT_EQ(Noms(), QStringList{"Devis"});
  EXPECT_EQ(Ligne(QStringLiteral("Devis"))->Contenu(), kPage);
  EXPECT_EQ(fenetre->TypeEditeur(), TypesEditeur::Html);
}

// The limit is between 44 and 45: 44 characters are kept whole (44 + 6 = 50), and 45 lose their
// last one. A short name that already ends with the suffix simply receives another.
TEST_F(Conversion, NomSauvegardeTableau) {
  EXPECT_EQ(ConversionModeles::NomSauvegarde(QStringLiteral("Lettre")), QStringLiteral("Lettre (sav)"));
  EXPECT_EQ(ConversionModeles::NomSauvegarde(QStringLiteral("Lettre (sav)")), QStringLiteral("Lettre (sav) (sav)"));
  EXPECT_EQ(ConversionModeles::NomSauvegarde(QString(44, u'é')), QString(44, u'é') + QStringLiteral(" (sav)"));
  EXPECT_EQ(ConversionModeles::NomSauvegarde(QString(45, u'a')), QString(44, u'a') + QStringLiteral(" (sav)"));
}

}  // namespace
