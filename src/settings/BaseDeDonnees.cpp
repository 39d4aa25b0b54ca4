#include "settings/BaseDeDonnees.h"

#include "agenda/CalendrierAgenda.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Droits.h"
#include "core/Ecrans.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/MigrationV3.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/Redirection.h"
#include "core/Schema.h"
#include "core/TraitementChaines.h"
#include "events/ModEvenements.h"
#include "platform/Environnement.h"
#include "reporting/NomsRapports.h"
#include "sales/NomsVentes.h"
#include "settings/OperationsSysteme.h"
#include "shell/NomsShell.h"
#include "templates/NomsModeles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace BaseDeDonnees {

namespace {


// The screens that show the data of the database: unloaded by a switch, so
// that none keeps rows of the former one.
constexpr const char* kEcransDonnees[] = {
    NomsVentes::FormAffaires::Nom,    NomsAgenda::FormListeActions::Nom, NomsAgenda::FormNewCal::Nom,
    NomsRapports::FormStats::Nom,     NomsVentes::FormMailing::Nom,      NomsSocietes::FormProspect::Nom,
    NomsShell::FormAccueil::Nom,      NomsVentes::FormFinance::Nom,      NomsModeles::FormNewModeles::Nom,
};

QString Natif(const QString& chemin) { return QDir::toNativeSeparators(chemin); }

// Whether the user lets the file become a database of this program, or the
// file is one already. Foreign files are refused untouched.
bool AccepterFichier(const QString& fichier) {
  ErreurBase erreur;
  switch (Schema::Reconnaitre(fichier, &erreur)) {
    case Schema::NatureFichier::Brennix:
      return true;
    case Schema::NatureFichier::Etranger:
      AfficherMessage(QStringLiteral("Le fichier %1 n'est pas une base de données Brennix : il n'a pas été modifié. "
                                     "Vérifiez le dossier de la base de données.")
                          .arg(Natif(fichier)),
                      0);
      return false;
    case Schema::NatureFichier::Inaccessible:
      AfficherMessage(!QFileInfo::exists(fichier)
                          ? kPlusAccessible
                          : QStringLiteral("La base de données %1 n'a pas pu être ouverte : %2")
                                .arg(Natif(fichier), erreur.description),
                      0);
      return false;
    case Schema::NatureFichier::Vide:
      break;
  }
  const QString question =
      QStringLiteral("Le fichier %1 est vide. Voulez-vous en faire une nouvelle base de données Brennix ?")
          .arg(Natif(fichier));
  if (AfficherMessage(question, 4) != Reponse::Oui) return false;
  if (QFile::remove(fichier) && Schema::CreerBaseVide(fichier, &erreur)) return true;
  AfficherMessage(
      QStringLiteral("La base de données %1 n'a pas pu être créée : %2").arg(Natif(fichier), erreur.description), 0);
  return false;
}

// Opens the file on a connection of its own, read-write, and tells whether
// it needs the version 3 migration. The shared connection is not touched.
QString TexteAutreFichier(const QString& cible) {
  return QStringLiteral("Le fichier %1 n'est pas une base de données Brennix : la base d'un dossier est toujours son "
                        "fichier %2. Rien n'a été changé.")
      .arg(Natif(cible), kNomFichierBase);
}

bool EssayerOuverture(const QString& fichier, bool* migrer) {
  ErreurBase erreur;
  const std::shared_ptr<Base> essai = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture, &erreur);
  if (!essai || essai->EstLectureSeule()) {
    const QString raison = essai ? QStringLiteral("la base est en lecture seule.") : erreur.description;
    AfficherMessage(QStringLiteral("La base de données %1 n'a pas pu être ouverte : %2").arg(Natif(fichier), raison),
                    0);
    return false;
  }
  *migrer = Schema::AMigrer(*essai);
  return true;
}

// The shared connection on the database of `dossier`; on failure the one of
// `ancien` is taken again and the program's state is as before.
bool Basculer(const QString& dossier, const QString& ancien) {
  const int terminer = Principale::Terminer;
  FermerConnexion();
  Principale::Chemin = dossier;
  if (OuvrirBase()) return true;
  FermerConnexion();
  Principale::Chemin = ancien;
  Principale::Terminer = terminer;
  (void)OuvrirBase();
  return false;
}

// The screens and the lists kept in memory, built again from the new
// database.
void RechargerEcrans() {
  for (const char* nom : kEcransDonnees) Fenetres::Decharger(QString::fromLatin1(nom));
  // The new database's settings read as a start reads them, over the design
  // values: a setting it does not hold must not keep the former database's
  // value (shown as its own, then saved into it by the next apply).
  Principale::Public.Reinitialiser();
  Principale::Perso.Reinitialiser();
  ChargerParametres();
  Ecrans::Appeler(QString::fromLatin1(Ecrans::Principale::Nom), Ecrans::Principale::AfficherMenu);
  const QString prospect = QString::fromLatin1(NomsSocietes::FormProspect::Nom);
  if (Fenetres::EstEnregistree(prospect)) Fenetres::AuPremierPlan(prospect);
  Fenetres::Decharger(QString::fromLatin1(NomsShell::Accueil::Nom));
  if (Principale::Coche(QStringLiteral("ModeRapide")) != 1) {
    ChargerRecurrents(false);
    ChargerEvtCollectifs();
  }
  const QString accueil = QString::fromLatin1(NomsShell::FormAccueil::Nom);
  const bool arbreVide =
      Fenetres::Demander(prospect, NomsSocietes::FormProspect::NombreNoeuds).toInt() == 0;
  if (arbreVide && Fenetres::EstEnregistree(accueil)) Fenetres::AuPremierPlan(accueil);
}

}  // namespace

QString FichierHistorique() { return Chemins::FichierTemporaire(QStringLiteral("histobasesBX.txt")); }

QStringList LireHistorique() {
  const QString fichier = FichierHistorique();
  if (!QFileInfo::exists(fichier)) return {};
  return Redirection::LireLignes(fichier);
}

bool AjouterAHistorique(const QString& fichierBase) {
  QStringList entrees = LireHistorique();
  if (entrees.contains(fichierBase)) return true;
  entrees << fichierBase;
  return Redirection::EcrireLignes(FichierHistorique(), entrees);
}

bool EffacerHistorique() {
  const QString fichier = FichierHistorique();
  if (!QFileInfo::exists(fichier)) return false;
  QFile::remove(fichier);
  return true;
}

QString BaseLocale() { return DossierProduit() + u'/' + kNomFichierBase; }

QString FichierRedirection() { return DossierProduit() + QStringLiteral("/redirection.txt"); }

bool EcrireRedirection(const QString& dossier) {
  QDir().mkpath(DossierProduit());
  return Redirection::Ecrire(FichierRedirection(), dossier);
}

bool EstCollaborative(const QString& fichierBase) {
  const QString dossier = QFileInfo(fichierBase).absolutePath();
  if (QDir::cleanPath(dossier) == QDir::cleanPath(DossierProduit())) return false;
  return Environnement::EstDossierReseau(dossier);
}

QString LocBase(const QString& dossier) {
  return Environnement::EstDossierReseau(dossier) ? QStringLiteral("Réseau") : QStringLiteral("Local");
}

EtatLiens Liens(const QString& baseActuelle, const QStringList& historique, const QString& libelleDepart) {
  EtatLiens etat;
  etat.libelle = libelleDepart;
  auto libelleDe = [](const QString& fichier) -> QString {
    return kLibelleBaseSur + TraitementChaines::NormaliserTexte(QDir::toNativeSeparators(QFileInfo(fichier).absolutePath()));
  };
  // The last collaborative entry of the history other than the current one.
  for (const QString& entree : historique) {
    if (entree == baseActuelle || !EstCollaborative(entree)) continue;
    etat.libelle = libelleDe(entree);
    etat.fichier = entree;
  }
  etat.collaborative = EstCollaborative(baseActuelle);
  if (etat.collaborative) {
    etat.libelle = libelleDe(baseActuelle);
    etat.fichier = baseActuelle;
  }
  return etat;
}

bool ChangerBase(const QString& cible) {
  if (cible.isEmpty()) return false;
  if (!Habilitation(Droit::Administration)) {
    AfficherMessage(OperationsSysteme::kHabilitations, 0);
    return false;
  }
  // A folder's database is its Brennix.dat, and nothing else: another file
  // (the day's backup copy, a file of another program) is never opened in
  // its place, nor taken for its folder's database.
  if (QFileInfo(cible).fileName() != kNomFichierBase) {
    AfficherMessage(TexteAutreFichier(cible), 0);
    return false;
  }
  const QString dossier = QFileInfo(cible).absolutePath();
  const QString fichier = dossier + u'/' + kNomFichierBase;
  bool migrer = false;
  if (!AccepterFichier(fichier) || !EssayerOuverture(fichier, &migrer)) return false;
  if (migrer && AfficherMessage(kQuestionMigrationV3, 1) != Reponse::Ok) return false;
  const QString ancien = Principale::Chemin;
  if (!Basculer(dossier, ancien)) return false;
  if (migrer) MigrationV3(false);

  // The new database opens: from here on the switch is made.
  Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), 0);
  Fichiers::ViderCache();
  for (const char* cache : {"CacheSoc.txt", "ListeAff.txt"})
    QFile::remove(Chemins::FichierTemporaire(QString::fromLatin1(cache)));
  EcrireRedirection(dossier);
  RechargerEcrans();
  AjouterAHistorique(cible);
  Principale::LocBase = LocBase(dossier);
  return true;
}

bool ChoisirBase(const QString& choisi, QString& baseCible) {
  if (choisi.isEmpty()) return ChangerBase(baseCible);
  // Refused, the choice is not kept for a later cancel to switch to.
  if (QFileInfo(choisi).fileName() != kNomFichierBase) {
    AfficherMessage(TexteAutreFichier(choisi), 0);
    return false;
  }
  if (!TesterDossier(QFileInfo(choisi).absolutePath())) {
    AfficherMessage(kDossierInaccessible, 0);
    return false;
  }
  baseCible = choisi;
  Fenetres::Decharger(QString::fromLatin1(NomsShell::Accueil::Nom));
  QFile::remove(Agenda::FichierCacheCal(Principale::Utilisateur(), Horloge::Aujourdhui()));
  return ChangerBase(baseCible);
}

bool ReconnecterHistorique(const QString& entree, QString& baseCible) {
  if (!QFileInfo::exists(entree)) {
    AfficherMessage(kPlusAccessible, 0);
    return false;
  }
  if (AfficherMessage(kQuestionConnexion + entree + QStringLiteral(" ?"), 1) != Reponse::Ok) return false;
  baseCible = entree;
  return ChangerBase(baseCible);
}

bool ConnecterBaseLocale(QString& baseCible) {
  const QString locale = BaseLocale();
  if (!QFileInfo::exists(locale)) {
    AfficherMessage(kLocaleInaccessible, 0);
    return false;
  }
  baseCible = locale;
  return ChangerBase(baseCible);
}

}  // namespace BaseDeDonnees
