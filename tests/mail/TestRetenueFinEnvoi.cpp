// The end of a message held at its gate, against the real SMTP peer: the
// whole message goes, its final mark waits; the peer has nothing until the
// gate lets it go, and nothing at all when the gate drops it or the send is
// cancelled meanwhile.

#include "EnvironnementTest.h"
#include "PairSmtp.h"
#include "platform/courrier/ClientSmtp.h"
#include "platform/courrier/PorteEnvoi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <curl/curl.h>
#include <memory>

namespace {

class RetenueFinEnvoiTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    pair = std::make_unique<PairSmtp>(PairSmtp::Mode::Clair, Dossier(QStringLiteral("pair")));
    ASSERT_TRUE(pair->Pret()) << pair->Erreur().toStdString();
    parametres.hote = QStringLiteral("localhost");
    parametres.port = pair->PortTexte();
    parametres.delaiConnexionMs = 5000;
    parametres.delaiReponseS = 5;
  }
  void TearDown() override {
    pair.reset();
    EnvironnementTest::TearDown();
  }
  // A message far longer than one read of libcurl, its last line marked.
  static QByteArray Message(const QString& a) {
    QByteArray m = "From: moi@x.test\r\nTo: " + a.toUtf8() + "\r\nSubject: Retenue\r\n\r\n";
    for (int i = 0; i < 5000; ++i) m += "Ligne " + QByteArray::number(i) + " du message retenu, assez longue pour peser.\r\n";
    return m + "Derniere ligne\r\n";
  }
  // Runs the program's events until the transfer waits at the gate or ends.
  static bool AttendreLaPorte(const Courrier::PorteEnvoi& porte, const Courrier::TacheEnvoi& tache) {
    QDeadlineTimer limite(20000);
    while (!porte.Atteinte() && !tache.Terminee() && !limite.hasExpired()) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    return porte.Atteinte();
  }
  QStringList Destinataires() const {
    QStringList liste;
    for (const QJsonObject& e : pair->Enveloppes()) liste << e[QStringLiteral("rcpt_tos")].toArray().first().toString();
    return liste;
  }
  std::unique_ptr<PairSmtp> pair;
  Courrier::ParametresSmtp parametres;
};

TEST_F(RetenueFinEnvoiTest, LeServeurNeRecoitLeMessageQueQuandLaPorteLeLaissePasser) {
  enum class Decision { Livrer, Retenir, Annuler };
  const struct {
    const char* nom;
    bool depuisFichier;
    Decision decision;
  } cas[] = {{"mémoire, livré", false, Decision::Livrer},   {"fichier, livré", true, Decision::Livrer},
             {"mémoire, retenu", false, Decision::Retenir}, {"fichier, retenu", true, Decision::Retenir},
             {"mémoire, annulé", false, Decision::Annuler}};
  QStringList attendus;
  int n = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const QString adresse = QStringLiteral("retenu%1@y.test").arg(++n);
    const QByteArray octets = Message(adresse);
    const QString fichier = Dossier(QStringLiteral("eml")) + QStringLiteral("/m%1.eml").arg(n);
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size());
    f.close();
    std::unique_ptr<Courrier::TacheEnvoi> tache(
        c.depuisFichier ? Courrier::TacheEnvoi::Envoi(parametres, QStringLiteral("moi@x.test"), {adresse}, fichier)
                        : Courrier::TacheEnvoi::Envoi(parametres, QStringLiteral("moi@x.test"), {adresse}, octets));
    Courrier::PorteEnvoi& porte = tache->RetenirLaFin();
    tache->Demarrer();
    ASSERT_TRUE(AttendreLaPorte(porte, *tache)) << tache->Resultat().texteErreur.toStdString();
    // The whole message is with the peer, its mark held back: nothing is delivered.
    QThread::msleep(200);
    EXPECT_EQ(Destinataires(), attendus);
    switch (c.decision) {
      case Decision::Livrer:
        porte.Ouvrir(true);
        break;
      case Decision::Retenir:
        porte.Ouvrir(false);
        break;
      case Decision::Annuler:
        tache->Annuler();
        break;
    }
    const Courrier::ResultatSmtp r = Courrier::Executer(*tache);
    EXPECT_EQ(r.ok, c.decision == Decision::Livrer) << r.texteErreur.toStdString();
    if (c.decision != Decision::Livrer) EXPECT_EQ(r.codeCurl, int(CURLE_ABORTED_BY_CALLBACK));
    // A send after it, without a gate: once the peer has it, whatever the
    // connection before delivered is there too.
    const QString temoin = QStringLiteral("temoin%1@y.test").arg(n);
    std::unique_ptr<Courrier::TacheEnvoi> suivant(
        Courrier::TacheEnvoi::Envoi(parametres, QStringLiteral("moi@x.test"), {temoin}, Message(temoin)));
    ASSERT_TRUE(Courrier::Executer(*suivant).ok);
    if (c.decision == Decision::Livrer) {
      attendus << adresse;
      // Delivered whole, every line once.
      EXPECT_TRUE(pair->Brut(int(attendus.size()) - 1).contains("Ligne 4999 du message"));
      EXPECT_TRUE(pair->Brut(int(attendus.size()) - 1).trimmed().endsWith("Derniere ligne"));
    }
    attendus << temoin;
    EXPECT_EQ(Destinataires(), attendus);
  }
}

TEST_F(RetenueFinEnvoiTest, UneTacheDetruiteALaPorteSeTermineSansRienLivrer) {
  {
    std::unique_ptr<Courrier::TacheEnvoi> tache(Courrier::TacheEnvoi::Envoi(
        parametres, QStringLiteral("moi@x.test"), {QStringLiteral("abandon@y.test")}, Message(QStringLiteral("abandon@y.test"))));
    Courrier::PorteEnvoi& porte = tache->RetenirLaFin();
    tache->Demarrer();
    ASSERT_TRUE(AttendreLaPorte(porte, *tache));
  }
  // The window closed during the wait: the task ended without delivering.
  std::unique_ptr<Courrier::TacheEnvoi> suivant(Courrier::TacheEnvoi::Envoi(
      parametres, QStringLiteral("moi@x.test"), {QStringLiteral("apres@y.test")}, Message(QStringLiteral("apres@y.test"))));
  ASSERT_TRUE(Courrier::Executer(*suivant).ok);
  EXPECT_EQ(Destinataires(), QStringList{QStringLiteral("apres@y.test")});
}

// An SMTP server of the test's own that takes the message and never answers
// QUIT.
class ServeurSansAuRevoir : public QTcpServer {
 public:
  ServeurSansAuRevoir() {
    connect(this, &QTcpServer::newConnection, this, [this] {
      QTcpSocket* client = nextPendingConnection();
      clients << client;
      client->write("220 test\r\n");
      connect(client, &QTcpSocket::readyRead, client, [this, client] {
        tampon += client->readAll();
        qsizetype fin = 0;
        while ((fin = tampon.indexOf("\r\n")) >= 0) {
          const QByteArray ligne = tampon.left(fin);
          tampon.remove(0, fin + 2);
          if (dansDonnees) {
            if (ligne == ".") {
              dansDonnees = false;
              client->write("250 recu\r\n");
            }
          } else if (ligne.startsWith("EHLO")) {
            client->write("250 test\r\n");
          } else if (ligne.startsWith("DATA")) {
            dansDonnees = true;
            client->write("354 suite\r\n");
          } else if (ligne.startsWith("QUIT")) {
            quitRecu = true;
          } else {
            client->write("250 OK\r\n");
          }
        }
      });
    });
  }
  void Fermer() {
    for (QTcpSocket* client : clients) client->close();
  }
  QList<QTcpSocket*> clients;
  QByteArray tampon;
  bool dansDonnees = false;
  bool quitRecu = false;
};

TEST(ResultatAvantLaFinTest, LeResultatArriveSansAttendreLaReponseAQuitEtLaTacheSeTermineSeule) {
  ServeurSansAuRevoir serveur;
  ASSERT_TRUE(serveur.listen(QHostAddress::LocalHost));
  Courrier::ParametresSmtp p;
  p.hote = QStringLiteral("localhost");
  p.port = QString::number(serveur.serverPort());
  p.delaiReponseS = 30;
  std::unique_ptr<Courrier::TacheEnvoi> tache(Courrier::TacheEnvoi::Envoi(
      p, QStringLiteral("moi@x.test"), {QStringLiteral("a@y.test")}, QByteArray("Subject: t\r\n\r\nfin\r\n")));
  const Courrier::ResultatSmtp r = Courrier::AttendreResultat(*tache);
  EXPECT_TRUE(r.ok) << r.texteErreur.toStdString();
  // The QUIT is unanswered: the connection is still ending.
  QDeadlineTimer limite(10000);
  while (!serveur.quitRecu && !limite.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(serveur.quitRecu);
  EXPECT_TRUE(tache->EnCours());
  const QPointer<Courrier::TacheEnvoi> seule(tache.get());
  Courrier::LaisserFinir(std::move(tache));
  EXPECT_FALSE(seule.isNull());
  // Once the server closes, the task ends and deletes itself.
  serveur.Fermer();
  QDeadlineTimer fin(20000);
  while (seule && !fin.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(seule.isNull());
}

}  // namespace
