#include "remote/FormRemote.h"

#include "core/BaseDonnees.h"
#include "remote/ModFonctionnel.h"

namespace remote {

FormRemote& FormRemote::Instance() {
  static FormRemote etat;
  return etat;
}

FormRemote::FormRemote() { Reinitialiser(); }

void FormRemote::DefinirChemin(const QString& dossier) {
  m_chemin = dossier;
  m_baseDeDonnees = dossier + u'/' + kNomFichierBase;
  Q_EMIT CheminModifie(dossier);
}

void FormRemote::DemanderFin() {
  if (Terminer) return;
  Terminer = true;
  Q_EMIT FinDemandee();
}

void FormRemote::Reinitialiser() {
  m_chemin.clear();
  m_baseDeDonnees = u'/' + kNomFichierBase;
  BaseOK = QStringLiteral("0");
  IDSession.clear();
  ListeUtil.clear();
  ListeEmails.clear();
  EmailSoc.clear();
  LibFree.fill(QString());
  Prenoms = PrenomsConnus();
  ListeSocPossibles.clear();
  Terminer = false;
}

}  // namespace remote
