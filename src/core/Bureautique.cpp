/*
 * Opens documents through one chain of attempts that both public openers share, differing only in
 * the extension looked up and the LibreOffice module.
 */
#include "core/Bureautique.h"

#include "core/ApplicationsBureau.h"
#include "core/Lanceur.h"

namespace Bureautique {

namespace {

// The association is looked up for extensionType, whatever the document's own extension; a failed
// start falls through to the next attempt just as a missing association does.
void Ouvrir(const QString& document, const QString& extensionType, const QString& moduleLibreOffice) {
  Lanceur& lanceur = LanceurCourant();
  const auto associe = ApplicationsBureau::CommandeAssociee(extensionType, document);
  if (associe && lanceur.Demarrer(*associe)) return;
  if (lanceur.Demarrer({QStringLiteral("libreoffice"), {moduleLibreOffice, document}})) return;
  lanceur.OuvrirAvecBureau(document);
}

}  // namespace

void OuvrirWord(const QString& document) {
  Ouvrir(document, QStringLiteral(".doc"), QStringLiteral("--writer"));
}

void OuvrirExcel(const QString& document) {
  Ouvrir(document, QStringLiteral(".xls"), QStringLiteral("--calc"));
}

QString ProgrammeAssocie(const QString& extension) {
  // Only the program's name is kept from the command, so no document is given.
  const auto commande = ApplicationsBureau::CommandeAssociee(extension, QString());
  return commande ? commande->programme : QString();
}

}  // namespace Bureautique
