// The rules of the home screen's content, without its window: guide or
// summary, the day's caption, the trend, the tip of the day and the size.

#include "BaseTest.h"
#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "shell/ContenuAccueil.h"

#include <gtest/gtest.h>

namespace {

using namespace ContenuAccueil;

TEST(ChoixDuContenu, PeuDEntreesOuvrentLeGuide) {
  struct Cas {
    int ecran;
    const char* nombre;
    const char* recherche;
    Contenu attendu;
  };
  // Without a search, 10 entries still give the guide and 11 the summary. A search text gives the
  // summary even for 3 entries, and screen 3 gives the campaign guide whatever the other two
  // arguments say here. The count is read out of the caption's text, so an empty caption is a case
  // of its own.
  const Cas cas[] = {
      {1, " 10 occurrences", "", Contenu::Guide},   {1, " 11 occurrences", "", Contenu::Resume},
      {1, " 3 occurrences", "dur", Contenu::Resume}, {1, "", "", Contenu::Guide},
      {3, " 500 occurrences", "dur", Contenu::GuideCampagne}, {0, " 0 occurrences", "", Contenu::Guide},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(Choisir(c.ecran, QString::fromLatin1(c.nombre), QString::fromLatin1(c.recherche)), c.attendu) << c.nombre;
}

TEST(LegendeDuJour, SingulierPlurielEtAucune) {
  EXPECT_EQ(LegendeActions(0).legende, QStringLiteral("Vous n'avez aucune action programmée pour aujourd'hui"));
  EXPECT_FALSE(LegendeActions(0).souligne);
  EXPECT_EQ(LegendeActions(1).legende, QStringLiteral("Vous avez une action programmée pour aujourd'hui"));
  EXPECT_EQ(LegendeActions(12).legende, QStringLiteral("Vous avez 12 actions programmées pour aujourd'hui"));
  EXPECT_TRUE(LegendeActions(12).souligne);
}

TEST(TendanceDeLActivite, ChoisitImageEtLegende) {
  struct Cas {
    std::array<int, 4> semaines;
    const char* legende;
    const char* image;
  };
  // The first number is the most recent week. Five actions in four weeks are enough for a trend,
  // as in 1, 2, 1, 1, while four are too few and leave the picture name empty.
  const Cas cas[] = {
      {{1, 2, 1, 1}, "Votre activité est au beau fixe", "Meteo1.jpg"},
      {{2, 3, 3, 3}, "Votre activité décroit quelque peu", "Meteo3.jpg"},
      {{2, 2, 2, 3}, "Votre activité décroit", "Meteo4.jpg"},
      {{10, 10, 10, 10}, "Votre activité se maintient", "Meteo2.jpg"},
      {{3, 1, 1, 0}, "Votre activité est au beau fixe", "Meteo1.jpg"},
      {{1, 1, 1, 1}, "Trop peu d'actions pour dégager une tendance", ""},
      {{0, 0, 0, 0}, "Trop peu d'actions pour dégager une tendance", ""},
  };
  for (const Cas& c : cas) {
    const Tendance t = CalculerTendance(c.semaines);
    EXPECT_EQ(t.legende, QString::fromUtf8(c.legende)) << c.semaines[0] << c.semaines[1] << c.semaines[2] << c.semaines[3];
    EXPECT_EQ(t.image, QString::fromLatin1(c.image));
  }
  // Both figures fit the two recent weeks minus the two before, as a percentage of all four: 5 - 6
  // over 11 is -9.09, taken down to -10, and 4 - 5 over 9 is -11.1, taken down to -12. Rounding
  // towards zero would give -9 and -11.
  EXPECT_EQ(IndiceTendance({2, 3, 3, 3}), -10) << "rounded towards minus infinity";
  EXPECT_EQ(IndiceTendance({2, 2, 2, 3}), -12);
}

class AstucesTest : public EnvironnementTest {
 protected:
  // Each tip carries its own line number, so the text that comes back tells which place was
  // chosen.
  Astuces Lire(int lignes) {
    QStringList texte;
    for (int i = 1; i <= lignes; ++i) texte << QStringLiteral("Astuce %1").arg(i);
    const QString fichier = Dossier(QStringLiteral("programmes/Brennix")) + QStringLiteral("/tooltips.txt");
    Fichiers::EcrireFichier(fichier, texte.join(QStringLiteral("\r\n")), 0);
    Astuces astuces;
    astuces.Lire(fichier);
    return astuces;
  }
};

TEST_F(AstucesTest, LaSecondeChoisitLAstuce) {
  const Astuces douze = Lire(12);
  // The expected places fit the second times nbAstuces over 60, cut to a whole number, with place
  // 0 replaced by place 8. With 13, second 4 gives 0 and so tip 8, second 5 gives 1 and second 56
  // gives 12.
  EXPECT_EQ(douze.nbAstuces, 13);
  for (int s : {0, 4}) EXPECT_EQ(douze.DuMoment(s), QStringLiteral("Astuce 8")) << s;
  EXPECT_EQ(douze.DuMoment(5), QStringLiteral("Astuce 1"));
  for (int s : {56, 59}) EXPECT_EQ(douze.DuMoment(s), QStringLiteral("Astuce 12")) << s;
  const Astuces trois = Lire(3);
  EXPECT_TRUE(trois.DuMoment(14).isEmpty()) << "place 8 holds no tip";
  EXPECT_EQ(trois.DuMoment(15), QStringLiteral("Astuce 1"));
  EXPECT_EQ(trois.DuMoment(44), QStringLiteral("Astuce 2"));
  EXPECT_EQ(trois.DuMoment(45), QStringLiteral("Astuce 3"));
}

TEST_F(AstucesTest, VingtAstucesAuPlusEtRienSansFichier) {
  const Astuces trente = Lire(30);
  // Only the first 20 of the 30 lines are kept, and nbAstuces is again one more than the tips
  // held.
  EXPECT_EQ(trente.nbAstuces, 21);
  EXPECT_EQ(trente.DuMoment(59), QStringLiteral("Astuce 20"));
  Astuces aucune;
  aucune.Lire(Racine() + QStringLiteral("/absent.txt"));
  EXPECT_EQ(aucune.nbAstuces, 0);
  EXPECT_TRUE(aucune.DuMoment(30).isEmpty());
}

TEST(TailleDeLAccueil, LimitesPuisPlafondDeLaFenetrePrincipale) {
  // The asked size is raised to at least 9000 by 5500, then held to 70% of the main window: 12000
  // x 0.7 = 8400 wins over the minimum of 9000, while 5500 stays under 6300.
  EXPECT_EQ(LimiterTaille(QSize(12000 / 1.8, 9000 / 1.8), QSize(12000, 9000)), QSize(8400, 5500));
  // Here 16666 is cut to the widest allowed, 14600, and the height of 11111 passes unchanged.
  EXPECT_EQ(LimiterTaille(QSize(30000 / 1.8, 20000 / 1.8), QSize(30000, 20000)), QSize(14600, 11111));
  EXPECT_EQ(LimiterTaille(QSize(100, 100), QSize(30000, 7000)), QSize(9000, 4900));
  EXPECT_EQ(LimiterTaille(QSize(100, 100), std::nullopt), QSize(9000, 5500));
  EXPECT_EQ(DecalageHaut(false, QStringLiteral("C:/Users/x/AppData/Roaming")), 2680);
  EXPECT_EQ(DecalageHaut(true, QStringLiteral("C:/Users/x/AppData/Roaming")), 2845);
  EXPECT_EQ(DecalageHaut(true, QStringLiteral("/home/x/.local/share")), 2740);
}

class ComptesTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
  }
  // The event's own date comes first, then the date it was entered. A failed ASSERT here only
  // leaves this helper; the calling test goes on and is marked as failed.
  void Evenement(const QDateTime& date, const QDateTime& creation, const char* utilisateur = "jdupont") {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (DateEvenement, DateCreationEvt, Utilisateur) "
                                              "VALUES (?, ?, ?)"),
                               {Horloge::TexteBase(date), Horloge::TexteBase(creation), QString::fromLatin1(utilisateur)}));
  }
  // A fixed moment, so the day and week limits do not depend on when the tests run.
  const QDateTime maintenant{QDate(2024, 3, 5), QTime(10, 0)};
};

TEST_F(ComptesTest, LesActionsDuJourSontCellesPlanifieesAvantLeurDate) {
  const QDateTime matin(maintenant.date(), QTime(0, 0));
  // The two that count are the first and the last second of the day, 86399 being 23:59:59, both
  // entered the day before. The others fail one condition each: next day, previous day, entered at
  // its own date, another user.
  Evenement(matin, maintenant.addDays(-1));
  Evenement(matin.addSecs(86399), maintenant.addDays(-1));
  Evenement(matin.addDays(1), maintenant.addDays(-1));
  Evenement(matin.addSecs(-1), maintenant.addDays(-2));
  Evenement(maintenant, maintenant);
  Evenement(maintenant, maintenant.addDays(-1), "mmartin");
  EXPECT_EQ(CompterActionsDuJour(*base, QStringLiteral("jdupont"), maintenant.date()), 2);
}

TEST_F(ComptesTest, LesSemainesVontDeSeptJoursEnSeptJours) {
  // Entered long before any of the dates below, so that the creation date cannot be what leaves an
  // event out.
  const QDateTime ancien = maintenant.addDays(-60);
  Evenement(maintenant.addDays(1).addSecs(-1), ancien);  // W1, planned
  Evenement(maintenant.addDays(-7), ancien);               // W1, lower bound
  Evenement(maintenant.addDays(-7).addSecs(-1), ancien);   // W2
  Evenement(maintenant.addDays(-14), ancien);              // W2
  Evenement(maintenant.addDays(-20), ancien);              // W3
  Evenement(maintenant.addDays(-28), ancien);              // W4
  Evenement(maintenant.addDays(-28).addSecs(-1), ancien);  // none
  Evenement(maintenant.addDays(1), ancien);                // none
  Evenement(maintenant.addDays(-3), ancien, "mmartin");
  // The first week runs from seven days back, included, to one day ahead, excluded, so it also
  // takes in what is planned for the next hours. Each lower limit tried belongs to the more recent
  // week, and one second earlier falls in the next.
  EXPECT_EQ(CompterSemaines(*base, QStringLiteral("jdupont"), maintenant), (std::array<int, 4>{2, 2, 1, 1}));
}

}  // namespace
