// The finance panel of the follow-up pane learns of a written or deleted
// financial document from the notifier: it reads its list again once after
// the command that wrote, and only when it shows that document's company.

#include "BaseTest.h"
#include "TemoinProcessus.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/DeclenchementProcessus.h"
#include "core/EcritureFinance.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "events/PanneauFinance.h"
#include "events/PanneauSuivi.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A button emits its click on release, so both events are needed. sendEvent delivers them before
// it returns and does not take ownership, hence the events on the stack: whatever the click runs
// directly is done when this function ends.
void Clic(QWidget* cible) {
  const QPointF point(cible->width() / 2.0, cible->height() / 2.0);
  QMouseEvent appui(QEvent::MouseButtonPress, point, cible->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent relache(QEvent::MouseButtonRelease, point, cible->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(cible, &appui);
  QApplication::sendEvent(cible, &relache);
}

// Both panels read the company shown from the same member, and two counters record how often each
// one has refreshed. A test writes through EcritureFinance or the quick entry, then calls
// FinDeCommande to let the deferred refresh run.
class FinanceQuiSuitTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(10, 7, 23)));
    Principale::Public.DefinirTexte(QStringLiteral("TVA"), QStringLiteral("20"));
    Principale::Public.DefinirTexte(QStringLiteral("Devise"), QStringLiteral("EUR"));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("zoé"));
    Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1");
    OublierAppelsProcessus();
    // Two companies are needed, so that a document can be written for the one that is not shown.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale) VALUES (7, 'L''Atelier « Réuni »'), (8, 'Œuvres & Cie')")));
    // The lambda returns the member's current value at each call, so a test changes company by
    // assigning affichee, without building the panel again.
    panneau = std::make_unique<PanneauFinance>(
        SocieteAffaires{[this] { return affichee; }, [] { return QStringLiteral("L'Atelier « Réuni »"); },
                        [] { return QString(); }, [] { return 2; }, {}});
    panneau->resize(520, 420);
    panneau->show();
    suivi = std::make_unique<PanneauSuivi>(SocieteSuivie{[this] { return affichee; },
                                                         [] { return QStringLiteral("L'Atelier « Réuni »"); },
                                                         [] { return QString(); }, [] { return false; }, [](bool) {}});
    // Connected last, so that signals emitted while the panels are built and shown are not counted
    // and the tests start from zero.
    QObject::connect(panneau.get(), &PanneauFinance::Rafraichi, [this] { ++finances; });
    QObject::connect(suivi.get(), &PanneauSuivi::Rafraichi, [this] { ++suivis; });
  }
  // The panels are destroyed first, so that neither outlives the database or the clock set in
  // SetUp.
  void TearDown() override {
    suivi.reset();
    panneau.reset();
    Horloge::Liberer();
    base.reset();
    EnvironnementTest::TearDown();
  }
  // Stands for the return to the event loop after a command. Several passes are made because an
  // event handled in one pass may post another.
  static void FinDeCommande() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // A num of 0 writes a new document; passing the number of an existing one writes that document
  // again. The returned num means something only when the write succeeded. The total with tax uses
  // 1.2, in line with the TVA of 20 set in SetUp.
  EcritureFinance::Resultat Ecrire(qint64 numSoc, const QString& type, double ht, qint64 num = 0) {
    EcritureFinance::Document document;
    document.num = num;
    document.numSoc = numSoc;
    document.valeurs = {{QStringLiteral("NumSoc"), numSoc},
                        {QStringLiteral("TypeDocument"), type},
                        {QStringLiteral("DateCreation"), QStringLiteral("2026-12-17 00:00:00")},
                        {QStringLiteral("TotalHT"), ht},
                        {QStringLiteral("TotalTTC"), ht * 1.2}};
    const EcritureFinance::Resultat resultat = EcritureFinance::Ecrire(*base, document);
    EXPECT_TRUE(resultat.ecrit) << EcritureFinance::TexteEchec(resultat).toStdString();
    return resultat;
  }
  // Reads what the list widget displays, not the database, so a missed refresh shows up as stale
  // lines.
  QStringList Lignes() const {
    QStringList lignes;
    for (int i = 0; i < panneau->ListeFinance()->count(); ++i) lignes << panneau->ListeFinance()->item(i)->text();
    return lignes;
  }

  // Declared before the panels, since members are destroyed in reverse order and the panels'
  // lambdas read it.
  QString affichee = QStringLiteral("7");
  std::unique_ptr<PanneauFinance> panneau;
  std::unique_ptr<PanneauSuivi> suivi;
  int finances = 0;
  int suivis = 0;
};

TEST_F(FinanceQuiSuitTest, UnDocumentRafraichitLePanneauDeSaSocieteSeulement) {
  struct Cas {
    const char* affichee;
    qint64 numSoc;
    int rafraichis;
    int lignes;
  };
  // The panel of company 7; company 8's documents are not its own, and a
  // panel that shows no company reads nothing.
  const Cas cas[] = {{"7", 7, 1, 1}, {"7", 8, 0, 1}, {"7", 7, 1, 2}, {"", 7, 0, 2}};
  // The total runs across rows because the counter is not reset: 1, 1, 2, then 2. The rows also
  // share one database, so their order matters: the third expects two lines because the first
  // already wrote one.
  int attendus = 0;
  for (const Cas& c : cas) {
    affichee = QString::fromLatin1(c.affichee);
    Ecrire(c.numSoc, QStringLiteral("Devis"), 100);
    EXPECT_EQ(finances, attendus) << "nothing is read again while the command runs";
    FinDeCommande();
    attendus += c.rafraichis;
    EXPECT_EQ(finances, attendus) << c.affichee << " / " << c.numSoc;
    // Without a refresh the list keeps its earlier lines, so the count is compared only in rows
    // that expect one.
    if (c.rafraichis) EXPECT_EQ(Lignes().size(), c.lignes) << Lignes().join(u'|').toStdString();
  }
}

TEST_F(FinanceQuiSuitTest, PlusieursEcrituresDUneCommandeDonnentUnRafraichissement) {
  const qint64 devis = Ecrire(7, QStringLiteral("Devis"), 100).num;
  Ecrire(7, QStringLiteral("Bon de commande"), 250);
  // The third write reuses the number of the first, so two documents exist before the deletion and
  // one after it.
  Ecrire(7, QStringLiteral("Devis"), 120, devis);
  ASSERT_EQ(EcritureFinance::Supprimer(*base, devis), EcritureFinance::IssueSuppression::Supprime);
  FinDeCommande();
  EXPECT_EQ(finances, 1);
  ASSERT_EQ(Lignes().size(), 1);
  EXPECT_TRUE(Lignes().first().contains(QStringLiteral("Bon de comman"))) << Lignes().first().toStdString();
  // A second return to the loop would run a refresh left in the queue, which a single check could
  // miss.
  FinDeCommande();
  EXPECT_EQ(finances, 1) << "one refresh asked, one refresh run";
}

TEST_F(FinanceQuiSuitTest, LaSaisieRapideMontreLeDocumentEtSaLigneDeJournalApresLaCommande) {
  panneau->TypeDocument()->setText(QStringLiteral("Facture"));
  panneau->TotalHT()->setText(QStringLiteral("100"));
  // The button is found by its object name. A renamed button would make findChild return null, and
  // Clic uses its argument without testing it.
  Clic(panneau->findChild<QPushButton*>(QStringLiteral("ValiderFinance")));
  // The field is emptied during the click itself, while both refreshes wait for the end of the
  // command. The next check adds the two counters so that one line covers both panels.
  EXPECT_TRUE(panneau->TotalHT()->text().isEmpty());
  EXPECT_EQ(finances + suivis, 0);
  FinDeCommande();
  EXPECT_EQ(finances, 1);
  EXPECT_EQ(suivis, 1);
  ASSERT_EQ(Lignes().size(), 1);
  // The date comes from the clock fixed in SetUp.
  EXPECT_TRUE(Lignes().first().startsWith(QStringLiteral("17/12/2026 Facture"))) << Lignes().first().toStdString();
  EXPECT_GT(suivi->ListeSuivi()->topLevelItemCount(), 0);
}

}  // namespace
