// A running program as the process registry sees it: records itself under
// the program and title given, says "pret", and stays until its standard
// input closes or it is killed.
//
//   outil_inscrit <programme> <titre>

#include "platform/RegistreProcessus.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc != 3) return 2;
  const RegistreProcessus::Inscription inscription(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  std::printf("pret\n");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}
