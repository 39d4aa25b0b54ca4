#pragma once
// The reminders check: planned events of the user (or of everybody) that
// fall due about now, then the mails of the last day addressed to the user
// or to the firm that this user has not been shown yet, each handed in turn
// to the reminder pop-up.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Base;

namespace Alertes {

struct EvenementDu {
  QString num;
  QString detail;
};
struct MailRecu {
  QString num;
  QString emailDestinataire;
};

// Planned events of the user or of "Tous" dated from 144 minutes before
// maintenant to 72 minutes after it, both bounds excluded. Nothing when the
// query fails.
std::optional<QList<EvenementDu>> EvenementsDus(Base& base, const QString& utilisateur, const QDateTime& maintenant);
// Plain received mails of the last day that do not carry the user's marker.
std::optional<QList<MailRecu>> MailsNonVus(Base& base, const QString& utilisateur, const QDateTime& maintenant);

// "(pop:<user>)", the marker of a mail shown to that user.
QString Marque(const QString& utilisateur);
// A mail is for the user when its recipient, in lower case, is the user's
// address or the firm's, as they are written in the settings.
bool EstPourLUtilisateur(const QString& emailDestinataire, const QString& monEmail, const QString& emailSociete);
// Appends the user's marker to the mail's Vu and stamps its DtMAJ.
bool MarquerVu(Base& base, const QString& num, const QString& utilisateur, const QDateTime& maintenant);

// The whole check; each item stays on screen attenteMs before the next one
// replaces it, the program's events running meanwhile. Never reports
// anything.
void VerifierAlertes(int attenteMs = 2000);

}  // namespace Alertes
