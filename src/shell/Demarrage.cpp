#include "shell/Demarrage.h"

#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/MessageBox.h"
#include "core/MigrationV3.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "agenda/FormListeActions.h"
#include "companies/FormProspect.h"
#include "mail/FormRecupMails.h"
#include "shell/Accueil.h"
#include "shell/FormBasDePage.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace Demarrage {

namespace {

bool BaseDans(const QString& dossier) { return QFileInfo::exists(dossier + u'/' + kNomFichierBase); }

QString DossierRedirige() {
  const QString redirection = DossierProduit() + QStringLiteral("/redirection.txt");
  return Fichiers::LireFichier(redirection).section(QStringLiteral("\r\n"), 0, 0);
}

}  // namespace

void EnregistrerFenetres() {
  Fenetres::Enregistrer(QStringLiteral("FormBasDePage"), [] { return new FormBasDePage; });
  Fenetres::Enregistrer(QStringLiteral("Accueil"), [] { return new Accueil; });
  EnregistrerFenetresMail();
  EnregistrerFenetresSocietes();
  EnregistrerFenetresAgenda();
}

bool ChoisirDossierBase() {
  const QString produit = DossierProduit();
  Principale::Chemin = produit;
  const QString redirige = DossierRedirige();
  if (!redirige.isEmpty() && BaseDans(redirige)) {
    Principale::Chemin = redirige;
    return true;
  }
  if (BaseDans(produit)) return true;

  ErreurBase erreur;
  if (!Schema::CreerBaseVide(produit + u'/' + kNomFichierBase, &erreur)) {
    qWarning().noquote() << "Création de la base :" << erreur.description;
    AfficherMessage(QStringLiteral("La base de données est introuvable, problème d'installation"), 0);
    Principale::Terminer = 1;
    return false;
  }
  return true;
}

bool OuvrirEtMigrer() {
  BasePartagee = OuvrirBase();
  if (!BasePartagee) return false;
  Enregistrements test = BasePartagee->OuvrirEnregistrements(QStringLiteral("SELECT DtMAJ FROM Requetes"));
  const bool aMigrer = test.Erreur().EstErreur();
  test.Fermer();
  if (aMigrer) MigrationV3(false);
  BasePartagee = OuvrirBase();
  return BasePartagee != nullptr;
}

}  // namespace Demarrage
