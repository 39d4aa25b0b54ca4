// The screens that show settings follow a save of the settings: the settings
// dialog's boxes and the open composer's sender and company address switch
// show the new values at once, through the notifier, without being reopened.

#include "ComposeurTest.h"
#include "core/Fenetres.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "mail/NomsMail.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class ParametresModifiesTest : public ComposeurTest {
 protected:
  void SetUp() override {
    ComposeurTest::SetUp();
    ChargerParametres();
    ASSERT_TRUE(EnregistrerParametres());
  }
  static void Definir(const char* nom, const QString& texte) {
    ChampParametre* champ = Principale::Champ(QString::fromLatin1(nom));
    ASSERT_TRUE(champ) << nom;
    champ->texte = texte;
  }
};

TEST_F(ParametresModifiesTest, LeDialogueMontreLesValeursEnregistreesAilleurs) {
  Fenetres::Enregistrer(NomsParametres::FormParametres::Nom, [] { return new FormParametres; });
  QWidget* dialogue = Fenetres::Charger(NomsParametres::FormParametres::Nom);
  ASSERT_TRUE(dialogue);
  const struct {
    const char* boite;
    const char* valeur;
  } cas[] = {{"SMTP", "smtp.l'atelier-émile.test"}, {"PorSMTP", "587"}, {"RaisonSociale", "L'Atelier « Œuvre »"},
             {"Siret", "123 456 789 00012"}};
  for (const auto& c : cas) {
    Definir(c.boite, QString::fromUtf8(c.valeur) + QStringLiteral("-avant"));
    ASSERT_TRUE(EnregistrerParametres());
    Definir(c.boite, QString::fromUtf8(c.valeur));
    // Not saved yet: the dialog still shows what was saved.
    EXPECT_EQ(dialogue->findChild<QLineEdit*>(QString::fromLatin1(c.boite))->text(),
              QString::fromUtf8(c.valeur) + QStringLiteral("-avant"))
        << c.boite;
    ASSERT_TRUE(EnregistrerParametres());
    EXPECT_EQ(dialogue->findChild<QLineEdit*>(QString::fromLatin1(c.boite))->text(), QString::fromUtf8(c.valeur)) << c.boite;
  }
  ChampParametre* ssl = Principale::Champ(QStringLiteral("UseSSL"));
  ASSERT_TRUE(ssl);
  for (const int coche : {1, 0}) {
    ssl->coche = coche;
    ASSERT_TRUE(EnregistrerParametres());
    EXPECT_EQ(dialogue->findChild<QCheckBox*>(QStringLiteral("UseSSL"))->isChecked(), coche == 1);
  }
}

TEST_F(ParametresModifiesTest, LeComposeurOuvertSuitLAdresseEtLeMailDeLaSociete) {
  // The sender the settings gave follows them; one the user typed stays.
  const struct {
    const char* tape;  // nullptr: the user leaves the sender alone
    const char* attendu;  // nullptr: the settings' own sender
  } cas[] = {{nullptr, nullptr}, {"Zoé O'Neil<zoe@ailleurs.test>", "Zoé O'Neil<zoe@ailleurs.test>"}};
  // The composer's display name of the login.
  const QString utilisateur =
      TraitementChaines::NomPropre(TraitementChaines::NormaliserTexte(Principale::Utilisateur()));
  ASSERT_FALSE(utilisateur.isEmpty());
  // The company address is not set before the first pass (a shared value,
  // once stored, is never emptied by a save).
  Definir("EmailSociete", QString());
  for (const auto& c : cas) {
    Definir("MonEmail", QStringLiteral("martin@exemple.test"));
    ASSERT_TRUE(EnregistrerParametres());
    FormEnvoiMail* composeur = Ouvrir();
    ASSERT_TRUE(composeur);
    QLineEdit* emetteur = Boite(NomsMail::FormEnvoiMail::Emetteur);
    EXPECT_EQ(emetteur->text(), utilisateur + QStringLiteral("<martin@exemple.test>"));
    auto* mailSociete = composeur->findChild<QLabel*>(QStringLiteral("UtiliserMailSoc"));
    ASSERT_TRUE(mailSociete);
    EXPECT_EQ(mailSociete->isHidden(), &c == &cas[0]);
    if (c.tape) emetteur->setText(QString::fromUtf8(c.tape));

    Definir("MonEmail", QStringLiteral("nouvelle@exemple.test"));
    Definir("EmailSociete", QStringLiteral("contact@atelier.test"));
    ASSERT_TRUE(EnregistrerParametres());
    EXPECT_EQ(emetteur->text(),
              c.attendu ? QString::fromUtf8(c.attendu) : utilisateur + QStringLiteral("<nouvelle@exemple.test>"));
    EXPECT_FALSE(mailSociete->isHidden()) << "the company address can be chosen now";
    Fenetres::Decharger(NomsMail::FormEnvoiMail::Nom);
    QCoreApplication::processEvents();
  }
}

}  // namespace
