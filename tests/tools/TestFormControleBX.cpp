// ControleBX's window offscreen, driven with the mouse: the path box, the
// links, the file dialog of "...", the compaction window and "Fermer".

#include "EnvironnementTest.h"
#include "OutilsFenetres.h"
#include "core/Base.h"
#include "core/Fichiers.h"
#include "core/ReglagesInstallation.h"
#include "remote/BoutonDNL.h"
#include "tools/FormCompacter.h"
#include "tools/FormControleBX.h"
#include "tools/LienControle.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMap>
#include <QTreeView>
#include <QSignalSpy>
#include <QTimer>

namespace {

using controlebx::FormControleBX;

// Lays out database, marker and redirection files under the temporary root, opens a FormControleBX
// on them, and checks what each click does to the widgets, the messages and the files. The window
// works through the ControleBase returned by Controle(), so the path box and that object have to
// agree. A test creates its files before Ouvrir(), because the window shows its result as soon as
// it is loaded. The file choice hook and XDG_RUNTIME_DIR belong to the whole process, not to one
// window, so TearDown() puts both back for the next test.
class FenetreControle : public EnvironnementTest {
 protected:
  // The registered programs this test could stop are its own only: other
  // test programs run theirs side by side.
  void SetUp() override {
    // The base class goes first: the temporary folder asked for below comes from it.
    EnvironnementTest::SetUp();
    m_runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = Dossier(QStringLiteral("runtime"));
    // The XDG convention wants the runtime folder open to its owner alone.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  }
  void TearDown() override {
    // The hooks set by the tests capture local variables by reference. Left in place, one would
    // outlive the variables it uses.
    FormControleBX::DefinirChoixFichier({});
    qputenv("XDG_RUNTIME_DIR", m_runtime);
    EnvironnementTest::TearDown();
  }
  QByteArray m_runtime;
  // ASSERT_TRUE leaves only this helper, not the calling test: a failed write is reported, and the
  // test goes on without the file.
  void Creer(const QString& chemin, const QString& texte = QString()) {
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    ASSERT_TRUE(Fichiers::EcrireFichier(chemin, texte, 0));
  }
  QString Dunlith(const QString& nom) { return Racine() + QStringLiteral("/ProgramData/DunlithV5/") + nom; }
  QString Produit(const QString& nom) { return Racine() + QStringLiteral("/ProgramData/Brennix/") + nom; }
  std::unique_ptr<FormControleBX> Ouvrir() {
    auto fenetre = std::make_unique<FormControleBX>();
    fenetre->show();
    fenetre->Form_Load();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    return fenetre;
  }
};

// The marker ConnexionODBC.txt outranks the redirection: with both present the box shows the MySQL
// text, not the redirected path, and the compaction link is grey. One click on Label2 removes both
// files, and the window must then search again and recolour the link.
TEST_F(FenetreControle, LeCheminEtLeLienGrisSuiventLaRedirectionSupprimeeALaSouris) {
  Creer(Dunlith(QStringLiteral("Brennix.dat")));
  Creer(Dunlith(QStringLiteral("ConnexionODBC.txt")));
  Creer(Dunlith(QStringLiteral("redirection.txt")), QStringLiteral("/srv/partage l'équipe"));
  auto fenetre = Ouvrir();
  EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Controle et dépannage Base de Données"));
  EXPECT_EQ(fenetre->BaseActuelle()->text(), QStringLiteral("Base de données MySQL"));
  EXPECT_TRUE(fenetre->BaseActuelle()->isReadOnly());
  EXPECT_EQ(fenetre->Label4()->Couleur(), FormControleBX::kCouleurLienGris);
  EXPECT_EQ(fenetre->Label2()->Couleur(), FormControleBX::kCouleurLien);
  EXPECT_TRUE(fenetre->Label2()->font().underline());

  Cliquer(fenetre->Label2());
  EXPECT_EQ(reponses->Textes(), QStringList{controlebx::kMessageRedirectionSupprimee});
  // The file the search designates now: the sibling's own database.
  EXPECT_EQ(fenetre->BaseActuelle()->text(), Dunlith(QStringLiteral("Brennix.dat")));
  EXPECT_EQ(fenetre->Label4()->Couleur(), FormControleBX::kCouleurLien);
  EXPECT_FALSE(QFile::exists(Dunlith(QStringLiteral("redirection.txt"))));
  EXPECT_FALSE(QFile::exists(Dunlith(QStringLiteral("ConnexionODBC.txt"))));

  // A press on the link then a release outside it is no click.
  QTest::mousePress(fenetre->Label2(), Qt::LeftButton, {}, QPoint(2, 2));
  // The release falls 40 pixels outside the link, so the count of messages must stay at 1.
  QTest::mouseRelease(fenetre->Label2(), Qt::LeftButton, {}, QPoint(-40, -40));
  EXPECT_EQ(reponses->Textes().size(), 1);
  Cliquer(fenetre->Label2());
  // With the files already gone, the same link gives the other message instead of repeating the
  // first.
  EXPECT_EQ(reponses->Textes().last(), controlebx::kMessageSansRedirection);
}

TEST_F(FenetreControle, LeDialogueDesTroisPointsChoisitUnSeulFichierSansCasse) {
  const QString dossier = Dossier(QStringLiteral("Bases de l'été"));
  // Three of the five names should pass the filter, which wants "brennix" at the start and ".dat"
  // at the end in any case. "Autre.dat" fails on the first part, "Brennix.txt" on the second.
  for (const char* nom : {"Brennix.dat", "BRENNIX-2025.DAT", "brennix copie.dat", "Autre.dat", "Brennix.txt"})
    Creer(dossier + u'/' + QString::fromUtf8(nom));
  auto fenetre = Ouvrir();
  const QString avant = fenetre->BaseActuelle()->text();
  // No database exists under the root, so the box shows the default per-user path even though
  // there is no file there.
  ASSERT_EQ(avant, Racine() + QStringLiteral("/appdata/Brennix/Brennix.dat"));

  // The real dialog, as the program shows it: what it lists and allows.
  QStringList listes;
  bool nonNatif = false;
  // The hook receives the dialog as the window has prepared it and returns the chosen path. An
  // empty string counts as a cancelled choice.
  FormControleBX::DefinirChoixFichier([&](QFileDialog& dialogue) {
    nonNatif = dialogue.testOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("Sélection de la base de données"));
    EXPECT_EQ(dialogue.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialogue.acceptMode(), QFileDialog::AcceptOpen);
    dialogue.setDirectory(dossier);
    dialogue.show();
    // "listView" is the object name Qt gives the list inside its own dialog. A native dialog has
    // no such child widget.
    auto* liste = dialogue.findChild<QListView*>(QStringLiteral("listView"));
    // EXPECT and a plain return, because ASSERT needs a function returning void and this lambda
    // returns a QString.
    EXPECT_NE(liste, nullptr);
    if (!liste) return QString();
    // Qt reads the folder in the background, so the rows arrive after show(). The short pause that
    // follows gives a name that should be filtered out time to appear.
    QTest::qWaitFor([&] { return liste->model()->rowCount(liste->rootIndex()) >= 3; }, 5000);
    QTest::qWait(100);
    for (int i = 0; i < liste->model()->rowCount(liste->rootIndex()); ++i)
      listes << liste->model()->index(i, 0, liste->rootIndex()).data().toString();
    dialogue.reject();
    return QString();
  });
  Cliquer(fenetre->BoutonDNL2());
  EXPECT_TRUE(nonNatif);
  // The default sort compares character codes, capitals before small letters: "BRENNIX-2025.DAT",
  // "Brennix.dat", "brennix copie.dat". The check therefore does not depend on the order in the
  // dialog.
  listes.sort();
  EXPECT_EQ(listes, (QStringList{QStringLiteral("BRENNIX-2025.DAT"), QStringLiteral("Brennix.dat"),
                                 QStringLiteral("brennix copie.dat")}));
  // Cancelled: nothing changes.
  EXPECT_EQ(fenetre->BaseActuelle()->text(), avant);

  // A file chosen: the path box takes it, whole.
  const QString choisi = dossier + QStringLiteral("/brennix copie.dat");
  FormControleBX::DefinirChoixFichier([&](QFileDialog&) { return choisi; });
  Cliquer(fenetre->BoutonDNL2());
  EXPECT_EQ(fenetre->BaseActuelle()->text(), choisi);
  EXPECT_EQ(fenetre->Controle().BaseActuelle(), choisi);
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(FenetreControle, LeLienDeCompactageOuvreUneSeuleFenetreEtFermerFermeTout) {
  Creer(Produit(QStringLiteral("Brennix.dat")), QStringLiteral("x"));
  auto fenetre = Ouvrir();
  QSignalSpy fin(fenetre.get(), &FormControleBX::FinDemandee);
  Cliquer(fenetre->Label4());
  // A QPointer, because closing the main window below destroys this one; it then turns null
  // instead of dangling.
  QPointer<controlebx::FormCompacter> compacteur = fenetre->Compacteur();
  ASSERT_TRUE(compacteur);
  EXPECT_TRUE(compacteur->isVisible());
  EXPECT_EQ(compacteur->windowTitle(), QStringLiteral("Maintenance"));
  EXPECT_EQ(compacteur->BaseActuelle()->toolTip(), Produit(QStringLiteral("Brennix.dat")));
  // Again: the same window, brought to the front.
  Cliquer(fenetre->Label4());
  EXPECT_EQ(fenetre->Compacteur(), compacteur.data());

  Cliquer(fenetre->BoutonDNL1());
  QCoreApplication::processEvents();
  // "Fermer" asks for the end exactly once and hides the window. The compaction window goes
  // through a deferred deletion, hence the wait on the event loop.
  EXPECT_EQ(fin.size(), 1);
  EXPECT_FALSE(fenetre->isVisible());
  QTest::qWaitFor([&] { return !compacteur; }, 2000);
  EXPECT_FALSE(compacteur);
}

TEST_F(FenetreControle, LaFenetreDeCompactageDUneBaseMySQLNeLanceRien) {
  Creer(Dunlith(QStringLiteral("Brennix.dat")));
  Creer(Dunlith(QStringLiteral("ConnexionODBC.txt")));
  auto fenetre = Ouvrir();
  Cliquer(fenetre->Label4());
  controlebx::FormCompacter* compacteur = fenetre->Compacteur();
  ASSERT_NE(compacteur, nullptr);
  // Stopped so that no tick changes the fields while they are read.
  compacteur->Timer1()->stop();
  // A MySQL database has no file to measure, so the size and the date both fall back to zero.
  EXPECT_EQ(compacteur->Taille()->text(), QStringLiteral(" 0 Mo"));
  EXPECT_EQ(compacteur->DateModif()->text(), QStringLiteral("0"));
  EXPECT_EQ(compacteur->ListeUtils()->count(), 0);
  // The program is found (beside this one's folder there is none: one is
  // set), but there is no file to give it.
  const QString programme = Dossier(QStringLiteral("outils")) + QStringLiteral("/trace");
  const QString trace = Dossier(QStringLiteral("outils")) + QStringLiteral("/lance.txt");
  Creer(programme, QStringLiteral("#!/bin/sh\necho lance > '%1'\n").arg(trace));
  QFile::setPermissions(programme, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ReglagesInstallation::Forcer(ReglagesInstallation::kProgrammeCompactage, programme);
  Cliquer(compacteur->BoutonDNL1());
  // That nothing starts can only be seen by waiting: 300 ms leave a launched script time to write
  // its trace.
  QTest::qWait(300);
  EXPECT_FALSE(QFile::exists(trace));
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(FenetreControle, UnSecondClicPendantLArretNeDonneQuUnMessage) {
  auto fenetre = Ouvrir();
  // Shortened to keep the test quick. The second click comes straight after the first, while the
  // stop is still in progress.
  fenetre->Controle().delaiArretMs = 100;
  QSignalSpy fini(&fenetre->Controle(), &controlebx::ControleBase::Fini);
  Cliquer(fenetre->Label9());
  Cliquer(fenetre->Label9());
  ASSERT_TRUE(fini.wait(5000));
  // 400 ms is four times the delay set above, so a second stop begun by the second click would
  // have time to show its message.
  QTest::qWait(400);
  EXPECT_EQ(reponses->Textes(), QStringList{controlebx::kMessageProgrammesArretes});
  // Once the message has been shown, the link works again.
  Cliquer(fenetre->Label9());
  // wait() returns on a new emission, not on the one already recorded, so this proves that a
  // second stop ran to its end.
  ASSERT_TRUE(fini.wait(5000));
  EXPECT_EQ(reponses->Textes().size(), 2);
}

TEST_F(FenetreControle, OuvrirBaseOuvreLeFichierDuCheminOuRien) {
  ASSERT_TRUE(NouvelleBase());
  const QString fichier = Dossier(QStringLiteral("base d'Émile")) + QStringLiteral("/Brennix.dat");
  {
    auto creee = Base::Ouvrir(fichier, ModeOuverture::Creation);
    ASSERT_TRUE(creee);
    // A table with a known row, read back below to show that the connection leads to the chosen
    // file and not to another database.
    ASSERT_TRUE(creee->Executer(QStringLiteral("CREATE TABLE Essai (Num INTEGER PRIMARY KEY, Nom TEXT)")));
    ASSERT_TRUE(creee->Executer(QStringLiteral("INSERT INTO Essai (Nom) VALUES (?)"), {QStringLiteral("L'Hôte")}));
  }
  auto fenetre = Ouvrir();
  // Three paths: a real database, a file that does not exist, and the text shown for MySQL, which
  // is no path at all. Only the first may give a connection.
  const struct {
    QString chemin;
    bool ouverte;
  } cas[] = {{fichier, true},
             {Dossier(QStringLiteral("vide")) + QStringLiteral("/Brennix.dat"), false},
             {QStringLiteral("Base de données MySQL"), false}};
  for (const auto& c : cas) {
    // The path box is read-only, so the replaced file choice is the way to put each text into it.
    FormControleBX::DefinirChoixFichier([&](QFileDialog&) { return c.chemin; });
    Cliquer(fenetre->BoutonDNL2());
    auto base = fenetre->OuvrirBase();
    EXPECT_EQ(base != nullptr, c.ouverte) << qPrintable(c.chemin);
    if (base) EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Nom FROM Essai")).valeur.toString(), QStringLiteral("L'Hôte"));
  }
  // A failed opening must not leave an empty database behind, as SQLite does when it is allowed to
  // create the file.
  EXPECT_FALSE(QFile::exists(Dossier(QStringLiteral("vide")) + QStringLiteral("/Brennix.dat")));
}

// The file dialog speaks French whatever the locale: under the C locale its
// list still says "Dossier" and writes its dates day first, in French.
TEST_F(FenetreControle, LeDialogueDeFichierEstEnFrancaisQuelleQueSoitLaLangue) {
  // Keeps the current default locale, put back at the end because it holds for the whole process.
  // The C locale has to be in force before the dialog is created.
  const QLocale avant;
  QLocale::setDefault(QLocale::c());
  const QString dossier = Dossier(QStringLiteral("Bases"));
  ASSERT_TRUE(QDir().mkpath(dossier + QStringLiteral("/Archives")));
  // 3,000 characters of one byte each: 3000 / 1024 = 2.93, awaited below as "2,9 Ko" with a
  // decimal comma.
  Creer(dossier + QStringLiteral("/Brennix.dat"), QString(3000, u'x'));
  {
    QFile f(dossier + QStringLiteral("/Brennix.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // A fixed date gives an exact text to compare; 15 cannot be a month, so a swapped day and
    // month would show.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2025, 12, 15), QTime(10, 30)), QFileDevice::FileModificationTime));
  }
  const std::unique_ptr<QFileDialog> dialogue = FormControleBX::CreerDialogueSelection(nullptr);
  dialogue->setDirectory(dossier);
  // The detail view is the one that shows the size, type and date columns, through the child named
  // "treeView".
  dialogue->setViewMode(QFileDialog::Detail);
  dialogue->show();
  auto* vue = dialogue->findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(vue, nullptr);
  QAbstractItemModel* modele = vue->model();
  ASSERT_TRUE(QTest::qWaitFor([&] { return modele->rowCount(vue->rootIndex()) >= 2; }, 5000));
  QTest::qWait(100);
  // Rows are kept by file name, so their order in the view does not matter. Each list holds
  // columns 1 to 3: size, type, date.
  QMap<QString, QStringList> lignes;
  for (int i = 0; i < modele->rowCount(vue->rootIndex()); ++i) {
    QStringList colonnes;
    for (int c = 1; c < 4; ++c) colonnes << modele->index(i, c, vue->rootIndex()).data().toString();
    lignes.insert(modele->index(i, 0, vue->rootIndex()).data().toString(), colonnes);
  }
  // Index 1 of the list is the type. The folder's date is the moment of the test, so it is not
  // compared.
  EXPECT_EQ(lignes.value(QStringLiteral("Archives")).value(1), QStringLiteral("Dossier"));
  EXPECT_EQ(lignes.value(QStringLiteral("Brennix.dat")),
            (QStringList{QStringLiteral("2,9 Ko"), QStringLiteral("Fichier dat"), QStringLiteral("15/12/2025 10:30")}));
  QStringList titres;
  for (int c = 0; c < 4; ++c) titres << modele->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titres, (QStringList{QStringLiteral("Nom"), QStringLiteral("Taille"), QStringLiteral("Type"), QStringLiteral("Date de modification")}));
  dialogue->hide();
  QLocale::setDefault(avant);
}

}  // namespace
