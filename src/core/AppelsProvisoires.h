#pragma once
// What the stand-ins of screens and services not built yet were asked, in
// the order of the calls, so that the callers' side of them can be checked
// before the real ones exist. A stand-in notes "Name.Method argument".

#include <QString>
#include <QStringList>
#include <functional>

namespace AppelsProvisoires {

void Noter(const QString& appel);
QStringList Liste();
void Oublier();
// Called with each call as it is noted (nullptr: nobody), so that a test can
// see what the caller had written by then.
void Ecouter(std::function<void(const QString&)> ecouteur);

}  // namespace AppelsProvisoires
