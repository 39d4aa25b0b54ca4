// What a column accepts from an imported text, on a real database: the
// value given is what the column then holds; a refused value leaves the
// column as the blanking set it.

#include "BaseTest.h"
#include "import/ValeursColonnes.h"

#include <gtest/gtest.h>

namespace {

using Reprise::DateTableur;
using Reprise::ValeursColonnes;

// Adds nothing to BaseTest, whose open database (base) and Lignes helper the tests use; it only
// gives them a suite name of their own.
class ValeursColonnesTest : public BaseTest {};

struct Cas {
  const char* table;
  const char* colonne;
  QString texte;
  QVariant attendu;  // invalid: refused
  // A bare number is refused as a date unless the case asks otherwise: "45292" appears below once
  // with each setting.
  DateTableur tableur = DateTableur::Refusee;
};

}  // namespace

// Each text is first put to the rule, then, if accepted, written to the real column and read back,
// so that the rule and the database must agree on the value. Dates are read day first and
// completed: "5/3/24 9:05:07" becomes 2024-03-05 09:05:07, and a date without a time gets
// midnight. "31/02/2024" is refused, not moved to March.
TEST_F(ValeursColonnesTest, ChaqueGenreDeColonneAccepteOuRefuse) {
  // An invalid QVariant marks a refusal, which keeps it apart from any value a column may hold.
  const QVariant refus;
  const Cas cas[] = {
      {"Contacts", "Titre", QStringLiteral("Mme"), QStringLiteral("Mme")},
      {"Contacts", "Titre", QStringLiteral("Maîtr"), QStringLiteral("Maîtr")},
      {"Contacts", "Titre", QStringLiteral("Madame"), refus},
      {"Contacts", "Nom", QStringLiteral("L'Été « à côté »"), QStringLiteral("L'Été « à côté »")},
      {"Societes", "CA", QStringLiteral("1 234,5"), 1234.5},
      {"Societes", "CA", QStringLiteral("1234.5"), 1234.5},
      {"Societes", "CA", QStringLiteral("-3,25"), -3.25},
      {"Societes", "CA", QStringLiteral("1\u00a0234"), 1234.0},
      {"Societes", "CA", QStringLiteral("12abc"), refus},
      {"Societes", "CA", QStringLiteral(""), refus},
      {"Societes", "CA", QStringLiteral("1,2,3"), refus},
      {"Societes", "Effectif", QStringLiteral("12"), qint64(12)},
      {"Societes", "Effectif", QStringLiteral("12,5"), refus},
      {"Societes", "DateCreation", QStringLiteral("15/03/2024"), QStringLiteral("2024-03-15 00:00:00")},
      {"Societes", "DateCreation", QStringLiteral("15/03/2024 14:30"), QStringLiteral("2024-03-15 14:30:00")},
      {"Societes", "DateCreation", QStringLiteral("5/3/24 9:05:07"), QStringLiteral("2024-03-05 09:05:07")},
      {"Societes", "DateCreation", QStringLiteral("2024-03-15"), QStringLiteral("2024-03-15 00:00:00")},
      {"Societes", "DateClient", QStringLiteral("2024-03-15 08:15"), QStringLiteral("2024-03-15 08:15:00")},
      {"Societes", "DateCreation", QStringLiteral("31/02/2024"), refus},
      {"Societes", "DateCreation", QStringLiteral("mars 2024"), refus},
      {"Societes", "DateCreation", QStringLiteral("45292"), refus},
      {"Societes", "DateCreation", QStringLiteral("45292"), QStringLiteral("2024-01-01 00:00:00"), DateTableur::Acceptee},
      {"Societes", "DateCreation", QStringLiteral("45292,5"), QStringLiteral("2024-01-01 12:00:00"), DateTableur::Acceptee},
      {"Evenements", "DateEvenement", QStringLiteral("01/01/2030"), QStringLiteral("2030-01-01 00:00:00")},
      {"Societes", "Inconnue", QStringLiteral("x"), refus},
  };
  for (const Cas& c : cas) {
    const QString table = QLatin1String(c.table);
    const QString colonne = QLatin1String(c.colonne);
    const auto valeurs = ValeursColonnes::Lire(*base, table);
    ASSERT_TRUE(valeurs) << c.table;
    const std::optional<QVariant> valeur = valeurs->Valeur(colonne, c.texte, c.tableur);
    // Names the case in the failure messages, for example "Societes.CA ← 12abc".
    const std::string nom = QString(table + u'.' + colonne + QStringLiteral(" ← ") + c.texte).toStdString();
    // A refused text has nothing to write, so the case ends here.
    if (!c.attendu.isValid()) {
      EXPECT_FALSE(valeur) << nom;
      continue;
    }
    // Stops the test on an empty optional, because the next lines dereference it.
    ASSERT_TRUE(valeur) << nom;
    EXPECT_EQ(*valeur, c.attendu) << nom;
    // The database takes it as given.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM %1").arg(table)));
    // The table has just been emptied, so the SELECT below, which has no WHERE, can only find this
    // row. Table and column names cannot be bound as parameters and go into the text; the value
    // itself is bound.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, colonne), {*valeur})) << nom;
    EXPECT_EQ(base->Valeur(QStringLiteral("SELECT %2 FROM %1").arg(table, colonne)).valeur, c.attendu) << nom;
  }
}

// Follows what an import does with a refusal: the row starts with blanks, and a column is updated
// only when its text is accepted.
TEST_F(ValeursColonnesTest, UnRefusLaisseLaValeurDuBlanchiment) {
  // The refusals of the rule are refusals of the database too.
  EXPECT_FALSE(base->Executer(QStringLiteral("INSERT INTO Contacts (Titre) VALUES ('Madame')")));
  // Written as plain SQL, without going through Valeur, to show that the column itself refuses the
  // text.
  EXPECT_FALSE(base->Executer(QStringLiteral("INSERT INTO Societes (CA) VALUES ('12abc')")));

  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Titre, Nom) VALUES (1, '', '')")));
  // Taken right after the insertion: it is the row the updates below aim at.
  const qint64 num = base->DernierNum();
  const auto valeurs = ValeursColonnes::Lire(*base, QStringLiteral("Contacts"));
  ASSERT_TRUE(valeurs);
  for (const auto& [colonne, texte] : {std::pair{QStringLiteral("Titre"), QStringLiteral("Madame")},
                                       std::pair{QStringLiteral("Nom"), QStringLiteral("Roy")}}) {
    // "Madame" gives no value, so no UPDATE is run and Titre keeps its empty text; "Roy" is
    // accepted and written.
    if (const auto valeur = valeurs->Valeur(colonne, texte))
      ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Contacts SET %1 = ? WHERE Num = ?").arg(colonne), {*valeur, num}));
  }
  // Nothing before the bar is the untouched Titre. The list of one element also shows that no
  // second row appeared.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Titre, Nom FROM Contacts")), QStringList{QStringLiteral("|Roy")});
}

// Lire answers with an empty result for an unknown table, which is why the other tests check it
// before use.
TEST_F(ValeursColonnesTest, UneTableAbsenteNeSeLitPas) {
  EXPECT_FALSE(ValeursColonnes::Lire(*base, QStringLiteral("Absente")));
}

// Unlike Valeur, Montant has no refusal: a text without a number, or a null one, gives 0. A point
// is decimal when alone, so "1.5" is 1.5, but with a comma after it it separates thousands, so
// "1.234,5" is 1234.5. No-break blanks and a trailing euro sign are ignored.
TEST(MontantImporte, LaVirguleDecimaleEtLesBlancsDesMilliers) {
  struct Cas {
    QString texte;
    double montant;
  };
  const Cas cas[] = {
      {QStringLiteral("980000,50"), 980000.5},
      {QStringLiteral("12 345,67"), 12345.67},
      {QStringLiteral("12\u00a0345,67"), 12345.67},
      {QStringLiteral("1\u202f234\u202f567,8 €"), 1234567.8},
      {QStringLiteral("1.234,5"), 1234.5},
      {QStringLiteral("1.5"), 1.5},
      {QStringLiteral("-3,25"), -3.25},
      {QStringLiteral("1,5E+15"), 1.5e15},
      {QStringLiteral("1 500 000"), 1500000},
      {QStringLiteral("n.c."), 0},
      {QString(), 0},
  };
  // EXPECT_DOUBLE_EQ allows for the last bits of rounding, which a decimal fraction such as
  // 12345.67 may need.
  for (const Cas& c : cas) EXPECT_DOUBLE_EQ(Reprise::ValeursColonnes::Montant(c.texte), c.montant) << qPrintable(c.texte);
}
