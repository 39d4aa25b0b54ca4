/*
 * Runs one round of reminders in two stages, events first and then mails, each read by a query and
 * handed item by item to the same pop-up. A failed query or an event that cannot be shown ends the
 * round, while a mail that cannot be shown is merely passed over. A mail is marked in its row
 * after its display time, which keeps it out of the next query; events get no mark and come back
 * while they stay in the time window. The waits let the program's events run, so the connection is
 * fetched again after them.
 */
#include "shell/Alertes.h"

#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "shell/Attente.h"
#include "shell/FormNewPop.h"
#include "shell/NomsShell.h"

#include <QLabel>

namespace Alertes {

namespace {

const QString kPopUp = NomsShell::FormNewPop::Nom;
// With both margins, a check at 12:00 takes events dated after 09:36 and before 13:12.
constexpr qint64 kAvantSecondes = 8640;  // 0.1 day
constexpr qint64 kApresSecondes = 4320;  // 0.05 day

// A LIKE pattern that finds the text itself, its wildcards included.
QString MotifContenant(const QString& texte) {
  QString echappe = texte;
  // The escape character must be doubled first; done last, it would also double the marks just put
  // before % and _. For instance "(pop:a_b)" becomes "%(pop:a!_b)%".
  echappe.replace(u'!', QStringLiteral("!!")).replace(u'%', QStringLiteral("!%")).replace(u'_', QStringLiteral("!_"));
  return u'%' + echappe + u'%';
}

// Gives nullptr when no form comes back or when it is of another class, so callers test it.
FormNewPop* PopUp() { return qobject_cast<FormNewPop*>(Fenetres::Charger(kPopUp)); }

}  // namespace

std::optional<QList<EvenementDu>> EvenementsDus(Base& base, const QString& utilisateur, const QDateTime& maintenant) {
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, Detail FROM Evenements WHERE (Utilisateur = 'Tous' OR Utilisateur = ?) "
                     "AND DateEvenement > DateCreationEvt AND DateEvenement > ? AND DateEvenement < ?"),
      {utilisateur, Horloge::TexteBase(maintenant.addSecs(-kAvantSecondes)),
       Horloge::TexteBase(maintenant.addSecs(kApresSecondes))});
  // A failed query gives nullopt and not an empty list: the caller stops on the first, but goes on
  // to the mails after the second.
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  QList<EvenementDu> evenements;
  for (; !lignes.EstFin(); lignes.Suivant())
    evenements.append({lignes.Texte(QStringLiteral("Num")), lignes.Texte(QStringLiteral("Detail"))});
  return evenements;
}

std::optional<QList<MailRecu>> MailsNonVus(Base& base, const QString& utilisateur, const QDateTime& maintenant) {
  // IFNULL is needed because NOT LIKE on a NULL Vu yields NULL, which would drop the very mails
  // nobody has been shown.
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, EmailDestinataire FROM Messages WHERE DateHeure > ? "
                     "AND IFNULL(Vu, '') NOT LIKE ? ESCAPE '!' AND Type = ''"),
      {Horloge::TexteBase(maintenant.addDays(-1)), MotifContenant(Marque(utilisateur))});
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  QList<MailRecu> mails;
  for (; !lignes.EstFin(); lignes.Suivant())
    mails.append({lignes.Texte(QStringLiteral("Num")), lignes.Texte(QStringLiteral("EmailDestinataire"))});
  return mails;
}

// The closing parenthesis keeps one user's marker from matching a longer name: "(pop:Al)" is not
// found in "(pop:Alain)".
QString Marque(const QString& utilisateur) { return QStringLiteral("(pop:") + utilisateur + u')'; }

bool EstPourLUtilisateur(const QString& emailDestinataire, const QString& monEmail, const QString& emailSociete) {
  if (emailDestinataire.isEmpty()) return false;
  const QString minuscules = emailDestinataire.toLower();
  return minuscules == monEmail || minuscules == emailSociete;
}

bool MarquerVu(Base& base, const QString& num, const QString& utilisateur, const QDateTime& maintenant) {
  // Appending to a NULL Vu would give NULL and lose the marker, hence IFNULL. Markers of other
  // users already in Vu are kept.
  return base.Executer(QStringLiteral("UPDATE Messages SET DtMAJ = ?, Vu = IFNULL(Vu, '') || ? WHERE Num = ?"),
                       {Horloge::TexteBase(maintenant), Marque(utilisateur), num.toLongLong()});
}

namespace {

// False when an event could not be shown: the check then stops there.
bool MontrerEvenements(Base& base, const QString& utilisateur, int attenteMs) {
  const std::optional<QList<EvenementDu>> evenements = EvenementsDus(base, utilisateur, Horloge::Maintenant());
  if (!evenements) return false;
  for (const EvenementDu& evenement : *evenements) {
    // Events already done are skipped without a wait and do not count as a failure.
    if (evenement.detail.contains(QStringLiteral("Tâche exécutée"))) continue;
    FormNewPop* pop = PopUp();
    // The result is stored before the wait, and pop is not used after it, since the events running
    // meanwhile may close the pop-up.
    const bool montre = pop && pop->DefinirNumEvt(evenement.num);
    Attente::Patienter(attenteMs);
    if (!montre) return false;
  }
  return true;
}

void MontrerMails(Base& base, const QString& utilisateur, int attenteMs) {
  const std::optional<QList<MailRecu>> mails = MailsNonVus(base, utilisateur, Horloge::Maintenant());
  if (!mails) return;
  const QString monEmail = Principale::Texte(QStringLiteral("MonEmail"));
  const QString emailSociete = Principale::Texte(QStringLiteral("EmailSociete"));
  const qsizetype n = mails->size();
  for (qsizetype i = 0; i < n; ++i) {
    const MailRecu& mail = mails->at(i);
    if (!EstPourLUtilisateur(mail.emailDestinataire, monEmail, emailSociete)) continue;
    FormNewPop* pop = PopUp();
    if (!pop || !pop->DefinirNumMess(mail.num)) continue;
    // Both numbers refer to the whole list read, including mails for other recipients: if only the
    // second and fifth of five concern the user, the titles end in (2/5) and (5/5).
    pop->Label2()->setText(pop->Label2()->text() + QStringLiteral(" (%1/%2)").arg(i + 1).arg(n));
    Attente::Patienter(attenteMs);
    // The connection may have been closed and reopened during the wait.
    if (auto courante = OuvrirBase()) MarquerVu(*courante, mail.num, utilisateur, Horloge::Maintenant());
  }
}

}  // namespace

void VerifierAlertes(int attenteMs) {
  auto base = OuvrirBase();
  if (!base) return;
  const QString utilisateur = Principale::Utilisateur();
  if (Principale::Coche(QStringLiteral("AlerteActions")) == 1 && !MontrerEvenements(*base, utilisateur, attenteMs))
    return;
  // A pop-up still open keeps the mails for a later check.
  if (Fenetres::FormChargee(kPopUp)) return;
  if (Principale::Coche(QStringLiteral("AlerteTousMails")) != 1) return;
  // Asks for the connection anew, as the event reminders above may have waited several times.
  if (auto courante = OuvrirBase()) MontrerMails(*courante, utilisateur, attenteMs);
}

}  // namespace Alertes
