// The entries of the company menu reach their commands, each once.

#include "CommandesTest.h"
#include "core/Principale.h"

#include <QMenu>
#include <gtest/gtest.h>

// Triggers entries of the company menu and checks which confirmation or input prompt each one
// raises. The menus are first opened twice, since a connection made again at each opening would
// run a command twice. Scripted responders record the prompts, and the last step checks the
// category change in the database.
class MenusCommandesTest : public CommandesTest {
 protected:
  void Ouvrir(QMenu* menu) {
    // popup() returns at once, so the menu can be hidden without anyone choosing an entry.
    menu->popup(QPoint(0, 0));
    menu->hide();
  }
  QAction* Entree(const QString& nom) const { return ecran->findChild<QAction*>(nom); }
};

TEST_F(MenusCommandesTest, ChaqueEntreeLanceSaCommandeUneFois) {
  const qint64 acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Societe(QStringLiteral("BETA"), QStringLiteral("Prospect"));
  Construire();
  Montrer(acme);
  // Shown twice, as the user opens the menu again: still one connection.
  for (int i = 0; i < 2; ++i) {
    Ouvrir(ecran->MenuProspect());
    Ouvrir(ecran->MenuCatItem());
  }

  struct Cas {
    const char* entree;
    QStringList questions;
    QStringList saisies;
  };
  const Cas cas[] = {
      {"MenuSupprimer", {"Confirmez-vous la suppression de ACME ?"}, {}},
      {"MenuFusionner", {}, {"Nom de la société"}},
      {"MenuNewCat", {}, {"Nom de la nouvelle catégorie"}},
      {"MenuProspectMail",
       {"Vous n'avez pas renseigné votre e-mail pour pouvoir émettre et recevoir des messages. Souhaitez-vos le faire "
        "maintenant ?"},
       {}},
      {"MenuModifier", {}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.entree);
    // New responders in each round start with empty records, so a prompt raised twice shows up as
    // two entries.
    reponses = RepondeurScripte::Installer();
    saisies = RepondeurSaisieScripte::Installer();
    QAction* action = Entree(QLatin1String(c.entree));
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_EQ(reponses->Textes(), c.questions);
    QStringList invites;
    for (const auto& question : saisies->Questions()) invites << question.invite;
    EXPECT_EQ(invites, c.saisies);
  }

  const QList<QAction*> items = ecran->MenuCatItem()->actions();
  ASSERT_GE(ItemCategorie(QStringLiteral("PROSPECT")), 0);
  items.at(ItemCategorie(QStringLiteral("PROSPECT")))->trigger();
  EXPECT_EQ(Categorie(acme), QStringLiteral("PROSPECT"));
  // One history line means the change ran once, although the submenu was opened twice.
  EXPECT_EQ(Historique(acme).size(), 1);
}
