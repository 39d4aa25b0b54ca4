// The database page: the switch to another database file on real files in
// the test's folder (a second database, a foreign SQLite file, a text file,
// an empty file, a database of the previous version, a file another process
// holds), the history and redirection files it writes, the screens it
// reloads, the links' captions and the diagram's lines and pulse.

#include "BaseV2.h"
#include "LanceurTest.h"
#include "ParametresTest.h"
#include "VerrouExterne.h"
#include "agenda/CalendrierAgenda.h"
#include "companies/FormProspect.h"
#include "companies/NomsSocietes.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Lanceur.h"
#include "core/MigrationV3.h"
#include "core/Redirection.h"
#include "core/Schema.h"
#include "core/TraitementChaines.h"
#include "platform/Environnement.h"
#include "settings/BaseDeDonnees.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

namespace B = BaseDeDonnees;

const QString kNonAdministrateur = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0;0;1;");
const QString kEtranger = QStringLiteral("n'est pas une base de données Brennix : il n'a pas été modifié");

// The screens a switch unloads, loaded as plain stand-ins before it.
const char* const kEcransDonnees[] = {"FormAffaires", "FormListeActions", "FormNewCal", "FormStats", "FormMailing",
                                      "FormFinance",  "FormNewModeles"};

// An unreadable or absent file gives an empty array, whereas an empty file gives the 32 bytes of
// its digest. Comparing two results therefore also shows a file created where there was none.
QByteArray Empreinte(const QString& fichier) {
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Answers the same empty array for an absent file and an empty one; the tests that must tell them
// apart check the existence separately.
QByteArray Contenu(const QString& fichier) {
  QFile f(fichier);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the folder if needed and replaces any former content. With no bytes, write answers 0,
// equal to the size, so the call succeeds and leaves a file of zero bytes.
bool Ecrire(const QString& fichier, const QByteArray& octets) {
  QDir().mkpath(QFileInfo(fichier).absolutePath());
  QFile f(fichier);
  return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

// A SQLite database of another program.
bool CreerBaseEtrangere(const QString& fichier) {
  QDir().mkpath(QFileInfo(fichier).absolutePath());
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(fichier).constData(), &db) != SQLITE_OK) return false;
  const int code = sqlite3_exec(db, "CREATE TABLE Clients (Id INTEGER, Nom TEXT); INSERT INTO Clients VALUES (1, 'x');",
                                nullptr, nullptr, nullptr);
  // Closed before the result is looked at, so that the handle is released whether the statements
  // succeeded or not.
  sqlite3_close(db);
  return code == SQLITE_OK;
}

// The fixture swaps the screens, the launcher and the file dialog for doubles and leaves the
// databases real. Most tests follow one path: make a file, open the dialog on page 8, let Choisir
// play the file dialog, then compare the current folder, the redirection, the history and the
// screens with what they were.
class PageBaseTest : public ParametresTest {
 protected:
  void SetUp() override {
    ParametresTest::SetUp();
    lanceur = std::make_shared<LanceurTest>();
    DefinirLanceur(lanceur);
    EnregistrerFenetresParametres();
    // Plain widgets are enough for screens of which the tests only ask whether they are loaded. A
    // test that needs the real company screen registers it afterwards under the same name.
    for (const char* nom : kEcransDonnees) Fenetres::Enregistrer(QString::fromLatin1(nom), [] { return new QWidget; });
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new QWidget; });
    Fenetres::Enregistrer(QStringLiteral("FormAccueil"), [] { return new QWidget; });
    // A copy, since Principale::Chemin follows each switch: the tests compare with the folder of
    // the start.
    depart = Principale::Chemin;
  }
  void TearDown() override {
    DefinirLanceur(nullptr);
    ParametresTest::TearDown();
  }
  // Page 8 is the database page; another number opens the dialog on the page where a test needs to
  // begin.
  FormParametres* Ouvrir(int page = 8) {
    Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
    Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, page);
    return qobject_cast<FormParametres*>(Fenetres::Instance(NomsParametres::FormParametres::Nom));
  }
  template <typename T = QWidget>
  static T* Controle(QWidget* dialogue, const char* nom) {
    T* controle = dialogue->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_TRUE(controle) << nom;
    return controle;
  }
  // A click as the user makes it: on the dialog shown again when a switch
  // hid it.
  static void Cliquer(QWidget* controle) {
    if (!controle->window()->isVisible()) controle->window()->show();
    QTest::mouseClick(controle, Qt::LeftButton);
  }
  // The file dialog answers `fichier`, then the "..." button is clicked.
  static void Choisir(FormParametres* dialogue, const QString& fichier) {
    // The path is captured by value, so the answer stays valid after this helper returns. An empty
    // path plays a cancelled dialog. Page 8 is asked again because the dialog may have been left
    // on another page.
    dialogue->ChoisirFichierBase = [fichier] { return fichier; };
    dialogue->AfficherParam(8);
    Cliquer(Controle<QPushButton>(dialogue, "BoutonDNL5"));
  }
  // A second database of the program with one company in it.
  QString SecondeBase(const QString& relatif = QStringLiteral("x")) {
    // The file must bear the name Brennix.dat, since another name is refused; `relatif` sets the
    // folder apart, so one test can have several databases.
    const QString fichier = Dossier(relatif) + QStringLiteral("/Brennix.dat");
    EXPECT_TRUE(Schema::CreerBaseVide(fichier));
    auto autre = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    // The doubled quote is SQL's way of writing one inside a text: the name stored begins with
    // L'Œuf. The quote, the ligature and the « » check that a company's name comes through the
    // switch intact.
    EXPECT_TRUE(autre && autre->Executer(QStringLiteral(
                             "INSERT INTO Societes (RaisonSociale) VALUES ('L''Œuf « bio » de Zoé')")));
    return fichier;
  }
  QString SocieteDeLaBase() {
    // With no row, value(0) gives an empty string instead of an index error.
    const QStringList lignes = Lignes(QStringLiteral("SELECT RaisonSociale FROM Societes"));
    return lignes.value(0);
  }
  static void ChargerEcrans() {
    for (const char* nom : kEcransDonnees) Fenetres::Charger(QString::fromLatin1(nom));
  }
  // True as soon as one screen is loaded, so its being false proves them all unloaded. For the
  // opposite, a test that expects all of them kept must check them one by one.
  static bool UnEcranResteCharge() {
    for (const char* nom : kEcransDonnees)
      if (Fenetres::EstChargee(QString::fromLatin1(nom))) return true;
    return false;
  }
  QStringList Messages() const { return reponses->Textes(); }

  std::shared_ptr<LanceurTest> lanceur;
  QString depart;
};

TEST_F(PageBaseTest, UnBasculementOuvreLaNouvelleBasePuisEcritRedirectionHistoriqueEtRechargeLesEcrans) {
  const QString cible = SecondeBase();
  FormParametres* dialogue = Ouvrir();
  ASSERT_TRUE(dialogue);
  EXPECT_EQ(dialogue->BaseActuelle(), depart + QStringLiteral("/Brennix.dat"));
  ChargerEcrans();
  // Kept only to be compared with the later instance: the switch replaces this screen, so the
  // pointer must not be followed afterwards.
  QWidget* prospectAvant = Fenetres::Charger(QStringLiteral("FormProspect"));
  // Ticked in memory and not saved, to see that the switch leaves the mode off.
  Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), 1);

  Choisir(dialogue, cible);

  // A switch that succeeds says nothing, so any message here is a failure, and its text is
  // printed.
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
  const QString dossier = QFileInfo(cible).absolutePath();
  EXPECT_EQ(Principale::Chemin, dossier);
  EXPECT_EQ(OuvrirBase()->Fichier(), cible);
  EXPECT_EQ(SocieteDeLaBase(), QStringLiteral("L'Œuf « bio » de Zoé"));
  // The redirection names the folder, ended by CRLF, while the history names the database file
  // itself.
  EXPECT_EQ(Contenu(B::FichierRedirection()), (dossier + QStringLiteral("\r\n")).toUtf8());
  EXPECT_EQ(B::LireHistorique(), QStringList{cible});
  EXPECT_EQ(Principale::LocBase, QStringLiteral("Local"));
  EXPECT_EQ(Principale::Coche(QStringLiteral("ModeSynchro")), 0);
  EXPECT_FALSE(UnEcranResteCharge());
  // The company screen is a new one, and with an empty tree the home screen
  // comes in front.
  EXPECT_TRUE(Fenetres::EstChargee(QStringLiteral("FormProspect")));
  EXPECT_NE(Fenetres::Instance(QStringLiteral("FormProspect")), prospectAvant);
  EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("FormAccueil")));
  // The dialog is hidden, still loaded, and shows the new database.
  EXPECT_FALSE(dialogue->isVisible());
  EXPECT_EQ(Fenetres::Instance(NomsParametres::FormParametres::Nom), dialogue);
  EXPECT_EQ(dialogue->BaseActuelle(), cible);
  EXPECT_EQ(dialogue->BaseCible(), cible);
}

// The real company screen: rebuilt on the new database's companies; the
// home screen comes in front only when the new tree is empty.
TEST_F(PageBaseTest, LEcranDesSocietesMontreLesSocietesDeLaNouvelleBase) {
  // Puts the real company screen in place of the plain widget registered by SetUp, since the test
  // needs its tree.
  EnregistrerFenetresSocietes();
  const QString prospect = QString::fromLatin1(NomsSocietes::FormProspect::Nom);
  // Goes through the screen's name at each call and keeps no pointer, because the switch builds a
  // new screen.
  auto noeuds = [&prospect] { return Fenetres::Demander(prospect, NomsSocietes::FormProspect::NombreNoeuds).toInt(); };
  ASSERT_TRUE(Fenetres::AuPremierPlan(prospect));
  EXPECT_EQ(noeuds(), 0);
  FormParametres* dialogue = Ouvrir();
  Choisir(dialogue, SecondeBase());
  EXPECT_GT(noeuds(), 0);
  // Checked before the second switch: once the home screen has been loaded, its absence could no
  // longer be observed.
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormAccueil")));
  const QString vide = Dossier(QStringLiteral("vide")) + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(Schema::CreerBaseVide(vide));
  Choisir(dialogue, vide);
  EXPECT_EQ(noeuds(), 0);
  EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("FormAccueil")));
}

// Each file is refused before anything changes: the program stays on its
// database, writes no redirection nor history, keeps its screens, and the
// file is left byte for byte.
TEST_F(PageBaseTest, UnFichierQuiNeSOuvrePasNeChangeRien) {
  // A case prepares a file, queues the answers to the questions expected and gives a part of the
  // last message. The path is part of some messages, hence a search inside the text instead of an
  // equality.
  struct Cas {
    const char* nom;
    std::function<bool(const QString&)> preparer;
    QList<int> reponses;
    QString message;  // a part of the last message
  };
  // The empty file and the old database are refused by the user's answer, the others by the
  // program, which asks nothing. For the absent file the preparation creates nothing and just
  // reports success.
  const Cas cas[] = {
      {"base d'un autre programme", CreerBaseEtrangere, {}, kEtranger},
      {"fichier texte", [](const QString& f) { return Ecrire(f, "Bonjour, ceci n'est pas une base.\r\n"); }, {}, kEtranger},
      {"fichier vide, Non", [](const QString& f) { return Ecrire(f, {}); }, {Reponse::Non},
       QStringLiteral("est vide. Voulez-vous en faire une nouvelle base de données Brennix ?")},
      {"ancienne version, Annuler", CreerBaseV2, {Reponse::Annuler}, kQuestionMigrationV3},
      {"fichier absent", [](const QString&) { return true; }, {}, B::kPlusAccessible},
  };
  FormParametres* dialogue = Ouvrir();
  ASSERT_TRUE(dialogue);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each case has its own folder, so that no file of a former one can be taken for its own.
    const QString fichier = Dossier(QStringLiteral("refus/") + QString::fromUtf8(c.nom)) + QStringLiteral("/Brennix.dat");
    ASSERT_TRUE(c.preparer(fichier));
    // Empty for the absent file: the comparison after the attempt then shows that the program did
    // not create it.
    const QByteArray avant = Empreinte(fichier);
    ChargerEcrans();
    // Queued before the click, because the question is asked while the switch is running.
    for (int r : c.reponses) reponses->Prevoir(r);
    const qsizetype vus = Messages().size();

    Choisir(dialogue, fichier);

    // The messages pile up from one case to the next; without this strict increase, last() could
    // be the message of the previous case.
    ASSERT_GT(Messages().size(), vus);
    EXPECT_TRUE(Messages().last().contains(c.message)) << Messages().last().toStdString();
    EXPECT_EQ(Empreinte(fichier), avant);
    EXPECT_EQ(Principale::Chemin, depart);
    EXPECT_EQ(OuvrirBase()->Fichier(), depart + QStringLiteral("/Brennix.dat"));
    EXPECT_FALSE(QFileInfo::exists(B::FichierRedirection()));
    EXPECT_TRUE(B::LireHistorique().isEmpty());
    for (const char* nom : kEcransDonnees) EXPECT_TRUE(Fenetres::EstChargee(QString::fromLatin1(nom))) << nom;
    // A successful switch hides the dialog; after a refusal it stays in front for another choice.
    EXPECT_TRUE(dialogue->isVisible());
  }
}

TEST_F(PageBaseTest, UneBaseTenueParUnAutreProcessusEstRefuseeSansRienChanger) {
  const QString cible = SecondeBase();
  // The lock is taken once the second database is complete, and kept by this object until the end
  // of the test, so it covers the whole attempt.
  VerrouExterne verrou(cible);
  ASSERT_TRUE(verrou.Pret());
  FormParametres* dialogue = Ouvrir();
  Choisir(dialogue, cible);
  ASSERT_FALSE(Messages().isEmpty());
  // The two ends of the sentence are checked apart, which leaves free what stands between them.
  EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("La base de données ")) &&
              Messages().last().contains(QStringLiteral("n'a pas pu être ouverte")))
      << Messages().last().toStdString();
  EXPECT_EQ(Principale::Chemin, depart);
  EXPECT_FALSE(QFileInfo::exists(B::FichierRedirection()));
}

// An empty file after "Oui" and an old database after the confirmation: the
// switch is made on a database of the current schema.
TEST_F(PageBaseTest, UnFichierVideOuUneAncienneBaseDevientUneBaseAJourApresAccord) {
  struct Cas {
    const char* nom;
    std::function<bool(const QString&)> preparer;
    int reponse;
    QString question;
  };
  // The two questions take different answers: Oui for the empty file, Ok for the migration.
  const Cas cas[] = {
      {"vide", [](const QString& f) { return Ecrire(f, {}); }, Reponse::Oui,
       QStringLiteral("est vide. Voulez-vous en faire une nouvelle base de données Brennix ?")},
      {"v2", CreerBaseV2, Reponse::Ok, kQuestionMigrationV3},
  };
  // One dialog serves both cases: the second switch starts from the database made by the first,
  // with the dialog shown again by the click.
  FormParametres* dialogue = Ouvrir();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const QString fichier = Dossier(QString::fromLatin1(c.nom)) + QStringLiteral("/Brennix.dat");
    ASSERT_TRUE(c.preparer(fichier));
    reponses->Prevoir(c.reponse);
    Choisir(dialogue, fichier);
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(Messages().last().contains(c.question)) << Messages().last().toStdString();
    EXPECT_EQ(Principale::Chemin, QFileInfo(fichier).absolutePath());
    // The file must now be recognised as the program's own and need no migration, whether it began
    // with zero bytes or with the former schema.
    EXPECT_EQ(Schema::Reconnaitre(fichier), Schema::NatureFichier::Brennix);
    EXPECT_FALSE(Schema::AMigrer(*OuvrirBase()));
    EXPECT_TRUE(Lignes(QStringLiteral("SELECT count(*) FROM Requetes")).value(0).toInt() >= 0);
  }
}

// A folder's database is its Brennix.dat: the day's backup copy, or any
// other name, picked in the file dialog is said and nothing changes; the
// redirection and the history are not written.
TEST_F(PageBaseTest, UnFichierAutreQueBrennixDatEstRefuseSansRienChanger) {
  const QString cible = SecondeBase(QStringLiteral("Société d'Aubin"));
  const QString dossier = QFileInfo(cible).absolutePath();
  FormParametres* dialogue = Ouvrir();
  // A dated copy, an unrelated name, and the right name in capitals: the last one shows that the
  // comparison heeds the case, even for the extension.
  for (const char* nom : {"Brennix-27-12-2026.dat", "QuorvelDB.dat", "BRENNIX.DAT"}) {
    SCOPED_TRACE(nom);
    const QString choisi = dossier + u'/' + QString::fromLatin1(nom);
    ASSERT_TRUE(Ecrire(choisi, "copie"));
    const int avant = reponses->Questions().size();
    Choisir(dialogue, choisi);
    // Exactly one message for each refusal, with no question asked besides.
    ASSERT_EQ(reponses->Textes().mid(avant).size(), 1);
    EXPECT_TRUE(reponses->Textes().last().startsWith(QStringLiteral("Le fichier ") + QDir::toNativeSeparators(choisi) +
                                                     QStringLiteral(" n'est pas une base de données Brennix")))
        << reponses->Textes().last().toStdString();
    EXPECT_EQ(Principale::Chemin, depart);
    EXPECT_FALSE(QFileInfo::exists(B::FichierRedirection()));
    EXPECT_FALSE(QFileInfo::exists(B::FichierHistorique()));
    EXPECT_EQ(Contenu(choisi), QByteArray("copie"));
    // A cancel afterwards does not switch to the refused file.
    Choisir(dialogue, QString());
    // A cancel may reconnect the database in use; the refused file must not have been kept as the
    // target, or this would move to it.
    EXPECT_EQ(Principale::Chemin, depart);
  }
  // Its Brennix.dat is taken.
  Choisir(dialogue, cible);
  // This file lies in the same folder as the three refused ones, so the folder was not the reason
  // for the refusals.
  EXPECT_EQ(Principale::Chemin, dossier);
}

// The redirection and the history name a folder with any letters as it was
// chosen, in UTF-8, and the start-up reads them back so; the files of earlier
// versions, in Windows-1252, still read.
TEST_F(PageBaseTest, LaRedirectionEtLHistoriqueGardentTousLesCaracteres) {
  // Ł, ź and ş have no place in Windows-1252: written in that encoding, the folder's name would be
  // lost and the next start could not find it.
  const QString cible = SecondeBase(QStringLiteral("Łódź – Güneş"));
  const QString dossier = QFileInfo(cible).absolutePath();
  FormParametres* dialogue = Ouvrir();
  Choisir(dialogue, cible);
  ASSERT_EQ(Principale::Chemin, dossier);
  // Compared byte by byte, which also shows that the file starts with no byte order mark and ends
  // with CRLF.
  EXPECT_EQ(Contenu(B::FichierRedirection()), dossier.toUtf8() + "\r\n");
  EXPECT_EQ(Contenu(B::FichierHistorique()), cible.toUtf8() + "\r\n");
  EXPECT_EQ(Redirection::Lire(B::FichierRedirection()), dossier);
  EXPECT_EQ(B::LireHistorique(), QStringList{cible});

  // A byte E9 followed by a plain letter is not valid UTF-8, so the first file is read as
  // Windows-1252. The second has a byte order mark, to be dropped, and bare LF endings. The third
  // has a blank line, skipped, and a last line with no ending, still read. The literals are cut
  // after some escapes because a following letter such as 'e' or 'd' would be taken as another
  // hexadecimal digit.
  const struct {
    QByteArray octets;
    QStringList lignes;
  } cas[] = {
      {QByteArray("C:\\Donn\xE9" "es\\Soci\xE9t\xE9\r\n"), {QStringLiteral("C:\\Données\\Société")}},
      {QByteArray("\xEF\xBB\xBF/srv/\xC5\x81\xC3\xB3" "d\xC5\xBA\n/srv/b\n"), {QStringLiteral("/srv/Łódź"), QStringLiteral("/srv/b")}},
      {QByteArray("/srv/a\r\n\r\n/srv/b"), {QStringLiteral("/srv/a"), QStringLiteral("/srv/b")}},
  };
  for (const auto& c : cas) {
    ASSERT_TRUE(Ecrire(B::FichierHistorique(), c.octets));
    EXPECT_EQ(Redirection::LireLignes(B::FichierHistorique()), c.lignes) << c.octets.toStdString();
  }
}

TEST_F(PageBaseTest, LHistoriqueGardeLOrdreDePremierUsageEtLaBaseLocaleReecritLaRedirection) {
  const QString x = SecondeBase(QStringLiteral("x"));
  const QString y = SecondeBase(QStringLiteral("y"));
  // The link to the local database needs a file at that place; without it, the click gives a
  // message and no switch.
  ASSERT_TRUE(Schema::CreerBaseVide(B::BaseLocale()));
  FormParametres* dialogue = Ouvrir();
  Choisir(dialogue, x);
  Choisir(dialogue, y);
  Choisir(dialogue, x);
  // The choices were x, y, then x again: the third one adds no entry and does not move x to the
  // end.
  EXPECT_EQ(B::LireHistorique(), (QStringList{x, y}));
  EXPECT_EQ(Principale::Chemin, QFileInfo(x).absolutePath());

  Cliquer(Controle<QLabel>(dialogue, "Label5_48"));
  EXPECT_EQ(Principale::Chemin, DossierProduit());
  // Going back to the local database rewrites the redirection with the program's own folder
  // instead of deleting it.
  EXPECT_EQ(Contenu(B::FichierRedirection()), (DossierProduit() + QStringLiteral("\r\n")).toUtf8());
  // The local database enters the history as any other, at the end since this is its first use.
  EXPECT_EQ(B::LireHistorique(), (QStringList{x, y, B::BaseLocale()}));
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
}

TEST_F(PageBaseTest, LesLiensDeLaPageDisentQuandRienNeSePasse) {
  FormParametres* dialogue = Ouvrir();
  // The file dialog cancelled right after the opening: nothing at all.
  Choisir(dialogue, QString());
  // No switch has been made yet, so the cancel is silent. The messages below are then numbered
  // from 0, one for each refused action.
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Principale::Chemin, depart);
  // No local database.
  Cliquer(Controle<QLabel>(dialogue, "Label5_48"));
  // Nothing was created at the local place in this test, so the link finds no database there.
  EXPECT_EQ(Messages().value(0), B::kLocaleInaccessible);
  // A folder the program cannot write to.
  Choisir(dialogue, QStringLiteral("/proc/Brennix.dat"));
  // /proc accepts no new file, whatever the rights of the process. The file's name is the right
  // one, so it cannot be the cause of the refusal.
  EXPECT_EQ(Messages().value(1), B::kDossierInaccessible);
  // Without the administration right.
  const QString cible = SecondeBase();
  // Withdrawn last, once the second database exists: the earlier refusals thus owe nothing to the
  // rights.
  Principale::Droits = kNonAdministrateur;
  Choisir(dialogue, cible);
  EXPECT_EQ(Messages().value(2), QStringLiteral("Vous n'avez pas les habilitations suffisantes pour effectuer cette opération"));
  EXPECT_EQ(Principale::Chemin, depart);
  EXPECT_FALSE(QFileInfo::exists(B::FichierRedirection()));
  // Three refusals, three messages: the cancel added none.
  EXPECT_EQ(Messages().size(), 3);
}

TEST_F(PageBaseTest, UneAnnulationApresUnBasculementReconnecteLaMemeBase) {
  const QString cible = SecondeBase();
  FormParametres* dialogue = Ouvrir();
  Choisir(dialogue, cible);
  ASSERT_EQ(Principale::Chemin, QFileInfo(cible).absolutePath());
  // The first switch unloaded these screens; they are loaded again so that a second unloading can
  // be seen.
  ChargerEcrans();
  Choisir(dialogue, QString());
  EXPECT_EQ(Principale::Chemin, QFileInfo(cible).absolutePath());
  // The current folder is the same before and after, so the unloaded screens are what shows that a
  // reconnection took place.
  EXPECT_FALSE(UnEcranResteCharge());
  EXPECT_EQ(B::LireHistorique(), QStringList{cible});
}

TEST_F(PageBaseTest, LHistoriqueSeDoubleCliqueEtSEfface) {
  const QString x = SecondeBase(QStringLiteral("x"));
  const QString disparue = Dossier(QStringLiteral("disparue")) + QStringLiteral("/Brennix.dat");
  // Written before the dialog opens, because the list is filled from this file. The first entry
  // names a database that does not exist, and no CRLF ends the last line, which the comparison
  // further down relies on.
  ASSERT_TRUE(Fichiers::EcrireFichier(B::FichierHistorique(), disparue + QStringLiteral("\r\n") + x, 0));
  FormParametres* dialogue = Ouvrir();
  auto* liste = Controle<QListWidget>(dialogue, "ListeBases");
  ASSERT_EQ(liste->count(), 2);
  // A simple click comes before the double click, as with a real mouse. The row's place is
  // computed at each call, in the coordinates of the viewport that gets the event.
  auto doubleCliquer = [liste](int ligne) {
    const QPoint point = liste->visualItemRect(liste->item(ligne)).center();
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, point);
  };
  // A database that is gone is reported without asking for a confirmation, so no answer is queued.
  doubleCliquer(0);
  EXPECT_EQ(Messages(), QStringList{B::kPlusAccessible});
  EXPECT_EQ(Principale::Chemin, depart);
  // Cancelled, then confirmed.
  reponses->Prevoir(Reponse::Annuler);
  doubleCliquer(1);
  EXPECT_EQ(Principale::Chemin, depart);
  reponses->Prevoir(Reponse::Ok);
  doubleCliquer(1);
  EXPECT_EQ(Messages().last(), B::kQuestionConnexion + x + QStringLiteral(" ?"));
  EXPECT_EQ(Principale::Chemin, QFileInfo(x).absolutePath());
  // A known database: the history stays as it was.
  EXPECT_EQ(Fichiers::LireFichier(B::FichierHistorique()), disparue + QStringLiteral("\r\n") + x);

  // The switch hid the dialog, and it must be visible to take the click.
  dialogue->show();
  Cliquer(Controle<QLabel>(dialogue, "Label15"));
  // The file is removed, not just emptied, and the list on the page is emptied with it.
  EXPECT_FALSE(QFileInfo::exists(B::FichierHistorique()));
  EXPECT_EQ(liste->count(), 0);
}

// The settings are those of the database in use: the holders reloaded from
// it (a setting the new one lacks does not keep the former one's value), and
// the hidden dialog's boxes copied from them; the month's agenda cache of the
// former database is gone.
TEST_F(PageBaseTest, ApresUnBasculementLesParametresSontCeuxDeLaNouvelleBase) {
  Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("L'Œuvre « Réunie »"));
  // Saved in the first database before leaving it: the switch reloads the settings, so a value
  // held only in memory could not come back at the end of the test.
  ASSERT_TRUE(EnregistrerParametres());
  const QString cible = SecondeBase();
  // The cache bears the user and the day, not the database, so the former database's agenda would
  // be shown for the new one if the file stayed.
  const QString cache = Agenda::FichierCacheCal(Principale::Utilisateur(), Horloge::Aujourdhui());
  ASSERT_TRUE(Ecrire(cache, "1;2;3"));
  // Page 0 holds the company name's box; the box keeps its pointer through the switch, as the
  // dialog is hidden and not rebuilt.
  FormParametres* dialogue = Ouvrir(0);
  auto* raison = Controle<QLineEdit>(dialogue, "RaisonSociale");
  EXPECT_EQ(raison->text(), QStringLiteral("L'Œuvre « Réunie »"));
  Choisir(dialogue, cible);
  ASSERT_EQ(Principale::Chemin, QFileInfo(cible).absolutePath());
  EXPECT_FALSE(QFileInfo::exists(cache));
  // The new database has no such setting: the value must be empty, not the one left in memory by
  // the former database.
  EXPECT_EQ(Principale::Texte(QStringLiteral("RaisonSociale")), QString());
  EXPECT_EQ(raison->text(), QString());
  // Back to the first one through its history entry's reconnection.
  reponses->Prevoir(Reponse::Ok);
  QString baseCible;
  ASSERT_TRUE(BaseDeDonnees::ReconnecterHistorique(depart + QStringLiteral("/Brennix.dat"), baseCible));
  // The value returns from the first database, which shows that the switch did not save the
  // emptied settings over it.
  EXPECT_EQ(Principale::Texte(QStringLiteral("RaisonSociale")), QStringLiteral("L'Œuvre « Réunie »"));
}

TEST_F(PageBaseTest, LesLiensOuvrentLEmplacementEtLaPageDeMiseEnReseau) {
  FormParametres* dialogue = Ouvrir();
  Cliquer(Controle<QLabel>(dialogue, "Label17"));
  // The launcher only records what it is asked to open, so the paths pile up in order and no file
  // manager starts.
  EXPECT_EQ(lanceur->documents, QStringList{depart});
  Cliquer(Controle<QLabel>(dialogue, "Label5_77"));
  EXPECT_EQ(dialogue->Page(), 12);
  Cliquer(Controle<QLabel>(dialogue, "OuvrirEmplacement"));
  Cliquer(Controle<QLabel>(dialogue, "Label5_72"));
  // The second link opens the folder of the database, as Label17 did, and the third its parent
  // folder.
  EXPECT_EQ(lanceur->documents, (QStringList{depart, depart, QFileInfo(depart).absolutePath()}));
  // The cloud entry, its link and its picture, shows the Internet
  // synchronisation page.
  for (const char* nom : {"Label5_40", "Cloud"}) {
    // The previous click left the dialog on page 19; without this return, the second entry could
    // pass without doing anything.
    dialogue->AfficherParam(8);
    Cliquer(Controle<QLabel>(dialogue, nom));
    EXPECT_EQ(dialogue->Page(), 19) << nom;
  }
  dialogue->AfficherParam(12);
  // "Cliquer ici pour désigner le nouvel emplacement" is the file dialog.
  const QString cible = SecondeBase();
  // Set directly and not through Choisir, which would go back to page 8 and click the other
  // button.
  dialogue->ChoisirFichierBase = [cible] { return cible; };
  Cliquer(Controle<QLabel>(dialogue, "Label6"));
  EXPECT_EQ(Principale::Chemin, QFileInfo(cible).absolutePath());
}

// Folders under <root>/partage count as a network share.
class LiensBaseTest : public PageBaseTest {
 protected:
  void SetUp() override {
    PageBaseTest::SetUp();
    partage = Dossier(QStringLiteral("partage"));
    // A local copy for the lambda to capture by value, so that the network test does not depend on
    // the fixture object. It goes by prefix: <root>/partage/commune is shared, <root>/disque is
    // not.
    const QString racine = partage;
    Environnement::DefinirTesteurReseau([racine](const QString& d) { return d.startsWith(racine); });
  }
  QString partage;
};

TEST_F(LiensBaseTest, LeLienCollaboratifReprendLaDerniereBasePartageeAutreQueLActuelle) {
  const QString locale = B::BaseLocale();
  const QString a = partage + QStringLiteral("/Société A/Brennix.dat");
  const QString b = partage + QStringLiteral("/l'équipe/Brennix.dat");
  const QString ailleurs = Dossier(QStringLiteral("disque")) + QStringLiteral("/Brennix.dat");
  // Builds the caption expected for a shared database: the fixed beginning, then its folder,
  // without the file's name, as normalised by the program.
  auto libelle = [](const QString& f) -> QString {
    return B::kLibelleBaseSur + TraitementChaines::NormaliserTexte(QFileInfo(f).absolutePath());
  };
  // Within this test this name hides the fixture's starting folder: here it is the caption the
  // link has when there is no shared database to offer.
  const QString depart = QStringLiteral("Se connecter à une base collaborative");
  struct Cas {
    const char* nom;
    QString actuelle;
    QStringList historique;
    bool collaborative;
    QString libelle;
    QString fichier;
  };
  // With the local database in use and the history a, local, b, the link offers b, the last shared
  // entry. With a in use, it shows a itself and the state is collaborative. With nothing shared,
  // the caption is unchanged and the file empty.
  const Cas cas[] = {
      {"locale, rien de partagé", locale, {locale, ailleurs}, false, depart, QString()},
      {"locale, deux partages", locale, {a, locale, b}, false, libelle(b), b},
      {"partagée, une autre dans l'historique", a, {b, a}, true, libelle(a), a},
      {"partagée seule", a, {a}, true, libelle(a), a},
      {"historique vide", ailleurs, {}, false, depart, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The state is computed from the arguments alone here, so no dialog is opened and none of
    // these files has to exist.
    const B::EtatLiens etat = B::Liens(c.actuelle, c.historique, depart);
    EXPECT_EQ(etat.collaborative, c.collaborative);
    EXPECT_EQ(etat.libelle, c.libelle);
    EXPECT_EQ(etat.fichier, c.fichier);
  }
  EXPECT_EQ(B::LocBase(partage + QStringLiteral("/Société A")), QStringLiteral("Réseau"));
  EXPECT_EQ(B::LocBase(QFileInfo(ailleurs).absolutePath()), QStringLiteral("Local"));
  // The program's own data folder is never collaborative.
  Environnement::DefinirTesteurReseau([](const QString&) { return true; });
  // The network test now answers yes for any folder, so this result can only come from the
  // exception made for the local database.
  EXPECT_FALSE(B::EstCollaborative(locale));
}

TEST_F(LiensBaseTest, LeSchemaMontreLaConnexionActiveEtSesLignesPulsent) {
  // Gathers a line's width, style and colour in one tuple, so that a single comparison covers its
  // whole look.
  auto style = [](QWidget* dialogue, const char* nom) {
    QWidget* ligne = Controle(dialogue, nom);
    return std::tuple{ligne->property("BorderWidth").toInt(), ligne->property("BorderStyle").toInt(),
                      ligne->property("BorderColor").value<QColor>()};
  };
  const auto actif = std::tuple{3, 1, QColor(0x00, 0xC0, 0x00)};
  const auto inactif = std::tuple{1, 3, QColor(Qt::black)};
  const auto synchro = std::tuple{2, 1, QColor(0x00, 0xC0, 0x00)};
  FormParametres* dialogue = Ouvrir();
  auto* minuterie = Controle<QTimer>(dialogue, "Timer1");
  EXPECT_TRUE(minuterie->isActive());
  // The pulse beats every 500 ms; the test calls the slot itself below, so it does not have to
  // wait for the beats.
  EXPECT_EQ(minuterie->interval(), 500);
  EXPECT_EQ(style(dialogue, "Line5"), actif);
  EXPECT_EQ(style(dialogue, "Line10"), inactif);
  auto couleur = [dialogue](const char* nom) {
    return Controle<QLabel>(dialogue, nom)->palette().color(QPalette::WindowText);
  };
  EXPECT_EQ(couleur("Label5_48"), QColor(0xA0, 0xA0, 0xA0));
  EXPECT_EQ(couleur("Label5_87"), QColor(0x40, 0x40, 0x40));

  dialogue->Timer1_Timer();
  // The active line goes from 3 to 2, then back to 3 at the next beat, while the inactive one
  // stays at 1.
  EXPECT_EQ(std::get<0>(style(dialogue, "Line5")), 2);
  EXPECT_EQ(std::get<0>(style(dialogue, "Line10")), 1);
  dialogue->Timer1_Timer();
  EXPECT_EQ(std::get<0>(style(dialogue, "Line5")), 3);

  // The synchronised mode ticked on page 19 draws the local paths.
  dialogue->AfficherParam(20);
  // Clicked near the top left corner, on the button's indicator, since the centre of a wide
  // control may lie outside its active area.
  QTest::mouseClick(Controle<QRadioButton>(dialogue, "ChoixSynchro4"), Qt::LeftButton, {}, QPoint(8, 8));
  Cliquer(Controle<QPushButton>(dialogue, "SuivantSynchro"));
  ASSERT_EQ(dialogue->Page(), 19);
  QTest::mouseClick(Controle<QCheckBox>(dialogue, "ModeSynchro"), Qt::LeftButton, {}, QPoint(8, 8));
  for (const char* nom : {"Line17", "Line18", "Line14", "Line15"}) EXPECT_EQ(style(dialogue, nom), synchro) << nom;
  // These paths belong to the shared case and must stay inactive while the database is local.
  for (const char* nom : {"Line16", "Line19", "Line20"}) EXPECT_EQ(style(dialogue, nom), inactif) << nom;
  dialogue->Timer1_Timer();
  // Among the synchronised lines, Line17 pulses, from 2 to 3, and Line18 keeps its width.
  EXPECT_EQ(std::get<0>(style(dialogue, "Line17")), 3);
  EXPECT_EQ(std::get<0>(style(dialogue, "Line18")), 2);
  // Unticked: the paths keep their look.
  QTest::mouseClick(Controle<QCheckBox>(dialogue, "ModeSynchro"), Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(std::get<0>(style(dialogue, "Line18")), 2);

  // On a shared database: the collaborative line and the shared paths.
  const QString cible = partage + QStringLiteral("/commune/Brennix.dat");
  QDir().mkpath(QFileInfo(cible).absolutePath());
  ASSERT_TRUE(Schema::CreerBaseVide(cible));
  Choisir(dialogue, cible);
  ASSERT_EQ(Principale::Chemin, QFileInfo(cible).absolutePath());
  EXPECT_EQ(Principale::LocBase, QStringLiteral("Réseau"));
  // The two connections exchange their looks: Line10 becomes the active one and Line5 goes back to
  // the inactive look.
  EXPECT_EQ(style(dialogue, "Line10"), actif);
  EXPECT_EQ(style(dialogue, "Line5"), inactif);
  // The captions swap their greys as well: the lighter one marks the connection in use, the darker
  // one the other.
  EXPECT_EQ(couleur("Label5_48"), QColor(0x40, 0x40, 0x40));
  EXPECT_EQ(couleur("Label5_87"), QColor(0xA0, 0xA0, 0xA0));
  // The tooltip gives the full path as it is, file name included, while the caption shows the
  // normalised folder.
  EXPECT_EQ(Controle<QLabel>(dialogue, "Label5_87")->toolTip(), cible);
  EXPECT_EQ(Controle<QLabel>(dialogue, "Label5_87")->text(),
            B::kLibelleBaseSur + TraitementChaines::NormaliserTexte(QFileInfo(cible).absolutePath()));
}

}  // namespace
