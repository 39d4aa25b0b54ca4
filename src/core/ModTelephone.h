#pragma once
// Telephone numbers, as every folder writes them.

#include <QString>

// The number formatted for a use: mode 5 is the display form of exports
// (international prefixes written "+34(0)", a ten-digit number as five pairs).
// Other modes give the number unchanged for now.
QString FormaterNumero(const QString& numero, int mode, int option = 0);
