// Telvane's window logic without the window: start-up, serving on and off,
// the files it owns byte for byte, the address and its uses.

#include "LanceurTest.h"
#include "VerrouExterne.h"
#include "core/Fichiers.h"
#include "TelvaneTest.h"
#include "core/ReglagesInstallation.h"
#include "platform/RegistreProcessus.h"
#include "remote/BoucleInterrogation.h"
#include "remote/FormRemote.h"
#include "remote/ModSysteme.h"
#include "remote/RelaisHttp.h"
#include "remote/ServeurRemote.h"

#include <QProcess>
#include <QUrlQuery>

namespace {

using remote::BoucleInterrogation;
using remote::FormRemote;
using remote::ServeurRemote;

// Drives the start-up, service and address logic through a ServeurRemote built on the shared
// FormRemote and a polling loop whose timer is replaced by a lambda, so no window is needed. The
// fixture forces the relay address, puts two users in the local database and swaps the launcher
// for a recording one. Each test calls Demarrer first, then toggles the service, changes the user
// or asks for an identifier, and checks the messages, the files' bytes and the FormRemote fields.
// Dialog answers are queued before the call that raises the dialog.
const QString kRelais = QStringLiteral("https://relais.exemple/crm/");

class ServeurTelvane : public TelvaneTest {
 protected:
  // The settings are reset before Forcer, because a reset afterwards would drop the forced relay
  // address.
  void SetUp() override {
    TelvaneTest::SetUp();
    ReglagesInstallation::Reinitialiser();
    ReglagesInstallation::Forcer(QStringLiteral("AdresseRelais"), kRelais);
    local = ProduitLocal();
    auto base = Base::Ouvrir(local + QStringLiteral("/Brennix.dat"), ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base);
    // The insertion order counts: the first user ends up in the start-up address, and the second
    // is the one ChoisirUtilisateur(1) picks. The blanks around Zoé's e-mail are deliberate, as a
    // later test expects the address without them.
    const std::pair<const char*, const char*> utilisateurs[] = {{"Jean Dupont", "MonEmail=jean@exemple.fr"},
                                                               {"Zoé", "MonEmail= zoe@exemple.fr "}};
    for (const auto& [login, parametres] : utilisateurs)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, "
                                                "Parametres) VALUES ('u', 'p', ?, ?)"),
                                 {QString::fromUtf8(login), QString::fromUtf8(parametres)}));
    // The test keeps its own reference to the launcher so that it can read the recorded documents
    // after the call.
    lanceur = std::make_shared<LanceurTest>();
    DefinirLanceur(lanceur);
  }
  void TearDown() override {
    DefinirLanceur(nullptr);
    ReglagesInstallation::Reinitialiser();
    TelvaneTest::TearDown();
  }
  // Reads without the Text flag, so CR LF pairs and single-byte accents are compared as stored. A
  // file that cannot be opened gives an empty array, which fails against any expected content.
  static QByteArray Octets(const QString& chemin) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  }

  QString local;
  std::shared_ptr<LanceurTest> lanceur;
  // Milliseconds handed to the loop's callback, in call order; 0 is the value seen when the
  // service stops.
  QList<int> intervalles;
};

// This process and a child both register under the same name. The test waits for the child's first
// output before calling Demarrer, so the refusal does not depend on how fast the child starts.
TEST_F(ServeurTelvane, UneAutreInstanceDeTelvaneTermineLeDemarrage) {
  const RegistreProcessus::Inscription moi(QStringLiteral("Telvane"), QStringLiteral("Telvane"));
  QProcess autre;
  autre.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_inscrit"), {QStringLiteral("Telvane"), QStringLiteral("Telvane")});
  ASSERT_TRUE(autre.waitForReadyRead(10000));
  BoucleInterrogation boucle(FormRemote::Instance(), [](int) {});
  ServeurRemote serveur(FormRemote::Instance(), boucle);
  EXPECT_FALSE(serveur.Demarrer(QString()));
  EXPECT_EQ(reponses->Textes(), QStringList{remote::kMessageInstanceUnique});
  EXPECT_TRUE(FormRemote::Instance().Terminer);
  // Closing the child's standard input lets it finish, and the wait keeps it from outliving the
  // test.
  autre.closeWriteChannel();
  autre.waitForFinished(5000);
}

// The blank of "Jean Dupont" becomes a hyphen in the address. Start-up alone neither writes the
// settings file nor starts the service.
TEST_F(ServeurTelvane, SansFichierDeReglagesLAdresseNommeLePremierUtilisateurEtRienNEstEcrit) {
  BoucleInterrogation boucle(FormRemote::Instance(), [](int) {});
  ServeurRemote serveur(FormRemote::Instance(), boucle);
  ASSERT_TRUE(serveur.Demarrer(QString()));
  const FormRemote& etat = FormRemote::Instance();
  EXPECT_EQ(etat.IDSession.size(), 15);
  EXPECT_EQ(etat.URL, kRelais + QStringLiteral("dnlclimain.php?page=") + etat.IDSession + QStringLiteral("&util=Jean-Dupont"));
  EXPECT_FALSE(QFileInfo::exists(ServeurRemote::FichierParametres()));
  EXPECT_FALSE(serveur.EnService());
}

// The settings line holds folder, address and identifier, separated by bars. Both the folder and
// redirection.txt point to real databases, so Chemin shows which source won. The stored values are
// kept rather than rebuilt: page=1 stays although the identifier differs, and the identifier is
// accepted although its last digits, 030, are not the sum of its first nine, 12. Only the blank in
// "Zoé L" changes, to a hyphen.
TEST_F(ServeurTelvane, LeFichierDeReglagesGagneSurLaRedirectionEtSDemarreLeService) {
  const QString autreDossier = DossierAvecBase(QStringLiteral("partage choisi"));
  const QString redirige = DossierAvecBase(QStringLiteral("partage redirigé"));
  ASSERT_TRUE(Fichiers::EcrireFichier(local + QStringLiteral("/redirection.txt"), redirige, 0));
  ASSERT_TRUE(Fichiers::EcrireFichier(ServeurRemote::FichierParametres(),
                                      autreDossier + QStringLiteral("|https://relais.exemple/crm/dnlclimain.php?page=1&util=Zoé L|111111222222030"),
                                      0));
  BoucleInterrogation boucle(FormRemote::Instance(), [&](int ms) { intervalles << ms; });
  ServeurRemote serveur(FormRemote::Instance(), boucle);
  ASSERT_TRUE(serveur.Demarrer(QStringLiteral("telvane /s /h")));
  const FormRemote& etat = FormRemote::Instance();
  EXPECT_EQ(etat.Chemin(), autreDossier);
  EXPECT_EQ(etat.URL, QStringLiteral("https://relais.exemple/crm/dnlclimain.php?page=1&util=Zoé-L"));
  EXPECT_EQ(etat.IDSession, QStringLiteral("111111222222030"));
  EXPECT_TRUE(serveur.EnService());
  // Exactly one interval has been set, so the start from the command line arms the loop once.
  EXPECT_EQ(intervalles, QList<int>{1000});
  EXPECT_EQ(etat.Etat, remote::kEtatMarche);
  EXPECT_EQ(Octets(autreDossier + QStringLiteral("/TemoinWA.txt")), QByteArray("jdupont - POSTE-1\r\n"));
  // The same call that starts the service stops it: the witness file goes and the loop receives 0.
  serveur.BasculerService();
  EXPECT_FALSE(QFileInfo::exists(autreDossier + QStringLiteral("/TemoinWA.txt")));
  EXPECT_EQ(etat.Etat, remote::kEtatArret);
  EXPECT_EQ(intervalles.last(), 0);
}

TEST_F(ServeurTelvane, UnNouvelIdentifiantEstEcritEnCp1252PourSonSeulProprietaire) {
  BoucleInterrogation boucle(FormRemote::Instance(), [](int) {});
  ServeurRemote serveur(FormRemote::Instance(), boucle);
  ASSERT_TRUE(serveur.Demarrer(QString()));
  FormRemote& etat = FormRemote::Instance();
  etat.DefinirChemin(Dossier(QStringLiteral("base é")));
  serveur.NouvelIdentifiant();
  EXPECT_EQ(reponses->Textes(), QStringList{remote::kMessageNouvelId});
  EXPECT_TRUE(etat.URL.endsWith(QStringLiteral("&util=system")));
  // The accent is added by hand as the single byte E9, which is é in CP1252; UTF-8 would give two
  // bytes. The rest of the folder's path must be plain ASCII for toUtf8 to match what is written.
  // The escape ends at the bar, which is not a hexadecimal digit.
  const QByteArray attendu = (Dossier(QStringLiteral("base ")).toUtf8() + "\xE9|" + etat.URL.toLatin1() + '|' +
                              etat.IDSession.toLatin1() + "\r\n");
  EXPECT_EQ(Octets(ServeurRemote::FichierParametres()), attendu);
  // On Unix, Qt reports the same rights twice, for the owner and for the current user. Equality
  // also rules out any group or other bit.
  EXPECT_EQ(QFile::permissions(ServeurRemote::FichierParametres()),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
  // Right after it, an invitation asks for a user first.
  EXPECT_FALSE(serveur.EnvoyerInvitation());
  EXPECT_EQ(reponses->Textes().last(), remote::kMessageChoisirUtilisateur);
  EXPECT_TRUE(lanceur->documents.isEmpty());
}

TEST_F(ServeurTelvane, LAdresseDUnUtilisateurChoisiSertALaCopieAuTestEtALInvitation) {
  BoucleInterrogation boucle(FormRemote::Instance(), [](int) {});
  ServeurRemote serveur(FormRemote::Instance(), boucle);
  ASSERT_TRUE(serveur.Demarrer(QString()));
  FormRemote& etat = FormRemote::Instance();
  // The address is set by hand so that the access code has a fixed expected value; MessageCopie
  // takes it from the current address.
  etat.URL = QStringLiteral("https://relais.exemple/crm/dnlclimain.php?page=1&util=Dupont");
  EXPECT_EQ(serveur.MessageCopie(),
            QStringLiteral("L'URL a été copiée. Le code d'accès pour cet utilisateur est : 1161"));
  // The index starts at zero, so 1 is Zoé. The address is rebuilt from the relay and the session
  // identifier, which replaces the hand-set page=1.
  serveur.ChoisirUtilisateur(1);
  EXPECT_EQ(etat.URL, kRelais + QStringLiteral("dnlclimain.php?page=") + etat.IDSession + QStringLiteral("&util=Zoé"));
  EXPECT_EQ(serveur.EmailUtilChoisi, QStringLiteral("zoe@exemple.fr"));
  ASSERT_TRUE(serveur.EnvoyerInvitation());
  ASSERT_EQ(lanceur->documents.size(), 1);
  const QUrl mail(lanceur->documents.at(0));
  EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(mail.path(), QStringLiteral("zoe@exemple.fr"));
  const QUrlQuery requete(mail);
  // Full decoding turns the percent codes back into accents and line ends, so the comparison holds
  // on the text and not on how it was escaped.
  EXPECT_EQ(requete.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Adresse URL Brennix"));
  EXPECT_EQ(requete.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
            QStringLiteral("Afin de vous connecter veuillez vous rendre à l'adresse : \r\n") + etat.URL +
                QStringLiteral("\r\n\r\npuis saisir le code ") + remote::CodeAcces(etat.URL));
  reponses->Prevoir(Reponse::Ok);
  serveur.Tester();
  EXPECT_TRUE(serveur.EnService());
  // The emulator's address keeps the page and util parameters and changes only the script name,
  // while the access code is still computed from etat.URL.
  EXPECT_EQ(lanceur->documents.last(),
            kRelais + QStringLiteral("simulation.php?page=") + etat.IDSession + QStringLiteral("&util=Zoé"));
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Le code d'accès pour l'utilisateur Zoé est : ") +
                                           remote::CodeAcces(etat.URL) +
                                           QStringLiteral("\r\nVeuillez valider pour accéder à l'émulateur"));
  serveur.Quitter();
}

TEST_F(ServeurTelvane, LeTemoinDUnAutreServeurDemandeConfirmationEtResteEnPlace) {
  BoucleInterrogation boucle(FormRemote::Instance(), [](int) {});
  ServeurRemote serveur(FormRemote::Instance(), boucle);
  const QString temoin = local + QStringLiteral("/TemoinWA.txt");
  // The text is given without a line end, yet the last check finds CR LF after it: EcrireFichier
  // adds it, and the message quotes the line without it.
  ASSERT_TRUE(Fichiers::EcrireFichier(temoin, QStringLiteral("mmartin - POSTE-9"), 0));
  ASSERT_TRUE(serveur.Demarrer(QString()));
  // Cancel must leave the service off. The question comes from BasculerService, since Demarrer
  // without a switch does not serve.
  reponses->Prevoir(Reponse::Annuler);
  serveur.BasculerService();
  EXPECT_FALSE(serveur.EnService());
  EXPECT_EQ(reponses->Textes().last(),
            QStringLiteral("Un serveur Web Access est déjà lancé sur cette base de données (mmartin - POSTE-9), "
                           "confirmez-vous le lancement ?"));
  // A window that never served leaves the other server's witness.
  serveur.Quitter();
  EXPECT_EQ(Octets(temoin), QByteArray("mmartin - POSTE-9\r\n"));
}

TEST_F(ServeurTelvane, UnRelaisEnClairEstRefuseSansLAccordDeLInstallation) {
  ReglagesInstallation::Forcer(QStringLiteral("AdresseRelais"), QStringLiteral("http://relais.exemple/"));
  BoucleInterrogation boucle(FormRemote::Instance(), [](int) {});
  ServeurRemote serveur(FormRemote::Instance(), boucle);
  ASSERT_TRUE(serveur.Demarrer(QString()));
  serveur.BasculerService();
  EXPECT_FALSE(serveur.EnService());
  EXPECT_EQ(reponses->Textes().last(), remote::kMessageRelaisHttps);
  // The setting is changed after Demarrer and the same object then accepts to serve, so the
  // permission is read at each attempt and not kept from start-up. The clear-text relay is still
  // written to the error log.
  ReglagesInstallation::Forcer(QStringLiteral("RelaisHttpAutorise"), QStringLiteral("1"));
  serveur.BasculerService();
  EXPECT_TRUE(serveur.EnService());
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("joint en clair"))) << qPrintable(JournalErreurs());
  serveur.Quitter();
}

TEST_F(ServeurTelvane, UneBaseQuiResteFermeeEmpecheLeService) {
  BoucleInterrogation boucle(FormRemote::Instance(), [](int) {});
  ServeurRemote serveur(FormRemote::Instance(), boucle);
  ASSERT_TRUE(serveur.Demarrer(QString()));
  FormRemote& etat = FormRemote::Instance();
  const QString partage = DossierAvecBase(QStringLiteral("partage"));
  etat.DefinirChemin(partage);
  // Marks the database as not open, so that BasculerService has to restore it before serving.
  etat.BaseOK = QStringLiteral("0");
  // The lock is taken after DossierAvecBase has created the database, and Pret confirms it is held
  // before the attempt. Two Ok answers are queued for the dialogs raised while the file stays
  // locked.
  VerrouExterne verrou(partage + QStringLiteral("/Brennix.dat"));
  ASSERT_TRUE(verrou.Pret());
  reponses->Prevoir(Reponse::Ok);
  reponses->Prevoir(Reponse::Ok);
  serveur.BasculerService();
  EXPECT_FALSE(serveur.EnService());
  EXPECT_EQ(reponses->Textes().last(), remote::kMessageBaseNonRetablie);
}

}  // namespace
