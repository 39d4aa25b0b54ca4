// Pages 5, 9 and 10 of the settings dialog driven with the mouse: the
// sending mode and its options, the query boxes of the mail analysis, the
// dialling boxes and their test (stub programs on PATH), the SMS address
// stored protected.

#include "ParametresTest.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "platform/Environnement.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"
#include "settings/PagesCommunication.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture that opens the real settings dialog on a given page through the window registry, finds
// its controls by object name, acts on them with the mouse, then checks the stored settings, the
// recorded messages or the logs of stub programs. PATH is process-wide and Stub prepends to it, so
// SetUp saves it and TearDown puts it back. Tests that run a table of cases unload the dialog
// after each one, so the next Ouvrir builds it again from the current settings.
class PagesCommunicationTest : public ParametresTest {
 protected:
  void SetUp() override {
    ParametresTest::SetUp();
    EnregistrerFenetresParametres();
    chemin = qgetenv("PATH");
  }
  void TearDown() override {
    qputenv("PATH", chemin);
    ParametresTest::TearDown();
  }
  // The dialog is reached by its registered name, not constructed here, so the cast gives null
  // when the registry holds no instance or one of another type.
  FormParametres* Ouvrir(int page) {
    Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
    Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, page);
    return qobject_cast<FormParametres*>(Fenetres::Instance(NomsParametres::FormParametres::Nom));
  }
  // A wrong name is reported with the name itself and null is returned. EXPECT is used because an
  // ASSERT can only stand in a function returning void.
  template <typename T>
  static T* Controle(QWidget* dialogue, const char* nom) {
    T* controle = dialogue->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_TRUE(controle) << nom;
    return controle;
  }
  // Eight pixels from the left edge falls on the indicator of a check box or radio button. The
  // default click point is the centre of the widget, which in a wide box can lie past its label,
  // where Qt ignores the click.
  static void Cliquer(QWidget* controle) { QTest::mouseClick(controle, Qt::LeftButton, {}, QPoint(8, controle->height() / 2)); }
  static void Appliquer(QWidget* dialogue) {
    QTest::mouseClick(Controle<QPushButton>(dialogue, "BoutonDNL2"), Qt::LeftButton);
  }
  // A program on PATH writing each argument on a line of its log, ending
  // with code for "tel:" links.
  void Stub(const QString& nom, int codeTel = 0) {
    // The stubs live under the test's own data folder, next to the logs they write.
    const QString dossier = Principale::Chemin + QStringLiteral("/stubs");
    QDir().mkpath(dossier);
    // Built from the saved PATH, not the current one, so a second stub does not add the folder
    // twice. The folder comes first, so a stub hides an installed program of the same name.
    qputenv("PATH", QFile::encodeName(dossier) + ':' + chemin);
    QFile fichier(dossier + u'/' + nom);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // arg() fills %1 with the log path and then %2 with the exit code; the %s of printf carries no
    // digit and is left alone. The log is appended to, so it gathers the arguments of successive
    // runs.
    fichier.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n"
                                 "case \"$1\" in tel:*|lync15:*) exit %2;; esac\nexit 0\n")
                      .arg(Journal(nom))
                      .arg(codeTel)
                      .toUtf8());
    // Closed before anything runs it: this flushes the script, and Linux refuses to execute a file
    // still open for writing.
    fichier.close();
    // Without the owner's execute bit the script would not be found as a program on PATH.
    fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  // Hides the Journal() of the base class, so a test that wants the application's journal must
  // write ParametresTest::Journal().
  QString Journal(const QString& nom) const { return Principale::Chemin + QStringLiteral("/stubs/") + nom + QStringLiteral(".log"); }
  // The stub runs in its own process, so its log is polled until it holds the expected number of
  // lines or five seconds have passed. On a timeout the lines read so far are returned, and the
  // caller's comparison shows what is missing.
  QStringList Arguments(const QString& nom, int attendus) {
    QElapsedTimer chrono;
    chrono.start();
    QStringList lignes;
    do {
      QFile fichier(Journal(nom));
      // The stub appends one argument at a time, so a read can fall between "--call" and the
      // number; a count of 2 makes the loop read again. A log that does not exist yet counts as no
      // lines.
      if (fichier.open(QIODevice::ReadOnly)) lignes = QString::fromUtf8(fichier.readAll()).split(u'\n', Qt::SkipEmptyParts);
      if (lignes.size() < attendus) QTest::qWait(20);
    } while (lignes.size() < attendus && chrono.elapsed() < 5000);
    return lignes;
  }
  QStringList Messages() const { return reponses->Textes(); }
  // The settings as stored for the current user, to be compared with the readable value that
  // Principale::Texte gives.
  QString LignePerso() { return ParametresDe(Environnement::UserName()); }
  QByteArray chemin;
};

TEST_F(PagesCommunicationTest, LeModeDEnvoiEtSesOptionsSontDAccord) {
  // An empty setting must select the same option as "0".
  const struct {
    const char* stocke;
    int option;
  } cas[] = {{"2", 2}, {"", 0}, {"1", 1}, {"0", 0}};
  for (const auto& c : cas) {
    Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QString::fromLatin1(c.stocke));
    FormParametres* dialogue = Ouvrir(9);
    // All three buttons are checked, not just the expected one: for "2", Choix0 and Choix1 must be
    // off and Choix2 on.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Controle<QRadioButton>(dialogue, QStringLiteral("Choix%1").arg(i).toLatin1().constData())->isChecked(),
                i == c.option)
          << c.stocke << " " << i;
    Fenetres::Decharger(NomsParametres::FormParametres::Nom);
  }
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("smtp.exemple.test"));
  FormParametres* dialogue = Ouvrir(9);
  Cliquer(Controle<QRadioButton>(dialogue, "Choix0"));
  // The click is mirrored at once in the dialog's own TypeEnvoi box, while the stored setting
  // still holds the old "2".
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "TypeEnvoi")->text(), QStringLiteral("0"));
  // Not before the apply.
  EXPECT_EQ(Principale::Texte(QStringLiteral("TypeEnvoi")), QStringLiteral("2"));
  Cliquer(Controle<QRadioButton>(dialogue, "Choix1"));
  Appliquer(dialogue);
  EXPECT_EQ(Principale::Texte(QStringLiteral("TypeEnvoi")), QStringLiteral("1"));
  // The desktop client always shows the message: greyed, with its reason.
  auto* direct = Controle<QCheckBox>(dialogue, "EnvoiDirectMAPI");
  EXPECT_FALSE(direct->isEnabled());
  EXPECT_EQ(direct->toolTip(), PagesCommunication::kEnvoiDirectMapi);
  QTest::mouseClick(Controle<QPushButton>(dialogue, "BoutonDNL3"), Qt::LeftButton);
  EXPECT_EQ(dialogue->Page(), 4);
}

TEST_F(PagesCommunicationTest, LesCasesDInterrogationCochentLeSuivi) {
  const struct {
    const char* clic;
    bool interroMSO, majSuivi, creation;  // before the click
    bool majApres, creationApres;
  } cas[] = {
      // Every click on the POP3 box, ticking or unticking it, ticks both.
      {"InterroPOP3", false, false, false, true, true},
      {"InterroPOP3", false, true, false, true, true},
      // Ticking the Outlook box ticks both only when the follow-up was unticked.
      {"InterroMSO", false, false, false, true, true},
      {"InterroMSO", false, true, false, true, false},
      // Unticking it changes nothing.
      {"InterroMSO", true, false, false, false, false},
  };
  for (const auto& c : cas) {
    FormParametres* dialogue = Ouvrir(10);
    // The starting state is set in code, which emits no clicked signal. InterroMSO goes first, so
    // whatever its change might do to the other two boxes is overwritten by the next two lines.
    Controle<QCheckBox>(dialogue, "InterroMSO")->setChecked(c.interroMSO);
    Controle<QCheckBox>(dialogue, "MAJsuivi")->setChecked(c.majSuivi);
    Controle<QCheckBox>(dialogue, "CreactionProspect")->setChecked(c.creation);
    Cliquer(Controle<QCheckBox>(dialogue, c.clic));
    EXPECT_EQ(Controle<QCheckBox>(dialogue, "MAJsuivi")->isChecked(), c.majApres) << c.clic << c.interroMSO << c.majSuivi;
    EXPECT_EQ(Controle<QCheckBox>(dialogue, "CreactionProspect")->isChecked(), c.creationApres)
        << c.clic << c.interroMSO << c.majSuivi;
    Fenetres::Decharger(NomsParametres::FormParametres::Nom);
  }
}

TEST_F(PagesCommunicationTest, LaVerificationAuDemarragePartAussitot) {
  Principale::MailCheckStart = 0;
  FormParametres* dialogue = Ouvrir(10);
  // Each click changes the global value without an apply: 0 to 1, back to 0, then 1 again, the
  // value that must survive the closing.
  Cliquer(Controle<QCheckBox>(dialogue, "checkmailstart"));
  EXPECT_EQ(Principale::MailCheckStart, 1);
  Cliquer(Controle<QCheckBox>(dialogue, "checkmailstart"));
  EXPECT_EQ(Principale::MailCheckStart, 0);
  Cliquer(Controle<QCheckBox>(dialogue, "checkmailstart"));
  // Closing without an apply keeps it.
  Fenetres::Decharger(NomsParametres::FormParametres::Nom);
  EXPECT_EQ(Principale::MailCheckStart, 1);
  // The earlier pointer died with the unloaded dialog. The new one must show the box ticked from
  // the global value.
  dialogue = Ouvrir(10);
  EXPECT_TRUE(Controle<QCheckBox>(dialogue, "checkmailstart")->isChecked());
  QTest::mouseClick(Controle<QPushButton>(dialogue, "ParamPop3"), Qt::LeftButton);
  EXPECT_EQ(dialogue->Page(), 4);
}

TEST_F(PagesCommunicationTest, UneSeuleFaconDeNumeroter) {
  const struct {
    bool avant[3];
    int clic;
    bool apres[3];
  } cas[] = {
      {{true, false, false}, 2, {false, false, true}},
      {{false, true, true}, 0, {true, false, false}},
      // Unticking one leaves the others as they were.
      {{true, true, false}, 1, {true, false, false}},
      {{false, false, false}, 1, {false, true, false}},
  };
  const char* noms[] = {"Numeroteur", "UtiliserSkype", "UtiliserXLite"};
  for (const auto& c : cas) {
    FormParametres* dialogue = Ouvrir(5);
    // Two boxes may be ticked together here: the expected results need setChecked to leave the
    // others alone, as only a user's click makes the choice exclusive. From {false, true, true}, a
    // click on box 0 ticks it and clears both others.
    for (int i = 0; i < 3; ++i) Controle<QCheckBox>(dialogue, noms[i])->setChecked(c.avant[i]);
    Cliquer(Controle<QCheckBox>(dialogue, noms[c.clic]));
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Controle<QCheckBox>(dialogue, noms[i])->isChecked(), c.apres[i]) << c.clic << " " << noms[i];
    Fenetres::Decharger(NomsParametres::FormParametres::Nom);
  }
}

TEST_F(PagesCommunicationTest, LEssaiDuNumeroteurPasseParLaNumerotation) {
  Stub(QStringLiteral("softphone"));
  Stub(QStringLiteral("xdg-open"));
  // The boxes as typed, not applied: the settings are put back afterwards.
  Principale::Perso.DefinirCoche(QStringLiteral("UtiliserXLite"), 0);
  // The stored command is empty, so the call below can only come from the text typed in the box.
  Principale::Perso.DefinirTexte(QStringLiteral("LDCommande"), QString());
  FormParametres* dialogue = Ouvrir(5);
  Cliquer(Controle<QCheckBox>(dialogue, "UtiliserXLite"));
  auto* commande = Controle<QLineEdit>(dialogue, "LDCommande");
  commande->setText(QStringLiteral("softphone --call #numero#"));
  QTest::mouseClick(Controle<QLabel>(dialogue, "ParamNumeroteur"), Qt::LeftButton);
  // The command line is split into a program and its arguments, with #numero# replaced by the test
  // number. The log leaves out the program name, hence two lines.
  EXPECT_EQ(Arguments(QStringLiteral("softphone"), 2), (QStringList{QStringLiteral("--call"), QStringLiteral("0033612345678")}));
  EXPECT_EQ(Principale::Perso.Coche(QStringLiteral("UtiliserXLite")), 0);
  EXPECT_EQ(Principale::Texte(QStringLiteral("LDCommande")), QString());
  // Only the dialer box (no dialer program here): the "tel:" link.
  Cliquer(Controle<QCheckBox>(dialogue, "Numeroteur"));
  QTest::mouseClick(Controle<QLabel>(dialogue, "ParamNumeroteur"), Qt::LeftButton);
  // Clicking the dialer box has also unticked the command-line one, so the number now goes out as
  // a link through xdg-open.
  EXPECT_EQ(Arguments(QStringLiteral("xdg-open"), 1), QStringList{QStringLiteral("tel:0033612345678")});
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(PagesCommunicationTest, UnNumeroteurQuiNeDemarrePasLeDit) {
  const struct {
    bool ligneDeCommande;
    const char* commande;
  } cas[] = {{false, ""}, {true, "introuvable-softphone --call #numero#"}};
  // Code 4 makes the link opener start and then report a failure, which serves the first case. The
  // second case fails earlier, because no such program is on PATH.
  Stub(QStringLiteral("xdg-open"), 4);
  for (const auto& c : cas) {
    // Messages pile up over the cases, so the count before the click tells a new message from the
    // one left by the previous case.
    const qsizetype avant = Messages().size();
    FormParametres* dialogue = Ouvrir(5);
    Controle<QCheckBox>(dialogue, "UtiliserXLite")->setChecked(c.ligneDeCommande);
    Controle<QLineEdit>(dialogue, "LDCommande")->setText(QString::fromLatin1(c.commande));
    QTest::mouseClick(Controle<QLabel>(dialogue, "ParamNumeroteur"), Qt::LeftButton);
    // Fatal, because last() must not be called on an empty list.
    ASSERT_GT(Messages().size(), avant) << c.commande;
    EXPECT_EQ(Messages().last(), PagesCommunication::kEchecNumeroteur) << c.commande;
    Fenetres::Decharger(NomsParametres::FormParametres::Nom);
  }
}

TEST_F(PagesCommunicationTest, LAdresseSmsEstEnregistreeProtegee) {
  const QString adresse = QStringLiteral("https://sms.exemple.test/envoi?cle=Cl3Secr3te&num=#mobile#&t=#message#");
  FormParametres* dialogue = Ouvrir(5);
  auto* url = Controle<QLineEdit>(dialogue, "UrlSMS");
  EXPECT_EQ(url->echoMode(), QLineEdit::Password);
  url->setText(adresse);
  // setText clears the modified flag that typing would set, so the flag is set by hand to make the
  // address count as edited.
  url->setModified(true);
  Controle<QLineEdit>(dialogue, "EmailSMS")->setText(QStringLiteral("#mobile#@sms.l'opérateur.test"));
  Appliquer(dialogue);
  // Read through the settings, the address comes back whole; the next lines look for its key in
  // the raw row and in the journal.
  EXPECT_EQ(Principale::Texte(QStringLiteral("UrlSMS")), adresse);
  EXPECT_FALSE(LignePerso().contains(QStringLiteral("Cl3Secr3te")));
  // An empty row would pass the previous check without proving anything.
  EXPECT_FALSE(LignePerso().isEmpty());
  EXPECT_FALSE(ParametresTest::Journal().contains(QStringLiteral("Cl3Secr3te")));
  EXPECT_EQ(Principale::Texte(QStringLiteral("EmailSMS")), QStringLiteral("#mobile#@sms.l'opérateur.test"));
  // The SMS window opens the page on its gateway address.
  Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 5);
  Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::DonnerFocus,
                    QString::fromLatin1(NomsParametres::FormParametres::EmailSMS));
  // focusWidget() names the child that holds the focus inside the dialog, even when the window
  // itself is not active on the test display.
  EXPECT_EQ(dialogue->focusWidget(), Controle<QLineEdit>(dialogue, "EmailSMS"));
}

}  // namespace
