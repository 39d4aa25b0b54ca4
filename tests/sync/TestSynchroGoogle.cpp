// The two-way run against the tests' Google on a real database: what is
// taken in, linked, asked, deleted and sent.

#include "FixtureGoogle.h"
#include "TemoinBasDePage.h"
#include "TemoinOutlook.h"
#include "AppelsTemoins.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "shell/NomsShell.h"
#include "sync/TableSyncGCal.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// The tests compare this notice by whole-string equality, so its wording and the \r\n in the
// middle must match what the run shows, character for character.
const QString kNotice = QStringLiteral(
    "Attention, les évènements créés sur l'agenda Google ne sont pas liés aux sociétés.\r\nVous pouvez recréer le lien "
    "à partir de la fiche de l'évènement (depuis l'onglet planning)");

class SynchroGoogleTest : public FixtureGoogle {
 protected:
  // The order matters: the base class opens what the later lines write to, and the form's factory
  // has to be registered before Charger asks for that form. The static_cast holds because the
  // factory registered just above builds a TemoinBasDePage. A user name, the Google option and one
  // company, number 7, are the least that the tests below share.
  void SetUp() override {
    FixtureGoogle::SetUp();
    ASSERT_TRUE(CreerTableSyncGCal());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("marc"));
    Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), 1);
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (7, 'ACME')")));
    Fenetres::Enregistrer(NomsShell::FormBasDePage::Nom, [] { return new TemoinBasDePage; });
    bas = static_cast<TemoinBasDePage*>(Fenetres::Charger(NomsShell::FormBasDePage::Nom));
    AppelsTemoins::Oublier();
  }

  // Inserts an event row directly and returns its number. Dates are local wall-clock texts, and
  // dtMaj is the last local change that a run weighs against the link's own DtMaj. The check is an
  // EXPECT because gtest's ASSERT macros only compile in functions that return void.
  qint64 Local(const QString& date, const QString& creation, const QString& detail, const QString& dtMaj,
               qint64 numSoc = 0, const QString& utilisateur = QStringLiteral("marc")) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail, DtMAJ) VALUES (?, ?, ?, ?, ?, ?)"),
                               {numSoc, date, creation, utilisateur, detail, dtMaj}));
    return base->DernierNum();
  }
  // Writes a link as an earlier run would have left it. An event whose DtMAJ is later than dtMaj
  // here counts as changed locally since then; supprime marks a deletion still to be sent to
  // Google. A failed ASSERT leaves this helper only, not the calling test.
  void Lier(const QString& evenement, qint64 num, const QString& dtMaj, bool supprime = false) {
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO SyncGCal (AgendaId, EventId, NumEvt, DtMaj, Deleted) VALUES (?, ?, ?, ?, ?)"),
        {QString::fromLatin1(kAgenda), evenement, QString::number(num), dtMaj, supprime ? 1 : 0}));
  }
  // Each event placed here runs from 09:00 to 10:00 UTC on 23 February 2026. That is why the local
  // side expects 10:00 and a duration of 60 mn. misAJour is in UTC, and a statut of "cancelled"
  // plays an event deleted in Google.
  void PoserGoogle(const QString& id, const QString& titre, const QString& description, const QString& misAJour,
                   const QString& statut = QStringLiteral("confirmed")) {
    QJsonObject e = EvenementGoogle(id, titre, QStringLiteral("2026-02-23T09:00:00Z"), QStringLiteral("2026-02-23T10:00:00Z"),
                                    misAJour);
    e[QStringLiteral("description")] = description;
    e[QStringLiteral("status")] = statut;
    google.Poser(QString::fromLatin1(kAgenda), e);
  }
  // One text per link, "EventId|NumEvt|Deleted", in order of insertion. A null Deleted reads as 0,
  // so an ordinary link ends in "|0" however it was written.
  QStringList Liens() {
    return Lignes(QStringLiteral("SELECT EventId, NumEvt, coalesce(Deleted, 0) FROM SyncGCal ORDER BY rowid"));
  }
  // The journal is not emptied between runs, so the count is cumulative: after a second run, an
  // unchanged number means that this run sent nothing. The path filter keeps requests outside the
  // calendars out of the count.
  int Envois(const char* verbe) {
    int n = 0;
    for (const QJsonValue& r : google.Journal())
      if (r[QStringLiteral("methode")].toString() == QLatin1String(verbe) &&
          r[QStringLiteral("chemin")].toString().startsWith(QStringLiteral("/calendar/v3/calendars/")))
        ++n;
    return n;
  }

  TemoinBasDePage* bas = nullptr;
};

// Two Google events meet five local ones, each local one a different case: same text, to be sent,
// already past, too far ahead, and undated task. The start date is left unset, which makes this a
// first run and brings up the notice.
TEST_F(SynchroGoogleTest, UnPremierRunPrendLiePousseEtNeRenvoiePasCeQuIlATire) {
  PoserGoogle(QStringLiteral("g-libre"), QStringLiteral("Visite"), QStringLiteral("Visite du showroom"),
              QStringLiteral("2026-02-19T08:00:00Z"));
  // With an empty title, the description alone is the text to compare with the local event of the
  // same hour.
  PoserGoogle(QStringLiteral("g-egal"), QString(), QStringLiteral("Rendez-vous chez Dupont pendant 1h"),
              QStringLiteral("2026-02-19T08:00:00Z"));
  // Matches g-egal on both counts: the same Detail, and 10:00 local for 09:00 UTC. It must end up
  // linked, with no copy made on either side.
  const qint64 egal = Local(QStringLiteral("2026-02-23 10:00:00"), QStringLiteral("2026-02-10 09:00:00"),
                            QStringLiteral("Rendez-vous chez Dupont pendant 1h"), QStringLiteral("2026-02-18 09:00:00"));
  // Company 7 is ACME, and that name goes in front of the title sent: "ACME : Réunion".
  const qint64 aEnvoyer = Local(QStringLiteral("2026-02-25 14:00:00"), QStringLiteral("2026-02-10 09:00:00"),
                                QStringLiteral("Réunion de chantier"), QStringLiteral("2026-02-18 09:00:00"), 7);
  // The event's date equals its creation date, down to the second. It is expected to stay out of
  // the links and out of Google.
  const qint64 historique = Local(QStringLiteral("2026-02-18 09:00:00"), QStringLiteral("2026-02-18 09:00:00"),
                                  QStringLiteral("Réunion faite"), QStringLiteral("2026-02-18 09:00:00"));
  // A month after the event of 25 February that is sent, this one is expected to stay local.
  const qint64 lointain = Local(QStringLiteral("2026-03-25 09:00:00"), QStringLiteral("2026-02-10 09:00:00"),
                                QStringLiteral("Réunion annuelle"), QStringLiteral("2026-02-18 09:00:00"));
  // Must stay the last local insert: its number is the highest before the run, so "Num > tache"
  // below finds exactly the events that the run added.
  const qint64 tache = Local(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("2026-02-10 09:00:00"),
                             QStringLiteral("Réunion à caler"), QStringLiteral("2026-02-18 09:00:00"));

  SynchroAgendaGoogle();

  EXPECT_EQ(reponses->Textes(), QStringList{kNotice});
  // The label goes up when the run starts and an empty text clears it at the end. Exactly these
  // two entries also show that nothing else was written there.
  EXPECT_EQ(bas->infos, (QStringList{QStringLiteral("Synchro agenda Google"), QString()}));
  // The Google-only event: a new event of the user without company, linked.
  const QStringList nouveaux = Lignes(QStringLiteral(
      "SELECT NumSoc, DateEvenement, Utilisateur, Detail FROM Evenements WHERE Num > %1 ORDER BY Num").arg(tache));
  ASSERT_EQ(nouveaux.size(), 1);
  // An event taken in gets -1 as its company. Its Detail is built from the description, then the
  // length worked out from start and end, then the title, each on its own line.
  EXPECT_EQ(nouveaux.first(), QStringLiteral("-1|2026-02-23 10:00:00|marc|Visite du showroom\r\nDurée: pendant 60 mn\r\nTitre: Visite"));
  // The equal text linked instead of a second event; the local event sent and linked.
  const QStringList liens = Liens();
  ASSERT_EQ(liens.size(), 3);
  EXPECT_TRUE(liens.contains(QStringLiteral("g-egal|%1|0").arg(egal)));
  // Numbers follow on from one another, so the single event taken in gets the one right after
  // tache.
  EXPECT_TRUE(liens.contains(QStringLiteral("g-libre|%1|0").arg(tache + 1)));
  const QJsonArray stockes = google.Evenements(QString::fromLatin1(kAgenda));
  // The two events placed above plus the one posted by the run.
  ASSERT_EQ(stockes.size(), 3);
  QJsonObject envoye;
  // The id of the posted event is not known beforehand, so it is found by its summary. If none
  // matches, envoye stays empty and the next check ends the test before its fields are read.
  for (const QJsonValue& e : stockes)
    if (e[QStringLiteral("summary")].toString() == u"ACME : Réunion") envoye = e.toObject();
  ASSERT_FALSE(envoye.isEmpty());
  EXPECT_EQ(envoye[QStringLiteral("id")].toString().size(), 32);
  EXPECT_TRUE(liens.contains(QStringLiteral("%1|%2|0").arg(envoye[QStringLiteral("id")].toString()).arg(aEnvoyer)));
  EXPECT_EQ(envoye[QStringLiteral("colorId")].toString(), QStringLiteral("10"));
  EXPECT_EQ(Envois("POST"), 1);  // nothing of what was taken in went back
  // The bars on both sides make the whole number match: "|3|" is not found in "g-x|13|0".
  for (const qint64 jamais : {historique, lointain, tache}) EXPECT_FALSE(Liens().join(u' ').contains(QStringLiteral("|%1|").arg(jamais)));

  // The next run in the same process: no notice, nothing sent again.
  SynchroAgendaGoogle();
  EXPECT_EQ(reponses->Textes(), QStringList{kNotice});
  EXPECT_EQ(Envois("POST"), 1);
  // The events taken in or linked by the first run must not look like local changes to the second,
  // which would send them back as updates.
  EXPECT_EQ(Envois("PUT"), 0);
}

// The same cancelled event is met twice: the user first refuses the deletion, then accepts it. The
// refusal must leave event and link untouched, and acceptance must remove the event, the link and
// the appointment tied to it.
TEST_F(SynchroGoogleTest, UnEvenementSupprimeDansGoogleEstDemandeALUtilisateur) {
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 1);
  TemoinOutlook::Installe outlook;
  const QString rendezVous = outlook.Rendezvous();
  // The mark on the second line ties the event to its desktop appointment. The question to the
  // user shows the first line only, without that mark.
  const qint64 num = Local(QStringLiteral("2026-02-23 10:00:00"), QStringLiteral("2026-02-10 09:00:00"),
                           QStringLiteral("Réunion budget\r\n") + TemoinOutlook::Installe::Marque(rendezVous),
                           QStringLiteral("2026-02-18 09:00:00"));
  Lier(QStringLiteral("g-annule"), num, QStringLiteral("2026-02-18 09:00:00"));
  PoserGoogle(QStringLiteral("g-annule"), QStringLiteral("Réunion budget"), QString(), QStringLiteral("2026-02-19T08:00:00Z"),
              QStringLiteral("cancelled"));
  // With a start date already set, the run is not a first one: the notice does not appear, and the
  // deletion question is the first text shown.
  DebutSynchroGoogle() = QDateTime(QDate(2026, 2, 1), QTime(0, 0));

  // Cancel keeps the event and its link. Because the link survives, the next run finds the same
  // cancelled event and asks again.
  reponses->Prevoir(Reponse::Annuler);
  SynchroAgendaGoogle();
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().first().style, 1);
  EXPECT_EQ(reponses->Textes().first(), QStringLiteral("L'évènement suivant a été supprimé sur l'agenda google,\r\nVoulez-vous "
                                                       "le supprimer de votre base ?\r\n23/02/2026 10:00 Réunion budget"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("1")});
  EXPECT_EQ(Liens().size(), 1);

  reponses->Prevoir(Reponse::Ok);
  SynchroAgendaGoogle();
  EXPECT_EQ(reponses->Questions().size(), 2);  // asked again while Google lists it
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("0")});
  EXPECT_TRUE(Liens().isEmpty());
  EXPECT_FALSE(outlook.Existe(rendezVous));  // its desktop appointment went first
}

// An event in the hour the spring change skips exists in no calendar: it is
// not sent, and the run names it (the date and its text) in the log and
// once to the user.
TEST_F(SynchroGoogleTest, UnEvenementDansLHeureSauteeEstNommeEtNonEnvoye) {
  // The clock moves to 20 March so that 29 March is only nine days ahead. In the first test, an
  // event more than a month away was not sent.
  Horloge::Fixer(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
  DebutSynchroGoogle() = QDateTime(QDate(2026, 3, 15), QTime(0, 0));
  // On 29 March 2026 Paris clocks jump from 02:00 to 03:00, so 02:30 never happens. The event at
  // 01:30 below is the control: same night, but a real time, so it must be sent.
  const qint64 saute = Local(QStringLiteral("2026-03-29 02:30:00"), QStringLiteral("2026-03-10 09:00:00"),
                             QStringLiteral("Réunion de nuit chez Éloïse"), QStringLiteral("2026-03-18 09:00:00"));
  const qint64 avant = Local(QStringLiteral("2026-03-29 01:30:00"), QStringLiteral("2026-03-10 09:00:00"),
                             QStringLiteral("Réunion juste avant"), QStringLiteral("2026-03-18 09:00:00"));
  SynchroAgendaGoogle();
  const QString ligne = QStringLiteral("L'évènement n°%1 « Réunion de nuit chez Éloïse » du 29/03/2026 à 02:30 tombe dans "
                                       "l'heure sautée au passage à l'heure d'été : il n'est pas envoyé.")
                            .arg(saute);
  EXPECT_EQ(reponses->Textes().count(ligne), 1) << qPrintable(reponses->Textes().join(u'|'));
  EXPECT_TRUE(JournalErreurs().contains(ligne)) << qPrintable(JournalErreurs());
  // The single send is the 01:30 event. The skipped one gets no link either, so nothing records it
  // as sent.
  EXPECT_EQ(Envois("POST"), 1);
  EXPECT_TRUE(Liens().join(u' ').contains(QStringLiteral("|%1|").arg(avant)));
  EXPECT_FALSE(Liens().join(u' ').contains(QStringLiteral("|%1|").arg(saute)));
}

// No event 99 exists in Evenements: the link row with Deleted at 1 is all that remembers the
// deletion. Dropping it before Google has accepted would leave the event in Google for good.
TEST_F(SynchroGoogleTest, UneSuppressionEnAttenteResteJusquAuSuccesDeGoogle) {
  PoserGoogle(QStringLiteral("g-parti"), QStringLiteral("Réunion"), QString(), QStringLiteral("2026-01-01T08:00:00Z"));
  Lier(QStringLiteral("g-parti"), 99, QStringLiteral("2026-02-18 09:00:00"), true);
  // Makes the next DELETE fail with a 503. The first run must therefore keep the row as it was,
  // and the second, with no failure planned, sends the deletion again.
  google.Prochaine(QStringLiteral("503@DELETE"));
  SynchroAgendaGoogle();
  EXPECT_EQ(Liens(), QStringList{QStringLiteral("g-parti|99|1")});
  SynchroAgendaGoogle();
  EXPECT_TRUE(Liens().isEmpty());
  // The tests' Google keeps a deleted event in its list and marks it cancelled, so the entry can
  // still be read at index 0.
  EXPECT_EQ(google.Evenements(QString::fromLatin1(kAgenda)).at(0)[QStringLiteral("status")].toString(), QStringLiteral("cancelled"));
}

// Three links, all dated 18 February 09:00, cover who changed since then: the local side only,
// both sides, and Google only. The dates of change on each side decide the direction.
TEST_F(SynchroGoogleTest, UnChangementLocalPartGoogleGagneQuandLesDeuxOntChange) {
  // Changed locally on 19 February, after the link, while Google's copy dates from the 17th,
  // before it. Only this event has to be sent.
  const qint64 local = Local(QStringLiteral("2026-02-24 15:00:00"), QStringLiteral("2026-02-10 09:00:00"),
                             QStringLiteral("Réunion d'équipe déplacée"), QStringLiteral("2026-02-19 09:00:00"));
  Lier(QStringLiteral("g-local"), local, QStringLiteral("2026-02-18 09:00:00"));
  PoserGoogle(QStringLiteral("g-local"), QStringLiteral("Réunion"), QStringLiteral("Réunion d'équipe"),
              QStringLiteral("2026-02-17T08:00:00Z"));
  // Both sides changed after the link: local on the 19th at 09:00, Google on the same day at 12:00
  // UTC. Google's text is expected to replace the local one.
  const qint64 lesDeux = Local(QStringLiteral("2026-02-23 10:00:00"), QStringLiteral("2026-02-10 09:00:00"),
                               QStringLiteral("Réunion client"), QStringLiteral("2026-02-19 09:00:00"));
  Lier(QStringLiteral("g-deux"), lesDeux, QStringLiteral("2026-02-18 09:00:00"));
  PoserGoogle(QStringLiteral("g-deux"), QStringLiteral("Réunion"), QStringLiteral("Réunion client à 11h"),
              QStringLiteral("2026-02-19T12:00:00Z"));
  // A multi-line text: its cleaned form is not inside it, the edit still lands.
  const qint64 lignes = Local(QStringLiteral("2026-02-23 10:00:00"), QStringLiteral("2026-02-10 09:00:00"),
                              QStringLiteral("Réunion fournisseur\r\nà confirmer\r\n(OTL0001)"),
                              QStringLiteral("2026-02-17 09:00:00"));
  // The event's own DtMAJ, 17 February, is older than this link, so only Google's side has
  // changed.
  Lier(QStringLiteral("g-lignes"), lignes, QStringLiteral("2026-02-18 09:00:00"));
  PoserGoogle(QStringLiteral("g-lignes"), QStringLiteral("Réunion"), QStringLiteral("Réunion fournisseur confirmée"),
              QStringLiteral("2026-02-19T12:00:00Z"));
  DebutSynchroGoogle() = QDateTime(QDate(2026, 2, 1), QTime(0, 0));

  SynchroAgendaGoogle();

  // One PUT for three links: the two events where Google's text wins are written locally and not
  // sent back.
  EXPECT_EQ(Envois("PUT"), 1);
  for (const QJsonValue& e : google.Evenements(QString::fromLatin1(kAgenda)))
    if (e[QStringLiteral("id")].toString() == u"g-local")
      EXPECT_EQ(e[QStringLiteral("description")].toString(), QStringLiteral("Réunion d'équipe déplacée"));
  // An update rewrites the description and adds the duration, but no "Titre:" line, unlike an
  // event newly taken in.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = %1").arg(lesDeux)),
            QStringList{QStringLiteral("Réunion client à 11h\r\nDurée: pendant 60 mn")});
  // value(0) gives an empty string if the row is gone, so the checks below fail with a message
  // instead of reading past the list.
  const QString multi = Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = %1").arg(lignes)).value(0);
  EXPECT_TRUE(multi.startsWith(QStringLiteral("Réunion fournisseur confirmée"))) << qPrintable(multi);
  // The mark at the end of the old text must survive the new text from Google, otherwise the event
  // would lose its tie to the desktop appointment.
  EXPECT_TRUE(multi.endsWith(QStringLiteral("(OTL0001)"))) << qPrintable(multi);
  // After a successful send the link's date moves from 18 to 20 February, past the event's own
  // change on the 19th. The next run then sees no local change left to send.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT DtMaj FROM SyncGCal WHERE EventId = 'g-local'")),
            QStringList{QStringLiteral("2026-02-20 10:00:00")});
}

// Answers the first-run notice by starting a second run, as the timer would
// while the box waits.
class RepondeurQuiRelance : public Repondeur {
 public:
  // The text is recorded before the nested start, so a second notice would show up in textes. The
  // nested call must return at once: if it asked anything, it would come back here and start yet
  // another run.
  int Repondre(const QString& texte, int) override {
    textes << texte;
    SynchroAgendaGoogle();
    return Reponse::Ok;
  }
  QStringList textes;
};

TEST_F(SynchroGoogleTest, UnSecondDepartPendantQuUneBoiteAttendEstRefuse) {
  // The test keeps its own shared pointer so that it can read textes after the run, with this
  // object answering in place of the fixture's.
  auto repondeur = std::make_shared<RepondeurQuiRelance>();
  DefinirRepondeur(repondeur);
  SynchroAgendaGoogle();
  EXPECT_EQ(repondeur->textes, QStringList{kNotice});  // the nested start asked nothing
  // One label and one clearing: the refused start must not touch the footer, or it would erase the
  // label of the run still waiting.
  EXPECT_EQ(bas->infos, (QStringList{QStringLiteral("Synchro agenda Google"), QString()}));
}

}  // namespace
