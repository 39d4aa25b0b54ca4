/*
 * Drives ReleveurPop3 from a test as the program would, with settings held in globals. SetUp puts
 * those back to their defaults and shortens the delays, Compte then names the server, and Relever
 * blocks until the run ends. The other functions look at what the run left on disk.
 */
#include "ReleveTest.h"

#include "PairPop3.h"
#include "core/Fichiers.h"
#include "core/Chemins.h"
#include "core/Principale.h"
#include "core/ContexteEcrans.h"
#include "mail/ReleveurPop3.h"
#include "platform/Environnement.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

void ReleveTest::SetUp() {
  BaseTest::SetUp();
  QDir().mkpath(Chemins::DossierEmails());
  Principale::CheminInitial = Dossier(QStringLiteral("programme"));
  // The settings outlive a test, so start from the defaults before shortening the delays; TearDown
  // restores them for the tests that follow.
  ReglagesReception::Courants() = ReglagesReception();
  ReglagesReception& r = ReglagesReception::Courants();
  r.delaiConnexionMs = 5000;
  r.delaiReponseS = 10;
  r.delaiLenteurS = 10;
  r.delaiSondeMs = 2000;
  Principale::Champ(QStringLiteral("CodeUtilisateur"))->texte = QString::fromLatin1(PairPop3::kUtilisateur);
  Principale::Champ(QStringLiteral("MotDePasse"))->texte = QString::fromLatin1(PairPop3::kMotDePasse);
}

void ReleveTest::TearDown() {
  ReglagesReception::Courants() = ReglagesReception();
  BaseTest::TearDown();
}

void ReleveTest::Compte(const QString& hote, const QString& port, bool tls) {
  Principale::Champ(QStringLiteral("POP3"))->texte = hote;
  Principale::Champ(QStringLiteral("PorPOP"))->texte = port;
  Contexte::Parametres().sslPop3 = tls;
}

void ReleveTest::Compte(const QString& hote, int port, bool tls) { Compte(hote, QString::number(port), tls); }

QStringList ReleveTest::Relever() {
  ReleveurPop3 releve(pop3, portPop, tailleMessage);
  QStringList infos;
  QObject::connect(&releve, &ReleveurPop3::Info, [&infos](const QString& texte) { infos << texte; });
  QEventLoop boucle;
  QObject::connect(&releve, &ReleveurPop3::Fin, &boucle, &QEventLoop::quit);
  QTimer limite;
  limite.setSingleShot(true);
  QObject::connect(&limite, &QTimer::timeout, &boucle, &QEventLoop::quit);
  releve.Demarrer();
  // Demarrer may finish before it returns. Its Fin would then reach a loop not yet running, where
  // quit has no effect, and exec would last until the 90 second limit.
  if (!releve.EstTermine()) {
    limite.start(90000);
    boucle.exec();
  }
  EXPECT_TRUE(releve.EstTermine()) << "le relevé n'a pas fini";
  return infos;
}

// Follows the host given to ReleveurPop3: pop3 when the test sets it, otherwise the POP3 setting.
QString ReleveTest::Cle() const {
  return FichiersPop3::CleCompte(Principale::Texte(QStringLiteral("CodeUtilisateur")),
                                 pop3.isEmpty() ? Principale::Texte(QStringLiteral("POP3")) : pop3);
}

QByteArray ReleveTest::Lire(const QString& fichier) const {
  QFile f(fichier);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString ReleveTest::Journaux() const {
  QString texte;
  for (QDirIterator it(Temporaire(QStringLiteral("BXLog")), QDir::Files); it.hasNext();) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly)) texte += Fichiers::DecoderTexte(f.readAll());
  }
  return texte;
}

// Each identifier is followed by an empty line: b then a gives "b\r\n\r\na\r\n\r\n".
QByteArray ContenuUidl(const QStringList& identifiantsRecentsDabord) {
  QByteArray o;
  for (const QString& id : identifiantsRecentsDabord) o += id.toLatin1() + "\r\n\r\n";
  return o;
}
