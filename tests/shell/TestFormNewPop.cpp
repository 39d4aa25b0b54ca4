// The toast over a real database: what it shows of an event and of a mail,
// the done action, the answer of a process confirmation, the click on its
// text and its closing.

#include "BaseTest.h"
#include "Souris.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "shell/FormNewPop.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the toast through the screen registry over a test database. SetUp registers the
// factories, small helpers insert an event or a mail and return its number as text, and the tests
// hand that number to a freshly loaded toast, then read back its labels, its height, the database
// or the shared process answer. Registration has to come before the first Pop(), because the
// registry builds the toast from that factory. The clock is fixed at this instant so that the
// dates written and compared are the same on each run.
const QDateTime kMaintenant(QDate(2024, 3, 5), QTime(10, 0));
const QString kPopUp = QStringLiteral("FormNewPop");

// Stands for the company screen: notes the companies it is asked to show.
class TemoinProspect : public QWidget {
  Q_OBJECT
 public:
  // Keeps each call in order, so comparing the whole list also catches a company shown twice.
  QList<int> affichees;
 public Q_SLOTS:
  void AfficherItem(int num) { affichees << num; }
};

void Clic(QWidget* partie) { Souris::Cliquer(partie, partie->rect().center()); }

class FormNewPopTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // A remote session name makes the toast appear at full opacity at once. The fade test replaces
    // it before loading its own toast.
    qputenv("SESSIONNAME", "RDP-Tcp#0");
    Horloge::Fixer(kMaintenant);
    // This name ends up in the line that the done action adds to the event, "par jdupont".
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (7, 'Lambert SA')")));
    // The factory calls Charger itself, so whatever Pop() returns has already gone through its
    // loading step.
    Fenetres::Enregistrer(kPopUp, [] {
      auto* pop = new FormNewPop;
      pop->Charger();
      return pop;
    });
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new TemoinProspect; });
    // Loaded once per test and kept as a plain pointer. A test that loops over cases has to clear
    // its list between them.
    prospect = qobject_cast<TemoinProspect*>(Fenetres::Charger(QStringLiteral("FormProspect")));
  }
  void TearDown() override {
    BaseTest::TearDown();
    // The environment belongs to the whole process, so the variable is removed lest later tests
    // inherit a remote session.
    qunsetenv("SESSIONNAME");
  }

  // Adds an event created two days before the fixed clock. The number is read straight after the
  // insert, since a further insert would change what DernierNum gives.
  QString Evenement(int numSoc, const QString& date, const QString& detail) {
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                       "VALUES (?, ?, ?, 'jdupont', ?)"),
        {numSoc, date, Horloge::TexteBase(kMaintenant.addDays(-2)), detail}));
    return QString::number(base->DernierNum());
  }
  QString Mail(int numSoc, const QString& contenu) {
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Messages (NumSoc, DateHeure, nomExpediteur, Contenu) VALUES (?, ?, 'Paul Lambert', ?)"),
        {numSoc, Horloge::TexteBase(kMaintenant), contenu}));
    return QString::number(base->DernierNum());
  }
  // Reads the stored text rather than the label, to show what the done action really wrote.
  QString Detail(const QString& num) {
    return base->Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {num.toLongLong()}).valeur.toString();
  }

  FormNewPop* Pop() { return qobject_cast<FormNewPop*>(Fenetres::Charger(kPopUp)); }
  // Pending events run first, so that a closing still waiting in the queue is carried out before
  // the registry is asked.
  bool Ouvert() {
    QCoreApplication::processEvents();
    return Fenetres::FormChargee(kPopUp);
  }

  TemoinProspect* prospect = nullptr;
};

TEST_F(FormNewPopTest, UnEvenementDuMontreSaSocieteSonTexteEtLaBandeDActions) {
  struct Cas {
    const char* nom;
    int numSoc;
    const char* date;
    const char* titre;
    const char* jourJ;
    const char* numSocLu;
  };
  // Midnight stands for "no time given": 2030-01-01 00:00:00 is shown as 01/01/2030, whereas
  // 10:30:00 is kept in full. Company 0 gives an empty title and reads back as -1.
  const Cas cas[] = {
      {"avecSociete", 7, "2024-03-05 10:30:00", "Lambert SA", "05/03/2024 10:30:00", "7"},
      {"sansHeure", 7, "2030-01-01 00:00:00", "Lambert SA", "01/01/2030", "7"},
      {"sansSociete", 0, "2024-03-05 10:30:00", "", "05/03/2024 10:30:00", "-1"},
  };
  for (const Cas& c : cas) {
    // The detail carries what the toast has to tidy up: the line break becomes a space, and
    // everything from "[Origine:" on is dropped, the trailing "abc" included.
    const QString num = Evenement(c.numSoc, QString::fromLatin1(c.date),
                                  QStringLiteral("Rappeler M. Lambert\r\npour le devis [Origine:Outlook] abc"));
    FormNewPop* pop = Pop();
    // The height is read before the number is given, so the later check proves that the event
    // itself unfolds the action band.
    EXPECT_EQ(pop->Hauteur(), FormNewPop::kHauteurInitiale) << c.nom;
    EXPECT_TRUE(pop->DefinirNumEvt(num)) << c.nom;
    EXPECT_EQ(pop->Label2()->text(), QString::fromUtf8(c.titre)) << c.nom;
    EXPECT_EQ(pop->Message()->text(), QStringLiteral("Rappeler M. Lambert pour le devis")) << c.nom;
    EXPECT_EQ(pop->Message()->palette().color(QPalette::WindowText), QColor(255, 255, 255)) << c.nom;
    EXPECT_EQ(pop->JourJ(), QString::fromLatin1(c.jourJ)) << c.nom;
    EXPECT_EQ(pop->NumSoc(), QString::fromLatin1(c.numSocLu)) << c.nom;
    EXPECT_EQ(pop->Valider()->text(), QStringLiteral("Tâche réalisée")) << c.nom;
    EXPECT_EQ(pop->Hauteur(), FormNewPop::kHauteurAvecActions) << c.nom;
    // Each case needs a new toast, otherwise the height and labels of the previous event would
    // still be there.
    Fenetres::Decharger(kPopUp);
  }
}

TEST_F(FormNewPopTest, LeMemeNumeroNeRelitPasLEvenement) {
  const QString num = Evenement(7, QStringLiteral("2024-03-05 10:30:00"), QStringLiteral("Premier texte"));
  FormNewPop* pop = Pop();
  pop->DefinirNumEvt(num);
  // Changes the row behind the toast's back. If the same number were read again, "Second texte"
  // would appear.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Evenements SET Detail = 'Second texte'")));
  pop->setProperty("NumEvt", num);
  EXPECT_EQ(pop->Message()->text(), QStringLiteral("Premier texte"));
  const QString autre = Evenement(7, QStringLiteral("2024-03-05 10:40:00"), QStringLiteral("Autre tâche"));
  // A different number does trigger a read, which shows that the first one was skipped for being
  // equal and not because the property does nothing.
  pop->setProperty("NumEvt", autre);
  EXPECT_EQ(pop->Message()->text(), QStringLiteral("Autre tâche"));
}

TEST_F(FormNewPopTest, UnEvenementIntrouvableLaisseCeQuiEtaitMontre) {
  const QString num = Evenement(7, QStringLiteral("2024-03-05 10:30:00"), QStringLiteral("Appel"));
  FormNewPop* pop = Pop();
  pop->DefinirNumEvt(num);
  EXPECT_FALSE(pop->DefinirNumEvt(QStringLiteral("999")));
  EXPECT_EQ(pop->Label2()->text(), QStringLiteral("Lambert SA"));
  EXPECT_EQ(pop->Message()->text(), QStringLiteral("Appel"));
  // The labels keep the previous event, but the company number does not: it falls back to -1, the
  // value for no company.
  EXPECT_EQ(pop->NumSoc(), QStringLiteral("-1"));
}

TEST_F(FormNewPopTest, TacheRealiseeMarqueLEvenementEtFerme) {
  struct Cas {
    const char* date;
    const char* dateApres;
  };
  // A task with a real time keeps its date. One at midnight receives the fixed clock's instant, so
  // 2030-01-01 00:00:00 becomes 2024-03-05 10:00:00.
  const Cas cas[] = {
      {"2024-03-05 10:30:00", "2024-03-05 10:30:00"},
      {"2030-01-01 00:00:00", "2024-03-05 10:00:00"},  // an undated task takes today
  };
  for (const Cas& c : cas) {
    const QString num = Evenement(7, QString::fromLatin1(c.date), QStringLiteral("Envoyer le devis"));
    FormNewPop* pop = Pop();
    pop->DefinirNumEvt(num);
    Clic(pop->Valider());
    EXPECT_FALSE(Ouvert()) << c.date;
    // The done line is appended after a line break and the original text stays in front of it. Its
    // date comes from the fixed clock and its name from the user set in SetUp.
    EXPECT_EQ(Detail(num), QStringLiteral("Envoyer le devis\r\nTâche exécutée le 05/03/2024 par jdupont"));
    EXPECT_EQ(base->Valeur(QStringLiteral("SELECT DateEvenement FROM Evenements WHERE Num = ?"), {num.toLongLong()}).valeur.toString(),
              QString::fromLatin1(c.dateApres));
    // Marking an ordinary event as done must not look like an answer to a process confirmation.
    EXPECT_TRUE(Principale::ReponseProcess.isEmpty());
  }
}

TEST_F(FormNewPopTest, UnMailMontreSonExpediteurSansBandeDActions) {
  // The "Jean a écrit :" lead-in is dropped from the shown text, and the line break becomes a
  // space.
  const QString num = Mail(7, QStringLiteral("Jean a écrit : Bonjour,\r\nvoici le bon de commande."));
  FormNewPop* pop = Pop();
  // Ten ticks move the counter off zero, without which the check for 0 after the mail would prove
  // nothing.
  for (int i = 0; i < 10; ++i) pop->Tic();
  EXPECT_TRUE(pop->DefinirNumMess(num));
  EXPECT_EQ(pop->Label2()->text(), QStringLiteral("Paul Lambert vous écrit :"));
  EXPECT_EQ(pop->Message()->text(), QStringLiteral("Bonjour, voici le bon de commande."));
  EXPECT_EQ(pop->NumSoc(), QStringLiteral("7"));
  EXPECT_EQ(pop->Hauteur(), FormNewPop::kHauteurInitiale);
  EXPECT_EQ(pop->Secondes(), 0) << "each mail gives the toast its sixteen seconds again";
  // The limit is inclusive: after kSecondesAffichage ticks the toast is still open, and one more
  // closes it.
  for (int i = 0; i < FormNewPop::kSecondesAffichage; ++i) pop->Tic();
  EXPECT_TRUE(Ouvert());
  pop->Tic();
  EXPECT_FALSE(Ouvert());
}

TEST_F(FormNewPopTest, SeuleLaValidationDUneConfirmationRepondValider) {
  struct Cas {
    const char* nom;
    std::function<void(FormNewPop*)> geste;
    QString reponse;
  };
  const Cas cas[] = {
      {"realise", [](FormNewPop* pop) { Clic(pop->Valider()); }, QStringLiteral("Valider")},
      {"fermer", [](FormNewPop* pop) { Clic(pop->Annuler()); }, QString()},
      {"logo", [](FormNewPop* pop) { Clic(pop->Image1()); }, QString()},
      {"texte", [](FormNewPop* pop) { Clic(pop->Message()); }, QString()},
      {"delai",
       [](FormNewPop* pop) {
         // With <= the loop makes one tick more than kSecondesAffichage, the one that closes the
         // toast.
         for (int i = 0; i <= FormNewPop::kSecondesAffichage; ++i) pop->Tic();
       },
       QString()},
  };
  for (const Cas& c : cas) {
    // The answer is shared static state, so the "Valider" of the first case would otherwise leak
    // into the next ones.
    Principale::ReponseProcess.clear();
    FormNewPop* pop = Pop();
    // Builds a confirmation by hand: no event number is given, the height uncovers the action band
    // and the title says what is being confirmed.
    pop->setProperty("Hauteur", FormNewPop::kHauteurAvecActions);
    pop->Label2()->setText(QStringLiteral("Confirmation de processus"));
    c.geste(pop);
    EXPECT_FALSE(Ouvert()) << c.nom;
    EXPECT_EQ(Principale::ReponseProcess, c.reponse) << c.nom;
  }
  // Validating a confirmation has no event to mark, and none may be created on the way.
  EXPECT_TRUE(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).valeur.toInt() == 0);
}

TEST_F(FormNewPopTest, LeTexteOuvreLaSocieteQuandIlEnNommeUne) {
  struct Cas {
    int numSoc;
    QList<int> affichees;
  };
  // Asked for no company, the company screen would wipe its cache and
  // rebuild its whole tree: the toast only closes then.
  const Cas cas[] = {{7, {7}}, {0, {}}, {-1, {}}};
  for (const Cas& c : cas) {
    prospect->affichees.clear();
    const QString num = Mail(c.numSoc, QStringLiteral("Bonjour"));
    FormNewPop* pop = Pop();
    // The -1 case gives the toast no mail at all, so it is clicked as it was loaded. The 0 case
    // gives it a mail without a company.
    if (c.numSoc >= 0) pop->DefinirNumMess(num);
    Clic(pop->Message());
    EXPECT_FALSE(Ouvert()) << c.numSoc;
    EXPECT_EQ(prospect->affichees, c.affichees) << c.numSoc;
  }
}

TEST_F(FormNewPopTest, SeTientContreLeBordDroitAuDessusDesAutres) {
  FormNewPop* pop = Pop();
  EXPECT_TRUE(pop->isVisible());
  EXPECT_TRUE(pop->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(pop->windowOpacity(), 1.0) << "over a remote connection it shows at once";
  const QRect ecran = pop->screen()->geometry();
  EXPECT_EQ(pop->geometry().right(), ecran.right());
  // 500 twips at 15 twips to the pixel, in whole numbers: 33 pixels below the top of the screen.
  EXPECT_EQ(pop->y(), ecran.top() + 500 / 15);
  EXPECT_EQ(pop->Message()->palette().color(QPalette::WindowText), QColor(128, 128, 128))
      << "nothing shows until an opener colours the text";
}

TEST_F(FormNewPopTest, ALaConsoleIlApparaitEnFonduJusquA251) {
  // Must be set before Pop(), since the opacity is already read as nearly invisible straight after
  // loading.
  qputenv("SESSIONNAME", "Console");
  FormNewPop* pop = Pop();
  EXPECT_NEAR(pop->windowOpacity(), 1 / 255.0, 0.001) << "it starts nearly invisible";
  // Eleven steps of 25 from 1; a bound only stops a broken fade from
  // holding the test.
  for (int i = 0; i < 100 && pop->windowOpacity() < 251 / 255.0; ++i) QTest::qWait(40);
  // A little more time, so that a fade running on past 251 would be seen.
  QTest::qWait(100);
  EXPECT_NEAR(pop->windowOpacity(), 251 / 255.0, 0.001);
  Clic(pop->Annuler());
  // The fade-out is over by the time the click returns. The toast has to be read here, before
  // Ouvert() runs the pending events that may remove it.
  EXPECT_NEAR(pop->windowOpacity(), 15 / 255.0, 0.001) << "it fades out to 15 before it hides";
  EXPECT_FALSE(Ouvert());
}

}  // namespace


#include "TestFormNewPop.moc"
