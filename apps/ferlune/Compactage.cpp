#include "Compactage.h"

#include "core/CleRecherche.h"
#include "core/OrdreFrancais.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>
#include <QUrl>
#include <sqlite3.h>
#include <unistd.h>

namespace Ferlune {
namespace {

// As long as a workstation waits for another's lock.
constexpr int kAttenteVerrouMs = 10000;
constexpr qint64 kPagesMin = 64;
constexpr qint64 kPagesMax = 65536;

class Connexion {
 public:
  explicit Connexion(const QString& fichier, int drapeaux = SQLITE_OPEN_READWRITE) {
    m_code = sqlite3_open_v2(QFile::encodeName(fichier).constData(), &m_db, drapeaux, nullptr);
    if (m_db) sqlite3_busy_timeout(m_db, kAttenteVerrouMs);
    // The schema's indexes use the program's search key and French order:
    // moving and checking their pages needs both.
    if (m_code == SQLITE_OK && (!CleRecherche::Declarer(m_db) || !OrdreFrancais::Declarer(m_db))) m_code = SQLITE_ERROR;
  }
  ~Connexion() { sqlite3_close(m_db); }
  Connexion(const Connexion&) = delete;
  Connexion& operator=(const Connexion&) = delete;
  bool Ok() const { return m_code == SQLITE_OK; }
  int Code() const { return m_code; }
  QString Erreur() const {
    const QString texte = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(m_code));
    return EnFrancais(m_code, texte);
  }

  // The first column of the first row of a statement.
  bool Valeur(const char* sql, QString* texte) {
    sqlite3_stmt* requete = nullptr;
    m_code = sqlite3_prepare_v2(m_db, sql, -1, &requete, nullptr);
    if (m_code != SQLITE_OK) return false;
    const int pas = sqlite3_step(requete);
    if (pas == SQLITE_ROW) *texte = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, 0)));
    m_code = sqlite3_finalize(requete);
    if (pas != SQLITE_ROW && m_code == SQLITE_OK) m_code = pas == SQLITE_DONE ? SQLITE_ERROR : pas;
    return pas == SQLITE_ROW && m_code == SQLITE_OK;
  }
  qint64 Entier(const char* sql, bool* ok) {
    QString texte;
    *ok = Valeur(sql, &texte);
    return texte.toLongLong();
  }
  // Runs a statement to its end, whatever rows it gives.
  bool Executer(const QString& sql) {
    sqlite3_stmt* requete = nullptr;
    m_code = sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &requete, nullptr);
    if (m_code != SQLITE_OK) return false;
    int pas = SQLITE_ROW;
    while ((pas = sqlite3_step(requete)) == SQLITE_ROW) {
    }
    m_code = sqlite3_finalize(requete);
    if (pas != SQLITE_DONE && m_code == SQLITE_OK) m_code = pas;
    return pas == SQLITE_DONE && m_code == SQLITE_OK;
  }
  bool EnTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

  static QString EnFrancais(int code, const QString& texte) {
    switch (code & 0xff) {
      case SQLITE_FULL:
        return QStringLiteral("le disque est plein");
      case SQLITE_READONLY:
        return QStringLiteral("la base n'est accessible qu'en lecture");
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        return QStringLiteral("la base est restée occupée par un autre poste plus de %1 secondes").arg(kAttenteVerrouMs / 1000);
      case SQLITE_NOTADB:
        return QStringLiteral("ce fichier n'est pas une base de données");
      case SQLITE_CORRUPT:
        return QStringLiteral("la base est endommagée");
      case SQLITE_IOERR:
        return QStringLiteral("erreur de lecture ou d'écriture sur le disque (") + texte + u')';
      case SQLITE_CANTOPEN:
        return QStringLiteral("la base ne peut pas être ouverte");
      default:
        return texte;
    }
  }

 private:
  sqlite3* m_db = nullptr;
  int m_code = SQLITE_OK;
};

QString Mo(qint64 octets) { return QString::number((octets + 999999) / 1000000) + QStringLiteral(" Mo"); }

bool Ecrivable(const QString& chemin) { return ::access(QFile::encodeName(chemin).constData(), W_OK) == 0; }

// The one-time rewrite needs room for its journal beside the base and for
// its temporary copy: said before anything is written.
bool PlacePourLaConversion(const QString& fichier, const QString& temporaire, QString* raison) {
  const qint64 taille = QFileInfo(fichier).size();
  const QStorageInfo ici(QFileInfo(fichier).absolutePath());
  const QStorageInfo tmp(temporaire.isEmpty() ? QStringLiteral("/tmp") : temporaire);
  const bool memeDisque = ici.isValid() && tmp.isValid() && ici.rootPath() == tmp.rootPath() && ici.device() == tmp.device();
  const qint64 besoinIci = memeDisque ? 2 * taille : taille;
  if (ici.isValid() && ici.bytesAvailable() < besoinIci) {
    *raison = QStringLiteral("espace disque insuffisant : la première optimisation demande %1 libres à côté de la base (%2 disponibles)")
                  .arg(Mo(besoinIci), Mo(ici.bytesAvailable()));
    return false;
  }
  if (!memeDisque && tmp.isValid() && tmp.bytesAvailable() < taille) {
    *raison = QStringLiteral("espace disque insuffisant : la première optimisation demande %1 libres dans le dossier temporaire (%2 disponibles)")
                  .arg(Mo(taille), Mo(tmp.bytesAvailable()));
    return false;
  }
  return true;
}

}  // namespace

bool Compacter(const QString& fichier, const Reglages& reglages, QString* raison) {
  QString texte;
  QString* motif = raison ? raison : &texte;
  const auto echec = [motif](const QString& phrase) {
    *motif = phrase;
    return false;
  };
  const auto annoncer = [&reglages](const char* phase, qint64 fait, qint64 total) {
    if (reglages.avancement) reglages.avancement(QString::fromLatin1(phase), fait, total);
  };
  const QFileInfo info(fichier);
  if (!info.isFile()) return echec(QStringLiteral("la base est introuvable : ") + fichier);
  // Checked before anything is written: a read-only file or folder (the
  // journal is written beside the base) refuses the first step anyway.
  if (!Ecrivable(fichier)) return echec(QStringLiteral("la base n'accepte pas d'écriture (lecture seule) : ") + fichier);
  if (!Ecrivable(info.absolutePath()))
    return echec(QStringLiteral("le dossier de la base n'accepte pas d'écriture, son journal ne peut pas y être écrit : ") +
                 info.absolutePath());

  Connexion base(fichier);
  if (!base.Ok()) return echec(QStringLiteral("ouverture de la base : ") + base.Erreur());
  bool ok = false;
  const qint64 mode = base.Entier("PRAGMA auto_vacuum", &ok);
  if (!ok) return echec(QStringLiteral("lecture de la base : ") + base.Erreur());
  if (mode != 2) {
    // Once: SQLite's VACUUM rewrites the file able to free its pages step
    // by step from then on.
    if (!PlacePourLaConversion(fichier, reglages.dossierTemporaire, motif)) return false;
    annoncer("conversion", 0, 0);
    if (!base.Executer(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL")) || !base.Executer(QStringLiteral("VACUUM")))
      return echec(QStringLiteral("première optimisation de la base : ") + base.Erreur());
  }

  const qint64 total = base.Entier("PRAGMA freelist_count", &ok);
  if (!ok) return echec(QStringLiteral("lecture de la base : ") + base.Erreur());
  annoncer("liberation", 0, total);
  qint64 pages = qBound<qint64>(kPagesMin, reglages.pagesParPas, kPagesMax);
  qint64 restant = total;
  while (restant > 0) {
    QElapsedTimer duree;
    duree.start();
    // IMMEDIATE: the step waits for a writer at work as any writer does,
    // and holds the file only for its own few pages.
    if (!base.Executer(QStringLiteral("BEGIN IMMEDIATE"))) return echec(QStringLiteral("libération des pages : ") + base.Erreur());
    const bool pas = base.Executer(QStringLiteral("PRAGMA incremental_vacuum(%1)").arg(pages)) && base.Executer(QStringLiteral("COMMIT"));
    if (!pas) {
      const QString erreur = base.Erreur();
      // SQLite may have rolled the step back itself (a full disk).
      if (base.EnTransaction()) base.Executer(QStringLiteral("ROLLBACK"));
      return echec(QStringLiteral("libération des pages : ") + erreur);
    }
    const qint64 ecoule = qMax<qint64>(1, duree.elapsed());
    const qint64 apres = base.Entier("PRAGMA freelist_count", &ok);
    if (!ok) return echec(QStringLiteral("lecture de la base : ") + base.Erreur());
    // Pages others freed meanwhile are freed too, but a step that freed
    // nothing ends the loop.
    if (apres >= restant) break;
    restant = apres;
    annoncer("liberation", total - qMin(restant, total), total);
    pages = qBound<qint64>(kPagesMin, pages * reglages.dureePasMs / ecoule, kPagesMax);
    if (restant > 0) QThread::msleep(reglages.pauseMs);
  }

  annoncer("controle", total, total);
  // First without taking the file's lock, so that nobody waits for the
  // check of a large file: an "ok" read so is the file's (a write landing
  // meanwhile can only make a page look wrong, never a wrong page look
  // right). Any other answer is checked again under the lock, which is the
  // one that counts.
  {
    const QString uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
    Connexion lecteur(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    QString etat;
    if (lecteur.Ok() && lecteur.Valeur("PRAGMA integrity_check", &etat) && etat == u"ok") return true;
  }
  QString etat;
  if (!base.Valeur("PRAGMA integrity_check", &etat)) return echec(QStringLiteral("contrôle de la base : ") + base.Erreur());
  if (etat != u"ok") return echec(QStringLiteral("la base est endommagée (") + etat.section(u'\n', 0, 0) + u')');
  return true;
}

}  // namespace Ferlune
