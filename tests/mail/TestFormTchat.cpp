// The chat window lists the entries of the shared feed that are meant for
// its user, from a real feed file beside the database.

#include "EnvironnementTest.h"
#include "core/Fichiers.h"
#include "core/FilPartage.h"
#include "core/Principale.h"
#include "mail/FormTchat.h"

#include <QFile>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

class FormTchatTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    Principale::Chemin = Dossier(QStringLiteral("base"));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Jean Dupont"));
  }
};

TEST_F(FormTchatTest, NeMontreQueLesEntreesDeSonUtilisateur) {
  // A chat line (history joined by "§") followed by two feed lines.
  ASSERT_TRUE(Fichiers::EcrireFichier(FilPartage::Chemin(),
                                      QStringLiteral("§14:05 PM : Bonjour à tous§14:06 PM : Jean Dupont > Rappelle-moi§"
                                                     "14:07 JD : Paul Martin > C'est fait§14:08 PM : Claire Roy > Privé\r\n"
                                                     "14:09 CR : Nouveau client (Lambert SA)\r\n"
                                                     "14:10 CR : Paul Martin > Réunion à 15 h"),
                                      0));
  FormTchat tchat;
  tchat.show();
  EXPECT_EQ(tchat.Historique()->toPlainText(),
            QStringLiteral("14:05 PM : Bonjour à tous\n14:06 PM : Jean Dupont > Rappelle-moi\n"
                           "14:07 JD : Paul Martin > C'est fait\n14:09 CR : Nouveau client (Lambert SA)"));
}

TEST_F(FormTchatTest, UnFilAbsentLaisseLaFenetreVide) {
  FormTchat tchat;
  tchat.show();
  EXPECT_TRUE(tchat.Historique()->toPlainText().isEmpty());
  ASSERT_TRUE(Fichiers::EcrireFichier(FilPartage::Chemin(), QStringLiteral("14:05 PM : Bonjour"), 0));
  tchat.Rafraichir();
  EXPECT_EQ(tchat.Historique()->toPlainText(), QStringLiteral("14:05 PM : Bonjour"));
}

}  // namespace
