#pragma once
// An Outlook that records: the accounts it offers, the items handed to it
// and whether each was sent or shown; a file that does not exist cannot be
// attached.

#include "platform/outlook/PasserelleOutlook.h"

#include <QFileInfo>
#include <QList>

class OutlookEnregistreur : public Outlook::PasserelleOutlook {
 public:
  struct Remise {
    Outlook::ElementOutlook element;
    bool envoye;
  };

  Outlook::ErreurAutomation Ouvrir(QStringList& liste) override {
    ++ouvertures;
    liste = comptes;
    return {};
  }
  Outlook::ErreurAutomation AjouterPieceJointe(Outlook::ElementOutlook& element, const QString& chemin) override {
    if (!QFileInfo(chemin).isFile()) return {-2147024894, QStringLiteral("Impossible de trouver ce fichier.")};
    element.piecesJointes << chemin;
    return {};
  }
  Outlook::ErreurAutomation Remettre(const Outlook::ElementOutlook& element, bool envoyer) override {
    remises.append({element, envoyer});
    return {};
  }

  QStringList comptes;
  int ouvertures = 0;
  QList<Remise> remises;
};
