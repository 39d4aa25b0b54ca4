// Handing a user name's events and companies over to another name, on a
// real database, through the journal writer.

#include "ParametresTest.h"
#include "core/Horloge.h"
#include "settings/ReaffecterActions.h"

#include <gtest/gtest.h>

namespace {

using ReaffecterActions::Portee;

class ReaffecterActionsTest : public ParametresTest {
 protected:
  void SetUp() override {
    ParametresTest::SetUp();
    // The clock is frozen because two results depend on it: the DtMAJ stamps compared to the
    // second, and the limit between past and future events. Moving this date means checking the
    // event dates below again.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Proprietaire) VALUES "
                                              "(1, 'A', 'Jean'), (2, 'B', 'Paul')")));
    // 1: a past record (created after its date); 2: planned in the past,
    // not done; 3: planned in the past, done; 4: in the future; 5: another
    // user's.
    const char* const evenements[][4] = {
        {"2026-01-01 09:00:00", "2026-01-02 09:00:00", "Jean", "Appel"},
        {"2026-02-01 09:00:00", "2026-01-15 09:00:00", "Jean", "Relance"},
        {"2026-02-01 09:00:00", "2026-01-15 09:00:00", "Jean", "Relance\r\nTâche exécutée le 02/02/2026"},
        {"2026-04-01 09:00:00", "2026-03-01 09:00:00", "Jean", "Rendez-vous"},
        {"2026-04-01 09:00:00", "2026-03-01 09:00:00", "Paul", "Rendez-vous"},
    };
    int num = 1;
    // The columns of a row are event date, creation date, user and detail. Num is given
    // explicitly, counting from 1, so that the expected lists can name the events. The detail is
    // read as UTF-8 because the done marker of event 3 has accents.
    for (const auto& e : evenements)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, "
                                                "Utilisateur, Detail) VALUES (?, 1, ?, ?, ?, ?)"),
                                 {num++, QString::fromLatin1(e[0]), QString::fromLatin1(e[1]), QString::fromLatin1(e[2]),
                                  QString::fromUtf8(e[3])}));
  }
  void TearDown() override {
    // The clock is released here, otherwise tests that run later in the same process would still
    // see the frozen time.
    Horloge::Liberer();
    ParametresTest::TearDown();
  }
  QStringList Utilisateurs() { return Lignes(QStringLiteral("SELECT Num, Utilisateur FROM Evenements ORDER BY Num")); }
};

TEST_F(ReaffecterActionsTest, ToutReaffecterChangeLesEvenementsEtLesProprietaires) {
  // The return value is an error text, so an empty string means success.
  ASSERT_EQ(ReaffecterActions::Reaffecter(*base, Portee::Tout, QStringLiteral("Jean"), QStringLiteral("Jean Dupont")),
            QString());
  EXPECT_EQ(Utilisateurs(), (QStringList{"1|Jean Dupont", "2|Jean Dupont", "3|Jean Dupont", "4|Jean Dupont", "5|Paul"}));
  // The company that changes hands is stamped with the frozen time, while Paul's keeps an empty
  // DtMAJ, which shows that the update leaves rows of other owners alone.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num, Proprietaire, DtMAJ FROM Societes ORDER BY Num")),
            (QStringList{"1|Jean Dupont|2026-03-11 10:00:00", "2|Paul|"}));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT DtMAJ FROM Evenements WHERE Num = 1")), QStringList{"2026-03-11 10:00:00"});
}

TEST_F(ReaffecterActionsTest, LesActionsFuturesSeulesLaissentLeResteEtLesSocietes) {
  ASSERT_EQ(
      ReaffecterActions::Reaffecter(*base, Portee::ActionsFutures, QStringLiteral("Jean"), QStringLiteral("Jean Dupont")),
      QString());
  // Event 4 moves because 2026-04-01 is after the frozen 2026-03-11. Event 2 is overdue but moves
  // too: it was created on 15 January for 1 February and carries no done line. Event 3 has the
  // same dates and stays because of its "Tâche exécutée" line. Event 1 stays because it was
  // created the day after its own date, so it records something past.
  EXPECT_EQ(Utilisateurs(), (QStringList{"1|Jean", "2|Jean Dupont", "3|Jean", "4|Jean Dupont", "5|Paul"}));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Proprietaire FROM Societes ORDER BY Num")), (QStringList{"Jean", "Paul"}));
}

TEST_F(ReaffecterActionsTest, UnNomVideOuIdentiqueNeChangeRien) {
  // Either name being empty, or both being the same, is refused with the same message whatever the
  // scope. The eight calls run before the table is read once at the end, so a change made by any
  // of them would show there.
  const struct {
    const char* ancien;
    const char* nouveau;
  } cas[] = {{"", "Jean"}, {"Jean", ""}, {"", ""}, {"Jean", "Jean"}};
  for (const auto& c : cas) {
    for (const Portee portee : {Portee::Tout, Portee::ActionsFutures})
      EXPECT_EQ(ReaffecterActions::Reaffecter(*base, portee, QString::fromLatin1(c.ancien), QString::fromLatin1(c.nouveau)),
                ReaffecterActions::kNomsRequis);
  }
  EXPECT_EQ(Utilisateurs(), (QStringList{"1|Jean", "2|Jean", "3|Jean", "4|Jean", "5|Paul"}));
}

}  // namespace
