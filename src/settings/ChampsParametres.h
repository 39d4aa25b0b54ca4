#pragma once
// The settings fields of the settings dialog: one explicit table, in the
// order of the dialog's pages, that names for each field its box (the box's
// object name is the field's name), its page, the group that holds it
// (Public: the shared "Systeme" row; Perso: the row of the user and
// workstation), whether it is a text or a check, whether its own handler
// passes it to the program at once, and whether it is shown masked. The
// dialog reads the table both ways: the holders into the boxes when it
// opens, in this order (a later field overwrites what an earlier field's
// handler set), and the boxes into the holders when the user applies.

#include "core/GroupeParametres.h"

#include <QString>
#include <span>

enum class GroupeChampDialogue { Public, Perso };

struct ChampDialogue {
  const char* nom;
  int page;
  GroupeChampDialogue groupe;
  GenreChamp genre;
  const char* libelle;
  // Its handler passes the value to the program at once, before an apply.
  bool immediat = false;
  // Shown as "*" (a password).
  bool masque = false;
};

namespace ChampsParametres {

// Every field, in the dialog's order.
std::span<const ChampDialogue> Table();
// The field of that name (case ignored), nullptr when the dialog has none.
const ChampDialogue* Chercher(const QString& nom);
// The holder of the main window that the field copies; nullptr when the
// holder group has no field of that name.
ChampParametre* Porteur(const ChampDialogue& champ);

}  // namespace ChampsParametres
