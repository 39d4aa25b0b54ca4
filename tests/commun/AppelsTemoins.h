#pragma once
// What the tests' stand-ins of screens and services were asked, in the order
// of the calls, so that a test checks the callers' side of them. A stand-in
// notes "Name.Method argument".

#include <QString>
#include <QStringList>
#include <functional>

namespace AppelsTemoins {

void Noter(const QString& appel);
QStringList Liste();
void Oublier();
// Called with each call as it is noted (nullptr: nobody), so that a test can
// see what the caller had written by then.
void Ecouter(std::function<void(const QString&)> ecouteur);

}  // namespace AppelsTemoins
