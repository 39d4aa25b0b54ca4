/*
 * Forwards each print request to the function installed for it, tested one by one since an
 * Imprimeur may fill only some of them; a missing one gives an empty path or false. Definir
 * replaces the whole set, so whatever a later call leaves out is gone.
 */
#include "core/Impressions.h"

namespace Impressions {

namespace {
Imprimeur& Courant() {
  static Imprimeur imprimeur;
  return imprimeur;
}
}  // namespace

void Definir(Imprimeur imprimeur) { Courant() = std::move(imprimeur); }

QString Resultat(const QString& titre, const QString& requete, const QVariantList& parametres) {
  return Courant().resultat ? Courant().resultat(titre, requete, parametres) : QString();
}

bool ListeSocietes(const QString& titre, const QString& clause) {
  return Courant().listeSocietes && Courant().listeSocietes(titre, clause);
}

bool DossierSociete(int numSoc) { return Courant().dossierSociete && Courant().dossierSociete(numSoc); }

bool Evenement(int numEvt) { return Courant().evenement && Courant().evenement(numEvt); }

QString Actions(int genre, const QString& date, const QString& utilisateur) {
  return Courant().actions ? Courant().actions(genre, date, utilisateur) : QString();
}

}  // namespace Impressions
