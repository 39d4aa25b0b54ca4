// Whoever a phone writes about, a request acts for the user the relay names
// in its own part of the reply: the reserved pages, the stop and the writes
// are checked against that user's rights, over a real database.

#include "TelvaneTest.h"
#include "core/Horloge.h"
#include "remote/LecteurReponse.h"
#include "remote/ModSysteme.h"
#include "remote/TraiterRequete.h"

namespace {

using remote::FormRemote;

class UtilisateurDuRelais : public TelvaneTest {
 protected:
  void SetUp() override {
    TelvaneTest::SetUp();
    base = BaseServie();
    ASSERT_TRUE(base);
    Horloge::Fixer(QDateTime(QDate(2026, 3, 13), QTime(9, 0)));
    // Dupont holds every right; Jean-Martin neither the reserved pages nor
    // the writing of events.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, Utilisateur, Droits) VALUES "
                                              "('d', 'Dupont', '1;1;1;1;1;1;1'), ('j', 'Jean-Martin', '1;1;0;0;1;0;1')")));
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (5, 'ACME')")));
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                       "VALUES (120, 5, '2026-03-15 14:30:00', '2026-03-01 08:00:00', 'Dupont', 'Rappeler')")));
  }
  void TearDown() override {
    Horloge::Liberer();
    base.reset();
    TelvaneTest::TearDown();
  }
  // The reply as the poll reads it, then the page the dispatcher answers.
  QString Servir(const QString& reponse, QString* utilisateur = nullptr) {
    const remote::ReponseRelais lue = remote::LireReponseRelais(reponse, Horloge::Aujourdhui());
    if (utilisateur) *utilisateur = lue.utilisateur;
    if (lue.genre != remote::ReponseRelais::Genre::Requete) return QString();
    return remote::TraiterRequete(lue.requete, lue.utilisateur);
  }
  int Evenements() { return base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).valeur.toInt(); }
  QString Detail() {
    return base->Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = 120")).valeur.toString();
  }

  std::shared_ptr<Base> base;
};

// What a phone may write where the request's text goes: "majevt|", "util",
// "|" and ":" in every place. The relay names Jean-Martin before the first
// ":"; every answer is Jean-Martin's or a refusal, and nothing is written.
TEST_F(UtilisateurDuRelais, LeTexteDuTelephoneNeNommeJamaisLUtilisateur) {
  const QString nonAutorise = QStringLiteral("Jean-Martin non autoris&eacute;");
  const QString sansDroits = QStringLiteral("Vous n&acute;avez pas les droits suffisants");
  struct Cas {
    const char* texte;
    const QString& attendu;
  };
  const Cas cas[] = {
      {"reqpar majevt|Dupont:", nonAutorise},
      {"reqpar majevt|Dupont: reqpar", nonAutorise},
      {"reqpar|Dupont|majevt|Dupont:x", nonAutorise},
      {"reqpar util Dupont: x", nonAutorise},
      {"reqpar: util Dupont: majevt|Dupont|", nonAutorise},
      {"reqeqp majevt|Dupont:", nonAutorise},
      {"reqeqp x util Dupont:", nonAutorise},
      {"reqstp majevt|Dupont:", nonAutorise},
      {"reqstp|Dupont: util Dupont", nonAutorise},
      {"majevt|-1|Dupont|ACME|20/03/2026|11:00||Visite", sansDroits},
      {"majevt|120|Dupont:|ACME|20/03/2026|11:00||Visite", sansDroits},
      {"majevt|-1|Dupont|ACME|20/03/2026|11:00||x util Dupont: majevt|Dupont|", sansDroits},
      {"evtdel120 majevt|Dupont:", sansDroits},
      {"evtdel120|Dupont: util Dupont", sansDroits},
      {"evtfai120 majevt|Dupont:", sansDroits},
      {"evtfai120: util Dupont", sansDroits},
  };
  for (const char* relais : {"x util Jean-Martin: ", "maj|Jean-Martin: "}) {
    for (const Cas& c : cas) {
      const QString reponse = QString::fromUtf8(relais) + QString::fromUtf8(c.texte);
      QString utilisateur;
      const QString page = Servir(reponse, &utilisateur);
      EXPECT_EQ(utilisateur, QStringLiteral("Jean-Martin")) << qPrintable(reponse);
      EXPECT_TRUE(page.contains(c.attendu)) << qPrintable(reponse) << "\n" << qPrintable(page);
      EXPECT_FALSE(page.contains(QStringLiteral("util=Dupont"))) << qPrintable(reponse);
      EXPECT_FALSE(page.contains(QStringLiteral("Identifiant de session"))) << qPrintable(reponse);
      EXPECT_FALSE(FormRemote::Instance().Terminer) << qPrintable(reponse);
      EXPECT_EQ(Evenements(), 1) << qPrintable(reponse);
      EXPECT_EQ(Detail(), QStringLiteral("Rappeler")) << qPrintable(reponse);
    }
  }
}

// A phone's text that greets another user opens its own user's home page.
TEST_F(UtilisateurDuRelais, UnAccueilEcritParLeTelephoneEstCeluiDeSonUtilisateur) {
  const QString page = Servir(QStringLiteral("x util Jean-Martin: Bonjour Dupont"));
  EXPECT_TRUE(page.contains(QStringLiteral("&Societe=reqact&util=Jean-Martin"))) << qPrintable(page);
  EXPECT_FALSE(page.contains(QStringLiteral("util=Dupont")));
}

// A name that is not a user of the database reads nothing, whoever its text
// names.
TEST_F(UtilisateurDuRelais, UnNomInconnuDuRelaisEstRefuseQuoiQueDiseLeTexte) {
  for (const char* texte : {"reqsoc5 majevt|Dupont:", "reqsoc5|Dupont: util Dupont", "Bonjour Dupont"}) {
    const QString reponse = QStringLiteral("x util Inconnu: ") + QString::fromUtf8(texte);
    EXPECT_TRUE(Servir(reponse).endsWith(remote::kRefusNonHabilite)) << qPrintable(reponse);
  }
}

// The writes of a user whose rights allow them are made, the author chosen
// in the form kept as the event's.
TEST_F(UtilisateurDuRelais, LesEcrituresDUnUtilisateurQuiEnALeDroitSontFaites) {
  const QString page = Servir(QStringLiteral("maj|Dupont: majevt|-1|Jean-Martin|ACME|20/03/2026|11:00||Visite"));
  EXPECT_TRUE(page.contains(QStringLiteral("Visite"))) << qPrintable(page);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Utilisateur FROM Evenements WHERE Detail = 'Visite'")).valeur.toString(),
            QStringLiteral("Jean-Martin"));
  (void)Servir(QStringLiteral("x util Dupont: evtfai120"));
  EXPECT_TRUE(Detail().endsWith(QStringLiteral("depuis BX WA")));
  (void)Servir(QStringLiteral("x util Dupont: evtdel120"));
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE Num = 120")).valeur.toInt(), 0);
}

}  // namespace
