#include "Compactage.h"

#include "core/CleRecherche.h"
#include "core/OrdreFrancais.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace Ferlune {
namespace {

constexpr int kAttenteVerrouMs = 10000;
// The most memory the copy-back's page cache takes (1 GB).
constexpr qint64 kCacheMaxKio = 1024 * 1024;

class Connexion {
 public:
  explicit Connexion(const QString& fichier, int drapeaux) {
    m_code = sqlite3_open_v2(QFile::encodeName(fichier).constData(), &m_db, drapeaux, nullptr);
    if (m_db) sqlite3_busy_timeout(m_db, kAttenteVerrouMs);
    // The schema's indexes use the program's search key and French order:
    // copying and checking them needs both.
    if (m_code == SQLITE_OK && (!CleRecherche::Declarer(m_db) || !OrdreFrancais::Declarer(m_db))) m_code = SQLITE_ERROR;
  }
  ~Connexion() { sqlite3_close(m_db); }
  Connexion(const Connexion&) = delete;
  Connexion& operator=(const Connexion&) = delete;
  bool Ok() const { return m_code == SQLITE_OK; }
  sqlite3* Db() const { return m_db; }
  QString Erreur() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(m_code)); }

  // The first column of the first row of a statement without parameters.
  bool Valeur(const char* sql, QString* texte) {
    sqlite3_stmt* requete = nullptr;
    m_code = sqlite3_prepare_v2(m_db, sql, -1, &requete, nullptr);
    if (m_code != SQLITE_OK) return false;
    const int pas = sqlite3_step(requete);
    if (pas == SQLITE_ROW) *texte = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, 0)));
    m_code = sqlite3_finalize(requete);
    return pas == SQLITE_ROW && m_code == SQLITE_OK;
  }
  bool Executer(const char* sql, const QString& parametre) {
    sqlite3_stmt* requete = nullptr;
    m_code = sqlite3_prepare_v2(m_db, sql, -1, &requete, nullptr);
    if (m_code != SQLITE_OK) return false;
    const QByteArray octets = parametre.toUtf8();
    if (sqlite3_bind_parameter_count(requete) > 0)
      sqlite3_bind_text(requete, 1, octets.constData(), int(octets.size()), SQLITE_TRANSIENT);
    const int pas = sqlite3_step(requete);
    m_code = sqlite3_finalize(requete);
    if (pas != SQLITE_DONE && m_code == SQLITE_OK) m_code = pas;
    return pas == SQLITE_DONE && m_code == SQLITE_OK;
  }

 private:
  sqlite3* m_db = nullptr;
  int m_code = SQLITE_OK;
};

enum class Issue { Faite, Recommencer, Echec };

Issue Tenter(const QString& fichier, const Reglages& reglages, QString* raison) {
  QFile::remove(reglages.copie);
  // The live file's own connection notes its version first: SQLite counts
  // there every commit made by anyone else since, even while this
  // connection holds the file locked for the copy-back (a reader could not
  // read then).
  Connexion vivante(fichier, SQLITE_OPEN_READWRITE);
  Connexion lecteur(fichier, SQLITE_OPEN_READWRITE);
  if (!vivante.Ok() || !lecteur.Ok()) return *raison = QStringLiteral("ouverture : ") + vivante.Erreur(), Issue::Echec;
  // The copy-back then holds every page it writes in memory until its
  // commit (a page spilled before would cost the journal a sync each time),
  // and the integrity check reads them from there.
  const qint64 kibioctets = qBound<qint64>(2000, QFileInfo(fichier).size() / 1024 + 1024, kCacheMaxKio);
  if (!vivante.Executer(QStringLiteral("PRAGMA cache_size = -%1").arg(kibioctets).toUtf8().constData(), QString()))
    return *raison = vivante.Erreur(), Issue::Echec;
  // (1) what the file looks like now, (2) the compacted snapshot.
  QString versionAvant, version;
  if (!vivante.Valeur("PRAGMA data_version", &versionAvant)) return *raison = vivante.Erreur(), Issue::Echec;
  {
    // The pager's own count, which step (5) reads, against the statement's.
    unsigned int versionPager = 0;
    if (sqlite3_file_control(vivante.Db(), "main", SQLITE_FCNTL_DATA_VERSION, &versionPager) != SQLITE_OK)
      return *raison = vivante.Erreur(), Issue::Echec;
    versionAvant = QString::number(versionPager);
  }
  if (!lecteur.Executer("VACUUM INTO ?", reglages.copie)) return *raison = QStringLiteral("copie : ") + lecteur.Erreur(), Issue::Echec;
  // (3) written meanwhile: the snapshot may miss it.
  if (!vivante.Valeur("PRAGMA data_version", &version)) return *raison = vivante.Erreur(), Issue::Echec;
  {
    unsigned int versionPager = 0;
    if (sqlite3_file_control(vivante.Db(), "main", SQLITE_FCNTL_DATA_VERSION, &versionPager) != SQLITE_OK)
      return *raison = vivante.Erreur(), Issue::Echec;
    if (QString::number(versionPager) != versionAvant) return Issue::Recommencer;
  }
  if (reglages.entreCopies) reglages.entreCopies();

  Connexion copie(reglages.copie, SQLITE_OPEN_READONLY);
  if (!copie.Ok()) return *raison = QStringLiteral("ouverture : ") + copie.Erreur(), Issue::Echec;
  sqlite3_backup* retour = sqlite3_backup_init(vivante.Db(), "main", copie.Db(), "main");
  if (!retour) return *raison = QStringLiteral("retour : ") + vivante.Erreur(), Issue::Echec;
  // (4) one page: the live file is now in this one write transaction; the
  // others wait on their busy timeout.
  int code = sqlite3_backup_step(retour, 1);
  if (code != SQLITE_OK && code != SQLITE_DONE) {
    sqlite3_backup_finish(retour);
    return *raison = QStringLiteral("retour : ") + QString::fromUtf8(sqlite3_errstr(code)), Issue::Echec;
  }
  // (5) a write between the snapshot and the lock: roll the copy back. The
  // version is asked of the pager, not by a statement: a statement on this
  // connection now would commit the copy's first page alone.
  unsigned int versionPager = 0;
  if (sqlite3_file_control(vivante.Db(), "main", SQLITE_FCNTL_DATA_VERSION, &versionPager) != SQLITE_OK ||
      QString::number(versionPager) != versionAvant) {
    sqlite3_backup_finish(retour);
    return Issue::Recommencer;
  }
  // (6) the rest, committed as one transaction: the file shrinks.
  code = sqlite3_backup_step(retour, -1);
  const int fin = sqlite3_backup_finish(retour);
  if (code != SQLITE_DONE || fin != SQLITE_OK)
    return *raison = QStringLiteral("retour : ") + QString::fromUtf8(sqlite3_errstr(code != SQLITE_DONE ? code : fin)), Issue::Echec;
  // (7)
  QString etat;
  if (!vivante.Valeur("PRAGMA integrity_check", &etat) || etat != u"ok")
    return *raison = QStringLiteral("contrôle : ") + (etat.isEmpty() ? vivante.Erreur() : etat), Issue::Echec;
  return Issue::Faite;
}

}  // namespace

bool Compacter(const QString& fichier, const Reglages& reglages, QString* raison) {
  QString texte;
  QString* motif = raison ? raison : &texte;
  if (!QFileInfo(fichier).isFile()) {
    *motif = QStringLiteral("fichier introuvable : ") + fichier;
    return false;
  }
  bool fait = false;
  for (int tentative = 0; tentative < kTentatives && !fait; ++tentative) {
    const Issue issue = Tenter(fichier, reglages, motif);
    if (issue == Issue::Echec) break;
    fait = issue == Issue::Faite;
    if (!fait) *motif = QStringLiteral("la base a changé pendant chacune des %1 tentatives").arg(kTentatives);
  }
  // (8)
  QFile::remove(reglages.copie);
  return fait;
}

}  // namespace Ferlune
