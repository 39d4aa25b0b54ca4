// The quick panel's lists: messages and calls from the inbox's saved tree
// and its refresh by the background round, the day's actions and their
// menu, the templates, the saved reports and the web links.

#include "PanneauTest.h"
#include "core/BoitesEcrans.h"
#include "core/Chemins.h"
#include "core/FichierArbre.h"
#include "core/Horloge.h"
#include "core/PagesModeles.h"
#include "core/Principale.h"
#include "mail/FormEnvoiMail.h"
#include "mail/LignesRepliees.h"
#include "platform/Environnement.h"
#include "reporting/FormReporting.h"
#include "shell/FormBasDePage.h"
#include "shell/PlacementTwips.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// Both parts matter: the day selects the actions listed, and the hour decides whether a saved
// inbox tree is out of date.
const QDateTime kMaintenant(QDate(2024, 3, 5), QTime(14, 5));

// Tests of the panel's lists with the clock stopped at kMaintenant. The helpers write what the
// panel reads, the saved inbox tree and the message rows, and click nodes by their key. Tree and
// rows are separate on purpose: a node can exist without its row, and several tests rely on that.
class PanneauListesTest : public PanneauTest {
 protected:
  void SetUp() override {
    PanneauTest::SetUp();
    Horloge::Fixer(kMaintenant);
  }

  // The inbox's saved tree: its two folder families, messages 1042 and 7,
  // call 55.
  void EcrireListeMails(const QDateTime& ecrite) {
    // A throwaway tree, written by the same Arbres functions as a real one, so the test holds no
    // copy of the file's format.
    QTreeWidget arbre;
    // Adds under parent, or at the top level of racine when parent is null. The key identifies the
    // node and the text is only shown: "s" and a number for a message or call, "j" and a date for
    // a day.
    const auto Ajouter = [](QTreeWidgetItem* parent, QTreeWidget* racine, const QString& cle, const QString& texte) {
      auto* noeud = parent ? new QTreeWidgetItem(parent, {texte}) : new QTreeWidgetItem(racine, {texte});
      Arbres::DefinirCle(*noeud, cle);
      return noeud;
    };
    QTreeWidgetItem* messagerie = Ajouter(nullptr, &arbre, QStringLiteral("Dossiers de messagerie"), QStringLiteral("Dossiers de messagerie"));
    QTreeWidgetItem* recus = Ajouter(messagerie, nullptr, QStringLiteral("Messages reçus"), QStringLiteral("Messages reçus"));
    Ajouter(recus, nullptr, QStringLiteral("s1042"), QStringLiteral("Devis Durand"));
    Ajouter(recus, nullptr, QStringLiteral("s7"), QStringLiteral("Relance"));
    Ajouter(recus, nullptr, QStringLiteral("j05/03"), QStringLiteral("Mardi 5 mars"));
    QTreeWidgetItem* telephonie = Ajouter(nullptr, &arbre, QStringLiteral("Dossiers de téléphonie"), QStringLiteral("Dossiers de téléphonie"));
    QTreeWidgetItem* appels = Ajouter(telephonie, nullptr, QStringLiteral("Appels reçus"), QStringLiteral("Appels reçus"));
    Ajouter(appels, nullptr, QStringLiteral("s55"), QStringLiteral("06 12 34 56 78"));
    ASSERT_TRUE(Arbres::SauverArbre(arbre, QStringLiteral("ListeMails.txt")));
    // The age is set after the save, which would itself stamp the file. setFileTime needs an open
    // file, and ReadWrite opens it without emptying it.
    QFile fichier(Chemins::FichierTemporaire(QStringLiteral("ListeMails.txt")));
    ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
    ASSERT_TRUE(fichier.setFileTime(ecrite, QFileDevice::FileModificationTime));
  }
  // Only the number and the body vary; the company, 31, the subject and the two addresses are the
  // fixed values that the composer tests look for.
  void AjouterMessage(int num, const QString& contenu) {
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Messages (Num, NumSoc, Sujet, Contenu, nomExpediteur, EmailExpediteur, NomDestinataire, "
                       "EmailDestinataire) VALUES (?, 31, 'Votre devis', ?, 'Paul Durand', 'paul@durand.fr', 'Jean Dupont', "
                       "'jean@brennix.fr')"),
        {num, contenu}));
  }
  // The real composer.
  void Composeur() {
    // To be called before the click that opens the composer, as it sets how that window is made.
    Fenetres::Enregistrer(QStringLiteral("FormEnvoiMail"), [] { return new FormEnvoiMail; });
  }
  // Without a composer it gives a marker text, so a check fails with a readable value instead of
  // using a null pointer.
  static QString BoiteComposeur(const char* nom) {
    QWidget* composeur = Fenetres::Instance(QStringLiteral("FormEnvoiMail"));
    return composeur ? BoitesEcrans::Lire(composeur, QString::fromLatin1(nom)) : QStringLiteral("<non chargé>");
  }
  // Gives an empty text both when the bar is blank and when its window is not loaded.
  QString BarreInfo() {
    auto* bas = qobject_cast<FormBasDePage*>(Fenetres::Instance(QStringLiteral("FormBasDePage")));
    return bas ? bas->InfoSysteme() : QString();
  }
  // The node is scrolled into view first because its rectangle is given in viewport coordinates
  // and must be within reach of the mouse. The click goes to the viewport, which is where a tree
  // view receives mouse events.
  void CliquerNoeud(QTreeWidget* arbre, const QString& cle, Qt::MouseButton bouton = Qt::LeftButton) {
    QTreeWidgetItem* noeud = Noeud(arbre, cle);
    ASSERT_TRUE(noeud) << cle.toStdString();
    arbre->scrollToItem(noeud);
    Souris::Cliquer(arbre->viewport(), arbre->visualItemRect(noeud).center(), bouton);
  }
};

// The same saved tree feeds two pages: page 13 opens the received messages and leaves the calls
// closed, page 11 does the opposite.
TEST_F(PanneauListesTest, LesMessagesEtLesAppelsSeLisentDeLArbreDeLaMessagerie) {
  // One minute old is 14:04, still the same hour, so the list counts as current.
  EcrireListeMails(kMaintenant.addSecs(-60));
  FormPopMenu* panneau = Ouvrir(13);
  ASSERT_TRUE(Noeud(panneau->ListeMails(), QStringLiteral("s1042")));
  EXPECT_TRUE(Noeud(panneau->ListeMails(), QStringLiteral("Messages reçus"))->isExpanded());
  EXPECT_TRUE(Noeud(panneau->ListeMails(), QStringLiteral("Dossiers de messagerie"))->isExpanded());
  EXPECT_FALSE(Noeud(panneau->ListeMails(), QStringLiteral("Appels reçus"))->isExpanded());
  // Unloading makes the second page build its list afresh; the old pointer is dead from here and
  // is assigned again.
  Fenetres::Decharger(QStringLiteral("FormPopMenu"));
  panneau = Ouvrir(11);
  EXPECT_TRUE(Noeud(panneau->ListeAppels(), QStringLiteral("Appels reçus"))->isExpanded());
  EXPECT_FALSE(Noeud(panneau->ListeAppels(), QStringLiteral("Messages reçus"))->isExpanded());
}

// The inbox's day rule ("_____…27 déc.") is drawn as the inbox draws it: on
// one line, its run shortened so the date shows, never "____…".
TEST_F(PanneauListesTest, LaRegleDuJourGardeSaDateDansLePanneau) {
  QTreeWidget arbre;
  auto* messagerie = new QTreeWidgetItem(&arbre, {QStringLiteral("Dossiers de messagerie")});
  Arbres::DefinirCle(*messagerie, QStringLiteral("Dossiers de messagerie"));
  auto* recus = new QTreeWidgetItem(messagerie, {QStringLiteral("Messages reçus")});
  Arbres::DefinirCle(*recus, QStringLiteral("Messages reçus"));
  // Thirty-seven underscores before the date make a text wider than the panel's row.
  auto* regle = new QTreeWidgetItem(recus, {QString(37, u'_') + QStringLiteral("27 déc.")});
  Arbres::DefinirCle(*regle, QStringLiteral("j27/12"));
  ASSERT_TRUE(Arbres::SauverArbre(arbre, QStringLiteral("ListeMails.txt")));
  FormPopMenu* panneau = Ouvrir(13);
  QTreeWidget& liste = *panneau->ListeMails();
  // Lets the pending layout run, as the widths and rectangles read below depend on it.
  QApplication::processEvents();
  QTreeWidgetItem* affichee = Noeud(&liste, QStringLiteral("j27/12"));
  ASSERT_TRUE(affichee);
  // Checks the test's own premise: two levels of indentation are taken off the viewport's width,
  // and the rule must not fit in what is left.
  ASSERT_GT(liste.fontMetrics().horizontalAdvance(affichee->text(0)), liste.viewport()->width() - 2 * liste.indentation())
      << "the rule must be wider than its row for the test to mean anything";
  // The delegate does the shortening, so the view's own eliding must be off or it would cut the
  // end, where the date is.
  EXPECT_TRUE(dynamic_cast<LignesRepliees*>(liste.itemDelegate())) << "the panel cuts the rule's date off";
  EXPECT_EQ(liste.textElideMode(), Qt::ElideNone);
  // Being no taller than an ordinary row shows that the rule was not wrapped onto a second line.
  EXPECT_LE(liste.visualItemRect(affichee).height(), liste.visualItemRect(Noeud(&liste, QStringLiteral("Messages reçus"))).height());
  EXPECT_FALSE(liste.horizontalScrollBar()->isVisible());
}

// The round starts only if four things hold: a saved list exists, it dates from another clock
// hour, ModeRapide is on and no other instance runs. Each case after the first breaks one of them.
// The hour counts, not the age: at 14:05 a list of 13:59 is old and one of 14:00 is current.
TEST_F(PanneauListesTest, UneListeDUneAutreHeureLanceLaTourneeDeFond) {
  struct Cas {
    const char* nom;
    std::optional<QTime> ecrite;  // none: no file
    bool rapide;
    // Instances reported as running, this one included, so 2 means that another is already at
    // work.
    int instances;
    bool lance;
    // Text expected in the information bar; a second instance is announced, the other refusals say
    // nothing.
    const char* info;
  };
  const Cas cas[] = {
      {"heurePrecedente", QTime(13, 59), true, 1, true, "En cours...."},
      {"memeHeure", QTime(14, 0), true, 1, false, ""},
      {"sansFichier", std::nullopt, true, 1, false, ""},
      {"modeNormal", QTime(13, 59), false, 1, false, ""},
      {"dejaEnCours", QTime(13, 59), true, 2, false, "Processus déjà en cours"},
  };
  for (const Cas& c : cas) {
    Fenetres::Decharger(QStringLiteral("FormPopMenu"));
    // Removed each time, or the case without a file would find the one written for the case
    // before.
    QFile::remove(Chemins::FichierTemporaire(QStringLiteral("ListeMails.txt")));
    if (c.ecrite) EcrireListeMails(QDateTime(kMaintenant.date(), *c.ecrite));
    Principale::Perso.DefinirCoche(QStringLiteral("ModeRapide"), c.rapide ? 1 : 0);
    // The fixture's own members: instances is the number the panel will be told, lances gathers
    // the commands it starts.
    instances = c.instances;
    lances.clear();
    // Wiped so that a message seen after the opening comes from this case.
    if (auto* bas = qobject_cast<FormBasDePage*>(Fenetres::Instance(QStringLiteral("FormBasDePage")))) bas->DefinirInfoSysteme(QString());
    FormPopMenu* panneau = Ouvrir(13);
    EXPECT_EQ(lances.filter(QStringLiteral(" Auto")).size(), c.lance ? 1 : 0) << c.nom;
    EXPECT_EQ(BarreInfo(), QString::fromUtf8(c.info)) << c.nom;
    // The old list is shown even while its refresh is being started: both top folders are there
    // whenever the file exists.
    EXPECT_EQ(panneau->ListeMails()->topLevelItemCount(), c.ecrite ? 2 : 0) << c.nom;
  }
}

// With another instance at work the list is read again at the twentieth tick, otherwise it is left
// alone. The file is deleted after the opening, so a new reading shows as an empty list: 0 top
// folders with two instances, 2 with one.
TEST_F(PanneauListesTest, LeTimerRelitLesMessagesQuandUneAutreInstanceTourne) {
  EcrireListeMails(kMaintenant);
  for (int autres : {1, 2}) {
    Fenetres::Decharger(QStringLiteral("FormPopMenu"));
    // The panel opens with a single instance; the second one appears only afterwards, when the
    // ticks are about to run.
    instances = 1;
    FormPopMenu* panneau = Ouvrir(13);
    Laisser();
    instances = autres;
    // From here the tree on screen is the only trace of the list.
    QFile::remove(Chemins::FichierTemporaire(QStringLiteral("ListeMails.txt")));
    Souris::Deplacer(panneau->FrameMenu(13), QPoint(2, 2));
    for (int i = 0; i < 19; ++i) panneau->Timer1_Timer();
    EXPECT_EQ(panneau->ListeMails()->topLevelItemCount(), 2) << autres;
    panneau->Timer1_Timer();
    EXPECT_EQ(panneau->ListeMails()->topLevelItemCount(), autres == 2 ? 0 : 2) << autres << ": read again at the 20th tick";
    // The next round must again open on a full list.
    EcrireListeMails(kMaintenant);
  }
}

// Three clicks in a row: a day node does nothing, a message without a row hides the panel but
// opens no composer, and a message with its row fills the composer. The sender and the recipient
// are written as name<address>.
TEST_F(PanneauListesTest, UnMessageSOuvreDansLeComposeurSonTexteEchappe) {
  EcrireListeMails(kMaintenant);
  Composeur();
  // Carries markup, an ampersand, a line break and a character outside Latin-1, to test the
  // escaping and the encoding together.
  AjouterMessage(1042, QStringLiteral("Bonjour Zoé,\r\n<script>alert(1)</script> & merci « Œuvre »"));
  FormPopMenu* panneau = Ouvrir(13);
  CliquerNoeud(panneau->ListeMails(), QStringLiteral("j05/03"));
  Laisser();
  EXPECT_TRUE(PanneauCharge()) << "a day node opens nothing";
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormEnvoiMail")));
  // Node s7 is in the saved tree, but no message 7 was added to the table.
  CliquerNoeud(panneau->ListeMails(), QStringLiteral("s7"));
  Laisser();
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormEnvoiMail"))) << "row 7 does not exist";
  EXPECT_FALSE(panneau->isVisible()) << "the messages list hides first";
  CliquerNoeud(panneau->ListeMails(), QStringLiteral("s1042"));
  QWidget* composeur = Fenetres::Instance(QStringLiteral("FormEnvoiMail"));
  ASSERT_TRUE(composeur);
  EXPECT_TRUE(composeur->isVisible());
  EXPECT_EQ(BoiteComposeur("Emetteur"), QStringLiteral("Paul Durand<paul@durand.fr>"));
  EXPECT_EQ(BoiteComposeur("Destinataire"), QStringLiteral("Jean Dupont<jean@brennix.fr>"));
  EXPECT_EQ(BoiteComposeur("Sujet"), QStringLiteral("Votre devis"));
  EXPECT_EQ(BoiteComposeur("NumSoc"), QStringLiteral("31"));
  // The view is given DHTML.html, not the message itself; the text goes to email.html, checked
  // further down.
  EXPECT_EQ(composeur->findChild<QWidget*>(QStringLiteral("HTMLED"))->property("url").toUrl(),
            QUrl::fromLocalFile(Chemins::FichierTemporaire(QStringLiteral("DHTML.html"))));
  // The page the view was pointed at is written, and shows email.html in
  // UTF-8 behind its byte order mark.
  QFile vue(Chemins::FichierTemporaire(QStringLiteral("DHTML.html")));
  ASSERT_TRUE(vue.open(QIODevice::ReadOnly)) << "the view was pointed at a page nobody wrote";
  EXPECT_EQ(vue.readAll(), PagesModeles::Contenu(QStringLiteral("DHTML.html")));
  QFile page(Chemins::FichierTemporaire(QStringLiteral("email.html")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  // The CRLF has become a real <br> while the message's own tags are escaped, so escaping must not
  // touch the break added for the line.
  EXPECT_EQ(page.readAll(),
            QByteArray("\xEF\xBB\xBF") +
                QStringLiteral("<html><font face=arial color=#606060>Bonjour Zoé,<br>&lt;script&gt;alert(1)&lt;/script&gt; &amp; "
                               "merci « Œuvre »</font></html>")
                    .toUtf8());
  Laisser();
  EXPECT_FALSE(PanneauCharge());
}

// Unlike a message, a call without a row leaves the panel in sight, so the same node can be
// clicked again once row 55 exists; the panel goes only after the composer has opened.
TEST_F(PanneauListesTest, UnAppelLaisseLePanneauVisibleJusquAuComposeur) {
  EcrireListeMails(kMaintenant);
  Composeur();
  FormPopMenu* panneau = Ouvrir(11);
  CliquerNoeud(panneau->ListeAppels(), QStringLiteral("s55"));
  Laisser();
  EXPECT_TRUE(panneau->isVisible()) << "call 55 has no row";
  AjouterMessage(55, QStringLiteral("Appel de 06 12 34 56 78"));
  CliquerNoeud(panneau->ListeAppels(), QStringLiteral("s55"));
  EXPECT_EQ(BoiteComposeur("Sujet"), QStringLiteral("Votre devis"));
  Laisser();
  EXPECT_FALSE(PanneauCharge());
}

// Adds a day of actions to the lists' fixture. Of the seven events, four must show on 5 March: the
// timed one, the one for everybody, the one already done and the one without a company. The other
// user's, the next day's and the history note must not.
class ActionsDuJourTest : public PanneauListesTest {
 protected:
  void SetUp() override {
    PanneauListesTest::SetUp();
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (7, 'Lambert SA'), (8, 'Durand')")));
    // Company number, date, user and detail. Only the detail is read as UTF-8, so accents belong
    // in that column alone.
    const char* const lignes[][4] = {
        {"7", "2024-03-05 10:30:00", "jdupont", "Appeler M. Lambert"},
        {"8", "2024-03-05 00:00:00", "Tous", "Réunion d'équipe"},
        {"8", "2024-03-05 16:00:00", "jdupont", "Relance\r\nTâche exécutée le 05/03/2024 par jdupont"},
        {"0", "2024-03-05 17:00:00", "jdupont", "Sans société"},
        {"7", "2024-03-05 11:00:00", "autre", "Pas pour moi"},
        {"7", "2024-03-06 09:00:00", "jdupont", "Le lendemain"},
    };
    // The creation date, 1 March, differs from each event's date; in the note added below the two
    // are equal, which is what marks it as history.
    for (const auto& ligne : lignes)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                                "Detail) VALUES (?, ?, '2024-03-01 09:00:00', ?, ?)"),
                                 QVariantList{QString::fromLatin1(ligne[0]), QString::fromLatin1(ligne[1]), QString::fromLatin1(ligne[2]),
                                  QString::fromUtf8(ligne[3])}));
    // A history note of the day is no action.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                              "VALUES (7, '2024-03-05 09:00:00', '2024-03-05 09:00:00', 'jdupont', 'Note')")));
  }
  // Flattens the top-level nodes to key|text, with |gras added for a bold one, so that order,
  // keys, texts and weight are compared at once.
  QStringList Lignes(QTreeWidget* arbre) {
    QStringList lignes;
    for (int i = 0; i < arbre->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* noeud = arbre->topLevelItem(i);
      lignes << Arbres::Cle(*noeud) + u'|' + noeud->text(0) + (Arbres::EstGras(*noeud) ? QStringLiteral("|gras") : QString());
    }
    return lignes;
  }
  // Finds an event by the start of its detail, as the numbers are given by the database. It
  // returns 0 if nothing matches.
  int Num(const char* detail) {
    return base->Valeur(QStringLiteral("SELECT Num FROM Evenements WHERE Detail LIKE ?"), {QVariant(QString::fromUtf8(detail) + u'%')}).valeur.toInt();
  }
};

// Each action makes two nodes with the same number: "s" with the time and company, then "t" with
// the type in grey. They follow the time of day, and bold marks an action not yet done, so the
// executed one of 16:00 is plain.
TEST_F(ActionsDuJourTest, LaJourneeListeLesActionsDeLUtilisateurEtDeTous) {
  FormPopMenu* panneau = Ouvrir(12);
  // Ten spaces begin each type line, and also the first line of the midnight action: 00:00:00
  // means no time, so no hour is written there.
  const QString d = QString(10, u' ');
  const QString divers = d + QStringLiteral("Divers");
  // The types read from the texts: "Réunion ...", "Appeler ...".
  const QString typeReunion = d + QStringLiteral("Réunion"), typeAppel = d + QStringLiteral("Contact téléphonique");
  // Each number is looked up before the expected list is built.
  const QString appel = QString::number(Num("Appeler")), reunion = QString::number(Num("Réunion")),
                relance = QString::number(Num("Relance")), sans = QString::number(Num("Sans"));
  EXPECT_EQ(Lignes(panneau->ListeActions()),
            QStringList({u's' + reunion + u'|' + d + QStringLiteral("Durand|gras"), u't' + reunion + u'|' + typeReunion,
                         u's' + appel + QStringLiteral("|10:30 Lambert SA|gras"), u't' + appel + u'|' + typeAppel,
                         u's' + relance + QStringLiteral("|16:00 Durand"), u't' + relance + u'|' + divers,
                         u's' + sans + QStringLiteral("|17:00 |gras"), u't' + sans + u'|' + divers}));
  EXPECT_EQ(Arbres::CouleurTexte(*panneau->ListeActions()->topLevelItem(1)), 0x606060);
  // In twips, with a tolerance of 15 for the rounding to whole pixels.
  EXPECT_NEAR(Placement::Hauteur(panneau), 5760 - 115, 15) << "four actions keep the full height";
  // 6 March holds a single action for this user, hence two nodes. The click also puts the
  // inactivity counter back to 0.
  Souris::Cliquer(panneau->findChild<QWidget*>(QStringLiteral("JourSuivant")), QPoint(3, 5));
  EXPECT_EQ(Lignes(panneau->ListeActions()).size(), 2);
  EXPECT_EQ(panneau->CompteurInactivite(), 0);
}

// A right click only selects the action and shows its menu, a left click opens it and closes the
// panel. The type line serves for the first and the company line for the second, so both lead to
// the action.
TEST_F(ActionsDuJourTest, LeClicGaucheOuvreLActionLeClicDroitLeMenu) {
  FormPopMenu* panneau = Ouvrir(12);
  const int appel = Num("Appeler");
  CliquerNoeud(panneau->ListeActions(), QStringLiteral("t%1").arg(appel), Qt::RightButton);
  EXPECT_TRUE(panneau->ClicDroit());
  EXPECT_EQ(panneau->NumEvtSel(), appel);
  EXPECT_TRUE(panneau->MenuEvt()->isVisible());
  EXPECT_EQ(panneau->MenuEvt()->defaultAction()->text(), QStringLiteral("Détail"));
  // Closed by hand, as no entry is chosen in this test.
  panneau->MenuEvt()->hide();
  Laisser();
  EXPECT_TRUE(PanneauCharge());
  CliquerNoeud(panneau->ListeActions(), QStringLiteral("s%1").arg(appel));
  QWidget* editeur = Fenetres::Instance(QStringLiteral("FormAction"));
  ASSERT_TRUE(editeur && editeur->isVisible());
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("Société"))->text(), QStringLiteral("Lambert SA"));
  EXPECT_EQ(editeur->findChild<QPlainTextEdit*>(QStringLiteral("TexteAction"))->toPlainText(), QStringLiteral("Appeler M. Lambert"));
  Laisser();
  EXPECT_FALSE(PanneauCharge());
}

// The handlers act on the event selected by the right click, so that click comes first. Marking as
// done and deleting keep the node list in step with the table; the detail keeps the panel open,
// going to the company closes it.
TEST_F(ActionsDuJourTest, LeMenuMontreMarqueSupprimeOuMeneALaSociete) {
  FormPopMenu* panneau = Ouvrir(12);
  const int appel = Num("Appeler");
  CliquerNoeud(panneau->ListeActions(), QStringLiteral("s%1").arg(appel), Qt::RightButton);
  panneau->MenuEvt()->hide();
  panneau->MenuEvtFait_Click();
  EXPECT_TRUE(base->Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {appel}).valeur.toString().contains(
      QStringLiteral("Tâche exécutée le")));
  // The node must change at once, without the panel being opened again.
  EXPECT_FALSE(Arbres::EstGras(*Noeud(panneau->ListeActions(), QStringLiteral("s%1").arg(appel))));
  // The answer is queued beforehand because the question is put and answered inside the call that
  // follows.
  reponses->Prevoir(Reponse::Annuler);
  panneau->MenuEvtSuppr_Click();
  EXPECT_TRUE(Noeud(panneau->ListeActions(), QStringLiteral("s%1").arg(appel))) << "answered no";
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Confirmez-vous la suppression de cet évènement ?"));
  panneau->MenuEvtAff_Click();
  EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("FormAction")));
  Laisser();
  EXPECT_TRUE(PanneauCharge()) << "the detail keeps the panel";
  panneau->MenuEvtSoc_Click();
  // 7 is the company of the selected action, now the one shown in FormProspect.
  EXPECT_EQ(Fenetres::Instance(QStringLiteral("FormProspect"))->property("Num").toString(), QStringLiteral("7"));
  Laisser();
  EXPECT_FALSE(PanneauCharge());
  // The former panel is unloaded, so a new one is opened and the action selected again before the
  // second attempt to delete.
  panneau = Ouvrir(12);
  CliquerNoeud(panneau->ListeActions(), QStringLiteral("s%1").arg(appel), Qt::RightButton);
  panneau->MenuEvt()->hide();
  reponses->Prevoir(Reponse::Ok);
  panneau->MenuEvtSuppr_Click();
  EXPECT_FALSE(Noeud(panneau->ListeActions(), QStringLiteral("s%1").arg(appel)));
  // The row itself is gone, not just its node: the query finds no value.
  EXPECT_FALSE(base->Valeur(QStringLiteral("SELECT Num FROM Evenements WHERE Num = ?"), {appel}).valeur.isValid());
}

// Clicking a template hands its name and the current company to the document generator, replaced
// here by a double that records its calls. The panel stays loaded afterwards.
TEST_F(PanneauListesTest, LesModelesVontAuGenerateurAvecLaSociete) {
  Doubler(QStringLiteral("FormGenerDoc"));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele) VALUES ('Relance', 1), ('Courrier', 2)")));
  Fenetres::Instance(QStringLiteral("FormProspect"))->setProperty("Num", QStringLiteral("417"));
  FormPopMenu* panneau = Ouvrir(8);
  ASSERT_EQ(panneau->ListeModeles()->topLevelItemCount(), 2);
  // The templates come sorted by name: Courrier first, though it was inserted last.
  EXPECT_EQ(panneau->ListeModeles()->topLevelItem(0)->text(0), QStringLiteral("Courrier"));
  QTreeWidgetItem* relance = panneau->ListeModeles()->topLevelItem(1);
  Souris::Cliquer(panneau->ListeModeles()->viewport(), panneau->ListeModeles()->visualItemRect(relance).center());
  EcranDouble* generateur = Double(QStringLiteral("FormGenerDoc"));
  ASSERT_TRUE(generateur);
  // FormProspect holds the number as a text, compared here as an integer.
  EXPECT_EQ(generateur->property("NumSoc").toInt(), 417);
  EXPECT_EQ(generateur->property("NomModeleChoisi").toString(), QStringLiteral("Relance"));
  EXPECT_EQ(generateur->appels, QStringList{QStringLiteral("RendreModele 0")});
  EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("8"));
  Laisser();
  EXPECT_TRUE(PanneauCharge());
}

// The keys tell the two kinds of node apart: "c" and a name for a category, "r" and a number for a
// report. A category click shows the reports window with an empty query; a report click loads the
// saved query and runs it.
TEST_F(PanneauListesTest, UnRapportSeChargeEtSExecuteUneCategorieNeChargeRien) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Requetes (NomReq, Categorie, ContenuReq) VALUES "
                                            "('Clients de Lyon', 'Ventes', 'SELECT RaisonSociale FROM Societes')")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES ('Lambert SA')")));
  QTreeWidget arbre;
  auto* categorie = new QTreeWidgetItem(&arbre, {QStringLiteral("Ventes")});
  Arbres::DefinirCle(*categorie, QStringLiteral("cVentes"));
  // r1 refers to the report inserted above, the first row of Requetes.
  Arbres::DefinirCle(*new QTreeWidgetItem(categorie, {QStringLiteral("Clients de Lyon")}), QStringLiteral("r1"));
  ASSERT_TRUE(Arbres::SauverArbre(arbre, QStringLiteral("ListeRapports.txt")));
  FormPopMenu* panneau = Ouvrir(9);
  QTreeWidgetItem* noeud = Noeud(panneau->ListeRapports(), QStringLiteral("cVentes"));
  ASSERT_TRUE(noeud && noeud->isExpanded());
  Souris::Cliquer(panneau->ListeRapports()->viewport(), panneau->ListeRapports()->visualItemRect(noeud).center());
  auto* rapports = qobject_cast<FormReporting*>(Fenetres::Instance(QStringLiteral("FormReporting")));
  ASSERT_TRUE(rapports && rapports->isVisible());
  auto* page = rapports->findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
  ASSERT_TRUE(page);
  EXPECT_EQ(rapports->findChild<QPlainTextEdit*>(QStringLiteral("Requete"))->toPlainText(), QString());
  // Company Lambert SA is already in the table, so its absence here shows that no query has run
  // yet.
  EXPECT_FALSE(page->toPlainText().contains(QStringLiteral("Lambert SA")));
  // Looked up by its key in the panel's own list; the tree built above served only to write the
  // file.
  noeud = Noeud(panneau->ListeRapports(), QStringLiteral("r1"));
  Souris::Cliquer(panneau->ListeRapports()->viewport(), panneau->ListeRapports()->visualItemRect(noeud).center());
  EXPECT_EQ(rapports->findChild<QPlainTextEdit*>(QStringLiteral("Requete"))->toPlainText(),
            QStringLiteral("SELECT RaisonSociale FROM Societes"));
  // The name can come only from the query's result, as the query's text does not contain it.
  EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("Lambert SA"))) << page->toPlainText().toStdString();
  Laisser();
  EXPECT_TRUE(PanneauCharge());
}

// The link's placeholder is recognised in both spellings and replaced by the current company's
// name, encoded for a query string. Each click first shows a waiting page, then goes to the
// address.
TEST_F(PanneauListesTest, LesLiensCherchentLaSocieteEncodeeDansLAdresse) {
  Fenetres::Enregistrer(QStringLiteral("FormNewWeb"), [] { return new NavigateurDouble; });
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Liens (TitreLien, Lien) VALUES ('Annuaire', 'https://annuaire.fr/?q=#RaisonSociale#+'), "
      "('Accueil', 'https://brennix.fr/'), ('Carte', 'https://carte.fr/?q=#raisonsociale#&z=1')")));
  BoitesEcrans::Ecrire(Fenetres::Instance(QStringLiteral("FormProspect")), QStringLiteral("RaisonSociale"),
                       QStringLiteral("Durand & Fils Lyon"));
  FormPopMenu* panneau = Ouvrir(4);
  EXPECT_EQ(panneau->Recherche()->text(), QStringLiteral("Durand & Fils Lyon"));
  EXPECT_TRUE(panneau->ListeSites()->isEnabled());
  ASSERT_EQ(panneau->ListeSites()->count(), 2) << "a link without the name's keyword is not listed";
  // An entry shows the title in capitals, four tabs and then the address as stored, its
  // placeholder not yet replaced.
  EXPECT_EQ(panneau->ListeSites()->item(0)->text(), QStringLiteral("ANNUAIRE\t\t\t\thttps://annuaire.fr/?q=#RaisonSociale#+"));
  struct Cas {
    int ligne;
    const char* adresse;
  };
  // Spaces become + and the ampersand %26, so the name cannot start a parameter of its own, while
  // the link's own &z=1 is kept. The + that ends the first stored link does not appear in the
  // address reached.
  for (const Cas& c : {Cas{0, "https://annuaire.fr/?q=Durand+%26+Fils+Lyon"}, Cas{1, "https://carte.fr/?q=Durand+%26+Fils+Lyon&z=1"}}) {
    QListWidgetItem* item = panneau->ListeSites()->item(c.ligne);
    Souris::Cliquer(panneau->ListeSites()->viewport(), panneau->ListeSites()->visualItemRect(item).center());
    auto* navigateur = qobject_cast<NavigateurDouble*>(Fenetres::Instance(QStringLiteral("FormNewWeb")));
    ASSERT_TRUE(navigateur);
    ASSERT_GE(navigateur->navigations.size(), 2);
    // The waiting page is the navigation before last and carries no header after the bar; the real
    // address is the last and sends a user agent.
    EXPECT_EQ(navigateur->navigations.at(navigateur->navigations.size() - 2),
              QStringLiteral("about:<html>chargement en cours...</html>|"));
    EXPECT_EQ(navigateur->navigations.last(),
              QString::fromLatin1(c.adresse) + QStringLiteral("|User-Agent: Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"));
    EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("FormNewWeb")));
  }
  // The list can be used from three characters on: "Du" disables it, "Dur" enables it again.
  for (const auto& [texte, actif] : {std::pair{"Du", false}, std::pair{"Dur", true}}) {
    panneau->Recherche()->setText(QString::fromLatin1(texte));
    EXPECT_EQ(panneau->ListeSites()->isEnabled(), actif) << texte;
  }
}

}  // namespace
