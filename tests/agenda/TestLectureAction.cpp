// The rules of the action editor's live reading and of its save, without a
// window: duration labels, nature rules, the name search on a real file, the
// type tag, the nature check, the time box and the stored text.

#include "BaseTest.h"
#include "agenda/CalendrierMois.h"
#include "agenda/EnregistrementAction.h"
#include "agenda/LectureAction.h"
#include "core/Base.h"

#include <gtest/gtest.h>

namespace EA = EnregistrementAction;

// Checks the rules that read an action's text and those that prepare it for saving, then runs the
// name search against a real database. Tables of cases feed one function at a time, often on both
// sides of a limit. The search rules build on each other: the text is cut into normalised words, a
// word is kept or rejected with the help of the one before it, and a kept word is looked up among
// contacts or companies. RechercheNomTest fills the tables its searches share; the other tests
// need no database. On the saving side a typed hour is normalised first and converted second.
TEST(LectureAction, LibelleDeLaDuree) {
  const struct {
    qint64 minutes;
    const char* libelle;
  } cas[] = {{45, "45 mn"}, {150, "150 mn"}, {151, "3 h"},  {200, "3 h"},   {201, "1/2 j"}, {300, "5 h"},
             {390, "6 h"},  {401, "1 j"},    {700, "12 h"}, {1500, "25 h"}, {1501, "1 j"},  {2160, "2 j"},
             {3600, "2 j"}, {30, "30 mn"}};
  // Hours and days round to the nearest, a half going to the even number: 390 minutes are 6.5
  // hours and read "6 h", while 2160 and 3600 are 1.5 and 2.5 days and both read "2 j". The units
  // don't grow steadily with the duration: 201 gives a half day and 401 a day, yet 300 and 700 are
  // back in hours.
  for (const auto& c : cas) EXPECT_EQ(LectureAction::LibelleDuree(c.minutes), QString::fromUtf8(c.libelle)) << c.minutes;
}

TEST(LectureAction, MotsDeLaPeriodeEtDuDeplacement) {
  EXPECT_EQ(LectureAction::Periodicite(QStringLiteral("Réunion tous les lundis")), QStringLiteral("Hebdomadaire"));
  EXPECT_EQ(LectureAction::Periodicite(QStringLiteral("point chaque semaine")), QStringLiteral("Hebdomadaire"));
  // A weekday alone sets no period; the same day counted as weekly above because "tous les" came
  // before it.
  EXPECT_TRUE(LectureAction::Periodicite(QStringLiteral("Réunion lundi")).isEmpty());
  for (const char* texte : {"Rdv chez le client", "relire le texte", "Rdv au siège", "Intervention sur site"})
    EXPECT_TRUE(LectureAction::Exterieur(QString::fromUtf8(texte))) << texte;
  EXPECT_FALSE(LectureAction::Exterieur(QStringLiteral("Appeler Dupont")));
  // The piece starts right after JUSQU, so it keeps the apostrophe. Without that word the result
  // tests false instead of holding an empty text.
  EXPECT_EQ(LectureAction::PieceFin(QStringLiteral("Point tous les lundis JUSQU'au 15 mars")), QStringLiteral("'au 15 mars"));
  EXPECT_FALSE(LectureAction::PieceFin(QStringLiteral("Point tous les lundis")));
}

TEST(LectureAction, NatureSelonLeTexte) {
  using namespace CalendrierMois;
  // The present moment is passed in, so the cases dated the 4th, 5th and 6th stay past, today and
  // future whenever the test runs.
  const QDateTime maintenant(QDate(2026, 3, 5), QTime(8, 0));
  const struct {
    qint64 duree;
    const char* jour;
    const char* heure;
    const char* type;
    int avant;
    // No value means the current nature is left alone, which differs from getting the same nature
    // back, as the second case does.
    std::optional<int> attendue;
  } cas[] = {
      {30, "05/03/2026", "", "Divers", kActionIndividuelle, kInformation},
      {30, "05/03/2026", "", "Divers", kInformation, kInformation},  // painted again
      {30, "", "10:00", "Divers", kAucune, kInformation},
      {30, "06/03/2026", "09:00", "Divers", kInformation, kActionIndividuelle},
      {30, "06/03/2026", "09:00", "Divers", kActionIndividuelle, std::nullopt},
      {30, "6/3/2026", "09:00", "Réunion", kInformation, kCollectif},
      {30, "06/03/2026", "09:00", "Formation", kAucune, kCollectif},
      {30, "05/03/2026", "09:30", "Divers", kInformation, kActionIndividuelle},
      {30, "05/03/2026", "07:30", "Divers", kActionIndividuelle, kInformation},
      {30, "04/03/2026", "09:30", "Divers", kInformation, std::nullopt},
      {1001, "05/03/2026", "", "Divers", kInformation, kAffectation},
      {1001, "06/03/2026", "", "Divers", kAffectation, std::nullopt},
      {30, "01/01/2030", "", "Divers", kTache, kTache},
      {30, "pas une date", "", "Divers", kActionIndividuelle, kInformation},
  };
  for (const auto& c : cas) {
    const LectureAction::EtatNature etat{.duree = c.duree,
                                         .jourJ = QString::fromUtf8(c.jour),
                                         .heure = QString::fromUtf8(c.heure),
                                         .type = QString::fromUtf8(c.type),
                                         .nature = c.avant};
    // With the clock at 08:00 on the 5th, 09:30 that day is still ahead and turns an information
    // into an individual action, while 07:30 has passed and turns it back. A missing or unreadable
    // day falls to information for a short duration, and a task keeps its nature even in 2030.
    EXPECT_EQ(LectureAction::NatureLue(etat, maintenant), c.attendue) << c.jour << " " << c.heure << " " << c.type;
  }
}

TEST(LectureAction, DeuxChoixDeTypeLaissentUneSeuleEtiquette) {
  // The empty entry between the two commas must not count as a label to look for in the text.
  const QString types = QStringLiteral("Appel,,Devis");
  QString texte = LectureAction::AvecTypeAction(QStringLiteral("Rappeler l'Atelier"), types, QStringLiteral("Appel"));
  EXPECT_EQ(texte, QStringLiteral("Rappeler l'Atelier\n(Appel)"));
  // The text that already carries the first label goes back in: the old label has to be taken out
  // before the new one is added, or both would pile up.
  texte = LectureAction::AvecTypeAction(texte, types, QStringLiteral("Devis"));
  EXPECT_EQ(texte, QStringLiteral("Rappeler l'Atelier\n(Devis)"));
}

TEST(LectureAction, MotsCandidats) {
  // Words come out in capitals and without accents, a run of blanks or a line break counting as
  // one separator. The empty entries at both ends give the first and last words a neighbour too.
  EXPECT_EQ(LectureAction::MotsDuTexte(QStringLiteral("appeler  hélène\r\nmardi")),
            QStringList({QString(), QStringLiteral("APPELER"), QStringLiteral("HELENE"), QStringLiteral("MARDI"), QString()}));
  EXPECT_TRUE(LectureAction::EstCandidat(QStringLiteral("DUPONT"), QStringLiteral("APPELER")));
  EXPECT_TRUE(LectureAction::EstCandidat(QStringLiteral("DUPONT"), QStringLiteral("PIERRE")));
  EXPECT_FALSE(LectureAction::EstCandidat(QStringLiteral("LE"), QStringLiteral("APPELER")));
  EXPECT_FALSE(LectureAction::EstCandidat(QStringLiteral("DEM"), QStringLiteral("APPELER"))) << "the beginning of DEMAIN";
  EXPECT_FALSE(LectureAction::EstCandidat(QStringLiteral("X"), QStringLiteral("APPELER")));
  // The second argument is the word just before. CLIENT is turned down here because LE does not
  // introduce a name.
  EXPECT_FALSE(LectureAction::EstCandidat(QStringLiteral("CLIENT"), QStringLiteral("LE")));
}

class RechercheNomTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // Some names are there as traps: "100 Bornes" and "AXB Services" would match if % and _ acted
    // as SQL wildcards, and "Le Client Roi" would come up if CLIENT were searched.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, StatutJuridique) VALUES (1, 'DUPONT Frères', 'SARL'), (2, 'Dupontel', NULL), "
        "(3, 'D''Artagnan Conseil', 'SA'), (4, '100% Bio', NULL), (5, '100 Bornes', NULL), (6, 'A_B Services', NULL), "
        "(7, 'AXB Services', NULL), (8, 'Le Client Roi', NULL)")));
    // Two contacts named Jean Martin belong to companies 1 and 3, so that equal lines with
    // different numbers can be tested.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Contacts (NumSoc, Prenom, Nom) VALUES (1, 'Jean', 'Martin'), (2, 'Jeanne', 'Aubert'), (3, 'Jean', 'Martin'), "
        "(4, 'Hélène', 'Zola'), (5, 'Paul', 'Jeannot')")));
  }
  LectureAction::NomTrouve Chercher(const char* texte) { return LectureAction::ChercherNom(*base, QString::fromUtf8(texte)); }
  static QStringList Entrees(const LectureAction::NomTrouve& t) {
    QStringList e;
    // Text and number are joined by "=", so one comparison covers wording, company and order. A
    // company without a legal form keeps the blank before it, as in "Dupontel =2".
    for (const PropositionSociete& p : t.propositions) e << p.texte + u'=' + QString::number(p.num);
    return e;
  }
};

TEST_F(RechercheNomTest, UnPrenomChercheLesContactsUnAutreMotLesSocietes) {
  const LectureAction::NomTrouve jean = Chercher("appeler JEAN demain");
  EXPECT_EQ(jean.motCherche, QStringLiteral("JEAN"));
  // By last name; two equal adjacent entries give one line.
  EXPECT_EQ(Entrees(jean), QStringList({QStringLiteral("Jeanne Aubert=2"), QStringLiteral("Paul Jeannot=5"),
                                        QStringLiteral("Jean Martin=1")}));
  const LectureAction::NomTrouve dupont = Chercher("Appeler Dupont pour le devis");
  // DUPONT is not taken as a first name, so companies are searched, by the beginning of their
  // name: Dupontel matches as well.
  EXPECT_EQ(Entrees(dupont), QStringList({QStringLiteral("DUPONT Frères SARL=1"), QStringLiteral("Dupontel =2")}));
}

TEST_F(RechercheNomTest, LeMotApresLeDeclencheurExcluNeCherchePas) {
  const LectureAction::NomTrouve client = Chercher("appeler le client");
  // No candidate means that no word was worth searching, unlike a search that ran and found
  // nothing.
  EXPECT_FALSE(client.candidat);
  EXPECT_TRUE(client.propositions.isEmpty());
}

TEST_F(RechercheNomTest, LesAccentsEtLaCasseNeComptentPas) {
  EXPECT_EQ(Entrees(Chercher("appeler hélène")), QStringList({QStringLiteral("Hélène Zola=4")}));
  EXPECT_EQ(Entrees(Chercher("appeler HÉLÈNE")), QStringList({QStringLiteral("Hélène Zola=4")}));
}

TEST_F(RechercheNomTest, ApostropheEtJokersSontDesDonnees) {
  EXPECT_EQ(Entrees(Chercher("rappeler d'artagnan")), QStringList({QStringLiteral("D'Artagnan Conseil SA=3")}));
  EXPECT_EQ(Entrees(Chercher("chez 100%")), QStringList({QStringLiteral("100% Bio =4")}));
  EXPECT_EQ(Entrees(Chercher("chez A_B")), QStringList({QStringLiteral("A_B Services =6")}));
}

TEST_F(RechercheNomTest, LaRechercheContinueJusquAuPremierMotTrouve) {
  const LectureAction::NomTrouve t = Chercher("appeler Inconnu puis appeler Dupontel");
  EXPECT_EQ(t.motCherche, QStringLiteral("DUPONTEL"));
  EXPECT_EQ(Entrees(t), QStringList({QStringLiteral("Dupontel =2")}));
  const LectureAction::NomTrouve rien = Chercher("appeler Inconnu");
  // A failed search still reports its candidate and the word it tried, so a caller can tell it
  // from a text with no name in it.
  EXPECT_TRUE(rien.candidat);
  EXPECT_EQ(rien.motCherche, QStringLiteral("INCONNU"));
  EXPECT_TRUE(rien.propositions.isEmpty());
}

TEST(EnregistrementAction, ControleDeNature) {
  const struct {
    const char* texte;
    bool refuse;
  } cas[] = {
      {"Le 11/03/2026 à 08H00, ", true},
      {"Le 11/03/2026 à 08H00, appeler Dupont", false},
      {"Le mercredi 11/03/2026 à 08H00, ", false},  // 25 characters or more
      {"x", true},
      {"Voir, et rappeler, ", false},  // only the first comma counts
      {"", false},
  };
  // Refusal depends on what follows the first comma, and on length: the bare date heading is
  // refused, but the longer one with the weekday passes although nothing follows its comma either.
  for (const auto& c : cas) EXPECT_EQ(EA::NatureManquante(QString::fromUtf8(c.texte)), c.refuse) << c.texte;
  // Ties the first case to the length limit: at 23 characters the plain heading stays under 25,
  // and a longer date format would slip past the check.
  EXPECT_EQ(QStringLiteral("Le 11/03/2026 à 08H00, ").size(), 23);
}

TEST(EnregistrementAction, LaBoiteDHeure) {
  const struct {
    const char* saisie;
    const char* normalisee;
    std::optional<QTime> heure;
  } cas[] = {
      {"9h", "9:00", QTime(9, 0)},       {"14", "14:00", QTime(14, 0)},   {"10 H 30", "10:30", QTime(10, 30)},
      {"14:", "14:00", QTime(14, 0)},    {"0h30", "0:30", QTime(0, 30)},  {"", "", QTime(0, 0)},
      {"09:30", "09:30", QTime(9, 30)},  {"14:05:10", "14:05:10", QTime(14, 5, 10)},
      {"930", "930", std::nullopt},      {"25:00", "25:00", std::nullopt}, {"midi", "midi", std::nullopt},
  };
  for (const auto& c : cas) {
    const QString normalisee = EA::NormaliserHeure(QString::fromUtf8(c.saisie));
    EXPECT_EQ(normalisee, QString::fromUtf8(c.normalisee)) << c.saisie;
    // The conversion gets the normalised text, not the raw entry. An empty box is midnight,
    // whereas an unreadable one gives no value: "25:00" has the right shape but is no hour, and
    // "930" is not split into hours and minutes.
    EXPECT_EQ(EA::HeureEnregistree(normalisee), c.heure) << c.saisie;
  }
}

TEST(EnregistrementAction, PlanifieeEtTexteStocke) {
  const QDateTime creation(QDate(2026, 3, 5), QTime(10, 0));
  EXPECT_FALSE(EA::Planifiee(creation, QDate(2026, 3, 5), QTime(9, 30)));
  EXPECT_TRUE(EA::Planifiee(creation, QDate(2026, 3, 5), QTime(10, 30)));
  EXPECT_TRUE(EA::Planifiee(creation, QDate(2026, 3, 6), QTime(0, 0)));
  // An invalid creation date gives false even for a day that would otherwise count as planned.
  EXPECT_FALSE(EA::Planifiee(QDateTime(), QDate(2026, 3, 6), QTime(0, 0)));
  // Line ends are stored as CR LF and the link goes on a line of its own at the end.
  EXPECT_EQ(EA::DetailStocke(QStringLiteral("a\nb"), QStringLiteral("(OTL1)")), QStringLiteral("a\r\nb\r\n(OTL1)"));
  // No link: nothing added, so a text saved again and again stays the same.
  EXPECT_EQ(EA::DetailStocke(QStringLiteral("a"), QString()), QStringLiteral("a"));
  // A second pass must recognise the CR LF already there, or each save would add another CR.
  EXPECT_EQ(EA::DetailStocke(EA::DetailStocke(QStringLiteral("a\nb"), QString()), QString()), QStringLiteral("a\r\nb"));
  EXPECT_EQ(EA::AvecEnTete(QStringLiteral("Voir"), QStringLiteral("marc"), QStringLiteral("amélie")),
            QStringLiteral("amélie vous écrit :\nVoir"));
  // A heading already at the top is not added twice, and the next case shows that none is added
  // when both names are the same.
  EXPECT_EQ(EA::AvecEnTete(QStringLiteral("amélie vous écrit :\nVoir"), QStringLiteral("marc"), QStringLiteral("amélie")),
            QStringLiteral("amélie vous écrit :\nVoir"));
  EXPECT_EQ(EA::AvecEnTete(QStringLiteral("Voir"), QStringLiteral("amélie"), QStringLiteral("amélie")), QStringLiteral("Voir"));
}

TEST(EnregistrementAction, EtiquetteDeProcessus) {
  EXPECT_EQ(EA::EtiquetteProcessus(QStringLiteral("Processus automatique (PRC12) (TRC3) relance")), QStringLiteral("(PRC12)"));
  // Without its closing parenthesis the label is not taken at all, rather than cut at the end of
  // the text.
  EXPECT_EQ(EA::EtiquetteProcessus(QStringLiteral("Processus automatique (PRC12 sans fin")), QString());
  EXPECT_EQ(EA::EtiquetteProcessus(QStringLiteral("Processus (PRC12)")), QString()) << "only the automatic marker counts";
  EXPECT_EQ(EA::EtiquetteProcessus(QStringLiteral("Relance")), QString());
}
