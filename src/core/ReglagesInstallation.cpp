/*
 * Looks up an installation setting, first among the forced values, then in the text file. The
 * forced values and the replacement path sit in one process-wide Etat, whose mutex guards each
 * access; the file itself is read outside the lock.
 */
#include "core/ReglagesInstallation.h"

#include "platform/Environnement.h"

#include <QFile>
#include <optional>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>

namespace ReglagesInstallation {
namespace {

struct Etat {
  QMutex verrou;
  QString fichier;
  QHash<QString, QString> forcees;
};

Etat& Courant() {
  static Etat etat;
  return etat;
}

// The value of the key's first line in the text, or nothing.
std::optional<QString> Chercher(const QString& texte, const QString& cle) {
  for (QStringView ligne : QStringView(texte).split(u'\n')) {
    if (ligne.endsWith(u'\r')) ligne.chop(1);
    const qsizetype egal = ligne.indexOf(u'=');
    // Skips lines without "=" and those that begin with it.
    if (egal <= 0) continue;
    // Cut at the first "=" with blanks trimmed on both sides: "Cle = a=b" gives "a=b" for "Cle".
    // The key's case matters, and the first matching line wins.
    if (ligne.left(egal).trimmed() == cle) return ligne.mid(egal + 1).trimmed().toString();
  }
  return std::nullopt;
}

}  // namespace

QString Fichier() {
  Etat& etat = Courant();
  const QMutexLocker verrou(&etat.verrou);
  if (!etat.fichier.isEmpty()) return etat.fichier;
  return Environnement::CheminInitial() + QStringLiteral("/installation.txt");
}

QString Valeur(const QString& cle) {
  {
    Etat& etat = Courant();
    // The block ends the lock before Fichier() takes the same mutex, which is not recursive;
    // holding it longer would deadlock.
    const QMutexLocker verrou(&etat.verrou);
    const auto forcee = etat.forcees.constFind(cle);
    // Presence decides, not content: a key forced to empty text still hides the file's value.
    if (forcee != etat.forcees.cend()) return *forcee;
  }
  QFile fichier(Fichier());
  if (!fichier.open(QIODevice::ReadOnly)) return {};
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString texte = utf8(fichier.readAll());
  return Chercher(texte, cle).value_or(QString());
}

void DefinirFichier(const QString& chemin) {
  Etat& etat = Courant();
  const QMutexLocker verrou(&etat.verrou);
  etat.fichier = chemin;
}

void Forcer(const QString& cle, const QString& valeur) {
  Etat& etat = Courant();
  const QMutexLocker verrou(&etat.verrou);
  etat.forcees.insert(cle, valeur);
}

void Reinitialiser() {
  Etat& etat = Courant();
  const QMutexLocker verrou(&etat.verrou);
  etat.fichier.clear();
  etat.forcees.clear();
}

}  // namespace ReglagesInstallation
