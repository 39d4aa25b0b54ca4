/*
 * Asks for a picture and hands it to an editor: a local file or a typed address to the HTML page,
 * a file to the word-processor document. The caller passes in the function that chooses the file,
 * and DialogueOuverture supplies the one that opens a real dialog. A cancelled choice is silent
 * for the HTML page but shown as a problem for the word-processor document.
 */
#include "templates/InsertionImages.h"

#include "core/BoiteSaisie.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "platform/DialoguesFichier.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "core/HoteEditeurHtml.h"

#include <QApplication>
#include <QFileInfo>

namespace InsertionImages {

QString FiltreQt(const QString& filtre) {
  const qsizetype barre = filtre.indexOf(u'|');
  // A filter without a bar has no name part to split off and goes through unchanged.
  if (barre < 0) return filtre;
  QString motifs = filtre.mid(barre + 1);
  motifs.replace(u';', u' ');
  return filtre.left(barre) + QStringLiteral(" (") + motifs + u')';
}

ChoixFichier DialogueOuverture() {
  return [](const QString& titre, const QString& filtre) -> std::optional<QString> {
    // The active window is looked up each time the chooser runs, not when it is made.
    const QString fichier = DialoguesFichier::OuvrirFichier(QApplication::activeWindow(), titre, QString(), FiltreQt(filtre));
    if (fichier.isEmpty()) return std::nullopt;
    return fichier;
  };
}

void InsererImageLocale(HoteEditeurHtml& hote, const ChoixFichier& choisir) {
  const std::optional<QString> fichier = choisir(TitreImageHtml, FiltreImagesHtml);
  if (!fichier) return;
  if (!EditeurHtml::InsererImage(hote, QFileInfo(*fichier).absoluteFilePath()))
    Logs::LogErreur(QStringLiteral("FormNewModeles.imgInsImage_Click"), 438,
                    QStringLiteral("La page d'édition n'a pas pris l'image ") + *fichier);
}

void InsererImageParUrl(HoteEditeurHtml& hote) {
  const QString adresse =
      DemanderSaisie(QStringLiteral("URL de l'image"), QStringLiteral("Insertion d'une image par URL"), QStringLiteral("HTTP://"));
  if (adresse.size() > 7) EditeurHtml::InsererImage(hote, adresse);
}

void TxInsererImage(DocumentTx& document, const ChoixFichier& choisir) {
  const std::optional<QString> fichier = choisir(TitreImageTx, DocumentTx::ImageFilters());
  QString description;
  if (!fichier) {
    description = QStringLiteral("Sélection annulée");
  } else if (!document.ImageInsert(*fichier)) {
    description = document.DerniereErreur();
  } else {
    return;
  }
  // Reached only by a cancel or a failed insertion; on a cancel the file part of the message is
  // empty.
  AfficherMessage(QStringLiteral("Problème lors de l'insertion: ") + fichier.value_or(QString()) + QStringLiteral(". Error ") +
                      description + QStringLiteral("."),
                  0);
}

}  // namespace InsertionImages
