// The cleaning of event texts for the deal follow-up, and the done mark
// appended to a task of a real journal.

#include "JournalTest.h"
#include "sales/SuiviAffaire.h"

#include <gtest/gtest.h>

namespace {

class SuiviAffaireTest : public JournalTest {};

TEST(NettoyerTexteSuivi, CasDuSuivi) {
  const QString n = QStringLiteral("\r\n");
  struct Cas {
    QString texte;
    QString attendu;
  };
  const QList<Cas> cas = {
      // A received mail: the header up to the subject line and the quoted part go.
      {QStringLiteral("Mail reçu De : x\r\nSujet : Devis n°12\r\nD'accord pour jeudi.\r\n> Bonjour,\r\n> voici"),
       QStringLiteral("D'accord pour jeudi.")},
      {QStringLiteral("Appel de Mme Dupré De : standard"), QStringLiteral("Appel de Mme Dupré ")},
      {QStringLiteral("Réunion prévue (OTL:12345) suite"), QStringLiteral("Réunion prévue ")},
      {QStringLiteral("Logo [cid:image001.png] fin"), QStringLiteral("Logo ")},
      {QStringLiteral("voir cid:abc"), QStringLiteral("voir ")},
      {QStringLiteral("a") + n.repeated(6) + QStringLiteral("b"), QStringLiteral("a") + n + QStringLiteral("b")},
      {QStringLiteral("a") + n.repeated(9) + QStringLiteral("b"), QStringLiteral("a") + n.repeated(2) + QStringLiteral("b")},
      {QStringLiteral("a") + n.repeated(8) + QStringLiteral("b"), QStringLiteral("a") + n + QStringLiteral("b")},
      {QStringLiteral("___ Note __ importante"), QStringLiteral(" Note  importante")},
      // Exact and case-sensitive: these stay.
      {QStringLiteral("sujet : rien de : rien (otl"), QStringLiteral("sujet : rien de : rien (otl")},
      {QString(), QString()},
  };
  for (const Cas& c : cas) EXPECT_EQ(SuiviAffaire::NettoyerTexteSuivi(c.texte), c.attendu) << c.texte.toStdString();
}

TEST_F(SuiviAffaireTest, MarquerDeuxFoisAjouteDeuxLignes) {
  const qint64 tache = AjouterLigne(3, QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("2026-12-01 09:00:00"),
                                    QStringLiteral("paul"), QStringLiteral("Rappeler « Mme Dupré »"));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("o'brien"));
  ASSERT_TRUE(SuiviAffaire::MarquerRealise(*base, tache));
  Horloge::Fixer(QDateTime(QDate(2026, 12, 18), QTime(8, 0, 0)));
  ASSERT_TRUE(SuiviAffaire::MarquerRealise(*base, tache));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT DateEvenement, DateCreationEvt, Detail, DtMAJ FROM Evenements")),
            QStringList{QStringLiteral("2030-01-01 00:00:00|2026-12-01 09:00:00|Rappeler « Mme Dupré »\r\n"
                                       "Tâche exécutée par o'brien le 17/12/2026\r\nTâche exécutée par o'brien le 18/12/2026|"
                                       "2026-12-18 08:00:00")});
  // No event chosen, or one that no longer exists: nothing changes.
  EXPECT_FALSE(SuiviAffaire::MarquerRealise(*base, 0));
  EXPECT_FALSE(SuiviAffaire::MarquerRealise(*base, tache + 1));
}

}  // namespace
