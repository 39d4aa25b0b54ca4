// The icons above the company tree, the saved-filter menu, the company
// menu's entries and the count by category, over a real database.

#include "ApercuTemoin.h"
#include "ArbreTest.h"
#include "companies/ComptageCategories.h"
#include "companies/MenusListe.h"
#include "companies/RechercheListe.h"
#include "core/Impressions.h"
#include "core/Fenetres.h"
#include "LanceurTest.h"
#include "core/Lanceur.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "platform/Twips.h"
#include "reporting/ModImpression.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <optional>

// Drives the icons and menus above the company tree and checks their effect on the shared filter,
// on the tree and on the printed pages. Requete() stores a saved filter, Choisir() triggers it by
// its caption, and the result is read back from Principale::Filtre and the tree's nodes.
// Print-outs are caught by `apercu`, and LignesImprimees() reduces the last one to its data rows.
// Rows added to Requetes appear in the menu only once it is loaded, by ChargerFiltres() or by the
// first click on icon 0.
class MenusListeTest : public ArbreTest {
 protected:
  void SetUp() override {
    ArbreTest::SetUp();
    ouvertures = std::make_shared<LanceurTest>();
    DefinirLanceur(ouvertures);
    // An empty screen is enough here: the tests only ask whether the filter builder is loaded.
    Fenetres::Enregistrer(QStringLiteral("FormFiltre"), [] { return Fenetres::NouvelEcranVide(QStringLiteral("Filtres")); });
    // Starts with no saved filters, so the menu holds just those a test inserts.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Requetes")));
  }
  void TearDown() override {
    DefinirLanceur(nullptr);
    ArbreTest::TearDown();
  }

  void Requete(const QString& nom, const QString& contenu, const QString& categorie = QStringLiteral("Societes")) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Requetes (NomReq, Categorie, ContenuReq) VALUES (?, ?, ?)"),
                               {nom, categorie, contenu}));
  }

  // Lists the captions as the menu holds them, where an ampersand is doubled because Qt takes a
  // single one as a shortcut mark.
  QStringList Filtres() const {
    QStringList noms;
    for (QAction* action : ecran->Menus().MenuFiltres()->actions())
      noms << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return noms;
  }

  // The name is the displayed caption, so "Belges & co" has to be asked for as "Belges && co". A
  // failed assertion leaves only this helper; the calling test goes on.
  void Choisir(const QString& nom) {
    // The list is kept in a variable because actions() returns a new one at each call, and both
    // iterators must come from the same list.
    QList<QAction*> entrees = ecran->Menus().MenuFiltres()->actions();
    const auto trouve = std::find_if(entrees.begin(), entrees.end(), [&](QAction* a) { return a->text() == nom; });
    ASSERT_NE(trouve, entrees.end()) << nom.toStdString();
    (*trouve)->trigger();
  }

  // The data rows of the last page printed, each its cells' texts joined by "|".
  QStringList LignesImprimees() const {
    // The marker tells "nothing was printed" apart from "a page without data rows", which gives an
    // empty list.
    if (apercu.Fichiers().isEmpty()) return {QStringLiteral("<aucune page>")};
    QStringList lignes;
    std::optional<QStringList> cellules;
    for (const QString& ligne : ApercuTemoin::Lignes(apercu.Fichiers().last())) {
      // Data rows are recognised by their white background. Cells of other rows, such as the
      // column titles, are passed over because no row is open.
      if (ligne.startsWith(QStringLiteral("<tr BGCOLOR=#FFFFFF"))) {
        cellules = QStringList();
      } else if (cellules && ligne == u"</tr>") {
        lignes << cellules->join(u'|');
        cellules.reset();
      } else if (cellules && ligne.startsWith(QStringLiteral("<td"))) {
        // Only the tags are removed. Entities stay as written, so the expected texts use
        // "&amp;amp;" for an ampersand.
        static const QRegularExpression balise(QStringLiteral("<[^>]*>"));
        *cellules << QString(ligne).remove(balise);
      }
    }
    return lignes;
  }

  std::shared_ptr<LanceurTest> ouvertures;
  ApercuTemoin apercu;
};

TEST_F(MenusListeTest, LesFiltresSauvesSontListesAppliquesEtEffaces) {
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"), {{"Pays", "France"}, {"Ville", "Lyon"}});
  Societe(QStringLiteral("BETA"), QStringLiteral("Client"), {{"Pays", "Belgique"}, {"Ville", "Liège"}});
  Societe(QStringLiteral("GAMMA"), QStringLiteral("Prospect"), {{"Pays", "France"}, {"Ville", "Paris"}});
  Requete(QStringLiteral("Pays France"), QStringLiteral("Select * from Societes where Pays = 'France'"));
  // The capitals in the query and a category other than "Societes" must not keep a filter out of
  // the menu.
  Requete(QStringLiteral("À Lyon"), QStringLiteral("SELECT * FROM SOCIETES WHERE Ville = 'Lyon'"), QStringLiteral("Filtre"));
  Requete(QStringLiteral("Belges & co"), QStringLiteral("select * from societes where Pays = 'Belgique'"), QStringLiteral("Divers"));
  // This row and the next must not be listed: one still holds a parameter to fill in, the other
  // reads Contacts instead of the companies.
  Requete(QStringLiteral("Par pays"), QStringLiteral("Select * from Societes where Pays = [parametre]"));
  Requete(QStringLiteral("Contacts Dupont"), QStringLiteral("Select * from Contacts where Nom = 'Dupont'"));
  Construire();

  // The icon fills the menu on its first opening.
  EXPECT_TRUE(ecran->Menus().TextesFiltres().isEmpty());
  ecran->Menus().ImageMenuListe_Click(0);
  EXPECT_TRUE(ecran->Menus().MenuFiltres()->isVisible());
  ecran->Menus().MenuFiltres()->hide();
  // "À Lyon" comes first, so the accent does not send it after the plain letters.
  EXPECT_EQ(Filtres(), (QStringList{"À Lyon", "Belges && co", "Pays France", "-", "Nouveau filtre"}));

  struct Cas {
    QString nom;
    // The filter is the stored query from " where" onwards, with the capitals it was saved with.
    QString filtre;
    QStringList feuilles;
  };
  const QList<Cas> cas{
      {"Pays France", " where Pays = 'France'", {"  s1|ACME", "  s3|GAMMA"}},
      {"À Lyon", " WHERE Ville = 'Lyon'", {"  s1|ACME"}},
      {"Belges && co", " where Pays = 'Belgique'", {"  s2|BETA"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom.toStdString());
    // Search text and an open filter screen are put in place before each choice, so that the
    // checks below show the choice clears the one and closes the other.
    ecran->Recherche()->setText(QStringLiteral("AC"));
    Fenetres::AuPremierPlan(QStringLiteral("FormFiltre"));
    Choisir(c.nom);
    EXPECT_EQ(Principale::Filtre, c.filtre);
    EXPECT_EQ(ecran->Recherche()->text(), QString());
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormFiltre")));
    // Company lines are indented and start with "s" and the number; the group lines are left out.
    QStringList feuilles = Noeuds().filter(QStringLiteral("  s"));
    EXPECT_EQ(feuilles, c.feuilles);
    // Icon 6 shows that a filter is active. isVisibleTo() gives the right answer even if the
    // screen itself is not shown.
    EXPECT_TRUE(ecran->findChild<QLabel*>(QStringLiteral("ImageMenuListe6"))->isVisibleTo(ecran.get()));
  }

  // A filter deleted since the last load leaves the menu; a new one comes.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Requetes WHERE NomReq = 'Pays France'")));
  Requete(QStringLiteral("Parisiens"), QStringLiteral("Select * from Societes where Ville = 'Paris'"));
  ecran->ChargerFiltres();
  EXPECT_EQ(Filtres(), (QStringList{"À Lyon", "Belges && co", "Parisiens", "-", "Nouveau filtre"}));

  // The reset icon brings back the whole tree.
  ecran->DefinirGroupeOuvert(QStringLiteral("CLIENT"));
  ecran->DefinirRegroupement(QStringLiteral("Pays"));
  ecran->Recherche()->setText(QStringLiteral("AC"));
  // Icon 7 is the reset: besides the filter and the search, it restores the grouping by category
  // and its caption.
  ecran->Menus().ImageMenuListe_Click(7);
  EXPECT_EQ(Principale::Filtre, QString());
  EXPECT_EQ(ecran->Recherche()->text(), QString());
  EXPECT_EQ(ecran->GroupeOuvert(), QString());
  EXPECT_EQ(ecran->Regroupement(), QStringLiteral("Categorie"));
  EXPECT_EQ(ecran->Recherches().TriePar()->text(), QStringLiteral("Catégorie"));
  EXPECT_EQ(Noeuds().filter(QStringLiteral("  s")).size(), 3);
  EXPECT_FALSE(ecran->findChild<QLabel*>(QStringLiteral("ImageMenuListe6"))->isVisibleTo(ecran.get()));

  // "Nouveau filtre" opens the filter builder.
  Choisir(QStringLiteral("Nouveau filtre"));
  EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("FormFiltre")));
}

// A saved row comes from any workstation: what it holds after " where" must
// be a condition on the companies, checked before it becomes the filter.
TEST_F(MenusListeTest, UnFiltreSauveEstVerifieAvantDeDevenirLeFiltre) {
  Societe(QStringLiteral("ACME"), QStringLiteral("Clients"), {{"Ville", "Paris"}});
  Societe(QStringLiteral("DURAND"), QStringLiteral("Prospects"), {{"Ville", "Lyon"}});
  Requete(QStringLiteral("Clients"), QStringLiteral("Select * from Societes where Categorie = 'Clients'"));
  // Written with double quotes around a text and "*" as wildcard. It is accepted but rewritten:
  // "Lyon" becomes 'Lyon', and 'AC*' becomes 'AC%' with an escape character declared.
  Requete(QStringLiteral("Anciens"), QStringLiteral("Select * from Societes where Ville = \"Lyon\" or RaisonSociale like 'AC*'"));
  Requete(QStringLiteral("Secrets"),
          QStringLiteral("Select * from Societes where 1) union select Droits from Utilisateurs --"));
  Requete(QStringLiteral("Deux"), QStringLiteral("Select * from Societes where 1; drop table Contacts"));
  // Well formed, but the column does not exist, so the message carries the database's own error.
  Requete(QStringLiteral("Fautif"), QStringLiteral("Select * from Societes where Absente = 1"));
  Construire();
  ecran->ChargerFiltres();

  struct Cas {
    QString nom;
    QString filtre;
    QStringList messages;
  };
  // The order counts. "Anciens" is the last filter accepted, and the three refused after it must
  // leave it in force, which is why its text is repeated as their expected filter.
  const QList<Cas> cas{
      {"Clients", " where Categorie = 'Clients'", {}},
      {"Anciens", " where Ville = 'Lyon' or RaisonSociale like 'AC%' ESCAPE '\\'", {}},
      {"Secrets", " where Ville = 'Lyon' or RaisonSociale like 'AC%' ESCAPE '\\'", {"Requête non autorisée"}},
      {"Deux", " where Ville = 'Lyon' or RaisonSociale like 'AC%' ESCAPE '\\'", {"Requête non autorisée"}},
      {"Fautif", " where Ville = 'Lyon' or RaisonSociale like 'AC%' ESCAPE '\\'",
       {"Erreur de syntaxe dans la requête : no such column: Absente"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom.toStdString());
    // Messages pile up over the cases; remembering how many there were lets each case look at its
    // own.
    const qsizetype vus = reponses->Textes().size();
    Choisir(c.nom);
    EXPECT_EQ(Principale::Filtre, c.filtre);
    EXPECT_EQ(reponses->Textes().mid(vus), c.messages);
  }
  // The tree still follows "Anciens": ACME matches 'AC%' and DURAND is in Lyon.
  EXPECT_EQ(Noeuds().filter(QStringLiteral("  s")).size(), 2);
  // The count can be read only if the table still exists, so the "drop table" of the refused row
  // did not run.
  EXPECT_TRUE(base->Valeur(QStringLiteral("SELECT count(*) FROM Contacts")).Trouvee());
}

TEST_F(MenusListeTest, VingtCinqFiltresDonnentVingtCinqEntrees) {
  // The two-digit padding makes the alphabetical order equal to the numeric one; without it
  // "Filtre 10" would come before "Filtre 2".
  for (int i = 0; i < 25; ++i)
    Requete(QStringLiteral("Filtre %1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Select * from Societes where Num > %1").arg(i));
  ecran->ChargerFiltres();
  const QStringList noms = Filtres();
  // 25 filters, the separator and "Nouveau filtre" make 27.
  ASSERT_EQ(noms.size(), 27);
  EXPECT_EQ(noms.first(), QStringLiteral("Filtre 00"));
  EXPECT_EQ(noms.at(24), QStringLiteral("Filtre 24"));
  Choisir(QStringLiteral("Filtre 23"));
  EXPECT_EQ(Principale::Filtre, QStringLiteral(" where Num > 23"));
}

TEST_F(MenusListeTest, EtendreEtReduireToutLArbre) {
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Societe(QStringLiteral("BETA"), QStringLiteral("Prospect"));
  Construire();
  // Starts from a mixed state, one group closed and one open. The first click must then open
  // everything, and only the second one close everything.
  for (QTreeWidgetItem* noeud : ecran->Arbre().Ordre()) noeud->setExpanded(false);
  Noeud(QStringLiteral("PROSPECT"))->setExpanded(true);
  ecran->Menus().ImageMenuListe_Click(3);
  EXPECT_TRUE(Noeud(QStringLiteral("CLIENT"))->isExpanded());
  EXPECT_TRUE(Noeud(QStringLiteral("PROSPECT"))->isExpanded());
  ecran->Menus().ImageMenuListe_Click(3);
  EXPECT_FALSE(Noeud(QStringLiteral("CLIENT"))->isExpanded());
  EXPECT_FALSE(Noeud(QStringLiteral("PROSPECT"))->isExpanded());
}

TEST_F(MenusListeTest, LesIconesOuvrentLeursMenusEtMontrentLeurBulle) {
  MenusListe& menus = ecran->Menus();
  struct Cas {
    int icone;
    QMenu* menu;
    // An empty text means that the icon has no tip; icon 1 is the one such case.
    QString bulle;
  };
  const QList<Cas> cas{
      {0, menus.MenuFiltres(), "Filtrer la base"},
      {4, menus.MenuAffichageSymbole(), "Afficher actions programmées"},
      {5, menus.MenuAffichageMail(), "Afficher e-mails reçus"},
      {2, nullptr, "Activer / désactiver les sous-catégories"},
      {1, nullptr, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.icone);
    QLabel* icone = menus.Icone(c.icone);
    ASSERT_TRUE(icone);
    EXPECT_TRUE(icone->isVisibleTo(ecran.get()));
    menus.ImageMenuListe_MouseMove(c.icone);
    EXPECT_EQ(menus.ToolTip()->isVisible(), !c.bulle.isEmpty());
    if (!c.bulle.isEmpty()) {
      EXPECT_EQ(menus.ToolTip()->text(), c.bulle);
      // The tip is sized from its text, 120 twips a character: the 22 characters of "Afficher
      // e-mails reçus" make 2640 twips, then converted to pixels.
      EXPECT_EQ(menus.ToolTip()->width(), Twips::VersPixels(120 * c.bulle.size()));
      // The pointer leaves the icon: the tip goes at once.
      QEvent sortie(QEvent::Leave);
      // sendEvent() delivers the event before it returns, so the tip must already be gone on the
      // next line, with no event loop run.
      QApplication::sendEvent(icone, &sortie);
      EXPECT_FALSE(menus.ToolTip()->isVisible());
    }
    // Icons without a menu are not clicked here: icon 2 would switch the setting tested below and
    // icon 1 would print the count.
    if (!c.menu) continue;
    menus.ImageMenuListe_Click(c.icone);
    EXPECT_TRUE(c.menu->isVisible());
    c.menu->hide();
  }
  // The sub-category icon switches the setting.
  const bool avant = Principale::SousCat();
  menus.ImageMenuListe_Click(2);
  EXPECT_NE(Principale::SousCat(), avant);
}

TEST_F(MenusListeTest, LeMenuDUneSocieteALesEntreesAttendues) {
  const QStringList attendues{"MenuModifier|Modifier",
                              "MenuFusionner|Fusionner",
                              "MenuSupprimer|Supprimer",
                              "-",
                              "MenuProspectMail|Contacter par E-mail",
                              "MenuProspectTel|Contacter par téléphone",
                              "MenuContactFAX|Contacter par FAX (cachée)",
                              "MenuContactCourrier|Contacter par courrier postal",
                              "-",
                              "MenuCategorieSoc|Catégorie",
                              "-",
                              "MenuImprimerProspect|Imprimer le dossier",
                              "MenuEnvoiSocGoogle|Envoyer vers Google Contacts (cachée)"};
  QStringList entrees;
  for (QAction* action : ecran->MenuProspect()->actions()) {
    if (action->isSeparator()) {
      entrees << QStringLiteral("-");
      continue;
    }
    entrees << action->objectName() + u'|' + action->text() + (action->isVisible() ? QString() : QStringLiteral(" (cachée)"));
  }
  EXPECT_EQ(entrees, attendues);
  // Position 9 counts the separators: "Catégorie" follows the one at position 8. Its submenu must
  // be the same object as the screen's category menu.
  EXPECT_EQ(ecran->MenuProspect()->actions().at(9)->menu(), ecran->MenuCatItem());

  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Construire();
  QStringList categories;
  for (QAction* action : ecran->MenuCatItem()->actions()) categories << (action->isSeparator() ? QStringLiteral("-") : action->text());
  // "CONTACTS PRIVES" is offered although no company here belongs to it, and the entry to create a
  // category comes last, after a separator.
  EXPECT_EQ(categories, (QStringList{"CLIENT", "CONTACTS PRIVES", "-", "Nouvelle catégorie"}));
}

TEST_F(MenusListeTest, LeCompteParCategorieEstImprime) {
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Societe(QStringLiteral("BETA"), QStringLiteral("Client"));
  Societe(QStringLiteral("GAMMA <b>"), QStringLiteral("Prospect & co"));
  // Companies in "DELETED" are part of the count, as the expected rows show.
  Societe(QStringLiteral("DELTA"), QStringLiteral("DELETED"));
  Construire();
  // A click on the counter under the tree, and the icon 1.
  for (int fois = 0; fois < 2; ++fois) {
    if (fois == 0) {
      const QPoint milieu = ecran->NbContacts()->rect().center();
      // The counter gets a press and a release at its centre, as a real click sends them.
      Envoyer(ecran->NbContacts(), QEvent::MouseButtonPress, milieu, Qt::LeftButton, {});
      Envoyer(ecran->NbContacts(), QEvent::MouseButtonRelease, milieu, Qt::LeftButton, {});
    } else {
      ecran->Menus().ImageMenuListe_Click(1);
    }
    // Pages accumulate, so the second way of asking must add exactly one to the first.
    ASSERT_EQ(apercu.Fichiers().size(), fois + 1);
    const QStringList page = ApercuTemoin::Lignes(apercu.Fichiers().last());
    EXPECT_TRUE(page.contains(QStringLiteral("<font face='Arial' size=5><b>Nombre de contacts pas catégories</b><hr>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td><FONT SIZE=2><b>Categorie</td>")));
    // The categories are printed as they were stored, not as the tree's capital keys, and the
    // ampersand is escaped.
    EXPECT_EQ(LignesImprimees(), (QStringList{"Client|2", "DELETED|1", "Prospect &amp; co|1"}));
  }
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(MenusListeTest, UneRequeteFautiveImprimeCeQuiAEchoue) {
  // A failing query still returns a non-empty result and one page, whose only line is the error.
  // Nothing goes to the launcher and no message box opens.
  EXPECT_FALSE(ImprimerResultat(QStringLiteral("Essai"), QStringLiteral("Select x from TableAbsente")).isEmpty());
  EXPECT_TRUE(ouvertures->documents.isEmpty());
  ASSERT_EQ(apercu.Fichiers().size(), 1);
  EXPECT_EQ(ApercuTemoin::Lignes(apercu.Fichiers().last()), QStringList{QStringLiteral("<br>la table « TableAbsente » n'existe pas")});
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

// In fast mode the tree is read from its cache; a double-click on the
// reset icon or on the magnifier empties the cache and reads the database.
TEST_F(MenusListeTest, LeDoubleClicVideLeCacheDeLArbre) {
  // Fast mode is switched on before the tree is built, so that this first reading already goes
  // through the cache.
  Principale::Perso.DefinirCoche(QStringLiteral("ModeRapide"), 1);
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Construire();
  struct Cas {
    const char* nom;
    QWidget* cible;
  };
  const QList<Cas> cas{{"icone", ecran->Menus().Icone(7)}, {"loupe", ecran->Recherches().Loupe()}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const qint64 nouvelle = Societe(QString::fromLatin1(c.nom).toUpper(), QStringLiteral("Client"));
    // Rebuilding without the double-click must not show the new company. This proves that the
    // cache is in use, otherwise the check after the double-click would prove nothing.
    ecran->InitListe();
    ASSERT_FALSE(Noeud(QStringLiteral("s%1").arg(nouvelle)));
    const QPoint milieu = c.cible->rect().center();
    // The sequence Qt sends for a double-click: the second press arrives as a DblClick event,
    // followed by its own release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease})
      Envoyer(c.cible, type, milieu, Qt::LeftButton, {});
    EXPECT_TRUE(Noeud(QStringLiteral("s%1").arg(nouvelle)));
  }
}

// A user of a service counts only the companies he may see.
TEST_F(MenusListeTest, LeCompteDUnUtilisateurDeServiceNeVoitQueSesSocietes) {
  // For paul the service is on the second line of his settings, after another entry, so it has to
  // be found by its name and not by its place.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (Utilisateur, Parametres) VALUES "
                                            "('paul', 'SMTP=x\r\nMonService=Ventes Sud'), ('luc', 'MonService=Achats')")));
  Principale::Perso.DefinirTexte(QStringLiteral("MonService"), QStringLiteral("Ventes"));
  // Counted for a user of "Ventes": his own ACME, BETA of paul in "Ventes Sud", and DELTA, which
  // has no owner. GAMMA and EPSILON belong to luc in "Achats" and are left out, so "Fournisseur"
  // loses its only company and has no row at all.
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"), {{"Proprietaire", "jdupont"}});
  Societe(QStringLiteral("BETA"), QStringLiteral("Client"), {{"Proprietaire", "paul"}});
  Societe(QStringLiteral("GAMMA"), QStringLiteral("Client"), {{"Proprietaire", "luc"}});
  Societe(QStringLiteral("DELTA"), QStringLiteral("Prospect"));
  Societe(QStringLiteral("EPSILON"), QStringLiteral("Fournisseur"), {{"Proprietaire", "luc"}});
  ComptageCategories::NbContacts_Click(*ecran);
  EXPECT_EQ(LignesImprimees(), (QStringList{"Client|2", "Prospect|1"}));
}

// The restriction holds wherever the print-out's query reads the companies
// (a join, a sub-query), leaves the query's text alone, and is gone once
// the page is written.
TEST_F(MenusListeTest, LImpressionRestreintToutesLesLecturesDesSocietesPuisLesRend) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (Utilisateur, Parametres) VALUES "
                                            "('paul', 'MonService=Ventes Sud'), ('luc', 'MonService=Achats')")));
  Principale::Perso.DefinirTexte(QStringLiteral("MonService"), QStringLiteral("Ventes"));
  Societe(QStringLiteral("BETA"), QStringLiteral("Client"), {{"Proprietaire", "paul"}});
  Societe(QStringLiteral("GAMMA"), QStringLiteral("Client"), {{"Proprietaire", "luc"}});
  // Reads the companies in three ways: a plain count, a join with the contacts and a list of
  // names. The text 'from societes' is a constant that must come out unchanged.
  const QString page = Impressions::Resultat(
      QStringLiteral("Essai"),
      QStringLiteral("SELECT 'from societes' AS Texte, (SELECT COUNT(*) FROM Societes) AS N, "
                     "(SELECT GROUP_CONCAT(RaisonSociale) FROM Contacts c JOIN Societes s ON s.Num = c.NumSoc) AS J, "
                     "(SELECT GROUP_CONCAT(RaisonSociale) FROM Societes) AS R"));
  ASSERT_FALSE(page.isEmpty());
  // Only BETA is visible, so the count is 1 and the list has one name. The join finds no contact,
  // GROUP_CONCAT then gives null, and the cell is empty.
  EXPECT_EQ(LignesImprimees(), (QStringList{"from societes|1||BETA"}));
  // Both companies are back for an ordinary query on the same connection, so the restriction did
  // not outlast the print-out.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).valeur.toInt(), 2);
  // No temporary table, view or trigger may remain on the connection; a temporary object named
  // Societes would hide the real table from later queries.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master")).valeur.toInt(), 0);
}
