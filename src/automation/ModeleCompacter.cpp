#include "automation/ModeleCompacter.h"

#include "core/PresenceBase.h"
#include "core/ReglagesInstallation.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

QString ModeleCompacter::FichierBase(const QString& dossier) {
  const QString quorvel = dossier + QStringLiteral("/QuorvelDB.dat");
  return QFileInfo::exists(quorvel) ? quorvel : dossier + QStringLiteral("/Brennix.dat");
}

QString ModeleCompacter::TexteTaille(qint64 octets) { return u' ' + QString::number(octets / 1000000) + QStringLiteral(" Mo"); }

namespace {
QString& ProgrammeChoisi() {
  static QString chemin;
  return chemin;
}
}  // namespace

QString ModeleCompacter::Programme() {
  if (!ProgrammeChoisi().isEmpty()) return ProgrammeChoisi();
  const QString reglage = ReglagesInstallation::Valeur(ReglagesInstallation::kProgrammeCompactage).trimmed();
  if (!reglage.isEmpty()) return reglage;
  return QCoreApplication::applicationDirPath() + QStringLiteral("/ferlune");
}

void ModeleCompacter::DefinirProgramme(const QString& chemin) { ProgrammeChoisi() = chemin; }

void ModeleCompacter::Ouvrir(const QString& dossierBase, const QString& copieTemporaire) {
  base = FichierBase(dossierBase);
  copie = copieTemporaire;
  // Left by an earlier run.
  if (!copie.isEmpty()) QFile::remove(copie);
  const QFileInfo info(base);
  tailleBase = info.size();
  taille = TexteTaille(tailleBase);
  dateModif = info.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  utilisateurs = PresenceBase::Entrees(base);
}

void ModeleCompacter::Tic() {
  // Only the presence entries are listed and pruned: never a file SQLite uses.
  utilisateurs = PresenceBase::Entrees(base);
  const QFileInfo instantane(copie);
  if (!copie.isEmpty() && instantane.exists()) {
    tailleCopie = instantane.size();
    // A file that vanished since: its size reads 0, the bar stays.
    if (tailleBase > 0 && tailleCopie > 0) largeurBarre = int(qint64(kLargeurCadre) * tailleCopie / tailleBase);
    boutonsVisibles = false;
    progression += u'.';
    if (progression.size() > 20) progression = QStringLiteral("Progression");
    return;
  }
  boutonsVisibles = true;
  const QFileInfo info(base);
  if (info.exists()) {
    tailleBase = info.size();
    taille = TexteTaille(tailleBase);
  }
  if (largeurBarre > 100) largeurBarre = kLargeurCadre - kLargeurInitiale;
}

bool ModeleCompacter::Compacter(const QString& programme, QString* message) {
  const QFileInfo info(programme);
  // The path goes as one argument: a folder with blanks stays one path.
  if (!info.isFile() || !info.isExecutable() || !QProcess::startDetached(programme, {base})) {
    *message = QStringLiteral("Impossible de lancer le compactage : programme introuvable (") + programme + u')';
    return false;
  }
  largeurBarre = kLargeurLancee;
  return true;
}
