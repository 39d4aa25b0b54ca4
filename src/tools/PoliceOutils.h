#pragma once
// The companion tools' fonts: Arial at the sizes of their designs (points).

#include <QFont>

namespace controlebx {

inline QFont PoliceOutils(double points, bool gras = false, const QString& famille = QStringLiteral("Arial")) {
  QFont police(famille);
  police.setPointSizeF(points);
  police.setBold(gras);
  return police;
}

}  // namespace controlebx
