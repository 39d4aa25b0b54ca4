// The calendar event record: the two request bodies, the two readers of
// Google's JSON, Clear, and the plain renderings.

#include "EnvironnementTest.h"
#include "core/JSON.h"
#include "core/Principale.h"
#include "sync/GCalEvent.h"
#include "sync/TimeMod.h"
#include "core/Fichiers.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks the calendar event record in both directions: the request bodies built from it, and the
// two readers that fill it from Google's JSON. The writing tests start from the event Reunion()
// builds, change a few fields, then compare raw text and, through Lire, the parsed keys and
// values. The program's zone is held at Europe/Paris for the length of a test, because the
// expected hours depend on its offset and clock changes. Bodies and failures are also looked for
// in the logs, which the environment fixture has to set up first.
class GCalEventTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    // The expected hours hold for Paris alone: 10:30 on 14 March is at +1 and must be written as
    // 09:30 UTC, while a July hour is at +2.
    TimeMod::DefinirFuseau(QTimeZone("Europe/Paris"));
    Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("moi@exemple.fr"));
  }
  void TearDown() override {
    // Undone before the base fixture is torn down, so the Paris setting does not reach tests that
    // run later in the same process.
    TimeMod::DefinirFuseau(std::nullopt);
    EnvironnementTest::TearDown();
  }

  // Clear comes first so that the fields not set here (IdGoogle, NumLoc, Lieu, Visibilite) have
  // known empty values; the tests rely on them for "id":"" and for the absence of visibility.
  static GCalEvent Reunion() {
    GCalEvent e;
    e.Clear();
    e.Titre = QStringLiteral("Réunion");
    // The final line break is there on purpose: the body must turn the inner break into \n and
    // drop the trailing one, giving L1\nL2.
    e.Description = QStringLiteral("L1\r\nL2\r\n");
    e.Debut = QDateTime(QDate(2019, 3, 14), QTime(10, 30));
    e.Fin = QDateTime(QDate(2019, 3, 14), QTime(11, 30));
    e.DateCreation = QDateTime(QDate(2019, 3, 1), QTime(8, 0));
    e.DateMaj = QDateTime(QDate(2019, 3, 2), QTime(9, 0));
    e.RaisonSociale = QStringLiteral("ACME");
    return e;
  }

  // Joins the text of each *_debug.log in the log folder. A file that cannot be opened adds
  // nothing, so a missing record shows up as a failed contains and not as an error here.
  QString JournalDebug() const {
    QString texte;
    const QDir dossier(FichierLog(QString()));
    for (const QString& nom : dossier.entryList({QStringLiteral("*_debug.log")}, QDir::Files)) {
      QFile f(dossier.filePath(nom));
      if (f.open(QIODevice::ReadOnly)) texte += Fichiers::DecoderTexte(f.readAll());
    }
    return texte;
  }

  // Reads a body back through the program's own parser, so the tests can compare key order and
  // unescaped values instead of raw text alone.
  static std::shared_ptr<DictionnaireJson> Lire(const QString& corps) { return JSON::AnalyserJson(corps).Dictionnaire(); }
};

TEST_F(GCalEventTest, LeCorpsDeCreationSuitLOrdreEtTientSurUneLigne) {
  const auto corps = Reunion().evtToJson();
  ASSERT_TRUE(corps);
  EXPECT_TRUE(corps->startsWith(QStringLiteral("{\"id\":\"\",\"summary\":\"Réunion\","))) << qPrintable(*corps);
  EXPECT_TRUE(corps->endsWith(QStringLiteral(
      "\"extendedProperties\":{\"private\":{\"Editeur\":\"Quorvel\",\"NumLoc\":\"\",\"RaisonSociale\":\"ACME\"}}}")))
      << qPrintable(*corps);
  EXPECT_TRUE(corps->contains(QStringLiteral("\"description\":\"L1\\nL2\"")));
  EXPECT_TRUE(corps->contains(QStringLiteral("\"start\":{\"dateTime\":\"2019-03-14T09:30:00.000+00:00\"}")));
  EXPECT_TRUE(corps->contains(QStringLiteral("\"creator\":{\"email\":\"moi@exemple.fr\"}")));
  EXPECT_TRUE(corps->contains(QStringLiteral("\"location\":\"\"")));
  // An empty visibility is left out altogether, whereas an empty location is still written as ""
  // in the creation body.
  EXPECT_FALSE(corps->contains(QStringLiteral("visibility")));
  // This looks for a real line feed. The \n inside the description is a backslash followed by a
  // letter and does not count.
  EXPECT_FALSE(corps->contains(u'\n'));
  const auto lu = Lire(*corps);
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->Cles(), (QStringList{"id", "summary", "created", "updated", "description", "location", "colorId",
                                     "creator", "start", "end", "extendedProperties"}));
  EXPECT_TRUE(JournalDebug().contains(QStringLiteral("evtToJson - evtToJson")));
  EXPECT_TRUE(JournalDebug().contains(*corps));
}

TEST_F(GCalEventTest, LeCorpsDeMiseAJourNeGardeQueSesMembres) {
  GCalEvent e = Reunion();
  e.IdGoogle = QStringLiteral("abc123");
  e.NumLoc = QStringLiteral("42");
  auto corps = e.MAJevtToJson();
  ASSERT_TRUE(corps);
  auto lu = Lire(*corps);
  ASSERT_TRUE(lu);
  // An identifier and a NumLoc are set above, yet neither reaches the update body; created,
  // updated and creator are missing too, and location is absent because Lieu is empty.
  EXPECT_EQ(lu->Cles(), (QStringList{"summary", "description", "colorId", "start", "end", "extendedProperties"}));
  EXPECT_EQ(JSON::EcrireJson(lu->Valeur(QStringLiteral("extendedProperties"))),
            QStringLiteral("{\"private\":{\"RaisonSociale\":\"ACME\"}}"));

  // With RaisonSociale empty, the whole extendedProperties member disappears instead of staying as
  // an empty object. Lieu and Visibilite, now filled, bring in location after description and
  // visibility at the end.
  e.RaisonSociale.clear();
  e.Lieu = QStringLiteral("Salle « B »");
  e.Visibilite = QStringLiteral("private");
  corps = e.MAJevtToJson();
  ASSERT_TRUE(corps);
  lu = Lire(*corps);
  EXPECT_EQ(lu->Cles(), (QStringList{"summary", "description", "location", "colorId", "start", "end", "visibility"}));
  EXPECT_TRUE(JournalDebug().contains(QStringLiteral("MAJevtToJson - MAJevtToJson")));
}

TEST_F(GCalEventTest, LesCaracteresSpeciauxSontEchappesEtSeRelisent) {
  GCalEvent e = Reunion();
  e.Titre = QStringLiteral("Devis \"urgent\" C:\\dossiers\tl'équipe");
  e.Description = QStringLiteral("sans retour");
  const auto corps = e.evtToJson();
  ASSERT_TRUE(corps);
  // Once the C++ escapes are removed, the body holds \"urgent\", C:\\dossiers and \t, while the
  // apostrophe and the accented letter go through unchanged.
  EXPECT_TRUE(corps->contains(QStringLiteral("\"Devis \\\"urgent\\\" C:\\\\dossiers\\tl'équipe\"")));
  const auto lu = Lire(*corps);
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->Valeur(QStringLiteral("summary")).Texte(), e.Titre);
  EXPECT_EQ(lu->Valeur(QStringLiteral("description")).Texte(), QStringLiteral("sans retour"));
}

TEST_F(GCalEventTest, UneDateDansLHeureSauteeNeDonneAucunCorps) {
  GCalEvent e = Reunion();
  e.NumLoc = QStringLiteral("77");
  // Paris clocks jump from 02:00 to 03:00 that night, so 02:30 never exists. Both bodies must come
  // back without a value, and the error log must name the event by its NumLoc, 77.
  e.Debut = QDateTime(QDate(2019, 3, 31), QTime(2, 30));
  EXPECT_FALSE(e.evtToJson());
  EXPECT_FALSE(e.MAJevtToJson());
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("evtToJson"))) << qPrintable(JournalErreurs());
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("77")));
  // The repeated hour takes its daylight reading.
  e.Debut = QDateTime(QDate(2019, 10, 27), QTime(2, 30));
  const auto corps = e.MAJevtToJson();
  ASSERT_TRUE(corps);
  // 02:30 happens twice that night: at +2 it is 00:30 UTC, at +1 it is 01:30 UTC. The first is
  // expected.
  EXPECT_TRUE(corps->contains(QStringLiteral("2019-10-27T00:30:00.000+00:00")));
}

TEST_F(GCalEventTest, FromJsonRefuseCeQuiNEstPasUnObjet) {
  for (const QString& texte : {QString(), QStringLiteral("[1,2]"), QStringLiteral("pas du json")}) {
    GCalEvent e = Reunion();
    EXPECT_FALSE(e.fromJson(texte)) << qPrintable(texte);
    EXPECT_EQ(e.Titre, QStringLiteral("Réunion"));
  }
  GCalEvent e = Reunion();
  // This one is an object but has no end, among other members. The refusal must come before
  // anything is stored, hence the identifier that is still empty.
  EXPECT_FALSE(e.fromJson(QStringLiteral("{\"id\":\"x\",\"start\":{\"dateTime\":\"2019-03-14T09:30:00Z\"}}")));
  EXPECT_EQ(e.IdGoogle, QString());
}

TEST_F(GCalEventTest, FromObjectGardeLesDatesEnUtc) {
  GCalEvent e = Reunion();
  e.NumLoc = QStringLiteral("5");
  // The two ends use different offsets: 10:30+02:00 must become 08:30 UTC, while 09:00Z stays as
  // it is. The numeric colorId must come out as the text "3".
  ASSERT_TRUE(e.fromJson(QStringLiteral(
      "{\"id\":\"g1\",\"summary\":\"Appel\",\"description\":\"a\\nb\",\"colorId\":3,"
      "\"start\":{\"dateTime\":\"2019-07-14T10:30:00+02:00\"},\"end\":{\"dateTime\":\"2019-07-14T09:00:00Z\"},"
      "\"extendedProperties\":{\"private\":{}}}")));
  EXPECT_EQ(e.IdGoogle, QStringLiteral("g1"));
  EXPECT_EQ(e.Description, QStringLiteral("a\nb"));
  EXPECT_EQ(e.IdCouleur, QStringLiteral("3"));
  EXPECT_EQ(e.Debut, QDateTime(QDate(2019, 7, 14), QTime(8, 30), Qt::UTC));
  EXPECT_EQ(e.Fin, QDateTime(QDate(2019, 7, 14), QTime(9, 0), Qt::UTC));
  EXPECT_EQ(e.NumLoc, QStringLiteral("5"));  // no NumLoc in the private properties: kept
  EXPECT_EQ(e.RaisonSociale, QStringLiteral("ACME"));
}

TEST_F(GCalEventTest, FromJSONObjectLitLesParticipantsEtLesDatesLocales) {
  const ValeurJson element = JSON::AnalyserJson(QStringLiteral(
      "{\"id\":\"g2\",\"summary\":\"Visite\",\"description\":\"a\\r\\nb\\nc\",\"status\":\"confirmed\","
      "\"start\":{\"dateTime\":\"2019-07-14T08:30:00.000Z\"},\"end\":{\"dateTime\":\"2019-07-14T09:30:00Z\"},"
      "\"created\":\"2019-03-14T09:30:00Z\",\"updated\":\"2019-10-27T01:30:00Z\","
      "\"extendedProperties\":{\"private\":{\"NumLoc\":\"12\",\"RaisonSociale\":\"L'Atelier d'Éloïse\"}},"
      "\"attendees\":[{\"email\":\"a@x.fr\",\"displayName\":\"Anne\"},{\"email\":\"b@x.fr\"},"
      "{\"email\":\"c@x.fr\",\"displayName\":\"Céline\"}]}"));
  GCalEvent e;
  e.Clear();
  e.fromJSONObject(element);
  EXPECT_EQ(e.Debut, QDateTime(QDate(2019, 7, 14), QTime(10, 30)));
  EXPECT_EQ(e.Fin, QDateTime(QDate(2019, 7, 14), QTime(11, 30)));
  EXPECT_EQ(e.DateCreation, QDateTime(QDate(2019, 3, 14), QTime(10, 30)));
  // 01:30 UTC is the second 02:30 of that night, after the clocks went back.
  EXPECT_EQ(e.DateMaj, QDateTime(QDate(2019, 10, 27), QTime(2, 30)));
  // Both kinds of line break end up as CRLF: the existing \r\n is not doubled and the lone \n
  // gains its \r.
  EXPECT_EQ(e.Description, QStringLiteral("a\r\nb\r\nc"));
  EXPECT_EQ(e.NumLoc, QStringLiteral("12"));
  EXPECT_EQ(e.RaisonSociale, QStringLiteral("L'Atelier d'Éloïse"));
  EXPECT_EQ(e.Statut, QStringLiteral("confirmed"));
  EXPECT_EQ(e.EmailsParticipants, (QStringList{"a@x.fr", "b@x.fr", "c@x.fr"}));
  // The second participant has no displayName and gets an empty entry, so that a name and an
  // e-mail at the same index still belong to the same person.
  EXPECT_EQ(e.NomsParticipants, (QStringList{"Anne", "", "Céline"}));
  EXPECT_EQ(e.IdRecurrence, QString());
  EXPECT_EQ(e.Visibilite, QString());

  // Clear keeps the two lists in step for the next event.
  e.Clear();
  EXPECT_TRUE(e.NomsParticipants.isEmpty());
  EXPECT_TRUE(e.EmailsParticipants.isEmpty());
  e.fromJSONObject(element);
  EXPECT_EQ(e.EmailsParticipants.size(), 3);
}

// An all-day event is its day, as an event without time of day; a longer
// one ends at the start of its end day (which Google gives excluded).
TEST_F(GCalEventTest, UnEvenementDeJourneeEntiereEstCeJourLa) {
  struct Cas {
    const char* json;
    QDateTime debut, fin;
  };
  // Four readings of a date without time: an end on the next day falls back to the start day, a
  // later end is kept at its midnight, a missing end copies the start, and an unreadable date
  // gives 1 January 1900.
  const Cas cas[] = {
      {R"({"start":{"date":"2026-12-31"},"end":{"date":"2027-01-01"}})", QDateTime(QDate(2026, 12, 31), QTime(0, 0)),
       QDateTime(QDate(2026, 12, 31), QTime(0, 0))},
      {R"({"start":{"date":"2026-08-03"},"end":{"date":"2026-08-08"}})", QDateTime(QDate(2026, 8, 3), QTime(0, 0)),
       QDateTime(QDate(2026, 8, 8), QTime(0, 0))},
      {R"({"start":{"date":"2026-03-29"}})", QDateTime(QDate(2026, 3, 29), QTime(0, 0)), QDateTime(QDate(2026, 3, 29), QTime(0, 0))},
      {R"({"start":{"date":"pas une date"}})", QDateTime(QDate(1900, 1, 1), QTime(0, 0)), QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.json);
    GCalEvent e;
    e.fromJSONObject(JSON::AnalyserJson(QString::fromUtf8(c.json)));
    EXPECT_EQ(e.Debut, c.debut);
    EXPECT_EQ(e.Fin, c.fin);
  }
}

TEST_F(GCalEventTest, LesRendusTexte) {
  GCalEvent e = Reunion();
  e.Description = QStringLiteral("une ligne");
  e.NumLoc = QStringLiteral("9");
  const QStringList lignes = e.ToString().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lignes.size(), 7);
  EXPECT_EQ(lignes.at(0), QStringLiteral("Titre:Réunion"));
  EXPECT_EQ(lignes.at(5), QStringLiteral("NumLoc:9"));
  EXPECT_EQ(lignes.at(6), QStringLiteral("IdGoogle:"));
  const QString texte = e.toJsonString();
  EXPECT_TRUE(texte.startsWith(QStringLiteral("{ \r\n \"summary\": \"Réunion\",")));
  // Unlike the request bodies, this rendering spans several lines with CRLF, and it leaves out the
  // identifier that ToString shows last.
  EXPECT_FALSE(texte.contains(QStringLiteral("\"id\"")));
  EXPECT_TRUE(texte.endsWith(QStringLiteral(" \"NumLoc\": \"9\"}  }\r\n}")));
}

}  // namespace
