// The two-way run between the planned events and the desktop calendar, on
// the in-memory Outlook, on radicale's CalDAV calendar, and without Outlook.

#include "../platform/PairRadicale.h"
#include "../platform/ProxyDav.h"
#include "BaseTest.h"
#include "FixtureGoogle.h"
#include "LecteursEvenements.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/ProtectionParametres.h"
#include "platform/outlook/OutlookMemoire.h"
#include "sync/ModOutlook.h"
#include "sync/SynchroOutlook.h"
#include "sync/TableSyncGCal.h"
#include "sync/TimeMod.h"
#include "core/MessageBox.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace Outlook;

// The clock the runs are given, 5 March 2026 at 08:00. The dates in the tests are chosen around
// it: 3 March is two days before, 4 April thirty days after, and an event written by a run carries
// it in DtMAJ as 2026-03-05 08:00:00.
const QDateTime kMaintenant(QDate(2026, 3, 5), QTime(8, 0));

// The link between an event and its appointment, kept at the end of the event's Detail: for the
// identifier abc the text ends with a line break and (OTLabc). The expected texts are built with
// it, so the line break counts in each comparison.
QString Marque(const QString& id) { return QStringLiteral("\r\n(OTL") + id + u')'; }

class SynchroAgendaOutlookTest : public BaseTest {
 protected:
  // The clock is fixed as well as passed to the runs, since SynchroAgendaOutlook takes no time
  // argument. The in-memory calendar is both kept by the fixture and installed as the gateway:
  // most tests hand it over directly, the program's own entry point takes it from the gateway.
  void SetUp() override {
    BaseTest::SetUp();
    EnregistrerLecteursEvenements();
    Horloge::Fixer(kMaintenant);
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("marc"));
    outlook = std::make_shared<OutlookMemoire>();
    DefinirPasserelleOutlook(outlook);
    // The company behind the events, number 7. Its name, contact and address hold apostrophes,
    // accents and quotation marks, so that a text badly escaped or converted on its way to the
    // appointment shows up. Doubled apostrophes are SQL's way of writing one.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, NomContact, Adresse1, CP, Ville, "
                                              "Telephone) VALUES (7, 'L''Atelier d''Éloïse', 'Éloïse « Lou » Durand', "
                                              "'3 rue de l''Église', '75011', 'Paris', '01 43 55 66 77')")));
  }
  // The gateway is set outside the fixture object, so it is taken away before the base class
  // cleans up; otherwise it would keep this test's calendar alive for the next one.
  void TearDown() override {
    DefinirPasserelleOutlook(nullptr);
    BaseTest::TearDown();
  }
  // Inserts an event and returns its number. By default it belongs to marc and to company 7, and
  // was created on 1 March, before its own date. DtMAJ is always 2026-03-01 09:00:00, so a test
  // can tell from that column whether a run wrote the row.
  qint64 Evenement(const QString& date, const QString& detail, const QString& utilisateur = QStringLiteral("marc"),
                   qint64 numSoc = 7, const QString& creation = QStringLiteral("2026-03-01 09:00:00")) {
    // An EXPECT and not an ASSERT: googletest's fatal checks return without a value and so can't
    // be used in a function that returns one.
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail, DtMAJ) VALUES (?, ?, ?, ?, ?, '2026-03-01 09:00:00')"),
                               {numSoc, date, creation, utilisateur, detail}));
    return base->DernierNum();
  }
  // One column of one event, as text. The number is bound, but the column name is pasted into the
  // query, so pass literal names.
  QString Champ(const QString& colonne, qint64 num) {
    return base->Valeur(QStringLiteral("SELECT ") + colonne + QStringLiteral(" FROM Evenements WHERE Num = ?"), {num})
        .valeur.toString();
  }
  // The appointments of the whole of 2026, wide enough to hold those a run leaves outside its own
  // window. A null QTime with a valid date gives midnight. A series would count once per
  // occurrence, so the sizes compared below are occurrences.
  QList<RendezVous> Tous() {
    return outlook->OccurrencesEntre(QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2027, 1, 1), QTime())).Valeur();
  }
  // Puts an appointment straight into the in-memory calendar, as if the user had typed it there,
  // and returns its identifier. No event knows of it until a run imports it or a test writes its
  // marker into a Detail.
  QString Poser(const QDateTime& debut, const QString& sujet = QStringLiteral("Déjà là"), int duree = 60,
                const std::optional<Recurrence>& recurrence = std::nullopt) {
    RendezVous r;
    r.sujet = sujet;
    r.debut = debut;
    r.duree = duree;
    return outlook->AjouterRendezVous(r, recurrence);
  }
  // Both phases in one go: events towards the calendar first, then the calendar towards the
  // events. The second phase therefore sees the appointments the first has just made and must not
  // bring them back.
  void Synchroniser() { SynchroOutlook::Synchroniser(*base, *outlook, QStringLiteral("marc"), kMaintenant); }
  // The events phase 2 made, their dates and texts.
  QStringList Importes() {
    // NumSoc = -1 tells an imported event from an exported one, which also carries a marker but
    // keeps its company, 7 by default here. The order by date, then number, makes the list
    // comparable element by element.
    return Lignes(QStringLiteral("SELECT DateEvenement, NumSoc, Utilisateur, DateCreationEvt, Detail FROM Evenements "
                                 "WHERE Detail LIKE '%(OTL%' AND NumSoc = -1 ORDER BY DateEvenement, Num"));
  }

  std::shared_ptr<OutlookMemoire> outlook;
};

// Export of one event, field by field. The event's text gives the subject, the company's row gives
// body and place, and the event gets the new identifier appended to its Detail.
TEST_F(SynchroAgendaOutlookTest, UnEvenementPlanifieDevientUnRendezVousRempliDeSaSociete) {
  const qint64 num = Evenement(QStringLiteral("2026-03-10 00:00:00"), QStringLiteral("Rendez-vous chez Dupont pendant 1h"));
  SynchroOutlook::VersOutlook(*base, *outlook, QStringLiteral("marc"), kMaintenant);
  // The event has no hour: its time is 00:00, and such an event is placed at 08:00. Looking for it
  // at midnight would find nothing.
  const auto cree = outlook->RendezVousADebut(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
  ASSERT_TRUE(cree.EstValeur());
  const RendezVous& r = cree.Valeur();
  EXPECT_EQ(r.sujet, QStringLiteral("Rendez-vous chez Dupont pendant 1h"));
  EXPECT_EQ(r.corps, QStringLiteral("L'Atelier d'Éloïse\r\nContact principal : Éloïse « Lou » Durand\r\n Téléphone : "
                                    "01 43 55 66 77"));
  EXPECT_EQ(r.lieu, QStringLiteral("3 rue de l'Église - 75011 Paris"));
  EXPECT_EQ(r.categories, QStringLiteral("Catégorie verte"));
  EXPECT_EQ(r.duree, 60);
  EXPECT_FALSE(r.journeeEntiere);
  EXPECT_FALSE(r.rappel);
  EXPECT_EQ(r.minutesRappel, 10);
  // The original text must stay in front of the marker unchanged, and the marker must hold the
  // identifier the calendar gave. DtMAJ moves from 1 March to the fixed clock, since the row was
  // written.
  EXPECT_EQ(Champ(QStringLiteral("Detail"), num), QStringLiteral("Rendez-vous chez Dupont pendant 1h") + Marque(r.id));
  EXPECT_EQ(Champ(QStringLiteral("DtMAJ"), num), QStringLiteral("2026-03-05 08:00:00"));
}

// A table of texts with the subject and colour category expected for each. Each event has its own
// hour, because the appointment is found again by its start and a minute already taken would stop
// the export.
TEST_F(SynchroAgendaOutlookTest, SujetCategorieEtCreneauSelonLEvenement) {
  struct Cas {
    const char* date;
    QString detail;
    const char* sujet;  // nullptr: the cleaned text
    const char* categorie;
  };
  // The two sides of the length limit. "Réunion " is 8 characters, so 8 + 141 = 149 keeps its full
  // text as subject, while 8 + 142 = 150 is replaced by the short subject "Réunion".
  const QString long149 = QStringLiteral("Réunion ") + QString(141, u'x');
  const QString long150 = QStringLiteral("Réunion ") + QString(142, u'x');
  const Cas cas[] = {
      {"2026-03-06 09:00:00", long149, nullptr, "Catégorie verte"},
      {"2026-03-06 10:00:00", long150, "Réunion", "Catégorie verte"},
      {"2026-03-06 11:00:00", QStringLiteral("Congés d'été"), nullptr, ""},
      {"2026-03-06 12:00:00", QStringLiteral("Appeler M. O'Brien"), nullptr, "Catégorie bleue"},
      {"2026-03-06 13:00:00", QStringLiteral("Envoyer le devis"), nullptr, "Catégorie violette"},
      {"2026-03-06 14:00:00", QStringLiteral("Relance facture 12"), nullptr, "Catégorie rouge"},
      {"2026-03-06 15:00:00", QStringLiteral("Livraison à prévoir"), nullptr, ""},
  };
  for (const Cas& c : cas) Evenement(QString::fromLatin1(c.date), c.detail);
  SynchroOutlook::VersOutlook(*base, *outlook, QStringLiteral("marc"), kMaintenant);
  for (const Cas& c : cas) {
    // The dates are plain ASCII, hence fromLatin1; the expected subjects and categories hold
    // accents and go through fromUtf8. Mixing them up would make "Catégorie" differ from the value
    // read.
    const auto r = outlook->RendezVousADebut(QDateTime::fromString(QString::fromLatin1(c.date), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    ASSERT_TRUE(r.EstValeur()) << c.date;
    EXPECT_EQ(r.Valeur().sujet, c.sujet ? QString::fromUtf8(c.sujet) : c.detail) << c.date;
    EXPECT_EQ(r.Valeur().categories, QString::fromUtf8(c.categorie)) << c.date;
  }
}

// One event for each reason to be left out, and one that does go out as a counter-check. The
// left-out events are recognised by a Detail still equal to what was inserted, without a marker.
TEST_F(SynchroAgendaOutlookTest, CeQuiNEstPasExporte) {
  // These two occupy the minutes the next two events need: 08:00, where the event without an hour
  // would land, and 14:15. A minute already taken in the calendar blocks the export.
  Poser(QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
  Poser(QDateTime(QDate(2026, 3, 9), QTime(14, 15)));
  const qint64 huitHeures = Evenement(QStringLiteral("2026-03-09 00:00:00"), QStringLiteral("Réunion"));
  const qint64 minute = Evenement(QStringLiteral("2026-03-09 14:15:00"), QStringLiteral("Réunion"));
  const qint64 autre = Evenement(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("Réunion"), QStringLiteral("anne"));
  // Its creation date equals its own date, unlike the default of 1 March: that alone keeps it from
  // being exported, as user, company and window would all fit.
  const qint64 historique = Evenement(QStringLiteral("2026-03-10 11:00:00"), QStringLiteral("Réunion"),
                                      QStringLiteral("marc"), 7, QStringLiteral("2026-03-10 11:00:00"));
  // The window's two edges, counted from 5 March 08:00. 3 March 07:59 is one minute more than two
  // days back; 4 April 08:00 is exactly thirty days ahead, and already outside.
  const qint64 avant = Evenement(QStringLiteral("2026-03-03 07:59:00"), QStringLiteral("Réunion"));
  const qint64 apres = Evenement(QStringLiteral("2026-04-04 08:00:00"), QStringLiteral("Réunion"));
  const qint64 supprime = Evenement(QStringLiteral("2026-03-10 12:00:00"), QStringLiteral("Réunion"), QStringLiteral("DELETED"));
  // The user "Tous" counts as marc's own here, so this event is exported although the one of
  // "anne" is not.
  const qint64 tous = Evenement(QStringLiteral("2026-03-10 13:00:00"), QStringLiteral("Réunion d'équipe"), QStringLiteral("Tous"));
  SynchroOutlook::VersOutlook(*base, *outlook, QStringLiteral("marc"), kMaintenant);
  for (const qint64 num : {huitHeures, minute, autre, historique, avant, apres, supprime})
    EXPECT_EQ(Champ(QStringLiteral("Detail"), num), QStringLiteral("Réunion")) << num;
  // Three appointments: the two placed beforehand and the one made for "Tous". A fourth would mean
  // that one of the seven others had slipped through.
  EXPECT_EQ(Tous().size(), 3);
  EXPECT_TRUE(Champ(QStringLiteral("Detail"), tous).contains(QStringLiteral("(OTL")));
}

// An empty marker, (OTL), is no link: the event is exported like an unmarked one. Its Detail isn't
// touched, though, so no identifier is recorded and the second run has to rely on the occupied
// minute.
TEST_F(SynchroAgendaOutlookTest, UnMarqueurSansIdentifiantEstExporteEtGardeTelQuel) {
  const qint64 num = Evenement(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("Réunion\r\n(OTL)"));
  SynchroOutlook::VersOutlook(*base, *outlook, QStringLiteral("marc"), kMaintenant);
  ASSERT_EQ(Tous().size(), 1);
  EXPECT_EQ(Champ(QStringLiteral("Detail"), num), QStringLiteral("Réunion\r\n(OTL)"));
  // Its minute taken now by its own copy: no second one.
  SynchroOutlook::VersOutlook(*base, *outlook, QStringLiteral("marc"), kMaintenant);
  EXPECT_EQ(Tous().size(), 1);
}

// Once linked, an event no longer sends its text: the calendar keeps "Ancien texte" and the event
// "Nouveau texte". The appointment exists, so the event isn't marked deleted either.
TEST_F(SynchroAgendaOutlookTest, UnLienNEstJamaisReecritEtSaMarqueReste) {
  const QString id = Poser(QDateTime(QDate(2026, 3, 10), QTime(10, 0)), QStringLiteral("Ancien texte"));
  const qint64 num = Evenement(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("Nouveau texte") + Marque(id));
  SynchroOutlook::VersOutlook(*base, *outlook, QStringLiteral("marc"), kMaintenant);
  EXPECT_EQ(outlook->RendezVousParId(id).Valeur().sujet, QStringLiteral("Ancien texte"));
  EXPECT_EQ(Champ(QStringLiteral("Detail"), num), QStringLiteral("Nouveau texte") + Marque(id));
  EXPECT_EQ(Champ(QStringLiteral("Utilisateur"), num), QStringLiteral("marc"));
}

// When a linked appointment isn't found, the event becomes DELETED on one condition: the calendar
// must know that it issued this identifier and that the item was then removed. An unknown
// identifier or a failed look-up proves nothing, and the event stays marc's.
TEST_F(SynchroAgendaOutlookTest, SeulUnRendezVousEmisPuisSupprimeMarqueLEvenementSupprime) {
  struct Cas {
    const char* nom;
    // A function and not a ready text, so that the appointment is made and removed when its own
    // case runs, not while the table is being built.
    std::function<QString()> identifiant;
    bool erreurRecherche;
    const char* utilisateur;
  };
  const Cas cas[] = {
      {"supprimé dans le calendrier",
       [&] {
         const QString id = Poser(QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
         outlook->SupprimerRendezVous(id);
         return id;
       },
       false, "DELETED"},
      {"identifiant d'un autre poste", [] { return QStringLiteral("00000000000000000000000000000000000000ff"); }, false, "marc"},
      {"recherche en erreur",
       [&] {
         // Same preparation as in the first case: the item really is gone. The look-up's error
         // makes the difference, and even a message saying the item can't be found must not delete
         // the event.
         const QString id = Poser(QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
         outlook->SupprimerRendezVous(id);
         return id;
       },
       true, "marc"},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    const qint64 num = Evenement(QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Réunion") + Marque(c.identifiant()));
    // Set after the identifier has been prepared, so that the failure falls on the run's first
    // call, the look-up of the linked appointment.
    if (c.erreurRecherche) outlook->EchouerAppel(1, {-2147221233, QStringLiteral("Élément introuvable"), false});
    SynchroOutlook::VersOutlook(*base, *outlook, QStringLiteral("marc"), kMaintenant);
    EXPECT_EQ(Champ(QStringLiteral("Utilisateur"), num), QString::fromLatin1(c.utilisateur)) << c.nom;
    // DtMAJ must change exactly when the user became DELETED: both sides of the comparison are
    // booleans. The string_view makes it compare the characters and not two pointers.
    EXPECT_EQ(Champ(QStringLiteral("DtMAJ"), num) == u"2026-03-05 08:00:00", c.utilisateur == std::string_view("DELETED"))
        << c.nom;
  }
}

// Import alone, without the export phase. Each appointment becomes an event with company -1,
// created at the start of the current day, its text assembled from subject, body, place,
// participants and duration.
TEST_F(SynchroAgendaOutlookTest, UnRendezVousDevientUnEvenementDeLUtilisateurSansSociete) {
  RendezVous prive;
  prive.debut = QDateTime(QDate(2026, 3, 7), QTime(18, 30));
  prive.duree = 45;
  prive.sujet = QStringLiteral("Dîner");
  // A private appointment gives away its time and length and nothing else: "Dîner" must not appear
  // in the event, which reads "Evènement privé" and "pendant 45mn".
  prive.prive = true;
  const QString idPrive = outlook->AjouterRendezVous(prive);
  RendezVous complet;
  complet.debut = QDateTime(QDate(2026, 3, 8), QTime(10, 0));
  // Sixty minutes agree with the "pendant 1h" of the subject, so no duration line is expected in
  // this event, unlike the one whose text says two hours.
  complet.duree = 60;
  complet.sujet = QStringLiteral("Visite « chantier » pendant 1h");
  complet.corps = QStringLiteral("Apporter l'échéancier");
  complet.lieu = QStringLiteral("Quai d'Orsay");
  complet.participants = QStringLiteral("Anne; Paul");
  const QString idComplet = outlook->AjouterRendezVous(complet);
  // The text says two hours: the appointment's hour is written out.
  const QString idDuree = Poser(QDateTime(QDate(2026, 3, 9), QTime(15, 0)), QStringLiteral("Réunion pendant 2h"), 60);
  // Outside the window: never read.
  Poser(QDateTime(QDate(2026, 3, 2), QTime(23, 59)), QStringLiteral("Trop tôt"));
  // One minute after midnight on 4 April is already too late for the import, just as 23:59 on 2
  // March is too early: this phase starts at the beginning of 3 March, not at 08:00.
  Poser(QDateTime(QDate(2026, 4, 4), QTime(0, 1)), QStringLiteral("Trop tard"));

  SynchroOutlook::DepuisOutlook(*base, *outlook, QStringLiteral("marc"), kMaintenant);
  // The comparison is on the full list, so it also proves that the two appointments outside the
  // window brought nothing. The columns are separated by a bar: date, company, user, creation
  // date, text.
  EXPECT_EQ(Importes(), (QStringList{
                            QStringLiteral("2026-03-07 18:30:00|-1|marc|2026-03-05 00:00:00|Evènement privé\r\npendant 45mn") +
                                Marque(idPrive),
                            QStringLiteral("2026-03-08 10:00:00|-1|marc|2026-03-05 00:00:00|Visite « chantier » pendant 1h\r\n"
                                           "Apporter l'échéancier\r\nLieu : Quai d'Orsay\r\nParticipants : Anne; Paul\r\n"
                                           "[Origine:Outlook]") +
                                Marque(idComplet),
                            QStringLiteral("2026-03-09 15:00:00|-1|marc|2026-03-05 00:00:00|Réunion pendant 2h\r\n\r\n"
                                           "pendant 60mn") +
                                Marque(idDuree),
                        }));
  // A second run changes nothing.
  SynchroOutlook::DepuisOutlook(*base, *outlook, QStringLiteral("marc"), kMaintenant);
  EXPECT_EQ(Importes().size(), 3);
}

// The occurrences of a series share one identifier, so the marker alone can't tell their events
// apart; the date has to count as well. Three weekly occurrences from 9 March give the 9th, 16th
// and 23rd.
TEST_F(SynchroAgendaOutlookTest, UneSerieDonneUnEvenementParOccurrenceUneSeuleFois) {
  Recurrence hebdo;
  hebdo.nombre = 3;
  const QString id = Poser(QDateTime(QDate(2026, 3, 9), QTime(9, 0)), QStringLiteral("Point hebdo"), 30, hebdo);
  // The second pass meets three events already marked with the same identifier. It must neither
  // add to them nor pull them all to the date of one occurrence.
  for (int passe = 0; passe < 2; ++passe) {
    Synchroniser();
    const QStringList importes = Importes();
    ASSERT_EQ(importes.size(), 3) << passe;
    const QString detail = QStringLiteral("|-1|marc|2026-03-05 00:00:00|Point hebdo\r\n\r\n[Origine:Outlook]\r\n"
                                          "Evènement récurrent") +
                           Marque(id);
    EXPECT_EQ(importes.at(0), QStringLiteral("2026-03-09 09:00:00") + detail);
    EXPECT_EQ(importes.at(1), QStringLiteral("2026-03-16 09:00:00") + detail);
    EXPECT_EQ(importes.at(2), QStringLiteral("2026-03-23 09:00:00") + detail);
  }
  // The first occurrence's event deleted: it comes back, and the later
  // occurrences' events stay where they are.
  const QString lesSuivantes = QStringLiteral("SELECT Num || ' ' || DateEvenement FROM Evenements WHERE DateEvenement > "
                                              "'2026-03-10' ORDER BY DateEvenement");
  // The number is part of each line, so an event deleted and made again at the same date would be
  // noticed, as well as one that was moved.
  const QStringList suivantes = Lignes(lesSuivantes);
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements WHERE DateEvenement = '2026-03-09 09:00:00'")));
  Synchroniser();
  EXPECT_EQ(Lignes(lesSuivantes), suivantes);
  EXPECT_EQ(Importes().size(), 3);
}

// The calendar decides the date of a linked event. A move inside the window is copied to the
// event; a move out of it, here to 12 May, leaves the event at its old date, without deleting it
// or making another.
TEST_F(SynchroAgendaOutlookTest, UnRendezVousDeplaceDeplaceSonEvenement) {
  const QString id = Poser(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
  const QString loin = Poser(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
  const qint64 num = Evenement(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("Réunion") + Marque(id));
  const qint64 sorti = Evenement(QStringLiteral("2026-03-11 10:00:00"), QStringLiteral("Réunion") + Marque(loin));
  outlook->ModifierRendezVous(id, QStringLiteral("Déjà là"), QString(), QDateTime(QDate(2026, 3, 12), QTime(16, 45)));
  outlook->ModifierRendezVous(loin, QStringLiteral("Déjà là"), QString(), QDateTime(QDate(2026, 5, 12), QTime(16, 45)));
  Synchroniser();
  EXPECT_EQ(Champ(QStringLiteral("DateEvenement"), num), QStringLiteral("2026-03-12 16:45:00"));
  EXPECT_EQ(Champ(QStringLiteral("DtMAJ"), num), QStringLiteral("2026-03-05 08:00:00"));
  // Only the date follows: the appointment's subject is "Déjà là", yet the event's own text and
  // marker stay as they were.
  EXPECT_EQ(Champ(QStringLiteral("Detail"), num), QStringLiteral("Réunion") + Marque(id));
  EXPECT_EQ(Champ(QStringLiteral("DateEvenement"), sorti), QStringLiteral("2026-03-11 10:00:00"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("2")});
}

// The event without an hour is exported at 08:00, and the second phase reads that 08:00 back. It
// must be taken as the same date as 00:00; otherwise each such event would gain an hour it never
// had.
TEST_F(SynchroAgendaOutlookTest, UnEvenementSansHeureExporteAHuitHeuresNeBougePas) {
  const qint64 num = Evenement(QStringLiteral("2026-03-10 00:00:00"), QStringLiteral("Réunion"));
  Synchroniser();
  Synchroniser();
  EXPECT_EQ(Champ(QStringLiteral("DateEvenement"), num), QStringLiteral("2026-03-10 00:00:00"));
  EXPECT_EQ(Tous().size(), 1);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("1")});
  // Any other move of its appointment is followed.
  outlook->ModifierRendezVous(Tous().first().id, QStringLiteral("Réunion"), QString(), QDateTime(QDate(2026, 3, 10), QTime(8, 30)));
  // 08:30 isn't the hour given by default, so this time the move is real and replaces midnight.
  Synchroniser();
  EXPECT_EQ(Champ(QStringLiteral("DateEvenement"), num), QStringLiteral("2026-03-10 08:30:00"));
}

// An existing marker blocks the import whoever owns its row. If marc's rows alone were searched,
// the deleted event would come back and the one of "anne" would be doubled, giving four rows
// instead of two.
TEST_F(SynchroAgendaOutlookTest, UneLigneSupprimeeOuDUnAutreBloqueLaReimportation) {
  const QString supprime = Poser(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
  const QString autre = Poser(QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
  Evenement(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("Réunion") + Marque(supprime), QStringLiteral("DELETED"));
  Evenement(QStringLiteral("2026-03-10 11:00:00"), QStringLiteral("Réunion") + Marque(autre), QStringLiteral("anne"));
  Synchroniser();
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("2")});
}

TEST_F(SynchroAgendaOutlookTest, UneErreurDeLectureDuCalendrierFinitLaPhaseEtGardeLaPremiere) {
  // There to be imported if the listing worked: a single row at the end shows that the second
  // phase stopped before bringing it in.
  Poser(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
  const qint64 num = Evenement(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("Réunion"));
  // Phase 1: the minute's look-up, the creation; then the listing fails.
  outlook->EchouerAppel(3, {-2147467259, QStringLiteral("Échec de la lecture"), false});
  Synchroniser();
  // What the first phase wrote isn't undone by the failure of the second. Losing the marker here
  // would leave an appointment that no event points to.
  EXPECT_TRUE(Champ(QStringLiteral("Detail"), num).contains(QStringLiteral("(OTL")));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("1")});
}

// With no gateway the program's entry point must return without touching the event: neither a
// marker nor a new DtMAJ. The row is read again through a newly opened database.
TEST_F(SynchroAgendaOutlookTest, SansOutlookRienNEstEcritNiDit) {
  DefinirPasserelleOutlook(nullptr);
  const qint64 num = Evenement(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("Réunion"));
  SynchroAgendaOutlook();
  const std::shared_ptr<Base> rouverte = OuvrirBase();
  ASSERT_TRUE(rouverte);
  EXPECT_EQ(rouverte->Valeur(QStringLiteral("SELECT Detail || '|' || DtMAJ FROM Evenements WHERE Num = ?"), {num}).valeur,
            QStringLiteral("Réunion|2026-03-01 09:00:00"));
}

TEST_F(SynchroAgendaOutlookTest, LaRouteDuProgrammeOuvreEtRefermeLaBase) {
  const qint64 num = Evenement(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("Réunion"));
  // The fixture lets go of its database first, so that the entry point has to open one itself.
  // BaseEnCours being empty afterwards shows that it didn't leave it open.
  base.reset();
  SynchroAgendaOutlook();
  EXPECT_FALSE(BaseEnCours());
  const std::shared_ptr<Base> rouverte = OuvrirBase();
  ASSERT_TRUE(rouverte);
  EXPECT_EQ(rouverte->Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {num}).valeur.toString(),
            QStringLiteral("Réunion") + Marque(Tous().first().id));
}

// A deletion seen in the calendar deletes the event's Google copies too.
class SynchroOutlookGoogleTest : public FixtureGoogle {};

// The event, its Google copy and the SyncGCal row joining them are set up by hand. The
// appointment's disappearance must then go through all three: event DELETED, row removed, copy
// deleted at Google.
TEST_F(SynchroOutlookGoogleTest, LEvenementSupprimeDansLeCalendrierPerdSesCopiesGoogle) {
  ASSERT_TRUE(CreerTableSyncGCal());
  google.AccepterJeton("ya29.jeton-de-marc");
  google.Poser(QString::fromLatin1(kAgenda),
               EvenementGoogle(QStringLiteral("copie-1"), QStringLiteral("Réunion"), QStringLiteral("2026-02-23T09:00:00Z"),
                               QStringLiteral("2026-02-23T10:00:00Z"), QStringLiteral("2026-02-19T08:00:00Z")));
  const QString jetons = QStringLiteral("ya29.jeton-de-marc;;;1//r-marc;;;31/12/2099 00:00:00;;;Bearer;;;");
  // The account's settings are a text of key=value lines. The token line is stored protected, so
  // it goes through ProtegerParametre, and it has to contain the token accepted by the test server
  // above.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Droits, Parametres) "
                                            "VALUES ('marc', 'POSTE-A', 'Marc', '', ?)"),
                             {QStringLiteral("UseGoogleAccount=1\r\nAgendaId=%1\r\nListeAgendasIds=\r\nGTokenAccess=%2")
                                  .arg(QString::fromLatin1(kAgenda), *ProtegerParametre(jetons))}));
  auto outlook = std::make_shared<OutlookMemoire>();
  RendezVous r;
  r.debut = QDateTime(QDate(2026, 2, 23), QTime(10, 0));
  // Added, then removed, so that the calendar recognises the identifier as one of its own: an
  // unknown one would leave the event, and its copies, alone.
  const QString id = outlook->AjouterRendezVous(r);
  outlook->SupprimerRendezVous(id);
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                            "VALUES (7, '2026-02-23 10:00:00', '2026-02-01 00:00:00', 'marc', ?)"),
                             {QString(QStringLiteral("Réunion") + Marque(id))}));
  const qint64 num = base->DernierNum();
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO SyncGCal (AgendaId, EventId, NumEvt, DtMaj) VALUES (?, 'copie-1', ?, "
                                            "'2026-02-18 09:00:00')"),
                             {QString::fromLatin1(kAgenda), QString::number(num)}));
  // This fixture isn't the one above, so the time comes from the clock and not from kMaintenant;
  // the event of 23 February has to lie inside the window counted from it.
  SynchroOutlook::VersOutlook(*base, *outlook, QStringLiteral("marc"), Horloge::Maintenant());
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Utilisateur FROM Evenements")), QStringList{QStringLiteral("DELETED")});
  EXPECT_TRUE(Lignes(QStringLiteral("SELECT * FROM SyncGCal")).isEmpty());
  int suppressions = 0;
  // Adds one for each DELETE in the journal of requests. Exactly one is expected, for copie-1:
  // clearing the SyncGCal row without the request would leave the copy in Google's calendar.
  for (const QJsonValue& requete : google.Journal()) suppressions += requete[QStringLiteral("methode")].toString() == u"DELETE";
  EXPECT_EQ(suppressions, 1);
}

// An event in the hour the spring change skips gets no appointment, and the
// run says which, once: a log line and a message naming it.
TEST_F(SynchroAgendaOutlookTest, UnEvenementDansLHeureSauteeEstNommeEtNonExporte) {
  // In Paris the clocks go from 02:00 to 03:00 on 29 March 2026, so 02:30 doesn't exist that day
  // while 03:30 does. The zone is set explicitly, as the result depends on it.
  TimeMod::DefinirFuseau(QTimeZone("Europe/Paris"));
  // Collects the messages instead of showing them, so that their number and text can be checked.
  auto reponses = RepondeurScripte::Installer();
  const qint64 saute = Evenement(QStringLiteral("2026-03-29 02:30:00"), QStringLiteral("Réunion de nuit chez Éloïse"));
  Evenement(QStringLiteral("2026-03-29 03:30:00"), QStringLiteral("Réunion juste après"));
  SynchroOutlook::VersOutlook(*base, *outlook, QStringLiteral("marc"), kMaintenant);
  const QString ligne = QStringLiteral("L'évènement n°%1 « Réunion de nuit chez Éloïse » du 29/03/2026 à 02:30 tombe dans "
                                       "l'heure sautée au passage à l'heure d'été : il n'est pas envoyé.")
                            .arg(saute);
  // Equality with a one-element list checks both the wording and that there was a single message;
  // the event at 03:30 must not be named.
  EXPECT_EQ(reponses->Textes(), QStringList{ligne});
  EXPECT_TRUE(JournalErreurs().contains(ligne));
  ASSERT_EQ(Tous().size(), 1);
  EXPECT_EQ(Tous().first().sujet, QStringLiteral("Réunion juste après"));
  EXPECT_FALSE(Champ(QStringLiteral("Detail"), saute).contains(QStringLiteral("(OTL")));
  // Both the responder and the zone are set outside the fixture, so they are put back to none for
  // the tests that follow.
  DefinirRepondeur(nullptr);
  TimeMod::DefinirFuseau(std::nullopt);
}

// The same run against radicale's calendar.
class SynchroAgendaDavTest : public SynchroAgendaOutlookTest {
 protected:
  // The parent's preparation stays in force, in-memory gateway included; the tests hand over the
  // DAV calendar themselves. Without a ready server the test stops here, before an account is
  // asked of it.
  void SetUp() override {
    SynchroAgendaOutlookTest::SetUp();
    radicale = std::make_unique<PairRadicale>(dossier.filePath(QStringLiteral("radicale")));
    ASSERT_TRUE(radicale->Pret()) << qPrintable(radicale->Erreur());
    dav = std::make_shared<OutlookDav>(radicale->NouveauCompte());
  }
  // Undone in reverse order: the client first, then the server it talks to, then the database.
  void TearDown() override {
    dav.reset();
    radicale.reset();
    SynchroAgendaOutlookTest::TearDown();
  }
  // Holds the server's storage, and is declared before it so that the folder is destroyed after
  // the server.
  QTemporaryDir dossier;
  std::unique_ptr<PairRadicale> radicale;
  std::shared_ptr<OutlookDav> dav;
};

// A round trip through a real server: export, a change made on the server, import, then a run with
// nothing to do. The event without an hour goes along to check that 08:00 read back from the
// server isn't taken for a move either.
TEST_F(SynchroAgendaDavTest, CreeDeplaceDansLeServeurEtRelu) {
  const qint64 num = Evenement(QStringLiteral("2026-03-10 14:30:00"), QStringLiteral("Réunion chez l'Éditeur pendant 1h"));
  const qint64 sansHeure = Evenement(QStringLiteral("2026-03-11 00:00:00"), QStringLiteral("Appeler « Lou »"));
  SynchroOutlook::Synchroniser(*base, *dav, QStringLiteral("marc"), kMaintenant);
  const QString detail = Champ(QStringLiteral("Detail"), num);
  ASSERT_TRUE(SynchroOutlook::EstLie(detail)) << qPrintable(detail);
  // The identifier is taken from the marker itself, so the reading that follows also proves that
  // what was stored in the event is enough to find the item on the server.
  const QString id = SynchroOutlook::IdentifiantMarque(detail);
  const auto lu = dav->RendezVousParId(id);
  ASSERT_TRUE(lu.EstValeur());
  EXPECT_EQ(lu.Valeur().sujet, QStringLiteral("Réunion chez l'Éditeur pendant 1h"));
  EXPECT_EQ(lu.Valeur().lieu, QStringLiteral("3 rue de l'Église - 75011 Paris"));
  EXPECT_EQ(lu.Valeur().duree, 60);
  EXPECT_EQ(Champ(QStringLiteral("DateEvenement"), sansHeure), QStringLiteral("2026-03-11 00:00:00"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("2")});

  // Moved by another client of the server, and one made there.
  ASSERT_FALSE(dav->ModifierRendezVous(id, lu.Valeur().sujet, lu.Valeur().corps, QDateTime(QDate(2026, 3, 13), QTime(9, 15))));
  RendezVous ailleurs;
  ailleurs.debut = QDateTime(QDate(2026, 3, 14), QTime(11, 0));
  ailleurs.duree = 90;
  ailleurs.sujet = QStringLiteral("Salon « Maison & Objet »");
  ASSERT_TRUE(dav->CreerRendezVous(ailleurs).EstValeur());
  SynchroOutlook::Synchroniser(*base, *dav, QStringLiteral("marc"), kMaintenant);
  EXPECT_EQ(Champ(QStringLiteral("DateEvenement"), num), QStringLiteral("2026-03-13 09:15:00"));
  EXPECT_EQ(Champ(QStringLiteral("DateEvenement"), sansHeure), QStringLiteral("2026-03-11 00:00:00"));
  const QStringList importes = Importes();
  ASSERT_EQ(importes.size(), 1);
  EXPECT_TRUE(importes.first().startsWith(QStringLiteral("2026-03-14 11:00:00|-1|marc|2026-03-05 00:00:00|Salon « Maison & Objet »\r\n"
                                                         "\r\npendant 90mn\r\n(OTL")))
      << qPrintable(importes.first());
  // Nothing has changed since the last run, so the count stays at three: the two original events
  // and the one imported from the server.
  SynchroOutlook::Synchroniser(*base, *dav, QStringLiteral("marc"), kMaintenant);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("3")});
}

// The identifiers of one item compared in one form: an account and a
// calendar whose names the server percent-encodes give one event per
// appointment, run after run.
TEST_F(SynchroAgendaDavTest, DesNomsEncodesParLeServeurNeDoublentRien) {
  struct Cas {
    const char* compte;
    const char* agenda;
  };
  // The first two pairs need percent-encoding in an address (accents, spaces, &); the last is
  // plain and serves as comparison.
  const Cas cas[] = {{"marc@acme.fr", "mon agenda été"}, {"zoé+1", "Réunions & co"}, {"simple", "agenda"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.compte);
    // The database is shared by the cases while each has its own account and calendar, so the last
    // case's event must go before the count of one means anything.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    OutlookDav poste(radicale->NouveauCompte(QString::fromUtf8(c.compte), QString::fromUtf8(c.agenda)));
    const qint64 num = Evenement(QStringLiteral("2026-03-10 14:30:00"), QStringLiteral("Réunion chez l'Éditeur"));
    // The first run exports; the later two would reveal a mismatch, as an identifier written one
    // way in the marker and another in the listing would import the appointment as a second event.
    for (int tour = 0; tour < 3; ++tour) SynchroOutlook::Synchroniser(*base, poste, QStringLiteral("marc"), kMaintenant);
    EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("1")});
    const auto tous = poste.OccurrencesEntre(QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2027, 1, 1), QTime()));
    ASSERT_TRUE(tous.EstValeur()) << qPrintable(tous.Erreur().description);
    ASSERT_EQ(tous.Valeur().size(), 1);
    EXPECT_EQ(SynchroOutlook::IdentifiantMarque(Champ(QStringLiteral("Detail"), num)), tous.Valeur().first().id);
    EXPECT_TRUE(poste.RendezVousParId(tous.Valeur().first().id).EstValeur());
  }
}

// The server stored the appointment but its answer came after the wait:
// the same run's second phase finds the appointment made for the event and
// links it, instead of bringing it back as a second event.
TEST_F(SynchroAgendaDavTest, UneReponseArriveeApresLAttenteNeDonnePasDeSecondEvenement) {
  ReglagesDav reglages = radicale->NouveauCompte();
  // The proxy holds back the answer to the PUT for 2500 ms while the client waits 1000, set below.
  // The request itself reaches the server, so the appointment exists although the client sees a
  // failure.
  ProxyDav proxy(radicale->Port(), {QStringLiteral("PUT:retard:2500:1")});
  ASSERT_TRUE(proxy.Pret());
  // Both addresses are sent through the proxy; one left as it was would go straight to the server
  // and escape the delay.
  reglages.agenda = proxy.Devant(reglages.agenda);
  reglages.carnets = proxy.Devant(reglages.carnets);
  reglages.delaiMs = 1000;
  OutlookDav poste(reglages);
  const qint64 num = Evenement(QStringLiteral("2026-03-10 14:30:00"), QStringLiteral("Réunion chez l'Éditeur"));
  // The count and the link are already checked after the first run, since its second phase has to
  // repair the missed answer. The second run shows that the repair holds.
  for (int tour = 0; tour < 2; ++tour) {
    SynchroOutlook::Synchroniser(*base, poste, QStringLiteral("marc"), kMaintenant);
    EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(SynchroOutlook::EstLie(Champ(QStringLiteral("Detail"), num))) << qPrintable(Champ(QStringLiteral("Detail"), num));
  }
  const auto tous = poste.OccurrencesEntre(QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2027, 1, 1), QTime()));
  ASSERT_TRUE(tous.EstValeur());
  EXPECT_EQ(tous.Valeur().size(), 1);
}

// A program stopped between the server's write and the marker's: the next
// run links the appointment the first one made, in either phase.
class PosteArreteApresLEcriture : public OutlookDav {
 public:
  using OutlookDav::OutlookDav;
  // The appointment really is written, but its identifier is thrown away and an error returned.
  // The caller thus has nothing to put in the marker, which is the state a stop between the two
  // writes leaves behind.
  Resultat<QString> CreerRendezVous(const RendezVous& r) override {
    (void)OutlookDav::CreerRendezVous(r);
    return ErreurAutomation{-1, QStringLiteral("arrêté"), true};
  }
};

TEST_F(SynchroAgendaDavTest, UnArretEntreLEcritureEtLaMarqueEstReprisAuTourSuivant) {
  const ReglagesDav reglages = radicale->NouveauCompte();
  const qint64 num = Evenement(QStringLiteral("2026-03-10 14:30:00"), QStringLiteral("Réunion chez l'Éditeur"));
  const qint64 sansHeure = Evenement(QStringLiteral("2026-03-12 00:00:00"), QStringLiteral("Appeler « Lou »"));
  {
    // Only the export runs with the interrupted client, in its own block so that it is gone before
    // the next one connects. An import here could already link the appointments.
    PosteArreteApresLEcriture arrete(reglages);
    SynchroOutlook::VersOutlook(*base, arrete, QStringLiteral("marc"), kMaintenant);
  }
  EXPECT_FALSE(Champ(QStringLiteral("Detail"), num).contains(QStringLiteral("(OTL")));
  struct Tour {
    const char* nom;
    std::function<void(PasserelleOutlook&)> lancer;
  };
  // The events aren't reset between the two entries: the export alone has to link them, and the
  // full run then starts from linked events and must leave them so.
  const Tour tours[] = {
      {"phase d'export seule", [&](PasserelleOutlook& o) { SynchroOutlook::VersOutlook(*base, o, QStringLiteral("marc"), kMaintenant); }},
      {"tour entier", [&](PasserelleOutlook& o) { SynchroOutlook::Synchroniser(*base, o, QStringLiteral("marc"), kMaintenant); }},
  };
  for (const Tour& t : tours) {
    SCOPED_TRACE(t.nom);
    OutlookDav poste(reglages);
    t.lancer(poste);
    EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("2")});
    for (const qint64 n : {num, sansHeure}) EXPECT_TRUE(SynchroOutlook::EstLie(Champ(QStringLiteral("Detail"), n)));
    const auto tous = poste.OccurrencesEntre(QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2027, 1, 1), QTime()));
    ASSERT_TRUE(tous.EstValeur());
    // Two appointments for two events: the one at 14:30 and the one without an hour, placed at
    // 08:00. More would mean that a run had exported again instead of finding the existing item.
    EXPECT_EQ(tous.Valeur().size(), 2);
  }
}

// A series repeated every hour brings at most the bound of events in a run,
// the earliest of the window, and the next run adds none.
TEST_F(SynchroAgendaDavTest, UneSerieHoraireEstBorneeParTour) {
  // An hourly rule without COUNT or UNTIL never ends. Over the window, some thirty-two days, it
  // gives more than 700 occurrences, which is why the import needs a bound per series.
  const QByteArray ics =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//FR\r\nBEGIN:VEVENT\r\nUID:serie-horaire\r\nDTSTAMP:20260301T000000Z\r\n"
      "DTSTART:20260301T080000Z\r\nDTEND:20260301T081500Z\r\nRRULE:FREQ=HOURLY\r\nSUMMARY:Relevé du compteur\r\n"
      "END:VEVENT\r\nEND:VCALENDAR\r\n";
  // Sent as a raw PUT, because the series is described by its iCalendar text and not by a
  // RendezVous. A status below 300 means that the server accepted it.
  ASSERT_LT(dav->Requete("PUT", AdresseDe(dav->Reglages().agenda, QStringLiteral("serie-horaire.ics")), ics,
                         {{"Content-Type", "text/calendar; charset=utf-8"}})
                .Valeur()
                .statut,
            300);
  for (int tour = 0; tour < 2; ++tour) {
    SynchroOutlook::DepuisOutlook(*base, *dav, QStringLiteral("marc"), kMaintenant);
    // The second run must arrive at the same occurrences: if it skipped those already imported
    // before counting, it would add the next batch and the total would grow with each run.
    EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")),
              QStringList{QString::number(SynchroOutlook::kOccurrencesParSerie)});
  }
  // The earliest of the window: from the start of today − 2.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT min(DateEvenement) FROM Evenements")),
            QStringList{QStringLiteral("2026-03-03 00:00:00")});
}

// The export of one event at its save, whose answer came after the wait:
// the next run links the appointment it made instead of a second event.
TEST_F(SynchroAgendaDavTest, LExportDUnEvenementSansReponseEstLieAuTourSuivant) {
  ReglagesDav reglages = radicale->NouveauCompte();
  ProxyDav proxy(radicale->Port(), {QStringLiteral("PUT:retard:2500:1")});
  ASSERT_TRUE(proxy.Pret());
  reglages.agenda = proxy.Devant(reglages.agenda);
  reglages.carnets = proxy.Devant(reglages.carnets);
  reglages.delaiMs = 1000;
  auto poste = std::make_shared<OutlookDav>(reglages);
  // ExporterEvtOutlook receives an event number and no calendar, so the client behind the proxy
  // has to be installed as the gateway, in place of the in-memory one.
  DefinirPasserelleOutlook(poste);
  const qint64 num = Evenement(QStringLiteral("2026-03-10 14:30:00"), QStringLiteral("Réunion chez l'Éditeur"));
  ExporterEvtOutlook(int(num), false, false);
  // No marker yet: the answer was late, so the save ended without an identifier although the
  // server has the appointment.
  EXPECT_FALSE(Champ(QStringLiteral("Detail"), num).contains(QStringLiteral("(OTL")));
  // The full run has to recognise that appointment as the event's own. Importing it would give two
  // events, exporting again two appointments; the checks below exclude both.
  SynchroOutlook::Synchroniser(*base, *poste, QStringLiteral("marc"), kMaintenant);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("1")});
  EXPECT_TRUE(SynchroOutlook::EstLie(Champ(QStringLiteral("Detail"), num)));
  const auto tous = poste->OccurrencesEntre(QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2027, 1, 1), QTime()));
  ASSERT_TRUE(tous.EstValeur());
  EXPECT_EQ(tous.Valeur().size(), 1);
  // Removed while the proxy still exists, since the client's addresses lead through it.
  DefinirPasserelleOutlook(nullptr);
}

}  // namespace
