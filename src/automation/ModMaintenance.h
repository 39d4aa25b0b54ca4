#pragma once
// Upkeep that the background run and the timer do without a window.

// Rewrites %TEMP%/CacheSoc.txt, the list of company names the company screen
// suggests, when it is missing or more than three days old.
void EcrireCacheSocietes();

// Reads the change signal maj.txt that the remote-access server leaves
// beside the database ("company;event;date"), tells the notifier that the
// company's journal changed, and deletes the file.
void VerifierMajBase();

// Retention purge of the received messages and of the old files of PJ/Emails.
void PurgerMessages();
