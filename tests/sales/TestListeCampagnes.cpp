// The campaign tree: day nodes, campaign and template lines, the creator's
// initials, what a node loads, and the "Afficher dans Societes" filter run
// against a real database file.

#include "JournalTest.h"
#include "core/FiltreSocietes.h"
#include "sales/ListeCampagnes.h"

#include <gtest/gtest.h>

namespace {

namespace L = ListeCampagnes;

// Writes nodes as "cle|texte", indented by two spaces when parent is not negative, so one list
// comparison covers order, keys, labels and depth. The indent shows that a node has a parent, not
// which one.
QStringList Decrire(const QList<L::Noeud>& noeuds) {
  QStringList lignes;
  for (const L::Noeud& n : noeuds) lignes << (n.parent >= 0 ? QStringLiteral("  ") : QString()) + n.cle + u'|' + n.texte;
  return lignes;
}

class ListeCampagnesTest : public JournalTest {};

TEST_F(ListeCampagnesTest, DeuxCampagnesDUnJourSousUnNoeud) {
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Campagnes (Num, DateCampagne, Utilisateur, NbDestinataires, TypeModele, Modele) VALUES "
      "(5, '2026-03-15 14:00:00', 'admin', 25, '3', 'Relance téléphonique'), "
      "(4, '2026-03-15 09:00:00', 'Jean Dupont', 25, '3', 'Script d''appel'), "
      "(7, '2026-03-16 08:00:00', 'Éloïse Ñúñez', NULL, '0', NULL), "
      "(9, '2026-03-16 08:30:00', NULL, 3, '1', 'Lettre')")));
  // Initials come from the text key, accents folded: "Éloïse Ñúñez" gives EN.
  QString erreur;
  const std::optional<QList<L::Ligne>> lignes = L::Lire(*base, &erreur);
  ASSERT_TRUE(lignes) << erreur.toStdString();
  // Campaign 4 comes before 5 although 5 was inserted first. "Relance téléphonique" is cut to 16
  // characters, while "Script d'appel" at 14 stays whole. NULLs still give lines: no recipient
  // count reads 0Dest, no user leaves nothing before the comma, no template leaves the text empty.
  EXPECT_EQ(Decrire(L::Construire(*lignes)),
            (QStringList{"15/03/2026|15/03/2026", "  n 4|Phone JD, 25Dest.", "  n 4Det|Script d'appel",
                         "  n 5|Phone AD, 25Dest.", "  n 5Det|Relance téléphon", "16/03/2026|16/03/2026",
                         "  n 7|E-mails EN, 0Dest.", "  n 7Det|", "  n 9|Courrier , 3Dest.", "  n 9Det|Lettre"}));
  EXPECT_TRUE(L::Construire({}).isEmpty());
}

// Two words give their first letters, a single word its first two, so "admin" gives AD. A hyphen
// separates words as a space does: "  jean-pierre  martin" gives JP, not JM, and the extra spaces
// add no empty word.
TEST(ListeCampagnes, InitialesEtClesDesNoeuds) {
  const struct {
    const char* login;
    const char* initiales;
  } cas[] = {{"Jean Dupont", "JD"}, {"admin", "AD"}, {"  jean-pierre  martin", "JP"}, {"x", "X"}, {"", ""},
             {"élise o'brien", "EO"}};
  for (const auto& c : cas) EXPECT_EQ(L::CalculerInitiales(QString::fromUtf8(c.login)), QLatin1String(c.initiales)) << c.login;
  // A day loads nothing; a template line loads its campaign.
  EXPECT_EQ(L::CampagneDeCle(QStringLiteral("n 12")), 12);
  EXPECT_EQ(L::CampagneDeCle(QStringLiteral("n 12Det")), 12);
  // A day key also starts with digits, so it must give nullopt rather than campaign 5.
  EXPECT_EQ(L::CampagneDeCle(QStringLiteral("5/03/2024")), std::nullopt);
  EXPECT_EQ(L::CampagneDeCle(QStringLiteral("15/03/2026")), std::nullopt);
  EXPECT_EQ(L::Jour(QStringLiteral("2026-03-05 09:00:00")), QStringLiteral("05/03/2026"));
}

TEST_F(ListeCampagnesTest, AfficherDansSocietesNeRetientQueLaCampagne) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (1, 'Avant'), (2, 'Douze'), "
                                            "(3, 'Cent douze'), (4, 'Douze plus tard')")));
  AjouterLigne(1, QStringLiteral("2026-03-14 23:59:59"), QString(), QStringLiteral("Systeme"), QStringLiteral("Campagne Mailing (CPG12)"));
  // Kept although 09:00 is before the 10:30 given to the filter: the cut is on the day, and as
  // text '2026-03-15 09:00:00' sorts after its own prefix '2026-03-15'.
  AjouterLigne(2, QStringLiteral("2026-03-15 09:00:00"), QString(), QStringLiteral("Systeme"), QStringLiteral("Campagne Mailing (CPG12)"));
  // The opening parenthesis belongs to the search text, so (CPG112) does not match campaign 12.
  AjouterLigne(3, QStringLiteral("2026-03-15 09:00:00"), QString(), QStringLiteral("Systeme"), QStringLiteral("Campagne Mailing (CPG112)"));
  AjouterLigne(4, QStringLiteral("2026-04-01 09:00:00"), QString(), QStringLiteral("Systeme"), QStringLiteral("Campagne Mailing (CPG12)\r\nx"));
  const QString filtre = L::FiltreAfficherDansSocietes(12, QStringLiteral("2026-03-15 10:30:00"));
  EXPECT_EQ(filtre, QStringLiteral(" where Societes.Num in (SELECT NumSoc FROM Evenements WHERE DateEvenement >= "
                                   "'2026-03-15' AND instr(Detail, '(CPG12)') > 0)"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num FROM Societes") + FiltreSocietes::Clause(filtre) + QStringLiteral(" ORDER BY Num")),
            (QStringList{"2", "4"}));
}

}  // namespace
