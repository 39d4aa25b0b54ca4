// The output rules of financial documents on a real database file: the
// copy's file name, the template of a document, the period of invoices, the
// template menus, the staging folder.

#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "sales/SortiesFinance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using namespace SortiesFinance;

// Checks how financial documents are named, dated, matched to a template and listed. Tests of
// plain text and date functions use TEST and need no database; the others use this fixture, which
// creates a new database file, opens it and shares it through base. Such a test inserts rows with
// Modele, Document or direct SQL, calls one function of SortiesFinance on *base, then compares the
// returned value or reads the written row back. NouvelleBase must succeed before OuvrirBase, since
// there is nothing to open otherwise.
class SortiesFinanceTest : public EnvironnementTest {
 protected:
  // The environment is set up first, as the database is made inside it. A failed ASSERT here keeps
  // the test body from running, so the tests may dereference base without checking it.
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    base = OuvrirBase();
    ASSERT_TRUE(base);
  }
  // The method's name hides the type SortiesFinance::Modele inside the fixture, so tests must
  // write that type with its namespace. A failed ASSERT only leaves this helper; the calling test
  // goes on.
  void Modele(const QString& nom, const QString& contenu, int type) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, Contenu, TypeModele) VALUES (?, ?, ?)"),
                               {nom, contenu, type}));
  }
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  // The company is fixed at 3, which the period test relies on, and the date text is stored as
  // given. DernierNum has to be read before another insert on the same connection.
  qint64 Document(const QString& type, const QString& date) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation) VALUES (3, ?, ?)"),
                               {type, date}));
    return base->DernierNum();
  }
  std::shared_ptr<Base> base;
};

TEST(NomFichierDocument, TableDesNoms) {
  struct Cas {
    const char* type;
    const char* date;
    const char* numero;
    const char* ref;
    // No value means that the document gets no file name at all.
    std::optional<QString> attendu;
  };
  // Both date forms give 20260303 and the number is trimmed, so " 57 " becomes FC-57. With a blank
  // or 0 number, other types fall back on Ref- and the reference, but an invoice gets no name even
  // when it has a reference. Spaces vanish from the type, while a forbidden character or a pair of
  // dots becomes one underscore: "../../etc" gives four underscores, then etc.
  const Cas cas[] = {
      {"Facture", "03/03/2026", "57", "3-430", QStringLiteral("20260303_Facture_FC-57_Quorvel")},
      {"Facture", "2026-03-03 17:00:00", " 57 ", "", QStringLiteral("20260303_Facture_FC-57_Quorvel")},
      {"Bon de commande", "03/03/2026", "", "12-430", QStringLiteral("20260303_Bondecommande_Ref-12-430_Quorvel")},
      {"Proposition commerciale", "03/03/2026", "0", "12-431",
       QStringLiteral("20260303_Propositioncommerciale_Ref-12-431_Quorvel")},
      // Typed types and references never leave the folder.
      {"A/B ..", "03/03/2026", "", "../../etc", QStringLiteral("20260303_A_B__Ref-____etc_Quorvel")},
      {"C:\\x*?\"<>|", "03/03/2026", "", "1", QStringLiteral("20260303_C__x_______Ref-1_Quorvel")},
      {"Facture", "03/03/2026", "0", "3-430", std::nullopt},
      {"Facture", "03/03/2026", "", "3-430", std::nullopt},
      {"Facture", "03/03/2026", "abc", "3-430", std::nullopt},
  };
  for (const Cas& c : cas) {
    const std::optional<QString> nom = NomFichierDocument(QString::fromUtf8(c.type), QString::fromUtf8(c.date),
                                                          QString::fromUtf8(c.numero), QString::fromUtf8(c.ref));
    EXPECT_EQ(nom, c.attendu) << c.type << " / " << c.ref;
    // Leaves before the dereference below when no name was due.
    if (!nom) continue;
    const QDir dossier(QStringLiteral("/tmp/PjToSend"));
    // A separator left in the name would make the parent of the full path differ from the folder.
    // The comparison works on path text, so neither the folder nor the file has to exist.
    EXPECT_EQ(QFileInfo(dossier.filePath(*nom + QStringLiteral(".pdf"))).absolutePath(), dossier.absolutePath());
  }
}

TEST(NomFichierDocument, CopieWordDansLeDossierDeLaSociete) {
  // Here the type comes before the date, the reverse of the other names, and month and day are
  // padded to two digits: 5 March 2024 gives 20240305.
  EXPECT_EQ(FichierWord(QStringLiteral("/d/PJ/S12"), QStringLiteral("Facture"), QDate(2024, 3, 5)),
            QStringLiteral("/d/PJ/S12/Facture_20240305.docx"));
  // The same replacement as above: the two dots and the slash give one underscore each, hence
  // "__Lettre_x", and the copy stays directly in the company's folder.
  EXPECT_EQ(FichierWord(QStringLiteral("/d/PJ/S12"), QStringLiteral("../Lettre/x"), QDate(2024, 3, 5)),
            QStringLiteral("/d/PJ/S12/__Lettre_x_20240305.docx"));
}

TEST_F(SortiesFinanceTest, ModeleDuTypeSansCasseSinonFacture) {
  Modele(QStringLiteral("Facture"), QStringLiteral("F"), 1);
  // No Devis template exists yet, so the one named Facture stands in.
  EXPECT_EQ(ModeleDuDocument(*base, QStringLiteral("Devis"))->nom, QStringLiteral("Facture"));
  // Stored in capitals so that none of the spellings tried below, "devis", "Devis" and "DeViS",
  // equals it exactly.
  Modele(QStringLiteral("DEVIS"), QStringLiteral("D"), 4);
  for (const char* type : {"devis", "Devis", "DeViS"}) {
    const std::optional<SortiesFinance::Modele> m = ModeleDuDocument(*base, QString::fromLatin1(type));
    ASSERT_TRUE(m) << type;
    EXPECT_EQ(m->contenu, QStringLiteral("D"));
    EXPECT_EQ(m->type, 4);
  }
  // The apostrophe must neither break the query nor match DEVIS; the name is simply unknown and
  // falls back to Facture.
  EXPECT_EQ(ModeleDuDocument(*base, QStringLiteral("d'evis"))->nom, QStringLiteral("Facture"));
  // With the fallback gone, an unknown type has no template left, although DEVIS is still in the
  // table.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Modeles WHERE NomModele = 'Facture'")));
  EXPECT_FALSE(ModeleDuDocument(*base, QStringLiteral("Avoir")));
}

TEST_F(SortiesFinanceTest, FacturesDeLaPeriodeBornesComprisesSansProformaNiAvoir) {
  const qint64 premier = Document(QStringLiteral("Facture"), QStringLiteral("2026-03-01 00:00:00"));
  // The period's end is given as a plain date, yet an invoice of 17:00 that day must count: the
  // last day is included to its end.
  const qint64 dernierSoir = Document(QStringLiteral("Facture"), QStringLiteral("2026-03-31 17:00:00"));
  // Begins with "Facture", so a filter on the start of the type would wrongly let it in.
  Document(QStringLiteral("Facture pro format"), QStringLiteral("2026-03-10 00:00:00"));
  Document(QStringLiteral("Avoir"), QStringLiteral("2026-03-10 00:00:00"));
  // This row and the next sit just outside the bounds: midnight after the last day, and one second
  // before the first.
  Document(QStringLiteral("Facture"), QStringLiteral("2026-04-01 00:00:00"));
  Document(QStringLiteral("Facture"), QStringLiteral("2026-02-28 23:59:59"));
  const std::optional<Periode> mars = LirePeriode(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
  ASSERT_TRUE(mars);
  const auto factures = FacturesDeLaPeriode(*base, *mars);
  ASSERT_TRUE(factures);
  // Fatal, because the at() calls below need two elements.
  ASSERT_EQ(factures->size(), 2);
  EXPECT_EQ(factures->at(0).num, premier);
  EXPECT_EQ(factures->at(1).num, dernierSoir);
  EXPECT_EQ(factures->at(1).numSoc, 3);
  // One day: the same date twice.
  const auto jour = FacturesDeLaPeriode(*base, *LirePeriode(QStringLiteral("31/03/2026"), QStringLiteral("31/03/2026")));
  ASSERT_TRUE(jour);
  ASSERT_EQ(jour->size(), 1);
  EXPECT_EQ(jour->at(0).num, dernierSoir);
}

TEST(LirePeriode, DatesIncorrectes) {
  // Each pair has one unreadable date, at the start or at the end, which is enough to refuse the
  // period. "1/3" has no year, and "32/13/2026" has the right shape but is no calendar date.
  for (const auto& [debut, fin] : std::initializer_list<std::pair<const char*, const char*>>{
           {"abc", "31/03/2026"}, {"01/03/2026", "abc"}, {"1/3", "31/03/2026"}, {"32/13/2026", "31/03/2026"}})
    EXPECT_FALSE(LirePeriode(QString::fromLatin1(debut), QString::fromLatin1(fin))) << debut << " " << fin;
  // The two bounds may be written in different forms.
  EXPECT_TRUE(LirePeriode(QStringLiteral("01/03/2026"), QStringLiteral("2026-03-31")));
}

TEST(FocusIdentite, OrdreSelonLesChampsVides) {
  // The address always leads; the first flag adds RaisonSociale and the second adds Siret, in that
  // order.
  EXPECT_EQ(FocusIdentite(true, true), (QStringList{"Adresse1", "RaisonSociale", "Siret"}));
  EXPECT_EQ(FocusIdentite(false, true), (QStringList{"Adresse1", "Siret"}));
  EXPECT_EQ(FocusIdentite(true, false), (QStringList{"Adresse1", "RaisonSociale"}));
  EXPECT_EQ(FocusIdentite(false, false), (QStringList{"Adresse1"}));
}

// Relance, of type 0 with an article tag, goes to the mails; Lettre and the RTF offer, of types 1
// and 4, go to the letters, the offer with its tag in square brackets. Simple has no tag and is in
// neither list, nor is Complet, despite its two tags. Whole lists are compared, so an extra
// template fails the test too.
TEST_F(SortiesFinanceTest, ModelesFinanciersParGenre) {
  Modele(QStringLiteral("Relance"), QStringLiteral("Bonjour #Article1#"), 0);
  Modele(QStringLiteral("Lettre"), QStringLiteral("Total #TotalHT#"), 1);
  Modele(QStringLiteral("Complet"), QStringLiteral("#TotalTTC# #Montant5#"), 0);
  Modele(QStringLiteral("Simple"), QStringLiteral("Bonjour"), 0);
  Modele(QStringLiteral("Offre RTF"), QStringLiteral("{\\rtf1 [TotalTTC]}"), 4);
  const ModelesFinanciers m = LireModelesFinanciers(*base);
  EXPECT_EQ(m.mails, QStringList{QStringLiteral("Relance")});
  EXPECT_EQ(m.courriers, (QStringList{QStringLiteral("Lettre"), QStringLiteral("Offre RTF")}));
}

TEST_F(SortiesFinanceTest, ContactDuPremierMotEtEvenement) {
  // Contact 3 bears the name Jean but belongs to company 4: a search that ignored the company
  // could return it for "Jean O'Neil". The doubled quote is SQL's way of writing one apostrophe.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (Num, NumSoc, Nom, Prenom) VALUES "
                                            "(1, 3, 'Martin', 'Anaïs'), (2, 3, 'O''Neil', 'Jean'), (3, 4, 'Jean', 'X')")));
  EXPECT_EQ(ContactDuLibelle(*base, 3, QStringLiteral("Jean O'Neil")), 2);
  // Leading spaces are skipped before the first word is taken; otherwise that word would be empty.
  EXPECT_EQ(ContactDuLibelle(*base, 3, QStringLiteral("  Anaïs Martin")), 1);
  // A single word may also be the family name, here with an apostrophe.
  EXPECT_EQ(ContactDuLibelle(*base, 3, QStringLiteral("O'Neil")), 2);
  // The percent sign must not act as a wildcard, which would find Martin.
  EXPECT_FALSE(ContactDuLibelle(*base, 3, QStringLiteral("Martin%")));
  EXPECT_FALSE(ContactDuLibelle(*base, 3, QString()));
  ASSERT_TRUE(EcrireEvenementImpression(*base, 3, TexteImpression(QStringLiteral("430"), QStringLiteral("57")),
                                        QStringLiteral("jdupont"), QDateTime(QDate(2026, 3, 3), QTime(9, 5))));
  Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Evenements"));
  ASSERT_FALSE(e.EstFin());
  EXPECT_EQ(e.Texte(QStringLiteral("Detail")), QStringLiteral("Impression élément financier No 430 57"));
  EXPECT_EQ(e.Entier(QStringLiteral("NumSoc")), 3);
  // Only the day is checked here; the exact time passed in is checked on DtMAJ.
  EXPECT_TRUE(e.Texte(QStringLiteral("DateEvenement")).startsWith(QStringLiteral("2026-03-03")));
  EXPECT_EQ(e.Texte(QStringLiteral("DtMAJ")), QStringLiteral("2026-03-03 09:05:00"));
}

TEST_F(SortiesFinanceTest, DossierDeDepotVide) {
  const QString depot = Temporaire(QStringLiteral("PjToSend"));
  EXPECT_TRUE(ViderDossier(depot));
  EXPECT_TRUE(QDir(depot).exists());
  for (const char* nom : {"ancien.pdf", ".cache", "autre.txt"}) {
    QFile f(depot + u'/' + QString::fromLatin1(nom));
    // The file object goes out of scope on each turn, so the file is closed before the folder is
    // emptied; some systems refuse to delete an open file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_TRUE(ViderDossier(depot));
  // Without the Hidden flag the listing would leave out .cache, and the test would pass with that
  // file still there.
  EXPECT_TRUE(QDir(depot).entryList(QDir::Files | QDir::Hidden).isEmpty());
  // A folder that cannot be made.
  QFile fichier(Racine() + QStringLiteral("/bloque"));
  // Opening for writing creates a plain file named bloque, and no folder can be made beneath a
  // file.
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  EXPECT_FALSE(ViderDossier(Racine() + QStringLiteral("/bloque/PjToSend")));
}

}  // namespace
