// The rules of the automatic processes read without a database: trigger
// tests, slots, delays and the texts written into the journal.

#include "automation/RegleProcessus.h"

#include <gtest/gtest.h>

using namespace RegleProcessus;

namespace {

// Decodes UTF-8, which the accent rules below depend on: "RÉUNION" and "reunion" must reach the
// code as different texts.
QString U(const char* texte) { return QString::fromUtf8(texte); }

// A row fills one trigger context and gives the answer expected for one Param. Empty texts behave
// differently by trigger: an empty subject fails trigger 0 even with an empty Param, while two
// empty keys are equal and pass trigger 7.
TEST(RegleProcessus, LesTestsDesHuitDeclencheurs) {
  struct Cas {
    int declencheur;
    const char* parametre;  // the context's text
    const char* texte;      // the typed text
    // Whether a company screen is loaded. Triggers 3 and 6 fail without it, whatever the texts;
    // trigger 0 still passes in the "dévis n°12" row where it is false.
    bool prospect;
    const char* categorie;
    const char* param;  // the rule's
    bool passe;
  };
  // Normalising drops case and accents and makes an apostrophe equal to a blank: "Lettre
  // d'accueil" matches "lettre d accueil". Triggers 3 and 6 don't normalise, so "Client" differs
  // from "CLIENT" under 3, and "reunion" doesn't hold "RÉUNION" under 6.
  const Cas cas[] = {
      // 0: the normalised subject holds the normalised Param.
      {0, "Votre DEVIS été", "", true, "", "devis", true},
      {0, "Relance : dévis n°12", "", false, "", "DEVIS N", true},
      {0, "Bonjour", "", true, "", "", true},
      {0, "", "", true, "", "", false},
      {0, "", "", true, "", "devis", false},
      {0, "Facture", "", true, "", "devis", false},
      // 1, 5, 7: equal keys.
      {1, "devis", "", true, "", "Devis", true},
      {1, "Devis été", "", true, "", "DEVIS ETE", true},
      {1, "Devis", "", true, "", "Devis 2", false},
      {5, "Facture", "", false, "", "FACTURE", true},
      {5, "Avoir", "", false, "", "Facture", false},
      {7, "Lettre d'accueil", "", false, "", "lettre d accueil", true},
      {7, "", "", false, "", "", true},
      // 2 and 4: always.
      {2, "", "", false, "", "n'importe quoi", true},
      {4, "x", "", false, "", "30", true},
      // 3: exactly the card's category, on a loaded company screen.
      {3, "", "", true, "Client", "Client", true},
      {3, "", "", true, "Client", "CLIENT", false},
      {3, "", "", false, "Client", "Client", false},
      {3, "", "", true, "", "", true},
      // 6: the upper-cased typed text holds the upper-cased Param, accents kept.
      {6, "", "rdv pour le devis", true, "", "DEVIS", true},
      {6, "", "réunion à 10h", true, "", "RÉUNION", true},
      {6, "", "reunion à 10h", true, "", "RÉUNION", false},
      {6, "", "rdv pour le devis", false, "", "DEVIS", false},
      {6, "", "", true, "", "", false},
      {6, "", "quelque chose", true, "", "", true},
      // Outside the catalogue.
      {8, "x", "x", true, "x", "x", false},
      {-1, "", "", true, "", "", false},
  };
  for (const Cas& c : cas) {
    Declenchement d;
    d.declencheur = c.declencheur;
    d.parametre = U(c.parametre);
    d.texte = U(c.texte);
    d.prospectCharge = c.prospect;
    d.categorieCarte = U(c.categorie);
    EXPECT_EQ(Passe(d, U(c.param)), c.passe) << c.declencheur << " " << c.parametre << c.texte << " / " << c.param;
  }
}

// A slot is "delay;task;parameter;second" closed by "|". The rows check the number of slots, the
// fields of the first one, and the largest delay, which is read from the whole string.
TEST(RegleProcessus, LesCasesDeLaListeDesTaches) {
  struct Cas {
    const char* subordonne;
    int nombre;
    double delai0;
    int tache0;
    const char* parametre0;
    // True when the third ";" is there, even with nothing after it: "0;4;Relance;|" gives an empty
    // second text, "2.5;3.6;Rappel|" gives none.
    bool second0;
    // Doesn't go below 0: a lone delay of -3 gives 0, as does an empty string.
    double maximum;
  };
  // In the second row, task 3.6 is rounded to 4 and the delay "jours" counts 0, so the maximum
  // stays 2.5.
  const Cas cas[] = {
      {"0;4;Relance;|3;2;jdurand;appeler|", 2, 0, 4, "Relance", true, 3},
      // Blanks skipped, "." the decimal point, text counts 0.
      {" 2.5 ; 3.6 ;Rappel|jours;1;x;|", 2, 2.5, 4, "Rappel", false, 2.5},
      // The last slot without its final "|" is lost, but counts in the maximum.
      {"1;5;CLIENTS;|7;6;Lettre", 1, 1, 5, "CLIENTS", true, 7},
      {"", 0, 0, 0, "", false, 0},
      {"-3;-1;;|", 1, -3, -1, "", true, 0},
  };
  for (const Cas& c : cas) {
    const QList<Case> cases = Cases(U(c.subordonne));
    ASSERT_EQ(cases.size(), c.nombre) << c.subordonne;
    EXPECT_DOUBLE_EQ(DelaiMaximal(U(c.subordonne)), c.maximum) << c.subordonne;
    // An empty string gives no slot, and cases[0] below would then be out of range.
    if (cases.isEmpty()) continue;
    EXPECT_DOUBLE_EQ(cases[0].delai, c.delai0) << c.subordonne;
    EXPECT_EQ(cases[0].tache, c.tache0) << c.subordonne;
    EXPECT_EQ(cases[0].parametre, U(c.parametre0)) << c.subordonne;
    EXPECT_EQ(cases[0].second.has_value(), c.second0) << c.subordonne;
  }
}

TEST(RegleProcessus, LaRegleTourneSelonLesQuatrePremiersDelais) {
  struct Cas {
    int declencheur;
    const char* subordonne;
    bool tourne;
  };
  // Under trigger 1, a first delay of -1 or -2 stops the rule, even with a later slot at 1, but
  // -0.5 does not. Triggers 0 and 4 run even at -9.
  const Cas cas[] = {
      {1, "0;4;a;|0;-1;;|", true},
      {1, "-1;4;a;|0;-1;;|", false},
      {1, "-2;4;a;|1;3;b;|0;-1;;|0;-1;;|", false},
      {1, "-2;4;a;|1;3;b;|0;-1;;|0;-1;;|-5;4;;|", false},
      {1, "-0.5;4;a;|", true},
      {0, "-9;4;a;|", true},
      {4, "-9;4;a;|", true},
  };
  for (const Cas& c : cas) EXPECT_EQ(DoitTourner(c.declencheur, U(c.subordonne)), c.tourne) << c.subordonne;
}

TEST(RegleProcessus, LeWeekEndEtLeDecalageDeLAnniversaire) {
  // Fixed dates, so the week-end results don't depend on the day the test is run.
  const QDate samedi(2026, 3, 14);
  const QDate vendredi(2026, 3, 13);
  struct Cas {
    QDate jour;
    double delai;
    int tache;
    int declencheur;
    const char* param;
    bool we;
    int attendu;
  };
  // The result is a number of days from jour. Friday plus 1 falls on Saturday, and two more days
  // reach Monday: 3. For trigger 4, a year is added and Param's leading number taken off: 5 + 365
  // - 30 = 340, and an empty Param takes off nothing. A delay of 1.5 becomes 2.
  const Cas cas[] = {
      {samedi, 1, 2, 1, "", true, 2},     // Sunday -> Monday
      {vendredi, 1, 2, 1, "", true, 3},   // Saturday -> Monday
      {vendredi, 1, 3, 1, "", true, 3},
      {vendredi, 1, 2, 1, "", false, 1},  // setting off
      {vendredi, 1, 4, 1, "", true, 1},   // not a reminder
      {samedi, 0, 3, 1, "", true, 2},     // today is Saturday
      {vendredi, 1.5, 2, 1, "", false, 2},
      {vendredi, 0, 2, 4, "30", true, 335},  // the shift replaces the week-end rule
      {vendredi, 5, 4, 4, "30 jours", false, 340},
      {vendredi, 0, 4, 4, "", false, 365},
  };
  for (const Cas& c : cas) {
    Case slot;
    slot.delai = c.delai;
    slot.tache = c.tache;
    EXPECT_EQ(DelaiEffectif(slot, c.declencheur, U(c.param), c.we, c.jour), c.attendu)
        << c.jour.toString().toStdString() << " " << c.delai << " " << c.tache;
  }
}

TEST(RegleProcessus, LeJournalDUnPassageOctetParOctet) {
  // The duration is one more than the delay: 0 gives 1 day, and 1.5 below gives 3. The first line
  // has the form EstJournalDe reads back to recognise a rule's entries, so changing it here would
  // break the duplicate test.
  EXPECT_EQ(TexteJournal(5120, U("Relance devis"), U("Création d'un élément financier de type ..."), U("Devis"), 0,
                         U("jdurand"), 42),
            U("Processus automatique (PRC5120) Relance devis\r\n"
              "Déclencheur : Création d'un élément financier de type ... Devis\r\n"
              "Durée de 1 jours\r\n"
              "Initiateur  : jdurand\r\n"
              "Destinataire :  42"));
  // No contact: the line before ends with CR LF all the same.
  EXPECT_EQ(TexteJournal(7, U("R"), U("Impression du document ..."), QString(), 1.5, U("a"), -1),
            U("Processus automatique (PRC7) R\r\nDéclencheur : Impression du document ... \r\nDurée de 3 jours\r\n"
              "Initiateur  : a\r\n"));
}

// The lines after the label depend on the task. Reminders, 2 and 3, add the second text if there
// is one; mail and letter, 4 and 6, ignore it and name the contact; 5 adds neither. With contact
// -1 the mail's text ends on CR LF, while a reminder without a second text ends with no line
// break.
TEST(RegleProcessus, LesTachesSelonLeurGenre) {
  struct Cas {
    int tache;
    const char* parametre;
    bool second;
    qint64 contact;
    const char* attendu;
  };
  const Cas cas[] = {
      {2, "jdurand", true, 42, "Processus (PRC5120) (TRC2)\r\nCréation d'un rappel à l'utilisateur >:jdurand\r\nrappeler « vite »"},
      {2, "jdurand", false, 42, "Processus (PRC5120) (TRC2)\r\nCréation d'un rappel à l'utilisateur >:jdurand"},
      {3, "Relancer", true, 0, "Processus (PRC5120) (TRC3)\r\nCréation d'une tâche de rappel:Relancer\r\nrappeler « vite »"},
      {4, "Bienvenue", true, 42, "Processus (PRC5120) (TRC4)\r\nEnvoi auto. d'un E-mail sur le modèle >:Bienvenue\r\nDestinataire :  42"},
      {4, "Bienvenue", true, -1, "Processus (PRC5120) (TRC4)\r\nEnvoi auto. d'un E-mail sur le modèle >:Bienvenue\r\n"},
      {5, "CLIENTS", true, 42, "Processus (PRC5120) (TRC5)\r\nPassage du contact dans la catégorie >:CLIENTS"},
      {6, "Lettre", true, 42, "Processus (PRC5120) (TRC6)\r\nImpression immédiate d'un courrier >:Lettre\r\nDestinataire :  42"},
  };
  for (const Cas& c : cas) {
    Case slot;
    slot.tache = c.tache;
    slot.parametre = U(c.parametre);
    // Left unset rather than set to an empty text, since Case tells the two apart.
    if (c.second) slot.second = U("rappeler « vite »");
    EXPECT_EQ(TexteTache(5120, slot, c.contact), U(c.attendu)) << c.tache;
  }
}

// The duplicate test compares the whole description of the first line.
TEST(RegleProcessus, UnJournalNeBloqueQueLaRegleDeSaDescription) {
  struct Cas {
    const char* detail;
    const char* description;
    bool meme;
  };
  // The description must fill what follows "(PRC" number ")" up to the line's end, whatever its
  // case: "client 2" and "Relance (J+3) client" are not "client". The number can't be missing, the
  // line break can. "%", "[" and "_" stand for themselves, not for a pattern.
  const Cas cas[] = {
      {"Processus automatique (PRC12) client\r\nDéclencheur : x", "client", true},
      {"Processus automatique (PRC12) CLIENT\r\nDéclencheur : x", "Client", true},
      {"Processus automatique (PRC12) Relance (J+3) client\r\nDéclencheur : x", "client", false},
      {"Note sur le devis (voir devis) client\r\nsuite", "client", false},
      {"Processus automatique (PRC) client\r\n", "client", false},
      {"Processus automatique (PRC12) client", "client", true},
      {"Processus automatique (PRC12) client 2\r\n", "client", false},
      {"Processus automatique (PRC9) 100% [a_b]\r\n", "100% [a_b]", true},
  };
  for (const Cas& c : cas) EXPECT_EQ(EstJournalDe(U(c.detail), U(c.description)), c.meme) << c.detail;
}

// Only the rows the engine wrote as executable tasks are taken as tasks.
TEST(RegleProcessus, SeulesLesTachesDuMoteurSontExecutables) {
  struct Cas {
    const char* utilisateur;
    const char* detail;
    int tache;  // -1: not a task
    const char* parametre;
    // The number on the "Destinataire" line, or 0 when the text has none.
    qint64 contact;
  };
  // Reading is strict because it decides what gets executed: the user must be "Systeme", the tag
  // must end the first line, and the label must be the one TexteTache writes for that number. A
  // single blank after "(TRC5)" is enough to refuse it. The parameter runs to the end of its line
  // with its blanks kept, as " Bienvenue " shows.
  const Cas cas[] = {
      {"Systeme", "Processus (PRC5) (TRC5)\r\nPassage du contact dans la catégorie >:CLIENTS\r\nsuite", 5, "CLIENTS", 0},
      {"Systeme", "Processus (PRC5) (TRC4)\r\nEnvoi auto. d'un E-mail sur le modèle >: Bienvenue \r\nDestinataire :  42", 4,
       " Bienvenue ", 42},
      {"Systeme", "Processus (PRC5) (TRC6)\r\nImpression immédiate d'un courrier >:Lettre\r\n", 6, "Lettre", 0},
      // A filed mail or a quick entry that quotes a task.
      {"jdurand", "Processus (PRC5) (TRC5)\r\nPassage du contact dans la catégorie >:X", -1, "", 0},
      {"Systeme", "Re: (TRC5) Passage du contact dans la catégorie >:X", -1, "", 0},
      {"Systeme", "Mail reçu\r\nProcessus (PRC5) (TRC5)\r\nPassage du contact dans la catégorie >:X", -1, "", 0},
      // The label of another kind than the tag's.
      {"Systeme", "Processus (PRC5) (TRC4)\r\nPassage du contact dans la catégorie >:X", -1, "", 0},
      // Reminders, and a task already done.
      {"Systeme", "Processus (PRC5) (TRC3)\r\nCréation d'une tâche de rappel:x", -1, "", 0},
      {"Systeme", "Processus (PRC5) (TRC5)\r\nPassage du contact dans la catégorie >:X\r\nTâche exécutée avec erreur le 01/01/2026 10:00:00",
       -1, "", 0},
      {"Systeme", "Processus (PRC5) (TRC5) \r\nPassage du contact dans la catégorie >:X", -1, "", 0},
  };
  for (const Cas& c : cas) {
    const std::optional<TacheExecutable> tache = LireTache(U(c.utilisateur), U(c.detail));
    // Compares presence first, so a refused text ends its row at the continue below and an
    // accepted one can be dereferenced.
    ASSERT_EQ(tache.has_value(), c.tache >= 0) << c.detail;
    if (!tache) continue;
    EXPECT_EQ(tache->tache, c.tache) << c.detail;
    EXPECT_EQ(tache->parametre, U(c.parametre)) << c.detail;
    EXPECT_EQ(tache->numContact, c.contact) << c.detail;
  }
}

}  // namespace
