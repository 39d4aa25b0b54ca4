// A mailbox run that the machine stops dead: the run of ReleveurPop3 against
// the tests' dovecot, killed (SIGKILL, no clean-up of any kind) as it is
// about to store the message at a given position, as a power cut or a crash
// would stop it.
// usage: outil_releve_coupe <database folder> <install folder> <port> <CA file> <position>

#include "PairPop3.h"
#include "core/Principale.h"
#include "core/ContexteEcrans.h"
#include "mail/ReleveurPop3.h"

#include <QApplication>
#include <QTimer>
#include <csignal>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 6) return 2;
  Principale::Chemin = QString::fromLocal8Bit(argv[1]);
  Principale::CheminInitial = QString::fromLocal8Bit(argv[2]);
  Principale::LigneDeCommande = QStringLiteral("Auto");
  Principale::Champ(QStringLiteral("CodeUtilisateur"))->texte = QString::fromLatin1(PairPop3::kUtilisateur);
  Principale::Champ(QStringLiteral("MotDePasse"))->texte = QString::fromLatin1(PairPop3::kMotDePasse);
  Principale::Champ(QStringLiteral("POP3"))->texte = QStringLiteral("localhost");
  Principale::Champ(QStringLiteral("PorPOP"))->texte = QString::fromLocal8Bit(argv[3]);
  Contexte::Parametres().sslPop3 = false;
  ReglagesReception::Courants().fichierAutorites = QString::fromLocal8Bit(argv[4]);
  const int coupure = QString::fromLocal8Bit(argv[5]).toInt();

  QString pop3, port;
  qint32 taille = 0;
  ReleveurPop3 releve(pop3, port, taille);
  QObject::connect(&releve, &ReleveurPop3::AvantMessage, [&releve, coupure](int position) {
    if (position != coupure) return;
    // Killed once the store has served what it was handed, its batch not
    // yet due: the messages read since the last batch are not written.
    releve.AttendreStockage();
    std::raise(SIGKILL);
  });
  QObject::connect(&releve, &ReleveurPop3::Fin, &application, &QApplication::quit);
  QTimer::singleShot(0, &releve, &ReleveurPop3::Demarrer);
  return application.exec();
}
