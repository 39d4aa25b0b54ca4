// Saving a contact writes only what the user changed.

#include "BaseTest.h"
#include "companies/SauvegardeContact.h"
#include "core/Horloge.h"

namespace {

// Saves a contact through SauvegardeContact::Enregistrer on a real database, then reads the row
// back. The fixture stores contact 8 of company 3 and keeps in chargees the values a card would
// have loaded. Each test passes those values, or none for a new contact, beside the typed ones,
// since the difference between the two decides what an update writes.
class SauvegardeContactTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // The clock is fixed so that the DtMAJ written by a save can be compared exactly.
    Horloge::Fixer(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (3, 'ACME')")));
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (Num, NumSoc, Nom, Prenom, Email, Fonction) "
                                              "VALUES (8, 3, 'Lefèvre', 'Anne', 'anne@acme.fr', 'Achats')")));
    // These must match the row inserted above, or a field nobody touched would count as changed.
    chargees = {{QStringLiteral("Nom"), QStringLiteral("Lefèvre")}, {QStringLiteral("Prenom"), QStringLiteral("Anne")},
                {QStringLiteral("Email"), QStringLiteral("anne@acme.fr")}, {QStringLiteral("Fonction"), QStringLiteral("Achats")},
                {QStringLiteral("Remarques"), QString()}};
  }
  QString Colonne(const char* colonne) {
    // A column name cannot be a bound parameter, so it is put into the statement's text. A null
    // column reads as an empty text.
    return base->Valeur(QStringLiteral("SELECT %1 FROM Contacts WHERE Num = 8").arg(QLatin1String(colonne))).valeur.toString();
  }
  SauvegardeContact::Valeurs chargees;
};

// Another workstation changes the e-mail while the card is open; the user
// changes the function: both changes stay.
TEST_F(SauvegardeContactTest, LaModificationDUnAutrePosteEstGardee) {
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Contacts SET Email = 'a.lefevre@acme.fr' WHERE Num = 8")));
  SauvegardeContact::Valeurs saisies = chargees;
  saisies[QStringLiteral("Fonction")] = QStringLiteral("  Directrice d'achats ");
  const SauvegardeContact::Resultat resultat = SauvegardeContact::Enregistrer(*base, 3, 8, chargees, saisies);
  ASSERT_TRUE(resultat.ok) << qPrintable(resultat.cause);
  EXPECT_EQ(resultat.num, 8);
  EXPECT_EQ(Colonne("Email"), QStringLiteral("a.lefevre@acme.fr"));
  EXPECT_EQ(Colonne("Fonction"), QStringLiteral("Directrice d'achats"));
  EXPECT_EQ(Colonne("DtMAJ"), QStringLiteral("2024-03-05 10:00:00"));
}

TEST_F(SauvegardeContactTest, UnNouveauContactRecoitChaqueColonne) {
  SauvegardeContact::Valeurs saisies = {{QStringLiteral("Nom"), QStringLiteral("O'Neil")},
                                        {QStringLiteral("Email"), QString()},
                                        {QStringLiteral("Remarques"), QStringLiteral("ligne 1\r\nligne 2")}};
  // Number 0 with no loaded values asks for a new contact, whose number comes back in the result.
  const SauvegardeContact::Resultat resultat = SauvegardeContact::Enregistrer(*base, 3, 0, {}, saisies);
  ASSERT_TRUE(resultat.ok) << qPrintable(resultat.cause);
  EXPECT_GT(resultat.num, 8);
  // In SQL, joining a null with || makes the whole text null, so this also proves that NumDist
  // holds 0 and not null.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT NumSoc || '|' || Nom || '|' || Remarques || '|' || NumDist FROM Contacts "
                                        "WHERE Num = ?"),
                         {resultat.num})
                .valeur.toString(),
            QStringLiteral("3|O'Neil|ligne 1\r\nligne 2|0"));
}

TEST_F(SauvegardeContactTest, UnContactSupprimeEntreTempsEstSignale) {
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts WHERE Num = 8")));
  // The same values are passed twice: even with nothing to write, the missing row must be
  // reported.
  const SauvegardeContact::Resultat resultat = SauvegardeContact::Enregistrer(*base, 3, 8, chargees, chargees);
  EXPECT_FALSE(resultat.ok);
  EXPECT_EQ(resultat.cause, QStringLiteral("ce contact n'existe plus"));
}

}  // namespace
