#pragma once
// The template editor. Until it is built it opens as an empty screen with its
// caption; its property "NumSoc" is the number of the company it works for,
// which the icon bar gives it from the company screen.

void EnregistrerFenetresModeles();
