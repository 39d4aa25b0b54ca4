#pragma once
// What the document screen and the template editor do with the editor that
// shows their document, beyond loading it: the print preview, of the
// word-processor document in the print preview window, or of the HTML
// page through the HTML print layer (core/ImpressionHtml).

#include <QString>

class HoteEditeurHtml;
class QWidget;
struct DocumentGenere;

namespace HoteDocument {

// "previsu.html" of the temporary folder, the page the HTML preview shows.
QString FichierPrevisu();

// AfficherApercu. With the word processor shown, its document in the print
// preview, titled with the template list's text. Otherwise the page's HTML
// (CkGetHtml; the merged HTML when the page shown cannot give it, as the
// form view cannot) written to previsu.html in UTF-8, then previewed once the
// page is loaded; a page not loaded within 5 s is given up silently. A
// failure is logged under "FormNewModeles.ImpressionAperçu".
void AfficherApercu(const DocumentGenere& document, bool traitementTexte, HoteEditeurHtml& hote, QWidget* parent);

}  // namespace HoteDocument
