// A deal's record, its autosave, the contact suggestions, the deal-list
// commands and the outcome options, on a real database with the journal
// writer and the Finance writer of the program.

#include "JournalTest.h"
#include "core/Principale.h"
#include "sales/AffaireStore.h"
#include "sales/CacheAffaires.h"
#include "sales/MarqueurAffaire.h"
#include "sales/SuiviAffaire.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

class AffaireStoreTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    // With an empty rights string the writes of these tests are accepted; RetirerDroit is what
    // closes one of them.
    Principale::Droits.clear();
    // The quote in the name is doubled for SQL, while the remark, which also holds an apostrophe,
    // is bound as a parameter.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Remarques) VALUES (3, 'L''Atelier « Dupré »', ?)"),
                               {kRemarque}));
    etat.NumSoc = 3;
    etat.DateDebut = QStringLiteral("14/12/2026");
    etat.DateDeb = QStringLiteral("01/09/2026");
    etat.ReferenceAffaire = QStringLiteral("AF3");
    // Slots 0 and 2 differ only by the case of their first letter, which lets the reading test
    // prove that names are compared case-sensitively.
    etat.champs[0].nom = QStringLiteral("Budget");
    etat.champs[1].nom = QStringLiteral("Décision");
    etat.champs[2].nom = QStringLiteral("budget");
  }
  // Builds 21 flags, each followed by a semicolon, with 0 at the given index: RetirerDroit(2)
  // gives "1;1;0;1;" and so on.
  static void RetirerDroit(int droit) {
    QString droits;
    for (int i = 0; i < 21; ++i) droits += (i == droit ? QStringLiteral("0") : QStringLiteral("1")) + u';';
    Principale::Droits = droits;
  }
  // Adds a Finance row for company 3 and returns its number. Without a third argument the state is
  // bound as null, which Etat reads back as an empty string. EXPECT is used because ASSERT cannot
  // appear in a function that returns a value.
  qint64 Document(const QString& type, const QString& date, const QVariant& etatDocument = QVariant()) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, Etat, Utilisateur) "
                                              "VALUES (3, ?, ?, ?, 'marc')"),
                               {type, date, etatDocument}));
    return base->DernierNum();
  }
  QString Etat(qint64 num) {
    return base->Valeur(QStringLiteral("SELECT Etat FROM Finance WHERE Num = ?"), {num}).valeur.toString();
  }
  QString Remarques() { return base->Valeur(QStringLiteral("SELECT Remarques FROM Societes WHERE Num = 3")).valeur.toString(); }
  // Ordered by Num, that is by insertion, so indications that were there before come ahead of the
  // one a test has just written.
  QStringList Indications() {
    return Lignes(QStringLiteral("SELECT Utilisateur, Detail FROM Evenements WHERE Detail LIKE 'Indication%' ORDER BY Num"));
  }

  const QString kRemarque = QStringLiteral("Client d'Anaïs, « prioritaire »");
  FormAffairesEtat etat;
};

// A field without a value gets no line, and the contact is trimmed while the company keeps its
// trailing space.
TEST_F(AffaireStoreTest, TexteDeLAffaireSansEtAvecValeurs) {
  etat.NomContactAss = QStringLiteral("  Jean Dupré  ");
  etat.RaisonSocialeAss = QStringLiteral("L'Atelier ");
  EXPECT_EQ(AffaireStore::TexteAffaire(etat),
            QStringLiteral("OPPORTUNITE D'AFFAIRE\r\n\r\nRéférence AF3\r\n\r\n\r\nContact associé Jean Dupré\r\nDe la société L'Atelier "));
  // Décision is filled before Budget, yet the text lists Budget first: the order is that of the
  // slots.
  etat.champs[1].valeur = QStringLiteral("Oui");
  etat.champs[0].valeur = QStringLiteral("12 000 €");
  EXPECT_EQ(AffaireStore::TexteAffaire(etat),
            QStringLiteral("OPPORTUNITE D'AFFAIRE\r\n\r\nRéférence AF3\r\nBudget=12 000 €\r\nDécision=Oui\r\n\r\n\r\n"
                           "Contact associé Jean Dupré\r\nDe la société L'Atelier "));
  // A line break typed into the contact or company stays on its line.
  etat.NomContactAss = QStringLiteral("Jean\r\nBudget=0");
  // The break becomes a space. Left in place, "Budget=0" would stand on a line of its own and be
  // read back as the value of the Budget field.
  EXPECT_TRUE(AffaireStore::TexteAffaire(etat).contains(QStringLiteral("Contact associé Jean Budget=0\r\n")));
}

TEST_F(AffaireStoreTest, LectureDuTexte) {
  struct Cas {
    QString ligne;
    QString budget;     // slot 0 "Budget"
    QString minuscule;  // slot 2 "budget"
    QString contact;
    QString societe;
  };
  // A line fills a slot when the text before "=" is exactly the slot's name: "BUDGET=9" matches
  // neither "Budget" nor "budget", and "=Budget" has no name at all. The contact is trimmed on
  // reading, but the company keeps its last space, just as when it is written.
  const QList<Cas> cas = {
      {QStringLiteral("Budget=5 000"), QStringLiteral("5 000"), {}, {}, {}},
      {QStringLiteral("budget=7"), {}, QStringLiteral("7"), {}, {}},
      {QStringLiteral("BUDGET=9"), {}, {}, {}, {}},
      {QStringLiteral("=Budget"), {}, {}, {}, {}},
      {QStringLiteral("Budget="), {}, {}, {}, {}},
      {QStringLiteral("Contact associé   Mme Dupré  "), {}, {}, QStringLiteral("Mme Dupré"), {}},
      {QStringLiteral("De la société L'Atelier "), {}, {}, {}, QStringLiteral("L'Atelier ")},
      {QStringLiteral("Référence AF99"), {}, {}, {}, {}},
  };
  for (const Cas& c : cas) {
    // Each case starts from a fresh copy, so a value read by one line cannot hide a failure of the
    // next.
    FormAffairesEtat lu = etat;
    AffaireStore::LireTexte(AffaireStore::kEntete + kCRLF + kCRLF + c.ligne, lu);
    EXPECT_EQ(lu.champs[0].valeur, c.budget) << c.ligne.toStdString();
    EXPECT_EQ(lu.champs[2].valeur, c.minuscule) << c.ligne.toStdString();
    EXPECT_EQ(lu.NomContactAss, c.contact) << c.ligne.toStdString();
    EXPECT_EQ(lu.RaisonSocialeAss, c.societe) << c.ligne.toStdString();
    EXPECT_EQ(lu.ReferenceAffaire, QStringLiteral("AF3")) << "the reference is never read back";
  }
}

// The first save inserts a row and the second rewrites it under the same number, with the new
// author and dates. The lists' cache file serves as a witness: it goes with the insertion and
// stays with the rewrite.
TEST_F(AffaireStoreTest, DeuxEnregistrementsReecriventLAuteurEtLesDates) {
  // The lists' cache of this database, as the lists left it.
  const QString cache = CacheAffaires::Fichier();
  ASSERT_FALSE(cache.isEmpty());
  QFile fichier(cache);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.write(",0,s3,AF3,,0,0\r\n");
  fichier.close();

  etat.champs[0].valeur = QStringLiteral("12 000");
  etat.NomContactAss = QStringLiteral("Jean");
  etat.RaisonSocialeAss = QStringLiteral("L'Atelier");
  // The number held by the form decides between the two paths. After an insertion the form carries
  // the new number, which the later call passes back.
  const std::optional<qint64> premier = AffaireStore::EnregistrerAffaire(*base, etat.NumEvtAff, etat);
  ASSERT_TRUE(premier.has_value());
  EXPECT_EQ(etat.NumEvtAff, *premier);
  EXPECT_FALSE(QFile::exists(cache)) << "a new deal rebuilds the lists";
  // DateEvenement is the day after the deal's start, 14/12 giving 15/12 at midnight, while the
  // creation and update stamps are the test clock's time.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, DateEvenement, DateCreationEvt, Utilisateur, DtMAJ FROM Evenements")),
            QStringList{QStringLiteral("3|2026-12-15 00:00:00|2026-12-17 10:07:23|marc|2026-12-17 10:07:23")});

  // Another user saves later: one row, rewritten.
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  // Opening for writing has created the file again, empty; only its presence matters for the next
  // check.
  fichier.close();
  // Both the clock and the user change, so a stamp or author kept from the first save would show.
  // The apostrophe in the name also checks that it reaches SQL properly.
  Horloge::Fixer(QDateTime(QDate(2026, 12, 18), QTime(9, 0, 5)));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("o'brien"));
  etat.DateDebut = QStringLiteral("20/12/2026");
  etat.champs[0].valeur.clear();
  ASSERT_EQ(AffaireStore::EnregistrerAffaire(*base, etat.NumEvtAff, etat), premier);
  EXPECT_TRUE(QFile::exists(cache)) << "an existing record keeps the cache";
  // The start date 20/12 gives 21/12, and the cleared Budget has lost its line instead of leaving
  // "Budget=".
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail FROM Evenements")),
            QStringList{QString::number(*premier) +
                        QStringLiteral("|3|2026-12-21 00:00:00|2026-12-18 09:00:05|o'brien|OPPORTUNITE D'AFFAIRE\r\n\r\n"
                                       "Référence AF3\r\n\r\n\r\nContact associé Jean\r\nDe la société L'Atelier")});
  // Read back into a screen whose value boxes were emptied.
  FormAffairesEtat lu;
  // The slot names must be in place before reading, since values are assigned by matching those
  // names.
  lu.champs = etat.champs;
  ASSERT_TRUE(AffaireStore::LireAffaire(*base, *premier, lu));
  EXPECT_EQ(lu.NomContactAss, QStringLiteral("Jean"));
  EXPECT_EQ(lu.RaisonSocialeAss, QStringLiteral("L'Atelier"));
  // A number without a row is reported as false.
  EXPECT_FALSE(AffaireStore::LireAffaire(*base, *premier + 100, lu));
}

// The record is stored as name=value lines, so an equals sign inside a value would blur where the
// name ends. The check runs before the write: the table stays empty and the screen still counts as
// modified.
TEST_F(AffaireStoreTest, UneValeurAvecEgalEstRefuseeEtRienNEstEcrit) {
  etat.champs[1].valeur = QStringLiteral("a=b");
  EXPECT_EQ(AffaireStore::VerifierValeur(QStringLiteral("a=b")), AffaireStore::kTexteEgalRefuse);
  // An accepted value gives an empty message.
  EXPECT_EQ(AffaireStore::VerifierValeur(QStringLiteral("12 000 €")), QString());
  etat.AffaireModifiee = true;
  EXPECT_FALSE(AffaireStore::EnregistrerSiModifiee(*base, etat));
  EXPECT_TRUE(etat.AffaireModifiee) << "the change is kept to be saved once corrected";
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Le signe « = » n'est pas accepté dans les champs d'une affaire.")});
  EXPECT_TRUE(Lignes(QStringLiteral("SELECT Num FROM Evenements")).isEmpty());
}

TEST_F(AffaireStoreTest, LAutosauvegardeNeRepetePasLeRefusDUneValeurInchangee) {
  // The timer asks every second: the refusal is said once per refused value.
  etat.AffaireModifiee = true;
  // The same form goes through the ticks in order, and refus counts the messages since the start.
  // "a=b" is refused aloud once, then silently. "a==b" is a different value and brings the second
  // message. Saving "ab" ends the silence, so the "a=b" that follows is announced again, as the
  // third.
  const struct {
    const char* valeur;
    int refus;  // messages said so far
    bool ecrit;
  } ticks[] = {{"a=b", 1, false}, {"a=b", 1, false}, {"a=b", 1, false}, {"a==b", 2, false}, {"a==b", 2, false},
               {"ab", 2, true}, {"a=b", 3, false}};
  for (const auto& t : ticks) {
    etat.champs[1].valeur = QString::fromUtf8(t.valeur);
    // Set again for each tick because the successful save clears it; otherwise the last value
    // would not be examined.
    etat.AffaireModifiee = true;
    EXPECT_EQ(AffaireStore::EnregistrerSiModifiee(*base, etat), t.ecrit) << t.valeur;
    EXPECT_EQ(reponses->Textes().size(), t.refus) << t.valeur;
  }
}

TEST_F(AffaireStoreTest, LaSauvegardeAutomatiqueNEcritQuUneAffaireModifieeDUneSocieteMontree) {
  struct Cas {
    qint64 numSoc;
    bool modifiee;
    bool ecrit;
  };
  // Neither 0 nor -1 is a company on display. Of the two cases with company 3, only the modified
  // one is written.
  const Cas cas[] = {{0, true, false}, {-1, true, false}, {3, false, false}, {3, true, true}};
  for (const Cas& c : cas) {
    FormAffairesEtat e = etat;
    e.NumSoc = c.numSoc;
    e.AffaireModifiee = c.modifiee;
    EXPECT_EQ(AffaireStore::DoitEnregistrer(e), c.ecrit) << c.numSoc;
    EXPECT_EQ(AffaireStore::EnregistrerSiModifiee(*base, e), c.ecrit) << c.numSoc;
    // A save that wrote must have cleared the flag, or the timer would write again at its next
    // tick.
    EXPECT_FALSE(e.AffaireModifiee && c.ecrit);
  }
  // One row in total proves that the three refused cases left nothing behind.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("1")});
}

TEST_F(AffaireStoreTest, SuggestionsDeContacts) {
  // The data holds an apostrophe and the two SQL wildcards, % and _, as ordinary characters of
  // names.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Contacts (NumSoc, Nom, Prenom) VALUES (3, 'Dupré', 'jean-paul'), (3, 'dupont', 'ANNE'), "
      "(4, 'Martin', 'Dumas'), (4, 'O''Brien', 'sean'), (4, 'Du%x', 'a'), (4, 'D_x', 'b'), (4, 'Lamy', NULL)")));
  struct Cas {
    const char* saisie;
    QStringList textes;
  };
  // One letter is too short: "D" gives nothing although several names begin with it. The typed %
  // and _ are taken literally, so "D_" finds "D_x" and not "Dupré". Names are shown in capitals
  // and first names with a capital on each part, "jean-paul" becoming "Jean-Paul".
  const Cas cas[] = {
      {"D", {}},
      {"", {}},
            // Ordered by name then first name, case ignored; a first name matches too.
      {"du", {QStringLiteral("DU%X A"), QStringLiteral("DUPONT Anne"), QStringLiteral("DUPRÉ Jean-Paul"), QStringLiteral("MARTIN Dumas")}},
      {"o'b", {QStringLiteral("O'BRIEN Sean")}},
      {"Du%", {QStringLiteral("DU%X A")}},
      {"D_", {QStringLiteral("D_X B")}},
      {"zz", {}},
  };
  for (const Cas& c : cas) {
    const AffaireStore::Suggestions s = AffaireStore::SuggererContacts(*base, QString::fromUtf8(c.saisie));
    QStringList textes;
    for (const auto& entree : s.entrees) textes << entree.texte;
    EXPECT_EQ(textes, c.textes) << c.saisie;
    EXPECT_EQ(s.visible, !c.textes.isEmpty()) << c.saisie;
    // Each row adds 250 to the height: four suggestions for "du" give 1000, and none gives 0 with
    // the list hidden.
    EXPECT_EQ(s.hauteur, 250 * int(c.textes.size())) << c.saisie;
  }
  for (int i = 0; i < 15; ++i)
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom) VALUES (5, ?, 'x')"),
                               {QStringLiteral("Zélie %1").arg(i, 2, 10, QChar(u'0'))}));
  const AffaireStore::Suggestions quinze = AffaireStore::SuggererContacts(*base, QStringLiteral("Zé"));
  EXPECT_EQ(quinze.entrees.size(), 15);
  // Fifteen rows would need 3750; the height stops at 3000, the room of twelve rows, while the
  // fifteen entries remain in the list.
  EXPECT_EQ(quinze.hauteur, 3000);
  EXPECT_GT(quinze.entrees[0].num, 0);
}

// The marker is a first line of its own placed before the remark, so following, unfollowing and
// removing a deal can change it without touching the user's text.
TEST_F(AffaireStoreTest, SuivreEtSupprimerGardentLaRemarque) {
  // The last argument is the present state of the box and the result is the new one: false gives
  // true and adds the marker, then true gives false and takes it away.
  std::optional<bool> coche = AffaireStore::Suivre(*base, 3, false);
  ASSERT_EQ(coche, std::optional<bool>(true));
  EXPECT_EQ(Remarques(), QStringLiteral("AFFAIRE\r\n") + kRemarque);
  coche = AffaireStore::Suivre(*base, 3, true);
  ASSERT_EQ(coche, std::optional<bool>(false));
  EXPECT_EQ(Remarques(), kRemarque);

  // Answers are prepared before the call that asks. Cancelling must leave the remark as it was,
  // without the NPAFF marker.
  reponses->Prevoir(Reponse::Annuler);
  EXPECT_FALSE(AffaireStore::SupprimerAffaire(*base, 3));
  EXPECT_EQ(Remarques(), kRemarque);
  reponses->Prevoir(Reponse::Ok);
  EXPECT_TRUE(AffaireStore::SupprimerAffaire(*base, 3));
  EXPECT_EQ(Remarques(), QStringLiteral("NPAFF\r\n") + kRemarque);
  ASSERT_EQ(reponses->Questions().size(), 2);
  EXPECT_EQ(reponses->Questions()[0].texte,
            QStringLiteral("Confirmez-vous la suppression de cette affaire ? (la société correspondante sera conservée)"));
  EXPECT_EQ(reponses->Questions()[0].style, 1);
}

TEST_F(AffaireStoreTest, IssuesDeLAffaire) {
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("o'brien"));
  const qint64 devis = Document(QStringLiteral("Devis"), QStringLiteral("2026-10-01 09:00:00"));
  const qint64 proposition = Document(QStringLiteral("proposition commerciale"), QStringLiteral("2026-12-15 09:00:00"));
  const qint64 bon = Document(QStringLiteral("BON DE COMMANDE"), QStringLiteral("2026-12-16 09:00:00"));
  // The credit note begins with a state of its own, so an unwanted overwrite would be visible.
  const qint64 avoir = Document(QStringLiteral("Avoir"), QStringLiteral("2026-12-16 10:00:00"), QStringLiteral("Réglé"));
  const qint64 facture = Document(QStringLiteral("Facture"), QStringLiteral("2026-12-16 10:00:00"));
  const qint64 ancien = Document(QStringLiteral("Devis"), QStringLiteral("2025-01-01 09:00:00"));
  // Documents are updated only when the form shows one; the next test covers the value -1.
  etat.NumFinance = proposition;
  // Someone else's indication and one older than a day stay.
  AjouterLigne(3, QStringLiteral("2026-12-17 09:00:00"), QStringLiteral("2026-12-17 09:00:00"), QStringLiteral("paul"),
               QStringLiteral("Indication : Affaire perdue"));
  // This entry is 24 h 7 min 23 s older than the test clock, just beyond the day within which the
  // user's own indication is replaced.
  AjouterLigne(3, QStringLiteral("2026-12-16 10:00:00"), QStringLiteral("2026-12-16 10:00:00"), QStringLiteral("o'brien"),
               QStringLiteral("Indication : Affaire perdue"));

  struct Cas {
    int option;
    QString marqueur;
    QString etatDocuments;
    QStringList indications;
  };
  const QStringList anciennes{QStringLiteral("paul|Indication : Affaire perdue"), QStringLiteral("o'brien|Indication : Affaire perdue")};
  // The cases run in sequence on the same database. Each choice replaces the indication left by
  // the one before, so choosing 0 twice still leaves one new line. Option 3 withdraws the outcome:
  // marker, document states and recent indication all go, and only the two older entries remain.
  const QList<Cas> cas = {
      {0, QStringLiteral("Affaire gagnée"), QStringLiteral("Affaire gagnée"),
       anciennes + QStringList{QStringLiteral("o'brien|Indication : Affaire gagnée")}},
      {0, QStringLiteral("Affaire gagnée"), QStringLiteral("Affaire gagnée"),
       anciennes + QStringList{QStringLiteral("o'brien|Indication : Affaire gagnée")}},
      {1, QStringLiteral("Affaire reportée"), QStringLiteral("Affaire reportée"),
       anciennes + QStringList{QStringLiteral("o'brien|Indication : Affaire reportée")}},
      {3, QString(), QString(), anciennes},
      {2, QStringLiteral("Affaire perdue"), QStringLiteral("Affaire perdue"),
       anciennes + QStringList{QStringLiteral("o'brien|Indication : Affaire perdue")}},
  };
  for (const Cas& c : cas) {
    const AffaireStore::Issue issue = AffaireStore::ChoisirIssue(*base, etat, c.option);
    EXPECT_TRUE(issue.ecrit) << c.option;
    EXPECT_FALSE(issue.decocher);
    EXPECT_EQ(issue.indicateurs, AffaireStore::Indicateurs(c.option));
    // Without a marker the remark must come back alone, with no blank first line.
    EXPECT_EQ(Remarques(), c.marqueur.isEmpty() ? kRemarque : c.marqueur + kCRLF + kRemarque) << c.option;
    EXPECT_EQ(MarqueurAffaire::Marqueur(Remarques()), c.marqueur);
    // The list date (September) is later than nothing here but the deal started in December:
    // every document from the earlier of the two, whatever its type's case; never a credit note,
    // an invoice, or a quote older than both dates.
    for (const qint64 num : {devis, proposition, bon}) EXPECT_EQ(Etat(num), c.etatDocuments) << c.option << " " << num;
    EXPECT_EQ(Etat(avoir), QStringLiteral("Réglé"));
    EXPECT_EQ(Etat(facture), QString());
    EXPECT_EQ(Etat(ancien), QString());
    EXPECT_EQ(Indications(), c.indications) << c.option;
  }
  // The comparison is on text: "2026-12-17 10:07:23" is greater than the bare "2026-12-17", while
  // the entry of the 16th is left out. What remains is the indication of the last case.
  const auto lignes = Lignes(QStringLiteral("SELECT DateEvenement, DateCreationEvt FROM Evenements WHERE Utilisateur = 'o''brien' "
                                            "AND DateEvenement > '2026-12-17'"));
  EXPECT_EQ(lignes, QStringList{QStringLiteral("2026-12-17 10:07:23|2026-12-17 10:07:23")});
}

TEST_F(AffaireStoreTest, LaDateDeLaListePosterieureNOublieAucunDocumentDeLAffaire) {
  // The deal started in October; the list shows from December on.
  etat.DateDebut = QStringLiteral("01/10/2026");
  etat.DateDeb = QStringLiteral("01/12/2026");
  const qint64 devis = Document(QStringLiteral("Devis"), QStringLiteral("2026-10-05 09:00:00"));
  // Older than both dates, so it can be updated only because the form shows it.
  const qint64 propre = Document(QStringLiteral("Proposition"), QStringLiteral("2026-01-05 09:00:00"));
  etat.NumFinance = propre;
  ASSERT_TRUE(AffaireStore::ChoisirIssue(*base, etat, 1).ecrit);
  EXPECT_EQ(Etat(devis), QStringLiteral("Affaire reportée"));
  EXPECT_EQ(Etat(propre), QStringLiteral("Affaire reportée")) << "the deal's own document always";
  // Without a document shown, no document changes.
  etat.NumFinance = -1;
  // The choice itself is still written; the quote keeping its former state shows that the
  // documents were left alone.
  ASSERT_TRUE(AffaireStore::ChoisirIssue(*base, etat, 0).ecrit);
  EXPECT_EQ(Etat(devis), QStringLiteral("Affaire reportée"));
}

TEST_F(AffaireStoreTest, SansSocieteMontreeLOptionEstDecocheeEtRienNEstEcrit) {
  etat.NumSoc = 0;
  const AffaireStore::Issue issue = AffaireStore::ChoisirIssue(*base, etat, 0);
  // The caller is told to untick the option, since nothing was recorded for it.
  EXPECT_TRUE(issue.decocher);
  EXPECT_FALSE(issue.ecrit);
  EXPECT_EQ(Remarques(), kRemarque);
  EXPECT_TRUE(Indications().isEmpty());
}

TEST_F(AffaireStoreTest, SansLeDroitDEcrireLesEvenementsRienNEstEcrit) {
  const qint64 devis = Document(QStringLiteral("Devis"), QStringLiteral("2026-12-15 09:00:00"));
  // An open task, there for MarquerRealise to be refused on.
  const qint64 tache = AjouterLigne(3, QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("2026-12-01 09:00:00"),
                                    QStringLiteral("marc"), QStringLiteral("Rappeler"));
  // Recent and by the current user, this indication would be replaced if the choice went through;
  // finding it intact shows that the deletion is refused along with the insertion.
  AjouterLigne(3, QStringLiteral("2026-12-17 09:00:00"), QStringLiteral("2026-12-17 09:00:00"), QStringLiteral("marc"),
               QStringLiteral("Indication : Affaire gagnée"));
  // A copy of the whole table, so that any changed column counts as a write.
  const QStringList avant = Lignes(QStringLiteral("SELECT * FROM Evenements ORDER BY Num"));
  etat.NumFinance = devis;
  etat.AffaireModifiee = true;
  RetirerDroit(2);
  EXPECT_FALSE(AffaireStore::EnregistrerSiModifiee(*base, etat));
  for (const int option : {0, 1, 2, 3}) EXPECT_FALSE(AffaireStore::ChoisirIssue(*base, etat, option).ecrit) << option;
  EXPECT_FALSE(SuiviAffaire::MarquerRealise(*base, tache));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT * FROM Evenements ORDER BY Num")), avant);
  EXPECT_EQ(Remarques(), kRemarque);
  EXPECT_EQ(Etat(devis), QString());
  // One message for the save, four for the options and one for the task.
  EXPECT_EQ(reponses->Textes().size(), 6);
  for (const QString& texte : reponses->Textes())
    EXPECT_EQ(texte, QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action"));
}

}  // namespace
