#pragma once
// Telephone formatting belongs to the mail folder, which hands its formatter
// to core when it registers; other folders (the signature reading of events)
// format numbers through here without including it.

#include <QString>
#include <functional>

using FormateurNumeros = std::function<QString(const QString& numero, int mode)>;

void DefinirFormateurNumeros(FormateurNumeros formateur);

// The number formatted for the use mode (1: the form stored in records) by
// the registered formatter; unchanged while none is registered.
QString NumeroFormate(const QString& numero, int mode);
