#pragma once
// The pages of the inbox's reading pane and of a reply, without widgets.
// Every value that comes from a mail or from the journal is written as HTML
// text (escaped); the only markup is the page's own. An attachment line
// "PJ=<name>" becomes a link only for a bare file name found in the
// raw-mail folder or in the temporary folder.

#include <QString>
#include <QStringList>
#include <optional>

class Base;

namespace Messagerie {

struct MessageLu {
  qint64 num = 0;
  qint64 numSoc = 0;
  QString dateHeure;
  QString sujet;
  QString contenu;
  QString nomExpediteur;
  QString emailExpediteur;
  QString nomDestinataire;
  QString emailDestinataire;
  bool destinataireNul = false;
  QString vu;
};

struct NoteLue {
  qint64 num = 0;
  qint64 numSoc = 0;
  QString dateEvenement;
  QString utilisateur;
  QString detail;
  QString raisonSociale;  // of its company, empty when none
};

struct SocieteLue {
  QString raisonSociale, adresse1, cp, ville;
};

std::optional<MessageLu> LireMessage(Base& base, qint64 num);
std::optional<NoteLue> LireNote(Base& base, qint64 num);
std::optional<SocieteLue> LireSociete(Base& base, qint64 num);

// The message belongs to another mailbox of the shared database: its
// addressee, case ignored, is none of the user's (empty ones never match).
// A null addressee is the user's.
bool EstAutreBoite(const MessageLu& message, const QStringList& boites);

// HTML text: "&", "<", ">", '"' and "'" escaped.
QString Echapper(const QString& texte);

// The grey line of a message of another mailbox.
QString PageAutreBoite(const QString& nomDestinataire);

// Where attachment files are looked for: the raw-mail folder and the
// temporary folder.
struct DossiersPieces {
  QString emails;
  QString temp;
};
// The body of a received message (cleaned content, quoted headers,
// attachment links).
QString CorpsMessage(const QString& contenu, qint64 num, const DossiersPieces& dossiers);
// The page of a received message (TempEmail.html).
QString PageMessage(const MessageLu& message, const DossiersPieces& dossiers);
// The page of a journal note.
QString PageNote(const NoteLue& note);
// The quoted message handed to the composer (email.html).
QString PageReponse(const MessageLu& message);
// "RE:" or "FW:" before the subject, even when it already has one.
QString SujetReponse(const QString& sujet, bool transfert);

// The sender panel: the sender, then the company block when there is one.
QString DetailContact(const MessageLu& message, const std::optional<SocieteLue>& societe);
// The caption of the company link; "Consulter la société" without a company.
QString LibelleConsulter(const std::optional<SocieteLue>& societe);

}  // namespace Messagerie
