// The export of one event to the desktop calendar, on the in-memory Outlook.

#include "BaseTest.h"
#include "LecteursEvenements.h"
#include "TemoinBasDePage.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "platform/outlook/OutlookMemoire.h"
#include "shell/NomsShell.h"
#include "sync/ModOutlook.h"

#include <gtest/gtest.h>

namespace {

using namespace Outlook;

// The link between an event row and its appointment is plain text: the export appends "(OTL", the
// identifier and ")" to Detail. The tests therefore look in two places after a call, the gateway
// for the appointment and Detail for the marker.
class ExportEvenementOutlookTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    EnregistrerLecteursEvenements();
    // With the clock held on 5 March 2026, the event dates below, 10 to 13 March, stay in the
    // future whatever day the tests run.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    // One object is both held here and installed as the gateway, so a test can fill the calendar
    // beforehand and read back what the export wrote.
    outlook = std::make_shared<OutlookMemoire>();
    DefinirPasserelleOutlook(outlook);
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville, Telephone) "
                                              "VALUES (7, 'L''Atelier d''Éloïse', '3 rue de l''Église', '75011', 'Paris', "
                                              "'01 43 55 66 77')")));
  }
  void TearDown() override {
    // The gateway is set through a free function and outlives the fixture; left in place, it would
    // be inherited by the next test.
    DefinirPasserelleOutlook(nullptr);
    BaseTest::TearDown();
  }
  // Number 7 is the company SetUp inserts; 0 gives an event without a company. EXPECT_TRUE is used
  // because ASSERT_TRUE cannot stand in a function that returns a value.
  qint64 Evenement(const QString& date, const QString& detail, qint64 numSoc = 7) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail, DtMAJ) VALUES (?, ?, '2026-03-01 09:00:00', 'marc', ?, "
                                              "'2026-03-01 09:00:00')"),
                               {numSoc, date, detail}));
    return base->DernierNum();
  }
  QString Detail(qint64 num) {
    return base->Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {num}).valeur.toString();
  }
  // An invalid QTime with a valid date means midnight, so the range runs over the whole of 2026
  // and holds the dates used here.
  QList<RendezVous> Tous() { return outlook->OccurrencesEntre(QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2027, 1, 1), QTime())).Valeur(); }
  void Occuper(const QDateTime& debut) {
    RendezVous r;
    r.sujet = QStringLiteral("Déjà là");
    r.debut = debut;
    outlook->AjouterRendezVous(r);
  }

  std::shared_ptr<OutlookMemoire> outlook;
};

TEST_F(ExportEvenementOutlookTest, UnEvenementSansHeurePrendLePremierCreneauLibreDuMatin) {
  // 8:00 and 8:30 are taken, so the search by half-hours stops at 9:00.
  Occuper(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
  Occuper(QDateTime(QDate(2026, 3, 10), QTime(8, 30)));
  // A stored time of 00:00:00 counts as no time given, which is what starts the search for a free
  // slot.
  const qint64 num = Evenement(QStringLiteral("2026-03-10 00:00:00"), QStringLiteral("Rendez-vous chez Dupont pendant 1h"));
  ExporterEvtOutlook(int(num), false, false);
  const auto cree = outlook->RendezVousADebut(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
  ASSERT_TRUE(cree.EstValeur());
  const RendezVous& r = cree.Valeur();
  EXPECT_EQ(r.sujet, QStringLiteral("Rendez-vous / Entretien L'Atelier d'Éloïse"));
  // The event's text, a blank line, then the company's name, street, town and telephone, with CRLF
  // between the lines.
  EXPECT_EQ(r.corps, QStringLiteral("Rendez-vous chez Dupont pendant 1h\r\n\r\nL'Atelier d'Éloïse\r\n3 rue de l'Église\r\n"
                                    "75011 Paris\r\ntel: 01 43 55 66 77"));
  EXPECT_EQ(r.lieu, QStringLiteral("3 rue de l'Église - 75011 Paris"));
  EXPECT_EQ(r.categories, QStringLiteral("Catégorie verte"));
  EXPECT_EQ(r.duree, 60);
  EXPECT_FALSE(r.rappel);
  // The reminder is off, yet its lead time is still filled in.
  EXPECT_EQ(r.minutesRappel, 10);
  // The marker goes on a line of its own after the text and carries the identifier of the
  // appointment just created.
  EXPECT_EQ(Detail(num), QStringLiteral("Rendez-vous chez Dupont pendant 1h\r\n(OTL") + r.id + u')');
}

TEST_F(ExportEvenementOutlookTest, SixCreneauxOuLaMinuteExacteOccupesNExportentRien) {
  // Six starts, 8:00 to 10:30, use up the search: 11:00 is free but is not tried.
  for (const QTime heure : {QTime(8, 0), QTime(8, 30), QTime(9, 0), QTime(9, 30), QTime(10, 0), QTime(10, 30)})
    Occuper(QDateTime(QDate(2026, 3, 11), heure));
  Occuper(QDateTime(QDate(2026, 3, 12), QTime(14, 15)));
  const qint64 matin = Evenement(QStringLiteral("2026-03-11 00:00:00"), QStringLiteral("Réunion"));
  // An event with a time of its own asks for 14:15 exactly; when that minute is taken, no other
  // slot is looked for.
  const qint64 minute = Evenement(QStringLiteral("2026-03-12 14:15:00"), QStringLiteral("Réunion"));
  ExporterEvtOutlook(int(matin), false, false);
  ExporterEvtOutlook(int(minute), false, false);
  // Six plus one occupied slots, and nothing added to them.
  EXPECT_EQ(Tous().size(), 7);
  EXPECT_EQ(Detail(matin), QStringLiteral("Réunion"));
  EXPECT_EQ(Detail(minute), QStringLiteral("Réunion"));
}

TEST_F(ExportEvenementOutlookTest, SansSocieteLeSujetEstLeTypeEtUnBlanc) {
  const qint64 num = Evenement(QStringLiteral("2026-03-13 16:00:00"), QStringLiteral("Congés"), 0);
  ExporterEvtOutlook(int(num), false, false);
  ASSERT_EQ(Tous().size(), 1);
  // The blank that separates type and company name stays when the name is empty.
  EXPECT_EQ(Tous().first().sujet, QStringLiteral("Congés "));
  // Name, street and town are empty but keep their line breaks, hence four CRLF in a row; the
  // telephone line is left out altogether.
  EXPECT_EQ(Tous().first().corps, QStringLiteral("Congés\r\n\r\n\r\n\r\n"));
  EXPECT_EQ(Tous().first().lieu, QString());
  EXPECT_EQ(Tous().first().categories, QStringLiteral("Catégorie jaune"));
}

TEST_F(ExportEvenementOutlookTest, UnEvenementLieEstRecritPuisSupprime) {
  const qint64 num = Evenement(QStringLiteral("2026-03-10 00:00:00"), QStringLiteral("Réunion budget"));
  // The calendar is empty, so this first export takes the 8:00 slot; the update further down moves
  // the appointment to midnight.
  ExporterEvtOutlook(int(num), false, false);
  const QString id = Tous().first().id;
  // The text changes but the marker is kept at its end: its identifier turns the next export into
  // an update.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Evenements SET Detail = ? WHERE Num = ?"),
                             {QString(QStringLiteral("Réunion budget reportée\r\n(OTL") + id + u')'), num}));
  ExporterEvtOutlook(int(num), false, false);
  const RendezVous r = outlook->RendezVousParId(id).Valeur();
  // The new text is 23 characters long, so the 24th is the CR that follows it.
  EXPECT_EQ(r.corps.left(24), QStringLiteral("Réunion budget reportée\r"));
  EXPECT_EQ(r.debut, QDateTime(QDate(2026, 3, 10), QTime(0, 0)));  // a date-only event: midnight, as stored
  EXPECT_EQ(r.categories, QStringLiteral("Catégorie verte"));      // not touched by the update
  EXPECT_EQ(Tous().size(), 1);
  // The second argument asks for the deletion of the linked appointment.
  ExporterEvtOutlook(int(num), true, false);
  EXPECT_TRUE(outlook->RendezVousParId(id).EstAbsent());
  // Its appointment gone: nothing is done, the marker stays.
  ExporterEvtOutlook(int(num), false, false);
  EXPECT_TRUE(Tous().isEmpty());
  EXPECT_TRUE(Detail(num).endsWith(QStringLiteral("(OTL") + id + u')'));
}

TEST_F(ExportEvenementOutlookTest, SansMarqueLaSuppressionNeFaitRienEtUnIdentifiantVideDonneOtl) {
  const qint64 num = Evenement(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("Réunion"));
  ExporterEvtOutlook(int(num), true, false);
  EXPECT_TRUE(Tous().isEmpty());
  // The appointment is really stored by the base class; just the identifier handed back is empty.
  class SansIdentifiant : public OutlookMemoire {
   public:
    Resultat<QString> CreerRendezVous(const RendezVous& r) override {
      OutlookMemoire::CreerRendezVous(r);
      return QString();
    }
  };
  DefinirPasserelleOutlook(std::make_shared<SansIdentifiant>());
  ExporterEvtOutlook(int(num), false, false);
  EXPECT_EQ(Detail(num), QStringLiteral("Réunion\r\n(OTL)"));
  // "(OTL)": neither updated nor exported again.
  ExporterEvtOutlook(int(num), false, false);
  EXPECT_EQ(Detail(num), QStringLiteral("Réunion\r\n(OTL)"));
}

TEST_F(ExportEvenementOutlookTest, SansOutlookLaBarreDuBasLeDit) {
  DefinirPasserelleOutlook(nullptr);
  Fenetres::Enregistrer(NomsShell::FormBasDePage::Nom, [] { return new TemoinBasDePage; });
  auto* bas = static_cast<TemoinBasDePage*>(Fenetres::Charger(NomsShell::FormBasDePage::Nom));
  bas->show();
  const qint64 num = Evenement(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("Réunion"));
  ExporterEvtOutlook(int(num), false, false);
  EXPECT_EQ(bas->infos, QStringList{QStringLiteral("Outlook n'est pas disponible sur ce poste")});
  EXPECT_EQ(Detail(num), QStringLiteral("Réunion"));
  // The command line is global, so it is cleared at the end of the test. The EXPECT checks in
  // between do not leave the test on failure, so that line is still reached.
  Principale::LigneDeCommande = QStringLiteral("Auto");
  ExporterEvtOutlook(int(num), false, false);
  EXPECT_EQ(bas->infos.size(), 1);  // the background instance shows nothing
  Principale::LigneDeCommande.clear();
}

}  // namespace
