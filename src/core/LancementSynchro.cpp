/*
 * Builds the command line of the synchronisation program and starts it through the current
 * launcher. LancerSynchro checks the program, then the server, before starting; true means that
 * the program started, not that the synchronisation succeeded.
 */
#include "core/LancementSynchro.h"

#include "core/BaseDonnees.h"
#include "core/Lanceur.h"
#include "core/Principale.h"

#include <QFileInfo>

namespace LancementSynchro {

QString Programme() { return Principale::CheminInitial + QStringLiteral("/sync/bxsync"); }

QString Serveur() {
  const QString reglage = Principale::Texte(QStringLiteral("ServeurSynchro")).trimmed();
  return reglage.isEmpty() ? qEnvironmentVariable("BRENNIX_SERVEUR_SYNCHRO") : reglage;
}

QStringList Arguments(std::optional<int> mode, const QString& compte) {
  QStringList arguments;
  // Without a mode nothing takes its place: the list has five arguments instead of six and begins
  // with the database path.
  if (mode) arguments << QString::number(*mode);
  arguments << Principale::Chemin + u'/' + kNomFichierBase << Serveur() + QStringLiteral("/sync") << compte
            << QStringLiteral("SyncStatusR.txt") << QStringLiteral("doublons.txt");
  return arguments;
}

bool LancerSynchro(std::optional<int> mode, const QString& compte) {
  if (Principale::CheminInitial.isEmpty() || !QFileInfo(Programme()).isFile()) return false;
  if (Serveur().isEmpty()) return false;
  return LanceurCourant().Demarrer({Programme(), Arguments(mode, compte)});
}

}  // namespace LancementSynchro
