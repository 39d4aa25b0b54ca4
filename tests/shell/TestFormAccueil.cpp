// The home screen as the start-up opens it over the company screen: guide
// or summary, the links of the guide page, and its closing.

#include "DemarrageTest.h"
#include "Souris.h"
#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "shell/BoutonDNL.h"
#include "import/FormRepriseCSV.h"
#include "shell/EcransProvisoires.h"
#include "shell/FormAccueil.h"
#include "shell/Attente.h"
#include "shell/LiensGuide.h"
#include "shell/NomsShell.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QUrl>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

const QString kAccueil = QStringLiteral("FormAccueil");

// Each test starts with a new database, a known user and the company screen loaded. What the home
// screen shows then depends on what Lister and the test put in place before Ouvrir, so such
// settings must come first.
class FormAccueilTest : public DemarrageTest {
 protected:
  void SetUp() override {
    DemarrageTest::SetUp();
    Principale::CheminInitial = Environnement::CheminInitial();
    // An ASSERT stops only the function it stands in: if the base cannot be made, the rest of this
    // set-up is skipped.
    ASSERT_TRUE(NouvelleBase());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    Principale::EcranEnCours = QStringLiteral("1");
    societes = Fenetres::Charger(QStringLiteral("FormProspect"));
  }
  // The company screen lists n entries, in one category node.
  void Lister(int n) {
    // A second call replaces the count but adds another CLIENTS node, as nothing clears the tree.
    // With n = 0 the tree gets no node. The tree owns the item made here.
    societes->findChild<QLabel*>(QStringLiteral("NbContacts"))->setText(QStringLiteral(" %1 occurrences").arg(n));
    if (n > 0) new QTreeWidgetItem(societes->findChild<QTreeWidget*>(QStringLiteral("Liste")), {QStringLiteral("CLIENTS")});
  }
  // The cast is unchecked: it relies on the name being registered for a FormAccueil.
  FormAccueil* Ouvrir() { return static_cast<FormAccueil*>(Fenetres::AuPremierPlan(kAccueil)); }
  // The first date is the one the action is planned for, the second the one it was entered on. A
  // failed insert ends this helper only; the test goes on, marked as failed.
  void Evenement(const QDateTime& date, const QDateTime& creation) {
    ASSERT_TRUE(OuvrirBase()->Executer(
        QStringLiteral("INSERT INTO Evenements (DateEvenement, DateCreationEvt, Utilisateur) VALUES (?, ?, 'jdupont')"),
        {Horloge::TexteBase(date), Horloge::TexteBase(creation)}));
  }
  // The guide's browser follows a link of the page.
  void Suivre(FormAccueil* accueil, const QString& code) {
    // A code that opens a screen unloads the home screen during this call, so callers use the
    // pointer afterwards only for codes that stay in the page.
    accueil->Naviguer(Principale::CheminInitial + QStringLiteral("/Guide.html#") + code);
    QCoreApplication::processEvents();
  }

  QWidget* societes = nullptr;
};

TEST_F(FormAccueilTest, DixSocietesOuvrentLeGuideEtOnzeLeResume) {
  // Ten is the last count that opens the guide and eleven the first that opens the summary, so the
  // two halves pin both sides of the limit.
  Lister(10);
  FormAccueil* guide = Ouvrir();
  EXPECT_EQ(guide->ContenuChoisi(), ContenuAccueil::Contenu::Guide);
  EXPECT_TRUE(guide->WebBrowser1()->isVisible());
  EXPECT_TRUE(guide->AdresseNavigateur().endsWith(QStringLiteral("/Guide.html#r0"))) << qPrintable(guide->AdresseNavigateur());
  EXPECT_FALSE(guide->WebBrowser1()->toPlainText().isEmpty());
  // The first home screen must go before the second opening, so that the content is chosen again
  // with eleven entries.
  Fenetres::Decharger(kAccueil);

  Lister(11);
  FormAccueil* resume = Ouvrir();
  EXPECT_EQ(resume->ContenuChoisi(), ContenuAccueil::Contenu::Resume);
  EXPECT_FALSE(resume->WebBrowser1()->isVisible());
  EXPECT_TRUE(resume->Frame1()->isVisible());
  EXPECT_EQ(resume->Label6()->text(), QStringLiteral("Vous n'avez aucune action programmée pour aujourd'hui"));
  // A count that has run and found nothing takes the underline off. LeModeRapideNeCompteRien
  // relies on the opposite: the underline stays when no count is made.
  EXPECT_FALSE(resume->Label6()->font().underline());
  EXPECT_EQ(resume->Label5()->text(), QStringLiteral("Trop peu d'actions pour dégager une tendance"));
  EXPECT_TRUE(resume->ImageMeteo()->pixmap().isNull());
}

// Asked by the main window after a new size, the home screen loads its page
// anew (a blank and a loaded address then the same page again); with no page
// yet it loads nothing.
TEST_F(FormAccueilTest, LaPageSeRechargeALaDemandeDeLaFenetrePrincipale) {
  // Eleven entries open the summary, so the browser has no page yet and the first case can test a
  // reload with nothing to load. That case has to stay first.
  Lister(11);
  FormAccueil* accueil = Ouvrir();
  struct Cas {
    QString adresse;  // "" : no navigation
    int chargements;
  };
  for (const Cas& c : {Cas{QString(), 0}, Cas{Principale::CheminInitial + QStringLiteral("/Guide.html#r0"), 2}}) {
    // section() keeps what follows the first '#': ".../Guide.html#r0" gives "r0", from which
    // Suivre builds the full address again.
    if (!c.adresse.isEmpty()) Suivre(accueil, c.adresse.section(u'#', 1));
    const QUrl avant = accueil->WebBrowser1()->source();
    // The spy is set after Suivre, so the navigation that brought the page is not counted: the 2
    // expected are the reload's own.
    QSignalSpy debuts(accueil->WebBrowser1(), &NavigateurGuide::DebutTelechargement);
    EXPECT_TRUE(Fenetres::Appeler(kAccueil, NomsShell::FormAccueil::RechargerPage));
    EXPECT_EQ(debuts.count(), c.chargements) << qPrintable(c.adresse);
    EXPECT_EQ(accueil->WebBrowser1()->source(), avant);
  }
}

TEST_F(FormAccueilTest, UnTexteCherchéOuvreLeResume) {
  // Three entries alone would open the guide; only the text in the search box turns the choice to
  // the summary.
  Lister(3);
  societes->findChild<QLineEdit*>(QStringLiteral("Recherche"))->setText(QStringLiteral("dur"));
  EXPECT_EQ(Ouvrir()->ContenuChoisi(), ContenuAccueil::Contenu::Resume);
}

TEST_F(FormAccueilTest, UneListeVideOuvreLeHautDuGuideEtNoteLaSaisie) {
  // Lister is not called, so the company tree has no node at all. The guide then opens without an
  // anchor, and opening it also writes the DejaVu value.
  FormAccueil* accueil = Ouvrir();
  EXPECT_FALSE(accueil->AdresseNavigateur().contains(u'#')) << qPrintable(accueil->AdresseNavigateur());
  EXPECT_EQ(Principale::Texte(QStringLiteral("DejaVu")), QStringLiteral("Saisie"));
}

TEST_F(FormAccueilTest, LEcranDesCampagnesOuvreLeGuideAuxCampagnes) {
  // On the company screen 500 entries would give the summary. The current screen "3" overrides the
  // count and picks the anchor rB.
  Lister(500);
  Principale::EcranEnCours = QStringLiteral("3");
  EXPECT_TRUE(Ouvrir()->AdresseNavigateur().endsWith(QStringLiteral("/Guide.html#rB")));
}

TEST_F(FormAccueilTest, SansGuideLeCadreSeCache) {
  // The path is changed after SetUp, which sets it, and before Ouvrir, which chooses the page. Two
  // entries ask for the guide, so the hidden frame comes from the folder and not from the count.
  Principale::CheminInitial = Dossier(QStringLiteral("sans-guide"));
  Lister(2);
  EXPECT_FALSE(Ouvrir()->Frame1()->isVisible());
}

// The process panel of the company screen asks for the guide on its anchor:
// the frame hidden with no guide page shows again on that anchor.
TEST_F(FormAccueilTest, LeGuideDemandeParSonNomSOuvreALAncre) {
  Principale::CheminInitial = Dossier(QStringLiteral("sans-guide"));
  Lister(2);
  FormAccueil* accueil = Ouvrir();
  ASSERT_FALSE(accueil->Frame1()->isVisible());
  // The call goes through the window registry by name, with the anchor as its argument, so the
  // caller needs no link to the FormAccueil class.
  ASSERT_TRUE(Fenetres::Appeler(kAccueil, NomsShell::FormAccueil::MontrerGuide, QStringLiteral("rG")));
  EXPECT_TRUE(accueil->Frame1()->isVisible());
  EXPECT_TRUE(accueil->AdresseNavigateur().endsWith(QStringLiteral("/sans-guide/Guide.html#rG"))) << qPrintable(accueil->AdresseNavigateur());
}

TEST_F(FormAccueilTest, LeResumeCompteLesActionsEtMontreLaMeteo) {
  // The clock is fixed in mid-morning so that the two actions, one and two hours later, fall at
  // 11:00 and 12:00 of the same day. With the real clock a run late in the evening would push them
  // to the next day.
  const QDateTime maintenant(QDate(2024, 3, 5), QTime(10, 0));
  Horloge::Fixer(maintenant);
  Evenement(maintenant.addSecs(3600), maintenant.addDays(-2));
  Evenement(maintenant.addSecs(7200), maintenant.addDays(-2));
  // Four actions fall on 3 March and one on 24 February, all entered on 25 January. None is of
  // today, so Label6 must still say 2 although the table holds seven rows; together they give the
  // trend label enough to leave its "Trop peu d'actions" text.
  for (int i = 0; i < 4; ++i) Evenement(maintenant.addDays(-2), maintenant.addDays(-40));
  Evenement(maintenant.addDays(-10), maintenant.addDays(-40));
  // Forty entries are over the limit of ten, so the summary opens and fills its labels.
  Lister(40);
  FormAccueil* accueil = Ouvrir();
  EXPECT_EQ(accueil->Label6()->text(), QStringLiteral("Vous avez 2 actions programmées pour aujourd'hui"));
  EXPECT_EQ(accueil->Label5()->text(), QStringLiteral("Votre activité est au beau fixe"));
  EXPECT_FALSE(accueil->ImageMeteo()->pixmap().isNull());
  EXPECT_EQ(accueil->DateDuJour()->text(), QStringLiteral("Nous sommes le 05 mars 2024"));
  EXPECT_FALSE(accueil->Image1()->pixmap().isNull()) << "the company screen is current";
}

TEST_F(FormAccueilTest, LeModeRapideNeCompteRien) {
  const QDateTime maintenant = Horloge::Maintenant();
  // Six actions a minute ahead would show in Label6 if they were counted, so the "aucune action"
  // text proves that the count was skipped.
  for (int i = 0; i < 6; ++i) Evenement(maintenant.addSecs(60), maintenant.addDays(-2));
  // The box has to be ticked before Ouvrir, since the labels are filled while the screen opens.
  Principale::Champ(QStringLiteral("ModeRapide"))->coche = 1;
  Lister(40);
  FormAccueil* accueil = Ouvrir();
  EXPECT_EQ(accueil->Label6()->text(), QStringLiteral("Vous n'avez aucune action programmée pour aujourd'hui"));
  // A count of zero gives the same text without the underline, so the underline is what tells "not
  // counted" from "counted, none found".
  EXPECT_TRUE(accueil->Label6()->font().underline()) << "the design text stays as it is";
  EXPECT_EQ(accueil->Label5()->text(), QStringLiteral("Trop peu d'actions pour dégager une tendance"));
}

TEST_F(FormAccueilTest, LeBackdropSuitLAccueilEtPartAvecLui) {
  Lister(2);
  FormAccueil* accueil = Ouvrir();
  // The test never opens FormBlack itself: opening the home screen brings it along.
  QWidget* noir = Fenetres::Instance(QStringLiteral("FormBlack"));
  ASSERT_TRUE(noir);
  EXPECT_TRUE(noir->isVisible());
  EXPECT_GT(noir->width(), accueil->width());
  Fenetres::Decharger(kAccueil);
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormBlack")));
}

TEST_F(FormAccueilTest, QuandLeProgrammeSeTermineLeBackdropReste) {
  Lister(2);
  Ouvrir();
  // Set once both windows are up, so the flag acts on the unloading alone: the same call that
  // removes the backdrop in the test before now leaves it.
  Principale::Terminer = 1;
  Fenetres::Decharger(kAccueil);
  EXPECT_TRUE(Fenetres::EstChargee(QStringLiteral("FormBlack")));
}

TEST_F(FormAccueilTest, FermerDechargeLAccueil) {
  Lister(2);
  FormAccueil* accueil = Ouvrir();
  // The button's own signal is emitted directly, so this test covers the reaction to the click and
  // not the mouse handling, which the next test goes through.
  Q_EMIT accueil->Fermer()->Click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Fenetres::EstChargee(kAccueil));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

// "Fermer" clicked with the mouse unloads the home screen: it and its
// button are gone once the click is over, and nothing else is asked.
TEST_F(FormAccueilTest, FermerALaSourisDechargeLAccueil) {
  Lister(2);
  // A QPointer turns null when its object is destroyed, so the end of the test can ask about
  // widgets that may be gone without reading freed memory.
  QPointer<FormAccueil> accueil = Ouvrir();
  QPointer<QWidget> bouton = accueil->Fermer();
  Souris::Cliquer(accueil->Fermer()->Label1(), accueil->Fermer()->Label1()->rect().center());
  QCoreApplication::processEvents();
  EXPECT_FALSE(Fenetres::EstChargee(kAccueil));
  // processEvents() called outside a running event loop does not carry out a deleteLater(). The
  // deferred deletions are sent by hand here, or both pointers would still be set.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(accueil.isNull() && bouton.isNull());
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(FormAccueilTest, FermerAvecGoogleSansAgendaLeSignale) {
  // The table and the ticked account are both in place before the screen opens, so that closing it
  // goes on to look for the calendar.
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("CREATE TABLE SyncGCal (Num INTEGER PRIMARY KEY)")));
  Principale::Champ(QStringLiteral("UseGoogleAccount"))->coche = 1;
  // No token: the renewal is asked first, of a host that refuses at once;
  // then the calendar list, which cannot name the user's calendar.
  Contexte::Parametres().agendaId = QStringLiteral("equipe@group.calendar.google.com");
  Lister(2);
  Q_EMIT Ouvrir()->Fermer()->Click();
  QCoreApplication::processEvents();
  // The home screen is gone before the network has answered: closing does not wait for the
  // renewal.
  EXPECT_FALSE(Fenetres::EstChargee(kAccueil));
  // The calendar is looked for once the renewal has answered.
  QElapsedTimer attente;
  // The loop ends at the first message or after ten seconds, so a missing answer fails the
  // comparison below instead of hanging the run.
  attente.start();
  while (reponses->Textes().isEmpty() && attente.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("L'agenda google n'a pas été trouvé")});
}

TEST_F(FormAccueilTest, FormParamTelOuvreLaTelephonieEtFermeLAccueil) {
  Lister(2);
  Suivre(Ouvrir(), QStringLiteral("FormParamTel"));
  EXPECT_FALSE(Fenetres::EstChargee(kAccueil));
  // FormChargee is asserted first because the next line uses the instance without testing it for
  // null.
  ASSERT_TRUE(Fenetres::FormChargee(QStringLiteral("FormParametres")));
  // The page is read as a Qt property, so the test needs no settings class.
  EXPECT_EQ(Fenetres::Instance(QStringLiteral("FormParametres"))->property("Page").toInt(), 5);
}

TEST_F(FormAccueilTest, LesCodesDEcranPreparentLeurEcran) {
  struct Cas {
    const char* code;
    const char* ecran;
    int page;  // of the settings, -1 when it does not apply
  };
  // The code of a link is not always the name of its screen: FormWeb opens FormNewWeb. Three codes
  // lead to the same settings form and differ only by the page, 8, 10 or 0.
  const Cas cas[] = {{"FormParamBase", "FormParametres", 8}, {"FormParamMAJBase", "FormParametres", 10},
                     {"FormParametres", "FormParametres", 0}, {"FormRepriseCSV", "FormRepriseCSV", -1},
                     {"FormWeb", "FormNewWeb", -1},           {"FormProcessus", "FormProcessus", -1}};
  for (const Cas& c : cas) {
    Lister(2);
    Suivre(Ouvrir(), QString::fromLatin1(c.code));
    EXPECT_FALSE(Fenetres::EstChargee(kAccueil)) << c.code;
    const QString ecran = QString::fromLatin1(c.ecran);
    EXPECT_TRUE(Fenetres::FormChargee(ecran)) << c.code;
    if (c.page >= 0) {
      EXPECT_EQ(Fenetres::Instance(ecran)->property("Page").toInt(), c.page) << c.code;
    }
    // Without this, the settings form left by one case would already be loaded for the next, which
    // could then pass without opening anything.
    Fenetres::Decharger(ecran);
  }
}

TEST_F(FormAccueilTest, LesCodesDeLAssistantChoisissentSourceEtCadre) {
  struct Cas {
    const char* code;
    int source;  // the assistant opens on source 0
    const char* cadre;
    int gauche;  // twips
  };
  // The last code keeps source 0, the one the assistant opens on, so only its frame and its
  // position tell that the code was acted on.
  const Cas cas[] = {{"FormRepriseMails", 7, "Frame1", 360}, {"FormRepriseOutlook", 3, "Frame2", 360},
                     {"FormNouveau", 0, "Frame3", 560}};
  for (const Cas& c : cas) {
    Lister(2);
    Suivre(Ouvrir(), QString::fromLatin1(c.code));
    QWidget* assistant = Fenetres::Instance(QStringLiteral("FormAssistImportSoc"));
    ASSERT_TRUE(assistant && assistant->isVisible()) << c.code;
    // Number 6 is left out of the list. findChild returns null for a name it does not find, and
    // the result is used at once, so add only numbers that have a button.
    for (int i : {0, 1, 2, 3, 4, 5, 7})
      EXPECT_EQ(assistant->findChild<QAbstractButton*>(QStringLiteral("SourceCV_%1").arg(i))->isChecked(), i == c.source)
          << c.code << i;
    // The left edge is given in twips and compared in pixels: 360 twips are 24 pixels at 96 dpi.
    EXPECT_EQ(assistant->findChild<QWidget*>(QString::fromLatin1(c.cadre))->x(), Twips::VersPixels(c.gauche)) << c.code;
    Fenetres::Decharger(QStringLiteral("FormAssistImportSoc"));
  }
}

TEST_F(FormAccueilTest, UnCodeInconnuFermeLAccueilSansRienOuvrir) {
  Lister(2);
  // With seven letters the code is long enough to count as a screen code, so the home screen
  // closes although no screen matches it.
  Suivre(Ouvrir(), QStringLiteral("Inconnu"));
  EXPECT_FALSE(Fenetres::EstChargee(kAccueil));
  for (const char* ecran : {"FormParametres", "FormRepriseCSV", "FormAssistImportSoc", "FormNewWeb", "FormProcessus"})
    EXPECT_FALSE(Fenetres::EstChargee(QString::fromLatin1(ecran))) << ecran;
}

TEST_F(FormAccueilTest, UneAncreCourteResteDansLaPage) {
  Lister(2);
  FormAccueil* accueil = Ouvrir();
  // A two-letter code is an anchor of the page: the browser moves to it and the home screen stays,
  // so the pointer may still be read.
  Suivre(accueil, QStringLiteral("rG"));
  EXPECT_TRUE(Fenetres::EstChargee(kAccueil));
  EXPECT_TRUE(accueil->AdresseNavigateur().endsWith(QStringLiteral("#rG")));
}

TEST_F(FormAccueilTest, UnLienCliqueDansLaPageAgitCommeLaNavigation) {
  Lister(2);
  // The link is resolved against the current address, which changes only the part after '#'.
  // Unlike Suivre, the test then goes through the browser and not through Naviguer, and must reach
  // the same result.
  FormAccueil* accueil = Ouvrir();
  // What a click on the page's "Téléphonie" link asks of the browser.
  accueil->WebBrowser1()->setSource(accueil->WebBrowser1()->source().resolved(QUrl(QStringLiteral("#FormParamTel"))));
  QCoreApplication::processEvents();
  EXPECT_FALSE(Fenetres::EstChargee(kAccueil));
  EXPECT_EQ(Fenetres::Instance(QStringLiteral("FormParametres"))->property("Page").toInt(), 5);
}

TEST_F(FormAccueilTest, rJXImporteLExempleEtGardeLAccueil) {
  Lister(2);
  FormAccueil* accueil = Ouvrir();
  // Three letters would normally be a plain anchor, but rJX has an action of its own: it starts
  // the import and leaves the home screen open.
  Suivre(accueil, QStringLiteral("rJX"));
  EXPECT_TRUE(Fenetres::EstChargee(kAccueil));
  // qobject_cast gives null if another class is loaded under this name, so the assertion also
  // checks that it is the real import screen.
  auto* reprise = qobject_cast<FormRepriseCSV*>(Fenetres::Instance(QStringLiteral("FormRepriseCSV")));
  ASSERT_TRUE(reprise);
  const QString fichier = LiensGuide::FichierExemple();
  EXPECT_TRUE(fichier.endsWith(QStringLiteral("/CAC40.csv")));
  // The analysis runs a second later, then the integration, while the
  // program runs, in the real import screen: the sample's columns are
  // recognised, its companies integrated under its own category.
  auto* compteRendu = reprise->findChild<QPlainTextEdit*>(QStringLiteral("CompteRendu"));
  ASSERT_TRUE(compteRendu);
  // The wait ends as soon as the report has text. The limit of 500 turns keeps a run that never
  // reports from blocking the tests.
  for (int i = 0; i < 500 && compteRendu->toPlainText().isEmpty(); ++i) Attente::Patienter(10);
  // This refers to the screen's own state and is no copy, so the screen must stay loaded as long
  // as it is read.
  const Reprise::EtatReprise& etat = reprise->Etat();
  EXPECT_EQ(etat.Separateur, QStringLiteral(";"));
  EXPECT_EQ(etat.EnteteCols, QStringLiteral("Oui"));
  EXPECT_EQ(etat.NbCols, QStringLiteral("8"));
  ASSERT_FALSE(etat.Mappage.isEmpty());
  // An entry is the column title padded to 28 characters, then the field name: "Raison sociale"
  // has 14, so 14 blanks follow it.
  EXPECT_EQ(etat.Mappage.front(), QStringLiteral("Raison sociale").leftJustified(28) + QStringLiteral("RAISONSOCIALE"));
  // The preview's heading shows 12 of the 13 letters of RAISONSOCIALE before the bar.
  EXPECT_TRUE(reprise->findChild<QPlainTextEdit*>(QStringLiteral("Previsu"))->toPlainText().startsWith(
      QStringLiteral("RAISONSOCIAL|")));
  // The two blanks before "Société" are part of the expected text, so tidying up the blanks in the
  // report would break this comparison.
  EXPECT_TRUE(compteRendu->toPlainText().startsWith(
      QStringLiteral("1 Atelier Durand et Fils;12 rue  Société créée. Contact créé.\n")))
      << compteRendu->toPlainText().toStdString();
  // A completed run empties the file box.
  EXPECT_TRUE(etat.Fic.isEmpty());
  EXPECT_TRUE(reprise->findChild<QLineEdit*>(QStringLiteral("Fic"))->text().isEmpty());
  // This local name hides the fixture's pointer to the company screen until the end of the test.
  const ValeurLue societes =
      OuvrirBase()->Valeur(QStringLiteral("SELECT count(*) FROM Societes WHERE Categorie = 'CAC40'"));
  // Eight companies are expected from the sample; that it also has eight columns is a coincidence.
  EXPECT_EQ(societes.valeur.toInt(), 8);
}

TEST(CodeDesLiens, ToutCeQuiSuitLePremierDiese) {
  EXPECT_EQ(LiensGuide::Code(QStringLiteral("file:///opt/Guide.html#FormParametres")), QStringLiteral("FormParametres"));
  // Only the first '#' separates the address from the code; a later one belongs to the code.
  // Without a '#' there is no code at all, as the next check shows.
  EXPECT_EQ(LiensGuide::Code(QStringLiteral("file:///opt/Guide.html#a#b")), QStringLiteral("a#b"));
  EXPECT_FALSE(LiensGuide::Code(QStringLiteral("file:///opt/Guide.html")));
  EXPECT_EQ(LiensGuide::ActionDuCode(QStringLiteral("rJX")), LiensGuide::Action::ImporterExemple);
  EXPECT_EQ(LiensGuide::ActionDuCode(QStringLiteral("r0")), LiensGuide::Action::Aucune);
  // Length decides for a code with no action of its own: five letters are still an anchor of the
  // page, six already mean a screen.
  EXPECT_EQ(LiensGuide::ActionDuCode(QStringLiteral("abcde")), LiensGuide::Action::Aucune);
  EXPECT_EQ(LiensGuide::ActionDuCode(QStringLiteral("abcdef")), LiensGuide::Action::OuvrirEcran);
}

}  // namespace
