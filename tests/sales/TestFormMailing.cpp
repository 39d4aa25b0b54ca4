// The campaign screen offscreen on a real database file, driven as a user
// does: the left menu, mouse presses and releases on the two trees, the
// pop-up menus' items, the store button.

#include "../templates/ChampsEcritsTx.h"
#include "ApercuTemoin.h"
#include "EnvironnementTest.h"
#include "PairCups.h"
#include "VerrouExterne.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/DeclenchementProcessus.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/ImpressionHtml.h"
#include "core/PageImprimee.h"
#include "core/ServicesDossiers.h"
#include "platform/traitementtexte/ConvertisseurBureautique.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "core/Systeme.h"
#include "reporting/FormFiltre.h"
#include "reporting/NomsRapports.h"
#include "sales/FenetresVentes.h"
#include "sales/ExecutionCampagne.h"
#include "sales/DestinatairesCampagne.h"
#include "sales/FormMailing.h"
#include "sales/NomsVentes.h"
#include "mail/FormRecupMails.h"
#include "mail/ModEmails.h"
#include "mail/ReglagesEnvoi.h"
#include "PairSmtp.h"
#include "platform/courrier/ClientSmtp.h"
#include "templates/FenetresModeles.h"

#include <QAction>
#include <QFileInfo>
#include <sqlite3.h>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPrinter>
#include <QProcess>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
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

// The filter window as the campaign screen reaches it: by its named methods
// only, without its boxes.
class TemoinFiltre : public QWidget {
  Q_OBJECT
 public:
  QStringList listes;
  bool principaux = true;
 public Q_SLOTS:
  void DefinirListe(const QString& liste) { listes << liste; }
  bool ContactsPrincipaux() const { return principaux; }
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

TEST_F(FormMailingTest, LaFenetreDuFiltreEstJointeParSesMethodes) {
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET Email = 'anais@ete.fr' WHERE Num = 1")));
  Fenetres::Enregistrer(QString::fromLatin1(NomsRapports::FormFiltre::Nom), [] { return new TemoinFiltre; });
  auto* filtre = qobject_cast<TemoinFiltre*>(Fenetres::Charger(QString::fromLatin1(NomsRapports::FormFiltre::Nom)));
  ASSERT_NE(filtre, nullptr);
  const auto avec = [this](const char* adresse) {
    for (const QString& t : Textes(ecran->Liste()))
      if (t.contains(QLatin1String(adresse))) return true;
    return false;
  };
  // "Contacts principaux uniquement": the company's own address only.
  Cliquer("LibMenu0");
  EXPECT_TRUE(avec("anais@ete.fr"));
  EXPECT_FALSE(avec("paul@ete.fr"));
  filtre->principaux = false;
  ecran->InitListe();
  EXPECT_TRUE(avec("paul@ete.fr"));
  // The filter image sets the window to feed the recipients.
  Cliquer("ImageMenuListe2");
  EXPECT_EQ(filtre->listes.value(filtre->listes.size() - 1), QStringLiteral("1"));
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


// --- The template half and the phoning pane ------------------------------------------

class PhoningEcranTest : public FormMailingTest {
 protected:
  void SetUp() override {
    FormMailingTest::SetUp();
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Campagnes (Num, DateCampagne, Utilisateur, NbDestinataires, TypeModele, Modele) VALUES "
        "(12, '2026-03-15 09:00:00', 'admin', 3, '3', 'Script')")));
    ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Modeles SET Contenu = '<p>Bonjour #TitreLong# #Prenom# #NOM#</p>' "
                                              "WHERE NomModele = 'Script'")));
    const char* lignes[] = {"Anaïs O Neil, Gérante (01 23 45 67 89)[10]", "Paul Durand, Directeur (RH) (02 98 00 00 00)[11]",
                            "Max Petit,  (06 11 22 33 44)[13]"};
    const int nums[] = {101, 105, 230};
    const int societes[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, "
                                                "Utilisateur, Detail) VALUES (?, ?, '2026-03-15 09:00:00', "
                                                "'2026-03-15 09:00:00', 'Systeme', ?)"),
                                 {nums[i], societes[i],
                                  QString(QStringLiteral("Campagne Phoning (CPG12)\r\n") + QString::fromUtf8(lignes[i]) +
                                          QStringLiteral("\r\nEtat : Initialisé\r\nModèle : Script"))}));
    // The company's next event, another campaign's entry.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, Detail) VALUES "
                                              "(300, 2, '2026-04-02 10:00:00', 'Campagne Mailing (CPG13)\r\nRelance')")));
    ecran->ChargerListeCampagnes();
    CliquerNoeud(ecran->TreeView1(), Noeud(ecran->TreeView1(), QStringLiteral("Phone AD, 3Dest.")));
  }
  QString Societe() const { return ecran->findChild<QLabel*>(QStringLiteral("Societe"))->text(); }
  QString Detail() const { return ecran->findChild<QTextEdit*>(QStringLiteral("Detail"))->toPlainText(); }
  QString Apercu() const {
    QFile page(Temporaire(QStringLiteral("TempQuorvel.html")));
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
  }
};

TEST_F(PhoningEcranTest, LeChargementMontreLePremierDestinataireEtSonScript) {
  EXPECT_EQ(ecran->Etat().NumEvt, QStringLiteral("101"));
  EXPECT_EQ(Societe(), QStringLiteral("L'Été d'Anaïs\n3 rue de l'Église\n29200 Brest\nAnaïs O Neil, Gérante\n(01 23 45 67 89)[10]")
                           .replace(u'\n', QStringLiteral("\r\n")));
  EXPECT_EQ(ecran->Etat().NumeroCourant, QStringLiteral("01 23 45 67 89"));
  EXPECT_TRUE(ecran->Cadre(QStringLiteral("CadrePhoning"))->isVisibleTo(ecran));
  // The script merged for the recipient in hand.
  // The contact's stored names, not the line's folded key.
  EXPECT_TRUE(Apercu().contains(QStringLiteral("Bonjour madame Ana&iuml;s O&#39;Neil"))) << Apercu().toStdString();
  EXPECT_EQ(Noeud(ecran->Liste(), QStringLiteral("Anaïs O Neil, Gérante (01 23 45 67 89)[10]"))->background(0).color(),
            QColor(255, 221, 187));
  Cliquer("Suivant");
  EXPECT_EQ(ecran->Etat().NumEvt, QStringLiteral("105"));
  EXPECT_EQ(ecran->Etat().NumeroCourant, QStringLiteral("02 98 00 00 00"));
  EXPECT_TRUE(Apercu().contains(QStringLiteral("Bonjour monsieur Paul Durand"))) << Apercu().toStdString();
  Cliquer("Suivant");
  EXPECT_EQ(ecran->Etat().NumEvt, QStringLiteral("230"));
  EXPECT_TRUE(Detail().endsWith(QStringLiteral("Relance (02/04/2026)")));
  Cliquer("Suivant");
  EXPECT_EQ(ecran->Etat().NumEvt, QStringLiteral("230"));
  Cliquer("Precedent");
  Cliquer("Precedent");
  EXPECT_EQ(ecran->Etat().NumEvt, QStringLiteral("101"));
  Cliquer("Precedent");
  EXPECT_EQ(ecran->Etat().NumEvt, QStringLiteral("101"));
  // A click on a recipient lands on it.
  CliquerNoeud(ecran->Liste(), Noeud(ecran->Liste(), QStringLiteral("Max Petit,  (06 11 22 33 44)[13]")));
  EXPECT_EQ(ecran->Etat().NumEvt, QStringLiteral("230"));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(PhoningEcranTest, UnResultatEtUneNoteRapide) {
  auto* saisie = ecran->findChild<QLineEdit*>(QStringLiteral("TexteSaisi"));
  // Two characters do nothing.
  QTest::keyClicks(saisie, QStringLiteral("ok"));
  QTest::keyClick(saisie, Qt::Key_Return);
  EXPECT_EQ(saisie->text(), QStringLiteral("ok"));
  saisie->clear();
  struct Declenchement {
    int declencheur;
    QString texte;
    qint64 numSoc;
  };
  QList<Declenchement> declenches;
  DefinirMoteurProcessus([&declenches](int declencheur, const QString& texte, const ContexteDeclenchement& contexte) {
    declenches.append({declencheur, texte, contexte.numSoc});
  });
  // Typed, then the accented end pasted (the test keyboard has no accents).
  QTest::keyClicks(saisie, QStringLiteral("rappeler l'"));
  saisie->insert(QStringLiteral("après-midi"));
  QTest::keyClick(saisie, Qt::Key_Return);
  EXPECT_TRUE(saisie->text().isEmpty());
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, Utilisateur, Detail FROM Evenements WHERE Num > 300")),
            QStringList{"1|Jean Dupont|rappeler l après-midi"});
  DefinirMoteurProcessus(nullptr);
  ASSERT_EQ(declenches.size(), 1);
  EXPECT_EQ(declenches.first().declencheur, 6);
  EXPECT_EQ(declenches.first().texte, QStringLiteral("rappeler l après-midi"));
  EXPECT_EQ(declenches.first().numSoc, 1);
  Cliquer("BoutonResultat2");  // "Absent"
  const QStringList texte = Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = 101"));
  ASSERT_EQ(texte.size(), 1);
  EXPECT_TRUE(texte.first().contains(QStringLiteral("Etat : Appelé\r\nModèle : Script\r\n")));
  EXPECT_TRUE(texte.first().contains(QStringLiteral(" rappeler l'après-midi\r\n15/03/2026 09:30:00 Jean Dupont : Absent")));
  EXPECT_EQ(Noeud(ecran->Liste(), QStringLiteral("Anaïs O Neil, Gérante (01 23 45 67 89)[10]"))->foreground(0).color(),
            QColor(96, 96, 96));
  Cliquer("BoutonResultat1");  // "Messagerie"
  EXPECT_TRUE(Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = 101"))
                  .first()
                  .endsWith(QStringLiteral(" : Absent\r\n15/03/2026 09:30:00 Jean Dupont : Messagerie")));
  EXPECT_EQ(Noeud(ecran->Liste(), QStringLiteral("Anaïs O Neil, Gérante (01 23 45 67 89)[10]"))->foreground(0).color(),
            QColor(192, 192, 192));
  // On the entry shown with another campaign's next event: that text is never written.
  Cliquer("Suivant");
  Cliquer("Suivant");
  ASSERT_TRUE(Detail().contains(QStringLiteral("(CPG13)")));
  Cliquer("BoutonResultat4");
  EXPECT_FALSE(Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = 230")).first().contains(QStringLiteral("CPG13")));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(PhoningEcranTest, LaFicheSocieteEtUnAutreChargementVideLePanneau) {
  Cliquer("ConsulterFiche");
  EXPECT_EQ(static_cast<TemoinProspect*>(Fenetres::Instance(QStringLiteral("FormProspect")))->affiches, QList<int>{1});
  CampagneStockee(14, QStringLiteral("2026-03-16 09:00:00"));
  ecran->ChargerListeCampagnes();
  CliquerNoeud(ecran->TreeView1(), Noeud(ecran->TreeView1(), QStringLiteral("E-mails AD, 2Dest.")));
  EXPECT_EQ(ecran->Etat().NumEvt, QStringLiteral("-1"));
  EXPECT_TRUE(Societe().isEmpty());
  Cliquer("BoutonResultat0");
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements WHERE Detail LIKE '%Pas de réponse%'")), QStringList{"0"});
}

TEST_F(FormMailingTest, SansContactEnMainLaFicheEstRefusee) {
  Cliquer("ConsulterFiche");
  EXPECT_EQ(reponses->Textes(), QStringList{"Veuillez d'abord sélectionner un contact"});
}

TEST_F(FormMailingTest, LesModelesSelonLeGenreEtLeurApercu) {
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Modeles (NomModele, TypeModele, Contenu, Sujet) VALUES "
      "('Cadres', 2, '<div style=\"padding-bottom: 3px\">x</div>', NULL), "
      "('Mail cadre', 0, '<div style=\"padding-bottom: 3px\">x</div>', 'Objet « été »'), "
      "('Tx', 5, '{\\rtf1\\ansi Lettre Tx}', NULL)")));
  Cliquer("LibMenu2");
  QStringList noms;
  for (int i = 0; i < ecran->ListeModeles()->count(); ++i) noms << ecran->ListeModeles()->item(i)->text();
  EXPECT_EQ(noms, (QStringList{"Cadres", "Lettre", "Lettre Tx", "Tx"}));
  reponses = RepondeurScripte::Installer();
  ChoisirModele(QStringLiteral("Cadres"));
  EXPECT_EQ(reponses->Textes(), QStringList{"Ce modèle contient des éléments de type cadre en position absolue qui peuvent être "
                                            "incompatibles avec une édition multi-pages."});
  EXPECT_TRUE(ecran->WebBrowser1()->isVisibleTo(ecran));
  EXPECT_FALSE(ecran->findChild<QWidget*>(QStringLiteral("TXViewer"))->isVisibleTo(ecran));
  const QString html = ecran->Etat().TexteModele;
  ChoisirModele(QStringLiteral("Tx"));
  EXPECT_FALSE(ecran->WebBrowser1()->isVisibleTo(ecran));
  EXPECT_TRUE(ecran->findChild<QWidget*>(QStringLiteral("TXViewer"))->isVisibleTo(ecran));
  EXPECT_EQ(ecran->Etat().TexteModele, html);
  Cliquer("LibMenu0");
  ChoisirModele(QStringLiteral("Mail cadre"));
  EXPECT_EQ(reponses->Textes().size(), 1);  // no warning for an e-mail
  EXPECT_EQ(Boite("Sujet"), QStringLiteral("Objet « été »"));
  // The preview runs no script.
  EXPECT_FALSE(ecran->WebBrowser1()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
}

TEST_F(FormMailingTest, UnContactNommeScriptSAfficheEnTexteDansLApercu) {
  // The real merge of the template store, the real page engine.
  EnregistrerFenetresModeles();
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "UPDATE Societes SET RaisonSociale = '<script>document.title=''societe''</script>' WHERE Num = 1")));
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "UPDATE Modeles SET Contenu = '<html><head><title>apercu</title></head><body><p>Bonjour #prenom# #nom# de "
      "#RaisonSociale#.</p></body></html>' WHERE NomModele = 'Script'")));
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Campagnes (Num, DateCampagne, Utilisateur, NbDestinataires, TypeModele, Modele) VALUES "
      "(12, '2026-03-15 09:00:00', 'admin', 1, '3', 'Script')")));
  ASSERT_TRUE(base->Executer(
      QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES "
                     "(101, 1, '2026-03-15 09:00:00', '2026-03-15 09:00:00', 'Systeme', ?)"),
      {QStringLiteral("Campagne Phoning (CPG12)\r\n<script>document.title='prenom'</script> O<b>Neil</b>, Gérante "
                      "(01 23 45 67 89)[10]\r\nEtat : Initialisé\r\nModèle : Script")}));
  // The contact of the line's number carries the same texts.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Contacts SET Prenom = ?, Nom = ? WHERE Num = 10"),
                             {QStringLiteral("<script>document.title='prenom'</script>"), QStringLiteral("O<b>Neil</b>")}));
  ecran->AfficherCampagne(12);
  QWebEngineView* vue = ecran->WebBrowser1();
  QString texte;
  QElapsedTimer attente;
  attente.start();
  while (!texte.contains(QStringLiteral("Bonjour")) && attente.elapsed() < 60000) {
    bool lu = false;
    vue->page()->toPlainText([&texte, &lu](const QString& t) {
      texte = t;
      lu = true;
    });
    while (!lu && attente.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  // The values show as they were typed; none of them ran.
  EXPECT_EQ(texte.simplified(),
            QStringLiteral("Bonjour <script>document.title='prenom'</script> O<b>Neil</b> de <script>document.title='societe'</script>."));
  EXPECT_EQ(vue->page()->title(), QStringLiteral("apercu"));
}

TEST_F(FormMailingTest, ModifierDemandeLeDroitDesModeles) {
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;0;1;1;1;1;1");
  Cliquer("ModifierModele");
  Cliquer("GererMessages");
  EXPECT_EQ(reponses->Textes(), (QStringList{"Vous n'avez pas les habilitations suffisantes pour accéder à cette fonction",
                                             "Vous n'avez pas les habilitations suffisantes pour accéder à cette fonction"}));
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormNewModeles")));
}

TEST_F(FormMailingTest, UneLettreDeLaSuiteBureautiqueGardeSesChampsDeFusion) {
  // A letter written as ODT with two merge fields, turned into RTF by the
  // office suite itself, stored as a word-processor template.
  ASSERT_FALSE(ConvertisseurBureautique::Programme().isEmpty()) << "LibreOffice (soffice) est requis";
  QTemporaryDir dossier;
  const QString source = dossier.filePath(QStringLiteral("lettre.fodt"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(BRENNIX_FICHIERS_CAMPAGNES "/lettre.fodt"), source));
  const auto converti = ConvertisseurBureautique::Convertir(source, QStringLiteral("rtf:Rich Text Format"), dossier.filePath(QStringLiteral("rtf")));
  ASSERT_TRUE(converti.reussi) << converti.erreur.toStdString();
  QFile rtf(converti.fichier);
  ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES ('Lettre de la suite', 4, ?)"),
                             {QString::fromUtf8(rtf.readAll())}));
  Cliquer("LibMenu2");
  ChoisirModele(QStringLiteral("Lettre de la suite"));
  EXPECT_TRUE(ecran->findChild<QWidget*>(QStringLiteral("TXViewer"))->isVisibleTo(ecran));
  QStringList champs;
  for (const DocumentTx::Champ& champ : ecran->DocumentViewer()->Champs()) champs << champ.nom;
  EXPECT_EQ(champs, (QStringList{"prenom", "nom"}));
  EXPECT_TRUE(ecran->DocumentViewer()->Document()->toPlainText().contains(QStringLiteral("offre d'été « 2026 »")));
}

// --- The e-mailing run ------------------------------------------------------------------

class RunMailingTest : public FormMailingTest {
 protected:
  struct Message {
    QString expediteur, destinataire, sujet, texte, html;
  };
  void SetUp() override {
    FormMailingTest::SetUp();
    Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
    Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("Dupont, Martin <& Cie>"));
    // As the SMTP channel does: the caller's work before the hand-over runs
    // first, and the mail is handed over (recorded) only when it lets it go;
    // then the caller's next work, while the mail's end travels.
    DefinirEnvoyeurEmail([this](const QString& e, const QString& d, const QString& s, const QString& t, const QString& h,
                                const SuiviRemise& suivi) {
      if (int(envoyes.size()) + 1 == arretAvantRemise) ecran->ImageStop_Click();
      if (suivi.avantRemise && !suivi.avantRemise()) return false;
      if (suivi.pendantFin) suivi.pendantFin();
      envoyes.append({e, d, s, t, h});
      if (envoyes.size() == arretAuMessage) ecran->ImageStop_Click();
      if (pendantEnvoi) pendantEnvoi(int(envoyes.size()));
      return !d.endsWith(QStringLiteral("@refuse.test"));
    });
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Campagnes (Num, DateCampagne, Utilisateur, NbDestinataires, NbRealise, TypeModele, Modele) VALUES "
        "(12, '2026-03-15 09:00:00', 'admin', 5, 7, '0', 'Offre d''été')")));
    ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Modeles SET Contenu = '<html><head>x</head><BODY>Bonjour #nom# "
                                              "(#adresse1#)</BODY> fin</html>', Sujet = 'Offre « été »' WHERE TypeModele = 0")));
    const char* lignes[] = {"Anaïs O Neil, Gérante (anais@ete.fr)[10]", "Paul Durand, Directeur (RH) ( paul@ete.fr )[11]",
                            "Max Petit,  (max@refuse.test)[13]", "Zoé <b>Roux</b>, (zoe@beta.fr)", "Léa Roux, (lea@cache.fr)[14]"};
    for (int i = 0; i < 5; ++i)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                                "Detail) VALUES (?, 1, '2026-03-15 09:00:00', '2026-03-15 09:00:00', 'Systeme', ?)"),
                                 {101 + i, QString(QStringLiteral("Campagne Mailing (CPG12)\r\n") + QString::fromUtf8(lignes[i]) +
                                                   QStringLiteral("\r\nEtat : Initialisé\r\nModèle : Offre d été"))}));
    ecran->ChargerListeCampagnes();
    CliquerNoeud(ecran->TreeView1(), Noeud(ecran->TreeView1(), QStringLiteral("E-mails AD, 5Dest.")));
    ASSERT_EQ(ecran->Liste()->topLevelItemCount(), 5);
  }
  void TearDown() override {
    DefinirEnvoyeurEmail(nullptr);
    FormMailingTest::TearDown();
  }
  QString Question() const {
    return QStringLiteral("Confirmez vous l'exécution ou la réexécution de cette campagne Mailing aux destinataires cochés ?");
  }
  QStringList Issues() {
    QStringList issues;
    for (const QString& detail : Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num BETWEEN 101 AND 105 ORDER BY Num")))
      issues << detail.section(QStringLiteral("\r\n"), 4);
    return issues;
  }
  QList<Message> envoyes;
  int arretAuMessage = -1;
  int arretAvantRemise = -1;
  std::function<void(int)> pendantEnvoi;
};

TEST_F(RunMailingTest, CinqDestinatairesQuatreEnvoisUnRefus) {
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes(), (QStringList{Question(), "Envoi terminé : 4 envoyés, 1 en échec"}));
  ASSERT_EQ(envoyes.size(), 5);
  EXPECT_EQ(envoyes.at(0).expediteur, QStringLiteral("Dupont, Martin & Cie<jean@brennix.fr>"));
  EXPECT_EQ(envoyes.at(1).destinataire, QStringLiteral("paul@ete.fr"));
  EXPECT_EQ(envoyes.at(0).html, QStringLiteral("<BODY>Bonjour #nom# (#adresse1#)</BODY>"));
  // Without a contact number: the hand tokens, the names read from the line, escaped.
  EXPECT_EQ(envoyes.at(3).html, QStringLiteral("<BODY>Bonjour &lt;b&gt;Roux&lt;/b&gt; (zoe@beta.fr)</BODY>"));
  EXPECT_EQ(envoyes.at(0).sujet, QStringLiteral("Offre « été »"));
  EXPECT_EQ(Boite("EmailEmetteur"), QStringLiteral("jean@brennix.fr"));
  EXPECT_EQ(Issues(), (QStringList{"09:30:00 : Envoi réussi", "09:30:00 : Envoi réussi", "09:30:00 : Echec d envoi",
                                   "09:30:00 : Envoi réussi", "09:30:00 : Envoi réussi"}));
  for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it) EXPECT_EQ((*it)->checkState(0), Qt::Unchecked) << (*it)->text(0).toStdString();
  EXPECT_EQ(Noeud(ecran->Liste(), QStringLiteral("Max Petit,  (max@refuse.test)[13]"))->foreground(0).color(), QColor(255, 16, 16));
  // Opened: nothing found done (0); then four sent, the failure still to do.
  EXPECT_EQ(Boite("NbRealise"), QStringLiteral("4"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NbRealise FROM Campagnes")), QStringList{"4"});
  EXPECT_EQ(Boite("EtatCampagne"), QStringLiteral("En cours"));
  // The outcome marks are no checks: the recipients' count stays.
  EXPECT_EQ(Boite("NbDestinataires"), QStringLiteral("5"));
  // A second run with nothing ticked sends nothing and stores the same count.
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(envoyes.size(), 5);
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Envoi terminé : 0 envoyé, 0 en échec"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NbRealise FROM Campagnes")), QStringList{"4"});
}

TEST_F(RunMailingTest, UnArretPendantLeTroisiemeGardeLesSuivantsCoches) {
  arretAuMessage = 3;
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(envoyes.size(), 3);
  EXPECT_EQ(reponses->Textes(), QStringList{Question()});
  EXPECT_EQ(Issues(), (QStringList{"09:30:00 : Envoi réussi", "09:30:00 : Envoi réussi", "09:30:00 : Echec d envoi", "", ""}));
  QList<Qt::CheckState> coches;
  for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it) coches << (*it)->checkState(0);
  EXPECT_EQ(coches, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Unchecked, Qt::Unchecked, Qt::Checked, Qt::Checked}));
  EXPECT_EQ(Boite("NbRealise"), QStringLiteral("2"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NbRealise FROM Campagnes")), QStringList{"7"});
  EXPECT_FALSE(ecran->EnCours());
}

TEST_F(RunMailingTest, UnArretPendantLeTransfertDuTroisiemeLeRetient) {
  // The stop comes while the third mail travels, before it is handed over:
  // it goes nowhere, the outcome of the second is noted all the same.
  arretAvantRemise = 3;
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(envoyes.size(), 2);
  EXPECT_EQ(reponses->Textes(), QStringList{Question()});
  EXPECT_EQ(Issues(), (QStringList{"09:30:00 : Envoi réussi", "09:30:00 : Envoi réussi", "", "", ""}));
  QList<Qt::CheckState> coches;
  for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it) coches << (*it)->checkState(0);
  EXPECT_EQ(coches, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Checked}));
  EXPECT_EQ(Boite("NbRealise"), QStringLiteral("2"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NbRealise FROM Campagnes")), QStringList{"7"});
  EXPECT_FALSE(ecran->EnCours());
}

TEST_F(RunMailingTest, UnDestinataireDecocheAuCoursDuPremierEnvoiNeRecoitRien) {
  // The second mail is merged while the first travels; the user unticks its
  // recipient right then.
  QTreeWidgetItem* paul = Noeud(ecran->Liste(), QStringLiteral("Paul Durand, Directeur (RH) ( paul@ete.fr )[11]"));
  pendantEnvoi = [&](int n) {
    if (n == 1) Cocher(paul);
  };
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  QStringList destinataires;
  for (const Message& m : envoyes) destinataires << m.destinataire;
  EXPECT_EQ(destinataires, (QStringList{"anais@ete.fr", "max@refuse.test", "zoe@beta.fr", "lea@cache.fr"}));
  EXPECT_EQ(Issues(), (QStringList{"09:30:00 : Envoi réussi", "", "09:30:00 : Echec d envoi", "09:30:00 : Envoi réussi",
                                   "09:30:00 : Envoi réussi"}));
  EXPECT_EQ(paul->checkState(0), Qt::Unchecked);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NbRealise FROM Campagnes")), QStringList{"3"});
}

TEST_F(RunMailingTest, PendantLEnvoiLancerEstTerneEtRefuseArreterEstActif) {
  auto* lancer = ecran->findChild<QAbstractButton*>(QStringLiteral("ImageStart"));
  auto* arreter = ecran->findChild<QAbstractButton*>(QStringLiteral("ImageStop"));
  EXPECT_TRUE(lancer->isEnabled());
  EXPECT_FALSE(arreter->isEnabled());
  QList<std::pair<bool, bool>> etats;
  pendantEnvoi = [&](int n) {
    etats.append({lancer->isEnabled(), arreter->isEnabled()});
    // A second start during the run, by the dimmed button or by its handler
    // called from elsewhere: no question, nothing sent twice.
    if (n == 2) {
      lancer->click();
      ecran->ImageStart_Click();
    }
  };
  reponses->Prevoir(1);
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(envoyes.size(), 5);
  EXPECT_EQ(etats, (QList<std::pair<bool, bool>>(5, {false, true})));
  EXPECT_EQ(reponses->Textes(), (QStringList{Question(), "Envoi terminé : 4 envoyés, 1 en échec"}));
  EXPECT_TRUE(lancer->isEnabled());
  EXPECT_FALSE(arreter->isEnabled());
}

TEST_F(RunMailingTest, LesAutresVuesApprennentChaqueIssueAvantLaFinMontree) {
  // A view of the company's journal: at each notice it reads the outcomes in
  // the file, and notes whether the run's end was already shown. A run
  // stopped at the third mail, then a second run for the two left ticked.
  QList<std::pair<QStringList, bool>> vus;
  QObject vue;
  QObject::connect(&Notificateur::Instance(), &Notificateur::EvenementsModifies, &vue, [&](int numSoc) {
    if (numSoc == 1)
      vus.append({Issues(), !reponses->Textes().filter(QStringLiteral("Envoi terminé")).isEmpty()});
  });
  const struct {
    int arret;
    QStringList issues;
  } cas[] = {
      {3, {"09:30:00 : Envoi réussi", "09:30:00 : Envoi réussi", "09:30:00 : Echec d envoi", "", ""}},
      {-1, {"09:30:00 : Envoi réussi", "09:30:00 : Envoi réussi", "09:30:00 : Echec d envoi", "09:30:00 : Envoi réussi",
            "09:30:00 : Envoi réussi"}},
  };
  for (const auto& c : cas) {
    vus.clear();
    arretAuMessage = c.arret;
    reponses->Prevoir(1);
    Cliquer("ImageStart");
    ASSERT_FALSE(vus.isEmpty()) << c.arret;
    EXPECT_EQ(vus.last().first, c.issues) << c.arret;
    EXPECT_FALSE(vus.last().second) << c.arret;
  }
  EXPECT_EQ(envoyes.size(), 5);
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Envoi terminé : 2 envoyés, 0 en échec"));
}

TEST_F(RunMailingTest, UnEnvoiNonConfirmeAttendLaDecisionDeLUtilisateur) {
  // Paul's mail was being sent when the program ended: his entry still
  // carries the mark. "Marquer comme envoyé" makes it done; "Renvoyer"
  // ticks it for the next run.
  const struct {
    const char* action;
    int envoisPaul;
    const char* issuePaul;
    const char* nbRealise;
  } cas[] = {{"MenuContactEnvoye", 0, "09:30:00 : Envoi réussi", "4"},
              // The earlier attempt stays told in the journal.
              {"MenuContactRenvoyer", 1, "09:10:00 : Envoi en cours\r\n09:30:00 : Envoi réussi", "4"}};
  for (const auto& c : cas) {
    envoyes.clear();
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "UPDATE Evenements SET Detail = 'Campagne Mailing (CPG12)\r\nPaul Durand, Directeur (RH) ( paul@ete.fr )[11]\r\n"
        "Etat : Initialisé\r\nModèle : Offre d été\r\n09:10:00 : Envoi en cours' WHERE Num = 102")));
    ecran->AfficherCampagne(12);
    QTreeWidgetItem* paul = Noeud(ecran->Liste(), QStringLiteral("Paul Durand, Directeur (RH) ( paul@ete.fr )[11]"));
    ASSERT_NE(paul, nullptr);
    EXPECT_EQ(paul->checkState(0), Qt::Unchecked) << c.action;
    EXPECT_EQ(paul->foreground(0).color(), DestinatairesCampagne::kCouleurNonConfirme) << c.action;
    // A plain run leaves it alone.
    reponses->Prevoir(1);
    Cliquer("ImageStart");
    for (const Message& m : envoyes) EXPECT_NE(m.destinataire, QStringLiteral("paul@ete.fr")) << c.action;
    EXPECT_EQ(Issues().at(1), QStringLiteral("09:10:00 : Envoi en cours")) << c.action;
    // The user decides.
    paul = Noeud(ecran->Liste(), QStringLiteral("Paul Durand, Directeur (RH) ( paul@ete.fr )[11]"));
    CliquerNoeud(ecran->Liste(), paul, Qt::RightButton);
    ecran->MenuContact()->hide();
    auto* action = ecran->findChild<QAction*>(QLatin1String(c.action));
    ASSERT_TRUE(action->isEnabled()) << c.action;
    action->trigger();
    envoyes.clear();
    reponses->Prevoir(1);
    Cliquer("ImageStart");
    int envoisPaul = 0;
    for (const Message& m : envoyes) envoisPaul += m.destinataire == u"paul@ete.fr";
    EXPECT_EQ(envoisPaul, c.envoisPaul) << c.action;
    EXPECT_EQ(Issues().at(1), QString::fromUtf8(c.issuePaul)) << c.action;
    EXPECT_EQ(Lignes(QStringLiteral("SELECT NbRealise FROM Campagnes")), QStringList{c.nbRealise}) << c.action;
    // Every other entry back as it was for the next case.
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Evenements SET Detail = substr(Detail, 1, instr(Detail, 'Modèle : Offre d été') + 19)")));
  }
}

TEST_F(RunMailingTest, UneLigneSansArobaseEtUneLigneDecocheeNeSontNiEnvoyeesNiComptees) {
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES (106, 2, "
      "'2026-03-15 09:00:00', '2026-03-15 09:00:00', 'Systeme', 'Campagne Mailing (CPG12)\r\nMax Petit, (max.beta.fr)[13]"
      "\r\nEtat : Initialisé\r\nModèle : Offre d été')")));
  ecran->AfficherCampagne(12);
  ASSERT_EQ(ecran->Liste()->topLevelItemCount(), 6);
  QTreeWidgetItem* paul = Noeud(ecran->Liste(), QStringLiteral("Paul Durand, Directeur (RH) ( paul@ete.fr )[11]"));
  Cocher(paul);
  ASSERT_EQ(paul->checkState(0), Qt::Unchecked);
  ASSERT_EQ(Noeud(ecran->Liste(), QStringLiteral("Max Petit, (max.beta.fr)[13]"))->checkState(0), Qt::Checked);
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  QStringList destinataires;
  for (const Message& m : envoyes) destinataires << m.destinataire;
  EXPECT_EQ(destinataires, (QStringList{"anais@ete.fr", "max@refuse.test", "zoe@beta.fr", "lea@cache.fr"}));
  EXPECT_EQ(Issues(), (QStringList{"09:30:00 : Envoi réussi", "", "09:30:00 : Echec d envoi", "09:30:00 : Envoi réussi",
                                   "09:30:00 : Envoi réussi"}));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = 106")).first().section(QStringLiteral("\r\n"), 4),
            QString());
  EXPECT_EQ(Boite("NbRealise"), QStringLiteral("3"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NbRealise FROM Campagnes")), QStringList{"3"});
  EXPECT_EQ(paul->checkState(0), Qt::Unchecked);
}

TEST_F(RunMailingTest, UneIssueQuiNePeutEtreNoteeArreteLaCampagne) {
  // From the second message on, the base refuses every change of an entry.
  pendantEnvoi = [this](int n) {
    if (n != 2) return;
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral(
          "CREATE TRIGGER refus BEFORE UPDATE ON Evenements BEGIN SELECT RAISE(ABORT, 'refus'); END")))
          << base->DerniereErreur().description.toStdString();
  };
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes(), (QStringList{Question(), "L'envoi à paul@ete.fr a eu lieu mais n'a pas pu être noté dans la "
                                                         "base : la campagne est arrêtée."}));
  EXPECT_EQ(envoyes.size(), 2);
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP TRIGGER refus")));
  // Its mark, written before its end was handed over, stays.
  EXPECT_EQ(Issues(), (QStringList{"09:30:00 : Envoi réussi", "09:30:00 : Envoi en cours", "", "", ""}));
  // The one sent but not noted is unticked on screen: a new run does not send it again.
  QList<Qt::CheckState> coches;
  for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it) coches << (*it)->checkState(0);
  EXPECT_EQ(coches, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Checked}));
  // Nor once the campaign is opened again: it is shown unconfirmed.
  ecran->AfficherCampagne(12);
  QTreeWidgetItem* paul = Noeud(ecran->Liste(), QStringLiteral("Paul Durand, Directeur (RH) ( paul@ete.fr )[11]"));
  EXPECT_EQ(paul->checkState(0), Qt::Unchecked);
  EXPECT_EQ(paul->foreground(0).color(), DestinatairesCampagne::kCouleurNonConfirme);
  EXPECT_EQ(paul->toolTip(0), QStringLiteral("envoi non confirmé"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NbRealise FROM Campagnes")), QStringList{"7"});
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("Issue non notée de l'entrée 102"))) << JournalErreurs().toStdString();
  EXPECT_FALSE(ecran->EnCours());
}

TEST_F(RunMailingTest, ChaqueIssueEstDansLeFichierAvantLEnvoiSuivantEtLeJournalRedevientLeDefaut) {
  // At each send, another connection on the file reads the outcomes noted
  // so far: every one before it, none after.
  const QString fichier = Principale::Chemin + QStringLiteral("/Brennix.dat");
  QList<int> notees;
  QList<int> enCours;
  pendantEnvoi = [&](int) {
    sqlite3* autre = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(fichier).constData(), &autre, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* requete = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(autre,
                                 "SELECT count(*), sum(Detail LIKE '%Envoi en cours') FROM Evenements WHERE Num BETWEEN "
                                 "101 AND 105 AND (Detail LIKE '%Envoi réussi%' OR Detail LIKE '%Echec d envoi%')",
                                 -1, &requete, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(requete), SQLITE_ROW);
    notees << sqlite3_column_int(requete, 0);
    // The mail handed over is marked "being sent" in the file already.
    sqlite3_stmt* marques = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(autre, "SELECT count(*) FROM Evenements WHERE Detail LIKE '%Envoi en cours'", -1, &marques,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(marques), SQLITE_ROW);
    enCours << sqlite3_column_int(marques, 0);
    sqlite3_finalize(marques);
    sqlite3_finalize(requete);
    sqlite3_close_v2(autre);
  };
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  ASSERT_EQ(envoyes.size(), 5);
  EXPECT_EQ(notees, (QList<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(enCours, (QList<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(Issues(), (QStringList{"09:30:00 : Envoi réussi", "09:30:00 : Envoi réussi", "09:30:00 : Echec d envoi",
                                   "09:30:00 : Envoi réussi", "09:30:00 : Envoi réussi"}));
  // The run leaves the base in its own journal mode, and no journal file.
  base = OuvrirBase();
  EXPECT_EQ(base->Valeur(QStringLiteral("PRAGMA journal_mode")).valeur.toString().toLower(), QStringLiteral("delete"));
  EXPECT_EQ(base->ModeJournal(), QStringLiteral("delete"));
  EXPECT_FALSE(QFileInfo::exists(fichier + QStringLiteral("-journal")));
}

TEST_F(RunMailingTest, UneBaseEnLectureSeuleNeLancePasLaCampagne) {
  // Another workstation holds the file in WAL: this one opens it read-only.
  FermerConnexion();
  base.reset();
  VerrouExterne verrou(Principale::Chemin + QStringLiteral("/Brennix.dat"), QStringLiteral("wal"));
  ASSERT_TRUE(verrou.Pret());
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  ASSERT_FALSE(reponses->Textes().isEmpty());
  EXPECT_EQ(reponses->Textes().last(),
            QStringLiteral("La base de données ne peut pas être ouverte en écriture : la campagne n'est pas lancée."));
  EXPECT_TRUE(envoyes.isEmpty());
  EXPECT_FALSE(ecran->EnCours());
  verrou.Liberer();
  FermerConnexion();
  EXPECT_EQ(Issues(), (QStringList{"", "", "", "", ""}));
}

TEST_F(RunMailingTest, LesRefusAvantLEnvoi) {
  ecran->TypeMail();
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes(), QStringList{"Vous devez d'abord enregistrer la campagne"});
  ecran->AfficherCampagne(12);
  for (const char* mode : {"1", "0"}) {
    Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QLatin1String(mode));
    reponses = RepondeurScripte::Installer();
    reponses->Prevoir(2);
    Cliquer("ImageStart");
    EXPECT_EQ(reponses->Textes(), QStringList{"Pour l'envoi en masse d'emails, vous devez modifier le mode d'envoi. "
                                              "Souhaitez-vous le faire maintenant ?"}) << mode;
  }
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  reponses = RepondeurScripte::Installer();
  reponses->Prevoir(2);
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes(), QStringList{Question()});
  DefinirEnvoyeurEmail(nullptr);
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("L'envoi des e-mails n'est pas disponible."));
  EXPECT_TRUE(envoyes.isEmpty());
  EXPECT_EQ(Issues(), (QStringList{"", "", "", "", ""}));
}

// --- The e-mailing run against a real SMTP peer ----------------------------------------

class RunMailingPairTest : public FormMailingTest {
 protected:
  // The envelopes' recipients once a later mail of the test's own has gone:
  // whatever the campaign's connections delivered is there before it.
  QStringList DestinatairesApresUnTemoin() {
    Courrier::ParametresSmtp p;
    p.hote = QStringLiteral("localhost");
    p.port = pair->PortTexte();
    std::unique_ptr<Courrier::TacheEnvoi> temoin(Courrier::TacheEnvoi::Envoi(
        p, QStringLiteral("moi@x.test"), {QStringLiteral("temoin@y.test")}, QByteArray("Subject: t\r\n\r\nfin\r\n")));
    if (!Courrier::Executer(*temoin).ok) return {QStringLiteral("(le témoin n'est pas parti)")};
    QStringList destinataires;
    for (const QJsonObject& e : pair->Enveloppes()) destinataires << e[QStringLiteral("rcpt_tos")].toArray().first().toString();
    return destinataires;
  }
  void SetUp() override {
    FormMailingTest::SetUp();
    // The template store's merge and the mail folder's sending routine.
    EnregistrerFenetresModeles();
    EnregistrerFenetresMail();
    pair = std::make_unique<PairSmtp>(PairSmtp::Mode::Clair, Dossier(QStringLiteral("pair")), QString(), 0,
                                      QStringLiteral("refuse.test"));
    ASSERT_TRUE(pair->Pret()) << pair->Erreur().toStdString();
    Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
    Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("localhost"));
    Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), pair->PortTexte());
    Principale::Perso.DefinirCoche(QStringLiteral("UseSSL"), 0);
    Principale::Perso.DefinirTexte(QStringLiteral("CDOAuth"), QStringLiteral("0"));
    Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("Dupont, Martin & Cie"));
    Principale::Public.DefinirTexte(QStringLiteral("EmailSociete"), QString());
    ReglagesEnvoi::Courants() = ReglagesEnvoi();
    ReglagesEnvoi::Courants().delaiConnexionMs = 5000;
    ReglagesEnvoi::Courants().delaiReponseS = 5;
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Campagnes (Num, DateCampagne, Utilisateur, NbDestinataires, NbRealise, TypeModele, Modele) VALUES "
        "(12, '2026-03-15 09:00:00', 'admin', 5, 0, '0', 'Offre d''été')")));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "UPDATE Modeles SET Contenu = '<html><head>x</head><BODY><p>Bonjour #prenom# #nom# (#fonction#)</p></BODY></html>', "
        "Sujet = 'Offre « été » pour #prenom#' WHERE TypeModele = 0")));
    const char* lignes[] = {"Anaïs O Neil, Gérante (anais@ete.fr)[10]", "Paul Durand, Directeur (RH) ( paul@ete.fr )[11]",
                            "Max Petit,  (max@refuse.test)[13]", "Zoé Martin, (zoe@beta.fr)[12]", "Léa Roux, (lea@cache.fr)[14]"};
    for (int i = 0; i < 5; ++i)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                                "Detail) VALUES (?, 1, '2026-03-15 09:00:00', '2026-03-15 09:00:00', 'Systeme', ?)"),
                                 {101 + i, QString(QStringLiteral("Campagne Mailing (CPG12)\r\n") + QString::fromUtf8(lignes[i]) +
                                                   QStringLiteral("\r\nEtat : Initialisé\r\nModèle : Offre d été"))}));
    ecran->ChargerListeCampagnes();
    CliquerNoeud(ecran->TreeView1(), Noeud(ecran->TreeView1(), QStringLiteral("E-mails AD, 5Dest.")));
    ASSERT_EQ(ecran->Liste()->topLevelItemCount(), 5);
  }
  void TearDown() override {
    DefinirEnvoyeurEmail(nullptr);
    ReglagesEnvoi::Courants() = ReglagesEnvoi();
    pair.reset();
    FormMailingTest::TearDown();
  }
  static QString Entete(const QJsonObject& message, const char* nom) {
    const QJsonArray valeurs = message[QStringLiteral("entetes")].toObject()[QString::fromLatin1(nom)].toArray();
    return valeurs.isEmpty() ? QString() : valeurs.first().toString();
  }
  static QString Html(const QJsonObject& message) {
    for (const QJsonValue& p : message[QStringLiteral("parties")].toArray())
      if (p.toObject()[QStringLiteral("type")].toString() == u"text/html") return p.toObject()[QStringLiteral("texte")].toString();
    return QString();
  }
  std::unique_ptr<PairSmtp> pair;
};

TEST_F(RunMailingPairTest, QuatreMessagesFusionnesEtUnRefusDuServeur) {
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Envoi terminé : 4 envoyés, 1 en échec"));
  const QList<QJsonObject> enveloppes = pair->Enveloppes();
  ASSERT_EQ(enveloppes.size(), 4);
  QStringList destinataires;
  for (const QJsonObject& e : enveloppes) destinataires << e[QStringLiteral("rcpt_tos")].toArray().first().toString();
  EXPECT_EQ(destinataires, (QStringList{"anais@ete.fr", "paul@ete.fr", "zoe@beta.fr", "lea@cache.fr"}));
  // Each message carries its own contact's values.
  struct Attendu {
    const char* sujet;
    const char* corps;
  } attendus[] = {{"Offre « été » pour Anaïs", "Bonjour Anaïs O'Neil (Gérante)"},
                  {"Offre « été » pour Paul", "Bonjour Paul Durand (Directeur (RH))"},
                  {"Offre « été » pour Zoé", "Bonjour Zoé Martin"},
                  {"Offre « été » pour Léa", "Bonjour Léa Roux"}};
  for (int i = 0; i < 4; ++i) {
    const QJsonObject message = pair->Message(i);
    EXPECT_EQ(Entete(message, "subject"), QString::fromUtf8(attendus[i].sujet)) << i;
    EXPECT_TRUE(Html(message).contains(QString::fromUtf8(attendus[i].corps))) << Html(message).toStdString();
    // The firm's name arrives as one quoted display name.
    EXPECT_EQ(Entete(message, "from"), QStringLiteral("\"Dupont, Martin & Cie\" <jean@brennix.fr>")) << i;
  }
  QStringList issues;
  for (const QString& detail : Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num BETWEEN 101 AND 105 ORDER BY Num")))
    issues << detail.section(QStringLiteral("\r\n"), 4);
  EXPECT_EQ(issues, (QStringList{"09:30:00 : Envoi réussi", "09:30:00 : Envoi réussi", "09:30:00 : Echec d envoi",
                                 "09:30:00 : Envoi réussi", "09:30:00 : Envoi réussi"}));
  for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it) EXPECT_EQ((*it)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NbRealise FROM Campagnes")), QStringList{"4"});
}

TEST_F(RunMailingPairTest, LeMessageOffreLeTexteALaPageAlternative) {
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  ASSERT_EQ(pair->Enveloppes().size(), 4);
  QStringList types;
  QString texte;
  for (const QJsonValue& p : pair->Message(0)[QStringLiteral("parties")].toArray()) {
    types << p.toObject()[QStringLiteral("type")].toString();
    if (types.last() == u"text/plain") texte = p.toObject()[QStringLiteral("texte")].toString();
  }
  EXPECT_EQ(types, (QStringList{"multipart/alternative", "text/plain", "text/html"}));
  EXPECT_TRUE(texte.contains(QStringLiteral("Bonjour Anaïs O'Neil (Gérante)"))) << texte.toStdString();
  EXPECT_FALSE(texte.contains(u'<')) << texte.toStdString();
}

TEST_F(RunMailingPairTest, UnServeurInjoignableArreteLaCampagneAuPremierDestinataire) {
  // Nothing listens on the port of the settings any more.
  const QString port = pair->PortTexte();
  pair.reset();
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("localhost"));
  Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), port);
  int essais = 0;
  DefinirEnvoyeurEmail([&](const QString& e, const QString& d, const QString& s, const QString& t, const QString& h,
                           const SuiviRemise& suivi) {
    ++essais;
    return ::EnvoyerEmail(e, d, QString(), QString(), s, t, h, QString(), false, false, false, suivi);
  });
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  ASSERT_EQ(reponses->Textes().size(), 2);
  const QString fin = reponses->Textes().last();
  EXPECT_TRUE(fin.startsWith(QStringLiteral("Le serveur SMTP localhost:") + port + QStringLiteral(" ne peut pas être joint ("))) << fin.toStdString();
  EXPECT_TRUE(fin.endsWith(QStringLiteral(") : la campagne est arrêtée. 0 envoyé, 0 en échec"))) << fin.toStdString();
  // One try, on the first recipient: nobody is marked, noted or unticked.
  QStringList issues;
  for (const QString& detail : Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num BETWEEN 101 AND 105 ORDER BY Num")))
    issues << detail.section(QStringLiteral("\r\n"), 4);
  EXPECT_EQ(issues, (QStringList{"", "", "", "", ""}));
  for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it) EXPECT_EQ((*it)->checkState(0), Qt::Checked);
  EXPECT_EQ(essais, 1);
  EXPECT_FALSE(ecran->EnCours());
}

TEST_F(RunMailingPairTest, LeServeurDeCetteMachineEstUnServeurCommeUnAutreSansTunnel) {
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("127.0.0.1"));
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Envoi terminé : 4 envoyés, 1 en échec"));
  EXPECT_EQ(pair->Enveloppes().size(), 4);
}

TEST_F(RunMailingPairTest, ToutEnEchecLeDitEtLaCampagneNEstPasRealisee) {
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "UPDATE Evenements SET Detail = replace(replace(replace(replace(Detail, '@ete.fr', '@refuse.test'), '@beta.fr', "
      "'@refuse.test'), '@cache.fr', '@refuse.test'), '@refuse.test', '@refuse.test') WHERE Num BETWEEN 101 AND 105")));
  ecran->AfficherCampagne(12);
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Envoi terminé : 0 envoyé, 5 en échec"));
  EXPECT_NE(Boite("EtatCampagne"), QStringLiteral("Réalisée"));
  EXPECT_EQ(Boite("NbRealise"), QStringLiteral("0"));
  EXPECT_EQ(Boite("NbDestinataires"), QStringLiteral("5"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NbRealise FROM Campagnes")), QStringList{"0"});
}

// The program ends dead (SIGKILL) at one step of one mail of a run, in a
// real process of its own; the screen then opens the campaign again and the
// user starts it again. Nobody gets a message twice; a recipient whose mail
// may have gone without its outcome written is shown unconfirmed and left
// unticked.
struct Interruption {
  const char* etape;
  int rang;
  QStringList nonConfirmes;
};

void PrintTo(const Interruption& i, std::ostream* os) { *os << i.etape << ' ' << i.rang; }

class RunMailingInterrompuTest : public RunMailingPairTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(RunMailingInterrompuTest, RienNEstEnvoyeDeuxFois) {
  const Interruption& cas = GetParam();
  FermerConnexion();
  base.reset();
  QProcess programme;
  programme.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_campagne"),
                  {Principale::Chemin, pair->PortTexte(), QString::fromLatin1(cas.etape), QString::number(cas.rang)});
  ASSERT_TRUE(programme.waitForStarted(10000));
  QByteArray sortie;
  while (!sortie.contains('\n') && programme.waitForReadyRead(30000)) sortie += programme.readAllStandardOutput();
  ASSERT_EQ(sortie.trimmed(), QByteArray("arrêt ") + cas.etape + ' ' + QByteArray::number(cas.rang))
      << programme.readAllStandardError().toStdString();
  programme.kill();
  ASSERT_TRUE(programme.waitForFinished(10000));
  ASSERT_EQ(programme.exitStatus(), QProcess::CrashExit);

  ecran->AfficherCampagne(12);
  QStringList nonConfirmes;
  for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it)
    if ((*it)->toolTip(0) == u"envoi non confirmé") {
      EXPECT_EQ((*it)->checkState(0), Qt::Unchecked);
      EXPECT_EQ((*it)->foreground(0).color(), DestinatairesCampagne::kCouleurNonConfirme);
      nonConfirmes << ExecutionCampagne::Adresse((*it)->text(0));
    }
  EXPECT_EQ(nonConfirmes, cas.nonConfirmes);
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  ASSERT_TRUE(reponses->Textes().last().startsWith(QStringLiteral("Envoi terminé : "))) << reponses->Textes().join(u'|').toStdString();
  // Messages per recipient at the server (the refused domain's are not kept).
  QMap<QString, int> recus;
  for (const QString& d : DestinatairesApresUnTemoin()) ++recus[d];
  for (const char* adresse : {"anais@ete.fr", "paul@ete.fr", "zoe@beta.fr", "lea@cache.fr"}) {
    const QString a = QString::fromLatin1(adresse);
    if (nonConfirmes.contains(a))
      EXPECT_LE(recus.value(a), 1) << adresse;
    else
      EXPECT_EQ(recus.value(a), 1) << adresse;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Etapes, RunMailingInterrompuTest,
    ::testing::Values(
        // The second mail in transfer, its end held back: the first one's
        // outcome is not written yet, the second never arrived.
        Interruption{"avant-remise", 2, {"anais@ete.fr"}},
        // The second's end handed over: it may or may not be there.
        Interruption{"pendant-fin", 2, {"paul@ete.fr"}},
        // The server's 250 for the second, its outcome not yet written.
        Interruption{"apres-reponse", 2, {"paul@ete.fr"}},
        // The third in transfer, before the second's outcome is committed.
        Interruption{"avant-remise", 3, {"paul@ete.fr"}},
        Interruption{"apres-reponse", 5, {"lea@cache.fr"}}),
    [](const ::testing::TestParamInfo<Interruption>& info) {
      return QString::fromLatin1(info.param.etape).remove(u'-').toStdString() + std::to_string(info.param.rang);
    });

TEST_F(RunMailingPairTest, UneIssueRefuseeParLaBaseRetientLeMessageSuivantChezLeServeur) {
  // The first outcome cannot be written: the second mail, already in
  // transfer while it was being noted, must never reach the server.
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "CREATE TRIGGER refus BEFORE UPDATE ON Evenements WHEN OLD.Num = 101 AND instr(NEW.Detail, 'Envoi réussi') > 0 "
      "BEGIN SELECT RAISE(ABORT, 'refus'); END")))
      << base->DerniereErreur().description.toStdString();
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes().last(),
            QStringLiteral("L'envoi à anais@ete.fr a eu lieu mais n'a pas pu être noté dans la base : la campagne est arrêtée."));
  EXPECT_EQ(DestinatairesApresUnTemoin(), (QStringList{"anais@ete.fr", "temoin@y.test"}));
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP TRIGGER refus")));
  QStringList issues;
  for (const QString& detail : Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num BETWEEN 101 AND 105 ORDER BY Num")))
    issues << detail.section(QStringLiteral("\r\n"), 4);
  // The first one's mark stays where its outcome could not go.
  EXPECT_EQ(issues, (QStringList{"09:30:00 : Envoi en cours", "", "", "", ""}));
  // The one sent is unticked; the one held back stays ticked with the rest.
  QList<Qt::CheckState> coches;
  for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it) coches << (*it)->checkState(0);
  EXPECT_EQ(coches, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Checked, Qt::Checked}));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NbRealise FROM Campagnes")), QStringList{"0"});
  EXPECT_FALSE(ecran->EnCours());
}

TEST_F(RunMailingPairTest, UnArretPendantLaFinDuPremierNeLivrePasLeSuivantDejaEnRoute) {
  // The second mail's transfer starts while the first one's end travels;
  // the stop pressed right then: it never reaches the server.
  DefinirEnvoyeurEmail([&](const QString& e, const QString& d, const QString& s, const QString& t, const QString& h,
                           const SuiviRemise& suivi) {
    SuiviRemise avecArret = suivi;
    avecArret.pendantFin = [&, suivi] {
      if (suivi.pendantFin) suivi.pendantFin();
      Cliquer("ImageStop");
    };
    return ::EnvoyerEmail(e, d, QString(), QString(), s, t, h, QString(), false, false, false, avecArret);
  });
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Confirmez vous l'exécution ou la réexécution de cette campagne "
                                                           "Mailing aux destinataires cochés ?")});
  EXPECT_EQ(DestinatairesApresUnTemoin(), (QStringList{"anais@ete.fr", "temoin@y.test"}));
  QList<Qt::CheckState> coches;
  for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it) coches << (*it)->checkState(0);
  EXPECT_EQ(coches, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Checked, Qt::Checked}));
  EXPECT_FALSE(ecran->EnCours());
}

// What the user changes while a mail's end travels, once the next mail has
// been merged and its message built ahead: the next mail is the one the
// screen and the settings give at its turn.
enum class Changement { Rien, Sujet, Modele, BoiteEmetteur, RaisonSociale, CocheDuSuivant };

struct ChangementPendantEnvoi {
  Changement changement;
  QStringList destinataires;
  const char* sujet;  // of the second message delivered
  const char* corps;
  const char* expediteur;  // its envelope sender
  const char* de;          // its From header
};

void PrintTo(const ChangementPendantEnvoi& c, std::ostream* os) { *os << "changement " << int(c.changement); }

class RunMailingChangementTest : public RunMailingPairTest,
                                 public ::testing::WithParamInterface<ChangementPendantEnvoi> {
 protected:
  // As the user does it: typing, a click on the template list or the box,
  // the settings dialog saving the firm's name.
  void Changer(Changement changement) {
    switch (changement) {
      case Changement::Rien:
        break;
      case Changement::Sujet:
        ecran->findChild<QLineEdit*>(QStringLiteral("Sujet"))->setText(QStringLiteral("Rappel pour #prenom#"));
        break;
      case Changement::Modele:
        ChoisirModele(QStringLiteral("Relance"));
        break;
      case Changement::BoiteEmetteur:
        ecran->findChild<QLineEdit*>(QStringLiteral("EmailEmetteur"))->setText(QStringLiteral("autre@brennix.fr"));
        break;
      case Changement::RaisonSociale:
        Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("L'Été d'Anaïs"));
        break;
      case Changement::CocheDuSuivant:
        Cocher(ecran->Liste()->topLevelItem(1));
        break;
    }
  }
};

TEST_P(RunMailingChangementTest, LeMessageSuivantSuitLEcranASonTour) {
  const ChangementPendantEnvoi& c = GetParam();
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Contenu, Sujet) VALUES ('Relance', 0, "
                                            "'<html><BODY><p>Relance de #prenom#</p></BODY></html>', 'Relance pour #prenom#')")));
  ecran->InitListeModeles();
  ASSERT_FALSE(ecran->ListeModeles()->findItems(QStringLiteral("Relance"), Qt::MatchExactly).isEmpty());
  // The mail folder's routine, the change made right after the run's own
  // work during the first mail's end.
  int envoi = 0;
  DefinirEnvoyeurEmail([&](const QString& e, const QString& d, const QString& s, const QString& t, const QString& h,
                           const SuiviRemise& suivi) {
    SuiviRemise avecChangement = suivi;
    const int numero = ++envoi;
    avecChangement.pendantFin = [&, suivi, numero] {
      if (suivi.pendantFin) suivi.pendantFin();
      if (numero == 1) Changer(c.changement);
    };
    return ::EnvoyerEmail(e, d, QString(), QString(), s, t, h, QString(), false, false, false, avecChangement);
  });
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_TRUE(reponses->Textes().last().startsWith(QStringLiteral("Envoi terminé : ")));
  const QList<QJsonObject> enveloppes = pair->Enveloppes();
  QStringList destinataires;
  for (const QJsonObject& e : enveloppes) destinataires << e[QStringLiteral("rcpt_tos")].toArray().first().toString();
  EXPECT_EQ(destinataires, c.destinataires);
  ASSERT_GE(enveloppes.size(), 2);
  EXPECT_EQ(enveloppes[0][QStringLiteral("mail_from")].toString(), QStringLiteral("jean@brennix.fr"));
  EXPECT_EQ(enveloppes[1][QStringLiteral("mail_from")].toString(), QString::fromUtf8(c.expediteur));
  const QJsonObject second = pair->Message(1);
  EXPECT_EQ(Entete(second, "subject"), QString::fromUtf8(c.sujet));
  EXPECT_TRUE(Html(second).contains(QString::fromUtf8(c.corps))) << Html(second).toStdString();
  EXPECT_EQ(Entete(second, "from"), QString::fromUtf8(c.de));
}

std::string NomDuChangement(const ::testing::TestParamInfo<ChangementPendantEnvoi>& info) {
  const char* noms[] = {"Rien", "Sujet", "Modele", "BoiteEmetteur", "RaisonSociale", "CocheDuSuivant"};
  return noms[int(info.param.changement)];
}

const char* const kDe = "\"Dupont, Martin & Cie\" <jean@brennix.fr>";
const QStringList kTousLesEnvois{"anais@ete.fr", "paul@ete.fr", "zoe@beta.fr", "lea@cache.fr"};

INSTANTIATE_TEST_SUITE_P(
    Changements, RunMailingChangementTest,
    ::testing::Values(
        ChangementPendantEnvoi{Changement::Rien, kTousLesEnvois, "Offre « été » pour Paul", "Bonjour Paul Durand",
                               "jean@brennix.fr", kDe},
        ChangementPendantEnvoi{Changement::Sujet, kTousLesEnvois, "Rappel pour Paul", "Bonjour Paul Durand",
                               "jean@brennix.fr", kDe},
        ChangementPendantEnvoi{Changement::Modele, kTousLesEnvois, "Relance pour Paul", "Relance de Paul",
                               "jean@brennix.fr", kDe},
        ChangementPendantEnvoi{Changement::BoiteEmetteur, kTousLesEnvois, "Offre « été » pour Paul",
                               "Bonjour Paul Durand", "autre@brennix.fr", "\"Dupont, Martin & Cie\" <autre@brennix.fr>"},
        ChangementPendantEnvoi{Changement::RaisonSociale, kTousLesEnvois, "Offre « été » pour Paul",
                               "Bonjour Paul Durand", "jean@brennix.fr", "L'Été d'Anaïs <jean@brennix.fr>"},
        ChangementPendantEnvoi{Changement::CocheDuSuivant, QStringList{"anais@ete.fr", "zoe@beta.fr", "lea@cache.fr"},
                               "Offre « été » pour Zoé", "Bonjour Zoé Martin", "jean@brennix.fr", kDe}),
    NomDuChangement);

// --- The postal run ------------------------------------------------------------------

class RunCourrierTest : public FormMailingTest {
 protected:
  void SetUp() override {
    FormMailingTest::SetUp();
    EnregistrerFenetresModeles();
  }
  // A stored postal campaign of n entries (n >= 5), as the store writes
  // them; the fifth has no contact number.
  void Campagne(int n) {
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Campagnes (Num, DateCampagne, Utilisateur, NbDestinataires, NbRealise, "
                                              "TypeModele, Modele) VALUES (20, '2026-03-15 09:00:00', 'admin', ?, 0, '1', "
                                              "'Lettre retirée')"),
                               {n}));
    QStringList lignes{"Anaïs O Neil, Gérante (3 rue de l Église -  - 29200 - Brest - L Été d Anaïs - O Neil)[10]",
                       "Paul Durand, Directeur (3 rue de l Église -  - 29200 - Brest - L Été d Anaïs - Durand)[11]",
                       "Max Petit,  ( -  -  - Paris - Bêta « Services » - Petit)[13]",
                       "Zoé Martin,  ( -  -  - Paris - Bêta « Services » - Martin)[12]",
                       "Kerbrat, (1 place <Verte> -  - 75001 - Paris - Kerbrat & Fils - Kerbrat)"};
    for (int i = 5; i < n; ++i) lignes << QStringLiteral("Client%1 Nom%1, (%1 rue -  - 29200 - Brest - Soc%1 - Nom%1)").arg(i);
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                                "Detail) VALUES (?, 1, '2026-03-15 09:00:00', '2026-03-15 09:00:00', 'Systeme', ?)"),
                                 {201 + i, QString(QStringLiteral("Campagne Courrier (CPG20)\r\n") + lignes.at(i) +
                                                   QStringLiteral("\r\nEtat : Initialisé\r\nModèle : Lettre retirée"))}));
    ecran->AfficherCampagne(20);
    ASSERT_EQ(ecran->Liste()->topLevelItemCount(), n);
  }
  void Modele(const QString& nom, int type, const QString& contenu) {
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES (?, ?, ?)"),
                               {nom, QVariant(type), contenu}));
    ecran->AfficherCampagne(20);
    ChoisirModele(nom);
  }
  QString Question() const {
    return QStringLiteral("Confirmez vous l'exécution ou la réexécution de cette campagne Courrier aux destinataires cochés ?");
  }
  QStringList Details() { return Lignes(QStringLiteral("SELECT Detail FROM Evenements ORDER BY Num")); }
  static int PagesDuPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& ligne : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
      if (ligne.startsWith(QStringLiteral("Pages:"))) return ligne.mid(6).trimmed().toInt();
    return -1;
  }
};

TEST_F(RunCourrierTest, LesLettresHtmlSurUnePageAvecLeursSautsEtSonApercu) {
  Campagne(5);
  Modele(QStringLiteral("Lettre HTML"), 1,
         QStringLiteral("<!DOCTYPE html>\r\n<HTML><body><p>Madame, Monsieur #prenom# #nom#, #adresse1# #ville# "
                        "(#raisonsociale#)</p></body></HTML>"));
  // Recipients on nodes 1, 2 and 5 of five.
  Cocher(ecran->Liste()->topLevelItem(2));
  Cocher(ecran->Liste()->topLevelItem(3));
  ASSERT_EQ(ecran->Liste()->topLevelItem(2)->checkState(0), Qt::Unchecked);
  const QStringList avant = Details();
  std::optional<ApercuTemoin> temoin(std::in_place);
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes(), QStringList{Question()});
  const QString page = Temporaire(QStringLiteral("TempQuorvel.html"));
  EXPECT_EQ(temoin->Fichiers(), QStringList{page});
  EXPECT_EQ(temoin->Apercus(), 1);
  const QStringList lignes = ApercuTemoin::Lignes(page);
  ASSERT_EQ(lignes.size(), 5) << lignes.join(u'|').toStdString();
  // The document-type line is gone; two blanks before "<HTML>".
  EXPECT_EQ(lignes.at(0), QStringLiteral("  <HTML><body><p>Madame, Monsieur Ana&iuml;s O'Neil, 3 rue de l'Église Brest "
                                         "(L'Ét&eacute; d'Ana&iuml;s)</p></body></HTML>"));
  EXPECT_TRUE(lignes.at(2).contains(QStringLiteral("Paul"))) << lignes.at(2).toStdString();
  EXPECT_EQ(lignes.at(1), ExecutionCampagne::kSautDePage);
  EXPECT_EQ(lignes.at(3), ExecutionCampagne::kSautDePage);
  // The fifth line has no contact: merged by hand, escaped, the first name
  // of the recipient before.
  EXPECT_EQ(lignes.at(4), QStringLiteral("  <HTML><body><p>Madame, Monsieur Paul Kerbrat, 1 place &lt;Verte&gt; Paris "
                                         "(Kerbrat &amp; Fils)</p></body></HTML>"));
  // Nothing written to the base, ticks as they were.
  EXPECT_EQ(Details(), avant);
  EXPECT_EQ(ecran->Liste()->topLevelItem(0)->checkState(0), Qt::Checked);
  // The real engine prints the joined page on three pages.
  temoin.reset();
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  const QString sortie = Dossier(QStringLiteral("pdf")) + QStringLiteral("/lettres.pdf");
  pdf.setOutputFileName(sortie);
  ASSERT_TRUE(ImpressionHtml::ImprimerFichier(page, pdf));
  EXPECT_EQ(PagesDuPdf(sortie), 3);
}

TEST_F(RunCourrierTest, LesLettresEcriventLesNomsDesContactsEnEntier) {
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Contacts SET Prenom = 'Cécile', Nom = 'Garçon' WHERE Num = 10")));
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Contacts SET Prenom = 'Léa', Nom = 'Dubœuf' WHERE Num = 11")));
  Campagne(5);
  Modele(QStringLiteral("Lettre HTML"), 1, QStringLiteral("<HTML><body><p>Chère #prenom# #nom#,</p></body></HTML>"));
  for (int i = 2; i < 5; ++i) Cocher(ecran->Liste()->topLevelItem(i));
  std::optional<ApercuTemoin> temoin(std::in_place);
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  const QStringList lignes = ApercuTemoin::Lignes(Temporaire(QStringLiteral("TempQuorvel.html")));
  // Each letter followed by its break but one from the last node.
  ASSERT_EQ(lignes.size(), 4) << lignes.join(u'|').toStdString();
  EXPECT_EQ(Systeme::HtmlVersTexte(lignes.at(0)).trimmed(), QStringLiteral("Chère Cécile Garçon,"));
  EXPECT_EQ(Systeme::HtmlVersTexte(lignes.at(2)).trimmed(), QStringLiteral("Chère Léa Dubœuf,"));
}

TEST_F(RunCourrierTest, SansModeleOuAvecUnePageJamaisPreteRienNeSort) {
  Campagne(5);
  ApercuTemoin temoin(false);
  PageImprimee::Reglages::Courants().delaiMs = 0;
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes(), QStringList{Question()});
  EXPECT_TRUE(temoin.Fichiers().isEmpty());
  Modele(QStringLiteral("Lettre HTML"), 2, QStringLiteral("<p>#nom#</p>"));
  reponses = RepondeurScripte::Installer();
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  PageImprimee::Reglages::Courants().delaiMs = 5100;
  EXPECT_EQ(reponses->Textes(), (QStringList{Question(), PageImprimee::kMessageConstitution}));
  EXPECT_EQ(temoin.Apercus(), 0);
}

TEST_F(RunCourrierTest, DixLettresDeTroisPagesDonnentDixTravaux) {
  PairCups serveur;
  ASSERT_TRUE(serveur.Demarrer()) << serveur.Erreur().toStdString();
  Campagne(10);
  DocumentTx modele;
  EcrireAvecChamps(modele, QStringLiteral("Madame [prenom] [nom],\nvoici notre offre « été ».\fSuite.\fConditions."));
  Modele(QStringLiteral("Lettre Tx3"), 4, QString::fromUtf8(modele.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray())));
  ASSERT_TRUE(ecran->findChild<QWidget*>(QStringLiteral("TXViewer"))->isVisibleTo(ecran));
  const QStringList avant = Details();
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes(), QStringList{Question()});
  const QStringList travaux = serveur.AttendreTravaux(10);
  ASSERT_EQ(travaux.size(), 10) << travaux.join(u' ').toStdString();
  for (const QString& travail : travaux) EXPECT_EQ(PagesDuPdf(travail), 3) << travail.toStdString();
  EXPECT_EQ(Details(), avant);
}

TEST_F(RunCourrierTest, SansImprimanteParDefautLeCourrierSArrete) {
  Campagne(5);
  Modele(QStringLiteral("Lettre Tx5"), 5, QStringLiteral("{\\rtf1\\ansi Lettre}"));
  reponses->Prevoir(1);
  Cliquer("ImageStart");
  EXPECT_EQ(reponses->Textes(),
            (QStringList{Question(), "Aucune imprimante par défaut n'est définie : le document n'a pas été imprimé."}));
}

}  // namespace

#include "TestFormMailing.moc"
