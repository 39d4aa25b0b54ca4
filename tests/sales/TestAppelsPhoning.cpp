// The phoning walk and the call results on a real database file: the order
// of the steps, the campaign code matched with its parenthesis, what the
// pane shows of an entry, and results written on the stored text only.

#include "JournalTest.h"
#include "core/MessageBox.h"
#include "sales/AppelsPhoning.h"
#include "sales/CampagnesStore.h"

#include <gtest/gtest.h>

namespace {

namespace A = AppelsPhoning;

// Runs the phoning functions against a real database file and compares what they return or store
// with exact texts. SetUp adds two companies to the base that JournalTest opens, Entree inserts
// events, and Texte builds their detail in the shape the functions parse. The walk starts from a
// campaign and a position. The display starts from an entry struct passed by the test and reads
// the company, contact and later events from the tables. Results go the other way, onto the stored
// row, and are read back with Lignes.
class AppelsPhoningTest : public JournalTest {
 protected:
  // The parent SetUp has to run first, since it provides the open base. One company has an empty
  // Adresse2 and the other a NULL Adresse1, so both forms of a missing address line are present.
  void SetUp() override {
    JournalTest::SetUp();
    reponses = RepondeurScripte::Installer();
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Adresse1, Adresse2, CP, Ville) VALUES "
        "(45, 'L''Été d''Anaïs', '3 rue de l''Église', '', '29200', 'Brest'), (46, 'Bêta', NULL, 'Bât. B', '75001', 'Paris')")));
  }
  // The same date fills the event and creation columns. Values are bound, so a detail with
  // apostrophes or line breaks needs no escaping.
  void Entree(qint64 num, qint64 numSoc, const QString& date, const QString& detail) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail) VALUES (?, ?, ?, ?, 'Systeme', ?)"),
                               {num, numSoc, date, date, detail}));
  }
  // CRLF stands between the lines and none follows the last, so a result appended later must bring
  // its own separator.
  static QString Texte(int campagne, const char* ligne) {
    return QStringLiteral("Campagne Phoning (CPG%1)\r\n").arg(campagne) + QString::fromUtf8(ligne) +
           QStringLiteral("\r\nEtat : Initialisé\r\nModèle : Script");
  }
  // Each entry found becomes the next position, so the starting entry itself is not in the list.
  // The limit of five steps ends the loop even if a step kept returning the same entry.
  QList<qint64> Marcher(const A::Campagne& campagne, qint64 depart, bool avant) {
    QList<qint64> vus;
    qint64 position = depart;
    for (int i = 0; i < 5; ++i) {
      const std::optional<A::Entree> e = avant ? A::Suivante(*base, campagne, position) : A::Precedente(*base, campagne, position);
      if (!e) break;
      vus << e->num;
      position = e->num;
    }
    return vus;
  }
};

// Campaigns 12, 112 and 121 share digits, so a match on the bare number would mix them up: (CPG12)
// with both parentheses is found in neither (CPG112) nor (CPG121). Entry 105, at 23:59:59, is
// still in the campaign's day, while 150, two seconds later, is outside it for the forward walk.
TEST_F(AppelsPhoningTest, SuivantEtPrecedentDansLOrdreDesNumeros) {
  const QString jour = QStringLiteral("2026-03-15 09:00:00");
  Entree(101, 45, jour, Texte(12, "A B, (0123456789)[1]"));
  Entree(102, 45, jour, Texte(112, "C D, (0123456789)[2]"));
  Entree(105, 46, QStringLiteral("2026-03-15 23:59:59"), Texte(12, "E F, (0123456789)[3]"));
  Entree(150, 46, QStringLiteral("2026-03-16 00:00:01"), Texte(12, "Lendemain, (0123456789)[4]"));
  Entree(200, 45, jour, Texte(121, "G H, (0123456789)[5]"));
  Entree(230, 45, jour, Texte(12, "I J, (0123456789)[6]"));
  const A::Campagne douze{12, QStringLiteral("2026-03-15 09:00:00")};
  // Position -1 is below every number inserted, so the walk begins at the first matching entry.
  EXPECT_EQ(Marcher(douze, -1, true), (QList<qint64>{101, 105, 230}));
  // Backwards the day has no upper bound, as designed: 150 is reached.
  EXPECT_EQ(Marcher(douze, 230, false), (QList<qint64>{150, 105, 101}));
  EXPECT_EQ(Marcher(A::Campagne{112, jour}, -1, true), QList<qint64>{102});
  EXPECT_EQ(Marcher(A::Campagne{121, jour}, -1, true), QList<qint64>{200});
  // Without a campaign nothing moves.
  EXPECT_EQ(Marcher(A::Campagne{0, jour}, -1, true), QList<qint64>{});
  // A campaign number without a date is not enough either.
  EXPECT_EQ(Marcher(A::Campagne{12, QString()}, -1, true), QList<qint64>{});
}

// The phone number is the content of the last parenthesis: with "(RH) (01 23 45 67 89)[45]" the
// role is skipped, and with "(RH) ()[45]" the result is empty rather than RH.
TEST_F(AppelsPhoningTest, LeBlocSocieteLeNumeroEtLesNoms) {
  const struct {
    const char* ligne;
    const char* numero;
  } cas[] = {
      {"Jean Dupont, Directeur (01 23 45 67 89)[45]", "01 23 45 67 89"},
      {"Jean Dupont, Directeur (RH) (01 23 45 67 89)[45]", "01 23 45 67 89"},
      {"Jean Dupont, Directeur (RH) ()[45]", ""},
      {"Jean Dupont, Directeur [45]", ""},
      {"Jean Dupont (0123456789)", "0123456789"},
  };
  for (const auto& c : cas) EXPECT_EQ(A::NumeroDeLigne(QString::fromUtf8(c.ligne)), QString::fromUtf8(c.numero)) << c.ligne;
  Entree(300, 45, QStringLiteral("2026-03-15 09:00:00"), Texte(12, "Jean Dupont, Directeur (01 23 45 67 89)[45]"));
  Entree(301, 45, QStringLiteral("2026-04-02 14:00:00"), QStringLiteral("Campagne Mailing (CPG13)\r\nRelance"));
  Entree(302, 45, QStringLiteral("2026-04-03 14:00:00"), QStringLiteral("Plus tard encore"));
  const A::Affichage a = A::Afficher(*base, {300, 45, Texte(12, "Jean Dupont, Directeur (01 23 45 67 89)[45]")});
  // The empty Adresse2 leaves no blank line. The recipient line is cut before its last
  // parenthesis, which puts the number and the bracket on a line of their own.
  EXPECT_EQ(a.societe, QStringLiteral("L'Été d'Anaïs\r\n3 rue de l'Église\r\n29200 Brest\r\nJean Dupont, Directeur\r\n(01 23 45 67 89)[45]"));
  EXPECT_EQ(a.numero, QStringLiteral("01 23 45 67 89"));
  EXPECT_EQ(a.prenom, QStringLiteral("Jean"));
  EXPECT_EQ(a.nom, QStringLiteral("Dupont"));
  // Only the company's first later event is shown.
  EXPECT_EQ(a.detail, Texte(12, "Jean Dupont, Directeur (01 23 45 67 89)[45]") +
                          QStringLiteral("\r\nCampagne Mailing (CPG13)\r\nRelance (02/04/2026)"));
  // A company gone: the recipient line alone.
  EXPECT_EQ(A::Afficher(*base, {303, 99, Texte(12, "Zoé Roux, (06 00)[7]")}).societe, QStringLiteral("Zoé Roux,\r\n(06 00)[7]"));
  EXPECT_EQ(A::BlocSociete(QStringLiteral("Bêta"), QString(), QStringLiteral("Bât. B"), QStringLiteral("75001"),
                           QStringLiteral("Paris"), QStringLiteral("A B, (01)[2]")),
            QStringLiteral("Bêta\r\nBât. B\r\n75001 Paris\r\nA B,\r\n(01)[2]"));
  // No address at all: the name, then the recipient line.
  EXPECT_EQ(A::BlocSociete(QStringLiteral("Hélène & Fils"), QString(), QString(), QString(), QString(), QStringLiteral("A B, (01)[2]")),
            QStringLiteral("Hélène & Fils\r\nA B,\r\n(01)[2]"));
}

// The number in square brackets selects the row of Contacts, whose names win over those in the
// line: "Anais Ngstr" with [60] gives Anaïs Ångström. Only when no contact is found are the names
// cut from the line itself.
TEST_F(AppelsPhoningTest, LesNomsSontCeuxDuContactDuNumeroDeLaLigne) {
  // Contact 62 is stored with spaces around its first name, and the expected value has none, so
  // the names must come back trimmed.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Contacts (Num, NumSoc, Prenom, Nom) VALUES (60, 45, 'Anaïs', 'Ångström'), (61, 45, 'Jean-Pierre', 'X'), "
      "(62, 45, ' Zoé ', 'de la Tour')")));
  const struct {
    const char* ligne;
    const char* prenom;
    const char* nom;
  } cas[] = {
      {"Anais Ngstr, Gérante (01 23 45 67 89)[60]", "Anaïs", "Ångström"},
      {"Jean-Pierre X, (06 00 00 00 00)[61]", "Jean-Pierre", "X"},
      {"Zoé de la Tour, (01)[62]", "Zoé", "de la Tour"},
      // No contact of that number, or none at all: the line's own names.
      {"Jean-Pierre Martin, Directeur (01)[99]", "Jean-Pierre", "Martin"},
      {"Éloïse Ångström-Ødegård (01)", "Éloïse", "Ångström-Ødegård"},
  };
  for (const auto& c : cas) {
    const QString ligne = QString::fromUtf8(c.ligne);
    // No row 300 is inserted in this test: the line comes from the struct alone, which lets the
    // loop change it freely.
    const A::Affichage a = A::Afficher(*base, {300, 45, Texte(12, c.ligne)});
    EXPECT_EQ(a.prenom, QString::fromUtf8(c.prenom)) << c.ligne;
    EXPECT_EQ(a.nom, QString::fromUtf8(c.nom)) << c.ligne;
  }
}

// The pane appends a later event of the company to the entry's own text. Saving that text would
// copy (CPG13) into entry 300, and deleting campaign 13 could then take it away too.
TEST_F(AppelsPhoningTest, LeResultatSEcritSurLeTexteStockeSeulement) {
  Entree(300, 45, QStringLiteral("2026-03-15 09:00:00"), Texte(12, "Jean Dupont, Directeur (01 23 45 67 89)[45]"));
  Entree(301, 45, QStringLiteral("2026-03-16 14:00:00"), Texte(13, "Jean Dupont, Directeur (01 23 45 67 89)[45]"));
  const A::Affichage a = A::Afficher(*base, {300, 45, Texte(12, "Jean Dupont, Directeur (01 23 45 67 89)[45]")});
  // Without this the test would prove nothing, as the foreign code must really be in the pane
  // before the result is saved.
  ASSERT_TRUE(a.detail.contains(QStringLiteral("(CPG13)")));
  const QString note = A::LigneNote(QStringLiteral("rappeler l'après-midi"), QStringLiteral("17/12/2026"), QStringLiteral("14:00"));
  const QDateTime maintenant(QDate(2026, 12, 17), QTime(10, 7, 23));
  ASSERT_TRUE(A::EnregistrerResultat(*base, 300, {note}, A::LigneResultat(maintenant, QStringLiteral("marc"), 2)));
  // An empty note list adds only the result line. The state already reads Appelé and must stay
  // there once, with the new line after the earlier ones.
  ASSERT_TRUE(A::EnregistrerResultat(*base, 300, {}, A::LigneResultat(maintenant.addSecs(60), QStringLiteral("marc"), 1)));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = 300")),
            QStringList{QStringLiteral("Campagne Phoning (CPG12)\r\nJean Dupont, Directeur (01 23 45 67 89)[45]\r\n"
                                       "Etat : Appelé\r\nModèle : Script\r\n17/12/2026 14:00 rappeler l'après-midi\r\n"
                                       "17/12/2026 10:07:23 marc : Absent\r\n17/12/2026 10:08:23 marc : Messagerie")});
  // Deleting the other campaign keeps this entry.
  ASSERT_TRUE(CampagnesStore::SupprimerCampagne(*base, 13));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num FROM Evenements")), QStringList{"300"});
  // Neither -1 nor 999 is an entry here, so writing to a missing row must return false instead of
  // passing silently.
  EXPECT_FALSE(A::EnregistrerResultat(*base, -1, {}, QStringLiteral("x")));
  EXPECT_FALSE(A::EnregistrerResultat(*base, 999, {}, QStringLiteral("x")));
  EXPECT_EQ(A::CouleurResultat(0), QColor(96, 96, 96));
  EXPECT_EQ(A::CouleurResultat(2), QColor(96, 96, 96));
  for (const int i : {1, 3, 4, 5}) EXPECT_EQ(A::CouleurResultat(i), QColor(192, 192, 192)) << i;
}

// The typed day and time become the event date, 2026-12-18 14:00:00, while the creation date is
// the moment of writing. The apostrophe is stored as a space here, unlike in a note line added to
// a call result, which keeps it.
TEST_F(AppelsPhoningTest, UneNoteRapideDevientUnEvenementDeLaSociete) {
  const std::optional<qint64> num =
      A::EcrireNote(*base, 45, QStringLiteral("rappeler l'après-midi"), QStringLiteral("18/12/2026"), QStringLiteral("14:00"),
                    QStringLiteral("marc"));
  ASSERT_TRUE(num);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail FROM Evenements")),
            QStringList{"45|2026-12-18 14:00:00|2026-12-17 10:07:23|marc|rappeler l après-midi"});
}

}  // namespace
