/*
 * Runs the synchronisation program, waits for its answer through files in the temporary folder,
 * and turns the status text into workstations that can be excluded. Executer returns the raw text,
 * LirePostes cuts it into entries, and Exclure uses the two names of an entry to find its row.
 */
#include "settings/Synchronisation.h"

#include "core/Base.h"
#include "core/LancementSynchro.h"
#include "platform/Environnement.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace Synchronisation {

namespace {

QString Lire(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return QString();
  return QString::fromLatin1(fichier.readAll());
}

}  // namespace

QString FichierStatut() { return Environnement::Temp() + QStringLiteral("/SyncStatusR.txt"); }
QString FichierDoublons() { return Environnement::Temp() + QStringLiteral("/doublons.txt"); }

std::optional<QString> Executer(int mode, const QString& compte, const std::function<void()>& enCours) {
  // A status left by an earlier run must not end the wait at once.
  const QDateTime debut = QDateTime::currentDateTime().addSecs(-1);
  for (const QString& fichier : {FichierStatut(), FichierDoublons()}) QFile::remove(fichier);
  if (!LancementSynchro::LancerSynchro(mode, compte)) return std::nullopt;
  if (enCours) enCours();
  auto nouveau = [debut](const QString& chemin) {
    const QFileInfo info(chemin);
    return info.exists() && info.lastModified() >= debut;
  };
  QEventLoop boucle;
  QTimer tic;
  int tours = 0;
  QObject::connect(&tic, &QTimer::timeout, &boucle, [&] {
    // The wait ends on a fresh status or at the 20th tick, about 10 seconds; a timeout still
    // returns text, with the status part empty.
    if (nouveau(FichierStatut()) || ++tours >= 20) boucle.quit();
  });
  // A status already there skips the loop, which would otherwise cost at least one tick.
  if (!nouveau(FichierStatut())) {
    tic.start(500);
    boucle.exec();
  }
  const QString doublons = nouveau(FichierDoublons()) ? Lire(FichierDoublons()) : QString();
  const QString statut = nouveau(FichierStatut()) ? Lire(FichierStatut()) : QString();
  return statut + QStringLiteral("\r\n") + doublons;
}

QList<Poste> LirePostes(const QString& statut) {
  const QStringList lignes = statut.split(QStringLiteral("\r\n"));
  QList<Poste> postes;
  // Stopping one line early keeps at(i + 1) within the list; the date line is read with value(),
  // which gives empty text when it is absent.
  for (qsizetype i = 0; i + 1 < lignes.size(); ++i) {
    if (!lignes.at(i).contains(QStringLiteral("ComputerName"))) continue;
    Poste poste;
    // Cut at the quotes, a line such as "ComputerName":"PC1" gives an empty piece, ComputerName, a
    // colon, then PC1 at index 3.
    poste.ordinateur = lignes.at(i).split(u'"').value(3);
    poste.utilisateur = lignes.at(i + 1).split(u'"').value(3);
    const QString date = lignes.value(i + 3).mid(24, 10);
    poste.libelle = date + u' ' + poste.utilisateur + QStringLiteral(" sur ") + poste.ordinateur;
    postes << poste;
  }
  return postes;
}

QStringList Postes(const QString& statut) {
  QStringList libelles;
  for (const Poste& poste : LirePostes(statut)) libelles << poste.libelle;
  return libelles;
}

bool Exclure(Base& base, const Poste& poste, bool supprimerDonnees, QString* raison) {
  const QString marque = supprimerDonnees ? QStringLiteral("DELETED") : QStringLiteral("IGNORED");
  if (!base.Executer(QStringLiteral("UPDATE Utilisateurs SET Utilisateur = ? WHERE ComputerName = ? AND UserName = ?"),
                     {marque, poste.ordinateur, poste.utilisateur})) {
    if (raison) *raison = base.DerniereErreur().description;
    return false;
  }
  // A write that succeeds but matches no row is reported as a failure, with its own reason; raison
  // may be null on both paths.
  if (base.LignesModifiees() > 0) return true;
  if (raison) *raison = kAucunPosteExclu;
  return false;
}

}  // namespace Synchronisation
