// The statistics screen offscreen on a real database file: what it computes
// at its opening, the refresh icons, and the detail frame driven by pointer
// moves, presses and releases over the charts and the map.

#include "ApercuTemoin.h"
#include "CalculInterrompu.h"
#include "EnvironnementTest.h"
#include "LanceurTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/PageImprimee.h"
#include "core/Principale.h"
#include "reporting/ActionsCochees.h"
#include "events/ModEvenements.h"
#include "reporting/FormStats.h"
#include "reporting/GraphiquesStats.h"
#include "reporting/Repartition.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The company screen as the statistics screen reaches it.
class TemoinProspect : public QWidget {
  Q_OBJECT
 public:
  QList<int> affiches;
 public Q_SLOTS:
  void AfficherItem(int num) { affiches << num; }
};

class FormStatsTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Horloge::Fixer(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 0)));
    Principale::ListeUtilisateurs = {QStringLiteral("martin"), QStringLiteral("d'Estaing")};
    (void)Principale::Public.DefinirTexte(QStringLiteral("PremierMois"), QStringLiteral("0"));
    base = OuvrirBase();
    ASSERT_TRUE(base);
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Categorie, CP, Ville, Proprietaire, DateCreation, DateClient) VALUES "
        "(1, 'L''Étoile du Rhône', 'Clients', '69001', 'Lyon', 'martin', '2026-01-10 09:00:00', '2026-03-02 09:00:00'), "
        "(2, 'Café « Chez Zoé »', 'Prospects', '69002', 'Lyon', 'd''Estaing', '2026-03-05 09:00:00', NULL), "
        "(3, 'Dupont & Fils', 'Clients', '75011', 'Paris', 'martin', '2025-06-01 09:00:00', '2026-03-10 09:00:00'), "
        "(4, 'Sans CP', NULL, NULL, NULL, NULL, '2026-02-01 09:00:00', NULL)")));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Finance (NumSoc, TypeDocument, Etat, DateCreation, TotalHT, TotalTTC, MontantRegle, Article1, "
        "Montant1, Quantite1, Utilisateur) VALUES "
        "(1, 'Facture', 'Envoyée', '2026-03-03 10:00:00', 1000, 1200, 0, 'Conseil « sur site »', 1000, 1, 'martin'), "
        "(3, 'Facture', 'Réglée', '2026-02-03 10:00:00', 500, 600, 600, 'Formation d''équipe', 250, 2, 'martin')")));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) VALUES "
        "(1, '2026-03-02 10:00:00', 'd''Estaing', 'Appel de M. Durand'), (2, '2026-03-03 10:00:00', 'd''Estaing', 'Appel de Mme Zoé'), "
        "(1, '2026-02-03 10:00:00', 'd''Estaing', 'Visite du site')")));
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new TemoinProspect; });
  }
  void TearDown() override {
    ecran.reset();
    base.reset();
    Fenetres::DechargerTout();
    Horloge::Liberer();
    EnvironnementTest::TearDown();
  }

  void Ouvrir() {
    ecran = std::make_unique<FormStats>();
    ecran->resize(1200, 820);
    ecran->show();
    QApplication::processEvents();
  }
  QString Libelle(const char* nom) const { return ecran->findChild<QLabel*>(QLatin1String(nom))->text(); }
  void Cliquer(const char* nom) {
    auto* bouton = ecran->findChild<QAbstractButton*>(QLatin1String(nom));
    ASSERT_TRUE(bouton) << nom;
    QTest::mouseClick(bouton, Qt::LeftButton);
    QApplication::processEvents();
  }
  // The pointer over the middle of a chart's column.
  QPoint Colonne(GraphiqueBarres* graphique, int colonne) const {
    return {int((colonne + 0.5) * graphique->width() / 12.0), graphique->height() / 2};
  }
  void Survoler(QWidget* zone, QPoint point) {
    QMouseEvent mouvement(QEvent::MouseMove, point, zone->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &mouvement);
  }
  void Presser(QWidget* zone, QPoint point) {
    QTest::mousePress(zone, Qt::LeftButton, {}, point);
    QTest::mouseRelease(zone, Qt::LeftButton, {}, point);
    QApplication::processEvents();
  }
  QStringList Lignes(QTreeWidget* liste) const {
    QStringList lignes;
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
      QStringList champs;
      for (int c = 0; c < liste->columnCount(); ++c) champs << liste->topLevelItem(i)->text(c);
      lignes << champs.join(u'|');
    }
    return lignes;
  }
  QTreeWidget* Liste(const char* nom) const { return ecran->findChild<QTreeWidget*>(QLatin1String(nom)); }
  QListWidget* ListeSimple(const char* nom) const { return ecran->findChild<QListWidget*>(QLatin1String(nom)); }

  std::shared_ptr<Base> base;
  std::unique_ptr<FormStats> ecran;
};

TEST_F(FormStatsTest, LOuvertureCalculeChaqueBlocSaufLActivite) {
  Ouvrir();
  EXPECT_EQ(Principale::Texte(QStringLiteral("PremierMois")), QStringLiteral("1"));
  EXPECT_EQ(ecran->DebutExercice(), QDate(2026, 1, 1));
  EXPECT_EQ(ecran->DebutAnneeGlissante(), QDate(2025, 4, 1));
  EXPECT_EQ(Libelle("Label1_0"), QStringLiteral("Statistiques générales et détaillées"));
  // The lists: "Tous" first, the users, the articles of the last 180 days.
  QStringList utilisateurs;
  for (int i = 0; i < ListeSimple("ChoixUtilisateurs")->count(); ++i) utilisateurs << ListeSimple("ChoixUtilisateurs")->item(i)->text();
  EXPECT_EQ(utilisateurs, (QStringList{"Tous", "martin", "d'Estaing"}));
  QStringList produits;
  for (int i = 0; i < ListeSimple("ChoixProduit")->count(); ++i) produits << ListeSimple("ChoixProduit")->item(i)->text();
  produits.sort();
  EXPECT_EQ(produits, (QStringList{"Conseil « sur site »", "Formation d'équipe", "Tous"}));
  // The new clients of March (1 and 3), on the current month's bar.
  EXPECT_EQ(Libelle("Total1an"), QStringLiteral("2"));
  EXPECT_EQ(Libelle("TotalEx"), QStringLiteral("2"));
  EXPECT_EQ(ecran->ValeursMois()[12], 2);
  EXPECT_GT(ecran->GraphiqueSeries()->HauteurBarre(0, 11), ecran->GraphiqueSeries()->HauteurBarre(0, 10));
  // The key figures and the tops.
  EXPECT_EQ(Libelle("ChiffreCle0"), QStringLiteral("1500"));
  EXPECT_EQ(Libelle("ChiffreCle3"), QStringLiteral("1000"));
  EXPECT_EQ(Lignes(Liste("ListView1")).value(0).section(u'|', 0, 0), QStringLiteral("Conseil « sur site »"));
  EXPECT_EQ(Lignes(Liste("ListView2")).value(0).section(u'|', 0, 0), QStringLiteral("L'Étoile du Rhône"));
  // One dot a postcode and category that names a zone.
  EXPECT_EQ(ecran->Carte()->Points().size(), 3);
  // The activity waits for a click.
  EXPECT_EQ(ecran->NbActions(), (std::array<int, 13>{}));
  EXPECT_FALSE(ecran->Infobulle()->isVisible());
  EXPECT_TRUE(ecran->Timer1().isActive());
  EXPECT_EQ(ecran->Timer1().interval(), 1000);
}

TEST_F(FormStatsTest, EnModeRapideChaqueIconeCalculeSonBloc) {
  Principale::Perso.DefinirCoche(QStringLiteral("ModeRapide"), 1);
  Ouvrir();
  EXPECT_EQ(Libelle("Total1an"), QStringLiteral("0"));
  EXPECT_EQ(Libelle("ChiffreCle2"), QStringLiteral("0"));  // copied from the total
  EXPECT_TRUE(Libelle("ChiffreCle0").isEmpty());
  EXPECT_TRUE(ecran->Carte()->Points().isEmpty());
  EXPECT_EQ(Liste("ListView1")->topLevelItemCount(), 0);
  EXPECT_EQ(ListeSimple("ChoixProduit")->count(), 3) << "the product list is read all the same";
  struct Cas {
    const char* icone;
    std::function<bool()> calcule;
  };
  const QList<Cas> cas{
      {"Rafraichir1", [&] { return Libelle("Total1an") == u"2"; }},
      {"Rafraichir3", [&] { return ecran->Carte()->Points().size() == 3; }},
      {"Rafraichir0", [&] { return Libelle("ChiffreCle0") == u"1500"; }},
      {"Rafraichir2", [&] { return Liste("ListView1")->topLevelItemCount() == 2; }},
  };
  for (const Cas& c : cas) {
    Cliquer(c.icone);
    EXPECT_TRUE(c.calcule()) << c.icone;
  }
  Liste("ListView2")->clear();
  Cliquer("Rafraichir4");
  EXPECT_EQ(Liste("ListView2")->topLevelItemCount(), 2);
}

TEST_F(FormStatsTest, UnChiffreDontLaRequeteEchoueGardeSaValeur) {
  Ouvrir();
  ASSERT_EQ(Libelle("ChiffreCle0"), QStringLiteral("1500"));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, DateCreation) VALUES (9, 'Neuve', '2026-03-14 09:00:00')")));
  ASSERT_TRUE(base->Executer(QStringLiteral("ALTER TABLE Finance RENAME TO FinanceAbsente")));
  const QString prospects = Libelle("ChiffreCle1");
  Cliquer("Rafraichir0");
  EXPECT_EQ(Libelle("ChiffreCle0"), QStringLiteral("1500")) << "the failing figure keeps its value";
  EXPECT_EQ(Libelle("ChiffreCle1"), QString::number(prospects.toInt() + 1));
}

TEST_F(FormStatsTest, LeCadreSuitLePointeurSeFigeAuClicEtSeFerme) {
  Ouvrir();
  GraphiqueBarres* graphique = ecran->GraphiqueSeries();
  QFrame* cadre = ecran->Infobulle();
  Survoler(graphique, Colonne(graphique, 11));
  ASSERT_TRUE(cadre->isVisible());
  EXPECT_EQ(cadre->height(), FormStats::HauteurRepliee());
  EXPECT_EQ(ecran->ColonneSurvolee(), 11);
  EXPECT_EQ(Libelle("PeriodeInfobulle"), QStringLiteral("Mars 2026"));
  EXPECT_EQ(Libelle("Texte"), QStringLiteral("Nombre de nouveaux clients : 2"));
  Survoler(graphique, Colonne(graphique, 10));
  EXPECT_EQ(Libelle("PeriodeInfobulle"), QStringLiteral("Février 2026"));
  EXPECT_EQ(Libelle("Texte"), QStringLiteral("Nombre de nouveaux clients : 0"));
  // The timer hides a frame that is not pinned.
  ecran->Timer1_Timer();
  EXPECT_FALSE(cadre->isVisible());

  // A click pins and lists the companies of the month.
  Survoler(graphique, Colonne(graphique, 11));
  Presser(graphique, Colonne(graphique, 11));
  EXPECT_TRUE(ecran->InfobulleFigee());
  EXPECT_EQ(cadre->height(), FormStats::HauteurDepliee());
  QStringList noms;
  for (const QString& ligne : Lignes(Liste("ListView3"))) noms << ligne.section(u'|', 0, 1);
  noms.sort();
  EXPECT_EQ(noms, (QStringList{"02/03/2026 09:00:00|L'Étoile du Rhône", "10/03/2026 09:00:00|Dupont & Fils"}));
  // Pinned, it neither follows the pointer, nor goes with the timer or the
  // background.
  Survoler(graphique, Colonne(graphique, 3));
  ecran->Timer1_Timer();
  Survoler(ecran.get(), QPoint(2, ecran->height() - 2));
  EXPECT_TRUE(cadre->isVisible());
  EXPECT_EQ(Libelle("PeriodeInfobulle"), QStringLiteral("Mars 2026"));

  // A row then a click opens its company.
  QTreeWidget* liste = Liste("ListView3");
  const QRect rangee = liste->visualItemRect(liste->topLevelItem(0));
  Presser(liste->viewport(), rangee.center());
  auto* prospect = static_cast<TemoinProspect*>(Fenetres::Instance(QStringLiteral("FormProspect")));
  ASSERT_TRUE(prospect);
  ASSERT_EQ(prospect->affiches.size(), 1);
  EXPECT_TRUE(prospect->affiches.first() == 1 || prospect->affiches.first() == 3);

  // The close button unpins and hides.
  Cliquer("Image9");
  EXPECT_FALSE(cadre->isVisible());
  EXPECT_FALSE(ecran->InfobulleFigee());

  // Collapsed, the frame goes at once when the pointer reaches the background.
  Survoler(graphique, Colonne(graphique, 5));
  ASSERT_TRUE(cadre->isVisible());
  Survoler(ecran.get(), QPoint(2, ecran->height() - 2));
  EXPECT_FALSE(cadre->isVisible());
  EXPECT_EQ(ecran->ColonneSurvolee(), -1);
}

TEST_F(FormStatsTest, DeuxUtilisateursSeComparentEtLeursTotauxSAjoutent) {
  Ouvrir();
  QListWidget* utilisateurs = ListeSimple("ChoixUtilisateurs");
  // "Tous" is current; a control-click adds martin.
  const QRect martin = utilisateurs->visualItemRect(utilisateurs->item(1));
  QTest::mouseClick(utilisateurs->viewport(), Qt::LeftButton, Qt::ControlModifier, martin.center());
  QApplication::processEvents();
  // The current entry is now martin, "Tous" stays selected: martin, then all.
  EXPECT_EQ(Libelle("Util1"), QStringLiteral("martin"));
  EXPECT_EQ(Libelle("Util2"), QStringLiteral("Tous"));
  EXPECT_EQ(Libelle("Total1an"), QStringLiteral("4"));
  EXPECT_TRUE(ecran->GraphiqueSeries()->LaSerie(1).montree);
}

TEST_F(FormStatsTest, LActiviteCompteLesTypesCochesEtLesDonneALImpression) {
  Ouvrir();
  QListWidget* utilisateurs = ListeSimple("ListeUtilisateurs");
  QListWidget* actions = ListeSimple("ListeActions");
  Presser(utilisateurs->viewport(), utilisateurs->visualItemRect(utilisateurs->item(1)).center());  // d'Estaing
  EXPECT_EQ(ecran->NbActions(), (std::array<int, 13>{})) << "no type ticked: nothing computed";
  Presser(actions->viewport(), actions->visualItemRect(actions->item(0)).center());  // Contact téléphonique
  std::array<int, 13> attendus{};
  attendus[12] = 2;
  EXPECT_EQ(ecran->NbActions(), attendus);
  EXPECT_EQ(ActionsCochees::Lire(), QStringList{"Contact téléphonique"});
  // The hover names the month's count; a click lists the month's events.
  GraphiqueBarres* graphique = ecran->GraphiqueActivite();
  Survoler(graphique, Colonne(graphique, 11));
  EXPECT_EQ(Libelle("Texte"), QStringLiteral("Nombre d'actions : 2"));
  Presser(graphique, Colonne(graphique, 11));
  EXPECT_EQ(Liste("ListView3")->topLevelItemCount(), 2);
  ecran.reset();
  EXPECT_TRUE(ActionsCochees::Lire().isEmpty()) << "the closed screen answers no more";
}

// The list behind an activity bar holds the month's events of the ticked
// types only, date and text, each row opening its company; a click beside
// the rows opens the company of the row clicked last.
TEST_F(FormStatsTest, LaListeDeLActiviteSuitLesTypesCochesEtOuvreLaSociete) {
  const QString rendezVous = QStringLiteral("Rendez-vous chez le client");
  ASSERT_NE(TypeEvenement(rendezVous), QStringLiteral("Contact téléphonique"));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) VALUES "
                                            "(3, '2026-03-04 10:00:00', 'd''Estaing', ?)"),
                             {rendezVous}));
  Ouvrir();
  QListWidget* utilisateurs = ListeSimple("ListeUtilisateurs");
  QListWidget* actions = ListeSimple("ListeActions");
  Presser(utilisateurs->viewport(), utilisateurs->visualItemRect(utilisateurs->item(1)).center());  // d'Estaing
  Presser(actions->viewport(), actions->visualItemRect(actions->item(0)).center());              // Contact téléphonique
  GraphiqueBarres* graphique = ecran->GraphiqueActivite();
  Survoler(graphique, Colonne(graphique, 11));
  EXPECT_EQ(Libelle("Texte"), QStringLiteral("Nombre d'actions : 2"));
  Presser(graphique, Colonne(graphique, 11));
  QTreeWidget* liste = Liste("ListView3");
  QStringList lignes = Lignes(liste);
  lignes.sort();
  EXPECT_EQ(lignes, (QStringList{"02/03/2026|Appel de M. Durand||", "03/03/2026|Appel de Mme Zoé||"}));
  // The print and the export take the month's every type.
  EXPECT_TRUE(ecran->Detail().Requete().contains(QStringLiteral("RaisonSociale")));
  int zoe = -1;
  for (int i = 0; i < liste->topLevelItemCount(); ++i)
    if (liste->topLevelItem(i)->text(1).contains(QStringLiteral("Zoé"))) zoe = i;
  ASSERT_GE(zoe, 0);
  Presser(liste->viewport(), liste->visualItemRect(liste->topLevelItem(zoe)).center());
  auto* prospect = static_cast<TemoinProspect*>(Fenetres::Instance(QStringLiteral("FormProspect")));
  ASSERT_TRUE(prospect);
  EXPECT_EQ(prospect->affiches, QList<int>{2});
  // Beside the rows: the same company again.
  Presser(liste->viewport(), QPoint(4, liste->viewport()->height() - 4));
  EXPECT_EQ(prospect->affiches, (QList<int>{2, 2}));
}

// The pointer going from a column of the activity onto the same column of
// the series shows the series' figure, and the print of its list keeps its
// rows.
TEST_F(FormStatsTest, LeCadreChangeDeChiffreEnPassantDUnGraphiqueALAutre) {
  Ouvrir();
  QListWidget* utilisateurs = ListeSimple("ListeUtilisateurs");
  QListWidget* actions = ListeSimple("ListeActions");
  Presser(utilisateurs->viewport(), utilisateurs->visualItemRect(utilisateurs->item(1)).center());
  Presser(actions->viewport(), actions->visualItemRect(actions->item(0)).center());
  GraphiqueBarres* activite = ecran->GraphiqueActivite();
  GraphiqueBarres* series = ecran->GraphiqueSeries();
  Survoler(activite, Colonne(activite, 11));
  EXPECT_EQ(Libelle("Texte"), QStringLiteral("Nombre d'actions : 2"));
  Survoler(series, Colonne(series, 11));
  EXPECT_EQ(Libelle("Texte"), QStringLiteral("Nombre de nouveaux clients : 2"));
  Survoler(activite, Colonne(activite, 11));
  EXPECT_EQ(Libelle("Texte"), QStringLiteral("Nombre d'actions : 2"));
}

TEST_F(FormStatsTest, LaCarteNommeLaZoneEtListeSesSocietes) {
  Ouvrir();
  CarteStats* carte = ecran->Carte();
  // The cell of the Rhône (69), in the picture's coordinates, back to the
  // widget's pixels.
  const auto zone = std::find_if(Repartition::Zones().begin(), Repartition::Zones().end(),
                                 [](const Repartition::Zone& z) { return z.code == u"69"; });
  ASSERT_NE(zone, Repartition::Zones().end());
  const double echelle = std::min(carte->width() / CarteStats::kLargeurCadre, carte->height() / CarteStats::kHauteurCadre);
  const QPoint point(int((600 + 170 * zone->place.colonne + 85 + CarteStats::kDecalageX) * echelle),
                     int((1600 + 170 * zone->place.ligne + 85 + CarteStats::kDecalageY) * echelle));
  ASSERT_EQ(Repartition::CaseDuPoint(carte->PointImage(point).x(), carte->PointImage(point).y()), zone->place);
  Survoler(carte, point);
  const Repartition::Survol attendu = Repartition::SurvolDeCase(zone->place, QString());
  EXPECT_EQ(Libelle("Texte"), attendu.texte);
  Presser(carte, point);
  ASSERT_TRUE(ecran->InfobulleFigee());
  ASSERT_TRUE(attendu.texte.endsWith(u"69")) << qPrintable(attendu.texte);
  {
    QStringList villes;
    for (const QString& ligne : Lignes(Liste("ListView3"))) villes << ligne.section(u'|', 0, 1);
    villes.sort();
    EXPECT_EQ(villes, (QStringList{"Lyon|Café « Chez Zoé »", "Lyon|L'Étoile du Rhône"}));
  }
}

// Every financial document with its company, exported then printed.
TEST_F(FormStatsTest, LesElementsFinanciersSExportentEtSImpriment) {
  auto ouvertures = std::make_shared<LanceurTest>();
  DefinirLanceur(ouvertures);
  PageImprimee::Reglages::Courants().delaiMs = 300;
  ApercuTemoin apercu;
  Ouvrir();
  Cliquer("Image11");
  QFile csv(Temporaire(QStringLiteral("Brennix.csv")));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QByteArray exporte = csv.readAll();
  EXPECT_TRUE(exporte.contains("Dupont & Fils")) << exporte.constData();
  EXPECT_EQ(exporte.count('\n'), 3) << "the header and the two documents";
  Cliquer("Image12");
  ASSERT_EQ(apercu.Fichiers().size(), 1);
  QFile page(apercu.Fichiers().first());
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QByteArray octets = page.readAll();
  EXPECT_TRUE(octets.contains("El&#233;ments financiers")) << octets.left(400).constData();
  EXPECT_TRUE(octets.contains("Nombre d'occurrences : 2"));
  DefinirLanceur(nullptr);
  PageImprimee::Reglages::Courants() = PageImprimee::Reglages();
}

}  // namespace

#include "TestFormStats.moc"

namespace {

// Enough companies and events for the blocks' reads to last past the
// engine's first progress calls.
void RemplirGrandeBase(Base& base) {
  ASSERT_TRUE(base.Executer(QStringLiteral(
      "INSERT INTO Societes (RaisonSociale, Categorie, CP, DateCreation, DateClient) WITH RECURSIVE n(i) AS (SELECT 1 "
      "UNION ALL SELECT i + 1 FROM n WHERE i < 30000) SELECT 'Société ' || i, 'Clients', '69001', '2026-03-01 09:00:00', "
      "'2026-03-02 09:00:00' FROM n")));
  ASSERT_TRUE(base.Executer(QStringLiteral(
      "INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
      "SELECT i + 1 FROM n WHERE i < 30000) SELECT 1, '2026-03-02 10:00:00', 'martin', 'Appel ' || i FROM n")));
  ASSERT_TRUE(base.Executer(QStringLiteral("CREATE TABLE TemoinEcriture (x)")));
}

}  // namespace

// A computation stopped while it reads, by "Interrompre", by closing the
// screen or by the screen's going: the file is let go at once and nothing
// the computation found is shown; the screen computes again on demand.
TEST_F(FormStatsTest, UnCalculArreteLacheLaBaseEtNeMontreAucunChiffre) {
  RemplirGrandeBase(*base);
  const QString fichier = base->Fichier();
  // The figures of an opening left to its end.
  Ouvrir();
  const QString total = Libelle("Total1an");
  const QString prospects = Libelle("ChiffreCle1");
  ASSERT_EQ(total, QStringLiteral("30002"));
  ASSERT_EQ(Libelle("ChiffreCle0"), QStringLiteral("1500"));
  ecran.reset();
  struct Cas {
    const char* nom;
    std::function<void()> arreter;
  };
  const QList<Cas> cas{
      {"Interrompre", [&] { QTest::mouseClick(ecran->findChild<QPushButton*>(QStringLiteral("Interrompre")), Qt::LeftButton); }},
      {"fermeture de l'écran", [&] { ecran->close(); }},
      {"écran détruit", [&] { ecran.reset(); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    bool montre = false;
    bool ecritPendant = true;
    {
      const ArretPendantLeCalcul arret([&] {
        auto* interrompre = ecran->findChild<QPushButton*>(QStringLiteral("Interrompre"));
        montre = interrompre && interrompre->isVisible() && QApplication::overrideCursor() && ecran->CalculEnCours();
        ecritPendant = EcrireSansAttendre(fichier);
        c.arreter();
      });
      Ouvrir();
      ASSERT_TRUE(arret.Fait());
    }
    EXPECT_TRUE(montre) << "the busy pointer and Interrompre while it reads";
    EXPECT_FALSE(ecritPendant) << "the computation held the file while it read";
    EXPECT_TRUE(EcrireSansAttendre(fichier)) << "the file is let go as soon as it stops";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    if (!ecran) continue;
    EXPECT_FALSE(ecran->CalculEnCours());
    EXPECT_FALSE(ecran->findChild<QPushButton*>(QStringLiteral("Interrompre"))->isVisible());
    // Not one figure of the stopped opening, nor of the blocks after it.
    EXPECT_TRUE(Libelle("Total1an").isEmpty()) << Libelle("Total1an").toStdString();
    EXPECT_TRUE(Libelle("ChiffreCle0").isEmpty());
    EXPECT_TRUE(Libelle("ChiffreCle1").isEmpty());
    EXPECT_EQ(Liste("ListView1")->topLevelItemCount(), 0);
    EXPECT_TRUE(ecran->Carte()->Points().isEmpty());
    EXPECT_EQ(reponses->Textes(), QStringList()) << "a stop asked for says nothing";
    // Asked again, the figures come whole.
    ecran->show();
    Cliquer("Rafraichir0");
    EXPECT_EQ(Libelle("ChiffreCle0"), QStringLiteral("1500"));
    EXPECT_EQ(Libelle("ChiffreCle1"), prospects);
    Cliquer("Rafraichir1");
    EXPECT_EQ(Libelle("Total1an"), total);
  }
}

// A computation that would hold the file past the read budget stops with a
// message; its figures are not shown.
TEST_F(FormStatsTest, UnCalculQuiBloqueraitLesAutresPostesSArreteEtLeDit) {
  RemplirGrandeBase(*base);
  {
    const CalculAuDelaDuBudget lent;
    Ouvrir();
  }
  // Said once: the blocks waiting are not tried after it.
  EXPECT_EQ(reponses->Textes(), QStringList{RequeteUtilisateur::kCalculBloquant.arg(1)});
  EXPECT_TRUE(Libelle("Total1an").isEmpty());
  EXPECT_FALSE(ecran->CalculEnCours());
  Cliquer("Rafraichir1");
  EXPECT_EQ(Libelle("Total1an"), QStringLiteral("30002"));
}
