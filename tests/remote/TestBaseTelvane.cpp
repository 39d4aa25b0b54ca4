// Where Telvane finds the database at start-up, and how it opens it: real
// files in temporary folders, another process holding the file, a file
// nobody may write, a file that is not a database.

#include "TelvaneTest.h"
#include "VerrouExterne.h"
#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "platform/Environnement.h"
#include "remote/ModSysteme.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

namespace {

using remote::FormRemote;

// Two steps of Telvane's start are run here on prepared folders: remote::VerifierBase, which
// settles on a folder, and remote::OuvrirBase, which opens the database in it. The tests of the
// second skip the first and name the folder with DefinirChemin. Files, planned answers and the
// network test must be in place before the call, which uses them at once. The outcome is read from
// the single FormRemote instance, the messages shown and, for the choice of folder, the error
// logs.
enum class Redirection { Aucune, VersBase, VersDossierSansBase, VersDossierAbsent, LigneVide };

// One row of the table: the fields up to temoin lay out the files, the others say what
// VerifierBase must do with them. A row with a redirection also needs a local folder, since
// redirection.txt is written there.
struct CasLocalisation {
  const char* nom;
  bool baseLocale;  // the all-users product folder holds the database
  bool produitSansBase;  // only the user's product folder, empty, exists
  Redirection redirection;
  bool temoin;
  bool continue_;
  // Tells whether the redirection's target, and not the local folder, must end up as the path; the
  // witness file is put in that same folder.
  bool cheminRedirige;
  QStringList messages;
  // Number of error records expected under the name ModSysteme.VerifierBase.
  int records;
};

class LocalisationBase : public TelvaneTest, public ::testing::WithParamInterface<CasLocalisation> {};

TEST_P(LocalisationBase, ChoisitLeDossierOuTermine) {
  const CasLocalisation& cas = GetParam();
  QString local;
  if (cas.baseLocale) local = ProduitLocal();
  if (cas.produitSansBase) local = Dossier(QStringLiteral("appdata/Brennix"));
  QString cible;
  switch (cas.redirection) {
    case Redirection::Aucune: break;
    case Redirection::VersBase: cible = DossierAvecBase(QStringLiteral("partage l'équipe")); break;
    case Redirection::VersDossierSansBase: cible = Dossier(QStringLiteral("partage vide")); break;
    // Built from Racine() and not with Dossier, so that the folder does not exist.
    case Redirection::VersDossierAbsent: cible = Racine() + QStringLiteral("/partage non monté"); break;
    // The target stays empty, so the file written below begins with an empty line.
    case Redirection::LigneVide: break;
  }
  // Written as the settings dialog writes it: the ANSI code page, CR LF.
  if (cas.redirection != Redirection::Aucune) {
    // The second line must be ignored: taken into the path, it would make the redirected rows miss
    // their folder.
    ASSERT_TRUE(Fichiers::EcrireFichier(local + QStringLiteral("/redirection.txt"),
                                        cible + QStringLiteral("\r\nligne suivante"), 0));
  }
  const QString dossierBase = cas.cheminRedirige ? cible : local;
  if (cas.temoin) Ecrire(dossierBase + QStringLiteral("/TemoinWA.txt"), "jdupont - POSTE-2\r\n");

  int fins = 0;
  // Ties the connection to this test: FormRemote outlives it, and the lambda holds a reference to
  // the local counter. Declared after fins, it is destroyed first.
  QObject contexte;
  QObject::connect(&FormRemote::Instance(), &FormRemote::FinDemandee, &contexte, [&] { ++fins; });

  EXPECT_EQ(remote::VerifierBase(), cas.continue_);
  EXPECT_EQ(reponses->Textes(), cas.messages);
  EXPECT_EQ(FormRemote::Instance().Terminer, !cas.continue_);
  // The end must be asked for exactly once, not merely at least once.
  EXPECT_EQ(fins, cas.continue_ ? 0 : 1);
  EXPECT_EQ(RecordsErreur(QStringLiteral("ModSysteme.VerifierBase")), cas.records) << qPrintable(JournalErreurs());
  if (cas.continue_) {
    EXPECT_EQ(FormRemote::Instance().Chemin(), dossierBase);
    EXPECT_EQ(FormRemote::Instance().BaseDeDonnees(), dossierBase + QStringLiteral("/Brennix.dat"));
    // The current folder is the local one even when the database is redirected. The canonical path
    // is compared because currentPath() gives the folder with symbolic links resolved.
    EXPECT_EQ(QDir::currentPath(), QDir(local).canonicalPath());
  }
  if (cas.redirection == Redirection::VersDossierAbsent) {
    EXPECT_TRUE(JournalErreurs().contains(cible)) << qPrintable(JournalErreurs());
  }
}

const QStringList kAucun;
const QStringList kInaccessible{remote::kMessageCheminInaccessible};
const QStringList kDejaLance{remote::kMessageServeurDejaLance};

// Neighbouring rows differ in how they fail. A redirection to a folder without a database falls
// back silently to the local one, while an unreachable folder stops Telvane with a record and no
// message. No product folder at all gives a message and no record; an empty one gives the reverse.
// A witness file only warns, and the start goes on. The names become test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cas, LocalisationBase,
    ::testing::Values(
        CasLocalisation{"redirigeeVersUneBase", true, false, Redirection::VersBase, false, true, true, kAucun, 0},
        CasLocalisation{"redirigeeVersUnDossierSansBase", true, false, Redirection::VersDossierSansBase, false, true,
                        false, kAucun, 0},
        CasLocalisation{"redirigeeVersUnDossierInjoignable", true, false, Redirection::VersDossierAbsent, false,
                        false, false, kAucun, 1},
        CasLocalisation{"redirectionVide", true, false, Redirection::LigneVide, false, true, false, kAucun, 0},
        CasLocalisation{"sansRedirection", true, false, Redirection::Aucune, false, true, false, kAucun, 0},
        CasLocalisation{"dossierProduitAbsent", false, false, Redirection::Aucune, false, false, false, kInaccessible,
                        0},
        CasLocalisation{"aucuneBaseDansLeDossier", false, true, Redirection::Aucune, false, false, false, kAucun, 1},
        CasLocalisation{"temoinDUnAutreServeur", true, false, Redirection::Aucune, true, true, false, kDejaLance, 0},
        CasLocalisation{"temoinDansLeDossierRedirige", true, false, Redirection::VersBase, true, true, true,
                        kDejaLance, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

class OuvertureTelvane : public TelvaneTest {};

TEST_F(OuvertureTelvane, UneBaseInscriptibleSOuvreEnEcritureAChaqueAppelSurUneNouvelleConnexion) {
  FormRemote::Instance().DefinirChemin(DossierAvecBase(QStringLiteral("base")));
  const auto base = remote::OuvrirBase();
  ASSERT_TRUE(base);
  EXPECT_FALSE(base->EstLectureSeule());
  EXPECT_EQ(FormRemote::Instance().BaseOK, QStringLiteral("1"));
  EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Liens (TitreLien) VALUES ('l''été')")));
  const auto autre = remote::OuvrirBase();
  ASSERT_TRUE(autre);
  // Both connections are still held here, so different addresses do mean two objects. The row read
  // next through the second was written through the first.
  EXPECT_NE(autre.get(), base.get());
  EXPECT_EQ(autre->Valeur(QStringLiteral("SELECT TitreLien FROM Liens")).valeur.toString(), QStringLiteral("l'été"));
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

// A file nobody may write, the administrator's account included.
bool ProtegerEnEcriture(const QString& fichier) {
  // The immutable flag stops even the administrator, but setting it needs rights and a file system
  // that knows it. Otherwise the permissions are reduced, and isWritable() tells whether that was
  // enough: for the administrator it is not, and the result is false.
  if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), fichier}) == 0) return true;
  QFile(fichier).setPermissions(QFileDevice::ReadOwner);
  return !QFileInfo(fichier).isWritable();
}

TEST_F(OuvertureTelvane, UneBaseProtegeeSOuvreEnLectureSeuleApresLaPauseSansFigerLaFenetre) {
  const QString dossier = DossierAvecBase(QStringLiteral("protegee"));
  const QString fichier = dossier + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(ProtegerEnEcriture(fichier)) << "no way to write-protect a file here";
  FormRemote::Instance().DefinirChemin(dossier);
  ReglagesBase::Courants().delaiReessaiMs = 400;

  // The window's timers keep running during the pause.
  int battements = 0;
  // These ticks come only if OuvrirBase lets events run while it waits. A pause of 400 ms has room
  // for about 20 of them; asking for 5 leaves a margin for a slow machine.
  QTimer peinture;
  QObject::connect(&peinture, &QTimer::timeout, [&] { ++battements; });
  peinture.start(20);
  QElapsedTimer chrono;
  chrono.start();
  const auto base = remote::OuvrirBase();
  const qint64 duree = chrono.elapsed();
  // Done before the first assertion that can leave the test, since an immutable file could not be
  // deleted with the temporary folder.
  QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), fichier});

  ASSERT_TRUE(base);
  EXPECT_TRUE(base->EstLectureSeule());
  EXPECT_EQ(FormRemote::Instance().BaseOK, QStringLiteral("1"));
  EXPECT_GE(duree, 400);
  EXPECT_GE(battements, 5);
  EXPECT_TRUE(reponses->Textes().isEmpty());
  EXPECT_FALSE(FormRemote::Instance().Terminer);
}

struct CasBaseTenue {
  const char* nom;
  bool reseau;
  // Answers given to the messages, in the order they appear.
  QList<int> reponsesPrevues;
  bool ouverteEnLocal;
};

class BaseTenue : public TelvaneTest, public ::testing::WithParamInterface<CasBaseTenue> {};

TEST_P(BaseTenue, DitLaRaisonPuisProposeLaBaseLocaleSurUnPartage) {
  const CasBaseTenue& cas = GetParam();
  // Made in each row, so that the row without a share shows that an available local database is
  // not offered there.
  const QString local = ProduitLocal();
  const QString partage = DossierAvecBase(QStringLiteral("partage"));
  VerrouExterne verrou(partage + QStringLiteral("/Brennix.dat"));
  // Without the lock in place the database would simply open and the test would prove nothing.
  ASSERT_TRUE(verrou.Pret());
  // Only paths under the share can count as network ones, so the local folder stays local in each
  // row.
  Environnement::DefinirTesteurReseau([&](const QString& dossier) { return cas.reseau && dossier.startsWith(partage); });
  FormRemote& etat = FormRemote::Instance();
  etat.DefinirChemin(partage);
  for (int reponse : cas.reponsesPrevues) reponses->Prevoir(reponse);

  const auto base = remote::OuvrirBase();

  const QStringList textes = reponses->Textes();
  ASSERT_GE(textes.size(), 1);
  EXPECT_TRUE(textes.at(0).startsWith(remote::kMessageProblemeOuverture)) << qPrintable(textes.at(0));
  // A longer text than the fixed opening means that a reason follows it.
  EXPECT_GT(textes.at(0).size(), remote::kMessageProblemeOuverture.size());
  if (cas.reseau) {
    ASSERT_EQ(textes.size(), 2);
    EXPECT_EQ(textes.at(1), remote::kQuestionBaseLocale);
    EXPECT_EQ(reponses->Questions().at(1).style, 1);
  } else {
    EXPECT_EQ(textes.size(), 1);
  }
  // A database held by another process does not end Telvane, even when the local one is refused.
  EXPECT_FALSE(etat.Terminer);
  if (cas.ouverteEnLocal) {
    ASSERT_TRUE(base);
    // Compared as QDir so that two spellings of the same folder are equal.
    EXPECT_EQ(QDir(etat.Chemin()), QDir(local));
    EXPECT_EQ(base->Fichier(), local + QStringLiteral("/Brennix.dat"));
    EXPECT_EQ(etat.BaseOK, QStringLiteral("1"));
  } else {
    EXPECT_FALSE(base);
    EXPECT_EQ(etat.Chemin(), partage);
    EXPECT_EQ(etat.BaseOK, QStringLiteral("0"));
  }
}

// The two share rows differ only in the second answer: Ok moves Telvane to the local database,
// Annuler leaves the path on the share with nothing open.
INSTANTIATE_TEST_SUITE_P(Cas, BaseTenue,
                         ::testing::Values(CasBaseTenue{"dossierLocal", false, {Reponse::Ok}, false},
                                           CasBaseTenue{"partageAccepte", true, {Reponse::Ok, Reponse::Ok}, true},
                                           CasBaseTenue{"partageRefuse", true, {Reponse::Ok, Reponse::Annuler}, false}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(OuvertureTelvane, UnFichierQuiNEstPasUneBaseEstDitEtTermineTelvane) {
  const QString dossier = Dossier(QStringLiteral("illisible"));
  Ecrire(dossier + QStringLiteral("/Brennix.dat"), QByteArray(8192, 'x'));
  FormRemote& etat = FormRemote::Instance();
  etat.DefinirChemin(dossier);
  // Set to "1" beforehand so that the "0" checked below can only come from the failed opening.
  etat.BaseOK = QStringLiteral("1");
  EXPECT_FALSE(remote::OuvrirBase());
  EXPECT_EQ(reponses->Textes(), QStringList{remote::kMessageBaseIllisible});
  EXPECT_EQ(etat.BaseOK, QStringLiteral("0"));
  // Unlike a database that is merely held, an unreadable one asks Telvane to end.
  EXPECT_TRUE(etat.Terminer);
}

}  // namespace
