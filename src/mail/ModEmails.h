#pragma once
// The sending half of the mail module: every e-mail of the program leaves
// through EnvoyerEmail, by the channel the personal setting TypeEnvoi
// chooses ("0" Outlook, "1" the desktop's mail client, "2" SMTP). Each
// returns true only when its channel took the message; no failure escapes.

#include "core/ServicesDossiers.h"

#include <QString>

// The one sending routine. Runs on the calling thread and returns once the
// channel has finished; the window keeps running during an SMTP send. A call
// made while another send waits (a second press, a timer) is refused.
// suivi: the caller's work before the message is handed over (on the SMTP
// channel while the message is in transfer, its end held back) and while
// its end travels.
bool EnvoyerEmail(const QString& expediteur, const QString& destinataires, const QString& copies,
                  const QString& copiesCachees, const QString& sujet, const QString& texte, const QString& html,
                  const QString& piecesJointes, bool hautePriorite = false, bool accuseReception = false,
                  bool accuseLecture = false, const SuiviRemise& suivi = {});

// The same sending on the SMTP channel whatever TypeEnvoi chooses, without
// copy nor attachment (the automatic processes' template e-mails, which run
// unattended).
bool EnvoyerEmailSMTP(const QString& expediteur, const QString& destinataires, const QString& sujet,
                      const QString& texte, const QString& html);

// The SMTP channel (recipients already free of commas).
bool EvoyerSMTP(const QString& expediteur, const QString& destinataires, const QString& sujet, const QString& html,
                const QString& piecesJointes, const QString& copies, const QString& copiesCachees, bool hautePriorite,
                bool accuseReception, bool accuseLecture, const SuiviRemise& suivi = {});

// The message of a send about to come, built ahead on the SMTP channel (a
// message without attachments nor local pictures): the next EnvoyerEmail
// given exactly these texts, without copies, attachments nor receipts, sends
// it instead of building it again; any other send drops it. Shows and logs
// nothing, asks nothing; other channels build nothing ahead.
void PreparerEmail(const QString& expediteur, const QString& destinataires, const QString& sujet, const QString& html);
// A new preparation replaces the one before; texts that cannot be built
// ahead (empty ones) only drop it. On a server named in the settings, the
// transfer of the message built ahead starts at once, its end held until its
// send: nothing is delivered without that send, and a preparation dropped
// ends its connection without delivering.
// The SMTP channel's part of it (recipients already free of commas).
void PreparerSMTP(const QString& expediteur, const QString& destinataires, const QString& sujet, const QString& html);
// Drops the message built ahead, if any.
void OublierEmailPrepare();

bool EnvoyerParOutlook(const QString& expediteur, const QString& destinataires, const QString& sujet,
                       const QString& corps, const QString& piecesJointes, const QString& copies,
                       const QString& copiesCachees, bool hautePriorite, bool accuseReception, bool accuseLecture);

bool EnvoyerParMAPI(const QString& destinataires, const QString& copies, const QString& sujet, const QString& texte,
                    const QString& piecesJointes, const QString& copiesCachees, bool accuseLecture);

namespace ModEmails {

// The note text the mail client receives from the plain-text body: one
// leading and one trailing line end removed, runs of blanks shortened, and
// single line breaks doubled when the text has no empty line.
QString TexteNoteMapi(const QString& texte);

// A message for the user: the message box in the interactive instance; in
// the background instance, where nobody would answer, a debug record.
void Signaler(const QString& lieu, const QString& texte);

// The status field of the bottom bar: InfoSysteme in both
// instances, StatutInteractif only in the interactive one.
void InfoSysteme(const QString& texte);
void StatutInteractif(const QString& texte);

}  // namespace ModEmails
