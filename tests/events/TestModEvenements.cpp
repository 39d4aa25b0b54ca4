// The event store's small services: marking done, deleting, one-line text.

#include "BaseTest.h"
#include "EcranTemoin.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"

#include <QWidget>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

const QDateTime kMaintenant(QDate(2026, 12, 17), QTime(10, 30, 0));

// Stands for the company screen: records the follow-up refreshes.
class TemoinProspect : public QWidget {
  Q_OBJECT
 public:
  // The member initialiser creates num before this body runs, although it is declared further
  // down, so naming it here is valid.
  TemoinProspect() {
    num->setObjectName(QStringLiteral("Num"));
    MontrerDansLeModele(this, QStringLiteral("FormProspect"));
  }
  QLineEdit* num = new QLineEdit(this);
  int suivis = 0;
 public Q_SLOTS:
  void InitSuivi() { ++suivis; }
};

class EvenementsTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // This name ends up in the done line that the first test expects, so the two must change
    // together.
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    Horloge::Fixer(kMaintenant);
  }

  // Returns the highest Num, which is the new row as long as numbers grow with each insert. EXPECT
  // is used because a gtest ASSERT cannot appear in a function that returns a value.
  int Evenement(const QString& date, const QString& detail) {
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                       "VALUES (12, ?, '2026-12-01 09:00:00', 'jdupont', ?)"),
        {date, detail}));
    return base->Valeur(QStringLiteral("SELECT max(Num) FROM Evenements")).valeur.toInt();
  }

  // The column is spliced into the SQL because a placeholder can bind only values, not
  // identifiers. This also lets callers pass an expression such as count(*).
  QString Champ(int num, const QString& colonne) {
    return base->Valeur(QStringLiteral("SELECT %1 FROM Evenements WHERE Num = ?").arg(colonne), {num}).valeur.toString();
  }

  // The cast relies on the factory registered just above it, which builds a TemoinProspect under
  // the same name.
  TemoinProspect* Prospect(const QString& num) {
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new TemoinProspect; });
    auto* ecran = static_cast<TemoinProspect*>(Fenetres::Charger(QStringLiteral("FormProspect")));
    ecran->num->setText(num);
    return ecran;
  }

};

TEST_F(EvenementsTest, MarquerRealiseAjouteLaLigneEtDateUneTacheSansDate) {
  const int datee = Evenement(QStringLiteral("2026-12-20 14:00:00"), QStringLiteral("Rappeler"));
  // Midnight on 1 January 2030 plays the task without a date: marking it done replaces that date
  // with the fixed clock time, while the 20 December event keeps its own.
  const int sansDate = Evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Devis"));

  ASSERT_TRUE(MarquerRealise(datee, 12, QStringLiteral("20/12/2026 14:00"), QStringLiteral("Rappeler")));
  ASSERT_TRUE(MarquerRealise(sansDate, 12, QStringLiteral("01/01/2030"), QStringLiteral("Devis")));

  EXPECT_EQ(Champ(datee, QStringLiteral("Detail")),
            QStringLiteral("Rappeler\r\nTâche exécutée le 17/12/2026 par jdupont"));
  EXPECT_EQ(Champ(datee, QStringLiteral("DateEvenement")), QStringLiteral("2026-12-20 14:00:00"));
  EXPECT_EQ(Champ(datee, QStringLiteral("DtMAJ")), QStringLiteral("2026-12-17 10:30:00"));
  EXPECT_EQ(Champ(sansDate, QStringLiteral("DateEvenement")), QStringLiteral("2026-12-17 10:30:00"));
}

TEST_F(EvenementsTest, LeSuiviDeLaSocieteAfficheeSeulementEstRafraichi) {
  const int num = Evenement(QStringLiteral("2026-12-20 14:00:00"), QStringLiteral("Rappeler"));
  TemoinProspect* ecran = Prospect(QStringLiteral("12"));
  // With company 12 on screen, 12 and 0 each refresh and 99 does not, giving 2. Once the number
  // box is empty, 0 no longer refreshes, so the count stays at 2.
  MarquerRealise(num, 12, QString(), QString());
  MarquerRealise(num, 0, QString(), QString());
  MarquerRealise(num, 99, QString(), QString());
  EXPECT_EQ(ecran->suivis, 2);
  ecran->num->clear();
  MarquerRealise(num, 0, QString(), QString());
  EXPECT_EQ(ecran->suivis, 2);
}

TEST_F(EvenementsTest, SupprimerDemandeConfirmationPuisEfface) {
  const int num = Evenement(QStringLiteral("2026-12-20 14:00:00"), QStringLiteral("Rappeler"));
  // Answers are consumed in this order: the first deletion is cancelled and leaves the row, the
  // second is accepted and removes it.
  reponses->Prevoir(Reponse::Annuler);
  reponses->Prevoir(Reponse::Ok);
  EXPECT_FALSE(SupprimerEvenement(num, 12, QString(), QStringLiteral("Rappeler")));
  EXPECT_EQ(Champ(num, QStringLiteral("count(*)")), QStringLiteral("1"));
  EXPECT_TRUE(SupprimerEvenement(num, 12, QString(), QStringLiteral("Rappeler")));
  // An aggregate still returns a row when nothing matches, so a deleted event reads as 0 rather
  // than as an empty text.
  EXPECT_EQ(Champ(num, QStringLiteral("count(*)")), QStringLiteral("0"));
  EXPECT_EQ(reponses->Textes().value(0), QStringLiteral("Confirmez-vous la suppression de cet évènement ?"));
}

TEST_F(EvenementsTest, EnModeSynchroniseLaSuppressionMarqueLaLigne) {
  Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), 1);
  const int num = Evenement(QStringLiteral("2026-12-20 14:00:00"), QStringLiteral("Rappeler"));
  reponses->Prevoir(Reponse::Ok);
  EXPECT_TRUE(SupprimerEvenement(num, 12, QString(), QStringLiteral("Rappeler")));
  // Reading DELETED from the row also proves it is still in the table: in this mode deletion
  // overwrites the user instead of removing the line.
  EXPECT_EQ(Champ(num, QStringLiteral("Utilisateur")), QStringLiteral("DELETED"));
}

TEST(NettoyerDetail, FormeSurUneLigne) {
  // Several rows fix which cut wins. In the Note row the origin marker drops all that follows it;
  // cutting at the colon first would have left "suite". Text before PJ= is dropped when it starts
  // at index 6 (Envoi), but the whole line stays when it starts at index 23.
  const struct {
    const char* entree;
    const char* attendu;
  } cas[] = {
      {"Rendez-vous\r\nau bureau", "Rendez-vous au bureau"},
      {"Réunion [Origine:GoogleCalendar] id=42", "Réunion"},
      {"Jean a écrit : Bonjour; merci", "Bonjour, merci"},
      {"Texte (OTL 1234)", "Texte"},
      {"Voir cid:image001.png", "Voir"},
      {"PJ=devis.pdf Bonjour", "Bonjour"},
      {"Envoi PJ=/srv/pj/12/devis.pdf reçu", "reçu"},
      {"PJ=a.pdf PJ=b.docx Merci", "Merci"},
      {"PJ=sans-point", "ans-point"},
      {"Un long début de texte PJ=devis.pdf", "Un long début de texte PJ=devis.pdf"},
      {"Le 17/12/2026 vous avez écrit :\r\nRappeler M. Durand", "Rappeler M. Durand"},
      {"Réunion budget\r\n[Origine:Outlook] import", "Réunion budget"},
      {"Note [Origine:Outlook] Jean a écrit : suite", "Note"},
      {"ligne 1\r\nligne 2\r\n", "ligne 1 ligne 2"},
      {"a;b", "a,b"},
      {"rappel: revoir le devis", "revoir le devis"},
      {"", ""},
      {"  ", ""},
  };
  // The literals hold accented UTF-8 bytes, hence the explicit conversion. Streaming the input
  // names the failing row, and the loop carries on with the others.
  for (const auto& c : cas)
    EXPECT_EQ(NettoyerDetail(QString::fromUtf8(c.entree)), QString::fromUtf8(c.attendu)) << c.entree;
}

}  // namespace

#include "TestModEvenements.moc"
