// The system menu's vCard import: the entry clicked asks for the cards,
// imports each chosen file into the real database and rebuilds the
// company tree, where the new companies show.

#include "EnvironnementTest.h"
#include "companies/FormProspect.h"
#include "companies/NomsSocietes.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "platform/Twips.h"
#include "shell/FormBlack.h"
#include "shell/MenuSysteme.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test starts with a fresh base, a named user, a cleared rights list and the company tree
// already loaded. The tree has to be open before the menu is used, because the tests read it
// through the same pointer before and after the import.
class MenuVCardTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("martin"));
    Principale::Droits.clear();
    // A bare QWidget takes the main window's name in the registry. Its size is given in twips,
    // 16000 by 11000, and converted to pixels.
    Fenetres::Enregistrer(QStringLiteral("Principale"), [] {
      auto* principale = new QWidget;
      principale->setGeometry(100, 50, Twips::VersPixels(16000), Twips::VersPixels(11000));
      return principale;
    });
    Fenetres::AuPremierPlan(QStringLiteral("Principale"));
    Fenetres::Enregistrer(QStringLiteral("FormBlack"), [] { return new FormBlack; });
    EnregistrerFenetresSocietes();
    EnregistrerMenusSysteme();
    // The cast gives null if the registry returns nothing or a window of another class. The
    // assertion then fails the setup, and GoogleTest skips the test body but still runs TearDown.
    prospect = qobject_cast<FormProspect*>(Fenetres::AuPremierPlan(QString::fromLatin1(NomsSocietes::FormProspect::Nom)));
    ASSERT_TRUE(prospect);
  }
  void TearDown() override {
    // The chooser is static and outlives the test. The first test's lambda captures that test's
    // local variables by reference, so leaving it in place would hand later code dangling
    // references.
    MenuSysteme::s_choixFichiers = nullptr;
    Fenetres::DechargerTout();
    EnvironnementTest::TearDown();
  }

  // Writes the bytes as given and returns the full path. The QFile closes when the function
  // returns, so the content is on disk before the import opens it. EXPECT is used because ASSERT
  // cannot appear in a function that returns a value.
  QString Carte(const QString& nom, const QByteArray& contenu) {
    const QString chemin = Dossier(QStringLiteral("cartes")) + u'/' + nom;
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    return chemin;
  }
  // The texts of every node of the company tree.
  QStringList TextesArbre() const {
    QStringList textes;
    // The lambda calls itself, so it needs a named std::function that it can capture by reference.
    // A node's text comes before those of its children.
    std::function<void(QTreeWidgetItem*)> parcourir = [&](QTreeWidgetItem* noeud) {
      textes << noeud->text(0);
      for (int i = 0; i < noeud->childCount(); ++i) parcourir(noeud->child(i));
    };
    for (int i = 0; i < prospect->Liste()->topLevelItemCount(); ++i) parcourir(prospect->Liste()->topLevelItem(i));
    return textes;
  }
  MenuSysteme* Menu() { return qobject_cast<MenuSysteme*>(Fenetres::AuPremierPlan(QStringLiteral("MenuSysteme"))); }

  FormProspect* prospect = nullptr;
};

TEST_F(MenuVCardTest, LesCartesChoisiesEntrentEnBaseEtDansLaListe) {
  const QString premiere = Carte(QStringLiteral("hélène.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:D'Arcy;Hélène;;;\r\nFN:Hélène D'Arcy\r\n"
                                 "ORG:L'Étoile du Rhône\r\nEMAIL;TYPE=INTERNET:h.darcy@etoile-rhone.fr\r\n"
                                 "ADR;TYPE=WORK:;;12 rue de l'Église;Lyon;;69001;France\r\nEND:VCARD\r\n");
  const QString seconde = Carte(QStringLiteral("zoé.vcf"),
                                "BEGIN:VCARD\r\nVERSION:3.0\r\nN:O'Neil;Zoé;;;\r\nFN:Zoé O'Neil\r\n"
                                "ORG:Café « Chez Zoé »\r\nEMAIL:zoe@chez-zoe.fr\r\nEND:VCARD\r\n");
  int demandes = 0;
  // Takes the place of the file dialog. The counter shows that one click asks for the files
  // exactly once.
  MenuSysteme::s_choixFichiers = [&] {
    ++demandes;
    return QStringList{premiere, seconde};
  };
  EXPECT_FALSE(TextesArbre().join(u'|').contains(u"Étoile"));

  MenuSysteme* menu = Menu();
  ASSERT_TRUE(menu);
  QLabel* entree = menu->TexteMenu(24);
  ASSERT_TRUE(entree) << "the vCard import has its entry";
  EXPECT_FALSE(entree->isVisible()) << "an entry without a caption of its own";
  // The entry's label is hidden, so the test calls the click handler directly with the entry's
  // index.
  menu->TexteMenu_Click(24);
  QCoreApplication::processEvents();

  EXPECT_EQ(demandes, 1);
  const std::shared_ptr<Base> base = OuvrirBase();
  ASSERT_TRUE(base);
  // The query looks for the name as stored, not as the card writes it: "L'Étoile du Rhône" loses
  // its accents, its apostrophe becomes a space and the rest goes to capitals.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Societes WHERE RaisonSociale = 'L ETOILE DU RHONE'"))
                .valeur.toInt(),
            1);
  // The guillemets disappear without leaving double spaces: "Café « Chez Zoé »" is stored as "CAFE
  // CHEZ ZOE".
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Societes WHERE RaisonSociale = 'CAFE CHEZ ZOE'"))
                .valeur.toInt(),
            1);
  // Contact names keep their accents and apostrophes, unlike company names. The doubled quote is
  // only SQL escaping, so the value compared is D'Arcy.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Prenom FROM Contacts WHERE Nom = 'D''Arcy'")).valeur.toString(),
            QStringLiteral("Hélène"));
  const QString arbre = TextesArbre().join(u'|');
  // The company names as the import writes them, the contacts' names whole.
  EXPECT_TRUE(arbre.contains(QStringLiteral("L ETOILE DU RHONE - Hélène D'Arcy"))) << arbre.toStdString();
  EXPECT_TRUE(arbre.contains(QStringLiteral("CAFE CHEZ ZOE - Zoé O'Neil"))) << arbre.toStdString();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("MenuSysteme"))) << "the menu closes after the click";
}

TEST_F(MenuVCardTest, UnChoixAnnuleNImporteRien) {
  // An empty list stands for a cancelled dialog. The base is new for each test, so a count of zero
  // companies shows that nothing was written.
  MenuSysteme::s_choixFichiers = [] { return QStringList(); };
  MenuSysteme* menu = Menu();
  ASSERT_TRUE(menu);
  menu->TexteMenu_Click(24);
  QCoreApplication::processEvents();
  const std::shared_ptr<Base> base = OuvrirBase();
  ASSERT_TRUE(base);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Societes")).valeur.toInt(), 0);
}

}  // namespace
