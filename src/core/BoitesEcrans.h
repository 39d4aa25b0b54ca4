#pragma once
// The boxes of another screen, reached by their names: a child control of
// that name (line or text edit, label, combo box) or else a property of the
// screen, so that a screen built later keeps the contract by either.

#include <QString>

class QWidget;

namespace BoitesEcrans {

QString Lire(const QWidget* ecran, const QString& nom);
// False when the screen is missing or has neither a box nor a property of
// that name (then logged with both names; reading such a name answers "").
bool Ecrire(QWidget* ecran, const QString& nom, const QString& texte);

}  // namespace BoitesEcrans
