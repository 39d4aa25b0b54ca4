#pragma once
// A stand-in screen of named line edits for tests that need another
// screen's boxes. Like the real screens, it shows its boxes as its part of
// the context model (the company on display, the action being edited, the
// financial document, the campaign), chosen from the registry name.

#include "core/ContexteEcrans.h"
#include "core/MiroirBoites.h"

#include <QLineEdit>
#include <QWidget>

class EcranTemoin : public QWidget {
 public:
  EcranTemoin(const QString& nomEcran, const QStringList& boites) {
    setObjectName(nomEcran);
    for (const QString& nom : boites) (new QLineEdit(this))->setObjectName(nom);
    if (EtatAffiche* etat = EtatDe(nomEcran)) MiroirBoites::Relier(this, *etat);
  }

  // The part of the model the real screen of that name keeps.
  static EtatAffiche* EtatDe(const QString& nomEcran) {
    if (nomEcran == u"FormProspect") return &Contexte::Societe();
    if (nomEcran == u"FormAction") return &Contexte::Action();
    if (nomEcran == u"FormDetailFinance") return &Contexte::Finance();
    if (nomEcran == u"FormMailing") return &Contexte::Campagne();
    return nullptr;
  }
};
