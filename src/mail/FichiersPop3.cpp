/*
 * Keeps small per-account files in the temporary folder for POP3 sessions: a list of message
 * identifiers, a transcript and a lock name. CleCompte turns login and host into the key the three
 * file names share. Identifiers are written whole or added at the head, then read back as lines
 * and matched against a list's positions. Transcripts are masked before they reach the disk.
 */
#include "mail/FichiersPop3.h"

#include "core/Ansi.h"
#include "core/Chemins.h"

#include <QFile>
#include <QSaveFile>

namespace FichiersPop3 {

namespace {

const QString kFinLigne = QStringLiteral("\r\n");

QString Fichier(const QString& cle, const QString& suffixe) {
  return Chemins::FichierTemporaire(QStringLiteral("BX_pop3session_") + cle + suffixe);
}

// The file replaced whole or not at all.
bool Remplacer(const QString& fichier, const QByteArray& octets) {
  QSaveFile f(fichier);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(octets);
  // A failed write needs no test of its own: QSaveFile remembers it, commit then returns false and
  // the old file stays.
  return f.commit();
}

}  // namespace

QString CleCompte(const QString& login, const QString& hote) {
  QString cle = login + u'#' + hote;
  // A slash would split the file name into folders: "a/b" on host "h" gives "a_b#h".
  for (QChar& c : cle)
    if (c == u'/' || c == QChar(u'\0')) c = u'_';
  return cle;
}

QString FichierUidl(const QString& cle) { return Fichier(cle, QStringLiteral("_UIDLs.txt")); }
QString FichierLog(const QString& cle) { return Fichier(cle, QStringLiteral("_log.txt")); }
QString FichierVerrou(const QString& cle) { return Fichier(cle, QStringLiteral(".lock")); }

QStringList LireUidl(const QString& fichier) {
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString texte = Ansi::Decoder(f.readAll());
  texte.replace(kFinLigne, QStringLiteral("\n"));
  QStringList lignes = texte.split(u'\n');
  // The final line end leaves one empty piece. The blank lines between identifiers stay in the
  // result, and PositionConnue skips them.
  if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
  return lignes;
}

bool EcrireUidl(const QString& fichier, const QStringList& identifiants) {
  QByteArray octets;
  octets.reserve(identifiants.size() * 24);
  for (const QString& id : identifiants) octets += Ansi::Encoder(id) + "\r\n\r\n";
  return Remplacer(fichier, octets);
}

bool AjouterEnTete(const QString& fichier, const QString& identifiant) {
  QByteArray precedent;
  QFile f(fichier);
  if (f.open(QIODevice::ReadOnly)) precedent = f.readAll();
  f.close();
  return Remplacer(fichier, Ansi::Encoder(identifiant) + "\r\n\r\n" + precedent);
}

QHash<QString, qsizetype> Positions(const QStringList& identifiants) {
  QHash<QString, qsizetype> positions;
  positions.reserve(identifiants.size());
  // A duplicate identifier keeps its last index.
  for (qsizetype i = 0; i < identifiants.size(); ++i) positions.insert(identifiants.at(i), i);
  return positions;
}

qsizetype PositionConnue(const QStringList& lignes, const QHash<QString, qsizetype>& positions) {
  for (const QString& ligne : lignes) {
    if (ligne.isEmpty()) continue;
    const auto trouve = positions.constFind(ligne);
    if (trouve != positions.constEnd()) return trouve.value();
  }
  // Zero is a real position, so only -1 means that no line is known.
  return -1;
}

QString Masquer(QString transcription, const QString& login, const QString& motDePasse) {
  // An empty search text would match between all characters.
  if (motDePasse.isEmpty()) return transcription;
  const QByteArray mdp = motDePasse.toUtf8();
  const QByteArray plain = QByteArray(1, '\0') + login.toUtf8() + QByteArray(1, '\0') + mdp;
  const QByteArray plainSansLogin = QByteArray(1, '\0') + QByteArray(1, '\0') + mdp;
  // Encoded forms go first, so that a short password cannot break one up and leave its remainder
  // readable. Login "a" with password "b" travels as "AGEAYg==", where "b" itself does not appear.
  for (const QByteArray& forme : {plain.toBase64(), plainSansLogin.toBase64(), mdp.toBase64(), mdp})
    transcription.replace(QString::fromUtf8(forme), QStringLiteral("****"));
  return transcription;
}

bool EcrireLog(const QString& fichier, const QString& transcription, const QString& login,
               const QString& motDePasse) {
  return Remplacer(fichier, Ansi::Encoder(Masquer(transcription, login, motDePasse) + kFinLigne + kFinLigne));
}

}  // namespace FichiersPop3
