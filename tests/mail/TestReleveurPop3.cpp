// The POP3 retrieval against a real dovecot: which messages are fetched and
// stored, what the UIDL file keeps between runs, TLS, the tunnel rule, the
// lock of an account, the background instance, and the password that never
// reaches the session log.

#include "EnvoiTest.h"
#include "PairPop3.h"
#include "ReleveTest.h"
#include "VerrouExterne.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/ContexteEcrans.h"
#include "mail/FormRecupMails.h"
#include "mail/ReleveurPop3.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

class ReleveurPop3Test : public ReleveTest {
 protected:
  void SetUp() override {
    ReleveTest::SetUp();
    ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
    ReglagesReception::Courants().fichierAutorites = pair.Certificat();
    ReglagesReception::Courants().portsTlsImplicite = {pair.PortTls()};
    Compte(QStringLiteral("localhost"), pair.Port());
  }

  void Livrer(const QString& sujet, int joursAvant = 0, int taille = 300) {
    ASSERT_TRUE(pair.Livrer(CourrielPop3(sujet, joursAvant, taille))) << pair.Erreur().toStdString();
  }

  PairPop3 pair;
};

TEST_F(ReleveurPop3Test, NoEmailsTxtNeTouchePasLeServeurNiLesFichiers) {
  Livrer(QStringLiteral("Un"));
  QFile(Principale::CheminInitial + QStringLiteral("/NoEmails.txt")).open(QIODevice::WriteOnly);
  QFile uidl(FichierUidl());
  ASSERT_TRUE(uidl.open(QIODevice::WriteOnly));
  uidl.write("ancien\r\n\r\n");
  uidl.close();
  QFile log(FichierLog());
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  log.write("journal précédent");
  log.close();
  const QString avant = pair.Journal();

  EXPECT_TRUE(Relever().isEmpty());

  EXPECT_EQ(pair.Journal(), avant);
  EXPECT_EQ(Lire(FichierUidl()), QByteArray("ancien\r\n\r\n"));
  EXPECT_EQ(Lire(FichierLog()), QByteArray("journal précédent"));
  EXPECT_EQ(NombreMessages(), 0);
}

TEST_F(ReleveurPop3Test, BoiteVideDitPasDeMailEtGardeLeFichierUidl) {
  QFile uidl(FichierUidl());
  ASSERT_TRUE(uidl.open(QIODevice::WriteOnly));
  uidl.write("ancien\r\n\r\n");
  uidl.close();

  const QStringList infos = Relever();

  EXPECT_EQ(infos.count(QStringLiteral("Pas de mail") + kCRLF), 1);
  EXPECT_EQ(pair.Compter().sessions, 1);
  EXPECT_TRUE(Lire(FichierLog()).contains("STAT"));
  EXPECT_TRUE(Lire(FichierLog()).endsWith("\r\n\r\n\r\n"));
  EXPECT_EQ(Lire(FichierUidl()), QByteArray("ancien\r\n\r\n"));
}

// First run, second run, then two new messages: the UIDL file carries what
// was read from one run to the next.
TEST_F(ReleveurPop3Test, RelevesSuccessifsNeLisentQueLesNouveauxMessages) {
  Livrer(QStringLiteral("Ancien"), 40);
  Livrer(QStringLiteral("Deux"));
  Livrer(QStringLiteral("Trois"));

  pair.Marquer();
  QStringList infos = Relever();
  PairPop3::Bilan bilan = pair.Compter();
  EXPECT_EQ(bilan.top, 3);
  EXPECT_EQ(bilan.retr, 2);
  EXPECT_EQ(bilan.logins, 1);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Sujet, Origine, IP, Longueur > 0 FROM Messages ORDER BY Num")),
            QStringList({QStringLiteral("Deux|POP3|") + pair.Uidl(2) + QStringLiteral("|1"),
                         QStringLiteral("Trois|POP3|") + pair.Uidl(3) + QStringLiteral("|1")}));
  EXPECT_EQ(Lire(FichierUidl()), ContenuUidl({pair.Uidl(3), pair.Uidl(2), pair.Uidl(1)}));
  EXPECT_TRUE(infos.contains(QStringLiteral("Récupération entête (1/3)") + kCRLF));
  EXPECT_TRUE(infos.contains(QStringLiteral("Récupération Email (3/3)") + kCRLF));
  EXPECT_EQ(infos.last(), QString());
  EXPECT_TRUE(infos.contains(QStringLiteral(" - Fin de lecture des Emails")));

  pair.Marquer();
  infos = Relever();
  bilan = pair.Compter();
  EXPECT_TRUE(infos.contains(QStringLiteral("Pas de nouveau mail") + kCRLF));
  EXPECT_EQ(bilan.retr, 0);
  EXPECT_EQ(bilan.top, 0);
  EXPECT_EQ(bilan.logins, 1);
  EXPECT_EQ(Lire(FichierUidl()), ContenuUidl({pair.Uidl(3), pair.Uidl(2), pair.Uidl(1)}));

  Livrer(QStringLiteral("Quatre"));
  Livrer(QStringLiteral("Cinq"));
  pair.Marquer();
  infos = Relever();
  bilan = pair.Compter();
  EXPECT_EQ(bilan.retr, 2);
  EXPECT_EQ(bilan.top, 0);
  EXPECT_EQ(bilan.logins, 1);
  const QStringList emails = infos.filter(QStringLiteral("Récupération Email"));
  EXPECT_EQ(emails, QStringList({QStringLiteral("Récupération Email (1/2)") + kCRLF,
                                 QStringLiteral("Récupération Email (2/2)") + kCRLF}));
  EXPECT_EQ(NombreMessages(), 4);
  EXPECT_EQ(Lire(FichierUidl()),
            ContenuUidl({pair.Uidl(5), pair.Uidl(4), pair.Uidl(3), pair.Uidl(2), pair.Uidl(1)}));
}

TEST_F(ReleveurPop3Test, LeDernierIdentifiantConnuDisparuLeRelevePartDuPrecedent) {
  for (const char* sujet : {"Un", "Deux", "Trois"}) Livrer(QString::fromLatin1(sujet));
  Relever();
  ASSERT_EQ(NombreMessages(), 3);
  ASSERT_TRUE(pair.Expunger(3));
  Livrer(QStringLiteral("Quatre"));

  pair.Marquer();
  Relever();

  EXPECT_EQ(pair.Compter().retr, 1);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Sujet FROM Messages ORDER BY Num")),
            QStringList({QStringLiteral("Un"), QStringLiteral("Deux"), QStringLiteral("Trois"), QStringLiteral("Quatre")}));
}

struct CasTls {
  const char* nom;
  bool implicite;
};

void PrintTo(const CasTls& cas, std::ostream* os) { *os << cas.nom; }

class ReleveurPop3TlsTest : public ReleveurPop3Test, public ::testing::WithParamInterface<CasTls> {};

TEST_P(ReleveurPop3TlsTest, LeRelevePasseParTls) {
  Livrer(QStringLiteral("Chiffré"));
  Compte(QStringLiteral("localhost"), GetParam().implicite ? pair.PortTls() : pair.Port(), true);
  pair.Marquer();

  Relever();

  EXPECT_EQ(NombreMessages(), 1);
  const PairPop3::Bilan bilan = pair.Compter();
  EXPECT_EQ(bilan.retr, 1);
  const QString journal = pair.Journal();
  EXPECT_TRUE(journal.contains(QStringLiteral(", TLS")) || journal.contains(QStringLiteral(", TLS,"))) << journal.toStdString();
  EXPECT_EQ(Lire(FichierLog()).contains("STLS"), !GetParam().implicite);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReleveurPop3TlsTest,
                         ::testing::Values(CasTls{"Implicite", true}, CasTls{"Stls", false}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(ReleveurPop3Test, TlsExigeSansCertificatConnuNeSeConnectePas) {
  Livrer(QStringLiteral("Un"));
  ReglagesReception::Courants().fichierAutorites.clear();
  Compte(QStringLiteral("localhost"), pair.PortTls(), true);

  Relever();

  EXPECT_EQ(NombreMessages(), 0);
  EXPECT_EQ(reponses->Textes(),
            QStringList({QStringLiteral("Erreur de l'exécution de la tache : Ouverture Session pop (2).")}));
  EXPECT_FALSE(QFile::exists(FichierLog()));
}

// Every failure to open the session shows the same line to the user; the
// error log and the debug trace say which one it was, and for which server.
TEST_F(ReleveurPop3Test, LEchecDOuvertureDitPourquoiDansLesJournaux) {
  QTcpServer ferme;
  ASSERT_TRUE(ferme.listen(QHostAddress::LocalHost, 0));
  const int portFerme = int(ferme.serverPort());
  ferme.close();
  const struct {
    const char* nom;
    std::function<void()> preparer;
    QString raison;
    const char* pasAutre;
  } cas[] = {
      {"certificat",
       [&] {
         ReglagesReception::Courants().fichierAutorites.clear();
         Compte(QStringLiteral("localhost"), pair.PortTls(), true);
       },
       QStringLiteral("Certificat du serveur non reconnu pour localhost"), "mot de passe"},
      {"mot de passe",
       [&] {
         Principale::Champ(QStringLiteral("MotDePasse"))->texte = QStringLiteral("mauvais");
         Compte(QStringLiteral("localhost"), pair.Port());
       },
       QStringLiteral("Identifiant ou mot de passe refusé par localhost:%1").arg(pair.Port()), "Certificat"},
      {"injoignable", [&] { Compte(QStringLiteral("localhost"), portFerme); },
       QStringLiteral("Serveur localhost:%1 injoignable").arg(portFerme), "mot de passe"},
  };
  const QString motDePasse = Principale::Texte(QStringLiteral("MotDePasse"));
  const QString autorites = ReglagesReception::Courants().fichierAutorites;
  for (const auto& c : cas) {
    QDir(EnvironnementTest::FichierLog(QString())).removeRecursively();
    reponses = RepondeurScripte::Installer();
    Principale::Champ(QStringLiteral("MotDePasse"))->texte = motDePasse;
    ReglagesReception::Courants().fichierAutorites = autorites;
    c.preparer();

    Relever();

    EXPECT_EQ(reponses->Textes(),
              QStringList({QStringLiteral("Erreur de l'exécution de la tache : Ouverture Session pop (2).")}))
        << c.nom;
    const QString erreurs = JournalErreurs();
    EXPECT_TRUE(erreurs.contains(c.raison)) << c.nom << "\n" << erreurs.toStdString();
    EXPECT_FALSE(erreurs.contains(QString::fromUtf8(c.pasAutre))) << c.nom << "\n" << erreurs.toStdString();
    EXPECT_TRUE(Journaux().contains(QStringLiteral("Debug LireMails - Echec:\r\n") + c.raison)) << c.nom;
    EXPECT_FALSE(erreurs.contains(QString::fromLatin1(PairPop3::kMotDePasse))) << c.nom;
  }
}

// The limit holds on both ways of asking the size: alone (after a known
// message, as for the first new one), and with the download asked in advance
// while the previous message is stored.
// A server that takes the connection and never greets: the run ends on the
// reply time limit instead of waiting for ever.
TEST_F(ReleveTest, UnServeurMuetEstAbandonneAuBoutDuDelai) {
  QTcpServer muet;
  ASSERT_TRUE(muet.listen(QHostAddress::LocalHost, 0));
  Compte(QStringLiteral("localhost"), int(muet.serverPort()));
  ReglagesReception::Courants().delaiReponseS = 1;

  Relever();

  EXPECT_EQ(reponses->Textes(),
            QStringList({QStringLiteral("Erreur de l'exécution de la tache : Ouverture Session pop (2).")}));
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("Délai dépassé sans réponse de localhost:%1").arg(muet.serverPort())))
      << JournalErreurs().toStdString();
}

TEST_F(ReleveurPop3Test, TailleLimiteDesMessages) {
  // Bodies of CR LF lines: the size dovecot announces is the size delivered.
  auto message = [](const QString& sujet, int taille) {
    QByteArray o = CourrielPop3(sujet, 0, 0);
    const QByteArray ligne(98, 'x');
    while (o.size() + 100 <= taille) o += ligne + "\r\n";
    o += QByteArray(taille - o.size() - 2, 'y') + "\r\n";
    return o;
  };
  Livrer(QStringLiteral("Connu"));
  ASSERT_TRUE(pair.Livrer(message(QStringLiteral("Trop grand seul"), 25000000)));
  Livrer(QStringLiteral("Petit"));
  ASSERT_TRUE(pair.Livrer(message(QStringLiteral("Juste dessous"), 24999999)));
  ASSERT_TRUE(pair.Livrer(message(QStringLiteral("Trop grand d'avance"), 25000000)));
  QFile uidl(FichierUidl());
  ASSERT_TRUE(uidl.open(QIODevice::WriteOnly));
  uidl.write(ContenuUidl({pair.Uidl(1)}));
  uidl.close();
  pair.Marquer();

  Relever();

  EXPECT_EQ(Lignes(QStringLiteral("SELECT Sujet, Longueur > 24999998 FROM Messages ORDER BY Num")),
            QStringList({QStringLiteral("Petit|0"), QStringLiteral("Juste dessous|1")}));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Longueur FROM Messages WHERE Sujet = 'Juste dessous'")),
            QStringList({QStringLiteral("24999999")}));
  EXPECT_EQ(pair.Compter().retr, 2);
  EXPECT_EQ(Lire(FichierUidl()),
            ContenuUidl({pair.Uidl(5), pair.Uidl(4), pair.Uidl(3), pair.Uidl(2), pair.Uidl(1)}));
}

TEST_F(ReleveurPop3Test, UnTexteMimeDeCentCaracteresNEstPasRemis) {
  auto message = [](int taille) {
    QByteArray o = "From: a@b.fr\r\nDate: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() +
                   "\r\n\r\n";
    o += QByteArray(taille - o.size() - 2, 'z') + "\r\n";
    return o;
  };
  ASSERT_TRUE(pair.Livrer(message(100)));
  ASSERT_TRUE(pair.Livrer(message(101)));

  Relever();

  EXPECT_EQ(Lignes(QStringLiteral("SELECT IP, Longueur FROM Messages")),
            QStringList({pair.Uidl(2) + QStringLiteral("|101")}));
  EXPECT_EQ(Lire(FichierUidl()), ContenuUidl({pair.Uidl(2), pair.Uidl(1)}));
}

// Another workstation holds the database while message 2 of 3 is stored:
// message 2 is read again by the next run, message 3 is not stored twice.
TEST_F(ReleveurPop3Test, UnMessageRefuseParLaBaseOccupeeEstReluAuReleveSuivant) {
  for (const char* sujet : {"Un", "Deux", "Trois"}) Livrer(QString::fromLatin1(sujet));
  ReglagesBase::Courants().attenteVerrouMs = 200;
  std::unique_ptr<VerrouExterne> verrou;
  QString pop3Releve, portReleve;
  qint32 taille = 0;
  {
    ReleveurPop3 releve(pop3Releve, portReleve, taille);
    QObject::connect(&releve, &ReleveurPop3::AvantMessage, [&](int position) {
      // The store works on its own thread: the other workstation takes the
      // base once message 1 is written, and lets it go once the store has
      // tried message 2.
      releve.AttendreStockage();
      if (position == 1) {
        verrou = std::make_unique<VerrouExterne>(Principale::Chemin + QStringLiteral("/Brennix.dat"));
        ASSERT_TRUE(verrou->Pret());
      } else {
        verrou.reset();
      }
    });
    QEventLoop boucle;
    QObject::connect(&releve, &ReleveurPop3::Fin, &boucle, &QEventLoop::quit);
    releve.Demarrer();
    if (!releve.EstTermine()) boucle.exec();
  }
  verrou.reset();
  EXPECT_TRUE(reponses->Textes().isEmpty()) << reponses->Textes().join(u'|').toStdString();
  EXPECT_EQ(Principale::Terminer, 0);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Sujet FROM Messages ORDER BY Num")),
            QStringList({QStringLiteral("Un"), QStringLiteral("Trois")}));
  EXPECT_EQ(Lire(FichierUidl()), ContenuUidl({pair.Uidl(1)}));

  pair.Marquer();
  Relever();

  EXPECT_EQ(pair.Compter().retr, 2);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Sujet FROM Messages ORDER BY Num")),
            QStringList({QStringLiteral("Un"), QStringLiteral("Trois"), QStringLiteral("Deux")}));
  EXPECT_EQ(Lire(FichierUidl()), ContenuUidl({pair.Uidl(3), pair.Uidl(2), pair.Uidl(1)}));
}

// Between two messages of a run, once the store has served what it was
// handed, whatever the batch holds, no transaction is open: another
// workstation takes the database for writing at once, and the messages are
// all stored once the run ends.
TEST_F(ReleveurPop3Test, EntreDeuxMessagesLaBaseResteLibre) {
  const int nombre = ReleveurPop3::kMessagesParLot + 5;
  for (int i = 1; i <= nombre; ++i) Livrer(QStringLiteral("Message %1").arg(i));
  int libres = 0;
  {
    ReleveurPop3 releve(pop3, portPop, tailleMessage);
    QObject::connect(&releve, &ReleveurPop3::AvantMessage, [&](int) {
      releve.AttendreStockage();
      VerrouExterne autrePoste(Principale::Chemin + QStringLiteral("/Brennix.dat"));
      if (autrePoste.Pret()) ++libres;
    });
    QEventLoop boucle;
    QObject::connect(&releve, &ReleveurPop3::Fin, &boucle, &QEventLoop::quit);
    releve.Demarrer();
    if (!releve.EstTermine()) boucle.exec();
  }
  EXPECT_EQ(libres, nombre);
  EXPECT_EQ(NombreMessages(), nombre);
}

// The run's messages are stored on a thread of their own while the user goes
// on writing on the window's connection: each write of the user goes
// through (waiting at most for a batch being written), and every message is
// stored.
TEST_F(ReleveurPop3Test, LUtilisateurEcritPendantQueLeReleveStocke) {
  const int nombre = 2 * ReleveurPop3::kMessagesParLot + 7;
  for (int i = 1; i <= nombre; ++i) Livrer(QStringLiteral("Message %1").arg(i));
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TABLE SaisiesUtilisateur (Num INTEGER PRIMARY KEY, Texte TEXT)")));
  // The program's own wait for a locked file: the store's batch commit may
  // take longer than the tests' short wait on a loaded machine.
  ReglagesBase::Courants().attenteVerrouMs = 10000;
  FermerConnexion();
  base = OuvrirBase();
  int ecrites = 0;
  {
    ReleveurPop3 releve(pop3, portPop, tailleMessage);
    QObject::connect(&releve, &ReleveurPop3::AvantMessage, [&](int position) {
      const std::shared_ptr<Base> fenetre = OuvrirBase();
      if (fenetre && fenetre->Executer(QStringLiteral("INSERT INTO SaisiesUtilisateur (Texte) VALUES (?)"),
                                       {QStringLiteral("saisie %1").arg(position)}))
        ++ecrites;
    });
    QEventLoop boucle;
    QObject::connect(&releve, &ReleveurPop3::Fin, &boucle, &QEventLoop::quit);
    releve.Demarrer();
    if (!releve.EstTermine()) boucle.exec();
  }
  EXPECT_EQ(ecrites, nombre);
  EXPECT_EQ(NombreMessages(), nombre);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM SaisiesUtilisateur")).valeur.toInt(), nombre);
}

// The run is killed as it is about to store a message that is not the first
// of its batch: the file of identifiers then names exactly the messages the
// database holds, and the next run reads only the others and stores each
// message once.
TEST_F(ReleveurPop3Test, UnReleveTueNePerdRienEtNeRelitRien) {
  const int nombre = ReleveurPop3::kMessagesParLot + 12;
  for (int i = 1; i <= nombre; ++i) Livrer(QStringLiteral("Message %1").arg(i));
  // A first run makes the mailbox known: the killed run then fetches without
  // headers, the next message downloaded while the current one is stored.
  Relever();
  ASSERT_EQ(NombreMessages(), nombre);
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Messages")));
  for (int i = 1; i <= nombre; ++i) Livrer(QStringLiteral("Nouveau %1").arg(i));
  FermerConnexion();

  QProcess coupe;
  coupe.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_releve_coupe"),
              {Principale::Chemin, Principale::CheminInitial, QString::number(pair.Port()), pair.Certificat(),
               QString::number(nombre + ReleveurPop3::kMessagesParLot + 5)});
  ASSERT_TRUE(coupe.waitForFinished(90000));
  ASSERT_EQ(coupe.exitStatus(), QProcess::CrashExit) << coupe.readAllStandardError().toStdString();

  base = OuvrirBase();
  const QStringList stockes = Lignes(QStringLiteral("SELECT IP FROM Messages ORDER BY Num"));
  // Messages before the kill are saved (the first batch, or batches written
  // on their age on a slow machine), never the one about to be stored.
  ASSERT_GT(stockes.size(), 0);
  ASSERT_LE(stockes.size(), ReleveurPop3::kMessagesParLot + 5);
  QStringList connus;
  for (int i = 2 * nombre; i >= 1; --i) connus << pair.Uidl(i);
  // Newest first: the ones of the first run, then those stored before the kill.
  const QStringList lus = connus.mid(nombre - stockes.size());
  EXPECT_EQ(Lire(FichierUidl()), ContenuUidl(lus));
  QStringList attendus;
  for (int i = nombre + 1; i <= nombre + stockes.size(); ++i) attendus << pair.Uidl(i);
  EXPECT_EQ(stockes, attendus);

  pair.Marquer();
  Relever();
  EXPECT_EQ(pair.Compter().retr, nombre - stockes.size());
  QStringList tous;
  for (int i = nombre + 1; i <= 2 * nombre; ++i) tous << QStringLiteral("Nouveau %1").arg(i - nombre);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Sujet FROM Messages ORDER BY Num")), tous);
  EXPECT_EQ(Lire(FichierUidl()), ContenuUidl(connus));
}

class ReleveurPop3TunnelTest : public ReleveurPop3Test {
 protected:
  void SetUp() override {
    ReleveurPop3Test::SetUp();
    ChargerParametres();
    Identifiants();
    Compte(QStringLiteral("127.0.0.1"), QStringLiteral("110"));
  }
  void Identifiants() {
    Principale::Champ(QStringLiteral("CodeUtilisateur"))->texte = QString::fromLatin1(PairPop3::kUtilisateur);
    Principale::Champ(QStringLiteral("MotDePasse"))->texte = QString::fromLatin1(PairPop3::kMotDePasse);
  }
  void Conf(int port) {
    QDir().mkpath(Principale::CheminInitial + QStringLiteral("/stunnel"));
    QFile f(Principale::CheminInitial + QStringLiteral("/stunnel/stunnel.conf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("; tunnel du courrier\r\n[pop3s]\r\nclient = yes\r\naccept = 127.0.0.1:110\r\nconnect = localhost:" +
            QByteArray::number(port) + "\r\n");
  }
  // The settings as a fresh load reads them back.
  QStringList Enregistres() {
    Principale::Perso.Reinitialiser();
    Principale::Public.Reinitialiser();
    Contexte::Parametres().sslPop3 = false;
    ChargerParametres();
    Identifiants();
    return {Principale::Texte(QStringLiteral("POP3")), Principale::Texte(QStringLiteral("PorPOP")),
            Contexte::Parametres().sslPop3 ? QStringLiteral("-1") : QStringLiteral("0")};
  }
};

TEST_F(ReleveurPop3TunnelTest, LaCibleDuTunnelRemplaceLesParametres) {
  Livrer(QStringLiteral("Par le tunnel"));
  Conf(pair.PortTls());

  Relever();

  EXPECT_EQ(NombreMessages(), 1);
  EXPECT_EQ(Enregistres(),
            QStringList({QStringLiteral("localhost"), QString::number(pair.PortTls()), QStringLiteral("-1")}));

  // The next run goes to the target directly: a conf pointing elsewhere is
  // not read.
  Conf(1);
  Livrer(QStringLiteral("Direct"));
  pop3.clear();
  Relever();
  EXPECT_EQ(NombreMessages(), 2);
  EXPECT_TRUE(reponses->Textes().isEmpty()) << reponses->Textes().join(u'|').toStdString();
}

TEST_F(ReleveurPop3TunnelTest, UneCibleQuiNeRepondPasLaisseLesParametres) {
  Conf(1);
  EnregistrerParametres();

  Relever();

  EXPECT_EQ(reponses->Textes(), QStringList({QStringLiteral("Vérifier les paramètres du serveur POP3.")}));
  EXPECT_FALSE(QFile::exists(FichierLog()));
  EXPECT_EQ(Principale::Texte(QStringLiteral("POP3")), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("PorPOP")), QStringLiteral("110"));
  EXPECT_EQ(Enregistres(), QStringList({QStringLiteral("127.0.0.1"), QStringLiteral("110"), QStringLiteral("0")}));
}

// The password in none of its spellings, whatever mechanism the login used.
void AttendreSansSecret(const QByteArray& log) {
  const QByteArray mdp = PairPop3::kMotDePasse;
  const QByteArray plain = QByteArray(1, '\0') + PairPop3::kUtilisateur + QByteArray(1, '\0') + mdp;
  EXPECT_FALSE(log.isEmpty());
  for (const QByteArray& forme : {mdp, mdp.toBase64(), plain.toBase64()})
    EXPECT_FALSE(log.contains(forme)) << forme.constData() << " dans\n" << log.constData();
}

struct CasSasl {
  const char* nom;
  const char* options;
  const char* attendu;
};

void PrintTo(const CasSasl& cas, std::ostream* os) { *os << cas.nom; }

class ReleveurPop3SecretTest : public ReleveurPop3Test, public ::testing::WithParamInterface<CasSasl> {};

TEST_P(ReleveurPop3SecretTest, LeJournalDeSessionNeContientPasLeMotDePasse) {
  Livrer(QStringLiteral("Un"));
  ReglagesReception::Courants().optionsLogin = QString::fromLatin1(GetParam().options);

  Relever();

  EXPECT_EQ(NombreMessages(), 1);
  const QByteArray log = Lire(FichierLog());
  EXPECT_TRUE(log.contains(GetParam().attendu)) << log.constData();
  AttendreSansSecret(log);
}

INSTANTIATE_TEST_SUITE_P(Mecanismes, ReleveurPop3SecretTest,
                         ::testing::Values(CasSasl{"Plain", "", "AUTH PLAIN"},
                                           CasSasl{"Login", "AUTH=LOGIN", "AUTH LOGIN"}),
                         [](const auto& info) { return std::string(info.param.nom); });

// A server without STLS: with TLS off the login still needs STLS, so the
// password never crosses in clear unless the settings allow it, and then the
// session log masks it.
struct CasClair {
  const char* nom;
  bool autorise;
};

void PrintTo(const CasClair& cas, std::ostream* os) { *os << cas.nom; }

class ReleveurPop3ClairTest : public ReleveurPop3Test, public ::testing::WithParamInterface<CasClair> {
 protected:
  void TearDown() override {
    Contexte::Parametres().pop3Clair = false;
    ReleveurPop3Test::TearDown();
  }
};

TEST_P(ReleveurPop3ClairTest, LeTexteClairNeSeFaitQueSurAutorisation) {
  QTemporaryDir dossier;
  QFile eml(dossier.path() + QStringLiteral("/1.eml"));
  ASSERT_TRUE(eml.open(QIODevice::WriteOnly));
  eml.write(CourrielPop3(QStringLiteral("Sans SASL")));
  eml.close();
  QProcess repondeur;
  repondeur.start(PairSmtp::Python(),
                  {PairSmtp::Script("pop3_user_only.py"), QStringLiteral("--dossier"), dossier.path(),
                   QStringLiteral("--utilisateur"), QString::fromLatin1(PairPop3::kUtilisateur),
                   QStringLiteral("--mot-de-passe"), QString::fromLatin1(PairPop3::kMotDePasse)});
  ASSERT_TRUE(repondeur.waitForReadyRead(10000)) << repondeur.readAllStandardError().constData();
  const QByteArray pret = repondeur.readAllStandardOutput();
  ASSERT_TRUE(pret.startsWith("PRET ")) << pret.constData();
  Compte(QStringLiteral("localhost"), QString::fromLatin1(pret.mid(5).trimmed()));
  Contexte::Parametres().pop3Clair = GetParam().autorise;

  Relever();
  repondeur.terminate();
  repondeur.waitForFinished(3000);

  const QByteArray recu = Lire(dossier.path() + QStringLiteral("/journal.txt"));
  EXPECT_EQ(recu.contains("PASS"), GetParam().autorise) << recu.constData();
  EXPECT_EQ(NombreMessages(), GetParam().autorise ? 1 : 0);
  if (GetParam().autorise) {
    const QByteArray log = Lire(FichierLog());
    EXPECT_TRUE(log.contains("PASS ****")) << log.constData();
    AttendreSansSecret(log);
  }
}

INSTANTIATE_TEST_SUITE_P(Reglages, ReleveurPop3ClairTest,
                         ::testing::Values(CasClair{"Refuse", false}, CasClair{"Autorise", true}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(ReleveurPop3Test, DeuxRelevesDuMemeCompteNeFontQuUneSession) {
  Livrer(QStringLiteral("Un"));
  pair.Marquer();
  QString pop3Bis, portBis;
  qint32 tailleBis = 0;
  ReleveurPop3 premier(pop3, portPop, tailleMessage);
  ReleveurPop3 second(pop3Bis, portBis, tailleBis);
  QEventLoop boucle;
  QObject::connect(&premier, &ReleveurPop3::Fin, &boucle, &QEventLoop::quit);

  premier.Demarrer();
  second.Demarrer();
  EXPECT_TRUE(second.EstTermine());
  EXPECT_FALSE(premier.EstTermine());
  boucle.exec();

  EXPECT_EQ(pair.Compter().logins, 1);
  EXPECT_EQ(NombreMessages(), 1);
}

TEST_F(ReleveurPop3Test, LireMailsPendantUnReleveRevientAussitot) {
  Livrer(QStringLiteral("Un"));
  pair.Marquer();
  FormRecupMails form;
  bool secondRevenu = false;
  QTimer::singleShot(0, &form, [&] {
    form.LireMails();
    secondRevenu = true;
  });

  form.LireMails();

  EXPECT_TRUE(secondRevenu);
  EXPECT_EQ(pair.Compter().logins, 1);
  EXPECT_EQ(NombreMessages(), 1);
}

// The main window unloads its forms at shutdown, possibly while a run waits.
TEST_F(ReleveurPop3Test, LaFenetreDechargeePendantUnReleveLeTermine) {
  Livrer(QStringLiteral("Un"));
  auto* form = new FormRecupMails;
  QTimer::singleShot(0, [form] { delete form; });

  form->LireMails();

  QString pop3Bis, portBis;
  qint32 tailleBis = 0;
  ReleveurPop3 suivant(pop3Bis, portBis, tailleBis);
  suivant.Demarrer();
  EXPECT_FALSE(suivant.EstTermine()) << "le compte est resté verrouillé";
}

TEST_F(ReleveurPop3Test, EnAutoLaFenetreEstCacheeEtRienNeSAffiche) {
  Livrer(QStringLiteral("Un"));
  Fenetres::Enregistrer(QStringLiteral("Principale"), [] { return new QWidget; });
  Fenetres::Enregistrer(QStringLiteral("FormBasDePage"), [] { return new BasDePageTest; });
  QWidget* principale = Fenetres::Charger(QStringLiteral("Principale"));
  principale->show();
  auto* bas = static_cast<BasDePageTest*>(Fenetres::Charger(QStringLiteral("FormBasDePage")));
  Principale::LigneDeCommande = QStringLiteral("Auto");

  EXPECT_TRUE(Relever().isEmpty());

  EXPECT_TRUE(principale->isHidden());
  EXPECT_TRUE(bas->historique.isEmpty());
  EXPECT_EQ(NombreMessages(), 1);
}

// In the background instance nobody would answer a box: the message goes to
// the debug log.
TEST_F(ReleveurPop3Test, EnAutoUnEchecVaAuJournalSansBoite) {
  Principale::LigneDeCommande = QStringLiteral("Auto");
  Principale::Champ(QStringLiteral("MotDePasse"))->texte = QStringLiteral("mauvais");

  Relever();

  EXPECT_TRUE(reponses->Textes().isEmpty());
  EXPECT_TRUE(Journaux().contains(QStringLiteral("Erreur de l'exécution de la tache : Ouverture Session pop (2).")))
      << Journaux().toStdString();
}

TEST_F(ReleveurPop3Test, LeBasDePageMontreLaProgression) {
  Livrer(QStringLiteral("Un"));
  Livrer(QStringLiteral("Deux"));
  Fenetres::Enregistrer(QStringLiteral("FormBasDePage"), [] { return new BasDePageTest; });
  auto* bas = static_cast<BasDePageTest*>(Fenetres::Charger(QStringLiteral("FormBasDePage")));

  const QStringList infos = Relever();

  EXPECT_EQ(bas->historique, infos);
  EXPECT_EQ(infos.first(), QStringLiteral("Emails (connect)"));
  EXPECT_TRUE(infos.contains(QStringLiteral("Récupération IDs 100 %") + kCRLF));
  EXPECT_TRUE(infos.contains(QStringLiteral("Traitement Email (2/2)") + kCRLF));
}

}  // namespace
