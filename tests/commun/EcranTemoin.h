#pragma once
// A stand-in screen of named line edits for tests that need another
// screen's boxes. Like the real screens, it shows its boxes as its part of
// the context model (the company on display, the action being edited, the
// financial document, the campaign), chosen from the registry name.

#include "core/ContexteEcrans.h"
#include "core/MiroirBoites.h"

#include <QLineEdit>
#include <QWidget>

// The part of the model the real screen of that name keeps.
inline EtatAffiche* EtatDeLEcran(const QString& nomEcran) {
  if (nomEcran == u"FormProspect") return &Contexte::Societe();
  if (nomEcran == u"FormAction") return &Contexte::Action();
  if (nomEcran == u"FormDetailFinance") return &Contexte::Finance();
  if (nomEcran == u"FormMailing") return &Contexte::Campagne();
  return nullptr;
}

// Makes a stand-in's boxes its screen's part of the model, as the real
// screen's are; nothing for a screen that keeps no part.
inline void MontrerDansLeModele(QWidget* temoin, const QString& nomEcran) {
  if (EtatAffiche* etat = EtatDeLEcran(nomEcran)) MiroirBoites::Relier(temoin, *etat);
}

class EcranTemoin : public QWidget {
 public:
  EcranTemoin(const QString& nomEcran, const QStringList& boites) {
    setObjectName(nomEcran);
    for (const QString& nom : boites) (new QLineEdit(this))->setObjectName(nom);
    MontrerDansLeModele(this, nomEcran);
  }
};
