/*
 * Chooses the database connection the program works on, and copes with a file that is locked or
 * unreadable. OuvrirBase answers the calling thread's own connection first, then the shared one
 * while it still responds; otherwise it opens the file under Principale::Chemin, trying read-write
 * before read-only. What it opens passes through Retenir, which stores it, registers this
 * workstation's presence and announces a read-only opening; FermerConnexion ends that state. The
 * other functions locate the data folders, word errors and search for the Dunlith file.
 */
#include "core/BaseDonnees.h"

#include "core/ConnexionDuFil.h"
#include "core/Ecrans.h"
#include "core/Fichiers.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/PresenceBase.h"
#include "core/Principale.h"
#include "core/TraceProcessus.h"
#include "platform/Environnement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QThread>
#include <utility>

namespace {

const QString kMessageIllisible = QStringLiteral(
    "CRM Brennix ne parviens pas à lire le fichier de base de données. Vérifier votre accès au dossier partagé puis "
    "relancer le logiciel");
const QString kMessageProbleme = QStringLiteral("Un problème est survenu lors de l'ouverture de la base de données : ");
const QString kQuestionBaseLocale = QStringLiteral("Souhaitez-vous vous connecter à la base locale ?");

std::shared_ptr<Base> s_base;
// The connection of a thread that has its own (ConnexionDuFil).
thread_local std::shared_ptr<Base> t_base;
// The file whose read-only opening the user was told of.
QString s_lectureSeuleDite;
// The shared connection reads only because the file was locked when it was
// opened; s_dernierEssai times the tries to write again.
bool s_repliApresVerrou = false;
QElapsedTimer s_dernierEssai;
// A call 2900 ms after the last try gets the read-only connection as it is; from 3000 ms on,
// writing is tried again.
constexpr qint64 kIntervalleEssaisMs = 3000;
const QString kMessageOccupee = QStringLiteral(
    "La base de données %1 est occupée par un autre poste : elle est lue pour le moment, et l'enregistrement sera "
    "tenté à nouveau dès qu'elle se libère.");

const QString kMessageLectureSeule = QStringLiteral(
    "La base de données %1 est ouverte en lecture seule : les modifications ne pourront pas être enregistrées.");
const QString kMessageJournalPartage = QStringLiteral(
    "La base de données %1 est utilisée par un autre poste dans un mode (WAL) qui ne convient pas à un dossier "
    "partagé : elle est ouverte en lecture seule. Fermez CRM Brennix sur les autres postes puis relancez-le.");

// The read-only notices held back while the main window is built.
bool s_avisRetenus = false;
QStringList s_avisEnAttente;

// One notice per file: the remembered path silences later ones until a successful retry clears it.
// The text depends on s_repliApresVerrou, so that flag must be set before Retenir is called.
void DireLectureSeule(const Base& base) {
  if (!base.EstLectureSeule() || s_lectureSeuleDite == base.Fichier()) return;
  s_lectureSeuleDite = base.Fichier();
  const QString& modele = base.JournalPartageImpossible() ? kMessageJournalPartage
                          : s_repliApresVerrou            ? kMessageOccupee
                                                          : kMessageLectureSeule;
  const QString texte = modele.arg(QDir::toNativeSeparators(base.Fichier()));
  if (s_avisRetenus && !Principale::EstInstanceAuto()) s_avisEnAttente << texte;
  else Avertir(QStringLiteral("OuvrirBase"), texte);
}

std::shared_ptr<Base> Retenir(std::shared_ptr<Base> base) {
  s_base = base;
  // This workstation is listed among the database's users while it holds it.
  PresenceBase::Inscrire(base->Fichier());
  DireLectureSeule(*base);
  return base;
}

// Only CRLF ends the line: a text without one comes back whole.
QString PremiereLigne(const QString& fichier) {
  return Fichiers::LireFichier(fichier).section(QStringLiteral("\r\n"), 0, 0);
}

}  // namespace

bool EstProgramData() { return Environnement::AllUsersProfile().contains(u"ProgramData"); }

// Under ProgramData, the all-users folder is chosen only if the database file already exists
// there; otherwise the data goes to the user's own AppData.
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
    // The inner block closes the file before the removal below, since Windows does not delete a
    // file that is still open.
    QFile fichier(sonde);
    if (!fichier.open(QIODevice::WriteOnly)) return false;
  }
  if (!QFileInfo::exists(sonde)) return false;
  return QFile::remove(sonde);
}

QString TexteBaseIndisponible(const ErreurBase& erreur) {
  return QStringLiteral("La base de données ne peut pas être lue pour le moment (") + erreur.description +
         QStringLiteral("). Réessayez dans un instant.");
}

QString TexteEchecEcriture(const ErreurBase& erreur) {
  switch (erreur.genre) {
    case GenreErreur::Refus:
      return QStringLiteral("La base de données a refusé l'enregistrement : ") + erreur.description + u'.';
    case GenreErreur::LectureSeule:
      return QStringLiteral("La base de données n'est accessible qu'en lecture : rien n'a été enregistré.");
    case GenreErreur::EnUsage:
    case GenreErreur::Illisible:
      return TexteBaseIndisponible(erreur);
    case GenreErreur::Aucune:
    case GenreErreur::Autre:
      break;
  }
  return QStringLiteral("L'enregistrement a échoué : ") + erreur.description + u'.';
}

// Autre also gathers failures that fit no other kind, so true does not prove that the SQL itself
// was wrong.
bool EstRefusSQL(const ErreurBase& erreur) { return erreur.genre == GenreErreur::Autre; }

void Avertir(const QString& procedure, const QString& texte) {
  if (!Principale::EstInstanceAuto()) {
    AfficherMessage(texte, 0);
    return;
  }
  Logs::LogErreur(procedure, 0, texte);
  TraceProcessus::AjouterEtape(QStringLiteral(" : ") + texte);
}

void RetenirAvis(bool retenir) {
  s_avisRetenus = retenir;
  if (retenir) return;
  // The queue is emptied before anything is shown, so a notice added meanwhile neither disturbs
  // the loop nor gets lost.
  const QStringList avis = std::exchange(s_avisEnAttente, {});
  for (const QString& texte : avis) Avertir(QStringLiteral("OuvrirBase"), texte);
}

std::shared_ptr<Base> OuvrirBase() {
  // A thread with its own connection never falls back to the shared one: when it stops answering,
  // the result is nullptr.
  if (t_base) return t_base->Repond() ? t_base : nullptr;
  const QString fichier = Principale::Chemin + u'/' + kNomFichierBase;
  if (s_base && s_base->Repond()) {
    // Read-only because the file was locked, not because it is: the next
    // use tries to write again, a few seconds apart at most.
    if (!s_repliApresVerrou || s_base->Fichier() != fichier || s_dernierEssai.elapsed() < kIntervalleEssaisMs)
      return s_base;
    // Restarted before the attempt, so that a failed try also counts towards the interval.
    s_dernierEssai.restart();
    ErreurBase erreur;
    if (auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture, &erreur)) {
      s_repliApresVerrou = false;
      s_lectureSeuleDite.clear();
      return Retenir(base);
    }
    // The failed try costs nothing: the read-only connection stays in service and the error is
    // dropped.
    return s_base;
  }

  ErreurBase erreur;
  if (auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture, &erreur)) {
    s_repliApresVerrou = false;
    return Retenir(base);
  }

  // Blocks the calling thread, 2000 ms by default, to give a passing lock time to go.
  QThread::msleep(ulong(ReglagesBase::Courants().delaiReessaiMs));
  // A lock is a lock: once it has gone, the file opens for writing again.
  const bool verrou = erreur.genre == GenreErreur::EnUsage;
  // verrou keeps the kind of the first failure, because the attempts below overwrite erreur.
  if (verrou) {
    if (auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture, &erreur)) {
      s_repliApresVerrou = false;
      return Retenir(base);
    }
  }
  if (auto base = Base::Ouvrir(fichier, ModeOuverture::LectureSeule, &erreur)) {
    // Only a fallback caused by a lock is retried later; a file that is read-only for another
    // reason stays so.
    s_repliApresVerrou = verrou;
    s_dernierEssai.restart();
    return Retenir(base);
  }

  if (Ecrans::EstChargee(Ecrans::Accueil::Nom)) Ecrans::Decharger(Ecrans::Accueil::Nom);
  Principale::Terminer = 1;

  // erreur now describes the read-only attempt. A missing file, for instance, is Illisible: it
  // ends here, without the offer of the local database.
  if (erreur.genre != GenreErreur::EnUsage) {
    Avertir(QStringLiteral("OuvrirBase"), kMessageIllisible);
    return nullptr;
  }
  Avertir(QStringLiteral("OuvrirBase"), kMessageProbleme + erreur.description);
  // The background instance asks nothing: it ends, and the next round tries
  // again.
  if (Principale::EstInstanceAuto() || !Environnement::EstDossierReseau(Principale::Chemin)) return nullptr;
  if (AfficherMessage(kQuestionBaseLocale, 1) != Reponse::Ok) return nullptr;
  Principale::Terminer = 0;
  Principale::Chemin = DossierProduit();
  // The second pass works on the local folder. If that fails too and is not a network folder, it
  // returns nullptr without asking again.
  return OuvrirBase();
}

// May be null or no longer responding: nothing is opened or checked, and the thread's own
// connection is ignored.
std::shared_ptr<Base> BaseEnCours() { return s_base; }

// The previous connection is kept and put back by the destructor, so these objects nest. Each must
// be destroyed on the thread that made it, as t_base is per thread.
ConnexionDuFil::ConnexionDuFil(std::shared_ptr<Base> base) : m_precedente(std::move(t_base)) {
  t_base = std::move(base);
}

ConnexionDuFil::~ConnexionDuFil() { t_base = std::move(m_precedente); }

// Bypasses Retenir: no presence entry and no read-only notice.
void DefinirConnexion(std::shared_ptr<Base> base) { s_base = std::move(base); }

void FermerConnexion() {
  // Closed explicitly, because other holders of the shared pointer would otherwise keep the file
  // open after the reset.
  if (s_base) s_base->Fermer();
  s_base.reset();
  s_repliApresVerrou = false;
  PresenceBase::Retirer();
}

void FermerBase() {
  Ecrans::Decharger(Ecrans::FormRecupMails::Nom);
  FermerConnexion();
}

// Ignores case. False also covers a database that cannot be opened or listed, so it does not prove
// the table absent.
bool TableExiste(const QString& nom) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  const QString cherche = nom.toUpper();
  for (const QString& table : base->Tables()) {
    if (table.toUpper() == cherche) return true;
  }
  return false;
}

bool BaseDistribuee() { return false; }

int NumDistribue(const QString&) { return 0; }

void DetecterDunlith() {
  const QString racines[] = {Environnement::ProgramData(), Environnement::ProgramFiles()};
  for (const QString& racine : racines) {
    const QString localisateur = racine + QStringLiteral("/DunlithV4/AccesReseau.txt");
    if (!QFileInfo::exists(localisateur)) continue;
    const QString base = PremiereLigne(localisateur) + QStringLiteral("/Dunlith.mde");
    // A locator file settles the search even when its target is missing: the path is then set
    // empty and the local folders are not tried. A first line "S:/Commun" gives
    // "S:/Commun/Dunlith.mde".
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
