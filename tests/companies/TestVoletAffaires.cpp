// The finance and process panels of the follow-up pane, offscreen, with
// the real document editor and a real journal.

#include "BaseTest.h"
#include "TemoinProcessus.h"
#include "TemoinBasDePage.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoiteSaisie.h"
#include "core/BoitesEcrans.h"
#include "core/DeclenchementProcessus.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "events/ElementsFinanciers.h"
#include "events/PanneauProcessus.h"
#include "events/PanneauSuivi.h"
#include "events/VoletAffaires.h"
#include "sales/FenetresVentes.h"
#include "sales/NomsVentes.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// Runs the finance and process panels against a test database, with scripted answers in place of
// dialogs and small witness windows that record the calls they receive. Touche, Clic and Attendre
// send input or let the event loop run. The fixture builds a VoletAffaires and a PanneauSuivi and
// joins them with hooks, so that a change in one pane reaches the other. Tests insert rows, call
// the panel's handlers directly, then read the lists, the editor boxes, the messages and the
// recorded process calls.
void Touche(QWidget* cible, int touche) {
  QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
  QApplication::sendEvent(cible, &appui);
}

// Press and release are delivered at once, without the event queue. The release carries NoButton
// as its held buttons because Qt gives the state after the event.
void Clic(QWidget* cible) {
  const QPointF point(2, 2);
  QMouseEvent appui(QEvent::MouseButtonPress, point, cible->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent relache(QEvent::MouseButtonRelease, point, cible->mapToGlobal(point), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(cible, &appui);
  QApplication::sendEvent(cible, &relache);
}

template <typename Condition>
bool Attendre(Condition condition, int delaiMs) {
  QElapsedTimer chrono;
  chrono.start();
  while (!condition() && chrono.elapsed() < delaiMs) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  // The condition is asked once more, so one that became true during the last pass still counts
  // even if the time has run out.
  return condition();
}

// Stands in for the event window and notes each number it is asked to show, in order; the second
// argument is ignored. Q_OBJECT in a .cpp file needs the .moc include at the end.
class TemoinAction : public QWidget {
  Q_OBJECT
 public:
  QList<int> affiches;
 public Q_SLOTS:
  void AfficherItem(int numero, int) { affiches << numero; }
};

// The home screen: notes the anchors of the guide it is asked to show.
class TemoinAccueil : public QWidget {
  Q_OBJECT
 public:
  QStringList guides;
 public Q_SLOTS:
  void MontrerGuide(const QString& ancre) { guides << ancre; }
};

// The panes get the company through functions that read num and noeuds at each call, so a test
// changes the situation by assigning these fields, without building the panes again.
class VoletAffairesTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // Message boxes get scripted answers, and their texts can be read back in order through
    // Textes().
    reponses = RepondeurScripte::Installer();
    saisies = RepondeurSaisieScripte::Installer();
    Horloge::Fixer(QDateTime(QDate(2024, 3, 12), QTime(14, 30)));
    Principale::Public.DefinirTexte(QStringLiteral("TVA"), QStringLiteral("20"));
    Principale::Public.DefinirTexte(QStringLiteral("Devise"), QStringLiteral("EUR"));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("zoé"));
    // Process calls are recorded outside the fixture; they are cleared so that a test expecting
    // exactly one does not count those of an earlier test.
    OublierAppelsProcessus();
    EnregistrerFenetresVentes();
    Fenetres::Enregistrer(QStringLiteral("FormAction"), [] { return new TemoinAction; });
    Fenetres::Enregistrer(QStringLiteral("FormBasDePage"), [] { return new TemoinBasDePage; });
    Fenetres::Enregistrer(QStringLiteral("FormAccueil"), [] { return new TemoinAccueil; });
    // A plain widget is enough for these two, since the tests only ask whether the window was
    // loaded.
    Fenetres::Enregistrer(QStringLiteral("FormProcessus"), [] { return new QWidget; });
    Fenetres::Enregistrer(QStringLiteral("FormAssistImportSoc"), [] { return new QWidget; });
    // Loaded in advance because the quick entry test fetches this instance and reads its lines.
    ASSERT_TRUE(Fenetres::Charger(QStringLiteral("FormBasDePage")));
    SocieteAffaires societe{[this] { return num; }, [] { return QStringLiteral("L'Atelier « Réuni »"); },
                            [] { return QStringLiteral("3 rue de l'Église\n75001 PARIS"); }, [this] { return noeuds; },
                            {}};
    volet = std::make_unique<VoletAffaires>(societe);
    volet->resize(380, 600);
    volet->show();
    suivi = std::make_unique<PanneauSuivi>(SocieteSuivie{[this] { return num; }, [] { return QString(); },
                                                         [] { return QString(); }, [] { return false; }, [](bool) {}});
    // Built after volet because it takes its hooks: through them InitSuivi can fill the process
    // list and switch panels.
    suivi->DefinirCrochets(volet->Crochets());
  }
  void TearDown() override {
    // The order is the reverse of the setup: suivi, which holds hooks of volet, goes first, then
    // volet, and the database only once both panes are gone.
    suivi.reset();
    volet.reset();
    DefinirRepondeurSaisie(nullptr);
    Horloge::Liberer();
    base.reset();
    EnvironnementTest::TearDown();
  }

  // The total with tax is always 120 and the state always "Non réglé", whatever the amount given.
  // The default company 7 is the one the panes show; the returned number is the key of the new
  // row.
  qint64 Document(const QString& date, const QString& type, const QVariant& ht = 100.0, qint64 soc = 7) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, TotalHT, TotalTTC, Etat) "
                                              "VALUES (?, ?, ?, ?, 120, 'Non réglé')"),
                               {soc, type, date, ht}));
    return base->DernierNum();
  }
  // Both dates get the same value, and the row always belongs to company 7.
  void Evenement(const QString& date, const QString& detail) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail) VALUES (7, ?, ?, 'marc', ?)"),
                               {date, date, detail}));
  }
  QListWidget* Liste() { return volet->CadreFinance()->ListeFinance(); }
  // The editor must already be loaded; the box is read by its name in that instance.
  QString BoiteEditeur(const char* nom) {
    return BoitesEcrans::Lire(Fenetres::Instance(NomsVentes::FormDetailFinance::Nom), QString::fromUtf8(nom));
  }
  // Only selects the row, as the first press of a double click would. The test must call the
  // DblClick handler itself afterwards.
  void DoubleClic(QListWidget* liste, int ligne) {
    liste->setCurrentRow(ligne);
    liste->item(ligne)->setSelected(true);
  }
  std::shared_ptr<RepondeurSaisieScripte> saisies;
  std::unique_ptr<VoletAffaires> volet;
  std::unique_ptr<PanneauSuivi> suivi;
  // An empty text means that no company is selected.
  QString num = QStringLiteral("7");
  // The number of nodes in the company tree; 0 stands for an empty database.
  int noeuds = 3;
};

TEST_F(VoletAffairesTest, DouzeDocumentsDefilentDUneLigneEtLaLargeurChoisitLaDisposition) {
  volet->BoutonFinance_Click();
  EXPECT_EQ(Liste()->count(), 0);
  EXPECT_EQ(volet->CadreFinance()->Entete()->text(), Finances::kEnteteLarge);
  // The twelfth row has a longer type than the others, so it shows how the narrow layout shortens
  // text.
  for (int jour = 1; jour <= 12; ++jour)
    Document(QStringLiteral("2024-02-%1 00:00:00").arg(jour, 2, 10, QLatin1Char('0')),
             jour == 12 ? QStringLiteral("Proposition commerciale") : QStringLiteral("Devis"));
  // This one belongs to company 8: a list of 13 rows would mean that the company filter failed.
  Document(QStringLiteral("2024-02-01 00:00:00"), QStringLiteral("Avoir"), 5.0, 8);
  volet->resize(300, 600);
  // The new width must reach the child widgets before InitFinance, which chooses the layout and
  // the header from it.
  QApplication::processEvents();
  volet->InitFinance();
  ASSERT_EQ(Liste()->count(), 12);
  EXPECT_EQ(Liste()->verticalScrollBar()->value(), 1);
  EXPECT_EQ(volet->CadreFinance()->Entete()->text(), Finances::kEnteteEtroite);
  // The narrow rows fit the list: the type gives up what the state needs.
  const QString derniere = Liste()->item(11)->text();
  EXPECT_LE(QFontMetrics(Liste()->font()).horizontalAdvance(derniere), Liste()->viewport()->width()) << qPrintable(derniere);
  // In the narrow layout "Proposition commerciale" is cut after at least "Propos", and "Non réglé"
  // loses its last letter.
  EXPECT_TRUE(derniere.startsWith(QStringLiteral("12/02/2024 Propos"))) << qPrintable(derniere);
  EXPECT_TRUE(derniere.endsWith(QStringLiteral(" 100 Non régl"))) << qPrintable(derniere);

  volet->resize(700, 600);
  QApplication::processEvents();
  volet->InitFinance();
  EXPECT_EQ(volet->CadreFinance()->Entete()->text(), Finances::kEnteteLarge);
  EXPECT_TRUE(Liste()->item(0)->text().contains(QStringLiteral("Non réglé   ")));
}

TEST_F(VoletAffairesTest, LeDoubleClicOuvreLeDocumentDansLEditeur) {
  // With an empty list there is no row to open, and the editor must not be loaded.
  volet->CadreFinance()->ListeFinance_DblClick();
  EXPECT_FALSE(Fenetres::EstChargee(NomsVentes::FormDetailFinance::Nom));
  Document(QStringLiteral("2024-02-01 00:00:00"), QStringLiteral("Devis"));
  Document(QStringLiteral("2024-02-02 00:00:00"), QStringLiteral("Facture"));
  volet->InitFinance();
  DoubleClic(Liste(), 0);
  volet->CadreFinance()->ListeFinance_DblClick();
  EXPECT_EQ(BoiteEditeur("TypeDocument"), QStringLiteral("Devis"));
  // The editor is already open from the first row; a second double click must replace its content.
  DoubleClic(Liste(), 1);
  volet->CadreFinance()->ListeFinance_DblClick();
  EXPECT_EQ(BoiteEditeur("TypeDocument"), QStringLiteral("Facture"));
  EXPECT_EQ(BoiteEditeur("Num"), QString::number(Liste()->item(1)->data(Qt::UserRole).toInt()));
}

TEST_F(VoletAffairesTest, NouvelElementFinancier) {
  // Without a company the request stops at the first message.
  num.clear();
  volet->CadreFinance()->NouvelElementFinancier_Click();
  num = QStringLiteral("7");
  // The third field is the one that matters here: 0 refuses, and "1;1;1" below is accepted
  // although it has fewer fields.
  Principale::Droits = QStringLiteral("1;1;0;1");
  volet->CadreFinance()->NouvelElementFinancier_Click();
  EXPECT_EQ(reponses->Textes(), (QStringList{QStringLiteral("Veuillez sélectionner une société"),
                                             QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action")}));
  EXPECT_FALSE(Fenetres::EstChargee(NomsVentes::FormDetailFinance::Nom));
  Principale::Droits = QStringLiteral("1;1;1");
  volet->CadreFinance()->NouvelElementFinancier_Click();
  EXPECT_EQ(BoiteEditeur("Soc"), QStringLiteral("L'Atelier « Réuni »"));
  EXPECT_EQ(BoiteEditeur("DetailSoc"), QStringLiteral("3 rue de l'Église\n75001 PARIS"));
  EXPECT_EQ(BoiteEditeur("Utilisateur"), QStringLiteral("zoé"));
  EXPECT_EQ(BoiteEditeur("DateCreation"), QStringLiteral("12/03/2024"));
  // The number stays empty because the new document is not saved yet.
  EXPECT_EQ(BoiteEditeur("Num"), QString());
}

TEST_F(VoletAffairesTest, SaisieRapideParEntree) {
  PanneauFinance* finance = volet->CadreFinance();
  finance->ImageListeDeroulante_Click();
  EXPECT_TRUE(finance->ListeTypeDoc()->isVisible());
  finance->ListeTypeDoc()->setCurrentRow(0);
  finance->ListeTypeDoc_Click();
  EXPECT_EQ(finance->TypeDocument()->text(), QStringLiteral("Devis"));
  EXPECT_FALSE(finance->ListeTypeDoc()->isVisible());
  // An amount that is not a number gives a message and keeps the chosen type, so the user need not
  // pick it again.
  finance->TotalHT()->setText(QStringLiteral("abc"));
  Touche(finance->TotalHT(), Qt::Key_Return);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Veuillez saisir un montant")});
  EXPECT_EQ(finance->TypeDocument()->text(), QStringLiteral("Devis"));

  finance->TotalHT()->setText(QStringLiteral("100"));
  // The key goes to the other amount box and is the keypad's Enter: both boxes and both keys
  // validate the entry.
  Touche(finance->TotalTTC(), Qt::Key_Enter);
  EXPECT_TRUE(finance->TotalHT()->text().isEmpty());
  EXPECT_TRUE(finance->TotalTTC()->text().isEmpty());
  EXPECT_TRUE(finance->TypeDocument()->text().isEmpty());
  // The list and the follow-up refresh themselves once the command is over.
  QApplication::processEvents();
  // A single row also shows that the refused "abc" entry saved nothing.
  EXPECT_EQ(Liste()->count(), 1);
  EXPECT_EQ(static_cast<TemoinBasDePage*>(Fenetres::Instance(QStringLiteral("FormBasDePage")))->lignes,
            QStringList{QStringLiteral("Nouvelle proposition commerciale (L'Atelier « Réuni »)")});
  ASSERT_EQ(AppelsProcessus().size(), 1);
  // The type of the document is passed on as the parameter of the process trigger.
  EXPECT_EQ(AppelsProcessus().first().parametre, QStringLiteral("Devis"));
  EXPECT_NE(suivi->Noeud(QStringLiteral("s1")), nullptr);
}

TEST_F(VoletAffairesTest, UneTacheEnAttenteAmeneLePanneauDesProcessus) {
  Fenetres::Charger(QStringLiteral("FormAccueil"));
  // The first line carries the keys and the finished mark, the second the text for the user. The
  // row below shows "Réalisé" and the second line only.
  Evenement(QStringLiteral("2024-03-01 09:00:00"), QStringLiteral("(PRC1) (TRC2) Tâche exécutée\r\nEnvoyer le catalogue"));
  volet->BoutonFinance_Click();
  suivi->InitSuivi();
  // A finished task fills the process list but leaves the finance panel in front.
  EXPECT_TRUE(volet->CadreFinance()->isVisible());
  QListWidget* liste = volet->CadreOpportunites()->ListeOpportunites();
  ASSERT_EQ(liste->count(), 1);
  // The key stays out of view.
  EXPECT_EQ(liste->item(0)->text(), QString(15, u' ') + QStringLiteral("01/03/2024 Réalisé Envoyer le catalogue"));
  EXPECT_TRUE(Fenetres::EstChargee(QStringLiteral("FormAccueil")));

  Evenement(QStringLiteral("2024-03-02 09:00:00"), QStringLiteral("(PRC1) (TRC2) à faire\r\nRappeler l'acheteur"));
  // No button is clicked: the pending task, found while the follow-up is filled, brings its panel
  // forward and unloads the home screen.
  suivi->InitSuivi();
  EXPECT_TRUE(volet->CadreOpportunites()->isVisible());
  EXPECT_FALSE(volet->CadreFinance()->isVisible());
  EXPECT_FALSE(volet->CadreOpportunites()->InfoProcess()->isVisible());
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormAccueil")));
  EXPECT_EQ(volet->CadreO()->geometry().center().x(), volet->Opportunites()->geometry().center().x());

  // A double click opens the event; without a selection, event 0.
  auto* action = static_cast<TemoinAction*>(Fenetres::AuPremierPlan(QStringLiteral("FormAction")));
  // Row 1 is the second event inserted, hence the 2 expected first in the witness's list.
  DoubleClic(liste, 1);
  volet->CadreOpportunites()->ListeOpportunites_DblClick();
  liste->clearSelection();
  volet->CadreOpportunites()->ListeOpportunites_DblClick();
  EXPECT_EQ(action->affiches, (QList<int>{2, 0}));
}

TEST_F(VoletAffairesTest, BoiteDExplication) {
  volet->Opportunites_Click();
  QPlainTextEdit* info = volet->CadreOpportunites()->InfoProcess();
  EXPECT_TRUE(info->isVisible());
  // With no process defined the box holds only this question, in 12 point type; with processes it
  // lists them in 8 point.
  EXPECT_EQ(info->toPlainText(), QStringLiteral("Qu'est-ce qu'un processus automatisé ?"));
  EXPECT_EQ(info->font().pointSize(), 12);
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Processus (Description, Declencheur, Param) VALUES "
                                            "('a', 5, 'Facture'), ('b', 3, 'CLIENTS')")));
  // The rows above were inserted by plain SQL, so the count held in memory has to be set by hand.
  Principale::NbProcessus = 2;
  volet->Opportunites_Click();
  EXPECT_EQ(info->font().pointSize(), 8);
  EXPECT_EQ(info->toPlainText().split(u'\n').size(), 4);
  // The line of a process joins the wording of its trigger to its parameter, here trigger 3 and
  // "CLIENTS".
  EXPECT_TRUE(info->toPlainText().endsWith(QStringLiteral("- Passage d'un prospect/client dans la catégorie ... CLIENTS")));

  volet->CadreOpportunites()->InfoProcess_Click();
  auto* accueil = qobject_cast<TemoinAccueil*>(Fenetres::Instance(QStringLiteral("FormAccueil")));
  ASSERT_TRUE(accueil);
  EXPECT_TRUE(accueil->isVisible());
  EXPECT_EQ(accueil->guides, QStringList{QStringLiteral("rG")});
}

TEST_F(VoletAffairesTest, SansSocieteAfficheeLePanneauRefuse) {
  // No company is selected in either half of the test; the number of nodes chooses the answer.
  // With 0 the database is said to be empty and the home screen opens, with 4 the user is asked to
  // select a contact.
  num.clear();
  noeuds = 0;
  volet->Opportunites_Click();
  EXPECT_TRUE(Fenetres::EstChargee(QStringLiteral("FormAccueil")));
  noeuds = 4;
  volet->Opportunites_Click();
  EXPECT_EQ(reponses->Textes(),
            (QStringList{QStringLiteral("Votre base est vide. Les liens présents dans l'assistant vous permettent de "
                                        "lancer les fonctions d'alimentation de la base."),
                         QStringLiteral("Veuillez sélectionner un contact")}));
  EXPECT_FALSE(volet->CadreOpportunites()->isVisible());
}

TEST_F(VoletAffairesTest, EditeurDesProcessusEtExecutionManuelle) {
  // Only the twelfth field differs between the two attempts: 0 gives the message, 1 opens the
  // process editor.
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0");
  volet->CadreOpportunites()->Label2_Click();
  EXPECT_EQ(reponses->Textes(),
            QStringList{QStringLiteral("Contacter votre administrateur pour\r\nconfigurer les processus automatiques.")});
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormProcessus")));
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1");
  volet->CadreOpportunites()->Label2_Click();
  EXPECT_TRUE(Fenetres::EstChargee(QStringLiteral("FormProcessus")));

  // Three answers for three runs: an empty one, one that is not a number, and 6. The single
  // recorded call shows that the first two started nothing.
  saisies->Prevoir(QString());
  saisies->Prevoir(QStringLiteral("abc"));
  saisies->Prevoir(QStringLiteral("6"));
  for (int i = 0; i < 3; ++i) volet->CadreOpportunites()->ExecProcessManuel_Click();
  ASSERT_EQ(saisies->Questions().size(), 3);
  EXPECT_EQ(saisies->Questions().first().titre, QStringLiteral("Exécution manuelle"));
  EXPECT_EQ(saisies->Questions().first().invite, QStringLiteral("Numéro de processus à exécuter ?"));
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Numéro de processus incorrect"));
  ASSERT_EQ(AppelsProcessus().size(), 1);
  EXPECT_EQ(AppelsProcessus().first().declencheur, 6);
  EXPECT_EQ(AppelsProcessus().first().numSoc, 7);
  // The manual run is about the company shown and addresses no contact.
  EXPECT_EQ(AppelsProcessus().first().numContact, 0);
}

TEST_F(VoletAffairesTest, LIndicationDeBaseVideOuvreLAssistantPuisSEfface) {
  QFrame cadre;
  volet->InstallerInfoVide(&cadre);
  cadre.show();
  // The label is found by its object name among the children of the frame it was installed in.
  auto* info = cadre.findChild<QLabel*>(QStringLiteral("InfoVide"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->text(), QStringLiteral("Votre base est vide. Cliquer ici pour l'alimenter"));
  Clic(info);
  EXPECT_TRUE(Fenetres::EstChargee(QStringLiteral("FormAssistImportSoc")));
  // The assistant opens during the click, but the frame goes away later, so it must still be
  // visible at this point.
  EXPECT_TRUE(cadre.isVisible());
  // The 5000 ms are an upper limit; the wait ends as soon as the frame is hidden.
  EXPECT_TRUE(Attendre([&cadre] { return !cadre.isVisible(); }, 5000));
}

}  // namespace

#include "TestVoletAffaires.moc"
