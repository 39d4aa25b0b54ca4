#pragma once
// What a screen offers other folders: its registry name and the methods,
// properties and boxes they may reach. Each folder names its screens once, in
// its header src/<folder>/Noms<Folder>.h, as constants of these types; callers
// use the constants, and a test checks every name against the registered
// screen.

#include <span>

namespace Fenetres {

struct Contrat {
  const char* ecran = nullptr;
  // Normalised signatures, "AfficherItem(int,bool)".
  std::span<const char* const> methodes = {};
  std::span<const char* const> proprietes = {};
  // A child control of that name, or else a property of the screen.
  std::span<const char* const> boites = {};
  // Rows of boxes named prefix0, prefix1, ... ("Jour" for Jour0..Jour41),
  // and the properties each box of those rows carries.
  std::span<const char* const> tableaux = {};
  std::span<const char* const> proprietesTableaux = {};
};

}  // namespace Fenetres
