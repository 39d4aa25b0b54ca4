#pragma once
// Which database file the program opens on this workstation: the one
// answer that the program's start-up and ControleBX both ask for, so that
// the support tool always names, checks, compacts and un-redirects the file
// the program really uses.
//
// The search, in order: the product's data folder (DossierProduit(); an
// older installation's folder, or the current folder, when it holds no
// database), followed through its redirection.txt to the shared folder
// when that folder holds the database; then the user's and the all-users'
// data folders. With no database anywhere, the start-up makes one in the
// product's data folder.

#include <QString>

namespace EmplacementBase {

// Whether the folder holds the database file (Brennix.dat).
bool BaseDans(const QString& dossier);
// The folder named by a redirection file (its first line).
QString LireRedirection(const QString& fichier);

struct Choix {
  // DossierProduit(): where redirection.txt lies and where a first start
  // makes the database.
  QString produit;
  // The folder used without a redirection.
  QString local;
  // produit + "/redirection.txt", whether it exists or not.
  QString fichierRedirection;
  bool redirectionPresente = false;
  // Its first line; redirectionSuivie when that folder holds the database.
  QString dossierRedirige;
  bool redirectionSuivie = false;
  // The folder opened, when trouvee; else the last folder looked at.
  QString dossier;
  bool trouvee = false;

  // The database file the program opens (or would make at its first start).
  QString Fichier() const;
};

Choix Localiser();

}  // namespace EmplacementBase
