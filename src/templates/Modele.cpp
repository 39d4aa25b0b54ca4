/*
 * Writes a template through the store and groups its kind codes into document families.
 */
#include "templates/Modele.h"

#include "templates/ModelesManager.h"

bool Modele::Save() {
  if (!SaveModele(m_nomModele, m_typeModele, m_sujet, m_contenu)) return false;
  Q_EMIT Saved();
  return true;
}

QString Modele::GetDocType() const {
  // The range test relies on the HTML kinds being numbered without a gap.
  if (m_typeModele >= TypesModele::Email && m_typeModele <= TypesModele::Phoning) return QStringLiteral("HtmlDocument");
  if (m_typeModele == TypesModele::DocumentTx || m_typeModele == TypesModele::DocumentTx2)
    return QStringLiteral("TxDocument");
  return QString();
}
