#include "templates/SurfaceModeleTx.h"

#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CadreTraitementTexte.h"

bool SurfaceModeleTxCadre::TxloadTx(const QString& rtf) { return m_cadre.Operations().TxloadTx(rtf); }
bool SurfaceModeleTxCadre::TxLoadHTML(const QString& html) { return m_cadre.Operations().TxLoadHTML(html); }
std::optional<QString> SurfaceModeleTxCadre::TxGetTx() { return m_cadre.Operations().TxGetTx(); }
std::optional<QString> SurfaceModeleTxCadre::TxGetHtml() { return m_cadre.Operations().TxGetHtml(); }
void SurfaceModeleTxCadre::TxClearTX() { m_cadre.Operations().TxClearTX(); }
void SurfaceModeleTxCadre::TxMisePageDefaut() { m_cadre.Operations().TxMisePageDefaut(); }
QString SurfaceModeleTxCadre::TextePlain() { return m_cadre.Document().Text(); }
void SurfaceModeleTxCadre::DefinirTextePlain(const QString& texte) { m_cadre.Document().SetText(texte); }
