// Stores every .eml file of a folder through the message store, as a second
// instance fetching the same mailbox does.
// usage: outil_messages <dossier de la base> <dossier des .eml>

#include "core/Principale.h"
#include "mail/StockageMessages.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 3) return 2;
  Principale::Chemin = QString::fromLocal8Bit(argv[1]);
  Principale::LigneDeCommande = QStringLiteral("Auto");
  const QDir source(QString::fromLocal8Bit(argv[2]));
  for (const QFileInfo& fichier : source.entryInfoList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
    const MessageRecu message = MessageRecu::DepuisFichier(fichier.filePath());
    if (!message.EstCharge()) return 3;
    AnalyserDonnees(message, QString(), 1000);
  }
  return 0;
}
