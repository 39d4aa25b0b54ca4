// Contacting companies from the company menu: the composer, the call dialog
// and the document generator for the card's company, a campaign over the
// selection.

#include "CommandesTest.h"
#include "core/BoitesEcrans.h"
#include "companies/CommandesListe.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "sales/FormMailing.h"
#include "settings/FormParametres.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace CommandesListe;

// Fixture for the contact commands of the company screen. Set-up creates three companies, builds
// the screen and shows ACME's card with no multiple selection, so a test that calls a command
// directly exercises the path for the card's company. Tests that first call
// DefinirSelectionMultiple exercise the path for a selection. Results are read back from the
// windows registered in Fenetres and from the shared state in Principale, chiefly Filtre and
// EcranEnCours.
class ContactTest : public CommandesTest {
 protected:
  void SetUp() override {
    CommandesTest::SetUp();
    // The mail command asks a question instead of opening anything when this address is empty, so
    // it is filled in by default; one test empties it again.
    Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("jdupont@brennix.fr"));
    // Only ACME has a named contact and an e-mail, which the composer, the document generator and
    // the list label are expected to pick up.
    acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"),
                   {{"NomContact", "Jean DUPONT"}, {"Email", "jean@acme.fr"}});
    beta = Societe(QStringLiteral("BETA"), QStringLiteral("Prospect"));
    Societe(QStringLiteral("GAMMA"), QStringLiteral("Prospect"));
    Construire();
    Montrer(acme);
  }
  // Reads a box of a loaded window by name. An unloaded window gives a marker text instead of a
  // null dereference, so the comparison fails with a readable message.
  QString Boite(const QString& ecranNom, const QString& boite) const {
    QWidget* fenetre = Fenetres::Instance(ecranNom);
    return fenetre ? BoitesEcrans::Lire(fenetre, boite) : QStringLiteral("<non chargé>");
  }
  qint64 acme = 0;
  qint64 beta = 0;
};

TEST_F(ContactTest, UneSelectionOuvreUneCampagneSurSesSocietes) {
  struct Cas {
    // All the menu commands share this signature, so one loop can run the same checks on each of
    // them.
    void (*commande)(FormProspect&);
    const char* type;
  };
  const Cas cas[] = {{MenuProspectMail_Click, "Mailing"}, {MenuProspectTel_Click, "Phoning"},
                     {MenuContactCourrier_Click, "Courrier"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.type);
    // Window, filter and current screen outlive a pass, so they are reset here; otherwise the
    // checks below could succeed on what the previous command left.
    Fenetres::Decharger(QStringLiteral("FormMailing"));
    Principale::Filtre.clear();
    Principale::DefinirEcranEnCours(QStringLiteral("1"));
    // The selection is a text of company numbers, each followed by a space: numbers 1 and 2 give
    // "1 2 ", and the expected condition is " societes.num in (1,2)", leading space included.
    ecran->DefinirSelectionMultiple(QStringLiteral("%1 %2 ").arg(acme).arg(beta));

    c.commande(*ecran);

    const QString condition = QStringLiteral(" societes.num in (%1,%2)").arg(acme).arg(beta);
    EXPECT_EQ(Principale::Filtre, condition);
    auto* campagne = qobject_cast<FormMailing*>(Fenetres::Instance(QStringLiteral("FormMailing")));
    // Stops the test here because the next lines dereference the pointer.
    ASSERT_NE(campagne, nullptr);
    EXPECT_TRUE(campagne->isVisible());
    EXPECT_EQ(campagne->TypeCampagne(), QString::fromLatin1(c.type));
    EXPECT_EQ(campagne->EtatCampagne(), QStringLiteral("En création"));
    EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("3"));
    // A selection must lead to the campaign alone, so none of the single-company windows may be
    // loaded.
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormEnvoiMail")));
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormAppelTel")));
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormGenerDoc")));
    EXPECT_FALSE(ecran->SelectionMultiple().isEmpty());
  }
  // The next rebuild lists only the selected companies.
  Construire();
  // The filter left by the last pass is still in force, which is why GAMMA, also a prospect, is
  // absent.
  EXPECT_EQ(Noeuds(), (QStringList{"CLIENT|CLIENT", "  s1|ACME - Jean DUPONT", "PROSPECT|PROSPECT", "  s2|BETA"}));
}

TEST_F(ContactTest, LaConditionNeRetientQueDesNumeros) {
  // Split on spaces, the text between the two numbers gives "0);drop", "table" and "Societes;--".
  // None is wholly numeric, so even the leading 0 must not reach the condition.
  ecran->DefinirSelectionMultiple(QStringLiteral("%1 0);drop table Societes;-- %2 ").arg(acme).arg(beta));
  MenuProspectTel_Click(*ecran);
  EXPECT_EQ(Principale::Filtre, QStringLiteral(" societes.num in (%1,%2)").arg(acme).arg(beta));
}

TEST_F(ContactTest, LeMailDeLaCarteOuvreLeComposeurSurSonContact) {
  MenuProspectMail_Click(*ecran);

  EXPECT_EQ(Boite(QStringLiteral("FormEnvoiMail"), QStringLiteral("Destinataire")), QStringLiteral("Jean DUPONT<jean@acme.fr>"));
  EXPECT_EQ(Boite(QStringLiteral("FormEnvoiMail"), QStringLiteral("Nom")), QStringLiteral("Jean DUPONT"));
  EXPECT_EQ(Boite(QStringLiteral("FormEnvoiMail"), QStringLiteral("NumSoc")), QString::number(acme));
  QWidget* composeur = Fenetres::Instance(QStringLiteral("FormEnvoiMail"));
  EXPECT_TRUE(composeur->isVisible());
  // Prepared: the sender's name as a matching key in proper-name casing.
  EXPECT_EQ(Boite(QStringLiteral("FormEnvoiMail"), QStringLiteral("Emetteur")),
            TraitementChaines::NomPropre(TraitementChaines::NormaliserTexte(Principale::Utilisateur())) +
                QStringLiteral("<jdupont@brennix.fr>"));
  EXPECT_TRUE(Principale::Filtre.isEmpty());
  // With the sender's address set, the command must not ask anything.
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(ContactTest, SansSonAdresseLUtilisateurEstInviteALaRenseigner) {
  struct Cas {
    int reponse;
    bool reglages;
  };
  // Answer 2 must leave the settings closed, and answer 1 must open them.
  for (const Cas& c : {Cas{2, false}, Cas{1, true}}) {
    SCOPED_TRACE(c.reponse);
    Fenetres::DechargerTout();
    Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QString());
    // A new responder for each pass keeps the recorded questions to this pass alone; the answer
    // has to be queued before the command runs.
    reponses = RepondeurScripte::Installer();
    reponses->Prevoir(c.reponse);
    // Even with a selection, the missing address must stop the command before a campaign opens or
    // the filter is written.
    ecran->DefinirSelectionMultiple(QStringLiteral("%1 ").arg(acme));

    MenuProspectMail_Click(*ecran);

    EXPECT_EQ(reponses->Textes(), QStringList{"Vous n'avez pas renseigné votre e-mail pour pouvoir émettre et recevoir "
                                              "des messages. Souhaitez-vos le faire maintenant ?"});
    EXPECT_EQ(reponses->Questions().first().style, 1);
    auto* reglages = qobject_cast<FormParametres*>(Fenetres::Instance(QStringLiteral("FormParametres")));
    EXPECT_EQ(reglages != nullptr, c.reglages);
    if (reglages) {
      // Page 1 of the settings is the one expected to open.
      EXPECT_EQ(reglages->Page(), 1);
    }
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormEnvoiMail")));
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormMailing")));
    EXPECT_TRUE(Principale::Filtre.isEmpty());
  }
}

TEST_F(ContactTest, LAppelDeLaCarteDonneLaFicheDuPremierContact) {
  const QString detail = QStringLiteral("Jean DUPONT\r\nTél : 01 02 03 04 05");
  // The text is planted in the first contact's box, index 0, and must reach the call dialog
  // unchanged, line break included.
  ecran->findChild<QLineEdit*>(QStringLiteral("DetailVCard0"))->setText(detail);

  MenuProspectTel_Click(*ecran);

  EXPECT_EQ(Boite(QStringLiteral("FormAppelTel"), QStringLiteral("Text1")), detail);
  // Here Nom holds the company's name, whereas in the mail composer the box of that name holds the
  // contact's.
  EXPECT_EQ(Boite(QStringLiteral("FormAppelTel"), QStringLiteral("Nom")), QStringLiteral("ACME"));
  EXPECT_TRUE(Fenetres::Instance(QStringLiteral("FormAppelTel"))->isVisible());
}

TEST_F(ContactTest, LeCourrierDeLaCarteOuvreLeGenerateurSansContact) {
  // A contact number left in the screen must not carry over to the letter: the command has to
  // empty this box and hand the generator 0 instead of 17.
  ecran->findChild<QLineEdit*>(QStringLiteral("NumContact"))->setText(QStringLiteral("17"));

  MenuContactCourrier_Click(*ecran);

  EXPECT_TRUE(BoitesEcrans::Lire(ecran.get(), QStringLiteral("NumContact")).isEmpty());
  QWidget* generateur = Fenetres::Instance(QStringLiteral("FormGenerDoc"));
  ASSERT_NE(generateur, nullptr);
  EXPECT_TRUE(generateur->isVisible());
  EXPECT_FALSE(generateur->isModal());
  EXPECT_EQ(generateur->property("NumSoc").toLongLong(), acme);
  EXPECT_EQ(generateur->property("NumContact").toLongLong(), 0);
  // The contact's name is still passed on, even though its number is not.
  EXPECT_EQ(generateur->property("NomContact").toString(), QStringLiteral("Jean DUPONT"));
}
