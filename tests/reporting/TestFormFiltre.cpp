// The filter screen offscreen on a real database file, with the real company
// screen (and the real campaign screen for the recipients): criteria typed
// and picked with the mouse, "Appliquer", "Réinitialiser" and "Enregistrer
// le filtre" clicked, and what the company tree, the recipients, the saved
// queries and the next loading then show.

#include "CalculInterrompu.h"
#include "EnvironnementTest.h"
#include "companies/FormProspect.h"
#include "companies/NomsSocietes.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoiteSaisie.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "reporting/FenetresRapports.h"
#include "reporting/FormFiltre.h"
#include "reporting/NomsRapports.h"
#include "sales/FenetresVentes.h"
#include "sales/FormMailing.h"
#include "sales/NomsVentes.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives the filter screen as a user would and reads the result in the company screen opened
// beside it. The two share static state (the current filter, the criteria memory, the user list)
// that outlives a window, which is why SetUp puts it back to known values.
class FormFiltreTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    // A fixed clock makes the date stored with a saved filter predictable: 2026-03-11 10:00:00.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 0, 0)));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("martin"));
    Principale::Droits.clear();
    Principale::ListeUtilisateurs = {QStringLiteral("martin"), QStringLiteral("paul"), QStringLiteral("d'Estaing")};
    // The memory is static and refills the boxes on loading, so criteria applied by an earlier
    // test would show up in this one.
    FormFiltre::MemoireCriteres().clear();
    saisies = RepondeurSaisieScripte::Installer();
    base = OuvrirBase();
    ASSERT_TRUE(base);
    // Company 5 is deleted but shares its owner, its town and the text "ouvert where" with the
    // others, so it shows up as soon as a filter loosens the list's own exclusions. The
    // apostrophes in the names, the owner and the country go through the quoting of each criterion
    // that uses them.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Ville, CP, Categorie, Proprietaire, Pays, Free1, Email) VALUES "
        "(1, 'L''Étoile du Rhône', 'Lyon', '69001', 'Clients', 'martin', 'France', NULL, 'etoile@rhone.fr'), "
        "(2, 'Dupont & Fils', 'Paris', '75011', 'Prospects', 'paul', NULL, 'ouvert where fermé', 'dupont@fils.fr'), "
        "(3, 'Café « Chez Zoé »', 'Lyon', '69002', 'Clients', 'd''Estaing', 'Côte d''Ivoire', '', NULL), "
        "(4, 'Candidat SA', 'Lyon', '69003', 'CANDIDATS', 'martin', 'Belgique', NULL, NULL), "
        "(5, 'Effacée', 'Lyon', '69004', 'DELETED', 'martin', 'France', 'ouvert where', NULL)")));
    // Four names start with "Du", at companies 1, 2, 4 and 5. Only the first two may be listed, as
    // the others belong to a candidate and to a deleted company.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Contacts (Num, NumSoc, Nom, Prenom, Fonction, Email) VALUES "
        "(10, 1, 'Durand', 'Anaïs', 'Gérante', 'etoile@rhone.fr'), (11, 1, 'Petit', 'Marc', 'Comptable', 'marc@rhone.fr'), "
        "(12, 2, 'Dupuis', 'Léa', 'Gérante', 'dupont@fils.fr'), (13, 3, 'O''Neil', 'Zoé', 'Chef d''équipe', NULL), "
        "(14, 4, 'Dubois', 'Luc', NULL, NULL), (15, 5, 'Dumas', 'Eve', NULL, NULL)")));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) VALUES "
        "(3, '2026-03-10 15:00:00', 'martin', 'Envoi de l''offre'), (NULL, '2026-03-10 10:00:00', 'martin', 'l''offre perdue'), "
        "(1, '2026-02-01 09:00:00', 'paul', 'Appel')")));
    EnregistrerFenetresSocietes();
    EnregistrerFenetresRapports();
    // The rows are stored before any screen opens, because the lists filled on loading, such as
    // the categories, would miss later ones. The company screen comes before the filter screen,
    // whose captions and effects are checked against it.
    prospect = qobject_cast<FormProspect*>(Fenetres::AuPremierPlan(QString::fromLatin1(NomsSocietes::FormProspect::Nom)));
    ASSERT_TRUE(prospect);
    Charger();
  }
  void TearDown() override {
    // The test's own connection goes first, then the windows, and only then the environment that
    // holds the database. The clock is released so that later tests do not inherit the fixed time.
    base.reset();
    Fenetres::DechargerTout();
    Horloge::Liberer();
    EnvironnementTest::TearDown();
  }

  // The screen loaded again, as another screen opens it.
  void Charger() {
    // Unloading first forces a real loading, with the boxes refilled from the criteria memory.
    // Pointers to the former screen or its widgets are no longer valid afterwards; fetch them
    // again through filtre.
    Fenetres::Decharger(QString::fromLatin1(NomsRapports::FormFiltre::Nom));
    filtre = qobject_cast<FormFiltre*>(Fenetres::AuPremierPlan(QString::fromLatin1(NomsRapports::FormFiltre::Nom)));
    ASSERT_TRUE(filtre);
  }
  QLineEdit* Boite(const char* nom) const { return filtre->findChild<QLineEdit*>(QLatin1String(nom)); }
  // Sends the text key by key so that the box reacts as it does to a user, after emptying what it
  // held. A failed ASSERT leaves only this helper, and the calling test goes on.
  void Taper(const char* nom, const QString& texte) {
    QLineEdit* boite = Boite(nom);
    ASSERT_TRUE(boite) << nom;
    boite->clear();
    boite->setFocus();
    // Keys of their own for the letters QTest cannot spell (accents).
    for (const QChar c : texte) {
      if (c.unicode() < 0x80) {
        QTest::keyClick(boite, char(c.unicode()));
        continue;
      }
      // The event carries the character as its text, which is what a line edit inserts; the key
      // code itself is of no use here.
      QKeyEvent appui(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QKeyEvent relache(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(boite, &appui);
      QApplication::sendEvent(boite, &relache);
    }
    // Catches a box that refuses or alters a key, which would otherwise look like a fault in the
    // filter built from it.
    ASSERT_EQ(boite->text(), texte) << nom;
  }
  void Cliquer(const char* nom) {
    // Looked up as the common button class, so the same helper serves the pictures, the numbered
    // buttons and the save button.
    auto* bouton = filtre->findChild<QAbstractButton*>(QLatin1String(nom));
    ASSERT_TRUE(bouton) << nom;
    QTest::mouseClick(bouton, Qt::LeftButton);
    QApplication::processEvents();
  }
  QListWidget* Liste(const char* nom) const { return filtre->findChild<QListWidget*>(QLatin1String(nom)); }
  // A press and a release on the item of the list.
  void CliquerItem(QListWidget* liste, const QString& texte) {
    const QList<QListWidgetItem*> items = liste->findItems(texte, Qt::MatchExactly);
    // Exactly one entry must carry the text: with none or several, the click below would have no
    // sure target.
    ASSERT_EQ(items.size(), 1) << qPrintable(texte);
    // The rectangle is relative to the viewport, so an entry scrolled out of sight would give a
    // point outside it and the click would miss. The mouse events go to the viewport because that
    // is the widget that receives them in an item view.
    liste->scrollToItem(items.first());
    const QPoint point = liste->visualItemRect(items.first()).center();
    QTest::mousePress(liste->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(liste->viewport(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
  }
  // The picture opens its list, the item is clicked.
  void Choisir(int image, const char* liste, const QString& texte) {
    // The picture toggles its list. If the list is already open this click closes it, and the
    // visibility check below stops the helper.
    Cliquer(QStringLiteral("Image%1").arg(image).toLatin1().constData());
    ASSERT_TRUE(Liste(liste)->isVisible()) << liste;
    CliquerItem(Liste(liste), texte);
  }
  QStringList Textes(const QListWidget* liste) const {
    QStringList textes;
    for (int i = 0; i < liste->count(); ++i) textes << liste->item(i)->text();
    return textes;
  }
  // The companies the company tree shows, by number.
  QStringList SocietesAffichees() const {
    // Walks the whole tree, since companies hang under group nodes. A company's key is "s" and its
    // number, so "s3" gives "3"; nodes with other keys are passed over but their children are
    // still visited. The sort is by text, where "10" comes before "2", so expected lists with
    // longer numbers must follow that order.
    QStringList numeros;
    std::function<void(QTreeWidgetItem*)> parcourir = [&](QTreeWidgetItem* noeud) {
      const QString cle = Arbres::Cle(*noeud);
      if (cle.startsWith(u's')) numeros << cle.mid(1);
      for (int i = 0; i < noeud->childCount(); ++i) parcourir(noeud->child(i));
    };
    for (int i = 0; i < prospect->Liste()->topLevelItemCount(); ++i) parcourir(prospect->Liste()->topLevelItem(i));
    numeros.sort();
    return numeros;
  }
  // One string per row with the fields joined by "|", which lets a test compare several columns at
  // once.
  QStringList Lignes(const QString& sql) {
    QStringList lignes;
    for (Enregistrements e = base->OuvrirEnregistrements(sql); !e.EstFin(); e.Suivant()) {
      QStringList champs;
      for (int i = 0; i < e.NombreChamps(); ++i) champs << e.Texte(i);
      lignes << champs.join(u'|');
    }
    return lignes;
  }
  // A snapshot to compare two loadings. It is sorted so that the order in which the children are
  // found does not matter, and it leaves out QuelleListe, which holds the mode and not a
  // criterion.
  QStringList TextesBoites() const {
    QStringList textes;
    for (QLineEdit* boite : filtre->findChildren<QLineEdit*>())
      if (boite->objectName() != u"QuelleListe") textes << boite->objectName() + u'=' + boite->text();
    textes.sort();
    return textes;
  }

  // Opened by the test itself, apart from the screens, and replaced by a new connection when a
  // test reads what a screen has just stored.
  std::shared_ptr<Base> base;
  // Answers the input box that asks for a filter's name. An answer must be queued with Prevoir
  // before the click that asks.
  std::shared_ptr<RepondeurSaisieScripte> saisies;
  FormProspect* prospect = nullptr;
  // Replaced by every Charger, so do not keep a copy across a loading.
  FormFiltre* filtre = nullptr;
};

TEST_F(FormFiltreTest, LEcranSOuvreAvecSesListesEtSesLibelles) {
  EXPECT_EQ(filtre->windowTitle(), QStringLiteral("Filtrer les contacts et sociétés"));
  EXPECT_EQ(Boite("QuelleListe")->text(), QStringLiteral("0"));
  EXPECT_FALSE(Boite("QuelleListe")->isVisible());
  // The same 27 as in FiltreSocietes::Regions(), separators included, so a row of the list and an
  // index of that table designate the same entry.
  EXPECT_EQ(filtre->Regions()->count(), 27);
  EXPECT_EQ(Textes(Liste("ListeUtilisateurs")), Principale::ListeUtilisateurs);
  // The categories as stored, never the tree's folded keys nor the trash.
  EXPECT_EQ(Textes(Liste("ListeCategories")), (QStringList{"CANDIDATS", "Clients", "Prospects"}));
  EXPECT_EQ(Textes(Liste("ListeCond")), (QStringList{"=", ">", "<", "<>", "Contient", "Ne contient pas"}));
  EXPECT_EQ(Liste("ListeChamps")->count(), 30);
  for (const char* liste : {"ListeUtilisateurs", "ListeCategories", "ListePays", "ListeCond", "ListeChamps"})
    EXPECT_FALSE(Liste(liste)->isVisible()) << liste;
  // The custom fields are captioned as on the company card.
  for (int i = 0; i < 6; ++i) {
    // The captions are compared with the label of the same name on the company screen, not with
    // fixed texts, so renaming a custom field leaves the test valid.
    const QString nom = QStringLiteral("LabelFree%1").arg(i);
    auto* carte = prospect->findChild<QLabel*>(nom);
    ASSERT_TRUE(carte) << qPrintable(nom);
    EXPECT_EQ(filtre->findChild<QLabel*>(nom)->text(), carte->text());
  }
  // Without the campaign screen, the main-contacts box stays hidden.
  EXPECT_FALSE(filtre->CasePrincipaux()->isVisible());
}

TEST_F(FormFiltreTest, AppliquerPuisRechargerMontreLesMemesCriteresEtReinitialiserLesVide) {
  // Text left in the company search, to see that applying a filter empties it and does not combine
  // the two.
  prospect->Recherche()->setText(QStringLiteral("l'ét"));
  Choisir(1, "ListeUtilisateurs", QStringLiteral("martin"));
  EXPECT_FALSE(Liste("ListeUtilisateurs")->isVisible());
  EXPECT_EQ(Boite("Utilisateur")->text(), QStringLiteral("martin"));
  Taper("Ville", QStringLiteral("Lyon"));
  CliquerItem(filtre->Regions(), FiltreSocietes::Regions().at(21));  // RHÔNE-ALPES
  Cliquer("BoutonDNL1");
  EXPECT_TRUE(reponses->Textes().isEmpty()) << qPrintable(reponses->Textes().join(u'\n'));
  // The fragments follow the order in which the builder takes the criteria, not the order of the
  // clicks. Company 1 passes all three: owner martin, town Lyon, and postcode 69001, whose first
  // two characters are in the region's list.
  EXPECT_EQ(Principale::Filtre, QStringLiteral(" Proprietaire = 'martin' and ville like '%Lyon%' ESCAPE '\\' and "
                                               "substr(cp, 1, 2) in ('01','07','26','74','38','42','69','73') "));
  EXPECT_TRUE(prospect->Recherche()->text().isEmpty());
  // The deleted company of martin in Lyon stays out (and the candidates
  // are never listed).
  EXPECT_EQ(SocietesAffichees(), QStringList{"1"});

  // Applying stored the criteria in the static memory, so a screen that is destroyed and loaded
  // again must show the same boxes and the same selected region.
  const QStringList avant = TextesBoites();
  Charger();
  EXPECT_EQ(TextesBoites(), avant);
  EXPECT_EQ(Boite("Utilisateur")->text(), QStringLiteral("martin"));
  ASSERT_EQ(filtre->Regions()->selectedItems().size(), 1);
  EXPECT_EQ(filtre->Regions()->selectedItems().first()->text(), FiltreSocietes::Regions().at(21));

  // Sorting by town first gives the reset something to undo: it has to bring back the order by
  // category as well as empty the criteria.
  prospect->findChild<QLineEdit*>(QStringLiteral("TriePar"))->setText(QStringLiteral("Ville"));
  prospect->InitListe();
  ASSERT_FALSE(prospect->TrieeParCategorie());
  Cliquer("BoutonDNL2");
  for (QLineEdit* boite : filtre->findChildren<QLineEdit*>())
    if (boite->objectName() != u"QuelleListe") EXPECT_TRUE(boite->text().isEmpty()) << qPrintable(boite->objectName());
  EXPECT_TRUE(filtre->Regions()->selectedItems().isEmpty());
  EXPECT_TRUE(Principale::Filtre.isEmpty());
  EXPECT_TRUE(prospect->TrieeParCategorie());
  EXPECT_EQ(SocietesAffichees(), (QStringList{"1", "2", "3"}));
  Charger();
  // A second loading shows that the reset emptied the criteria memory too, not only the boxes on
  // screen.
  for (QLineEdit* boite : filtre->findChildren<QLineEdit*>())
    if (boite->objectName() != u"QuelleListe") EXPECT_TRUE(boite->text().isEmpty()) << qPrintable(boite->objectName());
}

TEST_F(FormFiltreTest, SansCritereLeFiltreCourantResteEtLaListeNEstPasRefaite) {
  Principale::Filtre = QStringLiteral("Ville = 'Paris'");
  prospect->InitListe();
  ASSERT_EQ(SocietesAffichees(), QStringList{"2"});
  // Company 6 also matches the current filter, so a list read again would show 2 and 6. Seeing
  // only 2 proves that the list was left as it was.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Ville) VALUES (6, 'Nouvelle', 'Paris')")));
  Cliquer("BoutonDNL1");
  EXPECT_EQ(Principale::Filtre, QStringLiteral("Ville = 'Paris'"));
  EXPECT_EQ(SocietesAffichees(), QStringList{"2"}) << "not rebuilt";
}

// What a typed value does through the company list: a "where" inside a
// custom field's text, the contact name's "or" next to the deleted
// companies, the event criterion's numbers, the free comparison.
TEST_F(FormFiltreTest, LesCriteresTapesSelectionnentLesSocietesDeLaListe) {
  struct Cas {
    const char* nom;
    std::function<void()> remplir;
    QStringList societes;
    QStringList messages;
  };
  // Each case goes through the boxes and ends in the company tree. The event of "l'offre" belongs
  // to martin, so asking for paul's selects nobody. In the last case the typed column is refused,
  // and the tree still shows all three companies because the reset before it left no filter.
  const QList<Cas> cas{
      {"where dans un champ libre", [&] { Taper("Free1", QStringLiteral("ouvert where")); }, {"2"}, {}},
      {"nom du contact", [&] { Taper("Nom", QStringLiteral("Du")); }, {"1", "2"}, {}},
      {"évènement avec apostrophe", [&] { Taper("Action", QStringLiteral("l'offre")); }, {"3"}, {}},
      {"évènement d'un autre auteur", [&] {
         Taper("Action", QStringLiteral("l'offre"));
         Taper("UtilEvt", QStringLiteral("paul"));
       }, {}, {}},
      {"comparaison choisie", [&] {
         Choisir(5, "ListeChamps", QStringLiteral("Email"));
         Choisir(4, "ListeCond", QStringLiteral("Contient"));
         Taper("ValeurAv", QStringLiteral("rhone"));
       }, {"1"}, {}},
      {"pays en apostrophe", [&] { Choisir(3, "ListePays", QStringLiteral("Côte d'Ivoire")); }, {"3"}, {}},
      {"colonne tapée", [&] {
         Taper("ChampAv", QStringLiteral("Num) or (1=1"));
         Taper("CondAv", QStringLiteral("="));
         Taper("ValeurAv", QStringLiteral("1"));
       }, {"1", "2", "3"}, {"Choisissez le champ et la condition dans les listes."}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Cliquer("BoutonDNL2");
    // A new responder for each case, otherwise the messages of earlier cases would be counted
    // again.
    reponses = RepondeurScripte::Installer();
    c.remplir();
    Cliquer("BoutonDNL1");
    EXPECT_EQ(reponses->Textes(), c.messages);
    EXPECT_EQ(SocietesAffichees(), c.societes);
  }
  // The event criterion's write-backs.
  EXPECT_EQ(Boite("Action")->text(), QString());
  Cliquer("BoutonDNL2");
  Taper("Action", QStringLiteral("l'offre"));
  Taper("Fonction", QStringLiteral("Chef d'équipe"));
  Cliquer("BoutonDNL1");
  // The box shows the text as the event search used it, with "?" for the apostrophe, whereas the
  // function keeps its apostrophe on screen. The empty date boxes are filled with the period
  // actually searched.
  EXPECT_EQ(Boite("Action")->text(), QStringLiteral("l?offre"));
  EXPECT_EQ(Boite("Fonction")->text(), QStringLiteral("Chef d'équipe"));
  EXPECT_EQ(Boite("DateDeb")->text(), QStringLiteral("01/01/1970"));
  EXPECT_EQ(Boite("DateFin")->text(), QStringLiteral("01/01/2030"));
  EXPECT_EQ(SocietesAffichees(), QStringList{"3"});
}

TEST_F(FormFiltreTest, UneDateFausseArreteToutSansToucherAuFiltre) {
  Principale::Filtre = QStringLiteral("Ville = 'Paris'");
  // A valid category beside the wrong date: the stop has to discard everything, not apply the part
  // that could be built.
  Taper("Categorie", QStringLiteral("Clients"));
  Taper("Action", QStringLiteral("offre"));
  Taper("DateDeb", QStringLiteral("abc"));
  Cliquer("BoutonDNL1");
  EXPECT_EQ(reponses->Textes(), QStringList{"Date de début incorrecte"});
  EXPECT_EQ(Principale::Filtre, QStringLiteral("Ville = 'Paris'"));
  // The end date is filled in even though the build stopped on the start date.
  EXPECT_EQ(Boite("DateFin")->text(), QStringLiteral("01/01/2030"));
  // Nothing remembered: the next loading starts empty.
  Charger();
  EXPECT_TRUE(Boite("Categorie")->text().isEmpty());
}

TEST_F(FormFiltreTest, LesPaysSontLusUneFoisSansLesVides) {
  Cliquer("Image3");
  QListWidget* pays = Liste("ListePays");
  ASSERT_TRUE(pays->isVisible());
  EXPECT_EQ(Textes(pays), (QStringList{"Belgique", "Côte d'Ivoire", "France"}));
  // A second click on the picture hides the list; shown again, it is not
  // read again.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Pays) VALUES (7, 'X', 'Allemagne')")));
  // The country added above is in the database by now, so a list read at each opening would have
  // four entries on the next click.
  Cliquer("Image3");
  EXPECT_FALSE(pays->isVisible());
  Cliquer("Image3");
  EXPECT_EQ(pays->count(), 3);
  CliquerItem(pays, QStringLiteral("Côte d'Ivoire"));
  EXPECT_EQ(Boite("Pays")->text(), QStringLiteral("Côte d'Ivoire"));
  EXPECT_FALSE(pays->isVisible());
  // The category list hides when it loses the focus.
  Cliquer("Image2");
  QListWidget* categories = Liste("ListeCategories");
  ASSERT_TRUE(categories->isVisible());
  // Focus moves only within an active window, so the window is activated before the other box
  // takes it.
  filtre->activateWindow();
  Boite("Ville")->setFocus();
  QApplication::processEvents();
  // Some platforms keep the focus where it was when no real window is shown. The test is then
  // skipped, but everything above has already been checked.
  if (categories->hasFocus()) GTEST_SKIP() << "no focus change offscreen";
  EXPECT_FALSE(categories->isVisible());
}

TEST_F(FormFiltreTest, EnregistrerLeFiltreAjouteUneRequeteVueDansLesMenusEtLeRapport) {
  // Opened beforehand so that its tree exists when the filter is saved: the new query must appear
  // there without a reload.
  Fenetres::AuPremierPlan(QString::fromLatin1(NomsRapports::FormReporting::Nom));
  Taper("Ville", QStringLiteral("Lyon"));
  Choisir(2, "ListeCategories", QStringLiteral("Clients"));
  // Queued before the click, because the question is asked and answered while the click is
  // handled.
  saisies->Prevoir(QStringLiteral("Clients Lyon"));
  Cliquer("EnregistrerFiltre");
  ASSERT_EQ(saisies->Questions().size(), 1);
  EXPECT_EQ(saisies->Questions().at(0).invite, QStringLiteral("Nom du filtre ?"));
  EXPECT_TRUE(saisies->Questions().at(0).defaut.isEmpty());
  EXPECT_EQ(reponses->Textes(), QStringList{"Enregistrement effectué"});
  // Built first: the list follows the criteria.
  EXPECT_EQ(SocietesAffichees(), (QStringList{"1", "3"}));
  base = OuvrirBase();
  // The stored text is a complete query, a fixed beginning followed by the screen's condition, and
  // the date comes from the fixed clock.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NomReq, Categorie, ContenuReq, DtMAJ FROM Requetes WHERE NomReq = 'Clients Lyon'")),
            QStringList{QStringLiteral("Clients Lyon|Societes|Select * from Societes where ") + filtre->ConditionFiltre() +
                        QStringLiteral("|2026-03-11 10:00:00")});
  QAction* entree = nullptr;
  // The menu entries share one object name, so the right one is found by its text.
  for (QAction* action : prospect->findChildren<QAction*>(QStringLiteral("MenuFiltreItem")))
    if (action->text() == u"Clients Lyon") entree = action;
  ASSERT_TRUE(entree) << "the company list's filter menu lists it";
  auto* arbre = Fenetres::Instance(QString::fromLatin1(NomsRapports::FormReporting::Nom))->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
  ASSERT_TRUE(arbre);
  const QList<QTreeWidgetItem*> noeuds = arbre->findItems(QStringLiteral("Clients Lyon"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(noeuds.size(), 1);
  EXPECT_EQ(Arbres::Image(*noeuds.first()), 3);

  // Picked from the menu after a reset, the saved text selects the same
  // companies.
  Cliquer("BoutonDNL2");
  ASSERT_EQ(SocietesAffichees(), (QStringList{"1", "2", "3"}));
  // The reset above brought all three companies back, so finding 1 and 3 again can only come from
  // the text saved in the database.
  entree->trigger();
  QApplication::processEvents();
  EXPECT_EQ(SocietesAffichees(), (QStringList{"1", "3"}));

  // The same name again stores a second row.
  Fenetres::AuPremierPlan(QString::fromLatin1(NomsRapports::FormFiltre::Nom));
  filtre = qobject_cast<FormFiltre*>(Fenetres::Instance(QString::fromLatin1(NomsRapports::FormFiltre::Nom)));
  Taper("Ville", QStringLiteral("Paris"));
  saisies->Prevoir(QStringLiteral("Clients Lyon"));
  Cliquer("EnregistrerFiltre");
  base = OuvrirBase();
  // Names are not unique: saving under a known name adds a row and does not replace the first one.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Requetes WHERE NomReq = 'Clients Lyon'")), QStringList{"2"});
}

// Saving builds the filter before it stores it, and each refusal on the way must leave both the
// current filter and the table of queries as they were.
TEST_F(FormFiltreTest, UnEnregistrementRefuseNeStockeRien) {
  struct Cas {
    const char* nom;
    QString reponse;
    std::function<void()> remplir;
    QStringList messages;
    QString filtre;  // the current filter afterwards
  };
  // One character over the limit of 50. An accented letter takes two bytes in UTF-8 but counts as
  // one character here.
  const QString long51(51, u'é');
  // A null answer is a cancelled question and ends without a message. The other cases do give a
  // name, so what refuses them is the lack of criteria, the length of the name or the date with a
  // stray letter.
  const QList<Cas> cas{
      {"annulé", QString(), [&] { Taper("Ville", QStringLiteral("Lyon")); }, {}, QStringLiteral("Ville = 'Paris'")},
      {"sans critère", QStringLiteral("Vide"), [] {},
       {"Aucun critère n'est renseigné : le filtre n'a pas été enregistré."}, QStringLiteral("Ville = 'Paris'")},
      {"nom trop long", long51, [&] { Taper("Ville", QStringLiteral("Lyon")); },
       {"Le nom du filtre ne peut pas dépasser 50 caractères."}, QStringLiteral("Ville = 'Paris'")},
      {"date fausse", QStringLiteral("Offres"), [&] {
         Taper("Ville", QStringLiteral("Lyon"));
         Taper("Action", QStringLiteral("offre"));
         Taper("DateFin", QStringLiteral("31/02/2026x"));
       }, {"Date de fin incorrecte"}, QStringLiteral("Ville = 'Paris'")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Cliquer("BoutonDNL2");
    // Set after the reset, which empties the current filter.
    Principale::Filtre = QStringLiteral("Ville = 'Paris'");
    reponses = RepondeurScripte::Installer();
    c.remplir();
    saisies->Prevoir(c.reponse);
    Cliquer("EnregistrerFiltre");
    EXPECT_EQ(reponses->Textes(), c.messages);
    EXPECT_EQ(Principale::Filtre, c.filtre);
    base = OuvrirBase();
    // No case stores anything, so the count stays at 0 through the whole loop and not just after
    // the first one.
    EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Requetes WHERE Categorie = 'Societes'")), QStringList{"0"});
  }
}

// The recipients of the campaign screen through the filter screen in mode
// "1": the function selects contacts, a refused condition selects nobody.
class FormFiltreCampagneTest : public FormFiltreTest {
 protected:
  void SetUp() override {
    FormFiltreTest::SetUp();
    // An ASSERT that fails in the parent's SetUp only leaves that function. Without this check the
    // code below would go on with null pointers.
    if (HasFatalFailure()) return;
    // The current screen and the campaign window are both in place before the filter screen is
    // loaded again, because the main-contacts box is shown or hidden during loading.
    Principale::DefinirEcranEnCours(QStringLiteral("3"));
    EnregistrerFenetresVentes();
    campagnes = qobject_cast<FormMailing*>(Fenetres::AuPremierPlan(QString::fromLatin1(NomsVentes::FormMailing::Nom)));
    ASSERT_TRUE(campagnes);
    Charger();
    // The box is hidden, so the mode is set directly and not typed. "1" makes the function select
    // contacts.
    Boite("QuelleListe")->setText(QStringLiteral("1"));
  }
  // Collects the text of every node, groups as well as contacts, so the tests search it for names
  // and do not compare the whole list.
  QStringList Destinataires() const {
    QStringList textes;
    std::function<void(QTreeWidgetItem*)> parcourir = [&](QTreeWidgetItem* noeud) {
      textes << noeud->text(0);
      for (int i = 0; i < noeud->childCount(); ++i) parcourir(noeud->child(i));
    };
    for (int i = 0; i < campagnes->Liste()->topLevelItemCount(); ++i) parcourir(campagnes->Liste()->topLevelItem(i));
    return textes;
  }
  FormMailing* campagnes = nullptr;
};

TEST_F(FormFiltreCampagneTest, LaFonctionChoisitLesContactsEtUnFiltreRefuseNeDonneAucunDestinataire) {
  EXPECT_TRUE(filtre->CasePrincipaux()->isVisible());
  Taper("Ville", QStringLiteral("Lyon"));
  Taper("Fonction", QStringLiteral("Gérante"));
  Cliquer("BoutonDNL1");
  // The same shape as FiltreCampagne gives: the condition on the companies, then the function on
  // the contacts, with two blanks where they meet.
  EXPECT_EQ(Principale::Filtre, QStringLiteral(" ville like '%Lyon%' ESCAPE '\\'  and fonction like '%Gérante%' ESCAPE '\\'"));
  EXPECT_EQ(campagnes->TypeCampagne(), QStringLiteral("Mailing"));
  // Durand is the only contact who passes both parts. Petit works for the same company but is an
  // accountant, and Dupuis is a "Gérante" in Paris.
  const QStringList destinataires = Destinataires();
  EXPECT_TRUE(destinataires.join(u'\n').contains(QStringLiteral("Durand"))) << qPrintable(destinataires.join(u'\n'));
  EXPECT_FALSE(destinataires.join(u'\n').contains(QStringLiteral("Petit")));
  EXPECT_FALSE(destinataires.join(u'\n').contains(QStringLiteral("Dupuis")));

  // A condition the engine refuses, handed over by the filter screen.
  reponses = RepondeurScripte::Installer();
  // The doubled "=" is a syntax error for SQLite. The recipients found just before must disappear,
  // since keeping them would show a list that no longer matches the filter.
  ASSERT_TRUE(Fenetres::Appeler(QString::fromLatin1(NomsRapports::FormFiltre::Nom), NomsRapports::FormFiltre::AppliquerFiltre,
                                QStringLiteral(" Ville = = 'Lyon'")));
  EXPECT_EQ(reponses->Textes(), QStringList{"Combinaison de recherche trop complexe"});
  EXPECT_TRUE(Destinataires().isEmpty());
}

// The missing campaign type is reported, but it does not hold back the reset: the filter and the
// boxes are emptied all the same.
TEST_F(FormFiltreCampagneTest, ReinitialiserSansTypeDeCampagneLeDemande) {
  campagnes->findChild<QLineEdit*>(QString::fromLatin1(NomsVentes::FormMailing::TypeCampagne))->clear();
  Taper("Ville", QStringLiteral("Lyon"));
  Principale::Filtre = QStringLiteral("Ville = 'Lyon'");
  Cliquer("BoutonDNL2");
  EXPECT_EQ(reponses->Textes(), QStringList{"Veuillez choisir le type de campagne"});
  EXPECT_TRUE(Principale::Filtre.isEmpty());
  EXPECT_TRUE(Boite("Ville")->text().isEmpty());
}

TEST_F(FormFiltreCampagneTest, LesContactsPrincipauxNeSeMontrentQuAvecLEcranDesCampagnes) {
  struct Cas {
    const char* ecran;
    bool campagnesMontre;
    bool visible;
  };
  // The box needs both conditions, screen "3" as the current one and the campaign window loaded;
  // each of the last two cases takes one away.
  for (const Cas& c : {Cas{"3", true, true}, Cas{"1", true, false}, Cas{"3", false, false}}) {
    SCOPED_TRACE(std::string(c.ecran) + (c.campagnesMontre ? " shown" : " hidden"));
    Principale::DefinirEcranEnCours(QString::fromLatin1(c.ecran));
    if (c.campagnesMontre) Fenetres::AuPremierPlan(QString::fromLatin1(NomsVentes::FormMailing::Nom));
    else Fenetres::Decharger(QString::fromLatin1(NomsVentes::FormMailing::Nom));
    Charger();
    EXPECT_EQ(filtre->CasePrincipaux()->isVisible(), c.visible);
  }
}

}  // namespace

// A category with an apostrophe and the companies without one: each entry
// of the list selects its companies.
TEST_F(FormFiltreTest, ChaqueCategorieDeLaListeSelectionneSesSocietes) {
  // Two companies share the category with the apostrophe, and two have no category, one as NULL
  // and the other as an empty text.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Societes (Num, RaisonSociale, Ville, Categorie, Proprietaire) VALUES "
      "(6, 'Atelier Un', 'Lyon', 'L''Atelier', 'martin'), (7, 'Atelier Deux', 'Lyon', 'L''Atelier', 'martin'), "
      "(8, 'Sans catégorie', 'Lyon', NULL, 'martin'), (9, 'Vide', 'Lyon', '', 'martin')")));
  Charger();
  // "N.C." is no stored value. It comes last, after the sorted categories, and stands for both
  // kinds of missing category, so choosing it has to select companies 8 and 9 alike.
  EXPECT_EQ(Textes(Liste("ListeCategories")), (QStringList{"CANDIDATS", "Clients", "L'Atelier", "Prospects", "N.C."}));
  struct Cas {
    QString categorie;
    QStringList societes;
  };
  for (const Cas& c : {Cas{"L'Atelier", {"6", "7"}}, Cas{"N.C.", {"8", "9"}}, Cas{"Prospects", {"2"}}}) {
    SCOPED_TRACE(c.categorie.toStdString());
    Cliquer("BoutonDNL2");
    Choisir(2, "ListeCategories", c.categorie);
    Cliquer("BoutonDNL1");
    EXPECT_EQ(SocietesAffichees(), c.societes);
  }
}

// The event criterion stopped while it reads, by "Interrompre", by closing
// the screen, or past the read budget: nothing is handed over (the current
// filter, the company list and the criteria memory stay), the file is let
// go at once, and the next "Appliquer" builds the whole filter.
TEST_F(FormFiltreTest, UnFiltreArreteNeChangeRienEtLacheLaBase) {
  // The recursive query makes 30000 matching events for company 2, so that the read lasts long
  // enough to be stopped on the way.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
      "SELECT i + 1 FROM n WHERE i < 30000) SELECT 2, '2026-03-01 10:00:00', 'paul', 'Relance ' || i FROM n")));
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TABLE TemoinEcriture (x)")));
  const QString fichier = base->Fichier();
  const QStringList avant = SocietesAffichees();
  ASSERT_EQ(avant, (QStringList{"1", "2", "3"}));
  // A null function marks the budget case, where nobody stops the read and the screen has to give
  // up by itself.
  struct Cas {
    const char* nom;
    std::function<void()> arreter;  // on the window's thread, inside the read
    QStringList messages;
  };
  const QList<Cas> cas{
      {"Interrompre", [&] { QTest::mouseClick(filtre->findChild<QPushButton*>(QStringLiteral("Interrompre")), Qt::LeftButton); }, {}},
      {"fermeture de l'écran", [&] { filtre->close(); }, {}},
      {"budget de lecture", nullptr, {RequeteUtilisateur::kCalculBloquant.arg(1)}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Charger();
    reponses = RepondeurScripte::Installer();
    // The filter is set without rebuilding the list, which therefore still shows all three
    // companies. If a stopped build refreshed it, only company 2 would remain.
    Principale::Filtre = QStringLiteral("Ville = 'Paris'");
    Taper("Action", QStringLiteral("Relance"));
    // The flags start with the values that fail the checks below, so a function that never ran
    // cannot pass for a success.
    bool montre = false;
    bool ecritPendant = true;
    bool boutonsPendant = true;
    {
      std::unique_ptr<ArretPendantLeCalcul> arret;
      std::unique_ptr<CalculAuDelaDuBudget> lent;
      if (c.arreter) {
        // Runs in the middle of the read: it first notes the state of the screen and tries to
        // write to the file, then stops the build. The order matters, as after the stop there
        // would be nothing left to observe.
        arret = std::make_unique<ArretPendantLeCalcul>([&] {
          auto* interrompre = filtre->findChild<QPushButton*>(QStringLiteral("Interrompre"));
          montre = interrompre && interrompre->isVisible() && QApplication::overrideCursor();
          boutonsPendant = filtre->findChild<QPushButton*>(QStringLiteral("BoutonDNL1"))->isEnabled();
          ecritPendant = EcrireSansAttendre(fichier);
          c.arreter();
        });
      } else {
        lent = std::make_unique<CalculAuDelaDuBudget>();
      }
      Cliquer("BoutonDNL1");
      if (arret) {
        // Checked first, because the three observations mean nothing if the read ended before the
        // function could run.
        ASSERT_TRUE(arret->Fait());
        EXPECT_TRUE(montre) << "the busy pointer and Interrompre while it reads";
        EXPECT_FALSE(boutonsPendant) << "Appliquer waits for the build running";
        EXPECT_FALSE(ecritPendant) << "the build held the file while it read";
      }
    }
    // The helpers are gone by now, at the end of the block, so this write meets only what the
    // screen itself may still hold.
    EXPECT_TRUE(EcrireSansAttendre(fichier)) << "the file is let go as soon as it stops";
    EXPECT_EQ(reponses->Textes(), c.messages);
    EXPECT_EQ(Principale::Filtre, QStringLiteral("Ville = 'Paris'"));
    EXPECT_EQ(SocietesAffichees(), avant);
    EXPECT_TRUE(FormFiltre::MemoireCriteres().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The screen must be usable again after each kind of stop. For the closed screen this relies
    // on close() leaving the object alive until the next Charger.
    EXPECT_TRUE(filtre->findChild<QPushButton*>(QStringLiteral("BoutonDNL1"))->isEnabled());
  }
  // Left to its end, the build selects the company of those events.
  Charger();
  Taper("Action", QStringLiteral("Relance"));
  Cliquer("BoutonDNL1");
  EXPECT_EQ(SocietesAffichees(), QStringList{"2"});
  // The numbers come one per event and are not merged, so company 2 is repeated; the selection is
  // the same as with a single 2.
  EXPECT_TRUE(Principale::Filtre.contains(QStringLiteral("societes.num in (2,2,")));
}
