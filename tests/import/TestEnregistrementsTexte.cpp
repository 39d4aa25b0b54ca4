// The records of a text file to integrate: their reading across lines, their
// cleaning and splitting, the columns the run uses and the key values of a
// record with their fallbacks.

#include "EnvironnementTest.h"
#include "core/Ansi.h"
#include "import/EnregistrementsTexte.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Reprise::Cellules;
using Reprise::ColonnesCles;
using Reprise::Valeurs;

// Tests the path of a text record in the order an import needs it: LecteurEnregistrements cuts the
// file into records, Cellules cleans and splits a record, ResoudreColonnes finds the columns, and
// Valeurs derives the key of the company. The stages are checked separately on tables of named
// cases. The fixture supplies a working folder and a helper that sends raw bytes through the
// reader.
class EnregistrementsTest : public EnvironnementTest {
 protected:
  // Writes the bytes without text translation, so the line endings reach the reader as given, then
  // reads until Fin. The file is reopened for writing on each call, which empties what the
  // previous case left.
  QStringList Lire(const QByteArray& octets) {
    const QString chemin = Racine() + QStringLiteral("/fichier.csv");
    QFile f(chemin);
    // EXPECT rather than ASSERT, because a fatal Google Test assertion cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    f.close();
    Reprise::LecteurEnregistrements lecteur(chemin, Reprise::Encodage::Windows1252);
    EXPECT_TRUE(lecteur.Ouvert());
    QStringList enregistrements;
    while (!lecteur.Fin()) enregistrements << lecteur.Suivant();
    // Once the end is reached, the share of the file read must be exactly the whole.
    EXPECT_DOUBLE_EQ(lecteur.Part(), 1.0);
    return enregistrements;
  }
};

}  // namespace

TEST_F(EnregistrementsTest, LesEnregistrementsEtLeursLignes) {
  struct Cas {
    const char* nom;
    QByteArray octets;
    QStringList enregistrements;
  };
  // CR LF, CR or LF ends a record outside quotes. Inside quotes the break belongs to the cell and
  // comes out as CR LF, even from a lone LF. A quote left open takes the rest of the file into one
  // record, and a final line break adds no empty record.
  const Cas cas[] = {
      {"lignes CR LF et CR", "a;b\r\nc;d\re;f", {QStringLiteral("a;b"), QStringLiteral("c;d"), QStringLiteral("e;f")}},
      {"saut de ligne entre guillemets", "Roy;\"un\r\ndeux\";x\r\nfin\r\n",
       {QStringLiteral("Roy;\"un\r\ndeux\";x"), QStringLiteral("fin")}},
      {"guillemet jamais fermé", "a;\"b\r\nc\r\nd", {QStringLiteral("a;\"b\r\nc\r\nd")}},
      {"CP1252 et LF seul", "Soci\xe9t\xe9;a\nb\r\n", {QStringLiteral("Société;a"), QStringLiteral("b")}},
      {"LF entre guillemets", "Roy;\"un\ndeux\";x\nfin\n", {QStringLiteral("Roy;\"un\r\ndeux\";x"), QStringLiteral("fin")}},
  };
  for (const Cas& c : cas) EXPECT_EQ(Lire(c.octets), c.enregistrements) << c.nom;
}

TEST(CellulesEnregistrement, NettoyageEtDecoupage) {
  struct Cas {
    const char* nom;
    QString enregistrement;
    QString separateur;
    QStringList cellules;
  };
  const QString pv = QStringLiteral(";");
  // A separator inside quotes is dropped, not kept: "Martin;Fils" becomes MartinFils. Quotes
  // disappear, doubled ones included, and runs of spaces shrink to one, but the ends of a cell are
  // not trimmed. An empty separator leaves the record as a single cell.
  const Cas cas[] = {
      {"séparateur entre guillemets", QStringLiteral("\"Martin;Fils\";Lyon"), pv,
       {QStringLiteral("MartinFils"), QStringLiteral("Lyon")}},
      {"guillemets doublés", QStringLiteral("\"dit \"\"oui\"\"\";x"), pv, {QStringLiteral("dit oui"), QStringLiteral("x")}},
      {"saut de ligne gardé", QStringLiteral("\"un\r\ndeux\";x"), pv, {QStringLiteral("un\r\ndeux"), QStringLiteral("x")}},
      {"blancs réduits", QStringLiteral("a    b;c  d"), pv, {QStringLiteral("a b"), QStringLiteral("c d")}},
      {"cellules non rognées", QStringLiteral(" a ; b"), pv, {QStringLiteral(" a "), QStringLiteral(" b")}},
      {"virgule", QStringLiteral("\"Dupont, Fils\",Lyon"), QStringLiteral(","), {QStringLiteral("Dupont Fils"), QStringLiteral("Lyon")}},
      {"séparateur vide", QStringLiteral("a;b"), QString(), {QStringLiteral("a;b")}},
  };
  for (const Cas& c : cas) EXPECT_EQ(Cellules(c.enregistrement, c.separateur), c.cellules) << c.nom;
}

TEST(ColonnesEnregistrement, LaPremiereRaisonSocialeEtLaDerniereDesAutres) {
  Reprise::EtatReprise etat;
  // Five columns are declared for six filled fields, so the EMAIL at index 5 is out of range and
  // index 4 wins.
  etat.NbCols = QStringLiteral("5");
  const char* champs[] = {"RAISONSOCIALE", "NOM", "RAISONSOCIALE", "NOM", "EMAIL", "EMAIL"};
  for (int i = 0; i < 6; ++i) etat.ChampColonne[static_cast<size_t>(i)] = QLatin1String(champs[i]);
  // Takes the state by reference and changes it: the second RAISONSOCIALE is erased, while a
  // repeated NOM resolves to its last column. A field that is not found gives -1.
  const ColonnesCles c = Reprise::ResoudreColonnes(etat);
  EXPECT_EQ(c.raisonSociale, 0);
  EXPECT_EQ(c.nom, 3);
  EXPECT_EQ(c.email, 4);
  EXPECT_EQ(etat.ChampColonne[2], QString());  // no longer imported
  EXPECT_EQ(c.prenom, -1);
}

TEST_F(EnregistrementsTest, LesValeursEtLaCleDeLaSociete) {
  ColonnesCles c;
  c.raisonSociale = 0;
  c.email = 1;
  c.emailContact = 2;
  c.nom = 3;
  c.cp = 4;
  struct Cas {
    const char* nom;
    QStringList cellules;
    QString cle;
  };
  const QString longue = QString(60, u'a');
  // The key falls back in steps: company name, company address, contact address, then
  // "Particulier" with the surname. An address gives its domain without the extension, or its
  // local part for a public provider such as gmail.com. Rows shorter than the column numbers are
  // accepted, the absent cells counting as empty.
  const Cas cas[] = {
      {"nom de la société", {QStringLiteral("L'Été à Côté")}, QStringLiteral("L ETE A COTE")},
      {"cinquante caractères", {longue}, QString(50, u'A')},
      {"domaine de la société", {QString(), QStringLiteral(" contact@atelier-dupre.fr ")}, QStringLiteral("ATELIER DUPRE")},
      {"domaine du contact", {QString(), QString(), QStringLiteral("zoe@acme.fr")}, QStringLiteral("ACME")},
      {"fournisseur public : la partie locale", {QString(), QStringLiteral("jean.roy@gmail.com")}, QStringLiteral("JEAN ROY")},
      {"particulier", {QString(), QString(), QString(), QStringLiteral("Le Goff")}, QStringLiteral("Particulier LE GOFF")},
      {"particulier sans nom", {QString(), QString(), QString(), QString()}, QStringLiteral("Particulier ")},
  };
  // The loop variable hides the array of the same name, which is legal because the range is
  // evaluated before the variable comes into scope.
  for (const Cas& cas : cas) EXPECT_EQ(Valeurs(cas.cellules, c).cleSociete, cas.cle) << cas.nom;

  // An address without an at sign is discarded. The surname is trimmed at its ends, whereas the
  // postcode also loses its inner spaces.
  const auto v = Valeurs({QStringLiteral("Acme"), QStringLiteral("sans-arobase"), QString(), QStringLiteral(" Roy "),
                          QStringLiteral(" 69 002 ")},
                         c);
  EXPECT_EQ(v.emailSociete, QString());
  EXPECT_EQ(v.nom, QStringLiteral("Roy"));
  EXPECT_EQ(v.cp, QStringLiteral("69002"));
  EXPECT_FALSE(v.vide);

  // Without a surname column there is no "Particulier" fallback and the key is empty; an empty
  // cell in an existing column still gives "Particulier ".
  ColonnesCles sansNom = c;
  sansNom.nom = -1;
  EXPECT_EQ(Valeurs({QString()}, sansNom).cleSociete, QString());
  // A record of empty cells is passed over.
  EXPECT_TRUE(Valeurs(Cellules(QStringLiteral(";; ;"), QStringLiteral(";")), c).vide);
}
