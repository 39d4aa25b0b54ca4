// Writes rows into the journal of a database through the access layer, one
// transaction a row, as a workstation does while another writes too: a
// short pause after each row, as between a user's saves. Without it a
// writer in a tight loop takes the file's lock back before a waiting one
// wakes, and under a busy machine the other gives up after the busy
// timeout (the rollback journal has no queue of waiters).
// usage: outil_ecrivain <fichier> <nombre> <poste>

#include "core/Base.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 4) return 2;
  const QString fichier = QString::fromLocal8Bit(argv[1]);
  const int nombre = QString::fromLatin1(argv[2]).toInt();
  const QString poste = QString::fromLocal8Bit(argv[3]);
  ErreurBase erreur;
  auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture, &erreur);
  if (!base) {
    std::fprintf(stderr, "ouverture : %s\n", qPrintable(erreur.description));
    return 3;
  }
  for (int i = 0; i < nombre; ++i) {
    Transaction transaction(*base);
    const bool ok = transaction.EstOuverte() &&
                    base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, Utilisateur, Detail) VALUES (?, ?, ?)"),
                                   {i, poste, QStringLiteral("ligne %1").arg(i)}) &&
                    transaction.Valider();
    if (!ok) {
      std::fprintf(stderr, "ligne %d : %s\n", i, qPrintable(base->DerniereErreur().description));
      return 4;
    }
    QThread::msleep(2);
  }
  return 0;
}
