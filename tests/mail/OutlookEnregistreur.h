#pragma once
// An Outlook that records: the accounts it offers, the items handed to it
// and whether each was sent or shown; a file that does not exist cannot be
// attached.

#include "platform/courrier/PasserelleOutlook.h"

#include <QFileInfo>
#include <QList>

class OutlookEnregistreur : public Courrier::PasserelleOutlook {
 public:
  struct Remise {
    Courrier::ElementOutlook element;
    bool envoye;
  };

  Courrier::ErreurAutomation Ouvrir(QStringList& liste) override {
    ++ouvertures;
    liste = comptes;
    return {};
  }
  Courrier::ErreurAutomation AjouterPieceJointe(Courrier::ElementOutlook& element, const QString& chemin) override {
    if (!QFileInfo(chemin).isFile()) return {-2147024894, QStringLiteral("Impossible de trouver ce fichier.")};
    element.piecesJointes << chemin;
    return {};
  }
  Courrier::ErreurAutomation Remettre(const Courrier::ElementOutlook& element, bool envoyer) override {
    remises.append({element, envoyer});
    return {};
  }

  QStringList comptes;
  int ouvertures = 0;
  QList<Remise> remises;
};
