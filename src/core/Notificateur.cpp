/*
 * Creates the single shared notifier on the first call to Instance.
 */
#include "core/Notificateur.h"

Notificateur& Notificateur::Instance() {
  static Notificateur instance;
  return instance;
}
