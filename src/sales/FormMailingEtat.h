#pragma once
// The state of the campaign screen: the campaign in hand in fields named like
// the columns of Campagnes, and the recipient in hand. The screen's boxes
// show these fields; logic reads them here.

#include <QString>

struct FormMailingEtat {
  // The record fields. DateCampagne is the base text ("YYYY-MM-DD HH:MM:SS").
  QString Num;  // the stored campaign shown; empty while one is set up
  QString NumCampagne;
  QString TypeCampagne;
  QString TypeModele;
  QString DateCampagne;
  QString Utilisateur;
  QString NbDestinataires;
  QString NbRealise;
  QString EtatCampagne;
  QString Modele;
  QString Stats;
  QString Sujet;
  // The recipient entry in hand: "-1" for none.
  QString NumEvt = QStringLiteral("-1");
  QString Detail;

  // The recipient in hand and the screen's own state.
  qint64 NumSocCourant = 0;
  QString CleDestinataire;
  bool ClicDroit = false;
  qint64 CampagneAffichee = -1;
  QString NumeroCourant;
  QString NomCourant;
  QString PrenomCourant;
  QString ModeleChoisi;  // empty: none
  int TypeModeleChoisi = -1;  // the kind of the chosen template
  QString TexteModele;
  bool ArretDemande = false;
};
