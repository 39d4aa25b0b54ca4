// The test send of the mail account page, to a real SMTP peer on 127.0.0.1
// offering STARTTLS: the message from and to the user's own address, the
// sender's steps in the log, the applied sending mode only.

#include "PairSmtp.h"
#include "ParametresTest.h"
#include "core/Fenetres.h"
#include "mail/ReglagesEnvoi.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture that points the mail account at a PairSmtp peer and drives the settings dialog. A test
// builds the peer first, hands it to Compte, then opens a page with Ouvrir and clicks the test
// link; the peer's record and the dialog's log are compared afterwards.
class EnvoiDeTestTest : public ParametresTest {
 protected:
  void SetUp() override {
    ParametresTest::SetUp();
    EnregistrerFenetresParametres();
  }
  void TearDown() override {
    // Compte changes these settings in place, so they are put back here; otherwise the next test
    // would keep the certificate of a peer that has gone.
    ReglagesEnvoi::Courants() = ReglagesEnvoi();
    ParametresTest::TearDown();
  }
  // Writes the account straight into the applied holder, as if the user had already saved it, so
  // it has to run before Ouvrir fills the dialog. An empty adresse gives the case of a user
  // without an address.
  void Compte(const PairSmtp& pair, const QString& adresse) {
    Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
    // "127.0.0.1" would name the local tunnel.
    Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("localhost"));
    Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), pair.PortTexte());
    Principale::Perso.DefinirCoche(QStringLiteral("UseSSL"), 0);
    Principale::Perso.DefinirTexte(QStringLiteral("CodeUtilisateurOut"), QStringLiteral("alice"));
    Principale::Perso.DefinirTexte(QStringLiteral("MotDePasseOut"), QStringLiteral("secret"));
    Principale::Perso.DefinirTexte(QStringLiteral("CDOAuth"), QStringLiteral("1"));
    Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), adresse);
    // The peer's own certificate serves as the authority file, which lets the STARTTLS handshake
    // accept it.
    ReglagesEnvoi::Courants().fichierAutorites = pair.Certificat();
  }
  // Opens the dialog on a page, or turns the page of the one already open, keeping what was chosen
  // in it. The cast gives null if the loaded window is of another type.
  FormParametres* Ouvrir(int page) {
    Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
    Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, page);
    return qobject_cast<FormParametres*>(Fenetres::Instance(NomsParametres::FormParametres::Nom));
  }
};

TEST_F(EnvoiDeTestTest, LeMessageDeTestPartParLeCompteEtLeJournalLeSuit) {
  PairSmtp pair(PairSmtp::Mode::StartTls, Dossier(QStringLiteral("smtp")), QStringLiteral("alice:secret"));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Compte(pair, QStringLiteral("zoe@exemple.test"));
  FormParametres* dialogue = Ouvrir(9);
  // A mode chosen and not applied is not used.
  auto* mapi = dialogue->findChild<QRadioButton*>(QStringLiteral("Choix1"));
  // A radio button reacts on its indicator and text only, and the centre of a wide one can miss
  // both, hence the click 8 pixels from the left.
  QTest::mouseClick(mapi, Qt::LeftButton, {}, QPoint(8, mapi->height() / 2));
  // The dialog now shows mode 1 while the applied holder still has the 2 written by Compte; the
  // send below must follow the 2.
  ASSERT_EQ(dialogue->findChild<QLineEdit*>(QStringLiteral("TypeEnvoi"))->text(), QStringLiteral("1"));
  Ouvrir(4);
  QTest::mouseClick(dialogue->findChild<QLabel*>(QStringLiteral("testerEnvoi")), Qt::LeftButton);
  const auto enveloppes = pair.Enveloppes();
  // Stops here if nothing arrived, since enveloppes[0] is read next; the log and the messages
  // shown are printed to tell why.
  ASSERT_EQ(enveloppes.size(), 1) << dialogue->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText().toStdString()
                                  << reponses->Textes().join(u'|').toStdString();
  EXPECT_TRUE(enveloppes[0][QStringLiteral("tls")].toBool());
  EXPECT_EQ(enveloppes[0][QStringLiteral("mail_from")].toString(), QStringLiteral("zoe@exemple.test"));
  const QJsonObject message = pair.Message(0);
  EXPECT_EQ(message[QStringLiteral("entetes")].toObject()[QStringLiteral("subject")].toArray().first().toString(),
            QStringLiteral("Email de test BX"));
  const QString journal = dialogue->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText();
  EXPECT_TRUE(journal.endsWith(QStringLiteral("Envoi OK\n"))) << journal.toStdString();
  // The peer was set up for alice:secret, so the session needs the password, yet the log must not
  // show it.
  EXPECT_FALSE(journal.contains(QStringLiteral("secret")));
}

TEST_F(EnvoiDeTestTest, SansAdressePersonnelleRienNePart) {
  PairSmtp pair(PairSmtp::Mode::StartTls, Dossier(QStringLiteral("smtp")), QStringLiteral("alice:secret"));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Compte(pair, QString());
  FormParametres* dialogue = Ouvrir(4);
  QTest::mouseClick(dialogue->findChild<QLabel*>(QStringLiteral("testerEnvoi")), Qt::LeftButton);
  EXPECT_TRUE(pair.Enveloppes().isEmpty());
  // The log opens with a failure mark: 14 blanks, then "[x]".
  EXPECT_TRUE(dialogue->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText().startsWith(QString(14, u' ') +
                                                                                                   QStringLiteral("[x]")));
}

}  // namespace
