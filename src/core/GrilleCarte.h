#pragma once
// The map grid of the company card and of the statistics map: a département
// number or a country code, then the column and row of its cell on the map,
// each as "code;colonne;ligne" (104 entries; several zones share a cell).

#include <QStringList>

class GrilleCarte {
 public:
  static const QStringList& Zones();
};
