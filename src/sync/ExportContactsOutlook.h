#pragma once
// The export of the contact persons into the desktop mail program's
// contacts (SyncContactOutlook runs it on the shared connection and the
// process's Outlook, then records its start in LastSyncContMSO).

#include "platform/outlook/PasserelleOutlook.h"

#include <QDateTime>
#include <QString>

class Base;

// The text reduced to its allowed characters (letters, digits, the accented
// letters, @ ° . _ ' ( ) ] { } -): what lies outside the first and the last
// of them dropped, any other character between them a blank.
QString NomValide(const QString& texte);
// "()" in front of a number that holds no ")".
QString PrefixerTelephone(const QString& numero);

enum class ResultatExportContacts { Termine, Interrompu };

// Every contact of the companies of the login (or of nobody) created or
// changed since depuis, outside "Candidats", "Corbeille Trash" and
// "DELETED", created or updated in the category sub-folder of its company
// ("NC" for none). Interrupted when a sub-folder can be neither found nor
// made.
ResultatExportContacts ExporterContactsOutlook(Base& base, Outlook::PasserelleOutlook& outlook, const QString& login,
                                               const QDateTime& depuis);
