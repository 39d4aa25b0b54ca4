// The stage-progress analysis: journals of the Part's cases turned into the
// strip, the outcome, the success and the follow-up tree; the journal read
// from a real database; the stage check box through the journal writer.

#include "JournalTest.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "events/ModEvenements.h"
#include "sales/AnalyseAffaire.h"

#include <gtest/gtest.h>

namespace {

using AnalyseAffaire::Evenement;

// Plain C strings keep the case tables short; Donnees converts them, the detail as UTF-8 because
// of its accents.
struct Ev {
  const char* date;  // YYYY-MM-DD HH:MM:SS
  const char* detail;
};

// Cuts a stage description into a strip. The default text is used unless a case gives its own.
EtapesVente::Bande Bande(const QString& texte = EtapesVente::TexteParDefaut()) {
  EtapesVente::Bande bande;
  EtapesVente::InitEtapes(texte, bande);
  return bande;
}

// Numbers the entries from 1 in list order, which is what the event numbers in the expected
// strings refer to. The one date serves as both event and creation date, and today is fixed at
// 17/12/2026 so that durations do not depend on the day of the run.
AnalyseAffaire::Donnees Donnees(const QList<Ev>& evs, const QString& debut = QStringLiteral("01/12/2026"),
                                const EtapesVente::Bande& bande = Bande()) {
  AnalyseAffaire::Donnees d;
  d.bande = bande;
  d.dateDebut = debut;
  d.aujourdhui = QDate(2026, 12, 17);
  qint64 num = 0;
  for (const Ev& e : evs)
    d.evenements.append({++num, QString::fromLatin1(e.date), QString::fromLatin1(e.date), QStringLiteral("marc"),
                         QString::fromUtf8(e.detail)});
  return d;
}

// Turns a colour into a word so that a failed comparison can be read; an unknown colour appears as
// its hexadecimal name.
QString NomCouleur(const QColor& c) {
  if (c == AnalyseAffaire::kAttente) return QStringLiteral("attente");
  if (c == AnalyseAffaire::kAtteinte) return QStringLiteral("atteinte");
  if (c == AnalyseAffaire::kNegative) return QStringLiteral("negative");
  if (c == AnalyseAffaire::kPositive) return QStringLiteral("positive");
  if (c == AnalyseAffaire::kReportee) return QStringLiteral("reportee");
  if (c == AnalyseAffaire::kDepassee) return QStringLiteral("depassee");
  return c.name();
}

// The stages not waiting, "i:event:colour:ticked:enabled".
QStringList Etapes(const AnalyseAffaire::Resultat& r) {
  QStringList etapes;
  for (int i = 0; i < 8; ++i) {
    const auto& e = r.etapes[i];
    // A waiting stage is left out only when it holds no event. In the strings, "1:3:atteinte:c:a"
    // means stage 1, recognised by event 3, reached, ticked and enabled, and "-" stands for not
    // ticked or not enabled.
    if (e.fond == AnalyseAffaire::kAttente && e.numItemEvt == 0) continue;
    etapes << QStringLiteral("%1:%2:%3:%4:%5").arg(i).arg(e.numItemEvt).arg(NomCouleur(e.fond)).arg(e.coche ? 'c' : '-').arg(e.actif ? 'a' : '-');
  }
  return etapes;
}

class AnalyseAffaireTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    Principale::Droits.clear();
    // The analysis asks for an entry's type through this global hook. It has to be set before
    // Analyser runs, and TearDown removes it so that it does not reach other tests.
    DefinirLecteurTypeEvenement([](const QString& detail) { return TypeEvenement(detail); });
  }
  void TearDown() override {
    DefinirLecteurTypeEvenement(nullptr);
    JournalTest::TearDown();
  }
};

TEST_F(AnalyseAffaireTest, CasDeLAnalyse) {
  // Stages are separated by "|", and the keywords come last, separated by commas. Only the first
  // two count: "rappel" reaches the stage, but "devis", the third, does not. The box is then
  // ticked but not enabled, because the label "Relances" is not in the text.
  const QString releveRappel = QStringLiteral("Relances;;30;;Agent       ;relance,rappel,devis|;;;;;|;;;;;|;;;;;|;;;;;|;;;;;|;;;;;|;;;;;|");
  // The label is also the keyword, so the entry that reaches the stage contains the label and the
  // box is enabled. Matching ignores case and word boundaries, hence "devisage" counts too.
  const QString devisSeul = QStringLiteral("Devis;;40;;Agent       ;devis|;;;;;|;;;;;|;;;;;|;;;;;|;;;;;|;;;;;|;;;;;|");
  // The first keyword is empty. Every text contains an empty string, so it must be skipped, or
  // "bonjour" would reach the stage.
  const QString cleVide = QStringLiteral("Relances;;30;;Agent       ;, rappel|;;;;;|;;;;;|;;;;;|;;;;;|;;;;;|;;;;;|;;;;;|");
  QString huit;
  // Gives eight stages with the figures 10 to 80 and the keywords "mot0 clef" to "mot7 clef".
  // Reaching the last one turns the seven before it to the passed colour.
  for (int i = 0; i < 8; ++i) huit += QStringLiteral("Etape%1;;%2;;Agent       ;mot%1 clef|").arg(i).arg(10 * (i + 1));
  struct Cas {
    const char* nom;
    QList<Ev> evs;
    QString debut;
    // Left empty, the default strip is used.
    QString etapes;  // stage text
    QStringList attendu;
    int reussite;
    // 0 is won, 1 postponed and 2 lost; without a value no outcome was indicated.
    std::optional<int> issue;
  };
  // This start lies 16 days before today. The expected success fits the stage's figure times (180
  // - days) / 180, cut to a whole number: 30 × 164 / 180 = 27.3 gives 27, 40 gives 36 and 80 gives
  // 72.
  const QString d = QStringLiteral("01/12/2026");
  // A stage keeps the first event that reached it, unless a later one contains its label. A second
  // mail does not change the answer, but an indication does. In the case of the start date, the
  // entry of exactly midnight is not retained and event 3 holds the stage, yet the outcome is
  // taken from the day before; the success is 0 because the deal is far older than 180 days. A
  // creation entry counts even before the start, with its capital letter required.
  const QList<Cas> cas = {
      {"trois mots dont deux comptent", {{"2026-12-05 10:00:00", "Envoi du devis"}}, d, releveRappel, {}, 0, {}},
      {"le deuxième mot", {{"2026-12-05 10:00:00", "Deuxième rappel au client"}}, d, releveRappel,
       {QStringLiteral("0:1:atteinte:c:-")}, 27, {}},
            // The label "Devis" is found too: the box stays enabled.
      {"casse et accents", {{"2026-12-05 10:00:00", "Envoi du DEVIS signé"}}, d, devisSeul, {QStringLiteral("0:1:atteinte:c:a")}, 36, {}},
      {"sans frontière de mot", {{"2026-12-05 10:00:00", "devisage"}}, d, devisSeul, {QStringLiteral("0:1:atteinte:c:a")}, 36, {}},
      {"un mot vide ne trouve rien", {{"2026-12-05 10:00:00", "bonjour"}}, d, cleVide, {}, 0, {}},
      {"le premier événement reste, le libellé déplace",
       {{"2026-12-05 10:00:00", "Appel vers le client"}, {"2026-12-06 10:00:00", "Appel vers le fournisseur"},
        {"2026-12-07 10:00:00", "Présentation du produit service faite"}},
       d, {}, {QStringLiteral("0:0:depassee:-:a"), QStringLiteral("1:3:atteinte:c:a")}, 13, {}},
      {"réponse positive",
       {{"2026-12-05 10:00:00", "Réception E-mail de M. Petit Sujet : Proposition\r\nNous validons votre proposition"}}, d, {},
       {QStringLiteral("0:0:depassee:-:a"), QStringLiteral("1:0:depassee:-:a"), QStringLiteral("2:0:depassee:-:a"),
        QStringLiteral("3:1:positive:c:a")},
       86, {}},
      {"trop cher au début", {{"2026-12-05 10:00:00", "Réception E-mail de M. Petit Sujet : Proposition\r\nTrop cher pour nous"}}, d, {}, {}, 0, {}},
      {"affaire perdue", {{"2026-12-05 10:00:00", "Indication : Affaire perdue"}}, d, {},
       {QStringLiteral("0:0:depassee:-:a"), QStringLiteral("1:0:depassee:-:a"), QStringLiteral("2:0:depassee:-:a"),
        QStringLiteral("3:1:negative:c:a")},
       4, 2},
      {"affaire reportée", {{"2026-12-05 10:00:00", "Indication : Affaire reportée"}}, d, {},
       {QStringLiteral("0:0:depassee:-:a"), QStringLiteral("1:0:depassee:-:a"), QStringLiteral("2:0:depassee:-:a"),
        QStringLiteral("3:1:reportee:c:a")},
       45, 1},
      {"un second mail ne change rien, une indication si",
       {{"2026-12-05 10:00:00", "Réception E-mail Sujet : x\r\nNous validons votre proposition"},
        {"2026-12-06 10:00:00", "Réception E-mail Sujet : y\r\nC'est trop cher hélas"},
        {"2026-12-07 10:00:00", "Indication : Affaire reportée"}},
       d, {},
       {QStringLiteral("0:0:depassee:-:a"), QStringLiteral("1:0:depassee:-:a"), QStringLiteral("2:0:depassee:-:a"),
        QStringLiteral("3:3:reportee:c:a")},
       45, 1},
      {"mais signée", {{"2026-12-05 10:00:00", "Réception E-mail Sujet : x\r\nMerci mais la voici signee comme convenu"}}, d, {},
       {QStringLiteral("0:0:depassee:-:a"), QStringLiteral("1:0:depassee:-:a"), QStringLiteral("2:0:depassee:-:a"),
        QStringLiteral("3:1:positive:c:a")},
       86, {}},
      {"bornes de la date de début",
       {{"2024-03-09 15:00:00", "Appel vers le client Affaire gagnée"}, {"2024-03-10 00:00:00", "Appel vers le client"},
        {"2024-03-10 09:00:00", "Envoi E-mail de relance"}},
       QStringLiteral("10/03/2024"), {}, {QStringLiteral("0:0:depassee:-:a"), QStringLiteral("1:3:atteinte:c:-")}, 0, 0},
      {"un avis de processus", {{"2026-12-05 10:00:00", "PRC relance : Appel vers le client"}}, d, {}, {}, 0, {}},
      {"aucune étape", {{"2026-12-05 10:00:00", "Note sans rapport"}}, d, {}, {}, 0, {}},
      {"création avant le début", {{"2026-11-02 10:00:00", "Creation auto par E-mail de : x@y.fr"}}, d, {},
       {QStringLiteral("0:1:atteinte:c:-")}, 6, {}},
      {"création sans la casse", {{"2026-12-02 10:00:00", "creation manuelle"}}, d, {}, {}, 0, {}},
      {"huit positions", {{"2026-12-05 10:00:00", "mot7 clef atteint"}}, d, huit,
       {QStringLiteral("0:0:depassee:-:a"), QStringLiteral("1:0:depassee:-:a"), QStringLiteral("2:0:depassee:-:a"),
        QStringLiteral("3:0:depassee:-:a"), QStringLiteral("4:0:depassee:-:a"), QStringLiteral("5:0:depassee:-:a"),
        QStringLiteral("6:0:depassee:-:a"), QStringLiteral("7:1:atteinte:c:-")},
       72, {}},
  };
  for (const Cas& c : cas) {
    // The colours, the success and the outcome are checked separately, since they do not follow
    // from one another: a stage can be reached without any outcome.
    const auto r = AnalyseAffaire::Analyser(Donnees(c.evs, c.debut, c.etapes.isEmpty() ? Bande() : Bande(c.etapes)));
    EXPECT_EQ(Etapes(r), c.attendu) << c.nom;
    EXPECT_EQ(r.reussiteAffaire, c.reussite) << c.nom;
    EXPECT_EQ(r.issue, c.issue) << c.nom;
  }
}

TEST_F(AnalyseAffaireTest, DureeEtReussite) {
  struct Cas {
    const char* debut;
    int duree;
    int reussite;
    const char* info;
  };
  // A postponed deal starts from 50 and loses its share of 180 days: 90 days give 50 × 90 / 180 =
  // 25, and 715 days would fall below zero, so 0 is shown. Ten days ahead, 50 × 190 / 180 = 52.8
  // is cut to 52. An empty start counts as 0 days.
  const Cas cas[] = {{"18/09/2026", 90, 25, "Durée 90 j   Réussite 25 %  "},
                     {"17/12/2026", 0, 50, "Durée 0 j   Réussite 50 %  "},
                     // In the future: the duration as computed, the success clamped.
                     {"27/12/2026", -10, 52, "Durée -10 j   Réussite 52 %  "},
                     {"01/01/2025", 715, 0, "Durée 715 j   Réussite 0 %  "},
                     {"", 0, 50, "Durée 0 j   Réussite 50 %  "}};
  for (const Cas& c : cas) {
    // The entry is dated after the latest start in the table, 27/12/2026, so it falls within the
    // deal in each case.
    const auto r = AnalyseAffaire::Analyser(Donnees({{"2027-01-05 10:00:00", "Indication : Affaire reportée"}}, QString::fromLatin1(c.debut)));
    EXPECT_EQ(r.duree, c.duree) << c.debut;
    EXPECT_EQ(r.reussiteAffaire, c.reussite) << c.debut;
    EXPECT_EQ(r.infoPlus, QString::fromUtf8(c.info)) << c.debut;
  }
  // An empty journal: every stage waiting, the "Vide" node alone, 0.
  const auto vide = AnalyseAffaire::Analyser(Donnees({}));
  EXPECT_TRUE(Etapes(vide).isEmpty());
  // ASSERT stops the test here if the list is empty; the next line would otherwise read past its
  // end.
  ASSERT_EQ(vide.noeuds.size(), 1);
  EXPECT_EQ(vide.noeuds[0].cle, QStringLiteral("Vide"));
  EXPECT_EQ(vide.reussiteAffaire, 0);
  EXPECT_TRUE(vide.cleSelection.isEmpty());
}

TEST_F(AnalyseAffaireTest, ArbreDuSuivi) {
  const QString ligne60 = QStringLiteral("Les mots de cette ligne longue font soixante signes en tout.");
  // The split expected below depends on this exact length, so it is checked first.
  ASSERT_EQ(ligne60.size(), 60);
  AnalyseAffaire::Donnees d = Donnees({{"2026-12-05 10:30:00", ""}, {"2030-01-01 00:00:00", ""}});
  // Four lines, of which two give nodes: the blank one is skipped, and so is the one holding the
  // OTL reference.
  d.evenements[0].detail = QStringLiteral("Appel téléphonique\r\n\r\n") + ligne60 + QStringLiteral("\r\nvoir (OTL:1234)");
  // The 2030 date marks a task without a date, so the tree has to fall back on this creation date.
  d.evenements[1].dateCreation = QStringLiteral("2026-12-06 08:15:00");
  d.evenements[1].detail = QStringLiteral("Rappeler Mme Dupré");
  const auto r = AnalyseAffaire::Analyser(d);
  QStringList noeuds;
  // Flattens a node to "parent>key|text|g", with "-" in place of "g" when it is not bold, so that
  // one comparison covers the structure and the order.
  for (const auto& n : r.noeuds) noeuds << n.parent + u'>' + n.cle + u'|' + n.texte + u'|' + (n.gras ? u'g' : u'-');
  // The types are computed by the function the hook calls, so the expected nodes do not depend on
  // its wording.
  const QString type1 = TypeEvenement(d.evenements[0].detail);
  const QString type2 = TypeEvenement(d.evenements[1].detail);
  // Each word is added with a space before it. After "soixante" the piece has 45 characters, which
  // is not more than 45, so "signes" joins it and closes it at 52. The key holds the line index,
  // 2, then the index of the closing word, 8; the remainder takes the word count, 11. The "Vide"
  // node ends the tree even when there are entries.
  EXPECT_EQ(noeuds, (QStringList{
                        QStringLiteral(">s1|05/12/2026 10:30 ") + type1 + QStringLiteral(" [marc]|-"),
                        QStringLiteral("s1>s1 L 0|Appel téléphonique|-"),
                        // Closed as soon as a piece holds more than 45 characters.
                        // The overflowing word closes its piece.
                        QStringLiteral("s1>s1L 2  8| Les mots de cette ligne longue font soixante signes|-"),
                        QStringLiteral("s1>s1L 2  11| en tout.|-"),
                        // An undated task shows its creation date, in bold.
                        QStringLiteral(">s2|06/12/2026 08:15 ") + type2 + QStringLiteral(" [marc]|g"),
                        QStringLiteral("s2>s2 L 0|Rappeler Mme Dupré|-"),
                        QStringLiteral(">Vide| |-"),
                    }));
  // The selection falls on the first text line of the last entry, not on its heading.
  EXPECT_EQ(r.cleSelection, QStringLiteral("s2 L 0"));
  EXPECT_FALSE(r.replierParent);
  // A done task is not bold.
  d.evenements[1].detail += QStringLiteral("\r\nTâche exécutée par marc le 07/12/2026");
  // Node 4 is the heading of the second entry, after the four nodes of the first.
  EXPECT_FALSE(AnalyseAffaire::Analyser(d).noeuds[4].gras);
}

// Rows are inserted out of date order, with a null text and a row of another company, to check
// what LireJournal sorts, converts and leaves out before the analysis uses it.
TEST_F(AnalyseAffaireTest, LeJournalLuSurLaBaseAvecUnTexteNul) {
  AjouterLigne(3, QStringLiteral("2026-12-05 10:00:00"), QStringLiteral("2026-12-05 10:00:00"), QStringLiteral("marc"), QStringLiteral("Appel vers le client"));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                            "VALUES (3, '2026-12-06 10:00:00', '2026-12-06 10:00:00', 'marc', NULL)")));
  // Third to be inserted but the oldest by date, so it must come first in the journal. It is also
  // the deal's record, from which the form is filled.
  AjouterLigne(3, QStringLiteral("2026-12-04 10:00:00"), QStringLiteral("2026-12-04 10:00:00"), QStringLiteral("marc"),
               QStringLiteral("OPPORTUNITE D'AFFAIRE\r\n\r\nRéférence AF3\r\nBudget=10 000\r\n\r\n\r\nContact associé Jean\r\nDe la société ACME"));
  // Belongs to company 4, hence three entries are expected and not four.
  AjouterLigne(4, QStringLiteral("2026-12-05 10:00:00"), QStringLiteral("2026-12-05 10:00:00"), QStringLiteral("marc"), QStringLiteral("autre"));
  const auto journal = AnalyseAffaire::LireJournal(*base, 3);
  ASSERT_TRUE(journal.has_value());
  ASSERT_EQ(journal->size(), 3);
  EXPECT_EQ((*journal)[0].num, 3);  // oldest first
  // The null text arrives as an empty string.
  EXPECT_EQ((*journal)[2].detail, QString());
  AnalyseAffaire::Donnees d = Donnees({});
  d.evenements = *journal;
  const auto r = AnalyseAffaire::Analyser(d);
  EXPECT_EQ(r.noeuds.last().cle, QStringLiteral("Vide"));
  // The analysis recognises the deal's record among the entries and gives its number, so that a
  // later save can rewrite that row.
  EXPECT_EQ(r.numEvtAff, std::optional<qint64>(3));
  FormAffairesEtat etat;
  etat.champs[0].nom = QStringLiteral("Budget");
  etat.champs[1].nom = QStringLiteral("Autre");
  // A value left from the deal shown before. The record has no "Autre" line, so Appliquer must
  // empty the slot and not keep it.
  etat.champs[1].valeur = QStringLiteral("ancienne");
  AnalyseAffaire::Appliquer(r, etat);
  EXPECT_EQ(etat.NumEvtAff, 3);
  EXPECT_EQ(etat.champs[0].valeur, QStringLiteral("10 000"));
  EXPECT_EQ(etat.champs[1].valeur, QString());
  EXPECT_EQ(etat.NomContactAss, QStringLiteral("Jean"));
}

class CocheEtapeTest : public AnalyseAffaireTest {
 protected:
  void SetUp() override {
    AnalyseAffaireTest::SetUp();
    // The remark has no marker: the deal is not followed yet, and a tick that follows it will show
    // here.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Remarques) VALUES (3, 'ACME', 'Client d''Anaïs')")));
    etat.NumSoc = 3;
    etat.DateDebut = QStringLiteral("01/12/2026");
    etat.DateDeb = QStringLiteral("01/09/2026");
    etat.bande = Bande();
    // The deal is listed among the supposed deals.
    const QString r3 = QStringLiteral("AFFAIRES SUPPOSEES");
    // Parents are added before their children. The deal's node, s3, is two levels down, so a move
    // has to find it by key and not among the roots.
    liste.Ajouter({QString(), r3, r3, 3, ArbreAffaires::kBleu, false, true});
    liste.Ajouter({r3, QStringLiteral("GPROSPECTS"), QStringLiteral("PROSPECTS"), 3, ArbreAffaires::kBleu, false, true});
    liste.Ajouter({QStringLiteral("GPROSPECTS"), QStringLiteral("s3"), QStringLiteral("AF3"), 9, ArbreAffaires::kDefaut, false, false});
    const QString r2 = QStringLiteral("AFFAIRES SUIVIES SANS PROPOSITION COMMERCIALE");
    // The branch that receives a deal once it is followed, empty at the start.
    liste.Ajouter({QString(), r2, r2, 3, ArbreAffaires::kBleu, false, true});
  }
  // Reads the journal again and analyses it, so the checks rest on what was stored and not on what
  // Cocher returned. The read is assumed to succeed.
  AnalyseAffaire::Resultat Relire() {
    AnalyseAffaire::Donnees d = Donnees({});
    d.bande = etat.bande;
    d.evenements = *AnalyseAffaire::LireJournal(*base, 3);
    return AnalyseAffaire::Analyser(d);
  }
  FormAffairesEtat etat;
  ArbreAffaires::Arbre liste;
  // Given to Cocher explicitly, so the stamps it writes are known in advance.
  const QDateTime maintenant{QDate(2026, 12, 17), QTime(10, 7, 23)};
};

TEST_F(CocheEtapeTest, CocherUneEtapeDepasseeEtDecocher) {
  // This financial entry reaches stage 2, which leaves stage 1 passed without an event of its own:
  // the case in which ticking has to choose a past date.
  AjouterLigne(3, QStringLiteral("2026-12-15 11:00:00"), QStringLiteral("2026-12-15 11:00:00"), QStringLiteral("marc"),
               QStringLiteral("Saisie élément financier : Devis 1 200,00 EUR"));
  AnalyseAffaire::Resultat strip = Relire();
  ASSERT_EQ(NomCouleur(strip.etapes[1].fond), QStringLiteral("depassee"));
  ASSERT_EQ(strip.etapes[2].legendePip, QStringLiteral(" 15/12/2026"));

  const AnalyseAffaire::Coche coche = AnalyseAffaire::Cocher(*base, etat, strip, {1, true}, liste, maintenant);
  ASSERT_TRUE(coche.ecrit);
  EXPECT_EQ(etat.NumEvtChoisi, coche.numItemEvt);
  // The entry takes the day of the stage that follows, 15/12, with the present time, while its
  // creation date is today. As the two days differ, a first line tells when it was really written
  // and the label comes on the next.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT DateEvenement, DateCreationEvt, Utilisateur, Detail FROM Evenements WHERE Num = %1").arg(coche.numItemEvt)),
            QStringList{QStringLiteral("2026-12-15 10:07:23|2026-12-17 10:07:23|marc|Le 17/12/2026 vous avez écrit :\r\n"
                                       "Présentation du produit service")});
  // Followed now, the remark kept; the node moved to branch 2.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Remarques FROM Societes WHERE Num = 3")), QStringList{QStringLiteral("AFFAIRE\r\nClient d'Anaïs")});
  EXPECT_TRUE(coche.deplace);
  // Found by its key after the move; its parent must now be the branch of followed deals without a
  // proposal.
  EXPECT_EQ(liste.Trouver(QStringLiteral("s3"))->parent, QStringLiteral("AFFAIRES SUIVIES SANS PROPOSITION COMMERCIALE"));
  // The rerun recognises the label and enables the box.
  strip = Relire();
  EXPECT_EQ(strip.etapes[1].numItemEvt, coche.numItemEvt);
  // The label is found although it stands on the second line, and finding it is what allows the
  // box to be unticked.
  EXPECT_TRUE(strip.etapes[1].actif);

  // Unticking deletes that entry.
  const AnalyseAffaire::Coche decoche = AnalyseAffaire::Cocher(*base, etat, strip, {1, false}, liste, maintenant);
  // Unticking uses the strip just read again, because it carries the number of the entry to
  // delete; the earlier strip has none for this stage.
  ASSERT_TRUE(decoche.ecrit);
  EXPECT_EQ(decoche.numItemEvt, -1);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements WHERE Num = %1").arg(coche.numItemEvt)), QStringList{QStringLiteral("0")});
  // The stage no longer holds an event, so nothing of the tick remains.
  EXPECT_EQ(Relire().etapes[1].numItemEvt, 0);
}

TEST_F(CocheEtapeTest, UnDealDeLaBrancheSuivieNEstNiMarqueNiDeplace) {
  // The list is rebuilt with the deal under the followed branch, in the group of a user. Its place
  // there decides that it is followed, even though the remark has no marker.
  liste.Vider();
  const QString r1 = QStringLiteral("AFFAIRES SUIVIES");
  liste.Ajouter({QString(), r1, r1, 3, ArbreAffaires::kBleu, false, true});
  liste.Ajouter({r1, QStringLiteral("Gmarc"), QStringLiteral("marc"), 3, ArbreAffaires::kBleu, false, true});
  liste.Ajouter({QStringLiteral("Gmarc"), QStringLiteral("s3"), QStringLiteral("AF3"), 11, ArbreAffaires::kVert, false, false});
  const AnalyseAffaire::Coche coche = AnalyseAffaire::Cocher(*base, etat, Relire(), {4, true}, liste, maintenant);
  ASSERT_TRUE(coche.ecrit);
  EXPECT_FALSE(coche.deplace);
  EXPECT_EQ(liste.Trouver(QStringLiteral("s3"))->parent, QStringLiteral("Gmarc"));
  // No marker is added: the list already counts the deal as followed.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Remarques FROM Societes WHERE Num = 3")), QStringList{QStringLiteral("Client d'Anaïs")});
  // A waiting stage: today's date, the label alone.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT DateEvenement, Detail FROM Evenements")),
            QStringList{QStringLiteral("2026-12-17 10:07:23|Courrier email remerciement")});
}

TEST_F(CocheEtapeTest, UnLibelleCourtNEstJamaisReconnu) {
  // "RDV" is both too short to be recognised as a label and without the keyword "visite client".
  etat.bande = Bande(QStringLiteral("RDV;;30;;Agent       ;visite client|;;;;;|;;;;;|;;;;;|;;;;;|;;;;;|;;;;;|;;;;;|"));
  const AnalyseAffaire::Coche coche = AnalyseAffaire::Cocher(*base, etat, Relire(), {0, true}, liste, maintenant);
  ASSERT_TRUE(coche.ecrit);
  // The entry is written, but reading the journal again does not tie it to the stage, so the box
  // comes back unticked.
  EXPECT_FALSE(Relire().etapes[0].coche);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Detail FROM Evenements")), QStringList{QStringLiteral("RDV")});
}

TEST_F(CocheEtapeTest, SansLeDroitDEcrireLaCaseRevient) {
  // Contains the label of stage 1, so the strip offers an entry that could be unticked.
  const qint64 note = AjouterLigne(3, QStringLiteral("2026-12-10 11:00:00"), QStringLiteral("2026-12-10 11:00:00"), QStringLiteral("marc"),
                                   QStringLiteral("Présentation du produit service faite"));
  const AnalyseAffaire::Resultat strip = Relire();
  ASSERT_EQ(strip.etapes[1].numItemEvt, note);
  QString droits;
  // Withdraws the right at index 2, the one that governs writing to the journal. It is done after
  // the strip is read, so that only Cocher meets the refusal.
  for (int i = 0; i < 21; ++i) droits += (i == 2 ? QStringLiteral("0") : QStringLiteral("1")) + u';';
  Principale::Droits = droits;
  const QStringList avant = Lignes(QStringLiteral("SELECT * FROM Evenements"));
  EXPECT_FALSE(AnalyseAffaire::Cocher(*base, etat, strip, {4, true}, liste, maintenant).ecrit);
  EXPECT_FALSE(AnalyseAffaire::Cocher(*base, etat, strip, {1, false}, liste, maintenant).ecrit);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT * FROM Evenements")), avant);
  // The deal is among the supposed ones, so a successful tick would have marked it as followed; a
  // refused one must not.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Remarques FROM Societes WHERE Num = 3")), QStringList{QStringLiteral("Client d'Anaïs")});
  // The refused tick gives the first message alone. The refused deletion gives the other two: the
  // missing right, then the failed update.
  EXPECT_EQ(reponses->Textes(), (QStringList{QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action"),
                                             QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action"),
                                             QStringLiteral("Problème lors de la mise à jour.")}));
}

}  // namespace
