#pragma once
// Registry of the program's screens: each screen is one instance, created on
// first use from the factory its folder registered under the screen's name.
// Screens reach each other only through here, by name, so that no folder
// includes the widgets of a later one. A call on a screen that is not loaded
// does nothing.

#include <QString>
#include <QVariant>
#include <functional>

class QObject;
class QWidget;
enum class Droit : int;

namespace Fenetres {

using Fabrique = std::function<QWidget*()>;

// The frame that shows screens as its child windows (the main window). When
// one is installed, a screen it hosts opens inside it on loading; the other
// windows stay windows of their own.
class CadreEcrans {
 public:
  virtual ~CadreEcrans() = default;
  virtual bool Heberge(const QString& nom) const = 0;
  // Places the freshly made screen in a child window of the frame and
  // returns that child window.
  virtual QWidget* Accueillir(const QString& nom, QWidget* ecran) = 0;
  // Shows the child window above the other child windows.
  virtual void Avancer(QWidget* enveloppe) = 0;
  // The frame's own window, which holds the child window, comes in front of
  // the program's other windows and is made active, the floating screens
  // that usually come back over it included, this once.
  virtual void CadreDevantTout(QWidget* enveloppe);
};

// nullptr removes it; screens loaded before keep their place.
void DefinirCadre(CadreEcrans* cadre);
CadreEcrans* Cadre();

void Enregistrer(const QString& nom, Fabrique fabrique);
bool EstEnregistree(const QString& nom);

// The right a screen needs to open. Whatever opens it (the icon band, a
// menu, the quick panel, another screen), loading and bringing it to the
// front ask that right of the current user first; without it, the user is
// told kRefusAcces and nothing opens.
void ExigerDroit(const QString& nom, Droit droit);
// Whether the screen may open for the current user; says the refusal when
// it may not. A screen without a right always may.
bool Admise(const QString& nom);

// The loaded instance, or nullptr.
QWidget* Instance(const QString& nom);
bool EstChargee(const QString& nom);
// The window that holds the loaded screen: its child window in the frame, or
// the screen itself; nullptr when it is not loaded.
QWidget* Enveloppe(const QString& nom);
// Loaded and visible; the name is compared exactly, case included. A window
// outside the registry counts by its object name.
bool FormChargee(const QString& nom);

// Loads the screen when it is not loaded (without showing it); nullptr when
// its right is refused (then said).
QWidget* Charger(const QString& nom);
// Loads when needed, shows, and places the screen above the others; nullptr,
// and a loaded screen left as it is, when its right is refused (then said).
QWidget* AuPremierPlan(const QString& nom);
// The same, and the screen's window comes in front of every window of the
// program and is made active (a screen of the main window comes over the
// floating screens, such as the inbox, that its activation brings back).
QWidget* DevantTout(const QString& nom);
// Closes and hides the screen and forgets it at once; the window itself is
// deleted when control is back in the event loop, so that a screen may
// unload itself from its own handlers. Nothing when it is not loaded.
void Decharger(const QString& nom);
void DechargerTout();

// Calls a public slot or invokable method of a loaded screen, inherited ones
// included, with up to three arguments converted to its parameter types.
// methode is its signature, as the folder's header of names gives it
// ("AfficherItem(int)"); a bare name finds the method of that name taking as
// many arguments. False when the screen is not loaded (silently) or has no
// such method or the arguments do not convert (then logged with both names).
bool Appeler(const QString& nom, const char* methode, const QVariant& a = QVariant(), const QVariant& b = QVariant(),
             const QVariant& c = QVariant());

// The value a method without arguments of a loaded screen answers; invalid
// when the screen is not loaded or lacks it (then logged, as for Appeler).
QVariant Demander(const QString& nom, const char* methode);

// A property of a loaded screen (a Q_PROPERTY or one set on it). Reading one
// that the loaded screen lacks, or writing one that it lacks, is logged with
// both names; an unloaded screen reads as invalid and ignores the write.
QVariant LirePropriete(const QString& nom, const char* propriete);
bool EcrirePropriete(const QString& nom, const char* propriete, const QVariant& valeur);
// The same on a screen at hand (nullptr: invalid, and nothing written).
QVariant LirePropriete(const QObject* ecran, const char* propriete);
bool EcrirePropriete(QObject* ecran, const char* propriete, const QVariant& valeur);

// What a screen offers, as the headers of names list it.
bool OffreMethode(const QObject* ecran, const char* methode);
bool OffrePropriete(const QObject* ecran, const char* propriete);
// A child control of that name, or else a property.
bool OffreBoite(const QObject* ecran, const char* boite);
// Writes the error line of a name that the screen does not offer.
void SignalerAbsent(const QString& ecran, const QString& nom, const QString& genre);

// Forgets every factory, right and instance, and deletes the unloaded
// windows (tests).
void Reinitialiser();

}  // namespace Fenetres
