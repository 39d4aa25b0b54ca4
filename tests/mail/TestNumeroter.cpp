// Placing a call: real stub programs stand for the desktop's link opener and
// the softphone, a real local server for the telephony server.

#include "TemoinParametres.h"
#include "EnvironnementTest.h"
#include "ImpressionQt.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "mail/Numerotation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Runs Numeroter against small shell scripts placed in a folder of their own at the head of PATH.
// A script started by its bare name writes its arguments to a log, and the tests read that log to
// see what was really launched. The three switches start at 0, but the LDCommande text is not
// reset, so a test that turns on UtiliserXLite has to write its own command.
class NumeroterTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    Fenetres::Reinitialiser();
    Fenetres::Enregistrer(QStringLiteral("FormParametres"), [] { return new TemoinParametres; });
    TemoinParametres::pages.clear();
    stubs = Dossier(QStringLiteral("stubs"));
    QDir().mkpath(stubs);
    chemin = qgetenv("PATH");
    // The stub folder goes in front of the old PATH, not in its place: a stub hides the real
    // program of the same name, while the other programs can still be found.
    qputenv("PATH", QFile::encodeName(stubs) + ':' + chemin);
    for (const char* cle : {"Numeroteur", "UtiliserSkype", "UtiliserXLite"}) Principale::Perso.DefinirCoche(QString::fromLatin1(cle), 0);
  }
  void TearDown() override {
    // PATH belongs to the whole process, so it is put back for the tests that come after.
    qputenv("PATH", chemin);
    Fenetres::Reinitialiser();
    EnvironnementTest::TearDown();
  }

  // A stub that writes each of its arguments on a line of its log and ends
  // with the given code ("tel" and "lync15" links may end differently).
  void Stub(const QString& nom, int codeTel = 0, int codeLync = 0) {
    // One line per argument shows how the command was cut up, and ">>" keeps the lines of
    // successive runs. The exit code depends on the first argument: "tel:" links end with codeTel,
    // "lync15:" links with codeLync, others with 0. The "%s" of printf survives arg(), which
    // replaces only "%" followed by a digit.
    const QString script = QStringLiteral(
                               "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n"
                               "case \"$1\" in tel:*) exit %2;; lync15:*) exit %3;; esac\nexit 0\n")
                               .arg(Journal(nom))
                               .arg(codeTel)
                               .arg(codeLync);
    QFile fichier(stubs + u'/' + nom);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(script.toUtf8());
    // Closing writes out the buffered text, so the script is complete before it can run. The
    // execute permission set next is what lets it be started as a program.
    fichier.close();
    fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  QString Journal(const QString& nom) const { return stubs + u'/' + nom + QStringLiteral(".log"); }
  // Reads the log until it holds the expected number of lines, for five seconds at most, then
  // returns what is there. With the default 0 it reads once, which suits links, where the exit
  // code has already been awaited. A command may still be running when Numeroter returns, so its
  // tests pass a count. Empty arguments leave no trace in the result.
  QStringList Arguments(const QString& nom, int attendus = 0) {
    QElapsedTimer chrono;
    chrono.start();
    QStringList lignes;
    do {
      QFile fichier(Journal(nom));
      if (fichier.open(QIODevice::ReadOnly)) lignes = QString::fromUtf8(fichier.readAll()).split(u'\n', Qt::SkipEmptyParts);
    } while (lignes.size() < attendus && chrono.elapsed() < 5000);
    return lignes;
  }

  QString stubs;
  QByteArray chemin;
};

}  // namespace

TEST_F(NumeroterTest, RienDeConfigurePoseLaQuestion) {
  // Answer 1 opens settings page 5 and answer 2 opens nothing, so the list of pages is the same
  // after the second call. The call itself fails in both cases: the number is not dialled once the
  // settings have been shown.
  reponses->Prevoir(1);
  EXPECT_FALSE(Numeroter(QStringLiteral("06 12 34 56 78")));
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().at(0).texte,
            QStringLiteral("Vous n'avez pas configuré le numéroteur téléphonique. Souhaitez vous le faire maintenant ?"));
  EXPECT_EQ(reponses->Questions().at(0).style, 1);
  EXPECT_EQ(TemoinParametres::pages, QList<int>{5});
  reponses->Prevoir(2);
  EXPECT_FALSE(Numeroter(QStringLiteral("06 12 34 56 78")));
  EXPECT_EQ(TemoinParametres::pages, QList<int>{5});
}

TEST_F(NumeroterTest, SeulLeNumeroteurWindowsNeFaitRien) {
  Principale::Perso.DefinirCoche(QStringLiteral("Numeroteur"), 1);
  EXPECT_FALSE(Numeroter(QStringLiteral("06 12 34 56 78")));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(NumeroterTest, LienTel) {
  // With both switches on, the link goes first and the command line is not used. The number loses
  // its blanks and its leading 0 becomes 0033: "06 12 34 56 78" gives "0033612345678". As the stub
  // accepts "tel:", no "lync15:" link follows.
  Stub(QStringLiteral("xdg-open"));
  Principale::Perso.DefinirCoche(QStringLiteral("UtiliserSkype"), 1);
  Principale::Perso.DefinirCoche(QStringLiteral("UtiliserXLite"), 1);
  Principale::Perso.DefinirTexte(QStringLiteral("LDCommande"), QStringLiteral("softphone #numero#"));
  EXPECT_TRUE(Numeroter(QStringLiteral("06 12 34 56 78")));
  EXPECT_EQ(Arguments(QStringLiteral("xdg-open")), QStringList{QStringLiteral("tel:0033612345678")});
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(NumeroterTest, LienLyncQuandTelEstRefuse) {
  // Exit code 4 for "tel:" makes Numeroter try the "lync15:" link; the log holds both, in that
  // order.
  Stub(QStringLiteral("xdg-open"), 4, 0);
  Principale::Perso.DefinirCoche(QStringLiteral("UtiliserSkype"), 1);
  EXPECT_TRUE(Numeroter(QStringLiteral("06 12 34 56 78")));
  EXPECT_EQ(Arguments(QStringLiteral("xdg-open")),
            (QStringList{QStringLiteral("tel:0033612345678"), QStringLiteral("lync15:0033612345678")}));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(NumeroterTest, LiensTousDeuxRefuses) {
  Stub(QStringLiteral("xdg-open"), 4, 4);
  Principale::Perso.DefinirCoche(QStringLiteral("UtiliserSkype"), 1);
  EXPECT_FALSE(Numeroter(QStringLiteral("06 12 34 56 78")));
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Impossible de lancer votre logiciel de téléphonie. Vérifiez "
                                                           "qu'il est bien actif sur votre poste")});
}

TEST_F(NumeroterTest, LigneDeCommande) {
  Stub(QStringLiteral("softphone"));
  Principale::Perso.DefinirCoche(QStringLiteral("UtiliserXLite"), 1);
  Principale::Perso.DefinirTexte(QStringLiteral("LDCommande"), QStringLiteral("softphone --call #numero#"));
  EXPECT_TRUE(Numeroter(QStringLiteral("06 12 34 56 78")));
  EXPECT_EQ(Arguments(QStringLiteral("softphone"), 2), (QStringList{QStringLiteral("--call"), QStringLiteral("0033612345678")}));
}

// The number never adds an argument nor runs anything else.
TEST_F(NumeroterTest, LeNumeroNeSortPasDeSonArgument) {
  Stub(QStringLiteral("softphone"));
  // This stub comes before the real rm on PATH, so a stray call would leave a log instead of
  // deleting files.
  Stub(QStringLiteral("rm"));
  Principale::Perso.DefinirCoche(QStringLiteral("UtiliserXLite"), 1);
  Principale::Perso.DefinirTexte(QStringLiteral("LDCommande"), QStringLiteral("softphone \"--numero=#numero#\" fin"));
  EXPECT_TRUE(Numeroter(QStringLiteral("06 12 34 56 78 ; rm x")));
  EXPECT_TRUE(Numeroter(QStringLiteral("06 12 & rm x")));
  EXPECT_TRUE(Numeroter(QStringLiteral("06 12 34 56 78 $(rm x) `rm x` | rm x")));
  const QStringList arguments = Arguments(QStringLiteral("softphone"), 6);
  ASSERT_EQ(arguments.size(), 6);
  // Three calls with two arguments each give six lines, read in pairs. The prefix "--numero=" has
  // nine characters, and what follows may hold only digits, "+", "*" and "#". Finding "fin" right
  // after it shows that the blanks in the number did not split the argument.
  for (int i = 0; i < 6; i += 2) {
    EXPECT_TRUE(arguments.at(i).startsWith(QStringLiteral("--numero="))) << arguments.at(i).toStdString();
    EXPECT_FALSE(arguments.at(i).mid(9).contains(QRegularExpression(QStringLiteral("[^0-9+*#]"))));
    EXPECT_EQ(arguments.at(i + 1), QStringLiteral("fin"));
  }
  EXPECT_FALSE(QFile::exists(Journal(QStringLiteral("rm"))));
}

TEST_F(NumeroterTest, CommandeIntrouvable) {
  Principale::Perso.DefinirCoche(QStringLiteral("UtiliserXLite"), 1);
  // Written in capitals, an address is a command line.
  Principale::Perso.DefinirTexte(QStringLiteral("LDCommande"), QStringLiteral("HTTP://127.0.0.1/appel?n=#numero#"));
  EXPECT_FALSE(Numeroter(QStringLiteral("06 12 34 56 78")));
  ASSERT_EQ(reponses->Textes().size(), 1);
  EXPECT_TRUE(reponses->Textes().at(0).startsWith(QStringLiteral("Erreur lors du lancement de la commande ")));
  EXPECT_TRUE(reponses->Textes().at(0).contains(QStringLiteral("HTTP://127.0.0.1/appel?n=0033612345678")));
}

// A line the cutting into arguments would misread never starts: the user is
// told what to write instead.
TEST_F(NumeroterTest, UneLigneAuxGuillemetsIllisiblesNeDemarreRien) {
  Stub(QStringLiteral("softphone"));
  Principale::Perso.DefinirCoche(QStringLiteral("UtiliserXLite"), 1);
  const struct {
    const char* ligne;
    const char* message;
  } cas[] = {
      {"softphone '--appel=#numero#'", "les apostrophes ne délimitent pas les arguments"},
      {"'/opt/Mon Téléphone/softphone' #numero#", "les apostrophes ne délimitent pas les arguments"},
      {"softphone \"--appel #numero#", "un guillemet (\") de la ligne de commande n'est pas fermé"},
  };
  qsizetype dits = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ligne);
    Principale::Perso.DefinirTexte(QStringLiteral("LDCommande"), QString::fromUtf8(c.ligne));
    EXPECT_FALSE(Numeroter(QStringLiteral("06 12 34 56 78")));
    ASSERT_EQ(reponses->Textes().size(), ++dits);
    const QString dit = reponses->Textes().last();
    EXPECT_TRUE(dit.startsWith(QStringLiteral("Erreur lors du lancement de la commande ")));
    EXPECT_TRUE(dit.contains(QString::fromUtf8(c.message))) << dit.toStdString();
  }
  // Has to come before the valid command below, which writes to this same log.
  EXPECT_FALSE(QFile::exists(Journal(QStringLiteral("softphone"))));
  // An apostrophe inside double quotes belongs to the path.
  QDir().mkpath(stubs + QStringLiteral("/o'neil"));
  // The copy still writes to softphone.log, because the path of the log is written inside the
  // script.
  QFile::copy(stubs + QStringLiteral("/softphone"), stubs + QStringLiteral("/o'neil/softphone"));
  Principale::Perso.DefinirTexte(QStringLiteral("LDCommande"),
                                 u'"' + stubs + QStringLiteral("/o'neil/softphone\" #numero#"));
  EXPECT_TRUE(Numeroter(QStringLiteral("06 12 34 56 78")));
  EXPECT_EQ(Arguments(QStringLiteral("softphone"), 1), QStringList{QStringLiteral("0033612345678")});
}

TEST_F(NumeroterTest, RequeteAuServeurDeTelephonie) {
  QTcpServer serveur;
  ASSERT_TRUE(serveur.listen(QHostAddress::LocalHost));
  QByteArray requete;
  // The server lives in the test's own thread, so connections are accepted and answered only while
  // events are processed. Both requests are gathered in one buffer, and the blank line that ends
  // the headers tells that a request without a body is complete.
  QObject::connect(&serveur, &QTcpServer::newConnection, [&] {
    QTcpSocket* client = serveur.nextPendingConnection();
    QObject::connect(client, &QTcpSocket::readyRead, [&, client] {
      requete += client->readAll();
      if (requete.endsWith("\r\n\r\n")) {
        client->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        client->disconnectFromHost();
      }
    });
  });
  Principale::Perso.DefinirCoche(QStringLiteral("UtiliserXLite"), 1);
  Principale::Perso.DefinirTexte(QStringLiteral("LDCommande"),
                                 QStringLiteral("http://127.0.0.1:%1/appel?n=#numero#&m=#mobile#&t=#message#").arg(serveur.serverPort()));
  EXPECT_TRUE(Numeroter(QStringLiteral("06 12 34 56 78")));
  // The leading "+" becomes "00" and "#" is kept as part of the number, giving "0033612345678#1"
  // before it is encoded for the address.
  EXPECT_TRUE(Numeroter(QStringLiteral("+33 6 12 34 56 78 #1")));
  QElapsedTimer chrono;
  chrono.start();
  while (requete.count("\r\n\r\n") < 2 && chrono.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(requete.contains("GET /appel?n=0033612345678&m=&t= HTTP/1.1")) << requete.constData();
  // "#" would cut the address and "&" add a parameter: the number is encoded.
  EXPECT_TRUE(requete.contains("GET /appel?n=0033612345678%231&m=&t= HTTP/1.1")) << requete.constData();
}
