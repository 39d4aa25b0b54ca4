// The deals screen as a user drives it, offscreen, over a real database: the
// opening (strip, lists, tab), a click on a deal in the list, the tabs on a
// narrow and a wide window, the stage pop-up, the outcome options, the
// autosave of a typed associated contact and the stage editor by mouse.

#include "JournalTest.h"
#include "core/BoiteSaisie.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/Arbres.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "core/MessageBox.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "platform/Twips.h"
#include "sales/AffaireStore.h"
#include "sales/CacheAffaires.h"
#include "sales/ChampsAffaire.h"
#include "sales/EtapesVente.h"
#include "sales/FenetresVentes.h"
#include "sales/FormAffaireItems.h"
#include "sales/FormAffaires.h"
#include "sales/NomsVentes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The company card: records the companies it is asked to show.
class TemoinProspect : public QWidget {
  Q_OBJECT
 public:
  // Keeps the order and the repeats, so a test can tell two clicks on the same company from one.
  QList<int> affiches;
 public Q_SLOTS:
  // The class is local to this test, so the screen cannot name it; being a slot lets this be
  // called by name through Qt's meta-object.
  void AfficherItem(int num) { affiches << num; }
  // Does nothing; it is here so that a call by this name finds a slot.
  void InitSuivi() {}
};

class FormAffairesTest : public JournalTest {
 protected:
  // The data must be complete before the screen is loaded, because the opening builds the strip
  // and the lists from it. The program's shared values are set again for each test, since they
  // outlive the one before.
  void SetUp() override {
    JournalTest::SetUp();
    ChargerParametres();
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("marc"));
    // One test below withdraws a right through this text; clearing it keeps that from reaching the
    // next test.
    Principale::Droits.clear();
    // Emptied so that the opening has to write the default stages, which the first test checks.
    Principale::Public.DefinirTexte(EtapesVente::kCle, QString());
    // Company 1 has its fields filled and company 2 has nulls for the contact, the address and the
    // email, to show that a click clears what the previous deal left. Both carry the marker
    // "AFFAIRE".
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, NomContact, Adresse1, CP, Ville, Email, Categorie, DateCreation, "
        "Proprietaire, Remarques) VALUES "
        "(1, 'Dupont, Martin & Cie', 'Jean Dupont', '3 rue de l''Église', '69001', 'Lyon', 'jd@dupont.test', 'Clients', "
        "'2026-09-10 08:00:00', 'marc', 'AFFAIRE'), "
        "(2, 'L''Été d''Anaïs « bio »', NULL, NULL, NULL, NULL, NULL, NULL, '2026-10-01 08:00:00', 'marc', 'AFFAIRE')")));
    // The empty state of this document is shown as "En cours" in the list of documents.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, Etat, Article1, Utilisateur) VALUES "
        "(1, 'Devis', '2026-12-01 09:00:00', '', 'Audit « sécurité »', 'marc')")));
    // The two events lie behind the stages the tests find reached, 1 and 2. Stage 2 shows the date
    // of the second one, 01/12/2026.
    AjouterLigne(1, QStringLiteral("2026-11-20 10:00:00"), QStringLiteral("2026-11-20 10:00:00"), QStringLiteral("marc"),
                 QStringLiteral("Appel vers le client pour la présentation"));
    AjouterLigne(1, QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("marc"),
                 QStringLiteral("Saisie élément financier : Devis"));
    // The cache is a file read back at the next opening. It must go before the screen is loaded,
    // or the lists of an earlier test would be shown.
    CacheAffaires::Supprimer();
    EnregistrerFenetresVentes();
    // The cast gives null when the window is missing or of another class, and the check after it
    // stops the test there.
    ecran = qobject_cast<FormAffaires*>(Fenetres::Charger(QString::fromLatin1(NomsVentes::FormAffaires::Nom)));
    ASSERT_NE(ecran, nullptr);
    // 1300 pixels is on the narrow side of the tabs: a single detail pane is shown at a time.
    ecran->resize(1300, 700);
    ecran->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The screens are unloaded first, while what the base fixture set up is still in place.
    Fenetres::DechargerTout();
    JournalTest::TearDown();
  }
  template <typename T = QWidget>
  T* Enfant(const QString& nom) const {
    // The object names are the contract between these tests and the screen. A missing name is
    // reported as a failure, but null still comes back and the test goes on.
    T* w = ecran->findChild<T*>(nom);
    EXPECT_NE(w, nullptr) << nom.toStdString();
    return w;
  }
  QTreeWidget* Liste() const { return Enfant<QTreeWidget>(QStringLiteral("ListeAff")); }
  // Gives the first node, at any depth, whose text holds the piece, and null without a failure
  // when there is none. This is the one to use for checking that a node is absent.
  QTreeWidgetItem* Trouver(const QString& morceau) const {
    for (QTreeWidgetItemIterator it(Liste()); *it; ++it)
      if ((*it)->text(0).contains(morceau)) return *it;
    return nullptr;
  }
  // For a node that must exist: when it is not found, the text of each node in the list is
  // reported, which shows what the tree held instead.
  QTreeWidgetItem* Noeud(const QString& morceau) const {
    if (QTreeWidgetItem* n = Trouver(morceau)) return n;
    for (QTreeWidgetItemIterator it(Liste()); *it; ++it) ADD_FAILURE() << (*it)->text(0).toStdString();
    return nullptr;
  }
  void CliquerNoeud(QTreeWidgetItem* noeud, Qt::MouseButton bouton = Qt::LeftButton) {
    // An ASSERT leaves this helper and not the calling test, so the test carries on after a null
    // node has been reported.
    ASSERT_NE(noeud, nullptr);
    // The node must be scrolled into view before its rectangle is taken, since the rectangle is in
    // the coordinates of the viewport that receives the click.
    Liste()->scrollToItem(noeud);
    const QPoint point = Liste()->visualItemRect(noeud).center();
    QTest::mousePress(Liste()->viewport(), bouton, {}, point);
    QTest::mouseRelease(Liste()->viewport(), bouton, {}, point);
    // Several passes let the work queued by the click, and what that work queues in turn, finish
    // before the test looks at the result.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  void Cliquer(const QString& nom) {
    // The widget is looked up as a plain QWidget, so labels, images, boxes and buttons are clicked
    // alike, at their centre.
    QTest::mouseClick(Enfant(nom), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // The pointer moved over a widget, no button held.
  static void Survoler(QWidget* w, QPoint point = QPoint(5, 5)) {
    // The event is built by hand and sent straight to the widget, so the result does not depend on
    // where the real pointer is. The global position is worked out from the local one to keep the
    // two in agreement.
    QMouseEvent deplacement(QEvent::MouseMove, point, w->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &deplacement);
    QApplication::processEvents();
  }
  // Typed key by key, accents included.
  static void Taper(QWidget* w, const QString& texte) {
    // The key code stays unknown and the character travels as the text of the event, which is what
    // an edit box inserts. A key that acts by its code, such as Return, has to be sent with
    // QTest::keyClick.
    for (const QChar c : texte) {
      QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  std::array<bool, 4> VoletsVisibles() const {
    std::array<bool, 4> v{};
    // The index is the number of the tab. isVisible also needs each parent to be shown, so the
    // result has a meaning once the screen itself is on display.
    for (int i = 0; i < 4; ++i) v[i] = Enfant(QStringLiteral("FrameDetailAff%1").arg(i))->isVisible();
    return v;
  }

  // Handed out by Fenetres, which also unloads it. After DechargerTout the pointer is dead and
  // must be set again from Charger, as the tests that reopen the screen do.
  FormAffaires* ecran = nullptr;
};

TEST_F(FormAffairesTest, LOuvertureMontreLaBandeLesListesEtLOngletIntervenants) {
  // SetUp emptied this text, so finding the default here shows that the opening wrote it.
  EXPECT_EQ(Principale::Public.Texte(EtapesVente::kCle), EtapesVente::TexteParDefaut());
  int visibles = 0;
  // All the positions exist as widgets and the unused ones are hidden, so the visible labels are
  // counted: five for the default stages.
  for (int i = 0; i < EtapesVente::kPositions; ++i)
    if (Enfant<QLabel>(QStringLiteral("LibPip%1").arg(i))->isVisible()) ++visibles;
  EXPECT_EQ(visibles, 5);
  EXPECT_EQ(Enfant<QLabel>(QStringLiteral("LibPip0"))->text(), QStringLiteral("Qualification contact société"));
  EXPECT_EQ(Enfant<QCheckBox>(QStringLiteral("Realise3"))->text(), QStringLiteral("Constaté"));
  EXPECT_EQ(Enfant<QCheckBox>(QStringLiteral("Realise2"))->text(), QStringLiteral("Réalisé"));
  // The screen's day is 17/12/2026 in these tests, and DateDebutListes turns it into the first of
  // September.
  EXPECT_EQ(Enfant<QLineEdit>(QStringLiteral("DateDeb"))->text(), QStringLiteral("01/09/2026"));
  ASSERT_EQ(Liste()->topLevelItemCount(), 3);
  // SetUp deleted the file, so the opening has written it.
  EXPECT_TRUE(QFile::exists(CacheAffaires::Fichier()));
  EXPECT_EQ(VoletsVisibles(), (std::array<bool, 4>{true, false, false, false}));
  // The strip stays left of the outcome frame, the title left of InfoPlus.
  const QWidget* issue = Enfant(QStringLiteral("Frame2"));
  const QWidget* derniere = Enfant(QStringLiteral("Pip4"));
  EXPECT_LT(derniere->geometry().right(), issue->geometry().left());
  EXPECT_LE(Enfant(QStringLiteral("RaisonSociale"))->geometry().right(), Enfant(QStringLiteral("InfoPlus"))->geometry().left());
}

TEST_F(FormAffairesTest, UnClicSurLAffaireMontreSonDetailEtSonAnalyse) {
  CliquerNoeud(Noeud(QStringLiteral("Dupont, Martin")));
  EXPECT_EQ(ecran->Etat().NumSoc, 1);
  EXPECT_EQ(Enfant<QLabel>(QStringLiteral("RaisonSociale"))->text(), QStringLiteral("Dupont, Martin & Cie"));
  // The reference is "AF" followed by the number of the company.
  EXPECT_EQ(Enfant<QLineEdit>(QStringLiteral("ReferenceAffaire"))->text(), QStringLiteral("AF1"));
  // The label of the deal comes from the article of its document, accents and quotation marks
  // included.
  EXPECT_EQ(Enfant<QLineEdit>(QStringLiteral("LibAffaire"))->text(), QStringLiteral("Audit « sécurité »"));
  EXPECT_EQ(Enfant<QLabel>(QStringLiteral("CPVille"))->text(), QStringLiteral("69001 Lyon"));
  EXPECT_TRUE(Enfant<QLabel>(QStringLiteral("InfoPlus"))->text().startsWith(QStringLiteral("Durée ")));
  // The pointer is used again after the second click further down: the list is emptied and filled,
  // and stays the same widget.
  auto* fin = Enfant<QListWidget>(QStringLiteral("ListeFin"));
  ASSERT_EQ(fin->count(), 1);
  EXPECT_EQ(fin->item(0)->text(), QStringLiteral("01/12/2026 09:00:00 Devis (En cours)"));
  // The presentation and proposal stages are reached, with their dates.
  EXPECT_TRUE(Enfant<QCheckBox>(QStringLiteral("Realise1"))->isChecked());
  EXPECT_TRUE(Enfant<QCheckBox>(QStringLiteral("Realise2"))->isChecked());
  // The date is shown with a blank before it, which is part of the text.
  EXPECT_EQ(Enfant<QLabel>(QStringLiteral("Pip2"))->text(), QStringLiteral(" 01/12/2026"));
  EXPECT_FALSE(Enfant<QCheckBox>(QStringLiteral("Realise3"))->isChecked());
  EXPECT_EQ(Enfant<QTreeWidget>(QStringLiteral("ListeSuivi"))->topLevelItemCount(), 3);
  // Filled behind the first tab, the follow-up shows with its own.
  Cliquer(QStringLiteral("ItemAff1"));
  EXPECT_TRUE(Enfant(QStringLiteral("ListeSuivi"))->isVisible());
  Cliquer(QStringLiteral("ItemAff0"));

  // A company without contact, address nor document: the previous deal's fields go.
  CliquerNoeud(Noeud(QStringLiteral("L'Été")));
  EXPECT_EQ(ecran->Etat().NumSoc, 2);
  EXPECT_EQ(Enfant<QLabel>(QStringLiteral("RaisonSociale"))->text(), QStringLiteral("L'Été d'Anaïs « bio »"));
  // Company 2 has no document, so no label can be found for it and that of company 1 must not
  // stay.
  EXPECT_TRUE(Enfant<QLineEdit>(QStringLiteral("LibAffaire"))->text().isEmpty());
  EXPECT_TRUE(Enfant<QLabel>(QStringLiteral("NomContact"))->text().isEmpty());
  EXPECT_EQ(fin->count(), 0);
}

TEST_F(FormAffairesTest, LesOngletsSurUneFenetreEtroitePuisLarge) {
  struct Cas {
    int largeurPixels;
    const char* onglet;
    std::array<bool, 4> visibles;
  };
  // Wide windows show panes in pairs, 0 with 1 and 2 with 3, whichever tab of the pair is clicked.
  // The order of the cases counts, because the screen is kept from one to the next and passes from
  // narrow to wide and back.
  const Cas cas[] = {
      {1300, "ItemAff1", {false, true, false, false}},
      {1300, "ItemAff3", {false, false, false, true}},
      {1600, "ItemAff3", {false, false, true, true}},
      {1600, "ItemAff1", {true, true, false, false}},
      {1300, "ItemAff2", {false, false, true, false}},
  };
  for (const Cas& c : cas) {
    ecran->resize(c.largeurPixels, 700);
    // The resize must have been handled before the click, which chooses the panes from the width.
    QApplication::processEvents();
    Cliquer(QString::fromLatin1(c.onglet));
    EXPECT_EQ(VoletsVisibles(), c.visibles) << c.largeurPixels << " " << c.onglet;
  }
  // Wide: the pair side by side, the marker over both tabs.
  ecran->resize(1600, 700);
  QApplication::processEvents();
  Cliquer(QStringLiteral("ItemAff0"));
  EXPECT_LT(Enfant(QStringLiteral("FrameDetailAff0"))->geometry().right(), Enfant(QStringLiteral("FrameDetailAff1"))->geometry().left());
  // The marker is 825 twips high when it covers two tabs and 345 when it covers one, as checked at
  // the end.
  EXPECT_EQ(Enfant(QStringLiteral("Encadre"))->height(), Twips::VersPixels(825));
  // Back to narrow: the current tab's pane alone and a one-tab marker.
  ecran->resize(1300, 700);
  QApplication::processEvents();
  // Nothing is clicked after the resize: going narrow by itself hides the second pane, and the tab
  // chosen last, 0, stays the current one.
  EXPECT_EQ(VoletsVisibles(), (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(Enfant(QStringLiteral("Encadre"))->height(), Twips::VersPixels(345));
}

TEST_F(FormAffairesTest, LePanneauDUneEtapeAtteinteSOuvreEtSeReferme) {
  // Without a deal no stage is reached and there would be no event for the panel to show.
  CliquerNoeud(Noeud(QStringLiteral("Dupont, Martin")));
  QWidget* panneau = Enfant(QStringLiteral("FramePip"));
  // A stage not reached: nothing.
  Survoler(Enfant(QStringLiteral("LibPip4")), QPoint(5, 5));
  EXPECT_FALSE(panneau->isVisible());
  Survoler(Enfant(QStringLiteral("LibPip2")), QPoint(5, 5));
  EXPECT_TRUE(panneau->isVisible());
  EXPECT_EQ(Enfant<QLabel>(QStringLiteral("LibPipDet"))->text(), QStringLiteral("Etablissement d'une proposition commerciale"));
  // The same wording as the date of EtapesVente::LireDetail, here without the line ends that
  // follow it.
  EXPECT_EQ(Enfant<QLabel>(QStringLiteral("DateItem"))->text(), QStringLiteral("Le mardi 01 décembre 2026 par marc"));
  EXPECT_LE(panneau->geometry().right(), ecran->width());
  // Over a pane: hidden, and the same stage opens it again.
  Survoler(Enfant(QStringLiteral("FrameDetailAff0")), QPoint(5, 5));
  EXPECT_FALSE(panneau->isVisible());
  // Back to -1 with the panel closed. If the stage stayed recorded, OuvrirPanneau would take it
  // for the one already hovered and refuse the next move over the same label.
  EXPECT_EQ(ecran->Etat().EtapeSurvolee, -1);
  Survoler(Enfant(QStringLiteral("LibPip2")), QPoint(8, 8));
  EXPECT_TRUE(panneau->isVisible());
}

TEST_F(FormAffairesTest, LIssueChoisieEstEcriteEtRelueParLAnalyse) {
  // No company shown: the option goes back, nothing written.
  Cliquer(QStringLiteral("ResOption0"));
  // The click ticks the option first, so the screen has to untick it when there is no company to
  // write to.
  EXPECT_FALSE(Enfant<QRadioButton>(QStringLiteral("ResOption0"))->isChecked());
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements WHERE Detail LIKE 'Indication%'")), QStringList{QStringLiteral("0")});

  CliquerNoeud(Noeud(QStringLiteral("Dupont, Martin")));
  Cliquer(QStringLiteral("ResOption0"));
  // The outcome takes the place of the marker "AFFAIRE" in the company's row. It is also written
  // as an event and as the state of the document, and the three are checked one after the other.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Remarques FROM Societes WHERE Num = 1")), QStringList{QStringLiteral("Affaire gagnée")});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Detail LIKE 'Indication%'")),
            QStringList{QStringLiteral("Indication : Affaire gagnée")});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Etat FROM Finance WHERE NumSoc = 1")), QStringList{QStringLiteral("Affaire gagnée")});
  // The issue has the same number as the option clicked, 0, and comes from the analysis made after
  // the writing.
  EXPECT_EQ(ecran->DerniereAnalyse().issue, std::optional<int>(0));
  // Changing one's mind the same day leaves one indication.
  Cliquer(QStringLiteral("ResOption2"));
  // The first indication has gone from the journal: the list holds the new one alone, so the
  // analysis cannot meet two outcomes for the same day.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Detail LIKE 'Indication%'")),
            QStringList{QStringLiteral("Indication : Affaire perdue")});
  EXPECT_TRUE(Enfant<QRadioButton>(QStringLiteral("ResOption2"))->isChecked());
  EXPECT_FALSE(Enfant<QRadioButton>(QStringLiteral("ResOption0"))->isChecked());
}

TEST_F(FormAffairesTest, LeContactAssocieTapeEstEnregistreParLAutosauvegarde) {
  CliquerNoeud(Noeud(QStringLiteral("Dupont, Martin")));
  // A free text: no contact of this name exists in the database, and it must be kept as typed.
  auto* nom = Enfant<QLineEdit>(QStringLiteral("NomContactAss"));
  nom->setFocus();
  Taper(nom, QStringLiteral("Anaïs O'Brien"));
  // Leaving the box marks the deal as changed; the timer saves it.
  Enfant<QLineEdit>(QStringLiteral("RaisonSocialeAss"))->setFocus();
  QApplication::processEvents();
  // The wait runs the event loop, without which the timer could not fire. A number above zero
  // means that the event of the deal has been written; after five seconds the check fails.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ecran->Etat().NumEvtAff > 0; }, 5000));
  const QStringList detail = Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = %1").arg(ecran->Etat().NumEvtAff));
  // Stops here when the event is not there, since the next lines read its first entry.
  ASSERT_EQ(detail.size(), 1);
  EXPECT_TRUE(detail[0].contains(QStringLiteral("Contact associé Anaïs O'Brien"))) << detail[0].toStdString();
  EXPECT_TRUE(detail[0].startsWith(QStringLiteral("OPPORTUNITE D'AFFAIRE")));
  // The save clears the mark of change that leaving the box had set.
  EXPECT_FALSE(ecran->Etat().AffaireModifiee);
}

TEST_F(FormAffairesTest, UnChampDefiniParLAdministrateurPorteLaValeurDeLAffaire) {
  CliquerNoeud(Noeud(QStringLiteral("Dupont, Martin")));
  Cliquer(QStringLiteral("ItemAff3"));
  // A place with no field defined shows the invitation to add one, and a click on it opens the
  // editor.
  EXPECT_EQ(Enfant<QLabel>(QStringLiteral("NomDuChamp0"))->text(), ChampsAffaire::kAjouterChamp);
  Cliquer(QStringLiteral("NomDuChamp0"));
  QWidget* editeur = Enfant(QStringLiteral("Frame3"));
  ASSERT_TRUE(editeur->isVisible());
  auto* nom = Enfant<QLineEdit>(QStringLiteral("NomChampModif"));
  EXPECT_TRUE(nom->text().isEmpty());
  // A name holding "=" is refused and the editor stays open.
  Taper(nom, QStringLiteral("Délai=court"));
  Cliquer(QStringLiteral("ChampValider"));
  EXPECT_TRUE(editeur->isVisible());
  // last() must not be called on an empty list, so the test stops here if no message was shown.
  ASSERT_FALSE(reponses->Questions().isEmpty());
  EXPECT_EQ(reponses->Questions().last().texte, ChampsAffaire::kTexteCaracteresRefuses);
  nom->clear();
  Taper(nom, QStringLiteral("Délai de décision"));
  // One value per line. The plain line end typed here is stored as a carriage return and a line
  // feed, as the shared text shows below.
  Enfant<QPlainTextEdit>(QStringLiteral("ListeValeursModif"))->setPlainText(QStringLiteral("Court\nL'an prochain"));
  Cliquer(QStringLiteral("ChampValider"));
  EXPECT_FALSE(editeur->isVisible());
  EXPECT_EQ(Enfant<QLabel>(QStringLiteral("NomDuChamp0"))->text(), QStringLiteral("Délai de décision"));
  // Defining a field makes the next place available for another one.
  EXPECT_EQ(Enfant<QLabel>(QStringLiteral("NomDuChamp1"))->text(), ChampsAffaire::kAjouterChamp);
  auto* valeur = Enfant<QComboBox>(QStringLiteral("ValeurDuChamp0"));
  EXPECT_TRUE(valeur->isVisible());
  ASSERT_EQ(valeur->count(), 2);
  EXPECT_EQ(valeur->itemText(1), QStringLiteral("L'an prochain"));
  // The field is stored as its name, ";", its values and "|". The text is shared, so the
  // definition serves the other deals too.
  EXPECT_TRUE(Principale::Public.Texte(ChampsAffaire::kCle).startsWith(QStringLiteral("Délai de décision;Court\r\nL'an prochain|")));
  // A value typed for the deal is saved with it.
  valeur->lineEdit()->setFocus();
  // The value is not one of the two offered: the box takes free text beside its list.
  Taper(valeur->lineEdit(), QStringLiteral("Été 2027"));
  // Moving the focus away ends the entry; the timer then saves the deal as it does for the
  // associated contact.
  Enfant(QStringLiteral("TexteSaisi"))->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ecran->Etat().NumEvtAff > 0; }, 5000));
  const QStringList detail = Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = %1").arg(ecran->Etat().NumEvtAff));
  ASSERT_EQ(detail.size(), 1);
  EXPECT_TRUE(detail[0].contains(QStringLiteral("Délai de décision=Été 2027"))) << detail[0].toStdString();
}

TEST_F(FormAffairesTest, LeMenuDeLAffaireParUnClicDroit) {
  // The right click also chooses the deal, and the menu's actions work on it. The menu is still
  // open when the click returns, so it does not hold the test up.
  CliquerNoeud(Noeud(QStringLiteral("L'Été")), Qt::RightButton);
  auto* menu = Enfant<QMenu>(QStringLiteral("MenuDetAff"));
  EXPECT_TRUE(menu->isVisible());
  QAction* suivre = menu->findChild<QAction*>(QStringLiteral("MenuDetAffConf"));
  QAction* supprimer = menu->findChild<QAction*>(QStringLiteral("MenuDetAffSup"));
  ASSERT_TRUE(suivre && supprimer);
  EXPECT_TRUE(suivre->isChecked());  // its marker is "AFFAIRE"
  EXPECT_TRUE(supprimer->isEnabled());
  // The menu can be hidden because the actions are triggered directly, not through it.
  menu->hide();
  // Cancel keeps the deal; OK removes its node and marks the company.
  reponses->Prevoir(Reponse::Annuler);
  supprimer->trigger();
  EXPECT_NE(Trouver(QStringLiteral("L'Été")), nullptr);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Remarques FROM Societes WHERE Num = 2")), QStringList{QStringLiteral("AFFAIRE")});
  reponses->Prevoir(Reponse::Ok);
  supprimer->trigger();
  EXPECT_EQ(reponses->Questions().last().texte, AffaireStore::kQuestionSuppression);
  EXPECT_EQ(Trouver(QStringLiteral("L'Été")), nullptr);
  // The company itself remains; its marker goes from "AFFAIRE" to "NPAFF", which takes it off the
  // list.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Remarques FROM Societes WHERE Num = 2")), QStringList{QStringLiteral("NPAFF")});

  // A deal of branch 1 under its root: "Suivre" and "Supprimer" disabled.
  CliquerNoeud(Noeud(QStringLiteral("Dupont, Martin")), Qt::RightButton);
  EXPECT_FALSE(supprimer->isEnabled());
  EXPECT_FALSE(suivre->isEnabled());
  menu->hide();
}

TEST_F(FormAffairesTest, LeMenuDuSuiviEtLaSaisieRapide) {
  // The first date, 20/12/2026, lies after the screen's day of 17/12/2026, while the second is
  // earlier. The events of SetUp have two equal dates and are not tasks to be done.
  const qint64 tache = AjouterLigne(1, QStringLiteral("2026-12-20 09:00:00"), QStringLiteral("2026-12-10 09:00:00"),
                                    QStringLiteral("marc"), QStringLiteral("Rappeler « Mme Dupré » pour l'offre"));
  // A stand-in of the action editor with its three boxes.
  Fenetres::Enregistrer(QString::fromLatin1(NomsAgenda::FormAction::Nom), [] {
    // The boxes bear the names the real editor uses, because the values are handed over by box
    // name.
    auto* editeur = new QWidget;
    for (const char* nom : {NomsAgenda::FormAction::NumSoc, NomsAgenda::FormAction::Societe, NomsAgenda::FormAction::TexteAction})
      Fenetres::NouvelleBoite(editeur, QString::fromUtf8(nom));
    return editeur;
  });
  CliquerNoeud(Noeud(QStringLiteral("Dupont, Martin")));
  Cliquer(QStringLiteral("ItemAff1"));
  auto* suivi = Enfant<QTreeWidget>(QStringLiteral("ListeSuivi"));
  // Found by its key, "s" and the event number, since its text changes during the test. The search
  // is made again at each use: the tree is rebuilt after an action and a kept pointer would be
  // dead.
  auto noeudDe = [suivi](qint64 num) -> QTreeWidgetItem* {
    for (QTreeWidgetItemIterator it(suivi); *it; ++it)
      if (Arbres::Cle(**it) == QStringLiteral("s%1").arg(num)) return *it;
    return nullptr;
  };
  auto cliquerSuivi = [suivi](QTreeWidgetItem* noeud, Qt::MouseButton bouton) {
    ASSERT_NE(noeud, nullptr);
    const QPoint point = suivi->visualItemRect(noeud).center();
    QTest::mousePress(suivi->viewport(), bouton, {}, point);
    QTest::mouseRelease(suivi->viewport(), bouton, {}, point);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  auto* menu = Enfant<QMenu>(QStringLiteral("MenuItemEvt"));
  QAction* realise = menu->findChild<QAction*>(QStringLiteral("MenuEvtRealise"));
  ASSERT_NE(realise, nullptr);

  // A plain node: the menu without "Marquer comme réalisé"; a left click folds and unfolds.
  QTreeWidgetItem* simple = suivi->topLevelItem(0);
  cliquerSuivi(simple, Qt::RightButton);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_FALSE(realise->isEnabled());
  menu->hide();
  const bool deplie = simple->isExpanded();
  cliquerSuivi(simple, Qt::LeftButton);
  EXPECT_NE(simple->isExpanded(), deplie);

  // The planned task: bold, marked done through the menu.
  cliquerSuivi(noeudDe(tache), Qt::RightButton);
  EXPECT_TRUE(realise->isEnabled());
  // The right click records the event, and the actions of the menu work on this number.
  EXPECT_EQ(ecran->Etat().NumEvtChoisi, tache);
  menu->hide();
  realise->trigger();
  QApplication::processEvents();
  // The text of the task is kept and a line is added to it with the user and the day. The node
  // stays in the tree but is no longer bold.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = %1").arg(tache)),
            QStringList{QStringLiteral("Rappeler « Mme Dupré » pour l'offre\r\nTâche exécutée par marc le 17/12/2026")});
  ASSERT_NE(noeudDe(tache), nullptr);
  EXPECT_FALSE(Arbres::EstGras(*noeudDe(tache)));

  // "Supprimer" cancelled: the event stays, the tree is built again all the same.
  QAction* supprimer = menu->findChild<QAction*>(QStringLiteral("MenuEvtSuppr"));
  ASSERT_NE(supprimer, nullptr);
  // A mark left on the node: a rebuilt tree has lost it, which is how the test sees the rebuild.
  noeudDe(tache)->setText(0, QStringLiteral("marque"));
  reponses->Prevoir(Reponse::Annuler);
  // No new right click is made: the event chosen earlier must still be the chosen one after the
  // rebuild, here and for the confirmed deletion.
  supprimer->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements WHERE Num = %1").arg(tache)), QStringList{QStringLiteral("1")});
  ASSERT_NE(noeudDe(tache), nullptr);
  EXPECT_NE(noeudDe(tache)->text(0), QStringLiteral("marque"));
  // Confirmed: the event goes.
  reponses->Prevoir(Reponse::Ok);
  supprimer->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements WHERE Num = %1").arg(tache)), QStringList{QStringLiteral("0")});
  EXPECT_EQ(noeudDe(tache), nullptr);

  // "Nouvelle action": the editor gets the company and the typed text, the box empties.
  auto* saisie = Enfant<QLineEdit>(QStringLiteral("TexteSaisi"));
  saisie->setFocus();
  Taper(saisie, QStringLiteral("Relancer l'offre"));
  // Typing in the quick entry box brings up the information text beside it.
  EXPECT_FALSE(Enfant<QLabel>(QStringLiteral("InfoEvt"))->text().isEmpty());
  Cliquer(QStringLiteral("NouveauSuivi"));
  QWidget* editeur = Fenetres::Instance(QString::fromLatin1(NomsAgenda::FormAction::Nom));
  ASSERT_NE(editeur, nullptr);
  // The number of the company passes as text, like the other two values.
  EXPECT_EQ(BoitesEcrans::Lire(editeur, QString::fromLatin1(NomsAgenda::FormAction::NumSoc)), QStringLiteral("1"));
  EXPECT_EQ(BoitesEcrans::Lire(editeur, QString::fromUtf8(NomsAgenda::FormAction::Societe)), QStringLiteral("Dupont, Martin & Cie"));
  EXPECT_EQ(BoitesEcrans::Lire(editeur, QString::fromLatin1(NomsAgenda::FormAction::TexteAction)), QStringLiteral("Relancer l'offre"));
  // Emptied once the text has been handed over, so that a second click does not send it again.
  EXPECT_TRUE(saisie->text().isEmpty());
}

TEST_F(FormAffairesTest, LesCommandesDeLEnteteDeListeEtLeTitre) {
  Fenetres::Enregistrer(QString::fromLatin1(NomsSocietes::FormProspect::Nom), [] { return new TemoinProspect; });
  // No company shown: a click on the title does nothing.
  Cliquer(QStringLiteral("RaisonSociale"));
  // EstChargee looks without loading, whereas asking for the window through Charger would create
  // it.
  EXPECT_FALSE(Fenetres::EstChargee(QString::fromLatin1(NomsSocietes::FormProspect::Nom)));

  // A typed list date rebuilds the lists at its tenth character only.
  auto marquer = [this] { Liste()->topLevelItem(0)->setText(0, QStringLiteral("marque")); };
  marquer();
  auto* date = Enfant<QLineEdit>(QStringLiteral("DateDeb"));
  date->clear();
  date->setFocus();
  // Nine characters, with the clearing of the box before them: neither may rebuild the lists, as
  // the date is not complete.
  Taper(date, QStringLiteral("01/03/201"));
  EXPECT_EQ(Liste()->topLevelItem(0)->text(0), QStringLiteral("marque"));
  Taper(date, QStringLiteral("6"));
  EXPECT_EQ(Liste()->topLevelItem(0)->text(0), ArbreAffaires::kRacineSuivies);
  // Reset: the search emptied, the date of 120 days ago's month, rebuilt.
  Enfant<QLineEdit>(QStringLiteral("Recherche"))->setText(QStringLiteral("Dupont"));
  marquer();
  Cliquer(QStringLiteral("Reinitialiser"));
  // 120 days before 17/12/2026 is 19/08/2026, hence the first of August, a month earlier than the
  // date set at the opening.
  EXPECT_EQ(date->text(), QStringLiteral("01/08/2026"));
  EXPECT_TRUE(Enfant<QLineEdit>(QStringLiteral("Recherche"))->text().isEmpty());
  EXPECT_EQ(Liste()->topLevelItem(0)->text(0), ArbreAffaires::kRacineSuivies);

  // The title, the contact and the address open the company on its card.
  CliquerNoeud(Noeud(QStringLiteral("Dupont, Martin")));
  Cliquer(QStringLiteral("RaisonSociale"));
  Cliquer(QStringLiteral("CPVille"));
  auto* carte = qobject_cast<TemoinProspect*>(Fenetres::Instance(QString::fromLatin1(NomsSocietes::FormProspect::Nom)));
  ASSERT_NE(carte, nullptr);
  // Two clicks, two calls, on the same card: the second click finds it already loaded.
  EXPECT_EQ(carte->affiches, (QList<int>{1, 1}));
  EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("1"));
}

TEST_F(FormAffairesTest, NouvelleAffaireCherchePuisLaRechercheVideNeFaitRien) {
  auto saisies = RepondeurSaisieScripte::Installer();
  // The answers are taken in order: the first click on "NouvelleAffaire" gets the name and the
  // second gets the empty text.
  saisies->Prevoir(QStringLiteral("L'Été"));
  saisies->Prevoir(QString());
  Cliquer(QStringLiteral("NouvelleAffaire"));
  EXPECT_EQ(Enfant<QLineEdit>(QStringLiteral("Recherche"))->text(), QStringLiteral("L'Été"));
  ASSERT_NE(Noeud(QStringLiteral("L'Été")), nullptr);
  // The search narrows the list to the deals that match, so the other company is gone from it.
  EXPECT_EQ(Trouver(QStringLiteral("Dupont")), nullptr);
  // An empty answer changes nothing.
  Cliquer(QStringLiteral("NouvelleAffaire"));
  EXPECT_EQ(Enfant<QLineEdit>(QStringLiteral("Recherche"))->text(), QStringLiteral("L'Été"));
}

TEST_F(FormAffairesTest, LEditeurDEtapesSOuvreAuCentreDeLaFenetrePrincipale) {
  // Inside this test the local name hides the Principale that holds the shared values. It plays
  // the main window and is given to Fenetres as the frame of the screens.
  struct Principale : QWidget, Fenetres::CadreEcrans {
    // The frame hosts nothing, so the editor opens as a window of its own and has a position to
    // check.
    bool Heberge(const QString&) const override { return false; }
    QWidget* Accueillir(const QString&, QWidget* ecran) override { return ecran; }
    void Avancer(QWidget*) override {}
  } principale;
  principale.setGeometry(60, 40, 1500, 950);
  Fenetres::DefinirCadre(&principale);
  Cliquer(QStringLiteral("LibPip0"));
  QWidget* editeur = Fenetres::Instance(QString::fromLatin1(NomsVentes::FormAffaireItems::Nom));
  ASSERT_NE(editeur, nullptr);
  ASSERT_TRUE(editeur->isVisible());
  // The centre of the rectangle falls on a half pixel, (60 + 1559) / 2 and (40 + 989) / 2, so one
  // pixel of difference is allowed.
  EXPECT_NEAR(editeur->frameGeometry().center().x(), QRect(60, 40, 1500, 950).center().x(), 1);
  EXPECT_NEAR(editeur->frameGeometry().center().y(), QRect(60, 40, 1500, 950).center().y(), 1);
  Fenetres::Decharger(QString::fromLatin1(NomsVentes::FormAffaireItems::Nom));
  // The frame is a local object and TearDown still calls Fenetres, so the pointer must be
  // withdrawn before this function ends.
  Fenetres::DefinirCadre(nullptr);
}

TEST_F(FormAffairesTest, LEditeurDEtapesParLaSourisRedessineLaBande) {
  Cliquer(QStringLiteral("LibPip0"));
  auto* editeur = qobject_cast<FormAffaireItems*>(Fenetres::Instance(QString::fromLatin1(NomsVentes::FormAffaireItems::Nom)));
  ASSERT_NE(editeur, nullptr);
  EXPECT_TRUE(editeur->isVisible());
  auto* catalogue = editeur->findChild<QListWidget*>(QStringLiteral("List1"));
  ASSERT_NE(catalogue, nullptr);
  QList<int> choisies;
  for (int j = 0; j < catalogue->count(); ++j)
    if (catalogue->item(j)->isSelected()) choisies << j;
  // Rows counted from 0, one for each of the five default stages: the editor opens with the
  // current strip selected in its catalogue.
  EXPECT_EQ(choisies, (QList<int>{1, 8, 18, 20, 24}));
  // A click on entry 24 ("Livraison") adds it in catalogue order.
  catalogue->scrollToItem(catalogue->item(23));
  // Row 23 stands just before row 24, the last one selected. The new stage therefore takes place 4
  // and moves the thank-you letter to place 5.
  const QPoint point = catalogue->visualItemRect(catalogue->item(23)).center();
  QTest::mouseClick(catalogue->viewport(), Qt::LeftButton, {}, point);
  QApplication::processEvents();
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("LibEtape4"))->text(), QStringLiteral("Livraison"));
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("LibEtape5"))->text(), QStringLiteral("Courrier/email remerciement"));
  // A label longer than its box shows from its start.
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("LibEtape2"))->cursorPosition(), 0);
  // A separator typed in a label is refused at once.
  auto* poids = editeur->findChild<QLineEdit*>(QStringLiteral("Poids0"));
  poids->setFocus();
  // The cursor goes to the end with nothing selected, so that typing adds to the weight: "2"
  // becomes "21", and the ";" is turned away.
  poids->end(false);
  QTest::keyClicks(poids, QStringLiteral("1;"));
  EXPECT_EQ(poids->text(), QStringLiteral("21"));
  ASSERT_FALSE(reponses->Questions().isEmpty());
  EXPECT_EQ(reponses->Questions().last().texte, EditeurEtapes::kTexteSeparateurs);
  QTest::mouseClick(editeur->findChild<QWidget*>(QStringLiteral("BoutonDNL1")), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(reponses->Questions().last().texte, EditeurEtapes::kTexteEnregistre);
  EXPECT_TRUE(editeur->isVisible());
  // Saving redraws the strip of the screen behind while the editor stays open: a sixth stage
  // appears.
  EXPECT_TRUE(Enfant(QStringLiteral("LibPip5"))->isVisible());
  EXPECT_EQ(Enfant<QLabel>(QStringLiteral("LibPip4"))->text(), QStringLiteral("Livraison"));
  // The weight is the second field. The fields are split by ";" and the entries by "|", so a
  // separator inside a value would shift those after it; hence the refusal above.
  EXPECT_TRUE(Principale::Public.Texte(EtapesVente::kCle).startsWith(
      QStringLiteral("Qualification contact/société;21;2;1;Système ;Creation auto,Création société|")));
  EXPECT_TRUE(Principale::Public.Texte(EtapesVente::kCle).contains(QStringLiteral("|Livraison;21;100;26;Agent       ;|")));
}

// The texts of the nodes under a root, in order.
QStringList Enfants(QTreeWidget* arbre, const QString& racine) {
  QStringList textes;
  for (int i = 0; i < arbre->topLevelItemCount(); ++i) {
    QTreeWidgetItem* r = arbre->topLevelItem(i);
    if (r->text(0) != racine) continue;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(QTreeWidgetItem*)> parcourir = [&](QTreeWidgetItem* n) {
      for (int j = 0; j < n->childCount(); ++j) {
        textes << n->child(j)->text(0).trimmed();
        parcourir(n->child(j));
      }
    };
    parcourir(r);
  }
  return textes;
}

QStringList Racines(QTreeWidget* arbre) {
  QStringList textes;
  for (int i = 0; i < arbre->topLevelItemCount(); ++i) textes << arbre->topLevelItem(i)->text(0);
  return textes;
}

QByteArray ContenuCache() {
  QFile f(CacheAffaires::Fichier());
  // A file that cannot be opened gives the same empty array as an empty file, so the menu test
  // checks its first reading before comparing with it.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(FormAffairesTest, LancerLaRechercheMontreLesAffairesSupposeesEtEcritLeCache) {
  // Two new prospects as active as the average, one who asked a question.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Societes (Num, RaisonSociale, Categorie, DateCreation, Proprietaire, Remarques) VALUES "
      "(3, 'Gamma Conseil', 'Prospects', '2026-11-02 08:00:00', 'marc', ''), "
      "(4, 'Delta Bâtiment', 'Prospects', '2026-11-05 08:00:00', 'marc', '')")));
  AjouterLigne(3, QStringLiteral("2026-11-03 10:00:00"), QStringLiteral("2026-11-03 10:00:00"), QStringLiteral("marc"),
               QStringLiteral("Appel : pourriez-vous nous envoyer un devis ?"));
  AjouterLigne(3, QStringLiteral("2026-11-04 10:00:00"), QStringLiteral("2026-11-04 10:00:00"), QStringLiteral("marc"),
               QStringLiteral("Relance"));
  AjouterLigne(4, QStringLiteral("2026-11-06 10:00:00"), QStringLiteral("2026-11-06 10:00:00"), QStringLiteral("marc"),
               QStringLiteral("Visite"));
  AjouterLigne(4, QStringLiteral("2026-11-07 10:00:00"), QStringLiteral("2026-11-07 10:00:00"), QStringLiteral("marc"),
               QStringLiteral("Relance"));
  // Until it is asked for, the branch holds a single node, an invitation to click; the search has
  // not been run at the opening.
  ASSERT_EQ(Enfants(Liste(), QStringLiteral("AFFAIRES SUPPOSEES")), QStringList{"Lancer la recherche..."});
  CliquerNoeud(Noeud(QStringLiteral("Lancer la recherche...")));
  const QStringList supposees = Enfants(Liste(), QStringLiteral("AFFAIRES SUPPOSEES"));
  // Three texts for two deals, because the title of their group is counted.
  ASSERT_EQ(supposees.size(), 3) << supposees.join(u'|').toStdString();
  EXPECT_EQ(supposees.at(0), QStringLiteral("PROSPECTS"));
  // The day shown, 5 November, is that on which the company was created; its events are from the
  // 6th and the 7th.
  EXPECT_TRUE(supposees.at(1).startsWith(QStringLiteral("AF4 05 nov"))) << supposees.at(1).toStdString();
  EXPECT_TRUE(supposees.at(1).endsWith(QStringLiteral(" - Delta Bâtiment")));
  EXPECT_TRUE(supposees.at(2).endsWith(QStringLiteral(" - Gamma Conseil")));
  EXPECT_EQ(Trouver(QStringLiteral("Lancer la recherche")), nullptr);
  // The one who asked carries the full gauge.
  EXPECT_EQ(Arbres::Image(*Noeud(QStringLiteral("Gamma Conseil"))), 11);
  EXPECT_EQ(Arbres::Image(*Noeud(QStringLiteral("Delta Bâtiment"))), 9);
  // Unlike a typed search, this one is written to the cache, so the next opening will find its
  // result.
  EXPECT_TRUE(ContenuCache().contains("Gamma Conseil"));
}

TEST_F(FormAffairesTest, LesMenusDeLaListeFiltrentGroupentEtChoisissentLUtilisateur) {
  // The account "Systeme" and a blank name are there to be left out of the menu.
  Principale::ListeUtilisateurs = {QStringLiteral("jean"), QStringLiteral("marc"), QStringLiteral("Systeme"), QStringLiteral(" ")};
  const QByteArray cache = ContenuCache();
  ASSERT_FALSE(cache.isEmpty());
  auto action = [this](const char* nom) { return ecran->findChild<QAction*>(QLatin1String(nom)); };
  auto menu = [this](const char* nom) { return ecran->findChild<QMenu*>(QLatin1String(nom)); };
  // The state filter: won deals only, then all again.
  Cliquer(QStringLiteral("ImageMenuListe2"));
  ASSERT_TRUE(menu("MenuAffaires")->isVisible());
  EXPECT_TRUE(action("MenuAffToutes")->isChecked());
  // Hidden before the trigger, since the action works without its menu.
  menu("MenuAffaires")->hide();
  action("MenuAffOK")->trigger();
  QApplication::processEvents();
  // An empty branch is not left bare: it holds one node that says so.
  EXPECT_EQ(Enfants(Liste(), QStringLiteral("AFFAIRES SUIVIES")), QStringList{"Aucune affaire"});
  EXPECT_TRUE(action("MenuAffOK")->isChecked());
  EXPECT_FALSE(action("MenuAffToutes")->isChecked());
  action("MenuAffToutes")->trigger();
  QApplication::processEvents();
  ASSERT_EQ(Enfants(Liste(), QStringLiteral("AFFAIRES SUIVIES")).size(), 1);
  // Grouped by article: a group node, no second branch.
  Cliquer(QStringLiteral("ImageMenuListe4"));
  ASSERT_TRUE(menu("MenuTrier")->isVisible());
  menu("MenuTrier")->hide();
  action("MenutrierItem2")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Racines(Liste()), (QStringList{"AFFAIRES SUIVIES", "AFFAIRES SUPPOSEES"}));
  // value(0) gives an empty text when the list is empty, so a missing group is a failed check and
  // not an access out of range.
  EXPECT_EQ(Enfants(Liste(), QStringLiteral("AFFAIRES SUIVIES")).value(0), QStringLiteral("Article : Audit « sécurité »"));
  action("MenutrierItem0")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Racines(Liste()).size(), 3);
  // The user menu: the users, without "Systeme" nor blanks, marc ticked.
  Cliquer(QStringLiteral("ImageMenuListe5"));
  ASSERT_TRUE(menu("MenuUtil")->isVisible());
  menu("MenuUtil")->hide();
  QStringList visibles;
  // Hidden entries are passed over, as the menu may hold more actions than there are users, and a
  // ticked one gets a star.
  for (QAction* a : menu("MenuUtil")->actions())
    if (a->isVisible()) visibles << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
  EXPECT_EQ(visibles, (QStringList{"jean", "marc *"}));
  // This user owns no deal, so the branch falls back to the node that says it is empty.
  action("MenuUtilItem0")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(ecran->Etat().UtilisateurFiltre, QStringLiteral("jean"));
  EXPECT_EQ(Enfants(Liste(), QStringLiteral("AFFAIRES SUIVIES")), QStringList{"Aucune affaire"});
  // The fold image folds every node, then unfolds them.
  Cliquer(QStringLiteral("ImageMenuListe0"));
  EXPECT_FALSE(Liste()->topLevelItem(0)->isExpanded());
  Cliquer(QStringLiteral("ImageMenuListe0"));
  EXPECT_TRUE(Liste()->topLevelItem(0)->isExpanded());
  // None of these rebuilds wrote the cache; the reset does.
  EXPECT_EQ(ContenuCache(), cache);
  Cliquer(QStringLiteral("Reinitialiser"));
  EXPECT_EQ(ecran->Etat().UtilisateurFiltre, QStringLiteral("marc"));
  EXPECT_TRUE(ContenuCache().contains("Dupont, Martin"));
}

TEST_F(FormAffairesTest, SansLeDroitDAutruiLeMenuDesUtilisateursNeSOuvrePas) {
  // The thirteenth value alone is 0. With the empty text left by SetUp, the same click opens the
  // menu, as the test before this one shows.
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;0;1");
  Cliquer(QStringLiteral("ImageMenuListe5"));
  EXPECT_FALSE(ecran->findChild<QMenu*>(QStringLiteral("MenuUtil"))->isVisible());
}

TEST_F(FormAffairesTest, LaRechercheNEcritPasLeCacheQuiResteLaDerniereListeOuverte) {
  const QByteArray cache = ContenuCache();
  auto* recherche = Enfant<QLineEdit>(QStringLiteral("Recherche"));
  recherche->setFocus();
  Taper(recherche, QStringLiteral("Été"));
  // Typing alone does not start the search; Return does, and it is sent with its real key code.
  QTest::keyClick(recherche, Qt::Key_Return);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ASSERT_NE(Noeud(QStringLiteral("L'Été")), nullptr);
  // The result of a search is not laid out under the usual roots.
  EXPECT_EQ(Trouver(QStringLiteral("AFFAIRES SUIVIES")), nullptr);
  EXPECT_EQ(ContenuCache(), cache);
  // Opened again: the three branches of the cache, the search box empty.
  Fenetres::DechargerTout();
  // The old pointer died with the unloading; Enfant and Liste would read it if it were not set
  // again.
  ecran = qobject_cast<FormAffaires*>(Fenetres::Charger(QString::fromLatin1(NomsVentes::FormAffaires::Nom)));
  ASSERT_NE(ecran, nullptr);
  ecran->show();
  QApplication::processEvents();
  // Three roots show that the opening list came back and not the search.
  EXPECT_EQ(Racines(Liste()).size(), 3);
  EXPECT_TRUE(Enfant<QLineEdit>(QStringLiteral("Recherche"))->text().isEmpty());
}

TEST_F(FormAffairesTest, LeContactAssocieChoisiSEcritCommeLEntreeLeMontre) {
  // The contact belongs to company 2 while the open deal is that of company 1: the suggestions go
  // beyond the company shown.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Contacts (Num, NumSoc, Prenom, Nom) VALUES (30, 2, 'Chloé', 'Lefèvre')")));
  CliquerNoeud(Noeud(QStringLiteral("Dupont, Martin")));
  auto* nom = Enfant<QLineEdit>(QStringLiteral("NomContactAss"));
  nom->setFocus();
  Taper(nom, QStringLiteral("Lef"));
  auto* suggestions = Enfant<QListWidget>(QStringLiteral("ListeContacts"));
  ASSERT_TRUE(suggestions->isVisible());
  ASSERT_EQ(suggestions->count(), 1);
  // The rectangle is in the coordinates of the viewport, which is why the click goes to the
  // viewport and not to the list.
  const QRect zone = suggestions->visualItemRect(suggestions->item(0));
  QTest::mouseClick(suggestions->viewport(), Qt::LeftButton, {}, zone.center());
  QApplication::processEvents();
  // The surname comes first, in capitals with its accent, then the first name. The choice replaces
  // the three letters typed and fills in the contact's company.
  EXPECT_EQ(nom->text(), QStringLiteral("LEFÈVRE Chloé"));
  EXPECT_EQ(Enfant<QLineEdit>(QStringLiteral("RaisonSocialeAss"))->text(), QStringLiteral("L'Été d'Anaïs « bio »"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return ecran->Etat().NumEvtAff > 0; }, 5000));
  const QStringList detail = Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = %1").arg(ecran->Etat().NumEvtAff));
  ASSERT_EQ(detail.size(), 1);
  EXPECT_TRUE(detail[0].contains(QStringLiteral("Contact associé LEFÈVRE Chloé"))) << detail[0].toStdString();
}

TEST_F(FormAffairesTest, LeCacheGardeLesNomsEcritsDansToutesLesLangues) {
  const QString nom = QStringLiteral("Café Nguyễn – Łódź, Güneş ☕");
  // The name mixes letters outside Latin-1 and a symbol, and is passed as a bound value so that no
  // quoting touches it.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET RaisonSociale = ? WHERE Num = 1"), {nom}));
  // Written by the reset, read back by the next opening.
  Cliquer(QStringLiteral("Reinitialiser"));
  ASSERT_NE(Trouver(QStringLiteral("Café Nguy")), nullptr);
  // The file is read as bytes, so this also fixes its encoding as UTF-8.
  EXPECT_TRUE(ContenuCache().contains(QStringLiteral("Café Nguyễn – Łódź").toUtf8()));
  Fenetres::DechargerTout();
  ecran = qobject_cast<FormAffaires*>(Fenetres::Charger(QString::fromLatin1(NomsVentes::FormAffaires::Nom)));
  ASSERT_NE(ecran, nullptr);
  ecran->show();
  QApplication::processEvents();
  const QTreeWidgetItem* noeud = Trouver(QStringLiteral("Café Nguyễn – Łódź"));
  ASSERT_NE(noeud, nullptr) << ContenuCache().toStdString();
  // The list is checked as far as "Gün"; the complete name, symbol included, is compared after the
  // click, on the title of the deal.
  EXPECT_TRUE(noeud->text(0).contains(QStringLiteral("Café Nguyễn – Łódź, Gün"))) << noeud->text(0).toStdString();
  CliquerNoeud(Noeud(QStringLiteral("Café Nguy")));
  EXPECT_EQ(Enfant<QLabel>(QStringLiteral("RaisonSociale"))->text(), nom);
}

}  // namespace

#include "TestFormAffaires.moc"
