/*
 * Builds step lines stamped with the date and time and passes them, with the write mode, to
 * Fichiers::EcrireFichier for one trace file in the temporary folder; no separator is added
 * between time and step.
 */
#include "core/TraceProcessus.h"

#include "core/Chemins.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"

namespace TraceProcessus {

QString Fichier() { return Chemins::FichierTemporaire(QStringLiteral("SuiviProcessBX.txt")); }

QString Ligne(const QString& etape) {
  return Horloge::Maintenant().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + etape;
}

void Ecrire(const QString& texte, int mode) { Fichiers::EcrireFichier(Fichier(), texte, mode); }

void AjouterEtape(const QString& etape) { Ecrire(Ligne(etape), 1); }

}  // namespace TraceProcessus
