#pragma once
// The screens as the code without widgets sees them: by name, through the
// registry that the user-interface library installs (Fenetres). Until it is
// installed, as in a console program, no screen is loaded and every call
// does nothing.

#include "core/ContratsEcrans.h"

#include <QString>
#include <QVariant>

namespace Ecrans {

class Registre {
 public:
  virtual ~Registre() = default;
  virtual bool EstChargee(const QString& nom) = 0;
  virtual bool FormChargee(const QString& nom) = 0;
  virtual bool Appeler(const QString& nom, const char* methode, const QVariant& a, const QVariant& b) = 0;
  // Loads the screen when needed and shows it.
  virtual void Montrer(const QString& nom) = 0;
  // Hides a loaded screen.
  virtual void Cacher(const QString& nom) = 0;
  virtual void Decharger(const QString& nom) = 0;
};

// nullptr: none.
void Installer(Registre* registre);

bool EstChargee(const QString& nom);
bool FormChargee(const QString& nom);
bool Appeler(const QString& nom, const char* methode, const QVariant& a = QVariant(), const QVariant& b = QVariant());
void Montrer(const QString& nom);
void Cacher(const QString& nom);
void Decharger(const QString& nom);

// The screens of the main window that core tells about its work, and what
// it reaches of them.
namespace Principale {
inline constexpr char Nom[] = "Principale";
inline constexpr char AfficherMenu[] = "AfficherMenu()";
inline constexpr const char* Methodes[] = {AfficherMenu};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes};
}  // namespace Principale
namespace Accueil {
inline constexpr char Nom[] = "Accueil";
inline constexpr char DefinirInfo[] = "DefinirInfo(QString)";
inline constexpr const char* Methodes[] = {DefinirInfo};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes};
}  // namespace Accueil
namespace FormBasDePage {
inline constexpr char Nom[] = "FormBasDePage";
inline constexpr char AfficherInfo[] = "AfficherInfo(QString)";
inline constexpr const char* Methodes[] = {AfficherInfo};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes};
}  // namespace FormBasDePage
namespace FormVide {
inline constexpr char Nom[] = "FormVide";
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom};
}  // namespace FormVide
namespace FormRecupMails {
inline constexpr char Nom[] = "FormRecupMails";
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom};
}  // namespace FormRecupMails

inline constexpr Fenetres::Contrat Contrats[] = {Principale::Contrat, Accueil::Contrat, FormBasDePage::Contrat,
                                                 FormVide::Contrat, FormRecupMails::Contrat};

}  // namespace Ecrans
