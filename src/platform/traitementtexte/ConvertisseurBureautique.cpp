/*
 * Runs the office suite once as a child process to turn one file into another format. Convertir
 * checks the source, finds the suite through Programme, builds the command line with Arguments,
 * then waits in a local event loop for whichever comes first: the end of the process, a failed
 * start or the deadline. Only then does it look for the written file, and the Resultat carries
 * either its path or a French error text.
 */
#include "platform/traitementtexte/ConvertisseurBureautique.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace ConvertisseurBureautique {

// s_programme wins even when it holds an empty text, which Convertir then reports as a missing
// suite. Otherwise the search path is tried for both names before the fixed Linux location.
QString Programme() {
  if (s_programme) return *s_programme;
  for (const char* nom : {"soffice", "libreoffice"}) {
    const QString chemin = QStandardPaths::findExecutable(QString::fromLatin1(nom));
    if (!chemin.isEmpty()) return chemin;
  }
  const QString installe = QStringLiteral("/usr/lib/libreoffice/program/soffice");
  return QFileInfo(installe).isExecutable() ? installe : QString();
}

// The profile goes in as a file URL, while the source is made absolute so that it does not depend
// on the child's working folder.
QStringList Arguments(const QString& fichier, const QString& format, const QString& dossierSortie,
                      const QString& profil) {
  return {QStringLiteral("--headless"),
          QStringLiteral("--norestore"),
          QStringLiteral("--nologo"),
          QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profil).toString(),
          QStringLiteral("--convert-to"),
          format,
          QStringLiteral("--outdir"),
          dossierSortie,
          QFileInfo(fichier).absoluteFilePath()};
}

Resultat Convertir(const QString& fichier, const QString& format, const QString& dossierSortie, int delaiMs,
                   const QStringList& variables) {
  Resultat resultat;
  const QFileInfo source(fichier);
  if (!source.isFile()) {
    resultat.erreur = QStringLiteral("Le fichier ") + QDir::toNativeSeparators(fichier) +
                      QStringLiteral(" est introuvable.");
    return resultat;
  }
  const QString programme = Programme();
  if (programme.isEmpty()) {
    resultat.erreur = QStringLiteral("LibreOffice n'est pas installé : la conversion du document est impossible.");
    return resultat;
  }
  // Declared before the process, so it is destroyed after it: the profile folder is still there as
  // long as the QProcess exists.
  QTemporaryDir profil;
  if (!profil.isValid() || !QDir().mkpath(dossierSortie)) {
    resultat.erreur = QStringLiteral("Impossible de préparer la conversion du document.");
    return resultat;
  }
  QProcess processus;
  processus.setProcessChannelMode(QProcess::MergedChannels);
  if (!variables.isEmpty()) {
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // Only the first "=" separates: "A=b=c" sets A to "b=c".
    for (const QString& variable : variables)
      environnement.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    processus.setProcessEnvironment(environnement);
  }
  QEventLoop attente;
  QTimer delai;
  delai.setSingleShot(true);
  bool depasse = false;
  QObject::connect(&processus, &QProcess::finished, &attente, &QEventLoop::quit);
  // QProcess does not emit finished when the program fails to start, so this case has to end the
  // wait itself.
  QObject::connect(&processus, &QProcess::errorOccurred, &attente, [&](QProcess::ProcessError erreur) {
    if (erreur == QProcess::FailedToStart) attente.quit();
  });
  QObject::connect(&delai, &QTimer::timeout, &attente, [&] {
    depasse = true;
    attente.quit();
  });
  processus.start(programme, Arguments(fichier, format, dossierSortie, profil.path()));
  delai.start(delaiMs);
  // A start can fail at once, before the loop runs; a quit sent then would be lost and the wait
  // would last until the deadline.
  if (processus.state() != QProcess::NotRunning || processus.error() != QProcess::FailedToStart) {
    if (processus.state() != QProcess::NotRunning) attente.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (depasse) {
    processus.kill();
    processus.waitForFinished(5000);
    resultat.erreur = QStringLiteral("La conversion du document n'a pas abouti dans le temps imparti.");
    return resultat;
  }
  if (processus.error() == QProcess::FailedToStart) {
    resultat.erreur = QStringLiteral("LibreOffice n'a pas pu être démarré.");
    return resultat;
  }
  const QString extension = format.section(QLatin1Char(':'), 0, 0);
  // Only the last suffix is replaced, and a filter name is dropped: "a.b.doc" with "docx:MS Word
  // 2007 XML" is expected as "a.b.docx".
  QString attendu = QDir(dossierSortie).filePath(source.completeBaseName() + QLatin1Char('.') + extension);
  if (!QFileInfo::exists(attendu)) {
    const QStringList ecrits = QDir(dossierSortie).entryList({source.completeBaseName() + QStringLiteral("-*.") + extension},
                                                             QDir::Files);
    // With several candidates none is chosen, and the test below reports a failure.
    if (ecrits.size() == 1) attendu = QDir(dossierSortie).filePath(ecrits.front());
  }
  if (processus.exitStatus() != QProcess::NormalExit || processus.exitCode() != 0 || !QFileInfo::exists(attendu)) {
    const QString sortie = QString::fromLocal8Bit(processus.readAll()).trimmed();
    resultat.erreur = QStringLiteral("La conversion du document a échoué.");
    if (!sortie.isEmpty()) resultat.erreur += QStringLiteral("\r\n") + sortie.left(300);
    return resultat;
  }
  resultat.reussi = true;
  resultat.fichier = attendu;
  return resultat;
}

}  // namespace ConvertisseurBureautique
