#pragma once
// Procedures of later folders that other folders use without including
// them: the owning folder hands each one to core when it registers. Until it
// has, each answers its neutral value.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The template merges are in FusionDocuments.

// The label of an event's type, read from its text by the events folder.
using LecteurTypeEvenement = std::function<QString(const QString& detail)>;
void DefinirLecteurTypeEvenement(LecteurTypeEvenement lecteur);
// Empty while no reader is registered.
QString TypeDEvenement(const QString& detail);
// The labels of many texts at once, in their order: a reader of many texts
// reads the settings once for them all. Registering a reader of one text
// removes the reader of many; without one, each text goes through
// TypeDEvenement.
using LecteurTypesEvenement = std::function<QStringList(const QStringList& details)>;
void DefinirLecteurTypesEvenement(LecteurTypesEvenement lecteur);
QStringList TypesDEvenement(const QStringList& details);

// The import of the desktop mail program's mail (the synchronisation folder's
// RecupererMailsOutlook: day count, folder name, "defaut" its inbox).
using ImporteurMailsOutlook = std::function<void(int joursEnArriere, const QString& dossier)>;
void DefinirImporteurMailsOutlook(ImporteurMailsOutlook importeur);
// Nothing while no importer is registered.
void ImporterMailsOutlook(int joursEnArriere, const QString& dossier);

// The import of a contacts folder of the desktop mail program (the
// synchronisation folder's ImporterOutlook: the assistant's folder box, its
// default folder while the text is not empty, else the folder picked).
using ImporteurContactsOutlook = std::function<void(const QString& dossier)>;
void DefinirImporteurContactsOutlook(ImporteurContactsOutlook importeur);
// Nothing while no importer is registered.
void ImporterContactsOutlook(const QString& dossier);

// Dialling a number by the method the settings choose (the mail folder's
// Numeroter).
using Numeroteur = std::function<bool(const QString& numero)>;
void DefinirNumeroteur(Numeroteur numeroteur);
namespace Telephonie {
// False, nothing dialled and the call logged, while no dialler is registered.
bool Numeroter(const QString& numero);
}  // namespace Telephonie

// What the caller of a send does on the window's thread while its mail is
// in transfer.
struct SuiviRemise {
  // Before the mail is handed over: true lets it go, false drops it (nothing
  // delivered). Called once at most; no mail is handed over without it
  // returning true; a send that fails before any transfer may not call it.
  std::function<bool()> avantRemise;
  // Once the mail may go, while its end travels: the caller's next work.
  // Called once at most, after avantRemise; a channel that cannot wait on
  // the end of a mail does not call it.
  std::function<void()> pendantFin;
  // When the send failed because the server could not be reached or
  // refused the session before any recipient (nothing of this mail was
  // tried on the recipient): the server as "host:port" and the cause.
  std::function<void(const QString& serveur, const QString& cause)> serveurInjoignable;
};

// The one sending routine of the mail folder (its EnvoyerEmail, by the
// channel TypeEnvoi chooses), for the campaign run.
using EnvoyeurEmail = std::function<bool(const QString& expediteur, const QString& destinataire, const QString& sujet,
                                         const QString& texte, const QString& html, const SuiviRemise& suivi)>;
void DefinirEnvoyeurEmail(EnvoyeurEmail envoyeur);
namespace Courriel {
bool EnvoiDisponible();
// False, with an error record, while no sender is registered.
bool EnvoyerEmail(const QString& expediteur, const QString& destinataire, const QString& sujet, const QString& texte,
                  const QString& html, const SuiviRemise& suivi = {});
}  // namespace Courriel

// The mail folder's building ahead of a send about to come (its message made
// while the window waits on the mail before it); the next EnvoyerEmail with
// exactly these texts sends it, any other send drops it.
using PreparateurEmail = std::function<void(const QString& expediteur, const QString& destinataire,
                                            const QString& sujet, const QString& html)>;
void DefinirPreparateurEmail(PreparateurEmail preparateur);
namespace Courriel {
// Nothing while no preparer is registered; empty texts drop what was built
// ahead.
void PreparerEmail(const QString& expediteur, const QString& destinataire, const QString& sujet, const QString& html);
}  // namespace Courriel

// The sending of an automatic process's template e-mail: the mail folder's
// sending routine on its SMTP channel, whatever the personal channel is (a
// task runs unattended; the other channels open a composer).
using EnvoyeurMailProcessus = std::function<bool(const QString& expediteur, const QString& destinataire,
                                                 const QString& sujet, const QString& texte, const QString& html)>;
void DefinirEnvoyeurMailProcessus(EnvoyeurMailProcessus envoyeur);
// False, with an error record, while no sender is registered.
bool EnvoyerMailProcessus(const QString& expediteur, const QString& destinataire, const QString& sujet,
                          const QString& texte, const QString& html);

// The readers of an event's text that the synchronisation needs, from the
// events folder: the text cleaned to one line (NettoyerDetail), the duration
// it names in minutes (InterpreterDuree) and the company it names
// (TrouverSocieteDansTexte, 0 for none).
struct LecteursTexteEvenement {
  std::function<QString(const QString&)> nettoyer;
  std::function<std::optional<int>(const QString&)> duree;
  std::function<int(const QString&)> societe;
};
void DefinirLecteursTexteEvenement(LecteursTexteEvenement lecteurs);
// The text unchanged, nullopt and 0 while no reader is registered.
QString NettoyerDetailEvenement(const QString& detail);
std::optional<int> DureeEvenement(const QString& detail);
int SocieteDansTexte(const QString& texte);
