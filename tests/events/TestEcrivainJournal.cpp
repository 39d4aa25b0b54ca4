// The one writer of the journal: the right checked before every write,
// every value bound, one deletion path (calendar copies, then the row marked
// or removed), the caller's transaction honoured, one change signal a write.

#include "JournalTest.h"
#include "TemoinGoogle.h"
#include "TemoinOutlook.h"
#include "AppelsTemoins.h"
#include "core/JournalEvenements.h"
#include "core/Notificateur.h"
#include "events/EcrivainJournal.h"

#include <QDir>

namespace {

using JournalEvenements::Entree;
using JournalEvenements::Modification;

// Compared word for word with the last text in reponses, so rewording the message in the writer
// breaks the rights test.
const QString kRefus = QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action");

// Records what a write causes outside the table. Company numbers arrive in signaux in the order of
// emission, and AppelsTemoins holds the calls noted by the calendar witnesses; both must be
// cleared before the step under test, or the calls of the preparation are counted with it.
class EcrivainJournalTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    AppelsTemoins::Oublier();
    // The connection is made after the base set-up, so signals sent while the database is being
    // prepared are not recorded. m_temoin serves as the context object, which ties the lambda, and
    // the fixture pointer it captures, to the life of this test.
    QObject::connect(&Notificateur::Instance(), &Notificateur::EvenementsModifies, &m_temoin,
                     [this](int numSoc) { signaux << numSoc; });
  }
  void TearDown() override {
    // Null signal and null method together drop all connections from the notifier to m_temoin.
    // Doing it before the base tear-down keeps late signals out of signaux.
    QObject::disconnect(&Notificateur::Instance(), nullptr, &m_temoin, nullptr);
    AppelsTemoins::Oublier();
    JournalTest::TearDown();
  }
  // num is left unset, so the database picks the row number. The creation time is fixed at
  // 10:07:23 to be recognised later in the expected rows.
  static Entree Nouvelle(qint64 numSoc, const QString& detail) {
    Entree e;
    e.numSoc = numSoc;
    e.dateEvenement = QStringLiteral("2026-12-21 10:00:00");
    e.dateCreation = QStringLiteral("2026-12-17 10:07:23");
    e.utilisateur = QStringLiteral("marc");
    e.detail = detail;
    return e;
  }
  // Reads all columns in Num order, so comparing two results shows a changed value as well as an
  // added or missing row.
  QStringList Table() { return Lignes(QStringLiteral("SELECT * FROM Evenements ORDER BY Num")); }
  QString Detail(qint64 num) {
    return base->Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {num}).valeur.toString();
  }

  // Company numbers, one per signal, repeats included.
  QList<int> signaux;

 private:
  QObject m_temoin;
};

TEST_F(EcrivainJournalTest, SansLeDroitDeCreerRienNEstEcrit) {
  const qint64 num = AjouterLigne(7, QStringLiteral("2026-12-21 10:00:00"), QStringLiteral("2026-12-10 09:00:00"),
                                  QStringLiteral("marc"), QStringLiteral("Rappeler"));
  // Only the third field is 0, and the five operations below are expected to fail on it: text
  // changes and deletions depend on this right as much as additions.
  Principale::Droits = QStringLiteral("1;1;0;1");
  const QStringList avant = Table();
  // The writes are wrapped in functions so that they run inside the loop, after the number of
  // messages shown so far has been noted.
  struct Cas {
    const char* operation;
    std::function<bool()> ecrire;
  };
  const Cas cas[] = {
      {"ajout", [&] { return JournalEvenements::Ajouter(*base, Nouvelle(7, QStringLiteral("Nouveau"))).has_value(); }},
      {"ligne", [&] { return JournalEvenements::AjouterLigne(*base, num, QStringLiteral("Fait")); }},
      {"texte", [&] { return JournalEvenements::RemplacerTexte(*base, num, QStringLiteral("Autre")); }},
      {"suppression", [&] { return JournalEvenements::Supprimer(*base, num); }},
      {"liste", [&] { return JournalEvenements::Supprimer(*base, QList<qint64>{num, num + 1}); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.operation);
    // A refusal must show exactly one message. The "liste" case holds two numbers and still
    // expects one, so the right is checked for the call and not for each row.
    const qsizetype questions = reponses->Textes().size();
    EXPECT_FALSE(c.ecrire());
    EXPECT_EQ(Table(), avant);
    ASSERT_EQ(reponses->Textes().size(), questions + 1);
    EXPECT_EQ(reponses->Textes().last(), kRefus);
  }
  EXPECT_TRUE(signaux.isEmpty());
  EXPECT_TRUE(AppelsTemoins::Liste().isEmpty());
}

TEST_F(EcrivainJournalTest, LesTextesHostilesSontEcritsTelsQuels) {
  const QString hostiles[] = {
      QStringLiteral("L'appel d'aujourd'hui « urgent »"),
      QStringLiteral("100 % ; remise; 50%_ _%"),
      QStringLiteral("x'); DROP TABLE Evenements; --"),
      QStringLiteral("\"guillemets\" et \\ barre"),
      QString(100 * 1024, u'é') + u';' + u'\'',
  };
  for (const QString& texte : hostiles) {
    SCOPED_TRACE(texte.left(40).toStdString());
    Entree entree = Nouvelle(7, texte);
    // The owner is bound too. The first 50 characters keep the quotes of the short texts: "x');
    // DROP TABLE Evenements; --" fits whole.
    entree.utilisateur = texte.left(50);
    const std::optional<qint64> num = JournalEvenements::Ajouter(*base, entree);
    ASSERT_TRUE(num.has_value());
    EXPECT_EQ(Detail(*num), texte);
    EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Utilisateur FROM Evenements WHERE Num = ?"), {*num}).valeur.toString(),
              texte.left(50));
    // The added line is joined with CR LF, so a text T becomes T, line break, T. The long case
    // thus more than doubles a text of over 100,000 characters.
    ASSERT_TRUE(JournalEvenements::AjouterLigne(*base, *num, texte));
    EXPECT_EQ(Detail(*num), texte + QStringLiteral("\r\n") + texte);
    // The leading % makes the replacement differ from the text already stored, so an update that
    // did nothing would be noticed.
    ASSERT_TRUE(JournalEvenements::RemplacerTexte(*base, *num, u'%' + texte));
    EXPECT_EQ(Detail(*num), u'%' + texte);
  }
  // One row per text also shows that the table survived and that no write touched or created a
  // second row.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Evenements")).valeur.toInt(), int(std::size(hostiles)));
}

TEST_F(EcrivainJournalTest, UneModificationNeChangeQueLesColonnesDonnees) {
  const qint64 num = *JournalEvenements::Ajouter(*base, Nouvelle(7, QStringLiteral("Rappeler")));
  // The clock moves to the next day so that DtMAJ can be told from the creation time: it must read
  // 2026-12-18 08:00:00 while DateCreationEvt stays at 10:07:23 the day before.
  Horloge::Fixer(QDateTime(QDate(2026, 12, 18), QTime(8, 0)));
  // Only the members given a value are written; the dates and the text are left unset and must
  // come back unchanged.
  Modification m;
  m.numSoc = 9;
  m.utilisateur = QStringLiteral("julie");
  ASSERT_TRUE(JournalEvenements::Modifier(*base, num, m));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, DtMAJ FROM Evenements")),
            QStringList{QStringLiteral("9|2026-12-21 10:00:00|2026-12-17 10:07:23|julie|Rappeler|2026-12-18 08:00:00")});
  // Both journals changed: the one it left and the one it joined.
  EXPECT_EQ(signaux, (QList<int>{7, 7, 9}));
  // An entry that is not there is not written.
  signaux.clear();
  // num is the only row of the table, so num + 1 is sure to be absent.
  EXPECT_FALSE(JournalEvenements::RemplacerTexte(*base, num + 1, QStringLiteral("x")));
  EXPECT_FALSE(JournalEvenements::AjouterLigne(*base, num + 1, QStringLiteral("x")));
  EXPECT_TRUE(signaux.isEmpty());
}

TEST_F(EcrivainJournalTest, UneSeuleVoieDeSuppression) {
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 1);
  TemoinOutlook::Installe outlook;
  // The same deletion runs without and then with synchronisation. What happens to the calendar
  // copies must not differ, only what becomes of the rows.
  for (const bool synchronise : {false, true}) {
    SCOPED_TRACE(synchronise);
    Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), synchronise ? 1 : 0);
    // Plain SQL empties the table, because going through the writer would itself mark rows, signal
    // and touch the calendars. In the second pass it removes the row kept by the first.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    AppelsTemoins::Oublier();
    signaux.clear();
    // Each with its desktop appointment.
    QStringList rendezVous;
    for (int i = 0; i < 3; ++i) rendezVous << outlook.Rendezvous();
    // The mark appended to the text is what ties the row to its appointment, so it has to be part
    // of Detail when the row is added.
    const qint64 a = *JournalEvenements::Ajouter(*base, Nouvelle(7, QStringLiteral("A\r\n") + TemoinOutlook::Installe::Marque(rendezVous.at(0))));
    const qint64 b = *JournalEvenements::Ajouter(*base, Nouvelle(7, QStringLiteral("B\r\n") + TemoinOutlook::Installe::Marque(rendezVous.at(1))));
    const qint64 c = *JournalEvenements::Ajouter(*base, Nouvelle(8, QStringLiteral("C\r\n") + TemoinOutlook::Installe::Marque(rendezVous.at(2))));
    const qint64 garde = *JournalEvenements::Ajouter(*base, Nouvelle(8, QStringLiteral("Garde")));
    for (const qint64 n : {a, b, c}) TemoinGoogle::LierEvenement(*base, n);
    // Cleared a second time: the additions and links above have left their own signals and calls.
    AppelsTemoins::Oublier();
    signaux.clear();
    // Rows added at 10:07:23 the day before get a new DtMAJ only if the deletion marks them, which
    // the expected lists rely on.
    Horloge::Fixer(QDateTime(QDate(2026, 12, 18), QTime(8, 0)));

    ASSERT_TRUE(JournalEvenements::Supprimer(*base, QList<qint64>{a, b, c}));

    for (const qint64 n : {a, b, c}) EXPECT_TRUE(TemoinGoogle::LienEnAttente(*base, n)) << n;  // its Google copy was asked to go
    for (const QString& id : rendezVous) EXPECT_FALSE(outlook.Existe(id));                // its desktop appointment went
    EXPECT_TRUE(AppelsTemoins::Liste().isEmpty());
    EXPECT_FALSE(TemoinGoogle::LienEnAttente(*base, garde));
    const QStringList restantes = Lignes(QStringLiteral("SELECT Num, Utilisateur, DtMAJ FROM Evenements ORDER BY Num"));
    // With synchronisation on, the rows stay, owned by DELETED and freshly stamped; otherwise they
    // are gone. The row left out of the list keeps its owner and its old DtMAJ in both modes.
    if (synchronise)
      EXPECT_EQ(restantes, (QStringList{QStringLiteral("%1|DELETED|2026-12-18 08:00:00").arg(a),
                                        QStringLiteral("%1|DELETED|2026-12-18 08:00:00").arg(b),
                                        QStringLiteral("%1|DELETED|2026-12-18 08:00:00").arg(c),
                                        QStringLiteral("%1|marc|2026-12-17 10:07:23").arg(garde)}));
    else
      EXPECT_EQ(restantes, QStringList{QStringLiteral("%1|marc|2026-12-17 10:07:23").arg(garde)});
    // One signal a company.
    EXPECT_EQ(signaux, (QList<int>{7, 8}));
    // Put back for the next pass, whose added rows are again expected to carry this time in DtMAJ.
    Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(10, 7, 23)));
  }
}

// The journal of a company removed for good goes with it, in synchronised
// mode too; its calendar copies still go first.
TEST_F(EcrivainJournalTest, UnRetraitDefinitifOteLesLignesDansTousLesModes) {
  Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), 1);
  const qint64 a = *JournalEvenements::Ajouter(*base, Nouvelle(7, QStringLiteral("A")));
  TemoinGoogle::LierEvenement(*base, a);
  AppelsTemoins::Oublier();
  // Definitif takes precedence over ModeSynchro: the row is removed instead of being marked
  // DELETED, yet the linked Google copy is still queued for removal.
  ASSERT_TRUE(JournalEvenements::Supprimer(*base, QList<qint64>{a}, JournalEvenements::Retrait::Definitif));
  EXPECT_TRUE(Table().isEmpty());
  EXPECT_TRUE(TemoinGoogle::LienEnAttente(*base, a));
}

// The Google run removes what was deleted in Google after dealing with the
// copies itself: the writer then asks for none.
TEST_F(EcrivainJournalTest, UnRetraitSansCopiesNeDemandeAucuneCopie) {
  Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), 1);
  // Desktop updates are switched on, so the empty call list below cannot be explained by the
  // option being off.
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 1);
  const qint64 a = *JournalEvenements::Ajouter(*base, Nouvelle(7, QStringLiteral("A")));
  TemoinGoogle::LierEvenement(*base, a);
  AppelsTemoins::Oublier();
  ASSERT_TRUE(JournalEvenements::Supprimer(*base, QList<qint64>{a}, JournalEvenements::Retrait::SansCopies));
  EXPECT_TRUE(Table().isEmpty());
  EXPECT_TRUE(AppelsTemoins::Liste().isEmpty());
  // The link made above exists but must not be waiting for removal, the one difference from
  // Definitif in what this test can see.
  EXPECT_FALSE(TemoinGoogle::LienEnAttente(*base, a));
}

TEST_F(EcrivainJournalTest, LesEcrituresSuiventLaTransactionDeLAppelant) {
  const qint64 ancienne = *JournalEvenements::Ajouter(*base, Nouvelle(7, QStringLiteral("Ancienne")));
  const QStringList avant = Table();
  {
    // The transaction is never committed, so leaving the block undoes the three writes. The writer
    // must therefore not commit on its own when the caller already has one open.
    Transaction transaction(*base);
    ASSERT_TRUE(transaction.EstOuverte());
    ASSERT_TRUE(JournalEvenements::Ajouter(*base, Nouvelle(7, QStringLiteral("Nouvelle"))).has_value());
    ASSERT_TRUE(JournalEvenements::AjouterLigne(*base, ancienne, QStringLiteral("Ligne")));
    ASSERT_TRUE(JournalEvenements::Supprimer(*base, ancienne));
    // Rolled back with the command.
  }
  EXPECT_EQ(Table(), avant);

  // A row of a list that fails undoes the whole list.
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TEMP TRIGGER panne BEFORE DELETE ON Evenements WHEN OLD.Detail = 'Panne' "
                                            "BEGIN SELECT RAISE(ABORT, 'panne'); END")));
  // The trigger stops only the row whose text is "Panne", placed last in the list so that the
  // older row is handled first. In SQLite, ABORT backs out just the failing statement; restoring
  // rows removed by earlier ones takes a rollback of the list.
  const qint64 panne = *JournalEvenements::Ajouter(*base, Nouvelle(7, QStringLiteral("Panne")));
  const QStringList avantListe = Table();
  EXPECT_FALSE(JournalEvenements::Supprimer(*base, QList<qint64>{ancienne, panne}));
  EXPECT_EQ(Table(), avantListe);
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("JournalEvenements.Supprimer")));
}

TEST_F(EcrivainJournalTest, UnNumeroDonneEstGarde) {
  Entree entree = Nouvelle(7, QStringLiteral("Distribuée"));
  // A number set by the caller is used as the row number and returned as such, instead of one
  // picked by the database.
  entree.num = 4'000'017;
  EXPECT_EQ(JournalEvenements::Ajouter(*base, entree), std::optional<qint64>(4'000'017));
  EXPECT_EQ(Detail(4'000'017), QStringLiteral("Distribuée"));
  EXPECT_EQ(signaux, QList<int>{7});
}

TEST_F(EcrivainJournalTest, SansEcrivainInstalleRienNEstEcrit) {
  // An empty set of functions leaves nothing to call: additions give no value, deletions give
  // false, and both leave a line in the error log.
  JournalEvenements::Installer({});
  const bool ajoute = JournalEvenements::Ajouter(*base, Nouvelle(7, QStringLiteral("x"))).has_value();
  const bool supprime = JournalEvenements::Supprimer(*base, 1);
  // The real writer is put back before the checks, with the results kept in locals, because the
  // installation is shared and later tests in the same process need it.
  EnregistrerJournalEvenements();
  EXPECT_FALSE(ajoute);
  EXPECT_FALSE(supprime);
  EXPECT_TRUE(Table().isEmpty());
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("JournalEvenements.Ajouter")));
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("JournalEvenements.Supprimer")));
  EXPECT_TRUE(signaux.isEmpty());
}

}  // namespace
