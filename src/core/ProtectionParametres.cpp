#include "core/ProtectionParametres.h"

#include "core/BaseDonnees.h"
#include "core/Logs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

namespace {

const QString kMarque = QStringLiteral("#BXP1#");

// The key of the key file, created when missing; empty when it cannot be had.
QByteArray Cle() {
  if (sodium_init() < 0) return QByteArray();
  const QString chemin = FichierCleParametres();
  QFile fichier(chemin);
  if (fichier.open(QIODevice::ReadOnly)) {
    const QByteArray cle = fichier.readAll();
    if (cle.size() == crypto_secretbox_KEYBYTES) return cle;
    Logs::LogErreur(QStringLiteral("ProtegerParametre"), 0, QStringLiteral("clé des paramètres invalide : ") + chemin);
    return QByteArray();
  }
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QByteArray cle(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
  crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(cle.data()));
  if (!fichier.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    // Another process may just have created it.
    QFile existant(chemin);
    if (existant.open(QIODevice::ReadOnly)) {
      const QByteArray autre = existant.readAll();
      if (autre.size() == crypto_secretbox_KEYBYTES) return autre;
    }
    return QByteArray();
  }
  fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (fichier.write(cle) != cle.size()) return QByteArray();
  return cle;
}

}  // namespace

QString FichierCleParametres() { return DossierProduit() + QStringLiteral("/Brennix.cle"); }

QString ProtegerParametre(const QString& valeur) {
  const QByteArray cle = Cle();
  if (cle.isEmpty()) {
    Logs::LogErreur(QStringLiteral("ProtegerParametre"), 0, QStringLiteral("la clé des paramètres est indisponible"));
    return QString();
  }
  const QByteArray clair = valeur.toUtf8();
  QByteArray paquet(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clair.size(), Qt::Uninitialized);
  auto* nonce = reinterpret_cast<unsigned char*>(paquet.data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(clair.constData()),
                        quint64(clair.size()), nonce, reinterpret_cast<const unsigned char*>(cle.constData()));
  return kMarque + QString::fromLatin1(paquet.toBase64());
}

QString DeprotegerParametre(const QString& stocke) {
  if (!stocke.startsWith(kMarque)) return stocke;
  const QByteArray paquet = QByteArray::fromBase64(stocke.mid(kMarque.size()).toLatin1());
  const QByteArray cle = Cle();
  const qsizetype entete = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  if (cle.isEmpty() || paquet.size() < entete) return QString();
  QByteArray clair(paquet.size() - entete, Qt::Uninitialized);
  const auto* nonce = reinterpret_cast<const unsigned char*>(paquet.constData());
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clair.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 quint64(paquet.size() - crypto_secretbox_NONCEBYTES), nonce,
                                 reinterpret_cast<const unsigned char*>(cle.constData())) != 0) {
    Logs::LogErreur(QStringLiteral("DeprotegerParametre"), 0, QStringLiteral("valeur illisible avec la clé de ce poste"));
    return QString();
  }
  return QString::fromUtf8(clair);
}
