#pragma once
// The pictures of the editing tool bar's buttons when the desktop's icon
// theme has none: small drawings of our own, 20 pixels square.

#include <QIcon>
#include <QString>

namespace ImagesBarreTx {

// The picture of the button of that key ("Print", "Cut"...); an empty one
// for any other key.
QIcon Image(const QString& cle);

}  // namespace ImagesBarreTx
