// The quick creation assistant's window: its sources, panels and buttons,
// on a real database and witness screens for its neighbours.

#include "EnvironnementTest.h"
#include "AppelsTemoins.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "import/FormAssistImportSoc.h"
#include "import/NomsImport.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QPointer>
#include "TemoinOutlook.h"
#include "core/ServicesDossiers.h"
#include "sync/ModOutlook.h"

#include <gtest/gtest.h>

namespace {

// Drives the assistant's window through its own buttons and boxes, and observes its neighbours
// through witness screens that write their calls to this shared list. The list outlives a test, so
// the fixture empties it before registering the witnesses and loading the companies screen. A
// typical test opens the assistant, chooses a source and presses Suivant once to show a panel,
// then again to run the work. The outcome is read from panel positions, labels, recorded messages
// and the database.
QStringList& Appels() {
  static QStringList appels;
  return appels;
}

// The companies screen as the assistant sees it: its category list, its
// search box, its entry count, its tree rebuild and its display of a company.
class TemoinProspect : public QWidget {
  Q_OBJECT
 public:
  // The children carry the object names by which findChild reaches them. The search box starts
  // with "dup" so that a test can see it emptied, and the accented category checks that the text
  // survives the copy.
  TemoinProspect() {
    auto* liste = new QListWidget(this);
    liste->setObjectName(QStringLiteral("ListeCategories"));
    liste->addItems({QStringLiteral("CLIENTS"), QStringLiteral("PROSPECTS SALON"), QStringLiteral("L'ÉTÉ À CÔTÉ")});
    auto* recherche = new QLineEdit(QStringLiteral("dup"), this);
    recherche->setObjectName(QStringLiteral("Recherche"));
    auto* compte = new QLabel(QStringLiteral("12 sociétés"), this);
    compte->setObjectName(QStringLiteral("NbContacts"));
    // Passing this as context ends the connection with the widget, so a witness already unloaded
    // logs nothing.
    connect(&Notificateur::Instance(), &Notificateur::SocieteModifiee, this,
            [](int numSoc) { Appels() << QStringLiteral("SocieteModifiee %1").arg(numSoc); });
  }
 public Q_SLOTS:
  // Logged so that a test can prove it is not called after a bulk change.
  void InitListe() { Appels() << QStringLiteral("InitListe"); }
  void AfficherItem(int num) { Appels() << QStringLiteral("AfficherItem %1").arg(num); }
  QStringList Categories() const {
    QStringList noms;
    const auto* liste = findChild<QListWidget*>(QStringLiteral("ListeCategories"));
    for (int i = 0; i < liste->count(); ++i) noms << liste->item(i)->text();
    return noms;
  }
  void ViderRecherche() { findChild<QLineEdit*>(QStringLiteral("Recherche"))->clear(); }
};

// Q_OBJECT classes defined in a source file need the matching .moc included after them, as is done
// further down.
class TemoinParametres : public QWidget {
  Q_OBJECT
 public Q_SLOTS:
  void AfficherParam(int page) { Appels() << QStringLiteral("AfficherParam %1").arg(page); }
};

// The mail integration notes the setting it finds.
class TemoinRecupMails : public QWidget {
  Q_OBJECT
 public Q_SLOTS:
  // Logs the setting's value at the moment of the call, which shows a change that the assistant
  // undoes afterwards.
  void MAJbaseCourrier() {
    Appels() << QStringLiteral("MAJbaseCourrier %1").arg(Principale::Champ(QStringLiteral("CreactionProspect"))->coche);
  }
};

class AssistantTest : public EnvironnementTest {
 protected:
  // The database comes first and must succeed, hence the ASSERT. The factories are registered
  // next, and FormProspect is loaded at once so that the assistant finds it already open.
  void SetUp() override {
    EnvironnementTest::SetUp();
    Appels().clear();
    AppelsTemoins::Oublier();
    ASSERT_TRUE(NouvelleBase());
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new TemoinProspect; });
    Fenetres::Enregistrer(QStringLiteral("FormParametres"), [] { return new TemoinParametres; });
    // A bare widget is enough here, since the tests check just whether this screen gets loaded.
    Fenetres::Enregistrer(QStringLiteral("FormRepriseCSV"), [] { return new QWidget; });
    Fenetres::Enregistrer(QStringLiteral("FormRecupMails"), [] { return new TemoinRecupMails; });
    Fenetres::Enregistrer(QStringLiteral("FormAssistImportSoc"), [] { return NouvelAssistantCreation(); });
    Fenetres::Charger(QStringLiteral("FormProspect"));
  }
  void TearDown() override {
    // The file chooser is static, so a replacement left in place would serve the following tests.
    // The windows are then unloaded while the environment still stands.
    FormAssistImportSoc::s_choixFichier = nullptr;
    Fenetres::DechargerTout();
    EnvironnementTest::TearDown();
  }
  // The cast holds because SetUp registers NouvelAssistantCreation under this name.
  FormAssistImportSoc* Ouvrir() {
    return static_cast<FormAssistImportSoc*>(Fenetres::AuPremierPlan(QStringLiteral("FormAssistImportSoc")));
  }
  static void Choisir(QWidget* a, int source) {
    a->findChild<QAbstractButton*>(QStringLiteral("SourceCV_%1").arg(source))->setChecked(true);
  }
  static void Suivant(QWidget* a) { a->findChild<QAbstractButton*>(QStringLiteral("BoutonDNL2"))->click(); }
  static void Precedent(QWidget* a) { a->findChild<QAbstractButton*>(QStringLiteral("BoutonDNL3"))->click(); }
  // A panel is shown or put away by moving it, so its position is tested rather than its
  // visibility. The limit of 1000 twips lies between the offsets of shown panels, 260 to 860, and
  // the parking place at 9150.
  static bool EnVue(QWidget* a, int cadre) {
    return a->findChild<QWidget*>(QStringLiteral("Frame%1").arg(cadre))->x() <= Twips::VersPixels(1000);
  }
  static int Gauche(QWidget* a, int cadre) { return a->findChild<QWidget*>(QStringLiteral("Frame%1").arg(cadre))->x(); }
  static QLineEdit* Boite(QWidget* a, const char* nom) { return a->findChild<QLineEdit*>(QString::fromLatin1(nom)); }
  // isHidden tells whether the button itself was hidden. isVisible would also be false whenever
  // the assistant's window is hidden, as it is after a manual creation.
  static bool SuivantVisible(QWidget* a) { return !a->findChild<QWidget*>(QStringLiteral("BoutonDNL2"))->isHidden(); }
};

}  // namespace

TEST_F(AssistantTest, LOuvertureChoisitLaSourceZeroEtReprendLesCategories) {
  FormAssistImportSoc* a = Ouvrir();
  EXPECT_EQ(a->windowTitle(), QStringLiteral("Assistant d'importation"));
  EXPECT_EQ(a->SourceChoisie(), 0);
  EXPECT_FALSE(a->PanneauOuvert());
  // All five panels start parked on the right, out of the reach of EnVue.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Gauche(a, i), Twips::VersPixels(9150)) << i;
  EXPECT_EQ(Boite(a, "NumSoc")->text(), QStringLiteral("-1"));
  // Opening the assistant empties the "dup" that the witness put in its search box.
  EXPECT_TRUE(Fenetres::Instance(QStringLiteral("FormProspect"))->findChild<QLineEdit*>(QStringLiteral("Recherche"))->text().isEmpty());
  // The category list: the companies screen's, in order; the arrow drops it
  // down and a pick fills the box and closes it.
  auto* liste = a->findChild<QListWidget*>(QStringLiteral("ListeCategories"));
  ASSERT_EQ(liste->count(), 3);
  EXPECT_EQ(liste->item(2)->text(), QStringLiteral("L'ÉTÉ À CÔTÉ"));
  // The panel has to be shown first, because isVisible on the list also depends on its parents.
  Choisir(a, 7);
  Suivant(a);
  a->findChild<QAbstractButton*>(QStringLiteral("Image2"))->click();
  EXPECT_TRUE(liste->isVisible());
  // Emitting the signal stands for the mouse pick on the second entry.
  Q_EMIT liste->itemClicked(liste->item(1));
  EXPECT_EQ(Boite(a, "Categorie")->text(), QStringLiteral("PROSPECTS SALON"));
  EXPECT_FALSE(liste->isVisible());
}

TEST_F(AssistantTest, SuivantParSource) {
  // An empty path stands for a cancelled file dialog, which source 5 opens on the first press.
  FormAssistImportSoc::s_choixFichier = [] { return QString(); };
  struct Cas {
    int source;
    int cadre;        // panel the first press shows, 0 none
    int gauche;       // its offset (twips)
    // Sources 0 and 4 show no panel: 0 loads FormRepriseCSV and 4 asks the settings screen for
    // page 10. Source 5 opens the file dialog at once.
    const char* appel;  // what the first press calls, "" nothing
  } cas[] = {{0, 0, 0, ""}, {7, 1, 750, ""}, {3, 2, 360, ""}, {2, 5, 840, ""},
             {1, 3, 560, ""}, {5, 0, 0, ""}, {4, 0, 0, "AfficherParam 10"}};
  for (const Cas& c : cas) {
    Appels().clear();
    FormAssistImportSoc* a = Ouvrir();
    Choisir(a, c.source);
    Suivant(a);
    for (int i = 1; i <= 5; ++i)
      EXPECT_EQ(EnVue(a, i), i == c.cadre) << c.source << " Frame" << i;
    if (c.cadre) {
      EXPECT_EQ(Gauche(a, c.cadre), Twips::VersPixels(c.gauche)) << c.source;
    }
    // Frame5, the Outlook mail panel, is in view without counting as open, unlike frames 1, 2 and
    // 3.
    EXPECT_EQ(a->PanneauOuvert(), c.cadre == 1 || c.cadre == 2 || c.cadre == 3) << c.source;
    EXPECT_EQ(Appels().join(u','), QString::fromLatin1(c.appel)) << c.source;
    EXPECT_EQ(Fenetres::EstChargee(QStringLiteral("FormRepriseCSV")), c.source == 0) << c.source;
    EXPECT_TRUE(SuivantVisible(a)) << c.source << ": a cancelled vCard dialog changes nothing";
    // "Précédent" brings the option list back and closes the panel.
    Precedent(a);
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(EnVue(a, i)) << c.source;
    EXPECT_FALSE(a->PanneauOuvert());
    // Both windows are unloaded so that the next case starts from a fresh assistant and its check
    // on FormRepriseCSV is not met by an old window.
    Fenetres::Decharger(QStringLiteral("FormRepriseCSV"));
    Fenetres::Decharger(QStringLiteral("FormAssistImportSoc"));
  }
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(AssistantTest, UneCreationManuelle) {
  // Screen "1" is the companies screen; from there the new company is displayed through
  // AfficherItem.
  Principale::DefinirEcranEnCours(QStringLiteral("1"));
  FormAssistImportSoc* a = Ouvrir();
  // Filled before the panel opens, to show that the first press clears what was there.
  Boite(a, "Nom")->setText(QStringLiteral("ancien"));
  Choisir(a, 1);
  Suivant(a);
  EXPECT_TRUE(Boite(a, "Nom")->text().isEmpty()) << "the first press empties the contact";
  EXPECT_EQ(Boite(a, "Categorie")->text(), QStringLiteral("CREATION MANUELLE"));
  // With the company name and contact still empty, this second press must be refused with a
  // message.
  Suivant(a);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Contenu insuffisant")});
  EXPECT_TRUE(EnVue(a, 3)) << "the panel does not change";
  Boite(a, "RaisonSociale")->setText(QStringLiteral("L'Atelier d'Émile"));
  Boite(a, "Nom")->setText(QStringLiteral("o'brien"));
  a->findChild<QPlainTextEdit*>(QStringLiteral("TexteAction"))->setPlainText(QStringLiteral("abc"));
  Suivant(a);
  EXPECT_EQ(a->findChild<QLabel*>(QStringLiteral("Resultat"))->text(), QStringLiteral("Création effectuée"));
  // The result panel stands at 260 twips after a manual creation, but at 860 after an import of
  // mails or of a pasted list.
  EXPECT_EQ(Gauche(a, 4), Twips::VersPixels(260));
  EXPECT_FALSE(SuivantVisible(a));
  EXPECT_TRUE(Boite(a, "RaisonSociale")->text().isEmpty()) << "ViderSaisie";
  EXPECT_TRUE(a->findChild<QPlainTextEdit*>(QStringLiteral("TexteAction"))->toPlainText().isEmpty());
  // The emptying of the entry spares NumSoc, which now holds the number of the new company.
  const QString num = Boite(a, "NumSoc")->text();
  EXPECT_GT(num.toInt(), 0);
  EXPECT_TRUE(Appels().contains(QStringLiteral("AfficherItem ") + num)) << Appels().join(u',').toStdString();
  // The window is hidden at this point but still exists, which is why the label and boxes above
  // could be read.
  EXPECT_FALSE(a->isVisible());
  // The timer unloads the hidden window at its next tick.
  QPointer<QWidget> garde(a);
  // The timer fires only while events are processed, so the loop pumps them until the QPointer
  // turns null. The limit of three seconds keeps a missing unload from blocking the run.
  QElapsedTimer attente;
  attente.start();
  while (!garde.isNull() && attente.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(garde.isNull());
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormAssistImportSoc")));
  auto base = OuvrirBase();
  ASSERT_TRUE(base);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).valeur.toInt(), 1);
}

// The financial editor opens the assistant on the manual entry with the
// unknown company's name, through the assistant's own method.
TEST_F(AssistantTest, LaSaisieSimplifieeDemandeeParUnAutreEcran) {
  // The request goes to an assistant already open, and one call has to choose source 1, show
  // Frame3 and fill in the name.
  FormAssistImportSoc* a = Ouvrir();
  ASSERT_TRUE(Fenetres::Appeler(QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom),
                                NomsImport::FormAssistImportSoc::SaisieSimplifiee, QStringLiteral("l'Atelier d'Émile « Œuvre »")));
  EXPECT_EQ(a->SourceChoisie(), 1);
  EXPECT_EQ(Gauche(a, 3), Twips::VersPixels(560));
  // The box takes capitals but keeps accents, apostrophes and quotation marks; those go when the
  // name is stored, where Œ also becomes OE.
  EXPECT_EQ(Boite(a, "RaisonSociale")->text(), QStringLiteral("L'ATELIER D'ÉMILE « ŒUVRE »"));
  EXPECT_TRUE(EnVue(a, 3)) << "the entry panel is shown at once";
  // The next press creates the company the financial editor waits for.
  Suivant(a);
  EXPECT_EQ(a->findChild<QLabel*>(QStringLiteral("Resultat"))->text(), QStringLiteral("Création effectuée"));
  auto base = OuvrirBase();
  ASSERT_TRUE(base);
  // Stored as every creation stores a name (capitals, no accents or signs).
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT RaisonSociale FROM Societes")).valeur.toString(),
            QStringLiteral("L ATELIER D EMILE OEUVRE"));
}

// The inbox opens the assistant on the mail received in Outlook.
TEST_F(AssistantTest, LaSourceDesMailsOutlookDemandeeParLaMessagerie) {
  FormAssistImportSoc* a = Ouvrir();
  // Hidden beforehand, so that the visibility checked below can come only from the call itself.
  a->hide();
  ASSERT_TRUE(Fenetres::Appeler(QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom),
                                NomsImport::FormAssistImportSoc::SourceMailsOutlook));
  EXPECT_TRUE(a->isVisible());
  EXPECT_EQ(a->SourceChoisie(), 2);
  EXPECT_EQ(Gauche(a, 5), Twips::VersPixels(840));
  EXPECT_TRUE(a->findChild<QWidget*>(QStringLiteral("Frame5"))->isVisible());
}

TEST_F(AssistantTest, HorsDeLEcranDesSocietesLaSocieteNEstPasAffichee) {
  // From a screen other than the companies one, the creation still hides the assistant but does
  // not ask for the company to be displayed.
  Principale::DefinirEcranEnCours(QStringLiteral("2"));
  FormAssistImportSoc* a = Ouvrir();
  Choisir(a, 1);
  Suivant(a);
  Boite(a, "RaisonSociale")->setText(QStringLiteral("ACME"));
  Suivant(a);
  EXPECT_FALSE(Appels().join(u',').contains(QStringLiteral("AfficherItem")));
  EXPECT_FALSE(a->isVisible());
}

TEST_F(AssistantTest, UnDoublonGardeLaSaisie) {
  FormAssistImportSoc* a = Ouvrir();
  Choisir(a, 1);
  Suivant(a);
  Boite(a, "RaisonSociale")->setText(QStringLiteral("ACME"));
  Suivant(a);
  // Unloads the hidden assistant now instead of waiting for its timer, so that Ouvrir builds a new
  // one with empty boxes.
  Fenetres::Decharger(QStringLiteral("FormAssistImportSoc"));
  a = Ouvrir();
  Choisir(a, 1);
  Suivant(a);
  Boite(a, "RaisonSociale")->setText(QStringLiteral("ACME"));
  // The stored company was created without a city, yet typing Lyon does not make this one
  // distinct: the name alone is enough for the refusal.
  Boite(a, "Ville")->setText(QStringLiteral("Lyon"));
  Suivant(a);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Une société du même nopm existe déjà dans la base.")});
  EXPECT_TRUE(EnVue(a, 3));
  // A refusal must leave the entry as it was, so that the user can correct it without typing it
  // again.
  EXPECT_EQ(Boite(a, "Ville")->text(), QStringLiteral("Lyon"));
  EXPECT_TRUE(a->isVisible());
}

TEST_F(AssistantTest, UnPanneauMontreParUnAutreEcranCompteCommeOuvert) {
  FormAssistImportSoc* a = Ouvrir();
  // As the quick panel prepares it: source 1, the boxes filled, Frame3 shown.
  Choisir(a, 1);
  Boite(a, "Email")->setText(QStringLiteral("j@acme.fr"));
  QWidget* cadre = a->findChild<QWidget*>(QStringLiteral("Frame3"));
  // Moving the frame replaces the first press, which would have emptied the address set just
  // above. The assistant therefore has to take the panel's position into account: the next press
  // creates the company instead of opening the panel.
  cadre->move(Twips::VersPixels(560), cadre->y());
  // Source 1 is already chosen, so typing the name does not close the panel, unlike when another
  // source is active.
  Boite(a, "RaisonSociale")->setText(QStringLiteral("ACME"));
  Suivant(a);
  EXPECT_EQ(a->findChild<QLabel*>(QStringLiteral("Resultat"))->text(), QStringLiteral("Création effectuée"));
  auto base = OuvrirBase();
  ASSERT_TRUE(base);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Email FROM Contacts")).valeur.toString(), QStringLiteral("j@acme.fr"));
}

TEST_F(AssistantTest, TaperUnNomDeSocieteChoisitLaSaisieManuelle) {
  FormAssistImportSoc* a = Ouvrir();
  Choisir(a, 7);
  Suivant(a);
  ASSERT_TRUE(a->PanneauOuvert());
  // Typing a name while the pasted-list panel is open switches the source to 1 and closes that
  // panel, so the next press no longer concerns the list.
  Boite(a, "RaisonSociale")->setText(QStringLiteral("A"));
  EXPECT_EQ(a->SourceChoisie(), 1);
  EXPECT_FALSE(a->PanneauOuvert());
}

TEST_F(AssistantTest, LesMailsOutlookRemettentLeReglageMemeSansIntegration) {
  // The case with the integration has to come first, because the plain widget registered for the
  // second case replaces the witness for the rest of the test.
  for (const bool integration : {true, false}) {
    Appels().clear();
    // This widget has no MAJbaseCourrier, so the assistant must cope with a screen that cannot
    // answer the call.
    if (!integration) Fenetres::Enregistrer(QStringLiteral("FormRecupMails"), [] { return new QWidget; });
    Principale::Champ(QStringLiteral("CreactionProspect"))->coche = 0;
    FormAssistImportSoc* a = Ouvrir();
    Choisir(a, 2);
    Suivant(a);
    // The first press shows the panel without starting anything; the second one runs the
    // integration.
    EXPECT_TRUE(Appels().isEmpty());
    Suivant(a);
    // The setting was 0 before the run and the witness sees 1, so the assistant switches it on for
    // the length of the call.
    EXPECT_EQ(Appels().contains(QStringLiteral("MAJbaseCourrier 1")), integration) << Appels().join(u',').toStdString();
    // The companies changed in bulk: the screens learn it by the notifier,
    // nobody rebuilds the tree by hand.
    EXPECT_TRUE(Appels().contains(QStringLiteral("SocieteModifiee 0")));
    EXPECT_FALSE(Appels().contains(QStringLiteral("InitListe")));
    // The setting is back to 0 in both cases, including the one where the call found no method to
    // run.
    EXPECT_EQ(Principale::Champ(QStringLiteral("CreactionProspect"))->coche, 0) << integration;
    EXPECT_EQ(a->findChild<QLabel*>(QStringLiteral("Info"))->text(), QStringLiteral("Intégration terminée"));
    EXPECT_EQ(Gauche(a, 4), Twips::VersPixels(860));
    EXPECT_FALSE(SuivantVisible(a));
    Fenetres::Decharger(QStringLiteral("FormRecupMails"));
    Fenetres::Decharger(QStringLiteral("FormAssistImportSoc"));
  }
}

TEST_F(AssistantTest, UnNombreDeJoursInvalideEstRefuse) {
  FormAssistImportSoc* a = Ouvrir();
  Choisir(a, 2);
  Suivant(a);
  // "deux" is not an integer, so the run stops before the notifier is told of a change, and the
  // mail panel stays for a correction.
  Boite(a, "NbJours")->setText(QStringLiteral("deux"));
  Suivant(a);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Le nombre de jours doit être un nombre entier.")});
  EXPECT_FALSE(Appels().contains(QStringLiteral("SocieteModifiee 0")));
  EXPECT_TRUE(EnVue(a, 5));
}

TEST_F(AssistantTest, LesContactsOutlookPassentParLeurPropreBouton) {
  TemoinOutlook::Installe outlook;
  // Connects the assistant's importer to the real ImporterOutlook, while the witness installed
  // above records the Outlook calls it makes.
  DefinirImporteurContactsOutlook([](const QString& dossier) { ImporterOutlook(dossier); });
  FormAssistImportSoc* a = Ouvrir();
  Choisir(a, 3);
  Suivant(a);
  Suivant(a);
  EXPECT_TRUE(outlook.outlook->Appels().isEmpty()) << "a second press runs nothing";
  // "Importer": the default folder; "Choisir un autre dossier": the picker.
  a->findChild<QAbstractButton*>(QStringLiteral("BoutonDNL5"))->click();
  a->findChild<QAbstractButton*>(QStringLiteral("BoutonDNL6"))->click();
  // The witness logs other calls too, so just the two that tell how the folder was obtained are
  // kept, in order.
  QStringList dossiers;
  for (const QString& appel : outlook.outlook->Appels())
    if (appel == u"DossierContacts" || appel == u"ChoisirDossier") dossiers << appel;
  EXPECT_EQ(dossiers, (QStringList{QStringLiteral("DossierContacts"), QStringLiteral("ChoisirDossier")}));
  // The default folder is imported to the end, whereas the one returned by the picker is refused
  // because it does not hold contacts.
  EXPECT_EQ(reponses->Textes(), (QStringList{QStringLiteral("Traitement terminé"),
                                             QStringLiteral("Le dossier que vous avez sélectionné n'est pas un dossier de Contacts")}));
  // The importer is set globally, so it is removed to keep it from serving later tests.
  DefinirImporteurContactsOutlook(nullptr);
}

TEST_F(AssistantTest, LaListeCollee) {
  FormAssistImportSoc* a = Ouvrir();
  Choisir(a, 7);
  Suivant(a);
  // Three lines give three contacts, even though two addresses share the domain acme.fr, and an
  // accented domain is accepted.
  a->findChild<QPlainTextEdit*>(QStringLiteral("Receptacle"))
      ->setPlainText(QStringLiteral("jean.dupont@acme.fr\nmarie.durand@exemple-société.fr\nrh@acme.fr"));
  Boite(a, "Categorie")->setText(QStringLiteral("PROSPECTS SALON"));
  Suivant(a);
  auto base = OuvrirBase();
  ASSERT_TRUE(base);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts")).valeur.toInt(), 3);
  // The count shown to the user must agree with the rows just counted in the database.
  EXPECT_EQ(a->findChild<QLabel*>(QStringLiteral("Resultat"))->text(), QStringLiteral("traitement terminé  3 Contacts intégrés"));
  EXPECT_EQ(Gauche(a, 4), Twips::VersPixels(860)) << "the result panel shows the count";
  EXPECT_FALSE(SuivantVisible(a));
}

TEST_F(AssistantTest, UneListeVideDemandeUnCollage) {
  FormAssistImportSoc* a = Ouvrir();
  Choisir(a, 7);
  Suivant(a);
  Suivant(a);
  // One message is enough here; the panel and the Suivant button must stay so that the user can
  // paste a list and try again.
  EXPECT_EQ(reponses->Textes().size(), 1);
  EXPECT_TRUE(EnVue(a, 1));
  EXPECT_FALSE(EnVue(a, 4));
  EXPECT_TRUE(SuivantVisible(a));
}

// "Fermer" pressed and released with the mouse unloads the assistant from
// the button's own click: both outlive the click and go afterwards.
TEST_F(AssistantTest, FermerALaSourisDechargeSansDetruirePendantLeClic) {
  // QPointer turns null when its object is destroyed, so the test can tell an unloaded window from
  // a deleted one.
  QPointer<FormAssistImportSoc> a = Ouvrir();
  QPointer<QWidget> fermer = a->findChild<QWidget*>(QStringLiteral("BoutonDNL1"));
  ASSERT_TRUE(fermer);
  const QPointF centre = QRectF(fermer->rect()).center();
  QMouseEvent presse(QEvent::MouseButtonPress, centre, fermer->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // The released button is given as the cause, but the state of the buttons is empty, as Qt
  // describes a release.
  QMouseEvent relache(QEvent::MouseButtonRelease, centre, fermer->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(fermer, &presse);
  QApplication::sendEvent(fermer, &relache);
  // The window is no longer registered as loaded, yet both objects still exist: the button is
  // still needed while its click handler returns.
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormAssistImportSoc")));
  ASSERT_FALSE(a.isNull() || fermer.isNull());
  EXPECT_TRUE(a->isHidden());
  // Carries out the pending deletions directly, without waiting for an event loop to do it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(a.isNull() && fermer.isNull());
  EXPECT_NE(Ouvrir(), nullptr) << "opened again, a fresh assistant";
}

#include "TestFormAssistImportSoc.moc"

// The vCard source: a card the database refuses gives the message.
TEST_F(AssistantTest, UneCarteRefuseeDonneLeMessage) {
  const QString chemin = Dossier(QStringLiteral("cartes")) + QStringLiteral("/carte.vcf");
  QFile carte(chemin);
  ASSERT_TRUE(carte.open(QIODevice::WriteOnly));
  // A minimal card with a name and an address is enough to reach the insertion into Contacts.
  carte.write("BEGIN:VCARD\r\nFN:Jean Dupont\r\nEMAIL:j@acme.fr\r\nEND:VCARD\r\n");
  carte.close();
  // The path is captured by value, because the static chooser outlives this function's local
  // variables until TearDown clears it.
  FormAssistImportSoc::s_choixFichier = [chemin] { return chemin; };
  const std::shared_ptr<Base> base = OuvrirBase();
  // The trigger aborts every insertion into Contacts, which makes the contact fail while the
  // Societes table itself stays writable.
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TRIGGER RefusContact BEFORE INSERT ON Contacts BEGIN "
                                            "SELECT RAISE(ABORT, 'refus du test'); END")));
  FormAssistImportSoc* a = Ouvrir();
  Choisir(a, 5);
  // A vCard has no panel to fill, so this single press both chooses the file and imports it.
  Suivant(a);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Erreur lors de l'import de cette carte de visite")});
  // When the contact is refused, no company may remain without it: the whole card leaves the table
  // empty.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Societes")).valeur.toInt(), 0);
}
