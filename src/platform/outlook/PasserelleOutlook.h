#pragma once
// Our stand-in for the desktop Outlook of the original design: one Outlook
// per process, behind one interface, over the back-end a setting chooses.
// It covers what the program asks of Outlook: sending a mail item, the
// calendar (appointments by identifier, at a minute, over a window), the
// contacts (folders, search, properties) and the mail folders.
//
// No Outlook runs on this platform. The default back-end (OutlookAbsent)
// answers every call with the error 429 "Outlook n'est pas disponible sur
// ce poste", marked unreachable, so that each caller takes its own failure
// path. Every operation a back-end does not provide answers that same error.
//
// A result is a value, Absent (none, without error) or an error. Absent
// only ever means "an item this store issued, since removed": an identifier
// the store never issued is an error (an event carrying another
// workstation's identifier must not be taken as deleted).

#include "platform/courrier/MessageRecu.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Outlook {

struct ErreurAutomation {
  int numero = 0;
  QString description;
  // The application or its server cannot be reached (callers test this,
  // never the text).
  bool injoignable = false;
  explicit operator bool() const { return numero != 0; }
};

ErreurAutomation ErreurAbsent();

template <class T>
class Resultat {
 public:
  Resultat(T valeur) : m_valeur(std::move(valeur)) {}  // NOLINT: a value is a result
  Resultat(ErreurAutomation erreur) : m_erreur(std::move(erreur)) {}
  static Resultat Absent() { return Resultat(); }

  bool EstValeur() const { return m_valeur.has_value(); }
  bool EstAbsent() const { return !m_valeur && !m_erreur; }
  bool EstErreur() const { return bool(m_erreur); }
  const T& Valeur() const& { return *m_valeur; }
  T& Valeur() & { return *m_valeur; }
  // The value of a result about to die is moved out, so that
  // `for (x : f().Valeur())` walks a list that lives as long as the loop.
  T Valeur() && { return std::move(*m_valeur); }
  const ErreurAutomation& Erreur() const { return m_erreur; }

 private:
  Resultat() = default;
  std::optional<T> m_valeur;
  ErreurAutomation m_erreur;
};

// The mail item the sending side fills.
struct ElementOutlook {
  QString sujet;
  int formatCorps = 1;  // 1 plain text, 2 HTML
  QString corps;        // plain body (format 1)
  QString corpsHtml;    // HTML body (format 2)
  int compte = 0;       // position of the sending account from 1; 0 the default account
  QString a, cc, cci;
  int importance = 1;  // 1 normal, 2 high
  bool accuseLecture = false;
  bool accuseRemise = false;
  QStringList piecesJointes;
};

struct RendezVous {
  QString id;  // given by the store
  // The item's own unique identifier: on a creation, the caller may choose
  // it (the store then keeps it); empty lets the store choose.
  QString uid;
  QDateTime debut;
  int duree = 0;  // minutes
  QString categories;
  QString sujet;
  QString corps;
  QString lieu;
  bool journeeEntiere = false;
  bool rappel = false;
  int minutesRappel = 0;
  QString participants;  // required attendees, "; " between them
  bool recurrent = false;
  bool prive = false;
};

struct Dossier {
  QString id;
  QString nom;
  QString classeMessages;  // "IPM.Contact", "IPM.Note"...
};

// A contact, or any item of a folder: its named properties (FirstName,
// LastName, Email1Address, CompanyName...), its user properties in order,
// its creation time and categories.
struct Contact {
  QString id;
  QMap<QString, QString> proprietes;
  QList<std::pair<QString, QString>> proprietesUtilisateur;
  QDateTime creation;
  QString categories;
  QString classeMessages;
  // The store's text of the item and its version (ETag) as listed or read,
  // when the store has them: a write made with them needs no second read,
  // and is refused when the item changed in between.
  QString source;
  QByteArray version;
  QString Propriete(const QString& nom) const { return proprietes.value(nom); }
};

// A mail of a folder as its listing gives it: its identifier and sent time.
// Its message is read from the store the first time it is asked for, then
// shared by the copies of this mail: a listing holds no parsed message, and
// a caller that lets a mail go frees its message.
struct Mail {
  QString id;
  QDateTime envoye;

  Mail() = default;
  Mail(QString id, QDateTime envoye, std::function<MessageRecu()> lecture);
  // A mail whose message is in hand already.
  Mail(QString id, QDateTime envoye, MessageRecu message);

  // An empty message for a mail made without a source.
  const MessageRecu& Message() const;

 private:
  struct Source;
  std::shared_ptr<Source> m_source;
};

// The mails of a folder, newest first, listed one at a time: a caller that
// stops early lists no more.
class LectureMails {
 public:
  virtual ~LectureMails() = default;
  // The next mail; Absent at the end.
  virtual Resultat<Mail> Suivant() = 0;
};

class PasserelleOutlook {
 public:
  virtual ~PasserelleOutlook() = default;

  // Whether Outlook can be used here (the screens offer their Outlook
  // switches only then).
  virtual bool Disponible() const { return false; }

  // Creates the application object, else attaches to the running one.
  virtual ErreurAutomation Ouvrir();
  // The same, with the display names of the session's accounts in order.
  virtual ErreurAutomation Ouvrir(QStringList& comptes);
  virtual ErreurAutomation AjouterPieceJointe(ElementOutlook& element, const QString& chemin);
  // Sends the item (envoyer) or shows it in Outlook's window.
  virtual ErreurAutomation Remettre(const ElementOutlook& element, bool envoyer);

  // The calendar of the default profile.
  virtual Resultat<RendezVous> RendezVousParId(const QString& id);
  // An appointment that starts at this minute.
  virtual Resultat<RendezVous> RendezVousADebut(const QDateTime& minute);
  // The occurrences that start in [du, au), sorted by start, recurrences
  // expanded (each with its master's identifier and recurrent set).
  virtual Resultat<QList<RendezVous>> OccurrencesEntre(const QDateTime& du, const QDateTime& au);
  virtual Resultat<QString> CreerRendezVous(const RendezVous& rendezVous);
  virtual ErreurAutomation ModifierRendezVous(const QString& id, const QString& sujet, const QString& corps,
                                              const QDateTime& debut);
  virtual ErreurAutomation SupprimerRendezVous(const QString& id);

  // The default contacts folder and its sub-folders (index order; names
  // compared exactly, case counting).
  virtual Resultat<Dossier> DossierContacts();
  virtual Resultat<QList<Dossier>> SousDossiers(const Dossier& dossier);
  virtual Resultat<Dossier> CreerSousDossier(const Dossier& parent, const QString& nom);
  // The first contact of the folder whose given names match (an unset one
  // is not compared).
  virtual Resultat<Contact> ChercherContact(const Dossier& dossier, const std::optional<QString>& nom,
                                            const std::optional<QString>& prenom, const std::optional<QString>& email);
  virtual Resultat<QString> CreerContact(const Dossier& dossier, const Contact& contact);
  virtual Resultat<Contact> LireContact(const QString& id);
  virtual ErreurAutomation EcrireContact(const QString& id, const Contact& contact);
  // The folder the user picks; Absent when cancelled.
  virtual Resultat<Dossier> ChoisirDossier();
  // Every item of the folder with its message class and properties.
  virtual Resultat<QList<Contact>> ElementsDu(const Dossier& dossier);

  // The inbox, its mails newest first, and one attachment saved as it is.
  virtual Resultat<Dossier> BoiteDeReception();
  virtual std::unique_ptr<LectureMails> MailsRecus(const Dossier& dossier);
  virtual ErreurAutomation EnregistrerPieceJointe(const Mail& mail, int piece, const QString& chemin);
  // The contact card of the mail's sender (an address entry without an
  // address of its own); Absent when the sender has none.
  virtual Resultat<Contact> ContactDeLExpediteur(const Mail& mail);
};

// One attachment (from 1) of a mail in hand written byte for byte to the
// file: what every back-end's EnregistrerPieceJointe does.
ErreurAutomation EcrirePieceJointe(const Mail& mail, int piece, const QString& chemin);

// The default back-end: Outlook is not on this workstation.
class OutlookAbsent final : public PasserelleOutlook {};

PasserelleOutlook& PasserelleOutlookCourante();
// nullptr puts the default back-end back.
void DefinirPasserelleOutlook(std::shared_ptr<PasserelleOutlook> passerelle);

}  // namespace Outlook
