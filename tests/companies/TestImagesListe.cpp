// The pictures of the company screen: pick lists, trash switch, follow-up
// detail switch, export and print of the listed companies.

#include "CommandesTest.h"
#include "companies/CommandesListe.h"
#include "companies/ImagesListe.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "LanceurTest.h"
#include "core/Principale.h"
#include "settings/FormParametres.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace CommandesListe;

// Clicks the pictures of the company screen, by number through ImageListeDeroulante_Click or on
// the tool buttons themselves, and checks what they open, switch or produce. The export (8) and
// the print (11) work on the listed companies with a query from ImagesListe::RequeteListe. The
// fixture replaces the document launcher and the list printer with recorders, so that tests read
// what would have been opened or printed. Rights and preferences are globals of Principale that a
// test sets before it clicks. The screen keeps its state from one click to the next, so the order
// of clicks counts.
class ImagesTest : public CommandesTest {
 protected:
  void SetUp() override {
    CommandesTest::SetUp();
    // The test keeps its own share of the recorder, to read the documents after the commands have
    // run.
    ouvertures = std::make_shared<LanceurTest>();
    DefinirLanceur(ouvertures);
    // Title and query are kept as one text with a bar between them, which the tests split again.
    // The function holds this, so TearDown() has to remove it while the fixture still exists.
    DefinirImprimeurListe([this](const QString& titre, const QString& requete) { impressions << titre + u'|' + requete; });
  }
  void TearDown() override {
    // Both recorders are taken out before the base class clears up, so that nothing can reach them
    // once the test is over.
    DefinirImprimeurListe(nullptr);
    DefinirLanceur(nullptr);
    CommandesTest::TearDown();
  }
  QListWidget* Liste(const char* nom) const { return ecran->findChild<QListWidget*>(QLatin1String(nom)); }
  // The numbers a query of the listed companies selects, in its order.
  QStringList Numeros(const QString& requete) const {
    QStringList nums;
    Enregistrements lignes = base->OuvrirEnregistrements(requete);
    // A query that the database rejects fails here and prints its SQL, instead of passing for an
    // empty list.
    EXPECT_TRUE(lignes.EstOuvert()) << requete.toStdString();
    // What is collected is the company name, so the expected lists below are written as names.
    for (; !lignes.EstFin(); lignes.Suivant()) nums << lignes.Texte(QStringLiteral("raisonsociale"));
    return nums;
  }

  std::shared_ptr<LanceurTest> ouvertures;
  QStringList impressions;
};

// The rows go in as Zeta, Alpha, Beta, Gamma. The search cases name companies by number and count
// on these being 1 to 4.
TEST_F(ImagesTest, LaRequeteListeLesSocietesDeLaRechercheOuDuFiltre) {
  Societe(QStringLiteral("Zeta"), QStringLiteral("Client"), {{"Pays", "France"}});
  Societe(QStringLiteral("Alpha"), QStringLiteral("Prospect"), {{"Pays", "France"}});
  Societe(QStringLiteral("Beta"), QStringLiteral("Client"), {{"Pays", "Belgique"}});
  Societe(QStringLiteral("Gamma"), QStringLiteral("Client"), {{"Pays", "France"}});
  struct Cas {
    const char* nom;
    const char* recherche;
    const char* filtre;
    QStringList noms;
  };
  // A search takes the place of the filter: "4,2,3" gives three companies although the filter
  // alone would leave only Beta. The order is by category, then by name, so the two Client come
  // before the Prospect. A search that is not a list of numbers must select nothing, not
  // everything. The filter works with or without its leading "where".
  const Cas cas[] = {
      {"recherche", "4,2,3", " where Pays = 'Belgique'", {"Beta", "Gamma", "Alpha"}},
      {"recherche vide", "-1", "", {}},
      {"recherche non numérique", "2) or (1=1", "", {}},
      {"filtre nu", "", "Pays = 'France'", {"Gamma", "Zeta", "Alpha"}},
      {"filtre en clause", "", " where Pays = 'France'", {"Gamma", "Zeta", "Alpha"}},
      {"aucun filtre", "", "", {"Beta", "Gamma", "Zeta", "Alpha"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The export and the print may ask for different columns, but they have to list the same
    // companies in the same order.
    for (const auto usage : {ImagesListe::Usage::Export, ImagesListe::Usage::Impression})
      EXPECT_EQ(Numeros(ImagesListe::RequeteListe(usage, QString::fromLatin1(c.recherche), QString::fromLatin1(c.filtre))),
                c.noms);
  }
  // The full text is fixed for the case with neither search nor filter. The IS NULL part is needed
  // because NOT IN gives no true result for a NULL, which would drop the companies without a
  // category.
  EXPECT_EQ(ImagesListe::RequeteListe(ImagesListe::Usage::Impression, QString(), QString()),
            QStringLiteral("Select categorie, raisonsociale, adresse1, adresse2, cp, ville, nomcontact, telephone from "
                           "Societes where (Categorie IS NULL OR Categorie NOT IN ('Candidats', 'DELETED')) "
                           "order by Categorie, RaisonSociale"));
}

// Without a search the export and the print hold the companies the tree
// lists, also after a search that found nothing was cleared.
TEST_F(ImagesTest, SansRechercheLExportEtLImpressionPrennentLesSocietesDeLArbre) {
  Societe(QStringLiteral("Zeta"), QStringLiteral("Client"));
  // Alpha has no category at all and must still be listed, while Postulant, in Candidats, must
  // not.
  Societe(QStringLiteral("Alpha"), QVariant());
  Societe(QStringLiteral("Postulant"), QStringLiteral("Candidats"));
  const QString fichier = Temporaire(QStringLiteral("Brennix.csv"));
  // Runs the export and the print one after the other and returns the names each of them held, so
  // that one comparison covers both.
  auto exporter = [&] {
    // The previous file is removed first; being able to open it afterwards shows that this export
    // wrote it.
    QFile::remove(fichier);
    impressions.clear();
    ImageListeDeroulante_Click(*ecran, 8);
    ImageListeDeroulante_Click(*ecran, 11);
    QFile f(fichier);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList noms;
    const QStringList lignes = Fichiers::DecoderTexte(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // mid(1) skips the line of headings, and the name is what stands before the first semicolon of
    // a line.
    for (const QString& ligne : lignes.mid(1)) noms << ligne.section(u';', 0, 0);
    EXPECT_EQ(impressions.size(), 1);
    // Everything after the first bar is the query. It is run again here to learn which companies
    // would have been printed.
    return std::pair{noms, Numeros(impressions.value(0).section(u'|', 1))};
  };
  Construire();
  EXPECT_EQ(exporter(), std::pair(QStringList{"Alpha", "Zeta"}, QStringList{"Alpha", "Zeta"}));

  // The search text takes effect when the tree is built, so Construire() must follow each change
  // of it. After "xyz" both lists are empty, and clearing the text must bring both names back.
  ecran->Recherche()->setText(QStringLiteral("xyz"));
  Construire();
  EXPECT_EQ(exporter(), std::pair(QStringList{}, QStringList{}));
  ecran->Recherche()->clear();
  Construire();
  EXPECT_EQ(exporter(), std::pair(QStringList{"Alpha", "Zeta"}, QStringList{"Alpha", "Zeta"}));
}

TEST_F(ImagesTest, LExportEtLImpressionDemandentLeDroitEtAuDelaDe500UneConfirmation) {
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  struct Cas {
    int image;
    const char* droits;
    const char* compteur;
    int reponse;  // -1: no question expected
    bool fait;
    const char* message;
  };
  const char* const kQuestionExport = "Confirmez-vous l'export des 501 occurrences ?";
  const char* const kQuestionImpression = "Confirmez-vous l'impression des 501 occurrences ?";
  const char* const kRefus = "Vous n'avez pas les habilitations suffisantes pour effectuer cette opération";
  // The number is taken from the counter's caption, not from the table, which holds a single
  // company. At 500 nothing is asked; at 501 the answer 1 goes on and 2 stops. A sixth flag of 0
  // refuses both commands, even for 3 companies and without asking the question first.
  const Cas cas[] = {
      {8, "", " 500 occurrences", -1, true, nullptr},
      {8, "", " 501 occurrences", 1, true, kQuestionExport},
      {8, "", " 501 occurrences", 2, false, kQuestionExport},
      {8, "1;1;1;1;1;0", " 3 occurrences", -1, false, kRefus},
      {11, "", " 500 occurrences", -1, true, nullptr},
      {11, "", " 501 occurrences", 1, true, kQuestionImpression},
      {11, "", " 501 occurrences", 2, false, kQuestionImpression},
      {11, "1;1;1;1;1;0", " 3 occurrences", -1, false, kRefus},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.image).arg(c.compteur).arg(c.reponse).toStdString());
    reponses = RepondeurScripte::Installer();
    if (c.reponse > 0) reponses->Prevoir(c.reponse);
    Principale::Droits = QString::fromLatin1(c.droits);
    ecran->NbContacts()->setText(QString::fromLatin1(c.compteur));
    ouvertures->documents.clear();
    impressions.clear();
    // Removed before the click, so that the existence of the file tells whether this case wrote
    // it.
    QFile::remove(Temporaire(QStringLiteral("Brennix.csv")));

    ImageListeDeroulante_Click(*ecran, c.image);

    EXPECT_EQ(reponses->Textes(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    if (c.reponse > 0) {
      EXPECT_EQ(reponses->Questions().first().style, 1);
    }
    if (c.image == 8) {
      // A completed export also hands one document to the launcher; a refused or cancelled one
      // hands over none.
      EXPECT_EQ(ouvertures->documents.size(), c.fait ? 1 : 0);
      EXPECT_EQ(QFileInfo::exists(Temporaire(QStringLiteral("Brennix.csv"))), c.fait);
    } else {
      EXPECT_EQ(impressions.size(), c.fait ? 1 : 0);
      if (c.fait) {
        EXPECT_TRUE(impressions.first().startsWith(QStringLiteral("Liste des sociétés|Select categorie,")));
      }
    }
  }
}

TEST_F(ImagesTest, LaCorbeilleSAfficheEtSeMasqueSansLeCache) {
  const qint64 jetee = Societe(QStringLiteral("ACME"), QStringLiteral("Corbeille Trash"));
  Societe(QStringLiteral("BETA"), QStringLiteral("Client"));
  // In fast mode a rebuild reads the tree saved by the previous one.
  Principale::Perso.DefinirCoche(QStringLiteral("ModeRapide"), 1);
  Construire();
  // Companies in the trash are hidden to begin with, and the tree kept for fast mode was built
  // without them.
  ASSERT_EQ(Noeud(QStringLiteral("s%1").arg(jetee)), nullptr);
  // The first click shows the trash and the second hides it again. If the first click used the
  // saved tree, ACME would still be missing.
  for (const int attendu : {1, 0}) {
    SCOPED_TRACE(attendu);
    ImageListeDeroulante_Click(*ecran, 3);
    EXPECT_EQ(ecran->AfficherCorbeille(), attendu);
    EXPECT_EQ(Noeud(QStringLiteral("s%1").arg(jetee)) != nullptr, attendu == 1);
  }
}

TEST_F(ImagesTest, LesImagesDuVoletDeLaListeSontCliquables) {
  const qint64 jetee = Societe(QStringLiteral("ACME"), QStringLiteral("Corbeille Trash"));
  // isVisible() is true only when the parents are shown too, so the window has to be opened first.
  ecran->show();
  auto* corbeille = ecran->findChild<QToolButton*>(QStringLiteral("ImageListeDeroulante3"));
  ASSERT_NE(corbeille, nullptr);
  EXPECT_EQ(corbeille->toolTip(), QStringLiteral("Afficher la corbeille"));
  EXPECT_TRUE(corbeille->isVisible());
  // Clicks the button itself rather than calling the handler, which also tests that the button is
  // connected to picture 3.
  corbeille->click();
  EXPECT_EQ(ecran->AfficherCorbeille(), 1);
  EXPECT_NE(Noeud(QStringLiteral("s%1").arg(jetee)), nullptr);
}

TEST_F(ImagesTest, LeDetailDuSuiviEtendPuisReduit) {
  auto* suivi = ecran->findChild<QTreeWidget*>(QStringLiteral("ListeSuivi"));
  // Two months with one entry each, so that there are groups to open and the last one can be told
  // from the first.
  for (const char* mois : {"Janvier", "Février"}) {
    auto* groupe = new QTreeWidgetItem(suivi, {QString::fromUtf8(mois)});
    new QTreeWidgetItem(groupe, {QStringLiteral("Appel")});
  }
  // The saved preference decides which way the first click goes: from "0" it unfolds the groups
  // and stores "1", and the second click does the reverse.
  Principale::Perso.DefinirTexte(QStringLiteral("SuiviEtendu"), QStringLiteral("0"));
  // The picture of the follow-up pane, clicked as a user does.
  ecran->show();
  auto* detail = ecran->findChild<QToolButton*>(QStringLiteral("ImageListeDeroulante4"));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->toolTip(), QStringLiteral("Détaillé"));
  EXPECT_TRUE(detail->isVisible());
  for (const bool etendu : {true, false}) {
    SCOPED_TRACE(etendu);
    QTest::mouseClick(detail, Qt::LeftButton);
    for (int i = 0; i < suivi->topLevelItemCount(); ++i) EXPECT_EQ(suivi->topLevelItem(i)->isExpanded(), etendu);
    EXPECT_EQ(Principale::Texte(QStringLiteral("SuiviEtendu")), etendu ? QStringLiteral("1") : QStringLiteral("0"));
    // After either click the current item is the last month, index 1 of the two.
    EXPECT_EQ(suivi->currentItem(), suivi->topLevelItem(1));
    EXPECT_FALSE(suivi->isHidden());
  }
}

TEST_F(ImagesTest, LesListesDeLaCarteSOuvrentEtSeFerment) {
  struct Cas {
    int image;
    const char* liste;
  };
  // Each picture opens its own list on the first click and closes it on the second. All four are
  // therefore closed again before the check that follows the loop.
  const Cas cas[] = {{0, "ListeCategories"}, {1, "ListeUtilisateurs"}, {5, "ListeStatutsJuridiques"}, {7, "ListeTypeDoc"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.liste);
    ImageListeDeroulante_Click(*ecran, c.image);
    EXPECT_FALSE(Liste(c.liste)->isHidden());
    ImageListeDeroulante_Click(*ecran, c.image);
    EXPECT_TRUE(Liste(c.liste)->isHidden());
  }
  // The category arrow closes the legal-status list.
  ImageListeDeroulante_Click(*ecran, 5);
  ImageListeDeroulante_Click(*ecran, 0);
  EXPECT_TRUE(Liste("ListeStatutsJuridiques")->isHidden());
  EXPECT_FALSE(Liste("ListeCategories")->isHidden());
}

TEST_F(ImagesTest, LaListeDesProprietairesFiniParUneLigneVide) {
  Principale::ListeUtilisateurs = {QStringLiteral("jdupont"), QStringLiteral("mmartin")};
  // The twelfth flag is 0: picture 6 then neither fills nor opens the list, and the final check
  // shows that it does so without a message.
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0");
  ImageListeDeroulante_Click(*ecran, 6);
  EXPECT_EQ(Liste("ListeUtil")->count(), 0);
  EXPECT_TRUE(Liste("ListeUtil")->isHidden());

  Principale::Droits.clear();
  ImageListeDeroulante_Click(*ecran, 6);
  // Two users and the blank line after them make three. The test stops here on another count, as
  // item(1) and item(2) would have nothing to return.
  ASSERT_EQ(Liste("ListeUtil")->count(), 3);
  EXPECT_EQ(Liste("ListeUtil")->item(1)->text(), QStringLiteral("mmartin"));
  EXPECT_EQ(Liste("ListeUtil")->item(2)->text(), QString());
  EXPECT_FALSE(Liste("ListeUtil")->isHidden());
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(ImagesTest, LaListeDesActivitesSeRechargeDeSonFichier) {
  ASSERT_TRUE(Fichiers::EcrireFichier(Principale::Chemin + QStringLiteral("/PJ/listeFree1.txt"),
                                      QStringLiteral("Bois\r\nMétal\r\nVerre"), 0));
  // Clicked before any company is on the card: the command answers with its message and leaves the
  // list closed.
  ImageListeDeroulante_Click(*ecran, 9);
  EXPECT_EQ(reponses->Textes(), QStringList{"Veuillez d'abord sélectionner une société"});
  EXPECT_TRUE(Liste("ListeActivites")->isHidden());

  const qint64 acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Montrer(acme);
  struct Cas {
    int avant;
    int apres;
  };
  // An empty list is filled with the three lines of the file, and one of 120 entries is replaced
  // by them. A list of 50 is left as it stands and only opened.
  for (const Cas& c : {Cas{0, 3}, Cas{50, 50}, Cas{120, 3}}) {
    SCOPED_TRACE(c.avant);
    QListWidget* liste = Liste("ListeActivites");
    liste->clear();
    // Hidden again before each click, so that the last check of the turn tests the opening and not
    // what the previous case left.
    liste->hide();
    for (int i = 0; i < c.avant; ++i) liste->addItem(QString::number(i));
    ImageListeDeroulante_Click(*ecran, 9);
    EXPECT_EQ(liste->count(), c.apres);
    if (c.apres == 3) {
      // The accent shows that the file was decoded properly, besides being split into lines.
      EXPECT_EQ(liste->item(1)->text(), QStringLiteral("Métal"));
    }
    EXPECT_FALSE(liste->isHidden());
  }
}

TEST_F(ImagesTest, LesImagesOuvrentLeursEcrans) {
  // A plain widget stands in for the filter form: the test only needs to see that a form is loaded
  // under this name.
  Fenetres::Enregistrer(QStringLiteral("FormFiltre"), [] { return new QWidget; });
  ecran->Recherche()->setText(QStringLiteral("AC"));
  ImageListeDeroulante_Click(*ecran, 12);
  EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("FormFiltre")));
  // Opening the filter clears the search text, which would otherwise still read "AC".
  EXPECT_TRUE(ecran->Recherche()->text().isEmpty());

  // The agenda's picture at the top, beside its caption, and the settings
  // picture of the follow-up pane, clicked as a user does.
  ecran->show();
  auto* taches = ecran->findChild<QToolButton*>(QStringLiteral("ImageListeDeroulante10"));
  ASSERT_NE(taches, nullptr);
  EXPECT_TRUE(taches->isVisible());
  EXPECT_EQ(ecran->findChild<QLabel*>(QStringLiteral("LibelleListeTaches"))->text(), QStringLiteral("Liste des tâches"));
  QTest::mouseClick(taches, Qt::LeftButton);
  EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("FormListeActions")));

  auto* toutAfficher = ecran->findChild<QToolButton*>(QStringLiteral("ImageToutAfficher"));
  ASSERT_NE(toutAfficher, nullptr);
  QTest::mouseClick(toutAfficher, Qt::LeftButton);
  // The cast gives a null pointer if no form is loaded under this name or if it is of another
  // type, so one assertion covers both before Page() is read.
  auto* reglages = qobject_cast<FormParametres*>(Fenetres::Instance(QStringLiteral("FormParametres")));
  ASSERT_NE(reglages, nullptr);
  EXPECT_EQ(reglages->Page(), 7);
}
