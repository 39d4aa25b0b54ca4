// The cleaning of event texts for the deal follow-up, and the done mark
// appended to a task of a real journal.

#include "JournalTest.h"
#include "sales/SuiviAffaire.h"

#include <gtest/gtest.h>

namespace {

// Checks the deal follow-up: cleaning event texts, reading node keys, previewing quick entries,
// and marking or deleting events. The cleaning and key tests are plain functions over tables of
// cases. The others use the journal fixture: AjouterLigne adds an event, the function under test
// runs, and Lignes reads the table back, one string per row with columns joined by a bar. They
// depend on the fixture's clock, which stands at 17 December 2026 until a test moves it, and on
// answers queued in reponses before the call that asks.
class SuiviAffaireTest : public JournalTest {};

TEST(NettoyerTexteSuivi, CasDuSuivi) {
  const QString n = QStringLiteral("\r\n");
  struct Cas {
    QString texte;
    QString attendu;
  };
  // In the mail, "De :" stands before the subject line, so the header must go before the cut at
  // "De :", or only "Mail reçu " would remain. That cut, like those at "(OTL:" and at the cid
  // marks, drops the rest of the text but keeps the space before it. Runs of line breaks shrink by
  // length: 6 or 8 leave one, 9 leave two. Underscores go without the spaces around them, hence
  // the double space in " Note  importante".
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
  // The planned date, the creation date and the user paul all differ from the moment and the
  // author of the marking, so a mix-up would show in the row read back.
  const qint64 tache = AjouterLigne(3, QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("2026-12-01 09:00:00"),
                                    QStringLiteral("paul"), QStringLiteral("Rappeler « Mme Dupré »"));
  // The apostrophe checks that a user name reaches the stored text intact.
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("o'brien"));
  ASSERT_TRUE(SuiviAffaire::MarquerRealise(*base, tache));
  // One day later, so that the two added lines differ and DtMAJ can be seen to follow the last
  // marking.
  Horloge::Fixer(QDateTime(QDate(2026, 12, 18), QTime(8, 0, 0)));
  ASSERT_TRUE(SuiviAffaire::MarquerRealise(*base, tache));
  // Marking only appends: the original text and both dates stay, and a second marking adds a line
  // instead of replacing the first.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT DateEvenement, DateCreationEvt, Detail, DtMAJ FROM Evenements")),
            QStringList{QStringLiteral("2030-01-01 00:00:00|2026-12-01 09:00:00|Rappeler « Mme Dupré »\r\n"
                                       "Tâche exécutée par o'brien le 17/12/2026\r\nTâche exécutée par o'brien le 18/12/2026|"
                                       "2026-12-18 08:00:00")});
  // No event chosen, or one that no longer exists: nothing changes.
  EXPECT_FALSE(SuiviAffaire::MarquerRealise(*base, 0));
  // The table holds a single event, so the next number matches none.
  EXPECT_FALSE(SuiviAffaire::MarquerRealise(*base, tache + 1));
}

}  // namespace

namespace {

TEST(NumeroNoeud, ChiffresApresLaPremiereLettre) {
  struct Cas {
    const char* cle;
    qint64 num;
  };
  // The first character is skipped, then blanks, and digits are read up to the first other
  // character: "s1520L 3  8" gives 1520 and "s 42" gives 42. A key without digits there, or an
  // empty one, gives 0.
  const Cas cas[] = {{"s1520", 1520}, {"s1520 L 3", 1520}, {"s1520L 3  8", 1520}, {"Vide", 0}, {"s", 0}, {"", 0}, {"s 42", 42}};
  for (const Cas& c : cas) EXPECT_EQ(SuiviAffaire::NumeroNoeud(QString::fromLatin1(c.cle)), c.num) << c.cle;
}

TEST_F(SuiviAffaireTest, ApercuDeLaSaisieRapide) {
  struct Cas {
    const char* texte;
    int gris;  // -1: no preview
  };
  // One letter is too short for a preview. "rv" is light grey, "rappel" darker, and the texts that
  // go on past "rappeler" are black, the three channels being equal each time.
  const Cas cas[] = {{"a", -1}, {"", -1}, {"rv", 200}, {"rappeler d", 0}, {"rappeler demain 14h", 0}, {"rappel", 100}};
  for (const Cas& c : cas) {
    const SuiviAffaire::Apercu a = SuiviAffaire::ApercuSaisie(QString::fromUtf8(c.texte), QStringLiteral("o'brien"));
    if (c.gris < 0) {
      EXPECT_TRUE(a.texte.isEmpty()) << c.texte;
      continue;
    }
    EXPECT_TRUE(a.texte.endsWith(QStringLiteral(" [o'brien]"))) << a.texte.toStdString();
    EXPECT_EQ(a.couleur, QColor(c.gris, c.gris, c.gris)) << c.texte;
  }
  // The date and time the text names lead the preview.
  const SuiviAffaire::Apercu demain = SuiviAffaire::ApercuSaisie(QStringLiteral("rappeler demain 14h"), QStringLiteral("marc"));
  // "demain" counts from the fixture's clock, 17 December 2026, hence the 18th, and "14h" becomes
  // 14:00.
  EXPECT_TRUE(demain.texte.startsWith(QStringLiteral("18/12/2026 14:00 "))) << demain.texte.toStdString();
}

TEST_F(SuiviAffaireTest, SupprimerDemandeEtAnnulerGardeLEvenement) {
  const qint64 num = AjouterLigne(3, QStringLiteral("2026-12-10 10:00:00"), QStringLiteral("2026-12-10 10:00:00"),
                                  QStringLiteral("marc"), QStringLiteral("Rappeler"));
  // The answer must be queued first, because the question is asked and answered inside the call
  // below.
  reponses->Prevoir(Reponse::Annuler);
  SuiviAffaire::SupprimerEvenement(num, 3);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("1")});
  ASSERT_FALSE(reponses->Questions().isEmpty());
  EXPECT_EQ(reponses->Questions().last().texte, QStringLiteral("Confirmez-vous la suppression de cet évènement ?"));
  reponses->Prevoir(Reponse::Ok);
  SuiviAffaire::SupprimerEvenement(num, 3);
  // The count leaves out rows whose Detail is DELETED, so it is 0 whether the row is removed or
  // kept under that mark.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements WHERE Detail <> 'DELETED'")), QStringList{QStringLiteral("0")});
}

}  // namespace
