#pragma once
// The map grid of the company card: a département number or a country code,
// then the column and row of its cell on the map, each as "code;colonne;ligne".

#include <QStringList>

class GrilleCarte {
 public:
  static const QStringList& Zones();
};
