#pragma once
// The program's written traces: daily error and debug logs of the
// workstation under the temporary folder ("BXLog"), and the journal
// PJ/Log.txt beside the shared database, the audit trail of destructive
// operations of every workstation. None of them shows anything or reports a
// failure: a record that cannot be written is lost.

#include <QString>

namespace Logs {

// Appends to <TEMP>/BXLog/<program>_<mm-dd-yyyy>_error.log the record
// "Error in <procedure>", "  <numero>, <description>", "  <date time>", "".
// procedure is written as the screen or module, a point and the procedure.
void LogErreur(const QString& procedure, int numero, const QString& description);

// Appends to <TEMP>/BXLog/<program>_<mm-dd-yyyy>_debug.log the record
// "<date time> ; Debug <lieu> - <etape>:", "<detail>", "".
void LogDebug(const QString& lieu, const QString& etape, const QString& detail);

// Appends "<date> <time> <user> : <texte>" to PJ/Log.txt of the database
// folder. The PJ folder is not created here: without it nothing is written.
void EcrireJournal(const QString& texte);

// Trace entry point of the mail retrieval; does nothing.
void Tracer(const QString& texte);

}  // namespace Logs
