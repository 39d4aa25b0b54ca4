#include "core/PresenceBase.h"

#include "core/Fichiers.h"
#include "platform/Environnement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace PresenceBase {
namespace {

// This process's entry, removed when the process ends normally (the static
// goes at exit, after main returns or exit() is called).
struct Inscription {
  QString fichierBase;
  QString entree;
  ~Inscription() {
    if (!entree.isEmpty()) QFile::remove(entree);
  }
};
Inscription& Courante() {
  static Inscription inscription;
  return inscription;
}

// A computer name becomes part of a file name: nothing in it may name
// another folder.
QString PartieNom(QString texte) {
  for (QChar& c : texte) {
    if (c == u'/' || c == u'\\' || c == u':' || c.isSpace() || c.unicode() < 0x20) c = u'_';
  }
  // A leading dot would hide the entry from the listing.
  if (texte.startsWith(u'.')) texte[0] = u'_';
  if (texte.isEmpty()) texte = QStringLiteral("poste");
  return texte;
}

void Toucher(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadWrite)) return;
  fichier.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

// The heartbeat lives on the application's thread, once the application
// exists; a console program without one keeps its entry until it ends, and
// other instances drop it three minutes after it was last written.
void DemarrerBattement() {
  static QPointer<QTimer> battement;
  QCoreApplication* application = QCoreApplication::instance();
  if (battement || !application || QThread::currentThread() != application->thread()) return;
  battement = new QTimer(application);
  battement->setInterval(kBattementMs);
  QObject::connect(battement, &QTimer::timeout, application, [] { Battre(); });
  battement->start();
}

}  // namespace

QString Dossier(const QString& fichierBase) {
  const QFileInfo info(fichierBase);
  QString nom = info.fileName();
  nom.replace(QStringLiteral(".dat"), QStringLiteral(".ldb"), Qt::CaseInsensitive);
  return info.absolutePath() + u'/' + nom + QStringLiteral(".d");
}

QString FichierEntree(const QString& fichierBase) {
  return Dossier(fichierBase) + u'/' + PartieNom(Environnement::ComputerName()) + u'-' +
         QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".txt");
}

QString LigneEntree() { return Environnement::ComputerName() + u' ' + Environnement::UserName(); }

bool Inscrire(const QString& fichierBase) {
  Inscription& courante = Courante();
  const QString entree = FichierEntree(fichierBase);
  if (!courante.entree.isEmpty() && courante.entree != entree) QFile::remove(courante.entree);
  courante.fichierBase = fichierBase;
  courante.entree = entree;
  if (!QDir().mkpath(Dossier(fichierBase)) || !Fichiers::EcrireFichier(entree, LigneEntree(), 2)) {
    courante.entree.clear();
    courante.fichierBase.clear();
    return false;
  }
  DemarrerBattement();
  return true;
}

void Retirer() {
  Inscription& courante = Courante();
  if (!courante.entree.isEmpty()) QFile::remove(courante.entree);
  courante.entree.clear();
  courante.fichierBase.clear();
}

QString FichierInscrit() { return Courante().fichierBase; }

void Battre() {
  const Inscription& courante = Courante();
  if (courante.entree.isEmpty()) return;
  // An entry pruned by another instance while this one was stalled comes
  // back whole.
  if (!QFileInfo::exists(courante.entree)) {
    Fichiers::EcrireFichier(courante.entree, LigneEntree(), 2);
    return;
  }
  Toucher(courante.entree);
}

QStringList Entrees(const QString& fichierBase, const QDateTime& maintenant) {
  QStringList lignes;
  const QDir dossier(Dossier(fichierBase));
  if (!dossier.exists()) return lignes;
  const QFileInfoList fichiers = dossier.entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden, QDir::Name);
  for (const QFileInfo& fichier : fichiers) {
    QFileInfo info(fichier.absoluteFilePath());
    if (!info.exists()) continue;
    if (info.lastModified().secsTo(maintenant) > kPerimeeSecondes) {
      QFile::remove(info.absoluteFilePath());
      continue;
    }
    const std::optional<QString> texte = Fichiers::LireContenu(info.absoluteFilePath());
    if (!texte) continue;
    const QString ligne = texte->section(u'\n', 0, 0).trimmed();
    if (!ligne.isEmpty()) lignes << ligne;
  }
  return lignes;
}

}  // namespace PresenceBase
