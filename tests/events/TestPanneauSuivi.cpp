// The follow-up pane: search, clicks, the event menu, the mail view and the
// new event, on a real journal and offscreen widgets.

#include "BaseTest.h"
#include "LanceurTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/PagesModeles.h"
#include "core/Principale.h"
#include "events/ActionsSuivi.h"
#include "events/PanneauSuivi.h"
#include "platform/Environnement.h"

#include <QApplication>
#include <QDir>
#include <QUrl>
#include <QMouseEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Stand for the screens the pane opens: they record what they are given.
class TemoinCampagnes : public QWidget {
  Q_OBJECT
 public:
  // Starts at -1 so that a screen opened without being given a campaign can be told from one that
  // received a number.
  int campagne = -1;
 public Q_SLOTS:
  void AfficherCampagne(int numero) { campagne = numero; }
};

// Plays the event editor. It records the events it is asked to show as pairs, and keeps the values
// for a new event in line edits found by object name. One of those names has an accent, so
// creation and lookup must both decode it as UTF-8.
class TemoinAction : public QWidget {
  Q_OBJECT
 public:
  TemoinAction() {
    for (const char* nom : {"NumSoc", "Société", "TexteAction"}) {
      auto* boite = new QLineEdit(this);
      boite->setObjectName(QString::fromUtf8(nom));
    }
  }
  // The name must be one of the three created in the constructor, since the result of findChild is
  // dereferenced without a null check.
  QString Boite(const char* nom) const { return findChild<QLineEdit*>(QString::fromUtf8(nom))->text(); }
  // Each pair holds the event number first, then the company number; the tests compare in that
  // order.
  QList<std::pair<int, int>> affiches;
 public Q_SLOTS:
  void AfficherItem(int numero, int societe) { affiches.append({numero, societe}); }
  void PreparerNouvelle(const QString& numSoc, const QString& societe, const QString& texte) {
    Ecrire("NumSoc", numSoc);
    Ecrire("Société", societe);
    Ecrire("TexteAction", texte);
  }

 private:
  void Ecrire(const char* nom, const QString& texte) { findChild<QLineEdit*>(QString::fromUtf8(nom))->setText(texte); }
};

// Plays the mail composer. The text boxes keep what they are given, and a plain QWidget named
// HTMLED takes the place of the message view, so a test can read the page address from its url
// property without a web engine.
class TemoinMail : public QWidget {
  Q_OBJECT
 public:
  TemoinMail() {
    for (const char* nom : {"Emetteur", "Destinataire", "Sujet", "NumSoc"}) {
      auto* boite = new QLineEdit(this);
      boite->setObjectName(QString::fromLatin1(nom));
    }
    auto* editeur = new QWidget(this);
    editeur->setObjectName(QStringLiteral("HTMLED"));
  }
  QString Boite(const char* nom) const { return findChild<QLineEdit*>(QString::fromLatin1(nom))->text(); }
 public Q_SLOTS:
  // Goes through the real page helper rather than just storing the name, so the test also covers
  // the files that the helper writes to the temporary folder.
  void MontrerMailRecu(const QString& page, const QString& emetteur, const QString& sujet) {
    PagesModeles::MontrerDansVueMessage(findChild<QWidget*>(QStringLiteral("HTMLED")), page);
    Ecrire("Emetteur", emetteur);
    Ecrire("Sujet", sujet);
  }
  void Adresser(const QString& numSoc, const QString& numContact, const QString& destinataire) {
    Q_UNUSED(numContact);
    Ecrire("NumSoc", numSoc);
    Ecrire("Destinataire", destinataire);
  }

 private:
  void Ecrire(const char* nom, const QString& texte) { findChild<QLineEdit*>(QString::fromLatin1(nom))->setText(texte); }
};

class PanneauSuiviTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    lanceur = std::make_shared<LanceurTest>();
    DefinirLanceur(lanceur);
    Fenetres::Enregistrer(QStringLiteral("FormMailing"), [] { return new TemoinCampagnes; });
    Fenetres::Enregistrer(QStringLiteral("FormAction"), [] { return new TemoinAction; });
    Fenetres::Enregistrer(QStringLiteral("FormEnvoiMail"), [] { return new TemoinMail; });
    // The callbacks capture the fixture and read num, categorie and tout at each call. A test can
    // therefore change the company or category between two actions without rebuilding the pane,
    // and sees in tout what the pane sets.
    panneau = std::make_unique<PanneauSuivi>(SocieteSuivie{[this] { return num; }, [] { return QStringLiteral("L'Atelier Réuni"); },
                                                           [this] { return categorie; }, [this] { return tout; },
                                                           [this](bool t) { tout = t; }});
    // The mouse test needs laid-out items to compute a click position, so the pane gets a size and
    // is shown.
    panneau->resize(900, 800);
    panneau->show();
    // The callback only stores the menu and never executes it, so no popup waits for a user and
    // the list size tells how many menus were requested.
    panneau->DefinirAffichageMenu([this](QMenu* menu) { menus << menu; });
  }
  void TearDown() override {
    // The pane goes first because its callbacks read fixture fields. Left to the destructor, num,
    // categorie and tout, declared after it, would be destroyed before it.
    panneau.reset();
    DefinirLanceur(nullptr);
    EnvironnementTest::TearDown();
  }

  // The parameters run date, detail, creation, but the statement binds date, creation, detail;
  // keep the list below in step with the SQL. Company 7 matches the default num, so the pane finds
  // these rows.
  int Evenement(const QString& date, const QString& detail, const QString& creation = QStringLiteral("2024-01-01 08:00:00")) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail) VALUES (7, ?, ?, 'marc', ?)"),
                               {date, creation, detail}));
    return int(base->DernierNum());
  }

  // Walks the whole tree depth first, collapsed branches included, and returns the first item
  // whose text contains the given one, case-sensitively, or null. Look items up again after an
  // action that may rebuild the tree rather than keeping the pointer.
  QTreeWidgetItem* Premier(const QString& texte) {
    for (QTreeWidgetItemIterator it(panneau->ListeSuivi()); *it; ++it)
      if ((*it)->text(0).contains(texte)) return *it;
    return nullptr;
  }

  // Calls the handler directly, without mouse events, so the right-button flag has to be set by
  // hand before it. A null node fails the assertion and leaves this helper only; the calling test
  // goes on.
  void Clic(QTreeWidgetItem* noeud, bool droit) {
    ASSERT_TRUE(noeud);
    panneau->DefinirClicDroitSuivi(droit);
    panneau->ListeSuivi_NodeClick(noeud);
  }
  std::shared_ptr<LanceurTest> lanceur;
  std::unique_ptr<PanneauSuivi> panneau;
  QList<QMenu*> menus;
  // Kept as text because an empty value means that no company is selected, as the new event test
  // uses it.
  QString num = QStringLiteral("7");
  QString categorie = QStringLiteral("CLIENTS");
  bool tout = false;
};

// Typing only colours groups in the loaded tree, whereas the magnifier loads the whole journal and
// filters it. Resetting clears the text and brings the hidden events back, but leaves the
// load-everything flag set.
TEST_F(PanneauSuiviTest, RechercheEtMarques) {
  Evenement(QStringLiteral("2024-03-01 09:00:00"), QStringLiteral("Appel Martin\r\nenvoyer le Devis"));
  Evenement(QStringLiteral("2024-03-02 09:00:00"), QStringLiteral("Réunion de chantier"));
  Evenement(QStringLiteral("2024-04-02 09:00:00"), QStringLiteral("Note devis signé"));
  panneau->InitSuivi();
  EXPECT_FALSE(panneau->RechercheS()->isHidden());
  ASSERT_TRUE(Premier(QStringLiteral("Appel Martin")));
  // The found item is a detail line; the search colours the group above it, hence the step up to
  // the parent.
  QTreeWidgetItem* appel = Premier(QStringLiteral("Appel Martin"))->parent();
  ASSERT_TRUE(appel);
  // Two letters mark nothing, even though "de" occurs in "Devis". Four letters do, and the match
  // ignores case: "devi" finds "Devis".
  panneau->RechercheS()->setText(QStringLiteral("de"));
  EXPECT_NE(appel->background(0).color().rgb(), Suivi::kFondMarque);
  panneau->RechercheS()->setText(QStringLiteral("devi"));
  EXPECT_EQ(appel->background(0).color().rgb(), Suivi::kFondMarque);
  // A group whose own text matches is not marked by it.
  panneau->RechercheS()->setText(QStringLiteral("Réunion"));
  EXPECT_EQ(Premier(QStringLiteral("[marc]"))->background(0).color().rgb(), Suivi::kFondBlanc);

  panneau->RechercheS()->setText(QStringLiteral("devis"));
  panneau->LoupeRechS_Click();
  EXPECT_TRUE(tout);
  EXPECT_FALSE(Premier(QStringLiteral("Réunion de chantier")));
  QTreeWidgetItem* ligne = Premier(QStringLiteral("envoyer le Devis"));
  ASSERT_TRUE(ligne);
  // After the magnifier, the matching line and its group have different colours, and the group is
  // opened so that the line can be seen.
  EXPECT_EQ(ligne->background(0).color().rgb(), Suivi::kFondRecherche);
  EXPECT_EQ(ligne->parent()->background(0).color().rgb(), Suivi::kFondMarque);
  EXPECT_TRUE(ligne->parent()->isExpanded());

  panneau->ReinitSuivi_Click();
  EXPECT_TRUE(panneau->RechercheS()->text().isEmpty());
  EXPECT_TRUE(Premier(QStringLiteral("Réunion de chantier")));
  EXPECT_TRUE(tout);
}

// Sends real mouse events, unlike the other tests, to check that the pane derives the right-click
// flag from the button pressed.
TEST_F(PanneauSuiviTest, LeBoutonPresseDecideDuClicDroit) {
  Evenement(QStringLiteral("2024-03-01 09:00:00"), QStringLiteral("Appel Martin"));
  panneau->InitSuivi();
  QWidget* vue = panneau->ListeSuivi()->viewport();
  // visualItemRect gives viewport coordinates, so the events must be sent to the viewport and not
  // to the tree itself.
  const QPoint point = panneau->ListeSuivi()->visualItemRect(panneau->ListeSuivi()->topLevelItem(0)).center();
  auto presser = [&](Qt::MouseButton bouton) {
    QMouseEvent appui(QEvent::MouseButtonPress, point, vue->mapToGlobal(point), bouton, bouton, Qt::NoModifier);
    QApplication::sendEvent(vue, &appui);
    // On release the button is named as the cause, but the set of held buttons is empty, as Qt
    // reports it for a real click.
    QMouseEvent relache(QEvent::MouseButtonRelease, point, vue->mapToGlobal(point), bouton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vue, &relache);
  };
  presser(Qt::RightButton);
  EXPECT_TRUE(panneau->ClicDroitSuivi());
  EXPECT_EQ(menus.size(), 1);
  // The middle button must reset the flag left by the right click: no second menu is requested, so
  // the size stays at 1.
  presser(Qt::MiddleButton);
  EXPECT_FALSE(panneau->ClicDroitSuivi());
  EXPECT_EQ(menus.size(), 1);
  EXPECT_TRUE(panneau->NodeSel().startsWith(u's'));
}

TEST_F(PanneauSuiviTest, UnJournalIllisibleLaisseLArbreVisible) {
  // Dropping the table makes the journal query fail. The tree must stay visible and still hold one
  // top-level item.
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP TABLE Evenements")));
  panneau->InitSuivi();
  EXPECT_FALSE(panneau->ListeSuivi()->isHidden());
  EXPECT_EQ(panneau->ListeSuivi()->topLevelItemCount(), 1);
}

TEST_F(PanneauSuiviTest, LesControlesDeRechercheRestentCachesPourUnSeulGroupe) {
  Evenement(QStringLiteral("2024-03-01 09:00:00"), QStringLiteral("Appel Martin"));
  panneau->InitSuivi();
  // isHidden reports the widget's own hidden state, whatever its parents do, so it tells a
  // deliberate hide from a pane that is not on screen. One event is not enough to bring up the
  // search box, while the three of the first test are.
  EXPECT_TRUE(panneau->RechercheS()->isHidden());
  EXPECT_FALSE(panneau->ListeSuivi()->isHidden());
}

// Each line of the event text becomes its own node, and a click acts on that line alone: it opens
// a campaign, opens a web address or does nothing.
TEST_F(PanneauSuiviTest, CampagnesEtAdressesWeb) {
  Evenement(QStringLiteral("2024-03-01 09:00:00"),
            QStringLiteral("Note\r\nCampagne de printemps (CPG12)\r\nvoir http://exemple.fr/offre?id=3 demain\r\n"
                           "site www.atelier-reuni.fr/contact merci\r\ncampagne (CPG13)\r\nrien ici"));
  panneau->InitSuivi();
  panneau->ListeSuivi()->expandAll();
  // Even with the right button, a campaign line opens its campaign and no event menu appears.
  Clic(Premier(QStringLiteral("Campagne de printemps")), true);
  auto* campagnes = static_cast<TemoinCampagnes*>(Fenetres::Instance(QStringLiteral("FormMailing")));
  ASSERT_TRUE(campagnes);
  EXPECT_EQ(campagnes->campagne, 12);
  EXPECT_TRUE(menus.isEmpty());
  Clic(Premier(QStringLiteral("voir http")), false);
  Clic(Premier(QStringLiteral("site www")), false);
  // The lower-case word does not count as a campaign line, so the screen keeps 12 and never
  // receives 13.
  Clic(Premier(QStringLiteral("campagne (CPG13)")), false);
  Clic(Premier(QStringLiteral("rien ici")), false);
  EXPECT_EQ(lanceur->documents,
            (QStringList{QStringLiteral("http://exemple.fr/offre?id=3"), QStringLiteral("http://www.atelier-reuni.fr/contact")}));
  EXPECT_EQ(campagnes->campagne, 12);
}

TEST_F(PanneauSuiviTest, MenuDuClicDroitEtVueDuMail) {
  const int mail = Evenement(QStringLiteral("2024-03-01 09:00:00"),
                             QStringLiteral("Réception E-mail de : jean@exemple.fr\r\nObjet : <b>Devis</b> & suite\r\n"
                                            "<script>alert(1)</script>"),
                             QStringLiteral("2024-03-01 09:00:00"));
  Evenement(QStringLiteral("2026-12-20 09:00:00"), QStringLiteral("Appel d'offre de la mairie"),
            QStringLiteral("2024-03-02 09:00:00"));
  Principale::Perso.DefinirTexte(QStringLiteral("GoogleAccount"), QStringLiteral("marc@exemple.fr"));
  // The category alone does not show the extra menu entry: it is visible for the tender call below
  // and hidden for the mail, with the same category.
  categorie = QStringLiteral("PROSPECTS DUNLITH");
  panneau->InitSuivi();
  Clic(Premier(QStringLiteral("Appel d'offre")), true);
  ASSERT_EQ(menus.size(), 1);
  EXPECT_FALSE(panneau->EtatMenu().repondreActif);
  EXPECT_TRUE(panneau->EtatMenu().dunlithVisible);
  EXPECT_TRUE(panneau->EtatMenu().effectueActif);
  EXPECT_TRUE(panneau->EtatMenu().agendaActif);

  Clic(Premier(QStringLiteral("[marc]")), true);
  EXPECT_TRUE(panneau->EtatMenu().repondreActif);
  EXPECT_FALSE(panneau->EtatMenu().dunlithVisible);
  EXPECT_FALSE(panneau->EtatMenu().effectueActif);
  // The right click on the mail just above matters: the double click then opens the composer,
  // whereas after a left click it opens the event editor.
  panneau->ListeSuivi_DblClick();
  auto* composeur = static_cast<TemoinMail*>(Fenetres::Instance(QStringLiteral("FormEnvoiMail")));
  ASSERT_TRUE(composeur);
  // The leading space is kept because the value is all that follows the colon in the first line.
  // The subject is taken the same way and stays unescaped, since it goes into a text box and not
  // into a page.
  EXPECT_EQ(composeur->Boite("Emetteur"), QStringLiteral(" jean@exemple.fr"));
  EXPECT_EQ(composeur->Boite("Sujet"), QStringLiteral(" <b>Devis</b> & suite"));
  EXPECT_EQ(composeur->Boite("NumSoc"), QStringLiteral("7"));
  const QDir temp(Chemins::DossierTemporairePrive());
  // The view is pointed at the copied DHTML.html, while the mail text itself is written next to it
  // in email.html. Both files are therefore checked.
  EXPECT_EQ(composeur->findChild<QWidget*>(QStringLiteral("HTMLED"))->property("url").toUrl(),
            QUrl::fromLocalFile(temp.filePath(QStringLiteral("DHTML.html"))));
  QFile vue(temp.filePath(QStringLiteral("DHTML.html")));
  ASSERT_TRUE(vue.open(QIODevice::ReadOnly)) << "the view was pointed at a page nobody wrote";
  EXPECT_EQ(vue.readAll(), PagesModeles::Contenu(QStringLiteral("DHTML.html")));
  QFile page(temp.filePath(QStringLiteral("email.html")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  // The page starts with a UTF-8 byte order mark. Line breaks become br tags, and the markup
  // characters of the mail are escaped, so its script tag shows as text instead of running.
  EXPECT_EQ(page.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("<html><font face=arial color=grey>Réception E-mail de : jean@exemple.fr<br>"
                                           "Objet : &lt;b&gt;Devis&lt;/b&gt; &amp; suite<br>&lt;script&gt;alert(1)&lt;/script&gt;"
                                           "</font></html>")
                                .toUtf8());
  Q_UNUSED(mail);

  // A left click clears the mail flag: the double click opens the editor.
  Clic(Premier(QStringLiteral("[marc]")), false);
  panneau->ListeSuivi_DblClick();
  auto* editeur = static_cast<TemoinAction*>(Fenetres::Instance(QStringLiteral("FormAction")));
  ASSERT_TRUE(editeur);
  EXPECT_EQ(editeur->affiches.value(0), std::make_pair(mail, 7));
}

TEST_F(PanneauSuiviTest, UnDoubleClicSurLeBlancOuvreLEvenement0) {
  panneau->InitSuivi();
  Clic(panneau->Noeud(QStringLiteral("Vide")), false);
  panneau->ListeSuivi_DblClick();
  auto* editeur = static_cast<TemoinAction*>(Fenetres::Instance(QStringLiteral("FormAction")));
  ASSERT_TRUE(editeur);
  // If the editor were never called, value(0) would give the pair 0, 0. Expecting company 7
  // therefore still catches a missing call, although the event number is 0.
  EXPECT_EQ(editeur->affiches.value(0), std::make_pair(0, 7));
}

TEST_F(PanneauSuiviTest, LeLienDesAnciensChargeTout) {
  // Thirty-three consecutive days from 1 January end on 2 February. That is enough events for the
  // link to older ones to appear, and it gives the tree the February separator clicked at the end.
  for (int i = 0; i < 33; ++i)
    Evenement(QDate(2024, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd 09:00:00")), QStringLiteral("Note %1").arg(i));
  panneau->InitSuivi();
  QTreeWidgetItem* lien = panneau->Noeud(QStringLiteral("ToutCharger"));
  ASSERT_TRUE(lien);
  EXPECT_EQ(panneau->ListeSuivi()->topLevelItem(0), lien);
  Clic(lien, false);
  EXPECT_TRUE(tout);
  // The click reloads through the callback that sets tout; with everything loaded, the link has no
  // reason to remain.
  EXPECT_FALSE(panneau->Noeud(QStringLiteral("ToutCharger")));
  // A month separator is grey: a click on it does nothing.
  Clic(Premier(QStringLiteral("Février 2024")), false);
  EXPECT_TRUE(panneau->NodeSel().isEmpty());
}

TEST_F(PanneauSuiviTest, NouvelEvenement) {
  // The pane reads num through its callback, so clearing it here is enough to simulate having no
  // company selected.
  num.clear();
  panneau->NouveauSuivi_Click();
  Principale::Droits = QStringLiteral("1;1;0;1");
  num = QStringLiteral("7");
  panneau->NouveauSuivi_Click();
  // One message per refused attempt, in order: first no contact selected, then insufficient
  // rights. Neither attempt may load the editor.
  EXPECT_EQ(reponses->Textes(),
            (QStringList{QStringLiteral("Pour saisir un nouvel évènement, veuillez d'abord sélectionner un contact"),
                         QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action")}));
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormAction")));
  Principale::Droits.clear();
  panneau->TexteSaisi()->setText(QStringLiteral("Rappeler M. O'Neil demain"));
  panneau->NouveauSuivi_Click();
  auto* editeur = static_cast<TemoinAction*>(Fenetres::Instance(QStringLiteral("FormAction")));
  ASSERT_TRUE(editeur);
  // A non-negative number is passed with a space where a minus sign would stand, so 7 arrives as "
  // 7"; the last check of the file shows -1 without a space.
  EXPECT_EQ(editeur->Boite("NumSoc"), QStringLiteral(" 7"));
  EXPECT_EQ(editeur->Boite("Société"), QStringLiteral("L'Atelier Réuni"));
  EXPECT_EQ(editeur->Boite("TexteAction"), QStringLiteral("Rappeler M. O'Neil demain"));
  // The quick-entry box is emptied once its text has been handed over, so the next new event does
  // not start with it again.
  EXPECT_TRUE(panneau->TexteSaisi()->text().isEmpty());
}

TEST(ActionsSuivi, LignesEtAdresses) {
  EXPECT_EQ(Suivi::CampagneDeLigne(QStringLiteral("Campagne (CPG12) envoyée")), 12);
  // The match is case-sensitive: the same code after a lower-case word gives no campaign.
  EXPECT_EQ(Suivi::CampagneDeLigne(QStringLiteral("campagne (CPG12)")), std::nullopt);
  EXPECT_EQ(Suivi::CampagneDeLigne(QStringLiteral("Campagne sans code")), std::nullopt);
  // Past 16 bits the number is still the campaign's.
  EXPECT_EQ(Suivi::CampagneDeLigne(QStringLiteral("Campagne Mailing (CPG40000)")), 40000);
  // This number exceeds a 32-bit int, whose maximum is 2147483647, so the result is empty rather
  // than a wrapped value.
  EXPECT_EQ(Suivi::CampagneDeLigne(QStringLiteral("Campagne Mailing (CPG99999999999)")), std::nullopt);
  const struct {
    const char* ligne;
    const char* adresse;
  } cas[] = {
      {"voir https://exemple.fr/a b", "https://exemple.fr/a"},
      {"www.exemple.fr", "http://www.exemple.fr"},
      {"httpx", ""},
      {"http://", ""},
      {"javascript:alert(1) www", ""},
      {"ftp://exemple.fr", ""},
      {"rien", ""},
  };
  for (const auto& c : cas) EXPECT_EQ(Suivi::AdresseDeLigne(QString::fromUtf8(c.ligne)), QString::fromUtf8(c.adresse)) << c.ligne;
  // Without a colon the whole first line serves as the sender. The subject comes from the second
  // line, so a one-line mail has an empty one.
  EXPECT_EQ(Suivi::EmetteurDuMail({QStringLiteral("sans deux points")}), QStringLiteral("sans deux points"));
  EXPECT_EQ(Suivi::SujetDuMail({QStringLiteral("une ligne")}), QString());
  EXPECT_EQ(Suivi::NumeroPourEditeur(-1), QStringLiteral("-1"));
}

}  // namespace

#include "TestPanneauSuivi.moc"
