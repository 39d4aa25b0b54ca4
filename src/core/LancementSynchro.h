#pragma once
// The synchronisation program sync/bxsync of the install folder, started
// detached through the launcher with an argument list (never a shell), by
// the settings dialog (with a mode) and by the main window's timer (without).

#include <QString>
#include <QStringList>
#include <optional>

namespace LancementSynchro {

// <install folder>/sync/bxsync.
QString Programme();
// The shared setting ServeurSynchro; while it is empty the installation's
// environment variable BRENNIX_SERVEUR_SYNCHRO.
QString Serveur();
// [mode], <Chemin>/Brennix.dat, <server>/sync, compte, SyncStatusR.txt, doublons.txt.
QStringList Arguments(std::optional<int> mode, const QString& compte);
// False, and nothing started, when the program is missing or cannot start.
bool LancerSynchro(std::optional<int> mode, const QString& compte);

}  // namespace LancementSynchro
