// The company card's rules without its window.

#include "BaseTest.h"
#include "companies/FicheSociete.h"
#include "core/Horloge.h"

namespace {

// Checks how the texts typed on a company card become column values and how they are saved, with
// the database but no screen. ValeurColonne converts one text or refuses it, Enregistrer writes a
// list of fields and stamps DtMAJ, and AvantDAfficher decides what becomes of a modified card
// before another one is shown. The fixture stops the clock and inserts a single company, number 4,
// so number 9 stands for one that has disappeared.
class FicheSocieteTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    Horloge::Fixer(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Ville) VALUES (4, 'L''Écluse', 'Nantes')")));
  }
  QString Colonne(const char* colonne) {
    return base->Valeur(QStringLiteral("SELECT %1 FROM Societes WHERE Num = 4").arg(QLatin1String(colonne))).valeur.toString();
  }
};

TEST(ValeurColonneTest, ChaqueTypeAccepteSaFormeEtRefuseLesAutres) {
  struct Cas {
    const char* type;
    const char* colonne;
    const char* texte;
    QVariant attendu;  // invalid: refused
    // Needed beside attendu, which is invalid in two different situations: a blank Effectif is
    // accepted as no value, whereas "12,5" is refused.
    bool refuse;
  };
  // Spaces inside a number are dropped, the no-break space included, and the comma is the decimal
  // sign: "1 234,5" gives 1234.5. Dates are read day first and must exist, so 31/02 is refused. In
  // a text a lone \n becomes \r\n, while a \r\n already there is not doubled.
  const Cas cas[] = {
      {"INTEGER", "Effectif", "1 250", QVariant(qint64(1250)), false},
      {"INTEGER", "Effectif", "  ", QVariant(), false},
      {"INTEGER", "Effectif", "12,5", QVariant(), true},
      {"REAL", "CA", "1\u00a0234,5", QVariant(1234.5), false},
      {"REAL", "CA", "beaucoup", QVariant(), true},
      {"TEXT", "DateCreation", "05/03/2024", QVariant(QStringLiteral("2024-03-05 00:00:00")), false},
      {"TEXT", "DateCreation", "31/02/2024", QVariant(), true},
      {"TEXT", "Remarques", "a\nb\r\nc", QVariant(QStringLiteral("a\r\nb\r\nc")), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    QString erreur;
    const std::optional<QVariant> valeur = FicheSociete::ValeurColonne(
        QString::fromLatin1(c.type), QString::fromLatin1(c.colonne), QString::fromUtf8(c.texte), QStringLiteral("Champ"), &erreur);
    EXPECT_EQ(!valeur.has_value(), c.refuse);
    // A message goes with a refusal and with nothing else, so the blank Effectif must leave erreur
    // empty.
    EXPECT_EQ(erreur.isEmpty(), !c.refuse);
    if (valeur) {
      EXPECT_EQ(*valeur, c.attendu);
    }
  }
}

TEST_F(FicheSocieteTest, SeulesLesColonnesModifieesSontEcrites) {
  // Another workstation changes the town meanwhile.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET Ville = 'Saint-Nazaire' WHERE Num = 4")));
  // Ville is not among the fields passed, so the other workstation's value has to survive.
  // Inconnue is no column of the table: it is passed over and does not make the save fail.
  const FicheSociete::Resultat resultat = FicheSociete::Enregistrer(
      *base, 4, {{QStringLiteral("RaisonSociale"), QStringLiteral("L'Écluse & Fils"), QStringLiteral("Raison sociale")},
                 {QStringLiteral("Inconnue"), QStringLiteral("x"), QStringLiteral("Inconnue")}});
  ASSERT_TRUE(resultat.ok) << qPrintable(resultat.message);
  EXPECT_EQ(Colonne("RaisonSociale"), QStringLiteral("L'Écluse & Fils"));
  EXPECT_EQ(Colonne("Ville"), QStringLiteral("Saint-Nazaire"));
  EXPECT_EQ(Colonne("DtMAJ"), QStringLiteral("2024-03-05 10:00:00"));
}

// The valid field comes first in the list. Saving field by field would already have written
// "Autre" by the time "demain" is refused, so the old name shows that a save is all or nothing.
TEST_F(FicheSocieteTest, UneValeurRefuseeNEcritRien) {
  const FicheSociete::Resultat resultat = FicheSociete::Enregistrer(
      *base, 4, {{QStringLiteral("RaisonSociale"), QStringLiteral("Autre"), QStringLiteral("Raison sociale")},
                 {QStringLiteral("DateCreation"), QStringLiteral("demain"), QStringLiteral("Création")}});
  EXPECT_FALSE(resultat.ok);
  // The result carries the column name, while the message uses the caption "Création" that the
  // user sees.
  EXPECT_EQ(resultat.colonne, QStringLiteral("DateCreation"));
  EXPECT_EQ(resultat.message, QStringLiteral("« Création » : « demain » n'est pas une date (jour/mois/année)."));
  EXPECT_EQ(Colonne("RaisonSociale"), QStringLiteral("L'Écluse"));
}

// Nothing is to be done for an unmodified card or for number 0. A modified card is saved while its
// company exists, as with 4, and dropped when the company is gone, as with 9.
TEST_F(FicheSocieteTest, AvantUneAutreSocieteLaFicheModifieeEstEnregistreeSaufSiElleADisparu) {
  EXPECT_EQ(FicheSociete::AvantDAfficher(*base, false, 4), FicheSociete::Avant::Rien);
  EXPECT_EQ(FicheSociete::AvantDAfficher(*base, true, 0), FicheSociete::Avant::Rien);
  EXPECT_EQ(FicheSociete::AvantDAfficher(*base, true, 4), FicheSociete::Avant::Enregistrer);
  EXPECT_EQ(FicheSociete::AvantDAfficher(*base, true, 9), FicheSociete::Avant::Oublier);
  // Even with no field to write, saving a company that is gone reports a failure.
  const FicheSociete::Resultat disparue = FicheSociete::Enregistrer(*base, 9, {});
  EXPECT_FALSE(disparue.ok);
  EXPECT_EQ(disparue.message, QStringLiteral("Cette société n'existe plus : la fiche n'a pas pu être enregistrée."));
}

}  // namespace
