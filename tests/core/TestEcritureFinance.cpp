// The one writer of Finance rows, on a real database file: numbering inside
// the write, the unique index of numbers and its migration, the refused
// deletion of numbered documents, the notifier.

#include "BaseTest.h"
#include "core/BaseDonnees.h"
#include "core/EcritureFinance.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Notificateur.h"

#include <gtest/gtest.h>

namespace {

// Collects the company number of each FinanceModifiee signal in annonces, so a test can check both
// that a write was announced and that a refused one was not.
class EcritureFinanceTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    Horloge::Fixer(QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
    // This connection has no context object to end it, and the lambda writes into the fixture.
    // TearDown has to disconnect it, or a later signal would reach a destroyed annonces.
    lien = QObject::connect(&Notificateur::Instance(), &Notificateur::FinanceModifiee,
                            [this](int numSoc) { annonces << numSoc; });
    // The events folder's journal writer is not linked here: a plain insert
    // on the caller's connection stands for it.
    JournalEvenements::Operations journal;
    // Inserting through b, and not through a connection of its own, puts the event under the same
    // transaction as the document. A duplicate number can then take the event away with the
    // refused row.
    journal.ajouter = [](Base& b, const JournalEvenements::Entree& e) -> std::optional<qint64> {
      if (!b.Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) VALUES (?, ?, ?, ?)"),
                      {e.numSoc, e.dateEvenement, e.utilisateur, e.detail}))
        return std::nullopt;
      return b.DernierNum();
    };
    JournalEvenements::Installer(journal);
  }
  void TearDown() override {
    // The clock, the journal and the notifier outlive the fixture, so each is put back here before
    // the base class tears down the rest.
    JournalEvenements::Installer({});
    QObject::disconnect(lien);
    Horloge::Liberer();
    BaseTest::TearDown();
  }

  // Builds a document for company 7. Numbering is asked for only when the type is exactly
  // "Facture" and no number was given; a typed 0 is not Null, so it goes through as a typed
  // number.
  static EcritureFinance::Document Nouveau(const QString& type, const QVariant& numero = QVariant()) {
    EcritureFinance::Document d;
    d.numSoc = 7;
    d.numeroter = type == u"Facture" && numero.isNull();
    d.valeurs = {{QStringLiteral("NumSoc"), 7}, {QStringLiteral("TypeDocument"), type},
                 {QStringLiteral("Article1"), QStringLiteral("Conseil")}, {QStringLiteral("Numero"), numero}};
    d.ligneJournal = QStringLiteral("Saisie élément financier :\r\n") + type;
    d.utilisateur = QStringLiteral("jdupont");
    return d;
  }
  // The table name is joined into the statement because SQL cannot bind an identifier; pass only
  // fixed names.
  qint64 Compter(const QString& table) {
    return base->Valeur(QStringLiteral("SELECT count(*) FROM ") + table).valeur.toLongLong();
  }
  // A NULL number becomes 0 through toLongLong(), so a result of 0 does not tell a missing number
  // from a stored 0.
  QVariant Numero(qint64 num) { return base->Valeur(QStringLiteral("SELECT Numero FROM Finance WHERE Num = ?"), {num}).valeur; }

  QList<int> annonces;
  QMetaObject::Connection lien;
};

TEST_F(EcritureFinanceTest, NumerosDonnesDansLEcritureEtJournalAvecLeDocument) {
  const struct {
    const char* type;
    QVariant numero;      // typed by the user, Null when none
    qint64 numeroAttendu; // 0: none stored
  } cas[] = {
      {"Facture", QVariant(), 1}, {"Devis", QVariant(), 0},    {"Facture", QVariant(), 2},
      {"Avoir", QVariant(), 0},   {"Facture", 57, 57},         {"Facture", QVariant(), 58},
      {"Facture", 0, 0},          {"Facture pro format", QVariant(), 0},
  };
  for (const auto& c : cas) {
    const EcritureFinance::Resultat r = EcritureFinance::Ecrire(*base, Nouveau(QString::fromUtf8(c.type), c.numero));
    ASSERT_TRUE(r.ecrit) << c.type << qPrintable(r.erreur.description);
    EXPECT_EQ(Numero(r.num).toLongLong(), c.numeroAttendu) << c.type;
    EXPECT_GT(r.numEvenement, 0) << c.type;
  }
  EXPECT_EQ(Compter(QStringLiteral("Finance")), 8);
  EXPECT_EQ(Compter(QStringLiteral("Evenements")), 8);
  // One announcement for each of the eight writes, all for company 7.
  EXPECT_EQ(annonces, QList<int>(8, 7));
}

TEST_F(EcritureFinanceTest, NumeroEnDoubleRefuseEtDitCommeTel) {
  ASSERT_TRUE(EcritureFinance::Ecrire(*base, Nouveau(QStringLiteral("Facture"), 12)).ecrit);
  // Forgets the announcement of the first, accepted write, so the list checked below can only hold
  // one made by the refused write.
  annonces.clear();
  const EcritureFinance::Resultat r = EcritureFinance::Ecrire(*base, Nouveau(QStringLiteral("Facture"), 12));
  EXPECT_FALSE(r.ecrit);
  EXPECT_TRUE(r.numeroEnDouble);
  EXPECT_EQ(r.num, 0);
  EXPECT_EQ(EcritureFinance::TexteEchec(r),
            QStringLiteral("Le numéro de facture 12 est déjà attribué à une autre facture : rien n'a été enregistré."));
  EXPECT_EQ(Compter(QStringLiteral("Finance")), 1);
  EXPECT_EQ(Compter(QStringLiteral("Evenements")), 1) << "the journal line goes with its document";
  EXPECT_TRUE(annonces.isEmpty());
  // The refusal must leave no nesting level open on the connection, or later writes would run
  // inside an unfinished one.
  EXPECT_EQ(base->Profondeur(), 0);
}

// A refusal by the database says what was refused; only a file held
// elsewhere asks to retry.
TEST_F(EcritureFinanceTest, UnRefusNEstPasUneBaseOccupee) {
  // Each statement below breaks just one of the three constraints. NULL does not clash with 'a'
  // under UNIQUE, so the second case can only fail on NOT NULL.
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TABLE Essai (Nom TEXT NOT NULL UNIQUE, Age INTEGER CHECK (Age < 150))")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Essai VALUES ('a', 1)")));
  const struct {
    const char* sql;
    const char* dit;
  } cas[] = {
      {"INSERT INTO Essai VALUES ('a', 2)", "valeur déjà enregistrée alors qu'elle doit être unique (Essai.Nom)"},
      {"INSERT INTO Essai VALUES (NULL, 2)", "valeur obligatoire manquante (Essai.Nom)"},
      {"INSERT INTO Essai VALUES ('b', 200)", "valeur refusée par la règle de sa colonne"},
  };
  for (const auto& c : cas) {
    EXPECT_FALSE(base->Executer(QString::fromUtf8(c.sql)));
    // The error is copied straight after the failed statement, before another call on the
    // connection can replace it.
    const ErreurBase erreur = base->DerniereErreur();
    EXPECT_EQ(erreur.genre, GenreErreur::Refus) << c.sql;
    const QString texte = TexteEchecEcriture(erreur);
    EXPECT_TRUE(texte.startsWith(QStringLiteral("La base de données a refusé l'enregistrement : "))) << qPrintable(texte);
    EXPECT_TRUE(texte.contains(QString::fromUtf8(c.dit))) << qPrintable(texte);
    EXPECT_FALSE(texte.contains(QStringLiteral("pour le moment"))) << qPrintable(texte);
  }
  const ErreurBase occupee = ErreurBase::DepuisCode(5 /* SQLITE_BUSY */, QStringLiteral("database is locked"));
  EXPECT_TRUE(TexteEchecEcriture(occupee).contains(QStringLiteral("Réessayez dans un instant")));
}

// A database made with the former index (numbers of every invoice, 0
// included) keeps its rows and takes the index of numbers above 0.
TEST_F(EcritureFinanceTest, LAncienIndexEstRemplaceEnGardantLesLignes) {
  // The schema already carries the current index under this name, so it has to go before the
  // former one can be created.
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP INDEX IdxFinanceNumeroFacture")));
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE UNIQUE INDEX IdxFinanceNumeroFacture ON Finance (Numero) "
                                            "WHERE Numero IS NOT NULL AND TypeDocument = 'Facture'")));
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Finance (NumSoc, TypeDocument, Numero) VALUES (7, 'Facture', 0), (7, 'Facture', 3), (7, 'Devis', 0)")));
  // The former index would refuse a second invoice numbered 0. Success here shows that Ecrire
  // swaps the index before it inserts.
  const EcritureFinance::Resultat r = EcritureFinance::Ecrire(*base, Nouveau(QStringLiteral("Facture"), 0));
  ASSERT_TRUE(r.ecrit) << qPrintable(EcritureFinance::TexteEchec(r));
  EXPECT_EQ(Compter(QStringLiteral("Finance")), 4);
  // SQLite keeps the text of the CREATE statement in sqlite_master, so comparing it with the
  // expected instruction proves which index is in place.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'IdxFinanceNumeroFacture'")).valeur.toString(),
            EcritureFinance::InstructionIndexNumeros());
  // Numbers above 0 stay unique after the swap: 3 is refused, and the next automatic number is 3 +
  // 1 = 4.
  EXPECT_FALSE(EcritureFinance::Ecrire(*base, Nouveau(QStringLiteral("Facture"), 3)).ecrit);
  EXPECT_EQ(Numero(EcritureFinance::Ecrire(*base, Nouveau(QStringLiteral("Facture"))).num).toLongLong(), 4);
}

TEST_F(EcritureFinanceTest, UnDocumentNumeroteNEstJamaisSupprime) {
  // Rows are inserted directly, which sets numbers that Ecrire would not give by itself and leaves
  // annonces empty before the deletions.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Finance (Num, NumSoc, TypeDocument, Numero) VALUES (1, 7, 'Facture', 41), (2, 7, 'Avoir', 5), "
      "(3, 8, 'Devis', NULL), (4, 8, 'Facture', NULL), (5, 8, 'Facture', 0), (6, 8, 'Facture pro format', 9)")));
  const struct {
    qint64 num;
    EcritureFinance::IssueSuppression issue;
  } cas[] = {
      {1, EcritureFinance::IssueSuppression::Numerote},  {2, EcritureFinance::IssueSuppression::Numerote},
      {3, EcritureFinance::IssueSuppression::Supprime},  {4, EcritureFinance::IssueSuppression::Supprime},
      {5, EcritureFinance::IssueSuppression::Supprime},  {6, EcritureFinance::IssueSuppression::Supprime},
      {99, EcritureFinance::IssueSuppression::Introuvable},
  };
  for (const auto& c : cas) EXPECT_EQ(EcritureFinance::Supprimer(*base, c.num), c.issue) << c.num;
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num FROM Finance ORDER BY Num")), (QStringList{"1", "2"}));
  // Rows 3 to 6 belong to company 8 and give one announcement each; the two refusals and the
  // missing row 99 give none.
  EXPECT_EQ(annonces, (QList<int>{8, 8, 8, 8}));
  // The highest number stays taken: the next invoice follows it.
  EXPECT_EQ(Numero(EcritureFinance::Ecrire(*base, Nouveau(QStringLiteral("Facture"))).num).toLongLong(), 42);
}

}  // namespace
