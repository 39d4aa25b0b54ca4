#pragma once
// The one clock of the program: every read of "now" goes through it, so that
// tests can set the time.

#include <QDateTime>

namespace Horloge {

QDateTime Maintenant();
QDate Aujourdhui();

// Fixes the time that Maintenant answers (tests); Liberer gives the real
// clock back.
void Fixer(const QDateTime& instant);
void Liberer();

// Date and time as the database stores them: "YYYY-MM-DD HH:MM:SS".
QString TexteBase(const QDateTime& instant);
QString MaintenantTexteBase();

}  // namespace Horloge
