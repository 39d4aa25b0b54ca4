#pragma once
// The environment of the workstation as the program reads it.
//
// Every environment variable the program reads goes through here. A variable
// that is set is honoured as it is; one that is not gets the Linux equivalent
// of its Windows meaning, so that the rest of the code never asks the system
// itself.

#include <QString>
#include <functional>

namespace Environnement {

// Value of an environment variable (APPDATA, ALLUSERSPROFILE, ProgramData,
// PROGRAMFILES, ProgramFiles, ProgramFiles(x86), TEMP, USERNAME, COMPUTERNAME,
// SESSIONNAME): its own value when set, otherwise the Linux equivalent; empty
// for a name without an equivalent.
QString Variable(const QString& nom);

QString AppData();          // the user's own application-data folder
QString AllUsersProfile();  // the folder shared by all users of the machine
QString ProgramData();
QString ProgramFiles();
QString Temp();             // the temporary folder
QString UserName();
QString ComputerName();
QString SessionName();      // "Console" for a logon at the machine itself

// Install folder of the program: the folder holding the program's own files
// (pictures, translation table, help pages). Resolved from the executable's
// location: <exe>/../share/brennix in a build or installed tree, else the
// executable's folder.
QString CheminInitial();

// Whether a folder lies on a network file system (NFS, SMB, sshfs...). This
// stands in for the drive-letter tests of the design: a local folder is one of
// the workstation's own disks. A folder that does not exist is judged by the
// nearest folder above it that does.
bool EstDossierReseau(const QString& dossier);

// Tests replace the file-system probe to make a temporary folder look like a
// network share; an empty function puts the real probe back.
void DefinirTesteurReseau(std::function<bool(const QString&)> testeur);

}  // namespace Environnement
