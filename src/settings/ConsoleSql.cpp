/*
 * Runs one typed SQL statement and turns the runner's result into a flag and a message for the
 * user. Executer and Ouvrir both pass that result through Issue, so an interrupted statement reads
 * the same either way. Ouvrir adds the right check, the prompt and the cancel box.
 */
#include "settings/ConsoleSql.h"

#include "core/BaseDonnees.h"
#include "core/BoiteSaisie.h"
#include "core/Droits.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/RequeteUtilisateur.h"
#include "core/Sablier.h"

#include <QApplication>
#include <QProgressDialog>

namespace ConsoleSql {

namespace {

Resultat Issue(const ResultatRequete& resultat) {
  if (resultat.Reussie()) return {true, QString()};
  if (resultat.etat == ResultatRequete::Etat::Annulee) return {false, QStringLiteral("Requête interrompue.")};
  return {false, resultat.message};
}

}  // namespace

Resultat Executer(const QString& fichier, const QString& texte) {
  return Issue(RequeteUtilisateur(fichier).ExecuterConsole(texte));
}

void Ouvrir() {
  if (!Habilitation(Droit::Administration)) return;
  const QString texte = DemanderSaisie(kInvite);
  if (texte.trimmed().isEmpty()) return;
  // The shared connection lets the file go while the console writes.
  FermerConnexion();
  const RequeteUtilisateur console(Principale::Chemin + QStringLiteral("/") + kNomFichierBase);
  const Sablier sablier;
  // A range of 0 to 0 gives a busy bar, as nothing tells how far a statement has got.
  QProgressDialog attente(QStringLiteral("Requête en cours..."), QStringLiteral("Interrompre"), 0, 0,
                          QApplication::activeWindow());
  attente.setObjectName(QStringLiteral("AttenteConsole"));
  attente.setWindowTitle(QStringLiteral("Console SQL"));
  attente.setWindowModality(Qt::ApplicationModal);
  attente.setMinimumDuration(1000);
  QObject::connect(&attente, &QProgressDialog::canceled, [&console] { console.Annuler(); });
  const Resultat resultat = Issue(console.ExecuterConsole(texte));
  // Taken down by hand before the message shows: attente itself lives until the function returns.
  attente.reset();
  if (!resultat.message.isEmpty()) AfficherMessage(resultat.message, 0);
}

}  // namespace ConsoleSql
