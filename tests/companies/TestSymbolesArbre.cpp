// The marks of the company tree for planned events and received e-mails,
// read from a real event table, and the menus that choose their windows.

#include "ListeTest.h"
#include "companies/MenusListe.h"
#include "companies/SymbolesArbre.h"
#include "core/Arbres.h"
#include "core/Horloge.h"
#include "core/Principale.h"

#include <QMenu>
#include <QTreeWidgetItem>

namespace {

// Writes events at offsets from a fixed moment, builds the company tree and compares the image
// number of its nodes. Evenement fills the table, Construire builds and marks the tree, and Image
// reads a node back by its key: "s" and the company number for a leaf, the category or an initial
// letter for a group. A small tree reads the events again at each AfficherSymboles, while one with
// 200 more companies keeps its lists until they are changed or reset. The last tests choose the
// time windows through the menus.
const QDateTime kMaintenant(QDate(2026, 3, 10), QTime(10, 0));
// F and G are the images expected of a leaf and a group without a mark. EM has no group
// counterpart here: a leaf with both marks gives its group GE.
constexpr int F = 2, G = 6, E = SymbolesArbre::kImageEvenement, GE = SymbolesArbre::kImageGroupeEvenement,
              M = SymbolesArbre::kImageMessage, GM = SymbolesArbre::kImageGroupeMessage,
              EM = SymbolesArbre::kImageEvenementEtMessage;

}  // namespace

class SymbolesArbreTest : public ListeTest {
 protected:
  void SetUp() override {
    ListeTest::SetUp();
    // Every offset in the tests counts from this moment, so the clock is fixed before events are
    // written or marks computed.
    Horloge::Fixer(kMaintenant);
    Principale::Perso.DefinirTexte(QStringLiteral("JoursAlertes"), QStringLiteral("5"));
    Principale::Perso.DefinirTexte(QStringLiteral("JoursMails"), QStringLiteral("5"));
  }
  void TearDown() override {
    // The fixed clock is released here so that it does not carry over into later tests.
    Horloge::Liberer();
    ListeTest::TearDown();
  }

  // The number is imposed rather than left to the database, so that the tests can write keys such
  // as "s12" in advance.
  qint64 SocieteNum(qint64 num, const QString& nom, const QString& categorie = QStringLiteral("Client")) {
    return Societe(nom, categorie, {{QStringLiteral("Num"), num}});
  }

  // An event dated jours days from now, created creation days from now.
  void Evenement(qint64 numSoc, double jours, const QString& detail = QStringLiteral("Rappeler"), double creation = -3,
                 const QString& utilisateur = QStringLiteral("jdupont")) {
    // Fractions of a day count: -0.1 becomes -8640 seconds, so 10:00 turns into 07:36 of the same
    // day. The default creation of -3 gives 7 March at 10:00.
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Detail, Utilisateur) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {numSoc, Horloge::TexteBase(kMaintenant.addSecs(qint64(jours * 86400))),
         Horloge::TexteBase(kMaintenant.addSecs(qint64(creation * 86400))), detail, utilisateur}));
  }

  // A missing node gives -1, so the comparison reports it instead of the test reading through a
  // null pointer.
  int Image(const QString& cle) const {
    const QTreeWidgetItem* noeud = Noeud(cle);
    return noeud ? Arbres::Image(*noeud) : -1;
  }

  // Any menu name other than "Alertes" selects the mail menu. The result is null when the menu has
  // no action of that name.
  QAction* Entree(const char* menu, const char* nom) const {
    QMenu* m = menu == QStringLiteral("Alertes") ? ecran->Menus().MenuAffichageSymbole() : ecran->Menus().MenuAffichageMail();
    return m->findChild<QAction*>(QString::fromLatin1(nom));
  }
};

TEST_F(SymbolesArbreTest, LesEvenementsEtLesMailsMarquentLaSocieteEtSonGroupe) {
  // 112 ends with 12 and 120 begins with it, so a search for the number as a mere piece of text
  // would mark the wrong companies.
  SocieteNum(12, QStringLiteral("DOUZE"));
  SocieteNum(112, QStringLiteral("CENT DOUZE"));
  SocieteNum(120, QStringLiteral("CENT VINGT"));
  // The cases fill these fields by position and may stop early; the remaining ones keep their
  // defaults, a row created three days ago by jdupont.
  struct Ligne {
    double jours;
    QString detail;
    double creation = -3;
    QString utilisateur = QStringLiteral("jdupont");
  };
  struct Cas {
    const char* nom;
    QList<Ligne> lignes;
    const char* joursAlertes;
    const char* joursMails;
    int feuille;
    int groupe;
  };
  // Evenement writes no kind of event, so the wording of the detail is what sets this row apart
  // from a task.
  const QString mail = QStringLiteral("E-mail de Jean Dupont : devis");
  // The windows decide several cases: a mail two days old is marked with JoursMails at 5 but not
  // at 1, and a task ten days ahead with JoursAlertes at 30 but not at 5. A row dated and created
  // at the same past moment is history and gives no mark.
  const QList<Cas> cas{
      {"tache apres-demain", {{2, "Rappeler"}}, "5", "5", E, GE},
      {"tache faite", {{2, "Rappeler Tâche exécutée"}}, "5", "5", F, G},
      {"tache d'hier", {{-1, "Rappeler"}}, "5", "5", F, G},
      {"historique", {{-0.1, "Appel", -0.1}}, "5", "5", F, G},
      {"mail d'avant-hier", {{-2, mail}}, "5", "5", M, GM},
      {"mail hors de la fenetre", {{-2, mail}}, "5", "1", F, G},
      {"tache et mail", {{2, "Rappeler"}, {-1, mail}}, "5", "5", EM, GE},
      {"supprimee", {{2, "Rappeler", -3, "DELETED"}}, "5", "5", F, G},
      {"tache dans dix jours", {{10, "Rappeler"}}, "5", "5", F, G},
      {"tache dans dix jours, fenetre de 30", {{10, "Rappeler"}}, "30", "5", E, GE},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The companies stay from case to case but the events do not, so each result comes from the
    // rows of its own case.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    for (const Ligne& l : c.lignes) Evenement(12, l.jours, l.detail, l.creation, l.utilisateur);
    // Both settings must be in place before Construire, which places the marks according to them.
    Principale::Perso.DefinirTexte(QStringLiteral("JoursAlertes"), QString::fromLatin1(c.joursAlertes));
    Principale::Perso.DefinirTexte(QStringLiteral("JoursMails"), QString::fromLatin1(c.joursMails));
    Construire();
    EXPECT_EQ(Image(QStringLiteral("s12")), c.feuille);
    EXPECT_EQ(Image(QStringLiteral("CLIENT")), c.groupe);
    // The neighbours must stay unmarked in every case, including those where company 12 is marked.
    EXPECT_EQ(Image(QStringLiteral("s112")), F);
    EXPECT_EQ(Image(QStringLiteral("s120")), F);
  }
}

TEST_F(SymbolesArbreTest, UnGroupePrendLaMarqueDeSaDerniereFeuilleMarquee) {
  SocieteNum(1, QStringLiteral("ALPHA"));
  SocieteNum(2, QStringLiteral("BRAVO"));
  Evenement(1, 2);
  // One leaf has only a task and the other only a mail. The group ends with GM, the mark of BRAVO,
  // and does not combine the two.
  Evenement(2, -1, QStringLiteral("E-mail de Paul"));
  Construire();
  EXPECT_EQ(Image(QStringLiteral("s1")), E);
  EXPECT_EQ(Image(QStringLiteral("s2")), M);
  EXPECT_EQ(Image(QStringLiteral("CLIENT")), GM);
}

TEST_F(SymbolesArbreTest, DansLeRegroupementParContactChaqueContactPorteLaMarque) {
  SocieteNum(12, QStringLiteral("DOUZE"));
  const qint64 a = Contact(12, QStringLiteral("ARNAUD"));
  const qint64 b = Contact(12, QStringLiteral("BERNARD"));
  SocieteNum(120, QStringLiteral("AUTRE"));
  const qint64 c = Contact(120, QStringLiteral("AUBERT"));
  // The event names the company and no contact, which is why both contacts of company 12 carry the
  // mark below.
  Evenement(12, 1);
  Construire(QStringLiteral("Nom"));
  // In this grouping a leaf key holds the company number, a space and the contact number.
  EXPECT_EQ(Image(QStringLiteral("s12 %1").arg(a)), E);
  EXPECT_EQ(Image(QStringLiteral("s12 %1").arg(b)), E);
  EXPECT_EQ(Image(QStringLiteral("s120 %1").arg(c)), F);
  EXPECT_EQ(Image(QStringLiteral("A")), GE);
}

TEST_F(SymbolesArbreTest, UnPetitArbreRelitLesEvenementsAChaquePassage) {
  SocieteNum(12, QStringLiteral("DOUZE"));
  Evenement(12, 2);
  Construire();
  ASSERT_EQ(Image(QStringLiteral("s12")), E);
  // The added words turn a pending task into a finished one; the row and its date stay as they
  // were.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Evenements SET Detail = Detail || ' Tâche exécutée'")));
  // The tree is not built again here: refreshing the symbols alone must take the old mark away.
  ecran->AfficherSymboles();
  EXPECT_EQ(Image(QStringLiteral("s12")), F);
  EXPECT_FALSE(SymbolesArbre::Contient(ecran->Symboles().AlertesEvenements(), QStringLiteral("12")));
}

TEST_F(SymbolesArbreTest, UnGrandArbreGardeSesListesEntreDeuxRemplissages) {
  SocieteNum(12, QStringLiteral("DOUZE"));
  SocieteNum(13, QStringLiteral("TREIZE"));
  // These companies only make the tree large enough for its lists to be kept between two
  // refreshes.
  Societes(200, QStringLiteral("PRO"), QStringLiteral("Prospect"));
  Evenement(12, 2);
  Evenement(12, 3);
  Construire();
  ASSERT_EQ(Image(QStringLiteral("s12")), E);

  // The table is not read again: a change there shows after a reset only.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
  // The table now holds a single event, for 13, while the kept lists still know only 12; the
  // images tell which of the two was used.
  Evenement(13, 1);
  ecran->AfficherSymboles();
  EXPECT_EQ(Image(QStringLiteral("s12")), E);
  EXPECT_EQ(Image(QStringLiteral("s13")), F);

  // Both events of 12 go with one removal; the mail filed marks 13.
  ecran->SupprAlerte(12);
  // The table has a task for 13, so the mail mark M expected below can only come from this call.
  ecran->AjoutAlerte(13);
  ecran->AfficherSymboles();
  EXPECT_EQ(Image(QStringLiteral("s12")), F);
  EXPECT_EQ(Image(QStringLiteral("s13")), M);

  // After the reset the table decides again: 12 has no row left, and 13 goes from the added mail
  // mark to E for its task of tomorrow.
  ecran->ReinitAlertes();
  ecran->AfficherSymboles();
  EXPECT_EQ(Image(QStringLiteral("s12")), F);
  EXPECT_EQ(Image(QStringLiteral("s13")), E);
}

TEST_F(SymbolesArbreTest, LesMenusAlertesEtMessagesChangentLesFenetres) {
  SocieteNum(12, QStringLiteral("DOUZE"));
  SocieteNum(13, QStringLiteral("TREIZE"));
  Societes(200, QStringLiteral("PRO"), QStringLiteral("Prospect"));
  // Ten days ahead is outside the starting window of five days, and the mail below is one day old,
  // so the choices in the menus can switch each mark on or off.
  Evenement(12, 10);
  Evenement(13, -1, QStringLiteral("E-mail de Paul"));
  Construire();
  struct Cas {
    const char* menu;
    const char* entree;
    const char* reglage;
    const char* valeur;
    const char* cle;
    int image;
  };
  // The order matters: the alert entries alternate between wide and narrow windows, so each must
  // change the image left by the one before. The stored value is not always the number in the
  // name: MenuSY100 stores 999, MenuMR1 stores 0 and MenuMR2 stores 1.
  const QList<Cas> cas{
      {"Alertes", "MenuSY30", "JoursAlertes", "30", "s12", E},   {"Alertes", "MenuSY5", "JoursAlertes", "5", "s12", F},
      {"Alertes", "MenuSY100", "JoursAlertes", "999", "s12", E}, {"Alertes", "MenuSY1", "JoursAlertes", "1", "s12", F},
      {"Messages", "MenuMR1", "JoursMails", "0", "s13", F},      {"Messages", "MenuMR2", "JoursMails", "1", "s13", M},
      {"Messages", "MenuMR5", "JoursMails", "5", "s13", M},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.entree);
    QAction* entree = Entree(c.menu, c.entree);
    ASSERT_TRUE(entree);
    entree->trigger();
    EXPECT_EQ(Principale::Texte(QString::fromLatin1(c.reglage)), QString::fromLatin1(c.valeur));
    EXPECT_EQ(Image(QString::fromLatin1(c.cle)), c.image);
    // The entries of a menu exclude one another, both in the actions on screen and in the state
    // kept in Principale::Menus.
    for (QAction* autre : static_cast<QWidget*>(entree->parent())->actions()) {
      EXPECT_EQ(autre->isChecked(), autre == entree);
      EXPECT_EQ(Principale::Menus.value(autre->objectName()).coche, autre == entree);
    }
  }
  // Choosing entries must leave the menu titles as they are.
  EXPECT_EQ(ecran->Menus().MenuAffichageSymbole()->title(), QStringLiteral("Alertes"));
  EXPECT_EQ(ecran->Menus().MenuAffichageMail()->title(), QStringLiteral("Messages"));
}

TEST_F(SymbolesArbreTest, LeModeRapideLimiteLaFenetreA30Jours) {
  SocieteNum(12, QStringLiteral("DOUZE"));
  SocieteNum(13, QStringLiteral("TREIZE"));
  Evenement(12, 20);
  Evenement(13, 100);
  Construire();
  // With this setting the same entry stores 30 instead of 999. The event 20 days ahead is then
  // marked, and the one 100 days ahead, which 999 would include, is not.
  Principale::Perso.DefinirCoche(QStringLiteral("ModeRapide"), 1);
  Entree("Alertes", "MenuSY100")->trigger();
  EXPECT_EQ(Principale::Texte(QStringLiteral("JoursAlertes")), QStringLiteral("30"));
  EXPECT_EQ(Image(QStringLiteral("s12")), E);
  EXPECT_EQ(Image(QStringLiteral("s13")), F);
}
