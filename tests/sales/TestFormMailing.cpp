// The campaign screen offscreen on a real database file, driven as a user
// does: the left menu, mouse presses and releases on the two trees, the
// pop-up menus' items, the store button.

#include "EnvironnementTest.h"
#include "VerrouExterne.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "reporting/FormFiltre.h"
#include "reporting/NomsRapports.h"
#include "sales/FenetresVentes.h"
#include "sales/FormMailing.h"
#include "sales/NomsVentes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The company screen as the campaign screen reaches it: its count, its
// card and its list.
class TemoinProspect : public QWidget {
  Q_OBJECT
 public:
  QString nbContacts = QStringLiteral(" 12 occurrences");
  QList<int> affiches;
  int listes = 0;
 public Q_SLOTS:
  QString TexteNbContacts() const { return nbContacts; }
  void AfficherItem(int num) { affiches << num; }
  void InitListe() { ++listes; }
};

// The contact card: writing Num loads a contact; closed, it is destroyed.
class TemoinContact : public QWidget {
 public:
  TemoinContact() {
    setAttribute(Qt::WA_DeleteOnClose);
    (new QLineEdit(this))->setObjectName(QStringLiteral("Num"));
  }
  QString Num() const { return findChild<QLineEdit*>(QStringLiteral("Num"))->text(); }
};

class FormMailingTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Horloge::Fixer(QDateTime(QDate(2026, 3, 15), QTime(9, 30, 0)));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Jean Dupont"));
    Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("jean@brennix.fr"));
    Principale::Droits.clear();
    Principale::Filtre.clear();
    reponses = RepondeurScripte::Installer();
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Categorie, NomContact, Adresse1, CP, Ville) VALUES "
        "(1, 'L''Été d''Anaïs', 'Client', 'Anaïs O''Neil', '3 rue de l''Église', '29200', 'Brest'), "
        "(2, 'Bêta « Services »', NULL, NULL, NULL, NULL, 'Paris'), "
        "(3, 'Cachée', 'CONTACTS PRIVES', NULL, NULL, NULL, NULL)")));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Contacts (Num, NumSoc, Prenom, Nom, Fonction, Email, Telephone, Remarques) VALUES "
        "(10, 1, 'Anaïs', 'O''Neil', 'Gérante', 'anais@ete.fr', '01 23 45 67 89', NULL), "
        "(11, 1, 'Paul', 'Durand', 'Directeur (RH)', 'paul@ete.fr', NULL, ''), "
        "(12, 2, 'Zoé', 'Martin', NULL, 'zoe@beta.fr', NULL, 'a quitté'), "
        "(13, 2, 'Max', 'Petit', '', 'max@beta.fr', NULL, NULL), "
        "(14, 3, 'Léa', 'Roux', NULL, 'lea@cache.fr', NULL, NULL)")));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES ('Offre d''été', 0, '<p>x</p>'), "
        "('Script', 3, 'x'), ('Lettre', 1, 'x'), ('Lettre Tx', 4, 'x')")));
    EnregistrerFenetresVentes();
    EnregistrerFormFiltre();
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] {
      auto* w = new TemoinProspect;
      return w;
    });
    Fenetres::Enregistrer(QStringLiteral("FormContact"), [] { return new TemoinContact; });
    ecran = qobject_cast<FormMailing*>(Fenetres::AuPremierPlan(NomsVentes::FormMailing::Nom));
    ASSERT_NE(ecran, nullptr);
  }
  void TearDown() override {
    Fenetres::DechargerTout();
    Horloge::Liberer();
    EnvironnementTest::TearDown();
  }

  QString Boite(const char* nom) const { return ecran->findChild<QLineEdit*>(QLatin1String(nom))->text(); }
  void Cliquer(const char* nom) { QTest::mouseClick(ecran->findChild<QAbstractButton*>(QLatin1String(nom)), Qt::LeftButton); }
  QTreeWidgetItem* Noeud(QTreeWidget* arbre, const QString& texte) {
    const QList<QTreeWidgetItem*> trouves = arbre->findItems(texte, Qt::MatchExactly | Qt::MatchRecursive);
    return trouves.isEmpty() ? nullptr : trouves.first();
  }
  // A press and a release on the node, as the mouse does.
  void CliquerNoeud(QTreeWidget* arbre, QTreeWidgetItem* noeud, Qt::MouseButton bouton = Qt::LeftButton, int decalage = -1) {
    ASSERT_NE(noeud, nullptr);
    arbre->scrollToItem(noeud);
    const QRect zone = arbre->visualItemRect(noeud);
    const QPoint point(decalage < 0 ? zone.left() + 60 : zone.left() + decalage, zone.center().y());
    QTest::mousePress(arbre->viewport(), bouton, {}, point);
    QTest::mouseRelease(arbre->viewport(), bouton, {}, point);
    QApplication::processEvents();
  }
  void Cocher(QTreeWidgetItem* noeud) {
    const QStyle* style = ecran->Liste()->style();
    QStyleOptionViewItem option;
    option.initFrom(ecran->Liste()->viewport());
    option.rect = ecran->Liste()->visualItemRect(noeud);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect caseACocher = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, ecran->Liste());
    CliquerNoeud(ecran->Liste(), noeud, Qt::LeftButton, caseACocher.center().x() - option.rect.left());
  }
  QStringList Textes(QTreeWidget* arbre) {
    QStringList textes;
    for (QTreeWidgetItemIterator it(arbre); *it; ++it) textes << (*it)->text(0);
    return textes;
  }
  void ChoisirModele(const QString& nom) {
    QListWidget* liste = ecran->ListeModeles();
    const QList<QListWidgetItem*> trouves = liste->findItems(nom, Qt::MatchExactly);
    ASSERT_FALSE(trouves.isEmpty()) << nom.toStdString();
    const QRect zone = liste->visualItemRect(trouves.first());
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, zone.center());
  }
  QStringList Lignes(const QString& sql) {
    base = OuvrirBase();
    QStringList lignes;
    Enregistrements e = base->OuvrirEnregistrements(sql);
    for (; !e.EstFin(); e.Suivant()) {
      QStringList champs;
      for (int i = 0; i < e.NombreChamps(); ++i) champs << e.Champ(i).toString();
      lignes << champs.join(u'|');
    }
    return lignes;
  }
  // A stored e-mailing campaign of two entries, as the store writes it.
  qint64 CampagneStockee(qint64 num, const QString& date, const QString& type = QStringLiteral("0"), int destinataires = 2) {
    base = OuvrirBase();
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Campagnes (Num, DateCampagne, Utilisateur, NbDestinataires, "
                                              "NbRealise, TypeModele, Modele) VALUES (?, ?, 'admin', ?, 9, ?, 'Offre d''été')"),
                               {num, date, destinataires, type}));
    const QString mot = type == u"3" ? QStringLiteral("Phoning") : QStringLiteral("Mailing");
    for (const auto& [soc, ligne, suite] : {std::tuple{1, "Anaïs O Neil, Gérante (anais@ete.fr)[10]", "\r\n10:00:00 : Envoi réussi"},
                                            std::tuple{2, "Max Petit,  (max@beta.fr)[13]", ""}})
      EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                                "VALUES (?, ?, ?, 'Systeme', ?)"),
                                 {soc, date, date,
                                  QString(QStringLiteral("Campagne %1 (CPG%2)\r\n").arg(mot).arg(num) + QString::fromUtf8(ligne) +
                                          QStringLiteral("\r\nEtat : Initialisé\r\nModèle : Offre d été") + QString::fromUtf8(suite))}));
    return num;
  }

  std::shared_ptr<Base> base;
  FormMailing* ecran = nullptr;
};

TEST_F(FormMailingTest, UneCampagneMiseEnPlaceCocheeEtEnregistree) {
  Principale::Texte(QStringLiteral("EmailSociete"));
  Cliquer("LibMenu0");  // "Mailing"
  EXPECT_EQ(Boite("TypeCampagne"), QStringLiteral("Mailing"));
  EXPECT_EQ(Boite("EtatCampagne"), QStringLiteral("En création"));
  EXPECT_EQ(Boite("Utilisateur"), QStringLiteral("Jean Dupont"));
  EXPECT_EQ(Boite("DateCampagne"), QStringLiteral("15/03/2026 09:30:00"));
  // No firm address: the user's own.
  EXPECT_TRUE(ecran->findChild<QLineEdit*>(QStringLiteral("EmailEmetteur"))->isVisibleTo(ecran));
  EXPECT_EQ(Boite("EmailEmetteur"), QStringLiteral("jean@brennix.fr"));
  EXPECT_EQ(Textes(ecran->Liste()),
            (QStringList{" N.C.", "Bêta « Services »", "Max Petit,  (max@beta.fr)", "CLIENT", "L'Été d'Anaïs",
                         "Anaïs O'Neil, Gérante (anais@ete.fr)", "Paul Durand, Directeur (RH) (paul@ete.fr)"}));
  EXPECT_TRUE(Arbres::EstGras(*Noeud(ecran->Liste(), QStringLiteral("Anaïs O'Neil, Gérante (anais@ete.fr)"))));
  EXPECT_EQ(Noeud(ecran->Liste(), QStringLiteral("CLIENT"))->foreground(0).color(), QColor(221, 96, 0));
  EXPECT_EQ(ecran->findChild<QLabel*>(QStringLiteral("Label5_0"))->text(), QStringLiteral("Destinataires     ( 7 lignes )"));
  EXPECT_EQ(Boite("NbDestinataires"), QStringLiteral("0"));

  // Checking the category takes its company's contacts; the count has only them.
  Cocher(Noeud(ecran->Liste(), QStringLiteral("CLIENT")));
  EXPECT_EQ(Noeud(ecran->Liste(), QStringLiteral("Paul Durand, Directeur (RH) (paul@ete.fr)"))->checkState(0), Qt::Checked);
  EXPECT_EQ(Boite("NbDestinataires"), QStringLiteral("2"));
  Cliquer("ImageSave");
  EXPECT_EQ(reponses->Textes(), QStringList{"Vous n'avez pas sélectionné de modèles, Veuillez en sélectionner un parmis ceux disponibles."});
  EXPECT_TRUE(Lignes(QStringLiteral("SELECT Num FROM Campagnes")).isEmpty());
  ChoisirModele(QStringLiteral("Offre d'été"));
  Cliquer("ImageSave");
  ASSERT_EQ(Lignes(QStringLiteral("SELECT Num, NbDestinataires, Modele FROM Campagnes")), QStringList{"1|2|Offre d'été"});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, Detail FROM Evenements ORDER BY Num")),
            (QStringList{"1|Campagne Mailing (CPG1)\r\nAnaïs O Neil, Gérante (anais@ete.fr)[10]\r\nEtat : Initialisé\r\nModèle : Offre d été",
                         "1|Campagne Mailing (CPG1)\r\nPaul Durand, Directeur (RH) (paul@ete.fr)[11]\r\nEtat : Initialisé\r\nModèle : Offre d été"}));
  // The screen shows the stored campaign: its entries, its number, its day.
  EXPECT_EQ(Boite("Num"), QStringLiteral("1"));
  EXPECT_EQ(Boite("NumCampagne"), QStringLiteral("1"));
  EXPECT_EQ(Textes(ecran->Liste()),
            (QStringList{"Anaïs O Neil, Gérante (anais@ete.fr)[10]", "Paul Durand, Directeur (RH) (paul@ete.fr)[11]"}));
  EXPECT_EQ(Textes(ecran->TreeView1()), (QStringList{"15/03/2026", "E-mails JD, 2Dest.", "Offre d'été"}));
  EXPECT_EQ(Boite("EtatCampagne"), QStringLiteral("En création"));
  EXPECT_EQ(Contexte::Campagne().Num(), 1);
  Cliquer("ImageSave");
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Cette campagne est déjà enregistrée"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Campagnes")), QStringList{"1"});
}

TEST_F(FormMailingTest, SansDestinataireLeMessageDuGenre) {
  Principale::Filtre = QStringLiteral(" societes.num in (3)");
  const struct {
    const char* menu;
    const char* message;
  } cas[] = {{"LibMenu0", "Pas de destinataire : Aucun contact de la sélection ne possède d'Email"},
             {"LibMenu1", "Pas de destinataire : Aucun contact de la sélection ne possède de numéro de téléphone"},
             {"LibMenu2", "Pas de destinataire : Aucun contact de la sélection ne possède d'adresse postale"}};
  for (const auto& c : cas) {
    Cliquer(c.menu);
    EXPECT_EQ(reponses->Textes().last(), QString::fromUtf8(c.message));
    EXPECT_EQ(ecran->Liste()->topLevelItemCount(), 0);
  }
  // The sender block is an e-mailing's only.
  EXPECT_FALSE(ecran->findChild<QLineEdit*>(QStringLiteral("EmailEmetteur"))->isVisibleTo(ecran));
  // Phoning lists its scripts, a postal campaign its letters of both kinds.
  Principale::Filtre.clear();
  Cliquer("LibMenu1");
  EXPECT_EQ(ecran->ListeModeles()->count(), 1);
  Cliquer("LibMenu2");
  EXPECT_EQ(ecran->ListeModeles()->count(), 2);
}

TEST_F(FormMailingTest, UnFiltreWhereEtUnFiltreRefuse) {
  Principale::Filtre = QStringLiteral(" where Ville = 'Paris'");
  Cliquer("LibMenu0");
  EXPECT_EQ(Textes(ecran->Liste()), (QStringList{" N.C.", "Bêta « Services »", "Max Petit,  (max@beta.fr)"}));
  Principale::Filtre = QStringLiteral(" where PasUneColonne = 1");
  Cliquer("LibMenu0");
  EXPECT_EQ(reponses->Textes(), QStringList{"Combinaison de recherche trop complexe"});
  EXPECT_EQ(ecran->Liste()->topLevelItemCount(), 0);
}

TEST_F(FormMailingTest, UneGrandeBaseSansFiltreDemandeDeFiltrer) {
  CampagneStockee(12, QStringLiteral("2026-03-15 09:00:00"));
  ecran->ChargerListeCampagnes();
  ecran->AfficherCampagne(12);
  ASSERT_EQ(ecran->Liste()->topLevelItemCount(), 2);
  Fenetres::Charger(QStringLiteral("FormProspect"));
  static_cast<TemoinProspect*>(Fenetres::Instance(QStringLiteral("FormProspect")))->nbContacts = QStringLiteral(" 12000 occurrences");
  Cliquer("LibMenu0");
  EXPECT_EQ(reponses->Textes(), QStringList{"Veuillez filtrer la base sur des critères avant d'opérer à la sélection des destinataires"});
  // The stored campaign's entries are gone from the tree.
  EXPECT_EQ(ecran->Liste()->topLevelItemCount(), 0);
  QWidget* filtre = Fenetres::Instance(NomsRapports::FormFiltre::Nom);
  ASSERT_NE(filtre, nullptr);
  EXPECT_EQ(filtre->findChild<QLineEdit*>(QStringLiteral("QuelleListe"))->text(), QStringLiteral("1"));
  // The filter window validated: the tree follows its condition.
  ASSERT_TRUE(Fenetres::Appeler(NomsRapports::FormFiltre::Nom, NomsRapports::FormFiltre::AppliquerFiltre,
                                QStringLiteral(" where Societes.Num = 2")));
  EXPECT_EQ(Textes(ecran->Liste()), (QStringList{" N.C.", "Bêta « Services »", "Max Petit,  (max@beta.fr)"}));
  EXPECT_EQ(ecran->TypeCampagne(), QStringLiteral("Mailing"));
}

TEST_F(FormMailingTest, LArbreDesCampagnesChargeEtRecompte) {
  CampagneStockee(12, QStringLiteral("2026-03-15 09:00:00"));
  CampagneStockee(13, QStringLiteral("2026-03-15 11:00:00"), QStringLiteral("3"));
  Principale::Texte(QString());
  ecran->ChargerListeCampagnes();
  EXPECT_EQ(Textes(ecran->TreeView1()),
            (QStringList{"15/03/2026", "E-mails AD, 2Dest.", "Offre d'été", "Phone AD, 2Dest.", "Offre d'été"}));
  QTreeWidgetItem* jour = Noeud(ecran->TreeView1(), QStringLiteral("15/03/2026"));
  EXPECT_TRUE(Arbres::EstGras(*jour));
  EXPECT_EQ(jour->foreground(0).color(), QColor(85, 119, 221));
  EXPECT_EQ(Noeud(ecran->TreeView1(), QStringLiteral("Offre d'été"))->foreground(0).color(), QColor(128, 128, 128));
  // A day node loads nothing.
  CliquerNoeud(ecran->TreeView1(), jour);
  EXPECT_EQ(Boite("Num"), QString());

  CliquerNoeud(ecran->TreeView1(), Noeud(ecran->TreeView1(), QStringLiteral("E-mails AD, 2Dest.")));
  EXPECT_EQ(Boite("NumCampagne"), QStringLiteral("12"));
  EXPECT_EQ(Boite("TypeCampagne"), QStringLiteral("Mailing"));
  EXPECT_EQ(Textes(ecran->Liste()), (QStringList{"Anaïs O Neil, Gérante (anais@ete.fr)[10]", "Max Petit,  (max@beta.fr)[13]"}));
  // 9 stored as done: the rebuilt tree finds one.
  EXPECT_EQ(Boite("NbRealise"), QStringLiteral("1"));
  EXPECT_EQ(Boite("EtatCampagne"), QStringLiteral("En cours"));
  EXPECT_TRUE(ecran->findChild<QLineEdit*>(QStringLiteral("EmailEmetteur"))->isVisibleTo(ecran));
  EXPECT_EQ(Noeud(ecran->Liste(), QStringLiteral("Anaïs O Neil, Gérante (anais@ete.fr)[10]"))->foreground(0).color(),
            QColor(160, 160, 160));

  // A click on the campaign shown reloads nothing.
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, Detail) VALUES "
                                            "(1, '2026-03-15 12:00:00', 'Campagne Mailing (CPG12)\r\nNouveau, (n@exemple.fr)[99]')")));
  CliquerNoeud(ecran->TreeView1(), Noeud(ecran->TreeView1(), QStringLiteral("E-mails AD, 2Dest.")));
  EXPECT_EQ(ecran->Liste()->topLevelItemCount(), 2);
  // Another one does; its template line loads it too.
  const QList<QTreeWidgetItem*> modeles = ecran->TreeView1()->findItems(QStringLiteral("Offre d'été"), Qt::MatchExactly | Qt::MatchRecursive);
  CliquerNoeud(ecran->TreeView1(), modeles.last());
  EXPECT_EQ(Boite("NumCampagne"), QStringLiteral("13"));
  EXPECT_EQ(Boite("TypeCampagne"), QStringLiteral("Phoning"));
  EXPECT_FALSE(ecran->findChild<QLineEdit*>(QStringLiteral("EmailEmetteur"))->isVisibleTo(ecran));
  CliquerNoeud(ecran->TreeView1(), Noeud(ecran->TreeView1(), QStringLiteral("E-mails AD, 2Dest.")));
  EXPECT_EQ(ecran->Liste()->topLevelItemCount(), 3);
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(FormMailingTest, AfficherCampagneRechargeToujoursSansLeBlocEmetteur) {
  CampagneStockee(40000, QStringLiteral("2026-03-15 09:00:00"));
  Fenetres::Decharger(NomsVentes::FormMailing::Nom);
  QApplication::processEvents();
  // The follow-up tree's call past 16 bits, through the screen's names.
  ASSERT_TRUE(Fenetres::Charger(NomsVentes::FormMailing::Nom));
  ASSERT_TRUE(Fenetres::Appeler(NomsVentes::FormMailing::Nom, NomsVentes::FormMailing::AfficherCampagne, 40000));
  ecran = qobject_cast<FormMailing*>(Fenetres::Instance(NomsVentes::FormMailing::Nom));
  EXPECT_EQ(Boite("NumCampagne"), QStringLiteral("40000"));
  EXPECT_EQ(ecran->Liste()->topLevelItemCount(), 2);
  EXPECT_FALSE(ecran->findChild<QLineEdit*>(QStringLiteral("EmailEmetteur"))->isVisibleTo(ecran));
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements WHERE NumSoc = 2")));
  ecran->AfficherCampagne(40000);
  EXPECT_EQ(ecran->Liste()->topLevelItemCount(), 1);
  EXPECT_EQ(Boite("NbRealise"), QStringLiteral("1"));
  EXPECT_EQ(Boite("NbDestinataires"), QStringLiteral("2"));
  EXPECT_EQ(Boite("EtatCampagne"), QStringLiteral("En cours"));
}

TEST_F(FormMailingTest, LeMenuDesCampagnesAfficheEtSupprime) {
  CampagneStockee(12, QStringLiteral("2026-03-15 09:00:00"));
  CampagneStockee(112, QStringLiteral("2026-03-15 10:00:00"));
  ecran->ChargerListeCampagnes();
  QTreeWidgetItem* douze = ecran->TreeView1()->topLevelItem(0)->child(0);
  ASSERT_EQ(Arbres::Cle(*douze), QStringLiteral("n 12"));
  CliquerNoeud(ecran->TreeView1(), douze, Qt::RightButton);
  EXPECT_TRUE(ecran->MenuMailing()->isVisible());
  ecran->findChild<QAction*>(QStringLiteral("MenuComAff"))->trigger();
  ecran->MenuMailing()->hide();
  EXPECT_EQ(Principale::Filtre, QStringLiteral(" where Societes.Num in (SELECT NumSoc FROM Evenements WHERE DateEvenement "
                                               ">= '2026-03-15' AND instr(Detail, '(CPG12)') > 0)"));
  EXPECT_EQ(static_cast<TemoinProspect*>(Fenetres::Instance(QStringLiteral("FormProspect")))->listes, 1);

  reponses->Prevoir(2);
  ecran->findChild<QAction*>(QStringLiteral("MenuComSuppr"))->trigger();
  EXPECT_EQ(reponses->Textes(), QStringList{"Confirmez-vous la suppression de cette campagne ?"});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Campagnes")), QStringList{"2"});
  reponses->Prevoir(1);
  ecran->findChild<QAction*>(QStringLiteral("MenuComSuppr"))->trigger();
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num FROM Campagnes")), QStringList{"112"});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements WHERE instr(Detail, '(CPG112)') > 0")), QStringList{"2"});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{"2"});
  EXPECT_EQ(Boite("Num"), QString());
  EXPECT_EQ(Boite("NbRealise"), QStringLiteral("0"));
  EXPECT_EQ(Boite("EtatCampagne"), QString());
  EXPECT_EQ(ecran->Liste()->topLevelItemCount(), 0);
  EXPECT_EQ(Textes(ecran->TreeView1()), (QStringList{"15/03/2026", "E-mails AD, 2Dest.", "Offre d'été"}));
  ecran->findChild<QAction*>(QStringLiteral("MenuComSuppr"))->trigger();
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Aucune campagne sélectionée"));
}

TEST_F(FormMailingTest, LeMenuDesDestinataires) {
  CampagneStockee(12, QStringLiteral("2026-03-15 09:00:00"));
  ecran->AfficherCampagne(12);
  QTreeWidgetItem* max = Noeud(ecran->Liste(), QStringLiteral("Max Petit,  (max@beta.fr)[13]"));
  // A left click shows the entry's state.
  CliquerNoeud(ecran->Liste(), max);
  EXPECT_EQ(reponses->Textes(), QStringList{"Etat : Initialisé\r\nModèle : Offre d été"});
  // A right click opens the menu on the entry.
  CliquerNoeud(ecran->Liste(), max, Qt::RightButton);
  EXPECT_TRUE(ecran->MenuContact()->isVisible());
  EXPECT_EQ(ecran->MenuContact()->defaultAction()->text(), QStringLiteral("Afficher l'état"));
  ecran->MenuContact()->hide();
  EXPECT_EQ(ecran->Etat().NumSocCourant, 2);
  // "Modifier les informations": the contact of the line, then the tree once the card is closed.
  ecran->findChild<QAction*>(QStringLiteral("MenuContactModif"))->trigger();
  auto* fiche = static_cast<TemoinContact*>(Fenetres::Instance(QStringLiteral("FormContact")));
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->Num(), QStringLiteral("13"));
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Evenements SET Detail = replace(Detail, 'Max Petit', 'Max Petit-Durand')")));
  fiche->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  QTreeWidgetItem* change = Noeud(ecran->Liste(), QStringLiteral("Max Petit-Durand,  (max@beta.fr)[13]"));
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->background(0).color(), QColor(224, 224, 224));

  // "Supprimer de la campagne": only that entry; the stored count stays.
  CliquerNoeud(ecran->Liste(), change, Qt::RightButton);
  ecran->MenuContact()->hide();
  reponses->Prevoir(1);
  ecran->findChild<QAction*>(QStringLiteral("MenuContactSuppr"))->trigger();
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Confirmez-vous la suppression de ce contact pour cette campagne ?"));
  EXPECT_EQ(Textes(ecran->Liste()), QStringList{"Anaïs O Neil, Gérante (anais@ete.fr)[10]"});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NbDestinataires FROM Campagnes")), QStringList{"2"});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{"1"});
}

TEST_F(FormMailingTest, SurUnArbreEnMiseEnPlaceLeMenuNeToucheAucuneEntree) {
  CampagneStockee(12, QStringLiteral("2026-03-15 09:00:00"));
  Cliquer("LibMenu0");
  QTreeWidgetItem* anais = Noeud(ecran->Liste(), QStringLiteral("Anaïs O'Neil, Gérante (anais@ete.fr)"));
  CliquerNoeud(ecran->Liste(), anais, Qt::RightButton);
  EXPECT_TRUE(ecran->MenuContact()->isVisible());
  EXPECT_FALSE(ecran->findChild<QAction*>(QStringLiteral("MenuContactSuppr"))->isEnabled());
  EXPECT_FALSE(ecran->findChild<QAction*>(QStringLiteral("MenuContactAffEtat"))->isEnabled());
  ecran->MenuContact()->hide();
  ecran->findChild<QAction*>(QStringLiteral("MenuContactSuppr"))->trigger();
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{"2"});
  // Editing takes the contact of the node's key.
  ecran->findChild<QAction*>(QStringLiteral("MenuContactModif"))->trigger();
  auto* fiche = static_cast<TemoinContact*>(Fenetres::Instance(QStringLiteral("FormContact")));
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->Num(), QStringLiteral("10"));
}

TEST_F(FormMailingTest, UneEntreeInconnueOuvreLaSociete) {
  CampagneStockee(12, QStringLiteral("2026-03-15 09:00:00"));
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts WHERE Num = 13")));
  ecran->AfficherCampagne(12);
  CliquerNoeud(ecran->Liste(), Noeud(ecran->Liste(), QStringLiteral("Max Petit,  (max@beta.fr)[13]")), Qt::RightButton);
  ecran->MenuContact()->hide();
  ecran->findChild<QAction*>(QStringLiteral("MenuContactModif"))->trigger();
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormContact")));
  EXPECT_EQ(static_cast<TemoinProspect*>(Fenetres::Instance(QStringLiteral("FormProspect")))->affiches, QList<int>{2});
}

TEST_F(FormMailingTest, UneBaseTenueAilleursLaisseLesArbresVidesAvecUnSeulMessage) {
  CampagneStockee(12, QStringLiteral("2026-03-15 09:00:00"));
  ecran->ChargerListeCampagnes();
  ecran->AfficherCampagne(12);
  ASSERT_EQ(ecran->Liste()->topLevelItemCount(), 2);
  ReglagesBase::Courants().attenteVerrouMs = 50;
  VerrouExterne verrou(Principale::Chemin + QStringLiteral("/Brennix.dat"));
  ASSERT_TRUE(verrou.Pret());
  Cliquer("ImageMenuListe7");  // "Réinitialiser / Actualiser cache"
  ASSERT_EQ(reponses->Textes().size(), 1);
  EXPECT_EQ(ecran->Liste()->topLevelItemCount(), 0);
  ecran->ChargerListeCampagnes();
  ASSERT_EQ(reponses->Textes().size(), 2);
  EXPECT_EQ(reponses->Textes().at(0), reponses->Textes().at(1));
  EXPECT_EQ(ecran->TreeView1()->topLevelItemCount(), 0);
  EXPECT_TRUE(ecran->TreeView1()->isVisible());
  verrou.Liberer();
  ReglagesBase::Courants() = ReglagesBase();
}

TEST_F(FormMailingTest, UneTableVideDonneUnArbreVideVisible) {
  EXPECT_EQ(ecran->TreeView1()->topLevelItemCount(), 0);
  EXPECT_TRUE(ecran->TreeView1()->isVisible());
}

TEST_F(FormMailingTest, UneFenetreTropPetiteGardeLaTailleDuCadre) {
  ecran->resize(1000, 700);
  QWidget* destinataires = ecran->Cadre(QStringLiteral("CadreDestinataire"));
  QWidget* email = ecran->Cadre(QStringLiteral("CadreEmail"));
  const int hauteur = destinataires->height();
  const int largeurEmail = email->width();
  // Too low for the recipients' pane, still wide enough for the preview.
  ecran->resize(1000, 260);
  EXPECT_EQ(destinataires->height(), hauteur);
  EXPECT_EQ(email->width(), largeurEmail);
  EXPECT_EQ(ecran->Cadre(QStringLiteral("FrameControl"))->y(), 260 - 715 / 15 - 1);
}

}  // namespace

#include "TestFormMailing.moc"
