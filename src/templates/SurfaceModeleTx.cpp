/*
 * Forwards the template editor's requests to the word-processor frame, to its operations for RTF,
 * HTML, clearing and page setup, and to its document for plain text. The frame is held by
 * reference, so it must outlive this object.
 */
#include "templates/SurfaceModeleTx.h"

#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CadreTraitementTexte.h"

// A load or a clear starts the document's history again: the tool bar follows.
bool SurfaceModeleTxCadre::TxloadTx(const QString& rtf) {
  const bool charge = m_cadre.Operations().TxloadTx(rtf);
  m_cadre.ActualiserBarreTx();
  return charge;
}
bool SurfaceModeleTxCadre::TxLoadHTML(const QString& html) {
  const bool charge = m_cadre.Operations().TxLoadHTML(html);
  m_cadre.ActualiserBarreTx();
  return charge;
}
std::optional<QString> SurfaceModeleTxCadre::TxGetTx() { return m_cadre.Operations().TxGetTx(); }
std::optional<QString> SurfaceModeleTxCadre::TxGetHtml() { return m_cadre.Operations().TxGetHtml(); }
void SurfaceModeleTxCadre::TxClearTX() {
  m_cadre.Operations().TxClearTX();
  m_cadre.ActualiserBarreTx();
}
void SurfaceModeleTxCadre::TxMisePageDefaut() { m_cadre.Operations().TxMisePageDefaut(); }
QString SurfaceModeleTxCadre::TextePlain() { return m_cadre.Document().Text(); }
void SurfaceModeleTxCadre::DefinirTextePlain(const QString& texte) { m_cadre.Document().SetText(texte); }
// Never null here, unlike the base class's default; the pointer refers to the frame's own
// document, so callers must not delete it.
DocumentTx* SurfaceModeleTxCadre::Document() { return &m_cadre.Document(); }
