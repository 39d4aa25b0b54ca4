// The Calendar requests against the tests' Google: the calendar list, the
// insertion and update of an event, its reading and deletion, the list of
// changes with its window and pages, and the exchange log.

#include "FixtureGoogle.h"

#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

using RequetesGoogleTest = FixtureGoogle;

// The times are local. Paris is one hour ahead of UTC in February, so the start at 10:00 comes
// back from Google as 09:00 UTC.
GCalEvent Reunion() {
  GCalEvent e;
  e.Clear();
  e.Titre = QStringLiteral("ACME : Réunion");
  e.Description = QStringLiteral("Réunion de chantier");
  e.Debut = QDateTime(QDate(2026, 2, 23), QTime(10, 0));
  e.Fin = QDateTime(QDate(2026, 2, 23), QTime(11, 0));
  e.DateCreation = e.DateMaj = QDateTime(QDate(2026, 2, 20), QTime(9, 0));
  e.IdCouleur = QStringLiteral("10");
  return e;
}

TEST_F(RequetesGoogleTest, LaListeDesAgendasGardeLeCorpsMemeRefusee) {
  EXPECT_TRUE(ListerAgendasGoogle(QStringLiteral("primary")));
  EXPECT_FALSE(ListerAgendasGoogle(QString::fromLatin1(kAgenda)));
  EXPECT_TRUE(ListerAgendasGoogle(QString()));  // the empty identifier is in every list
  // Sets the answer for the next request: the calendar that was found a moment ago is now refused
  // with a 401.
  google.Prochaine(QStringLiteral("401"));
  EXPECT_FALSE(ListerAgendasGoogle(QStringLiteral("primary")));
  // The body of the refused answer is kept as well, so the reason given by Google can still be
  // read after the call has returned false.
  EXPECT_TRUE(GoogleServices::Module().ReponseListeAgendas.contains(QStringLiteral("scenario")));
}

TEST_F(RequetesGoogleTest, UneInsertionReussieRemplitLEvenementUneMiseAJourLeLaisse) {
  GCalEvent e = Reunion();
  e.IdGoogle = QStringLiteral("a1b2c3");
  // An empty second argument asks for an insertion. An identifier there asks for the update of
  // that event, as further down.
  postEvent(e, QString());
  ASSERT_EQ(retourGoogle(), QStringLiteral("200"));
  EXPECT_EQ(e.IdGoogle, QStringLiteral("a1b2c3"));
  EXPECT_EQ(e.Debut, QDateTime(QDate(2026, 2, 23), QTime(9, 0), Qt::UTC));  // refilled from Google's answer, in UTC
  const QJsonArray stockes = google.Evenements(QString::fromLatin1(kAgenda));
  ASSERT_EQ(stockes.size(), 1);
  EXPECT_EQ(stockes.at(0)[QStringLiteral("summary")].toString(), QStringLiteral("ACME : Réunion"));

  GCalEvent modifie = Reunion();
  modifie.IdGoogle = QStringLiteral("a1b2c3");
  modifie.Titre = QStringLiteral("ACME : Réunion déplacée");
  postEvent(modifie, modifie.IdGoogle);
  EXPECT_EQ(retourGoogle(), QStringLiteral("200"));
  // After an update the event keeps its local 10:00: unlike the insertion, the answer is not read
  // back into it. Code that needs Google's values after an update must read the event again.
  EXPECT_EQ(modifie.Debut, QDateTime(QDate(2026, 2, 23), QTime(10, 0)));  // unchanged
  EXPECT_EQ(google.Evenements(QString::fromLatin1(kAgenda)).at(0)[QStringLiteral("summary")].toString(),
            QStringLiteral("ACME : Réunion déplacée"));

  modifie.IdGoogle = QStringLiteral("inconnu");
  postEvent(modifie, modifie.IdGoogle);
  // Updating an identifier that Google does not know fails and does not create the event.
  EXPECT_EQ(retourGoogle(), QStringLiteral("404"));
}

// The identifier holds "#", "@" and "/". Put into the address as they are, "#" would cut it short
// and "/" would add a segment, so another resource would be asked for.
TEST_F(RequetesGoogleTest, LireEtSupprimerUnEvenementDontLIdentifiantPorteDesSeparateurs) {
  google.Poser(QString::fromLatin1(kAgenda),
               EvenementGoogle(QStringLiteral("x#y@z/1"), QStringLiteral("Visite"), QStringLiteral("2026-02-23T09:00:00Z"),
                               QStringLiteral("2026-02-23T10:00:00Z"), QStringLiteral("2026-02-20T08:00:00Z")));
  const auto lu = getdelEvent(QStringLiteral("x#y@z/1"));
  ASSERT_TRUE(lu);
  EXPECT_EQ(retourGoogle(), QStringLiteral("200"));
  EXPECT_EQ(lu->Titre, QStringLiteral("Visite"));
  // A deletion returns no event even when it succeeds, so the outcome has to be read from
  // retourGoogle(): 204 when deleted, 410 when it was already gone. An identifier never stored
  // gives 404.
  EXPECT_FALSE(getdelEvent(QStringLiteral("x#y@z/1"), true));
  EXPECT_EQ(retourGoogle(), QStringLiteral("204"));
  EXPECT_FALSE(getdelEvent(QStringLiteral("x#y@z/1"), true));
  EXPECT_EQ(retourGoogle(), QStringLiteral("410"));
  EXPECT_FALSE(getdelEvent(QStringLiteral("absent")));
  EXPECT_EQ(retourGoogle(), QStringLiteral("404"));
  // Every request: the token in the header, never in the address; each
  // identifier one encoded segment.
  const QJsonArray journal = google.Journal();
  for (const QJsonValue& requete : journal) {
    const QJsonObject r = requete.toObject();
    // The journal may hold requests other than the Calendar ones, and the rule on the token is
    // checked for the Calendar addresses alone.
    if (!r[QStringLiteral("chemin")].toString().startsWith(QStringLiteral("/calendar/"))) continue;
    EXPECT_TRUE(r[QStringLiteral("porteur")].toBool());
    EXPECT_FALSE(r[QStringLiteral("jeton_en_parametre")].toBool());
  }
  EXPECT_EQ(journal.last()[QStringLiteral("chemin")].toString(),
            QStringLiteral("/calendar/v3/calendars/equipe%231%40group.calendar.google.com/events/absent"));
}

TEST_F(RequetesGoogleTest, SansReponseLaLectureLaisseVideEtLEnvoiLeDit) {
  // The next two requests get no answer at all, so a short delay keeps the test from waiting for
  // the normal one.
  GoogleServices::Module().DelaiTransfertMs = 300;
  google.Prochaine(QStringLiteral("aucune"));
  // Starts from a success left by an earlier call, to show that the reading clears it instead of
  // letting an old 200 pass for its own result.
  retourGoogle() = QStringLiteral("200");
  EXPECT_FALSE(getdelEvent(QStringLiteral("x")));
  EXPECT_EQ(retourGoogle(), QString());
  google.Prochaine(QStringLiteral("aucune"));
  GCalEvent e = Reunion();
  postEvent(e, QString());
  EXPECT_EQ(retourGoogle(), QStringLiteral("erreur réponse vide"));
}

TEST_F(RequetesGoogleTest, LaFenetreDesChangementsEtSesBornesEnHeureDeParis) {
  struct Cas {
    QDateTime horloge;
    QDateTime depuis;
    const char* attendu;
  };
  // In the first case, 28 days before 13 March at 10:15 is 13 February at 10:15 in Paris, sent as
  // 09:15 UTC. The second start is seven days old and is kept. In June Paris is two hours ahead,
  // so 12:00 becomes 10:00.
  const Cas cas[] = {
      // Older than 28 days: now − 28 days.
      {QDateTime(QDate(2026, 3, 13), QTime(10, 15)), QDateTime(QDate(2025, 1, 1), QTime(0, 0)), "2026-02-13T09:15:00.000+00:00"},
      {QDateTime(QDate(2026, 2, 20), QTime(10, 0)), QDateTime(QDate(2026, 2, 13), QTime(10, 15)), "2026-02-13T09:15:00.000+00:00"},
      // In the future: as it is.
      {QDateTime(QDate(2026, 2, 20), QTime(10, 0)), QDateTime(QDate(2026, 6, 1), QTime(12, 0)), "2026-06-01T10:00:00.000+00:00"},
      // The hour skipped in spring: the first time after it (03:00).
      {QDateTime(QDate(2026, 3, 30), QTime(9, 0)), QDateTime(QDate(2026, 3, 29), QTime(2, 30)), "2026-03-29T01:00:00.000+00:00"},
      // The hour repeated in autumn: its first instant.
      {QDateTime(QDate(2026, 10, 26), QTime(9, 0)), QDateTime(QDate(2026, 10, 25), QTime(2, 30)), "2026-10-25T00:30:00.000+00:00"},
  };
  for (const Cas& c : cas) {
    Horloge::Fixer(c.horloge);
    // The expiry follows the clock. Otherwise a jump of several months would make the token look
    // out of date, and the call would no longer be tested with a valid one.
    GoogleServices::Jetons().expiration = c.horloge.addSecs(3600);
    ASSERT_TRUE(findEvents(QString(), c.depuis)) << c.attendu;
    const QJsonObject derniere = google.Journal().last().toObject();
    EXPECT_EQ(PairGoogle::Champ(derniere, QStringLiteral("updatedMin")), QLatin1String(c.attendu));
    EXPECT_TRUE(derniere[QStringLiteral("chemin")].toString().endsWith(QStringLiteral("/events/")));
  }
}

TEST_F(RequetesGoogleTest, ToutesLesPagesSontLues) {
  // Five events in pages of two take three requests, 2 + 2 + 1. The document returned must hold
  // all five, not just those of the last page.
  google.TaillePage(2);
  for (int i = 0; i < 5; ++i)
    google.Poser(QString::fromLatin1(kAgenda),
                 EvenementGoogle(QStringLiteral("e%1").arg(i), QStringLiteral("Réunion %1").arg(i),
                                 QStringLiteral("2026-02-23T09:00:00Z"), QStringLiteral("2026-02-23T10:00:00Z"),
                                 QStringLiteral("2026-02-19T08:00:00Z")));
  const auto document = findEvents(QString(), QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
  ASSERT_TRUE(document);
  EXPECT_EQ(document->Dictionnaire()->Valeur(QStringLiteral("items")).Liste()->Nombre(), 5);
  EXPECT_EQ(google.Requetes(QStringLiteral("/calendar/v3/calendars/equipe%231%40group.calendar.google.com/events/")).size(), 3);
}

TEST_F(RequetesGoogleTest, LeJournalDesEchangesEstPriveEtSansJeton) {
  ListerAgendasGoogle(QStringLiteral("primary"));
  getdelEvent(QStringLiteral("absent"));
  findEvents(QString(), QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
  const QString fichier = GoogleServices::FichierJournalHttp();
  EXPECT_EQ(QFileInfo(fichier).absolutePath(), QFileInfo(FichierLog(QStringLiteral("x"))).absolutePath());
  ASSERT_TRUE(QFileInfo::exists(fichier));
  // Masks the permissions to the bits of the group and of others, which must all be off. The
  // owner's own bits are not compared.
  EXPECT_EQ(QFileInfo(fichier).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                                QFileDevice::WriteOther),
            QFileDevice::Permissions());
  const QString journal = ToutLeJournal();
  EXPECT_TRUE(journal.contains(QStringLiteral("GET ")));
  // The header is logged with its token masked, so the log still shows that one was sent. Neither
  // the access token nor the refresh token may appear anywhere in it.
  EXPECT_TRUE(journal.contains(QStringLiteral("Bearer ***")));
  EXPECT_FALSE(journal.contains(GoogleServices::Jetons().acces));
  EXPECT_FALSE(journal.contains(GoogleServices::Jetons().rafraichissement));
}

TEST(RequetesGoogleTls, LaListeDesAgendasPasseEnTlsAvecLAutoriteDonnee) {
  // On its own: a workstation, a TLS Google checked by its own authority.
  class Poste : public FixtureGoogle {
   public:
    // googletest declares TestBody as pure virtual, so an empty one is needed to create the object
    // by hand. The using lines make the protected SetUp and TearDown callable from outside.
    void TestBody() override {}
    using FixtureGoogle::SetUp;
    using FixtureGoogle::TearDown;
  };
  Poste poste;
  poste.SetUp();
  // Declared before the server that works in it, so it is destroyed after the server.
  QTemporaryDir dossier;
  PairGoogle tls(dossier.path());
  ASSERT_TRUE(tls.Pret()) << qPrintable(tls.Erreur());
  // Comes after the fixture's SetUp, so that the requests go to this server and no longer to the
  // fixture's own.
  tls.Pointer();
  tls.AccepterJeton(GoogleServices::Jetons().acces);
  // The server's certificate is signed by no authority the system knows, so it has to be given
  // here for the TLS connection to be accepted.
  GoogleServices::Module().FichierAutorites = tls.Certificat();
  EXPECT_TRUE(ListerAgendasGoogle(QStringLiteral("primary")));
  // Shows that the request did reach the TLS server, since a true result alone could have come
  // from the other one.
  EXPECT_TRUE(tls.Requetes(QStringLiteral("/calendar/v3/users/me/calendarList")).size() == 1);
  poste.TearDown();
}

}  // namespace
