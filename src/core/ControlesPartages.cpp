/*
 * Keeps one process-wide table of makers by control name and builds a control by calling its
 * maker; a second maker under a name replaces the first.
 */
#include "core/ControlesPartages.h"

#include <QHash>

namespace ControlesPartages {

namespace {
QHash<QString, Fabrique>& Fabriques() {
  static QHash<QString, Fabrique> fabriques;
  return fabriques;
}
}  // namespace

void Definir(const QString& controle, Fabrique fabrique) { Fabriques().insert(controle, std::move(fabrique)); }

QWidget* Creer(const QString& controle, QWidget* parent) {
  const Fabrique fabrique = Fabriques().value(controle);
  return fabrique ? fabrique(parent) : nullptr;
}

}  // namespace ControlesPartages
