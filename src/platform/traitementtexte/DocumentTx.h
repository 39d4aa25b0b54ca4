#pragma once
// The word-processor document of the program's screens: it loads a whole
// RTF or HTML text, gives its content back as RTF, and is shown by any text
// view (Document()). The RTF read is the subset the templates use:
// paragraphs, line and page breaks, tabs, bold, italic and underline,
// 8-bit (\'hh) and Unicode (\uN) characters; tables of fonts, colours and
// styles, pictures and the other destinations are passed over.

#include <QString>
#include <memory>

class QTextDocument;

class DocumentTx {
 public:
  DocumentTx();
  ~DocumentTx();
  DocumentTx(const DocumentTx&) = delete;
  DocumentTx& operator=(const DocumentTx&) = delete;

  void Vider();
  // A load makes a new document, built away from any view (a view lays out
  // each change of the document it shows): a view detaches before and shows
  // Document() again after it. The whole document replaced; false (and the document emptied) when the
  // text is not RTF.
  bool ChargerRtf(const QString& rtf);
  // Images are loaded with the page when chargerImages is set.
  bool ChargerHtml(const QString& html, bool chargerImages = true);
  QString EnregistrerRtf() const;
  QString Texte() const;
  QTextDocument* Document() const { return m_document.get(); }

 private:
  std::unique_ptr<QTextDocument> m_document;
};
