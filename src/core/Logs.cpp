#include "core/Logs.h"

#include "core/Chemins.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Principale.h"

#include <QCoreApplication>
#include <QDir>

namespace Logs {

namespace {

// Dates and times as a French workstation writes them, whatever the locale
// of this one.
QString DateCourte(const QDateTime& instant) { return instant.toString(QStringLiteral("dd/MM/yyyy")); }
QString HeureLongue(const QDateTime& instant) { return instant.toString(QStringLiteral("HH:mm:ss")); }
QString DateHeure(const QDateTime& instant) { return DateCourte(instant) + u' ' + HeureLongue(instant); }

// The log file of today for a kind of record ("error", "debug"); the log
// folder is created when missing.
QString FichierLog(const QString& genre) {
  const QString dossier = Chemins::FichierTemporaire(QStringLiteral("BXLog"));
  if (dossier.isEmpty() || !QDir().mkpath(dossier)) return QString();
  const QString date = Horloge::Aujourdhui().toString(QStringLiteral("MM-dd-yyyy"));
  return dossier + u'/' + QCoreApplication::applicationName() + u'_' + date + u'_' + genre + QStringLiteral(".log");
}

// One append of the whole record: its lines, each ended by CR LF.
void AjouterEnregistrement(const QString& fichier, const QStringList& lignes) {
  if (fichier.isEmpty()) return;
  Fichiers::EcrireFichier(fichier, lignes.join(QStringLiteral("\r\n")), 1);
}

}  // namespace

void LogErreur(const QString& procedure, int numero, const QString& description) {
  AjouterEnregistrement(FichierLog(QStringLiteral("error")),
                        {QStringLiteral("Error in ") + procedure,
                         QStringLiteral("  ") + QString::number(numero) + QStringLiteral(", ") + description,
                         QStringLiteral("  ") + DateHeure(Horloge::Maintenant()), QString()});
}

void LogDebug(const QString& lieu, const QString& etape, const QString& detail) {
  AjouterEnregistrement(FichierLog(QStringLiteral("debug")),
                        {DateHeure(Horloge::Maintenant()) + QStringLiteral(" ; Debug ") + lieu + QStringLiteral(" - ") +
                             etape + u':',
                         detail, QString()});
}

void EcrireJournal(const QString& texte) {
  if (Principale::Chemin.isEmpty()) return;
  const QDateTime maintenant = Horloge::Maintenant();
  Fichiers::EcrireFichier(Principale::Chemin + QStringLiteral("/PJ/Log.txt"),
                          DateHeure(maintenant) + u' ' + Principale::Utilisateur() + QStringLiteral(" : ") + texte, 1);
}

void Tracer(const QString&) {}

}  // namespace Logs
