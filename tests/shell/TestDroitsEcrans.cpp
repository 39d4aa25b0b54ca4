// The screens that need a right, reached every way a user has to open them
// (the icon band, the lower part of an icon, the quick panel's entries and
// lists, the guide's link, the bottom bar, the company card and list) by a
// user who lacks that right only: the same refusal each time, the only
// message, the screen not opened and nothing else changed. With every right
// the same ways open them.

#include "PanneauTest.h"
#include "core/BoitesEcrans.h"
#include "core/FichierArbre.h"
#include "core/Principale.h"
#include "companies/FormProspect.h"
#include "shell/FormBasDePage.h"
#include "shell/LiensGuide.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QTest>
#include <QListWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kRefus = QStringLiteral("Vous n'avez pas accès à cette fonctionnalité");

// Fourteen granted flags but the one refused.
QString DroitsSans(int droit) {
  QStringList drapeaux(14, QStringLiteral("1"));
  drapeaux[droit] = QStringLiteral("0");
  return drapeaux.join(u';') + u';';
}

class DroitsEcransTest : public PanneauTest {
 protected:
  void SetUp() override {
    PanneauTest::SetUp();
    Doubler(QStringLiteral("FormMailing"));
    Fenetres::Enregistrer(QStringLiteral("FormNewWeb"), [] { return new NavigateurDouble; });
    Fenetres::Enregistrer(QStringLiteral("FormNewPop"), [] { return new QWidget; });
    // A web link for the company shown and a saved report, for the
    // panel's lists.
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Liens (TitreLien, Lien) VALUES ('Annuaire', 'https://annuaire.fr/?q=#RaisonSociale#')")));
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Requetes (NomReq, Categorie, ContenuReq) VALUES "
                                              "('Clients de Lyon', 'Ventes', 'SELECT RaisonSociale FROM Societes')")));
    BoitesEcrans::Ecrire(Fenetres::Instance(QStringLiteral("FormProspect")), QStringLiteral("RaisonSociale"),
                         QStringLiteral("Durand & Fils"));
  }

 public:
  // An entry of a page of the quick panel, clicked as a user does.
  void Entree(int page, int index) {
    QLabel* entree = Ouvrir(page)->Menu(index);
    ASSERT_TRUE(entree && entree->isVisible()) << index;
    Souris::Deplacer(entree, QPoint(5, 5));
    Souris::Cliquer(entree, QPoint(5, 5));
  }
  void Icone(int index, int y = 10) { Cliquer(index, y); }
  void LienWeb() {
    QListWidget* sites = Ouvrir(4)->ListeSites();
    ASSERT_EQ(sites->count(), 1);
    Souris::Cliquer(sites->viewport(), sites->visualItemRect(sites->item(0)).center());
  }
  void Rapport() {
    // The report tree as the reports screen saves it (it saves its own on
    // closing).
    QTreeWidget arbre;
    auto* categorie = new QTreeWidgetItem(&arbre, {QStringLiteral("Ventes")});
    Arbres::DefinirCle(*categorie, QStringLiteral("cVentes"));
    Arbres::DefinirCle(*new QTreeWidgetItem(categorie, {QStringLiteral("Clients de Lyon")}), QStringLiteral("r1"));
    ASSERT_TRUE(Arbres::SauverArbre(arbre, QStringLiteral("ListeRapports.txt")));
    QTreeWidget* rapports = Ouvrir(9)->ListeRapports();
    QTreeWidgetItem* noeud = Noeud(rapports, QStringLiteral("r1"));
    ASSERT_TRUE(noeud);
    rapports->scrollToItem(noeud);
    Souris::Cliquer(rapports->viewport(), rapports->visualItemRect(noeud).center());
  }
  FormProspect* Prospect() { return qobject_cast<FormProspect*>(Fenetres::Instance(QStringLiteral("FormProspect"))); }
  // A button of the company card, the company's web site and address given.
  void BoutonFiche(const char* bouton) {
    BoitesEcrans::Ecrire(Prospect(), QStringLiteral("SiteWeb"), QStringLiteral("durand-fils.fr"));
    BoitesEcrans::Ecrire(Prospect(), QStringLiteral("Ville"), QStringLiteral("Lyon"));
    auto* b = Prospect()->findChild<QAbstractButton*>(QString::fromLatin1(bouton));
    ASSERT_TRUE(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // A command of the company list's menu over a selection of two companies.
  void CommandeListe(const char* entree) {
    Prospect()->DefinirSelectionMultiple(QStringLiteral("31, 32"));
    auto* action = Prospect()->findChild<QAction*>(QString::fromLatin1(entree));
    ASSERT_TRUE(action);
    action->trigger();
    Prospect()->DefinirSelectionMultiple(QString());
  }
  void BoutonRapports() {
    auto* bas = qobject_cast<FormBasDePage*>(Fenetres::Instance(QStringLiteral("FormBasDePage")));
    ASSERT_TRUE(bas);
    Souris::Cliquer(bas->ImageBDP(3), bas->ImageBDP(3)->rect().center());
  }
};

TEST_F(DroitsEcransTest, SansSonDroitUnEcranNeSOuvreParAucunChemin) {
  struct Cas {
    int droit;
    const char* chemin;
    const char* ecran;
    std::function<void(DroitsEcransTest&)> ouvrir;
  };
  const Cas cas[] = {
      {9, "icône PLANIFICATION", "FormNewCal", [](DroitsEcransTest& t) { t.Icone(2); }},
      {9, "panneau : Calendrier hebdomadaire", "FormNewCal", [](DroitsEcransTest& t) { t.Entree(2, 4); }},
      {6, "icône COMMUNICATION", "FormMailing", [](DroitsEcransTest& t) { t.Icone(3); }},
      {6, "panneau : Mailing", "FormMailing", [](DroitsEcransTest& t) { t.Entree(3, 9); }},
      {6, "panneau : Phoning", "FormMailing", [](DroitsEcransTest& t) { t.Entree(3, 8); }},
      {6, "panneau : Courrier postal", "FormMailing", [](DroitsEcransTest& t) { t.Entree(3, 6); }},
      {10, "icône PROSPECTION", "FormNewWeb", [](DroitsEcransTest& t) { t.Icone(4); }},
      {10, "bas de l'icône PROSPECTION", "FormPopMenu", [](DroitsEcransTest& t) { t.Icone(4, kBas); }},
      {10, "panneau : lien web de la société", "FormNewWeb", [](DroitsEcransTest& t) { t.LienWeb(); }},
      {10, "lien du guide", "FormNewWeb", [](DroitsEcransTest&) { LiensGuide::OuvrirEcran(QStringLiteral("FormWeb")); }},
      {10, "fiche société : site web", "FormNewWeb", [](DroitsEcransTest& t) { t.BoutonFiche("BoutonSiteWeb"); }},
      {10, "fiche société : plan", "FormNewWeb", [](DroitsEcransTest& t) { t.BoutonFiche("BoutonPlan"); }},
      {6, "liste des sociétés : téléphone sur la sélection", "FormMailing",
       [](DroitsEcransTest& t) { t.CommandeListe("MenuProspectTel"); }},
      {7, "icône SUPERVISION", "FormStats", [](DroitsEcransTest& t) { t.Icone(5); }},
      {7, "panneau : Statistiques graphiques", "FormStats", [](DroitsEcransTest& t) { t.Entree(5, 11); }},
      {8, "icône MODELES", "FormNewModeles", [](DroitsEcransTest& t) { t.Icone(8); }},
      {8, "panneau : Modèles", "FormNewModeles", [](DroitsEcransTest& t) { t.Entree(3, 23); }},
      {5, "icône REPORTING", "FormReporting", [](DroitsEcransTest& t) { t.Icone(9); }},
      {5, "panneau : Reporting personnalisable", "FormReporting", [](DroitsEcransTest& t) { t.Entree(5, 12); }},
      {5, "panneau : un rapport enregistré", "FormReporting", [](DroitsEcransTest& t) { t.Rapport(); }},
      {5, "barre du bas : rapports", "FormReporting", [](DroitsEcransTest& t) { t.BoutonRapports(); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.chemin);
    const QString ecran = QString::fromLatin1(c.ecran);
    Principale::Droits = DroitsSans(c.droit);
    Principale::DefinirEcranEnCours(QStringLiteral("1"));
    Principale::Filtre = QStringLiteral(" where Categorie = 'Clients' ");
    reponses = RepondeurScripte::Installer();
    c.ouvrir(*this);
    Laisser();
    EXPECT_EQ(Principale::Filtre, QStringLiteral(" where Categorie = 'Clients' ")) << "the company tree keeps its filter";
    EXPECT_EQ(reponses->Textes(), QStringList{kRefus});
    EXPECT_FALSE(Fenetres::FormChargee(ecran));
    if (ecran != u"FormPopMenu") {
      EXPECT_FALSE(Fenetres::EstChargee(ecran));
    }
    EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("1")) << "the screen in front stays";
    Fenetres::Decharger(QStringLiteral("FormPopMenu"));
  }
  // The same ways, with every right, open their screens without a word.
  Principale::Droits = DroitsSans(0).replace(u'0', u'1');
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.chemin);
    reponses = RepondeurScripte::Installer();
    c.ouvrir(*this);
    EXPECT_TRUE(Fenetres::FormChargee(QString::fromLatin1(c.ecran)));
    EXPECT_EQ(reponses->Textes(), QStringList());
    Laisser();
    Fenetres::Decharger(QString::fromLatin1(c.ecran));
    Fenetres::Decharger(QStringLiteral("FormPopMenu"));
    Laisser();
  }
}

// A right taken away while its screen is loaded: the screen is no longer
// brought to the front (the rights are read at each opening).
TEST_F(DroitsEcransTest, UnDroitRetireAEcranChargeNeLeRamenePlusDevant) {
  Icone(5);
  ASSERT_TRUE(Fenetres::FormChargee(QStringLiteral("FormStats")));
  Fenetres::Instance(QStringLiteral("FormStats"))->hide();
  Principale::Droits = DroitsSans(7);
  reponses = RepondeurScripte::Installer();
  Entree(5, 11);
  Laisser();
  EXPECT_EQ(reponses->Textes(), QStringList{kRefus});
  EXPECT_FALSE(Fenetres::FormChargee(QStringLiteral("FormStats")));
}

}  // namespace
