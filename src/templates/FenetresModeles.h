#pragma once
// The template screens in the registry. The template editor, until it is
// built, opens with its caption and holds what the merges and the other
// screens use of it: the box "Modele" (the template's name), its property
// "NumSoc" (the company it works for, which the icon bar gives it from the
// company screen), the variable list completed as at its loading and the
// hidden full catalogue.

void EnregistrerFenetresModeles();
