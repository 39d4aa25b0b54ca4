// The deal marker as the first line of a company's remark: the C++ reading
// and the SQL one agree on a real database, and every write keeps the user's
// remark.

#include "JournalTest.h"
#include "sales/MarqueurAffaire.h"

#include <gtest/gtest.h>

namespace {

// One remark and the marker that both readings must find in it. A NULL marker differs from an
// empty one: empty means that there is a remark, but its first line is no marker.
struct CasMarqueur {
  QVariant remarques;
  QVariant marqueur;  // NULL for a NULL column
};

// The marker has to be the entire first line, in its exact case: "AFFAIRES", " AFFAIRE" and a
// marker on the second line do not count. CR LF, a lone LF and a lone CR each end the line. The
// list is built at the first call and then shared by reference.
const QList<CasMarqueur>& Cas() {
  static const QList<CasMarqueur> cas = {
      {QVariant(), QVariant()},
      {QString(), QString()},
      {QStringLiteral("AFFAIRE"), QStringLiteral("AFFAIRE")},
      {QStringLiteral("NPAFF"), QStringLiteral("NPAFF")},
      {QStringLiteral("Affaire gagnée"), QStringLiteral("Affaire gagnée")},
      {QStringLiteral("Affaire gagnée\r\nClient « fidèle » d'Anaïs"), QStringLiteral("Affaire gagnée")},
      {QStringLiteral("Affaire reportée\nvu au salon"), QStringLiteral("Affaire reportée")},
      {QStringLiteral("Ne correspond pas à une affaire\r\nx"), QStringLiteral("Ne correspond pas à une affaire")},
      {QStringLiteral("Client fidèle\r\nAFFAIRE"), QString()},
      {QStringLiteral("affaire en cours"), QString()},
      {QStringLiteral("AFFAIRES"), QString()},
      {QStringLiteral(" AFFAIRE"), QString()},
      {QStringLiteral("NPAFF\rrappeler"), QStringLiteral("NPAFF")},
  };
  return cas;
}

class MarqueurAffaireTest : public JournalTest {
 protected:
  void Societe(qint64 num, const QVariant& remarques) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Remarques) VALUES (?, ?, ?)"),
                               {num, QStringLiteral("Société %1").arg(num), remarques}));
  }
  QVariant Remarques(qint64 num) {
    return base->Valeur(QStringLiteral("SELECT Remarques FROM Societes WHERE Num = ?"), {num}).valeur;
  }
};

TEST_F(MarqueurAffaireTest, LaLectureSqlEtLaLectureCppSAccordent) {
  qint64 num = 0;
  // Numbers run from 1 in list order, so with ORDER BY Num row i of the query belongs to case i.
  for (const CasMarqueur& c : Cas()) Societe(++num, c.remarques);
  // Sql() gives an expression over the Remarques column, not a whole query, so it can stand in a
  // SELECT list as here or in a WHERE clause as below.
  Enregistrements lignes = base->OuvrirEnregistrements(
      QStringLiteral("SELECT Num, %1 AS M FROM Societes ORDER BY Num").arg(MarqueurAffaire::Sql()));
  int i = 0;
  for (; !lignes.EstFin(); lignes.Suivant(), ++i) {
    const CasMarqueur& c = Cas()[i];
    const QVariant lu = lignes.Champ(QStringLiteral("M"));
    // toString() turns NULL into an empty text, so the next check alone could not tell the two
    // apart.
    EXPECT_EQ(lu.isNull(), c.marqueur.isNull()) << i;
    EXPECT_EQ(lu.toString(), c.marqueur.toString()) << i;
    EXPECT_EQ(MarqueurAffaire::Marqueur(c.remarques.toString()), c.marqueur.toString()) << i;
  }
  // Without this count, a query that returned no row would pass, since the loop would check
  // nothing.
  EXPECT_EQ(i, Cas().size());
  // The lists' tests read the marker line: a remark with a user's text below still counts as won,
  // and a NULL remark is still left out by "<> 'NPAFF'".
  const auto gagnees = base->Valeur(QStringLiteral("SELECT count(*) FROM Societes WHERE %1 = 'Affaire gagnée'").arg(MarqueurAffaire::Sql()));
  EXPECT_EQ(gagnees.valeur.toInt(), 2);
  const auto pasNpaff = base->Valeur(QStringLiteral("SELECT count(*) FROM Societes WHERE %1 <> 'NPAFF'").arg(MarqueurAffaire::Sql()));
  // 13 cases, less the NULL remark and the two "NPAFF" ones, make 10. In SQL a comparison with
  // NULL is not true, so that row drops out, whereas remarks without a marker give an empty text
  // and stay.
  EXPECT_EQ(pasNpaff.valeur.toInt(), Cas().size() - 1 - 2);
}

TEST_F(MarqueurAffaireTest, LesEcrituresGardentLaRemarqueDeLUtilisateur) {
  struct Cas {
    QVariant avant;
    QString marqueur;
    QString apres;
  };
  // The remark has a line break of its own, so replacing or removing the marker must cut at the
  // first break only and keep the second paragraph.
  const QString remarque = QStringLiteral("Rappeler l'assistante « Mme Dupré »\r\nsecond paragraphe");
  // A marker line already there is replaced, not stacked; without one, the new marker goes on top.
  // An empty marker removes the line together with its break, so "AFFAIRE" alone becomes an empty
  // text, and a remark without a marker stays as it was.
  const QList<Cas> cas = {
      {QVariant(), QStringLiteral("AFFAIRE"), QStringLiteral("AFFAIRE")},
      {QString(), QStringLiteral("AFFAIRE"), QStringLiteral("AFFAIRE")},
      {remarque, QStringLiteral("AFFAIRE"), QStringLiteral("AFFAIRE\r\n") + remarque},
      {QString(QStringLiteral("AFFAIRE\r\n") + remarque), QStringLiteral("NPAFF"), QStringLiteral("NPAFF\r\n") + remarque},
      {QString(QStringLiteral("NPAFF\r\n") + remarque), QStringLiteral("Affaire gagnée"), QStringLiteral("Affaire gagnée\r\n") + remarque},
      {QString(QStringLiteral("Affaire gagnée\r\n") + remarque), QString(), remarque},
      {QStringLiteral("AFFAIRE"), QString(), QString()},
      {QVariant(), QString(), QString()},
      {remarque, QString(), remarque},
  };
  qint64 num = 100;
  // The clock is fixed because Ecrire stamps DtMAJ, which is compared to the second below.
  Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(11, 0, 0)));
  for (const Cas& c : cas) {
    Societe(++num, c.avant);
    ASSERT_TRUE(MarqueurAffaire::Ecrire(*base, num, c.marqueur)) << num;
    EXPECT_EQ(Remarques(num).toString(), c.apres) << num;
    // Even a NULL remark given an empty marker ends as an empty text. This matters to the lists,
    // where a condition such as "<> 'NPAFF'" leaves out NULL rows.
    EXPECT_FALSE(Remarques(num).isNull()) << num;
    EXPECT_EQ(base->Valeur(QStringLiteral("SELECT DtMAJ FROM Societes WHERE Num = ?"), {num}).valeur.toString(),
              QStringLiteral("2026-12-17 11:00:00"));
  }
  // No such company: nothing written, a false answer.
  EXPECT_FALSE(MarqueurAffaire::Ecrire(*base, 999, QStringLiteral("AFFAIRE")));
  // Ecrire changes existing rows and must not create the company it was asked for.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Societes WHERE Num = 999")).valeur.toInt(), 0);
}

}  // namespace
