// The inbox window offscreen on a real database: its cache, its refresh,
// the clicks and the commands of its menu bar.

#include "MessagerieTest.h"
#include "TemoinParametres.h"
#include "TemoinsMessagerie.h"
#include "core/Arbres.h"
#include "core/BoitesEcrans.h"
#include "core/BoiteSaisie.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/ServicesDossiers.h"
#include "core/TraceProcessus.h"
#include "mail/FormEnvoiMail.h"
#include "mail/FormMessagerie.h"
#include "mail/ListeMessagerie.h"
#include "mail/NomsMail.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"
#include "settings/NomsParametres.h"

#include "platform/outlook/PasserelleOutlook.h"

#include <QDir>
#include <QFrame>
#include <QHelpEvent>
#include <QRadioButton>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace M = Messagerie;

namespace {

// Fixture for the inbox tests. A test fills the database through the base class, calls Ouvrir() to
// build a window, drives it by calling its handlers directly, then reads the tree, the labels or
// the database back. The window belongs to m_fenetre, so the helpers that look inside it need an
// Ouvrir() first.
class FormMessagerieTest : public MessagerieTest {
 protected:
  // The witnesses keep their records in static lists, which outlive a test, so they are emptied
  // before the next one reads them. The mail reader and the settings window are replaced by
  // witnesses, while the composer is the real FormEnvoiMail, so replies and forwards can be
  // checked in its own fields.
  void SetUp() override {
    MessagerieTest::SetUp();
    TemoinRecupMails::appels.clear();
    TemoinParametres::pages.clear();
    Fenetres::Enregistrer(NomsMail::FormRecupMails::Nom, [] { return new TemoinRecupMails; });
    Fenetres::Enregistrer(NomsMail::FormEnvoiMail::Nom, [] { return new FormEnvoiMail; });
    Fenetres::Enregistrer(NomsParametres::FormParametres::Nom, [] { return new TemoinParametres; });
  }
  // The window goes first, while what the base class set up still exists. The Outlook importer is
  // put back to null because a test may install a lambda that captures its own local variables by
  // reference, and calling it after that test would read dead memory.
  void TearDown() override {
    m_fenetre.reset();
    DefinirImporteurMailsOutlook(nullptr);
    MessagerieTest::TearDown();
  }

  // The old window is destroyed before the new one is built. Assigning make_unique alone would
  // construct the second while the first is still alive. Node pointers and references taken before
  // a call to Ouvrir() are dangling after it.
  FormMessagerie& Ouvrir() {
    m_fenetre.reset();
    m_fenetre = std::make_unique<FormMessagerie>();
    return *m_fenetre;
  }
  QTreeWidget& Arbre() { return *m_fenetre->findChild<QTreeWidget*>(QStringLiteral("TreeView1")); }
  QTreeWidgetItem* Noeud(const QString& cle) { return Arbres::NoeudDeCle(Arbre(), cle); }
  // Builds the key of a message's rows: 's', the number, then a suffix. Message 42 has "s42" for
  // its main row, "s42det" for its subject and "s42ver" for its result. Journal notes use the
  // prefix 'e' and go through the other overload.
  QTreeWidgetItem* Noeud(qint64 num, const char* suite = "") {
    return Noeud(u's' + QString::number(num) + QString::fromLatin1(suite));
  }
  // Calls the click handler without any mouse event, so the window need not be shown. A missing
  // node fails the test, but ASSERT_TRUE leaves just this helper: the lines of the test after the
  // call still run.
  void Cliquer(QTreeWidgetItem* noeud) {
    ASSERT_TRUE(noeud);
    m_fenetre->TreeView1_NodeClick(noeud);
  }
  // The text as the reader sees it, tags removed. Markup that shows up here was therefore escaped
  // before it reached the browser, which several tests rely on.
  QString Pane() { return m_fenetre->findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"))->toPlainText(); }
  QString Libelle(const char* nom) { return m_fenetre->findChild<QLabel*>(QString::fromLatin1(nom))->text(); }
  static QString CheminCache() { return Chemins::FichierTemporaire(QStringLiteral("ListeMails.txt")); }
  // Each node as key|text|image|colour|bold, in tree order.
  QStringList Etat() {
    // Flattens the tree into strings so that two states can be compared with one EXPECT_EQ. A
    // negative colour is written as 0, so a node without a colour of its own and one whose colour
    // is 0 count as equal.
    QStringList lignes;
    for (QTreeWidgetItemIterator it(&Arbre()); *it; ++it)
      lignes << QStringList{Arbres::Cle(**it), (*it)->text(0), QString::number(Arbres::Image(**it)),
                            QString::number(qMax<qint64>(Arbres::CouleurTexte(**it), 0)), Arbres::EstGras(**it) ? "1" : "0"}
                    .join(u'|');
    return lignes;
  }
  // Sets a file's modification time, so that tests can make the cache or the trace older without
  // waiting. ReadWrite leaves the contents in place, where WriteOnly alone would empty the file,
  // and setFileTime needs the file open.
  static void Dater(const QString& chemin, const QDateTime& quand) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(quand, QFileDevice::FileModificationTime));
  }
  // The time inside the text is constant; what the tests vary is the file's modification time. It
  // is set after the writing, since writing would bring it back to the present.
  static void EcrireTrace(const QString& etape, const QDateTime& quand) {
    TraceProcessus::Ecrire(QStringLiteral("11/03/2026 09:59:00") + etape, 1);
    Dater(TraceProcessus::Fichier(), quand);
  }

  std::unique_ptr<FormMessagerie> m_fenetre;
};

// The first opening builds the tree from the database and saves it, the second reads it back.
// Commas and double quotes in names, subjects and results must survive the trip without shifting a
// field.
TEST_F(FormMessagerieTest, LeCacheRendLesTextesAvecVirgulesALIdentique) {
  const qint64 acme = AjouterSociete(QStringLiteral("Dupont, Fils & Cie"));
  Message m;
  m.nomExpediteur = QStringLiteral("Martin, Jean \"JM\"");
  m.sujet = QStringLiteral("Devis, relance, \"urgent\"");
  // The ",1," inside the result looks just like a separated field, so a reader that cut the line
  // at each comma would go wrong here.
  m.resultat = QStringLiteral("Ajout evt. ,1,");
  m.numSoc = acme;
  AjouterMessage(m);
  AjouterNote(QStringLiteral("2026-03-10 11:00:00"), QStringLiteral("Envoi E-mail à L'Été, SA <e@x.fr>"));
  Ouvrir();
  ASSERT_TRUE(QFileInfo::exists(CheminCache()));
  // The cache holds the captions without their counts.
  const QStringList avant = Etat();
  // The reopened tree has captions without counts, so CompterNonLus puts them back before the
  // comparison with the state of the first window.
  Ouvrir();
  M::CompterNonLus(Arbre());
  EXPECT_EQ(Etat(), avant);
  EXPECT_TRUE(Etat().join(u'\n').contains(QStringLiteral("Martin, Jean \"JM\" - Dupont, Fils & Cie")));
}

TEST_F(FormMessagerieTest, LaFenetreSOuvreDuCacheSansRequete) {
  for (int i = 0; i < 30; ++i) {
    Message m;
    m.dateHeure = Horloge::TexteBase(kMaintenant.addSecs(-1800 * i));
    AjouterMessage(m);
  }
  // The trace is ten minutes old and the cache is about to be written now, so the cache is the
  // newer of the two and the second opening may use it.
  EcrireTrace(QStringLiteral(" : Fin"), QDateTime::currentDateTime().addSecs(-600));
  Ouvrir();
  const QStringList construit = Etat();
  // The first window is destroyed before the spy starts counting, so that a query made while it
  // closes could not be mistaken for one made by the second opening.
  m_fenetre.reset();
  EspionRequetes espion(*base);
  Ouvrir();
  EXPECT_EQ(espion.Nombre(), 0);
  EXPECT_EQ(Etat(), construit);
  EXPECT_EQ(Noeud(M::kMessagesRecus)->text(0), QStringLiteral("Messages reçus (30)"));
  EXPECT_TRUE(Arbres::EstGras(*Noeud(M::kMessagesRecus)));
}

TEST_F(FormMessagerieTest, LaFenetreReconstruitQuandLaTraceEstPlusRecente) {
  Ouvrir();
  // Added after the first opening, so the message is absent from the saved cache. It can appear in
  // the tree only if the second opening reads the database again.
  const qint64 n = AjouterMessage({});
  // The cache is put five minutes back and the trace one minute back. The trace is then 240
  // seconds newer, which is what makes the window rebuild instead of reading its cache.
  Dater(CheminCache(), QDateTime::currentDateTime().addSecs(-300));
  EcrireTrace(QStringLiteral(" : Traitement des Emails"), QDateTime::currentDateTime().addSecs(-60));
  Ouvrir();
  EXPECT_TRUE(Noeud(n));
}

TEST_F(FormMessagerieTest, LeMinuteurRechargeApresLaFinMemeDansUneMinutePassee) {
  // At opening the trace stands at a step that is not the end of a run. The later " : Fin" is thus
  // a change the timer has to notice.
  EcrireTrace(QStringLiteral(" : Epuration des Emails"), QDateTime::currentDateTime().addSecs(-900));
  Ouvrir();
  const qint64 n = AjouterMessage({});
  // The run ended in an earlier minute, after the cache was saved.
  Dater(CheminCache(), QDateTime::currentDateTime().addSecs(-600));
  EcrireTrace(QStringLiteral(" : Fin"), QDateTime::currentDateTime().addSecs(-300));
  // The file times set here come from the real clock, so the program's clock is brought to the
  // same moment before the timer compares them.
  Horloge::Fixer(QDateTime::currentDateTime());
  m_fenetre->Timer1_Timer();
  EXPECT_TRUE(Noeud(n));
  EXPECT_TRUE(Libelle("Etat").startsWith(QStringLiteral("Dernières actualisation le ")));
  // Once only for one end of run.
  const qint64 n2 = AjouterMessage({});
  // The cache is made older than the trace once more. By dates alone a reload would be due again,
  // so the missing n2 shows that an end of run already handled is remembered.
  Dater(CheminCache(), QDateTime::currentDateTime().addSecs(-600));
  m_fenetre->Timer1_Timer();
  EXPECT_FALSE(Noeud(n2));
}

TEST_F(FormMessagerieTest, CentCinquanteNonLusEnGras) {
  // The 150 inserts share one transaction, so they are committed together and not one by one. It
  // must be validated before the window opens.
  ASSERT_TRUE(base->Debuter());
  for (int i = 0; i < 150; ++i) {
    Message m;
    m.dateHeure = Horloge::TexteBase(kMaintenant.addSecs(-60 * i));
    AjouterMessage(m);
  }
  ASSERT_TRUE(base->Valider());
  Ouvrir();
  EXPECT_EQ(Noeud(M::kMessagesRecus)->text(0), QStringLiteral("Messages reçus (150)"));
  EXPECT_TRUE(Arbres::EstGras(*Noeud(M::kMessagesRecus)));
  // A folder with nothing unread keeps its bare name, without "(0)", and that name is the same
  // text as its key.
  EXPECT_EQ(Noeud(M::kAccuses)->text(0), M::kAccuses);
}

TEST_F(FormMessagerieTest, UnClicAfficheEtMarqueLu) {
  const qint64 acme = AjouterSociete(QStringLiteral("ACME"), QStringLiteral("1 rue Haute"), QStringLiteral("29000"),
                                     QStringLiteral("Quimper"));
  Message m;
  m.numSoc = acme;
  m.sujet = QStringLiteral("Offre");
  const qint64 n = AjouterMessage(m);
  Message appel;
  appel.dateHeure = QStringLiteral("2026-03-11 08:00:00");
  appel.contenu = QStringLiteral("Appel de 0612");
  const qint64 a = AjouterMessage(appel);
  Ouvrir();
  // A click on the subject row moves the selection to the message's main row but does not mark it
  // as read; that takes a click on the main row itself.
  Cliquer(Noeud(n, "det"));
  EXPECT_EQ(Arbre().currentItem(), Noeud(n));
  EXPECT_EQ(Champ(QStringLiteral("SELECT Vu FROM Messages WHERE Num = %1").arg(n)), QString());  // the subject line is not bold
  Cliquer(Noeud(n));
  // Reading stores the user's name in parentheses in Vu, and the open tree follows at once: the
  // row loses its bold and takes the image of a read message.
  EXPECT_EQ(Champ(QStringLiteral("SELECT Vu FROM Messages WHERE Num = %1").arg(n)), QStringLiteral("(Marie)"));
  EXPECT_FALSE(Arbres::EstGras(*Noeud(n)));
  EXPECT_EQ(Arbres::Image(*Noeud(n)), M::kImageLu);
  EXPECT_TRUE(Pane().contains(QStringLiteral("Sujet : Offre")));
  EXPECT_EQ(Libelle("DetailContact"), QStringLiteral("JEAN MARTIN\njean.martin@acme.fr\n\nACME\n1 rue Haute\n29000 Quimper"));
  EXPECT_EQ(Libelle("ConsulterSoc"), QStringLiteral("Consulter la société ACME"));
  EXPECT_EQ(m_fenetre->NumSocAffichee(), acme);
  // A phone call loses its bold like a mail, but keeps the call image where a mail changes to the
  // read one.
  Cliquer(Noeud(a));
  EXPECT_EQ(Arbres::Image(*Noeud(a)), M::kImageAppel);
  EXPECT_FALSE(Arbres::EstGras(*Noeud(a)));
}

TEST_F(FormMessagerieTest, UnMessageDUneAutreBoiteLaisseLePanneau) {
  const qint64 n = AjouterMessage({});
  Message autre;
  autre.dateHeure = QStringLiteral("2026-03-11 08:00:00");
  autre.nomDestinataire = QStringLiteral("<b>x</b>");
  autre.emailDestinataire = QString();
  Regler("CodeUtilisateur", QString());
  const qint64 b = AjouterMessage(autre);
  Regler("EmailSociete", QString());  // lists the '' rows
  Ouvrir();
  Cliquer(Noeud(n));
  const QString panneau = Libelle("DetailContact");
  Cliquer(Noeud(b));
  // The pane names the addressee instead of showing the message. The tags appear as typed, so the
  // name was escaped: rendered as HTML it would have come out as a bold "x".
  EXPECT_EQ(Pane().trimmed(), QStringLiteral("Email destiné à <b>x</b>"));
  // The contact panel still describes the message clicked before, because the click stopped before
  // filling it.
  EXPECT_EQ(Libelle("DetailContact"), panneau);
}

// What the bottom bar and the quick panel ask of the inbox: a folder opened
// by its key (the received mails closed unless they are the one), or a list
// of keys expanded in order.
TEST_F(FormMessagerieTest, LesDossiersSOuvrentParLeurCle) {
  Message m;
  AjouterMessage(m);
  Ouvrir();
  struct Cas {
    QString cle;
    bool messagesOuverts;
  };
  for (const Cas& c : {Cas{M::kMessagesRecus, true}, Cas{M::kAppelsRecus, false}}) {
    // Both folders are put in a known state before each case: received mails open, calls closed.
    // What is read after OuvrirDossier then comes from that call and not from the case before.
    Noeud(M::kMessagesRecus)->setExpanded(true);
    Noeud(M::kAppelsRecus)->setExpanded(false);
    m_fenetre->OuvrirDossier(c.cle);
    EXPECT_TRUE(Noeud(c.cle)->isExpanded()) << c.cle.toStdString();
    EXPECT_EQ(Noeud(M::kMessagesRecus)->isExpanded(), c.messagesOuverts) << c.cle.toStdString();
  }
  // A key that matches no node must be taken without a crash and must not open the received mails,
  // which the last case left closed.
  m_fenetre->OuvrirDossier(QStringLiteral("pas un dossier; DROP TABLE"));
  EXPECT_FALSE(Noeud(M::kMessagesRecus)->isExpanded());
  // The whole tree is folded first, so that the three checks below see just what DeplierDossiers
  // opened. The parent's key comes before its child's in the list.
  for (QTreeWidgetItemIterator it(&Arbre()); *it; ++it) (*it)->setExpanded(false);
  m_fenetre->DeplierDossiers({M::kRacineTelephonie, M::kAppelsRecus});
  EXPECT_TRUE(Noeud(M::kRacineTelephonie)->isExpanded());
  EXPECT_TRUE(Noeud(M::kAppelsRecus)->isExpanded());
  EXPECT_FALSE(Noeud(M::kMessagesRecus)->isExpanded());
}

TEST_F(FormMessagerieTest, SupprimerRetireLesTroisLignesPuisRestaurer) {
  Message m;
  m.resultat = QStringLiteral("Ajout evt. ACME");
  const qint64 n = AjouterMessage(m);
  Ouvrir();
  ASSERT_TRUE(Noeud(n, "det") && Noeud(n, "ver"));
  // With nothing selected yet, deleting asks for a selection and changes nothing. After a deletion
  // the selection is -1 instead, and the same menu stays silent.
  m_fenetre->MenuM_Click(4);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Veuillez d'abord sélectionner un message")});
  Cliquer(Noeud(n, "ver"));
  m_fenetre->MenuM_Click(4);
  // Deleting keeps the row in the table and sets its Type to DELETED, which is what allows the
  // message to be restored further down.
  EXPECT_EQ(Champ(QStringLiteral("SELECT Type FROM Messages")), QStringLiteral("DELETED"));
  EXPECT_FALSE(Noeud(n) || Noeud(n, "det") || Noeud(n, "ver"));
  EXPECT_EQ(m_fenetre->NumSelection().toInt(), -1);
  // The selection is -1: no question, no row.
  m_fenetre->MenuM_Click(2);
  EXPECT_EQ(reponses->Textes().size(), 1);
  // The deletion took the three rows out of the open tree. It takes this reload to bring the
  // message back, now under the deleted folder.
  m_fenetre->ChargerListe(0);
  ASSERT_TRUE(Noeud(n));
  EXPECT_EQ(Noeud(n)->parent(), Noeud(M::kSupprimes));
  Cliquer(Noeud(n));
  m_fenetre->MenuRestaurer_Click();
  EXPECT_EQ(Champ(QStringLiteral("SELECT Type FROM Messages")), QString());
  // The test reloads nothing between the restore and this check, so MenuRestaurer_Click itself has
  // to bring the tree up to date.
  EXPECT_EQ(Noeud(n)->parent(), Noeud(M::kMessagesRecus));
}

// Notes and messages are numbered separately, so the same number can exist in both. With a note
// selected, an action that kept the number and forgot the 'e' prefix would hit the message of that
// number.
TEST_F(FormMessagerieTest, ApresUneNoteDuJournalLesActionsNeTouchentAucunMessage) {
  Message m;
  const qint64 n = AjouterMessage(m);
  const qint64 acme = AjouterSociete(QStringLiteral("ACME"));
  // A note numbered like the message.
  ASSERT_TRUE(base->Executer(
      QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                     "VALUES (?, ?, '2026-03-10 10:00:00', '2026-03-10 10:00:00', 'Marie', 'Envoi E-mail à x')"),
      {n, acme}));
  Ouvrir();
  Cliquer(Noeud(u'e' + QString::number(n)));
  EXPECT_TRUE(Pane().contains(QStringLiteral("Envoi E-mail à x")));
  const QStringList avant = Lignes(QStringLiteral("SELECT * FROM Messages"));
  // An answer is ready in case the association asks for a company. If it wrongly went ahead it
  // would succeed and show in the tables, instead of failing for want of an answer.
  RepondeurSaisieScripte::Installer()->Prevoir(QStringLiteral("ACME"));
  m_fenetre->MenuM_Click(4);
  m_fenetre->MenuRestaurer_Click();
  m_fenetre->MenuAssocier_Click();
  m_fenetre->MenuM_Click(2);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT * FROM Messages")), avant);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("1")});
  // Four actions were tried (delete, restore, associate, reply) and each one must give the same
  // refusal, hence the list of four equal texts.
  EXPECT_EQ(reponses->Textes(), QStringList(4, QStringLiteral("Cette action ne s'applique qu'aux messages reçus")));
  EXPECT_TRUE(Noeud(n));
  EXPECT_EQ(BoitesEcrans::Lire(Fenetres::Instance(NomsMail::FormEnvoiMail::Nom), QStringLiteral("Sujet")), QString());
}

// The message shown and the message selected are made to differ: na stays in the pane while nb is
// selected. The association has to copy the content of the selected one.
TEST_F(FormMessagerieTest, LAssociationCopieLeContenuDuMessageSelectionne) {
  AjouterSociete(QStringLiteral("ACME"));
  Message a;
  a.contenu = QStringLiteral("Contenu affiché");
  const qint64 na = AjouterMessage(a);
  Message b;
  b.dateHeure = QStringLiteral("2026-03-11 08:00:00");
  b.contenu = QStringLiteral("Contenu de l'autre boîte");
  b.emailDestinataire = QStringLiteral("CONTACT@brennix.test");
  const qint64 nb = AjouterMessage(b);
  Regler("MonEmail", QStringLiteral("marie@brennix.test"));
  Ouvrir();
  Cliquer(Noeud(na));
  // The address changes once the tree is built, so nb is still listed but no longer matches the
  // addressee check when it is clicked.
  Regler("EmailSociete", QStringLiteral("autre@brennix.test"));
  Cliquer(Noeud(nb));  // stops at the addressee check
  auto saisies = RepondeurSaisieScripte::Installer();
  saisies->Prevoir(QStringLiteral("ACME"));
  m_fenetre->MenuAssocier_Click();
  ASSERT_EQ(saisies->Questions().size(), 1);
  EXPECT_EQ(saisies->Questions()[0].invite, QStringLiteral("Nom dela société"));
  // The copied text has its apostrophe replaced by a space and ends with a space: "l'autre boîte"
  // becomes "l autre boîte ".
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Detail FROM Evenements")), QStringList{QStringLiteral("Contenu de l autre boîte ")});
  EXPECT_EQ(Champ(QStringLiteral("SELECT ResultatMAJ FROM Messages WHERE Num = %1").arg(nb)), QStringLiteral("Ajout manuel ACME"));
  AjouterSociete(QStringLiteral("ACME Nord"));
  AjouterSociete(QStringLiteral("ACME Sud"));
  // "CME " with its final space is contained in both "ACME Nord" and "ACME Sud", so no single
  // company can be chosen. The message repeats the text as typed, space included.
  saisies->Prevoir(QStringLiteral("CME "));
  m_fenetre->MenuAssocier_Click();
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Plusieurs sociétés correspondent à CME ")});
}

TEST_F(FormMessagerieTest, RepondreEtTransferer) {
  Message m;
  m.sujet = QStringLiteral("RE:offre <b>");
  m.contenu = QStringLiteral("<script>x</script>");
  m.numSoc = AjouterSociete(QStringLiteral("ACME"));
  const qint64 n = AjouterMessage(m);
  Ouvrir();
  m_fenetre->MenuM_Click(3);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Veuillez d'abord sélectionner un message")});
  Cliquer(Noeud(n));
  m_fenetre->MenuM_Click(2);
  QWidget* composeur = Fenetres::Instance(NomsMail::FormEnvoiMail::Nom);
  ASSERT_TRUE(composeur);
  // The prefix is added without looking at the one already there, so "RE:offre <b>" becomes
  // "RE:RE:offre <b>".
  EXPECT_EQ(BoitesEcrans::Lire(composeur, QStringLiteral("Sujet")), QStringLiteral("RE:RE:offre <b>"));
  EXPECT_EQ(BoitesEcrans::Lire(composeur, QStringLiteral("Destinataire")), QStringLiteral("jean.martin@acme.fr"));
  EXPECT_EQ(BoitesEcrans::Lire(composeur, QStringLiteral("Emetteur")), QStringLiteral("Marie<marie@brennix.test>"));
  EXPECT_EQ(BoitesEcrans::Lire(composeur, QStringLiteral("NumSoc")), QString::number(m.numSoc));
  EXPECT_EQ(composeur->findChild<QWidget*>(QStringLiteral("HTMLED"))->property("url").toUrl().toLocalFile(),
            Chemins::FichierTemporaire(QStringLiteral("DHTML.html")));
  // The quoted subject and body are written to the page as escaped text, so tags received in a
  // mail are displayed and not interpreted.
  const QString page = Fichiers::LireFichier(Chemins::FichierTemporaire(QStringLiteral("email.html")));
  EXPECT_TRUE(page.contains(QStringLiteral("&lt;script&gt;x&lt;/script&gt;")));
  EXPECT_TRUE(page.contains(QStringLiteral("RE:offre &lt;b&gt;")));
  m_fenetre->MenuTransferer_Click();
  // The forward reuses the composer the reply filled. Its subject starts again from the message,
  // not from the "RE:RE:" in the field, and the reply's recipient must be gone.
  EXPECT_EQ(BoitesEcrans::Lire(composeur, QStringLiteral("Sujet")), QStringLiteral("FW:RE:offre <b>"));
  EXPECT_EQ(BoitesEcrans::Lire(composeur, QStringLiteral("Destinataire")), QString());
}

// The composer's message view shows the quoted mail, its accents whole,
// for a reply and for a forward.
TEST_F(FormMessagerieTest, LaReponseEtLeTransfertMontrentLeMessageCite) {
  Message m;
  m.sujet = QStringLiteral("Deuxième message d'Hélène");
  m.contenu = QStringLiteral("« Œuvre » livrée à Noël\r\nZoé");
  m.numSoc = AjouterSociete(QStringLiteral("L'Épicerie"));
  const qint64 n = AjouterMessage(m);
  for (const bool transfert : {false, true}) {
    Ouvrir();
    Cliquer(Noeud(n));
    if (transfert) m_fenetre->MenuTransferer_Click();
    else m_fenetre->MenuM_Click(2);
    auto* composeur = qobject_cast<FormEnvoiMail*>(Fenetres::Instance(NomsMail::FormEnvoiMail::Nom));
    ASSERT_TRUE(composeur);
    ASSERT_TRUE(composeur->HoteVueMessage()) << "the view was pointed at no page";
    // The page loads asynchronously, so its text can be read only once loading has ended. The wait
    // is bounded at 20 seconds, after which the test fails instead of hanging.
    ASSERT_TRUE(composeur->HoteVueMessage()->AttendrePage(20000));
    const QString vue = composeur->LireContenuApercu().value_or(QStringLiteral("<aucune page>"));
    EXPECT_TRUE(vue.contains(QStringLiteral("Deuxième message d'Hélène"))) << transfert << vue.toStdString();
    EXPECT_TRUE(vue.contains(QStringLiteral("« Œuvre » livrée à Noël"))) << transfert << vue.toStdString();
    // Unloading the composer gives the second pass a new one, so the forward cannot pass on the
    // page left by the reply.
    Fenetres::Decharger(NomsMail::FormEnvoiMail::Nom);
  }
}

TEST_F(FormMessagerieTest, LaReleveDemandeUneAdresseOuPasseParLeReleveur) {
  Regler("MonEmail", QString());
  Regler("EmailSociete", QString());
  Ouvrir();
  // One cancel, then two acceptances: three questions are asked but the settings open twice, both
  // times on page 1. The mail reader must not have been called at all.
  reponses->Prevoir(Reponse::Annuler);
  m_fenetre->MenuM_Click(0);
  reponses->Prevoir(Reponse::Ok);
  m_fenetre->MenuM_Click(0);
  reponses->Prevoir(Reponse::Ok);
  m_fenetre->MenuM_Click(1);
  ASSERT_EQ(reponses->Questions().size(), 3);
  EXPECT_EQ(reponses->Questions()[0].texte,
            QStringLiteral(" Afin de consulter vos Emails dans Brennix, il vous nécessaire de renseigner votre adresse "
                           "Email. Souhaitez-vous le faire maintenant ?"));
  EXPECT_EQ(reponses->Questions()[0].style, 1);
  EXPECT_EQ(reponses->Questions()[2].texte,
            QStringLiteral(" Afin de consulter vos Emails il vous nécessaire de renseigner votre adresse Email. "
                           "Souhaitez-vous le faire maintenant ?"));
  EXPECT_EQ(TemoinParametres::pages, (QList<int>{1, 1}));
  EXPECT_TRUE(TemoinRecupMails::appels.isEmpty());

  Regler("MonEmail", QStringLiteral("marie@brennix.test"));
  m_fenetre->MenuM_Click(1);
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Vous ne pouvez pas accéder à cette fonctionnalité"));

  QList<int> importes;
  // The importer records the number of days it is asked for. It captures importes by reference, so
  // it must not be called once this test has returned; TearDown removes it.
  DefinirImporteurMailsOutlook([&](int jours, const QString& dossier) {
    importes << jours;
    EXPECT_EQ(dossier, QStringLiteral("defaut"));
  });
  // Inserted behind the open window, so the message can show up only if the collection rebuilds
  // the list.
  const qint64 n = AjouterMessage({});
  Cocher("InterroMSO", 1);
  Cocher("InterroPOP3", 1);
  // With both sources ticked, the POP3 reader runs its two steps in order and the Outlook importer
  // is left alone. Once POP3 is unticked, the importer is called with 3 days and the reader's
  // count stays at 2.
  m_fenetre->MenuM_Click(0);
  EXPECT_EQ(TemoinRecupMails::appels, (QStringList{QStringLiteral("LireMails"), QStringLiteral("MAJbaseCourrier")}));
  EXPECT_TRUE(importes.isEmpty());
  EXPECT_TRUE(Noeud(n));  // the list rebuilt
  Cocher("InterroPOP3", 0);
  m_fenetre->MenuM_Click(0);
  EXPECT_EQ(importes, QList<int>{3});
  EXPECT_EQ(TemoinRecupMails::appels.size(), 2);
}

TEST_F(FormMessagerieTest, LesPremiersCorrespondantsEtLaListeDUneSociete) {
  const qint64 acme = AjouterSociete(QStringLiteral("ACME"));
  for (int i = 0; i < 12; ++i) {
    Message m;
    m.numSoc = acme;
    m.dateHeure = Horloge::TexteBase(kMaintenant.addSecs(-60 * i));
    m.sujet = QStringLiteral("Sujet %1").arg(i);
    AjouterMessage(m);
  }
  Ouvrir();
  m_fenetre->Timer1_Timer();  // more than 20 nodes: the top is filled
  auto* top = m_fenetre->findChild<QListWidget*>(QStringLiteral("TopEchanges"));
  ASSERT_EQ(top->count(), 1);
  EXPECT_EQ(top->item(0)->text(), QStringLiteral("1  ACME (12)"));
  const QByteArray cache = QFile(CheminCache()).exists() ? QByteArray("1") : QByteArray();
  // The date is noted before the click on the correspondent. The list that click displays must not
  // be saved over the cache, or the next opening would start from it instead of the usual list.
  const QDateTime dateCache = QFileInfo(CheminCache()).lastModified();
  m_fenetre->TopEchanges_Click(0);
  EXPECT_TRUE(Noeud(M::kAccuses)->isExpanded());  // every node expanded
  EXPECT_EQ(QFileInfo(CheminCache()).lastModified(), dateCache);
  EXPECT_FALSE(cache.isEmpty());
}

TEST_F(FormMessagerieTest, LaSuiteAfficheTout) {
  ASSERT_TRUE(base->Debuter());
  // One message more than the 500 loaded at first. The count follows the rows loaded, so it reads
  // 500 until the continuation row is clicked; then that row disappears and the count is 501.
  for (int i = 0; i < 501; ++i) {
    Message m;
    m.dateHeure = Horloge::TexteBase(kMaintenant.addSecs(-60 * i));
    AjouterMessage(m);
  }
  ASSERT_TRUE(base->Valider());
  Ouvrir();
  EXPECT_EQ(Noeud(M::kMessagesRecus)->text(0), QStringLiteral("Messages reçus (500)"));
  Cliquer(Noeud(M::kSuite));
  EXPECT_TRUE(m_fenetre->AfficherTout());
  EXPECT_FALSE(Noeud(M::kSuite));
  EXPECT_EQ(Noeud(M::kMessagesRecus)->text(0), QStringLiteral("Messages reçus (501)"));
}

TEST_F(FormMessagerieTest, LaVersionOriginaleEnTexte) {
  const qint64 n = AjouterMessage({});
  Ouvrir();
  Cliquer(Noeud(n));
  m_fenetre->VersionHTML_Click();
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Pas de version originale disponible")});
  // Opening a file for writing does not create missing directories, so the folder has to exist
  // first.
  QDir().mkpath(Chemins::DossierEmails());
  QFile eml(Chemins::FichierEmail(n));
  ASSERT_TRUE(eml.open(QIODevice::WriteOnly));
  eml.write("Subject: x\r\n\r\n<html><b>gras</b><img src=\"http://traceur.test/p.gif\"></html>\r\n");
  // Closing flushes the text to disk before the window reads it.
  eml.close();
  m_fenetre->VersionHTML_Click();
  // The tags are visible in the plain text, so the original is shown as source and not rendered.
  EXPECT_TRUE(Pane().contains(QStringLiteral("<b>gras</b>")));
}

TEST_F(FormMessagerieTest, LaDispositionRemetAuMinimum) {
  Ouvrir();
  // A hidden widget gets its resize event only when it is shown, so the window is shown first and
  // the layout reacts to each resize below.
  m_fenetre->show();
  m_fenetre->resize(Twips::VersPixels(4000), Twips::VersPixels(4000));
  // 4000 twips were asked for and the window puts itself back to 5000. The side frame is hidden at
  // 11000 and present at 15000, so its limit lies between the two.
  EXPECT_EQ(m_fenetre->width(), Twips::VersPixels(5000));
  m_fenetre->resize(Twips::VersPixels(11000), Twips::VersPixels(8000));
  EXPECT_TRUE(m_fenetre->findChild<QWidget*>(QStringLiteral("Frame2"))->isHidden());
  m_fenetre->resize(Twips::VersPixels(15000), Twips::VersPixels(8000));
  EXPECT_FALSE(m_fenetre->findChild<QWidget*>(QStringLiteral("Frame2"))->isHidden());
}

// A right click on a row opens the message menu on that row, whatever row
// was clicked before.
TEST_F(FormMessagerieTest, LeMenuDuClicDroitAgitSurLaLigneCliquee) {
  Message a;
  a.sujet = QStringLiteral("Commande d'Hélène");
  Message b;
  b.sujet = QStringLiteral("« Relance » de Zoé");
  b.dateHeure = QStringLiteral("2026-03-11 10:30:00");
  const qint64 na = AjouterMessage(a);
  const qint64 nb = AjouterMessage(b);
  Ouvrir();
  m_fenetre->resize(Twips::VersPixels(15000), Twips::VersPixels(9000));
  m_fenetre->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_fenetre.get()));
  QWidget* lignes = Arbre().viewport();
  // Scrolls first and measures afterwards, because the rectangle of a row is relative to the
  // viewport and changes with the scroll position.
  auto centre = [&](qint64 n) {
    QTreeWidgetItem* noeud = Noeud(n);
    Arbre().scrollToItem(noeud);
    return Arbre().visualItemRect(noeud).center();
  };
  // Selects the other row first. If the right click did not move the selection, the forward below
  // would carry the subject of na.
  QTest::mouseClick(lignes, Qt::LeftButton, {}, centre(na));
  ASSERT_EQ(Arbre().currentItem(), Noeud(na));
  QTest::mousePress(lignes, Qt::RightButton, {}, centre(nb));
  QTest::mouseRelease(lignes, Qt::RightButton, {}, centre(nb));
  auto* menu = m_fenetre->findChild<QMenu*>(QStringLiteral("MenuMessage"));
  ASSERT_TRUE(menu);
  // The menu may appear on a later turn of the event loop, so the test lets events run for up to
  // two seconds instead of checking at once.
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
  EXPECT_EQ(Arbre().currentItem(), Noeud(nb));
  menu->findChild<QAction*>(QStringLiteral("MenuTransferer"))->trigger();
  // Triggering the action directly does not close the popup, so it is hidden by hand.
  menu->hide();
  QWidget* composeur = Fenetres::Instance(NomsMail::FormEnvoiMail::Nom);
  ASSERT_TRUE(composeur);
  EXPECT_EQ(BoitesEcrans::Lire(composeur, QStringLiteral("Sujet")), QStringLiteral("FW:« Relance » de Zoé"));
}

TEST_F(FormMessagerieTest, ConsulterSansSocietePrevient) {
  const qint64 n = AjouterMessage({});
  Ouvrir();
  Cliquer(Noeud(n));
  // Two clicks on a message without a company, yet the warning must be recorded once.
  m_fenetre->DetailContact_Click();
  m_fenetre->ConsulterSoc_Click();
  EXPECT_EQ(reponses->Textes(),
            QStringList{QStringLiteral("Ce contact n'a pas été créé car le message a été considéré comme indésirable")});
}

}  // namespace

namespace {

TEST_F(FormMessagerieTest, LaFenetreSeTailleEtSeCentreSurLaFenetrePrincipale) {
  Fenetres::Enregistrer(QStringLiteral("Principale"), [] {
    auto* principale = new QWidget;
    principale->setGeometry(100, 50, Twips::VersPixels(30000), Twips::VersPixels(12000));
    return principale;
  });
  // The main window is loaded before the inbox, whose size and place are checked straight after
  // construction. In twips, the left margin is (30000 - 20000) / 2 = 5000 and the top one (12000 -
  // 10000) / 2 = 1000.
  QWidget* principale = Fenetres::Charger(QStringLiteral("Principale"));
  FormMessagerie& fenetre = Ouvrir();
  EXPECT_EQ(fenetre.width(), Twips::VersPixels(20000));  // at most 20000
  EXPECT_EQ(fenetre.height(), Twips::VersPixels(10000));
  EXPECT_EQ(fenetre.x(), principale->x() + principale->width() / 2 - fenetre.width() / 2);
  EXPECT_EQ(fenetre.y(), principale->y() + principale->height() / 2 - fenetre.height() / 2);
  // A new window has an invalid selection, which differs from the -1 left by a deletion.
  EXPECT_FALSE(fenetre.NumSelection().isValid());
  EXPECT_FALSE(fenetre.AfficherTout());
}

}  // namespace

namespace {

// The height a text needs over lines of at most largeur pixels, breaking
// words only when they are longer than a line.
int HauteurTexte(const QFont& police, const QString& texte, int largeur) {
  // The height of 100000 merely leaves room for any number of lines; boundingRect returns the
  // height the wrapped text really takes.
  return QFontMetrics(police).boundingRect(QRect(0, 0, largeur, 100000), Qt::TextWordWrap | Qt::TextWrapAnywhere, texte).height();
}

// Each shown row of a list: the whole row inside the list's width, and as
// high as its text needs over the row's width.
void VerifierLignes(QAbstractItemView& vue, const QList<QModelIndex>& lignes, const QString& ou) {
  // A maximum of 0 means there is nothing to scroll sideways.
  EXPECT_EQ(vue.horizontalScrollBar()->maximum(), 0) << qPrintable(ou);
  for (const QModelIndex& ligne : lignes) {
    const QRect r = vue.visualRect(ligne);
    // A row under a closed folder has no rectangle and is skipped, so callers can pass the whole
    // tree.
    if (!r.isValid()) continue;
    const QString texte = ligne.data().toString();
    const QVariant police = ligne.data(Qt::FontRole);
    // QRect::right() is the last pixel inside the rectangle: in a viewport 200 wide a full row
    // ends at 199, hence the - 1.
    EXPECT_LE(r.right(), vue.viewport()->width() - 1) << qPrintable(ou + u' ' + texte);
    // A rule line gives up some of its "_": its date is what must show.
    const QString montre = texte.startsWith(QStringLiteral("____")) ? texte.mid(texte.lastIndexOf(u'_') + 1) : texte;
    // Measured with the row's own font when it has one, since bold text is wider and may need
    // another line. The row may be higher than the text, never lower.
    EXPECT_GE(r.height(), HauteurTexte(police.isValid() ? police.value<QFont>() : vue.font(), montre, r.width()))
        << qPrintable(ou + u' ' + texte);
  }
}

// The rows of the folders and of the top correspondents show whole, at the
// sizes the inbox takes over a main window at 1600 x 1000 and at 1280 x 800,
// with long accented names and subjects, « », apostrophes, a name missing.
TEST_F(FormMessagerieTest, LesLignesDeLArbreEtDuTopTiennentDansLeurListe) {
  const QStringList societes{QStringLiteral("L'Œuvre « Réunie » des Artisans Boulangers de Châteauneuf-d'Ille"),
                             QStringLiteral("Société Générale d'Équipements Électriques Industriels"),
                             QStringLiteral("Hélène & Fils")};
  QList<qint64> nums;
  for (const QString& nom : societes) nums << AjouterSociete(nom);
  const QStringList sujets{
      QStringLiteral("Re: « Devis n°2026-118 » : précisions sur l'échéancier et les pénalités de retard"),
      QStringLiteral("Fwd: Réunion d'équipe « bilan trimestriel » déplacée à jeudi après-midi"),
      QStringLiteral("Œuvres complètes — livraison prévue à Noël")};
  const QList<QVariant> noms{QStringLiteral("Hélène O'Neil-Müller de la Rochefoucauld"), QVariant(),
                            QStringLiteral("Zoé « la Bretonne » Le Guénnec-Kerbrat")};
  // Index i % 3 gives each company four messages, one of the three senders being missing. Steps of
  // five hours spread them over 55 hours, so several days appear in the tree.
  for (int i = 0; i < 12; ++i) {
    Message m;
    m.numSoc = nums.at(i % 3);
    m.dateHeure = Horloge::TexteBase(kMaintenant.addSecs(-3600 * 5 * i));
    m.sujet = sujets.at(i % 3);
    m.nomExpediteur = noms.at(i % 3);
    m.resultat = QStringLiteral("Contact créé : Hélène O'Neil (L'Œuvre « Réunie »)");
    AjouterMessage(m);
  }
  for (const QSize ecran : {QSize(1600, 1000), QSize(1280, 800)}) {
    const QString ou = QStringLiteral("%1x%2").arg(ecran.width()).arg(ecran.height());
    Fenetres::Enregistrer(QStringLiteral("Principale"), [ecran] {
      auto* principale = new QWidget;
      principale->setGeometry(0, 0, ecran.width(), ecran.height() - 40);
      return principale;
    });
    Fenetres::Charger(QStringLiteral("Principale"));
    FormMessagerie& fenetre = Ouvrir();
    fenetre.show();
    // A click on the refresh label fills the top list without waiting for the timer.
    QTest::mouseClick(fenetre.findChild<QLabel*>(QStringLiteral("RefreshTop")), Qt::LeftButton);
    QApplication::processEvents();
    auto* top = fenetre.findChild<QListWidget*>(QStringLiteral("TopEchanges"));
    ASSERT_EQ(top->count(), 3) << qPrintable(ou);
    QList<QModelIndex> lignesTop;
    for (int i = 0; i < top->count(); ++i) lignesTop << top->model()->index(i, 0);
    VerifierLignes(*top, lignesTop, ou);
    QList<QModelIndex> lignesArbre;
    for (QTreeWidgetItemIterator it(&Arbre()); *it; ++it) {
      ASSERT_TRUE(Arbre().isVisible());
      lignesArbre << Arbre().indexFromItem(*it);
    }
    // Twelve messages of three rows each make 36, and the folders come on top. A smaller tree
    // would mean that rows were not built and the check below would prove little.
    ASSERT_GT(lignesArbre.size(), 36) << qPrintable(ou);
    VerifierLignes(Arbre(), lignesArbre, ou);
    // Unloaded so that the next pass creates a main window of its own size through the factory
    // registered again above.
    Fenetres::Decharger(QStringLiteral("Principale"));
  }
}

// The inbox over a 1280 x 800 main window: the day's rule line keeps its
// date on its own line, a subject longer than its line's fifty characters
// ends in "…" and shows whole under the pointer, and the link to a company
// of a long name ends in "…" within its width, the whole name in its hover
// text.
TEST_F(FormMessagerieTest, LaRegleDuJourLesSujetsEtLeLienSocieteNeSontJamaisCoupesSansLeDire) {
  const QString nom = QStringLiteral("ATELIER HELENE DE LA ROCHEFOUCAULD ET FILS, MENUISERIE D'ART");
  const qint64 atelier = AjouterSociete(nom);
  Message m;
  m.numSoc = atelier;
  m.dateHeure = QStringLiteral("2026-12-27 09:12:00");
  m.sujet = QStringLiteral("Re: « Devis n°2026-118 » : précisions sur l'échéancier et les pénalités de retard");
  const qint64 n = AjouterMessage(m);
  Fenetres::Enregistrer(QStringLiteral("Principale"), [] {
    auto* principale = new QWidget;
    principale->setGeometry(0, 0, 1280, 760);
    return principale;
  });
  Fenetres::Charger(QStringLiteral("Principale"));
  FormMessagerie& fenetre = Ouvrir();
  fenetre.show();
  Arbres::DeplierCles(Arbre(), {M::kMessagesRecus});
  QApplication::processEvents();

  // The rule line: as high as a line of one row, its date at its end.
  QTreeWidgetItem* regle = nullptr;
  for (QTreeWidgetItemIterator it(&Arbre()); *it; ++it)
    if ((*it)->text(0).startsWith(QStringLiteral("____"))) regle = *it;
  ASSERT_TRUE(regle);
  EXPECT_TRUE(regle->text(0).endsWith(QStringLiteral("27 déc."))) << qPrintable(regle->text(0));
  // The folder's caption fits on one line, so its height serves as the measure of a single row.
  const int uneLigne = Arbre().visualItemRect(Noeud(M::kMessagesRecus)).height();
  EXPECT_LE(Arbre().visualItemRect(regle).height(), uneLigne) << "the rule line wraps its date";

  // The subject: fifty characters ending in "…", whole under the pointer.
  QTreeWidgetItem* sujet = Noeud(n, "det");
  ASSERT_TRUE(sujet);
  // Eleven spaces of indent, then 49 characters of the subject and the "…", which makes fifty.
  EXPECT_EQ(sujet->text(0), QString(11, u' ') + m.sujet.left(49) + u'…');
  Arbre().scrollToItem(sujet);
  QApplication::processEvents();
  const QPoint centre = Arbre().visualItemRect(sujet).center();
  // The tooltip event is sent straight to the viewport, which spares the hover delay. It needs the
  // point in both viewport and screen coordinates.
  QHelpEvent aide(QEvent::ToolTip, centre, Arbre().viewport()->mapToGlobal(centre));
  QApplication::sendEvent(Arbre().viewport(), &aide);
  EXPECT_EQ(QToolTip::text(), m.sujet);
  QToolTip::hideText();

  // The company link within its width, the whole name under the pointer.
  Cliquer(Noeud(n));
  auto* lien = fenetre.findChild<QLabel*>(QStringLiteral("ConsulterSoc"));
  ASSERT_TRUE(lien);
  EXPECT_TRUE(lien->text().endsWith(u'…')) << qPrintable(lien->text());
  // Measured with the label's own font against its inner width: ending in "…" is not enough if the
  // shortened text still overflows.
  EXPECT_LE(lien->fontMetrics().horizontalAdvance(lien->text()), lien->contentsRect().width());
  EXPECT_EQ(lien->toolTip(), QStringLiteral("Consulter la société ") + nom);
  // Removed so that a later test does not size its inbox on this main window.
  Fenetres::Decharger(QStringLiteral("Principale"));
}

}  // namespace

namespace {

// An Outlook that opens.
class OutlookPresent : public Outlook::PasserelleOutlook {
 public:
  // An empty error stands for success, so the inbox takes Outlook as available and goes on to the
  // assistant.
  Outlook::ErreurAutomation Ouvrir(QStringList&) override { return {}; }
  Outlook::ErreurAutomation AjouterPieceJointe(Outlook::ElementOutlook&, const QString&) override { return {}; }
  Outlook::ErreurAutomation Remettre(const Outlook::ElementOutlook&, bool) override { return {}; }
};

// Stands for the import assistant: records that it was asked to open on the
// mail received in Outlook (the assistant's own test checks what it shows).
class AssistantTemoin : public QWidget {
  Q_OBJECT
 public:
  // A counter and not a flag, so that a second call would be noticed.
  int sourceOutlook = 0;
 public Q_SLOTS:
  // Being a slot, it can be invoked by name through the meta-object, without the caller knowing
  // this class. Q_OBJECT in a .cpp file is also why the file ends by including its own .moc.
  void SourceMailsOutlook() {
    ++sourceOutlook;
    show();
  }
};

TEST_F(FormMessagerieTest, LAnalyseDuCourrierOutlookOuvreLAssistantSurSaSource) {
  Fenetres::Enregistrer(QStringLiteral("FormAssistImportSoc"), [] { return new AssistantTemoin; });
  Outlook::DefinirPasserelleOutlook(std::make_shared<OutlookPresent>());
  Ouvrir();
  m_fenetre->MenuM_Click(1);
  // Put back before the assertions, because a failing ASSERT leaves the test at once and would
  // keep the false Outlook for the tests that follow.
  Outlook::DefinirPasserelleOutlook(nullptr);
  auto* assistant = qobject_cast<AssistantTemoin*>(Fenetres::Instance(QStringLiteral("FormAssistImportSoc")));
  ASSERT_TRUE(assistant);
  EXPECT_TRUE(assistant->isVisible());
  EXPECT_EQ(assistant->sourceOutlook, 1);
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

}  // namespace

#include "TestFormMessagerie.moc"
