// The companies that own a telephone number, on a real database file.

#include "BaseTest.h"
#include "ImpressionQt.h"
#include "core/BaseDonnees.h"
#include "core/RechercheAppelant.h"

#include <gtest/gtest.h>

namespace {

// Looks up telephone numbers with RechercherAppelant in a database filled row by row, and compares
// the text returned: company numbers each followed by a comma, or nothing. The fixture inserts
// companies and contacts and hands back the company's key, which the tests use to build the
// expected text. The locale is fixed, so the results do not depend on the machine's settings.
const QLocale kFrancais(QLocale::French, QLocale::France);

class AppelantTest : public BaseTest {
 protected:
  qint64 Societe(const QString& nom, const QString& telephone = {}, const QString& fax = {}) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Telephone, Fax) VALUES (?, ?, ?)"),
                               {nom, telephone, fax}));
    // The highest number is that of the row just inserted, as the tests add companies one at a
    // time and delete none.
    return base->OuvrirEnregistrements(QStringLiteral("SELECT max(Num) AS Num FROM Societes")).Entier(QStringLiteral("Num"));
  }
  void Contact(qint64 societe, const QString& telephone, const QString& mobile = {}) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Telephone, Mobile) VALUES (?, 'X', ?, ?)"),
                               {societe, telephone, mobile}));
  }
  QString Chercher(const QString& numero, const QString& pays = {}) {
    return RechercherAppelant(numero, pays, kFrancais);
  }
};

}  // namespace

TEST_F(AppelantTest, EcrituresDuMemeNumero) {
  const struct {
    const char* stocke;
    bool trouve;
  } cas[] = {
      {"0612345678", true},   {"06 12 34 56 78", true}, {"+33 6 12 34 56 78", true},
      {"06.12.34.56.78", false}, {"06-12-34-56-78", false}, {"0612345679", false},
  };
  for (const auto& c : cas) {
    const qint64 societe = Societe(QStringLiteral("S"));
    Contact(societe, QString(), QString::fromLatin1(c.stocke));
    const QString attendu = c.trouve ? QString::number(societe) + u',' : QString();
    EXPECT_EQ(Chercher(QStringLiteral("06 12 34 56 78")), attendu) << c.stocke;
    // Without this, a contact that matched in an earlier case would be found again and spoil the
    // cases that expect nothing.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
  }
}

TEST_F(AppelantTest, ContactsPuisSocietesAutantDeFoisQueTrouves) {
  const qint64 autre = Societe(QStringLiteral("Autre"), QStringLiteral("01 23 45 67 89"));
  const qint64 douze = Societe(QStringLiteral("Douze"), QString(), QStringLiteral("01 23 45 67 89"));
  Contact(douze, QStringLiteral("01 23 45 67 89"));
  Contact(douze, QString(), QStringLiteral("+33 1 23 45 67 89"));
  Contact(autre, QStringLiteral("01 23 45 67 00"));
  const QString d = QString::number(douze) + u',';
  // Contacts come first, giving douze twice, then companies: autre by its telephone and douze by
  // its fax. Repeats are kept, and the contact whose number ends in 00 adds nothing.
  EXPECT_EQ(Chercher(QStringLiteral("0123456789")), d + d + QString::number(autre) + u',' + d);
}

TEST_F(AppelantTest, NumeroCourtOuSansChiffre) {
  const qint64 societe = Societe(QStringLiteral("S"), QStringLiteral("1234"), QStringLiteral("      "));
  Contact(societe, QStringLiteral("1234"), QStringLiteral("'; DROP TABLE Contacts; --"));
  // The stored number is identical, yet four digits are too few for a match.
  EXPECT_EQ(Chercher(QStringLiteral("1234")), QString());
  EXPECT_EQ(Chercher(QString()), QString());
  EXPECT_EQ(Chercher(QStringLiteral("      ")), QString());
  EXPECT_EQ(Chercher(QStringLiteral("'; DROP TABLE Contacts; -- 5678")), QString());
  // The one contact is still there, so the quoted text was handled as data and not run as SQL.
  EXPECT_EQ(base->OuvrirEnregistrements(QStringLiteral("SELECT count(*) AS n FROM Contacts")).Entier(QStringLiteral("n")), 1);
}

TEST_F(AppelantTest, LEgaliteDependDuPaysDeLaSocieteAffichee) {
  const qint64 societe = Societe(QStringLiteral("Bruxelles"));
  Contact(societe, QStringLiteral("0032 2 123 45 67"));
  // For Belgium 0032 stands for the leading 0, so 0032 2 123 45 67 equals 02 123 45 67; for France
  // the same two numbers differ.
  EXPECT_EQ(Chercher(QStringLiteral("02 123 45 67"), QStringLiteral("Belgique")), QString::number(societe) + u',');
  EXPECT_EQ(Chercher(QStringLiteral("02 123 45 67"), QStringLiteral("France")), QString());
}
