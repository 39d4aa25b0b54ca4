// The Outlook channel and the desktop mail client's channel, over the
// platform's two gateways.

#include "mail/NomsMail.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/Systeme.h"
#include "core/ContexteEcrans.h"
#include "mail/AdressesEnvoi.h"
#include "mail/ModEmails.h"
#include "platform/courrier/PasserelleMapi.h"
#include "platform/outlook/PasserelleOutlook.h"

using Outlook::ErreurAutomation;

namespace {

// Always returns false, so that each failing step can report its error and leave in a single
// return statement.
bool EchecOutlook(const ErreurAutomation& erreur) {
  ModEmails::Signaler(QStringLiteral("EnvoyerParOutlook"),
                      QStringLiteral("Error ") + QString::number(erreur.numero) + QStringLiteral(" (") +
                          erreur.description + QStringLiteral(") in Sub EnvoyerParOutlook of Module ModEmails"));
  return false;
}

}  // namespace

bool EnvoyerParOutlook(const QString& expediteur, const QString& destinataires, const QString& sujet,
                       const QString& corps, const QString& piecesJointes, const QString& copies,
                       const QString& copiesCachees, bool hautePriorite, bool accuseReception, bool accuseLecture) {
  Outlook::PasserelleOutlook& outlook = Outlook::PasserelleOutlookCourante();
  QStringList comptes;
  // Comes first because it also fills comptes, the list in which the sender's address is looked up
  // further down.
  if (const ErreurAutomation e = outlook.Ouvrir(comptes)) return EchecOutlook(e);
  Outlook::ElementOutlook element;
  element.sujet = sujet;
  // A "<BODY" tag in any letter case makes the text HTML. Everything else is sent as plain text,
  // including markup that has no such tag.
  if (!corps.toUpper().contains(QStringLiteral("<BODY"))) {
    element.formatCorps = 1;
    element.corps = corps;
  } else {
    element.formatCorps = 2;
    element.corpsHtml = QStringLiteral("\r\n") +
                        Systeme::EncoderEntites(corps).replace(QStringLiteral("windows-1252"), QStringLiteral("UTF-8"));
  }
  const qsizetype chevron = expediteur.indexOf(u'<');
  if (chevron >= 0) {
    const qsizetype fin = expediteur.indexOf(u'>', chevron + 1);
    // A "<" that is never closed fails here, before any file is attached or anything is handed
    // over.
    if (fin < 0) return EchecOutlook({5, QStringLiteral("Argument ou appel de procédure incorrect")});
    const QString adresse = expediteur.mid(chevron + 1, fin - chevron - 1);
    const qsizetype position = comptes.indexOf(adresse);
    // Account numbers start at 1 while list positions start at 0: the second address in comptes
    // gives 2. An address not in the list is no error and leaves the default.
    if (position >= 0) element.compte = int(position) + 1;
  }
  element.a = destinataires;
  element.cc = copies;
  element.cci = copiesCachees;
  element.importance = hautePriorite ? 2 : 1;
  element.accuseLecture = accuseLecture;
  element.accuseRemise = accuseReception;
  // A list ending in ";" leaves an empty last piece: it names no file.
  for (const QString& piece : piecesJointes.split(u';', Qt::SkipEmptyParts))
    if (const ErreurAutomation e = outlook.AjouterPieceJointe(element, piece)) return EchecOutlook(e);
  // Has to stay last, since it hands over the element with its attachments; the setting tells the
  // gateway whether to send directly.
  if (const ErreurAutomation e = outlook.Remettre(element, Contexte::Parametres().envoiDirectOutlook != 0)) return EchecOutlook(e);
  return true;
}

namespace ModEmails {

QString TexteNoteMapi(const QString& texte) {
  const QString fin = QStringLiteral("\r\n");
  QString note = texte;
  // Only one line break is removed at each end. This comes before the doubling below, so that an
  // outer break is not doubled as well.
  if (note.startsWith(fin)) note.remove(0, 2);
  if (note.endsWith(fin)) note.chop(2);
  // Each pass roughly halves a run of blanks: 32 become 16, 8, 4, 2 and then 1. The two passes at
  // the end extend this to runs of 128.
  for (int passe = 0; passe < 5; ++passe) note.replace(QStringLiteral("  "), QStringLiteral(" "));
  // A text without an empty line gets one at every break: "a\r\nb" becomes "a\r\n\r\nb". A single
  // empty line anywhere leaves all the breaks as they are.
  if (!note.contains(QStringLiteral("\r\n\r\n"))) note.replace(fin, QStringLiteral("\r\n\r\n"));
  for (int passe = 0; passe < 2; ++passe) note.replace(QStringLiteral("  "), QStringLiteral(" "));
  return note;
}

}  // namespace ModEmails

namespace {

// The addresses of a recipients text: ";" and "," separate them, a display
// name before "<" is left to the mail client's address book.
QStringList AdressesMapi(QString texte) {
  texte.replace(u';', u',');
  QStringList adresses;
  // Blank pieces are skipped, so "a;;b" or a trailing ";" adds no empty recipient.
  for (const QString& piece : texte.split(u','))
    if (!piece.trimmed().isEmpty()) adresses << AdressesEnvoi::BoiteExpediteur(piece).adresse;
  return adresses;
}

}  // namespace

// Builds the whole message, then makes one gateway call. The result is true when the gateway's
// code counts as success and false otherwise, whether or not the user has been told.
bool EnvoyerParMAPI(const QString& destinataires, const QString& copies, const QString& sujet, const QString& texte,
                    const QString& piecesJointes, const QString& copiesCachees, bool accuseLecture) {
  Courrier::MessageMapi message;
  message.a = AdressesMapi(destinataires);
  if (!copies.isEmpty()) message.cc = AdressesMapi(copies);
  if (!copiesCachees.isEmpty()) message.cci = AdressesMapi(copiesCachees);
  message.accuseLecture = accuseLecture;
  message.sujet = sujet;
  message.texte = ModEmails::TexteNoteMapi(texte);
  for (const QString& piece : piecesJointes.split(u';'))
    if (!piece.trimmed().isEmpty()) message.piecesJointes << piece.trimmed();
  // The client's dialog is shown unless the setting is exactly 1.
  const bool avecDialogue = Principale::Coche(QStringLiteral("EnvoiDirectMAPI")) != 1;
  const Courrier::ResultatMapi r = Courrier::PasserelleMapiCourante().Envoyer(message, avecDialogue);
  // These three codes count as success for the caller; any other code ends in false.
  if (r.numero == 0 || r.numero == 32000 || r.numero == 32050) return true;
  // A failure is reported only while the mail form is loaded, and code 32001 stays silent even
  // then.
  if (Fenetres::EstChargee(NomsMail::FormEnvoiMail::Nom) && r.numero != 32001)
    ModEmails::Signaler(QStringLiteral("EnvoyerParMAPI"), r.description);
  return false;
}
