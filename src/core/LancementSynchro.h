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
// What is said when no server is known: the program is not started then.
inline const QString kServeurManquant = QStringLiteral(
    "Le serveur de synchronisation n'est pas renseigné : indiquez son adresse dans « Serveur de synchronisation » "
    "puis appliquez les modifications.");
// False, and nothing started, when the program is missing or cannot start,
// or when no server is known (Serveur() empty).
bool LancerSynchro(std::optional<int> mode, const QString& compte);

}  // namespace LancementSynchro
