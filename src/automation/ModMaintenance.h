#pragma once
// Upkeep that the background run and the timer do without a window.

#include <QString>
#include <functional>

// Rewrites %TEMP%/CacheSoc.txt, the list of company names the company screen
// suggests, when it is missing or more than three days old.
void EcrireCacheSocietes();

// Reads the change signal maj.txt that the remote-access server leaves
// beside the database ("company;event;date"), tells the notifier that the
// company's journal changed, and deletes the file.
void VerifierMajBase();

namespace ModMaintenance {
// How the poll deletes the signal file: QFile::remove, or the given one
// (tests make it fail; nullptr puts QFile::remove back). A file that cannot
// be deleted stays for the next tick.
void DefinirSuppressionSignal(std::function<bool(const QString&)> supprimer);
}  // namespace ModMaintenance

// Retention purge of the received messages and of the old files of PJ/Emails.
void PurgerMessages();
