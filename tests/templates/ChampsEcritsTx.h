#pragma once
// Writes a text into the active part of a word-processor document, each
// "[nom]" as a merge field of that name and each "\n" as a paragraph break.

#include "platform/traitementtexte/DocumentTx.h"
#include "templates/ChampsFusionTx.h"

#include <QStringList>

inline void EcrireAvecChamps(DocumentTx& d, const QString& texte) {
  d.SetText(QString());
  int position = 0;
  const QStringList morceaux = texte.split(u'[');
  for (int k = 0; k < morceaux.size(); ++k) {
    QString morceau = morceaux[k];
    if (k > 0) {
      const QString nom = morceau.section(u']', 0, 0);
      morceau = morceau.mid(nom.size() + 1);
      d.SetSelStart(position);
      ModelesManager::InsertFieldTo(d, nom, false);
      position = d.FieldEnd();
    }
    d.SetSelStart(position);
    d.SetSelText(morceau);
    position += morceau.size();
  }
}
