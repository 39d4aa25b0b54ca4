#include "core/BaseDonnees.h"

#include "core/Ecrans.h"
#include "core/Fichiers.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "platform/Environnement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

const QString kMessageIllisible = QStringLiteral(
    "CRM Brennix ne parviens pas à lire le fichier de base de données. Vérifier votre accès au dossier partagé puis "
    "relancer le logiciel");
const QString kMessageProbleme = QStringLiteral("Un problème est survenu lors de l'ouverture de la base de données : ");
const QString kQuestionBaseLocale = QStringLiteral("Souhaitez-vous vous connecter à la base locale ?");

std::shared_ptr<Base> Retenir(std::shared_ptr<Base> base) {
  BasePartagee = base;
  return base;
}

QString PremiereLigne(const QString& fichier) {
  return Fichiers::LireFichier(fichier).section(QStringLiteral("\r\n"), 0, 0);
}

}  // namespace

bool EstProgramData() { return Environnement::AllUsersProfile().contains(u"ProgramData"); }

QString DossierDonnees() {
  const QString tousUtilisateurs = Environnement::AllUsersProfile();
  if (!EstProgramData()) return tousUtilisateurs + QStringLiteral("/Application Data");
  if (QFileInfo::exists(tousUtilisateurs + u'/' + kNomDossierProduit + u'/' + kNomFichierBase)) return tousUtilisateurs;
  return Environnement::AppData();
}

QString DossierProduit() { return DossierDonnees() + u'/' + kNomDossierProduit; }

bool TesterDossier(const QString& dossier) {
  const QString sonde = dossier + QStringLiteral("/test.txt");
  QFile::remove(sonde);
  {
    QFile fichier(sonde);
    if (!fichier.open(QIODevice::WriteOnly)) return false;
  }
  if (!QFileInfo::exists(sonde)) return false;
  return QFile::remove(sonde);
}

std::shared_ptr<Base> OuvrirBase() {
  if (BasePartagee && BasePartagee->Repond()) return BasePartagee;

  const QString fichier = Principale::Chemin + u'/' + kNomFichierBase;
  ErreurBase erreur;
  if (auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture, &erreur)) return Retenir(base);

  QThread::msleep(ulong(ReglagesBase::Courants().delaiReessaiMs));
  if (auto base = Base::Ouvrir(fichier, ModeOuverture::LectureSeule, &erreur)) return Retenir(base);

  Logs::LogErreur(QStringLiteral("OuvrirBase"), erreur.code, fichier + QStringLiteral(" : ") + erreur.description);
  if (Ecrans::EstChargee(Ecrans::Accueil::Nom)) Ecrans::Decharger(Ecrans::Accueil::Nom);

  if (erreur.genre != GenreErreur::EnUsage) {
    if (!Principale::EstInstanceAuto()) AfficherMessage(kMessageIllisible, 0);
    Principale::Terminer = 1;
    return nullptr;
  }

  AfficherMessage(kMessageProbleme + erreur.description, 0);
  if (Environnement::EstDossierReseau(Principale::Chemin)) {
    if (AfficherMessage(kQuestionBaseLocale, 1) == Reponse::Ok) {
      Principale::Chemin = DossierProduit();
      return OuvrirBase();
    }
  }
  Principale::Terminer = 1;
  return nullptr;
}

void FermerBase() {
  EnregPartage.Fermer();
  EnregDAO.Fermer();
  Ecrans::Decharger(Ecrans::FormRecupMails::Nom);
  if (BasePartagee) BasePartagee->Fermer();
  if (BaseDAO) BaseDAO->Fermer();
}

bool TableExiste(const QString& nom) {
  BasePartagee = OuvrirBase();
  if (!BasePartagee) return false;
  const QString cherche = nom.toUpper();
  bool trouvee = false;
  for (const QString& table : BasePartagee->Tables()) {
    if (table.toUpper() == cherche) {
      trouvee = true;
      break;
    }
  }
  BasePartagee->Fermer();
  return trouvee;
}

bool BaseDistribuee() { return false; }

int NumDistribue(const QString&) { return 0; }

void DetecterDunlith() {
  const QString racines[] = {Environnement::ProgramData(), Environnement::ProgramFiles()};
  for (const QString& racine : racines) {
    const QString localisateur = racine + QStringLiteral("/DunlithV4/AccesReseau.txt");
    if (!QFileInfo::exists(localisateur)) continue;
    const QString base = PremiereLigne(localisateur) + QStringLiteral("/Dunlith.mde");
    Principale::DefinirCheminDNL(QFileInfo::exists(base) ? base : QString());
    return;
  }
  for (const QString& racine : racines) {
    const QString base = racine + QStringLiteral("/DunlithV4/Dunlith.mde");
    if (QFileInfo::exists(base)) {
      Principale::DefinirCheminDNL(base);
      return;
    }
  }
  Principale::DefinirCheminDNL(QString());
}
