#pragma once
// What the filing of received mail learns from a sender it cannot place: a
// contact added to a company it already knows, or a prospect company with
// its contact, and the journal entry that records it. The values come from
// the signature read in the message (AnalyserSignature), completed from the
// sender's name, address and domain.

#include <QDateTime>
#include <QString>
#include <QStringList>

class Base;

// One row of Messages as the filing reads it.
struct MessageAClasser {
  qint64 num = 0;
  QString nomExpediteur;
  QString emailExpediteur;
  QString type;
  QString sujet;
  QString contenu;
  QString dateHeure;  // as stored: "YYYY-MM-DD HH:MM:SS"
  QString ip;
};

// The twelve fields of a signature record, by position.
struct FicheSignature {
  enum Champ { Nom, Prenom, Fonction, RaisonSociale, Adresse1, CP, Ville, Telephone, Fax, Mobile, Email, SiteWeb };
  QStringList champs = QStringList(12, QString());

  static FicheSignature Lire(const QString& texte);
  QString& operator[](Champ c) { return champs[c]; }
  const QString& operator[](Champ c) const { return champs[c]; }
};

// The working values of the message being filed, reset for each message.
struct ClassementEnCours {
  QString adresse;          // the sender address, trimmed, lower case
  QString societeSupposee;  // the company name guessed for the sender
  qint64 numSoc = -1;       // the company the message is filed to
  QString resultat;         // ResultatMAJ
  bool sourceConnue = false;
  bool parAdresseExacte = false;
  bool rechercheDomaine = false;
  FicheSignature fiche;
  qint64 contactDeclencheur = 0;
  bool prospectCree = false;
  // The message went through the sender matching (its attachments are
  // saved).
  bool apresRapprochement = false;
};

namespace CreateurProspects {

// Longest company name the store keeps: names are compared cut to it, so a
// later mail of a sender whose guessed name is longer finds the company made
// for the first one.
constexpr int kLongueurRaisonSociale = 50;

// The signature record of the sender: Contenu, CR LF, the address, CR LF and
// four blanks, read by AnalyserSignature.
FicheSignature AnalyserExpediteur(const MessageAClasser& message, const QString& adresse);

// A person's name read from the part of an address before its "@": an
// initial glued to a surname is split ('jdupont' gives "J. Dupont").
QString NomDepuisAdresse(const QString& adresse);
// The country of an address by its last three characters; empty when none.
QString PaysDepuisEmail(const QString& email);
// "SARL", "SAS", "ASSO" or empty.
QString StatutJuridique(const QString& raisonSociale, const QString& email);

// The journal texts of a received mail and of a company created from mail.
QString DetailReception(const MessageAClasser& message);
QString DetailCreation(const MessageAClasser& message);

// Inserts a "Systeme" journal entry dated like the message; false when the
// insert failed.
bool AjouterEntreeJournal(Base& base, qint64 numSoc, const MessageAClasser& message, const QString& detail);

// The sender as a new contact of the company found by its domain.
void ContactParDomaine(Base& base, const MessageAClasser& message, ClassementEnCours& c, qint64 numSoc);
// A known source's caller with only a telephone number.
void ContactTelephoneSeul(Base& base, ClassementEnCours& c, qint64 numSoc);
// Gives the sender a company name when none could be guessed.
void NomDeRepli(const MessageAClasser& message, ClassementEnCours& c);
// Adds the sender to the company that bears the guessed name, with the
// received-mail entry; false when no company bears it.
bool ContactDansSocieteDuNom(Base& base, const MessageAClasser& message, ClassementEnCours& c);
// Creates the prospect company, its contact and its creation entry when the
// setting allows it and the record says enough.
void CreerProspect(Base& base, const MessageAClasser& message, ClassementEnCours& c);

// The look-ups these steps make, with sample values (EXPLAIN QUERY PLAN).
QStringList Recherches();

}  // namespace CreateurProspects
