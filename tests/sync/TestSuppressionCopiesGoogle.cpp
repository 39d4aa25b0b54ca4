// The deletion of a local event's Google copies with the borrowed state of
// each user who serves one of its links.

#include "FixtureGoogle.h"
#include "core/Principale.h"
#include "core/ProtectionParametres.h"
#include "sync/TableSyncGCal.h"

#include <gtest/gtest.h>

namespace {

class SuppressionCopiesTest : public FixtureGoogle {
 protected:
  // The server must accept Anne's token besides the fixture's own, because the deletions are sent
  // in her name. It also holds copie-1, so a first deletion can succeed.
  void SetUp() override {
    FixtureGoogle::SetUp();
    ASSERT_TRUE(CreerTableSyncGCal());
    google.AccepterJeton(kJetonAnne);
    google.Poser(QString::fromLatin1(kAgenda),
                 EvenementGoogle(QStringLiteral("copie-1"), QStringLiteral("Réunion"), QStringLiteral("2026-02-23T09:00:00Z"),
                                 QStringLiteral("2026-02-23T10:00:00Z"), QStringLiteral("2026-02-19T08:00:00Z")));
  }

  static constexpr const char* kJetonAnne = "ya29.jeton-d-anne";

  // A user row as the settings store writes it: the token protected.
  void Utilisateur(const QString& poste, const QString& agenda, const QString& autres = QString(), int coche = 1,
                   std::optional<QString> jetonStocke = std::nullopt) {
    // Fields separated by ";;;": access token, refresh token, expiry and type. The expiry in 2099
    // keeps the token valid under the clocks of these tests.
    const QString jetons = QString::fromLatin1(kJetonAnne) + QStringLiteral(";;;1//r-anne;;;31/12/2099 00:00:00;;;Bearer;;;");
    // The number fills %1 first, then the three texts go in with one call. That form replaces them
    // in a single pass, so a "%" followed by a digit in one text is not taken for a marker.
    const QString texte = QStringLiteral("UseGoogleAccount=%1\r\nAgendaId=%2\r\nListeAgendasIds=%3\r\nGTokenAccess=%4")
                              .arg(coche)
                              .arg(agenda, autres, jetonStocke.value_or(*ProtegerParametre(jetons)));
    // The user name is the same for every row and the computer differs, so two calls stand for one
    // person with two workstations.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Droits, "
                                              "Parametres) VALUES ('anne', ?, 'Anne', '', ?)"),
                               {poste, texte}));
  }
  void Lier(const QString& agenda, const QString& evenement, const QString& num) {
    // The stamp is older than the clocks used in the tests, so a link that has been marked shows a
    // new date.
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO SyncGCal (AgendaId, EventId, NumEvt, DtMaj) VALUES (?, ?, ?, '2026-02-18 09:00:00')"),
        {agenda, evenement, num}));
  }
  QStringList Liens() {
    // Deleted is not set by Lier, so its null is read as 0, meaning a live link. The rowid gives
    // the links in the order they were added.
    return Lignes(QStringLiteral("SELECT AgendaId, EventId, coalesce(Deleted, 0), DtMaj FROM SyncGCal ORDER BY rowid"));
  }
  int Suppressions() {
    int n = 0;
    // Counts the deletions sent, whatever the answer was, so a refused one counts too.
    for (const QJsonValue& r : google.Journal()) n += r[QStringLiteral("methode")].toString() == u"DELETE";
    return n;
  }
};

TEST_F(SuppressionCopiesTest, DeuxPostesDuMemeAgendaDonnentDeuxDemandesEtLEtatRevient) {
  Utilisateur(QStringLiteral("POSTE-A"), QString::fromLatin1(kAgenda));
  Utilisateur(QStringLiteral("POSTE-B"), QString::fromLatin1(kAgenda));
  Lier(QString::fromLatin1(kAgenda), QStringLiteral("copie-1"), QStringLiteral("12"));
  // This user's own account is switched off and has another calendar. The deletions below can then
  // only come from Anne's settings, and a state that was not put back would show.
  Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), 0);
  AgendaIdGoogle() = QStringLiteral("mon-agenda");
  const JetonGoogle avant = GoogleServices::Jetons();

  SupprimerEvtGoogle(QStringLiteral("12"));

  // Each workstation row that serves the calendar gives its own request. The 'already gone' answer
  // to the second is no failure: the link is removed and not put on hold.
  EXPECT_EQ(Suppressions(), 2);  // the first succeeds, the second finds it gone
  EXPECT_TRUE(Liens().isEmpty());
  EXPECT_EQ(Principale::Coche(QStringLiteral("UseGoogleAccount")), 0);
  EXPECT_EQ(AgendaIdGoogle(), QStringLiteral("mon-agenda"));
  EXPECT_EQ(GoogleServices::Jetons().acces, avant.acces);
  EXPECT_EQ(GoogleServices::Jetons().rafraichissement, avant.rafraichissement);
  EXPECT_EQ(GoogleServices::Jetons().expiration, avant.expiration);
  // The borrowed token is kept out of the exchange log just like the user's own.
  EXPECT_FALSE(ToutLeJournal().contains(QString::fromLatin1(kJetonAnne)));
}

TEST_F(SuppressionCopiesTest, PersonneNeSertUnAgendaQuIlNeNommePasEntier) {
  // "equipe#1" is only a part of the other user's calendar names; an empty
  // calendar is nobody's.
  Utilisateur(QStringLiteral("POSTE-A"), QStringLiteral("equipe#1@group.calendar.google.com.autre"),
              QStringLiteral("equipe#1@group.calendar.google.comX;;;perso@x"));
  Utilisateur(QStringLiteral("POSTE-B"), QString());
  Lier(QString::fromLatin1(kAgenda), QStringLiteral("copie-1"), QStringLiteral("12"));
  // Paired with the user whose calendar is empty: two empty names must not be taken for a match.
  Lier(QString(), QStringLiteral("copie-1"), QStringLiteral("13"));
  SupprimerEvtGoogle(QStringLiteral("12"));
  SupprimerEvtGoogle(QStringLiteral("13"));
  EXPECT_EQ(Suppressions(), 0);
  EXPECT_EQ(Liens().size(), 2);
  // Without anyone to serve them the links stay live and are not marked as waiting, unlike those
  // whose deletion was tried and failed.
  for (const QString& lien : Liens()) EXPECT_TRUE(lien.contains(QStringLiteral("|0|"))) << qPrintable(lien);
}

TEST_F(SuppressionCopiesTest, UnAgendaDeLaListeDesAgendasEstServi) {
  // The user's main calendar is a different one, so the match has to come from the ";;;" list.
  Utilisateur(QStringLiteral("POSTE-A"), QStringLiteral("perso@x"), QString::fromLatin1(kAgenda) + QStringLiteral(";;;perso@x"));
  Lier(QString::fromLatin1(kAgenda), QStringLiteral("copie-1"), QStringLiteral("12"));
  SupprimerEvtGoogle(QStringLiteral("12"));
  EXPECT_EQ(Suppressions(), 1);
  EXPECT_TRUE(Liens().isEmpty());
}

TEST_F(SuppressionCopiesTest, UnRefusMetEnAttenteTousLesLiensVivantsDeLEvenement) {
  Utilisateur(QStringLiteral("POSTE-A"), QString::fromLatin1(kAgenda));
  Lier(QString::fromLatin1(kAgenda), QStringLiteral("copie-1"), QStringLiteral("12"));
  Lier(QStringLiteral("autre@x"), QStringLiteral("copie-2"), QStringLiteral("12"));
  // Aims the error at the next DELETE request, so other requests sent before it do not use it up.
  google.Prochaine(QStringLiteral("500@DELETE"));
  Horloge::Fixer(QDateTime(QDate(2026, 2, 20), QTime(11, 15)));
  // The clock has just been moved, so the expiry is moved with it to keep the token valid.
  GoogleServices::Jetons().expiration = Horloge::Maintenant().addSecs(3600);
  SupprimerEvtGoogle(QStringLiteral("12"));
  // The refusal concerns copie-1 alone, but copie-2 is marked and stamped too, although no user
  // serves its calendar. The hold applies to the event, not to the single link.
  EXPECT_EQ(Liens(), (QStringList{QStringLiteral("%1|copie-1|1|2026-02-20 11:15:00").arg(QString::fromLatin1(kAgenda)),
                                  QStringLiteral("autre@x|copie-2|1|2026-02-20 11:15:00")}));
}

TEST_F(SuppressionCopiesTest, UnJetonQueCePosteNePeutOuvrirNEnvoieRienEtLaisseLeLienEnAttente) {
  QString illisible = *ProtegerParametre(QStringLiteral("x;;;y;;;31/12/2099 00:00:00;;;Bearer;;;"));
  // One character of the middle changed: the sealed bytes no longer check
  // (a character near the end may only carry padding bits).
  const qsizetype milieu = illisible.size() / 2;
  illisible[milieu] = illisible.at(milieu) == u'A' ? u'B' : u'A';
  // Makes sure that the altered text really is refused, otherwise the rest would test an ordinary
  // deletion.
  ASSERT_FALSE(OuvrirParametre(illisible));
  Utilisateur(QStringLiteral("POSTE-A"), QString::fromLatin1(kAgenda), QString(), 1, illisible);
  Lier(QString::fromLatin1(kAgenda), QStringLiteral("copie-1"), QStringLiteral("12"));
  SupprimerEvtGoogle(QStringLiteral("12"));
  EXPECT_EQ(Suppressions(), 0);
  ASSERT_EQ(Liens().size(), 1);
  // The user does serve this calendar but the token cannot be opened, so the link goes on hold
  // with Deleted at 1 and can be tried again. No request is sent with an empty or damaged token.
  EXPECT_TRUE(Liens().first().contains(QStringLiteral("|copie-1|1|")));
}

// A database without the link table is a normal case: the call returns without sending anything.
TEST_F(SuppressionCopiesTest, SansTableRienNeSePasse) {
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP TABLE SyncGCal")));
  SupprimerEvtGoogle(QStringLiteral("12"));
  EXPECT_EQ(Suppressions(), 0);
}

}  // namespace
