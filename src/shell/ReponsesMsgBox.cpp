/*
 * Maps a message box's button style to the answer of each of its three buttons, an empty result
 * meaning that the button has no answer under that style.
 */
#include "shell/ReponsesMsgBox.h"

#include "core/MessageBox.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool EstParmi(int valeur, std::initializer_list<int> valeurs) {
  return std::find(valeurs.begin(), valeurs.end(), valeur) != valeurs.end();
}

}  // namespace

namespace ReponsesMsgBox {

std::optional<int> Oui(int type) {
  if (EstParmi(type, {3, 4, 6})) return Reponse::Oui;
  return std::nullopt;
}

std::optional<int> No(int type) {
  // This button serves two roles: style 1 makes it answer Ok, style 3 makes it answer Non, and
  // Cancel gives Annuler in both.
  if (EstParmi(type, {0, 1})) return Reponse::Ok;
  if (EstParmi(type, {3, 4, 7})) return Reponse::Non;
  return std::nullopt;
}

std::optional<int> Cancel(int type) {
  if (EstParmi(type, {1, 2, 3})) return Reponse::Annuler;
  return std::nullopt;
}

}  // namespace ReponsesMsgBox
