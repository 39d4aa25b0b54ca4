#pragma once
// The state of the deals screen that its modules share: the stage strip, the
// shown deal (company, dates, record, document), the custom field slots with
// the deal's values, and the flags of the autosave and of the follow-up.

#include "sales/ChampsAffaire.h"
#include "sales/EtapesVente.h"

#include <QString>
#include <QStringList>

struct FormAffairesEtat {
  // The stage strip: NbEtapes and ReussiteEtape live in it.
  EtapesVente::Bande bande;
  int EtapeSurvolee = -1;
  QString UtilisateurFiltre;
  // The shown deal has changes the autosave has not written yet.
  bool AffaireModifiee = false;
  // The values the last save refused ("=" in them): the refusal is said
  // once, not at every tick of the autosave, until they change.
  QStringList ValeursRefusees;
  // The event chosen last in the follow-up tree.
  qint64 NumEvtChoisi = 0;
  // The deal's chance of success as the stage analysis found it.
  int ReussiteAffaire = 0;

  // The shown company (0 or less: none), its deal record (-1: none yet) and
  // the financial document shown with the deal (-1: none).
  qint64 NumSoc = 0;
  qint64 NumEvtAff = -1;
  qint64 NumFinance = -1;
  // The deal's start date and the list date, "dd/mm/yyyy".
  QString DateDebut;
  QString DateDeb;
  // The deal's reference, associated contact and company.
  QString ReferenceAffaire;
  QString NomContactAss;
  QString RaisonSocialeAss;

  // The ten custom slots and the shown deal's values.
  ChampsAffaire::Emplacements champs = ChampsAffaire::Conception();

  int NbEtapes() const { return bande.nbEtapes; }
};
