#pragma once
// A received e-mail, read once from its raw bytes (a POP3 RETR answer or an
// .eml file) with GMime: the fields the mail store and the classification
// read, the raw bytes kept for the .eml copy, and the attachments.
//
// Every text is a QString with CR LF line ends, whatever the mail used (LF
// only is common), so that the classification splits lines the same way for
// every mail. A copy shares the parsed message.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QDir>
#include <QMetaType>
#include <QString>
#include <memory>

class MessageRecu {
 public:
  // An empty message: no date, no header, every field empty.
  MessageRecu();
  static MessageRecu DepuisOctets(const QByteArray& brut);
  // Nothing loaded (DerniereErreur tells why) when the file cannot be read.
  static MessageRecu DepuisFichier(const QString& chemin);

  // True once bytes were parsed as a message.
  bool EstCharge() const;

  // The header lines as received, folding kept, separated by CR LF.
  QString Entetes() const;
  // The raw Date value, or empty when the mail has no date that can be read.
  QString DateTexte() const;
  // The date in local time; invalid when DateTexte is empty.
  QDateTime Date() const;
  // The POP3 unique identifier, set by the mailbox reader; empty otherwise.
  QString Uidl() const;
  void DefinirUidl(const QString& uidl);
  // The first mailbox of From; empty for a group or no From.
  QString AdresseExpediteur() const;
  QString NomExpediteur() const;
  // Display name of the first To recipient; empty when it has none.
  QString NomDestinataire() const;
  QString Sujet() const;
  // The first text/plain part that is not an attachment; empty when none
  // (an HTML-only mail has no body text).
  QString TexteCorps() const;
  bool APartieHtml() const;
  QString PartieHtml() const;
  // The raw bytes, one character per byte (Latin-1), line ends CR LF.
  QString TexteMime() const;
  // TexteMime().left(longueur), made from the first bytes only: the CR LF
  // form of a part of the bytes is the beginning of that of the whole.
  QString DebutTexteMime(qsizetype longueur) const;
  // Lower-case hexadecimal SHA-1 of Message-ID, Date, the From address and
  // Subject as written in the mail: the same for every fetch of one message.
  QString CleGlobale() const;
  const QByteArray& Brut() const;

  // Writes the raw bytes received, unchanged.
  bool EnregistrerEml(const QString& chemin) const;
  // Writes every attachment, decoded, under a safe name in dossier, never
  // over a file already there (NomLibre); 1 when all were written, 0
  // otherwise.
  int EnregistrerPiecesJointes(const QString& dossier) const;
  // The attachments one by one (from 1): their count, file name as sent and
  // decoded bytes.
  int NombrePiecesJointes() const;
  QString NomPieceJointe(int rang) const;
  QByteArray ContenuPieceJointe(int rang) const;
  QString DerniereErreur() const;

  struct Donnees;

 private:
  std::shared_ptr<Donnees> d;
};

Q_DECLARE_METATYPE(MessageRecu)

namespace CourrierRecu {
// LF only and lone CR become CR LF.
QString VersCRLF(const QString& texte);
// Whether every CR is followed by LF and every LF preceded by CR: what
// VersCRLF leaves as it is.
bool DejaEnCRLF(QStringView texte);
bool DejaEnCRLF(QByteArrayView octets);
// What g_utf8_validate answers for the n bytes (a NUL byte among them makes
// them invalid), faster on text that is mostly plain ASCII.
bool Utf8Valide(const char* octets, qsizetype n);
// A file name that stays inside its folder: the base name of nom, without
// control characters and the characters file systems refuse; empty when
// nothing is left.
QString NomFichierSur(const QString& nom);
// nom when the folder holds no file of that name, else the first free
// "base (2).ext", "base (3).ext"...
QString NomLibre(const QDir& dossier, const QString& nom);
}  // namespace CourrierRecu
