// Company-and-contact records read from captured pages and pasted texts.

#include "ImpressionQt.h"
#include "events/AnalyseContenu.h"

#include <QStringList>
#include <gtest/gtest.h>

using AnalyseDesContenus::AnalyserContenu;

namespace {

// The records of the text, each split into its fields.
QList<QStringList> Fiches(const QString& lignes) {
  // Literals are written with bare line feeds and turned into CRLF here, so pass texts with "\n"
  // only: one that already held CRLF would end up with a doubled carriage return.
  const QString texte = QString(lignes).replace(u'\n', QStringLiteral("\r\n"));
  const QString resultat = AnalyserContenu(texte);
  // Checked on each call, whatever the test: a result is either empty, which some tests expect, or
  // closed by CRLF after its last record.
  EXPECT_TRUE(resultat.isEmpty() || resultat.endsWith(QStringLiteral("\r\n")));
  EXPECT_FALSE(resultat.contains(QStringLiteral(" RIEN")));
  QList<QStringList> fiches;
  // Empty lines are skipped, but empty fields are kept by the second split. An index in the list
  // is therefore a column of the record, and size() is the width that tells one mode from the
  // other.
  for (const QString& ligne : resultat.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) fiches << ligne.split(u';');
  return fiches;
}

// Builds an expected record from u"" literals, so that a test compares a whole record at once,
// empty columns included.
QStringList Liste(std::initializer_list<const char16_t*> champs) {
  QStringList liste;
  for (const char16_t* champ : champs) liste << QString::fromUtf16(champ);
  return liste;
}

}  // namespace

// QString compares null and empty as equal, so either one passes.
TEST(AnalyserContenu, TexteVide) { EXPECT_EQ(AnalyserContenu(QString()), QString()); }

// With no address or label to go by, the opening line becomes the company, in upper case. The two
// refusals bound that rule: a line that starts with a digit, and one of 39 characters against the
// 18 of "Boulangerie Martin", yield no record.
TEST(AnalyserContenu, SansIndiceLaPremiereLigneCourteFaitLaSociete) {
  const auto fiches = Fiches(QStringLiteral("Boulangerie Martin\nbienvenue chez nous\n"));
  ASSERT_EQ(fiches.size(), 1);
  EXPECT_EQ(fiches.at(0).size(), 16);
  EXPECT_EQ(fiches.at(0).at(0), QStringLiteral("BOULANGERIE MARTIN"));
  EXPECT_TRUE(Fiches(QStringLiteral("12 Boulangerie\nbienvenue chez nous\n")).isEmpty());
  EXPECT_TRUE(Fiches(QStringLiteral("Bienvenue sur le site de la boulangerie\nhoraires\n")).isEmpty());
}

TEST(AnalyserContenu, SiteDUneSociete) {
  const auto fiches = Fiches(QStringLiteral(
      "http://www.dupont-conseil.fr/contact\nNous contacter\n12 rue de la Paix\n75008 Paris\nTél : 01 23 45 67 89\n"));
  ASSERT_EQ(fiches.size(), 1);
  // The space in front of PARIS is part of the expected value, and the number is expected twice,
  // in columns 7 and 12. Changing either one breaks the comparison of the whole record.
  EXPECT_EQ(fiches.at(0), Liste({u"DUPONT CONSEIL", u"", u"", u"", u"12 RUE DE LA PAIX", u"75008", u" PARIS",
                                 u"01 23 45 67 89", u"", u"", u"webmaster@dupont-conseil.fr",
                                 u"www.dupont-conseil.fr/contact", u"01 23 45 67 89", u"", u"", u""}));
}

// One e-mail address fills five columns: jean.dupont splits at the dot into first name and
// surname, and dupont-sa.fr gives the company and the site. The activity is the line under its
// label, and the legal form written out in full is shortened to SARL.
TEST(AnalyserContenu, AdresseDeContactDonneLeNomEtLaSociete) {
  const auto fiches = Fiches(QStringLiteral(
      "Contact\nÉcrire à jean.dupont@dupont-sa.fr\nActivité\nPlomberie\n4322A\nSociété à responsabilité limitée\n"
      "Gérant\n"));
  ASSERT_EQ(fiches.size(), 1);
  EXPECT_EQ(fiches.at(0), Liste({u"DUPONT SA", u"Dupont", u"Jean", u"GERANT", u"", u"", u"", u"", u"", u"",
                                 u"jean.dupont@dupont-sa.fr", u"www.dupont-sa.fr", u"", u"PLOMBERIE", u"4322A",
                                 u"SARL"}));
}

// The mode is seen through the width of the first record alone. Neighbouring cases differ by
// little: the same block gives 13 fields on one host and 16 on another, and two different names
// give 13 under "Société" but 16 under "Raison sociale".
TEST(AnalyserContenu, ChoixDuMode) {
  struct Cas {
    const char16_t* texte;
    qsizetype champs;  // 16 for one record, 13 for a listing
  };
  const Cas cas[] = {
      // "annuaire" in the address window, whatever the host.
      {u"http://www.dupont-sa.fr/annuaire/membres\nListe\nDupont SA\n12 rue de la Paix\n75008 Paris\n", 13},
      // Directory hosts.
      {u"http://www.pagesjaunes.fr/x\nListe\nDupont SA\n12 rue de la Paix\n75008 Paris\n", 13},
      {u"http://www.dupont-sa.fr/contact\nListe\nDupont SA\n12 rue de la Paix\n75008 Paris\n", 16},
      // The same company twice under its label, or two different ones.
      {u"Fiche\nSociété\nDupont SA\nSociété\nDupont SA\n12 rue de la Paix\n75008 Paris\n", 16},
      {u"Fiche\nSociété\nDupont SA\nSociété\nMartin SARL\n12 rue de la Paix\n75008 Paris\n", 13},
      {u"Fiche\nRaison sociale\nDupont SA\nRaison sociale\nMartin SARL\n12 rue de la Paix\n75008 Paris\n", 16},
      // A rank in front of the name makes it differ from the line.
      {u"Fiche\nRaison sociale\n1 Dupont SA\n12 rue de la Paix\n75008 Paris\n", 13},
  };
  for (const Cas& c : cas) {
    const QString texte = QString::fromUtf16(c.texte);
    const auto fiches = Fiches(texte);
    // Stops the test rather than just recording a failure, because at(0) on an empty list would
    // abort the program. The text is printed to tell which case failed.
    ASSERT_FALSE(fiches.isEmpty()) << texte.toStdString();
    EXPECT_EQ(fiches.at(0).size(), c.champs) << texte.toStdString();
  }
}

// One page gives three records by three routes: an address block, a name followed by a job title,
// and a job title followed by a name. The persons do not inherit the address of the company above
// them.
TEST(AnalyserContenu, BlocsDAdresseDUnAnnuaire) {
  const auto fiches = Fiches(QStringLiteral(
      "http://www.annuaire.fr/x\nListe\nDupont SA\n12 rue de la Paix\n75008 Paris\nFax\n01 23 45 67 90\n"
      "www.dupont.fr\nJean Martin\nDirecteur commercial\n01 44 55 66 77\nSoyez le premier\nResponsable achats\n"
      "Claire Durand\n01 11 22 33 44\n"));
  ASSERT_EQ(fiches.size(), 3);
  // With no person in the block, the surname column holds "Contact". The only number is a fax, and
  // it is expected in both the telephone and fax columns, 7 and 8.
  EXPECT_EQ(fiches.at(0), Liste({u"DUPONT SA", u"Contact", u"", u"", u"12 Rue De La Paix", u"75008", u"PARIS",
                                 u"01 23 45 67 90", u"01 23 45 67 90", u"", u"", u"", u""}));
  // A name above its job title, then a job title above its name: appended
  // whatever their company.
  EXPECT_EQ(fiches.at(1), Liste({u"", u"MARTIN", u"JEAN", u"Directeur Commercial", u"", u"", u"", u"01 44 55 66 77",
                                 u"", u"", u"", u"", u""}));
  // The line just above the job title lands in the company column. For the previous record that
  // line is a web address, and the column stays empty.
  EXPECT_EQ(fiches.at(2), Liste({u"SOYEZ LE PREMIER", u"DURAND", u"CLAIRE", u"Responsable Achats", u"", u"", u"",
                                 u"01 11 22 33 44", u"", u"", u"", u"", u""}));
}

// Here the name follows the town directly, so the person takes the street, postcode and town of
// the block above, unlike in the previous test. "Escalier B", between street and postcode, must
// not break the block.
TEST(AnalyserContenu, NomSousLAdresseDansLaMemeEtape) {
  const auto fiches = Fiches(QStringLiteral(
      "http://www.annuaire.fr/x\nListe\nDupont SA\n12 rue de la Paix\nEscalier B\n75008 Paris\nJean Martin\n"
      "Directeur commercial\n"));
  ASSERT_EQ(fiches.size(), 2);
  EXPECT_EQ(fiches.at(0).at(0), QStringLiteral("DUPONT SA"));
  const QStringList& nom = fiches.at(1);
  EXPECT_EQ(nom.at(1), QStringLiteral("MARTIN"));
  EXPECT_EQ(nom.at(3), QStringLiteral("Directeur Commercial"));
  EXPECT_EQ(nom.at(4), QStringLiteral("12 Rue De La Paix"));
  EXPECT_EQ(nom.at(5), QStringLiteral("75008"));
  EXPECT_EQ(nom.at(6), QStringLiteral("PARIS"));
}

TEST(AnalyserContenu, RenseignementsTelephoniques) {
  // The company is the line above that starts with a rank, without the rank;
  // a block with no such line gives nothing.
  const auto fiches = Fiches(QStringLiteral(
      "https://www.118712.fr/annuaire/plombier\nRésultats\n1\nDupont Plomberie\n12 rue de la Paix\n75008 Paris\n"
      "01 23 45 67 89\n2 Martin Chauffage\n3 avenue Foch\n75016 Paris\n01 44 55 66 77\n"));
  ASSERT_EQ(fiches.size(), 1);
  // Only the digit goes from "2 Martin Chauffage", so the space after it stays in the expected
  // name. In the first block the rank stands alone on its line and "Dupont Plomberie" has none,
  // hence one record for two blocks.
  EXPECT_EQ(fiches.at(0), Liste({u" MARTIN CHAUFFAGE", u"Contact", u"", u"", u"3 Avenue Foch", u"75016", u"PARIS",
                                 u"01 44 55 66 77", u"", u"", u"", u"", u""}));
}

TEST(AnalyserContenu, PagesJaunes) {
  const auto fiches = Fiches(QStringLiteral(
      "https://www.pagesjaunes.fr/recherche/plombier\nAccueil\nMenu\nConnexion\nPlombiers\nRésultats\nTri\n"
      "Dans la localité\n1 Dupont Jean\nplombier chauffagiste\n12 rue de la Paix\n75008 Paris\nTél 01 23 45 67 89\n"
      "Modifier\n"));
  ASSERT_EQ(fiches.size(), 1);
  // Here the space goes with the rank, and "Dupont Jean" is read surname first, the reverse of
  // "Jean Martin" in the other listings. The full name also fills the company column.
  EXPECT_EQ(fiches.at(0), Liste({u"DUPONT JEAN", u"DUPONT", u"JEAN", u"", u"12 Rue De La Paix", u"75008", u"PARIS",
                                 u"01 23 45 67 89", u"", u"", u"", u"", u""}));
}

TEST(AnalyserContenu, AdresseOuvrantLaPageSansSecondPoint) {
  // No host label to cut: no guessed name, and nothing breaks.
  const auto fiches = Fiches(QStringLiteral("http://localhost/x\nBoulangerie Martin\n"));
  ASSERT_EQ(fiches.size(), 1);
  // The address line still counts as the opening line of the page, so the company comes from it
  // and not from "Boulangerie Martin" below.
  EXPECT_EQ(fiches.at(0).at(0), QStringLiteral("HTTP"));
}

// A long page may lose records, but not part of one: the records returned must have all 13 fields,
// and Fiches checks that the last one is closed by CRLF.
TEST(AnalyserContenu, LonguePageTronqueeSansErreur) {
  QString page = QStringLiteral("http://www.annuaire.fr/x\n");
  // The number makes the 3000 companies distinct, so none of them repeats another.
  for (int i = 0; i < 3000; ++i) page += QStringLiteral("Dupont SA %1\n12 rue de la Paix\n75008 Paris\n").arg(i);
  const auto fiches = Fiches(page);
  EXPECT_GT(fiches.size(), 100);
  for (const QStringList& fiche : fiches) EXPECT_EQ(fiche.size(), 13);
}
