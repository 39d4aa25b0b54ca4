// The reading of a workbook's first sheet into the preview, on sheets held
// in memory: the column count and its gap rule, the header row, the rows
// of the preview, and the same through the whole analysis.

#include "import/AnalyseFichier.h"
#include "import/LectureFeuille.h"

#include <QHash>
#include <QPoint>
#include <gtest/gtest.h>

namespace {

using Reprise::EtatReprise;

class FeuilleMemoire : public Reprise::Feuille {
 public:
  // Writes cells from column premiere onward and returns the sheet, so calls can be chained. A
  // second call on the same row adds to it: three letters from column 1, then "e" at column 5,
  // leave a hole at column 4.
  FeuilleMemoire& Ligne(int ligne, const QStringList& cellules, int premiere = 1) {
    for (int i = 0; i < cellules.size(); ++i) m_cellules.insert(Cle(ligne, premiere + i), cellules.at(i));
    return *this;
  }
  // A cell that was never written reads as an empty string, like a blank cell in a workbook. The
  // read is counted even then, because the test of partial reading measures calls and not content.
  QString Cellule(int ligne, int colonne) const override {
    ++lectures;
    return m_cellules.value(Cle(ligne, colonne));
  }
  // Gives the highest column holding text, or 0 for a blank row. Cells stored as empty strings are
  // passed over. This look-up does not add to lectures.
  int DerniereColonne(int ligne) const override {
    int derniere = 0;
    // The hash has no order, so the whole of it is walked. The high 32 bits of a key give the row
    // and the low 32 bits the column.
    for (auto it = m_cellules.cbegin(); it != m_cellules.cend(); ++it)
      if (int(it.key() >> 32) == ligne && !it.value().isEmpty()) derniere = std::max(derniere, int(it.key() & 0xffffffff));
    return derniere;
  }
  // Mutable because Cellule is const in the interface and still has to count.
  mutable int lectures = 0;

 private:
  // Packs both coordinates into one key: row 2, column 3 gives 2 × 4294967296 + 3 = 8589934595.
  // The column must not be negative, or its sign bits would overwrite the row.
  static qint64 Cle(int ligne, int colonne) { return (qint64(ligne) << 32) | colonne; }
  QHash<qint64, QString> m_cellules;
};

// Gives single-letter cells from "a" on, so Lettres(3) is a, b, c. The letters stay within the
// alphabet up to 26; the largest call here asks for 20.
QStringList Lettres(int nombre) {
  QStringList cellules;
  for (int i = 0; i < nombre; ++i) cellules << QString(QChar(u'a' + i));
  return cellules;
}

// Takes the state by value, so LireFeuille changes a copy and the caller can reuse its starting
// state for another sheet, as the header test does with depart.
EtatReprise Lire(const FeuilleMemoire& feuille, EtatReprise etat = {}) {
  Reprise::LireFeuille(etat, feuille);
  return etat;
}

}  // namespace

// The expected count is the last filled column plus one: E1 is column 5 and gives 6. Holes do not
// end the count, so an "l" in column 12 after an empty K1 gives 13, and a wider row further down
// wins over row 1, 8 columns giving 9. A blank sheet falls back to 10.
TEST(LireFeuille, LeNombreDeColonnesVientDeLaDerniereCelluleDesLignesLues) {
  struct Cas {
    const char* nom;
    FeuilleMemoire feuille;
    const char* nbCols;
  };
  Cas cas[] = {
      {"feuille vide", FeuilleMemoire(), "10"},
      {"A1 vide", FeuilleMemoire().Ligne(1, {QString(), QStringLiteral("b")}), "3"},
      {"A1 à E1", FeuilleMemoire().Ligne(1, Lettres(5)), "6"},
      {"trou en D1", FeuilleMemoire().Ligne(1, Lettres(3)).Ligne(1, {QStringLiteral("e")}, 5), "6"},
      {"trou en K1", FeuilleMemoire().Ligne(1, Lettres(10)).Ligne(1, {QStringLiteral("l")}, 12), "13"},
      {"A1 seul", FeuilleMemoire().Ligne(1, {QStringLiteral("a")}), "2"},
      {"lignes plus larges que la première", FeuilleMemoire().Ligne(1, Lettres(3)).Ligne(5, Lettres(8)), "9"},
      // A title over A1:I1 above the header row of 11 columns.
      {"titre fusionné au-dessus des entêtes",
       FeuilleMemoire()
           .Ligne(1, {QStringLiteral("Clients 2024")})
           .Ligne(2, {QStringLiteral("Raison sociale"), QStringLiteral("Nom"), QStringLiteral("Prénom"),
                      QStringLiteral("Adresse"), QStringLiteral("CP"), QStringLiteral("Ville"), QStringLiteral("Pays"),
                      QStringLiteral("Fonction"), QStringLiteral("Mobile"), QStringLiteral("Email"),
                      QStringLiteral("Téléphone")}),
       "12"},
  };
  for (const Cas& c : cas) EXPECT_EQ(Lire(c.feuille).NbCols, QLatin1String(c.nbCols)) << c.nom;
}

// Five letters give a count of 6, and each of the six fields is followed by a semicolon. Row 1
// thus ends with two semicolons, one for "e" and one for the empty sixth field, while row 2 has
// its single text followed by six. Rows without any cell still produce a line, hence the 28 lines.
TEST(LireFeuille, LesLignesDeLApercuSuiventLeNombreDeColonnes) {
  const EtatReprise etat = Lire(FeuilleMemoire().Ligne(1, Lettres(5)).Ligne(2, {QStringLiteral("L'Été « 1 »")}));
  const QStringList lignes = etat.Previsu.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lignes.size(), 29);  // rows 1 to 28 and the piece after the last CR LF
  EXPECT_EQ(lignes.at(0), QStringLiteral("a;b;c;d;e;;"));
  EXPECT_EQ(lignes.at(1), QStringLiteral("L'Été « 1 »;;;;;;"));
  EXPECT_EQ(etat.Separateur, QStringLiteral(";"));
  // Zero stands for no header row, and the preview then starts at row 1.
  EXPECT_EQ(etat.LigneEnteteExcel, 0);
}

// Row 1 is a title, and row 2 holds "Nom du contact" and "Datee", which only resemble keywords;
// neither may be taken for the header. Row 3, with plain keywords, is the one expected.
TEST(LireFeuille, LaLigneDesEntetes) {
  FeuilleMemoire feuille;
  feuille.Ligne(1, {QStringLiteral("Export du 3 mars")})
      .Ligne(2, {QStringLiteral("Nom du contact"), QStringLiteral("Datee")})
      .Ligne(3, {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Ville")})
      .Ligne(4, {QStringLiteral("Roy"), QStringLiteral("Léa"), QStringLiteral("Lyon")});
  EtatReprise depart;
  // Marks the count as changed by hand, so the reading must keep "3". Worked out from the cells it
  // would be 4, and each preview line would gain a semicolon.
  depart.NbColsModifie = true;
  depart.NbCols = QStringLiteral("3");
  const EtatReprise etat = Lire(feuille, depart);
  EXPECT_EQ(etat.LigneEnteteExcel, 3);
  // The preview opens on the header row itself, so the title and the near miss above it are gone.
  EXPECT_TRUE(etat.Previsu.startsWith(QStringLiteral("Nom;Prénom;Ville;\r\nRoy;Léa;Lyon;\r\n")));
  EXPECT_EQ(etat.Previsu.count(QStringLiteral("\r\n")), 26);  // rows 3 to 28
  EXPECT_EQ(etat.NbCols, QStringLiteral("3"));
  // "Raison sociale" is a keyword cell (two keywords that follow each other).
  const EtatReprise raison = Lire(FeuilleMemoire().Ligne(2, {QStringLiteral("Raison sociale"), QStringLiteral("E-mail"),
                                                             QStringLiteral("Email")}),
                                  depart);
  EXPECT_EQ(raison.LigneEnteteExcel, 2);
}

// The sheet holds 40000 cells, while the bound is 27 × 21 + 28 × 21 = 1155 reads. A reader that
// walked down all the rows would go far past it.
TEST(LireFeuille, LaFeuilleNEstPasLueEntiere) {
  FeuilleMemoire feuille;
  for (int l = 1; l <= 2000; ++l) feuille.Ligne(l, Lettres(20));
  (void)Lire(feuille);
  // 27 rows for the header (each to its last cell), 28 rows of the preview.
  EXPECT_LT(feuille.lectures, 27 * 21 + 28 * 21);
}

// Both analyses share one state on purpose: the header row 2 found in the first workbook must fall
// back to 0 when the second has none, instead of carrying over.
TEST(LireFeuille, DansLAnalyseUnSecondClasseurSansEnteteRepartDeZero) {
  // Wraps a sheet as the reader given to AnalyseFichier; the empty string it returns means there
  // was no error. The inner lambda holds the sheet by reference, so the sheet has to outlive the
  // analysis.
  auto lecteur = [](const FeuilleMemoire& feuille) {
    return [&feuille](EtatReprise& e) {
      Reprise::LireFeuille(e, feuille);
      return QString();
    };
  };
  FeuilleMemoire avecEntete;
  avecEntete.Ligne(1, {QStringLiteral("Liste")}).Ligne(2, {QStringLiteral("Société"), QStringLiteral("Email")});
  avecEntete.Ligne(3, {QStringLiteral("Acme"), QStringLiteral("a@acme.fr")});
  FeuilleMemoire sansEntete;
  sansEntete.Ligne(1, {QStringLiteral("Acme"), QStringLiteral("Lyon")});
  EtatReprise etat;
  // The path need not exist, since the injected reader never opens it. Its file name still
  // matters, as the category is drawn from it.
  etat.Fic = QStringLiteral("/nulle/part/clients.xlsx");
  EXPECT_EQ(Reprise::AnalyseFichier(lecteur(avecEntete)).Analyser(etat), QString());
  EXPECT_EQ(etat.LigneEnteteExcel, 2);
  EXPECT_EQ(etat.ChampColonne[0], QStringLiteral("RAISONSOCIALE"));
  EXPECT_EQ(etat.ChampColonne[1], QStringLiteral("EMAIL"));
  EXPECT_EQ(etat.Categorie, QStringLiteral("CLIENTS"));  // "clients." once its last 4 characters go
  EXPECT_EQ(Reprise::AnalyseFichier(lecteur(sansEntete)).Analyser(etat), QString());
  EXPECT_EQ(etat.LigneEnteteExcel, 0);

  // A workbook the reader cannot open: its message, nothing else changes.
  const EtatReprise avant = etat;
  EXPECT_EQ(Reprise::AnalyseFichier([](EtatReprise&) { return Reprise::MessageClasseurIllisible(); }).Analyser(etat),
            QStringLiteral("CRM Brennix ne parvient pas à lire le fichier. Vérifiez si vous pouvez l'enregistrer au format CSV."));
  EXPECT_EQ(etat.Mappage, avant.Mappage);
  EXPECT_EQ(etat.Previsu, avant.Previsu);
}
