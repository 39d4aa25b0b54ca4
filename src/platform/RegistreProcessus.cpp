/*
 * Keeps a register of running programs as one small text file per program name and process, in a
 * folder of the user's session. Inscrire writes the file with the pid and the start time, and
 * Desinscrire removes it. Entrees reads them all back and deletes those whose process is gone, so
 * a program that crashed leaves no lasting entry. An Inscription object ties the entry to its own
 * lifetime.
 */
#include "platform/RegistreProcessus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace RegistreProcessus {

namespace {

constexpr auto kExtension = ".processus";

// Start time of a process in clock ticks since boot (field 22 of
// /proc/<pid>/stat), empty when the process does not exist or is a zombie.
// Together with the pid it names one process, even after the pid is reused.
QString Debut(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return QString();
  const QByteArray ligne = stat.readAll();
  // The command name, in parentheses, may hold blanks: count from the last ')'.
  const int fin = ligne.lastIndexOf(')');
  if (fin < 0) return QString();
  // Skipping ") " makes the state, field 3, the first element; field 22 is therefore at index 19.
  const QList<QByteArray> champs = ligne.mid(fin + 2).split(' ');
  if (champs.size() < 20) return QString();
  const QByteArray etat = champs.at(0);
  if (etat == "Z" || etat == "X") return QString();
  return QString::fromLatin1(champs.at(19));
}

bool EstVivant(qint64 pid, const QString& debut) {
  if (pid <= 0) return false;
  if (QFileInfo::exists(QStringLiteral("/proc/self/stat"))) {
    const QString actuel = Debut(pid);
    // An entry without a start time is accepted on its pid alone; otherwise both must match, which
    // rules out a reused pid.
    return !actuel.isEmpty() && (debut.isEmpty() || actuel == debut);
  }
  // Without /proc, signal 0 tests existence without sending anything; EPERM means the process
  // exists but belongs to another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

QString NomFichier(const QString& programme, qint64 pid) {
  QString sur = programme;
  // Replacing other characters, slashes included, keeps the file inside the folder: "a/b" for pid
  // 42 gives "42-a_b.processus".
  for (QChar& c : sur) {
    if (!c.isLetterOrNumber() && c != u'-' && c != u'_') c = u'_';
  }
  return QStringLiteral("%1-%2%3").arg(pid).arg(sur, QLatin1String(kExtension));
}

// The file holds one key per line, so a line break in a title would cut it short or pass for
// another key.
QString SurUneLigne(QString texte) {
  texte.replace(u'\r', u' ');
  texte.replace(u'\n', u' ');
  return texte;
}

// The start time serves the liveness check and stays out of the Entree given to callers.
struct Lu {
  Entree entree;
  QString debut;
};

std::optional<Lu> Lire(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return std::nullopt;
  Lu lu;
  const QStringList lignes = QString::fromUtf8(fichier.readAll()).split(u'\n');
  for (const QString& ligne : lignes) {
    // Cuts at the first "=", so a title may itself contain that sign.
    const int egal = ligne.indexOf(u'=');
    if (egal < 0) continue;
    const QString cle = ligne.left(egal);
    const QString valeur = ligne.mid(egal + 1);
    if (cle == u"programme") lu.entree.programme = valeur;
    else if (cle == u"titre") lu.entree.titre = valeur;
    else if (cle == u"pid") lu.entree.pid = valeur.toLongLong();
    else if (cle == u"debut") lu.debut = valeur;
  }
  // A missing or unreadable number leaves no positive pid, and the file is refused.
  if (lu.entree.pid <= 0) return std::nullopt;
  return lu;
}

}  // namespace

QString Dossier() {
  QString racine = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  // The user id in the fallback name keeps users sharing one temporary folder apart.
  if (racine.isEmpty()) racine = QDir::tempPath() + QStringLiteral("/brennix-") + QString::number(getuid());
  const QString dossier = racine + QStringLiteral("/brennix/processus");
  QDir().mkpath(dossier);
  return dossier;
}

bool Inscrire(const QString& programme, const QString& titre) {
  const qint64 pid = QCoreApplication::applicationPid();
  // QSaveFile writes aside and renames on commit, so a concurrent Entrees does not read a
  // half-written entry. Registering the same program again from this process replaces its entry.
  QSaveFile fichier(Dossier() + u'/' + NomFichier(programme, pid));
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  const QString contenu = QStringLiteral("programme=%1\ntitre=%2\npid=%3\ndebut=%4\n")
                              .arg(SurUneLigne(programme), SurUneLigne(titre))
                              .arg(pid)
                              .arg(Debut(pid));
  fichier.write(contenu.toUtf8());
  return fichier.commit();
}

void Desinscrire(const QString& programme) {
  // The name is rebuilt from program and pid, so the program must be given as it was to Inscrire.
  QFile::remove(Dossier() + u'/' + NomFichier(programme, QCoreApplication::applicationPid()));
}

QList<Entree> Entrees() {
  QList<Entree> entrees;
  QDir dossier(Dossier());
  const QStringList fichiers =
      dossier.entryList({QStringLiteral("*") + QLatin1String(kExtension)}, QDir::Files, QDir::Name);
  for (const QString& nom : fichiers) {
    const QString chemin = dossier.filePath(nom);
    const std::optional<Lu> lu = Lire(chemin);
    // Such a file is skipped but left on disk; deletion is kept for entries whose process is known
    // to be gone.
    if (!lu) continue;  // being replaced, or not ours
    if (!EstVivant(lu->entree.pid, lu->debut)) {
      QFile::remove(chemin);
      continue;
    }
    entrees.append(lu->entree);
  }
  return entrees;
}

Inscription::Inscription(QString programme, const QString& titre) : m_programme(std::move(programme)) {
  Inscrire(m_programme, titre);
}

// Uses the stored name, so the file removed is the one the constructor registered.
Inscription::~Inscription() { Desinscrire(m_programme); }

}  // namespace RegistreProcessus
