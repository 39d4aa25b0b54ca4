#pragma once
// The picture commands of the template editor: a local picture or a picture
// by its address into the HTML editing page, and a picture file into a
// word-processor document. The file dialog is a parameter, so that the
// commands run without a window in the tests.

#include <QString>
#include <functional>
#include <optional>

class DocumentTx;
class HoteEditeurHtml;

namespace InsertionImages {

// The file dialog's filter as the commands give it ("name|patterns", the
// patterns separated by ";").
inline const QString FiltreImagesHtml = QStringLiteral("Images|*.jpg;*.png;*bmp");
inline const QString TitreImageHtml = QStringLiteral("Sélection d'une image");
inline const QString TitreImageTx = QStringLiteral("Insert Image");

// The chosen file, or nothing when the dialog is closed without a choice.
using ChoixFichier = std::function<std::optional<QString>(const QString& titre, const QString& filtre)>;

// The same filter for a Qt file dialog: "Images (*.jpg *.png *bmp)".
QString FiltreQt(const QString& filtre);
// The system's open dialog.
ChoixFichier DialogueOuverture();

// imgInsImage_Click: the chosen picture's full path into the page, at its
// caret; a failure is logged under "FormNewModeles.imgInsImage_Click".
void InsererImageLocale(HoteEditeurHtml& hote, const ChoixFichier& choisir);
// lblInsImgUrl_Click: asks for the address; an answer of more than 7
// characters goes into the page as it is.
void InsererImageParUrl(HoteEditeurHtml& hote);
// TxInsererImage: a picture file at the document's caret; any failure,
// the dialog's cancel among them, shows "Problème lors de l'insertion: "...
void TxInsererImage(DocumentTx& document, const ChoixFichier& choisir);

}  // namespace InsertionImages
