// A fresh Brennix database holding the users named, to try Telvane by hand
// or look at its screens:
//
//   outil_base_telvane <dossier>/Brennix.dat Dupont "Jean Dupont" ...

#include "core/Base.h"
#include "core/Schema.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage : outil_base_telvane <fichier> [utilisateur...]\n");
    return 2;
  }
  if (!Schema::CreerBaseVide(arguments.at(1))) return 1;
  const auto base = Base::Ouvrir(arguments.at(1), ModeOuverture::LectureEcriture);
  if (!base) return 1;
  for (const QString& utilisateur : arguments.mid(2)) {
    if (!base->Executer(
            QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur) VALUES (?, 'poste', ?)"),
            {utilisateur.toLower(), utilisateur})) {
      return 1;
    }
  }
  return 0;
}
