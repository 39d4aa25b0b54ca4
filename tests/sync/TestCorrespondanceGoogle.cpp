// The conversions between a local event and its Google copy.

#include "BaseTest.h"
#include "LecteursEvenements.h"
#include "sync/CorrespondanceGoogle.h"

#include <gtest/gtest.h>

namespace {

// Gives each test the events folder's readers and two known companies, 7 and 8; the second has
// apostrophes and accents in its name.
class CorrespondanceGoogleTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    EnregistrerLecteursEvenements();
    societes.Ajouter(7, QStringLiteral("ACME"));
    societes.Ajouter(8, QStringLiteral("L'Atelier d'Éloïse"));
  }
  static GCalEvent Google(const QString& titre, const QString& description = QString()) {
    GCalEvent g;
    // Clear comes first, so that the fields a test does not set hold their cleared values; Fin is
    // among them.
    g.Clear();
    g.Titre = titre;
    g.Description = description;
    g.Debut = QDateTime(QDate(2026, 12, 21), QTime(10, 0));
    return g;
  }
  // The values follow the member order of EvenementLocal. The first date, 21 December at 14:30, is
  // the one expected as the start of the Google event.
  static EvenementLocal Local(const QString& detail, qint64 numSoc = 0) {
    return {42, numSoc, QDateTime(QDate(2026, 12, 21), QTime(14, 30)), QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
            QStringLiteral("marc"), detail, QDateTime(QDate(2026, 12, 2), QTime(8, 0))};
  }
  SocietesGoogle societes;
};

// The company name before the colon is found whatever the spaces around the colon and the case.
// With no company in the title the private property decides, and -1 means that neither names a
// known one.
TEST_F(CorrespondanceGoogleTest, LaSocieteVientDuTitreOuDeLaProprietePrivee) {
  struct Cas {
    const char16_t* titre;
    const char16_t* raisonPrivee;
    qint64 attendu;
  };
  const Cas cas[] = {
      {u"ACME : Rendez-vous", u"", 7},  {u"ACME: Rendez-vous", u"", 7},   {u"ACME :Rendez-vous", u"", 7},
      {u"ACME:Rendez-vous", u"", 7},    {u"acme : Réunion", u"", 7},      {u"Sans séparateur", u"L'Atelier d'Éloïse", 8},
      {u"Inconnue : Réunion", u"", -1}, {u"", u"", -1},
  };
  for (const Cas& c : cas) {
    GCalEvent g = Google(QString::fromUtf16(c.titre));
    g.RaisonSociale = QString::fromUtf16(c.raisonPrivee);
    EXPECT_EQ(CorrespondanceGoogle::SocieteGoogle(g, CorrespondanceGoogle::TexteGoogle(g), societes), c.attendu)
        << qPrintable(g.Titre);
  }
}

// The added lines come in a fixed order: place, participants, private. There is no duration line
// here, because the end lies 90 minutes after the start and the text already says 1h30.
TEST_F(CorrespondanceGoogleTest, LeTexteGoogleAjouteLieuDureeParticipantsEtPrive) {
  GCalEvent g = Google(QStringLiteral("Point"), QStringLiteral("Réunion pendant 1h30"));
  g.Fin = g.Debut.addSecs(90 * 60);
  g.Lieu = QStringLiteral("Salle « Sud »");
  g.NomsParticipants = {QStringLiteral("Anne"), QStringLiteral("Zoé")};
  g.Visibilite = QStringLiteral("private");
  EXPECT_EQ(CorrespondanceGoogle::TexteGoogle(g),
            QStringLiteral("Réunion pendant 1h30\r\nLieu: Salle « Sud »\r\nParticipants: Anne, Zoé\r\nEvènement privé"));

  // The text has its own "Lieu:" line, so "ailleurs" is not added. Its 1h30 disagrees with an end
  // 60 minutes after the start, so a line with the real duration is added.
  g = Google(QStringLiteral("Point"), QStringLiteral("Réunion pendant 1h30\r\nLieu: ici"));
  g.Fin = g.Debut.addSecs(60 * 60);
  g.Lieu = QStringLiteral("ailleurs");
  EXPECT_EQ(CorrespondanceGoogle::TexteGoogle(g), QStringLiteral("Réunion pendant 1h30\r\nLieu: ici\r\nDurée: pendant 60 mn"));
}

TEST_F(CorrespondanceGoogleTest, LaLigneTitreNApparaitQuePourUnTitreQuiApporteQuelqueChose) {
  GCalEvent g = Google(QStringLiteral("Réunion"), QStringLiteral("Réunion de chantier"));
  EXPECT_EQ(CorrespondanceGoogle::AvecLigneTitre(QStringLiteral("x"), g, 7, false, societes), QStringLiteral("x"));
  // With company 7 the "ACME : " form tells nothing new, so the text stays "x".
  g.Titre = QStringLiteral("ACME : Réunion");
  EXPECT_EQ(CorrespondanceGoogle::AvecLigneTitre(QStringLiteral("x"), g, 7, false, societes), QStringLiteral("x"));
  // Without a company, the company's form of the title is news.
  EXPECT_EQ(CorrespondanceGoogle::AvecLigneTitre(QStringLiteral("x"), g, -1, false, societes),
            QStringLiteral("x\r\nTitre: ACME : Réunion"));
  // An empty text receives the title line alone, with no line break before it.
  g.Titre = QStringLiteral("Chantier Nord");
  EXPECT_EQ(CorrespondanceGoogle::AvecLigneTitre(QString(), g, 7, true, societes), QStringLiteral("Titre: Chantier Nord"));
}

// The lines that fill a Google field leave the description, of which only "Réunion de chantier"
// remains. The 45 minutes of the duration line set the end: 14:30 becomes 15:15.
TEST_F(CorrespondanceGoogleTest, LEvenementEnvoyeTireSonTitreEtSesLignesDuTexte) {
  auto g = CorrespondanceGoogle::EvenementGoogle(
      Local(QStringLiteral("Réunion de chantier\r\nTitre: Point hebdo\r\nLieu: Salle B\r\nParticipants: Anne\r\nDurée: pendant 45 "
                           "mn\r\nEvènement privé"),
            7),
      societes);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Titre, QStringLiteral("Point hebdo"));
  EXPECT_EQ(g->Lieu, QStringLiteral("Salle B"));
  EXPECT_EQ(g->Visibilite, QStringLiteral("private"));
  EXPECT_EQ(g->Description, QStringLiteral("Réunion de chantier"));
  EXPECT_EQ(g->RaisonSociale, QStringLiteral("ACME"));
  EXPECT_EQ(g->IdCouleur, QStringLiteral("10"));
  EXPECT_EQ(g->Debut, QDateTime(QDate(2026, 12, 21), QTime(14, 30)));
  EXPECT_EQ(g->Fin, QDateTime(QDate(2026, 12, 21), QTime(15, 15)));

  // With no "Titre:" line the title is built from the company and the kind of event, not from the
  // whole first line.
  g = CorrespondanceGoogle::EvenementGoogle(Local(QStringLiteral("Réunion de chantier"), 7), societes);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Titre, QStringLiteral("ACME : Réunion"));
}

// An empty optional means that the event is not sent. The remark "(initialisation)" is enough to
// hold back a call that would otherwise leave with colour 9.
TEST_F(CorrespondanceGoogleTest, SeulsCertainsTypesPartentAvecLeurCouleur) {
  struct Cas {
    const char16_t* detail;
    bool envoye;
    const char* couleur;
  };
  const Cas cas[] = {
      {u"Appeler M. Durand", true, "9"},
      {u"Appeler M. Durand (initialisation)", false, ""},
      {u"Congés", true, "5"},
      {u"Rendez-vous chez Dupont", true, "10"},
      {u"Formation Excel", true, "10"},
      {u"Facture 12 réglée", false, ""},
      {u"Devis envoyé", false, ""},
      {u"Note quelconque", false, ""},
  };
  for (const Cas& c : cas) {
    const auto g = CorrespondanceGoogle::EvenementGoogle(Local(QString::fromUtf16(c.detail)), societes);
    EXPECT_EQ(g.has_value(), c.envoye) << qPrintable(QString::fromUtf16(c.detail)) << " "
                                       << qPrintable(TypeDEvenement(QString::fromUtf16(c.detail)));
    // Guarded, because an event that is not sent has no colour to read.
    if (g) EXPECT_EQ(g->IdCouleur, QLatin1String(c.couleur));
  }
}

// Google's text takes the head of the event, while the origin and "(OTL0001)" lines stay at its
// end. What lies between the two is not checked.
TEST_F(CorrespondanceGoogleTest, UnTexteSurPlusieursLignesRecoitLaModificationDeGoogle) {
  const QString detail = QStringLiteral("Rendez-vous chez Dupont\r\nà confirmer\r\n[Origine: Agenda]\r\n(OTL0001)");
  const QString mis = CorrespondanceGoogle::TexteMisAJour(detail, QStringLiteral("Rendez-vous chez Dupont à 15h"));
  EXPECT_TRUE(mis.startsWith(QStringLiteral("Rendez-vous chez Dupont à 15h"))) << qPrintable(mis);
  EXPECT_TRUE(mis.endsWith(QStringLiteral("[Origine: Agenda]\r\n(OTL0001)"))) << qPrintable(mis);
  EXPECT_EQ(CorrespondanceGoogle::TexteMisAJour(QStringLiteral("Réunion"), QStringLiteral("Réunion à 9h")),
            QStringLiteral("Réunion à 9h"));
}

}  // namespace
