// The settings dialog as a user drives it: opened on a page, fields typed,
// labels and buttons clicked with the mouse, on a real database file.

#include "LanceurTest.h"
#include "ParametresTest.h"
#include "VerrouExterne.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "platform/Environnement.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Compared as a whole string, so a change of wording in the dialog has to be made here too.
const QString kEnregistrees = QStringLiteral("Modifications enregistrées");
// Fourteen rights; the twelfth is 0, the others 1.
const QString kNonAdministrateur = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0;1;1;");

// Fixture that works the dialog through its child widgets, found by object name, and checks three
// places: the widgets, the holders in memory (Principale, Contexte) and the saved rows. Typing
// changes the widgets, Appliquer carries them to the holders and the rows; the number of decimals
// is the exception and reaches its holder while typed.
class FormParametresTest : public ParametresTest {
 protected:
  void SetUp() override {
    ParametresTest::SetUp();
    EnregistrerFenetresParametres();
  }
  // Goes through the window registry as another screen would. With the dialog already open, the
  // same instance comes back on the new page, so a pointer kept by the test stays good.
  FormParametres* Ouvrir(int page) {
    Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
    Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, page);
    return qobject_cast<FormParametres*>(Fenetres::Instance(NomsParametres::FormParametres::Nom));
  }
  template <typename T>
  static T* Controle(QWidget* dialogue, const char* nom) {
    T* controle = dialogue->findChild<T*>(QString::fromLatin1(nom));
    // EXPECT rather than ASSERT, because ASSERT can return only from a void function. A wrong name
    // therefore records its failure and hands null to the caller.
    EXPECT_TRUE(controle) << nom;
    return controle;
  }
  // Replaces the content by key events, so the box sends its editing signals as under a user's
  // hands. An empty texte leaves the box empty, which the decimals test uses.
  static void Taper(QLineEdit* boite, const QString& texte) {
    boite->selectAll();
    QTest::keyClick(boite, Qt::Key_Delete);
    // The key simulation knows ASCII only: other characters go in as a paste.
    bool ascii = true;
    // One character outside ASCII sends the whole text by insert: the é of "Zoé" is 233, not below
    // 128.
    for (const QChar c : texte) ascii = ascii && c.unicode() < 128;
    if (ascii)
      QTest::keyClicks(boite, texte);
    else
      boite->insert(texte);
  }
  static void Cliquer(QWidget* controle) { QTest::mouseClick(controle, Qt::LeftButton); }
  static void Appliquer(QWidget* dialogue) { Cliquer(Controle<QPushButton>(dialogue, "BoutonDNL2")); }
  // Clicks the one list row whose text is exactly texte. The ASSERT leaves this helper alone, and
  // the calling test goes on after a failure.
  static void CliquerElement(QListWidget* liste, const QString& texte) {
    const QList<QListWidgetItem*> trouves = liste->findItems(texte, Qt::MatchExactly);
    ASSERT_EQ(trouves.size(), 1) << texte.toStdString();
    // The row is scrolled into view first, because visualItemRect gives viewport coordinates and a
    // row out of view would put the click outside. Item views take the mouse on their viewport,
    // not on the list widget itself.
    liste->scrollToItem(trouves.first());
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(trouves.first()).center());
  }
  QStringList Messages() const { return reponses->Textes(); }
  // Shared settings are saved under the user "Systeme", personal ones under the session's user
  // name. Both come back as text with one "name=value" per line, ended by CRLF, so a test that
  // includes the CRLF also checks where the value stops.
  QString LignePartagee() { return ParametresDe(QStringLiteral("Systeme")); }
  QString LignePerso() { return ParametresDe(Environnement::UserName()); }
};

TEST_F(FormParametresTest, LOuvertureMontreLesPorteursEtLApplicationLesEnregistre) {
  // Apostrophe, guillemets and ligature check that the text passes from holder to widget
  // unchanged.
  Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("L'Atelier « Œuvre »"));
  Principale::Perso.DefinirCoche(QStringLiteral("WE"), 0);
  Contexte::Parametres().monNom = QStringLiteral("Dupont");
  FormParametres* dialogue = Ouvrir(0);
  ASSERT_TRUE(dialogue);
  EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Paramètres et préférences"));
  EXPECT_EQ(dialogue->Page(), 0);
  EXPECT_TRUE(dialogue->Cadre(0)->isVisible());
  EXPECT_FALSE(dialogue->Cadre(17)->isVisible());
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "RaisonSociale")->text(), QStringLiteral("L'Atelier « Œuvre »"));
  // Not set by this test: the value comes from the defaults.
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "Devise")->text(), QStringLiteral("Eur"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "MonNom")->text(), QStringLiteral("Dupont"));
  EXPECT_FALSE(Controle<QCheckBox>(dialogue, "WE")->isChecked());
  EXPECT_EQ(Controle<QLabel>(dialogue, "TitreParam")->text(), QStringLiteral("Identité société"));

  Taper(Controle<QLineEdit>(dialogue, "RaisonSociale"), QStringLiteral("ACME"));
  Taper(Controle<QLineEdit>(dialogue, "MonNom"), QStringLiteral("Le Goff"));
  Taper(Controle<QLineEdit>(dialogue, "MonEmail"), QStringLiteral("zoe@exemple.test"));
  // The box was loaded unticked, so one click ticks it; the reread below expects 1.
  Cliquer(Controle<QCheckBox>(dialogue, "WE"));
  // Not applied: the holders still hold the former values.
  EXPECT_EQ(Principale::Texte(QStringLiteral("RaisonSociale")), QStringLiteral("L'Atelier « Œuvre »"));
  Appliquer(dialogue);
  EXPECT_EQ(Messages().last(), kEnregistrees);
  // The three values typed go to two rows: the company name to the shared one, the user's name and
  // address to the personal one.
  EXPECT_TRUE(LignePartagee().contains(QStringLiteral("RaisonSociale=ACME\r\n")));
  EXPECT_TRUE(LignePerso().contains(QStringLiteral("MonNom=Le Goff\r\n")));
  EXPECT_TRUE(LignePerso().contains(QStringLiteral("MonEmail=zoe@exemple.test\r\n")));
  EXPECT_TRUE(dialogue->isVisible());

  // A restart reads them back.
  Fenetres::Decharger(NomsParametres::FormParametres::Nom);
  FermerConnexion();
  // Reinitialiser resets the state of Principale, so the database folder is kept aside and put
  // back before ChargerParametres, which reads from it. Dialog, connection and holders all go
  // first: what the checks below find can then come only from the file.
  const QString chemin = Principale::Chemin;
  Principale::Reinitialiser();
  Contexte::Parametres() = EtatParametres{};
  ContexteEcrans::Reinitialiser();
  Principale::Chemin = chemin;
  ChargerParametres();
  EXPECT_EQ(Principale::Texte(QStringLiteral("RaisonSociale")), QStringLiteral("ACME"));
  EXPECT_EQ(Principale::Coche(QStringLiteral("WE")), 1);
  EXPECT_EQ(Contexte::Parametres().monNom, QStringLiteral("Le Goff"));
  // The dialog was unloaded, so this is a new one and the former pointer must not be used.
  dialogue = Ouvrir(1);
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "MonEmail")->text(), QStringLiteral("zoe@exemple.test"));
}

TEST_F(FormParametresTest, UneBaseVerrouilleeMontreLErreurEtGardeLesSaisies) {
  FormParametres* dialogue = Ouvrir(0);
  ASSERT_TRUE(dialogue);
  Taper(Controle<QLineEdit>(dialogue, "RaisonSociale"), QStringLiteral("ACME"));
  // The test's own connection and its handle on the database are given up before the other process
  // takes the file, so that neither stands in the way of the lock.
  FermerConnexion();
  base.reset();
  {
    // The lock lasts as long as this object; the closing brace frees the file for the checks and
    // for the second apply.
    VerrouExterne verrou(Principale::Chemin + QStringLiteral("/Brennix.dat"));
    ASSERT_TRUE(verrou.Pret());
    Appliquer(dialogue);
    EXPECT_FALSE(Messages().contains(kEnregistrees));
    EXPECT_FALSE(Messages().isEmpty());
    // The typed text stays in the box after the refusal, which lets the user apply again without
    // typing anew.
    EXPECT_EQ(Controle<QLineEdit>(dialogue, "RaisonSociale")->text(), QStringLiteral("ACME"));
  }
  // Read after the lock has gone, since reading the row needs the file too.
  EXPECT_FALSE(LignePartagee().contains(QStringLiteral("RaisonSociale=ACME")));
  // The lock gone, the same apply goes through.
  Appliquer(dialogue);
  EXPECT_EQ(Messages().last(), kEnregistrees);
  EXPECT_TRUE(LignePartagee().contains(QStringLiteral("RaisonSociale=ACME\r\n")));
}

TEST_F(FormParametresTest, UnLecteurOuUnFichierEnWalAilleursMontreLErreur) {
  // A read transaction left open elsewhere, and the file held in WAL by
  // another process (this connection is then read-only).
  for (const char* mode : {"lecture", "wal"}) {
    FormParametres* dialogue = Ouvrir(0);
    // The mode is part of the town, so the second pass types a value different from the first.
    Taper(Controle<QLineEdit>(dialogue, "Ville"), QStringLiteral("Saint-Brieuc ") + QString::fromLatin1(mode));
    FermerConnexion();
    base.reset();
    // Messages pile up over the two passes; counting from here keeps the first pass's errors from
    // passing for those of the second.
    const int avant = int(Messages().size());
    {
      VerrouExterne verrou(Principale::Chemin + QStringLiteral("/Brennix.dat"), QString::fromLatin1(mode));
      ASSERT_TRUE(verrou.Pret()) << mode;
      Appliquer(dialogue);
      EXPECT_GT(Messages().size(), avant) << mode;
      EXPECT_FALSE(Messages().mid(avant).contains(kEnregistrees)) << mode;
      // Drops the connection that met the held file, while it is still held, so the row is read
      // afterwards through a new one.
      FermerConnexion();
    }
    // Without the mode in the text, this check covers a value written late by the earlier pass as
    // well.
    EXPECT_FALSE(LignePartagee().contains(QStringLiteral("Ville=Saint-Brieuc"))) << mode;
    FermerConnexion();
    base.reset();
  }
}

TEST_F(FormParametresTest, UnSecondAppelGardeLesSaisiesEtFermerLesOublie) {
  FormParametres* dialogue = Ouvrir(0);
  Taper(Controle<QLineEdit>(dialogue, "Siret"), QStringLiteral("123 456"));
  // Typed at once: the number of decimals.
  Taper(Controle<QLineEdit>(dialogue, "FinDeci"), QStringLiteral("3"));
  EXPECT_EQ(Principale::FinDeci, 3);
  // The same pointer: a second call turns the page and does not build a new dialog, which is why
  // the entries survive.
  EXPECT_EQ(Ouvrir(1), dialogue);
  EXPECT_EQ(dialogue->Page(), 1);
  EXPECT_EQ(Ouvrir(0), dialogue);
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "Siret")->text(), QStringLiteral("123 456"));
  Cliquer(Controle<QPushButton>(dialogue, "BoutonDNL1"));
  // Closing leaves the deletion to a posted event, and a test does not return to the main event
  // loop; the deferred deletions are run by hand before asking whether the window is still loaded.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Fenetres::EstChargee(NomsParametres::FormParametres::Nom));
  // The two fields part ways here. Siret was typed and not applied, so it is lost; FinDeci had
  // reached its holder while typed, so 3 outlives the close without any apply.
  EXPECT_EQ(Principale::Texte(QStringLiteral("Siret")), QString());
  EXPECT_EQ(Principale::FinDeci, 3);
  dialogue = Ouvrir(0);
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "Siret")->text(), QString());
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "FinDeci")->text(), QStringLiteral("3"));
}

TEST_F(FormParametresTest, LesDecimalesTapeesPassentAussitot) {
  FormParametres* dialogue = Ouvrir(0);
  QLineEdit* finDeci = Controle<QLineEdit>(dialogue, "FinDeci");
  // The order of the cases counts, as a refused entry keeps the number before it: "x" and "" still
  // give the 3 of the first case. Above the range the value is brought down to 6, so "9" and "12"
  // both give 6, while "0" is accepted as it is.
  const struct {
    const char* tape;
    int attendu;
  } cas[] = {{"3", 3}, {"x", 3}, {"", 3}, {"9", 6}, {"0", 0}, {"12", 6}};
  for (const auto& c : cas) {
    // Taper empties the box before typing, so the holder also goes through an empty entry between
    // two cases.
    Taper(finDeci, QString::fromLatin1(c.tape));
    EXPECT_EQ(Principale::FinDeci, c.attendu) << c.tape;
  }
}

TEST_F(FormParametresTest, LEnvoiParLeCompteSansServeurSmtpNEnregistreRien) {
  FormParametres* dialogue = Ouvrir(9);
  auto* choix = Controle<QRadioButton>(dialogue, "Choix2");
  // Clicked near the left edge, on the indicator; the centre of a wide radio button may not react.
  QTest::mouseClick(choix, Qt::LeftButton, {}, QPoint(8, choix->height() / 2));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "TypeEnvoi")->text(), QStringLiteral("2"));
  Ouvrir(0);
  // A valid change on another page, to show that the refusal stops the whole apply and not just
  // the mail page.
  Taper(Controle<QLineEdit>(dialogue, "RaisonSociale"), QStringLiteral("ACME"));
  const QString avant = LignePartagee();
  Appliquer(dialogue);
  // The complete list is compared: one message, and no word of success after it.
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("Vous devez configurer le serveur SMTP.")});
  EXPECT_EQ(LignePartagee(), avant);
  EXPECT_EQ(Principale::Texte(QStringLiteral("RaisonSociale")), QString());
  // The dialog shows 2, the holder keeps the 1 it had before.
  EXPECT_EQ(Principale::Texte(QStringLiteral("TypeEnvoi")), QStringLiteral("1"));
}

TEST_F(FormParametresTest, UnNonAdministrateurVoitSesPagesEnGrisSansPouvoirLesOuvrir) {
  // Set before the dialog is opened, since the colours of the labels are read from the first
  // display on.
  Principale::Droits = kNonAdministrateur;
  FormParametres* dialogue = Ouvrir(1);
  for (const int page : {0, 3, 5, 7, 14, 15, 16, 20}) {
    EXPECT_EQ(dialogue->Libelle(page)->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80)) << page;
  }
  // The pages left open to this user; checking them too keeps a dialog that greys everything from
  // passing.
  for (const int page : {1, 8, 9, 10, 11, 13})
    EXPECT_NE(dialogue->Libelle(page)->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80)) << page;
  // A click on a grey label does nothing.
  Cliquer(dialogue->Libelle(0));
  EXPECT_EQ(dialogue->Page(), 1);
  EXPECT_TRUE(Messages().isEmpty());
  Cliquer(dialogue->Libelle(8));
  EXPECT_EQ(dialogue->Page(), 8);
  EXPECT_EQ(Controle<QLabel>(dialogue, "TitreParam")->text(), QStringLiteral("Base de données"));
  // Called by another screen: the users page says why.
  Ouvrir(16);
  // The refused page is not shown and the dialog stays on the last one opened, 8.
  EXPECT_EQ(dialogue->Page(), 8);
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("Vous n'avez pas accès à cette fontionnalité")});
  // These pages are refused as well, but without a word: the message count below remains at the
  // one from page 16.
  for (const int page : {0, 19, 21}) {
    Ouvrir(page);
    EXPECT_EQ(dialogue->Page(), 8) << page;
  }
  EXPECT_EQ(Messages().size(), 1);
}

TEST_F(FormParametresTest, SansLeDroitCalendrierLesAgendasExternesSontGris) {
  // The tenth right is 0 and the twelfth is 1, the reverse of kNonAdministrateur for these two.
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;0;1;1;1;1;");
  FormParametres* dialogue = Ouvrir(1);
  EXPECT_EQ(dialogue->Libelle(13)->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
  // Page 16 follows the twelfth right: grey in the test before, normal here.
  EXPECT_NE(dialogue->Libelle(16)->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
  Cliquer(dialogue->Libelle(13));
  EXPECT_EQ(dialogue->Page(), 1);
}

TEST_F(FormParametresTest, LesFichiersDuDossierDInstallation) {
  // Set before the dialog opens, as the licence is looked for in this folder.
  Principale::CheminInitial = Dossier(QStringLiteral("installation"));
  QFile licence(Principale::CheminInitial + QStringLiteral("/Licence.txt"));
  ASSERT_TRUE(licence.open(QIODevice::WriteOnly));
  // Written with CRLF and a final line end; the page shows plain line feeds and drops the last
  // one, which gives two lines.
  licence.write("Contrat de licence\r\nArticle 1 : l'utilisateur\r\n");
  licence.close();
  FormParametres* dialogue = Ouvrir(11);
  auto* contrat = Controle<QPlainTextEdit>(dialogue, "Contrat");
  EXPECT_EQ(contrat->toPlainText(), QStringLiteral("Contrat de licence\nArticle 1 : l'utilisateur"));
  EXPECT_EQ(Controle<QLabel>(dialogue, "Version")->text(), QStringLiteral("VERSION 3.3 REVISION 0"));
  // Read once per opening.
  ASSERT_TRUE(licence.open(QIODevice::WriteOnly));
  // Opening with WriteOnly emptied the file, so the former text now exists only in the dialog.
  // Leaving page 11 and coming back must show it all the same.
  licence.write("Autre texte");
  licence.close();
  Ouvrir(1);
  Ouvrir(11);
  EXPECT_EQ(contrat->toPlainText(), QStringLiteral("Contrat de licence\nArticle 1 : l'utilisateur"));
  // An empty file is enough: its presence turns the mail page off. It is created while the dialog
  // is open, so the test is made at the click and not at the opening.
  QFile marque(Principale::CheminInitial + QStringLiteral("/NoEmails.txt"));
  ASSERT_TRUE(marque.open(QIODevice::WriteOnly));
  marque.close();
  Cliquer(dialogue->Libelle(10));
  EXPECT_EQ(dialogue->Page(), 11);
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("Fonction désactivée")});
}

TEST_F(FormParametresTest, UnIdentifiantDeSynchroChangeRemetLesNumerosAZeroUneFois) {
  // The identifier in force before the dialog opens; the apply compares the field with it.
  Principale::Perso.DefinirTexte(QStringLiteral("SN"), QStringLiteral("ABC"));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, NumDist) VALUES ('A', 5)")));
  FormParametres* dialogue = Ouvrir(1);
  auto* sn = Controle<QLineEdit>(dialogue, "SN");
  EXPECT_EQ(sn->text(), QStringLiteral("ABC"));
  // Applied with the identifier unchanged: the number 5 must stay.
  Appliquer(dialogue);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumDist FROM Societes")), QStringList{"5"});
  sn->setText(QStringLiteral("DEF"));
  Appliquer(dialogue);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumDist FROM Societes")), QStringList{"0"});
  EXPECT_TRUE(LignePerso().contains(QStringLiteral("SN=DEF\r\n")));
  // The 5 is put back by hand to see a second reset if one came. DEF is by now the identifier in
  // force, so this third apply changes nothing; a comparison with the ABC read at the opening
  // would set 0 again.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET NumDist = 5")));
  Appliquer(dialogue);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumDist FROM Societes")), QStringList{"5"});
}

// A step of the apply that refuses (the shared settings row renamed) ends
// it: neither "Modifications enregistrées" nor the restart notice follow.
TEST_F(FormParametresTest, UneEtapeRefuseeFinitLApplicationSansMessageDeSucces) {
  FormParametres* dialogue = Ouvrir(16);
  auto* liste = Controle<QListWidget>(dialogue, "ListeUtilisateurs");
  // Searched by its beginning, because the row may show more than the name; its full text then
  // goes to CliquerElement, which wants an exact match.
  const QList<QListWidgetItem*> systeme = liste->findItems(QStringLiteral("Systeme"), Qt::MatchStartsWith);
  ASSERT_EQ(systeme.size(), 1);
  CliquerElement(liste, systeme.first()->text());
  Taper(Controle<QLineEdit>(dialogue, "NomUtilisateur"), QStringLiteral("Zoé"));
  Appliquer(dialogue);
  // One message, the refusal itself. It also makes first() valid on the next check.
  ASSERT_EQ(Messages().size(), 1) << Messages().join(u'|').toStdString();
  EXPECT_NE(Messages().first(), kEnregistrees);
  // Under the new name there is no row, so the rename did not reach the table.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Utilisateurs WHERE Utilisateur = 'Zoé'")),
            QStringList{QStringLiteral("0")});
}

// Another workstation holds the file a little longer than a statement
// waits, then lets it go while the program pauses before its second try:
// the file opens for writing again, the apply goes through, and nothing
// says the database is read-only.
TEST_F(FormParametresTest, UnVerrouPasseNeLaissePasLaBaseEnLectureSeule) {
  // The figures leave room on both sides of the 1.2 s lock: the first try gives up after about 0.3
  // s, with the lock still there, and the second comes some 3 s later, when it has gone. A wait
  // above 1.2 s would let the first try succeed and test nothing.
  ReglagesBase::Courants().attenteVerrouMs = 300;
  ReglagesBase::Courants().delaiReessaiMs = 3000;
  FormParametres* dialogue = Ouvrir(0);
  ASSERT_TRUE(dialogue);
  Taper(Controle<QLineEdit>(dialogue, "RaisonSociale"), QStringLiteral("ACME"));
  FermerConnexion();
  base.reset();
  // The lock goes by itself after 1.2 s: its standard input closes then.
  QProcess verrou;
  // sleep writes nothing; its end closes the pipe, and that is the end of input the lock tool
  // waits for.
  verrou.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 1.2 | '%1' '%2'")
                                                              .arg(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_verrou"),
                                                                   Principale::Chemin + QStringLiteral("/Brennix.dat"))});
  // The tool prints once it holds the file. Applying before that line could find the file still
  // free.
  ASSERT_TRUE(verrou.waitForReadyRead(10000));
  ASSERT_TRUE(verrou.readAllStandardOutput().startsWith("verrouille"));
  const int avant = int(Messages().size());
  Appliquer(dialogue);
  ASSERT_TRUE(verrou.waitForFinished(10000));
  const QStringList messages = Messages().mid(avant);
  // Compared as a whole list, so an error shown before the success would fail the test too.
  EXPECT_EQ(messages, QStringList{kEnregistrees});
  EXPECT_TRUE(LignePartagee().contains(QStringLiteral("RaisonSociale=ACME\r\n")));
  ASSERT_TRUE(OuvrirBase());
  // The connection kept by the program must be writable again, not merely the one that saved the
  // row.
  EXPECT_FALSE(OuvrirBase()->EstLectureSeule());
  // The waits were changed in place for this test, so the default ones are put back.
  ReglagesBase::Courants() = ReglagesBase();
}

}  // namespace
