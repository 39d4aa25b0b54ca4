// The composer's address completion and recipient lists, on a real
// database of contacts and the real composer: what each field searches, the
// drop-down's lines, the pick, and the ticks of the Cc/Bcc list.

#include "ComposeurTest.h"
#include "core/Fenetres.h"
#include "mail/CompletionAdresses.h"
#include "mail/ListesDestinataires.h"
#include "mail/NomsMail.h"

#include <QListView>
#include <QListWidget>
#include <QSet>
#include <QStringListModel>

namespace {

namespace Noms = NomsMail::FormEnvoiMail;

// Gives each test a filled contact table and an open composer. The helpers read list 1 (the
// drop-down of search results) and list 2 (the tickable lines) straight from the widgets, so a
// test sees what the user would see.
class CompletionComposeurTest : public ComposeurTest {
 protected:
  // The base set-up must run first because the inserts need its database. A fatal assertion here
  // keeps the test body from running, so tests may use the composer pointer without checking it.
  void SetUp() override {
    ComposeurTest::SetUp();
    struct C {
      int numSoc;
      const char* nom;
      const char* prenom;
      const char* email;
    } contacts[] = {
        {1, "Dupont", "Jean", "jean.dupont@x.fr"}, {1, "Durand", "Éloïse", "EDURAND@Y.FR"},
        {2, "O'Brien", "Seán", "o'brien@z.ie"},    {2, "Pourcent", "", "cent%pour@x.fr"},
        {3, "Sans", "Adresse", nullptr},           {3, "Vide", "", ""},
        {4, "Autre", "Ami", "a@x.fr"},             {5, "Long", "", "jean.a@x.fr"},
        {6, "Soul", "", "sous_ligne@x.fr"},         {6, "Blanc", "", "deux  blancs@x.fr"},
    };
    // A nullptr e-mail becomes SQL NULL while "" stays an empty string, so the table holds both
    // kinds of contact without an address.
    for (const C& c : contacts)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Email) VALUES (?, ?, ?, ?)"),
                                 {c.numSoc, QString::fromUtf8(c.nom), QString::fromUtf8(c.prenom),
                                  c.email ? QVariant(QString::fromUtf8(c.email)) : QVariant()}));
    composeur = Ouvrir();
    ASSERT_TRUE(composeur);
  }
  QStringList Lignes1() const { return composeur->LignesList1()->stringList(); }
  // Comparing as a set leaves the order of the lines free. Duplicates also vanish here, so use
  // Lignes1 where order or count matters.
  QSet<QString> Ensemble1() const {
    const QStringList l = Lignes1();
    return QSet<QString>(l.begin(), l.end());
  }
  // isVisibleTo gives the list's own state relative to the composer, even if the composer window
  // itself is not on screen.
  bool Visible1() const { return composeur->List1()->isVisibleTo(composeur); }
  QStringList Lignes2() const {
    QStringList l;
    for (int i = 0; i < composeur->List2()->count(); ++i) l << composeur->List2()->item(i)->text();
    return l;
  }
  // Setting the check state from code emits the same itemChanged signal as a user's tick, so the
  // address field can be checked right after the call.
  void Cocher(int i, bool coche) {
    composeur->List2()->item(i)->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
  }
  bool Coche(int i) const { return composeur->List2()->item(i)->checkState() == Qt::Checked; }

  FormEnvoiMail* composeur = nullptr;
};

TEST_F(CompletionComposeurTest, LeDestinataireChercheDesDeuxLettresEtCacheSinon) {
  QLineEdit* a = Boite(Noms::Destinataire);
  a->setText(QStringLiteral("du"));
  EXPECT_TRUE(Visible1());
  ASSERT_FALSE(Lignes1().isEmpty());
  // Search results start with an empty line, so the first real contact is on row 1.
  EXPECT_EQ(Lignes1().first(), QString());
  EXPECT_EQ(Ensemble1(), (QSet<QString>{QString(), QStringLiteral("Jean Dupont<jean.dupont@x.fr>"),
                                        QStringLiteral("Éloïse Durand<EDURAND@Y.FR>")}));
  struct Cas {
    const char* texte;
    bool visible;
  } cas[] = {{"d", false}, {"du@", false}, {"x@", false}, {"zz", false}, {"  ", true}, {"DU", true}};
  for (const Cas& c : cas) {
    // Going back to "du" reopens the list before each case. Otherwise a case expecting it hidden
    // could pass merely because the previous one had left it closed.
    a->setText(QStringLiteral("du"));
    a->setText(QString::fromUtf8(c.texte));
    EXPECT_EQ(Visible1(), c.visible) << c.texte;
  }
}

TEST_F(CompletionComposeurTest, LeDestinataireColleEstNettoye) {
  QLineEdit* a = Boite(Noms::Destinataire);
  // The carriage return (13) and the backspace (8) are dropped from the text, leaving "abc".
  a->setText(QStringLiteral("a") + QChar(13) + QStringLiteral("b") + QChar(8) + QStringLiteral("c"));
  EXPECT_EQ(a->text(), QStringLiteral("abc"));
  a->setText(QStringLiteral("Nom<a@x.test><b@y.test>"));
  EXPECT_EQ(a->text(), QStringLiteral("b@y.test"));
}

TEST_F(CompletionComposeurTest, LesCopiesCherchentLeDernierFragment) {
  struct Cas {
    const char* copie;
    // Decides whether a comma at the very start separates: with 0, ",du" gives "du"; with 1 the
    // comma stays in the fragment. A leading semicolon is kept even with 0.
    int seuil;
    const char* fragment;  // nullptr: no search
  } cas[] = {
      {"a@x.test, du", 0, "du"}, {"a@x.test; du", 0, "du"}, {";du", 0, ";du"}, {",du", 1, ",du"},
      {",du", 0, "du"},          {"  du", 0, "  du"},       {"a@x.test, d", 0, nullptr},
      {"a@x.test", 0, nullptr},  {"d", 0, nullptr},         {"x, b@", 0, nullptr},
  };
  for (const Cas& c : cas) {
    const std::optional<QString> f = CompletionAdresses::FragmentCopie(QString::fromUtf8(c.copie), c.seuil);
    if (c.fragment) {
      // Must be fatal, since the next line dereferences the optional.
      ASSERT_TRUE(f) << c.copie;
      EXPECT_EQ(*f, QString::fromUtf8(c.fragment)) << c.copie;
    } else {
      EXPECT_FALSE(f) << c.copie;
    }
  }
}

TEST_F(CompletionComposeurTest, LesAdressesDejaPresentesNeSontPasProposees) {
  Boite(Noms::Destinataire)->setText(QStringLiteral("jean.dupont@x.fr"));
  // "du" matches both Dupont and Durand, but Dupont's address is already in To, so Durand alone is
  // left under the empty line.
  Boite(Noms::Copie)->setText(QStringLiteral("x@y.test, du"));
  EXPECT_TRUE(Visible1());
  EXPECT_EQ(Lignes1(), (QStringList{QString(), QStringLiteral("Éloïse Durand<EDURAND@Y.FR>")}));
  // Every row already present: only the empty line, shown all the same.
  Boite(Noms::CopieI)->setText(QStringLiteral("EDURAND@Y.FR"));
  // The text has to differ from the previous "du": setting an identical text emits no change
  // signal, and the list would not be searched again.
  Boite(Noms::Copie)->setText(QStringLiteral("x@y.test, dur"));
  EXPECT_TRUE(Visible1());
  EXPECT_EQ(Lignes1(), QStringList{QString()});
  // A search without rows empties the list and keeps it shown.
  Boite(Noms::Copie)->setText(QStringLiteral("x@y.test, zz"));
  // Even the empty line is absent here, unlike the case above where rows were found and then
  // filtered out.
  EXPECT_TRUE(Lignes1().isEmpty());
  EXPECT_TRUE(Visible1());
}

TEST_F(CompletionComposeurTest, LesJokersEtLesApostrophesSontDuTexte) {
  QLineEdit* a = Boite(Noms::Destinataire);
  a->setText(QStringLiteral("%"));
  a->setText(QStringLiteral("t%"));
  EXPECT_EQ(Lignes1(), (QStringList{QString(), QStringLiteral("Pourcent<cent%pour@x.fr>")}));
  a->setText(QStringLiteral("s_l"));
  EXPECT_EQ(Lignes1(), (QStringList{QString(), QStringLiteral("Soul<sous_ligne@x.fr>")}));
  a->setText(QStringLiteral("s_"));
  EXPECT_EQ(Lignes1(), (QStringList{QString(), QStringLiteral("Soul<sous_ligne@x.fr>")}));
  // The bare wildcards as fragments, as the search takes them.
  for (const auto& [fragment, attendu] :
       {std::pair{QStringLiteral("%"), QStringLiteral("cent%pour@x.fr")}, std::pair{QStringLiteral("_"), QStringLiteral("sous_ligne@x.fr")},
        std::pair{QStringLiteral("\\"), QString()}}) {
    // Calling the search directly gets round the field's two-letter minimum. A lone backslash must
    // give a successful search with no rows, not an error.
    const auto trouves = CompletionAdresses::Rechercher(*base, fragment);
    ASSERT_TRUE(trouves);
    QStringList adresses;
    for (const auto& c : *trouves) adresses << c.email;
    EXPECT_EQ(adresses, attendu.isEmpty() ? QStringList() : QStringList{attendu}) << fragment.toStdString();
  }
  a->setText(QStringLiteral("o'b"));
  EXPECT_EQ(Lignes1(), (QStringList{QString(), QStringLiteral("Seán O'Brien<o'brien@z.ie>")}));
}

TEST_F(CompletionComposeurTest, ChoisirUneLigneEcritLeChampEtLaSocieteDuDestinataire) {
  Boite(Noms::NumSoc)->setText(QStringLiteral("9"));
  Boite(Noms::Destinataire)->setText(QStringLiteral("dupont"));
  // Row 1 is the first contact, below the empty line. The pick also replaces company 9 with the
  // contact's own, 1.
  composeur->List1_Click(1);
  EXPECT_EQ(Boite(Noms::Destinataire)->text(), QStringLiteral("Jean Dupont<jean.dupont@x.fr>"));
  EXPECT_EQ(Boite(Noms::NumSoc)->text(), QStringLiteral("1"));
  EXPECT_FALSE(Visible1());
  // For Cc the line goes after the last separator.
  Boite(Noms::Copie)->setText(QStringLiteral("a@x.test;o'b"));
  // The semicolon typed before the fragment comes back as ", ". O'Brien belongs to company 2, yet
  // the company stays 1, because a Cc pick leaves it alone.
  composeur->List1_Click(1);
  EXPECT_EQ(Boite(Noms::Copie)->text(), QStringLiteral("a@x.test, Seán O'Brien<o'brien@z.ie>"));
  EXPECT_EQ(Boite(Noms::NumSoc)->text(), QStringLiteral("1"));
  // The empty line picks nothing.
  Boite(Noms::Destinataire)->setText(QStringLiteral("du"));
  composeur->List1_Click(0);
  EXPECT_EQ(Boite(Noms::Destinataire)->text(), QStringLiteral("du"));
  EXPECT_FALSE(Visible1());
}

TEST_F(CompletionComposeurTest, LaListeCochableDesContactsDeLaSocieteAffichee) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Email) VALUES "
                                            "(7, 'N1', 'P1', 'e1@s.fr'), (7, 'N2', 'P2', 'e2@s.fr'), (7, 'N3', 'P3', 'e3@s.fr')")));
  Afficher(QStringLiteral("7"));
  composeur->Image1_Click(7);
  ASSERT_TRUE(composeur->List2()->isVisibleTo(composeur));
  // These lines put the last name first, whereas search results put the first name first. Row 0 is
  // "Tous", so contacts start at row 1.
  EXPECT_EQ(Lignes2(), (QStringList{QStringLiteral("Tous"), QStringLiteral("N1 P1<e1@s.fr>"), QStringLiteral("N2 P2<e2@s.fr>"),
                                    QStringLiteral("N3 P3<e3@s.fr>")}));
  QLineEdit* cc = Boite(Noms::Copie);
  Cocher(0, true);
  EXPECT_EQ(cc->text(), QStringLiteral("N1 P1<e1@s.fr>, N2 P2<e2@s.fr>, N3 P3<e3@s.fr>"));
  EXPECT_TRUE(Coche(1) && Coche(2) && Coche(3));
  // Unticking takes out the entry together with its separator, and clears "Tous" because not every
  // contact is ticked any more.
  Cocher(2, false);
  EXPECT_EQ(cc->text(), QStringLiteral("N1 P1<e1@s.fr>, N3 P3<e3@s.fr>"));
  EXPECT_FALSE(Coche(0));
  // A ticked entry is appended at the end, so the field follows the order of ticking, not that of
  // the list. With the last gap filled, "Tous" ticks itself.
  Cocher(2, true);
  EXPECT_EQ(cc->text(), QStringLiteral("N1 P1<e1@s.fr>, N3 P3<e3@s.fr>, N2 P2<e2@s.fr>"));
  EXPECT_TRUE(Coche(0));
  // Unticking "Tous" removes every entry; the user's own text stays.
  cc->setText(QStringLiteral("moi@a.fr, ") + cc->text());
  Cocher(0, false);
  EXPECT_EQ(cc->text(), QStringLiteral("moi@a.fr"));
  EXPECT_FALSE(Coche(1) || Coche(2) || Coche(3));
  // The Bcc button while the list is open closes it; again, it opens under Bcc
  // without the entries now in To.
  composeur->Image1_Click(1);
  EXPECT_FALSE(composeur->List2()->isVisibleTo(composeur));
  Boite(Noms::Destinataire)->setText(QStringLiteral("e1@s.fr"));
  composeur->Image1_Click(1);
  EXPECT_EQ(Lignes2(), (QStringList{QStringLiteral("Tous"), QStringLiteral("N2 P2<e2@s.fr>"), QStringLiteral("N3 P3<e3@s.fr>")}));
  // Row 2 is now N3, since leaving out N1 moved the rows up. The entry must go to Bcc and leave Cc
  // untouched.
  Cocher(2, true);
  EXPECT_EQ(Boite(Noms::CopieI)->text(), QStringLiteral("N3 P3<e3@s.fr>"));
  EXPECT_EQ(cc->text(), QStringLiteral("moi@a.fr"));
}

TEST_F(CompletionComposeurTest, UnSeulContactEtLesAdressesDejaPresentes) {
  Afficher(QStringLiteral("4"));
  Boite(Noms::Copie)->setText(QStringLiteral("x@y.fr"));
  composeur->Image1_Click(7);
  // With a single contact there is no "Tous" line, so row 0 is the contact itself.
  EXPECT_EQ(Lignes2(), QStringList{QStringLiteral("Autre Ami<a@x.fr>")});
  Cocher(0, true);
  EXPECT_EQ(Boite(Noms::Copie)->text(), QStringLiteral("x@y.fr, Autre Ami<a@x.fr>"));
  Cocher(0, false);
  EXPECT_EQ(Boite(Noms::Copie)->text(), QStringLiteral("x@y.fr"));
  composeur->Image1_Click(7);
  // An address that is the tail of one present is not offered; one present in
  // other letters is.
  struct Cas {
    const char* present;
    bool offert;
  } cas[] = {{"jean.a@x.fr", false}, {"A@X.FR", true}, {"", true}};
  for (const Cas& c : cas) {
    // To is filled before the click because the lines are worked out when the list opens; the
    // second click closes it, ready for the next case.
    Boite(Noms::Destinataire)->setText(QString::fromUtf8(c.present));
    composeur->Image1_Click(0);
    EXPECT_EQ(Lignes1().contains(QStringLiteral("Autre Ami<a@x.fr>")), c.offert) << c.present;
    composeur->Image1_Click(0);
  }
}

TEST_F(CompletionComposeurTest, LaListeDuDestinataireDonneSaSociete) {
  Afficher(QStringLiteral("1"));
  composeur->Image1_Click(0);
  ASSERT_TRUE(Visible1());
  // Opened by the button, the list has no empty first line, so row 1 is the second contact,
  // Durand.
  EXPECT_EQ(Lignes1(), (QStringList{QStringLiteral("Dupont Jean<jean.dupont@x.fr>"), QStringLiteral("Durand Éloïse<EDURAND@Y.FR>")}));
  Boite(Noms::Destinataire)->setText(QStringLiteral("ancien@a.fr, autre@b.fr"));
  // A pick for To replaces the whole field, here two addresses, where a Cc pick keeps what
  // precedes the last separator.
  composeur->List1_Click(1);
  EXPECT_EQ(Boite(Noms::Destinataire)->text(), QStringLiteral("Durand Éloïse<EDURAND@Y.FR>"));
  EXPECT_EQ(Boite(Noms::NumSoc)->text(), QStringLiteral("1"));
  // No company on screen: an empty list opens all the same.
  Afficher(QString());
  composeur->Image1_Click(0);
  EXPECT_TRUE(Visible1());
  EXPECT_TRUE(Lignes1().isEmpty());
}

// Exercises the tick logic without composer or database: Cocher takes the state with the row's
// tick already changed, updates "Tous" in place and returns the new field text.
TEST(CochesDestinataires, UnChampQuiFinitParLeSeparateurGagneUneEntreeVide) {
  ListesDestinataires::EtatCoches etat{{QStringLiteral("Tous"), QStringLiteral("A<a>"), QStringLiteral("B<b>")},
                                       {false, true, false}, false};
  // ", " is added to any non-empty text without looking at its end, so "x, " becomes "x, , A<a>".
  EXPECT_EQ(ListesDestinataires::Cocher(etat, 1, QStringLiteral("x, ")), QStringLiteral("x, , A<a>"));
  EXPECT_FALSE(etat.tous);
  // Row 0 is passed in unticked, so its tick afterwards can only come from the call, which finds
  // both contacts ticked.
  etat.coches = {false, true, true};
  EXPECT_EQ(ListesDestinataires::Cocher(etat, 2, QStringLiteral("A<a>")), QStringLiteral("A<a>, B<b>"));
  EXPECT_TRUE(etat.tous && etat.coches[0]);
}

}  // namespace
