// What the quick panel's lists read, without the panel.

#include "BaseTest.h"
#include "core/Principale.h"
#include "shell/DonneesPanneau.h"

namespace {

// Rows go in through base and the DonneesPanneau functions read them back from it, so the queries
// are checked with no window built.
class DonneesPanneauTest : public BaseTest {};

TEST_F(DonneesPanneauTest, LesActionsDuJourSontCellesDeLUtilisateurOuDeTousPlanifieesApresLeurCreation) {
  // The doubled quotes are SQL escapes: the stored name is L'Arbre d'Or, found again through
  // NumSoc 7.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (7, 'L''Arbre d''Or')")));
  struct Ligne {
    const char* date;
    const char* creation;
    const char* utilisateur;
    QVariant societe;
    const char* detail;
  };
  // Only the first two rows qualify. The others each break one condition: created at 12:00 for an
  // 11:00 event, another user's, midnight of the next day, the last second of the day before.
  const Ligne lignes[] = {
      {"2024-03-05 14:00:00", "2024-03-01 10:00:00", "jdupont", 7, "Rappeler"},
      {"2024-03-05 09:30:00", "2024-03-01 10:00:00", "Tous", QVariant(), "Réunion"},
      {"2024-03-05 11:00:00", "2024-03-05 12:00:00", "jdupont", 7, "saisi après coup"},
      {"2024-03-05 10:00:00", "2024-03-01 10:00:00", "pmartin", 7, "à un autre"},
      {"2024-03-06 00:00:00", "2024-03-01 10:00:00", "jdupont", 7, "le lendemain"},
      {"2024-03-04 23:59:59", "2024-03-01 10:00:00", "jdupont", 7, "la veille"},
  };
  // An empty QVariant binds NULL; the details hold accents, hence fromUtf8.
  for (const Ligne& l : lignes)
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (DateEvenement, DateCreationEvt, Utilisateur, NumSoc, "
                                              "Detail) VALUES (?, ?, ?, ?, ?)"),
                               {QString::fromLatin1(l.date), QString::fromLatin1(l.creation), QString::fromLatin1(l.utilisateur),
                                l.societe, QString::fromUtf8(l.detail)}));
  const QList<DonneesPanneau::ActionDuJour> actions =
      DonneesPanneau::ActionsDuJour(*base, QDate(2024, 3, 5), QStringLiteral("jdupont"));
  // Stops here on a wrong count, before at(1) could read out of range.
  ASSERT_EQ(actions.size(), 2);
  // Inserted second but due at 09:30, it precedes the 14:00 row: event time decides the order.
  EXPECT_EQ(actions.at(0).detail, QStringLiteral("Réunion"));
  EXPECT_EQ(actions.at(0).societe, QString());
  EXPECT_EQ(actions.at(1).detail, QStringLiteral("Rappeler"));
  EXPECT_EQ(actions.at(1).societe, QStringLiteral("L'Arbre d'Or"));
  EXPECT_EQ(actions.at(1).dateEvenement, QStringLiteral("2024-03-05 14:00:00"));
}

TEST_F(DonneesPanneauTest, UnMessageAbsentNEstPasLu) {
  EXPECT_FALSE(DonneesPanneau::LireMessage(*base, 42));
  // A null QString equals an empty one, so either passes.
  EXPECT_EQ(DonneesPanneau::RaisonSociale(*base, 42), QString());
  EXPECT_TRUE(DonneesPanneau::NomsModeles(*base).isEmpty());
}

}  // namespace
