// The readers of French event texts: dates, times, durations and types, with
// the clock on Thursday 17/12/2026 10:07:23.

#include "EnvironnementTest.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "events/LectureTexte.h"
#include "events/ModEvenements.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Narrow literals hold the accented texts as UTF-8, so both sides must go through fromUtf8 before
// they are compared.
struct Cas {
  const char* texte;
  const char* attendu;
};

// Fixes the clock and the weekend setting, on which nearly all the expected values depend. Moving
// the clock would change most of the tables: weekday names, dates without a year and delays are
// counted from it.
class InterpretationTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(10, 7, 23)));
    // The design value of WE is ticked: every table states it.
    Principale::Perso.DefinirCoche(QStringLiteral("WE"), 0);
  }
  void TearDown() override {
    Horloge::Liberer();
    EnvironnementTest::TearDown();
  }
  // When ticked, Saturday and Sunday count as days off and a computed date that falls on one moves
  // to Monday.
  static void WeekEndChome(bool chome) { Principale::Perso.DefinirCoche(QStringLiteral("WE"), chome ? 1 : 0); }

  // The readers are passed as lambdas because some also accept the current moment as a second
  // argument, and the lambda settles on the one-argument call. The original text is streamed to
  // identify the failing row.
  template <typename Lecteur>
  static void Verifier(std::initializer_list<Cas> cas, Lecteur lecteur) {
    for (const Cas& c : cas) EXPECT_EQ(lecteur(QString::fromUtf8(c.texte)), QString::fromUtf8(c.attendu)) << c.texte;
  }
};

// Two fallbacks recur here. 01/01/2030 is expected for a task to do with no date given, as in
// "Envoyer le devis", and today's date for a text that gives neither, such as an empty one.
TEST_F(InterpretationTest, DatesDesExemples) {
  // A weekday name means the next such day after today, so "jeudi" read on a Thursday gives the
  // 24th, and of two names the first counts. "dans 15j" is 17 + 15 = 32 December, hence
  // 01/01/2027. "le mois prochain" adds 30 days and lands on 16/01/2027.
  Verifier(
      {
          {"Rappeler Dupont demain", "18/12/2026"},
          {"RDV avant-hier", "15/12/2026"},
          {"le mois prochain", "16/01/2027"},
          {"relancer dans 15j", "01/01/2027"},
          {"voir client jeudi", "24/12/2026"},
          {"voir client lundi ou mardi", "21/12/2026"},
          {"Envoyer le devis", "01/01/2030"},
          {"Ne pas rappeler", "17/12/2026"},
          {"Envoyer le devis à 15h", "17/12/2026"},
          {"Réunion jusqu'à demain", "17/12/2026"},
          {"", "17/12/2026"},
          {"dans 10j", "27/12/2026"},
          {"dans 3j", "17/12/2026"},
          {"Le 02/12/2026 vous avez écrit :\r\nbonjour", "17/12/2026"},
          {"point fait\r\nTâche exécutée le 02/12/2026 par X", "17/12/2026"},
          {"lundi, dans 2 jours", "19/12/2026"},
          {"Concernant Dupont société Martin envoyer catalogue", "01/01/2030"},
          {"Dupont société Martin Lyon envoyer catalogue", "17/12/2026"},
          {"Je vais rappeler jamais", "01/01/2030"},
          {"Ne jamais rappeler", "17/12/2026"},
          {"aujourd'hui", "17/12/2026"},
          {"hier", "16/12/2026"},
          {"la semaine prochaine", "24/12/2026"},
      },
      [](const QString& t) { return InterpreterDate(t); });
}

// Results are compared as texts, so the padding matters: "12/3/2027" and "12/03/2027" are
// different answers, and which one is expected depends on how the date was written.
TEST_F(InterpretationTest, DatesExplicites) {
  // Without a year, 12 March is long past on 17 December 2026 and goes to 2027, while 18 December
  // is still ahead and stays in 2026. So does 5 December, although twelve days gone. Vague
  // wordings get a fixed day: "début" the 5th, "en" the 10th, "mi" the 15th and "fin" the 25th.
  Verifier(
      {
          {"RDV le 12 mars", "12/3/2027"},
          {"RDV le 18 décembre", "18/12/2026"},
          {"RDV le 5 décembre", "5/12/2026"},
          {"RDV le 20 décembre 2027", "20/12/2027"},
          {"RDV le 12 mars 2028", "12/3/2027"},
          {"RDV le 1er mars", "1/3/2027"},
          {"RDV le 12/03/2015", "12/3/2015"},
          // Typed years of this century are read as written.
          {"RDV le 12/03/2027", "12/3/2027"},
          {"RDV le 12/03/2028", "12/3/2028"},
          {"RDV le 12/03/2045", "12/3/2045"},
          {"RDV le 10/12", "10/12/2026"},
          {"lundi 21", "21/12/2026"},
          {"le 5", "05/01/2027"},
          {"lundi 14h", "21/12/2026"},
          {"dans 2 semaines", "31/12/2026"},
          {"dans trois mois", "17/03/2027"},
          {"en mars", "10/3/2027"},
          {"mi-janvier", "15/1/2027"},
          {"début décembre", "5/12/2026"},
          {"début mars 2027", "05/3/2027"},
          {"fin juin 2027", "25/6/2027"},
          {"fin juin", "25/6/2027"},
          {"facture 12/03/2027", "12/03/2027"},
          {"rappeler 14 01", "14/01/2026"},
          {"le 12 03 rdv", "12/03/2026"},
          // The scan blanks the telephone number; the verb then makes a task.
          {"appeler le 06 12 34 56 78", "01/01/2030"},
          {"RDV le 06 12 34 56 78", "17/12/2026"},
          {"du 3 mars au 15 mars", "3/3/2027"},
          {"le 45 mars", "17/12/2026"},
          {"le 12 03 2026 14 30", "17/12/2026"},
          // An assembled text that is no date is not kept.
          {"RDV le 31 février", "17/12/2026"},
          {"le 31 04", "17/12/2026"},
          {"dans 99999999 ans", "17/12/2026"},
      },
      [](const QString& t) { return InterpreterDate(t); });
}

TEST_F(InterpretationTest, DecalageDuWeekEndSeulementQuandWECoche) {
  // The setting is still unticked here, so Saturday the 19th is returned as it is. The table below
  // expects Monday the 21st for the same text.
  EXPECT_EQ(InterpreterDate(QStringLiteral("après-demain")), QStringLiteral("19/12/2026"));
  WeekEndChome(true);
  // 20 December 2026 is a Sunday and moves to the 21st; the 18th is a Friday and does not move.
  Verifier(
      {
          {"après-demain", "21/12/2026"},
          // A weekday name is never moved.
          {"samedi", "19/12/2026"},
          {"RDV le 20 décembre", "21/12/2026"},
          {"RDV le 18 décembre", "18/12/2026"},
      },
      [](const QString& t) { return InterpreterDate(t); });
  // Yesterday was a Sunday: moved to Monday, that is today.
  EXPECT_EQ(InterpreterDate(QStringLiteral("Appeler hier"), QDateTime(QDate(2026, 12, 21), QTime(9, 0))),
            QStringLiteral("21/12/2026"));
  EXPECT_EQ(InterpreterDate(QStringLiteral("jeudi")), QStringLiteral("24/12/2026"));
}

// When a text gives no date, the date of the action being edited takes the place of today's. A
// date in the text, or the 2030 date of an undated task, still comes first.
TEST_F(InterpretationTest, LaDateDeLEditeurOuvertSertDeDefaut) {
  // No screen is loaded: the action being edited is the model's.
  ActionEditee& action = Contexte::Action();
  // The action must be marked as loaded for its JourJ to count as that of an open editor.
  action.DefinirCharge(true);
  action.Definir(QStringLiteral("JourJ"), QStringLiteral("3/1/2027"));
  EXPECT_EQ(InterpreterDate(QString()), QStringLiteral("3/1/2027"));
  EXPECT_EQ(InterpreterDate(QStringLiteral("demain")), QStringLiteral("18/12/2026"));
  EXPECT_EQ(InterpreterDate(QStringLiteral("Envoyer le devis")), QStringLiteral("01/01/2030"));
  // The 2030 date is not accepted as a default, so the reader falls back to today.
  action.Definir(QStringLiteral("JourJ"), QStringLiteral("01/01/2030"));
  EXPECT_EQ(InterpreterDate(QString()), QStringLiteral("17/12/2026"));
  // The editor closed: its date no longer counts.
  action.Vider();
  EXPECT_EQ(InterpreterDate(QString()), QStringLiteral("17/12/2026"));
  // Reading the editor's date must not load the form as a side effect.
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormAction")));
}

// A text with no usable time gives the current one, 10:07, and so does an hour out of range such
// as "à 28h". These too are compared as texts: delays carry seconds ("12:07:00"), other times do
// not, and "9:00" has no leading zero.
TEST_F(InterpretationTest, Heures) {
  // "à 2h" is taken as the afternoon, 14:00, while "à 9h" stays in the morning. With two delays
  // the later one in the text wins, but "de 14h à 16h" gives its start. In the row of single
  // letters, 15h comes after twenty-two words and is not read.
  Verifier(
      {
          {"RDV à 14h30", "14:30"},
          {"RDV à 2h", "14:00"},
          {"rappeler à 9h", "9:00"},
          {"rappeler cet après-midi", "14:00"},
          {"rappeler ce soir", "17:00"},
          {"demain matin", "9:30"},
          {"déjeuner avec M. Martin", "12:30"},
          {"petit déjeuner client", "08:30"},
          {"réunion pendant 2h", "10:07"},
          {"dans 2 heures", "12:07:00"},
          {"dans 20 minutes", "10:27:00"},
          {"rappeler aujourd'hui", "10:36"},
          {"envoyer le devis", "10:07"},
          {"RDV l'après-midi", "14:00"},
          {"à 16h cet après-midi", "16:00"},
          {"cet après-midi à 16h", "12:00"},
          {"de 14h à 16h", "14:00"},
          {"RTT", "9:00"},
          {"congés", "9:00"},
          {"maternité", "9:00"},
          {"à 28h", "10:07"},
          {"à 0h", "10:07"},
          {"14h5", "14:5"},
          {"le matin de bonne heure", "10:07"},
          {"dans 20 minutes puis dans 1 h", "11:07:00"},
          {"dans 1 h puis à 15h", "15:00"},
          // Accented letters the general key leaves out still read.
          {"dîner chez Martin", "19:30"},
          {"URGENT : rappeler", "10:36"},
          {"a b c d e f g h i j k l m n o p q r s t u v 15h", "10:07"},
      },
      [](const QString& t) { return InterpreterHeure(t); });
  const QDateTime tard(QDate(2026, 12, 17), QTime(23, 30, 10));
  // A delay that passes midnight wraps round, 23:30 plus one hour giving 00:30. The result holds
  // no sign that the day has changed.
  EXPECT_EQ(InterpreterHeure(QStringLiteral("dans 1 h"), tard), QStringLiteral("00:30:00"));
  // Urgent texts get a short delay. Both expected values fit 28 minutes 48 seconds with the
  // seconds cut off: 10:07:23 becomes 10:36:11 and 23:30:10 becomes 23:58:58.
  EXPECT_EQ(InterpreterHeure(QStringLiteral("urgent"), tard), QStringLiteral("23:58"));
}

// Durations are in minutes. The kind of event sets a default, such as 15 for a call, 60 for an
// appointment and 90 for a meeting, and a duration stated in the text replaces it.
TEST_F(InterpretationTest, Durees) {
  // Periods count both end days: 3 to 5 March is 3 x 1440 = 4320. Months count 30 days and years
  // 365, so "pendant 2 mois" is 60 x 1440 = 86400. Of two durations the last wins. The seconds
  // rows fit rounding halves to the even number: 1.5 gives 2 and 0.5 gives 0. "Cependant" checks
  // that "pendant" is not found inside another word.
  const struct {
    const char* texte;
    int minutes;
  } cas[] = {
      {"appeler Martin", 15},
      {"RDV chez le client", 60},
      {"Réunion d'équipe", 90},
      {"Formation Excel", 180},
      {"Préparer le salon", 30},
      {"Congés", 620},
      {"RTT matin", 240},
      {"Congés cet après-midi", 240},
      {"Réunion pendant 2h", 120},
      {"Réunion pendant 1h30", 90},
      {"Appel pendant une demi-heure", 30},
      {"pendant 3/4 h", 45},
      {"pendant 24 heures", 4320},
      {"pendant 2 jours", 2880},
      {"pendant 3 semaines", 30240},
      {"RDV de 9h à 12h30", 210},
      {"Salon du 3 mars au 5 mars", 4320},
      {"Congés toute la journée", 620},
      {"Formation toute la matinée", 240},
      {"Réunion pour 2 jours", 90},
      {"réunion pendant 30 minutes", 30},
      {"pendant 2h ou pendant 3h", 180},
      {"de 14h à 10h", 60},
      {"de 8h à 20h", 60},
      {"de 9h45 à 10h", 60},
      {"du 5 mars au 3 mars", 30},
      {"du 3 au 5 mars", 89280},
      {"pendant 2h jeudi", 2880},
      {"pendant 1/4 journée", 15},
      {"pendant 90 secondes", 2},
      {"pendant 30 secondes", 0},
      {"Cependant", 30},
      {"réunion pendant 2h pour le projet", 120},
      {"pendant une demi-journée", 1440},
      {"pendant 2 mois", 86400},
      {"pendant 1 an", 525600},
      {"dîner d'affaires", 90},
      {"Congés, un texte de plus de cent caractères, afin que la règle des congés et des RTT ne compte plus du tout ici", 30},
      {"Congés, un texte de plus de cent caractères, afin que la règle des congés et des RTT ne compte plus : devis", 15},
  };
  // The reader returns an optional. An empty one is unequal to any number, so a failed reading
  // cannot pass for 0.
  for (const auto& c : cas) EXPECT_EQ(InterpreterDuree(QString::fromUtf8(c.texte)), c.minutes) << c.texte;
}

TEST_F(InterpretationTest, UneDureeHorsDesEntiersEstUneErreur) {
  // 9999 years of 525600 minutes make 5,255,474,400, above the 2,147,483,647 that a 32-bit int can
  // hold, so no value is returned. 4000 years make 2,102,400,000 and still fit, which places the
  // two rows on either side of the limit.
  EXPECT_EQ(InterpreterDuree(QStringLiteral("pendant 9999 ans")), std::nullopt);
  EXPECT_EQ(InterpreterDuree(QStringLiteral("pendant 4000 ans")), 2102400000);
}

TEST_F(InterpretationTest, DureeDUnePeriodeAvecWeekEndChome) {
  WeekEndChome(true);
  // In 2027, 4 March is a Thursday and 6 March a Saturday. The end moves to Monday the 8th, so the
  // period covers five days, 5 x 1440 = 7200, instead of three.
  EXPECT_EQ(InterpreterDuree(QStringLiteral("du 4 mars au 6 mars")), 7200);
}

// A text may match several types, so the rows fix which one wins: a call about a quote is a
// telephone contact, and "Ne pas appeler" is an instruction, not a call. A known type written in
// brackets is returned under its own name whatever the case, as in "Suivi (contact e-mail)".
TEST_F(InterpretationTest, Types) {
  Verifier(
      {
          {"Appeler M. Martin pour le devis", "Contact téléphonique"},
          {"Pour info : devis envoyé", "Bon de commande / Devis"},
          {"Envoyer le devis par mail", "Bon de commande / Devis"},
          {"Appel d'offre de la mairie", "Appel d'offre"},
          {"Rappel : réunion lundi", "Réunion"},
          {"RDV de confirmation", "Divers"},
          {"Sujet : relance", "E-mail d'accompagnement"},
          {"Création société, tél. standard", "Divers"},
          {"tél. standard", "Contact téléphonique"},
          {"Bonjour Madame", "Lettre d'accompagnement"},
          {"Colloque, bonjour", "Lettre d'accompagnement"},
          {"MAILING de janvier", "Contact E-mail"},
          {"SOLDE", "Facturation / Règlement"},
          {"DEMONSTRATION produit", "Rendez-vous / Entretien"},
          {"Réception annuelle", "Evènement"},
          {"Réception des invités", "Divers"},
          {"Réception de la commande", "Bon de commande / Devis"},
          {"Congés", "Congés"},
          {"Ne pas appeler", "Consigne"},
          {"Livraison du colis", "Livraison"},
          {"Courrier recommandé", "Courrier postal"},
          {"OPPORTUNITE D'AFFAIRE : site web", "Opportunité d'affaire"},
          {"Code campagne : (CPG12)", "Campagne de communication"},
          {"Formulaire web", "Formulaire"},
          {"souscription annuelle", "Abonnement"},
          {"Entretien annuel", "Rendez-vous / Entretien"},
          {"", "Divers"},
          {"Suivi (Contact E-mail)", "Contact E-mail"},
          {"Suivi (contact e-mail)", "Contact E-mail"},
          {"Suivi (Divers)", "Divers"},
          {"Suivi (Avis positif)", "Avis positif"},
          {"Dîner au salon", "Evènement"},
      },
      [](const QString& t) { return TypeEvenement(t); });
  // The word comes after more than 200 characters, too far into the text to be taken into account.
  // The same word near the start gives the quote type in the table above.
  QString long_(200, u'x');
  EXPECT_EQ(TypeEvenement(long_ + QStringLiteral(" devis")), QStringLiteral("Divers"));
}

// Types also depend on settings: the stages of a deal, the user's own terms and the name given to
// them. The settings build up through the test, so the order of the steps matters.
TEST_F(InterpretationTest, TypesDesReglages) {
  // Stages are separated by "|" and their fields by ";", with the label first. A text equal to a
  // label is returned as its own type, ahead of the general rules.
  Principale::Public.DefinirTexte(QStringLiteral("Descriptifaffaire"),
                                  QStringLiteral("Prise de contact;10;5;7;;appel|Devis / relance;30;;;;|;;;;;|"));
  EXPECT_EQ(TypeEvenement(QStringLiteral("Prise de contact")), QStringLiteral("Prise de contact"));
  // The label matches with a blank in place of its slash. Written with the slash, the text falls
  // through to the general rules and reads as a quote.
  EXPECT_EQ(TypeEvenement(QStringLiteral("Devis   relance")), QStringLiteral("Devis   relance"));
  EXPECT_EQ(TypeEvenement(QStringLiteral("Devis / relance")), QStringLiteral("Bon de commande / Devis"));
  EXPECT_EQ(TypeEvenement(QString()), QString());

  // The user's terms are separated by commas. While no name is set for them they give "Evènement";
  // once NomActionPerso is filled, the same terms give that name.
  Principale::Public.DefinirTexte(QStringLiteral("TermesActions"), QStringLiteral("salon pro,dîner"));
  EXPECT_EQ(TypeEvenement(QStringLiteral("Salon pro de Lyon")), QStringLiteral("Evènement"));
  Principale::Public.DefinirTexte(QStringLiteral("NomActionPerso"), QStringLiteral("Prospection"));
  EXPECT_EQ(TypeEvenement(QStringLiteral("Salon pro de Lyon")), QStringLiteral("Prospection"));
  EXPECT_EQ(TypeEvenement(QStringLiteral("Dîner client")), QStringLiteral("Prospection"));
  // A text holding none of the user's terms keeps its general type.
  EXPECT_EQ(TypeEvenement(QStringLiteral("Appel client")), QStringLiteral("Contact téléphonique"));
  // The comma at the end changes the outcome: the text that was a telephone contact just above now
  // takes the user's type name.
  Principale::Public.DefinirTexte(QStringLiteral("TermesActions"), QStringLiteral("salon pro,"));
  EXPECT_EQ(TypeEvenement(QStringLiteral("Appel client")), QStringLiteral("Prospection"));
}

// The types of a whole journal read at once are the types read one by one,
// and a setting changed after a reading is seen at the next one.
TEST_F(InterpretationTest, TypesDUneListeCommeUnParUn) {
  // The settings must be in place before the expected types are read, since both readings depend
  // on them.
  Principale::Public.DefinirTexte(QStringLiteral("Descriptifaffaire"),
                                  QStringLiteral("Prise de contact;10;5;7;;appel|Devis / relance;30;;;;|;;;;;|"));
  Principale::TypesAct = QStringLiteral("Contact téléphonique,,Salon pro");
  // The samples cover each source of a type: deal stages, a type in brackets, plain words, a mail
  // over several lines, an empty text and a word too far along to count.
  const QStringList bruts = {QStringLiteral("Prise de contact"), QStringLiteral("Devis   relance"),
                             QStringLiteral("Suivi (Salon pro)"), QStringLiteral("Appel client « Dupré »"),
                             QStringLiteral("Réception E-mail de M. Petit\r\nNous validons votre proposition"),
                             QString(), QString(200, u'x') + QStringLiteral(" devis"), QStringLiteral("Fête du club")};
  QStringList textes, attendus;
  // Each sample is followed at once by the same text plus a blank, so sample k stands at index 2k
  // and its variant at 2k + 1. "Suivi (Salon pro)", sample 2, is therefore checked at index 4.
  for (const QString& t : bruts)
    for (const QString& texte : {t, QString(t + u' ')}) {
      textes << texte;
      // The expected types come from the single reader, so the comparison holds the two readers to
      // each other. The fixed values checked after it catch a mistake that both would share.
      attendus << TypeEvenement(texte);
    }
  EXPECT_EQ(TypesEvenement(textes), attendus);
  EXPECT_EQ(attendus[0], QStringLiteral("Prise de contact"));
  EXPECT_EQ(attendus[1], QStringLiteral("Divers"));  // the blank after the label: no longer a stage
  EXPECT_EQ(attendus[4], QStringLiteral("Salon pro"));

  // The action types and the stages changed after the readings.
  Principale::TypesAct = QStringLiteral("Contact téléphonique");
  // With "Salon pro" gone from the action types, the brackets no longer name a known type and the
  // word "salon" decides. An answer kept from the earlier reading would still be "Salon pro".
  EXPECT_EQ(TypeEvenement(QStringLiteral("Suivi (Salon pro)")), QStringLiteral("Evènement"));
  // A text and the same text followed by a blank are read as a pair: the
  // pair's readings follow the settings too.
  EXPECT_EQ(TypesEvenement({QStringLiteral("Suivi (Salon pro)"), QStringLiteral("Suivi (Salon pro) ")}),
            QStringList(2, QStringLiteral("Evènement")));
  // The stage labels are blanked, so "Prise de contact" is no longer a stage and matches no other
  // rule.
  Principale::Public.DefinirTexte(QStringLiteral("Descriptifaffaire"), QStringLiteral(";;;;;|"));
  EXPECT_EQ(TypeEvenement(QStringLiteral("Prise de contact")), QStringLiteral("Divers"));
  EXPECT_EQ(TypesEvenement({QStringLiteral("Prise de contact"), QStringLiteral("Prise de contact ")}),
            QStringList(2, QStringLiteral("Divers")));
}

// Registering a reader of one text drops the reader of many, which would
// otherwise answer for a reader it does not know.
TEST_F(InterpretationTest, LecteursDesTypesDansLeNoyau) {
  // The single reader is registered first, because registering it drops the list reader. In the
  // opposite order the list reader would be lost at once.
  DefinirLecteurTypeEvenement([](const QString& t) { return TypeEvenement(t); });
  DefinirLecteurTypesEvenement([](const QStringList& t) { return TypesEvenement(t); });
  EXPECT_EQ(TypesDEvenement({QStringLiteral("Appel client"), QStringLiteral("Devis signé")}),
            (QStringList{QStringLiteral("Contact téléphonique"), QStringLiteral("Bon de commande / Devis")}));
  DefinirLecteurTypeEvenement([](const QString& t) -> QString { return QStringLiteral("lu:") + t; });
  // The "lu:" prefix proves that each text went through the new single reader and not through the
  // list reader registered before it.
  EXPECT_EQ(TypesDEvenement({QStringLiteral("a"), QStringLiteral("b")}), (QStringList{QStringLiteral("lu:a"), QStringLiteral("lu:b")}));
  // With no reader left, the result still has one entry per text, each empty, so callers can go on
  // pairing texts and types by index. The test also ends with no reader registered.
  DefinirLecteurTypeEvenement(nullptr);
  EXPECT_EQ(TypesDEvenement({QStringLiteral("a")}), QStringList{QString()});
}

// These tests need neither the fixed clock nor the settings, hence TEST without the fixture. The
// rows shared with the NombreEnTete of the line recognisers expect the same values.
TEST(LectureTexte, NombreEnTete) {
  const struct {
    const char* texte;
    double valeur;
  } cas[] = {
      {"01 23 45 67 89", 123456789}, {"75001 PARIS", 75001}, {"15H", 15}, {"1ER", 1},  {"MARS", 0},
      {"9.5", 9.5},                  {"-3", -3},             {"1E3", 1000}, {"2D2X", 200}, {"\t\n 4\n2", 42},
      {"", 0},
  };
  for (const auto& c : cas) EXPECT_DOUBLE_EQ(LectureTexte::NombreEnTete(QString::fromUtf8(c.texte)), c.valeur) << c.texte;
  // Punctuation becomes a blank and runs of blanks shrink to one: the comma and space after "île"
  // leave a single blank in the key.
  EXPECT_EQ(LectureTexte::Cle(QStringLiteral("Dîner à l'île, où ÿ")), QStringLiteral("DINER A L ILE OU Y"));
}

// The readers' key folds each accented letter on its own: decomposed marks,
// letters outside the first plane and ligatures as the general key has them.
TEST(LectureTexte, CleDesLettresAccentuees) {
  // The key may differ in length from the text: a ligature or ß gives two letters, and separate
  // marks disappear. The character outside the first plane takes two UTF-16 units, and both must
  // go, or half a pair would remain in front of "BC".
  const struct {
    const char* texte;
    const char* cle;
  } cas[] = {
      {"rendez-vous à Besançon", "RENDEZ VOUS A BESANCON"},
      {"e\u0301te\u0301 cre\u0300me", "ETE CREME"},   // marks already apart
      {"ǖ ḗ ṩ", "U E S"},                                // two marks each
      {"Œuvre cœur", "OEUVRE COEUR"},
      {"ñ ł ß", "N L SS"},                               // Ł and ß by hand
      {"𝐀bc", "BC"},                                      // outside the first plane
      {"\u00e0", "A"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(LectureTexte::Cle(QString::fromUtf8(c.texte)), QString::fromUtf8(c.cle)) << c.texte;
}

// A pasted mail: a date past the first 30,000 characters is not read, one
// before them is, whatever the length of the text.
TEST(LectureTexte, LesLecteursLisentLesPremiersCaracteres) {
  // No fixture fixes the clock here, so the moment is passed to the reader explicitly.
  const QDateTime maintenant(QDate(2026, 12, 17), QTime(10, 0));
  const QString remplissage = QStringLiteral("réunion à Besançon ").repeated(1700);  // 32,300 characters
  // The same phrase is tried on both sides of the filler. In front, it is read and 22 March goes
  // to 2027. Behind 32,300 characters it is past the limit, and the reader falls back to the day
  // it was given. The filler itself contains no date that could affect either result.
  EXPECT_EQ(InterpreterDate(QStringLiteral("rappeler le 22 mars ") + remplissage, maintenant), QStringLiteral("22/3/2027"));
  EXPECT_EQ(InterpreterDate(remplissage + QStringLiteral(" rappeler le 22 mars"), maintenant), QStringLiteral("17/12/2026"));
}

}  // namespace
