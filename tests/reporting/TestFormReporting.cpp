// The report screen offscreen on a real database: the tree and the file the
// quick panel reads, save and delete, runs through the read-only runner,
// the outputs and the company links, driven by mouse clicks and menu
// actions.

#include "BaseTest.h"
#include "LanceurTest.h"
#include "core/Fichiers.h"
#include "core/Arbres.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/FichierArbre.h"
#include "core/Horloge.h"
#include "core/ImpressionHtml.h"
#include "core/Lanceur.h"
#include "core/Principale.h"
#include "reporting/FormReporting.h"
#include "reporting/PageRapport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <atomic>

namespace {

// Stand-ins of the screens the report screen reaches by name: the company
// screen (the card shown, its filter menu, its category list) and the mail
// composer (subject, recipient, editor).
class TemoinProspect : public QWidget {
  Q_OBJECT

 public:
  TemoinProspect() { setObjectName(QStringLiteral("FormProspect")); }
  // The company numbers received, in call order: tests compare the last one and also check that
  // the count did not grow.
  QList<int> affichees;
  int filtresRecharges = 0;
  // The order matters: the test of the criterion defaults expects the second entry, "Prospects",
  // for "Catégorie".
  QStringList categories{QStringLiteral("Clients"), QStringLiteral("Prospects")};

 public Q_SLOTS:
  // These are slots so that they can be called by name through the meta-object; a renamed slot or
  // changed signature would still compile here but no longer be found by such a call.
  void AfficherItem(int num) { affichees << num; }
  void ChargerFiltres() { ++filtresRecharges; }
  QStringList Categories() const { return categories; }
};

// The mail composer reduced to what the e-mail output fills in. The fields carry object names so
// that they can be found as children without knowing this type.
class TemoinComposeur : public QWidget {
  Q_OBJECT

 public:
  TemoinComposeur() {
    setObjectName(QStringLiteral("FormEnvoiMail"));
    // Both fields are children of the composer, which deletes them with itself.
    sujet = new QLineEdit(this);
    sujet->setObjectName(QStringLiteral("Sujet"));
    destinataire = new QLineEdit(this);
    destinataire->setObjectName(QStringLiteral("Destinataire"));
  }
  QLineEdit* sujet;
  QLineEdit* destinataire;
  QString html;

 public Q_SLOTS:
  void SetEditorHtml(const QString& texte) { html = texte; }
};

// Records the programs started too (the spreadsheet).
class LanceurRapport : public LanceurTest {
 public:
  // Keeps the command and answers that the program started, without launching anything. The opened
  // documents are kept by the base class, in a list of its own.
  bool Demarrer(const Commande& commande) override {
    commandes << commande;
    return true;
  }
  QList<Commande> commandes;
};

// Records the page the print preview is given and shows nothing.
class MoteurTemoin : public ImpressionHtml::Moteur {
 public:
  // Holds a reference to the test's list, not a copy: the records outlive the engine, and the list
  // must live as long as any engine built on it.
  explicit MoteurTemoin(QStringList& apercus) : m_apercus(apercus) {}
  // Says at once that the page is ready, since nothing is rendered, and keeps the path for Apercu.
  void Charger(const QString& fichier, std::function<void()> pret) override {
    m_fichier = fichier;
    pret();
  }
  // Leaves m_fichier alone, so a preview made from a text instead of a file would record an empty
  // path and fail the comparison with the page's path.
  void ChargerTexte(const QString&, std::function<void()> pret) override { pret(); }
  void Apercu(QWidget*) override { m_apercus << m_fichier; }
  bool Imprimer(QPrinter&) override { return true; }

 private:
  QStringList& m_apercus;
  QString m_fichier;
};

// Each test adds its reports with Ajouter, opens the screen with Ouvrir, acts on it through
// Cliquer and Menu, then reads the page, the message boxes, the database or the recorded launches.
class FormReportingTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // The default dates depend on this day: a criterion on the event date proposes 06/03/2026,
    // five days before 11 March.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    ouvertures = std::make_shared<LanceurRapport>();
    // The launcher is shared with the fixture, which reads in it what the screen asked to open.
    DefinirLanceur(ouvertures);
    // One value per right, counted from 0: right 5 is the sixth value, which the test of the
    // outputs sets to 0.
    Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;");
    // Tests count the rows of this table, so it must start empty.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Requetes")));
    // The names hold what HTML and SQL treat specially: an apostrophe, &, angle brackets,
    // guillemets and accents. The third company has a NULL town and an empty category, to see how
    // missing values come out.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Ville, Categorie) VALUES (1, 'L''ORÉAL & <Fils>', 'Lyon', 'Clients'), "
        "(2, 'Dupont « et fils »', 'Paris', 'Prospects'), (3, 'Éts d''Arvor', NULL, '')")));
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new TemoinProspect; });
    Fenetres::Enregistrer(QStringLiteral("FormEnvoiMail"), [] { return new TemoinComposeur; });
  }
  void TearDown() override {
    // The screen goes first, while the launcher, the clock and the database it may still use are
    // in place.
    ecran.reset();
    DefinirLanceur(nullptr);
    Horloge::Liberer();
    BaseTest::TearDown();
  }

  // Writes straight into the table, behind the screen's back: call it before Ouvrir, or call
  // InitListeReq afterwards, for a new name to appear in the tree. The values are bound, so quotes
  // in a query text need no doubling.
  void Ajouter(const QString& nom, const QString& categorie, const QString& contenu) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Requetes (NomReq, Categorie, ContenuReq) VALUES (?, ?, ?)"),
                               {nom, categorie, contenu}));
  }
  // A failed ASSERT here leaves only this helper, not the calling test, which would then go on
  // with a screen that is not ready.
  void Ouvrir() {
    ecran = std::make_unique<FormReporting>();
    ecran->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ecran.get()));
    ASSERT_TRUE(ecran->EcranCharge());
  }
  // Finds a child at any depth by object name and type. A missing one is reported with its name
  // but still returned as null, so a caller that uses it at once crashes just after that message.
  template <typename T>
  T* Controle(const char* nom) const {
    T* controle = ecran->findChild<T*>(QLatin1String(nom));
    EXPECT_TRUE(controle) << nom;
    return controle;
  }
  // Gives the first node with exactly that text at any level, or null when there is none; tests
  // use the null to check that a report has left the tree.
  QTreeWidgetItem* Noeud(const QString& texte) const {
    const QList<QTreeWidgetItem*> trouves = Controle<QTreeWidget>("TreeView1")->findItems(texte, Qt::MatchExactly | Qt::MatchRecursive);
    return trouves.value(0);
  }
  // Clicks the middle of the node's rectangle, so the node must be laid out and not hidden under a
  // closed parent. A left click on a report comes back only when its run has ended: tests read the
  // page on the next line, and timers set beforehand fire during the call.
  void Cliquer(QTreeWidgetItem* noeud, Qt::MouseButton bouton = Qt::LeftButton) {
    ASSERT_TRUE(noeud);
    QTreeWidget* arbre = Controle<QTreeWidget>("TreeView1");
    QTest::mouseClick(arbre->viewport(), bouton, {}, arbre->visualItemRect(noeud).center());
  }
  // Looks the control up as a plain QWidget, so the same helper clicks buttons, labels and images.
  void Cliquer(const char* nom) { QTest::mouseClick(Controle<QWidget>(nom), Qt::LeftButton); }
  // Triggers the action directly, without opening the context menu.
  void Menu(const char* nom) { Controle<QAction>(nom)->trigger(); }
  // The text as a reader sees it, without tags and with entities decoded, each cell on its own
  // line.
  QString Page() const { return Controle<QTextBrowser>("WebBrowser1")->toPlainText(); }
  // The messages shown since a count taken before the action; comparing the whole list also
  // catches an unexpected extra message.
  QStringList Nouveaux(qsizetype depuis) const { return reponses->Textes().mid(depuis); }
  // A file that cannot be opened gives "<absent>", which differs from an empty file, read as one
  // empty line. Each line end at the end of the file adds an empty string to the list.
  static QStringList LignesFichier(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<absent>")};
    return Fichiers::DecoderTexte(f.readAll()).split(QStringLiteral("\r\n"));
  }

  // The office suite, headless on a private profile, converts the file with
  // those options into the test's folder; lu gets the text of the file it
  // wrote, without its byte-order mark.
  ::testing::AssertionResult ConvertirParLaSuite(const QString& fichier, const QStringList& options, const QString& ecrit,
                                                 QString& lu) {
    const QString sortie = Dossier(QStringLiteral("conversion"));
    QProcess suite;
    // The private profile keeps the run apart from the user's settings and from an instance of the
    // suite that is already open.
    suite.start(QStringLiteral("soffice"),
                QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(Dossier(QStringLiteral("profil"))).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--norestore")} +
                    options + QStringList{QStringLiteral("--outdir"), sortie, fichier});
    if (!suite.waitForStarted(10000)) return ::testing::AssertionFailure() << "la suite bureautique ne démarre pas";
    // Two minutes at most. After the kill, the second wait lets the process really end before the
    // QProcess object is destroyed.
    if (!suite.waitForFinished(120000)) {
      suite.kill();
      suite.waitForFinished();
      return ::testing::AssertionFailure() << "la suite bureautique n'a pas fini";
    }
    QFile texte(sortie + u'/' + ecrit);
    // The exit code is not looked at: a missing output file is the sign of failure, and the
    // suite's error output goes into the test's message.
    if (!texte.open(QIODevice::ReadOnly)) return ::testing::AssertionFailure() << suite.readAllStandardError().constData();
    lu = QString::fromUtf8(texte.readAll());
    if (lu.startsWith(QChar(0xFEFF))) lu.remove(0, 1);
    return ::testing::AssertionSuccess();
  }

  // Null until Ouvrir. Closing the window does not destroy the object, so its controls can still
  // be read afterwards.
  std::unique_ptr<FormReporting> ecran;
  std::shared_ptr<LanceurRapport> ouvertures;
};

// Checks the round trip of a report name: from the table to the file, from the file to the panel's
// tree, and from there back to the screen, which opens the report by that text alone.
TEST_F(FormReportingTest, LArbreEtLeFichierDuPanneauRapide) {
  Ajouter(QStringLiteral("Sans catégorie"), QString(), QStringLiteral("select Nom from Contacts"));
  Ajouter(QStringLiteral("Clients à Lyon"), QStringLiteral("Societes"),
          QStringLiteral("Select * from Societes where Ville = 'Lyon'"));
  Ajouter(QStringLiteral("CA, par catégorie"), QStringLiteral("Societes"),
          QStringLiteral("Select categorie, sum(ca) from Societes where ca > 0 group by categorie"));
  Ajouter(QStringLiteral("Homonymes"), QStringLiteral("Contacts"),
          QStringLiteral("Select nom, prenom, count(*) from Contacts group by nom, prenom"));
  Ajouter(QStringLiteral("Boulangerie Bao"), QStringLiteral("Societes"),
          QStringLiteral("Select * from Societes where RaisonSociale = 'Bao'"));
  Ajouter(QStringLiteral("Par ville"), QStringLiteral("Societes"),
          QStringLiteral("Select RaisonSociale from Societes where Ville = 'parametre'"));
  Ouvrir();
  // The reports went in unsorted and come out sorted within their category, with a1 to a4 running
  // on across categories. The name holding a comma is quoted, or it would read as two fields.
  // "Sans catégorie" and "Boulangerie Bao" are not expected in the file. It ends with two line
  // ends, hence the two empty strings.
  EXPECT_EQ(LignesFichier(EnvironnementTest::Temporaire(QStringLiteral("ListeRapports.txt"))),
            (QStringList{",1,Contacts,Contacts,2,13391155,0", "Contacts,0,a1,Homonymes,1,0,0",
                         ",3,Societes,Societes,2,13391155,0", "Societes,0,a2,\"CA, par catégorie\",4,0,0",
                         "Societes,0,a3,Clients à Lyon,3,0,0", "Societes,0,a4,Par ville,1,0,0", "", ""}));

  // The quick panel reads the file back and opens the report by its name.
  QTreeWidget panneau;
  // Empty icons are enough, as only the texts of the nodes are read.
  Arbres::DefinirImages(panneau, {QIcon(), QIcon(), QIcon(), QIcon()});
  Arbres::ChargerArbre(panneau, QStringLiteral("ListeRapports.txt"));
  const QList<QTreeWidgetItem*> virgule = panneau.findItems(QStringLiteral("CA, par catégorie"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(virgule.size(), 1);
  // The name comes from the panel's node and not from a literal, so a comma lost in writing or
  // reading the file would make this fail.
  ecran->AfficherRapport(virgule[0]->text(0));
  EXPECT_EQ(Controle<QLineEdit>("TitreReq")->text(), QStringLiteral("CA, par catégorie"));
  // Headings are the column's text with a capital first letter and the rest in lower case: sum(ca)
  // gives "Sum(ca)", RaisonSociale gives "Raisonsociale".
  EXPECT_TRUE(Page().contains(QStringLiteral("Sum(ca)"))) << Page().toStdString();

  // A category opens nothing.
  const QString avant = Controle<QPlainTextEdit>("Requete")->toPlainText();
  // "Contacts" is a category node here; the query text staying the same shows that no report was
  // loaded.
  Cliquer(Noeud(QStringLiteral("Contacts")));
  EXPECT_EQ(Controle<QPlainTextEdit>("Requete")->toPlainText(), avant);
}

// Follows one parameterised report through its two ways of running, a click in the tree and Enter
// in the parameter field, then checks the context menu.
TEST_F(FormReportingTest, UnClicSurUnRapportLeLanceEtLeClicDroitOuvreLeMenu) {
  Ajouter(QStringLiteral("Par ville"), QStringLiteral("Societes"),
          QStringLiteral("Select RaisonSociale, Ville from Societes where Ville like '*parametre*' order by Num"));
  Ouvrir();
  // If the click left this value in place, '*ly*' would keep Lyon and drop Paris, and the check on
  // Dupont below would fail.
  Controle<QLineEdit>("Param")->setText(QStringLiteral("ly"));
  Cliquer(Noeud(QStringLiteral("Par ville")));
  EXPECT_EQ(Controle<QLineEdit>("TitreReq")->text(), QStringLiteral("Par ville"));
  // Opening a report empties the parameter: every town.
  EXPECT_TRUE(Page().contains(QStringLiteral("L'ORÉAL & <Fils>")));
  EXPECT_TRUE(Page().contains(QStringLiteral("Dupont « et fils »")));
  // An empty parameter matches any town, but LIKE on NULL is not true, so this company stays out
  // even then.
  EXPECT_FALSE(Page().contains(QStringLiteral("Arvor")));  // a NULL town
  // Override cursors stack up for the whole application: one that was not restored after the run
  // would stay on every window.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The parameter and Enter run it again.
  QLineEdit* param = Controle<QLineEdit>("Param");
  // "par" is found in "Paris" whatever the case, and not in "Lyon".
  param->setText(QStringLiteral("par"));
  QTest::keyClick(param, Qt::Key_Return);
  EXPECT_FALSE(Page().contains(QStringLiteral("L'ORÉAL")));
  EXPECT_TRUE(Page().contains(QStringLiteral("Dupont « et fils »")));

  QMenu* menu = Controle<QMenu>("MenuReporting");
  Cliquer(Noeud(QStringLiteral("Par ville")), Qt::RightButton);
  EXPECT_TRUE(menu->isVisible());
  QStringList entrees;
  // Separators are written "-" so that the comparison covers the grouping as well as the order of
  // the entries.
  for (QAction* a : menu->actions()) entrees << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(entrees, (QStringList{"Modifier", "Supprimer", "-", "Imprimer", "Exporter dans Excel", "-", "Envoyer par Email"}));
  // An open popup takes the mouse and keyboard input, so it is closed before the test ends.
  menu->hide();
}

// Goes through the life of a report: refused saves, a first save, a second save under the same
// title, then deletion with its confirmation. The steps build on each other, so their order
// matters.
TEST_F(FormReportingTest, EnregistrerModifierEtSupprimer) {
  Ouvrir();
  QLineEdit* titre = Controle<QLineEdit>("TitreReq");
  QPlainTextEdit* requete = Controle<QPlainTextEdit>("Requete");
  struct Cas {
    QString titre;
    QString texte;
    QString message;
  };
  // Each case has a single reason to be refused: no title, a title of 51 characters against a
  // limit of 50, a statement other than a select, and a column the database does not know.
  const QList<Cas> refus{
      {"", "select count(*) from finance where typedocument = 'Facture'", "Vous devez renseigner le titre de votre requete"},
      {QString(51, u'x'), "select count(*) from finance", "Le titre de la requête ne peut pas dépasser 50 caractères."},
      {"Ménage", "delete from Contacts", "Requête non autorisée"},
      {"Inconnue", "select Absente from Contacts", "Erreur de syntaxe dans la requête : no such column: Absente"},
  };
  for (const Cas& c : refus) {
    const qsizetype vus = reponses->Textes().size();
    titre->setText(c.titre);
    requete->setPlainText(c.texte);
    Cliquer("Valider");
    EXPECT_EQ(Nouveaux(vus), QStringList{c.message});
    // Checked after each refusal, so that a message followed by a save all the same would be
    // caught.
    EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Requetes")), QStringList{QStringLiteral("0")});
  }

  titre->setText(QStringLiteral("Factures"));
  requete->setPlainText(QStringLiteral("select count(*) from finance where typedocument = 'Facture'"));
  Cliquer("Valider");
  // Nobody typed the category: it comes from the table named after "from", written "finance" in
  // the text and "Finance" in the row. Lignes joins the columns of a row with "|".
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NomReq, Categorie FROM Requetes")), QStringList{QStringLiteral("Factures|Finance")});
  ASSERT_TRUE(Noeud(QStringLiteral("Factures")));
  // Kept to show that the second save under the same title changes this row instead of adding
  // another.
  const QString num = Lignes(QStringLiteral("SELECT Num FROM Requetes")).value(0);

  // A text on the companies refreshes the company screen's filter menu.
  Fenetres::Charger(QStringLiteral("FormProspect"));
  auto* prospect = static_cast<TemoinProspect*>(Fenetres::Instance(QStringLiteral("FormProspect")));
  requete->setPlainText(QStringLiteral("Select * from Societes where Ville = 'Lyon'"));
  Cliquer("Valider");
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num, Categorie FROM Requetes")), QStringList{num + QStringLiteral("|Societes")});
  EXPECT_EQ(prospect->filtresRecharges, 1);

  // Modify and delete need a text.
  Cliquer("NouveauRapport");
  // A new report empties the title and the text, which is the state the two menu actions below
  // must refuse.
  EXPECT_EQ(ecran->HautCadreBlanc(), FormReporting::kHautNouveau);
  for (const char* action : {"MenuReportingModif", "MenuReportingSuppr"}) {
    const qsizetype vus = reponses->Textes().size();
    Menu(action);
    EXPECT_EQ(Nouveaux(vus), QStringList{QStringLiteral("Veuillez d'abord sélectionner une requête")}) << action;
  }

  // Delete asks first, then removes every row of the name.
  Ajouter(QStringLiteral("Factures"), QStringLiteral("Finance"), QStringLiteral("select * from Finance"));
  // The node "Factures" is already in the tree from the save, so the second row of that name needs
  // no reload of the list.
  Cliquer(Noeud(QStringLiteral("Factures")));
  Menu("MenuReportingModif");
  EXPECT_EQ(ecran->HautCadreBlanc(), FormReporting::kHautModification);
  // Answer 2 to the question refuses and answer 1 accepts: after the first try both rows are still
  // there, after the second neither is.
  reponses->Prevoir(2);
  Menu("MenuReportingSuppr");
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Confirmez-vous la suppression de cette requête ?"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Requetes")), QStringList{QStringLiteral("2")});
  reponses->Prevoir(1);
  Menu("MenuReportingSuppr");
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Requetes")), QStringList{QStringLiteral("0")});
  EXPECT_FALSE(Noeud(QStringLiteral("Factures")));
}

// Covers the runs that give no new page: a screen not yet loaded, a parameter that is not a date,
// and no title. It then checks the value each criterion label proposes.
TEST_F(FormReportingTest, UnEchecGardeLaPagePrecedenteEtLesDefautsDuCritere) {
  Ajouter(QStringLiteral("Date"), QStringLiteral("Evenements"),
          QStringLiteral("select Detail from Evenements where DateEvenement >= #parametre#"));
  Ajouter(QStringLiteral("Villes"), QStringLiteral("Societes"), QStringLiteral("select RaisonSociale from Societes"));

  // Before the screen is loaded nothing runs.
  FormReporting cache;
  // This second screen is built but never shown, so it is not loaded; the name exists in the table
  // and yet its page stays empty.
  cache.AfficherRapport(QStringLiteral("Villes"));
  EXPECT_EQ(cache.findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"))->toPlainText(), QString());

  Ouvrir();
  Cliquer(Noeud(QStringLiteral("Villes")));
  const QString page = Page();
  ASSERT_TRUE(page.contains(QStringLiteral("Dupont « et fils »")));
  // The title and the text are typed in rather than opened from the tree, because opening a report
  // resets the parameter this case needs.
  Controle<QLineEdit>("TitreReq")->setText(QStringLiteral("Date"));
  Controle<QPlainTextEdit>("Requete")->setPlainText(QStringLiteral("select Detail from Evenements where DateEvenement >= #parametre#"));
  Controle<QLineEdit>("Param")->setText(QStringLiteral("pas une date"));
  const qsizetype vus = reponses->Textes().size();
  Cliquer("ValiderSaisie");
  EXPECT_EQ(Nouveaux(vus), QStringList{QStringLiteral("Erreur dans la requête, vérifiez le paramètre saisi")});
  // The page is compared whole: the failed run must neither clear it nor replace it with an empty
  // table.
  EXPECT_EQ(Page(), page);
  // The cursor goes back to the field the message asks the user to check.
  EXPECT_EQ(QApplication::focusWidget(), Controle<QLineEdit>("Param"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  Controle<QLineEdit>("TitreReq")->clear();
  Cliquer("ValiderSaisie");
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Veuillez d'abord sélectionner une requête dans la liste."));

  struct Cas {
    QString libelle;
    QString param;
  };
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("martin"));
  // The date is the fixed day less five days; both user labels take the "Utilisateur" setting
  // written just above; an empty label proposes nothing.
  const QList<Cas> cas{{"DATE EVENEMENT >=", "06/03/2026"}, {"Propriétaire", "martin"}, {"Utilisateur", "martin"}, {"", ""}};
  for (const Cas& c : cas) {
    // A leftover value, so that a label that writes nothing at all is seen, the empty one
    // included.
    Controle<QLineEdit>("Param")->setText(QStringLiteral("avant"));
    ecran->DefinirCritere(c.libelle);
    EXPECT_EQ(Controle<QLineEdit>("Param")->text(), c.param) << c.libelle.toStdString();
  }
}

// All the outputs start from one run of the same report; each is checked by what it hands over, as
// no outside program is started.
TEST_F(FormReportingTest, LesSortiesDeLaPage) {
  Ajouter(QStringLiteral("Sociétés"), QStringLiteral("Societes"),
          QStringLiteral("select RaisonSociale, Ville from Societes order by Num"));
  Ouvrir();
  Cliquer(Noeud(QStringLiteral("Sociétés")));
  // The run writes this file, and the spreadsheet and the print preview are both given its path.
  ASSERT_TRUE(QFile::exists(PageRapport::Chemin()));

  // The spreadsheet opens the page of the last run.
  Cliquer("Label9");
  ASSERT_EQ(ouvertures->commandes.size(), 1);
  EXPECT_TRUE(ouvertures->commandes[0].arguments.contains(PageRapport::Chemin()));

  // The e-mail: the composer with the title as subject and the page.
  Cliquer("Label3");
  auto* composeur = static_cast<TemoinComposeur*>(Fenetres::Instance(QStringLiteral("FormEnvoiMail")));
  ASSERT_TRUE(composeur);
  EXPECT_EQ(composeur->sujet->text(), QStringLiteral("Sociétés"));
  // The HTML handed over writes the guillemets as numeric entities, 171 and 187, so the raw
  // characters would not be found here.
  EXPECT_TRUE(composeur->html.contains(QStringLiteral("Dupont &#171; et fils &#187;"))) << composeur->html.toStdString();
  // Asked of the composer itself and not of the application, so the check holds even when its
  // window is not the active one.
  EXPECT_EQ(composeur->focusWidget(), composeur->destinataire);

  // The CSV export: the report's rows.
  Cliquer("Label6");
  // The CSV file is opened as a document, which is recorded in another list than the started
  // programs.
  EXPECT_EQ(ouvertures->documents, QStringList{EnvironnementTest::Temporaire(QStringLiteral("Brennix.csv"))});
  QFile csv(EnvironnementTest::Temporaire(QStringLiteral("Brennix.csv")));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QByteArray octets = csv.readAll();
  EXPECT_TRUE(octets.startsWith("\xEF\xBB\xBF"));  // UTF-8, said by its mark
  EXPECT_EQ(QString::fromUtf8(octets.mid(3)).split(QStringLiteral("\r\n")).value(2), QStringLiteral("Dupont « et fils »;Paris;"));

  // The print preview of the page shown.
  QStringList apercus;
  // The factory captures the local list by reference, so it must be removed before the test ends.
  ImpressionHtml::DefinirFabrique([&apercus] { return std::make_unique<MoteurTemoin>(apercus); });
  Menu("MenuReportingImpr");
  // Runs the event loop for 50 ms before the factory is removed, for a preview that is not opened
  // within the trigger itself.
  QTest::qWait(50);
  ImpressionHtml::DefinirFabrique(nullptr);
  EXPECT_EQ(apercus, QStringList{PageRapport::Chemin()});

  // Without right 5, neither the print nor the export.
  Principale::Droits = QStringLiteral("1;1;1;1;1;0;1;1;1;1;1;1;1;1;");
  const qsizetype vus = reponses->Textes().size();
  Cliquer("LabelImprimer");
  Cliquer("Label6");
  EXPECT_EQ(Nouveaux(vus), (QStringList{"Vous n'avez pas les habilitations suffisantes pour effectuer cette opération",
                                        "Vous n'avez pas les habilitations pour exporter ce contenu"}));
}

TEST_F(FormReportingTest, UnLienDeSocieteMontreSaFiche) {
  Ajouter(QStringLiteral("Sociétés"), QStringLiteral("Societes"),
          QStringLiteral("select RaisonSociale, Ville from Societes order by Num"));
  Ouvrir();
  Fenetres::Charger(QStringLiteral("FormProspect"));
  auto* prospect = static_cast<TemoinProspect*>(Fenetres::Instance(QStringLiteral("FormProspect")));
  Cliquer(Noeud(QStringLiteral("Sociétés")));
  QTextBrowser* navigateur = Controle<QTextBrowser>("WebBrowser1");
  struct Cas {
    QString nom;
    int num;
  };
  // The names need decoding on the way from the link to the table. Each number differs from the
  // one before, so a click without effect cannot pass on the previous result.
  const QList<Cas> cas{{"L'ORÉAL & <Fils>", 1}, {"Éts d'Arvor", 3}, {"Dupont « et fils »", 2}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom.toStdString());
    const QTextCursor trouve = navigateur->document()->find(c.nom);
    ASSERT_FALSE(trouve.isNull());
    QTextCursor milieu(navigateur->document());
    // Two characters into the name, so that the point falls inside the link and not on its edge.
    milieu.setPosition(trouve.selectionStart() + 2);
    // cursorRect answers in viewport coordinates, which is what the click on the viewport expects.
    const QPoint point = navigateur->cursorRect(milieu).center();
    // Any value other than "0" would do: it shows that the click itself makes the change checked
    // below.
    Principale::DefinirEcranEnCours(QStringLiteral("9"));
    QTest::mouseClick(navigateur->viewport(), Qt::LeftButton, {}, point);
    ASSERT_FALSE(prospect->affichees.isEmpty());
    EXPECT_EQ(prospect->affichees.last(), c.num);
    EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("0"));
    EXPECT_EQ(Controle<QLineEdit>("Num")->text(), QString::number(c.num));
  }
  // A name that no company has does nothing.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET RaisonSociale = 'Autre' WHERE Num = 2")));
  const qsizetype avant = prospect->affichees.size();
  const QTextCursor trouve = navigateur->document()->find(QStringLiteral("Dupont"));
  QTextCursor milieu(navigateur->document());
  milieu.setPosition(trouve.selectionStart() + 2);
  QTest::mouseClick(navigateur->viewport(), Qt::LeftButton, {}, navigateur->cursorRect(milieu).center());
  EXPECT_EQ(prospect->affichees.size(), avant);
}

// Clicks the tick box of a field in a designer list, as the user does.
void Cocher(QListWidget* liste, const QString& champ) {
  const QList<QListWidgetItem*> trouves = liste->findItems(champ, Qt::MatchExactly);
  ASSERT_EQ(trouves.size(), 1) << champ.toStdString();
  QStyleOptionViewItem option;
  // The style needs the list's own state and font, the row's rectangle and the check flag to work
  // out where the box is; without the flag it reserves no room for one. A click on the text beside
  // the box would not tick it.
  option.initFrom(liste);
  option.rect = liste->visualItemRect(trouves[0]);
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect case_ = liste->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, liste);
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, case_.center());
  // Lets the event loop turn once, so that work posted by the click is done before the test goes
  // on.
  QTest::qWait(1);
}

// Picks an entry in a list that an earlier click has opened; the visibility check catches a list
// that did not open.
void Choisir(QListWidget* liste, const QString& texte) {
  const QList<QListWidgetItem*> trouves = liste->findItems(texte, Qt::MatchExactly);
  ASSERT_EQ(trouves.size(), 1) << texte.toStdString();
  ASSERT_TRUE(liste->isVisible());
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(trouves[0]).center());
}

// Builds a query with the mouse alone, compares its text, saves it, then opens it again and checks
// that the designer's controls are set from the text.
TEST_F(FormReportingTest, LaConceptionConstruitLeTexteEtLeRelit) {
  Ouvrir();
  Cliquer("NouveauRapport");
  Cliquer("ImageLD1");
  Choisir(Controle<QListWidget>("ListeTables"), QStringLiteral("Contacts"));
  EXPECT_EQ(Controle<QLineEdit>("Table1")->text(), QStringLiteral("Contacts"));
  // The same list serves both tables: the image clicked before it decides whether the choice goes
  // to Table1 or Table2.
  Cliquer("ImageLD2");
  Choisir(Controle<QListWidget>("ListeTables"), QStringLiteral("Evenements"));
  Cocher(Controle<QListWidget>("ListeChampsT1"), QStringLiteral("Nom"));
  Cocher(Controle<QListWidget>("ListeChampsT2"), QStringLiteral("Detail"));
  Cliquer("ImageLD3");
  Choisir(Controle<QListWidget>("ListeChamps"), QStringLiteral("Evenements.DateEvenement"));
  Cliquer("Condition5");
  QTest::qWait(1);
  // The join on NumSoc and the # signs round the parameter are added by the designer, not clicked.
  // The comparison is exact, down to the two spaces before "and".
  const QString attendu = QStringLiteral(
      "Select Contacts.Nom, Evenements.Detail from Contacts,Evenements where (Contacts.NumSoc = Evenements.NumSoc)  and "
      "Evenements.DateEvenement >= #parametre#");
  EXPECT_EQ(Controle<QPlainTextEdit>("Requete")->toPlainText(), attendu);

  // Saved, then read back from the tree.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom) VALUES (1, 'Durand')")));
  // The default parameter is 6 March: the event of the 8th must appear and the one of the 1st must
  // not.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, Detail) VALUES "
                                            "(1, '2026-03-08 09:00:00', 'Appel d''offre'), (1, '2026-03-01 09:00:00', 'Vieux')")));
  Controle<QLineEdit>("TitreReq")->setText(QStringLiteral("Suivi récent"));
  Cliquer("Valider");
  Cliquer(Noeud(QStringLiteral("Suivi récent")));
  EXPECT_EQ(Controle<QLineEdit>("Table1")->text(), QStringLiteral("Contacts"));
  EXPECT_EQ(Controle<QLineEdit>("Table2")->text(), QStringLiteral("Evenements"));
  QStringList coches;
  for (const char* liste : {"ListeChampsT1", "ListeChampsT2"})
    for (int i = 0; i < Controle<QListWidget>(liste)->count(); ++i)
      if (Controle<QListWidget>(liste)->item(i)->checkState() == Qt::Checked) coches << Controle<QListWidget>(liste)->item(i)->text();
  EXPECT_EQ(coches, (QStringList{"Nom", "Detail"}));
  EXPECT_TRUE(Controle<QRadioButton>("Condition5")->isChecked());
  // Read back from the text, the field comes in lower case and without its table.
  EXPECT_EQ(Controle<QLineEdit>("ChampCond")->text(), QStringLiteral("dateevenement"));
  EXPECT_EQ(Controle<QLabel>("LParam")->text(), QStringLiteral("DATE EVENEMENT >="));
  EXPECT_EQ(Controle<QLineEdit>("Param")->text(), QStringLiteral("06/03/2026"));
  // The report joins two tables and is complete, and reading it back leaves the first table's
  // field locked.
  EXPECT_FALSE(Controle<QLineEdit>("Table1")->isEnabled());
  // Setting the controls from the text must not rewrite it, so it is still the text first built,
  // character for character.
  EXPECT_EQ(Controle<QPlainTextEdit>("Requete")->toPlainText(), attendu);
  EXPECT_TRUE(Page().contains(QStringLiteral("Appel d'offre")));
  EXPECT_FALSE(Page().contains(QStringLiteral("Vieux")));
}

// Covers what the designer cannot read: a table that is not in the database, a text without
// "from", and an operator without a button.
TEST_F(FormReportingTest, UneTableAbsenteEtUnTexteSansFrom) {
  Ouvrir();
  Cliquer("NouveauRapport");
  Controle<QLineEdit>("Table1")->setText(QStringLiteral("CVAO"));
  Cliquer("ImageLD1");
  QListWidget* tables = Controle<QListWidget>("ListeTables");
  // With no current entry in the list, the only table name left on the screen is the one typed in
  // Table1; the handler is called directly since there is no row to click.
  tables->setCurrentItem(nullptr);
  const qsizetype vus = reponses->Textes().size();
  ecran->ListeTables_Click();
  EXPECT_EQ(Nouveaux(vus), QStringList{QStringLiteral("Cette table n'est pas accessible sur cette base")});
  EXPECT_EQ(Controle<QListWidget>("ListeChampsT1")->count(), 0);

  Ajouter(QStringLiteral("Calcul"), QStringLiteral("Divers"), QStringLiteral("select 1 + 1"));
  Ajouter(QStringLiteral("Inconnue"), QStringLiteral("Divers"), QStringLiteral("select Nom from Absente"));
  Ajouter(QStringLiteral("Villes"), QStringLiteral("Divers"), QStringLiteral("select Ville from Societes where Ville <> 'parametre'"));
  // The three reports were added behind the open screen, so the tree is read again before they can
  // be clicked.
  ecran->InitListeReq();
  for (const char* nom : {"Calcul", "Inconnue"}) {
    Cliquer(Noeud(QString::fromLatin1(nom)));
    EXPECT_FALSE(Controle<QLineEdit>("Table1")->isEnabled()) << nom;
  }
  Cliquer(Noeud(QStringLiteral("Villes")));
  EXPECT_TRUE(Controle<QLineEdit>("Table1")->isEnabled());
  // The operator <> leaves all eight condition buttons unticked, although the table was
  // recognised. The temporary byte array lives until the end of the statement, so the name pointer
  // stays valid during the lookup.
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(Controle<QRadioButton>(QStringLiteral("Condition%1").arg(i).toLatin1().constData())->isChecked());
}

// The page of a run read by another program: the office suite, started
// without a window on a private profile, opens TempQuorvel.html and writes
// its text, one cell a line; every heading and value comes back as written
// (accents, apostrophes, « », &, <, an empty value).
TEST_F(FormReportingTest, LaSuiteBureautiqueRelitLesCellulesDeLaPage) {
  Ajouter(QStringLiteral("Sociétés"), QStringLiteral("Societes"),
          QStringLiteral("select RaisonSociale, Ville, Categorie from Societes order by Num"));
  Ouvrir();
  Cliquer(Noeud(QStringLiteral("Sociétés")));
  const QString page = PageRapport::Chemin();
  ASSERT_TRUE(QFile::exists(page));
  QString lu;
  ASSERT_TRUE(ConvertirParLaSuite(page, {QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8")},
                                  QStringLiteral("TempQuorvel.txt"), lu));
  QStringList lignes = lu.split(u'\n');
  for (QString& l : lignes) l.remove(u'\r');
  ASSERT_EQ(lignes.value(0), QStringLiteral("Reporting. Sociétés"));
  // Finds the first heading wherever the lines above it end; the check that follows also stops at
  // -1, when the heading is missing.
  const qsizetype entete = lignes.indexOf(QStringLiteral("Raisonsociale"));
  ASSERT_GT(entete, 0) << lu.toStdString();
  lignes = lignes.mid(entete - 1);
  // Twelve cells: three headings, then three rows of three. The NULL town and the empty category
  // of the last company both come out as an empty line.
  const QStringList attendues{"Raisonsociale", "Ville", "Categorie", "L'ORÉAL & <Fils>", "Lyon", "Clients",
                              "Dupont « et fils »", "Paris", "Prospects", "Éts d'Arvor", "", ""};
  EXPECT_EQ(lignes.mid(1, attendues.size()), attendues);
}

}  // namespace

#include "TestFormReporting.moc"

namespace {

// A table of n whole numbers, for reports that take a while.
void RemplirNombres(Base& base, int n) {
  // The table is created without a test for its presence, so call this once per database.
  ASSERT_TRUE(base.Executer(QStringLiteral("CREATE TABLE Nombres (x INTEGER)")));
  // One statement makes all the rows: the recursion starts at 1 and adds i + 1 while i is below n,
  // so it stops at n. With n = 3 it gives 1, 2, 3. n must be at least 1, as the first row is
  // always made.
  ASSERT_TRUE(base.Executer(QStringLiteral("INSERT INTO Nombres WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                           "FROM n WHERE i < %1) SELECT i FROM n")
                                .arg(n)));
}

// Slows every step of the runner down while it lives, so that the test can
// act on the screen while a report runs.
struct PasLents {
  PasLents() {
    // Half a millisecond a step: the 200,000 rows of the slow reports would take at least 100
    // seconds, so a run that is not stopped cannot end by chance in time. The hook is shared by
    // the whole program, so keep one such object alive at a time.
    RequeteUtilisateur::DefinirTemoinPas([] { QThread::usleep(500); });
  }
  ~PasLents() { RequeteUtilisateur::DefinirTemoinPas(nullptr); }
};

}  // namespace

// While a report runs the screen says so and "Interrompre" stops it; a
// report clicked meanwhile replaces it and its rows come under its own
// title, never those of the first.
TEST_F(FormReportingTest, UnRapportEnCoursSInterromptEtLeSuivantGardeSonTitre) {
  RemplirNombres(*base, 200000);
  Ajouter(QStringLiteral("Lent"), QStringLiteral("Nombres"), QStringLiteral("select x as Lent from Nombres"));
  Ajouter(QStringLiteral("Rapide"), QStringLiteral("Societes"), QStringLiteral("select RaisonSociale from Societes order by Num"));
  Ouvrir();
  const PasLents lents;
  bool vuEnCours = false;
  QString duree;
  // Set before the click below, which does not return while the report runs: the timer fires in
  // the middle of it. At 1.5 s the duration, in whole seconds, reads 1.
  QTimer::singleShot(1500, [&] {
    vuEnCours = Controle<QPushButton>("Interrompre")->isVisible() && QApplication::overrideCursor();
    duree = Controle<QLabel>("DureeExecution")->isVisible() ? Controle<QLabel>("DureeExecution")->text() : QString();
    // A click within a click: the first call is still waiting when this one starts the second
    // report.
    Cliquer(Noeud(QStringLiteral("Rapide")));
  });
  Cliquer(Noeud(QStringLiteral("Lent")));
  EXPECT_TRUE(vuEnCours);
  EXPECT_EQ(duree, QStringLiteral("En cours depuis 1 s"));
  EXPECT_TRUE(Page().contains(QStringLiteral("Reporting. Rapide"))) << Page().left(300).toStdString();
  EXPECT_TRUE(Page().contains(QStringLiteral("Dupont « et fils »")));
  // "Lent" is both the title and the column's alias, so its absence rules out the heading as well
  // as the title of the first report.
  EXPECT_FALSE(Page().contains(QStringLiteral("Lent")));
  EXPECT_FALSE(Controle<QPushButton>("Interrompre")->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The spreadsheet gets the rows of that report too.
  Cliquer("Label9");
  EXPECT_TRUE(LignesFichier(PageRapport::Chemin()).join(u'\n').contains(QStringLiteral("Reporting. Rapide")));

  // Interrompre: no message, no row of the stopped report.
  const qsizetype vus = reponses->Textes().size();
  QTimer::singleShot(400, [&] { Cliquer("Interrompre"); });
  Cliquer(Noeud(QStringLiteral("Lent")));
  // An interruption asked for by the user is not an error, so no message may appear.
  EXPECT_TRUE(Nouveaux(vus).isEmpty()) << Nouveaux(vus).join(u'|').toStdString();
  EXPECT_FALSE(Page().contains(QStringLiteral("Lent")));
  EXPECT_FALSE(Controle<QPushButton>("Interrompre")->isVisible());
}

// Closing the screen while a report runs stops it at once.
TEST_F(FormReportingTest, FermerLEcranArreteLeRapport) {
  RemplirNombres(*base, 200000);
  Ajouter(QStringLiteral("Lent"), QStringLiteral("Nombres"), QStringLiteral("select x from Nombres"));
  Ouvrir();
  const PasLents lents;
  std::atomic<int> pas{0};
  // Takes the place of the hook set by lents, to count the steps as well as slow them; the
  // destructor of lents still removes it. The counter is atomic so that the steps may run on
  // another thread than the test.
  RequeteUtilisateur::DefinirTemoinPas([&pas] {
    ++pas;
    QThread::usleep(500);
  });
  QTimer::singleShot(300, [&] { ecran->close(); });
  Cliquer(Noeud(QStringLiteral("Lent")));
  // Far from the 200,000 steps of the whole run.
  EXPECT_LT(pas.load(), 100000);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A big result shows its first page and the count of every row; the next
// page comes on demand and the outputs take every row.
TEST_F(FormReportingTest, UnGrandResultatSeMontreParPagesEtSortEntier) {
  const int page = FormReporting::kLignesParPage;
  // Three pages, the last with only 34 rows, so that the end of the rows does not fall on a page
  // boundary.
  const int total = 2 * page + 34;
  RemplirNombres(*base, total);
  Ajouter(QStringLiteral("Nombres"), QStringLiteral("Calculs"), QStringLiteral("select x as Valeur from Nombres order by x"));
  Ouvrir();
  // The line breaks on both sides make it match a whole cell: 1 would otherwise be found inside 10
  // or 21.
  auto ligne = [](int n) { return QStringLiteral("\n%1\n").arg(n); };
  Cliquer(Noeud(QStringLiteral("Nombres")));
  EXPECT_TRUE(Page().contains(ligne(page))) << Page().right(300).toStdString();
  // The last row of the page and the first of the next one are checked together, which shows a
  // boundary that is off by one.
  EXPECT_FALSE(Page().contains(ligne(page + 1)));
  // The count with the French thousands separator.
  const QString position = Controle<QLabel>("PositionPage")->text();
  EXPECT_EQ(position.left(position.lastIndexOf(u' ')),
            QStringLiteral("Lignes 1 à %1 sur").arg(page)) << position.toStdString();
  EXPECT_EQ(position.mid(position.lastIndexOf(u' ') + 1), QString::number(total));
  EXPECT_FALSE(Controle<QPushButton>("PagePrecedente")->isEnabled());
  Cliquer("PageSuivante");
  EXPECT_TRUE(Page().contains(ligne(page + 1)));
  EXPECT_FALSE(Page().contains(ligne(page)));
  Cliquer("PageSuivante");
  EXPECT_TRUE(Page().contains(ligne(total)));
  // The last page is reached, so there is nothing to go on to; the first page does the same above
  // with the other button.
  EXPECT_FALSE(Controle<QPushButton>("PageSuivante")->isEnabled());
  Cliquer("PagePrecedente");
  EXPECT_TRUE(Page().contains(ligne(page + 1)));
  // The spreadsheet's page holds every row.
  Cliquer("Label9");
  const QString fichier = LignesFichier(PageRapport::Chemin()).join(u'\n');
  // The values lie at both ends of the result and on each side of the first page boundary; the
  // angle brackets tie each one to a whole cell.
  for (const int valeur : {1, page, page + 1, total})
    EXPECT_TRUE(fichier.contains(QStringLiteral(">%1<").arg(valeur))) << valeur;
}

// The CSV export read back by the office suite, headless on a private
// profile, cell by cell: characters of every script, the separator, quotes
// and line breaks inside values come back as stored.
TEST_F(FormReportingTest, LaSuiteBureautiqueRelitLExportCSVCelluleParCellule) {
  // One difficulty each: a character outside the basic plane, the separator, quotes, a line break,
  // and accented letters beyond Latin-1.
  const QStringList noms{QStringLiteral("Pizza 🍕 Roma"), QStringLiteral("Nom;avec;points-virgules"),
                         QStringLiteral("Dit \"le Grand\""), QStringLiteral("Ligne 1\nLigne 2"),
                         QStringLiteral("Café Nguyễn – Łódź")};
  // Numbers from 100 keep these rows apart from the fixture's three companies and give them back
  // in the order of the list.
  for (int i = 0; i < noms.size(); ++i)
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Ville) VALUES (?, ?, 'Brest')"),
                               {100 + i, noms[i]}));
  Ajouter(QStringLiteral("Export"), QStringLiteral("Societes"),
          QStringLiteral("select RaisonSociale, Ville from Societes where Num >= 100 order by Num"));
  Ouvrir();
  Cliquer(Noeud(QStringLiteral("Export")));
  Cliquer("Label6");
  const QString csv = EnvironnementTest::Temporaire(QStringLiteral("Brennix.csv"));
  ASSERT_TRUE(QFile::exists(csv));
  // The suite writes the sheet again as tab-separated UTF-8, every text
  // quoted, which this test reads by RFC 4180.
  QString texte;
  // 59, 34 and 9 are the character codes of the semicolon, the double quote and the tab: the file
  // is read with the first two and written again with the last two.
  ASSERT_TRUE(ConvertirParLaSuite(csv,
                                  {QStringLiteral("--infilter=Text - txt - csv (StarCalc):59,34,UTF8,1"),
                                   QStringLiteral("--convert-to"),
                                   QStringLiteral("tsv:Text - txt - csv (StarCalc):9,34,76,1,,0,true,true")},
                                  QStringLiteral("Brennix.tsv"), texte));
  // Cells by RFC 4180 with a tab between them.
  QList<QStringList> lignes{{}};
  QString cellule;
  bool citee = false;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte.at(i);
    if (citee) {
      // Inside quotes a doubled quote stands for one and a single one closes the cell: "Dit ""le
      // Grand""" gives Dit "le Grand". Tabs and line breaks in there are plain characters.
      if (c == u'"' && i + 1 < texte.size() && texte.at(i + 1) == u'"') cellule += u'"', ++i;
      else if (c == u'"') citee = false;
      else cellule += c;
    } else if (c == u'"') {
      citee = true;
    } else if (c == u'\t') {
      // Puts the cell in the row and empties it for the next one in a single step.
      lignes.last() << std::exchange(cellule, QString());
    } else if (c == u'\n' || c == u'\r') {
      // A carriage return followed by a line feed counts as one line end, or an empty row would
      // come between two real ones.
      if (c == u'\r' && i + 1 < texte.size() && texte.at(i + 1) == u'\n') ++i;
      lignes.last() << std::exchange(cellule, QString());
      // The last line end leaves an empty row behind, which does no harm as only the expected rows
      // are compared.
      lignes << QStringList{};
    } else {
      cellule += c;
    }
  }
  // The empty cell after each line's last ";" is no column for the suite.
  QList<QStringList> attendues{{QStringLiteral("Raisonsociale"), QStringLiteral("Ville")}};
  for (const QString& nom : noms) attendues << QStringList{nom, QStringLiteral("Brest")};
  // value() gives an empty row when the suite wrote too few, so the test fails with the row's
  // index instead of reading past the end.
  for (qsizetype i = 0; i < attendues.size(); ++i) EXPECT_EQ(lignes.value(i), attendues[i]) << i;
}

// After a test the criterion is the designer's operator; a run with Param
// empty writes the default it takes into Param.
TEST_F(FormReportingTest, LeCritereSuitLOperateurEtLeDefautSEcritDansParam) {
  Ajouter(QStringLiteral("Par ville"), QStringLiteral("Societes"),
          QStringLiteral("Select RaisonSociale from Societes where Ville like '*parametre*' order by Num"));
  Ouvrir();
  Cliquer(Noeud(QStringLiteral("Par ville")));
  // The operator "Contient" of the designer, then Soumettre.
  ecran->findChild<QLineEdit*>(QStringLiteral("LibCond"))->setText(QStringLiteral(" Like "));
  Cliquer("Soumettre");
  // The operator was set with a space on each side and the label shows it without them.
  EXPECT_EQ(Controle<QLabel>("LParam")->text(), QStringLiteral("Like"));

  struct Cas {
    QString libelle;
    QString param;
  };
  // The company screen's category list gives its second entry.
  ASSERT_TRUE(Fenetres::Charger(QStringLiteral("FormProspect")));
  const QList<Cas> cas{{"Mois de relance", "1"}, {"Département", "75"}, {"Fonction", "PDG"}, {"Catégorie", "Prospects"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.libelle.toStdString());
    ecran->DefinirCritere(c.libelle);
    // DefinirCritere has already written the default into Param, so it is cleared: the value found
    // afterwards can only come from the run.
    Controle<QLineEdit>("Param")->clear();
    Cliquer("ValiderSaisie");
    EXPECT_EQ(Controle<QLineEdit>("Param")->text(), c.param);
  }
}

// Saving while a report of this screen reads the file: the run stops and
// lets the file go, the save goes through without the message of a file
// held by another workstation.
TEST_F(FormReportingTest, EnregistrerPendantUnRapportArreteLeRapportEtEnregistre) {
  RemplirNombres(*base, 200000);
  Ajouter(QStringLiteral("Lent"), QStringLiteral("Calculs"), QStringLiteral("select x from Nombres"));
  Ouvrir();
  const PasLents lents;
  // Fires while the slow report is running, inside the click below, so the save is asked for in
  // the middle of the run.
  QTimer::singleShot(500, [&] {
    Controle<QLineEdit>("TitreReq")->setText(QStringLiteral("Copie"));
    Controle<QPlainTextEdit>("Requete")->setPlainText(QStringLiteral("select RaisonSociale from Societes"));
    Cliquer("Valider");
  });
  const qsizetype vus = reponses->Textes().size();
  Cliquer(Noeud(QStringLiteral("Lent")));
  // No message at all is allowed: neither one about a file in use, nor one about the report that
  // was stopped for the save.
  EXPECT_TRUE(Nouveaux(vus).isEmpty()) << Nouveaux(vus).join(u'|').toStdString();
  // The stored text is the one typed during the run, not that of the report that was running.
  EXPECT_EQ(BaseTest::Lignes(QStringLiteral("SELECT ContenuReq FROM Requetes WHERE NomReq = 'Copie'")),
            QStringList{QStringLiteral("select RaisonSociale from Societes")});
}
