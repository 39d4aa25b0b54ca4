// The notes of an Outlook contact mined by the contact import: history
// events of the company and the people whose addresses the notes hold, on a
// real database.

#include "BaseTest.h"
#include "LecteursEvenements.h"
#include "core/Horloge.h"
#include "sync/NotesContactsOutlook.h"

#include <gtest/gtest.h>

namespace {

using namespace NotesOutlook;

class NotesContactsOutlookTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    EnregistrerLecteursEvenements();
    Horloge::Fixer(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
  }
  // Rows come back in creation order as fields joined by "|", which is the form the expected
  // strings are built in.
  QStringList Evenements() {
    return Lignes(QStringLiteral("SELECT NumSoc, DateEvenement, Utilisateur, Detail, DateCreationEvt, DtMAJ FROM Evenements "
                                 "ORDER BY Num"));
  }
  QStringList Contacts() { return Lignes(QStringLiteral("SELECT NumSoc, Prenom, Nom, Email, Telephone FROM Contacts ORDER BY Num")); }
};

// The last two columns of an expected row, the creation and update stamps. Both equal the clock
// fixed in SetUp, so the two must be changed together.
constexpr const char* kCree = "|2026-03-05 09:00:00|2026-03-05 09:00:00";

TEST_F(NotesContactsOutlookTest, LesLignesDateesDonnentLHistorique) {
  struct Cas {
    QString notes;
    QStringList evenements;  // date|detail
  };
  // In the first case the opening line goes to the 1970 date, the dated line starts a second
  // event, and the undated line after it joins that event. The time 14h30 is picked out of the
  // text and stays in it. In the second case "14:30" is not taken as a time: the event stays at
  // midnight and the detail loses the colon.
  const Cas cas[] = {
      {QStringLiteral("Client depuis 2005\r\nLe 12/03/2010 appel de M. Martin 14h30\r\nrappeler en mai"),
       {QStringLiteral("1970-01-01 00:00:00|Client depuis 2005"),
        QStringLiteral("2010-03-12 14:30:00|appel de M. Martin 14h30\r\nrappeler en mai")}},
      {QStringLiteral("Historique\r\nLe 12/03/2010 14:30 rendez-vous"),
       {QStringLiteral("1970-01-01 00:00:00|Historique"), QStringLiteral("2010-03-12 00:00:00|1430 rendez-vous")}},
      // The first line follows the 1970 date, so its own date is text; its
      // time is read.
      {QStringLiteral("Le 12/03/2010 à 11h"), {QStringLiteral("1970-01-01 11:00:00|Le 12/03/2010 à 11h")}},
      {QStringLiteral("Une seule ligne d'« historique »"), {QStringLiteral("1970-01-01 00:00:00|Une seule ligne d'« historique »")}},
      {QString(), {QStringLiteral("1970-01-01 00:00:00|")}},
      {QStringLiteral("12/03/2010"), {QStringLiteral("2010-03-12 00:00:00|")}},
      {QStringLiteral("Début\r\n\r\n ... \r\n--\r\nfin"), {QStringLiteral("1970-01-01 00:00:00|Début\r\nfin")}},
  };
  for (const Cas& c : cas) {
    // Empties the table so that each case is compared with its own events only.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    ImporterHistoriqueNotes(*base, c.notes, 42);
    QStringList attendus;
    for (const QString& e : c.evenements) {
      // Splits at the first bar to slip the user name in. "1970-01-01 00:00:00|Historique" becomes
      // "42|1970-01-01 00:00:00|Reprise|Historique" followed by the two stamps; mid() keeps the
      // bar.
      const qsizetype barre = e.indexOf(u'|');
      attendus << QStringLiteral("42|") + e.left(barre) + QStringLiteral("|Reprise") + e.mid(barre) + QString::fromLatin1(kCree);
    }
    EXPECT_EQ(Evenements(), attendus) << qPrintable(c.notes);
  }
}

// "Jdupont" is read as an initial and a surname, but "Bruno" and "Claire" stay whole although they
// too begin with two consonants. In "P Durand" the space is kept after the added point, hence the
// two spaces.
TEST_F(NotesContactsOutlookTest, LeNomDUnePersonneDepuisSonAdresse) {
  const struct {
    const char* local;
    const char* nom;
  } cas[] = {{"Jdupont", "J. Dupont"}, {"Bruno", "Bruno"}, {"Claire", "Claire"}, {"Jean Dupont", "Jean Dupont"},
             {"P Durand", "P.  Durand"}, {"X", "X"}, {"", ""}, {"Anne", "Anne"}};
  for (const auto& c : cas) EXPECT_EQ(NomDepuisAdresse(QString::fromUtf8(c.local)), QString::fromUtf8(c.nom)) << c.local;
}

TEST_F(NotesContactsOutlookTest, LesAdressesDesNotesDonnentDesContacts) {
  const QString notes = QStringLiteral(
      "Contact : <jean.dupont@acme.fr> pour les devis ; voir aussi mailto:p.durand@acme.fr et jdupont@acme.fr, "
      "jdupont@acme.fr puis bruno@acme.fr et de nouveau jdupont@acme.fr ; Écrire à @acme.fr ou x@acme.fr ; fin");
  QString dernier;
  ExtraireContactsNotes(*base, notes, 42, dernier);
  // Only the last address made is remembered. The second jdupont directly follows the first and is
  // skipped, but the one after bruno is made again. "@acme.fr" has nothing before the sign and
  // gives no contact.
  EXPECT_EQ(Contacts(), (QStringList{
                            QStringLiteral("42|Jean|Dupont|jean.dupont@acme.fr|"),
                            QStringLiteral("42|Durand|P.|p.durand@acme.fr|"),
                            QStringLiteral("42|Dupont|J.|jdupont@acme.fr|"),
                            QStringLiteral("42||Bruno|bruno@acme.fr|"),
                            QStringLiteral("42|Dupont|J.|jdupont@acme.fr|"),
                            QStringLiteral("42||X|x@acme.fr|"),
                        }));
  EXPECT_EQ(dernier, QStringLiteral("x@acme.fr"));
}

TEST_F(NotesContactsOutlookTest, DesNotesCourtesNeSontPasLuesEtUneAdresseEnTeteEstEntiere) {
  QString dernier;
  // The address has 19 characters, and 81 spaces bring the notes to exactly 100, the longest text
  // that is still ignored. The added point makes 101, and the same address is then read.
  const QString courtes = QStringLiteral("jean.dupont@acme.fr") + QString(81, u' ');
  ASSERT_EQ(courtes.size(), 100);
  // dernier is handed in and updated by the call, so passing the same variable again carries the
  // last address over from one text to the next.
  ExtraireContactsNotes(*base, courtes, 42, dernier);
  EXPECT_TRUE(Contacts().isEmpty());
  ExtraireContactsNotes(*base, courtes + u'.', 42, dernier);
  EXPECT_EQ(Contacts(), QStringList{QStringLiteral("42|Jean|Dupont|jean.dupont@acme.fr|")});
  // The address made last in the run is not made again.
  ExtraireContactsNotes(*base, courtes + u'.', 42, dernier);
  EXPECT_EQ(Contacts().size(), 1);
}

}  // namespace
