#pragma once
// One text message to a contact's mobile: the recipient number read from the
// contact, the character counter, the SMS templates, the two channels (the
// gateway request built from UrlSMS, or a mail to the address EmailSMS) and
// the done event written in the company's journal. Plain logic; the SMS
// window only shows it.

#include "settings/NomsParametres.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace EnvoiSMS {

// The contact as the window needs it; nothing when its row cannot be read.
struct Contact {
  QString numSoc;
  QString prenom;
  QString nom;
  // Mobile in the display form without blanks, else a telephone holding
  // "336"; empty when the contact has neither.
  QString numero;
};
std::optional<Contact> LireContact(const QString& numContact);

// The recipient number from the contact's two numbers.
QString NumeroMobile(const QString& mobile, const QString& telephone);
QString Titre(const Contact& contact);

// "Caractères restants : 160", "Caractères restants :-1" (a line break
// counts two).
QString Compteur(const QString& message);

// Names of the SMS templates, by name; the merged content of the template of
// that name (the first row found, whatever its type).
QStringList NomsModeles();
QString ContenuModele(const QString& nom, const QString& numSoc, const QString& numContact);

// The placeholders of the gateway templates replaced, in their order. For
// the request, every value is percent-encoded so that "+", "&", "#" and
// accents arrive as they were typed; for the mail they go in as they are.
QString RemplirModeleUrl(const QString& modele, const QString& numero, const QString& message);
QString RemplirModeleEmail(const QString& modele, const QString& numero);

// What the journal keeps of a message sent.
QString DetailPasserelle(const QString& message, const QString& reponse);
QString DetailEmail(const QString& message);
// Writes the done event of the company; the shared connection is closed
// afterwards.
bool EcrireEvenement(const QString& numSoc, const QString& detail);

// The sender of the gateway mail: "Jean Marc Dupre<moi@x.fr>".
QString Expediteur();

// What one press of "Envoyer" sends.
struct Envoi {
  QString numSoc;
  QString numero;
  QString message;
};
// Sends by the channel the settings choose (the gateway request when UrlSMS
// is set, else the gateway mail), with the window's messages, and writes the
// event once the message is submitted. With no channel configured, offers
// the settings; with no message or number, nothing. A gateway address
// without the "#message#" mark would send the number without its text: it
// is refused, the user told which mark is missing, and false is answered so
// that the window keeps what was typed. True otherwise.
bool Envoyer(const Envoi& envoi);

// The mark of the gateway address that the message's text replaces.
inline const QString kMarqueMessage = QStringLiteral("#message#");

// The settings dialog on its telephony page, which holds the SMS keys.
inline const QString kParametres = QString::fromLatin1(NomsParametres::FormParametres::Nom);
void OuvrirParametresSMS();

// Answer of the gateway: recu when a page came back (an error page
// included), its text; otherwise the transport's error.
struct RetourPasserelle {
  bool recu = false;
  QString texte;
  QString erreur;
};
// Requests the URL and waits, letting the other windows run, at most the
// gateway wait (30 s unless changed) for the whole transfer.
RetourPasserelle Soumettre(const QUrl& url);
void DefinirDelaiPasserelle(int delaiMs);

}  // namespace EnvoiSMS
