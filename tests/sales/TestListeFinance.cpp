// The financial documents list: the query, the filters and the groups, on a
// real database file.

#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "sales/ListeFinance.h"

#include <gtest/gtest.h>

namespace {

// Gives a test its own database with three companies and a starting set of filters. Tests add rows
// with Document, change filtres where needed, then call Charger, which reads filtres afresh at
// that moment.
class ListeFinanceTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    // The database has to be created before OuvrirBase. A failed ASSERT here ends SetUp, and
    // GoogleTest then skips the test body, so base is not used unopened.
    ASSERT_TRUE(NouvelleBase());
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale) VALUES (1, 'ACME'), (2, 'L''Été d''Anaïs et Compagnie Réunies'), (3, NULL)")));
    // The filter takes the date as dd/MM/yyyy, while Document takes yyyy-MM-dd. The user is the
    // same as Document's default, so rows added without naming a user belong to the current one.
    filtres.dateDeb = QStringLiteral("01/01/2026");
    filtres.utilisateur = QStringLiteral("jdupont");
  }

  // Inserts one document and returns its number, which tests compare with Resultat::numeros. An
  // argument left out, or given as {}, for etat, regle or numero is an invalid QVariant and is
  // stored as NULL. The company is not checked, so a test can use a number that does not exist.
  qint64 Document(qint64 numSoc, const QString& type, const QString& date, const QVariant& total,
                  const QVariant& etat = QVariant(), const QVariant& regle = QVariant(),
                  const QString& utilisateur = QStringLiteral("jdupont"), const QVariant& numero = QVariant(),
                  const QString& article = QStringLiteral("Conseil"), const QString& reference = QString()) {
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
    // DernierNum has to follow this insert directly, before another one changes its answer.
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, TotalTTC, Etat, MontantRegle, "
                       "Utilisateur, Numero, Article1, Reference) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {numSoc, type, QString(date + QStringLiteral(" 00:00:00")), total, etat, regle, utilisateur, numero, article, reference}));
    return base->DernierNum();
  }

  // Runs the two steps, reading then building, with the same filtres. A failed read is recorded as
  // a test failure and replaced by an empty list, so value_or does not throw; a test that expects
  // the failure must call LireLignes itself.
  ListeFinance::Resultat Charger() {
    QString erreur;
    const auto lignes = ListeFinance::LireLignes(*base, filtres, &erreur);
    EXPECT_TRUE(lignes.has_value()) << erreur.toStdString();
    return ListeFinance::Construire(lignes.value_or(QList<ListeFinance::Ligne>{}), filtres, QStringLiteral("0.00"));
  }

  std::shared_ptr<Base> base;
  ListeFinance::Filtres filtres;
};

TEST_F(ListeFinanceTest, SansLigneSeulementTotaux) {
  const ListeFinance::Resultat r = Charger();
  EXPECT_EQ(r.totaux, QStringList{QStringLiteral("TOTAUX")});
  EXPECT_EQ(r.NombreNoeuds(), 0);
  // With no numbers there is no export query at all, so callers must test the optional before
  // using it.
  EXPECT_FALSE(ListeFinance::RequeteDesNumeros(r.numeros).has_value());
}

// "Devis" and "devis" fall into one group, whose key keeps the spelling of the newest document and
// whose header is in capitals. Groups come out as AVOIR, DEVIS, FACTURE, unlike the insertion
// order.
TEST_F(ListeFinanceTest, GroupesTotauxEtCasse) {
  Document(1, QStringLiteral("Devis"), QStringLiteral("2026-03-05"), 1234.5);
  Document(2, QStringLiteral("devis"), QStringLiteral("2026-03-07"), 100.0, QStringLiteral("Accepté"));
  Document(1, QStringLiteral("Facture"), QStringLiteral("2026-02-01"), 12345678.90);
  Document(1, QStringLiteral("Avoir"), QStringLiteral("2026-02-02"), 0.0);
  Document(1, QStringLiteral("Facture"), QStringLiteral("2025-12-31"), 5.0);  // before the start date
  Document(9, QStringLiteral("Facture"), QStringLiteral("2026-04-01"), 7.0);  // no such company
  const ListeFinance::Resultat r = Charger();
  ASSERT_EQ(r.groupes.size(), 3);
  EXPECT_EQ(r.groupes[0].texte, QStringLiteral("AVOIR"));  // total 0: no count, no line
  EXPECT_EQ(r.groupes[1].cle, QStringLiteral("devis"));    // the newest first, "Devis" under it
  EXPECT_EQ(r.groupes[1].texte, QStringLiteral("DEVIS (2)"));
  EXPECT_EQ(r.groupes[2].texte, QStringLiteral("FACTURE (1)"));
  // The amount is right-aligned in 10 characters: "1 234,50" gets two spaces of padding and
  // "100,00" gets four, besides the separating space. A longer amount widens the line instead of
  // being cut. The company name of the next line stops after 19 characters.
  EXPECT_EQ(r.groupes[1].documents[1].texte, QStringLiteral("05 mar   1 234,50 ACME"));
  EXPECT_EQ(r.groupes[1].documents[0].texte, QStringLiteral("07 mar     100,00 L'Été d'Anaïs et Co"));
  EXPECT_EQ(r.groupes[1].documents[0].couleur, ListeFinance::kVert);
  // Every digit of a large amount stays.
  EXPECT_EQ(r.groupes[2].documents[0].texte, QStringLiteral("01 fév 12345 678,90 ACME"));
  // This invoice has neither a state nor a paid amount and shows red, whereas the accepted quote
  // above shows green.
  EXPECT_EQ(r.groupes[2].documents[0].couleur, ListeFinance::kRouge);
  // The name is padded to 25 characters and the amount right-aligned in 13: "devis" takes 20 + 5
  // spaces before its 8-character sum, "Facture" 18 + 1 before its 12. The sum for devis is
  // 1234.50 + 100.00, and Avoir, at zero, has no line.
  EXPECT_EQ(r.totaux, (QStringList{QStringLiteral("TOTAUX"),
                                   QStringLiteral("    devis") + QString(20 + 5, u' ') + QStringLiteral("1 334,50"),
                                   QStringLiteral("    Facture") + QString(18 + 1, u' ') + QStringLiteral("12345 678,90")}));
  // Three headers plus four documents: the zero Avoir still counts as a node, while the invoice
  // from 2025 and the one for company 9 do not.
  EXPECT_EQ(r.NombreNoeuds(), 7);
}

TEST_F(ListeFinanceTest, TroisDocumentsDeuxTypesCinqNoeuds) {
  Document(1, QStringLiteral("Devis"), QStringLiteral("2026-03-05"), 1.0);
  Document(1, QStringLiteral("Devis"), QStringLiteral("2026-03-06"), 1.0);
  // An empty type forms its own group, sorted ahead of DEVIS, which makes two headers and three
  // documents.
  Document(1, QString(), QStringLiteral("2026-03-06"), 1.0);
  const ListeFinance::Resultat r = Charger();
  EXPECT_EQ(r.NombreNoeuds(), 5);
  // Documents without a type get a header of their own.
  EXPECT_EQ(r.groupes[0].texte, QStringLiteral("(SANS TYPE) (1)"));
}

TEST_F(ListeFinanceTest, Recherche) {
  const qint64 numero12 = Document(1, QStringLiteral("Facture"), QStringLiteral("2026-03-05"), 1.0, {}, {},
                                   QStringLiteral("jdupont"), 12);
  const qint64 article = Document(1, QStringLiteral("Devis"), QStringLiteral("2026-03-05"), 1.0, {}, {},
                                  QStringLiteral("jdupont"), {}, QStringLiteral("Lot 112"));
  const qint64 articleAB = Document(1, QStringLiteral("Devis"), QStringLiteral("2026-03-06"), 1.0, {}, {},
                                    QStringLiteral("jdupont"), {}, QStringLiteral("AB-3"));
  const qint64 refMajuscule = Document(1, QStringLiteral("Devis"), QStringLiteral("2026-03-07"), 1.0, {}, {},
                                       QStringLiteral("jdupont"), {}, QStringLiteral("x"), QStringLiteral("AB-9"));
  const qint64 refMinuscule = Document(1, QStringLiteral("Devis"), QStringLiteral("2026-03-08"), 1.0, {}, {},
                                       QStringLiteral("jdupont"), {}, QStringLiteral("x"), QStringLiteral("ab-9"));
  // "12" finds the number 12 and also "Lot 112", as a substring of the article. "ab" finds the
  // article "AB-3" but not the reference "AB-9": case is ignored in the article and counts in the
  // reference. "acme" matches the company name, so all five return. "%" is taken literally; as a
  // wildcard it would return them all.
  const struct {
    const char* texte;
    QList<qint64> attendus;
  } cas[] = {
      {"12", {article, numero12}},
      {"ab", {refMinuscule, articleAB}},
      {"acme", {refMinuscule, refMajuscule, articleAB, article, numero12}},
      {"%", {}},
  };
  for (const auto& c : cas) {
    filtres.recherche = QString::fromUtf8(c.texte);
    EXPECT_EQ(Charger().numeros, c.attendus) << c.texte;
  }
}

TEST_F(ListeFinanceTest, FiltreUtilisateurEtDroit12) {
  const qint64 moi = Document(1, QStringLiteral("Devis"), QStringLiteral("2026-03-05"), 1.0);
  const qint64 autre = Document(1, QStringLiteral("Devis"), QStringLiteral("2026-03-06"), 1.0, {}, {}, QStringLiteral("mmartin"));
  // With the right, an empty filter and "Tous" both mean everybody, and a name must match in exact
  // case, so "MMARTIN" finds nothing. Without the right the chosen name is ignored and the list
  // stays on the current user, even when "mmartin" is asked for.
  const struct {
    const char* filtre;
    bool droit;
    QList<qint64> attendus;
  } cas[] = {
      {"", true, {autre, moi}},          {"Tous", true, {autre, moi}},   {"mmartin", true, {autre}},
      {"MMARTIN", true, {}},             {"", false, {moi}},             {"Tous", false, {moi}},
      {"mmartin", false, {moi}},
  };
  for (const auto& c : cas) {
    filtres.filtreUtil = QString::fromUtf8(c.filtre);
    filtres.consultationAutrui = c.droit;
    EXPECT_EQ(Charger().numeros, c.attendus) << c.filtre << c.droit;
  }
}

TEST_F(ListeFinanceTest, FiltresEtatAvecNull) {
  const qint64 facNull = Document(1, QStringLiteral("Facture"), QStringLiteral("2026-03-01"), 100.0);
  const qint64 facPartielle = Document(1, QStringLiteral("Facture"), QStringLiteral("2026-03-02"), 100.0,
                                       QStringLiteral("Réglé partiellement"), 40.0);
  const qint64 facAnnulee = Document(1, QStringLiteral("Facture"), QStringLiteral("2026-03-03"), 100.0, QStringLiteral("Annulée"));
  const qint64 devisNull = Document(1, QStringLiteral("Devis"), QStringLiteral("2026-03-04"), 100.0);
  const qint64 devisPerdu = Document(1, QStringLiteral("Proposition commerciale"), QStringLiteral("2026-03-05"), 100.0,
                                     QStringLiteral("Perdu"));
  const qint64 devisAccepte = Document(1, QStringLiteral("Devis"), QStringLiteral("2026-03-06"), 100.0, QStringLiteral("Accepté"));
  // Indexed by filter number, so a new filter needs its entry here, or attendus[i] reads past the
  // end. Documents with a NULL state must still appear under a filter, although in SQL a
  // comparison with NULL is not true. "Proposition commerciale" is found by a quote filter too.
  const QList<qint64> attendus[] = {{facNull}, {facPartielle}, {facAnnulee}, {}, {devisNull}, {devisPerdu}, {devisAccepte}};
  for (int i = 0; i < ListeFinance::kNombreFiltresEtat; ++i) {
    if (!ListeFinance::ConditionFiltreEtat(i)) continue;
    filtres.filtreEtat = *ListeFinance::ConditionFiltreEtat(i);
    EXPECT_EQ(Charger().numeros, attendus[i]) << i;
  }
  // A condition that is not one of the menu's never reaches the statement.
  filtres.filtreEtat = QStringLiteral(" and 0 = 1");
  // All six documents come back; had the condition been applied, there would be none.
  EXPECT_EQ(Charger().numeros.size(), 6);
}

TEST_F(ListeFinanceTest, DateInvalideEchoue) {
  filtres.dateDeb = QStringLiteral("32/13/2026");
  QString erreur;
  // Called directly because Charger would report the expected failure as an error. The read must
  // fail with a message, not return an empty list.
  EXPECT_FALSE(ListeFinance::LireLignes(*base, filtres, &erreur).has_value());
  EXPECT_FALSE(erreur.isEmpty());
}

TEST_F(ListeFinanceTest, ExportExactementLesNumerosListesPlusAnciensDAbord) {
  const qint64 a = Document(1, QStringLiteral("Facture"), QStringLiteral("2026-03-05"), 1.0);
  const qint64 b = Document(1, QStringLiteral("Facture"), QStringLiteral("2026-01-05"), 2.0);
  Document(1, QStringLiteral("Facture"), QStringLiteral("2026-02-05"), 3.0, {}, {}, QStringLiteral("autre"));
  const qint64 c = Document(2, QStringLiteral("Avoir"), QStringLiteral("2026-04-05"), 4.0);
  filtres.filtreUtil = QStringLiteral("jdupont");
  const ListeFinance::Resultat r = Charger();
  const auto requete = ListeFinance::RequeteDesNumeros(r.numeros);
  ASSERT_TRUE(requete);
  // The numbers are one bound value, never statement text.
  EXPECT_TRUE(requete->sql.contains(QStringLiteral("json_each(?)")));
  // The list travels as one JSON array without spaces, so the statement text stays the same
  // however many numbers there are.
  EXPECT_EQ(requete->parametres,
            QVariantList{QStringLiteral("[%1,%2,%3]").arg(r.numeros[0]).arg(r.numeros[1]).arg(r.numeros[2])});
  QList<double> totaux;
  for (Enregistrements e = base->OuvrirEnregistrements(requete->sql, requete->parametres); !e.EstFin(); e.Suivant())
    totaux << e.Reel(QStringLiteral("TotalTTC"));
  // Oldest first holds within a type: the Avoir of April leads, then the invoices of January and
  // March. The 3.0 of the other user is absent because its number was not in the list.
  EXPECT_EQ(totaux, (QList<double>{4.0, 2.0, 1.0}));
  Q_UNUSED(b);
  Q_UNUSED(c);
}

TEST(ListeFinanceUtilisateurs, ProposesSelonLeDroit) {
  const QStringList liste{QStringLiteral("alice"), QStringLiteral("System"), QStringLiteral("  "), QStringLiteral("bob")};
  // "System" and the blank name are dropped, and "Tous" is added at the end. Without the right,
  // the user's own name is the sole choice and also the initial filter.
  EXPECT_EQ(ListeFinance::UtilisateursProposes(true, liste, QStringLiteral("bob")),
            (QStringList{QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("Tous")}));
  EXPECT_EQ(ListeFinance::UtilisateursProposes(false, liste, QStringLiteral("bob")), QStringList{QStringLiteral("bob")});
  EXPECT_EQ(ListeFinance::FiltreUtilInitial(true, QStringLiteral("bob")), QStringLiteral("Tous"));
  EXPECT_EQ(ListeFinance::FiltreUtilInitial(false, QStringLiteral("bob")), QStringLiteral("bob"));
}

}  // namespace
