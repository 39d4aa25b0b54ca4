// The synchronisation pages: a stub synchronisation program in a temporary
// install tree (it records its arguments, waits 0.3 s, then writes its
// status and duplicates files into the temporary folder), the manual run,
// the workstation list, the resets' rights and questions, page 20's choice.

#include "ParametresTest.h"
#include "core/LancementSynchro.h"
#include "core/Fenetres.h"
#include "core/LancementSynchro.h"
#include "platform/Environnement.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"
#include "settings/Synchronisation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fourteen flags, each ended by a semicolon. The two zeros stand twelfth and thirteenth, counting
// from one; the tests assign this string to Principale::Droits to have the resets and the
// exclusion refused.
const QString kNonAdministrateur = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0;0;1;");

// Two workstation records as the program writes them in mode -3.
const char kStatutPostes[] =
    "{\r\n  \"ComputerName\": \"PC-COMPTA\",\r\n  \"UserName\": \"Jean Dupont\",\r\n  \"Site\": 1,\r\n"
    "    \"DateSynchro\" :    \"10/03/2026 08:15\"\r\n"
    "  \"ComputerName\": \"PORTABLE-ZOÉ\",\r\n  \"UserName\": \"Zoé O'Neil\",\r\n  \"Site\": 2,\r\n"
    "    \"DateSynchro\" :    \"09/03/2026 17:40\"\r\n}";

// Fixture of the page tests. The stub and its text files go under Principale::Chemin, and a test
// that needs the program calls Programme() before it clicks. What the stub received is read back
// through ArgumentsRecus(), what the user was told through Messages().
class PageSynchronisationTest : public ParametresTest {
 protected:
  // The base SetUp comes first, since the lines after it build on Principale::Chemin. The server
  // and SN set here come back in the recorded arguments: the server with "/sync" appended, SN
  // unchanged.
  void SetUp() override {
    ParametresTest::SetUp();
    EnregistrerFenetresParametres();
    installation = Principale::Chemin + QStringLiteral("/installation");
    Principale::CheminInitial = installation;
    Principale::Public.DefinirTexte(QStringLiteral("ServeurSynchro"), QStringLiteral("https://synchro.exemple.test"));
    Principale::Perso.DefinirTexte(QStringLiteral("SN"), QStringLiteral("POSTE-7"));
  }
  // Writes the two model texts, then the script that copies them to the places named by its
  // arguments. The ASSERT macros here leave this function, not the calling test.
  void Programme(const QString& statut = QStringLiteral("Synchronisation terminée : 12 fiches")) {
    // The texts it writes, copied from files: no quoting of theirs in the script.
    for (const auto& [nom, texte] : {std::pair{QStringLiteral("statut.txt"), statut},
                                     std::pair{QStringLiteral("doublons-modele.txt"), QStringLiteral("Doublons : 2")}}) {
      QFile modele(Principale::Chemin + u'/' + nom);
      ASSERT_TRUE(modele.open(QIODevice::WriteOnly));
      // Latin-1 gives one byte per accented letter, so the names with "É" and "é" also check that
      // the page decodes the status in that encoding. The file is closed by its destructor at the
      // end of each turn, before the script can copy it.
      modele.write(texte.toLatin1());
    }
    QDir().mkpath(installation + QStringLiteral("/sync"));
    QFile fichier(installation + QStringLiteral("/sync/bxsync"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // With a mode first, the status name is the fifth argument and the duplicates name the sixth;
    // a run without a mode would shift both. Arguments are appended, so two runs add up unless the
    // file is removed in between. The duplicates are copied before the status, so they are already
    // there once the status appears. The two-argument arg() replaces both markers in one pass, so
    // a "%" in a path is not expanded again.
    fichier.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\nsleep 0.3\n"
                                 "cp '%2/doublons-modele.txt' \"$TEMP/$6\"\ncp '%2/statut.txt' \"$TEMP/$5\"\n")
                      .arg(Arguments(), Principale::Chemin)
                      .toUtf8());
    // Closing flushes the script and releases the write handle; Linux refuses to execute a file
    // that is still open for writing.
    fichier.close();
    fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  QString Arguments() const { return Principale::Chemin + QStringLiteral("/arguments.txt"); }
  // An absent file gives an empty list, which the tests read as "the program did not run".
  // SkipEmptyParts drops the empty piece after the last newline; it would also hide an empty
  // argument.
  QStringList ArgumentsRecus() const {
    QFile fichier(Arguments());
    if (!fichier.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(fichier.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }
  // Goes through the window registry by name, which is why SetUp registers the settings windows
  // first. The result is null if the registered instance is not a FormParametres.
  FormParametres* Ouvrir(int page) {
    Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
    Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, page);
    return qobject_cast<FormParametres*>(Fenetres::Instance(NomsParametres::FormParametres::Nom));
  }
  // Searches all descendants, so a control nested in a page is found by its object name alone. A
  // missing one records a failure with that name but does not stop the test, and null is returned.
  template <typename T>
  static T* Controle(QWidget* dialogue, const char* nom) {
    T* controle = dialogue->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_TRUE(controle) << nom;
    return controle;
  }
  QStringList Messages() const { return reponses->Textes(); }
  QString installation;
};

TEST_F(PageSynchronisationTest, SynchroniserMaintenantLanceLeProgrammeEtMontreSonStatut) {
  Programme();
  // A status of an earlier run is not taken for this one's.
  QFile ancien(Synchronisation::FichierStatut());
  // Written to the very path the page reads, so the old text would show up if the run did not
  // discard it or wait for the new one.
  ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
  ancien.write("ANCIEN STATUT");
  ancien.close();
  FormParametres* dialogue = Ouvrir(19);
  QTest::mouseClick(Controle<QLabel>(dialogue, "SynchroNow"), Qt::LeftButton);
  EXPECT_EQ(ArgumentsRecus(), (QStringList{QStringLiteral("30"), Principale::Chemin + QStringLiteral("/Brennix.dat"),
                                           QStringLiteral("https://synchro.exemple.test/sync"), QStringLiteral("POSTE-7"),
                                           QStringLiteral("SyncStatusR.txt"), QStringLiteral("doublons.txt")}));
  // Nothing waits between the click and this read, so the click must not return before the stub's
  // 0.3 s pause is over and its files are read.
  const QString texte = Controle<QPlainTextEdit>(dialogue, "ResSynchro")->toPlainText();
  EXPECT_TRUE(texte.contains(QStringLiteral("Synchronisation terminée : 12 fiches"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Doublons : 2")));
  EXPECT_FALSE(texte.contains(QStringLiteral("ANCIEN")));
}

// No server known (neither the setting nor the installation's): every run of
// the page is refused with a message and the program is not started.
TEST_F(PageSynchronisationTest, SansServeurDeSynchronisationRienNePartEtLeDialogueLeDit) {
  // The stub is installed here so that an empty argument list proves a refusal and not merely a
  // missing program.
  Programme();
  Principale::Public.DefinirTexte(QStringLiteral("ServeurSynchro"), QString());
  // The variable is the fallback for an empty setting; one inherited from the environment would
  // supply a server and defeat the test.
  qunsetenv("BRENNIX_SERVEUR_SYNCHRO");
  FormParametres* dialogue = Ouvrir(19);
  for (const char* lien : {"SynchroNow", "Image13", "Label25_1", "Label23", "Label26"}) {
    SCOPED_TRACE(lien);
    // A fresh responder per link, so last() cannot return the message left by the previous link.
    reponses = RepondeurScripte::Installer();
    reponses->Prevoir(Reponse::Ok);
    QTest::mouseClick(Controle<QLabel>(dialogue, lien), Qt::LeftButton);
    EXPECT_EQ(Messages().last(), LancementSynchro::kServeurManquant);
  }
  // The stub records its arguments before its pause, so 400 ms leaves a wrongly started one time
  // to show itself.
  QTest::qWait(400);
  EXPECT_TRUE(ArgumentsRecus().isEmpty());
  EXPECT_FALSE(LancementSynchro::LancerSynchro(std::nullopt, QStringLiteral("POSTE-7")));
}

TEST_F(PageSynchronisationTest, SansProgrammeRienNeSePasse) {
  FormParametres* dialogue = Ouvrir(19);
  auto* resultat = Controle<QPlainTextEdit>(dialogue, "ResSynchro");
  // A marker text: it must survive the click, which shows that the result box is neither cleared
  // nor refilled when there is no program.
  resultat->setPlainText(QStringLiteral("avant"));
  QTest::mouseClick(Controle<QLabel>(dialogue, "SynchroNow"), Qt::LeftButton);
  EXPECT_EQ(resultat->toPlainText(), QStringLiteral("avant"));
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(PageSynchronisationTest, LaListeDesPostesVientDuStatutDuMode3) {
  Programme(QString::fromUtf8(kStatutPostes));
  FormParametres* dialogue = Ouvrir(19);
  QTest::mouseClick(Controle<QLabel>(dialogue, "Image13"), Qt::LeftButton);
  EXPECT_EQ(ArgumentsRecus().value(0), QStringLiteral("-3"));
  auto* liste = Controle<QListWidget>(dialogue, "ListeSynchro");
  ASSERT_EQ(liste->count(), 2);
  // The entry is built from date, user and computer, and the time is dropped: "10/03/2026 08:15"
  // becomes "10/03/2026". Entries keep the order of the status.
  EXPECT_EQ(liste->item(0)->text(), QStringLiteral("10/03/2026 Jean Dupont sur PC-COMPTA"));
  EXPECT_EQ(liste->item(1)->text(), QStringLiteral("09/03/2026 Zoé O'Neil sur PORTABLE-ZOÉ"));
}

TEST_F(PageSynchronisationTest, LesRemisesAZeroDemandentLeDroitEtUneConfirmation) {
  Programme();
  FormParametres* dialogue = Ouvrir(19);
  const struct {
    const char* lien;
    QString question;
    const char* mode;
  } cas[] = {{"Label23", Synchronisation::kQuestionReinit, "-1"}, {"Label26", Synchronisation::kQuestionEffacer, "-2"}};
  for (const auto& c : cas) {
    // The stub appends, so without this the second link would still find the first one's "-1" at
    // position 0.
    QFile::remove(Arguments());
    // Answer 2 declines the question and answer 1, below, accepts it; the same link is clicked
    // both times, so only the answer differs.
    reponses->Prevoir(2);
    QTest::mouseClick(Controle<QLabel>(dialogue, c.lien), Qt::LeftButton);
    EXPECT_EQ(Messages().last(), c.question);
    EXPECT_TRUE(ArgumentsRecus().isEmpty()) << c.lien;
    reponses->Prevoir(1);
    QTest::mouseClick(Controle<QLabel>(dialogue, c.lien), Qt::LeftButton);
    EXPECT_EQ(ArgumentsRecus().value(0), QString::fromLatin1(c.mode)) << c.lien;
  }
  // Removes the record of the last accepted reset, so that the final emptiness check speaks for
  // the two refused calls alone.
  QFile::remove(Arguments());
  Principale::Droits = kNonAdministrateur;
  dialogue->Label23_Click();
  dialogue->Label26_Click();
  // The last two messages, in call order: each refusal has its own text and no confirmation
  // question comes after it.
  EXPECT_EQ(Messages().mid(Messages().size() - 2),
            (QStringList{Synchronisation::kHabilitationsReinit, Synchronisation::kHabilitationsEffacer}));
  EXPECT_TRUE(ArgumentsRecus().isEmpty());
}

TEST_F(PageSynchronisationTest, SuivantParInternetMeneALaPage19) {
  FormParametres* dialogue = Ouvrir(20);
  ASSERT_EQ(dialogue->Page(), 20);
  // The click is aimed near the left edge, at the button's indicator; the default centre of a wide
  // radio button can fall outside the area that reacts.
  QTest::mouseClick(Controle<QRadioButton>(dialogue, "ChoixSynchro4"), Qt::LeftButton, {}, QPoint(8, 8));
  QTest::mouseClick(Controle<QPushButton>(dialogue, "SuivantSynchro"), Qt::LeftButton);
  EXPECT_EQ(dialogue->Page(), 19);
}

// Without the shared setting, the installation's variable still names the
// server; the timer's run has no mode.
TEST_F(PageSynchronisationTest, LeServeurVientDuReglageSinonDeLInstallation) {
  Principale::Public.DefinirTexte(QStringLiteral("ServeurSynchro"), QString());
  qputenv("BRENNIX_SERVEUR_SYNCHRO", "https://ancien.exemple.test");
  const QStringList arguments = LancementSynchro::Arguments(std::nullopt, QStringLiteral("POSTE-7"));
  // Cleared before the check, so the variable does not leak into later tests whatever the outcome.
  qunsetenv("BRENNIX_SERVEUR_SYNCHRO");
  // With no mode the list has five entries and starts directly with the data file, where a page
  // run has six.
  EXPECT_EQ(arguments, (QStringList{Principale::Chemin + QStringLiteral("/Brennix.dat"),
                                    QStringLiteral("https://ancien.exemple.test/sync"), QStringLiteral("POSTE-7"),
                                    QStringLiteral("SyncStatusR.txt"), QStringLiteral("doublons.txt")}));
}

}  // namespace

// The workstations' rows of the exclusion: the two of the status, one with
// the same user on another computer, one with the same computer and another
// user.
class ExclusionPosteTest : public PageSynchronisationTest {
 protected:
  void SetUp() override {
    PageSynchronisationTest::SetUp();
    // The second and third rows each share just one half of the first row's key, so a match on
    // user or computer alone would mark them too. The doubled quote in SQL stores the name as Zoé
    // O'Neil, which also tries the quoting of the exclusion's own query.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur) VALUES ('Jean Dupont', 'PC-COMPTA', 'Jean'), "
        "('Jean Dupont', 'PC-COMPTA-2', 'Jean bis'), ('Jean', 'PC-COMPTA', 'Autre Jean'), "
        "('Zoé O''Neil', 'PORTABLE-ZOÉ', 'Zoé')")));
  }
  // One text for the whole state, such as "Jean Dupont@PC-COMPTA=Jean", joined by "|". Ordering by
  // Num keeps it comparable, and the two conditions leave out rows this fixture did not insert.
  QString Marques() {
    return Lignes(QStringLiteral("SELECT UserName || '@' || ComputerName || '=' || Utilisateur FROM Utilisateurs "
                                 "WHERE UserName <> 'Systeme' AND ComputerName <> 'POSTE-1' ORDER BY Num"))
        .join(u'|');
  }
  // The list filled from the program's status, then a right-button press
  // on the entry and "Exclure" in the menu.
  // droits, when given, are the user's from the menu on.
  FormParametres* ExclureEntree(int ligne, const QString& droits = QString()) {
    Programme(QString::fromUtf8(kStatutPostes));
    FormParametres* dialogue = Ouvrir(19);
    QTest::mouseClick(Controle<QLabel>(dialogue, "Image13"), Qt::LeftButton);
    auto* liste = Controle<QListWidget>(dialogue, "ListeSynchro");
    EXPECT_EQ(liste->count(), 2);
    // Avoids using a null item when the list is shorter than expected; the failed count is already
    // recorded.
    if (liste->count() <= ligne) return dialogue;
    // Changed only once the list is filled, so the refusal under test comes from the menu entry
    // and not from loading the list.
    if (!droits.isEmpty()) Principale::Droits = droits;
    // Item views take mouse events on their viewport, and visualItemRect() is in the viewport's
    // coordinates.
    QTest::mousePress(liste->viewport(), Qt::RightButton, {}, liste->visualItemRect(liste->item(ligne)).center());
    auto* menu = Controle<QMenu>(dialogue, "MenuUtil");
    EXPECT_TRUE(menu->isVisible());
    // Triggering the action directly does not close the menu, hence the hide() after it.
    Controle<QAction>(menu, "MenuExclure")->trigger();
    menu->hide();
    return dialogue;
  }
  static constexpr const char* kAvant =
      "Jean Dupont@PC-COMPTA=Jean|Jean Dupont@PC-COMPTA-2=Jean bis|Jean@PC-COMPTA=Autre Jean|Zoé O'Neil@PORTABLE-ZOÉ=Zoé";
};

TEST_F(ExclusionPosteTest, LApplicationMarqueExactementLaLigneDuPosteChoisi) {
  const struct {
    const char* nom;
    int ligne;
    const char* option;
    const char* concernant;
    const char* attendu;
  } cas[] = {
      {"exclure Jean Dupont", 0, "OptionExclure0", "Concernant :  Jean Dupont sur PC-COMPTA",
       "Jean Dupont@PC-COMPTA=IGNORED|Jean Dupont@PC-COMPTA-2=Jean bis|Jean@PC-COMPTA=Autre Jean|"
       "Zoé O'Neil@PORTABLE-ZOÉ=Zoé"},
      {"exclure et supprimer Zoé", 1, "OptionExclure1", "Concernant :  Zoé O'Neil sur PORTABLE-ZOÉ",
       "Jean Dupont@PC-COMPTA=Jean|Jean Dupont@PC-COMPTA-2=Jean bis|Jean@PC-COMPTA=Autre Jean|"
       "Zoé O'Neil@PORTABLE-ZOÉ=DELETED"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Both rows are put back at each turn, since the marks stay in the table: after the first case
    // Jean's row holds IGNORED, which would spoil the second comparison.
    ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Utilisateurs SET Utilisateur = 'Jean' WHERE UserName = 'Jean Dupont' "
                                              "AND ComputerName = 'PC-COMPTA'")));
    ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Utilisateurs SET Utilisateur = 'Zoé' WHERE ComputerName = 'PORTABLE-ZOÉ'")));
    FormParametres* dialogue = ExclureEntree(c.ligne);
    ASSERT_EQ(dialogue->Page(), 21);
    EXPECT_EQ(Controle<QLabel>(dialogue, "Label5_49")->text(), QString::fromUtf8(c.concernant));
    QTest::mouseClick(Controle<QRadioButton>(dialogue, c.option), Qt::LeftButton, {}, QPoint(8, 8));
    reponses->Prevoir(Reponse::Ok);
    // Messages pile up over the turns, so the count taken here lets mid() keep just those of this
    // click: the question quoting the list entry, then the confirmation.
    const qsizetype vus = Messages().size();
    QTest::mouseClick(Controle<QPushButton>(dialogue, "BoutonDNL2"), Qt::LeftButton);
    const QString entree = Controle<QListWidget>(dialogue, "ListeSynchro")->item(c.ligne)->text();
    EXPECT_EQ(Messages().mid(vus), (QStringList{Synchronisation::kQuestionExclure + entree +
                                                    Synchronisation::kQuestionExclureFin,
                                                QStringLiteral("Modifications enregistrées")}));
    // The first option writes IGNORED and the second DELETED into the Utilisateur column; even the
    // deletion leaves the row in place, and the three other rows stay as they were.
    EXPECT_EQ(Marques(), QString::fromUtf8(c.attendu));
    EXPECT_EQ(dialogue->Page(), 19);
  }
}

TEST_F(ExclusionPosteTest, UneExclusionRefuseeOuSansLigneNeDitPasQueCEstEnregistre) {
  // Refused at the question: the settings are saved, nothing is marked.
  FormParametres* dialogue = ExclureEntree(0);
  ASSERT_EQ(dialogue->Page(), 21);
  Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QString());
  reponses->Prevoir(Reponse::Annuler);
  QTest::mouseClick(Controle<QPushButton>(dialogue, "BoutonDNL2"), Qt::LeftButton);
  EXPECT_FALSE(Messages().contains(QStringLiteral("Modifications enregistrées")));
  EXPECT_EQ(Marques(), QString::fromUtf8(kAvant));
  // After a refusal the dialogue stays on page 21, so the same button can be pressed again below.
  EXPECT_EQ(dialogue->Page(), 21);
  // The row gone meanwhile: said so, no success.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Utilisateurs WHERE UserName = 'Jean Dupont' AND ComputerName = "
                                            "'PC-COMPTA'")));
  reponses->Prevoir(Reponse::Ok);
  QTest::mouseClick(Controle<QPushButton>(dialogue, "BoutonDNL2"), Qt::LeftButton);
  // The question was accepted this time but no row matches any more, so the message reports that
  // nothing was excluded.
  EXPECT_EQ(Messages().last(), Synchronisation::kAucunPosteExclu);
  EXPECT_FALSE(Messages().contains(QStringLiteral("Modifications enregistrées")));
  // Counts over the whole table: the rows sharing the user or the computer must not be marked in
  // place of the missing one.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Utilisateurs WHERE Utilisateur IN ('IGNORED', 'DELETED')")),
            QStringList{QStringLiteral("0")});
  // "Retour" goes back to page 19.
  QTest::mouseClick(Controle<QPushButton>(dialogue, "RetourSynchro"), Qt::LeftButton);
  EXPECT_EQ(dialogue->Page(), 19);
}

TEST_F(ExclusionPosteTest, ExclureDemandeLeDroit12) {
  // The page keeps its full rights while the list loads and loses them just before the menu opens;
  // choosing "Exclure" must then give the message and not lead to page 21.
  FormParametres* dialogue = ExclureEntree(0, kNonAdministrateur);
  EXPECT_EQ(Messages().last(), QStringLiteral("Vous n'avez pas les habilitations pour effectuer cette opération."));
  EXPECT_NE(dialogue->Page(), 21);
}
