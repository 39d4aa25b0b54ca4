#include "settings/OperationsSysteme.h"

#include "companies/NomsSocietes.h"
#include "core/Fichiers.h"
#include "core/Notificateur.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Droits.h"
#include "core/Ecrans.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "platform/Environnement.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <filesystem>
#include <sqlite3.h>

namespace OperationsSysteme {

namespace {

constexpr const char* kTables[] = {"Societes", "Contacts", "Evenements", "Messages", "Campagnes", "Finance"};
// Pages copied per step of the backup; the other connections may take the
// file between two steps.
constexpr int kPagesParEtape = 1024;
// Room above the copy's size in the memory map of its check.
constexpr qint64 kMargeCarte = 1 << 20;
// Bytes read at a time by the file copy. Not more: from 2 MB a write the
// kernel gives the new file's cache larger blocks, and the first copies into
// a fresh file cost up to eight times as long (measured on ext4).
constexpr qint64 kOctetsParLecture = 1 << 20;

QString Raison(sqlite3* db, int code) {
  return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
}

// What the file copy under a read lock gave.
enum class CopieFichier { Faite, Indisponible, Echec };

// Copies the database file as it is on disk while the program's connection
// holds a read transaction: in a rollback journal no other connection can
// write the file until it ends, so the bytes are the database at one moment,
// written at the speed of a plain file copy. The file is read through
// SQLite's own handle: opening and closing another descriptor on it would
// drop the locks the process holds. Not for a file in WAL (part of it is in
// the -wal file), on a network share (the writers of other workstations
// would wait for the whole copy over the wire), nor while the program has a
// transaction of its own open: those take the page copy.
CopieFichier CopierSousLecture(sqlite3* db, const QString& provisoire, QString* raison) {
  const char* chemin = sqlite3_db_filename(db, "main");
  if (!chemin || !*chemin || !sqlite3_get_autocommit(db)) return CopieFichier::Indisponible;
  if (Environnement::EstDossierReseau(QFileInfo(QFile::decodeName(chemin)).absolutePath()))
    return CopieFichier::Indisponible;
  sqlite3_file* fichier = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &fichier) != SQLITE_OK || !fichier ||
      !fichier->pMethods)
    return CopieFichier::Indisponible;
  if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return CopieFichier::Indisponible;
  // Ends the read transaction on every way out.
  const std::unique_ptr<sqlite3, void (*)(sqlite3*)> fin(
      db, [](sqlite3* d) { sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr); });
  // The first read takes the lock (and rolls back what a crashed writer
  // left); a file the writers keep busy beyond the wait takes the page copy,
  // which slips in between them. The journal mode is asked once the file is
  // read: a file another workstation holds in WAL shows as such only then,
  // and none can switch it while the lock is held.
  for (const char* sql : {"SELECT 1 FROM sqlite_master LIMIT 1", "PRAGMA journal_mode"}) {
    sqlite3_stmt* requete = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &requete, nullptr) != SQLITE_OK) return CopieFichier::Indisponible;
    const int pas = sqlite3_step(requete);
    const QByteArray valeur = pas == SQLITE_ROW && sqlite3_column_type(requete, 0) == SQLITE_TEXT
                                  ? QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(requete, 0))).toLower()
                                  : QByteArray();
    sqlite3_finalize(requete);
    if (pas != SQLITE_ROW && pas != SQLITE_DONE) return CopieFichier::Indisponible;
    if (valeur == "wal" || valeur == "memory" || valeur == "off") return CopieFichier::Indisponible;
  }

  sqlite3_int64 taille = 0;
  if (fichier->pMethods->xFileSize(fichier, &taille) != SQLITE_OK) return CopieFichier::Indisponible;
  QFile copie(provisoire);
  if (!copie.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
    *raison = copie.errorString();
    return CopieFichier::Echec;
  }
  QByteArray tampon(int(kOctetsParLecture), Qt::Uninitialized);
  for (sqlite3_int64 position = 0; position < taille;) {
    const int morceau = int(std::min<sqlite3_int64>(kOctetsParLecture, taille - position));
    const int code = fichier->pMethods->xRead(fichier, tampon.data(), morceau, position);
    if (code != SQLITE_OK || copie.write(tampon.constData(), morceau) != morceau) {
      *raison = code != SQLITE_OK ? QString::fromUtf8(sqlite3_errstr(code)) : copie.errorString();
      copie.close();
      QFile::remove(provisoire);
      return CopieFichier::Echec;
    }
    position += morceau;
  }
  copie.close();
  if (copie.error() != QFileDevice::NoError) {
    *raison = copie.errorString();
    QFile::remove(provisoire);
    return CopieFichier::Echec;
  }
  return CopieFichier::Faite;
}

// SQLite's backup from the live connection, a few hundred pages at a time:
// the other connections may write between two steps (each such write starts
// the copy again).
bool CopierParPages(Base& source, const QString& provisoire, QString* raison) {
  sqlite3* copie = nullptr;
  int code = sqlite3_open_v2(QFile::encodeName(provisoire).constData(), &copie,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Closed on every way out.
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> garde(copie, sqlite3_close);
  if (code != SQLITE_OK) return *raison = Raison(copie, code), false;
  sqlite3_busy_timeout(copie, 5000);
  // A new file checked once written: no journal and no sync at each step
  // (a file copy makes none either).
  sqlite3_exec(copie, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  sqlite3_backup* sauvegarde = sqlite3_backup_init(copie, "main", source.Poignee(), "main");
  if (!sauvegarde) return *raison = Raison(copie, sqlite3_errcode(copie)), false;
  int tentatives = 0;
  int reprises = 0;
  int restant = -1;
  do {
    // After a few restarts the rest goes in one step, which holds the
    // writers back for its length only.
    code = sqlite3_backup_step(sauvegarde, reprises >= 3 ? -1 : kPagesParEtape);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
      // The source is locked: wait a little, up to the busy limit.
      if (++tentatives > 100) break;
      QThread::msleep(50);
      continue;
    }
    tentatives = 0;
    const int maintenant = sqlite3_backup_remaining(sauvegarde);
    if (restant >= 0 && maintenant > restant) ++reprises;
    restant = maintenant;
  } while (code == SQLITE_OK || code == SQLITE_BUSY || code == SQLITE_LOCKED);
  const int fin = sqlite3_backup_finish(sauvegarde);
  if (code != SQLITE_DONE || fin != SQLITE_OK) {
    *raison = Raison(copie, code != SQLITE_DONE && code != SQLITE_OK ? code : fin);
    return false;
  }
  return true;
}

}  // namespace

bool ViderTables(Base& base, QString* raison) {
  Transaction transaction(base);
  bool ok = transaction.EstOuverte();
  for (const char* table : kTables) {
    if (!ok) break;
    ok = base.Executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
  }
  ok = ok && transaction.Valider();
  if (!ok && raison) *raison = base.DerniereErreur().description;
  return ok;
}

bool Purger() {
  if (!Habilitation(Droit::Administration)) {
    AfficherMessage(kHabilitations, 0);
    return false;
  }
  if (AfficherMessage(kPurgeQuestion, 1) != 1) return false;
  const bool synchro = Principale::Coche(QStringLiteral("ModeSynchro")) == 1;
  if (AfficherMessage(synchro ? kPurgeConfirmationSynchro : kPurgeConfirmation, 1) != 1) return false;
  const std::shared_ptr<Base> base = OuvrirBase();
  QString raison;
  if (!base || !ViderTables(*base, &raison)) {
    AfficherMessage(kPurgeEchec + (base ? raison : QStringLiteral("la base n'a pas pu être ouverte.")), 0);
    return false;
  }
  Ecrans::Decharger(QString::fromLatin1(Ecrans::FormRecupMails::Nom));
  // Every company, journal and document is gone: the lists kept on disk go,
  // and the views that show them follow the change as after any write.
  Fichiers::ViderCache();
  Notificateur& notificateur = Notificateur::Instance();
  Q_EMIT notificateur.SocieteModifiee(0);
  Q_EMIT notificateur.EvenementsModifies(0);
  Q_EMIT notificateur.FinanceModifiee(0);
  Logs::EcrireJournal(QStringLiteral("Suppression totale"));
  Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), 0);
  return true;
}

QString FichierSauvegarde(const QString& dossier, const QDate& jour) {
  return dossier + QStringLiteral("/Brennix-") + jour.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".dat");
}

bool Sauvegarder(Base& source, const QString& cible, QString* raison) {
  auto echouer = [raison](const QString& texte) {
    if (raison) *raison = texte;
    return false;
  };
  // Written beside the copy, checked, then put in its place: a failed or
  // interrupted backup leaves the earlier copy of the day as it was.
  const QString provisoire = cible + QStringLiteral(".tmp");
  QFile::remove(provisoire);
  QString motif;
  const CopieFichier copie = CopierSousLecture(source.Poignee(), provisoire, &motif);
  if (copie == CopieFichier::Echec) return echouer(motif);
  if (copie == CopieFichier::Indisponible && !CopierParPages(source, provisoire, &motif)) {
    QFile::remove(provisoire);
    return echouer(motif);
  }
  {
    // Checked through a connection of the program: the indexes on the
    // search keys need its functions.
    const std::shared_ptr<Base> verification = Base::Ouvrir(provisoire, ModeOuverture::LectureSeule);
    // The check reads the whole copy again: through a memory map it reads
    // the pages in place rather than copying each one into SQLite's cache
    // (about three times faster). Not on a network share, where a share that
    // drops under a map ends the program instead of failing a read.
    if (verification && !Environnement::EstDossierReseau(QFileInfo(provisoire).absolutePath()))
      (void)verification->Executer(QStringLiteral("PRAGMA mmap_size = %1").arg(QFileInfo(provisoire).size() + kMargeCarte));
    const ValeurLue integrite =
        verification ? verification->Valeur(QStringLiteral("PRAGMA integrity_check")) : ValeurLue();
    if (!verification || integrite.valeur.toString() != u"ok") {
      const QString texte = QStringLiteral("la copie n'est pas intègre : ") + integrite.valeur.toString();
      if (verification) verification->Fermer();
      QFile::remove(provisoire);
      return echouer(texte);
    }
  }
  std::error_code erreur;
  std::filesystem::rename(QFile::encodeName(provisoire).toStdString(), QFile::encodeName(cible).toStdString(), erreur);
  if (erreur) {
    QFile::remove(provisoire);
    return echouer(QString::fromStdString(erreur.message()));
  }
  return true;
}

bool EffectuerSauvegarde() {
  const std::shared_ptr<Base> base = OuvrirBase();
  QString raison;
  const bool faite = base && Sauvegarder(*base, FichierSauvegarde(Principale::Chemin, Horloge::Aujourdhui()), &raison);
  if (!faite) {
    Logs::LogDebug(QStringLiteral("OperationsSysteme.EffectuerSauvegarde"), QStringLiteral("echec"), raison);
    AfficherMessage(kSauvegardeEchec, 0);
    return false;
  }
  AfficherMessage(kSauvegardeEffectuee, 0);
  return true;
}

std::function<int(const QString&)>& CompterInstances() {
  static std::function<int(const QString&)> compter = [](const QString& titre) { return Fenetres::NbFenetres(titre); };
  return compter;
}

void MettreAJour() {
  if (CompterInstances()(QStringLiteral("Brennix")) != 1) {
    AfficherMessage(kMiseAJourEnCours, 0);
    return;
  }
  AfficherMessage(kMiseAJourPaquets, 0);
}

}  // namespace OperationsSysteme
