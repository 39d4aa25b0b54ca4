// Recurring events and their cache file, the collective-event menu and the
// registration of a contact; on a real journal.

#include "JournalTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Tests on a journal belonging to the user hélène. The accented login matters: it has to survive
// in the recurrence lines and lose its accents in the name of the cache file. Expected dates
// assume a clock standing at 17/12/2026 10:07:23, a Thursday.
class RecurrentsTest : public JournalTest {
 protected:
  RecurrentsTest() : JournalTest(QStringLiteral("hélène")) {}
  void SetUp() override {
    JournalTest::SetUp();
  }

  // Adds one journal row and returns its Num, the key by which the tests find the row again in
  // recurrence lines and in Collectifs. The defaults give a row of the current user for company 7,
  // so a test names the user or the company just where that matters.
  qint64 Evenement(const QString& date, const QString& creation, const QString& detail,
                   const QString& utilisateur = QStringLiteral("hélène"), qint64 numSoc = 7) {
    return AjouterLigne(numSoc, date, creation, utilisateur, detail);
  }
  QString Detail(qint64 num) {
    return base->Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {num}).valeur.toString();
  }

};

// ------------------------------------------------------------------ recurring events

TEST_F(RecurrentsTest, ReconstructionEtFichierDuLogin) {
  // A creation date one week before the clock. A Tuesday row below differs from the accepted ones
  // by its creation on 1 September, which is enough to leave it out.
  const QString cree = QStringLiteral("2026-12-10 09:00:00");
  // An event at midnight counts as having no time: its line shows 18/12/2026 alone, while the
  // others carry their 10:00:00 or 09:00:00.
  const qint64 point = Evenement(QStringLiteral("2026-12-18 00:00:00"), cree, QStringLiteral("Point chaque vendredi jusqu'au 30 juin"));
  const qint64 reunion = Evenement(QStringLiteral("2026-12-21 10:00:00"), cree, QStringLiteral("Réunion tous les lundis"));
  const qint64 chaque = Evenement(QStringLiteral("2026-12-24 09:00:00"), cree, QStringLiteral("Chaque jeudi, réunion d'équipe"));
  // Two weekdays in one text give two lines with the same Num, one for day 2 and one for day 5.
  const qint64 deux = Evenement(QStringLiteral("2026-12-28 09:00:00"), cree, QStringLiteral("tous les lundis et chaque jeudi"));
  // None of these gives a line.
  Evenement(QStringLiteral("2026-12-29 09:00:00"), QStringLiteral("2026-09-01 09:00:00"), QStringLiteral("Réunion tous les mardis"));
  // The event date of 1 December is already behind the clock.
  Evenement(QStringLiteral("2026-12-01 09:00:00"), cree, QStringLiteral("Réunion tous les mardis"));
  Evenement(QStringLiteral("2026-12-29 09:00:00"), cree, QStringLiteral("Réunion tous les mardis"), QStringLiteral("paul"));
  // A registration text is left out even though it holds "chaque lundi"; otherwise each registered
  // contact would repeat the recurrence of the event.
  Evenement(QStringLiteral("2026-12-29 09:00:00"), cree, QStringLiteral("Inscription de Paul à :\r\nchaque lundi"));
  // A monthly or daily rhythm names no weekday, so there is no day number to write in a line.
  Evenement(QStringLiteral("2026-12-29 09:00:00"), cree, QStringLiteral("Facturer tous les mois"));
  Evenement(QStringLiteral("2026-12-29 09:00:00"), cree, QStringLiteral("Relance tous les jours"));

  // With true the lines are rebuilt from the journal and the cache file is written; with false
  // they come from the file alone.
  ChargerRecurrents(true);
  const auto n = [](qint64 num) { return QString::number(num); };
  const QString creation = QStringLiteral("10/12/2026 09:00:00");
  // Fields are Num, company, user, event date, weekday, creation date, end and text. Weekdays
  // count from Sunday as 1, so Friday is 6. The end is 31/12/2030 when the text gives none. The
  // text is in capitals without accents, "lundis" becomes LUNDI, and punctuation turns into
  // spaces: the comma of "Chaque jeudi, réunion" must go, since commas separate the fields.
  const QStringList attendu{
      n(point) + QStringLiteral(",7,hélène,18/12/2026,6,") + creation +
          QStringLiteral(",30/6/2027,POINT CHAQUE VENDREDI JUSQU AU 30 JUIN  "),
      n(reunion) + QStringLiteral(",7,hélène,21/12/2026 10:00:00,2,") + creation + QStringLiteral(",31/12/2030,REUNION TOUS LES LUNDI  "),
      n(chaque) + QStringLiteral(",7,hélène,24/12/2026 09:00:00,5,") + creation +
          QStringLiteral(",31/12/2030,CHAQUE JEUDI REUNION D EQUIPE  "),
      n(deux) + QStringLiteral(",7,hélène,28/12/2026 09:00:00,2,") + creation +
          QStringLiteral(",31/12/2030,TOUS LES LUNDI ET CHAQUE JEUDI  "),
      n(deux) + QStringLiteral(",7,hélène,28/12/2026 09:00:00,5,") + creation +
          QStringLiteral(",31/12/2030,TOUS LES LUNDI ET CHAQUE JEUDI  "),
  };
  EXPECT_EQ(Principale::Recurrents, attendu);

  const QString cache = Principale::Chemin + QStringLiteral("/PJ/Cache-recurrents-HELENE.txt");
  EXPECT_EQ(Evenements::FichierCacheRecurrents(QStringLiteral("hélène")), cache);
  QByteArray octets;
  // Each line ends with CR LF and one more CR LF closes the file, so an empty list still writes
  // two bytes, as paul's cache shows further down.
  for (const QString& ligne : attendu) octets += ligne.toUtf8() + "\r\n";
  octets += "\r\n";
  EXPECT_EQ(Octets(cache), octets);
  EXPECT_TRUE(Octets(cache).contains("h\xc3\xa9l\xc3\xa8ne"));  // the program's own files are UTF-8

  // Start-up reads the file unchanged, whatever the journal became.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
  ChargerRecurrents(false);
  EXPECT_EQ(Principale::Recurrents, attendu);

  // Another user sharing the database folder has a cache of his own.
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("paul"));
  // Without a cache file the list is emptied; hélène's lines must not stay in memory for paul. The
  // rebuild that follows also finds nothing, because the journal was emptied above.
  ChargerRecurrents(false);
  EXPECT_TRUE(Principale::Recurrents.isEmpty());
  ChargerRecurrents(true);
  EXPECT_TRUE(Principale::Recurrents.isEmpty());
  EXPECT_EQ(Octets(Principale::Chemin + QStringLiteral("/PJ/Cache-recurrents-PAUL.txt")), QByteArray("\r\n"));
  EXPECT_EQ(Octets(cache), octets);
}

// Checks the seventh field, the end of the recurrence, on lines built directly from a LigneJournal
// without going through the database.
TEST_F(RecurrentsTest, FinsDeRecurrence) {
  struct Cas {
    const char* texte;
    const char* fin;
  };
  // An end without a year takes the next such day after the event: 30 juin, for an event of
  // December 2026, is 30/6/2027. Computed dates have no leading zeros (15/3/2027), whereas the end
  // for a text without a readable date is written 01/01/2030. Code that compares these ends as
  // text would see two formats.
  const Cas cas[] = {
      {"Appel chaque mardi jusqu'au 30 juin", "30/6/2027"},
      {"Appel chaque mardi jusqu'au 15/03/2027", "15/3/2027"},
      {"Appel chaque mardi jusqu'à aujourd'hui", "31/12/2020"},  // today
      {"Appel chaque mardi jusqu'à nouvel ordre", "01/01/2030"},  // read as a task without a date
      {"Appel chaque mardi", "31/12/2030"},
  };
  for (const Cas& c : cas) {
    Evenements::LigneJournal ligne;
    ligne.num = 1;
    ligne.utilisateur = QStringLiteral("hélène");
    // 22/12/2026 is a Tuesday, the weekday named in the five texts.
    ligne.dateEvenement = QDateTime(QDate(2026, 12, 22), QTime(9, 0));
    ligne.dateCreation = QDateTime(QDate(2026, 12, 17), QTime(9, 0));
    ligne.detail = QString::fromUtf8(c.texte);
    const QStringList lignes = Evenements::LignesRecurrence(ligne, Horloge::Maintenant());
    // Stops the test here on an empty list, because first() below needs one element.
    ASSERT_EQ(lignes.size(), 1) << c.texte;
    EXPECT_EQ(lignes.first().section(u',', 6, 6), QString::fromUtf8(c.fin)) << c.texte;
  }
}

TEST_F(RecurrentsTest, ReconstructionEchoueeLaisseLeFichierSupprime) {
  Evenement(QStringLiteral("2026-12-21 10:00:00"), QStringLiteral("2026-12-10 09:00:00"), QStringLiteral("Réunion tous les lundis"));
  ChargerRecurrents(true);
  const QString cache = Evenements::FichierCacheRecurrents(QStringLiteral("hélène"));
  ASSERT_TRUE(QFile::exists(cache));
  // The database stays open but the table is gone under its name, so the rebuild fails when it
  // reads the journal and not earlier.
  ASSERT_TRUE(base->Executer(QStringLiteral("ALTER TABLE Evenements RENAME TO EvenementsMis")));
  ChargerRecurrents(true);
  // The old file must not outlive a failed rebuild: the next start would load its lines as if they
  // were current.
  EXPECT_FALSE(QFile::exists(cache));
  EXPECT_TRUE(Principale::Recurrents.isEmpty());
  // The next start finds no cache and reads nothing rather than stale lines.
  ChargerRecurrents(false);
  EXPECT_TRUE(Principale::Recurrents.isEmpty());
}

// ------------------------------------------------------------------ collective events

TEST_F(RecurrentsTest, MenuDesEvenementsCollectifs) {
  const QString cree = QStringLiteral("2026-12-10 09:00:00");
  // These three rows are the ones expected in the menu. The four after them are left out: a date
  // already past, another user, a registration text, and a text that names no collective event.
  const qint64 a = Evenement(QStringLiteral("2027-01-05 14:00:00"), cree, QStringLiteral("Réunion de lancement"));
  const qint64 b = Evenement(QStringLiteral("2027-01-06 09:00:00"), cree, QStringLiteral("Formation au logiciel"));
  const qint64 c = Evenement(QStringLiteral("2027-01-07 09:00:00"), cree, QStringLiteral("Séminaire des clients"));
  Evenement(QStringLiteral("2026-12-15 09:00:00"), cree, QStringLiteral("Réunion passée"));
  Evenement(QStringLiteral("2027-01-08 09:00:00"), cree, QStringLiteral("Réunion de Paul"), QStringLiteral("paul"));
  Evenement(QStringLiteral("2027-01-05 00:00:00"), cree, QStringLiteral("Inscription de Luc à :\r\nSéminaire"));
  Evenement(QStringLiteral("2027-01-09 09:00:00"), cree, QStringLiteral("Appeler le client"));

  // In ModeRapide the call returns with the menu as it was, which the entry "Ancien" proves.
  Principale::Perso.DefinirCoche(QStringLiteral("ModeRapide"), 1);
  Principale::MenuEvenementCollectif = {QStringLiteral("Ancien")};
  ChargerEvtCollectifs();
  EXPECT_EQ(Principale::MenuEvenementCollectif, QStringList{QStringLiteral("Ancien")});

  Principale::Perso.DefinirCoche(QStringLiteral("ModeRapide"), 0);
  // The menu now holds 26 old entries against three new ones, so a reload that overwrote entries
  // without shortening the list would leave some "vieux" behind.
  for (int i = 0; i < 25; ++i) Principale::MenuEvenementCollectif << QStringLiteral("vieux");
  ChargerEvtCollectifs();
  // A label is the day and month followed by the kind of event. "Séminaire des clients" is listed
  // under the general word Evènement, while Réunion and Formation keep their own.
  EXPECT_EQ(Principale::MenuEvenementCollectif, (QStringList{QStringLiteral("05/01 - Réunion"), QStringLiteral("06/01 - Formation"),
                                                             QStringLiteral("07/01 - Evènement")}));
  // The numbers stand in the order of the menu entries, each preceded by a space, so the position
  // of an entry leads to its event.
  EXPECT_EQ(Principale::Collectifs, QStringLiteral(" %1 %2 %3").arg(a).arg(b).arg(c));

  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
  ChargerEvtCollectifs();
  // With no event left the menu keeps its first entry while Collectifs is empty, so the size of
  // the menu does not tell whether an event exists.
  EXPECT_EQ(Principale::MenuEvenementCollectif, QStringList{QStringLiteral("05/01 - Réunion")});
  EXPECT_TRUE(Principale::Collectifs.isEmpty());
}

TEST_F(RecurrentsTest, InscriptionDUnContact) {
  // The event belongs to company 3 and the contact to company 9, so the rows written below show
  // which of the two is used. The apostrophes in the names also go through the SQL.
  const qint64 seminaire = Evenement(
      QStringLiteral("2027-01-05 14:00:00"), QStringLiteral("2026-12-10 09:00:00"),
      QStringLiteral("Le 10/12/2026 vous avez écrit :\r\nSéminaire des clients au Mans\r\nApporter les badges"), QStringLiteral("hélène"), 3);
  // Registering the same contact twice is not filtered: the event gets two participant lines and
  // the journal two new rows.
  InscrireCollectif(int(seminaire), 9, QStringLiteral("Zoé L'Hôte"), QStringLiteral("L'Atelier Réuni"));
  InscrireCollectif(int(seminaire), 9, QStringLiteral("Zoé L'Hôte"), QStringLiteral("L'Atelier Réuni"));
  EXPECT_EQ(Detail(seminaire),
            QStringLiteral("Le 10/12/2026 vous avez écrit :\r\nSéminaire des clients au Mans\r\nApporter les badges"
                           "\r\nParticipant : Zoé L'Hôte - L'Atelier Réuni\r\nParticipant : Zoé L'Hôte - L'Atelier Réuni"));
  Enregistrements r = base->OuvrirEnregistrements(
      QStringLiteral("SELECT * FROM Evenements WHERE Num <> ? ORDER BY Num"), {seminaire});
  int inscriptions = 0;
  for (; !r.EstFin(); r.Suivant(), ++inscriptions) {
    EXPECT_EQ(r.Entier(QStringLiteral("NumSoc")), 9);
    // The registration keeps the day of the event but drops its time, 14:00 becoming 00:00:00.
    EXPECT_EQ(r.Texte(QStringLiteral("DateEvenement")), QStringLiteral("2027-01-05 00:00:00"));
    EXPECT_EQ(r.Texte(QStringLiteral("DateCreationEvt")), QStringLiteral("2026-12-17 10:07:23"));
    EXPECT_EQ(r.Texte(QStringLiteral("Utilisateur")), QStringLiteral("hélène"));
    // The heading "Le 10/12/2026 vous avez écrit :" and the lines after the title are left out of
    // the registration.
    EXPECT_EQ(r.Texte(QStringLiteral("Detail")), QStringLiteral("Inscription de Zoé L'Hôte à :\r\nSéminaire des clients au Mans"));
  }
  // Without this count the checks in the loop would pass on an empty result.
  EXPECT_EQ(inscriptions, 2);

  // An event number that no longer exists gives a message to the user.
  InscrireCollectif(9999, 9, QStringLiteral("Zoé"), QStringLiteral("X"));
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Cet évènement a été supprimé")});
}

// The title is taken after a heading line, as in the first case, where "suite" is dropped too.
// When the first line is very short, such as "Réunion" with its 7 characters, the whole text is
// kept, since that line alone would say too little.
TEST_F(RecurrentsTest, TexteDInscription) {
  struct Cas {
    const char* detail;
    const char* attendu;
  };
  const Cas cas[] = {
      {"Le 10/12/2026, Marc vous écrit :\r\nRéunion annuelle\r\nsuite", "Réunion annuelle"},
      {"Réunion\r\nau siège\r\nsalle 2", "Réunion\r\nau siège\r\nsalle 2"},  // first line of 9 characters or fewer
      {"Réunion annuelle", "Réunion annuelle"},
  };
  for (const Cas& c : cas) EXPECT_EQ(Evenements::TexteInscription(QString::fromUtf8(c.detail)), QString::fromUtf8(c.attendu));
}

}  // namespace
