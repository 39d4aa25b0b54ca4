/*
 * Seals settings texts with libsodium's secretbox and opens them again. Sealing gets its key from
 * CleDeProtection, which reuses the key file, or moves a damaged one away and creates another;
 * opening goes through LireCle alone. A sealed text is the mark followed by the Base64 of nonce,
 * authentication tag and ciphertext, in that order, and both directions depend on this layout.
 */
#include "core/ProtectionParametres.h"

#include "core/BaseDonnees.h"
#include "core/Logs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

namespace {

const QString kMarque = QStringLiteral("#BXP1#");

// An empty key does not say why it is empty; CleDeProtection needs the reason to choose between
// creating a file and first moving the old one away.
enum class EtatCle { Lue, Absente, Endommagee };

// The key of the key file, as it is on disk; never made here.
QByteArray LireCle(EtatCle* etat) {
  *etat = EtatCle::Absente;
  if (sodium_init() < 0) return QByteArray();
  const QString chemin = FichierCleParametres();
  QFile fichier(chemin);
  if (!fichier.exists()) return QByteArray();
  *etat = EtatCle::Endommagee;
  if (!fichier.open(QIODevice::ReadOnly)) return QByteArray();
  const QByteArray cle = fichier.readAll();
  // secretbox takes keys of exactly 32 bytes: a file of 31 or 33 is logged and stays Endommagee.
  if (cle.size() != crypto_secretbox_KEYBYTES) {
    Logs::LogErreur(QStringLiteral("ProtectionParametres"), 0, QStringLiteral("clé des paramètres invalide : ") + chemin);
    return QByteArray();
  }
  *etat = EtatCle::Lue;
  return cle;
}

QByteArray CreerCle() {
  const QString chemin = FichierCleParametres();
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QByteArray cle(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
  crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(cle.data()));
  QFile fichier(chemin);
  // NewOnly makes the open fail when the file exists, so a key that other values may already be
  // sealed under is not replaced.
  if (!fichier.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    // Another process may just have made it.
    EtatCle etat;
    return LireCle(&etat);
  }
  fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // A key cut short on disk could not open what the full key had sealed, so the file is removed
  // and the key is not handed out.
  if (fichier.write(cle) != cle.size() || !fichier.flush()) {
    fichier.close();
    QFile::remove(chemin);
    return QByteArray();
  }
  return cle;
}

// The key to protect a value with: the one on disk, else a new one.
QByteArray CleDeProtection() {
  EtatCle etat;
  QByteArray cle = LireCle(&etat);
  if (etat == EtatCle::Lue) return cle;
  // LireCle answers Absente for a failed library start as well as for a missing file; this second
  // test keeps the first case from reaching CreerCle.
  if (sodium_init() < 0) return QByteArray();
  if (etat == EtatCle::Endommagee) {
    const QString chemin = FichierCleParametres();
    const QString aCote =
        chemin + QStringLiteral(".endommagee-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    if (!QFile::rename(chemin, aCote)) return QByteArray();
    Logs::LogErreur(QStringLiteral("ProtectionParametres"), 0,
                    QStringLiteral("clé des paramètres endommagée mise de côté : ") + aCote);
  }
  return CreerCle();
}

}  // namespace

QString FichierCleParametres() { return DossierProduit() + QStringLiteral("/Brennix.cle"); }

bool EstProtege(const QString& stocke) { return stocke.startsWith(kMarque); }

std::optional<QString> ProtegerParametre(const QString& valeur) {
  const QByteArray cle = CleDeProtection();
  if (cle.isEmpty()) {
    Logs::LogErreur(QStringLiteral("ProtegerParametre"), 0, QStringLiteral("la clé des paramètres est indisponible"));
    return std::nullopt;
  }
  const QByteArray clair = valeur.toUtf8();
  // Sizes count UTF-8 bytes: "été" is 5 bytes, so the packet is 24 + 16 + 5 = 45 bytes, or 60
  // Base64 characters.
  QByteArray paquet(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clair.size(), Qt::Uninitialized);
  auto* nonce = reinterpret_cast<unsigned char*>(paquet.data());
  // A nonce must not serve twice under one key. As it is drawn anew here, the same value gives a
  // different text each time, so stored forms cannot be compared for equality.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(clair.constData()),
                        quint64(clair.size()), nonce, reinterpret_cast<const unsigned char*>(cle.constData()));
  return kMarque + QString::fromLatin1(paquet.toBase64());
}

std::optional<QString> OuvrirParametre(const QString& stocke) {
  if (!EstProtege(stocke)) return stocke;
  const QByteArray paquet = QByteArray::fromBase64(stocke.mid(kMarque.size()).toLatin1());
  EtatCle etat;
  const QByteArray cle = LireCle(&etat);
  const qsizetype entete = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  // The size test must precede the allocation below, which subtracts these 40 bytes; a packet of
  // exactly 40 is a sealed empty text.
  if (cle.isEmpty() || paquet.size() < entete) return std::nullopt;
  QByteArray clair(paquet.size() - entete, Qt::Uninitialized);
  const auto* nonce = reinterpret_cast<const unsigned char*>(paquet.constData());
  // The tag is checked as part of opening, so altered bytes and a wrong key both end here.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clair.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 quint64(paquet.size() - crypto_secretbox_NONCEBYTES), nonce,
                                 reinterpret_cast<const unsigned char*>(cle.constData())) != 0) {
    Logs::LogErreur(QStringLiteral("DeprotegerParametre"), 0, QStringLiteral("valeur illisible avec la clé de ce poste"));
    return std::nullopt;
  }
  return QString::fromUtf8(clair);
}

// An unreadable value and a sealed empty one look alike here; OuvrirParametre tells them apart.
QString DeprotegerParametre(const QString& stocke) { return OuvrirParametre(stocke).value_or(QString()); }
